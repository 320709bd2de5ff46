// Formatting a 10 MB XML document held on one line: the formatter over the
// editor's lines, and from the bytes (decode, load, scan, format), beside
// libxml2 parsing the same bytes without blanks and writing them indented
// (what `xmllint --format` does, as library calls) in the same run.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include "BenchMain.h"

#include <random>
#include <string>

#include "App/Startup/Startup.h"
#include "System/Utf_y.h"
#include "TextBuffer/TextList_xT.h"
#include "TextBuffer/XMLFormatter_y.h"
#include "XML/XMLParser_xT.h"

namespace {

// Dense markup: records with attributes, nested elements, some non-ASCII
// text, all on one line. Seeded, so every run formats the same bytes.
const std::string& Document() {
  static const std::string Doc = [] {
    const size_t Size = 10u * 1024 * 1024;
    const char* Words[] = {"alpha", "beta", "gamma", "delta", "value", "record", "entry", "content"};
    const char* Foreign[] = {
        "Gr\xC3\xBC\xC3\x9F"
        "e",
        "\xE6\x9D\xB1\xE4\xBA\xAC", "\xD0\x9F\xD1\x80\xD0\xB8"};
    std::mt19937 R(7);
    std::string S = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><catalog>";
    for (unsigned N = 0; S.size() < Size; ++N) {
      S += "<entry id=\"" + std::to_string(N) + "\" kind=\"" + Words[R() % 8] + "\"><title>";
      S += Words[R() % 8];
      S += "</title><list>";
      for (int I = 0; I < 3; ++I) S += std::string("<item n=\"") + Words[R() % 8] + "\"/>";
      S += "</list><note>";
      S += (R() % 4 == 0) ? Foreign[R() % 3] : Words[R() % 8];
      S += "</note></entry>";
    }
    return S + "</catalog>";
  }();
  return Doc;
}

Ref<IxTextList> LoadLines(const std::string& Bytes) {
  Ref<IxTextList> List = New<TxTextList>();
  String NL;
  List->LoadFromText__PARALLEL__(UTF8ToCharStrict(Bytes), NL);
  return List;
}

Int64 FormatLines(const Ref<IxTextList>& List, const Ref<IxXMLParser>& Parser) {
  auto FIFO = New<CyFIFO>();
  New<CyXMLFormatter>()->Format(List, Parser, u"  ", New<CyXMLWriterOutputStream>(FIFO), TyXMLFormattingOptions{},
                                TyXMLLayoutOptions{}, {}, {});
  return FIFO->getReaderCount();
}

void BM_FormatterOverLines(benchmark::State& State) {
  Ref<IxTextList> List = LoadLines(Document());
  Ref<IxXMLParser> Parser = New<TxXMLParser>();
  List->ScanStatesUpTo(static_cast<Integer>(List->getCount()), Parser);
  Int64 Out = 0;
  for (auto _ : State) benchmark::DoNotOptimize(Out = FormatLines(List, Parser));
  if (Out <= static_cast<Int64>(Document().size())) State.SkipWithError("the output is too short");
  State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(Document().size()));
}

void BM_FormatterFromBytes(benchmark::State& State) {
  Int64 Out = 0;
  for (auto _ : State) {
    Ref<IxTextList> List = LoadLines(Document());
    Ref<IxXMLParser> Parser = New<TxXMLParser>();
    List->ScanStatesUpTo(static_cast<Integer>(List->getCount()), Parser);
    benchmark::DoNotOptimize(Out = FormatLines(List, Parser));
  }
  if (Out <= static_cast<Int64>(Document().size())) State.SkipWithError("the output is too short");
  State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(Document().size()));
}

void BM_Libxml2ParseAndFormat(benchmark::State& State) {
  const std::string& D = Document();
  int Out = 0;
  for (auto _ : State) {
    xmlDocPtr Doc =
        xmlReadMemory(D.data(), static_cast<int>(D.size()), "bench.xml", nullptr, XML_PARSE_NOBLANKS | XML_PARSE_NONET);
    xmlChar* Text = nullptr;
    xmlDocDumpFormatMemoryEnc(Doc, &Text, &Out, "UTF-8", 1);
    xmlFree(Text);
    xmlFreeDoc(Doc);
  }
  if (Out <= static_cast<int>(D.size())) State.SkipWithError("libxml2 wrote too little");
  State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(D.size()));
}

BENCHMARK(BM_FormatterOverLines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FormatterFromBytes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Libxml2ParseAndFormat)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

TAVRIX_BENCH_MAIN()
