// Throughput of the XML line scanner over generated documents of several
// shapes (see BenchInputs.h), beside libxml2's SAX parser (no tree) over the
// same UTF-8 bytes in the same run.
//
// The headline is the scanner from the bytes: the UTF-8 document is split
// at its line ends, each line decoded into the text buffer (UTF-16, each line
// followed by a zero) and scanned, as loading a document does. The second
// figure is the scanner alone over lines already decoded and split. Bytes
// per second are bytes of the UTF-8 document in every figure.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "BenchInputs.h"
#include "System/CharScan_y.h"
#include "System/Quill_y.h"
#include "XML/XMLParser_xT.h"

namespace {

using namespace BenchInputs;

// What scanning a document gives: the sum of the nesting deltas of its
// lines and the state after its last line.
struct TyScanResult {
  Int64 Delta = 0;
  NativeUInt StackG = 0, StackS = 0;
  bool operator==(const TyScanResult&) const = default;
};

// The text buffer: the lines of the document, each followed by a zero.
struct TyLines {
  std::vector<Char> Text;
  std::vector<const Char*> Starts;
};

// Decodes, splits and scans the document as loading does: the bytes are
// decoded in blocks of whole lines into the text buffer, each line end
// becomes the line's terminating zero and each line is scanned while it is
// fresh in the cache. L.Text holds enough room (a unit per byte and one
// more).
TyScanResult LoadAndScan(IxXMLParser* Parser, const std::string& Bytes, TyLines& L) {
  constexpr size_t Block = 64 * 1024;
  TyScanResult R{0, XMLParserStartStackG, XMLParserStartStackS};
  L.Starts.clear();
  const char* P = Bytes.data();
  const char* const End = P + Bytes.size();
  Char* D = L.Text.data();
  Char* const DE = D + L.Text.size();
  while (P < End) {
    // A block ends after its last line end, or at the end of a longer line.
    const char* BlockEnd = End - P > Int64(Block) ? P + Block : End;
    if (BlockEnd < End) {
      const void* Last = memrchr(P, '\n', size_t(BlockEnd - P));
      const void* Next = Last ? nullptr : std::memchr(BlockEnd, '\n', size_t(End - BlockEnd));
      BlockEnd = Last ? static_cast<const char*>(Last) + 1 : Next ? static_cast<const char*>(Next) + 1 : End;
    }
    Int64 Used, Units, Repairs;
    DecodeUTF8Block(P, BlockEnd - P, Used, D, DE - D - 1, Units, true, Repairs);
    P = BlockEnd;
    Char* Line = D;
    Char* const Stop = D + Units;
    *Stop = 0;  // the last line of the document may lack its line end
    while (Line < Stop) {
      const Int64 Eol = CharScan::FindChar(Line, 0, Stop - Line, u'\n');
      Char* const LineEnd = Eol < 0 ? Stop : Line + Eol;
      *LineEnd = 0;
      L.Starts.push_back(Line);
      Integer Delta, DeltaMin, DeltaMax;
      Parser->ScanUntilEOL(Line, P >= End && LineEnd + 1 >= Stop, Delta, DeltaMin, DeltaMax, R.StackG, R.StackS);
      R.Delta += Delta;
      Line = LineEnd + 1;
    }
    D = Stop;
  }
  return R;
}

TyLines& Room(const std::string& Bytes) {
  static TyLines L;
  L.Text.assign(Bytes.size() + size_t(std::count(Bytes.begin(), Bytes.end(), '\n')) + 2, 0);
  L.Starts.reserve(L.Text.size() - Bytes.size());
  return L;
}

// The lines of the shape, decoded and split once.
const TyLines& Lines(int Shape) {
  static int Held = -1;
  static TyLines* L = nullptr;
  if (Held != Shape) {
    Ref<IxXMLParser> Parser = New<TxXMLParser>();
    L = &Room(Document(Shape));
    LoadAndScan(Parser.get(), Document(Shape), *L);
    Held = Shape;
  }
  return *L;
}

TyScanResult ScanLines(IxXMLParser* Parser, const TyLines& L) {
  TyScanResult R{0, XMLParserStartStackG, XMLParserStartStackS};
  const size_t Count = L.Starts.size();
  for (size_t I = 0; I < Count; ++I) {
    Integer Delta, DeltaMin, DeltaMax;
    Parser->ScanUntilEOL(L.Starts[I], I + 1 == Count, Delta, DeltaMin, DeltaMax, R.StackG, R.StackS);
    R.Delta += Delta;
  }
  return R;
}

// A well-formed document nests back to zero and ends in the start state.
void Check(benchmark::State& State, const TyScanResult& R) {
  if (!(R == TyScanResult{0, XMLParserStartStackG, XMLParserStartStackS}))
    State.SkipWithError("the scanner did not end the document where it began");
}

void Finish(benchmark::State& State, size_t Bytes) {
  State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(Bytes));
  State.SetLabel(ShapeName(int(State.range(0))));
}

void BM_ScannerFromBytes(benchmark::State& State) {
  const std::string& D = Document(int(State.range(0)));
  Ref<IxXMLParser> Parser = New<TxXMLParser>();
  TyLines L;
  L.Text.assign(D.size() + size_t(std::count(D.begin(), D.end(), '\n')) + 2, 0);
  L.Starts.reserve(L.Text.size() - D.size());
  TyScanResult R;
  for (auto _ : State) {
    R = LoadAndScan(Parser.get(), D, L);
    benchmark::DoNotOptimize(R);
  }
  Check(State, R);
  Finish(State, D.size());
  State.counters["lines"] = double(L.Starts.size());
}

void BM_ScannerAlone(benchmark::State& State) {
  const int Shape = int(State.range(0));
  const TyLines& L = Lines(Shape);
  Ref<IxXMLParser> Parser = New<TxXMLParser>();
  TyScanResult R;
  for (auto _ : State) {
    R = ScanLines(Parser.get(), L);
    benchmark::DoNotOptimize(R);
  }
  Check(State, R);
  Finish(State, Document(Shape).size());
}

// libxml2's SAX2 parser with callbacks that count: no tree is built.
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

// The elements and characters reported, or -1 when the document is not
// well-formed.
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
  const std::string& D = Document(int(State.range(0)));
  int64_t R = 0;
  for (auto _ : State) {
    R = ParseWithLibxml2(D);
    benchmark::DoNotOptimize(R);
  }
  if (R <= 0) State.SkipWithError("libxml2 rejected the generated document");
  Finish(State, D.size());
}

// The ratios in one run, robust to a machine shared with other work: each
// iteration times libxml2, the scanner from the bytes and the scanner alone
// one after the other; the counters give libxml2's time over each scanner
// figure (above 1: the scanner is faster).
void BM_PairedRatios(benchmark::State& State) {
  const int Shape = int(State.range(0));
  const std::string& D = Document(Shape);
  const TyLines& Split = Lines(Shape);
  Ref<IxXMLParser> Parser = New<TxXMLParser>();
  TyLines L;
  L.Text.assign(D.size() + size_t(std::count(D.begin(), D.end(), '\n')) + 2, 0);
  L.Starts.reserve(L.Text.size() - D.size());
  using Clock = BenchInputs::TyThreadClock;
  Clock::duration Libxml2{}, FromBytes{}, Alone{};
  int64_t Reference = 0;
  TyScanResult R1, R2;
  for (auto _ : State) {
    const auto T0 = Clock::now();
    Reference = ParseWithLibxml2(D);
    const auto T1 = Clock::now();
    R1 = LoadAndScan(Parser.get(), D, L);
    benchmark::DoNotOptimize(R1);
    const auto T2 = Clock::now();
    R2 = ScanLines(Parser.get(), Split);
    benchmark::DoNotOptimize(R2);
    const auto T3 = Clock::now();
    Libxml2 += T1 - T0;
    FromBytes += T2 - T1;
    Alone += T3 - T2;
  }
  if (Reference <= 0) State.SkipWithError("libxml2 rejected the generated document");
  Check(State, R1);
  Check(State, R2);
  State.counters["libxml2/from-bytes"] = double(Libxml2.count()) / double(FromBytes.count());
  State.counters["libxml2/alone"] = double(Libxml2.count()) / double(Alone.count());
  State.SetLabel(ShapeName(Shape));
}

// One shape after the other, so that each document is made once.
void Register() {
  for (int Shape = 0; Shape < ShapeCount; ++Shape) {
    benchmark::RegisterBenchmark("BM_Libxml2SAX", BM_Libxml2SAX)->Arg(Shape)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ScannerFromBytes", BM_ScannerFromBytes)->Arg(Shape)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ScannerAlone", BM_ScannerAlone)->Arg(Shape)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PairedRatios", BM_PairedRatios)->Arg(Shape)->Unit(benchmark::kMillisecond);
  }
}

}  // namespace

int main(int argc, char** argv) { return BenchInputs::RunBenchmarks(argc, argv, Register); }
