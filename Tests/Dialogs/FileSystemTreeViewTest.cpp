// The folder tree on real temporary folders: lazy filling, captions of
// hidden and read-only entries, expanders with ShowFiles off, refills that
// keep the expansion of surviving folders, change notices, closing without
// a change event, deleting with and without the question, and the drag
// of the pressed entry.
#include <gtest/gtest.h>

#include "Controls/ClipData_y.h"
#include "Controls/FileSystemListeners_y.h"
#include "Controls/Form_y.h"
#include "Dialogs/FileDragLoop.h"
#include "Dialogs/FileSystemTreeView_y.h"
#include "IO/FileSystemNotifier_y.h"
#include "IO/FileSystems/LocalFixture.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Input_y.h"
#include "Platform/Gui/TaskDialog_y.h"
#include "System/MainThreadDispatcher_y.h"

namespace {

class FolderTree : public LocalTree {
 protected:
  void SetUp() override {
    LocalTree::SetUp();
    GetFileSystemNotifier()->TakeNotices();
    Form.SetBounds(40, 40, 400, 500);
    T = new TyFileSystemTreeView(&Form);
    T->SetParent(&Form);
    T->SetBounds(0, 0, 380, 480);
    Form.Show();
    ::mkdir(P("b").c_str(), 0700);
    ::mkdir(P("b/deep").c_str(), 0700);
    ::mkdir(P("a").c_str(), 0700);
    ::mkdir(P("empty").c_str(), 0700);
    WriteBytes(P("a/one.txt"), "1");
    WriteBytes(P("z.txt"), "z");
  }
  void TearDown() override {
    SetTaskDialogAnswerer(nullptr);
    delete T;
    T = nullptr;
    DrainMainThreadQueue();
    GetFileSystemNotifier()->TakeNotices();
    LocalTree::TearDown();
  }
  Ref<IyTreeNode> Child(const Ref<IyTreeNode>& Parent, const std::string& Caption) {
    for (Ref<IyTreeNode> C = Parent->getFirstChild(); C; C = C->getNextSibling())
      if (CharToUTF8Lenient(C->getCaptionW()) == Caption) return C;
    return nullptr;
  }
  std::string Children(const Ref<IyTreeNode>& Parent) {
    std::string S;
    for (Ref<IyTreeNode> C = Parent->getFirstChild(); C; C = C->getNextSibling())
      S += (S.empty() ? "" : ",") + CharToUTF8Lenient(C->getCaptionW());
    return S;
  }
  Ref<IyTreeNode> RootNode() { return T->getTreeView()->getRootNode(); }
  void SelectOnly(const Ref<IyTreeNode>& Node) {
    T->getTreeView()->getTreeViewExtra()->ClearSelection();
    T->getTreeView()->Select(Node->getTreeNode());
  }
  TyForm Form{nullptr};
  TyFileSystemTreeView* T = nullptr;
};

TEST_F(FolderTree, OpensTheRootExpandedFoldersFirstAndFillsOnExpansion) {
  int Opened = 0;
  T->OnOpened = [&](TyFileSystemTreeView*) { ++Opened; };
  T->Open(FolderURL(Root)->getToStr());
  EXPECT_EQ(Opened, 1);
  ASSERT_TRUE(T->getIsOpen());
  EXPECT_TRUE(RootNode()->getExpanded());
  EXPECT_EQ(Children(RootNode()), "a,b,empty,z.txt");
  const Ref<IyTreeNode> A = Child(RootNode(), "a");
  EXPECT_TRUE(A->getHasChildren());
  EXPECT_EQ(A->getChildCount(), 0) << "read only when expanded";
  T->Expand(A->getTreeNode());
  EXPECT_EQ(Children(A), "one.txt");
  // Collapsing drops the children and keeps the expander.
  T->Collapse(A->getTreeNode());
  EXPECT_EQ(A->getChildCount(), 0);
  EXPECT_TRUE(A->getHasChildren());
  // The entry's identity is its URL.
  EXPECT_EQ(T->getFSTreeNode(Child(RootNode(), "z.txt")->getTreeNode())->getFileSystemID()->getURL()->getToStr(),
            FileURL(P("z.txt"))->getToStr());
  EXPECT_TRUE(T->getRootNode()->getIsRoot());
}

TEST_F(FolderTree, WithoutFilesAFolderOfFilesLosesItsExpanderWhenOpened) {
  T->setShowFiles(false);
  T->Open(FolderURL(Root)->getToStr());
  EXPECT_EQ(Children(RootNode()), "a,b,empty");
  const Ref<IyTreeNode> A = Child(RootNode(), "a");
  EXPECT_TRUE(A->getHasChildren()) << "a folder shows an expander until read";
  T->Expand(A->getTreeNode());
  EXPECT_EQ(A->getChildCount(), 0);
  EXPECT_FALSE(A->getHasChildren());
}

TEST_F(FolderTree, ANoticeRefillsKeepingTheExpansionOfSurvivingFolders) {
  T->Open(FolderURL(Root)->getToStr());
  const Ref<IyTreeNode> B = Child(RootNode(), "b");
  T->Expand(B->getTreeNode());
  ASSERT_EQ(Children(B), "deep");
  int Synced = 0, Changed = 0;
  T->OnSynced = [&](TyFileSystemTreeView*) { ++Synced; };
  T->OnChange = [&](TyFileSystemTreeView*) { ++Changed; };
  RemoveTreeForTest(P("a"));
  WriteBytes(P("new.txt"), "n");
  // A notice already told (wParam 1) changes nothing.
  const Ref<IyURL> URL = FolderURL(Root);
  T->Perform(WM_FILESYSTEMCHANGE, 1, reinterpret_cast<LPARAM>(URL.get()));
  EXPECT_EQ(Children(RootNode()), "a,b,empty,z.txt");
  // A folder that is not shown: nothing, no OnSynced.
  const Ref<IyURL> Elsewhere = FolderURL(MakeTemporaryFolder("/tmp"));
  T->Perform(WM_FILESYSTEMCHANGE, 0, reinterpret_cast<LPARAM>(Elsewhere.get()));
  EXPECT_EQ(Synced, 0);
  T->Perform(WM_FILESYSTEMCHANGE, 0, reinterpret_cast<LPARAM>(URL.get()));
  EXPECT_EQ(Synced, 1);
  EXPECT_EQ(Children(RootNode()), "b,empty,new.txt,z.txt");
  const Ref<IyTreeNode> B2 = Child(RootNode(), "b");
  EXPECT_TRUE(B2->getExpanded()) << "a surviving folder stays expanded";
  EXPECT_EQ(Children(B2), "deep");
  // Closing reports no selection change.
  SelectOnly(B2);
  Changed = 0;
  T->Close();
  EXPECT_FALSE(T->getIsOpen());
  EXPECT_EQ(Changed, 0);
}

TEST_F(FolderTree, DeletingAnEmptyFolderAsksAFullOneRaises) {
  T->Open(FolderURL(Root)->getToStr());
  int Boxes = 0;
  SetTaskDialogAnswerer([&](const TyTaskDialogConfig&) {
    ++Boxes;
    return Integer(6);
  });
  SelectOnly(Child(RootNode(), "empty"));
  EXPECT_TRUE(T->CanDeleteSelectedFolder());
  EXPECT_TRUE(T->CanRenameSelectedFolder());
  EXPECT_TRUE(T->CanCreateFile());
  T->DeleteSelectedFolder();
  EXPECT_EQ(Boxes, 1);
  EXPECT_FALSE(Exists(P("empty")));
  DrainMainThreadQueue();
  EXPECT_EQ(Children(RootNode()), "a,b,z.txt") << "the registry's notice refilled the root";
  Boxes = 0;
  SelectOnly(Child(RootNode(), "b"));
  const QuillException E = Raised([&] { T->DeleteSelectedFolder(); });
  EXPECT_EQ(Boxes, 0);
  EXPECT_EQ(E.MessageW(), u"b\r\n\r\nCannot delete the folder.");
  EXPECT_EQ(E.FirstMessageW(), u"Folder is not empty.");
  EXPECT_TRUE(Exists(P("b/deep")));
  // The root is no folder to rename or delete.
  SelectOnly(RootNode());
  EXPECT_FALSE(T->CanRenameSelectedFolder());
  EXPECT_FALSE(T->CanDeleteSelectedFolder());
}

TEST_F(FolderTree, ReadOnlyEntriesAreMarkedAndCannotBeRenamed) {
  ::chmod(P("z.txt").c_str(), 0444);
  T->Open(FolderURL(Root)->getToStr());
  const Ref<IyTreeNode> Z = Child(RootNode(), "z.txt (READ-ONLY)");
  ASSERT_TRUE(Z) << Children(RootNode());
  SelectOnly(Z);
  EXPECT_FALSE(T->CanRenameSelectedFile());
  EXPECT_TRUE(T->CanDeleteSelectedFile());
}

// A left press on a file's row selects it and makes its drag pending; a
// move past the threshold runs the drag with the file's URL. A press on a
// folder (no file to carry) or on an expand button starts nothing, and a
// release before the threshold ends the pending drag.
TEST_F(FolderTree, APressedFileDragsItsURLPastTheThreshold) {
  T->Open(FolderURL(Root)->getToStr());
  TTreeViewExtra* X = T->getTreeView()->getTreeViewExtra();
  uint64_t Time = 1000000;  // presses far apart: none is a double click
  auto Mouse = [&](Integer Kind, Integer Button, TPoint P) { InjectMouse(X, Kind, Button, P, Time += 10000); };
  auto Middle = [](const TRect& R) { return TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; };
  TyFileDragLoop Loop;
  const Integer Past = DragThreshold() + 1;

  const TPoint File = Middle(X->TextCell(Child(RootNode(), "z.txt")->getTreeNode()));
  Mouse(0, 1, File);
  EXPECT_EQ(CharToUTF8Lenient(T->getFirstSelected()->getFileSystemNode()->getDisplayName_OUTPUT()), "z.txt");
  EXPECT_TRUE(T->getIsPendingOLEActiveDragDrop());
  Mouse(2, 0, TPoint{File.X + Past, File.Y});
  EXPECT_EQ(Loop.Drags, 1);
  EXPECT_EQ(Loop.Dragged, std::vector<String>{FileURL(P("z.txt"))->getToStr()});
  EXPECT_FALSE(T->getIsPendingOLEActiveDragDrop());
  EXPECT_EQ(GetCapture(), nullptr);
  Mouse(1, 1, TPoint{File.X + Past, File.Y});

  // A release before the threshold: no drag, nothing left pending.
  Mouse(0, 1, File);
  Mouse(1, 1, TPoint{File.X + 1, File.Y});
  EXPECT_FALSE(T->getIsPendingOLEActiveDragDrop());
  EXPECT_EQ(GetCapture(), nullptr);

  const Ref<IyTreeNode> A = Child(RootNode(), "a");
  for (const TPoint At : {Middle(X->TextCell(A->getTreeNode())), Middle(X->ButtonCell(A->getTreeNode()))}) {
    Mouse(0, 1, At);
    EXPECT_FALSE(T->getIsPendingOLEActiveDragDrop());
    Mouse(2, 0, TPoint{At.X + Past, At.Y});
    Mouse(1, 1, TPoint{At.X + Past, At.Y});
  }
  EXPECT_EQ(Loop.Drags, 1);
  EXPECT_TRUE(A->getExpanded()) << "the press on the button expanded the folder";
}

TEST(FolderTreeURLs, OnlyTheRootOfAWebServerCountsAsOne) {
  struct TyCase {
    const char16_t* URL;
    bool Root;
  };
  for (const TyCase& C : {TyCase{u"http://example.org/", true}, TyCase{u"https://example.org:8443/", true},
                          TyCase{u"http://example.org/a/", false}, TyCase{u"http://example.org/index.html", false},
                          TyCase{u"ftps://example.org/", false}, TyCase{u"file:///tmp/", false}})
    EXPECT_EQ(IsWebServerRootURL(New<CyURL>(C.URL)), C.Root) << CharToUTF8Lenient(C.URL);
}

}  // namespace
