// The editor groups over real editor windows: the numbering across groups,
// the group order by window id, the visible groups, merging (the source's
// pages move in order, shared-URL texts included, nothing stays behind),
// showing groups, the active group's hand-over and its synchronisation
// calls, and the brackets' checks.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "System/Exceptions_y.h"
#include "ToolWindows/TestFiles.h"
#include "Workbench/WindowManager_y.h"

namespace {

using namespace twtest;

const char16_t* const GroupGUIDs[] = {EditorWindow1GUID, EditorWindow2GUID, EditorWindow3GUID};

class EditorGroupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartWindowManager();
    Sync = New<TyLogSyncManager>();
    TyEditorToolWindow::setSyncManagers(Sync, Sync);
    EditorGroups()->setSyncManager(Sync);
    EditorGroups()->ShowOrHideWindow = [this](const Ref<IyWindowManagerWindowID>& ID, bool Show) {
      for (auto& W : Windows) {
        if (!SameID(W->getWindowID(), ID)) continue;
        Shown.push_back(ID->getGUID()->getToStr());
        if (Show) W->Show();
        else W->Hide();
      }
    };
  }
  void TearDown() override {
    Windows.clear();
    ReleaseEditorGroups();
    TyEditorToolWindow::setSyncManagers(nullptr, nullptr);
    StopWindowManager();
  }
  // Editor window k (1-based), shown unless told otherwise.
  TyEditorToolWindow* Make(Integer K, bool Visible = true) {
    auto W = MakeManagedWindow<TyEditorToolWindow>();
    W->setWindowID(MakeWindowID(GroupGUIDs[K - 1]));
    W->SetBounds(0, 0, 400, 300);
    if (Visible) W->Show();
    Windows.push_back(W);
    return W.get();
  }
  // Pages of texts: each is untitled, so all share one URL.
  void AddTexts(TyEditorToolWindow* W, Integer Count) {
    for (Integer I = 0; I < Count; ++I) ASSERT_TRUE(W->LoadText(-1, u"<t/>", Commands.Files->Options));
  }
  std::vector<TPageW*> Pages(TyEditorToolWindow* W) {
    std::vector<TPageW*> P;
    for (Integer I = 0; I < W->PageControlW->getPageCount(); ++I) P.push_back(W->PageControlW->getPages(I));
    return P;
  }

  TyTestCommands Commands;
  Ref<TyLogSyncManager> Sync;
  std::vector<std::shared_ptr<TyEditorToolWindow>> Windows;
  std::vector<String> Shown;
};

TEST_F(EditorGroupsTest, WithoutGroupsEverythingIsEmpty) {
  const Ref<CyKOLVO> G = EditorGroups();
  EXPECT_EQ(G->getFileCount(), 0);
  EXPECT_EQ(G->getActiveFile(), FileNil());
  EXPECT_EQ(G->getActivePageIndex(), -1);
  EXPECT_EQ(G->getVisibleFileGroupCount(), 0);
  EXPECT_EQ(G->getActiveEditorToolWindow(), nullptr);
  EXPECT_THROW(G->ChangeVisibleFileGroups(2), EAssertionFailed);
  EXPECT_THROW(G->ChangeVisibleFileGroups(4), EAssertionFailed);
  // The null document answers no to every query; a command reaching it
  // fails with a catchable error.
  const Ref<IxFile> Nil = G->getFiles(1);
  EXPECT_EQ(Nil, FileNil());
  EXPECT_FALSE(Nil->CanClose());
  EXPECT_THROW(Nil->Close(), CyNoDocumentException);
  EXPECT_FALSE(Nil->CanGenerate());
  Nil->setIsActive(true);
  EXPECT_THROW(Nil->Generate(u"x", u"xsd"), CyNoDocumentException);
  EXPECT_FALSE(Nil->getIsActive());
  EXPECT_EQ(Nil->getEditor(), nullptr);
  EXPECT_EQ(Nil->getPage(), nullptr);
  EXPECT_TRUE(Nil->getStatus().empty());
  // Without a command layer the factory makes no document either.
  SetFileFactory(nullptr);
  EXPECT_EQ(MakeFile(nullptr, nullptr), FileNil());
}

TEST_F(EditorGroupsTest, NumbersDocumentsAcrossGroupsInOrder) {
  TyEditorToolWindow* W1 = Make(1);
  TyEditorToolWindow* W2 = Make(2);
  AddTexts(W1, 3);
  AddTexts(W2, 2);
  const Ref<CyKOLVO> G = EditorGroups();
  G->setActivePageControl(W2->PageControlW);
  W2->PageControlW->setActivePageIndex(1);
  G->Invalidate();
  EXPECT_EQ(G->getFileCount(), 5);
  EXPECT_EQ(G->getActivePageIndex(), 5);
  EXPECT_EQ(G->getActiveFile()->getPage(), W2->PageControlW->getPages(1));
  EXPECT_EQ(G->getFiles(4)->getPage(), W2->PageControlW->getPages(0));
  EXPECT_EQ(G->getFiles(0), FileNil());
  EXPECT_EQ(G->getFiles(6), FileNil());
  EXPECT_EQ(G->HACK2__GET_INDEX__(W1->PageControlW->getPages(2)), 3);
  EXPECT_EQ(G->HACK2__GET_INDEX__(nullptr), -1);
  // The active document's selection shows in the focused colour.
  EXPECT_TRUE(G->getActiveFile()->getEditor()->getAlwaysUseFocusedSelectionColor());
  EXPECT_FALSE(G->getFiles(4)->getEditor()->getAlwaysUseFocusedSelectionColor());
}

TEST_F(EditorGroupsTest, FirstRegisteredBecomesActiveAndGroupsFollowWindowIds) {
  // The layout made window 3 before window 2: group 2 is still window 2's.
  TyEditorToolWindow* W1 = Make(1);
  TyEditorToolWindow* W3 = Make(3);
  TyEditorToolWindow* W2 = Make(2);
  const Ref<CyKOLVO> G = EditorGroups();
  EXPECT_EQ(G->getActivePageControl(), W1->PageControlW);
  EXPECT_TRUE(W1->PageControlW->getActive());
  EXPECT_FALSE(W3->PageControlW->getActive());
  EXPECT_EQ(G->getPageControls(1), W2->PageControlW);
  EXPECT_EQ(G->getPageControls(2), W3->PageControlW);
  EXPECT_EQ(G->HACK4b__GET_EDITOR_TOOL_WINDOW__(2), W3);
  EXPECT_EQ(G->getVisibleFileGroupCount(), 3);
  W2->Hide();
  // Windows 1 and 3 visible, 2 hidden: only the leading group counts.
  EXPECT_EQ(G->getVisibleFileGroupCount(), 1);
  EXPECT_EQ(G->getFileGroupCount(), 3);
}

TEST_F(EditorGroupsTest, GoingFromThreeToOneMovesEveryPageInOrder) {
  TyEditorToolWindow* W1 = Make(1);
  TyEditorToolWindow* W2 = Make(2);
  TyEditorToolWindow* W3 = Make(3);
  AddTexts(W1, 1);
  AddTexts(W2, 2);
  AddTexts(W3, 3);
  std::vector<TPageW*> Expected = Pages(W1);
  for (TyEditorToolWindow* W : {W2, W3}) {
    for (TPageW* P : Pages(W)) Expected.push_back(P);
  }
  EditorGroups()->ChangeVisibleFileGroups(1);
  // All six texts share one URL; each moved itself, none stayed behind.
  EXPECT_EQ(Pages(W1), Expected);
  EXPECT_EQ(W2->PageControlW->getPageCount(), 0);
  EXPECT_EQ(W3->PageControlW->getPageCount(), 0);
  EXPECT_EQ(W1->PageControlW->getActivePage(), Expected.back());
  EXPECT_EQ(Shown, (std::vector<String>{EditorWindow3GUID, EditorWindow2GUID}));
  EXPECT_FALSE(W2->Visible());
  EXPECT_FALSE(W3->Visible());
  EXPECT_EQ(EditorGroups()->getFileGroupCount(), 3);
  EXPECT_EQ(EditorGroups()->getFileCount(), 6);
  EXPECT_FALSE(W1->PageControlW->getBackgroundLineVisible());
}

TEST_F(EditorGroupsTest, ShowingAndMergingFollowTheTable) {
  TyEditorToolWindow* W1 = Make(1);
  TyEditorToolWindow* W2 = Make(2, false);
  TyEditorToolWindow* W3 = Make(3, false);
  AddTexts(W1, 1);
  const Ref<CyKOLVO> G = EditorGroups();
  G->ChangeVisibleFileGroups(3);
  EXPECT_EQ(Shown, (std::vector<String>{EditorWindow2GUID, EditorWindow3GUID}));
  EXPECT_EQ(G->getVisibleFileGroupCount(), 3);
  EXPECT_TRUE(W1->PageControlW->getBackgroundLineVisible());
  AddTexts(W3, 2);
  Shown.clear();
  // Three to two: group 3 merges into group 2 and its window hides.
  G->ChangeVisibleFileGroups(2);
  EXPECT_EQ(Shown, (std::vector<String>{EditorWindow3GUID}));
  EXPECT_EQ(W2->PageControlW->getPageCount(), 2);
  EXPECT_EQ(W1->PageControlW->getPageCount(), 1);
  Shown.clear();
  G->ChangeVisibleFileGroups(2);
  EXPECT_TRUE(Shown.empty());
  EXPECT_THROW(G->ChangeVisibleFileGroups(0), EAssertionFailed);
}

TEST_F(EditorGroupsTest, ActiveGroupChangeTellsTheSynchronisation) {
  TyEditorToolWindow* W1 = Make(1);
  TyEditorToolWindow* W2 = Make(2);
  AddTexts(W1, 1);
  const Ref<CyKOLVO> G = EditorGroups();
  Sync->Calls.clear();
  CommandLog().clear();
  // The same group: nothing happens.
  G->setActivePageControl(W1->PageControlW);
  EXPECT_TRUE(Sync->Calls.empty());
  // To a group without pages and back.
  const String GUID = W1->PageControlW->getPages(0)->getGUID();
  G->setActivePageControl(W2->PageControlW);
  EXPECT_EQ(Sync->Calls, (std::vector<String>{u"HideEditor " + GUID, u"ShowEditor "}));
  EXPECT_FALSE(W1->PageControlW->getActive());
  EXPECT_TRUE(W2->PageControlW->getActive());
  EXPECT_EQ(G->getActiveFile(), FileNil());
  Sync->Calls.clear();
  G->setActivePageControl(W1->PageControlW);
  EXPECT_EQ(Sync->Calls, (std::vector<String>{u"HideEditor ", u"ShowEditor " + GUID}));
  EXPECT_EQ(CommandLog(), (std::vector<std::string>{"CheckReload", "UpdateAfterActivation"}));
}

TEST_F(EditorGroupsTest, UnregisteringTheActiveGroupHandsOverToTheFirstLeft) {
  Make(1);
  TyEditorToolWindow* W2 = Make(2);
  TyEditorToolWindow* W3 = Make(3);
  const Ref<CyKOLVO> G = EditorGroups();
  G->setActivePageControl(W3->PageControlW);
  Windows.erase(Windows.begin() + 2);  // window 3 goes
  EXPECT_EQ(G->getActivePageControl(), Windows[0]->PageControlW);
  EXPECT_EQ(G->getPageControlCount(), 2);
  Windows.erase(Windows.begin());
  EXPECT_EQ(G->getActivePageControl(), W2->PageControlW);
  Windows.clear();
  EXPECT_EQ(G->getActivePageControl(), nullptr);
  EXPECT_EQ(G->getActiveFile(), FileNil());
  TPageControlW Stray(nullptr);
  EXPECT_THROW(G->UnregisterPageControl(&Stray), EAssertionFailed);
}

TEST_F(EditorGroupsTest, PageNumbersOutsideTheCountDoNothing) {
  TyEditorToolWindow* W1 = Make(1);
  TyEditorToolWindow* W2 = Make(2);
  AddTexts(W1, 1);
  AddTexts(W2, 2);
  const Ref<CyKOLVO> G = EditorGroups();
  // Loading into window 2 focused it, which made its group active.
  EXPECT_EQ(G->getActivePageControl(), W2->PageControlW);
  G->setActivePageControl(W1->PageControlW);
  ASSERT_EQ(G->getFileCount(), 3);
  for (Integer N : {-1, 0, 4, 100}) {
    G->ActivatePageControlForPage(N);
    G->ActivateAndFocusPage(N);
    EXPECT_EQ(G->getActivePageControl(), W1->PageControlW) << N;
  }
  G->ActivatePageControlForPage(2);
  EXPECT_EQ(G->getActivePageControl(), W2->PageControlW);
  W2->PageControlW->setActivePageIndex(0);
  G->ActivateAndFocusPage(3);
  EXPECT_EQ(W2->PageControlW->getActivePageIndex(), 1);
}

TEST_F(EditorGroupsTest, BracketsDoNotNest) {
  const Ref<CyKOLVO> G = EditorGroups();
  EXPECT_THROW(G->EndNoUpdate(), EAssertionFailed);
  G->BeginNoUpdate();
  EXPECT_THROW(G->BeginNoUpdate(), EAssertionFailed);
  // A rebuild inside the bracket is refused.
  G->Invalidate();
  EXPECT_THROW(G->getFileCount(), EAssertionFailed);
  G->EndNoUpdate();
  EXPECT_EQ(G->getFileCount(), 0);
}

TEST_F(EditorGroupsTest, URLsOfAGroupLeaveOutUntitledOnRequest) {
  TyEditorToolWindow* W1 = Make(1);
  AddTexts(W1, 2);
  const Ref<IyKOLVOFileGroup> Group = EditorGroups()->getFileGroups(0);
  EXPECT_EQ(Group->getURLs(false)->getCount(), 2);
  EXPECT_EQ(Group->getURLs(true)->getCount(), 0);
}

}  // namespace
