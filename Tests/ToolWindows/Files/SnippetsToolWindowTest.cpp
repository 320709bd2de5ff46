// The Snippets tool window over a temporary settings folder and a real
// editor page: the table of "Snippets.xml" with its column captions, a
// double-click inserting the current snippet at the caret (and doing
// nothing without a row or without a document), and Manage Snippets
// editing the model the table shows.
#include <gtest/gtest.h>

#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/SnippetsDialog_y.h"
#include "Platform/Gui/TaskDialog_y.h"
#include "Settings/Settings_y.h"
#include "Settings/SettingsTestSupport.h"
#include "System/MainThreadDispatcher_y.h"
#include "ToolWindows/Files/SnippetsToolWindow_y.h"
#include "ToolWindows/TestFiles.h"
#include "Workbench/WindowManager_y.h"

namespace {

using namespace twtest;

class SnippetsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    StartWindowManager();
    Sync = New<TyLogSyncManager>();
    TyEditorToolWindow::setSyncManagers(Sync, Sync);
    EditorGroups()->setSyncManager(Sync);
    SetTaskDialogAnswerer([this](const TyTaskDialogConfig&) -> Integer {
      ++Boxes;
      return 1;
    });
    W = MakeManagedWindow<TySnippetsToolWindow>();
    W->SetBounds(40, 40, 420, 300);
    W->ShowFloating();
    W->OpenWindow();
    const Ref<IyStringList> Rows = W->SnippetsModel->getAsMV()->getAsList();
    Rows->InsertAtEnd({u"Bold", u"Ctrl+B", u"<b>|</b>"});
    Rows->InsertAtEnd({u"Item", u"", u"<item/>"});
    W->SnippetsModel->getAsMV()->Update(false);
  }
  void TearDown() override {
    SetTaskDialogAnswerer(nullptr);
    W = nullptr;
    Editor = nullptr;
    ReleaseEditorGroups();
    TyEditorToolWindow::setSyncManagers(nullptr, nullptr);
    ReleaseDialogs();
    StopWindowManager();
    ReleaseSettings();
  }
  // An editor window with one document "<r></r>", the caret after "<r>".
  TxEditor* OpenDocument() {
    WriteBytes(Settings / "d.xml", "<r></r>");
    Editor = MakeManagedWindow<TyEditorToolWindow>();
    Editor->setWindowID(MakeWindowID(EditorWindow1GUID));
    Editor->SetBounds(0, 0, 500, 300);
    Editor->Show();
    String Error;
    const std::string URL = "file://" + (Settings / "d.xml").string();
    EXPECT_TRUE(Editor->LoadURL(-1, String(URL.begin(), URL.end()), Commands.Files->Options, Error, nullptr));
    TxEditor* E = Commands.Files->getActive()->getEditor();
    E->GoToLine(1, 4);
    return E;
  }
  void DoubleClickRow(Integer Row) {
    W->SnippetsInspector->setCurrentIndex(Row);
    W->SnippetsInspectorDoubleClick();
  }

  TySettingsFolders Settings;
  TyTestCommands Commands;
  Ref<TyLogSyncManager> Sync;
  std::shared_ptr<TySnippetsToolWindow> W;
  std::shared_ptr<TyEditorToolWindow> Editor;
  int Boxes = 0;
};

TEST_F(SnippetsWindow, TheTableShowsTheSnippetsUnderTheirColumnCaptions) {
  EXPECT_EQ(W->Caption(), u"Snippets");
  TListViewW* L = W->SnippetsInspector->getListViewW();
  ASSERT_EQ(L->getColumnCount(), 3);
  EXPECT_EQ(L->getColumns(0)->getCaptionW(), u"Name");
  EXPECT_EQ(L->getColumns(1)->getCaptionW(), u"Shortcut");
  EXPECT_EQ(L->getColumns(2)->getCaptionW(), u"Text");
  ASSERT_EQ(L->getCount(), 2);
  EXPECT_EQ(L->getItem(0)->getCaptionW(1), u"Ctrl+B");
  EXPECT_EQ(L->getItem(1)->getCaptionW(2), u"<item/>");
  EXPECT_TRUE(W->SnippetsInspector->getReadOnly());
  // The table is the settings file's.
  EXPECT_EQ(GetSettings()->Open(u"Snippets.xml", false)->Open(u"/VX:snippets")->Get_childNodes()->Get_length(), 2);
}

TEST_F(SnippetsWindow, ADoubleClickInsertsTheCurrentSnippetAtTheCaretOfTheActiveDocument) {
  // No document open: nothing happens and nothing is shown.
  DoubleClickRow(1);
  EXPECT_EQ(Boxes, 0);
  TxEditor* E = OpenDocument();
  // No current row: nothing.
  DoubleClickRow(-1);
  EXPECT_EQ(E->getFullText(), u"<r></r>");
  DoubleClickRow(1);
  EXPECT_EQ(E->getFullText(), u"<r><item/></r>");
  // The caret mark: the text around the caret, the caret between.
  DoubleClickRow(0);
  EXPECT_EQ(E->getFullText(), u"<r><item/><b></b></r>");
  E->setSelectedText(u"x");
  EXPECT_EQ(E->getFullText(), u"<r><item/><b>x</b></r>");
  EXPECT_EQ(Boxes, 0);
  // A read-only document takes no snippet.
  E->setIsReadOnly(true);
  DoubleClickRow(1);
  EXPECT_EQ(E->getFullText(), u"<r><item/><b>x</b></r>");
  EXPECT_EQ(Boxes, 0);
}

TEST_F(SnippetsWindow, ManageSnippetsEditsTheModelTheTableShows) {
  W->ManageSnippetsAction->Update();
  EXPECT_TRUE(W->ManageSnippetsAction->Enabled());
  PostToMainThread([] {
    TySnippetsDialog* D = GetSnippetsDialog(nullptr);
    D->NewAction->Execute();
    D->OKAction->Execute();
  });
  W->ManageSnippetsAction->Execute();
  ASSERT_EQ(W->SnippetsInspector->getListViewW()->getCount(), 3);
  EXPECT_EQ(W->SnippetsInspector->getListViewW()->getItem(2)->getCaptionW(0), u"Untitled");
}

}  // namespace
