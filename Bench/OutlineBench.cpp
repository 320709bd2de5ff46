// The document outline over the DOM of the text store's 100 MB document
// (generated at run time, seeded; about 920,000 entries, 1.85 million
// children of the root with the text between them),
// loaded twice by the XML engine.
// - Refresh: the outline shows one DOM with the root and its first 1,000
//   entries open; ours opens the other DOM (a refresh in place: every made
//   node re-bound by its index path, every open node's children counted
//   once, since the new DOM may have more or fewer), alternating between the
//   two. The reference visits the same DOM children directly: the root's
//   children up to the last open entry and every open entry's children,
//   reading each node's type, and takes the root's child count from the DOM
//   (which counts by walking all of the root's children: the part of the
//   work neither side can skip). Aim: ours within 2 times of the reference.
//   The visit alone is reported too (visit_ms).
// - Select: ours selects the entry at 1/4, 1/2 and the end of the entries by
//   its node address (the address lookup of the DOM, through the engine's
//   index of the root's children made by the first round's lookup, then each
//   ancestor's row by the sibling position the lookup gave, opening them). The reference is the XML front's walk
//   that gives the caret's address when the caret follows into the outline:
//   from the end of that entry's last line up to the head of the element
//   around it (the root's start tag on line 2) through the per-line nesting
//   counts, as Bench/XMLFrontBench.cpp measures it. Aim: within 2 times.
// Memory: both DOMs, the document's lines with their states and the outline
// are made once before the rounds; each side works on its own warm data.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "BenchInputs.h"
#include "BenchOutlineSelect.h"
#include "Collections/Fast/FastList_y.h"
#include "Controls/Form_y.h"
#include "GuiBenchMain.h"
#include "System/Utf_y.h"
#include "TextBuffer/TextList_xT.h"
#include "XML/MSXML6_y.h"
#include "XML/XMLDOMHelper_y.h"
#include "XML/XMLParser_xT.h"
#include "XMLFront/XMLFront_y.h"
#include "XMLViews/XMLOutline_y.h"

namespace {

constexpr Cardinal OutlineOpenEntries = 1000;

struct TyOutlineInputs : TyOutlineSelectInputs {
  Ref<IXMLDOMDocument2> DOM[2];
  Integer Entries = 0;
};

TyOutlineInputs& OutlineInputs() {
  static TyOutlineInputs I = [] {
    TyOutlineInputs R;
    std::string UTF8;
    BenchInputs::MakeTextStoreDocument([&](const std::string& Chunk) { UTF8 += Chunk; });
    R.LoadLines(UTF8ToCharStrict(UTF8), u"</entry>");
    const auto At = UTF8.find("<catalog>");
    const String Text = UTF8ToCharStrict(UTF8.substr(At));
    UTF8 = std::string();
    for (auto& D : R.DOM) {
      D = XMLEngine()->CreateDocument(false);
      D->Set_async(false);
      D->Set_preserveWhiteSpace(true);
      if (!D->loadXML(Text)) std::abort();
    }
    for (Ref<IXMLDOMNode> C = R.DOM[0]->Get_documentElement()->Get_firstChild(); C; C = C->Get_nextSibling())
      if (C->Get_nodeType() == NODE_ELEMENT) ++R.Entries;
    R.ShowOutline();
    return R;
  }();
  return I;
}

// The root and its first OpenEntries entries open.
void OpenEntries(TyXMLOutline* O, const Ref<IXMLDOMDocument2>& D) {
  O->Close();
  O->Open(D, u"");
  PVirtualNode Root = O->ChildAt(O->RootNode(), 0);
  Cardinal Opened = 0;
  for (Cardinal I = 0, N = O->ChildCount(Root); I < N && Opened < OutlineOpenEntries; ++I) {
    PVirtualNode C = O->ChildAt(Root, I);
    O->ValidateNode(C);
    if (O->HasChildren(C)) {
      O->SetExpanded(C, true);
      ++Opened;
    }
  }
}

void BM_OutlineRefresh(benchmark::State& State) {
  TyOutlineInputs& In = OutlineInputs();
  OpenEntries(In.Outline, In.DOM[0]);
  int Shown = 0;
  Int64 Visited = 0;
  Integer RootChildren = 0;
  const auto Visit = [&] {
    Visited = 0;
    Cardinal Opened = 0;
    for (Ref<IXMLDOMNode> C = In.DOM[Shown]->Get_documentElement()->Get_firstChild(); C && Opened < OutlineOpenEntries;
         C = C->Get_nextSibling()) {
      ++Visited;
      if (C->Get_nodeType() != NODE_ELEMENT) continue;
      ++Opened;
      for (Ref<IXMLDOMNode> G = C->Get_firstChild(); G; G = G->Get_nextSibling()) {
        benchmark::DoNotOptimize(G->Get_nodeType());
        ++Visited;
      }
    }
    benchmark::DoNotOptimize(Visited);
  };
  // The visit alone, for comparison.
  double VisitSeconds = 0;
  {
    const auto T0 = BenchInputs::TyThreadClock::now();
    for (int K = 0; K < 5; ++K) Visit();
    VisitSeconds = std::chrono::duration<double>(BenchInputs::TyThreadClock::now() - T0).count() / 5;
  }
  const auto [Ours, Reference] = BenchInputs::TimeInTurn(
      State, "refresh_over_countvisit", 1,
      [&] {
        Shown = 1 - Shown;
        In.Outline->Open(In.DOM[Shown], u"");
      },
      [&] {
        Visit();
        RootChildren = In.DOM[Shown]->Get_documentElement()->Get_childNodes()->Get_length();
        benchmark::DoNotOptimize(RootChildren);
      });
  // Checked once: the open entries are still open after the refreshes.
  PVirtualNode Root = In.Outline->ChildAt(In.Outline->RootNode(), 0);
  if (!In.Outline->Expanded(Root) || !In.Outline->Expanded(In.Outline->ChildAt(Root, 1)))
    State.SkipWithError("the expansion was lost");
  State.counters["refresh_ms"] = Ours * 1e3;
  State.counters["countvisit_ms"] = Reference * 1e3;
  State.counters["visit_ms"] = VisitSeconds * 1e3;
  State.counters["nodes_visited"] = double(Visited);
  State.counters["root_children"] = double(RootChildren);
}

void BM_OutlineSelect(benchmark::State& State) {
  TyOutlineInputs& In = OutlineInputs();
  In.Outline->Close();
  In.Outline->Open(In.DOM[0], u"");
  const TyOutlineSelectTiming R = TimeOutlineSelect(State, In);
  // Checked once: the outline selected the entry the DOM walk finds, and the
  // front reached the root's start tag.
  const Ref<IXMLDOMNode> Found = XMLDOMNodeFromXMLAddress(In.DOM[0], R.Address, false);
  const Ref<IXMLDOMNode> Selected = In.Outline->getSelectedXMLDOMNode();
  if (!Selected || !Found || !GetSharedXMLDOM()->AreSame(Selected, Found)) State.SkipWithError("wrong node");
  if (!R.FrontReachedRoot) State.SkipWithError("wrong head");
  State.counters["lines_passed"] = double(R.Line - 2);
}

BENCHMARK(BM_OutlineRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OutlineSelect)->ArgName("quarters")->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
