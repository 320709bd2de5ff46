// The outline's select of the root's Entry-th child by its address, timed
// in turn against the XML front's walk from the caret at the end of that
// entry's end-tag line back to the root's start tag (what the editor does
// to find the same element without a tree). The outline must hold the
// document already; the caller checks the node it selected.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "BenchInputs.h"
#include "Collections/Fast/FastList_y.h"
#include "Controls/Form_y.h"
#include "TextBuffer/TextList_xT.h"
#include "XML/XMLAddress_y.h"
#include "XML/XMLParser_xT.h"
#include "XMLFront/XMLFront_y.h"
#include "XMLViews/XMLOutline_y.h"

// What a select benchmark holds beside its document: the document's lines
// with their scanner states, the line of each entry's end tag (index 0: the
// first entry), and the outline on its form.
struct TyOutlineSelectInputs {
  Ref<IxTextList> Lines;
  std::vector<Integer> EntryEnds;
  TyForm* Form = nullptr;
  TyXMLOutline* Outline = nullptr;

  // Lines from Text with every line's scanner states, and the lines
  // holding EndTag (each entry's end tag).
  void LoadLines(const String& Text, StringView EndTag) {
    Lines = New<TxTextList>();
    String NL;
    Lines->LoadFromText__PARALLEL__(Text, NL);
    Lines->ScanStatesUpTo(static_cast<Integer>(Lines->getCount()), New<TxXMLParser>());
    for (Integer L = 1; L <= static_cast<Integer>(Lines->getCount()); ++L)
      if (Lines->getItems(L)->TextUTF16.getAsView().find(EndTag) != StringView::npos) EntryEnds.push_back(L);
  }

  // The outline filling a shown form of 600 x 800.
  void ShowOutline() {
    Form = new TyForm(nullptr);
    Form->SetBounds(0, 0, 600, 800);
    Outline = new TyXMLOutline(Form);
    Outline->SetParent(Form);
    Outline->SetAlign(alClient);
    Form->Show();
  }
};

struct TyOutlineSelectTiming {
  Integer Entry = 0, Line = 0;
  Ref<IyXMLAddress> Address;
  // The front reached the root's start tag (its head line and column).
  bool FrontReachedRoot = false;
};

// Times one round of both sides; Entry is the quarter State.range(0) of
// EntryEnds (at least the first entry). Sets select_ms, frontwalk_ms and
// entry.
inline TyOutlineSelectTiming TimeOutlineSelect(benchmark::State& State, const TyOutlineSelectInputs& In) {
  TyXMLOutline& Outline = *In.Outline;
  const Ref<IxTextList>& Lines = In.Lines;
  const std::vector<Integer>& EntryEnds = In.EntryEnds;
  TyOutlineSelectTiming R;
  const Integer Entries = Integer(EntryEnds.size());
  R.Entry = std::max<Integer>(1, static_cast<Integer>(Int64(Entries) * State.range(0) / 4));
  const Ref<IyFastIntegerList> L = New<CyFastIntegerList>();
  L->InsertAtEnd(1);
  L->InsertAtEnd(R.Entry);
  R.Address = New<CyXMLAddress>(L, true, false, false);
  // The caret at the end of the entry's end-tag line.
  R.Line = EntryEnds.at(static_cast<size_t>(R.Entry - 1));
  const Integer Col = Lines->getItems(R.Line)->TextUTF16.Count + 1;
  const Ref<IxTextItems> Items = Lines->getTextItems();
  const Ref<IyXMLFront> Front = New<CyXMLFront>(New<TxXMLParser>());
  Integer C = 0, HL = 0, T = 0;
  String N;
  bool V = false;
  const auto [Ours, Reference] = BenchInputs::TimeInTurn(
      State, "select_over_frontwalk", 1, [&] { Outline.SelectNodeByXMLAddressWithoutText(R.Address); },
      [&] {
        Front->GetHeadOfCurrentElement(false, Items, Col, R.Line, C, HL, N, T, V);
        benchmark::DoNotOptimize(HL);
      });
  R.FrontReachedRoot = HL == 2 && C == 1;
  State.counters["select_ms"] = Ours * 1e3;
  State.counters["frontwalk_ms"] = Reference * 1e3;
  State.counters["entry"] = double(R.Entry);
  return R;
}
