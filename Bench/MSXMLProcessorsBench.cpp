// The SAX reader wrapper beside libxml2's bare SAX parse of the same bytes,
// and the XSLT processor's identity transformation beside the library
// calls a command-line stylesheet runner makes (parse, compile, apply,
// serialise) on the same input.
//
// The generated document (seeded, made at run time) mixes dense markup with
// many attributes and namespaces, non-ASCII text and long lines. Both sides
// of a pair do the same work: every start tag, attribute and run of text is
// seen once (the wrapper hands its events UTF-16 text, which is its cost).
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>
#include "BenchMain.h"

#include <cstring>
#include <random>
#include <string>

#include "System/Startup_y.h"
#include "Text/Streams_y.h"
#include "XMLProcessor/MS6Processors_y.h"
#include "XMLProcessor/MSSAX_xT.h"

namespace {

// The start-up routine runs in the benchmark main.
void Start() {}

// The fixed seed yields the same bytes on every run, so both sides of a pair and repeated runs
// parse identical input. The size is tested only before an entry is added, so the result passes
// TargetBytes by up to one entry plus the closing tag.
std::string MakeDocument(size_t TargetBytes) {
  std::mt19937 Random(19);
  std::string D = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<lib xmlns=\"urn:lib\" xmlns:m=\"urn:meta\">\n";
  // The non-ASCII words are spelled as UTF-8 bytes, and the ampersand is already escaped because
  // the words go into the markup unchanged; a bare one would make the document ill-formed.
  const char* Words[] = {"alpha", "beta",  "Caf\xC3\xA9", "\xCE\xB1\xCE\xB2\xCE\xB3", "\xE6\x97\xA5\xE6\x9C\xAC",
                         "&amp;", "gamma", "delta"};
  // N starts at 1, so the entries cycle as text, long line, markup: N = 3 makes the first book,
  // with id "b3".
  for (unsigned N = 1; D.size() < TargetBytes; ++N) {
    switch (N % 3) {
      case 0:  // dense markup
        // Each book adds five elements (book, t, two a, m:y) and five attributes (id, m:k, two n,
        // v).
        D += "<book id=\"b" + std::to_string(N) + "\" m:k=\"" + std::to_string(Random() % 1000) +
             "\"><t>x</t><a n=\"1\"/><a n=\"2\"/><m:y v='" + std::to_string(N) + "'/></book>\n";
        break;
      case 1:  // non-ASCII text
        D += "<p lang=\"fr\">";
        for (int W = 0; W < 12; ++W) (D += Words[Random() % 8]) += ' ';
        D += "</p>\n";
        break;
      default:  // a long line
        D += "<line>";
        for (int W = 0; W < 200; ++W) (D += Words[Random() % 8]) += ' ';
        D += "</line>\n";
    }
  }
  D += "</lib>\n";
  return D;
}

const std::string& SAXDocument() {
  // Built on the first call and then shared. Both SAX benchmarks call this before their timing
  // loop, so the generation is not timed. 100u << 20 is 104,857,600 bytes, which still fits the
  // int length libxml2 takes.
  static const std::string D = MakeDocument(100u << 20);
  return D;
}
const std::string& XSLTDocument() {
  static const std::string D = MakeDocument(10u << 20);
  return D;
}

struct TyCounts {
  int64_t Elements = 0, Attributes = 0, Chars = 0;
};

// ------------------------------------------------------------------- SAX

void BM_SAXWrapper(benchmark::State& State) {
  Start();
  const std::string& D = SAXDocument();
  TyCounts C;
  Ref<IxMSSAX> S = CreateMSSAX(false, false, false, 0, 0);
  S->setOnStartElement([&C](IxMSSAX*, PChar, Integer, PChar, Integer, PChar, Integer, IxMSSAXAttributes* A, bool&) {
    ++C.Elements;
    C.Attributes += A->getCount();
  });
  // N counts UTF-16 units here, while the libxml2 handler adds UTF-8 bytes: "Café" is 4 here and 5
  // there. The two Chars totals therefore differ, and only the element count is reported.
  S->setOnCharacters([&C](IxMSSAX*, PChar, Integer N, bool&) { C.Chars += N; });
  for (auto _ : State) {
    State.PauseTiming();
    // The handlers hold C by reference, so clearing it in place keeps them valid and leaves the
    // counter with the last pass alone.
    C = TyCounts();
    Ref<IyInputStream> In = New<CyMemoryInputStream>(D.data(), Int64(D.size()));
    State.ResumeTiming();
    bool OK = S->ParseInputStream(u"file:///bench.xml", In);
    if (!OK) State.SkipWithError("the wrapper failed");
  }
  State.counters["elements"] = double(C.Elements);
  State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(D.size()));
}

// libxml2 passes its parser context as Ctx by default, and the counts are reached through
// _private. NbAttributes leaves out namespace declarations, which arrive in a separate argument.
void OnStart(void* Ctx, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int NbAttributes, int,
             const xmlChar**) {
  auto* C = static_cast<TyCounts*>(static_cast<xmlParserCtxtPtr>(Ctx)->_private);
  ++C->Elements;
  C->Attributes += NbAttributes;
}
void OnCharacters(void* Ctx, const xmlChar*, int Len) {
  static_cast<TyCounts*>(static_cast<xmlParserCtxtPtr>(Ctx)->_private)->Chars += Len;
}

void BM_SAXLibxml2(benchmark::State& State) {
  const std::string& D = SAXDocument();
  TyCounts C;
  for (auto _ : State) {
    C = TyCounts();
    xmlSAXHandler H{};
    // Without this magic value libxml2 ignores startElementNs and no element would be counted. The
    // callbacks left null mean that no tree is built.
    H.initialized = XML_SAX2_MAGIC;
    H.startElementNs = OnStart;
    H.characters = OnCharacters;
    xmlParserCtxtPtr Ctxt = xmlNewParserCtxt();
    *Ctxt->sax = H;
    Ctxt->_private = &C;
    xmlCtxtReadMemory(Ctxt, D.data(), int(D.size()), "bench.xml", nullptr, XML_PARSE_NONET);
    // With no tree there is no document to judge success by, so the flag is read from the context
    // before it is freed.
    if (!Ctxt->wellFormed) State.SkipWithError("libxml2 failed");
    xmlFreeParserCtxt(Ctxt);
  }
  State.counters["elements"] = double(C.Elements);
  State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(D.size()));
}

// ------------------------------------------------------------------ XSLT

const char* IdentitySheet =
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
    "<xsl:template match=\"@*|node()\"><xsl:copy><xsl:apply-templates select=\"@*|node()\"/></xsl:copy>"
    "</xsl:template></xsl:stylesheet>";

// Adds up the output size and drops the bytes, so the processor's time includes no storing of the
// result by the stream.
class TyCount final : public CyObject, public virtual IyOutputStream {
 public:
  void Write(const void*, Int64 Count) override { Bytes += Count; }
  Int64 Bytes = 0;
};

void BM_XSLTIdentityProcessor(benchmark::State& State) {
  Start();
  const std::string& D = XSLTDocument();
  Ref<CyMS6XSLTProcessor> P = New<CyMS6XSLTProcessor>();
  Int64 Out = 0;
  for (auto _ : State) {
    Ref<TyCount> O = New<TyCount>();
    Ref<IyXMLErrs> Errs, Messages;
    bool OK = P->TransformFromXMLInputData(New<CyXMLInputDataFromAnsiString>(AnsiString(IdentitySheet)), nullptr,
                                           New<CyXMLInputDataFromAnsiString>(D), O, nullptr, false, Errs, Messages);
    if (!OK) State.SkipWithError("the processor failed");
    Out = O->Bytes;
  }
  State.counters["output"] = double(Out);
  State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(D.size()));
}

void BM_XSLTIdentityLibxslt(benchmark::State& State) {
  const std::string& D = XSLTDocument();
  Int64 Out = 0;
  for (auto _ : State) {
    xmlDocPtr SheetDoc = xmlReadMemory(IdentitySheet, int(strlen(IdentitySheet)), "s.xsl", nullptr, XML_PARSE_NONET);
    // On success the stylesheet takes ownership of SheetDoc, and xsltFreeStylesheet frees both; a
    // separate xmlFreeDoc would free it twice.
    xsltStylesheetPtr Sheet = xsltParseStylesheetDoc(SheetDoc);
    xmlDocPtr Src = xmlReadMemory(D.data(), int(D.size()), "d.xml", nullptr, XML_PARSE_NONET | XML_PARSE_NOBLANKS);
    xmlDocPtr Res = xsltApplyStylesheet(Sheet, Src, nullptr);
    xmlChar* Mem = nullptr;
    int Size = 0;
    xsltSaveResultToString(&Mem, &Size, Res, Sheet);
    Out = Size;
    xmlFree(Mem);
    xmlFreeDoc(Res);
    xmlFreeDoc(Src);
    xsltFreeStylesheet(Sheet);
  }
  State.counters["output"] = double(Out);
  State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(D.size()));
}

}  // namespace

// Each benchmark makes a single pass, and the bare library runs first in each pair, so its untimed
// set-up generates the document that the wrapper then reuses.
BENCHMARK(BM_SAXLibxml2)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SAXWrapper)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_XSLTIdentityLibxslt)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_XSLTIdentityProcessor)->Unit(benchmark::kMillisecond)->Iterations(1);
TAVRIX_BENCH_MAIN()
