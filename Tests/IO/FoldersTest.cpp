// Program, user and system folders with XDG variables pointing into a
// temporary folder, and the path macros.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "IO/Folders_y.h"
#include "System/Exceptions_y.h"
#include "System/Utf_y.h"

namespace {

// Gives each test a fresh root folder and points the environment variables into it, so folders
// made on demand land there and not in the real home. The variables belong to the whole process,
// which is why the old values are saved and put back.
class FoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char Template[] = "/tmp/tavrix-folders-XXXXXX";
    ASSERT_TRUE(mkdtemp(Template));
    _Root = Template;
    // Must run before the setenv calls, or the test's own values would be saved. A variable that
    // is not set gets no entry.
    for (const char* V : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "HOME", "TMPDIR"})
      if (const char* Old = getenv(V)) _Saved.emplace_back(V, Old);
    setenv("XDG_CONFIG_HOME", (_Root + "/config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (_Root + "/cache").c_str(), 1);
    setenv("HOME", (_Root + "/home").c_str(), 1);
    unsetenv("TMPDIR");
  }
  void TearDown() override {
    // Clearing all four first and then restoring the saved ones leaves a variable that was absent
    // before the test absent again.
    for (const char* V : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "HOME", "TMPDIR"}) unsetenv(V);
    for (const auto& [V, Old] : _Saved) setenv(V.c_str(), Old.c_str(), 1);
    // Entries can be deleted only from a folder its owner may write to and search, so these rights
    // are ensured before the removal.
    std::filesystem::permissions(_Root, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(_Root);
  }
  String Root() const { return UTF8ToCharLenient(_Root); }
  std::string _Root;
  std::vector<std::pair<std::string, std::string>> _Saved;
};

// Finds the running program through /proc and keeps the last slash: "/x/bin/test" gives "/x/bin/".
// readlink writes no terminating null, so the string is built from the returned length.
String ExeFolder() {
  char B[4096];
  const ssize_t N = readlink("/proc/self/exe", B, sizeof B);
  std::string S(B, static_cast<size_t>(N));
  return UTF8ToCharLenient(S.substr(0, S.rfind('/') + 1));
}

TEST_F(FoldersTest, ProgramFoldersLieBesideTheExecutable) {
  const String App = ExeFolder();
  EXPECT_EQ(AppPath(false), App);
  // For these functions true means without the closing delimiter, false with it.
  EXPECT_EQ(AppPath(true), App.substr(0, App.size() - 1));
  EXPECT_EQ(AppSettingsPath(false), App + u"Settings/");
  EXPECT_EQ(AppSettingsPath(true), App + u"Settings");
  EXPECT_EQ(AppThemesPath(true), App + u"Settings/Themes");
  EXPECT_EQ(AppHelpPath(), App + u"Help/");  // always with its delimiter
  EXPECT_EQ(AppSyntaxPath(), App + u"Syntax/");
  EXPECT_EQ(AppLanguagesDoNotLocalizePath(true), App + u"Languages - Do Not Localize");
  EXPECT_EQ(AppURL(false).substr(0, 8), u"file:///");
  EXPECT_EQ(AppURL(false).back(), u'/');
  EXPECT_NE(AppURL(true).back(), u'/');
  EXPECT_EQ(AppSettingsURL(false), AppURL(false) + u"Settings/");
}

TEST_F(FoldersTest, UserFoldersAreMadeOnDemandPrivateAndSplitByKind) {
  // Settings and projects belong under the config folder, while syntax and temporary data, which
  // may be deleted at any time, belong under the cache folder.
  const String Config = Root() + u"/config/Tavrix 22/";
  const String Cache = Root() + u"/cache/Tavrix 22/";
  EXPECT_EQ(UserPath(false), Config);
  EXPECT_EQ(UserSettingsPath(true), Config + u"Settings");
  EXPECT_EQ(UserProjectsPath(false), Config + u"Projects/");
  EXPECT_EQ(UserSyntaxPath(), Cache + u"Syntax/");
  EXPECT_EQ(UserMSXMLCachePath(true), Cache + u"Temporary/MSXMLCache");
  struct stat St;
  // Nothing in the test creates this folder, so its presence shows that the call above made it
  // together with its missing parents.
  ASSERT_EQ(stat((_Root + "/cache/Tavrix 22/Temporary/MSXMLCache").c_str(), &St), 0);
  EXPECT_TRUE(S_ISDIR(St.st_mode));
  // The mask keeps just the permission bits: full access for the owner and none for group or
  // others.
  EXPECT_EQ(St.st_mode & 0777, 0700u);
  // The compared tail has 20 characters: "%20" is the escaped space and the "22" after it belongs
  // to the name.
  EXPECT_EQ(UserProjectsURL(true).substr(UserProjectsURL(true).size() - 20), u"Tavrix%2022/Projects");
  // Deleted meanwhile: made again.
  std::filesystem::remove_all(_Root + "/cache");
  // The folder must be checked on every call; a path remembered as already made would fail here.
  EXPECT_EQ(UserTrangPath(false), Cache + u"Temporary/Trang/");
  EXPECT_TRUE(std::filesystem::is_directory(_Root + "/cache/Tavrix 22/Temporary/Trang"));
}

TEST_F(FoldersTest, FolderThatCannotBeMadeRaisesAClearError) {
  std::filesystem::create_directories(_Root + "/config");
  // A plain file where a parent folder is needed makes creation fail whatever rights the test runs
  // with, which removing permissions would not do for root.
  std::ofstream(_Root + "/config/Tavrix 22") << "a file in the way";
  try {
    UserSettingsPath(false);
    FAIL() << "no error";
  } catch (const QuillException& E) {
    EXPECT_NE(E.MessageW().find(u"cannot be created"), String::npos);
    EXPECT_NE(E.MessageW().find(u"Tavrix 22/Settings"), String::npos);
  }
}

TEST_F(FoldersTest, SystemFolders) {
  // Without a user-dirs.dirs file the desktop falls back to a subfolder of HOME, but the documents
  // folder falls back to HOME itself.
  EXPECT_EQ(DesktopPath(false), Root() + u"/home/Desktop/");
  EXPECT_EQ(DocumentsPath(), Root() + u"/home");
  EXPECT_EQ(SSHPath(), Root() + u"/home/.ssh/");
  EXPECT_EQ(TempPath(false), u"/tmp/");
  // Takes effect although TempPath was already called, so the variable must be read each time.
  setenv("TMPDIR", "/var/tmp/", 1);
  EXPECT_EQ(TempPath(true), u"/var/tmp");
  std::filesystem::create_directories(_Root + "/config");
  // Written after the first lookups, so their answers must not be cached. The file's comment is
  // skipped, $HOME is replaced by the test's home, and the closing slash of "/srv/docs/" is
  // dropped.
  std::ofstream(_Root + "/config/user-dirs.dirs")
      << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
         "XDG_DOCUMENTS_DIR=\"/srv/docs/\"\n";
  EXPECT_EQ(DesktopPath(true), Root() + u"/home/Schreibtisch");
  EXPECT_EQ(DocumentsPath(), u"/srv/docs");
}

TEST_F(FoldersTest, MacrosExpandAndCollapseInAnyLetterCase) {
  // The macro stands for the folder without its delimiter; the slash after it comes from the
  // stored text.
  const String Stored = u"$(App.Path.Home)/Settings/a.xml";
  const String Expanded = ExpandMacros(Stored);
  EXPECT_EQ(Expanded, AppPath(true) + u"/Settings/a.xml");
  EXPECT_EQ(CollapseMacros(Expanded), Stored);
  EXPECT_EQ(ExpandMacros(u"$(user.url.home)/x"), UserURL(true) + u"/x");
  EXPECT_EQ(ExpandMacros(u"$(User.Path.Home)"), UserPath(true));
  EXPECT_EQ(ExpandMacros(u"nothing to do"), u"nothing to do");
  EXPECT_EQ(CollapseMacros(u"nothing to do"), u"nothing to do");
  EXPECT_EQ(IncludePathDelimiter(u"/a", false), u"/a/");
  // With true the function removes a delimiter instead of adding one, and just one: "/a//" keeps
  // its first closing slash.
  EXPECT_EQ(IncludePathDelimiter(u"/a//", true), u"/a/");
  EXPECT_EQ(IncludeURLDelimiter(u"file:///a/", true), u"file:///a");
}

}  // namespace
