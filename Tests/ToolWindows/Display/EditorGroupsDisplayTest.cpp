// The editor groups on a real X server with a window manager: two editor
// windows of the window registry side by side, files opened into the first
// through the test command object, and a tab dragged with the mouse
// (xdotool) onto the second window's tabs, which moves its page there. The
// press and the moves that start the drag go through the X server; the
// desktop's drag loop is the scripted one of the tests (it enters, moves
// over and drops on the second window's strip).
// Screenshots: EditorGroupsDisplay-*.ppm in the working folder.
#include <gtest/gtest.h>

#include <fstream>
#include <QWidget>
#include <QWindow>

#include "DisplayInput.h"
#include "Support/ScriptedDrag.h"
#include "ToolWindows/TestFiles.h"
#include "Workbench/WindowManager_y.h"

namespace {

using namespace twtest;

class EditorGroupsDisplay : public TyWindowManagerSuite<EditorGroupsDisplay> {
 protected:
  void SetUp() override {
    if (DisplayName().empty()) GTEST_SKIP() << "no Xvfb";
    if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "no xdotool";
    StartWindowManager();
    Commands = std::make_unique<TyTestCommands>();
    Sync = New<TyLogSyncManager>();
    TyEditorToolWindow::setSyncManagers(Sync, Sync);
    EditorGroups()->setSyncManager(Sync);
    CyWindowManagerWindows& R = WindowManagerWindows();
    const Ref<IyDockHostGeometry> Flexible = New<CyDockHostGeometry>(0, -1);
    R.Groups().RegisterGroup(MakeGroupID(EditorWindowGroupGUID), EditorToolWindowClassName, NullGroupID(), Flexible,
                             Flexible);
    RegisterEditorToolWindowClass();
    for (const char16_t* ID : {EditorWindow1GUID, EditorWindow2GUID}) {
      R.RegisterWindow(MakeWindowID(ID), MakeGroupID(EditorWindowGroupGUID));
    }
    W1 = static_cast<TyEditorToolWindow*>(AsWindow(R.CreateWindow(MakeWindowID(EditorWindow1GUID))));
    W2 = static_cast<TyEditorToolWindow*>(AsWindow(R.CreateWindow(MakeWindowID(EditorWindow2GUID))));
    W1->SetCaption(u"Editor 1");
    W2->SetCaption(u"Editor 2");
    W1->SetBounds(20, 40, 460, 360);
    W2->SetBounds(500, 40, 460, 360);
    W1->ShowFloating();
    W2->ShowFloating();
    ASSERT_TRUE(ShowAndActivate(*W2));
    ASSERT_TRUE(ShowAndActivate(*W1));
  }
  void TearDown() override {
    W1 = W2 = nullptr;
    StopWindowManager();
    ReleaseEditorGroups();
    TyEditorToolWindow::setSyncManagers(nullptr, nullptr);
    Commands = nullptr;
  }
  String FileURL(const char* Name, const char* Text) {
    const std::filesystem::path P = Dir / Name;
    std::ofstream(P) << Text;
    const std::string S = "file://" + P.string();
    return String(S.begin(), S.end());
  }
  // The screen centre of a page's tab.
  TPoint TabCentre(TPageW* Page) {
    const TRect A = Page->getArea(patTab);
    TWinControl* Tabs = Page->getPageControl();
    return Tabs->TWinControl::ClientToScreen(TPoint{(A.Left + A.Right) / 2, (A.Top + A.Bottom) / 2});
  }
  bool Run(std::vector<std::vector<std::string>> Script) {
    TyInputScript S(std::move(Script));
    const bool Done = LoopFor([&] { return S.Done(); }, 30);
    LoopFor([] { return false; }, 1);
    return Done && S.Failures() == 0;
  }

  TyTempFolder Dir;
  std::unique_ptr<TyTestCommands> Commands;
  Ref<TyLogSyncManager> Sync;
  TyEditorToolWindow* W1 = nullptr;
  TyEditorToolWindow* W2 = nullptr;
};

TEST_F(EditorGroupsDisplay, ATabDraggedOntoAnotherGroupMovesItsPage) {
  const TyArrayOfString First{FileURL("a.xml", "<a>first</a>\n"), FileURL("b.xml", "<b>second</b>\n"),
                              FileURL("c.xml", "<c>third</c>\n")};
  ASSERT_TRUE(
      Commands->Files->OpenURLs(New<CyPageIndex_GLOBAL_>(W1->PageControlW, New<CyPageIndex_LOCAL_>(-1)), First));
  ASSERT_TRUE(Commands->Files->OpenURLs(New<CyPageIndex_GLOBAL_>(W2->PageControlW, New<CyPageIndex_LOCAL_>(-1)),
                                        TyArrayOfString{FileURL("d.xml", "<d>fourth</d>\n")}));
  W1->UpdateActions();
  W2->UpdateActions();
  ASSERT_EQ(W1->PageControlW->getPageCount(), 3);
  ASSERT_EQ(EditorGroups()->getFileCount(), 4);
  LoopFor([] { return false; }, 1);
  SaveScreen("EditorGroupsDisplay-opened.ppm");

  TPageW* B = W1->PageControlW->getPages(1);
  const TPoint From = TabCentre(B);
  const TPoint To = TabCentre(W2->PageControlW->getPages(0));
  TyScriptedDrag Drag;
  const HWND Strip = W2->PageControlW->Handle();
  Drag.Steps = {
      {Strip, TPoint{To.X - 30, To.Y}}, {Strip, TPoint{To.X - 25, To.Y}}, {Strip, TPoint{To.X - 25, To.Y}, 0}};
  ASSERT_TRUE(Run({{"mousemove", "--sync", std::to_string(From.X), std::to_string(From.Y)},
                   {"sleep", "200"},
                   {"mousedown", "1"},
                   {"sleep", "200"},
                   {"mousemove", "--sync", std::to_string(From.X + 20), std::to_string(From.Y + 4)},
                   {"sleep", "200"},
                   {"mousemove", "--sync", std::to_string(From.X + 40), std::to_string(From.Y + 6)},
                   {"sleep", "300"},
                   {"mouseup", "1"}}));
  ASSERT_TRUE(LoopFor([&] { return B->getPageControl() == W2->PageControlW; }, 10));
  W1->UpdateActions();
  W2->UpdateActions();
  LoopFor([] { return false; }, 1);
  SaveScreen("EditorGroupsDisplay-moved.ppm");
  // The page itself moved, dropped before d.xml; nothing stayed behind.
  EXPECT_EQ(W1->PageControlW->getPageCount(), 2);
  ASSERT_EQ(W2->PageControlW->getPageCount(), 2);
  EXPECT_EQ(W2->PageControlW->getPages(0), B);
  EXPECT_EQ(B->getCaptionW(), u"b.xml");
  EXPECT_EQ(EditorGroups()->getFileCount(), 4);
}

}  // namespace
