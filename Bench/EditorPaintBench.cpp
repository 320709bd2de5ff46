// Repainting a 1,280 × 1,024 editor window of the text store's 100 MB
// document scrolled to its end (XML syntax colours, a selection, line
// numbers, indentation guides) beside drawing the same visible rows with
// the canvas's bare per-character text output (measure, then draw with the
// advances); and one typed character, which repaints its line. Each on the
// recording device (no pixels) and on a window's device (real glyphs on the
// window's surface, which the screen takes after the paint; the editor and
// the bare output both draw there directly). The typed character is also
// timed in turn with its line's bare output in each round, for a ratio
// that the slow phases of a shared machine touch alike. Every pair works
// in memory reused from round to round (the editors' documents are loaded
// once, before the rounds).
#include <algorithm>

#include <benchmark/benchmark.h>

#include "BenchInputs.h"
#include "Coloring/XMLLineColoring_y.h"
#include "Drawing/Canvas_xT.h"
#include "Drawing/DC_xT.h"
#include "Editor/Editor_xT.h"
#include "Editor/Gutter_y.h"
#include "Editor/WrapValues_y.h"
#include "EditorBenchSupport.h"
#include "GuiBenchMain.h"
#include "IO/URL_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "Platform/Gui/Recording_y.h"
#include "System/Utf_y.h"
#include "Text/Markup_xI.h"

namespace {

constexpr Integer PaintBenchWidth = 1280, PaintBenchHeight = 1024;

// A device over the recording target: fixed metrics, no font files.
class TyPaintBenchDevice : public TxObject, public virtual IxDC {
 public:
  TyPaintBenchDevice() : _DC(CreateRecordingDC(PaintBenchWidth, PaintBenchHeight)) {}
  ~TyPaintBenchDevice() noexcept override { DeleteDC(_DC); }
  void BeginPaint(bool, HDC) override {}
  void EndPaint(bool, HDC) override {}
  void PushDC(HDC) override {}
  void PopDC() override {}
  HDC getDC() override { return _DC; }
  Ref<IxDisplayRect> getClipExtent() override { return New<TxDisplayRect>(0, 0, PaintBenchWidth, PaintBenchHeight); }
  Integer getClientWidth() override { return PaintBenchWidth; }
  Integer getClientHeight() override { return PaintBenchHeight; }
  bool getVisible() override { return true; }
  void setVisible(bool) override {}

 private:
  HDC _DC;
};

const String& PaintBenchDocument() {
  static const String Text = [] {
    std::string S;
    BenchInputs::MakeTextStoreDocument([&](const std::string& Chunk) { S += Chunk; });
    return UTF8ToCharLenient(S);
  }();
  return Text;
}

// A hidden window of the bench's size, for the window device.
HWND PaintBenchWindow() {
  static const HWND Window = CreateBufferedWindow(u"paint", PaintBenchWidth, PaintBenchHeight);
  return Window;
}

// Drops what the device recorded (nothing on a window's device).
void PaintBenchClear(const Ref<IxCanvas>& C) {
  if (IsRecordingDC(C->getDC())) ClearRecordingLog(static_cast<TyDC*>(C->getDC()));
}

// The editor scrolled to its last page, XML-coloured, with line numbers,
// guides, a selection and the focus; on the recording device, or on the
// window's device when OnWindow.
Ref<TxEditor> PaintBenchEditor(bool OnWindow = false) {
  ReleaseDroppedDocuments();
  const Ref<TxEditor> E = New<TxEditor>();
  const Ref<IxCanvas> C =
      New<TxCanvas>(OnWindow ? Ref<IxDC>(New<TxWindowDC>(PaintBenchWindow())) : Ref<IxDC>(New<TyPaintBenchDevice>()));
  C->getFont()->setHeight(-16);
  E->AttachCanvas(C, true, nullptr);
  E->getMarkupDocument()->LoadText__PARALLEL__(PlaceholderFileURL(), false, PaintBenchDocument());
  const Ref<IyLineColoring> LC = New<CyXMLLineColoring>(E->getTextItems(), nullptr);
  Int64 Delta = 0;
  LC->UpdateAllLines__PARALLEL__(Delta);
  E->setLineColoring(LC);
  E->setHighlightingOptions(hoHighlightText);
  E->setMarginOptions(MarginOptionBit(TxMarginOption::moMarginVisible) |
                      MarginOptionBit(TxMarginOption::moLineNumbers) | MarginOptionBit(TxMarginOption::moIndentGuides));
  E->setClientSize(PaintBenchWidth, PaintBenchHeight);
  E->setCharMetrics(20, 8);
  E->UpdateNonVisualGutter();
  E->setClientSize(PaintBenchWidth - E->getXGutter(), PaintBenchHeight);
  E->ScrollToLastPage();
  const Integer Last = E->getMarkupDocument()->getLastLine();
  E->getMarkupSelection()->MoveTo(E->CreateMarkupPoint(3, Last - 20), E->CreateMarkupPoint(1, Last - 10));
  return E;
}

// Arg 1: on the window's device.
void BM_RepaintWindowAtTheEnd(benchmark::State& State) {
  const Ref<TxEditor> E = PaintBenchEditor(State.range(0) != 0);
  Integer Lines = 0;
  E->OnPaintLine = [&](TxEditor*, Integer) { ++Lines; };
  for (auto _ : State) {
    E->PaintLines(Ref<IyLine>(), Ref<IyLine>());
    PaintBenchClear(E->getCanvas());
  }
  if (Lines == 0) State.SkipWithError("nothing painted");
}
BENCHMARK(BM_RepaintWindowAtTheEnd)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same visible rows, each measured and drawn as one run.
void BM_RepaintWindowAtTheEndReferenceText(benchmark::State& State) {
  const Ref<TxEditor> E = PaintBenchEditor(State.range(0) != 0);
  const Ref<IxCanvas> C = E->getCanvas();
  const Ref<IxTextItems> Items = E->getTextItems();
  const Integer First = static_cast<Integer>(LineOf(E->getFirstPartiallyVisibleLineRow()));
  const Integer Last = static_cast<Integer>(LineOf(E->getLastPartiallyVisibleLineRow()));
  TyArrayOfInteger dXs, Xs;
  Integer Runs = 0;
  for (auto _ : State) {
    C->BeginPaint(0, true, nullptr);
    for (Integer L = First; L <= Last; ++L) {
      const PxItem Item = Items->getItems(L);
      C->TextExtent(Item->TextUTF16.getAsText(), Item->TextUTF16.Count, 4, dXs, Xs);
      C->DrawText(TPoint{0, (L - 1) * 20}, Item->TextUTF16.getAsText(), Item->TextUTF16.Count, dXs.data() + 1,
                  Xs.data() + 1);
      ++Runs;
    }
    C->EndPaint(true, nullptr);
    PaintBenchClear(C);
  }
  if (Runs == 0) State.SkipWithError("nothing drawn");
}
BENCHMARK(BM_RepaintWindowAtTheEndReferenceText)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Takes the character typed at Column of Line out again with the timer
// paused, the caret put back before it; Painted (the typed lines' count)
// keeps what it was.
void TakeTypedCharacterOut(benchmark::State& State, const Ref<TxEditor>& E, Integer Column, Integer Line,
                           Integer& Painted) {
  State.PauseTiming();
  const Integer Typed = Painted;
  E->getMarkupSelection()->MoveTo(E->CreateMarkupPoint(Column, Line), E->CreateMarkupPoint(Column + 1, Line));
  E->getMarkupSelection()->Replace(u"", false);
  E->getMarkupSelection()->MoveTo(E->CreateMarkupPoint(Column, Line), false, false, false);
  PaintBenchClear(E->getCanvas());
  Painted = Typed;
  State.ResumeTiming();
}

// A line's first Count units measured and drawn as one run at its row.
void DrawBareLine(const Ref<IxCanvas>& C, PxItem Item, Integer Count, Integer Line, TyArrayOfInteger& dXs,
                  TyArrayOfInteger& Xs) {
  C->BeginPaint(0, true, nullptr);
  C->TextExtent(Item->TextUTF16.getAsText(), Count, 4, dXs, Xs);
  C->DrawText(TPoint{0, (Line - 1) * 20}, Item->TextUTF16.getAsText(), Count, dXs.data() + 1, Xs.data() + 1);
  C->EndPaint(true, nullptr);
}

// One typed character in the middle of a visible line: recolouring and the
// repaint of that line. (It was typed at the line's start before, in front
// of its indentation, which changes the indentation guides of every line
// around it: not the typing the figure stands for.)
void BM_TypedCharacter(benchmark::State& State) {
  const Ref<TxEditor> E = PaintBenchEditor(State.range(0) != 0);
  const Integer Line = E->getMarkupDocument()->getLastLine() - 5;
  const Integer Column = E->getTextItems()->getItems(Line)->TextUTF16.Count / 2 + 1;
  E->getMarkupSelection()->MoveTo(E->CreateMarkupPoint(Column, Line), false, false, false);
  Integer Painted = 0;
  E->OnPaintLine = [&](TxEditor*, Integer) { ++Painted; };
  // The guide and gutter lines the typed characters drew (the untimed
  // steps draw their own, not counted).
  Int64 Guides = 0, Cells = 0, LineCells = 0, InPart = 0;
  for (auto _ : State) {
    const Int64 Guides0 = E->getGuideLinesDrawn(), Cells0 = E->getGutterLinesDrawn();
    const Int64 LineCells0 = E->getGutterCellsDrawn(), InPart0 = E->getRowsPaintedInPart();
    E->getMarkupSelection()->Replace(u"x", false);
    Guides += E->getGuideLinesDrawn() - Guides0, Cells += E->getGutterLinesDrawn() - Cells0;
    LineCells += E->getGutterCellsDrawn() - LineCells0;
    InPart += E->getRowsPaintedInPart() - InPart0;
    PaintBenchClear(E->getCanvas());
    // The character is taken out again untimed, so the line keeps its
    // length whatever the number of rounds (it grew by one character per
    // round before, and with it the cost of measuring it).
    TakeTypedCharacterOut(State, E, Column, Line, Painted);
  }
  if (Painted != static_cast<Integer>(State.iterations())) State.SkipWithError("not exactly one line per character");
  State.counters["line_units"] = double(E->getTextItems()->getItems(Line)->TextUTF16.Count);
  State.counters["guide_lines"] = double(Guides) / double(std::max<int64_t>(State.iterations(), 1));
  State.counters["gutter_lines"] = double(Cells) / double(std::max<int64_t>(State.iterations(), 1));
  // The cells the typed line's own paint drew (its number did not change).
  State.counters["line_cells"] = double(LineCells) / double(std::max<int64_t>(State.iterations(), 1));
  // The typed lines redrawn from the typed column on (on a device that
  // keeps its pixels).
  State.counters["rows_in_part"] = double(InPart) / double(std::max<int64_t>(State.iterations(), 1));
}
BENCHMARK(BM_TypedCharacter)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// That line's bare output: its units that fit the window measured and drawn
// as one run. Each round follows what each of the typed character's rounds
// follows, untimed: a character typed into that line of its editor and
// taken out again, both painted, in one pause of the timer. (Drawn over and
// over with nothing between, the bare output kept its line, its glyphs and
// the window's rows in the nearest caches, which no key finds after an
// edit, and paid for no pause of the timer: a third faster than when timed
// in turn with the typed character.)
void BM_TypedCharacterReferenceText(benchmark::State& State) {
  const Ref<TxEditor> E = PaintBenchEditor(State.range(0) != 0);
  const Ref<IxCanvas> C = E->getCanvas();
  const Integer Line = E->getMarkupDocument()->getLastLine() - 5;
  const Integer Column = E->getTextItems()->getItems(Line)->TextUTF16.Count / 2 + 1;
  const Integer Count = std::min<Integer>(E->getTextItems()->getItems(Line)->TextUTF16.Count, PaintBenchWidth / 8);
  TyArrayOfInteger dXs, Xs;
  Integer Painted = 0;
  E->OnPaintLine = [&](TxEditor*, Integer) { ++Painted; };
  for (auto _ : State) {
    // One pause, as the typed character's rounds have.
    State.PauseTiming();
    const Ref<IxMarkupSelection> S = E->getMarkupSelection();
    S->MoveTo(E->CreateMarkupPoint(Column, Line), false, false, false);
    S->Replace(u"x", false);
    S->MoveTo(E->CreateMarkupPoint(Column, Line), E->CreateMarkupPoint(Column + 1, Line));
    S->Replace(u"", false);
    PaintBenchClear(C);
    State.ResumeTiming();
    // The line's record as the edits left it.
    DrawBareLine(C, E->getTextItems()->getItems(Line), Count, Line, dXs, Xs);
    PaintBenchClear(C);
  }
  if (Count == 0 || Painted == 0) State.SkipWithError("an empty line, or nothing typed");
}
BENCHMARK(BM_TypedCharacterReferenceText)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The typed character and its line's bare output timed in turn in every
// round (the measuring thread's processor time), the character taken out
// again untimed between them: the ratio of the two sums, which the slow
// phases of a shared machine touch alike (the two benchmarks above run in
// rounds of their own). Each side has its editor, as above, on the one
// window.
void BM_TypedCharacterInTurn(benchmark::State& State) {
  const bool OnWindow = State.range(0) != 0;
  const Ref<TxEditor> E = PaintBenchEditor(OnWindow);
  const Integer Line = E->getMarkupDocument()->getLastLine() - 5;
  const Integer Column = E->getTextItems()->getItems(Line)->TextUTF16.Count / 2 + 1;
  E->getMarkupSelection()->MoveTo(E->CreateMarkupPoint(Column, Line), false, false, false);
  const Ref<TxEditor> R = PaintBenchEditor(OnWindow);
  const Ref<IxCanvas> C = R->getCanvas();
  const PxItem Item = R->getTextItems()->getItems(Line);
  const Integer Count = std::min<Integer>(Item->TextUTF16.Count, PaintBenchWidth / 8);
  Integer Painted = 0;
  E->OnPaintLine = [&](TxEditor*, Integer) { ++Painted; };
  TyArrayOfInteger dXs, Xs;
  BenchInputs::TyThreadClock::duration Ours{}, Reference{};
  for (auto _ : State) {
    const auto T0 = BenchInputs::TyThreadClock::now();
    E->getMarkupSelection()->Replace(u"x", false);
    const auto T1 = BenchInputs::TyThreadClock::now();
    DrawBareLine(C, Item, Count, Line, dXs, Xs);
    const auto T2 = BenchInputs::TyThreadClock::now();
    PaintBenchClear(E->getCanvas());
    PaintBenchClear(C);
    // The character is taken out untimed, as above: each side follows an
    // edit and a paint of that line.
    TakeTypedCharacterOut(State, E, Column, Line, Painted);
    Ours += T1 - T0, Reference += T2 - T1;
  }
  if (Painted != static_cast<Integer>(State.iterations())) State.SkipWithError("not exactly one line per character");
  const double N = double(std::max<int64_t>(State.iterations(), 1));
  State.counters["typed_per_reference"] = double(Ours.count()) / double(std::max<Int64>(Reference.count(), 1));
  // The clock counts nanoseconds.
  State.counters["typed_us"] = double(Ours.count()) / N / 1e3;
  State.counters["reference_us"] = double(Reference.count()) / N / 1e3;
}
BENCHMARK(BM_TypedCharacterInTurn)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
