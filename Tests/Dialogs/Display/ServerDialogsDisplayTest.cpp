// The server open dialog on a real X server with a window manager, over a
// real FTPS server on a free loopback port: the folder's logon is refused
// (no password is known), the login dialog asks, the password typed there
// opens the folder, and quoted names typed into the name box answer both
// files (typed straight away: the keyboard is the name box's again once
// the login dialog closed). A double click on a listed file opens it; the
// save dialog's encoding and line breaks are chosen by keys and the bytes
// written to its answer are read back from the server's folder. Two folders
// picked with the mouse answer the choose-folder dialog; the list's context
// menu creates a folder on the server. "Manage Servers" stores a typed
// password without writing it to "Servers.xml" on OK and leaves the file
// byte for byte on Cancel. The screen is kept (ServerDialogsDisplay-*.ppm
// in the working folder) for people to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Dialogs/AssignSchemaDialog_xT.h"
#include "Dialogs/ChooseSchemaDialog_y.h"
#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/FrameworkDialogs_y.h"
#include "Dialogs/LoginDialog_y.h"
#include "Dialogs/ServerFileDialogs_y.h"
#include "Dialogs/ServersDialog_y.h"
#include "DisplayInput.h"
#include "DisplayServer.h"
#include "IO/FileSystem_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Net/NetSettings.h"
#include "RemoteFS/FTPSFileSystem_y.h"
#include "RemoteFS/LoginManager_y.h"
#include "RemoteFS/ServerPasswords_y.h"
#include "RemoteFS/Servers.h"
#include "Settings/Settings_y.h"
#include "Settings/SettingsTestSupport.h"
#include "Support/WriteBytes.h"
#include "System/MainThreadDispatcher_y.h"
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
    ReleaseSettings();
  }
  // The docs folder's URL, with the password when asked for.
  String DocsURL(bool WithPassword) const {
    return UTF8ToCharStrict("ftps://" + TestUser().Name + (WithPassword ? ":" + TestUser().Password : "") +
                            "@127.0.0.1:" + std::to_string(Port) + "/docs/");
  }
  // Runs Form modally: once its list shows Count entries, Then gives the
  // input script; the dialog is cancelled after 30 seconds whatever happens.
  Integer RunListed(TFTPOrWebDAVServerDialog* F, Integer Count, const std::function<Integer()>& Modal,
                    const std::function<std::vector<std::vector<std::string>>()>& Then,
                    std::unique_ptr<TyInputScript>& Script) {
    const UINT Poll = SetTimer(nullptr, 0, 200, [&](UINT Id) {
      if (Script || F->FolderListExplorer->getCount() != Count) return;
      KillTimer(nullptr, Id);
      Script = std::make_unique<TyInputScript>(Then());
    });
    const UINT GiveUp = SetTimer(nullptr, 0, 30000, [&](UINT Id) {
      KillTimer(nullptr, Id);
      F->SetModalResult(mrCancel);
    });
    const Integer Result = Modal();
    for (UINT Id : {Poll, GiveUp}) KillTimer(nullptr, Id);
    LoopFor([&] { return !Script || Script->Done(); }, 20);
    return Result;
  }
  static std::vector<std::string> MoveTo(TWinControl* C, Integer X, Integer Y) {
    const TPoint P = C->ClientToScreen(TPoint{X, Y});
    return {"mousemove", "--sync", std::to_string(P.X), std::to_string(P.Y)};
  }
  // The dialog's push button of Action.
  static TWinControl* ServersDialogButton(TyServersDialog* D, TActionW* Action) {
    for (Integer I = 0; I < D->ControlCount(); ++I)
      if (auto* B = dynamic_cast<TPushButtonW*>(D->Controls(I)); B && B->getAction() == Action) return B;
    return nullptr;
  }
  // Shows the servers dialog with the first server current, runs Steps,
  // answers the result (cancelled after 30 seconds whatever happens).
  TModalResult RunServersDialog(TyServersDialog* D, const std::function<std::vector<std::vector<std::string>>()>& Steps,
                                const char* Shot, std::unique_ptr<TyInputScript>& Script) {
    const UINT Start = SetTimer(nullptr, 0, 800, [&](UINT Id) {
      KillTimer(nullptr, Id);
      D->NameListView->setCurrentIndex(0);
      D->ActionManagerWUpdate();
      Script = std::make_unique<TyInputScript>(Steps());
    });
    const UINT Shoot = SetTimer(nullptr, 0, 200, [&](UINT) {
      if (Script && !Script->Done()) SaveScreen(Shot);
    });
    const UINT GiveUp = SetTimer(nullptr, 0, 30000, [&](UINT Id) {
      KillTimer(nullptr, Id);
      D->SetModalResult(mrCancel);
    });
    const TModalResult R = D->ShowModal();
    for (UINT Id : {Start, Shoot, GiveUp}) KillTimer(nullptr, Id);
    LoopFor([&] { return !Script || Script->Done(); }, 20);
    return R;
  }
  std::filesystem::path Docs() const { return Dir.Path() / "root" / "docs"; }
  // "Servers.xml" with the server "Work" on the docs folder, no password.
  std::filesystem::path WriteWorkServer() {
    const std::filesystem::path File = Settings.UserSettings() / "Servers.xml";
    std::filesystem::create_directories(File.parent_path());
    WriteBytes(File,
               SettingsText("Servers", "servers",
                            "<server><name>Work</name><path_or_url>" + std::string(CharToUTF8Lenient(DocsURL(false))) +
                                "</path_or_url><user_name>" + TestUser().Name +
                                "</user_name><password></password><passive>true</passive></server>"));
    return File;
  }
  // The settings folders first: the servers box reads "Servers.xml".
  TySettingsFolders Settings;
  TyTempFolder Dir;
  TyServer Ftps;
  int Port = 0;
};

std::string ServerBytes(const std::filesystem::path& P) {
  std::ifstream In(P, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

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
  // Once listed: the quoted names typed without a click anywhere (the name
  // box has the keyboard again after the login dialog), Enter.
  std::unique_ptr<TyInputScript> Names;
  bool NameBoxFocused = false;
  const UINT ListShot = SetTimer(nullptr, 0, 7500, [&](UINT Id) {
    KillTimer(nullptr, Id);
    Listed = F->FolderListExplorer->getCount();
    NameBoxFocused = F->FileNameComboBox->ContainsFocus();
    SaveScreen("ServerDialogsDisplay-open.ppm");
    Names = std::make_unique<TyInputScript>(
        std::vector<std::vector<std::string>>{{"type", "--delay", "40", "\"a.xml\" \"b b.xml\""}, {"key", "Return"}});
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
  EXPECT_TRUE(NameBoxFocused) << "the focus did not come back to the name box";
  EXPECT_EQ(Listed, 2);
  ASSERT_EQ(Result, 1);
  // Both answers name the files without the password the dialog was given.
  EXPECT_EQ(Open->getURLs(), (TyArrayOfString{Folder + u"a.xml", Folder + u"b%20b.xml"}));
}

TEST_F(ServerDialogsDisplay, ADoubleClickOnAListedFileOpensIt) {
  GetLoginManager()->Remember(New<CyURL>(DocsURL(true)));
  TyOpenFromFTPOrWebDAVServerDialog* Open = GetOpenFromServerDialog(
      MakeGUID("{6E0B1C2D-3F40-4A51-8B62-7C83D94E05F1}"), nullptr, u"Open from Server", DocsURL(true), false, nullptr);
  TFTPOrWebDAVServerDialog* F = Open->getFTPOrWebDAVServerDialog();
  std::unique_ptr<TyInputScript> Click;
  const Integer Result = RunListed(
      F, 2, [&] { return Open->ShowModal(); },
      [&]() -> std::vector<std::vector<std::string>> {
        TListViewExtra* X = F->FolderListExplorer->getListExplorer()->getListViewExtra();
        Integer Row = 0;
        for (Integer I = 0; I < F->FolderListExplorer->getCount(); ++I)
          if (F->FolderListExplorer->getItems(I)->getCaptionW(0) == u"b b.xml") Row = I;
        const TRect R = X->GetItemRowRect(X->ItemAt(Row));
        SaveScreen("ServerDialogsDisplay-double-click.ppm");
        return {MoveTo(X, R.Left + 30, (R.Top + R.Bottom) / 2), {"click", "--repeat", "2", "--delay", "80", "1"}};
      },
      Click);
  ASSERT_TRUE(Click);
  EXPECT_EQ(Click->Failures(), 0);
  ASSERT_EQ(Result, 1);
  EXPECT_EQ(Open->getURLs(), (TyArrayOfString{DocsURL(false) + u"b%20b.xml"}));
}

TEST_F(ServerDialogsDisplay, SaveWithEncodingAndLineBreaksChosenByKeysWritesThoseBytes) {
  GetLoginManager()->Remember(New<CyURL>(DocsURL(true)));
  TySaveToFTPOrWebDAVServerDialog* Save =
      GetSaveToServerDialog(MakeGUID("{7F1C2D3E-4051-4B62-9C73-8D94EA5F1602}"), nullptr, u"Save to Server",
                            New<CyURL>(DocsURL(true) + u"a.xml"), nullptr);
  Save->CodePage = CodePageUTF8;
  Save->BOM = false;
  Save->NL = u"\r\n";
  TFTPOrWebDAVServerDialog* F = Save->getFTPOrWebDAVServerDialog();
  std::unique_ptr<TyInputScript> Keys;
  // The encoding box's last entry (UTF-16 big endian), the line breaks one
  // up from Windows (Unix), then a new name and Enter.
  const Integer Result = RunListed(
      F, 2, [&] { return Save->ShowModal(); },
      [&]() -> std::vector<std::vector<std::string>> {
        return {MoveTo(F->EncodingComboBox, 20, 10),
                {"click", "1"},
                {"sleep", "400"},
                {"key", "Down"},
                {"key", "Down"},
                {"key", "Down"},
                {"key", "Return"},
                {"sleep", "300"},
                MoveTo(F->NewlinesComboBox, 20, 10),
                {"click", "1"},
                {"sleep", "400"},
                {"key", "Up"},
                {"key", "Return"},
                {"sleep", "300"},
                MoveTo(F->FileNameComboBox, 20, 10),
                {"click", "1"},
                {"key", "ctrl+a"},
                {"type", "--delay", "40", "new doc.xml"},
                {"sleep", "300"},
                {"key", "Return"}};
      },
      Keys);
  SaveScreen("ServerDialogsDisplay-save.ppm");
  ASSERT_TRUE(Keys);
  EXPECT_EQ(Keys->Failures(), 0);
  ASSERT_EQ(Result, 1);
  EXPECT_EQ(Save->CodePage, 1201u);
  EXPECT_TRUE(Save->BOM);
  EXPECT_EQ(Save->NL, u"\n");
  ASSERT_EQ(Save->getFirstURL(), DocsURL(false) + u"new%20doc.xml");
  // The document written as the answer says: UTF-16 big endian with its
  // byte order mark, Unix line breaks; the login manager gives the password.
  const String Text = u"<a>\r\n</a>\r\n";
  std::string Bytes = "\xFE\xFF";
  for (Char C : Text) {
    if (C == u'\r') continue;
    Bytes.push_back(static_cast<char>(C >> 8));
    Bytes.push_back(static_cast<char>(C & 0xFF));
  }
  {
    Ref<IyOutputStream> Out = FileSystems()->OpenOutputStream(New<CyURL>(Save->getFirstURL()));
    Out->Write(Bytes.data(), static_cast<Int64>(Bytes.size()));
    FinishIfFinishable(Out);
  }
  EXPECT_EQ(ServerBytes(Docs() / "new doc.xml"), std::string("\xFE\xFF\0<\0a\0>\0\n\0<\0/\0a\0>\0\n", 20));
}

TEST_F(ServerDialogsDisplay, TwoFoldersPickedWithTheMouseAnswerTheChooseFolderDialog) {
  for (const char* Name : {"one", "two"}) {
    std::filesystem::create_directories(Docs() / Name);
    (void)!::chown((Docs() / Name).c_str(), static_cast<uid_t>(TestUser().UID), static_cast<gid_t>(TestUser().GID));
  }
  GetLoginManager()->Remember(New<CyURL>(DocsURL(true)));
  TyChooseFolderOnFTPOrWebDAVServerDialog Choose;
  TFTPOrWebDAVServerDialog* F = Choose.getFTPOrWebDAVServerDialog();
  Choose.setCaptionW(u"Choose Folder on Server");
  Choose.setInitialFolder(DocsURL(true));
  std::unique_ptr<TyInputScript> Clicks;
  // The screen once the selection timer wrote both names.
  const UINT Shot = SetTimer(nullptr, 0, 100, [&](UINT Id) {
    if (F->getFileNameW().empty() || F->getFileNameW().front() != u'"') return;
    KillTimer(nullptr, Id);
    SaveScreen("ServerDialogsDisplay-choose.ppm");
  });
  // The folders only; a click on the first, Ctrl and a click on the second,
  // the selection timer's quoted names, then the Choose button.
  const Integer Result = RunListed(
      F, 2, [&] { return Choose.ShowModal(); },
      [&]() -> std::vector<std::vector<std::string>> {
        TListViewExtra* X = F->FolderListExplorer->getListExplorer()->getListViewExtra();
        const TRect A = X->GetItemRowRect(X->ItemAt(0)), B = X->GetItemRowRect(X->ItemAt(1));
        return {MoveTo(X, A.Left + 30, (A.Top + A.Bottom) / 2),
                {"click", "1"},
                MoveTo(X, B.Left + 30, (B.Top + B.Bottom) / 2),
                {"keydown", "ctrl"},
                {"click", "1"},
                {"keyup", "ctrl"},
                {"sleep", "1200"},
                MoveTo(F->OpenOrSaveButton, 30, 12),
                {"click", "1"}};
      },
      Clicks);
  KillTimer(nullptr, Shot);
  ASSERT_TRUE(Clicks);
  EXPECT_EQ(Clicks->Failures(), 0);
  ASSERT_EQ(Result, 1);
  EXPECT_EQ(Choose.getURLs(), (TyArrayOfString{DocsURL(false) + u"one/", DocsURL(false) + u"two/"}));
}

TEST_F(ServerDialogsDisplay, TheListsContextMenuCreatesAFolderOnTheServer) {
  GetLoginManager()->Remember(New<CyURL>(DocsURL(true)));
  TyOpenFromFTPOrWebDAVServerDialog* Open = GetOpenFromServerDialog(
      MakeGUID("{2A3B4C5D-6E7F-4081-92A3-B4C5D6E7F809}"), nullptr, u"Open from Server", DocsURL(true), false, nullptr);
  TFTPOrWebDAVServerDialog* F = Open->getFTPOrWebDAVServerDialog();
  TListViewExtra* X = F->FolderListExplorer->getListExplorer()->getListViewExtra();
  // A right click on the list's free space; once the menu shows, a click on
  // "Create Folder", the name typed into the name dialog, Enter; once the
  // folder is listed the dialog is cancelled.
  std::unique_ptr<TyInputScript> Item;
  bool ListFocusedAfter = false;
  const UINT MenuPoll = SetTimer(nullptr, 0, 200, [&](UINT Id) {
    TCustomActionPopupMenu* P = F->PopupMenu->getFPopupMenu();
    if (Item || !P) return;
    KillTimer(nullptr, Id);
    SaveScreen("ServerDialogsDisplay-context-menu.ppm");
    for (Integer I = 0; I < P->ItemCount(); ++I) {
      TCustomActionControl* C = P->ActionControls(I);
      if (C->Action() != F->CreateFolderAction) continue;
      const TPoint At = P->ClientToScreen(TPoint{C->Left() + 30, C->Top() + C->Height() / 2});
      Item = std::make_unique<TyInputScript>(
          std::vector<std::vector<std::string>>{{"mousemove", "--sync", std::to_string(At.X), std::to_string(At.Y)},
                                                {"click", "1"},
                                                {"sleep", "1500"},
                                                {"type", "--delay", "40", "new folder"},
                                                {"key", "Return"}});
    }
  });
  const UINT Made = SetTimer(nullptr, 0, 200, [&](UINT Id) {
    for (Integer I = 0; I < F->FolderListExplorer->getCount(); ++I)
      if (F->FolderListExplorer->getItems(I)->getCaptionW(0) == u"new folder") {
        KillTimer(nullptr, Id);
        ListFocusedAfter = F->FolderListExplorer->ContainsFocus();
        SaveScreen("ServerDialogsDisplay-folder-made.ppm");
        F->SetModalResult(mrCancel);
        return;
      }
  });
  std::unique_ptr<TyInputScript> RightClick;
  const Integer Result = RunListed(
      F, 2, [&] { return Open->ShowModal(); },
      [&]() -> std::vector<std::vector<std::string>> {
        return {MoveTo(X, X->Width() / 2, X->Height() - 30), {"click", "3"}};
      },
      RightClick);
  for (UINT Id : {MenuPoll, Made}) KillTimer(nullptr, Id);
  LoopFor([&] { return !Item || Item->Done(); }, 20);
  ASSERT_TRUE(RightClick);
  EXPECT_EQ(RightClick->Failures(), 0);
  ASSERT_TRUE(Item) << "no context menu with Create Folder showed";
  EXPECT_EQ(Item->Failures(), 0);
  EXPECT_EQ(Result, 0);
  EXPECT_TRUE(std::filesystem::is_directory(Docs() / "new folder"));
  EXPECT_TRUE(ListFocusedAfter) << "the list did not get the focus back after the name dialog";
}

// "Manage Servers" on the display: a server row of "Servers.xml" made
// current, the password typed into its box and OK clicked; then the folder
// changed and Cancel clicked.
TEST_F(ServerDialogsDisplay, ServersDialogOKKeepsThePasswordOutOfTheFileCancelLeavesTheFile) {
  const std::filesystem::path File = WriteWorkServer();
  TyServersDialog* D = GetServersDialog(nullptr);
  auto ButtonOf = [D](TActionW* Action) { return ServersDialogButton(D, Action); };
  auto Run = [&](const std::function<std::vector<std::vector<std::string>>()>& Steps, const char* Shot,
                 std::unique_ptr<TyInputScript>& Script) { return RunServersDialog(D, Steps, Shot, Script); };
  std::unique_ptr<TyInputScript> Typed;
  const TModalResult OK = Run(
      [&]() -> std::vector<std::vector<std::string>> {
        return {MoveTo(D->PasswordEV, 20, 10),
                {"click", "1"},
                {"type", "--delay", "40", "s3cret pass"},
                {"sleep", "300"},
                MoveTo(ButtonOf(D->OKAction), 30, 12),
                {"click", "1"}};
      },
      "ServerDialogsDisplay-servers-ok.ppm", Typed);
  ASSERT_TRUE(Typed);
  EXPECT_EQ(Typed->Failures(), 0);
  ASSERT_EQ(OK, mrOk);
  const std::string Written = ServerBytes(File);
  EXPECT_EQ(Written.find("s3cret"), std::string::npos) << Written;
  EXPECT_NE(Written.find("<name>Work</name>"), std::string::npos) << Written;
  EXPECT_EQ(LookupServerPassword(u"Work", DocsURL(false)), u"s3cret pass");

  std::unique_ptr<TyInputScript> Changed;
  const TModalResult Cancel = Run(
      [&]() -> std::vector<std::vector<std::string>> {
        return {MoveTo(D->FolderEV, 20, 10),
                {"click", "1"},
                {"key", "End"},
                {"type", "--delay", "40", "changed/"},
                MoveTo(D->PasswordEV, 20, 10),
                {"click", "1"},
                {"type", "--delay", "40", "more"},
                {"sleep", "300"},
                MoveTo(ButtonOf(D->CancelAction), 30, 12),
                {"click", "1"}};
      },
      "ServerDialogsDisplay-servers-cancel.ppm", Changed);
  ASSERT_TRUE(Changed);
  EXPECT_EQ(Changed->Failures(), 0);
  EXPECT_EQ(Cancel, mrCancel);
  EXPECT_EQ(ServerBytes(File), Written) << "Cancel changed the file";
  EXPECT_EQ(LookupServerPassword(u"Work", DocsURL(false)), u"s3cret pass");
  ForgetServerPassword(u"Work", DocsURL(false));
}

// "Manage Servers" on the display: New puts a row's name into edit; Enter
// there ends the name's edit and leaves the dialog open (it does not press
// OK), Tab moves on to the folder edit, which takes the keys that follow.
// The buttons fit the dialog and its edits are framed.
TEST_F(ServerDialogsDisplay, ServersDialogNameEditEndsWithEnterAndMovesOnWithTab) {
  const std::filesystem::path File = WriteWorkServer();
  TyServersDialog* D = GetServersDialog(nullptr);
  std::unique_ptr<TyInputScript> Entered;
  const TModalResult AfterEnter = RunServersDialog(
      D,
      [&]() -> std::vector<std::vector<std::string>> {
        return {MoveTo(ServersDialogButton(D, D->NewAction), 30, 12),
                {"click", "1"},
                {"type", "--delay", "40", "Home"},
                {"key", "Return"},
                {"sleep", "300"},
                MoveTo(ServersDialogButton(D, D->CancelAction), 30, 12),
                {"click", "1"}};
      },
      "ServerDialogsDisplay-servers-name-enter.ppm", Entered);
  ASSERT_TRUE(Entered);
  EXPECT_EQ(Entered->Failures(), 0);
  EXPECT_EQ(AfterEnter, mrCancel) << "Enter in the name's edit closed the dialog";
  // Every button inside the client area; the folder and user edits framed
  // as the password edit is.
  for (TActionW* A : {D->NewAction, D->CloneAction, D->DeleteAction, D->OKAction, D->CancelAction}) {
    TWinControl* B = ServersDialogButton(D, A);
    ASSERT_NE(B, nullptr);
    EXPECT_LE(B->Left() + B->Width(), D->ClientRect().Right) << CharToUTF8Lenient(A->Caption());
  }
  EXPECT_EQ(D->FolderEV->getBorderStyle(), bsSingle);
  EXPECT_EQ(D->UserNameEV->getBorderStyle(), bsSingle);

  std::unique_ptr<TyInputScript> Tabbed;
  const TModalResult AfterTab = RunServersDialog(
      D,
      [&]() -> std::vector<std::vector<std::string>> {
        return {MoveTo(ServersDialogButton(D, D->NewAction), 30, 12),
                {"click", "1"},
                {"type", "--delay", "40", "Home"},
                {"key", "Tab"},
                {"type", "--delay", "40", "/srv/home/"},
                {"sleep", "300"},
                MoveTo(ServersDialogButton(D, D->OKAction), 30, 12),
                {"click", "1"}};
      },
      "ServerDialogsDisplay-servers-name-tab.ppm", Tabbed);
  ASSERT_TRUE(Tabbed);
  EXPECT_EQ(Tabbed->Failures(), 0);
  ASSERT_EQ(AfterTab, mrOk);
  const std::string Written = ServerBytes(File);
  const size_t Home = Written.find("<name>Home</name>");
  ASSERT_NE(Home, std::string::npos) << Written;
  EXPECT_NE(Written.find("<path_or_url>/srv/home/</path_or_url>", Home), std::string::npos) << Written;
}

// The choose-schema and wizard dialogs' "Servers..." buttons on the display: the button
// clicked, the server "Work" of "Servers.xml" typed into the servers box,
// "a.xml" double-clicked once the folder is listed; the file's URL reaches
// the dialog's field without the password the login manager holds.
TEST_F(ServerDialogsDisplay, TheSchemaDialogsServersButtonsFillTheirFieldsFromTheServer) {
  WriteWorkServer();
  // The server's password as "Manage Servers" keeps it: the servers box
  // hands it to the login manager.
  StoreServerPassword(u"Work", DocsURL(false), UTF8ToCharStrict(TestUser().Password));
  TyChooseSchemaDialog* Choose = GetChooseSchemaDialog(nullptr, u"Associate DTD or Schema");
  TxAssignSchemaDialog* Assign = GetAssignSchemaDialog(nullptr);
  TyFrameworkDialog* Framework = GetFrameworkDialog(nullptr);
  struct TyCase {
    const char* Name;
    TyDesignedDialog* Form;
    TWinControl* Button;
    TEditW* Field;
    TGUID Caller;
    std::function<TModalResult()> Show;
  };
  const TyCase Cases[] = {
      {"choose-schema", Choose, Choose->ServersButton, Choose->PathOrURLEditW,
       MakeGUID("{2A1BE537-86A8-46DF-B561-33C2D0FF5EFB}"), [&] { return Choose->ShowModal(); }},
      {"assign-schema", Assign, Assign->ServersButton, Assign->PathOrURLEditW,
       MakeGUID("{9C529D56-5067-4884-B38A-401860766089}"), [&] { return Assign->ShowModal(); }},
      {"framework", Framework, Framework->ServersButton, Framework->SchemaPathOrURLEditW,
       MakeGUID("{72DA1061-2633-4E1E-B46B-BF3730D5827B}"), [&] { return Framework->ShowModal(); }},
  };
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // The server dialog the button runs: one per caller, the same form.
    TFTPOrWebDAVServerDialog* F =
        GetOpenFromServerDialog(C.Caller, nullptr, u"", u"", false, nullptr)->getFTPOrWebDAVServerDialog();
    std::unique_ptr<TyInputScript> Click, Server, Name;
    bool Grabbed = false;
    // The button is clicked once the outer dialog has shown for a while;
    // on a loaded machine a click may come before the window takes input,
    // so one that has opened nothing after five seconds is repeated.
    int Ticks = 0, SinceClick = 0;
    const UINT Start = SetTimer(nullptr, 0, 200, [&](UINT) {
      if (!C.Form->Showing()) return;
      ++Ticks;
      if (Server || F->Showing()) return;
      if (Click && !Click->Done()) return;
      if (!Click ? Ticks >= 4 : ++SinceClick >= 25) {
        SinceClick = 0;
        Click = std::make_unique<TyInputScript>(
            std::vector<std::vector<std::string>>{MoveTo(C.Button, 20, 10), {"click", "1"}});
      }
    });
    // The server typed once the server dialog shows, the name once listed;
    // the outer dialog closes once its field is filled.
    const UINT Steps = SetTimer(nullptr, 0, 200, [&](UINT) {
      if (!Server && F->Showing())
        Server = std::make_unique<TyInputScript>(
            std::vector<std::vector<std::string>>{{"sleep", "400"},
                                                  MoveTo(F->FolderServersComboBox, 20, 10),
                                                  {"click", "1"},
                                                  {"key", "ctrl+a"},
                                                  {"type", "--delay", "40", "Work"},
                                                  {"key", "Return"}});
      else if (Server && !Name && F->Showing() && F->FolderListExplorer->getCount() == 2) {
        SaveScreen("ServerDialogsDisplay-" + std::string(C.Name) + "-servers.ppm");
        TListViewExtra* X = F->FolderListExplorer->getListExplorer()->getListViewExtra();
        Integer Row = 0;
        for (Integer I = 0; I < F->FolderListExplorer->getCount(); ++I)
          if (F->FolderListExplorer->getItems(I)->getCaptionW(0) == u"a.xml") Row = I;
        const TRect R = X->GetItemRowRect(X->ItemAt(Row));
        Name = std::make_unique<TyInputScript>(std::vector<std::vector<std::string>>{
            MoveTo(X, R.Left + 30, (R.Top + R.Bottom) / 2), {"click", "--repeat", "2", "--delay", "80", "1"}});
      } else if (Name && !F->Showing() && !C.Field->getText().empty() && !Grabbed) {
        Grabbed = true;
        SaveScreen("ServerDialogsDisplay-" + std::string(C.Name) + ".ppm");
        C.Form->SetModalResult(mrCancel);
      }
    });
    const UINT GiveUp = SetTimer(nullptr, 0, 40000, [&](UINT Id) {
      KillTimer(nullptr, Id);
      SaveScreen("ServerDialogsDisplay-" + std::string(C.Name) + "-given-up.ppm");
      if (GetLoginDialog()->Showing()) GetLoginDialog()->SetModalResult(mrCancel);
      if (F->Showing()) F->SetModalResult(mrCancel);
      C.Form->SetModalResult(mrCancel);
    });
    C.Show();
    for (UINT Id : {Start, Steps, GiveUp}) KillTimer(nullptr, Id);
    LoopFor([&] { return (!Click || Click->Done()) && (!Server || Server->Done()) && (!Name || Name->Done()); }, 20);
    ASSERT_TRUE(Click && Server && Name) << "the server dialog did not show or list the folder";
    EXPECT_EQ(C.Field->getText(), DocsURL(false) + u"a.xml");
  }
  ForgetServerPassword(u"Work", DocsURL(false));
}

}  // namespace
