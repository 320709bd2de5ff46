// The Errors tool window: the run-state table (page in front, window shown
// without the focus, the waiting state's emptying), the real window
// manager bringing a hidden window back, the message rows' markers and
// improved messages, jumps and their failure, documentation links, Copy
// and Select All, and the window's registration with the tools.
#include <gtest/gtest.h>

#include "Controls/Widgets/VirtualStringTreeEx_y.h"
#include "ToolWindows/Errors/ErrorsToolWindow_y.h"
#include "ToolWindows/Errors/ErrorsWindows_y.h"
#include "ToolWindows/Errors/ToolWindowsErrorsSupport.h"
#include "Workbench/WindowIDs_y.h"

namespace {

class ErrorsToolWindow_ : public ::testing::Test {
 protected:
  void SetUp() override {
    StartWindowManager();
    Window = MakeManagedWindow<TyErrorsToolWindow>();
    Window->SetBounds(50, 50, 600, 300);
    Window->ShowFloating();
  }
  void TearDown() override {
    Window = nullptr;
    StopWindowManager();
  }
  void OpenTwo() {
    Ref<CyXMLErrs> L = New<CyXMLErrs>(std::vector<Ref<IyXMLErr>>{ToolMessage(u"file:///open.xml", u"First."),
                                                                 ToolMessage(u"file:///closed.xml", u"Second.")});
    Window->XMLErrorTreeView->Open(Ref<IyXMLErrs>(L), false);
  }
  String RowText(Integer Row, TColumnIndex Column) {
    PVirtualNode N = Window->XMLErrorTreeView->getTreeView()->GetFirst();
    for (; N && Row > 0; --Row) N = Window->XMLErrorTreeView->getTreeView()->GetNext(N);
    return N ? Window->XMLErrorTreeView->ItemOf(N)->GetText(Column) : u"";
  }
  TyDocumentsScope Scope;
  std::shared_ptr<TyErrorsToolWindow> Window;
};

TEST_F(ErrorsToolWindow_, RunStatesPickThePageAndShowTheWindowWithoutFocus) {
  TyRecordingWindowManager Manager;
  using S = TxQualityBarSeverity;
  const struct {
    S Severity;
    bool TreePage;
  } Cases[] = {{S::sevCancelled, false}, {S::sevError, true},   {S::sevFatal, false},
               {S::sevSuccess, true},    {S::sevWaiting, true}, {S::sevInvisible, false}};
  for (const auto& C : Cases) {
    // The tools hide the text page before a run; a state that shows the text
    // brings it back.
    Window->Page1XMLErrorEditor->SetVisible(false);
    Manager.Shows.clear();
    Window->QualityBar->Change(C.Severity);
    TPageW* Expected = C.TreePage ? Window->Page0XMLErrorTreeView : Window->Page1XMLErrorEditor;
    EXPECT_EQ(Window->PageControlW->getActivePage(), Expected) << static_cast<int>(C.Severity);
    EXPECT_TRUE(Expected->Visible()) << static_cast<int>(C.Severity);
    ASSERT_EQ(Manager.Shows.size(), 1u) << static_cast<int>(C.Severity);
    EXPECT_EQ(Manager.Shows[0].first, ErrorsToolWindowID);
    EXPECT_FALSE(Manager.Shows[0].second);
  }
}

TEST_F(ErrorsToolWindow_, WaitingEmptiesTreeAndTextAndKeepsTheTextReadOnly) {
  OpenTwo();
  TxEditor* Editor = Window->XMLErrorEditor;
  Editor->setIsReadOnly(false);
  Editor->LoadText(u"An error text.");
  Editor->setIsReadOnly(true);
  Window->QualityBar->Change(TxQualityBarSeverity::sevWaiting);
  EXPECT_FALSE(Window->XMLErrorTreeView->getXMLErrCluster());
  EXPECT_TRUE(Editor->getFullTextIsEmpty());
  EXPECT_TRUE(Editor->getIsReadOnly());
  // Closing the rows removed the markers of both documents.
  EXPECT_NE(Scope.Documents->Log.find("destroy:file:///open.xml"), std::string::npos);
  EXPECT_NE(Scope.Documents->Log.find("destroy:file:///closed.xml"), std::string::npos);
}

TEST_F(ErrorsToolWindow_, RowsAskForVisibleImprovedMarkersAndShowTheImprovedMessage) {
  OpenTwo();
  EXPECT_EQ(Scope.Documents->Log, "improve:First.:visible\nimprove:Second.:visible\n");
  EXPECT_EQ(RowText(0, 1), u"Improved First.");
  // A closed document's message comes back unchanged.
  EXPECT_EQ(RowText(1, 1), u"Second.");
}

TEST_F(ErrorsToolWindow_, JumpsOpenWithVisibleMarkerAndAFailureIsSaidAsItCame) {
  TyRecordingBoxes Boxes;
  Ref<IyGUID> Marker = New<CyGUID>();
  Window->XMLErrorTreeViewJump(u"file:///open.xml", errError, true, Marker, true);
  EXPECT_EQ(Scope.Documents->Log, "open:file:///open.xml:hyper:marker:visible:focus\n");
  EXPECT_TRUE(Boxes.Texts.empty());
  Scope.Documents->Fail = true;
  Window->XMLErrorTreeViewJump(u"file:///gone.xml", errError, false, nullptr, false);
  ASSERT_EQ(Boxes.Texts.size(), 1u);
  EXPECT_EQ(Boxes.Texts[0], u"The reason.");
}

TEST_F(ErrorsToolWindow_, WithoutDocumentsAJumpSaysTheFileCannotBeOpened) {
  TyRecordingBoxes Boxes;
  SetFilesInstance(nullptr);
  Window->XMLErrorTreeViewJump(u"ftp://user:secret@host/a.xml", errError, true, nullptr, true);
  ASSERT_EQ(Boxes.Texts.size(), 1u);
  EXPECT_NE(Boxes.Texts[0].find(u"Cannot open the file."), String::npos);
  EXPECT_EQ(Boxes.Texts[0].find(u"secret"), String::npos);
}

TEST_F(ErrorsToolWindow_, DocumentationLinksOpenInTheBrowserFocused) {
  TyRecordingBoxes Boxes;
  {
    TyRecordingBrowser Browser;
    Window->XMLErrorTreeViewOpenDoc(u"https://example.org/errors/e1.html");
    ASSERT_EQ(Browser.Opened.size(), 1u);
    EXPECT_EQ(Browser.Opened[0].first, u"e1.html");
    EXPECT_TRUE(Browser.Opened[0].second);
  }
  // No browser registered: said, nothing raised.
  Window->XMLErrorTreeViewOpenDoc(u"https://example.org/errors/e1.html");
  ASSERT_EQ(Boxes.Texts.size(), 1u);
  EXPECT_EQ(Boxes.Texts[0], u"Default browser not supported.");
}

TEST_F(ErrorsToolWindow_, CopyFollowsTheTreeAndSelectAllIsAlwaysOffered) {
  Window->CopyAction->Update();
  EXPECT_FALSE(Window->CopyAction->Enabled());
  OpenTwo();
  Window->SelectAllAction->Execute();
  Window->CopyAction->Update();
  EXPECT_TRUE(Window->CopyAction->Enabled());
  Window->SelectAllAction->Update();
  EXPECT_TRUE(Window->SelectAllAction->Enabled());
  EXPECT_NE(Window->XMLErrorTreeView->ClipboardText().find(u"Second."), String::npos);
}

TEST_F(ErrorsToolWindow_, RegistersWithTheToolsWhileItExists) {
  EXPECT_EQ(ErrorsToolWindow(), Window.get());
  EXPECT_EQ(ErrorsToolWindow()->getPage0XMLErrorTreeView()->getTabVisible(), true);
  // The tools' view: a hidden page is never made the active one.
  ErrorsToolWindow()->getPage1XMLErrorEditor()->setTabVisible(false);
  ErrorsToolWindow()->getPageControlW()->setActivePage(ErrorsToolWindow()->getPage1XMLErrorEditor());
  EXPECT_EQ(ErrorsToolWindow()->getPageControlW()->getActivePage(), ErrorsToolWindow()->getPage0XMLErrorTreeView());
  Window = nullptr;
  EXPECT_EQ(ErrorsToolWindow(), nullptr);
}

TEST(ErrorsToolWindowManaged, ARunStateBringsTheHiddenWindowBack) {
  StartWindowManager();
  RegisterErrorsToolWindows();
  CyWindowManagerWindows& R = WindowManagerWindows();
  const Ref<IyWindowManagerGroupID> Group = MakeGroupID(u"{0B1E5C6A-9D2F-4E37-8A41-C5D6E7F80912}");
  R.Groups().RegisterGroup(Group, u"TyErrorsToolWindow", NullGroupID(), New<CyDockHostGeometry>(0, -1),
                           New<CyDockHostGeometry>(0, -1));
  const Ref<IyWindowManagerWindowID> ID = MakeWindowID(ErrorsToolWindowID);
  R.RegisterWindow(ID, Group);
  R.Show(ID, false);
  auto* Errors = dynamic_cast<TyErrorsToolWindow*>(ErrorsToolWindow());
  ASSERT_NE(Errors, nullptr);
  EXPECT_TRUE(Errors->Visible());
  R.Hide(ID);
  EXPECT_FALSE(Errors->Visible());
  Errors->QualityBar->Change(TxQualityBarSeverity::sevError);
  EXPECT_TRUE(Errors->Visible());
  UnregisterErrorsToolWindows();
  EXPECT_EQ(ToolsWindowManager(), nullptr);
  StopWindowManager();
}

}  // namespace
