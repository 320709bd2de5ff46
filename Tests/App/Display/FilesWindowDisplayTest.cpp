// The Files tool window in the running program's main window, on the
// runner's X server and window manager
// (ProgramDisplayTest.cpp starts both), shown by the named command
// "ShowFilesWindow": a folder typed into its place box is listed, and a
// double click on a file there opens it as a tab; a folder of an SFTP
// server the test starts, typed with its password, is listed the same
// way, and the place kept in "Workspace.xml" has no password.
//
// Escape pressed in the Files window gives the keys back to the document,
// whether the window floats or is docked in the form.
//
// TAVRIX_APP_SCREENSHOTS=<folder> keeps the grabs (PPM) for a human to
// look at.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "App/Display/ProgramFixture.h"
#include "RemoteFS/Servers.h"
#include "Support/ProgramDriver.h"
#include "Support/XvfbServer.h"

namespace {

using namespace TavrixDisplay;
namespace fs = std::filesystem;

class FilesWindowDisplay : public TyProgramFixture {
 protected:
  xcb_window_t WindowTitled(const std::string& Title, std::chrono::milliseconds Limit = 90s) {
    return Screen->WaitWindow([&](const std::string& T) { return T == Title; }, Limit, [this] { return ChildEnded(); });
  }
  void ClickAt(xcb_window_t W, int X, int Y, const std::string& Count = "1") {
    Xdotool({"mousemove", "--window", std::to_string(W), std::to_string(X), std::to_string(Y)});
    Xdotool({"click", "--repeat", Count, "--delay", "80", "1"});
  }
  // Selects the tree's Index-th row below the root with the keyboard (the
  // tree focused by a click on its root row at RootY) and double-clicks it
  // where the selection shows; the editor form then titles the file.
  void DoubleClickRow(xcb_window_t Files, int RootY, int Index) {
    ClickAt(Files, 60, RootY);
    const TyGrab Before = SteadyFilesGrab(Files);
    for (int I = 0; I < Index; ++I) Xdotool({"key", "Down"});
    const TyGrab After = SteadyFilesGrab(Files);
    const auto [First, Last] = ChangedRows(Before, After);
    ASSERT_GE(First, 0) << "the selection did not move";
    // The selection left the root row (above) for the chosen row (below).
    const int RowHeight = std::max(8, (Last - First + 1) / (Index + 1));
    ClickAt(Files, 60, Last - RowHeight / 2, "2");
  }
  TyGrab SteadyFilesGrab(xcb_window_t W) { return SettledGrab(W); }
  // View > Files by the menu's keys in the form; the Files window, once
  // shown.
  xcb_window_t ShowFilesWindow(xcb_window_t Form) {
    MenuKeys(Form, "alt+v", {"f"});
    return WindowTitled("Files", 30s);
  }
  // Types Place into the Files window's place box and presses Enter.
  void ChoosePlace(xcb_window_t Files, const std::string& Place) {
    SteadyFilesGrab(Files);
    ClickAt(Files, 100, PlaceBoxY);
    Xdotool({"key", "ctrl+a"});
    Xdotool({"type", "--delay", "10", Place});
    Xdotool({"key", "Return"});
    std::this_thread::sleep_for(1s);
  }
  // The user's "Workspace.xml" as the program left it.
  std::string WorkspaceText() {
    for (const auto& E : fs::recursive_directory_iterator(Root / "config"))
      if (E.path().filename() == "Workspace.xml") return ReadFile(E.path());
    return "";
  }
  // The Files window's rows: the place box below the caption and the
  // toolbar, the tree's root row below it (96 DPI layout).
  static constexpr int PlaceBoxY = 68, RootRowY = 92;
};

TEST_F(FilesWindowDisplay, AFolderShowsInTheFilesWindowAndADoubleClickOpensAFile) {
  const fs::path A = WriteDocument("a.xml", "<a/>\n");
  const fs::path Tree = Root / "docs" / "tree";
  fs::create_directories(Tree / "sub");
  WriteDocument("tree/one.xml", "<one>listed</one>\n");
  WriteDocument("tree/two.xml", "<two/>\n");
  StartWith({A.string()});
  const xcb_window_t First = WindowWith("a.xml");
  ASSERT_NE(First, 0u) << "no form";
  const xcb_window_t Files = ShowFilesWindow(First);
  ASSERT_NE(Files, 0u) << "no Files window";
  Keep(SteadyFilesGrab(Files), "files-empty");
  ChoosePlace(Files, Tree.string() + "/");
  Keep(SteadyFilesGrab(Files), "files-folder");
  // Rows: the root, sub, one.xml, two.xml (folders first).
  DoubleClickRow(Files, RootRowY, 2);
  const xcb_window_t Form = WindowWith("one.xml", 30s);
  ASSERT_NE(Form, 0u) << "the double click opened nothing";
  Keep(SteadyGrab(Form), "files-opened");
  Screen->SendDeleteWindow(Form);
  EXPECT_EQ(WaitChild(60s), std::optional<int>(0));
  // The place is kept as the folder's path.
  const std::string Workspace = WorkspaceText();
  EXPECT_NE(Workspace.find("<folder>" + Tree.string() + "/</folder>"), std::string::npos) << Workspace;
}

// A folder named on the command line, relative to the start folder and
// without a final "/", opens in the Files window beside the file named
// with it; a double click on a file listed there opens it.
TEST_F(FilesWindowDisplay, AFolderOnTheCommandLineOpensInTheFilesWindow) {
  WriteDocument("a.xml", "<a/>\n");
  fs::create_directories(Root / "docs" / "tree" / "sub");
  WriteDocument("tree/one.xml", "<one>listed</one>\n");
  WriteDocument("tree/two.xml", "<two/>\n");
  Child = SpawnProgram({TAVRIX_PROGRAM, "a.xml", "tree"}, Environment(), Log.string(), (Root / "docs").string());
  ASSERT_GT(Child, 0);
  ASSERT_NE(WindowWith("a.xml"), 0u) << "no form";
  const xcb_window_t Files = WindowTitled("Files", 60s);
  ASSERT_NE(Files, 0u) << "the folder opened no Files window";
  Keep(SteadyFilesGrab(Files), "files-command-line");
  // Rows: the root, sub, one.xml, two.xml (folders first).
  DoubleClickRow(Files, RootRowY, 2);
  const xcb_window_t Form = WindowWith("one.xml", 30s);
  ASSERT_NE(Form, 0u) << "the folder's file did not open";
  Screen->SendDeleteWindow(Form);
  EXPECT_EQ(WaitChild(60s), std::optional<int>(0));
}

TEST_F(FilesWindowDisplay, AnSFTPFolderTypedIntoThePlaceBoxIsListed) {
  TyTempFolder Dir;
  servers::TyServer Sshd;
  int Port = 0;
  const std::string Skip = servers::StartSshd(Dir.String(), Sshd, Port);
  if (!Skip.empty()) GTEST_SKIP() << Skip;
  const servers::TyUser& User = servers::TestUser();
  const fs::path Folder = Dir.Path() / "root" / "remote";
  fs::create_directories(Folder);
  std::ofstream(Folder / "far.xml") << "<far>on the server</far>\n";
  chown(Folder.c_str(), static_cast<uid_t>(User.UID), static_cast<gid_t>(User.GID));
  // The program knows the server's host key.
  fs::create_directories(Root / "home" / ".ssh");
  fs::copy_file(Dir.Path() / "known_hosts", Root / "home" / ".ssh" / "known_hosts");

  const fs::path A = WriteDocument("a.xml", "<a/>\n");
  StartWith({A.string()});
  const xcb_window_t First = WindowWith("a.xml");
  ASSERT_NE(First, 0u) << "no form";
  const xcb_window_t Files = ShowFilesWindow(First);
  ASSERT_NE(Files, 0u) << "no Files window";
  ChoosePlace(Files, "sftp://" + User.Name + ":" + User.Password + "@127.0.0.1:" + std::to_string(Port) +
                         Folder.string() + "/");
  Keep(SteadyFilesGrab(Files), "files-sftp");
  // Rows: the root, far.xml.
  DoubleClickRow(Files, RootRowY, 1);
  const xcb_window_t Form = WindowWith("far.xml", 30s);
  ASSERT_NE(Form, 0u) << "the server's file did not open";
  Keep(SteadyGrab(Form), "files-sftp-opened");
  Screen->SendDeleteWindow(Form);
  EXPECT_EQ(WaitChild(60s), std::optional<int>(0));
  const std::string Workspace = WorkspaceText();
  EXPECT_NE(Workspace.find("sftp://" + User.Name + "@127.0.0.1:" + std::to_string(Port)), std::string::npos)
      << Workspace;
  EXPECT_EQ(Workspace.find(User.Password), std::string::npos) << Workspace;
}

// The command shows the Files window with the focus; a click into its
// tree (where it floats as a window of its own) keeps it there. A key typed
// then reaches the tool window, not the document; after Escape the keys
// reach the document again.
TEST_F(FilesWindowDisplay, EscapeInTheFilesWindowGivesTheKeysBackToTheDocument) {
  const fs::path A = WriteDocument("a.xml", "<a></a>\n");
  StartWith({A.string()});
  const xcb_window_t Form = WindowWith("a.xml");
  ASSERT_NE(Form, 0u) << "no form";
  SteadyGrab(Form);
  Focus(Form);
  Xdotool({"key", "ctrl+Home"});
  // View > Files by its shortcut.
  Focus(Form);
  Xdotool({"key", "ctrl+alt+f"});
  // Floating: a window titled "Files"; docked: inside the form.
  const xcb_window_t Files = WindowTitled("Files", 10s);
  if (Files != 0) {
    SteadyFilesGrab(Files);
    ClickAt(Files, 60, RootRowY + 120);
  } else {
    std::this_thread::sleep_for(1s);
  }
  Keep(Screen->Grab(Screen->Root()), "files-escape-before");
  Xdotool({"type", "--delay", "40", "q"});
  Xdotool({"key", "Escape"});
  std::this_thread::sleep_for(300ms);
  Xdotool({"type", "--delay", "40", "zw"});
  Xdotool({"key", "ctrl+s"});
  const auto End = TyClock::now() + 15s;
  while (ReadFile(A) == "<a></a>\n" && TyClock::now() < End) std::this_thread::sleep_for(50ms);
  Keep(Screen->Grab(Screen->Root()), "files-escape-after");
  EXPECT_EQ(ReadFile(A), "zw<a></a>\n") << "the letters typed after Escape did not reach the document alone";
  Screen->SendDeleteWindow(Form);
  EXPECT_EQ(WaitChild(60s), std::optional<int>(0));
}

}  // namespace
