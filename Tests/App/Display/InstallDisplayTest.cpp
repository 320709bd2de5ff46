// The install as a user makes it: `cmake --install` of the build into a
// DESTDIR, the desktop entry and the metainfo checked by the desktop's own
// validators, then the installed program started through its link in bin/
// from an unrelated folder: it finds its data, opens the document and ends
// with 0 when its window closes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "App/Display/ProgramFixture.h"

namespace {

using namespace TavrixDisplay;
using InstallDisplay = TyProgramFixture;

TEST_F(InstallDisplay, TheInstalledProgramHasItsDesktopFilesAndRunsFromAnyFolder) {
  const std::filesystem::path Dest = Root / "dest", Prefix = Dest / "usr";
  const std::filesystem::path Said = Root / "install.log";
  std::vector<std::string> Env = Environment();
  Env.push_back("DESTDIR=" + Dest.string());
  const pid_t Install =
      SpawnProgram({"/usr/bin/cmake", "--install", TAVRIX_BUILD_FOLDER, "--prefix", "/usr"}, Env, Said.string());
  ASSERT_EQ(WaitExit(Install, 300s), std::optional<int>(0)) << ReadFile(Said);

  const std::filesystem::path Entry = Prefix / "share" / "applications" / "org.tavrix.Tavrix.desktop";
  const std::filesystem::path Info = Prefix / "share" / "metainfo" / "org.tavrix.Tavrix.metainfo.xml";
  EXPECT_TRUE(
      std::filesystem::exists(Prefix / "share" / "icons" / "hicolor" / "scalable" / "apps" / "org.tavrix.Tavrix.svg"));
  EXPECT_TRUE(std::filesystem::is_symlink(Prefix / "bin" / "tavrix"));
  for (const char* Folder : {"Frameworks", "Settings", "Filetypes", "Help", "Java"})
    EXPECT_TRUE(std::filesystem::is_directory(Prefix / "lib" / "tavrix" / Folder)) << Folder;
  const std::string Desktop = ReadFile(Entry);
  EXPECT_NE(Desktop.find("Exec=tavrix %F\n"), std::string::npos) << Desktop;
  for (const char* Kind : {"application/xml;", "application/xml-dtd;", "application/xslt+xml;", "application/json;"})
    EXPECT_NE(Desktop.find(Kind), std::string::npos) << Kind;
  const struct {
    std::vector<std::string> Argv;
    const char* Log;
  } Checks[] = {{{"/usr/bin/desktop-file-validate", Entry.string()}, "desktop-file-validate.log"},
                {{"/usr/bin/appstreamcli", "validate", "--no-net", Info.string()}, "appstreamcli.log"}};
  for (const auto& C : Checks) {
    if (!Executable(C.Argv[0].c_str())) {
      ADD_FAILURE() << C.Argv[0] << " is missing: install the packages of scripts/install-deps.sh";
      continue;
    }
    const pid_t P = SpawnProgram(C.Argv, Env, (Root / C.Log).string());
    EXPECT_EQ(WaitExit(P, 60s), std::optional<int>(0)) << ReadFile(Root / C.Log);
  }

  // Started from a folder of its own, as a user's shell would.
  const std::filesystem::path Elsewhere = Root / "elsewhere";
  std::filesystem::create_directories(Elsewhere);
  std::filesystem::create_directories(Root / "runtime");
  std::filesystem::permissions(Root / "runtime", std::filesystem::perms::owner_all);
  const std::filesystem::path File = WriteDocument("installed.xml", "<installed>text</installed>\n");
  Child = SpawnProgram({(Prefix / "bin" / "tavrix").string(), File.string()}, Environment(), Log.string(),
                       Elsewhere.string());
  ASSERT_GT(Child, 0);
  const xcb_window_t W = DocumentWindow(File);
  ASSERT_NE(W, 0u) << "the installed program showed no window";
  Keep(SteadyGrab(W), "installed-program");
  Screen->SendDeleteWindow(W);
  EXPECT_EQ(WaitChild(60s), std::optional<int>(0));
}

}  // namespace
