// The servers list in the running program (the runner's Xvfb and window
// manager, ProgramDisplayTest.cpp), against the tests' WebDAV server on
// 127.0.0.1 (plain HTTP, no logon): a server added in Manage Servers or
// with the Files window's Add Server is browsed in File > Open from Server
// in the same run, after that dialog had been opened once before the
// server was added (the kept dialog's list was stale: "Unknown server.");
// the entry's folder is the web server's root, which lists that folder
// and opens a file from it.
//
// TAVRIX_APP_SCREENSHOTS=<folder> keeps the grabs (PPM) for a human to
// look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "App/Display/ProgramFixture.h"
#include "RemoteFS/Servers.h"
#include "Support/ProgramDriver.h"
#include "Support/XvfbServer.h"

namespace {

using namespace TavrixDisplay;
namespace fs = std::filesystem;

class ServersListDisplay : public TyProgramFixture {
 protected:
  void SetUp() override {
    TyProgramFixture::SetUp();
    if (IsSkipped()) return;
    const std::string Skip = servers::StartWebDAV(Dir.String(), Dav, Port, TLSPort);
    if (!Skip.empty()) GTEST_SKIP() << Skip;
    std::ofstream(Dir.Path() / "root" / "served.xml", std::ios::binary) << "<served>from the server</served>\n";
  }
  std::string RootURL() const { return "http://127.0.0.1:" + std::to_string(Port) + "/"; }
  xcb_window_t Titled(const std::string& Title, std::chrono::milliseconds Limit = 30s) {
    return Screen->WaitWindow([&](const std::string& T) { return T == Title; }, Limit, [this] { return ChildEnded(); });
  }
  void Key(const std::string& Keys) {
    Xdotool({"key", "--delay", "60", Keys});
    std::this_thread::sleep_for(300ms);
  }
  void Type(const std::string& Text) { Xdotool({"type", "--delay", "20", Text}); }
  void ClickAt(xcb_window_t W, int X, int Y) {
    Xdotool({"mousemove", "--window", std::to_string(W), std::to_string(X), std::to_string(Y)});
    Xdotool({"click", "1"});
  }
  // File > Open from Server (the menu's keys: Alt+F, then its item's
  // letter, which Reload shares, and Enter); the dialog once shown.
  xcb_window_t OpenFromServer(xcb_window_t Form) {
    Focus(Form);
    Key("alt+f");
    Key("e");
    Key("Return");
    return Titled("Open File");
  }
  // A box of the program (a message), if one shows within the time.
  xcb_window_t BoxWithin(std::chrono::milliseconds Limit) {
    return Screen->WaitWindow([](const std::string& T) { return T == " Tavrix" || T == "Tavrix"; }, Limit,
                              [this] { return ChildEnded(); });
  }
  // Chooses Server by name in the open dialog's servers box (its edit at
  // the top of the dialog), then types the file's name into the name box
  // (its place measured in the dialog: 120, 404 and 24 high) and opens it.
  void BrowseAndOpen(xcb_window_t Dialog, const std::string& Server, const std::string& File, const std::string& Shot) {
    SettledGrab(Dialog);
    Keep(Screen->Grab(Screen->Root()), Shot + "-root");
    ClickAt(Dialog, 150, 38);
    Key("ctrl+a");
    Type(Server);
    Key("Return");
    std::this_thread::sleep_for(1s);
    Keep(SettledGrab(Dialog), Shot);
    const xcb_window_t Said = BoxWithin(2s);
    if (Said != 0) {
      Keep(Screen->Grab(Screen->Root()), Shot + "-box");
      FAIL() << "choosing \"" << Server << "\" showed a message box";
    }
    ClickAt(Dialog, 200, 416);
    Key("ctrl+a");
    Type(File);
    Key("Return");
  }
  // Whether the user's servers list names Name, within five seconds (the
  // list is saved once its dialog has gone).
  bool Stored(const std::string& Name) {
    const fs::path List = Root / "config" / "Tavrix 22" / "Settings" / "Servers.xml";
    const auto End = TyClock::now() + 5s;
    while (ReadFile(List).find("<name>" + Name + "</name>") == std::string::npos) {
      if (TyClock::now() > End) return false;
      std::this_thread::sleep_for(50ms);
    }
    return true;
  }
  // The program on a local document, with File > Open from Server opened
  // and closed once: the dialog is made (and kept) before the server exists.
  xcb_window_t StartWithTheDialogMade() {
    const fs::path File = WriteDocument("local.xml", "<local/>\n");
    Start(File);
    const xcb_window_t Form = DocumentWindow(File);
    if (Form == 0) return 0;
    SteadyGrab(Form);
    const xcb_window_t First = OpenFromServer(Form);
    EXPECT_NE(First, 0u) << "File > Open from Server opened no dialog";
    if (First == 0) return 0;
    Focus(First);
    Key("Escape");
    WaitGone(First, 5s);
    return Form;
  }
  // Runs the named command through Ctrl+Shift+P; the window it shows.
  // Runs a command the way a user does: the keys after Focus (a menu's Alt
  // key and the item's letters, or the shortcut); answers the window titled
  // Shows that comes up (focused), or 0.
  xcb_window_t RunKeys(xcb_window_t Form, const std::string& Menu, const std::vector<std::string>& Keys,
                       const std::string& Shows) {
    if (Menu.empty()) {
      Focus(Form);
      for (const std::string& K : Keys) Key(K);
    } else {
      MenuKeys(Form, Menu, Keys);
    }
    const xcb_window_t Shown = Titled(Shows);
    if (Shown != 0) Focus(Shown);
    return Shown;
  }
  // Types the server "Dav" (the name's edit focused) and the server's root
  // folder into a server dialog and confirms it with Enter.
  void TypeServer(xcb_window_t Dialog, const std::string& Shot) {
    Type("Dav");
    Key("Tab");
    Type(RootURL());
    Keep(SettledGrab(Dialog), Shot);
    Key("Return");
    WaitGone(Dialog, 5s);
    ASSERT_TRUE(Stored("Dav")) << "the new server was not stored";
  }
  // "Dav" chosen in File > Open from Server lists its folder and opens its
  // file.
  void BrowseTheServer(xcb_window_t Form, const std::string& Shot) {
    const xcb_window_t Again = OpenFromServer(Form);
    ASSERT_NE(Again, 0u);
    ASSERT_NO_FATAL_FAILURE(BrowseAndOpen(Again, "Dav", "served.xml", Shot + "-browse"));
    const xcb_window_t Opened = WindowWith("served.xml", 30s);
    ASSERT_NE(Opened, 0u) << "the new server's file did not open";
    Keep(SteadyGrab(Opened), Shot + "-opened");
  }
  TyTempFolder Dir;
  servers::TyServer Dav;
  int Port = 0, TLSPort = 0;
};

TEST_F(ServersListDisplay, AServerAddedInManageServersIsBrowsedInTheSameRun) {
  const xcb_window_t Form = StartWithTheDialogMade();
  ASSERT_NE(Form, 0u);
  // Manage Servers: New, its name typed in the list, Tab to the folder.
  const xcb_window_t Manage = RunKeys(Form, "alt+n", {"e"}, "Manage Servers");  // Preferences > Servers...
  ASSERT_NE(Manage, 0u) << "no Manage Servers dialog";
  Key("alt+n");
  ASSERT_NO_FATAL_FAILURE(TypeServer(Manage, "servers-added"));
  BrowseTheServer(Form, "servers-new");
}

TEST_F(ServersListDisplay, AServerAddedInTheFilesWindowIsBrowsedInTheSameRun) {
  const xcb_window_t Form = StartWithTheDialogMade();
  ASSERT_NE(Form, 0u);
  const xcb_window_t Files = RunKeys(Form, "", {"ctrl+alt+f"}, "Files");  // View > Files
  ASSERT_NE(Files, 0u) << "no Files window";
  // Its Add Server button (the toolbar's first).
  SettledGrab(Files);
  ClickAt(Files, 18, 46);
  const xcb_window_t Add = Titled("Add New Server");
  ASSERT_NE(Add, 0u) << "no Add New Server dialog";
  Focus(Add);
  Key("ctrl+a");
  ASSERT_NO_FATAL_FAILURE(TypeServer(Add, "servers-add-dialog"));
  // The floating Files window closed (its caption's close button): it
  // stays above every window, dialogs included, and would take the
  // dialog's clicks where the two overlap.
  ClickAt(Files, 299, 17);
  WaitGone(Files, 5s);
  BrowseTheServer(Form, "servers-added");
}

}  // namespace
