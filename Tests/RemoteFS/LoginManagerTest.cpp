// The logons remembered for the run and the question for others.
#include <gtest/gtest.h>

#include "Platform/Net/NetSettings.h"
#include "RemoteFS/FTPSFileSystem_y.h"
#include "RemoteFS/LoginManager_y.h"
#include "RemoteFS/SFTPFileSystem_y.h"
#include "Servers.h"
#include "Support/RecordingUIHost.h"
#include "System/Exceptions_y.h"
#include "System/Utf_y.h"

namespace {
Ref<IyURL> URL(StringView Text) { return New<CyURL>(Text); }

class LoginManager : public ::testing::Test {
 protected:
  void SetUp() override { GetLoginManager()->Clear(); }
  void TearDown() override { GetLoginManager()->Clear(); }
  // A logon of URL that needed the question, answered with User and
  // Password, then saved.
  void LogOnAsked(StringView URLText, StringView User, StringView Password) {
    RecordingUIHost Host;
    Host.LoginAnswers = {{String(User), String(Password)}};
    auto Item = GetLoginManager()->Open(URL(URLText));
    ASSERT_TRUE(Item->AskUser());
    Item->Save();
  }
};

TEST_F(LoginManager, RemembersWhatWorkedPerServerAndUser) {
  EXPECT_EQ(GetLoginManager()->Open(URL(u"ftps://u:old@h/a/"))->getNewURL()->getToStr(), u"ftps://u:old@h/a/");
  LogOnAsked(u"ftps://u:old@h/a/", u"u", u"new");
  struct Case {
    const char16_t* Given;
    const char16_t* Used;
  } Cases[] = {
      // Another folder, file, query: the remembered logon, the own path.
      {u"ftps://u@h/b/c.xml", u"ftps://u:new@h/b/c.xml"},
      {u"ftps://u:other@h/", u"ftps://u:new@h/"},
      // Another user, port or protocol is another server.
      {u"ftps://v:x@h/", u"ftps://v:x@h/"},
      {u"ftps://u:old@h:2121/", u"ftps://u:old@h:2121/"},
      {u"sftp://u:old@h/", u"sftp://u:old@h/"},
  };
  for (const Case& C : Cases) EXPECT_EQ(GetLoginManager()->Open(URL(C.Given))->getNewURL()->getToStr(), C.Used);
  // A logon that worked with the caller's own user and no password
  // forgets the entry.
  LogOnAsked(u"ftps://u@h/", u"u", u"");
  EXPECT_EQ(GetLoginManager()->Open(URL(u"ftps://u:old@h/"))->getNewURL()->getToStr(), u"ftps://u:old@h/");
}

TEST_F(LoginManager, AsksWithPlainTextsAndKeepsThemEscaped) {
  RecordingUIHost Host;
  Host.LoginAnswers = {{u"a@b", u"p:w/#\u00E9"}};
  auto Item = GetLoginManager()->Open(URL(u"https://x%40y:s%3At@h:8443/f/?q=1"));
  ASSERT_TRUE(Item->AskUser());
  ASSERT_EQ(Host.LoginQuestions.size(), 1u);
  EXPECT_EQ(Host.LoginQuestions[0].Domain, u"https://h:8443");
  EXPECT_EQ(Host.LoginQuestions[0].UserName, u"x@y");
  EXPECT_EQ(Host.LoginQuestions[0].Password, u"s:t");
  EXPECT_EQ(Item->getNewURL()->getToStr(), u"https://a%40b:p%3Aw%2F%23%C3%A9@h:8443/f/?q=1");
  EXPECT_EQ(Item->getNewUserName_UNESCAPED_(), u"a@b");
  EXPECT_EQ(Item->getNewPassword_UNESCAPED_(), u"p:w/#\u00E9");
  // Cancelled, or nobody to ask: false, the URL unchanged.
  EXPECT_FALSE(Item->AskUser());
  EXPECT_EQ(Item->getNewPassword_UNESCAPED_(), u"p:w/#\u00E9");
}

TEST_F(LoginManager, NoUserInterfaceAnswersFalse) {
  auto Item = GetLoginManager()->Open(URL(u"sftp://u:p@h/"));
  EXPECT_FALSE(Item->AskUser());
  EXPECT_EQ(Item->getNewURL()->getToStr(), u"sftp://u:p@h/");
}
}  // namespace

// A server that takes the connection and never answers is reported as a
// time-out, not as a name that could not be resolved.
namespace {
TEST(SilentServer, IsReportedAsATimeOut) {
  servers::TyCannedServer Silent("");
  TyNetSettings S;
  S.ConnectTimeoutMSec = 500;
  S.StallTimeoutMSec = 1000;
  SetNetSettings(S);
  const std::string Port = std::to_string(Silent.Port());
  for (const std::string Protocol : {"ftps", "sftp"}) {
    SCOPED_TRACE(Protocol);
    Ref<IyURL> U = URL(UTF8ToCharStrict(Protocol + "://u:p@127.0.0.1:" + Port + "/"));
    std::string Message = "no error";
    try {
      if (Protocol == "ftps") GetChilkatFTPSConnection(U);
      else GetChilkatSFTPConnection(U);
    } catch (const QuillException& E) {
      Message = CharToUTF8Lenient(E.MessageW());
    }
    EXPECT_EQ(Message, "The operation timed out: the server did not answer.");
  }
  SetNetSettings(TyNetSettings());
}
}  // namespace
