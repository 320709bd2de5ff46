// The server open dialog on a real X server with a window manager, over a
// real FTPS server on a free loopback port: the folder's logon is refused
// (no password is known), the login dialog asks, the password typed there
// opens the folder, and quoted names typed into the name box answer both
// files. The screen is kept (ServerDialogsDisplay-*.ppm in the working
// folder) for people to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/LoginDialog_y.h"
#include "Dialogs/ServerFileDialogs_y.h"
#include "DisplayInput.h"
#include "DisplayServer.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Net/NetSettings.h"
#include "RemoteFS/FTPSFileSystem_y.h"
#include "RemoteFS/LoginManager_y.h"
#include "RemoteFS/Servers.h"
#include "Support/WriteBytes.h"
#include "System/Utf_y.h"

namespace {
using namespace servers;

class ServerDialogsDisplay : public TyWindowManagerSuite<ServerDialogsDisplay> {
 protected:
  void SetUp() override {
    if (DisplayName().empty()) GTEST_SKIP() << "no Xvfb";
    if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "no xdotool";
    const std::string Skip = StartFtps(Dir.String(), Ftps, Port);
    if (!Skip.empty()) GTEST_SKIP() << Skip;
    const std::filesystem::path Docs = Dir.Path() / "root" / "docs";
    std::filesystem::create_directories(Docs);
    WriteBytes(Docs / "a.xml", "<a/>");
    WriteBytes(Docs / "b b.xml", "<b/>");
    for (const auto& P : {Docs, Docs / "a.xml", Docs / "b b.xml"})
      (void)!::chown(P.c_str(), static_cast<uid_t>(TestUser().UID), static_cast<gid_t>(TestUser().GID));
    TyNetSettings S;
    S.CAFile = Dir.String() + "/ca.pem";
    S.StallTimeoutMSec = 5000;
    SetNetSettings(S);
    ClearChilkatFTPSCache();
    GetLoginManager()->Clear();
    RegisterLoginDialogHost();
  }
  void TearDown() override {
    UnregisterLoginDialogHost();
    ReleaseDialogs();
    GetLoginManager()->Clear();
    ClearChilkatFTPSCache();
  }
  TyTempFolder Dir;
  TyServer Ftps;
  int Port = 0;
};

TEST_F(ServerDialogsDisplay, ARefusedLogonIsAnsweredInTheLoginDialogAndQuotedNamesOpen) {
  const String Folder = UTF8ToCharStrict("ftps://" + TestUser().Name + "@127.0.0.1:" + std::to_string(Port) + "/docs/");
  TyOpenFromFTPOrWebDAVServerDialog* Open = GetOpenFromServerDialog(
      MakeGUID("{0D1A2B3C-4D5E-4F60-8172-93A4B5C6D7E8}"), nullptr, u"Open from Server", Folder, true, nullptr);
  TFTPOrWebDAVServerDialog* F = Open->getFTPOrWebDAVServerDialog();
  // The login dialog appears while the folder opens; the screen is grabbed
  // with it shown, then after the folder is listed.
  bool LoginShown = false;
  Integer Listed = -1;
  const UINT LoginShot = SetTimer(nullptr, 0, 3500, [&](UINT Id) {
    KillTimer(nullptr, Id);
    LoginShown = GetLoginDialog()->Showing();
    SaveScreen("ServerDialogsDisplay-login.ppm");
  });
  // Once listed: a click into the name box, the quoted names typed, Enter.
  std::unique_ptr<TyInputScript> Names;
  const UINT ListShot = SetTimer(nullptr, 0, 7500, [&](UINT Id) {
    KillTimer(nullptr, Id);
    Listed = F->FolderListExplorer->getCount();
    SaveScreen("ServerDialogsDisplay-open.ppm");
    TWinControl* Box = F->FileNameComboBox;
    const TPoint P = Box->ClientToScreen(TPoint{20, 10});
    Names = std::make_unique<TyInputScript>(
        std::vector<std::vector<std::string>>{{"mousemove", "--sync", std::to_string(P.X), std::to_string(P.Y)},
                                              {"click", "1"},
                                              {"type", "--delay", "40", "\"a.xml\" \"b b.xml\""},
                                              {"key", "Return"}});
  });
  // Whatever goes wrong, the dialogs close in the end.
  const UINT GiveUp = SetTimer(nullptr, 0, 30000, [&](UINT Id) {
    KillTimer(nullptr, Id);
    if (GetLoginDialog()->Showing()) GetLoginDialog()->SetModalResult(mrCancel);
    F->SetModalResult(mrCancel);
  });
  TyInputScript Keys({{"sleep", "4500"}, {"type", "--delay", "40", TestUser().Password}, {"key", "Return"}});
  const Integer Result = Open->ShowModal();
  for (UINT Id : {LoginShot, ListShot, GiveUp}) KillTimer(nullptr, Id);
  LoopFor([&] { return Keys.Done() && (!Names || Names->Done()); }, 20);
  EXPECT_EQ(Keys.Failures(), 0);
  ASSERT_TRUE(Names);
  EXPECT_EQ(Names->Failures(), 0);
  EXPECT_TRUE(LoginShown) << "the refused logon did not ask in the login dialog";
  EXPECT_EQ(Listed, 2);
  ASSERT_EQ(Result, 1);
  // Both answers name the files without the password the dialog was given.
  EXPECT_EQ(Open->getURLs(), (TyArrayOfString{Folder + u"a.xml", Folder + u"b%20b.xml"}));
}

}  // namespace
