// The virtual list box over 1,000,000 rows, on a memory canvas of 800 x 600.
//
// - Scroll (Page Down, 50 wheel notches, Ctrl+End), each with its paint,
//   beside drawing the same visible rows directly (a fill per row and the
//   same painter chain on the box's own canvas), and beside the same box of
//   1,000 rows.
// - Refresh of 1,000,000 rows beside the owner producing the same texts
//   into a vector; once with the widest width answered by the owner (as the
//   XPath result list does) and once with every row measured by the box.
// Memory: the scroll pairs paint into one target made before the rounds; the
// box is scrolled back to the top with the timer paused. Refresh replaces
// the box's snapshot inside the round (the old one freed there), and the
// reference replaces its vector the same way.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Controls/Form_y.h"
#include "Controls/Widgets/VirtualListBoxW_y.h"
#include "Drawing/TextPainters_y.h"
#include "GuiBenchMain.h"
#include "Platform/Gui/Controls_y.h"

namespace {

constexpr Integer ListWidth = 800, ListHeight = 600;

String ListRowText(Integer Index) {
  const std::string S = "result node " + std::to_string(Index) + " /root/item";
  return String(S.begin(), S.end());
}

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

struct TyBenchList {
  TyForm Form{nullptr};
  TVirtualListBoxW* Box;
  Integer Count;
  TyBenchList(Integer ACount, bool OwnerWidth) : Count(ACount) {
    Form.SetBounds(0, 0, ListWidth + 40, ListHeight + 40);
    Box = new TVirtualListBoxW(&Form);
    Box->SetParent(&Form);
    Box->SetBounds(0, 0, ListWidth, ListHeight);
    Box->OnGetItemCount = [this](TVirtualListBoxW*, Integer& N) { N = Count; };
    Box->OnGetItemText = [](TVirtualListBoxW*, Integer I, String& T) { T = ListRowText(I); };
    if (OwnerWidth) Box->OnGetItemTextWidthMax = [](TVirtualListBoxW*, Integer& W) { W = 600; };
    Form.HandleNeeded();
    Box->HandleNeeded();
    Box->Refresh();
  }
};

// Op: 0 Page Down, 1 fifty wheel notches, 2 Ctrl+End.
void ListAct(TVirtualListBoxW* B, int Op) {
  switch (Op) {
    case 0:
      B->KeyDownEvent(VK_NEXT, 0);
      break;
    case 1:
      for (int I = 0; I < 50; ++I) B->Perform(CM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(-120)) << 16, 0);
      break;
    default:
      B->KeyDownEvent(VK_END, ssCtrl);
      break;
  }
}

void ListScroll(benchmark::State& State) {
  const int Op = static_cast<int>(State.range(0));
  TyBenchList L(static_cast<Integer>(State.range(1)), true);
  TyListTarget Target;
  for (auto _ : State) {
    State.PauseTiming();
    L.Box->Select(0, stSelect, true);
    L.Box->setVisibleFirstIndex(0);
    State.ResumeTiming();
    ListAct(L.Box, Op);
    L.Box->Perform(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(Target.DC), 0);
  }
}

// The rows the box shows after the operation, drawn with a fill per row and
// the same painter chain on the box's canvas.
void ListDirectRows(benchmark::State& State) {
  const int Op = static_cast<int>(State.range(0));
  TyBenchList L(static_cast<Integer>(State.range(1)), true);
  L.Box->Select(0, stSelect, true);
  ListAct(L.Box, Op);
  const Integer First = L.Box->getVisibleFirstIndex();
  const Integer H = L.Box->getItemHeight();
  TyListTarget Target;
  Ref<IxCanvas> C = L.Box->getCanvas();
  Ref<IyTextPainters> Painters = New<CyTextPainters>();
  Painters->Append(New<CyVirtualListBoxWBackgroundPainter>(L.Box));
  std::vector<String> Texts;
  for (Integer I = First; I <= L.Box->getVisibleLastIndex(); ++I) Texts.push_back(ListRowText(I));
  for (auto _ : State) {
    C->BeginPaint(0, true, Target.DC);
    C->getBrush()->setColor(0xFFFFFF);
    C->getPen()->setColor(0xFFFFFF);
    C->DrawRect(TRect{0, 0, ListWidth, ListHeight});
    C->getFont()->setFont(L.Box->Font());
    Integer Top = 0;
    for (const String& T : Texts) {
      C->getBrush()->setColor(0xFFFFFF);
      C->getPen()->setColor(0xFFFFFF);
      C->getFont()->setColor(0);
      C->DrawRect(TRect{0, Top, ListWidth, Top + H});
      Painters->DrawText(C, Top + H - 2, TPoint{2, Top}, T.data(), static_cast<Integer>(T.size()), 0,
                         TRect{2, Top, ListWidth, Top + H});
      Top += H;
    }
    C->EndPaint(true, Target.DC);
  }
}

void ListRefresh(benchmark::State& State) {
  TyBenchList L(1000000, State.range(0) != 0);
  for (auto _ : State) {
    L.Box->Refresh();
    benchmark::DoNotOptimize(L.Box->getItemCount());
  }
}

void ListTextsIntoVector(benchmark::State& State) {
  std::vector<String> Texts;
  for (auto _ : State) {
    std::vector<String> Fresh(1000000);
    for (Integer I = 0; I < 1000000; ++I) Fresh[static_cast<size_t>(I)] = ListRowText(I);
    Texts = std::move(Fresh);
    benchmark::DoNotOptimize(Texts.data());
  }
}

void ListScrollArgs(benchmark::internal::Benchmark* B) {
  for (int Op : {0, 1, 2})
    for (int Count : {1000000, 1000}) B->Args({Op, Count});
}

}  // namespace

BENCHMARK(ListScroll)->Apply(ListScrollArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(ListDirectRows)->Apply(ListScrollArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(ListRefresh)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(ListTextsIntoVector)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
