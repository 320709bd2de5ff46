// The web browsers and help pages against desktop entries the tests write
// into their own XDG folders: the commands of the products, a URL with
// blanks, quotes and "%1" arriving as one argument at a recording browser,
// the default from xdg-mime, and the help page's query intact.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Dialogs/Help_y.h"
#include "Dialogs/WebBrowsers_y.h"
#include "IO/Folders_y.h"
#include "Support/TempFolder.h"
#include "System/Exceptions_y.h"
#include "System/Utf_y.h"

namespace {

std::string BrowserCaseText(StringView S) { return CharToUTF8Lenient(S); }

// Own XDG folders: entries are written into the user's or the system's
// "applications", the default into the user's mimeapps.list.
class WebBrowsers : public ::testing::Test {
 protected:
  WebBrowsers() { ReleaseWebBrowsers(); }
  ~WebBrowsers() override { ReleaseWebBrowsers(); }
  void Entry(const std::string& Folder, const std::string& ID, const std::string& Body) {
    const std::filesystem::path P = Root.Path() / Folder / "applications" / ID;
    std::filesystem::create_directories(P.parent_path());
    std::ofstream(P) << "[Desktop Entry]\nType=Application\n" << Body;
  }
  void Default(const std::string& ID, const std::string& Type = "x-scheme-handler/https") {
    std::filesystem::create_directories(Root.Path() / "config");
    std::ofstream(Root.Path() / "config" / "mimeapps.list") << "[Default Applications]\n" << Type << "=" << ID << "\n";
  }
  // A browser that writes each argument on a line of its own into Log.
  std::string RecordingBrowser() {
    const std::filesystem::path Script = Root.Path() / "bin" / "record-browser";
    std::filesystem::create_directories(Script.parent_path());
    std::ofstream(Script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << Log().string() << ".part\"\nmv \""
                          << Log().string() << ".part\" \"" << Log().string() << "\"\n";
    std::filesystem::permissions(Script, std::filesystem::perms::owner_all);
    return Script.string();
  }
  std::filesystem::path Log() { return Root.Path() / "arguments.txt"; }
  // The text of the page the opener was given, found below the cache
  // folder.
  static std::string ReadText(const std::filesystem::path& Cache) {
    for (const auto& E : std::filesystem::recursive_directory_iterator(Cache))
      if (E.path().filename() == "HelpRedirect.htm") {
        std::ifstream In(E.path(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(In), {});
      }
    return {};
  }
  // An executable that does nothing.
  std::string Program(const std::string& Name) {
    const std::filesystem::path P = Root.Path() / "bin" / Name;
    std::filesystem::create_directories(P.parent_path());
    std::ofstream(P) << "#!/bin/sh\n";
    std::filesystem::permissions(P, std::filesystem::perms::owner_all);
    return P.string();
  }
  // The recorded arguments, once the browser has written them.
  std::vector<std::string> Recorded() {
    for (int I = 0; I < 500 && !std::filesystem::exists(Log()); ++I)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::vector<std::string> Lines;
    std::ifstream In(Log());
    for (std::string L; std::getline(In, L);) Lines.push_back(L);
    return Lines;
  }

  TyTempFolder Root;
  TyScopedEnv DataHome{"XDG_DATA_HOME", (Root.Path() / "user").string()};
  TyScopedEnv DataDirs{"XDG_DATA_DIRS", (Root.Path() / "system").string()};
  TyScopedEnv ConfigHome{"XDG_CONFIG_HOME", (Root.Path() / "config").string()};
  TyScopedEnv ConfigDirs{"XDG_CONFIG_DIRS", (Root.Path() / "noconfig").string()};
  TyScopedEnv Desktop{"XDG_CURRENT_DESKTOP", "X-Generic"};
};

TEST(WebBrowserCommands, FieldCodesBecomeOneURLArgumentWhateverTheURLHolds) {
  struct Case {
    const char16_t *Exec, *Command;
  } Commands[] = {
      {u"firefox %u", u"firefox %1"},
      {u"/opt/chrome/chrome --new-window %U", u"/opt/chrome/chrome --new-window %1"},
      {u"browser %F --x %u", u"browser %1 --x "},  // one URL only
      {u"browser --icon %i %c %k", u"browser --icon    %1"},
      {u"browser", u"browser %1"},
      {u"browser --ratio=50%%", u"browser --ratio=50%% %1"},
  };
  for (const Case& C : Commands) EXPECT_EQ(DesktopEntryCommand(C.Exec), C.Command) << BrowserCaseText(C.Exec);
  const String URL = u"file:///tmp/a b/\"q\" %1 x.htm?a=1&b='2'";
  const std::vector<String> Args = CommandArguments(u"\"/opt/my browser/run\" --flag=\"a b\" --ratio=50%% %1", URL);
  ASSERT_EQ(Args.size(), 4u);
  EXPECT_EQ(Args[0], u"/opt/my browser/run");
  EXPECT_EQ(Args[1], u"--flag=a b");
  EXPECT_EQ(Args[2], u"--ratio=50%");
  EXPECT_EQ(Args[3], URL) << "the URL is one argument, read once";
}

TEST(WebBrowserCommands, TheProductsKeepTheirVariantsWithoutTheLocalFilesSwitch) {
  const String Chrome = u"\"/opt/google/chrome\" --single-argument %1";
  struct Case {
    const char16_t* Name;
    const char16_t* Shown;
    const char16_t* SameTab;
  } Cases[] = {
      {u"Google Chrome", u"Chrome", u"\"/opt/google/chrome\" --same-tab --single-argument %1"},
      {u"Microsoft Edge", u"Microsoft Edge", u"\"/opt/google/chrome\" --same-tab --single-argument %1"},
      {u"Opera Internet Browser", u"Opera", u"\"/opt/google/chrome\" --same-tab --single-argument %1"},
      {u"Brave Browser", u"Brave Browser", u"\"/opt/google/chrome\" --same-tab --single-argument %1"},
      {u"Vivaldi", u"Vivaldi", u"\"/opt/google/chrome\" --same-tab --single-argument %1"},
      {u"Firefox", u"Firefox", u"\"/opt/google/chrome\" --single-argument %1"},
      {u"ArtisBrowser", u"Artis Browser", u"\"/opt/google/chrome\" --single-argument %1"},
      {u"Chromium", u"Chromium", u"\"/opt/google/chrome\" --single-argument %1"},
  };
  for (const Case& C : Cases) {
    const Ref<CyWebBrowser> B =
        Query<CyWebBrowser>(WebBrowserOfEntry({u"x.desktop", C.Name, u"\"/opt/google/chrome\" --single-argument %u"}));
    ASSERT_TRUE(B) << BrowserCaseText(C.Name);
    EXPECT_EQ(B->getName(), C.Shown);
    EXPECT_EQ(B->getExe(), u"/opt/google/chrome");
    EXPECT_EQ(B->getOpenNewTabCommand(), Chrome) << "no switch opens local files to local pages";
    EXPECT_EQ(B->getOpenSameTabCommand(), C.SameTab) << BrowserCaseText(C.Name);
  }
}

TEST_F(WebBrowsers, TheUsersEntryHidesTheSystemsAndTheDefaultComesFromXdgMime) {
  // No https handler at all: the desktop's opener takes the URL; without
  // one either, the message with the support line.
  Entry("system", "editor.desktop", "Name=Google Chrome\nExec=chrome %u\nMimeType=text/plain;\n");
  {
    const std::string Opener = RecordingBrowser();
    const std::filesystem::path Folder = Root.Path() / "opener";
    std::filesystem::create_directories(Folder);
    std::filesystem::copy_file(Opener, Folder / "xdg-open");
    TyScopedEnv Path("PATH", Folder.string() + ":/bin");
    GetWebBrowsers()->getDefaultWebBrowser()->OpenNewTab(u"https://example.org/a b?c=1", true);
    EXPECT_EQ(Recorded(), std::vector<std::string>{"https://example.org/a b?c=1"});
    std::filesystem::remove(Log());
  }
  {
    TyScopedEnv Path("PATH", (Root.Path() / "none").string());
    try {
      GetWebBrowsers()->getDefaultWebBrowser();
      ADD_FAILURE() << "no default browser";
    } catch (const Exception& E) {
      EXPECT_TRUE(E.Message().starts_with(u"Default browser not supported.\r\n\r\n")) << E.what();
      EXPECT_NE(E.Message().find(u"mailto:"), String::npos);
    }
  }
  // xdg-mime names only entries whose program exists.
  const std::string Firefox = Program("firefox"), Other = Program("other");
  Entry("system", "firefox.desktop", "Name=Firefox\nExec=/usr/bin/firefox %u\nMimeType=x-scheme-handler/https;\n");
  Entry("user", "firefox.desktop", "Name=Firefox\nExec=" + Firefox + " %u\nMimeType=x-scheme-handler/https;\n");
  Entry("system", "vivaldi.desktop", "Name=Vivaldi\nExec=vivaldi %U\nMimeType=text/html;x-scheme-handler/https;\n");
  Entry("user", "vivaldi.desktop", "Name=Vivaldi\nExec=vivaldi %U\nHidden=true\n");
  Entry("user", "other.desktop", "Name=Other Browser\nExec=" + Other + " --go %u\nMimeType=x-scheme-handler/https;\n");
  ReleaseWebBrowsers();
  const Ref<IyWebBrowsers> B = GetWebBrowsers();
  ASSERT_TRUE(B->getFirefox());
  EXPECT_EQ(B->getFirefox()->getExe(), UTF8ToCharStrict(Firefox)) << "the user's entry";
  EXPECT_FALSE(B->getVivaldi()) << "hidden by the user";
  EXPECT_FALSE(B->getGoogleChrome()) << "no https handler";
  Default("firefox.desktop");
  EXPECT_EQ(B->getDefaultWebBrowser()->getName(), u"Firefox");
  // Another browser opens with its own Exec line.
  Default("other.desktop");
  const Ref<IyWebBrowser> O = B->getDefaultWebBrowser();
  EXPECT_EQ(O->getExe(), UTF8ToCharStrict(Other));
  EXPECT_EQ(O->getName(), u"Other Browser");
}

TEST_F(WebBrowsers, AURLWithBlanksAndQuotesAndTheHelpQueryArriveWhole) {
  const std::string Browser = RecordingBrowser();
  Entry("user", "rec.desktop", "Name=Recorder\nExec=" + Browser + " --new-tab %u\nMimeType=x-scheme-handler/https;\n");
  Default("rec.desktop");
  const String URL = u"https://example.org/a b/\"x\" 'y' %1;$(z)?q=1&r=2";
  GetWebBrowsers()->getDefaultWebBrowser()->OpenNewTab(URL, true);
  EXPECT_EQ(Recorded(), (std::vector<std::string>{"--new-tab", CharToUTF8Lenient(URL)}));
  std::filesystem::remove(Log());
  CyHelp::ShowContents();
  const std::vector<std::string> Help = Recorded();
  ASSERT_EQ(Help.size(), 2u);
  EXPECT_TRUE(Help[1].ends_with("/Help/Help.htm?command=contents&topicID=56")) << Help[1];
  EXPECT_TRUE(Help[1].starts_with("file://")) << Help[1];
  EXPECT_EQ(CyHelp::CommandAddress(u"search", -1), u"Help.htm?command=search");
  // A browser that cannot start says so.
  Entry("user", "gone.desktop", "Name=Gone\nExec=/nonexistent/browser %u\nMimeType=x-scheme-handler/https;\n");
  ReleaseWebBrowsers();
  Default("gone.desktop");
  EXPECT_THROW(GetWebBrowsers()->getDefaultWebBrowser()->OpenNewTab(u"https://a", false), Exception);
}

// Without an https default, the http or the page default that is a browser
// opens the help page with its query; a page default that is an editor is
// passed over, and the desktop's opener (which would open the file by type
// without the query) gets a page of the user's cache folder that sends the
// browser on to the help page whole, and a web address as it is.
TEST_F(WebBrowsers, WithoutAnHttpsDefaultTheHelpPageReachesTheOpenerWithItsQuery) {
  const std::string Recorder = RecordingBrowser();
  const std::filesystem::path Folder = Root.Path() / "opener";
  std::filesystem::create_directories(Folder);
  std::filesystem::copy_file(Recorder, Folder / "xdg-open");
  TyScopedEnv Path("PATH", Folder.string() + ":/usr/bin:/bin");
  TyScopedEnv Cache("XDG_CACHE_HOME", (Root.Path() / "cache").string());
  struct Case {
    const char *Types, *Default;
    bool Browser;  // false: the opener takes the help page
  } Cases[] = {
      {"text/html;x-scheme-handler/http;", "text/html", true},
      {"x-scheme-handler/http;", "x-scheme-handler/http", true},
      {"text/html;text/plain;", "text/html", false},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(std::string(C.Types) + " as the " + C.Default + " default");
    std::filesystem::remove_all(Root.Path() / "user");
    Entry("user", "pages.desktop", "Name=Pages\nExec=" + Recorder + " --page %u\nMimeType=" + C.Types + "\n");
    Default("pages.desktop", C.Default);
    ReleaseWebBrowsers();
    std::filesystem::remove(Log());
    CyHelp::ShowContents();
    const std::vector<std::string> Help = Recorded();
    if (!C.Browser) {
      // One argument: the file URL of the page that sends the browser on.
      ASSERT_EQ(Help.size(), 1u);
      EXPECT_TRUE(Help[0].starts_with("file://") && Help[0].ends_with("/HelpRedirect.htm")) << Help[0];
      const std::string Page = ReadText(Root.Path() / "cache");
      EXPECT_NE(Page.find("http-equiv=\"refresh\""), std::string::npos) << Page;
      EXPECT_NE(Page.find("/Help/Help.htm?command=contents&amp;topicID=56\""), std::string::npos) << Page;
      std::filesystem::remove(Log());
      GetWebBrowsers()->getDefaultWebBrowser()->OpenNewTab(u"https://example.org/?a=1", true);
      EXPECT_EQ(Recorded(), std::vector<std::string>{"https://example.org/?a=1"}) << "a web address as it is";
      continue;
    }
    ASSERT_EQ(Help.size(), 2u);
    EXPECT_EQ(Help[0], "--page");
    EXPECT_TRUE(Help[1].starts_with("file://") && Help[1].ends_with("/Help/Help.htm?command=contents&topicID=56"))
        << Help[1];
  }
  // A quote or an angle bracket in the URL cannot leave the page's
  // attribute.
  std::filesystem::remove(Log());
  GetWebBrowsers()->getDefaultWebBrowser()->OpenNewTab(u"file:///tmp/a\"><b>'.htm?x=1", true);
  ASSERT_EQ(Recorded().size(), 1u);
  const std::string Page = ReadText(Root.Path() / "cache");
  EXPECT_NE(Page.find("url=file:///tmp/a%22%3E%3Cb%3E%27.htm?x=1\""), std::string::npos) << Page;
}

}  // namespace
