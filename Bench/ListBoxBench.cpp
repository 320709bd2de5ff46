// The column list box (two columns, 300 x 400 pixels) with 100,000 rows,
// the tag list of a large grammar, beside the same box with 100 rows: a
// Page Down and the paint that follows it, on a memory surface. Both sides
// do the same work (the same key from the first row, the same visible rows
// painted); only the number of rows behind the box differs, so the ratio
// of the medians shows what the rows out of view cost (the aim: within
// 1.2). Memory: each box is filled once before its rounds and reused; the
// selection and the top row go back to the first row with the timer paused.
#include <benchmark/benchmark.h>

#include <string>

#include "Controls/Widgets/ListBoxW_y.h"
#include "GuiBenchMain.h"
#include "Platform/Gui/Controls_y.h"

namespace {

constexpr Integer ListWidth = 300, ListHeight = 400;

struct TyBenchListBox {
  TForm Form{nullptr};
  TListBoxW* Box;
  explicit TyBenchListBox(Integer Rows) {
    Form.SetBounds(0, 0, ListWidth + 40, ListHeight + 40);
    Box = new TListBoxW(&Form);
    Box->SetParent(&Form);
    Box->SetBounds(0, 0, ListWidth, ListHeight);
    Box->setOnGetColumnCount([](TWinControl*, Integer& N) { N = 2; });
    Box->setOnGetColumnCaption([](TWinControl*, Integer C, String& S) { S = C == 0 ? u"Element" : u"Namespace"; });
    Box->setOnGetColumnWidth([](TWinControl*, Integer, Integer& W) { W = 150; });
    Box->setOnGetItemCount([Rows](TWinControl*, Integer& N) { N = Rows; });
    Box->setOnGetItemText([](TWinControl*, Integer C, Integer I, String& S) {
      const std::string T = (C == 0 ? "element-" : "urn:example:") + std::to_string(I);
      S = String(T.begin(), T.end());
    });
    Form.HandleNeeded();
    Box->Refresh();
  }
};

struct TyListTarget {
  HDC DC = CreateCompatibleDC(nullptr);
  HBITMAP Bitmap = CreateCompatibleBitmap(DC, ListWidth, ListHeight);
  HGDIOBJ Old = SelectObject(DC, Bitmap);
  ~TyListTarget() {
    SelectObject(DC, Old);
    DeleteObject(Bitmap);
    DeleteDC(DC);
  }
};

void ListBoxPageDownAndPaint(benchmark::State& State) {
  TyBenchListBox L(static_cast<Integer>(State.range(0)));
  TyListTarget Target;
  for (auto _ : State) {
    State.PauseTiming();
    L.Box->setSelectedIndex(0);
    L.Box->setVisibleFirstIndex(0);
    State.ResumeTiming();
    L.Box->KeyDownEvent(VK_NEXT, 0);
    L.Box->Perform(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(Target.DC), 0);
  }
  State.counters["selected"] = L.Box->getSelectedIndex();
}

}  // namespace

BENCHMARK(ListBoxPageDownAndPaint)->Arg(100000)->Arg(100)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
