// The views' sync controls over real views on a form: the open rule and its
// stamps, the element inspector's selection and attribute edits, the
// outline's quality bar, the XPath evaluator's result, label and underline,
// the event slots each control owns, double clicks, and the hooks a freed
// control takes back.
#include <gtest/gtest.h>

#include "Completion/ActiveEditor_y.h"
#include "Controls/Form_y.h"
#include "Sync/SyncControl_y.h"
#include "XML/MSXML6_y.h"
#include "XMLProcessor/MSXMLDOM_y.h"
#include "XMLViews/InspectorSupport.h"

namespace {

// The tool windows' pages: one view each and the stamp of what it shows
// (the controls use nothing of a page's panel).
struct TyViewStamp : virtual IyViewPage {
  void BringToFront() override {}
  void Close() override {}
  String getGUID() override { return String(); }
  TPanelW* getPanel() override { return nullptr; }
  // Starts at -1, the sync ID a control reports before its first open, so a first open with a
  // stamp such as 7 is not mistaken for a repeat. The stamp lives in the page, so it outlasts a
  // control that is freed.
  Int64 Stamp = -1;
  Int64 getUniqueCurrentID() override { return Stamp; }
  void setUniqueCurrentID(Int64 Value) override { Stamp = Value; }
};
// Holds a plain pointer to a view made for the test's form. The page neither creates nor deletes
// the view, so the view must exist before the page and outlive its use. The other pages below work
// the same way.
struct TyInspectorPage final : CyObject, TyViewStamp, IyXMLElementInspector {
  TyXMLElementInspector* View;
  explicit TyInspectorPage(TyXMLElementInspector* V) : View(V) {}
  TyXMLElementInspector* getXMLElementInspector() override { return View; }
};
struct TyEntitiesPage final : CyObject, TyViewStamp, IyXMLEntitiesInspector {
  TyXMLEntitiesInspector* View;
  explicit TyEntitiesPage(TyXMLEntitiesInspector* V) : View(V) {}
  TyXMLEntitiesInspector* getXMLEntitiesInspector() override { return View; }
};
struct TyModelPage final : CyObject, TyViewStamp, IyXMLModelInspector {
  TyXMLModelInspector* View;
  explicit TyModelPage(TyXMLModelInspector* V) : View(V) {}
  TyXMLModelInspector* getXMLModelInspector() override { return View; }
};
struct TyOutlinePage final : CyObject, TyViewStamp, IyXMLOutlineWrapper {
  TyXMLOutline* View;
  TxQualityBar* Bar;
  TyOutlinePage(TyXMLOutline* V, TxQualityBar* B) : View(V), Bar(B) {}
  TyXMLOutline* getXMLOutline() override { return View; }
  TxQualityBar* getQualityBar() override { return Bar; }
};
// One evaluator page spans three views: the expression, the result list and the error label. The
// members that answer null or do nothing are there to complete the interface.
struct TyXPathPage final : CyObject, TyViewStamp, IyXPathEvaluator {
  TyXPathEditor* Expression;
  TXMLDOMNodeListBoxW* List;
  TyXMLErrorLabel* Label;
  TyXPathPage(TyXPathEditor* E, TXMLDOMNodeListBoxW* L, TyXMLErrorLabel* B) : Expression(E), List(L), Label(B) {}
  void Layout() override {}
  TBasicAction* getAction() override { return nullptr; }
  void setAction(TBasicAction*) override {}
  TPanelW* getPanelW() override { return nullptr; }
  TPanelW* getTopPanel() override { return nullptr; }
  TyXPathEditor* geTyXPathEditor() override { return Expression; }
  TXMLDOMNodeListBoxW* getXMLDOMNodeListBox() override { return List; }
  TyXMLErrorLabel* getXMLErrorLabel() override { return Label; }
};

// Loads synchronously, so the tree and its parse error are ready on return. The result of loadXML
// is not checked: malformed text still yields a document, and the quality bar test reads its parse
// error. Setting the selection language makes selectNodes read its argument as XPath.
Ref<IXMLDOMDocument2> ViewSyncDocument(StringView XML) {
  Ref<IXMLDOMDocument2> D = XMLEngine()->CreateDocument(false);
  D->Set_async(false);
  D->loadXML(XML);
  D->setProperty(u"SelectionLanguage", String(u"XPath"));
  return D;
}

// Puts one view of each kind on a single form and wraps them in pages. Each test makes the
// controls it needs as locals, so these go before the pages, and the pages before the form that
// carries the views.
class ViewSyncControl : public ::testing::Test {
 protected:
  // The order matters: the pages copy the view pointers, so each view must be placed before its
  // page is made.
  void SetUp() override {
    Form.SetBounds(10, 10, 600, 600);
    Inspector = Place(new TyXMLElementInspector(&Form), 0, true);
    Entities = Place(new TyXMLEntitiesInspector(&Form), 100, true);
    Outline = Place(new TyXMLOutline(&Form), 200, false);
    Bar = Place(new TxQualityBar(&Form), 300, false);
    Expression = Place(new TyXPathEditor(&Form), 330, true);
    List = Place(new TXMLDOMNodeListBoxW(&Form), 360, false);
    Label = Place(new TyXMLErrorLabel(&Form), 460, false);
    Navigator = Place(new TyXMLElementNavigator(&Form), 480, false);
    Model = Place(new TyXMLModelInspector(&Form), 500, true);
    Form.Show();
    InspectorPage = New<TyInspectorPage>(Inspector);
    EntitiesPage = New<TyEntitiesPage>(Entities);
    ModelPage = New<TyModelPage>(Model);
    OutlinePage = New<TyOutlinePage>(Outline, Bar);
    XPathPage = New<TyXPathPage>(Expression, List, Label);
    // Counting the calls lets a test see that a double click asked for the active editor without
    // checking real focus. Editor stays null in tests that set none, and the call still counts.
    SetActiveEditorLookup({[this]() -> TxEditor* {
                             ++Lookups;
                             return Editor.get();
                           },
                           nullptr});
  }
  // The lookup is global and its lambda captures this fixture, so it has to go before the fixture
  // does.
  void TearDown() override { SetActiveEditorLookup({}); }
  // Gives a view its parent and a strip 600 wide and 90 high. Neighbours may overlap, such as
  // those at 300 and 330; the tests call handlers directly instead of clicking at coordinates.
  template <typename TyView>
  TyView* Place(TyView* View, Integer Top, bool Wrapper) {
    // The compile-time test lets view types without a Construct method use this template too. For
    // those that have one, Wrapper decides at run time whether it is called, and that happens
    // before the view gets its parent.
    if constexpr (requires { View->Construct(); })
      if (Wrapper) View->Construct();
    View->SetParent(&Form);
    View->SetBounds(0, Top, 600, 90);
    return View;
  }

  // Declared first and therefore destroyed last, after the form and its views.
  const TyInspectorGrammarScope Grammar;
  TyForm Form{nullptr};
  TyXMLElementInspector* Inspector = nullptr;
  TyXMLEntitiesInspector* Entities = nullptr;
  TyXMLOutline* Outline = nullptr;
  TxQualityBar* Bar = nullptr;
  TyXPathEditor* Expression = nullptr;
  TXMLDOMNodeListBoxW* List = nullptr;
  TyXMLErrorLabel* Label = nullptr;
  TyXMLElementNavigator* Navigator = nullptr;
  TyXMLModelInspector* Model = nullptr;
  Ref<TyInspectorPage> InspectorPage;
  Ref<TyModelPage> ModelPage;
  Ref<TyEntitiesPage> EntitiesPage;
  Ref<TyOutlinePage> OutlinePage;
  Ref<TyXPathPage> XPathPage;
  Ref<TxEditor> Editor;
  Integer Lookups = 0;
};

TEST_F(ViewSyncControl, TheOpenRuleSkipsAViewThatShowsTheStampAlready) {
  Ref<IySyncControl> Control = New<CyXMLOutlineSyncControl>(Ref<IyXMLOutlineWrapper>(OutlinePage));
  EXPECT_EQ(Control->getSyncID(), -1);
  const Ref<IXMLDOMDocument2> First = ViewSyncDocument(u"<a/>"), Second = ViewSyncDocument(u"<b/>");
  // Stamp 7 differs from the initial -1, so the document is shown and the stamp recorded.
  Control->OpenByXMLDOMDocument(false, 7, First, u"");
  EXPECT_EQ(Outline->getXMLDOMDocument(), First);
  EXPECT_EQ(Control->getSyncID(), 7);
  // The document is a different one but the stamp is the same, so the open is skipped: the stamp
  // alone decides, not the content.
  Control->OpenByXMLDOMDocument(false, 7, Second, u"");
  EXPECT_EQ(Outline->getXMLDOMDocument(), First);
  // True in the first argument forces the open despite the equal stamp.
  Control->OpenByXMLDOMDocument(true, 7, Second, u"");
  EXPECT_EQ(Outline->getXMLDOMDocument(), Second);
  // Nil closes the view and still records the stamp.
  Control->OpenByXMLDOMDocument(false, 8, nullptr, u"");
  EXPECT_EQ(Outline->GetFirst(), nullptr);
  EXPECT_EQ(Control->getSyncID(), 8);

  // The navigator keeps its stamp itself, -1 until the first open.
  Editor = InspectorEditor(u"<a><b>^x</b></a>");
  // This control takes the view itself, with no page in between that could hold a stamp.
  Ref<IySyncControl> Nav = New<CyXMLElementNavigatorSyncControl>(Navigator);
  EXPECT_EQ(Nav->getSyncID(), -1);
  Ref<IxXMLNode> Root;
  const Ref<IxXMLNode> Node = New<CyEditorSyncControl>(Editor.get())->getXMLNode(Root);
  Nav->OpenByXMLNode(false, 3, Node);
  // The caret is in b, which lies in a, so the path has two elements.
  EXPECT_EQ(Navigator->getElementCount(), 2);
  EXPECT_EQ(Nav->getSyncID(), 3);
  Nav->OpenByXMLNode(false, 4, nullptr);
  EXPECT_EQ(Navigator->getElementCount(), 0);
  EXPECT_EQ(Nav->getSyncID(), 4);
}

TEST_F(ViewSyncControl, TheElementInspectorRebuildsOnlyWhenTheHeadMoved) {
  Editor = InspectorEditor(u"<r>\n<e a='1'>^</e>\n<f/>\n</r>");
  Ref<IySyncControl> Control = New<CyXMLElementInspectorSyncControl>(Ref<IyXMLElementInspector>(InspectorPage));
  Control->OpenByXMLElementWithAttributes(false, 1, New<CyXMLElementWithAttributes>(Editor.get()));
  const Ref<IyXMLElementWithAttributes> Shown = Inspector->getXMLElementWithAttributes();
  // A new object describing the same element. The view keeps the one it has, which the pointer
  // comparison proves.
  Control->SelectByXMLElementWithAttributes(New<CyXMLElementWithAttributes>(Editor.get()));
  EXPECT_EQ(Inspector->getXMLElementWithAttributes(), Shown);
  Editor->Exec(NewEditorCMD(TxEditorCommand::cmdMoveSelectionTo, {Int64(2), Int64(3), Int64(2), Int64(3)}));
  Control->SelectByXMLElementWithAttributes(New<CyXMLElementWithAttributes>(Editor.get()));
  EXPECT_NE(Inspector->getXMLElementWithAttributes(), Shown);
  EXPECT_EQ(Control->getSyncID(), 1) << "a selection keeps no stamp";

  // Read-only for the length of a pass.
  Control->SynchronizingStarted(1);
  EXPECT_TRUE(Inspector->getIsReadOnly());
  Control->SynchronizingReady(1, u"", nullptr);
  EXPECT_FALSE(Inspector->getIsReadOnly());
}

TEST_F(ViewSyncControl, AnAttributeEditedInTheInspectorIsNotRebuiltByItsOwnPass) {
  Editor = InspectorEditor(u"<r>\n<e a='1'>^</e>\n</r>");
  Ref<IySyncControl> Control = New<CyXMLElementInspectorSyncControl>(Ref<IyXMLElementInspector>(InspectorPage));
  Control->OpenByXMLElementWithAttributes(false, 1, New<CyXMLElementWithAttributes>(Editor.get()));
  Control->SynchronizingStarted(1);
  // The view changes the text, then reports the change.
  Inspector->getXMLElementWithAttributes()->AppendAttribute(u"a", u"2");
  // Stops the test here if the control left the slot empty, as the next line calls it.
  ASSERT_TRUE(Inspector->OnAttributeChanged);
  // Reported in the middle of a pass, the change makes the control take over the document's new ID
  // as its stamp and end the read-only state early.
  Inspector->OnAttributeChanged(Inspector, u"a", u"2");
  const Int64 Now = Editor->getMarkupDocument()->getUniqueCurrentID();
  EXPECT_EQ(Control->getSyncID(), Now);
  EXPECT_FALSE(Inspector->getIsReadOnly());
  const Ref<IyXMLElementWithAttributes> Shown = Inspector->getXMLElementWithAttributes();
  // The pass that the edit causes arrives with the ID already recorded, so it is skipped. With the
  // old stamp 1 the view would get a new object while the user is still working in it.
  Control->OpenByXMLElementWithAttributes(false, Now, New<CyXMLElementWithAttributes>(Editor.get()));
  EXPECT_EQ(Inspector->getXMLElementWithAttributes(), Shown);
}

TEST_F(ViewSyncControl, TheDeclarationAtTheCaretFillsTheModelInspector) {
  Editor = InspectorEditor(u"<r>\n<e a='1'>^</e>\n</r>");
  Ref<IySyncControl> EditorControl = New<CyEditorSyncControl>(Editor.get());
  const Ref<IyElement> Element = EditorControl->getXMLSyntaxElement();
  ASSERT_TRUE(Element);
  // Looked up once per pass.
  EXPECT_EQ(EditorControl->getXMLSyntaxElement(), Element);
  Ref<IySyncControl> Control = New<CyXMLModelInspectorSyncControl>(Ref<IyXMLModelInspector>(ModelPage));
  Control->OpenByXMLSyntaxElement(false, 4, Element);
  TVirtualStringTree* T = Model->getTreeView();
  // Must hold before the first node is used below; an empty tree has none.
  ASSERT_GT(T->RootNodeCount(), 0u);
  EXPECT_EQ(Model->ItemOf(T->GetFirst())->getNodeType(), nodeElement);
  EXPECT_EQ(Control->getSyncID(), 4);
  Control->OpenByXMLSyntaxElement(false, 5, nullptr);
  EXPECT_EQ(T->RootNodeCount(), 0u);
  EXPECT_EQ(Control->getSyncID(), 5);
}

TEST_F(ViewSyncControl, TheOutlinesQualityBar) {
  Ref<IySyncControl> Control = New<CyXMLOutlineSyncControl>(Ref<IyXMLOutlineWrapper>(OutlinePage));
  Control->OpenByXMLDOMDocument(false, 5, ViewSyncDocument(u"<a/>"), u"");
  Bar->Change(TxQualityBarSeverity::sevSuccess, u"Earlier");
  // A pass that does not change the outline leaves the bar alone.
  Control->SynchronizingStarted(5);
  // Stamp 5 is the one the outline shows, so even a real parse error must not reach the bar. The
  // text set beforehand makes any change visible.
  Control->SynchronizingReady(5, u"file:///d.xml", ViewSyncDocument(u"<a")->Get_parseError());
  EXPECT_EQ(Bar->getText(), u"Earlier");

  // Stamp 6 differs from the 5 on show, so the bar announces a pending result until the pass is
  // ready.
  Control->SynchronizingStarted(6);
  EXPECT_EQ(Bar->getSeverity(), TxQualityBarSeverity::sevWaiting);
  EXPECT_EQ(Bar->getText(), u"Busy...");
  Control->SynchronizingReady(6, u"file:///d.xml", ViewSyncDocument(u"")->Get_parseError());
  EXPECT_EQ(Bar->getSeverity(), TxQualityBarSeverity::sevSuccess);
  EXPECT_EQ(Bar->getText(), u"Well-formed.");

  Control->SynchronizingStarted(7);
  const Ref<IXMLDOMParseError> Error = ViewSyncDocument(u"<a>\n<b></a>")->Get_parseError();
  Control->SynchronizingReady(7, u"file:///d.xml", Error);
  EXPECT_EQ(Bar->getSeverity(), TxQualityBarSeverity::sevError);
  EXPECT_EQ(Bar->getURL(), u"file:///d.xml");
  EXPECT_EQ(Bar->getLine(), Error->Get_line());
  EXPECT_EQ(Bar->getLinepos(), Error->Get_linepos());
  EXPECT_EQ(Bar->getLine(), 2);
}

TEST_F(ViewSyncControl, TheXPathEvaluatorsResultLabelAndUnderline) {
  Expression->setText(u"//b");
  Ref<IySyncControl> Control = New<CyXPathEvaluatorSyncControl>(Ref<IyXPathEvaluator>(XPathPage));
  const Integer Last = Expression->getLastOffset();
  const Ref<IXMLDOMDocument2> D = ViewSyncDocument(u"<a><b/><b/><b/></a>");
  // The three b elements give the label 3x. With no error, both ends of the underline go to the
  // last offset, so it covers no text.
  Control->OpenByXMLDOMXPathList(false, 2, nullptr, New<CyMSXPathList>(D->selectNodes(u"//b")), u"", nullptr, nullptr);
  EXPECT_EQ(Label->getText(), u"3x");
  EXPECT_EQ(Expression->getOffsetErrorUnderline(), Last);
  EXPECT_EQ(Expression->getOffsetErrorUnderlineSidekick(), Last);
  EXPECT_TRUE(Control->getData());
  EXPECT_EQ(Control->getXPath2(), u"//b");

  // An error without line positions underlines the whole expression, and
  // wins over the first of the other errors.
  const Ref<IyXMLErr> XPathErr =
      New<CyXMLErr>(nullptr, New<CyXMLLocation>(u"", -1, -1), u"Bad step.", u"doc", u"XPST0003", nullptr, errError);
  // The general errors come along with the XPath error, to show which of the two the label takes.
  const Ref<IyXMLErrs> Errs = New<CyXMLErrs>(
      std::vector<Ref<IyXMLErr>>{New<CyXMLErr>(nullptr, nullptr, u"Other.", u"", u"", nullptr, errError)});
  Control->OpenByXMLDOMXPathList(false, 3, nullptr, nullptr, u"", Errs, XPathErr);
  EXPECT_EQ(Label->getText(), u"Bad step.");
  // Offsets start at 1, so 1 to the last offset is the whole expression.
  EXPECT_EQ(Expression->getOffsetErrorUnderline(), 1);
  EXPECT_EQ(Expression->getOffsetErrorUnderlineSidekick(), Last);
  EXPECT_EQ(Expression->getOffsetErrorUnderlineText(), u"Bad step.\r\ndoc");
  EXPECT_FALSE(Control->getData());

  // Editing the expression fires the text event and forces the next
  // evaluation; the page's own listener, which held the slot before, still
  // runs and gets the slot back.
  Integer Texts = 0, PageChanges = 0;
  // Set before the control listens, so the control finds the slot occupied and has to pass the
  // event on.
  Expression->OnChange = [&](TWinControl*) { ++PageChanges; };
  Control->setOnTextChanged([&](IySyncControl*) { ++Texts; });
  Expression->setText(u"//c");
  // Lower bounds: what matters is that both listeners hear the edit, not how often one setText
  // fires.
  EXPECT_GE(Texts, 1);
  EXPECT_GE(PageChanges, 1);
  // Back at -1, the stamp matches no pass, so the next evaluation is not skipped.
  EXPECT_EQ(Control->getSyncID(), -1);
  Control->setOnTextChanged(nullptr);
  const Integer Before = Texts;
  Expression->setText(u"//d");
  EXPECT_EQ(Texts, Before);
  EXPECT_GE(PageChanges, 2);
  // The lambda refers to a local of this test, while the view lives on until the fixture is
  // destroyed.
  Expression->OnChange = nullptr;
}

TEST_F(ViewSyncControl, DoubleClicksGiveTheFocusToTheEditorOutsideAPass) {
  Ref<IySyncControl> Control = New<CyXMLOutlineSyncControl>(Ref<IyXMLOutlineWrapper>(OutlinePage));
  // Filled by the constructor alone; no listener has been set.
  ASSERT_TRUE(Outline->OnDblClick);
  Control->setIsSynchronizing(true);
  Outline->OnDblClick(Outline);
  EXPECT_EQ(Lookups, 0) << "a pass runs: nothing";
  Control->setIsSynchronizing(false);
  Outline->OnDblClick(Outline);
  EXPECT_EQ(Lookups, 1);

  // The navigator and the result list the same way.
  Ref<IySyncControl> Nav = New<CyXMLElementNavigatorSyncControl>(Navigator);
  Ref<IySyncControl> XPath = New<CyXPathEvaluatorSyncControl>(Ref<IyXPathEvaluator>(XPathPage));
  Navigator->OnLeftButtonDoubleClick(Navigator);
  // Goes through the inner list box, which passes the click on to the list's own slot. One lookup
  // from each of the three views makes 3.
  List->getListBox()->OnLeftButtonDoubleClick(List->getListBox());
  EXPECT_EQ(Lookups, 3);
}

TEST_F(ViewSyncControl, AFreedControlTakesItsHooksBack) {
  Ref<IySyncControl> Outlines = New<CyXMLOutlineSyncControl>(Ref<IyXMLOutlineWrapper>(OutlinePage));
  // The selection and text slots are taken when a listener is set, so listeners are needed here
  // for the control to have something to give back.
  Outlines->setOnSelectionChanged([](IySyncControl*) {});
  Ref<IySyncControl> Inspectors = New<CyXMLElementInspectorSyncControl>(Ref<IyXMLElementInspector>(InspectorPage));
  Ref<IySyncControl> Entity = New<CyXMLEntitiesInspectorSyncControl>(Ref<IyXMLEntitiesInspector>(EntitiesPage));
  Ref<IySyncControl> Nav = New<CyXMLElementNavigatorSyncControl>(Navigator);
  Nav->setOnSelectionChanged([](IySyncControl*) {});
  Ref<IySyncControl> XPath = New<CyXPathEvaluatorSyncControl>(Ref<IyXPathEvaluator>(XPathPage));
  XPath->setOnSelectionChanged([](IySyncControl*) {});
  XPath->setOnTextChanged([](IySyncControl*) {});
  // These locals hold the sole references, so the assignment destroys the controls at once.
  Outlines = Inspectors = Entity = Nav = XPath = nullptr;
  // A double click, a focus or selection change now calls nothing.
  EXPECT_FALSE(Outline->OnDblClick);
  EXPECT_FALSE(Outline->OnFocusChanged);
  EXPECT_FALSE(Outline->OnFocusChanging);
  EXPECT_FALSE(Inspector->OnAttributeChanged);
  EXPECT_FALSE(Inspector->OnFocusChanged);
  EXPECT_FALSE(Entities->OnLeftButtonDoubleClick());
  EXPECT_FALSE(Navigator->OnLeftButtonDoubleClick);
  EXPECT_FALSE(Navigator->OnFocusChanged);
  EXPECT_FALSE(Navigator->OnSelectElement);
  EXPECT_FALSE(List->OnLeftButtonDoubleClick);
  EXPECT_FALSE(List->OnFocusChanged);
  EXPECT_FALSE(List->OnSelectItem);
  EXPECT_FALSE(Expression->OnChange);
  // The inner box keeps its own handler, which must cope with the list's slot being empty.
  List->getListBox()->OnLeftButtonDoubleClick(List->getListBox());
  EXPECT_EQ(Lookups, 0);

  // A later control's hooks stay when an earlier one of the same view goes.
  Ref<IySyncControl> Earlier = New<CyXMLOutlineSyncControl>(Ref<IyXMLOutlineWrapper>(OutlinePage));
  Ref<IySyncControl> Later = New<CyXMLOutlineSyncControl>(Ref<IyXMLOutlineWrapper>(OutlinePage));
  // The later control took over the slot, so the earlier one must not clear it while being
  // destroyed.
  Earlier = nullptr;
  ASSERT_TRUE(Outline->OnDblClick);
  Outline->OnDblClick(Outline);
  EXPECT_EQ(Lookups, 1);
}

TEST_F(ViewSyncControl, SelectionEventsOwnTheirSlots) {
  Ref<IySyncControl> Nav = New<CyXMLElementNavigatorSyncControl>(Navigator);
  Integer Selections = 0;
  Nav->setOnSelectionChanged([&](IySyncControl*) { ++Selections; });
  // Setting, clearing and setting again must not stack handlers: the single event below counts 1,
  // not 2.
  Nav->setOnSelectionChanged(nullptr);
  Nav->setOnSelectionChanged([&](IySyncControl* Sender) {
    EXPECT_EQ(Sender, Nav.get());
    ++Selections;
  });
  Navigator->OnSelectElement(Navigator, 1, 1);
  EXPECT_EQ(Selections, 1);
  // Another control cannot take a slot this one holds.
  Ref<IySyncControl> Other = New<CyXMLElementNavigatorSyncControl>(Navigator);
  EXPECT_THROW(Other->setOnSelectionChanged([](IySyncControl*) {}), EAssertionFailed);
  // The refused call leaves no listener behind in the control.
  EXPECT_FALSE(Other->getOnSelectionChanged());
  // Cleared, the slot is free and the control hears nothing.
  Nav->setOnSelectionChanged(nullptr);
  EXPECT_FALSE(Navigator->OnSelectElement);
  // Adds 10 so that the sum tells who heard the event: 1 + 10 = 11, whereas 12 would mean the
  // first control still listens.
  Other->setOnSelectionChanged([&](IySyncControl*) { Selections += 10; });
  Navigator->OnSelectElement(Navigator, 1, 1);
  EXPECT_EQ(Selections, 11);
}

TEST_F(ViewSyncControl, ADoubleClickedEntityReplacesTheEditorsSelection) {
  Editor = MakeTestEditor(u"<r>say hello</r>");
  Editor->Exec(NewEditorCMD(TxEditorCommand::cmdMoveSelectionTo, {Int64(13), Int64(1), Int64(8), Int64(1)}));
  Ref<IySyncControl> Control = New<CyXMLEntitiesInspectorSyncControl>(Ref<IyXMLEntitiesInspector>(EntitiesPage));
  Control->OpenByXMLSyntax(false, 1, CreateXMLSyntaxView(Ref<IxXMLSyntax>(InspectorSyntax(InspectorGrammar()))));
  TVirtualStringTree* T = Entities->getTreeView();
  PVirtualNode Amp = T->ChildAt(nullptr, 1);
  T->SetFocusedNode(Amp);
  T->SetSelected(Amp, true);
  // Makes sure the row picked by its index really is amp before the click relies on it.
  ASSERT_EQ(Entities->getSelectedName(), u"amp");
  Entities->OnLeftButtonDoubleClick()(T);
  EXPECT_EQ(Editor->getFullText(), u"<r>say &amp;</r>");
  EXPECT_EQ(Editor->getSelectedText(), u"&amp;");
  // The five characters inserted at 8 end at 13.
  EXPECT_EQ(Editor->getCharOffset(), 13);
  // One undo step takes the whole insertion back.
  Editor->Exec(NewEditorCMD(TxEditorCommand::cmdUndo));
  EXPECT_EQ(Editor->getFullText(), u"<r>say hello</r>");
}

}  // namespace
