// The smart completion and the refactoring on the text store's 100 MB
// document (generated at run time, seeded) in a headless editor, each
// beside its reference in one run; real time (the recolouring after a
// document-wide edit runs on worker threads), fresh editors per benchmark:
// - a letter typed into the root's start tag name and its Backspace (the
//   end tag, on the last line, renamed at each key) beside two walks of the
//   XML front from that start tag to its end tag; aim: within 2 times;
// - a letter and its Backspace typed into character data in the middle of
//   the document beside the same keys with the do-nothing smart
//   completion; aim: within 1.5 times;
// - renaming an element throughout the document, and its undo, each beside
//   one scan of every line with the same line scanner from the lines'
//   stored states, made current before it (untimed; the program's scan
//   in steps at idle does it after each command); aim: each within 2 times.
// A freshly loaded large document scans its lines' states in steps after
// the first paint; without a message loop here the first key that needs
// them (the smart completion reads the whole document's nesting total)
// scans the rest. The typing benchmarks therefore also give their figure
// without the first round (settled_...) and that round's time
// (first_round_ms). The settled pairs of the root's name are a few hundred
// microseconds each: 200 of them make the settled figure steady. What the recording device logs is dropped after each
// round, untimed (a window's device keeps no log).
// A letter in character data: the tag-name rule first reads the caret's
// line (a caret whose nearest "<" or ">" before it is a ">" stands in no
// name), so the walk back to the element's head is gone from it (1 pinned
// core, load 10 to 16, five rounds of 200): settled smart over none 1.05
// and 1.03 (spreads 6.0 / 5.2 %) in two runs, before 1.57: within 1.5 times.
// A letter in the root's name (1 pinned core, load 12 to 14, five rounds of
// 200, two runs): settled pair 0.144 ms beside walks of 0.026 ms, 5.49 and
// 5.49 (spreads 9.0 / 7.5 %); not within 2 times (the walks gain from the
// same head path as the keys). Of a settled pair (DWARF call graphs): the
// kind check at each key 21 % (the footprint's walk 15: its two iterators
// over the head 5.5, the schema lookups 5.3; the encoding detection 3.0),
// the code completion after the Backspace 15.5 (the five variants' walks
// 7.0, the attribute-value check 5.2), repaint 10, the partner's write 8.0,
// the tag-name underline 8.0 (its dots 5.3).
#include <benchmark/benchmark.h>

#include <chrono>

#include "Drawing/Canvas_xT.h"
#include "Editor/Editor_xT.h"
#include "Editor/XMLCompletion_xI.h"
#include "EditorBenchSupport.h"
#include "GuiBenchMain.h"
#include "IO/URL_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "Platform/Gui/Messages_y.h"
#include "TextBuffer/TextList_xI.h"
#include "XML/XMLParser_xT.h"
#include "XMLFront/XMLUAEditor_y.h"

namespace {

using TySmartBenchClock = std::chrono::steady_clock;

Ref<TxEditor> SmartBenchEditor() {
  const Ref<TxEditor> E = New<TxEditor>();
  const Ref<IxCanvas> C = New<TxCanvas>(Ref<IxDC>(New<TyEditorBenchDevice>()));
  C->getFont()->setHeight(-16);
  E->AttachCanvas(C, true, nullptr);
  E->setXMLCompletionOptions(XMLCompletionOptionBit(TxXMLCompletionOption::coXMLCompletionEnabled));
  E->getMarkupDocument()->LoadText__PARALLEL__(PlaceholderFileURL(), false, EditorBenchDocument(true));
  E->setClientSize(800, 600);
  E->setCharMetrics(20, 8);
  return E;
}

// Drops what the recording device logged, untimed: a window's device keeps
// no log, and one that grew over every round would charge its growth (page
// faults, moves) to the keys.
void SmartBenchDropRecords(const Ref<TxEditor>& E) {
  if (IsRecordingDC(E->getCanvas()->getDC())) ClearRecordingLog(static_cast<TyDC*>(E->getCanvas()->getDC()));
}

double SmartBenchSeconds(TySmartBenchClock::duration D) { return std::chrono::duration<double>(D).count(); }

// The last line that holds text (the document ends with a line end).
Integer SmartBenchLastTextLine(const Ref<TxEditor>& E) {
  const Ref<IxTextItems> Items = E->getTextItems();
  Integer L = static_cast<Integer>(Items->getCount());
  while (L > 1 && Items->getItems(L)->TextUTF16.Count == 0) --L;
  return L;
}

String SmartBenchLastLine(const Ref<TxEditor>& E) {
  return String(E->getTextItems()->getItems(SmartBenchLastTextLine(E))->TextUTF16.getAsView());
}

void BM_TypingInTheRootsName(benchmark::State& State) {
  const Ref<TxEditor> E = SmartBenchEditor();
  // "<catalog>" on line 2: the caret after its name.
  const Integer C = 9, L = 2;
  const Ref<IxTextItems> Items = E->getTextItems();
  const Integer EndLine = SmartBenchLastTextLine(E);
  TySmartBenchClock::duration Ours{}, Reference{}, FirstOurs{}, FirstReference{};
  bool Followed = true, First = true;
  SmartBenchDropRecords(E);
  for (auto _ : State) {
    E->GoToLine(L, C);
    const auto T0 = TySmartBenchClock::now();
    E->KeyPressEvent(u's', 0);
    const auto T1 = TySmartBenchClock::now();
    Followed = Followed && SmartBenchLastLine(E).find(u"</catalogs>") != String::npos;
    const auto T2 = TySmartBenchClock::now();
    E->KeyDownEvent(VK_BACK, 0);
    const auto T3 = TySmartBenchClock::now();
    for (int K = 0; K < 2; ++K) {
      Ref<IxXMLNode> N;
      New<CyXMLUAEditorFront>(E->getXMLParser(), Items, C, L)->GetAxisCurrent(false, hiDetailed, tiDetailed, N);
      if (!N || N->getCaseLHead(hitStructureCloseTag) != EndLine)
        State.SkipWithError("the walk did not reach the root's end tag");
    }
    const auto T4 = TySmartBenchClock::now();
    SmartBenchDropRecords(E);
    Ours += (T1 - T0) + (T3 - T2);
    Reference += T4 - T3;
    if (First) FirstOurs = Ours, FirstReference = Reference, First = false;
  }
  if (!Followed || SmartBenchLastLine(E).find(u"</catalog>") == String::npos)
    State.SkipWithError("the end tag did not follow the start tag");
  State.counters["keys_over_walks"] = SmartBenchSeconds(Ours) / SmartBenchSeconds(Reference);
  State.counters["key_pair_ms"] = 1000 * SmartBenchSeconds(Ours) / double(State.iterations());
  State.counters["settled_keys_over_walks"] =
      SmartBenchSeconds(Ours - FirstOurs) / SmartBenchSeconds(Reference - FirstReference);
  State.counters["first_round_ms"] = 1000 * SmartBenchSeconds(FirstOurs);
  // The settled figure's two sides, each a pair, in milliseconds.
  const double Settled = std::max(1.0, double(State.iterations()) - 1);
  State.counters["settled_pair_ms"] = 1000 * SmartBenchSeconds(Ours - FirstOurs) / Settled;
  State.counters["settled_walks_ms"] = 1000 * SmartBenchSeconds(Reference - FirstReference) / Settled;
}

void BM_TypingInText(benchmark::State& State) {
  const Ref<TxEditor> E = SmartBenchEditor();
  const Ref<IxXMLSmartCompletion> Smart = E->getXMLSmartCompletion();
  const Ref<IxXMLSmartCompletion> None = New<TxXMLSmartCompletionNIL>();
  // A line "    <t>word word word </t>" in the middle: the caret after "<t>".
  Integer L = static_cast<Integer>(E->getTextItems()->getCount()) / 2;
  while (String(E->getTextItems()->getItems(L)->TextUTF16.getAsView()).rfind(u"    <t>", 0) != 0) ++L;
  TySmartBenchClock::duration Ours{}, Reference{};
  auto Keys = [&] {
    E->GoToLine(L, 8);
    const auto T0 = TySmartBenchClock::now();
    E->KeyPressEvent(u'a', 0);
    E->KeyDownEvent(VK_BACK, 0);
    return TySmartBenchClock::now() - T0;
  };
  TySmartBenchClock::duration FirstOurs{}, FirstReference{};
  bool First = true;
  for (auto _ : State) {
    E->setXMLSmartCompletion(Smart);
    Ours += Keys();
    E->setXMLSmartCompletion(None);
    Reference += Keys();
    if (First) FirstOurs = Ours, FirstReference = Reference, First = false;
  }
  E->setXMLSmartCompletion(Smart);
  State.counters["smart_over_none"] = SmartBenchSeconds(Ours) / SmartBenchSeconds(Reference);
  State.counters["settled_smart_over_none"] =
      SmartBenchSeconds(Ours - FirstOurs) / SmartBenchSeconds(Reference - FirstReference);
  State.counters["first_round_ms"] = 1000 * SmartBenchSeconds(FirstOurs);
}

void BM_RenameAndUndo(benchmark::State& State) {
  const Ref<TxEditor> E = SmartBenchEditor();
  const Ref<IxTextListRD> Lines = E->getMarkupDocument()->getTextList();
  const Ref<IxXMLParser> P = New<TxXMLParser>();
  const Integer Count = static_cast<Integer>(Lines->getCount());
  TySmartBenchClock::duration Rename{}, Undo{}, Scan{};
  Integer Renamed = 0;
  Int64 Tokens = 0;
  for (auto _ : State) {
    const auto T0 = TySmartBenchClock::now();
    E->getXMLRefactory()->RenameElements(u"t", u"title", Renamed);
    const auto T1 = TySmartBenchClock::now();
    E->Exec(NewEditorCMD(TxEditorCommand::cmdUndo));
    const auto T2Undo = TySmartBenchClock::now();
    // The states of the lines, which the end of each command leaves to the
    // scan in steps at idle, made current before the reference reads them
    // (and so before the next round's rename), untimed.
    Lines->ScanStatesUpTo(Count, P);
    const auto T2 = TySmartBenchClock::now();
    Tokens = 0;
    for (Integer L = 1; L <= Count; ++L) {
      const PxItem Item = Lines->getItems(L);
      P->First(Item->TextUTF16.P ? Item->TextUTF16.P : u"", L == Count, static_cast<NativeUInt>(Item->StackG),
               static_cast<NativeUInt>(Item->StackS));
      for (; !P->getIsDone(); P->Next()) ++Tokens;
    }
    const auto T3 = TySmartBenchClock::now();
    Rename += T1 - T0;
    Undo += T2Undo - T1;
    Scan += T3 - T2;
  }
  if (Renamed == 0 || Tokens == 0) State.SkipWithError("nothing was renamed or scanned");
  State.counters["rename_over_scan"] = SmartBenchSeconds(Rename) / SmartBenchSeconds(Scan);
  State.counters["undo_over_scan"] = SmartBenchSeconds(Undo) / SmartBenchSeconds(Scan);
  State.counters["renamed"] = Renamed;
}

BENCHMARK(BM_TypingInTheRootsName)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TypingInText)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenameAndUndo)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
