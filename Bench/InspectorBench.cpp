// The element inspector at the caret on the text store's 100 MB document
// (generated at run time, seeded; about 3.4 million lines) in a headless
// editor, the caret in the start tag of the last entry, near the end.
// - Ours: the element-with-attributes model at the caret (the XML front's
//   walk up to the root, the written attributes, the grammar look-up, which
//   finds none for this document) and the inspector's rows (`Open`).
// - Reference: the XML front's GetAxisAncestorsWithCurrent alone from the
//   same caret, the walk every model of the caret's element starts with.
// Aim: ours within 1.5 times of the reference. Memory: the editor, its line
// states and the inspector are made once before the rounds; both sides walk
// the same warm lines.
#include <benchmark/benchmark.h>

#include "Controls/Form_y.h"
#include "Controls/Widgets/VirtualStringTreeEx_y.h"
#include "Drawing/Canvas_xT.h"
#include "Editor/Editor_xT.h"
#include "Editor/EditorCMD_xT.h"
#include "EditorBenchSupport.h"
#include "GuiBenchMain.h"
#include "IO/URL_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "Platform/TreeGrid/VirtualTrees_y.h"
#include "TextBuffer/TextList_xI.h"
#include "XML/XMLParser_xT.h"
#include "XMLFront/XMLUAEditor_y.h"
#include "XMLViews/XMLElementInspector_y.h"
#include "XMLViews/XMLElementWithAttributes_y.h"

namespace {

struct TyInspectorInputs {
  Ref<TxEditor> Editor;
  TyForm* Form = nullptr;
  TyXMLElementInspector* Inspector = nullptr;
  Integer Line = 0;
};

TyInspectorInputs& InspectorInputs() {
  static TyInspectorInputs I = [] {
    TyInspectorInputs R;
    R.Editor = New<TxEditor>();
    const Ref<IxCanvas> C = New<TxCanvas>(Ref<IxDC>(New<TyEditorBenchDevice>()));
    C->getFont()->setHeight(-16);
    R.Editor->AttachCanvas(C, true, nullptr);
    R.Editor->getMarkupDocument()->LoadText__PARALLEL__(PlaceholderFileURL(), false, EditorBenchDocument(true));
    R.Editor->setClientSize(800, 600);
    R.Editor->setCharMetrics(20, 8);
    // The last entry's start tag: the caret after "<entry ".
    const Ref<IxTextItems> Items = R.Editor->getTextItems();
    R.Line = static_cast<Integer>(Items->getCount());
    while (R.Line > 1 && !Items->getItems(R.Line)->TextUTF16.getAsView().starts_with(u"  <entry ")) --R.Line;
    R.Editor->Exec(
        NewEditorCMD(TxEditorCommand::cmdMoveSelectionTo, {Int64(10), Int64(R.Line), Int64(10), Int64(R.Line)}));
    R.Form = new TyForm(nullptr);
    R.Form->SetBounds(0, 0, 400, 300);
    R.Inspector = new TyXMLElementInspector(R.Form);
    R.Inspector->Construct();
    R.Inspector->SetParent(R.Form);
    R.Inspector->setAlign(alClient);
    R.Form->Show();
    return R;
  }();
  return I;
}

void BM_ElementInspectorAtCaret(benchmark::State& State) {
  TyInspectorInputs& In = InspectorInputs();
  TxEditor* E = In.Editor.get();
  Ref<IxXMLNode> Root, Current;
  const auto [Ours, Reference] = BenchInputs::TimeInTurn(
      State, "inspector_over_axis", 1,
      [&] {
        const Ref<IyXMLElementWithAttributes> Model = New<CyXMLElementWithAttributes>(E);
        In.Inspector->Open(Model);
      },
      [&] {
        const Ref<IyXMLUAFront> Front =
            New<CyXMLUAEditorFront>(New<TxXMLParser>(), E->getTextItems(), E->getCharOffset(), E->getLine());
        Front->GetAxisAncestorsWithCurrent(false, hiDetailed, tiDetailed, Root, Current);
        benchmark::DoNotOptimize(Current);
      });
  // Checked once: the entry with its two attributes, its head on the caret's
  // line, the root on line 2.
  TVirtualStringTreeEx* Tree = In.Inspector->getTreeView();
  if (!Current || Current->getName() != u"entry" || !Root || Root->getLHead() != 2 ||
      In.Inspector->getPosition() == -1 || Tree->RootNodeCount() != 2)
    State.SkipWithError("wrong element");
  State.counters["inspector_ms"] = Ours * 1e3;
  State.counters["axis_ms"] = Reference * 1e3;
  State.counters["line"] = double(In.Line);
}

BENCHMARK(BM_ElementInspectorAtCaret)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
