// The view tool windows over real editors and the process-wide view
// synchronisation manager: each window publishes its stack while it
// exists, showing it registers and fills the active page with
// synchronisation resumed as it was, hiding empties the pages; the model
// window starts with attributes hidden; the outline's commands follow the
// active document; the XPath window's version and processor menus, its
// Settings hook and its result list with Copy XPath.
#include <gtest/gtest.h>

#include "../../Completion/CompletionSupport.h"
#include "../../Sync/SyncTestClock.h"
#include "Controls/Clipboard_y.h"
#include "Controls/Menus/MenuBars_y.h"
#include "Platform/Actions/ActionBars_y.h"
#include "Sync/SyncThread_y.h"
#include "System/Exceptions_y.h"
#include "System/Utf_y.h"
#include "ToolWindows/Inspectors/OutlineToolWindow_y.h"
#include "ToolWindows/Inspectors/XPathToolWindow_y.h"
#include "Workbench/WindowManager_y.h"
#include "XMLProcessor/MS6Processors_y.h"
#include "XMLProcessor/ProcessorManagers_y.h"
#include "XMLProcessor/ProcessorSelector_y.h"
#include "XMLViews/XMLDOMNodeListBox_y.h"
#include "XMLViews/XMLErrorLabel_y.h"
#include "XMLViews/XMLOutline_y.h"
#include "XMLViews/XPathEditor_y.h"

namespace {

constexpr StringView PageA = u"{4C1E8A73-2B9F-4D06-A5E1-93D7C0B6F248}";
constexpr StringView PageB = u"{D07B2E95-6C3A-4F81-9E46-1A5F8C2D7B30}";

class ViewToolWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    StartWindowManager();
    Manager->setSyncThreadClock(Clock);
    Manager->setSyncThreadProcessor(New<CySyncThreadXMLProcessor>(
        New<CyMS6XPathProcessor>(), [] { return Ref<IyXOMProcessor>(New<CyMS6XOMProcessor>()); }));
    Manager->setActiveDocumentLookup([this] { return Active; });
  }
  void TearDown() override {
    bool Running = false;
    Manager->StopSynchronizing(Running);
    Manager->setActiveDocumentLookup(nullptr);
    Manager->setSyncThreadProcessor(nullptr);
    Manager->setSyncThreadClock(SteadyRunner30Clock());
    StopWindowManager();
  }
  template <class T>
  std::shared_ptr<T> Make() {
    std::shared_ptr<T> W = MakeManagedWindow<T>();
    W->SetBounds(50, 50, 320, 420);
    return W;
  }
  void Activate(const Ref<TxEditor>& Editor, StringView GUID) {
    Active = {Editor.get(), nullptr, String(GUID)};
    Manager->ShowEditor(GUID);
    Clock->ServeUntilIdle();
  }
  static void Update(TActionW* A) { A->Update(); }

  Ref<TxEditor> XML = MakeCompletionEditor(u"<a><b/><b/><b/></a>");
  Ref<TxEditor> JSON = MakeCompletionEditor(u"{\"a\": [1, 2]}", New<CyURL>(u"file:///tmp/d.json"));
  std::shared_ptr<TySyncTestClock> Clock = std::make_shared<TySyncTestClock>();
  Ref<CySyncManager> Manager = SyncManagerInstance();
  TySyncManagerActiveDocument Active;
};

TEST_F(ViewToolWindows, EachWindowPublishesItsStackAndFollowsShowAndHide) {
  const std::vector<std::pair<TySyncViewWindowKind, std::function<std::shared_ptr<TyViewToolWindow>()>>> Kinds{
      {svwElementInspector, [this] { return Make<TyAttributesToolWindow>(); }},
      {svwEntitiesInspector, [this] { return Make<TyEntitiesToolWindow>(); }},
      {svwModelInspector, [this] { return Make<TyModelToolWindow>(); }},
      {svwOutline, [this] { return Make<TyOutlineToolWindow>(); }},
      {svwXPathEvaluator, [this] { return Make<TyXPathToolWindow>(); }},
  };
  for (const auto& [Kind, MakeWindow] : Kinds) {
    SCOPED_TRACE(Kind);
    Activate(XML, PageA);
    ASSERT_TRUE(Manager->getSyncThread());
    std::shared_ptr<TyViewToolWindow> W = MakeWindow();
    EXPECT_EQ(ViewToolWindowOfKind(Kind), W.get());
    TyViewPageStack* Stack = W->getViewStack();
    EXPECT_EQ(Manager->getViewWindow(Kind).Stack, Stack);

    // Shown: the active page is registered, in front, and refilled by the
    // synchronisation that was running and runs again.
    W->ShowFloating();
    ASSERT_TRUE(Stack->Find(PageA));
    EXPECT_EQ(Stack->getCurrentPage()->getGUID(), PageA);
    ASSERT_TRUE(Manager->getSyncThread());
    Clock->ServeUntilIdle();
    EXPECT_EQ(Stack->getCurrentPage()->getUniqueCurrentID(), XML->getMarkupDocument()->getUniqueCurrentID());

    // Hidden: the page stays, emptied, and synchronisation still runs.
    W->Hide();
    EXPECT_EQ(Stack->getCount(), 1);
    EXPECT_EQ(Stack->getCurrentPage()->getUniqueCurrentID(), -1);
    EXPECT_TRUE(Manager->getSyncThread());

    // With synchronisation off, showing leaves it off.
    bool Running = false;
    Manager->StopSynchronizing(Running);
    W->ShowFloating();
    EXPECT_FALSE(Manager->getSyncThread());

    W = nullptr;
    EXPECT_FALSE(ViewToolWindowOfKind(Kind));
    EXPECT_FALSE(Manager->getViewWindow(Kind).Stack);
  }
}

TEST_F(ViewToolWindows, TheModelWindowStartsWithAttributesHidden) {
  std::shared_ptr<TyModelToolWindow> W = Make<TyModelToolWindow>();
  EXPECT_TRUE(W->XMLModelInspectorStack->getShowAttributes());
  W->ShowFloating();
  Update(W->ShowAttributesAction);
  EXPECT_FALSE(W->XMLModelInspectorStack->getShowAttributes());
  EXPECT_FALSE(W->ShowAttributesAction->Checked());
  // Hiding and showing again does not toggle it a second time.
  W->Hide();
  W->ShowFloating();
  EXPECT_FALSE(W->XMLModelInspectorStack->getShowAttributes());
  W->ShowAttributesAction->Execute();
  Update(W->ShowAttributesAction);
  EXPECT_TRUE(W->ShowAttributesAction->Checked());
}

TEST_F(ViewToolWindows, TheOutlinesCommandsFollowTheActiveDocument) {
  std::shared_ptr<TyOutlineToolWindow> W = Make<TyOutlineToolWindow>();
  W->ShowFloating();
  struct Expected {
    bool Tree, Switches, Node;
  };
  auto Check = [&](const Expected& E) {
    for (TActionW* A : {W->ExpandTreeAction, W->CollapseTreeAction}) {
      Update(A);
      EXPECT_EQ(A->Enabled(), E.Tree) << CharToUTF8Lenient(A->Caption());
    }
    for (TActionW* A : {W->ShowElementName, W->ShowAttributesAction, W->ShowTextAction, W->ShowCommentsAction}) {
      Update(A);
      EXPECT_EQ(A->Enabled(), E.Switches) << CharToUTF8Lenient(A->Caption());
    }
    for (TActionW* A :
         {W->ExpandNodeAction, W->CollapseNodeAction, W->ExpandOneMoreLevelAction, W->CollapseOneMoreLevelAction}) {
      Update(A);
      EXPECT_EQ(A->Enabled(), E.Node) << CharToUTF8Lenient(A->Caption());
    }
    // Copy needs the outline's focus, which the tests never give it.
    for (TActionW* A : {W->CopyAction, W->CopyXPathAction}) {
      Update(A);
      EXPECT_FALSE(A->Enabled()) << CharToUTF8Lenient(A->Caption());
    }
  };
  {
    SCOPED_TRACE("no document");
    Check({false, true, false});
  }
  {
    SCOPED_TRACE("XML");
    Activate(XML, PageA);
    // The pass selected and focused the node at the caret.
    Check({true, true, true});
    TyXMLOutline* O = W->XMLOutlineStack->getCurrentXMLOutlineWrapper()->getXMLOutline();
    O->SetFocusedNode(O->GetFirst());
    // Expand Node on the focused root opens it.
    W->CollapseNodeAction->Execute();
    EXPECT_FALSE(O->Expanded(O->GetFirst()));
    W->ExpandNodeAction->Execute();
    EXPECT_TRUE(O->Expanded(O->GetFirst()));
  }
  {
    SCOPED_TRACE("JSON");
    Activate(JSON, PageB);
    Check({true, false, true});
    // A disabled switch does nothing.
    W->ShowCommentsAction->Execute();
    EXPECT_FALSE(W->XMLOutlineStack->getShowComment());
  }
  // Back to XML: a switch reaches every document's outline.
  Activate(XML, PageA);
  Update(W->ShowCommentsAction);
  W->ShowCommentsAction->Execute();
  for (Integer I = 0; I < W->XMLOutlineStack->getCount(); ++I)
    EXPECT_TRUE(W->XMLOutlineStack->getXMLOutlineWrapper(I)->getXMLOutline()->getShowComment());
  Update(W->ShowCommentsAction);
  EXPECT_TRUE(W->ShowCommentsAction->Checked());
}

class XPathToolWindow : public ViewToolWindows {
 protected:
  void SetUp() override {
    ViewToolWindows::SetUp();
    Saved = XPathEvaluationOptionsInstance()->getVersion();
    XPathEvaluationOptionsInstance()->setVersion(u"XPath 1.0");
    W = Make<TyXPathToolWindow>();
  }
  void TearDown() override {
    W = nullptr;
    SetXPathSettingsDialogHook(nullptr);
    XPathEvaluationOptionsInstance()->setVersion(Saved);
    ViewToolWindows::TearDown();
  }
  TActionClientItem* Item(Integer Position) { return W->ActionToolBar->ActionClient()->Items(Position); }
  std::vector<String> Entries(Integer Position) {
    std::vector<String> R;
    for (Integer I = 0; I < Item(Position)->ItemCount(); ++I) R.push_back(Item(Position)->Items(I)->Caption());
    return R;
  }
  // The captions of a manager's processors (the XML engine's read libxml2).
  static std::vector<String> Captions(const Ref<IyXPathProcessorManager>& M) {
    std::vector<String> R;
    for (Integer I = 0; I < M->getCount(); ++I)
      R.push_back(ProcessorCaption(M->getProcessors(I)->getProcessorInfo()->getName()));
    return R;
  }
  void UpdateMenus() {
    Update(W->ChooseXPathVersion);
    Update(W->ChooseXPathProcessor);
  }
  String Saved;
  std::shared_ptr<TyXPathToolWindow> W;
};

TEST_F(XPathToolWindow, TheVersionAndProcessorMenusFollowTheOptions) {
  // The placeholders before the first update.
  EXPECT_EQ(Entries(4), std::vector<String>{u"&DOT_NOT_DELETE"});
  W->ShowFloating();
  const std::vector<String> Versions{u"XPath 1.0", u"XPath 2.0", u"XPath 3.1"};
  EXPECT_EQ(W->ChooseXPathVersion->Caption(), u"XPath 1.0");
  EXPECT_EQ(Entries(4), Versions);
  // The show leaves the processors alone (they may start the Java host);
  // the update after it lists them.
  EXPECT_EQ(Entries(5), std::vector<String>{u"&DO_NOT_DELETE"});
  Update(W->ChooseXPathProcessor);
  EXPECT_EQ(Entries(5), Captions(XPath10ProcessorManagerInstance()));
  ASSERT_GE(Item(5)->ItemCount(), 1);
  EXPECT_EQ(Entries(5)[0], u"libxml2");
  EXPECT_EQ(
      W->ChooseXPathProcessor->Caption(),
      ProcessorCaption(CyProcessorSelector::GetXPathProcessor_SPECIFIED_BY_USER_()->getProcessorInfo()->getName()));

  // An update keeps the entries whose caption still holds.
  TCustomAction* First = Item(4)->Items(0)->Action();
  UpdateMenus();
  EXPECT_EQ(Item(4)->Items(0)->Action(), First);

  // Choosing "XPath 2.0": the option, the caption, the 2.0 processors; a
  // running synchronisation is restarted with the new choice.
  Activate(XML, PageA);
  Item(4)->Items(1)->Action()->Execute();
  EXPECT_EQ(XPathEvaluationOptionsInstance()->getVersion(), u"XPath 2.0");
  EXPECT_TRUE(Manager->getSyncThread());
  UpdateMenus();
  EXPECT_EQ(W->ChooseXPathVersion->Caption(), u"XPath 2.0");
  EXPECT_EQ(Entries(4), Versions);
  EXPECT_EQ(Entries(5), Captions(XPath20ProcessorManagerInstance()));
  for (Integer I : {0, 1}) Update(static_cast<TActionW*>(Item(4)->Items(I)->Action()));
  EXPECT_TRUE(Item(4)->Items(1)->Action()->Checked());
  EXPECT_FALSE(Item(4)->Items(0)->Action()->Checked());

  // Back to 1.0, then choosing its last processor stores it for 1.0.
  Item(4)->Items(0)->Action()->Execute();
  UpdateMenus();
  const Integer Last = Item(5)->ItemCount() - 1;
  const String Name = Entries(5)[static_cast<size_t>(Last)];
  Item(5)->Items(Last)->Action()->Execute();
  // The stored name is the processor's, not its caption.
  EXPECT_EQ(XPathEvaluationOptionsInstance()->getXPath10ProcessorName(), ProcessorNameOfCaption(Name));
  UpdateMenus();
  EXPECT_EQ(W->ChooseXPathProcessor->Caption(), Name);
}

TEST_F(XPathToolWindow, ADropDownAwayFromItsPlaceFailsTheCheck) {
  // The settings button where the processor drop-down belongs.
  W->ActionToolBar->ActionClient()->Delete(5);
  EXPECT_THROW(Update(W->ChooseXPathProcessor), EAssertionFailed);
  EXPECT_NO_THROW(Update(W->ChooseXPathVersion));
}

TEST_F(XPathToolWindow, SettingsOpensThePreferencesThroughTheHook) {
  Update(W->SettingsAction);
  EXPECT_FALSE(W->SettingsAction->Enabled());
  int Opened = 0;
  SetXPathSettingsDialogHook([&] { ++Opened; });
  Update(W->SettingsAction);
  ASSERT_TRUE(W->SettingsAction->Enabled());
  W->SettingsAction->Execute();
  EXPECT_EQ(Opened, 1);
}

TEST_F(XPathToolWindow, AnExpressionShowsItsNodesAndCopiesTheirXPaths) {
  Activate(XML, PageA);
  W->ShowFloating();
  Ref<IyXPathEvaluator> Page = W->XPathEvaluatorStack->getCurrentXPathEvaluator();
  ASSERT_TRUE(Page);
  // The restarted thread's first pass, then the typed expression's quiet
  // period and the pass that evaluates it.
  Clock->ServeUntilIdle();
  Page->geTyXPathEditor()->setText(u"//b");
  Clock->Advance(Clock->ServeUntilAsleep(true));
  // After an evaluation the thread waits to give the memory of the tree's
  // build back, then for the time to let its kept tree go (not idle
  // without a limit).
  EXPECT_EQ(Clock->ServeUntilAsleepAny(), TySyncThread::GiveBackDelay);
  Clock->Advance(TySyncThread::GiveBackDelay);
  EXPECT_EQ(Clock->ServeUntilAsleepAny(), TySyncThread::ReleaseDelay - TySyncThread::GiveBackDelay);
  TXMLDOMNodeListBoxW* List = Page->getXMLDOMNodeListBox();
  EXPECT_EQ(Page->getXMLErrorLabel()->getText(), u"3x");
  ASSERT_EQ(List->getXMLDOMNodesCount(), 3);

  // Without the focus the list's commands are off and do nothing.
  ClipboardCopyText(u"before");
  for (TActionW* A : {W->SelectAllAction, W->CopyAction, W->CopyXPathAction}) {
    Update(A);
    EXPECT_FALSE(A->Enabled()) << CharToUTF8Lenient(A->Caption());
  }
  W->CopyXPathAction->Execute();
  EXPECT_EQ(ClipboardPasteText(), u"before");

  List->SetFocus();
  Update(W->SelectAllAction);
  ASSERT_TRUE(W->SelectAllAction->Enabled());
  W->SelectAllAction->Execute();
  EXPECT_EQ(List->getSelectedXMLDOMNodesCount(), 3);
  Update(W->CopyXPathAction);
  ASSERT_TRUE(W->CopyXPathAction->Enabled());
  W->CopyXPathAction->Execute();
  // Three lines, CR LF between them, none after the last.
  EXPECT_EQ(ClipboardPasteText(), u"/a/b\r\n/a/b\r\n/a/b");
}

}  // namespace
