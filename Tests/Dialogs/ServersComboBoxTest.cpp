// The servers box's entries: from rows of the servers list (macros, user
// names escaped for a URL, the password never in the URL but with the login
// manager), from typed paths and URLs, and the box's open rules over a
// servers list on the offscreen screens.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Dialogs/ServersComboBox_y.h"
#include "IO/Folders_y.h"
#include "RemoteFS/LoginManager_y.h"
#include "RemoteFS/ServerPasswords_y.h"
#include "Support/TempFolder.h"
#include "System/Exceptions_y.h"
#include "System/Utf_y.h"

namespace {

// No secret service for the dialogs' tests: passwords stay in memory, and
// the user's own session bus is never asked (set before any test runs).
class NoSessionBus : public ::testing::Environment {
 public:
  void SetUp() override { setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tavrix-test-bus", 1); }
};
[[maybe_unused]] ::testing::Environment* const NoSessionBusEnvironment =
    ::testing::AddGlobalTestEnvironment(new NoSessionBus);

class ServersComboEntries : public ::testing::Test {
 protected:
  void SetUp() override { GetLoginManager()->Clear(); }
  void TearDown() override { GetLoginManager()->Clear(); }
  // The URL the login manager logs on with for URL.
  static String LogonURL(const Ref<IyURL>& URL) { return GetLoginManager()->Open(URL)->getNewURL()->getToStr(); }
};

TEST_F(ServersComboEntries, ServerRowsGiveFolderURLsWithUserButWithoutPassword) {
  StoreServerPassword(u"Docs", u"ftps://127.0.0.1:2121/docs/", u"s3cr:t");
  StoreServerPassword(u"Dav", u"https://127.0.0.1:8443/", u"secret");
  const struct {
    TyArrayOfString Row;
    StringView URL;       // the entry's URL ("" for none)
    StringView LogonURL;  // what the login manager logs on with
  } Cases[] = {
      // The user name is escaped for the URL; the password goes to the login
      // manager only.
      {{u"Docs", u"ftps://127.0.0.1:2121/docs/", u"J\u00fcrgen Smith", u"ignored"},
       u"ftps://J%C3%BCrgen%20Smith@127.0.0.1:2121/docs/",
       u"ftps://J%C3%BCrgen%20Smith:s3cr%3At@127.0.0.1:2121/docs/"},
      // A user name or password written in the folder text is replaced by the
      // row's (empty: none).
      {{u"Plain", u"sftp://old:pw@127.0.0.1/x/", u"", u""}, u"sftp://127.0.0.1/x/", u"sftp://127.0.0.1/x/"},
      // A WebDAV server's root, with or without its slash, is a folder.
      {{u"Dav", u"https://127.0.0.1:8443/", u"dav", u""},
       u"https://dav@127.0.0.1:8443/",
       u"https://dav:secret@127.0.0.1:8443/"},
      {{u"Web", u"http://127.0.0.1:8080", u"", u""}, u"http://127.0.0.1:8080/", u"http://127.0.0.1:8080/"},
      // No password kept: the URL logs on as it is (the server asks).
      {{u"Other", u"webdav://127.0.0.1/dav/", u"ann", u"column"},
       u"webdav://ann@127.0.0.1/dav/",
       u"webdav://ann@127.0.0.1/dav/"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(CharToUTF8Lenient(C.Row[0]));
    const Ref<IyServersComboBoxItem> E = CyServersComboBoxItem::FromServerRow(C.Row);
    EXPECT_EQ(E->getName(), C.Row[0]);
    EXPECT_FALSE(E->getIsTemp());
    ASSERT_TRUE(E->getIsValidFolderURL());
    EXPECT_EQ(E->getURL()->getToStr(), C.URL);
    EXPECT_TRUE(E->getURL()->getPassword().empty());
    EXPECT_EQ(LogonURL(E->getURL()), C.LogonURL);
  }
}

TEST_F(ServersComboEntries, MacrosExpandAndNonFoldersStayListed) {
  const Ref<IyServersComboBoxItem> E = CyServersComboBoxItem::FromServerRow({u"Home", u"$(User.Path.Home)", u"", u""});
  EXPECT_EQ(E->getPathOrURL(), ExpandMacros(u"$(User.Path.Home)"));
  ASSERT_TRUE(E->getIsValidFolderURL());
  EXPECT_EQ(E->getURL()->getToStr(), CreateFolderURL(ExpandMacros(u"$(User.Path.Home)"))->getToStr());

  // A server whose folder is no folder is still an entry, without URL.
  for (const StringView Folder : {StringView(u"not a folder\x01")}) {
    const Ref<IyServersComboBoxItem> Bad = CyServersComboBoxItem::FromServerRow({u"Broken", String(Folder), u"", u""});
    EXPECT_FALSE(Bad->getIsValidFolderURL());
    EXPECT_EQ(Bad->getPathOrURL(), Folder);
    EXPECT_THROW(
        try { Bad->getValidFolderURL(); } catch (const QuillException& X) {
          EXPECT_EQ(X.Message(), u"The URL is not valid.");
          throw;
        },
        QuillException);
  }
}

TEST_F(ServersComboEntries, TypedTextsNameTheirFolders) {
  TyTempFolder Folder;
  const String Path = UTF8ToCharStrict(Folder.String());
  // A local folder: its path with FullPath, its first breadcrumb without.
  const auto Full = CyServersComboBoxItem::FromPathOrURL(Path, true);
  ASSERT_TRUE(Full->getIsValidFolderURL());
  EXPECT_TRUE(Full->getIsTemp());
  EXPECT_EQ(Full->getName(), Path + u"/");
  const auto Short = CyServersComboBoxItem::FromPathOrURL(Path, false);
  EXPECT_EQ(Short->getURL()->getToStr(), Full->getURL()->getToStr());
  EXPECT_NE(Short->getName(), Full->getName());
  // A server folder typed with its password: the name is protocol and host
  // with "/" (the first breadcrumb), the URL keeps the user and drops the password, which the login
  // manager now holds.
  const auto Remote = CyServersComboBoxItem::FromPathOrURL(u"ftps://bob:pw@127.0.0.1:2121/a/b/", false);
  ASSERT_TRUE(Remote->getIsValidFolderURL());
  EXPECT_EQ(Remote->getName(), u"ftps://127.0.0.1/");
  EXPECT_EQ(Remote->getURL()->getToStr(), u"ftps://bob@127.0.0.1:2121/a/b/");
  EXPECT_EQ(LogonURL(New<CyURL>(u"ftps://bob@127.0.0.1:2121/other.xml")), u"ftps://bob:pw@127.0.0.1:2121/other.xml");
  // No folder: the text, no URL.
  const auto None = CyServersComboBoxItem::FromPathOrURL(u"no such \x02 thing", true);
  EXPECT_FALSE(None->getIsValidFolderURL());
  EXPECT_EQ(None->getName(), u"no such \x02 thing");
}

}  // namespace
