// The own tree view dropping the children of a node (as closing a folder of
// the Files window does), on the offscreen platform: a root with N children,
// each with a caption and a data object, expanded in a shown tree.
//
// Ours: TTreeViewW::ClearChildren (the data released, then the children
// deleted together). The reference: the former way, the data released and
// then the first child deleted again and again through the grid, each
// deletion rebuilding the child list's height sums. N is 2,000 and 10,000,
// so that the growth shows beside the figure.
// Memory: both sides build their tree in fresh memory with the timer
// paused, and delete it inside the measured round.
#include <benchmark/benchmark.h>

#include "Controls/Form_y.h"
#include "Controls/Widgets/TreeViewW_y.h"
#include "GuiBenchMain.h"

namespace {

class TyBenchData : public CyObject {};

struct TyBenchTree {
  TyForm Form{nullptr};
  TTreeViewW* Tree;
  TTreeNode* Root;
  explicit TyBenchTree(int Count) {
    Form.SetBounds(0, 0, 400, 600);
    Tree = new TTreeViewW(&Form);
    Tree->SetParent(&Form);
    Tree->SetBounds(0, 0, 380, 580);
    Form.Show();
    const Ref<IyTreeNode> R = Tree->InsertBefore(nullptr, nullptr);
    R->setCaptionW(u"root");
    Root = R->getTreeNode();
    for (int I = 0; I < Count; ++I) {
      const Ref<IyTreeNode> N = Tree->InsertBefore(Root, nullptr);
      N->setCaptionW(u"entry.xml");
      N->setData(New<TyBenchData>().get());
    }
    R->setHasChildren(true);
    R->setExpanded(true);
  }
};

void Check(benchmark::State& State, TyBenchTree& T) {
  if (T.Tree->WrapNode(T.Root)->getChildCount() != 0) State.SkipWithError("children left");
}

void BM_ClearChildren(benchmark::State& State) {
  for (auto _ : State) {
    State.PauseTiming();
    auto T = std::make_unique<TyBenchTree>(static_cast<int>(State.range(0)));
    State.ResumeTiming();
    T->Tree->ClearChildren(T->Root);
    State.PauseTiming();
    Check(State, *T);
    T.reset();
    State.ResumeTiming();
  }
}

void BM_OneByOneReference(benchmark::State& State) {
  for (auto _ : State) {
    State.PauseTiming();
    auto T = std::make_unique<TyBenchTree>(static_cast<int>(State.range(0)));
    State.ResumeTiming();
    TTreeViewExtra* X = T->Tree->getTreeViewExtra();
    X->BeginUpdate();
    for (TTreeNode* C = X->GetFirstChild(T->Root); C; C = X->GetNextSibling(C)) X->NodeRecord(C).Data = nullptr;
    while (T->Root->ChildCount > 0) X->DeleteNode(X->GetFirstChild(T->Root));
    X->EndUpdate();
    State.PauseTiming();
    Check(State, *T);
    T.reset();
    State.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(BM_ClearChildren)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneByOneReference)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
