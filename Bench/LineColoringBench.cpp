// The XML line colouring's two costs after a load.
//
// BM_WholeDocumentParse: the parallel whole-document parse (chunk tasks on
// the worker pool, then the serial repair) of the text store's 100 MB
// document on 1, 2 and 4 workers, beside the serial line scanner over the
// same lines (storing the same states) and libxml2's SAX parse of the same
// UTF-8 bytes; wall-clock time, since the parse runs on several threads.
// Counters: serial/parallel and SAX/parallel (above 1: the parallel parse
// is faster) and the lines repaired per chunk.
//
// BM_FirstScreen: colouring the first 60 lines after the parse, every item
// into per-column colour arrays as the editor's painter does, beside the
// scanner alone over the same lines and libxml2's SAX over their bytes, on
// the 100 MB document and on its first megabyte.
#include <libxml/parser.h>

#include <chrono>

#include "BenchInputs.h"
#include "Coloring/XMLLineColoring_y.h"
#include "Coloring/XMLParserParallel_y.h"
#include "System/Utf_y.h"
#include "TextBuffer/TextList_xT.h"
#include "XML/XMLParser_xT.h"

namespace {

using namespace BenchInputs;
using Clock = std::chrono::steady_clock;

struct TyDoc {
  std::string Bytes;
  Ref<IxTextList> List;
  Ref<IxTextItems> Items;
};

TyDoc MakeDoc(size_t Limit) {
  TyDoc D;
  MakeTextStoreDocument([&](const std::string& Chunk) {
    if (D.Bytes.size() < Limit) D.Bytes += Chunk;
  });
  if (D.Bytes.size() > Limit) {
    D.Bytes.resize(D.Bytes.rfind('\n', Limit) + 1);
  }
  D.List = New<TxTextList>();
  String NL;
  D.List->LoadFromText__PARALLEL__(UTF8ToCharStrict(D.Bytes), NL);
  D.Items = D.List->getTextItems();
  return D;
}

TyDoc& BigDoc() {
  static TyDoc D = MakeDoc(size_t(1) << 40);
  return D;
}
TyDoc& SmallDoc() {
  static TyDoc D = MakeDoc(1u << 20);
  return D;
}

// The serial scan: every line's start state and deltas, as the parallel
// parse stores them; answers the sum of the deltas.
Int64 SerialScan(TxXMLParser& Parser, const Ref<IxTextItems>& Items) {
  NativeUInt G = XMLParserStartStackG, S = XMLParserStartStackS;
  Int64 Total = 0;
  const Integer Count = static_cast<Integer>(Items->getCount());
  PxItem Item = Items->getItems(1);
  for (Integer L = 1; L <= Count; ++L, ++Item) {
    Item->StackG = static_cast<Int64>(G);
    Item->StackS = static_cast<Int64>(S);
    Parser.ScanUntilEOL(Item->TextUTF16.getAsText(), L == Count, Item->Delta, Item->DeltaMin, Item->DeltaMax, G, S);
    Total += Item->Delta;
  }
  return Total;
}

void OnCharacters(void*, const xmlChar*, int) {}
void OnStart(void*, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int, int, const xmlChar**) {}

// libxml2's SAX2 parse without a tree; recovers from the cut end of a part.
void SAXParse(const char* Bytes, size_t Size) {
  xmlSAXHandler Handler{};
  Handler.initialized = XML_SAX2_MAGIC;
  Handler.startElementNs = OnStart;
  Handler.characters = OnCharacters;
  xmlParserCtxtPtr Ctxt = xmlCreatePushParserCtxt(&Handler, nullptr, nullptr, 0, nullptr);
  xmlCtxtUseOptions(Ctxt, XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_RECOVER | XML_PARSE_NOERROR);
  xmlParseChunk(Ctxt, Bytes, static_cast<int>(Size), 1);
  xmlFreeParserCtxt(Ctxt);
}

double Seconds(Clock::duration D) { return std::chrono::duration<double>(D).count(); }

void BM_WholeDocumentParse(benchmark::State& State) {
  TyDoc& D = BigDoc();
  const Int64 Workers = State.range(0);
  const Ref<TxXMLParser> Parser = New<TxXMLParser>();
  const Int64 Expected = SerialScan(*Parser, D.Items);
  Clock::duration Parallel{}, Serial{}, SAX{};
  std::vector<TyXMLParseChunk> Chunks;
  for (auto _ : State) {
    Int64 Total = 0;
    const auto T0 = Clock::now();
    CyXMLParserParallel::UpdateAllLines(D.Items, Total, Workers, &Chunks);
    const auto T1 = Clock::now();
    const Int64 SerialTotal = SerialScan(*Parser, D.Items);
    const auto T2 = Clock::now();
    SAXParse(D.Bytes.data(), D.Bytes.size());
    const auto T3 = Clock::now();
    Parallel += T1 - T0;
    Serial += T2 - T1;
    SAX += T3 - T2;
    if (Total != Expected || SerialTotal != Expected) State.SkipWithError("the scans disagree");
  }
  State.SetIterationTime(Seconds(Parallel) / double(State.iterations()));
  State.counters["serial/parallel"] = Seconds(Serial) / Seconds(Parallel);
  State.counters["sax/parallel"] = Seconds(SAX) / Seconds(Parallel);
  State.counters["parallel_ms"] = 1000 * Seconds(Parallel) / double(State.iterations());
  State.counters["serial_ms"] = 1000 * Seconds(Serial) / double(State.iterations());
  State.counters["sax_ms"] = 1000 * Seconds(SAX) / double(State.iterations());
  Int64 Repaired = 0, MaxRepaired = 0;
  for (const TyXMLParseChunk& C : Chunks) {
    Repaired += C.RepairCount;
    MaxRepaired = std::max(MaxRepaired, C.RepairCount);
  }
  State.counters["repaired_per_chunk"] = double(Repaired) / double(Chunks.size());
  State.counters["repaired_max"] = double(MaxRepaired);
  State.counters["lines"] = double(D.Items->getCount());
}

constexpr Integer ScreenLines = 60;

void BM_FirstScreen(benchmark::State& State) {
  TyDoc& D = State.range(0) ? BigDoc() : SmallDoc();
  Int64 Total = 0;
  CyXMLParserParallel::UpdateAllLines(D.Items, Total, 4);
  const Ref<IyLineColoring> Coloring = New<CyXMLLineColoring>(D.Items, nullptr);
  const Ref<TxXMLParser> Parser = New<TxXMLParser>();
  size_t ScreenBytes = 0;
  for (int K = 0; K < ScreenLines; ++K) ScreenBytes = D.Bytes.find('\n', ScreenBytes) + 1;
  TyArrayOfColor BG, FG;
  TyArrayOfFontStyles Styles;
  Int64 Painted = 0, Tokens = 0;
  const auto Paint = [&] {
    for (Integer L = 1; L <= ScreenLines; ++L) {
      PaintLineColumns(Coloring, D.Items, L, 0, 0, BG, FG, Styles);
      Painted += static_cast<Int64>(BG.size());
    }
  };
  const auto Scan = [&] {
    for (Integer L = 1; L <= ScreenLines; ++L) {
      const PxItem Item = D.Items->getItems(L);
      Parser->First(Item->TextUTF16.getAsText(), false, static_cast<NativeUInt>(Item->StackG),
                    static_cast<NativeUInt>(Item->StackS));
      for (; !Parser->getIsDone(); Parser->Next()) ++Tokens;
    }
  };
  const auto [Ours, Scanner] = TimeInTurn(State, "paint/scanner", 20, Paint, Scan);
  Clock::duration SAX{};
  for (int K = 0; K < 20; ++K) {
    const auto T0 = Clock::now();
    SAXParse(D.Bytes.data(), ScreenBytes);
    SAX += Clock::now() - T0;
  }
  State.counters["paint_us"] = Ours * 1e6;
  State.counters["scanner_us"] = Scanner * 1e6;
  State.counters["paint/sax"] = Ours / (Seconds(SAX) / 20);
  benchmark::DoNotOptimize(Painted);
  benchmark::DoNotOptimize(Tokens);
  State.SetLabel(State.range(0) ? "100 MB" : "1 MB");
}

void Register() {
  for (int Workers : {1, 2, 4})
    benchmark::RegisterBenchmark("BM_WholeDocumentParse", BM_WholeDocumentParse)
        ->Arg(Workers)
        ->UseManualTime()
        ->Iterations(2)
        ->Unit(benchmark::kMillisecond);
  for (int Big : {0, 1})
    benchmark::RegisterBenchmark("BM_FirstScreen", BM_FirstScreen)->Arg(Big)->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) { return BenchInputs::RunBenchmarks(argc, argv, Register); }
