// The file list on a real X server with a window manager, over a real
// temporary folder: keys select, a header click sorts, a typed label edit
// renames the file on disk, and a file that another process creates in the
// folder appears (folder watcher, notifier, listeners); a press on a file
// of the folder tree and a move past the drag threshold drag the file's URL
// (the platform's drag loop replaced by the test's). Screenshots in the
// light and the dark look are kept (FileViewsDisplay-*.ppm in the working
// folder) for people to look at.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include "Coloring/ColoringManager_y.h"
#include "Coloring/LookOnlyColoring.h"
#include "Controls/ClipData_y.h"
#include "Controls/Form_y.h"
#include "Dialogs/FileDragLoop.h"
#include "Dialogs/FileSystemListExplorer_y.h"
#include "Dialogs/FileSystemTreeView_y.h"
#include "DisplayInput.h"
#include "DisplayServer.h"
#include "Drawing/ThemePalette_y.h"
#include "IO/PathSyntax_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/WindowInternal_y.h"
#include "System/MainThreadDispatcher_y.h"
#include "System/Utf_y.h"

namespace {

bool FileViewsLoopFor(const std::function<bool()>& Done, int Seconds = 10) {
  const auto End = std::chrono::steady_clock::now() + std::chrono::seconds(Seconds);
  while (!Done()) {
    if (std::chrono::steady_clock::now() > End) return false;
    ProcessMessages();
    DrainMainThreadQueue();
    usleep(2000);
  }
  return true;
}

bool FileViewsExists(const std::string& Path) {
  struct stat St;
  return ::stat(Path.c_str(), &St) == 0;
}

class FileViewsDisplay : public TyWindowManagerSuite<FileViewsDisplay> {
 protected:
  void SetUp() override {
    if (DisplayName().empty()) GTEST_SKIP() << "no Xvfb";
    if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "no xdotool";
    char Temp[] = "/tmp/tavrix-views-XXXXXX";
    ASSERT_NE(::mkdtemp(Temp), nullptr);
    Folder = Temp;
    ::mkdir((Folder + "/schemas").c_str(), 0700);
    for (const char* N : {"delta.xml", "alpha.xsd", "charlie.json", "bravo.dtd"})
      std::ofstream(Folder + "/" + N) << std::string(N[0] == 'd' ? 3000 : 10, 'x');
    Saved = GetColoringManager();
    Look = New<TyLookOnlyColoringManager>();
    SetColoringManager(Look);
    SetEditorColoringSource(New<TyLookOnlyEditorColoringSource>(Look));
    ResetEditorColoring();
    ReleaseThemeRenderer();
    Form = std::make_unique<TyForm>(nullptr);
    Form->SetBorderStyle(bsNoneForm);
    Form->SetBounds(100, 80, 640, 300);
    List = new TyFileSystemListExplorer(Form.get());
    List->SetParent(Form.get());
    List->SetBounds(0, 0, 640, 300);
    ASSERT_TRUE(ShowAndActivate(*Form, FileViewsLoopFor));
    List->Open(CyPathSyntax::ToURLSyntax(UTF8ToCharStrict(Folder + "/")));
    List->getListExplorer()->getListViewExtra()->SetFocus();
  }
  void TearDown() override {
    Form.reset();
    DrainMainThreadQueue();
    if (Look) {
      SetColoringManager(Saved);
      ResetEditorColoring();
      ReleaseThemeRenderer();
      SetThemeDarkMode(false);
    }
    if (!Folder.empty()) std::system(("rm -rf '" + Folder + "'").c_str());
  }
  TListViewExtra* X() { return List->getListExplorer()->getListViewExtra(); }
  std::vector<std::string> MoveTo(TWinControl* C, Integer XPos, Integer YPos) {
    const TPoint P = C->ClientToScreen(TPoint{XPos, YPos});
    return {"mousemove", "--sync", std::to_string(P.X), std::to_string(P.Y)};
  }
  std::string Names() {
    std::string S;
    for (Integer I = 0; I < List->getCount(); ++I)
      S += (S.empty() ? "" : ",") + CharToUTF8Lenient(List->getItems(I)->getCaptionW(0));
    return S;
  }
  std::string Selected() {
    std::string S;
    for (Integer I = 0; I < List->getSelectedCount(); ++I)
      S += (S.empty() ? "" : ",") +
           CharToUTF8Lenient(List->getSelected(I)->getFileSystemNode()->getDisplayName_OUTPUT());
    return S;
  }
  void SwitchLook(bool Dark) {
    Look->Dark = Dark;
    SetThemeDarkMode(Dark);
    GetThemeRenderer()->UpdateDarkMode();
    ResetEditorColoring();
    List->getListExplorer()->Perform(WM_THEMECHANGED, 0, 0);
    X()->Invalidate();
    FileViewsLoopFor([] { return false; }, 1);
  }
  std::string Folder;
  Ref<IyColoringManager> Saved;
  Ref<TyLookOnlyColoringManager> Look;
  std::unique_ptr<TyForm> Form;
  TyFileSystemListExplorer* List = nullptr;
};

TEST_F(FileViewsDisplay, KeysSortRenameAndAFileOfAnotherProcessAppears) {
  EXPECT_EQ(Names(), "schemas,alpha.xsd,bravo.dtd,charlie.json,delta.xml");
  // Keys: Home, then Down twice.
  TyInputScript Keys({{"key", "Home"}, {"key", "Down"}, {"key", "Down"}});
  ASSERT_TRUE(FileViewsLoopFor([&] { return Keys.Done(); }));
  FileViewsLoopFor([] { return false; }, 1);
  EXPECT_EQ(Keys.Failures(), 0);
  EXPECT_EQ(Selected(), "bravo.dtd");
  // A click on the Name header sorts down (the list came sorted up):
  // files first, the folder last.
  TyInputScript Header({MoveTo(X(), 40, X()->Header().Height() / 2), {"click", "1"}});
  ASSERT_TRUE(FileViewsLoopFor([&] { return Header.Done() && List->getListExplorer()->getSortedColumn() == -1; }));
  EXPECT_EQ(Names(), "delta.xml,charlie.json,bravo.dtd,alpha.xsd,schemas");
  // F2, typed text and Enter rename the selected file on disk.
  TyInputScript Rename({{"key", "F2"}, {"key", "ctrl+a"}, {"type", "echo.xml"}, {"key", "Return"}});
  ASSERT_TRUE(FileViewsLoopFor([&] { return Rename.Done() && FileViewsExists(Folder + "/echo.xml"); }))
      << "the label edit did not rename the file";
  EXPECT_FALSE(FileViewsExists(Folder + "/bravo.dtd"));
  ASSERT_TRUE(FileViewsLoopFor([&] { return Names().find("echo.xml") != std::string::npos; }));
  // Another process writes a file into the folder.
  ASSERT_EQ(std::system(("/bin/sh -c 'echo made > \"" + Folder + "/from-other.txt\"'").c_str()), 0);
  ASSERT_TRUE(FileViewsLoopFor([&] { return Names().find("from-other.txt") != std::string::npos; }, 15)) << Names();
  EXPECT_EQ(List->getCount(), 6);
  for (bool Dark : {false, true}) {
    SwitchLook(Dark);
    SaveScreen(std::string("FileViewsDisplay-") + (Dark ? "dark" : "light") + ".ppm");
  }
}

TEST_F(FileViewsDisplay, APressAndAMoveOnTheFolderTreeDragTheFile) {
  List->SetBounds(320, 0, 320, 300);
  auto* Tree = new TyFileSystemTreeView(Form.get());
  Tree->SetParent(Form.get());
  Tree->SetBounds(0, 0, 320, 300);
  Tree->Open(CyPathSyntax::ToURLSyntax(UTF8ToCharStrict(Folder + "/")));
  TTreeViewExtra* T = Tree->getTreeView()->getTreeViewExtra();
  TTreeNode* Delta = nullptr;
  for (Ref<IyTreeNode> C = Tree->getTreeView()->getRootNode()->getFirstChild(); C; C = C->getNextSibling())
    if (C->getCaptionW() == u"delta.xml") Delta = C->getTreeNode();
  ASSERT_NE(Delta, nullptr);
  TyFileDragLoop Loop;
  FileViewsLoopFor([] { return false; }, 1);
  const TRect R = T->TextCell(Delta);
  const Integer Y = (R.Top + R.Bottom) / 2;
  TyInputScript Drag({MoveTo(T, R.Left + 4, Y),
                      {"mousedown", "1"},
                      MoveTo(T, R.Left + 10, Y + 2),
                      MoveTo(T, R.Left + 30, Y + 6),
                      {"mouseup", "1"}});
  const bool Done = FileViewsLoopFor([&] { return Drag.Done() && !Loop.Dragged.empty(); });
  ASSERT_TRUE(Done) << "no drag started";
  EXPECT_EQ(Drag.Failures(), 0);
  EXPECT_EQ(Loop.Dragged, std::vector<String>{CyPathSyntax::ToURLSyntax(UTF8ToCharStrict(Folder + "/delta.xml"))});
  EXPECT_FALSE(Tree->getIsPendingOLEActiveDragDrop());
  SaveScreen("FileViewsDisplay-tree.ppm");
}

}  // namespace
