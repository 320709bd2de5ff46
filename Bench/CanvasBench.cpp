// Measuring and drawing one 200-character line through the canvas (width
// cache warm, inside the window's open paint) beside the stand-in's bare
// per-character calls on the same line and bitmap: advances, then the run
// at those advances. Three seeded shapes: markup, non-ASCII prose, long
// words.
#include <benchmark/benchmark.h>

#include <random>

#include "Drawing/Canvas_xT.h"
#include "Drawing/DC_xT.h"
#include "GuiBenchMain.h"

namespace {

String MakeLine(int Shape) {
  std::mt19937 Random(99 + Shape);
  static const char16_t* Words[3][6] = {
      {u"<item id=\"", u"\">", u"</item>", u"<name>", u"&amp;", u" a=\"1\""},
      {u"Größe ", u"données ", u"Москва ", u"Αθήνα ", u"naïve ", u"€ 12 "},
      {u"abcdefghijklmnopqrstuvwxyz", u"0123456789", u"<element-with-a-long-name>", u"  ", u"x", u"y"}};
  String Line;
  while (Line.size() < 200) Line += Words[Shape][Random() % 6];
  Line.resize(200);
  return Line;
}

void CanvasLine(benchmark::State& State) {
  const String Line = MakeLine(static_cast<int>(State.range(0)));
  TyTarget T;
  const Ref<IxCanvas> C = New<TxCanvas>(Ref<IxDC>(New<TxDC>(T.DC)));
  C->getFont()->setName(u"DejaVu Sans Mono");
  C->getFont()->setHeight(-13);
  std::vector<Integer> dXs, Xs;
  C->BeginPaint(AllGDIs, true, nullptr);
  C->TextExtent(Line.data(), 200, 4, dXs, Xs);  // warm the cache
  for (auto _ : State) {
    C->TextExtent(Line.data(), 200, 4, dXs, Xs);
    C->DrawText(TPoint{0, 0}, Line.data(), 200, dXs.data() + 1, Xs.data() + 1);
  }
  C->EndPaint(true, nullptr);
  if (Xs[200] <= 0) State.SkipWithError("nothing measured");
  State.SetItemsProcessed(State.iterations() * 200);
}

void BareLine(benchmark::State& State) {
  const String Line = MakeLine(static_cast<int>(State.range(0)));
  TyTarget T;
  TLogFont L;
  L.lfFaceName = u"DejaVu Sans Mono";
  L.lfHeight = -13;
  HFONT Font = CreateFontIndirectW(L);
  HGDIOBJ Old = SelectObject(T.DC, Font);
  SetBkMode(T.DC, TRANSPARENT);
  std::vector<Integer> Dx(200);
  for (auto _ : State) {
    GetTextAdvances(T.DC, Line.data(), 200, Dx.data());
    ExtTextOutW(T.DC, 0, 0, 0, nullptr, Line.data(), 200, Dx.data());
  }
  State.SetItemsProcessed(State.iterations() * 200);
  SelectObject(T.DC, Old);
  DeleteObject(Font);
}

BENCHMARK(CanvasLine)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BareLine)->Arg(0)->Arg(1)->Arg(2);

}  // namespace

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
