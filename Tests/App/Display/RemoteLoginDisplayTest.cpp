// Logons to servers the test starts on 127.0.0.1, in the running program on
// the runner's X server and window manager (ProgramDisplayTest.cpp starts
// both): a document on an SFTP or FTPS server named with its user and no
// password, and one on an HTTPS WebDAV server that answers 401, each given
// on the command line, bring up the login dialog; the password typed there
// (and the user, where the URL has none) opens the document. A refused
// password asks again. The password edit masks what is typed: two
// passwords of one length look alike there. A plain-HTTP WebDAV server
// that asks for a password gets none: the box says once to use https.
//
// A document of the last run on an SFTP server of the servers list, whose
// password the desktop's secret store (a Secret Service on a session bus of
// the test's) keeps, is reopened at the start without a question.
//
// TAVRIX_APP_SCREENSHOTS=<folder> keeps the grabs (PPM) for a human to
// look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "App/Display/ProgramFixture.h"
#include "RemoteFS/Servers.h"
#include "Support/ProgramDriver.h"
#include "Support/SecretBus.h"
#include "Support/XvfbServer.h"

namespace {

using namespace TavrixDisplay;
namespace fs = std::filesystem;

class RemoteLoginDisplay : public TyProgramFixture {
 protected:
  // The login dialog: the product's caption on a window far smaller than
  // the main window (which shows the same caption before a document).
  // MaxWidth and MaxHeight: how small (a message box is wider).
  xcb_window_t LoginDialog(std::chrono::milliseconds Limit = 60s, int MaxWidth = 500, int MaxHeight = 300) {
    const auto End = TyClock::now() + Limit;
    while (TyClock::now() < End && !ChildEnded()) {
      for (xcb_window_t W : Screen->Windows([](const std::string& T) { return T == "Tavrix" || T == " Tavrix"; })) {
        const TyGrab G = Screen->Grab(W);
        if (G.Width > 0 && G.Width < MaxWidth && G.Height < MaxHeight) return W;
      }
      std::this_thread::sleep_for(50ms);
    }
    return 0;
  }
  // Types into the dialog's focused edit (the user name's when the URL has
  // none, else the password's) and confirms with Enter.
  void AnswerLogin(xcb_window_t D, const std::vector<std::string>& Fields, const std::string& Name) {
    Focus(D);
    Keep(SettledGrab(D), Name);
    for (size_t I = 0; I < Fields.size(); ++I) {
      if (I > 0) Xdotool({"key", "Tab"});
      Xdotool({"type", "--delay", "20", Fields[I]});
    }
    Xdotool({"key", "Return"});
    WaitGone(D, 10s);
  }
  // The main window titled with the file once it shows the document's text.
  void ExpectDocument(const std::string& FileName, const std::string& Name) {
    const xcb_window_t W = WindowWith(FileName, 60s);
    ASSERT_NE(W, 0u) << FileName << " did not open";
    Keep(SteadyGrab(W), Name);
    Screen->SendDeleteWindow(W);
    EXPECT_EQ(WaitChild(60s), std::optional<int>(0));
  }
  // The pixels inside the dialog's password edit (at 110, 78, 270 by 24 on
  // the dialog of 393 pixels' width, scaled with it).
  static std::vector<uint32_t> PasswordBand(const TyGrab& G) {
    const double S = G.Width / 393.0;
    std::vector<uint32_t> Band;
    for (int Y = static_cast<int>(80 * S); Y < static_cast<int>(100 * S) && Y < G.Height; ++Y)
      for (int X = static_cast<int>(112 * S); X < static_cast<int>(378 * S) && X < G.Width; ++X)
        Band.push_back(G.At(X, Y));
    return Band;
  }
  static size_t Dark(const std::vector<uint32_t>& Band) {
    return static_cast<size_t>(std::count_if(Band.begin(), Band.end(), [](uint32_t P) {
      return ((P >> 16) & 0xFF) + ((P >> 8) & 0xFF) + (P & 0xFF) < 3 * 0x80;
    }));
  }
  // Types Password into the focused password edit, then another of the
  // same length in its place: a masked edit looks the same for both (the
  // same number of mask characters), one showing the text does not. The
  // second stays typed.
  void ExpectPasswordMasked(xcb_window_t D, const std::string& Password, const std::string& Other) {
    ASSERT_EQ(Password.size(), Other.size());
    Focus(D);
    const TyGrab Empty = SettledGrab(D);
    Xdotool({"type", "--delay", "20", Password});
    const TyGrab Typed = SettledGrab(D);
    Keep(Typed, "login-password-typed");
    const std::vector<uint32_t> Band = PasswordBand(Typed);
    ASSERT_GT(Dark(Band), Dark(PasswordBand(Empty)) + 40) << "the typed password does not show in its edit";
    for (size_t I = 0; I < Password.size(); ++I) Xdotool({"key", "BackSpace"});
    Xdotool({"type", "--delay", "20", Other});
    // The caret blinks: the same pixels come within a few of its periods.
    const TyGrab Again = GrabUntil(D, 3s, [&](const TyGrab& G) { return PasswordBand(G) == Band; });
    Keep(Again, "login-password-other");
    EXPECT_TRUE(PasswordBand(Again) == Band) << "the password edit shows what was typed: it is not masked";
  }
  // The SFTP tests' server, its port and folder, and the test user.
  TyTempFolder Dir;
  servers::TyServer Sshd;
  int Port = 0;
  fs::path Folder;
  const servers::TyUser& User = servers::TestUser();
};

TEST_F(RemoteLoginDisplay, AnSFTPDocumentWithoutPasswordAsksForItInTheLoginDialog) {
  const std::string Skip = ServeOverSftp(Dir, Sshd, Port, "remote", "far.xml", "<far>on the server</far>\n", Folder);
  if (!Skip.empty()) GTEST_SKIP() << Skip;

  StartWith({"sftp://" + User.Name + "@127.0.0.1:" + std::to_string(Port) + Folder.string() + "/far.xml"});
  // A wrong password is refused and asked for again; it is typed masked.
  const xcb_window_t First = LoginDialog();
  ASSERT_NE(First, 0u) << "no login dialog appeared";
  ExpectPasswordMasked(First, "wrong", "WRUNG");
  AnswerLogin(First, {}, "login-sftp");
  const xcb_window_t Second = LoginDialog();
  ASSERT_NE(Second, 0u) << "a refused password was not asked for again";
  AnswerLogin(Second, {User.Password}, "login-sftp-again");
  ExpectDocument("far.xml", "login-sftp-opened");
}

TEST_F(RemoteLoginDisplay, AWebDAVDocumentBehindALogonAsksForUserAndPassword) {
  servers::TyServer Lighttpd;
  int TLSPort = 0;
  const std::string Skip = servers::StartWebDAV(Dir.String(), Lighttpd, Port, TLSPort);
  if (!Skip.empty()) GTEST_SKIP() << Skip;
  std::ofstream(Dir.Path() / "root" / "kept.xml") << "<kept>behind a logon</kept>\n";
  // The server's certificate is of the test's CA, which the program trusts
  // as part of the system's store.
  ExtraEnvironment.push_back("SSL_CERT_FILE=" + (Dir.Path() / "ca.pem").string());

  StartWith({"https://127.0.0.1:" + std::to_string(TLSPort) + "/kept.xml"});
  const xcb_window_t D = LoginDialog();
  ASSERT_NE(D, 0u) << "no login dialog appeared";
  AnswerLogin(D, {"dav", "secret"}, "login-webdav");
  ExpectDocument("kept.xml", "login-webdav-opened");
}

// A WebDAV server over plain HTTP (the test's, on 127.0.0.1) that asks for
// a password with basic authentication: no password is ever sent there, so
// the program asks for none; it says once what to do and asks no more.
TEST_F(RemoteLoginDisplay, AWebDAVServerAskingForAPasswordOverPlainHTTPIsToldOnceToUseHTTPS) {
  if (access("/usr/bin/tesseract", X_OK) != 0) GTEST_SKIP() << "no tesseract";
  servers::TyCannedServer Locked(
      "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"dav\"\r\nContent-Length: 0\r\n"
      "Connection: close\r\n\r\n");
  StartWith({"http://127.0.0.1:" + std::to_string(Locked.Port()) + "/locked.xml"});
  // The box or, with the fault, the login dialog: both smaller than the
  // main window, which shows the same caption.
  const xcb_window_t B = LoginDialog(60s, 900, 400);
  ASSERT_NE(B, 0u) << "no message appeared";
  const TyGrab Said = SettledGrab(B);
  Keep(Said, "webdav-plain-http");
  const std::vector<TyWord> Words = ReadWords(Said, 0, Said.Height);
  EXPECT_TRUE(Holds(Words, "unencrypted") && Holds(Words, "https"))
      << "the box does not say to use https: " << Joined(Words);
  const size_t Asked = Locked.Requests().size();
  Focus(B);
  Xdotool({"key", "Return"});
  ASSERT_TRUE(WaitGone(B, 10s)) << "the box stays";
  // Asked no more: no second box or dialog, no request after the box.
  EXPECT_EQ(LoginDialog(3s, 900, 400), 0u) << "asked again";
  EXPECT_EQ(Locked.Requests().size(), Asked) << "the server was asked again";
  const xcb_window_t Main = WindowWith("Tavrix", 10s);
  ASSERT_NE(Main, 0u);
  Screen->SendDeleteWindow(Main);
  EXPECT_TRUE(WaitChild(60s).has_value()) << "the program did not end";
}

TEST_F(RemoteLoginDisplay, AnFTPSDocumentWithoutPasswordAsksForItInTheLoginDialog) {
  servers::TyServer Vsftpd;
  const std::string Skip = servers::StartFtps(Dir.String(), Vsftpd, Port);
  if (!Skip.empty()) GTEST_SKIP() << Skip;
  std::ofstream(Dir.Path() / "root" / "plain.xml") << "<plain>over TLS</plain>\n";
  chown((Dir.Path() / "root" / "plain.xml").c_str(), static_cast<uid_t>(User.UID), static_cast<gid_t>(User.GID));
  ExtraEnvironment.push_back("SSL_CERT_FILE=" + (Dir.Path() / "ca.pem").string());

  StartWith({"ftps://" + User.Name + "@127.0.0.1:" + std::to_string(Port) + "/plain.xml"});
  const xcb_window_t D = LoginDialog();
  ASSERT_NE(D, 0u) << "no login dialog appeared";
  AnswerLogin(D, {User.Password}, "login-ftps");
  ExpectDocument("plain.xml", "login-ftps-opened");
}

TEST_F(RemoteLoginDisplay, AnSFTPDocumentOfAServerWithAStoredPasswordIsReopenedAtTheStart) {
  const std::string Skip = ServeOverSftp(Dir, Sshd, Port, "kept", "again.xml", "<again>reopened</again>\n", Folder);
  if (!Skip.empty()) GTEST_SKIP() << Skip;
  TySecretBus Bus(true);
  if (!Bus.Ready()) GTEST_SKIP() << "no Secret Service";
  ExtraEnvironment.push_back("DBUS_SESSION_BUS_ADDRESS=" + Bus.Address());

  // The servers list names the server with its user; the secret store
  // holds its password under the entry's name and folder text.
  const std::string Server = "sftp://127.0.0.1:" + std::to_string(Port) + Folder.string() + "/";
  const fs::path Settings = Root / "config" / "Tavrix 22" / "Settings";
  fs::create_directories(Settings);
  std::ofstream(Settings / "Servers.xml", std::ios::binary)
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<servers xmlns=\"http://tavrix.invalid/settings/Servers\" "
         "version=\"1\"><server><name>Kept</name><path_or_url>"
      << Server << "</path_or_url><user_name>" << User.Name
      << "</user_name><password/><passive>false</passive></server></servers>\n";
  // The service may take its first calls only a moment after its keyring
  // exists: the probe runs until it reaches it.
  std::optional<int> Stored;
  for (const auto End = TyClock::now() + 20s; Stored != std::optional<int>(0) && TyClock::now() < End;) {
    const pid_t Probe = SpawnProgram({TAVRIX_SECRET_PROBE, "Kept", Server, User.Password}, Environment(),
                                     (Root / "probe.log").string());
    ASSERT_GT(Probe, 0);
    Stored = WaitExit(Probe, 30s);
    if (Stored != std::optional<int>(0)) std::this_thread::sleep_for(100ms);
  }
  ASSERT_EQ(Stored, std::optional<int>(0)) << "the password was not stored: " << ReadFile(Root / "probe.log");
  // The last run's document, as its list keeps it: no password.
  const std::string URL = "sftp://" + User.Name + "@127.0.0.1:" + std::to_string(Port) + Folder.string() + "/again.xml";
  std::ofstream(Root / "config" / "Tavrix 22" / "Project" / "Workspace.xml", std::ios::binary)
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<workspace xmlns=\"http://tavrix.invalid/settings/Workspace\" "
         "version=\"1\"><editor_groups><editor_group_1><file><scrollbar>scrollbar</scrollbar><selection>selection"
         "</selection><url>"
      << URL << "</url><xpath>xpath</xpath></file></editor_group_1><editor_group_2/><editor_group_3/>"
      << "</editor_groups></workspace>\n";

  StartWith({});
  const xcb_window_t W = WindowWith("again.xml", 60s);
  ASSERT_NE(W, 0u) << "the SFTP document was not reopened"
                   << (LoginDialog(1s) != 0 ? ": the login dialog asks for the stored password" : "");
  Keep(SteadyGrab(W), "reopened-sftp");
  Screen->SendDeleteWindow(W);
  EXPECT_EQ(WaitChild(60s), std::optional<int>(0));
}

}  // namespace
