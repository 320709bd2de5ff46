// "Manage Servers" and the login dialog on the offscreen screens, against a
// temporary settings folder and no secret service (passwords kept in memory
// for the run): OK writes "Servers.xml" with the password column empty and
// the passwords in the store under the final names; Cancel leaves the file
// byte for byte; the login dialog's focus and OK rule, and AskLogin through
// the host in front.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/LoginDialog_y.h"
#include "Dialogs/ServersDialog_y.h"
#include "RemoteFS/ServerPasswords_y.h"
#include "Settings/Settings_y.h"
#include "Settings/SettingsTestSupport.h"
#include "Support/WriteBytes.h"
#include "System/MainThreadDispatcher_y.h"
#include "System/UserInterfaceHost_y.h"

namespace {

std::string ReadAll(const std::filesystem::path& P) {
  std::ifstream In(P, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

class ServersDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(Folders.UserSettings());
    // An older file: the password still in its column.
    WriteBytes(File(), SettingsText("Servers", "servers",
                                    "<server><name>Work</name><path_or_url>ftps://127.0.0.1/w/</path_or_url>"
                                    "<user_name>ann</user_name><password>old-secret</password>"
                                    "<passive>true</passive></server>"));
  }
  ~ServersDialogTest() override {
    ReleaseDialogs();
    ReleaseSettings();
  }
  std::filesystem::path File() const { return Folders.UserSettings() / "Servers.xml"; }
  TySettingsFolders Folders;
};

TEST_F(ServersDialogTest, OKMovesPasswordsToTheStoreAndWritesNoneCancelChangesNothing) {
  TyServersDialog* D = GetServersDialog(nullptr);
  EXPECT_EQ(D->BorderStyle(), bsSizeable);
  String Shown;
  PostToMainThread([&] {
    D->NameListView->setCurrentIndex(0);
    D->ActionManagerWUpdate();
    Shown = D->PasswordEV->getText();
    D->PasswordEV->setText(u"new secret");
    // A clone takes the password along.
    D->CloneAction->Execute();
    D->OKAction->Execute();
  });
  ASSERT_EQ(D->ShowModal(), mrOk);
  EXPECT_EQ(Shown, u"old-secret");
  EXPECT_EQ(LookupServerPassword(u"Untitled", u"ftps://127.0.0.1/w/"), u"new secret");
  // Renamed, it is stored under its new name and the old key is forgotten.
  PostToMainThread([&] {
    D->ServersModel->getAsMV()->getAsList()->setValueByIndex(1, 0, u"Copy");
    D->OKAction->Execute();
  });
  ASSERT_EQ(D->ShowModal(), mrOk);
  const std::string Written = ReadAll(File());
  EXPECT_EQ(Written.find("secret"), std::string::npos) << Written;
  EXPECT_NE(Written.find("<name>Copy</name>"), std::string::npos) << Written;
  EXPECT_EQ(LookupServerPassword(u"Work", u"ftps://127.0.0.1/w/"), u"new secret");
  EXPECT_EQ(LookupServerPassword(u"Copy", u"ftps://127.0.0.1/w/"), u"new secret");
  EXPECT_EQ(LookupServerPassword(u"Untitled", u"ftps://127.0.0.1/w/"), u"");

  // Delete, New, a password typed, then Cancel: file and store unchanged.
  PostToMainThread([&] {
    D->NameListView->setCurrentIndex(0);
    D->ActionManagerWUpdate();
    EXPECT_EQ(D->PasswordEV->getText(), u"new secret");
    D->DeleteAction->Execute();
    EXPECT_EQ(D->ServersModel->getAsMV()->getAsList()->getCount0(), 1);
    D->NewAction->Execute();
    D->PasswordEV->setText(u"typed");
    D->CancelAction->Execute();
  });
  EXPECT_EQ(D->ShowModal(), mrCancel);
  EXPECT_EQ(ReadAll(File()), Written);
  EXPECT_EQ(LookupServerPassword(u"Work", u"ftps://127.0.0.1/w/"), u"new secret");
  EXPECT_EQ(LookupServerPassword(u"Untitled", u""), u"");

  // Deleting the last servers: Clone and Delete disabled, the store forgets.
  PostToMainThread([&] {
    for (int Guard = 0; Guard < 5 && D->ServersModel->getAsMV()->getAsList()->getCount0() > 0; ++Guard) {
      D->NameListView->setCurrentIndex(0);
      D->ActionManagerWUpdate();
      D->DeleteAction->Execute();
    }
    D->ActionManagerWUpdate();
    EXPECT_FALSE(D->CloneAction->Enabled());
    EXPECT_FALSE(D->DeleteAction->Enabled());
    D->OKAction->Execute();
  });
  ASSERT_EQ(D->ShowModal(), mrOk);
  EXPECT_EQ(LookupServerPassword(u"Work", u"ftps://127.0.0.1/w/"), u"");
  EXPECT_EQ(LookupServerPassword(u"Copy", u"ftps://127.0.0.1/w/"), u"");
}

TEST(LoginDialog, FocusOKRuleAndAskLogin) {
  TyLoginDialog* D = GetLoginDialog();
  D->UserNameEditW->setText(u"");
  D->ActionManagerWUpdate();
  EXPECT_FALSE(D->OKAction->Enabled());
  EXPECT_EQ(D->getDefaultFocus(), D->UserNameEditW);
  D->UserNameEditW->setText(u"ann");
  D->ActionManagerWUpdate();
  EXPECT_TRUE(D->OKAction->Enabled());
  EXPECT_EQ(D->getDefaultFocus(), D->PasswordEditW);

  // The host in front answers AskLogin with the dialog and passes the rest
  // on; taken away, the earlier host is back.
  IUserInterfaceHost* Before = &UserInterfaceHost();
  RegisterLoginDialogHost();
  String User = u"ann", Password = u"wrong", Domain;
  PostToMainThread([&] {
    Domain = D->DomainLbl->getCaption();
    EXPECT_EQ(D->PasswordEditW->getText(), u"wrong");
    D->PasswordEditW->setText(u"right");
    D->OKAction->Execute();
  });
  EXPECT_TRUE(UserInterfaceHost().AskLogin(u"ftps://127.0.0.1:2121", User, Password));
  EXPECT_EQ(Domain, u"ftps://127.0.0.1:2121");
  EXPECT_EQ(Password, u"right");
  EXPECT_EQ(D->PasswordEditW->getText(), u"") << "the dialog keeps no password";
  PostToMainThread([&] { D->CancelAction->Execute(); });
  EXPECT_FALSE(UserInterfaceHost().AskLogin(u"ftps://127.0.0.1:2121", User, Password));
  EXPECT_EQ(Password, u"right");
  UnregisterLoginDialogHost();
  EXPECT_EQ(&UserInterfaceHost(), Before);
  ReleaseDialogs();
}

}  // namespace
