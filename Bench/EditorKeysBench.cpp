// Keystrokes at the end of the text store's 100 MB document beside the
// same script on a 100 KB document made the same way: 200 typed
// characters, 50 Backspaces, 100 Down and 20 Page Down keys, each timed
// from the key event through Exec (interpreters, block updates, scroll
// bars, caret). Reported per event: p50, p95, p99 and the largest, in
// microseconds; the aim is the big document's p99 within twice the small
// one's.
//
// Keys on a minified document (one line of 2.5 MB) on a window's device
// (real glyphs): End, Home, a character typed at the line's end and one
// zoom step larger and back, each timed with the repaint of the window it
// causes. Reported per step: the median and the largest, in milliseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "Coloring/XMLLineColoring_y.h"
#include "Drawing/Canvas_xT.h"
#include "Drawing/DC_xT.h"
#include "Editor/Editor_xT.h"
#include "Editor/WrapValues_y.h"
#include "EditorBenchSupport.h"
#include "GuiBenchMain.h"
#include "IO/URL_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "Platform/Gui/Messages_y.h"

namespace {

Ref<TxEditor> KeysBenchEditor(bool Big) {
  ReleaseDroppedDocuments();
  const Ref<TxEditor> E = New<TxEditor>();
  const Ref<IxCanvas> C = New<TxCanvas>(Ref<IxDC>(New<TyEditorBenchDevice>()));
  C->getFont()->setHeight(-16);
  E->AttachCanvas(C, true, nullptr);
  E->getMarkupDocument()->LoadText__PARALLEL__(PlaceholderFileURL(), false, EditorBenchDocument(Big));
  E->setClientSize(800, 600);
  E->setCharMetrics(20, 8);
  return E;
}

// Arg 0: the 100 KB document, 1: the 100 MB one.
void BM_KeystrokeScriptAtTheEnd(benchmark::State& State) {
  const Ref<TxEditor> E = KeysBenchEditor(State.range(0) != 0);
  const Integer Last = E->getMarkupDocument()->getLastLine();
  // Room below the start for 100 rows and 20 pages of 29 rows.
  const Integer Start = std::max<Integer>(1, Last - 800);
  std::vector<double> Times;
  Int64 Typed = 0;
  for (auto _ : State) {
    E->GoToLine(Start, 1);
    auto Time = [&](auto&& Event) {
      const auto T0 = std::chrono::steady_clock::now();
      Event();
      Times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - T0).count());
    };
    for (int I = 0; I < 200; ++I) Time([&] { E->KeyPressEvent(static_cast<Char>(u'a' + I % 26), 0); });
    for (int I = 0; I < 50; ++I) Time([&] { E->KeyDownEvent(VK_BACK, 0); });
    for (int I = 0; I < 100; ++I) Time([&] { E->KeyDownEvent(VK_DOWN, 0); });
    for (int I = 0; I < 20; ++I) Time([&] { E->KeyDownEvent(VK_NEXT, 0); });
    Typed += 150;
  }
  if (E->getLine() <= Start + 100) State.SkipWithError("the caret did not move down");
  std::sort(Times.begin(), Times.end());
  auto At = [&](double P) { return Times[std::min(Times.size() - 1, static_cast<size_t>(P * Times.size()))]; };
  State.counters["p50_us"] = At(0.50);
  State.counters["p95_us"] = At(0.95);
  State.counters["p99_us"] = At(0.99);
  State.counters["max_us"] = Times.back();
  State.counters["typed"] = static_cast<double>(Typed);
}
BENCHMARK(BM_KeystrokeScriptAtTheEnd)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// The minified document: `<r><a>x</a>…<z>end</z></r>`, 2.5 MB on one line.
String MinifiedDocument() {
  std::string S = "<r>";
  S.reserve(2'600'000);
  while (S.size() < 2'500'000) S += "<a>x</a>";
  S += "<z>end</z></r>";
  return UTF8ToCharLenient(S);
}

void BM_KeysOnAMegabyteLine(benchmark::State& State) {
  static const HWND Window = CreateBufferedWindow(u"long line", 1280, 1024);
  ReleaseDroppedDocuments();
  const Ref<TxEditor> E = New<TxEditor>();
  const Ref<IxCanvas> C = New<TxCanvas>(Ref<IxDC>(New<TxWindowDC>(Window)));
  C->getFont()->setHeight(-16);
  E->AttachCanvas(C, true, nullptr);
  E->getMarkupDocument()->LoadText__PARALLEL__(PlaceholderFileURL(), false, MinifiedDocument());
  const Ref<IyLineColoring> LC = New<CyXMLLineColoring>(E->getTextItems(), nullptr);
  Int64 Delta = 0;
  LC->UpdateAllLines__PARALLEL__(Delta);
  E->setLineColoring(LC);
  E->setClientSize(1280, 1024);
  E->setCharMetrics(20, 8);
  E->PaintLines(Ref<IyLine>(), Ref<IyLine>());
  std::vector<double> Ends, Homes, Typed, Zooms;
  auto Time = [&](std::vector<double>& Into, auto&& Step) {
    const auto T0 = std::chrono::steady_clock::now();
    Step();
    E->PaintLines(Ref<IyLine>(), Ref<IyLine>());
    Into.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - T0).count());
  };
  const Integer Count = E->getTextItems()->getItems(1)->TextUTF16.Count;
  for (auto _ : State) {
    Time(Ends, [&] { E->KeyDownEvent(VK_END, 0); });
    Time(Typed, [&] { E->KeyPressEvent(u'q', 0); });
    Time(Homes, [&] { E->KeyDownEvent(VK_HOME, 0); });
    // A zoom step: the next font size, measured again.
    Time(Zooms, [&] {
      C->getFont()->setHeight(-20);
      E->FontChangedEvent();
    });
    Time(Zooms, [&] {
      C->getFont()->setHeight(-16);
      E->FontChangedEvent();
    });
  }
  if (E->getTextItems()->getItems(1)->TextUTF16.Count != Count + static_cast<Integer>(State.iterations()))
    State.SkipWithError("the characters were not typed at the line's end");
  auto Report = [&](const char* Name, std::vector<double>& T) {
    std::sort(T.begin(), T.end());
    State.counters[std::string(Name) + "_p50_ms"] = T[T.size() / 2];
    State.counters[std::string(Name) + "_max_ms"] = T.back();
  };
  Report("end", Ends);
  Report("home", Homes);
  Report("typed", Typed);
  Report("zoom", Zooms);
}
BENCHMARK(BM_KeysOnAMegabyteLine)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
