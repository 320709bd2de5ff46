// The Archive tool window over real zip archives in a temporary folder: the
// archive's entries in the tree, the drop table (one zip archive, copied,
// replaces the one shown), a URL the registry refuses leaving the tree as
// it was, the commands enabled and shown by the selection, and the
// double-click handing the selected files (not folders) to the commands.
#include <gtest/gtest.h>

#include "Controls/Clipboard_y.h"
#include "Controls/DragDrop_y.h"
#include "RemoteFS/ZipFixture.h"
#include "ToolWindows/Files/ArchiveToolWindow_y.h"
#include "ToolWindows/TestFiles.h"
#include "Workbench/WindowManager_y.h"

namespace {

// Records what the window asks of the application commands.
class TyArchiveTestFiles final : public TxFilesNil {
 public:
  Ref<IxFile> getActive() override { return EditorGroups()->getActiveFile(); }
  bool OpenURLs(const TyArrayOfString& URLs) override {
    Opened.insert(Opened.end(), URLs.begin(), URLs.end());
    return true;
  }
  void ValidateURL(const Ref<IyURL>& URL) override { Validated.push_back(URL->getToStr()); }
  std::vector<String> Opened, Validated;
};

class ArchiveWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    StartWindowManager();
    SetFilesInstance(Files);
    WriteZip(Dir / "a.zip", {{"docs/", ""}, {"docs/x.xml", "<x/>"}, {"r.xml", "<r/>"}, {"s.xml", "<s/>"}});
    WriteZip(Dir / "b.zip", {{"other.xml", "<o/>"}});
    WriteBytes(Dir / "fake.zip", "<not-a-zip/>");
    WriteBytes(Dir / "plain.xml", "<p/>");
    W = MakeManagedWindow<TyArchiveToolWindow>();
    W->SetBounds(40, 40, 320, 420);
    W->ShowFloating();
  }
  void TearDown() override {
    W = nullptr;
    SetFilesInstance(nullptr);
    StopWindowManager();
  }
  Ref<IyTreeNode> Root() { return W->FilesTreeView->getTreeView()->getRootNode(); }
  std::string Children(const Ref<IyTreeNode>& Parent) {
    std::string S;
    for (Ref<IyTreeNode> C = Parent->getFirstChild(); C; C = C->getNextSibling())
      S += (S.empty() ? "" : ",") + CharToUTF8Lenient(C->getCaptionW());
    return S;
  }
  Ref<IyTreeNode> Child(const std::string& Caption) {
    for (Ref<IyTreeNode> C = Root()->getFirstChild(); C; C = C->getNextSibling())
      if (CharToUTF8Lenient(C->getCaptionW()) == Caption) return C;
    return nullptr;
  }
  void Select(std::initializer_list<const char*> Captions) {
    W->FilesTreeView->getTreeView()->getTreeViewExtra()->ClearSelection();
    for (const char* C : Captions) W->FilesTreeView->getTreeView()->Select(Child(C)->getTreeNode());
  }
  bool DragOver(TyDragDropActionType Action, const TyArrayOfString& URLs) {
    const Ref<CyDragOverURLsEvent> Event = New<CyDragOverURLsEvent>(Action, 5, 5, URLs);
    bool Accept = true;
    W->FilesTreeViewDragDropEvent(W->FilesTreeView, Event.get(), Accept);
    return Accept;
  }
  String URLOf(const char* Name) { return FileURLOf(Dir / Name); }

  TyTempFolder Dir;
  Ref<TyArchiveTestFiles> Files = New<TyArchiveTestFiles>();
  std::shared_ptr<TyArchiveToolWindow> W;
};

TEST_F(ArchiveWindow, IsTheProcessWideInstanceWhileItExists) {
  EXPECT_EQ(ArchiveToolWindowInstance(), W.get());
  EXPECT_EQ(W->Caption(), u"Archive");
  W = nullptr;
  EXPECT_EQ(ArchiveToolWindowInstance(), nullptr);
}

TEST_F(ArchiveWindow, OpenArchiveShowsTheEntriesAndADropReplacesTheArchive) {
  W->OpenArchive(URLOf("a.zip"));
  ASSERT_TRUE(W->FilesTreeView->getIsOpen());
  EXPECT_EQ(W->FilesTreeView->getRootNode()->getFileSystemID()->getURL()->getToStr(), u"zip:" + URLOf("a.zip") + u"/");
  EXPECT_EQ(Children(Root()), "docs,r.xml,s.xml");

  // The drop table: only a copy of exactly one zip archive is accepted.
  struct Case {
    TyDragDropActionType Action;
    TyArrayOfString URLs;
    bool Accept;
  };
  const Case Cases[] = {
      {daCopy, {URLOf("b.zip")}, true},
      {daMove, {URLOf("b.zip")}, false},
      {daCopy, {URLOf("a.zip"), URLOf("b.zip")}, false},
      {daCopy, {URLOf("plain.xml")}, false},
      {daCopy, {URLOf("fake.zip")}, false},
      {daCopy, {}, false},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.URLs.empty() ? std::string("none") : CharToUTF8Lenient(C.URLs.back()));
    EXPECT_EQ(DragOver(C.Action, C.URLs), C.Accept);
  }
  // Other events leave the answer as it was.
  bool Accept = true;
  W->FilesTreeViewDragDropEvent(W->FilesTreeView, New<CyDragLeaveURLsEvent>().get(), Accept);
  EXPECT_TRUE(Accept);

  W->FilesTreeViewDragDropEvent(W->FilesTreeView,
                                New<CyDropURLsEvent>(daCopy, 5, 5, TyArrayOfString{URLOf("b.zip")}).get(), Accept);
  EXPECT_EQ(Children(Root()), "other.xml");
}

TEST_F(ArchiveWindow, AnArchiveThatCannotBeOpenedRaisesAndLeavesTheTree) {
  W->OpenArchive(URLOf("a.zip"));
  // A protocol no file system serves: the registry has no identity.
  EXPECT_ANY_THROW(W->OpenArchive(u"nosuch://host/a.zip"));
  EXPECT_EQ(Children(Root()), "docs,r.xml,s.xml");
}

TEST_F(ArchiveWindow, CommandsAreEnabledAndShownByTheSelection) {
  W->OpenArchive(URLOf("a.zip"));
  TActionW* const Actions[] = {W->CreateFileAction,    W->CreateFolderAction, W->DeleteFileAction,
                               W->DeleteFolderAction,  W->RenameFileAction,   W->RenameFolderAction,
                               W->RefreshFolderAction, W->ValidateFileAction, W->ValidateFolderAction,
                               W->CopyPathAction,      W->CopyURLAction};
  auto Shown = [&] {
    std::string S;
    for (TActionW* A : Actions) {
      A->Update();
      EXPECT_EQ(A->Visible(), A->Enabled()) << CharToUTF8Lenient(A->Name);
      if (A->Enabled()) S += (S.empty() ? "" : ",") + CharToUTF8Lenient(A->Name);
    }
    return S;
  };
  // One file, one folder; two items leave the one-item commands hidden.
  Select({"r.xml"});
  EXPECT_EQ(Shown(), "DeleteFileAction,RenameFileAction,ValidateFileAction,CopyURLAction");
  Select({"docs"});
  EXPECT_EQ(Shown(),
            "CreateFileAction,CreateFolderAction,DeleteFolderAction,RenameFolderAction,ValidateFolderAction,"
            "CopyURLAction");
  // Refresh: an expanded folder, and the tree focused.
  W->FilesTreeView->Expand(Child("docs")->getTreeNode());
  W->RefreshFolderAction->Update();
  EXPECT_FALSE(W->RefreshFolderAction->Visible());
  W->FilesTreeView->getTreeView()->SetFocus();
  W->RefreshFolderAction->Update();
  EXPECT_EQ(W->RefreshFolderAction->Visible(), W->FilesTreeView->getTreeView()->Focused());
  EXPECT_TRUE(W->RefreshFolderAction->Visible());
  Select({"r.xml", "s.xml"});
  EXPECT_EQ(Shown(), "");
  // The one-item commands act on the item's URL.
  Select({"r.xml"});
  Shown();
  W->ValidateFileAction->Execute();
  W->CopyURLAction->Execute();
  const String Entry = u"zip:" + URLOf("a.zip") + u"/r.xml";
  EXPECT_EQ(Files->Validated, std::vector<String>{Entry});
  EXPECT_EQ(ClipboardPasteText(), Entry);
}

// F5 in the tree reads the expanded folder again from the archive.
TEST_F(ArchiveWindow, F5ReadsTheExpandedFolderAgain) {
  W->OpenArchive(URLOf("a.zip"));
  Select({"docs"});
  W->FilesTreeView->Expand(Child("docs")->getTreeNode());
  W->FilesTreeView->getTreeView()->SetFocus();
  ASSERT_EQ(Children(Child("docs")), "x.xml");
  WriteZip(Dir / "a.zip",
           {{"docs/", ""}, {"docs/x.xml", "<x/>"}, {"docs/y.xml", "<y/>"}, {"r.xml", "<r/>"}, {"s.xml", "<s/>"}});
  EXPECT_TRUE(DispatchShortCut(VK_F1 + 4, 0));  // F5
  EXPECT_EQ(Children(Child("docs")), "x.xml,y.xml");
}

TEST_F(ArchiveWindow, ADoubleClickHandsTheSelectedFilesToTheCommandsAndSkipsFolders) {
  W->OpenArchive(URLOf("a.zip"));
  Select({"docs", "r.xml", "s.xml"});
  W->FilesTreeViewLeftButtonDoubleClick();
  const String Base = u"zip:" + URLOf("a.zip") + u"/";
  EXPECT_EQ(Files->Opened, (std::vector<String>{Base + u"r.xml", Base + u"s.xml"}));
  // Only folders: nothing to open.
  Files->Opened.clear();
  Select({"docs"});
  W->FilesTreeViewLeftButtonDoubleClick();
  EXPECT_TRUE(Files->Opened.empty());
}

}  // namespace
