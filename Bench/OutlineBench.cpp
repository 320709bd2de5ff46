// The document outline over the DOM of the text store's 100 MB document
// (generated at run time, seeded; about 700,000 entries under the root),
// loaded twice by the XML engine.
// - Refresh: the outline shows one DOM with the root and its first 1,000
//   entries open; ours opens the other DOM (a refresh in place: every made
//   node re-bound by its index path), alternating between the two. The
//   reference visits the same DOM children directly: the root's children up
//   to the last open entry and every open entry's children, reading each
//   node's type. Aim: ours within 2 times of the reference.
// - Select: ours selects the entry at 1/4, 1/2 and the end of the entries by
//   its node address (the address walk of the DOM, then the outline's walk
//   down its ancestors, opening them). The reference walks the DOM to the
//   same entry (XMLDOMNodeFromXMLAddress alone), the least any selection
//   does to find the node.
// Memory: both DOMs and the outline are made once before the rounds; both
// sides of a pair work on the same warm DOM.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "BenchInputs.h"
#include "Collections/Fast/FastList_y.h"
#include "GuiBenchMain.h"
#include "System/Utf_y.h"
#include "Windows/Form_y.h"
#include "Windows/Views/XMLOutline_y.h"
#include "XML/MSXML6_y.h"
#include "XML/XMLDOMHelper_y.h"

namespace {

constexpr Cardinal OutlineOpenEntries = 1000;

struct TyOutlineInputs {
  Ref<IXMLDOMDocument2> DOM[2];
  Integer Entries = 0;
  TyForm* Form = nullptr;
  TyXMLOutline* Outline = nullptr;
};

TyOutlineInputs& OutlineInputs() {
  static TyOutlineInputs I = [] {
    TyOutlineInputs R;
    std::string UTF8;
    BenchInputs::MakeTextStoreDocument([&](const std::string& Chunk) { UTF8 += Chunk; });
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
    R.Form = new TyForm(nullptr);
    R.Form->SetBounds(0, 0, 600, 800);
    R.Outline = new TyXMLOutline(R.Form);
    R.Outline->SetParent(R.Form);
    R.Outline->SetAlign(alClient);
    R.Form->Show();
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
  const auto [Ours, Reference] = BenchInputs::TimeInTurn(
      State, "refresh_over_visit", 1,
      [&] {
        Shown = 1 - Shown;
        In.Outline->Open(In.DOM[Shown], u"");
      },
      [&] {
        Visited = 0;
        Cardinal Opened = 0;
        for (Ref<IXMLDOMNode> C = In.DOM[Shown]->Get_documentElement()->Get_firstChild();
             C && Opened < OutlineOpenEntries; C = C->Get_nextSibling()) {
          ++Visited;
          if (C->Get_nodeType() != NODE_ELEMENT) continue;
          ++Opened;
          for (Ref<IXMLDOMNode> G = C->Get_firstChild(); G; G = G->Get_nextSibling()) {
            benchmark::DoNotOptimize(G->Get_nodeType());
            ++Visited;
          }
        }
        benchmark::DoNotOptimize(Visited);
      });
  // Checked once: the open entries are still open after the refreshes.
  PVirtualNode Root = In.Outline->ChildAt(In.Outline->RootNode(), 0);
  if (!In.Outline->Expanded(Root) || !In.Outline->Expanded(In.Outline->ChildAt(Root, 1)))
    State.SkipWithError("the expansion was lost");
  State.counters["refresh_ms"] = Ours * 1e3;
  State.counters["visit_ms"] = Reference * 1e3;
  State.counters["nodes_visited"] = double(Visited);
}

void BM_OutlineSelect(benchmark::State& State) {
  TyOutlineInputs& In = OutlineInputs();
  In.Outline->Close();
  In.Outline->Open(In.DOM[0], u"");
  const Integer Entry = std::max<Integer>(1, static_cast<Integer>(Int64(In.Entries) * State.range(0) / 4));
  const Ref<IyFastIntegerList> L = New<CyFastIntegerList>();
  L->InsertAtEnd(1);
  L->InsertAtEnd(Entry);
  const Ref<IyXMLAddress> Address = New<CyXMLAddress>(L, true, false, false);
  Ref<IXMLDOMNode> Found;
  const auto [Ours, Reference] = BenchInputs::TimeInTurn(
      State, "select_over_domwalk", 1, [&] { In.Outline->SelectNodeByXMLAddressWithoutText(Address); },
      [&] {
        Found = XMLDOMNodeFromXMLAddress(In.DOM[0], Address, false);
        benchmark::DoNotOptimize(Found);
      });
  const Ref<IXMLDOMNode> Selected = In.Outline->getSelectedXMLDOMNode();
  if (!Selected || !Found || !GetSharedXMLDOM()->AreSame(Selected, Found)) State.SkipWithError("wrong node");
  State.counters["select_ms"] = Ours * 1e3;
  State.counters["domwalk_ms"] = Reference * 1e3;
  State.counters["entry"] = double(Entry);
}

BENCHMARK(BM_OutlineRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OutlineSelect)->ArgName("quarters")->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
