// The tree grid: two columns over 1,000,000 lazily initialised root nodes,
// on a memory canvas of 800 x 600.
//
// - Scroll (Page Down, 50 wheel notches, Ctrl+End), each with its paint,
//   beside drawing the same visible rows directly (a fill per row and the
//   two texts, on the same canvas), and beside the same grid of 1,000
//   nodes; also with variable heights (18 and 27 pixels by turns).
// - Set and paint: 1,000,000 root nodes set on a fresh grid and painted,
//   beside allocating as many records of a node's size one by one plus the
//   same direct paint.
// Memory: both sides of each pair start from the same state each round
// (the grid scrolled back to the top with the timer paused; fresh grids and
// fresh records are made inside the measured round and freed outside it).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "GuiBenchMain.h"
#include "Platform/Gui/Controls_y.h"
#include "Platform/Gui/Graphics_y.h"
#include "Platform/TreeGrid/VirtualTrees_y.h"

namespace {

constexpr Integer Width = 800, Height = 600, RowH = 18;

String CellText(Cardinal Index, TColumnIndex Column) {
  const std::string S = (Column == 0 ? "item " : "value ") + std::to_string(Index);
  return String(S.begin(), S.end());
}

struct TyCanvasTarget {
  HDC DC = CreateCompatibleDC(nullptr);
  HBITMAP Bitmap = CreateCompatibleBitmap(DC, Width, Height);
  HGDIOBJ Old = SelectObject(DC, Bitmap);
  ~TyCanvasTarget() {
    SelectObject(DC, Old);
    DeleteObject(Bitmap);
    DeleteDC(DC);
  }
};

struct TyBenchGrid {
  TForm Form{nullptr};
  TVirtualStringTree* Tree;
  explicit TyBenchGrid(Cardinal Count, bool Variable) {
    Form.SetBounds(0, 0, Width + 40, Height + 40);
    Tree = new TVirtualStringTree(&Form);
    Tree->SetParent(&Form);
    Tree->SetBounds(0, 0, Width, Height);
    Tree->Header().AddColumn(u"Name", 300);
    Tree->Header().AddColumn(u"Value", 400);
    Tree->PaintOptions = toShowRoot;
    Tree->SelectionOptions = toFullRowSelect;
    Tree->OnGetText = [](TVirtualStringTree*, PVirtualNode N, TColumnIndex C, TVSTTextType, String& S) {
      S = CellText(N->Index, C);
    };
    if (Variable) {
      Tree->MiscOptions |= toVariableNodeHeight;
      Tree->OnMeasureItem = [](TVirtualStringTree*, TCanvas&, PVirtualNode N, Integer& H) {
        H = N->Index % 2 ? 27 : 18;
      };
    }
    Tree->SetRootNodeCount(Count);
    Form.HandleNeeded();
  }
};

// The rows a grid shows from Offset: fills and texts, as the grid draws
// them (a fill per row, two texts).
void DrawRowsDirectly(HDC DC, Cardinal First, Integer Top, bool Variable) {
  TCanvas C(DC);
  C.Font().setName(u"DejaVu Sans");
  C.Brush().setColor(0xFFFFFF);
  C.FillRect(TRect{0, 0, Width, Height});
  Integer Y = Top;
  for (Cardinal I = First; Y < Height; ++I) {
    const Integer H = Variable ? (I % 2 ? 27 : 18) : RowH;
    C.Brush().setColor(0xFFFFFF);
    C.FillRect(TRect{0, Y, Width, Y + H});
    C.Brush().setStyle(TBrushStyle::bsClear);
    C.TextRect(TRect{22, Y, 300, Y + H}, 22, Y + 2, CellText(I, 0));
    C.TextRect(TRect{304, Y, 700, Y + H}, 304, Y + 2, CellText(I, 1));
    C.Brush().setStyle(TBrushStyle::bsSolid);
    Y += H;
  }
  C.setHandle(nullptr);
}

// Op: 0 Page Down, 1 fifty wheel notches, 2 Ctrl+End.
void Act(TVirtualStringTree* T, int Op) {
  switch (Op) {
    case 0:
      T->KeyDown(VK_NEXT, 0);
      break;
    case 1:
      for (int I = 0; I < 50; ++I) T->Perform(WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(-120)) << 16, 0);
      break;
    default:
      T->KeyDown(VK_END, ssCtrl);
      break;
  }
}

void GridScroll(benchmark::State& State) {
  const int Op = static_cast<int>(State.range(0));
  const Cardinal Count = static_cast<Cardinal>(State.range(1));
  const bool Variable = State.range(2) != 0;
  TyBenchGrid G(Count, Variable);
  TyCanvasTarget Target;
  for (auto _ : State) {
    State.PauseTiming();
    G.Tree->SetOffsetY(0);
    G.Tree->SetFocusedNode(G.Tree->GetFirst());
    State.ResumeTiming();
    Act(G.Tree, Op);
    G.Tree->PaintTree(Target.DC, G.Tree->ClientRect());
  }
}

void DirectRows(benchmark::State& State) {
  const int Op = static_cast<int>(State.range(0));
  const bool Variable = State.range(2) != 0;
  // The first row and its top where the grid's operation lands.
  TyBenchGrid G(static_cast<Cardinal>(State.range(1)), Variable);
  G.Tree->SetFocusedNode(G.Tree->GetFirst());
  Act(G.Tree, Op);
  TyCanvasTarget Target;
  G.Tree->PaintTree(Target.DC, G.Tree->ClientRect());
  Int64 Top = 0;
  const PVirtualNode First = G.Tree->GetNodeAtOffset(G.Tree->OffsetY(), &Top);
  const Cardinal Index = First ? First->Index : 0;
  const Integer Y = static_cast<Integer>(Top - G.Tree->OffsetY());
  for (auto _ : State) DrawRowsDirectly(Target.DC, Index, Y, Variable);
}

void SetAndPaint(benchmark::State& State) {
  TyCanvasTarget Target;
  for (auto _ : State) {
    auto G = std::make_unique<TyBenchGrid>(0, false);
    G->Tree->SetRootNodeCount(1000000);
    G->Tree->PaintTree(Target.DC, G->Tree->ClientRect());
    State.PauseTiming();
    G.reset();
    State.ResumeTiming();
  }
}

void AllocateAndPaint(benchmark::State& State) {
  TyCanvasTarget Target;
  const size_t Size = sizeof(TVirtualNode);
  for (auto _ : State) {
    std::vector<void*> Records;
    Records.reserve(1000000);
    for (int I = 0; I < 1000000; ++I) Records.push_back(::operator new(Size));
    benchmark::DoNotOptimize(Records.data());
    DrawRowsDirectly(Target.DC, 0, 0, false);
    State.PauseTiming();
    for (void* P : Records) ::operator delete(P);
    State.ResumeTiming();
  }
}

void ScrollArgs(benchmark::internal::Benchmark* B) {
  for (int Variable : {0, 1})
    for (int Op : {0, 1, 2})
      for (int Count : {1000000, 1000}) B->Args({Op, Count, Variable});
}

}  // namespace

BENCHMARK(GridScroll)->Apply(ScrollArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(DirectRows)->Apply(ScrollArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(SetAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(AllocateAndPaint)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
