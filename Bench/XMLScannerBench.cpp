// Throughput of the XML line scanner over a whole generated document, line by
// line as colouring and folding scan it, beside libxml2's SAX parser (no
// tree) over the same bytes in the same run.
//
// The document (about 100 MB of UTF-8) has a DOCTYPE with an internal subset,
// nested elements with attributes in both quote styles, text with predefined
// and character references, comments spanning lines, CDATA sections and
// processing instructions. The scanner reads the lines as the text buffer
// holds them (UTF-16, each followed by a zero); ScanAfterDecoding adds the
// UTF-8 decoding and line splitting of loading. Bytes per second are bytes
// of the UTF-8 document in every figure.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <string>
#include <vector>

#include "System/Quill_y.h"
#include "XML/XMLParser_xT.h"

namespace {

constexpr size_t TargetBytes = 100u * 1024u * 1024u;

std::string MakeDocument() {
  std::string D;
  D.reserve(TargetBytes + 4096);
  D += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  D += "<?xml-stylesheet type=\"text/xsl\" href=\"catalog.xsl\"?>\n";
  D += "<!DOCTYPE catalog [\n";
  D += "  <!ELEMENT catalog (item*)>\n";
  D += "  <!ELEMENT item (name, desc?, (note | ref)*)>\n";
  D += "  <!ATTLIST item id ID #REQUIRED kind (a|b|c) \"a\" price CDATA #IMPLIED>\n";
  D += "  <!ENTITY copy \"&#169;\">\n";
  D += "  <!-- declarations end here -->\n";
  D += "]>\n";
  D += "<catalog xmlns=\"urn:example:catalog\" xmlns:x=\"urn:example:extra\">\n";
  for (unsigned N = 1; D.size() < TargetBytes; ++N) {
    const std::string I = std::to_string(N);
    D += "  <!-- item " + I + "\n       spans two lines -->\n";
    D += "  <item id=\"i" + I + "\" kind=\"" + "abc"[N % 3] + "\" price='" + std::to_string(N % 997) + ".50'>\n";
    D += "    <name>Item number " + I + " &amp; friends &#233;t&#233;</name>\n";
    D += "    <desc><![CDATA[Some <raw> text & more " + I + "]]></desc>\n";
    D += "    <x:note lang=\"fr\">Caf\xC3\xA9 cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e, lorem ipsum dolor sit amet, consectetur "
         "adipiscing elit &lt;" + I + "&gt;.</x:note>\n";
    D += "    <ref target=\"#i" + std::to_string(N / 2 + 1) + "\"/>\n";
    if (N % 16 == 0) D += "    <?render mode=\"compact\"?>\n";
    D += "  </item>\n";
  }
  D += "</catalog>\n";
  return D;
}

const std::string& Document() {
  static const std::string D = MakeDocument();
  return D;
}

// The document as the text buffer holds it: UTF-16 lines, each followed by
// a zero code unit.
struct TyLines {
  String Text;
  std::vector<const Char*> Starts;
};

void SplitLines(const std::string& Bytes, TyLines& L) {
  L.Text = UTF8ToCharStrict(Bytes);
  L.Starts.clear();
  Char* P = L.Text.data();
  Char* End = P + L.Text.size();
  L.Starts.push_back(P);
  for (; P < End; ++P)
    if (*P == u'\n') {
      *P = 0;
      if (P + 1 < End) L.Starts.push_back(P + 1);
    }
}

const TyLines& Lines() {
  static const TyLines L = [] {
    TyLines R;
    SplitLines(Document(), R);
    return R;
  }();
  return L;
}

// Scans every line from the document's start state, as loading does.
Int64 ScanAll(IxXMLParser* Parser, const TyLines& L) {
  NativeUInt G = XMLParserStartStackG, S = XMLParserStartStackS;
  Int64 Total = 0;
  const size_t Count = L.Starts.size();
  for (size_t I = 0; I < Count; ++I) {
    Integer Delta, DeltaMin, DeltaMax;
    Parser->ScanUntilEOL(L.Starts[I], I + 1 == Count, Delta, DeltaMin, DeltaMax, G, S);
    Total += Delta;
  }
  return Total;
}

void BM_Scanner(benchmark::State& State) {
  const TyLines& L = Lines();
  Ref<IxXMLParser> Parser = New<TxXMLParser>();
  for (auto _ : State) benchmark::DoNotOptimize(ScanAll(Parser.get(), L));
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(Document().size()));
  State.counters["lines"] = static_cast<double>(L.Starts.size());
}

void BM_ScanAfterDecoding(benchmark::State& State) {
  Ref<IxXMLParser> Parser = New<TxXMLParser>();
  TyLines L;
  for (auto _ : State) {
    SplitLines(Document(), L);
    benchmark::DoNotOptimize(ScanAll(Parser.get(), L));
  }
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(Document().size()));
}

// libxml2's SAX2 parser with callbacks that do nothing: no tree is built.
struct TyCounts {
  int64_t Elements = 0, Characters = 0;
};
void OnStart(void* Ctx, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int, int,
             const xmlChar**) {
  ++static_cast<TyCounts*>(static_cast<xmlParserCtxtPtr>(Ctx)->_private)->Elements;
}
void OnEnd(void*, const xmlChar*, const xmlChar*, const xmlChar*) {}
void OnCharacters(void* Ctx, const xmlChar*, int Len) {
  static_cast<TyCounts*>(static_cast<xmlParserCtxtPtr>(Ctx)->_private)->Characters += Len;
}
void OnComment(void*, const xmlChar*) {}
void OnPI(void*, const xmlChar*, const xmlChar*) {}

int64_t ParseWithLibxml2(const std::string& Bytes) {
  xmlSAXHandler Handler{};
  Handler.initialized = XML_SAX2_MAGIC;
  Handler.startElementNs = OnStart;
  Handler.endElementNs = OnEnd;
  Handler.characters = OnCharacters;
  Handler.ignorableWhitespace = OnCharacters;
  Handler.cdataBlock = OnCharacters;
  Handler.comment = OnComment;
  Handler.processingInstruction = OnPI;
  xmlParserCtxtPtr Ctxt = xmlCreateMemoryParserCtxt(Bytes.data(), static_cast<int>(Bytes.size()));
  if (!Ctxt) return -1;
  xmlCtxtUseOptions(Ctxt, XML_PARSE_NONET | XML_PARSE_HUGE);
  xmlSAXHandlerPtr Old = Ctxt->sax;
  Ctxt->sax = &Handler;
  TyCounts Counts;
  Ctxt->_private = &Counts;
  Ctxt->userData = Ctxt;
  xmlParseDocument(Ctxt);
  const bool WellFormed = Ctxt->wellFormed;
  Ctxt->sax = Old;
  xmlFreeParserCtxt(Ctxt);
  return WellFormed ? Counts.Elements + Counts.Characters : -1;
}

void BM_Libxml2SAX(benchmark::State& State) {
  const std::string& D = Document();
  int64_t R = 0;
  for (auto _ : State) {
    R = ParseWithLibxml2(D);
    benchmark::DoNotOptimize(R);
  }
  if (R < 0) State.SkipWithError("libxml2 rejected the generated document");
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(D.size()));
}

}  // namespace

BENCHMARK(BM_Scanner)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ScanAfterDecoding)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Libxml2SAX)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
