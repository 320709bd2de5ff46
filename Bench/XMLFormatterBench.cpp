// Formatting a 10 MB XML document held on one line: the formatter over the
// editor's lines, and from the bytes (decode, load, scan, format), beside
// libxml2 parsing the same bytes without blanks and writing them indented
// (what `xmllint --format` does, as library calls) in the same run. Then
// the same from the bytes on 8 MB documents of the shared shapes (many
// lines, text-heavy, attribute-heavy), each timed in turn with libxml2 on
// the thread's processor time: the counter "ratio" is ours over libxml2's.
// Memory: both sides work in fresh memory, allocating their trees and their
// output inside the round (ours a new FIFO, libxml2 a new document and
// buffer). Held-out documents for BM_FormatterFile: any large XML file, such
// as a registry or a database of names found on the machine.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include "BenchInputs.h"
#include "BenchMain.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "System/Startup_y.h"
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

// From the bytes (decode, load, scan, format) beside libxml2's parse and
// indented write of the same bytes, on one shape.
void FormatInTurn(benchmark::State& State, const std::string& D) {
  Int64 Out = 0;
  int LibOut = 0;
  BenchInputs::TimeInTurn(
      State, "ratio", 1,
      [&] {
        Ref<IxTextList> List = LoadLines(D);
        Ref<IxXMLParser> Parser = New<TxXMLParser>();
        List->ScanStatesUpTo(static_cast<Integer>(List->getCount()), Parser);
        benchmark::DoNotOptimize(Out = FormatLines(List, Parser));
      },
      [&] {
        xmlDocPtr Doc = xmlReadMemory(D.data(), static_cast<int>(D.size()), "bench.xml", nullptr,
                                      XML_PARSE_NOBLANKS | XML_PARSE_NONET);
        xmlChar* Text = nullptr;
        xmlDocDumpFormatMemoryEnc(Doc, &Text, &LibOut, "UTF-8", 1);
        xmlFree(Text);
        xmlFreeDoc(Doc);
      });
  if (Out <= 0 || LibOut <= 0) State.SkipWithError("nothing was written");
}

void BM_FormatterShapes(benchmark::State& State) {
  const int Shape = static_cast<int>(State.range(0));
  FormatInTurn(State, BenchInputs::MakeDocument(Shape, 8u * 1024 * 1024));
  State.SetLabel(BenchInputs::ShapeName(Shape));
}

// A document of the user's (TAVRIX_BENCH_FORMAT_FILE names it): held-out
// content the generated shapes may not resemble.
void BM_FormatterFile(benchmark::State& State) {
  const char* Path = std::getenv("TAVRIX_BENCH_FORMAT_FILE");
  std::ifstream In(Path ? Path : "", std::ios::binary);
  if (!In) {
    State.SkipWithError("TAVRIX_BENCH_FORMAT_FILE names no readable file");
    for (auto _ : State) {
    }
    return;
  }
  std::stringstream S;
  S << In.rdbuf();
  FormatInTurn(State, S.str());
  State.SetLabel(Path);
}

BENCHMARK(BM_FormatterOverLines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FormatterFromBytes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Libxml2ParseAndFormat)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FormatterShapes)
    ->DenseRange(BenchInputs::Catalog, BenchInputs::CJK)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_FormatterFile)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

TAVRIX_BENCH_MAIN()
