// A settings folder that belongs to another user: the program, started on
// the runner's display, shows its message box instead of ending with an
// abort, and ends with status 2 once the box is answered. The owner can be
// changed only as root (CI runs the tests as root); elsewhere the test skips.
//
// TAVRIX_SETTINGS_SCREENSHOT=<file.ppm> keeps the grab of the box.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Support/ProgramDriver.h"
#include "Support/TempFolder.h"
#include "Support/XvfbServer.h"

// The runner's X server (ProgramDisplayTest.cpp).
TyXvfbServer& Server();

namespace {

using namespace TavrixDisplay;

TEST(SettingsFolderDisplay, AnotherUsersFolderIsRefusedInABox) {
  if (Server().Display().empty()) GTEST_SKIP() << "no Xvfb";
  if (!Executable(TAVRIX_PROGRAM)) GTEST_SKIP() << "the program is not built";
  if (!Executable("/usr/bin/xdotool")) GTEST_SKIP() << "no xdotool";
  if (geteuid() != 0) GTEST_SKIP() << "not root: the folder's owner cannot be changed";
  TyTempFolder Root;
  const std::filesystem::path Theirs = Root / "config" / "Tavrix 22";
  std::filesystem::create_directories(Theirs);
  ASSERT_EQ(chown(Theirs.c_str(), 65534, 65534), 0);
  std::filesystem::create_directories(Root / "runtime");
  std::filesystem::permissions(Root / "runtime", std::filesystem::perms::owner_all);
  const std::filesystem::path File = Root / "doc.xml";
  std::ofstream(File) << "<doc/>\n";
  const std::vector<std::string> Env = {"DISPLAY=" + Server().Display(),
                                        "QT_QPA_PLATFORM=xcb",
                                        "HOME=" + (Root / "home").string(),
                                        "XDG_CONFIG_HOME=" + (Root / "config").string(),
                                        "XDG_CACHE_HOME=" + (Root / "cache").string(),
                                        "XDG_RUNTIME_DIR=" + (Root / "runtime").string(),
                                        "FONTCONFIG_FILE=" TAVRIX_GUI_FONTCONFIG,
                                        "LANG=C.UTF-8",
                                        "LC_ALL=C.UTF-8",
                                        "PATH=/usr/bin:/bin"};
  const std::string Log = (Root / "program.log").string();
  const pid_t Child = SpawnProgram({TAVRIX_PROGRAM, File.string()}, Env, Log);
  ASSERT_GT(Child, 0);
  std::optional<int> Ended;
  auto Gone = [&] {
    if (!Ended) Ended = WaitExit(Child, 0ms);
    return Ended.has_value();
  };
  TyScreen Screen(Server().Display());
  ASSERT_TRUE(Screen.Ok());
  const xcb_window_t Box =
      Screen.WaitWindow([](const std::string& T) { return T == " Tavrix" || T == "Tavrix"; }, 60s, Gone);
  if (!Box) {
    if (!Gone()) KillAndReap(Child);
    FAIL() << "no message box; the program ended with " << (Ended ? *Ended : -1);
  }
  // A box of some size with the error's text on it (dark pixels on paper).
  std::this_thread::sleep_for(500ms);
  const TyGrab G = Screen.Grab(Box);
  if (const char* Keep = std::getenv("TAVRIX_SETTINGS_SCREENSHOT")) SavePPM(G, Keep);
  int Dark = 0;
  for (uint32_t P : G.Pixels) Dark += (P & 0xFFFFFF) < 0x404040;
  EXPECT_GT(G.Width, 200);
  EXPECT_GT(Dark, 200) << "the box shows no text";
  // No document window: the program did not go on.
  EXPECT_TRUE(Screen.Windows([](const std::string& T) { return T.find("doc.xml") != std::string::npos; }).empty());
  const pid_t Key = SpawnProgram({"/usr/bin/xdotool", "mousemove", "--window", std::to_string(Box), "100", "50",
                                  "windowfocus", "--sync", std::to_string(Box), "key", "Return"},
                                 Env);
  ASSERT_GT(Key, 0);
  WaitExit(Key, 20s);
  if (!Ended) Ended = WaitExit(Child, 30s);
  if (!Ended) KillAndReap(Child);
  ASSERT_TRUE(Ended.has_value()) << "the program did not end after the box";
  EXPECT_EQ(*Ended, 2);
}

}  // namespace
