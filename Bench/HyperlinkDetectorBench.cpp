// Ctrl+click links beside libxml2 reading the same grammar:
//   a click on the last ref/@name of DocBook 5's Relax NG schema (the schema
//   opened as the edited document, read again by the link's Relax NG
//   expert until it meets the define) beside libxml2's SAX parse of that
//   file (start elements counted; aim: within 2x); the same click on a ref
//   to the file's last define, which reads the whole schema;
//   a click on an element name of a DocBook 4.5 document (the DTD and its
//   modules read by the DTD expert to find the declaration) beside
//   xmlParseDTD of that DTD with its modules (aim: within 2x).
// Both sides read the grammar in every round and build their results in
// fresh memory; ours reads through the redirector (which keeps what it
// read), libxml2 reads the disk (the page cache). Each result is checked
// once per round.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "BenchMain.h"
#include "Completion/XMLHyperlinkDetector_y.h"
#include "IO/RewindableInputSource_y.h"
#include "Markup/MarkupDocument_xT.h"
#include "System/Utf_y.h"
#include "Text/Streams_y.h"
#include "XML/Filetype_y.h"

namespace {

const char* LinkDocBookDTD = "/usr/share/xml/docbook/schema/dtd/4.5/docbookx.dtd";
const char* LinkDocBookRNG = "/usr/share/xml/docbook/schema/rng/5.0/docbook.rng";

// The document at URL holding Text, its file type detected from the text.
Ref<IyExpertEditor> LinkEditor(const std::string& Text, StringView URL) {
  const Ref<IxMarkupDocument> D = New<TxMarkupDocument>();
  D->LoadText__PARALLEL__(New<CyURL>(URL), true, UTF8ToCharStrict(Text));
  D->setFiletype(CyFiletypeDetector::DetectInEncoded(
      New<CyRewindableInputSource>(New<CyURL>(URL), true, New<CyAnsiStringRewindableInputStream>(Text), u""), foFull));
  return New<CyMarkupExpertEditor>(D, nullptr);
}

// Line and linepos (from 1) of the byte at Offset of an ASCII text.
void LinkPosition(const std::string& Text, size_t Offset, Integer& Line, Integer& Linepos) {
  Line = 1;
  Linepos = 1;
  for (size_t I = 0; I < Offset; ++I) {
    if (Text[I] == '\n') ++Line, Linepos = 1;
    else ++Linepos;
  }
}

void BM_RelaxNGSAXLibxml2(benchmark::State& State) {
  if (!std::filesystem::exists(LinkDocBookRNG)) return State.SkipWithError("docbook5-xml is not installed");
  int64_t Seen = 0;
  for (auto _ : State) {
    Seen = 0;
    xmlSAXHandler H{};
    H.initialized = XML_SAX2_MAGIC;
    H.startElementNs = [](void* Ctx, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int, int,
                          const xmlChar**) { ++*static_cast<int64_t*>(static_cast<xmlParserCtxtPtr>(Ctx)->_private); };
    xmlParserCtxtPtr Ctxt = xmlNewParserCtxt();
    *Ctxt->sax = H;
    Ctxt->_private = &Seen;
    // libxml2's own file loading for the reference (the program's loader
    // reads only inside its own parses).
    const xmlExternalEntityLoader Program = xmlGetExternalEntityLoader();
    xmlSetExternalEntityLoader(xmlNoNetExternalEntityLoader);
    xmlCtxtReadFile(Ctxt, LinkDocBookRNG, nullptr, XML_PARSE_NONET);
    xmlSetExternalEntityLoader(Program);
    const bool Read = Ctxt->wellFormed && Seen > 0;
    xmlFreeParserCtxt(Ctxt);
    if (!Read) return State.SkipWithError("libxml2 failed");
  }
  State.counters["elements"] = double(Seen);
}

// Clicks, in every round, the ref/@name value that Pick finds in the schema's
// text (the offset of its "<ref", npos: none).
template <class TPick>
void RelaxNGClick(benchmark::State& State, TPick Pick) {
  if (!std::filesystem::exists(LinkDocBookRNG)) return State.SkipWithError("docbook5-xml is not installed");
  std::ifstream In(LinkDocBookRNG, std::ios::binary);
  const std::string Text{std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
  const size_t At = Pick(Text);
  if (At == std::string::npos) return State.SkipWithError("no such ref");
  Integer Line = 0, Linepos = 0;
  LinkPosition(Text, At + 12, Line, Linepos);
  const Ref<IyExpertEditor> Editor = LinkEditor(Text, UTF8ToCharStrict(std::string("file://") + LinkDocBookRNG));
  Integer Found = 0;
  for (auto _ : State) {
    Ref<IyEditorHyperlinkLocation> Source, Target;
    if (!New<CyXMLHyperlinkDetector>()->Detect(*Editor, Line, Linepos, Source, Target))
      return State.SkipWithError("no link");
    Found = Target->getLine();
  }
  State.counters["target_line"] = Found;
}

void BM_RelaxNGRefClick(benchmark::State& State) {
  RelaxNGClick(State, [](const std::string& Text) { return Text.rfind("<ref name=\""); });
}

// The worst case of the click: a ref to the last define of the file, so
// that the expert reads the whole schema before it finds the declaration
// (the click above stops early, at line 694).
void BM_RelaxNGRefClickLastDefine(benchmark::State& State) {
  RelaxNGClick(State, [](const std::string& Text) {
    size_t At = std::string::npos;
    for (size_t D = Text.rfind("<define name=\""); D != std::string::npos && At == std::string::npos;
         D = D ? Text.rfind("<define name=\"", D - 1) : std::string::npos) {
      const size_t From = D + 14;
      At = Text.find("<ref name=\"" + Text.substr(From, Text.find('"', From) - From) + "\"");
    }
    return At;
  });
}

void BM_DTDLoadLibxml2(benchmark::State& State) {
  if (!std::filesystem::exists(LinkDocBookDTD)) return State.SkipWithError("docbook-xml is not installed");
  int Elements = 0;
  for (auto _ : State) {
    const xmlExternalEntityLoader Program = xmlGetExternalEntityLoader();
    xmlSetExternalEntityLoader(xmlNoNetExternalEntityLoader);
    const int Substitute = xmlSubstituteEntitiesDefault(1);
    xmlDtdPtr Dtd = xmlParseDTD(nullptr, reinterpret_cast<const xmlChar*>(LinkDocBookDTD));
    xmlSubstituteEntitiesDefault(Substitute);
    xmlSetExternalEntityLoader(Program);
    if (!Dtd || !Dtd->elements) return State.SkipWithError("libxml2 failed");
    Elements = xmlHashSize(static_cast<xmlHashTablePtr>(Dtd->elements));
    xmlFreeDtd(Dtd);
  }
  State.counters["elements"] = Elements;
}

void BM_DTDElementClick(benchmark::State& State) {
  if (!std::filesystem::exists(LinkDocBookDTD)) return State.SkipWithError("docbook-xml is not installed");
  const std::string Text =
      std::string("<!DOCTYPE book SYSTEM \"file://") + LinkDocBookDTD + "\">\n<book>\n<para>text</para>\n</book>\n";
  const Ref<IyExpertEditor> Editor = LinkEditor(Text, u"file:///tmp/tavrix-bench-link.xml");
  Integer Found = 0;
  for (auto _ : State) {
    Ref<IyEditorHyperlinkLocation> Source, Target;
    if (!New<CyXMLHyperlinkDetector>()->Detect(*Editor, 3, 3, Source, Target)) return State.SkipWithError("no link");
    Found = Target->getLine();
  }
  State.counters["target_line"] = Found;
}

}  // namespace

BENCHMARK(BM_RelaxNGSAXLibxml2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelaxNGRefClick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelaxNGRefClickLastDefine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DTDLoadLibxml2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DTDElementClick)->Unit(benchmark::kMillisecond);
TAVRIX_BENCH_MAIN()
