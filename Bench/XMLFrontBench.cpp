// The XML front: the head of the element around the caret found through the
// per-line nesting counts, beside a full rescan of the same lines (line 1 to
// the caret's line) with the line scanner, in two forms:
// - counts: ScanUntilEOL on every line, the least work any rescan does to
//   learn the nesting at the caret (it does not yet know the head);
// - tokens: the scanner's tokens on every line with a stack of the open
//   nodes' positions, which finds the head as a brute-force search does.
//
// - text store document: the text store's 100 MB document (generated at run
//   time, seeded; about 3.4 million lines) with the caret at the end of the
//   last entry, and at 1/4 and 1/2 of the lines: the walk passes over all
//   lines above the caret to the root's start tag on line 2.
// - lines short / long: 500000 lines of the same markup, once with short and
//   once with long lines (about 20 and 270 characters): the walk's time
//   follows the lines it passes over, the rescan's the characters.
//
// AddressAtTheEnd: the caret's node address (what the sync thread asks the
// main thread before it selects the node in the Outline) in the last entry
// of the text store's document (depth 3) and of the short lines (depth 2),
// under hundreds of thousands of siblings: the front's answer (the block walk,
// its kept block counts warm; with edit 1 after the caret's line and the
// line above it were replaced, as a key does) in turn with the line walk
// the address was counted from before (the axis of every sibling kind,
// counted per level). Both answers are compared once. cold_ms: the front's
// first answer on the freshly loaded document (every block counted once).
// Processor time of the one thread; the document is loaded once.
//
// FirstAddressOnAFreshDocument: the same address in the text store's
// document freshly loaded in every round (untimed), the first answer
// (first_ms, processor time of this thread) after the blocks above the
// caret were counted ahead on another thread as the sync thread counts them
// (arg 1; ahead_ms that thread's processor time, 16 blocks a slice) beside
// the first answer with nothing counted ahead (arg 0, the reference: what
// the main thread paid before). Aim: arg 1's first_ms within a frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>
#include <vector>

#include "BenchInputs.h"
#include "TextBuffer/TextList_xT.h"
#include "XML/XMLAddress_y.h"
#include "XML/XMLParser_xT.h"
#include "XMLFront/XMLFront_y.h"
#include "XMLFront/XMLUAEditor_y.h"
#include "XMLFront/XMLUAEditorHelper_y.h"

namespace {

enum TyDoc : int { TextStore, ShortLines, LongLines };
enum TyReference : int { Counts, Tokens };

std::string MakeLines(bool Long) {
  std::string S = "<?xml version=\"1.0\"?>\n<root>\n";
  const std::string Pad = Long ? std::string(250, 'w') : std::string();
  for (int N = 0; N < 500000 - 3; ++N) S += "  <e n='" + std::to_string(N % 10) + "'>" + Pad + "</e>\n";
  S += "</root>";
  return S;
}

// The loaded document with its line states, one at a time.
Ref<IxTextList>& Loaded(int Doc) {
  static int Held = -1;
  static Ref<IxTextList> List;
  if (Held != Doc) {
    List = nullptr;
    std::string UTF8;
    if (Doc == TextStore) BenchInputs::MakeTextStoreDocument([&](const std::string& Chunk) { UTF8 += Chunk; });
    else UTF8 = MakeLines(Doc == LongLines);
    List = New<TxTextList>();
    String NL;
    List->LoadFromText__PARALLEL__(UTF8ToCharStrict(UTF8), NL);
    List->ScanStatesUpTo(static_cast<Integer>(List->getCount()), New<TxXMLParser>());
    Held = Doc;
  }
  return List;
}

// The last line at or before Line that closes an entry (the caret goes to
// its end: the element around it is the root).
Integer EntryEnd(const Ref<IxTextList>& L, Integer Line) {
  while (Line > 1 && L->getItems(Line)->TextUTF16.getAsView().find(u"</e") == StringView::npos) --Line;
  return Line;
}

void BM_HeadOfEnclosingElement(benchmark::State& State) {
  const int Doc = static_cast<int>(State.range(0));
  const Ref<IxTextList> L = Loaded(Doc);
  const Ref<IxTextItems> Items = L->getTextItems();
  const Integer Count = static_cast<Integer>(L->getCount());
  const Integer Line = EntryEnd(L, static_cast<Integer>(Int64(Count) * State.range(1) / 4));
  const Integer Col = L->getItems(Line)->TextUTF16.Count + 1;
  const Ref<IyXMLFront> Front = New<CyXMLFront>(New<TxXMLParser>());
  const Ref<TxXMLParser> Scanner = New<TxXMLParser>();
  const int Reference = static_cast<int>(State.range(2));
  std::vector<std::pair<Integer, Integer>> Open;
  Integer C = 0, HL = 0, T = 0, Depth = 0, RL = 2;
  String N;
  bool V = false;
  Int64 Chars = 0;
  for (Integer J = 1; J <= Line; ++J) Chars += L->getItems(J)->TextUTF16.Count;
  const auto [Walk, Rescan] = BenchInputs::TimeInTurn(
      State, "walk_over_rescan", 1,
      [&] {
        Front->GetHeadOfCurrentElement(false, Items, Col, Line, C, HL, N, T, V);
        benchmark::DoNotOptimize(HL);
      },
      [&] {
        Depth = 0;
        if (Reference == Counts) {
          NativeUInt SG = XMLParserStartStackG, SS = XMLParserStartStackS;
          Integer D, DMin, DMax;
          for (Integer J = 1; J <= Line; ++J) {
            Scanner->ScanUntilEOL(L->getItems(J)->TextUTF16.getAsText(), J == Count, D, DMin, DMax, SG, SS);
            Depth += D;
          }
        } else {
          Open.clear();
          for (Integer J = 1; J <= Line; ++J) {
            const PxItem Item = L->getItems(J);
            Scanner->First(Item->TextUTF16.getAsText(), J == Count, static_cast<NativeUInt>(Item->StackG),
                           static_cast<NativeUInt>(Item->StackS));
            for (bool Done = false; !Done;) {
              Done = Scanner->getIsDone();
              if (Scanner->getDeltaDown() && !Open.empty()) Open.pop_back();
              if (Scanner->getDeltaUp()) Open.push_back({J, Scanner->getOffset0()});
              if (!Done) Scanner->Next();
            }
          }
          // The innermost open node that is not the text after the caret.
          Depth = static_cast<Integer>(Open.size());
          RL = Open.empty() ? -1 : Open.front().first;
        }
        benchmark::DoNotOptimize(Depth);
      });
  // Checked once: the root's start tag on line 2, one level open at the caret.
  if (HL != 2 || C != 1 || Depth != 1 || RL != 2) State.SkipWithError("wrong result");
  State.counters["walk_ms"] = Walk * 1e3;
  State.counters["rescan_ms"] = Rescan * 1e3;
  State.counters["rescan_over_walk"] = Rescan / Walk;
  State.counters["lines_passed"] = double(Line - 2);
  State.counters["chars_rescanned_M"] = double(Chars) / 1e6;
}

// The old form of the address: the line walk's axis, counted per level.
std::vector<Integer> LineWalkAddress(const Ref<IxTextItems>& Items, Integer Col, Integer Line) {
  Ref<IyXMLUAAxis> Axis;
  New<CyXMLUAEditorHelper>(lcAllLevelsAllSiblings, Items, true, true, true, true, true, true, New<TxXMLParser>())
      ->GetAxisPrecedingElementsWithCurrent_FASTER_(Col, Line, Axis);
  std::vector<Integer> R;
  for (Integer K = 0; K < Axis->getCount(); ++K) {
    Integer N = 0;
    for (Integer J = 0; J < Axis->getItems(K)->getCount(); ++J) {
      const TxXMLType T = Axis->getItems(K)->getItems(J)->getType_();
      if (T != xmlTypeTEXT && T != xmlTypeCDATA && T != xmlTypeREF_ENTITY) ++N;
    }
    R.push_back(N);
  }
  return R;
}

std::vector<Integer> FrontAddress(const Ref<IxTextItems>& Items, Integer Col, Integer Line) {
  Ref<IyXMLAddress> Address;
  New<CyXMLUAEditorFront>(New<TxXMLParser>(), Items, Col, Line)->GetXMLAddressWithoutText(Address);
  std::vector<Integer> R;
  for (Integer K = 0; K < Address->getAddress()->getCount(); ++K) R.push_back(Address->getAddress()->getValues(K));
  return R;
}

void BM_AddressAtTheEnd(benchmark::State& State) {
  const int Doc = static_cast<int>(State.range(0));
  const bool Edit = State.range(1) != 0;
  static int Cold = -1;
  static double ColdMs = 0;
  const Ref<IxTextList> L = Loaded(Doc);
  const Ref<IxTextItems> Items = L->getTextItems();
  // Inside the last entry's last element: its text, at depth 3 (the root,
  // the entry, the element).
  const Integer Line = EntryEnd(L, static_cast<Integer>(L->getCount())) - (Doc == TextStore ? 1 : 0);
  const Integer Col = Doc == TextStore ? 8 : 12;
  if (Cold != Doc) {
    const auto T0 = BenchInputs::TyThreadClock::now();
    FrontAddress(Items, Col, Line);
    ColdMs = std::chrono::duration<double, std::milli>(BenchInputs::TyThreadClock::now() - T0).count();
    Cold = Doc;
  }
  std::vector<Integer> Ours, Theirs;
  const auto [Front, Walk] = BenchInputs::TimeInTurn(
      State, "front_over_line_walk", 1,
      [&] {
        if (Edit) {
          State.PauseTiming();
          for (const Integer J : {Line - 1, Line}) {
            const String Text = L->getItems(J)->TextUTF16.getAsString();
            L->Remove(J);
            L->InsertBefore(J, Text);
          }
          State.ResumeTiming();
        }
        Ours = FrontAddress(Items, Col, Line);
      },
      [&] { Theirs = LineWalkAddress(Items, Col, Line); });
  if (Ours != Theirs || Ours.size() < 2 || Ours[1] < 100000) State.SkipWithError("the addresses differ");
  State.counters["front_ms"] = Front * 1e3;
  State.counters["line_walk_ms"] = Walk * 1e3;
  State.counters["cold_ms"] = ColdMs;
  State.counters["siblings"] = Ours.size() > 1 ? double(Ours[1]) : 0;
}

// A fresh load of the text store's document with its line states, as the
// editor has it after the open.
Ref<IxTextList> FreshTextStore() {
  std::string UTF8;
  BenchInputs::MakeTextStoreDocument([&](const std::string& Chunk) { UTF8 += Chunk; });
  const Ref<IxTextList> List = New<TxTextList>();
  String NL;
  List->LoadFromText__PARALLEL__(UTF8ToCharStrict(UTF8), NL);
  List->ScanStatesUpTo(static_cast<Integer>(List->getCount()), New<TxXMLParser>());
  return List;
}

void BM_FirstAddressOnAFreshDocument(benchmark::State& State) {
  const bool Ahead = State.range(0) != 0;
  for (auto _ : State) {
    State.PauseTiming();
    Ref<IxTextList> L = FreshTextStore();
    const Ref<IxTextItems> Items = L->getTextItems();
    const Integer Line = EntryEnd(L, static_cast<Integer>(L->getCount())) - 1;
    double AheadMs = 0;
    if (Ahead)
      std::thread([&] {
        const Ref<IxXMLParser> Parser = New<TxXMLParser>();
        const auto T0 = BenchInputs::TyThreadClock::now();
        for (Int64 Next = 0; Next >= 0;) Next = CountXMLUAAddressBlocks(Items, Parser, Line, Next, 16);
        AheadMs = std::chrono::duration<double, std::milli>(BenchInputs::TyThreadClock::now() - T0).count();
      }).join();
    State.ResumeTiming();
    const auto T0 = BenchInputs::TyThreadClock::now();
    const std::vector<Integer> Address = FrontAddress(Items, 8, Line);
    const double FirstMs = std::chrono::duration<double, std::milli>(BenchInputs::TyThreadClock::now() - T0).count();
    State.PauseTiming();
    if (Address.size() < 2 || Address[1] < 100000) State.SkipWithError("a wrong address");
    State.counters["first_ms"] = FirstMs;
    if (Ahead) State.counters["ahead_ms"] = AheadMs;
    L = nullptr;
    State.ResumeTiming();
  }
}

void Register() {
  // Counted ahead on another thread (1) or not (0, the reference).
  benchmark::RegisterBenchmark("FirstAddressOnAFreshDocument", BM_FirstAddressOnAFreshDocument)
      ->ArgNames({"ahead"})
      ->Arg(0)
      ->Arg(1)
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  for (const int Doc : {TextStore, ShortLines})
    benchmark::RegisterBenchmark("AddressAtTheEnd", BM_AddressAtTheEnd)
        ->ArgNames({"doc", "edit"})
        ->Args({Doc, 0})
        ->Args({Doc, 1})
        ->Unit(benchmark::kMillisecond);
  // Text store document, caret at 1/4, 1/2 and the end of the lines; then
  // the same line count with short and with long lines.
  const struct {
    const char* Name;
    int Doc;
  } Docs[] = {{"text-store", TextStore}, {"lines-short", ShortLines}, {"lines-long", LongLines}};
  for (const auto& D : Docs) {
    auto* B = benchmark::RegisterBenchmark((std::string("HeadOfEnclosingElement/") + D.Name).c_str(),
                                           BM_HeadOfEnclosingElement)
                  ->ArgNames({"doc", "quarters", "reference"})
                  ->Unit(benchmark::kMillisecond);
    for (const int Quarters : D.Doc == TextStore ? std::vector<int>{1, 2, 4} : std::vector<int>{4})
      for (const int Reference : {Counts, Tokens}) B->Args({D.Doc, Quarters, Reference});
  }
}

}  // namespace

int main(int argc, char** argv) { return BenchInputs::RunBenchmarks(argc, argv, Register); }
