// The program on a real display: an X server of its own (Xvfb on the
// display number it finds free), the built `tavrix FILE` as a child
// process, its window found and grabbed from the server, input sent
// through the server (xdotool, XTest), and the window closed as a window
// manager closes it (the WM_DELETE_WINDOW client message). A window
// manager of the runner's own (openbox) frames the windows as on a desktop.
// Without Xvfb, xdotool or the program the tests skip.
//
// TAVRIX_APP_SCREENSHOT=<file.ppm> keeps the first grab of the document
// window for a human to look at.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Support/ProgramDriver.h"
#include "Support/TempFolder.h"
#include "Support/TestRunner.h"
#include "Support/XvfbServer.h"

// --------------------------------------------------------------- server
// The runner's X server, shared by every test file of this runner.
TyXvfbServer& Server() {
  static TyXvfbServer S;
  return S;
}

namespace {

using namespace TavrixDisplay;

std::string ReadFile(const std::filesystem::path& P) {
  std::ifstream In(P, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

// ------------------------------------------------------------ the fixture
// The sample: a root and sixty items, enough to scroll.
std::string SampleDocument() {
  std::string S = "<root>\n";
  for (int I = 1; I <= 60; ++I) S += "  <item n=\"" + std::to_string(I) + "\">text " + std::to_string(I) + "</item>\n";
  return S + "</root>\n";
}

// The colour of tag names in the shipped light scheme.
constexpr uint32_t TagNameColor = 0x800000, TextBackground = 0xFFFFFF;

class ProgramDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Server().Display().empty()) GTEST_SKIP() << "no Xvfb";
    if (!Executable(TAVRIX_PROGRAM)) GTEST_SKIP() << "the program is not built";
    if (!Executable("/usr/bin/xdotool")) GTEST_SKIP() << "no xdotool";
    Screen.emplace(Server().Display());
    ASSERT_TRUE(Screen->Ok());
  }
  void TearDown() override {
    if (!Ended) KillAndReap(Child);
    if (HasFailure() && std::filesystem::exists(Log))
      std::fprintf(stderr, "program output:\n%s\n", ReadFile(Log).c_str());
  }

  std::vector<std::string> Environment() const {
    return {"DISPLAY=" + Server().Display(),
            "QT_QPA_PLATFORM=xcb",
            "HOME=" + (Root / "home").string(),
            "XDG_CONFIG_HOME=" + (Root / "config").string(),
            "XDG_CACHE_HOME=" + (Root / "cache").string(),
            "XDG_RUNTIME_DIR=" + (Root / "runtime").string(),
            "FONTCONFIG_FILE=" TAVRIX_GUI_FONTCONFIG,
            "LANG=C.UTF-8",
            "LC_ALL=C.UTF-8",
            "PATH=/usr/bin:/bin"};
  }
  std::filesystem::path WriteDocument(const std::string& Name, const std::string& Bytes) {
    const std::filesystem::path File = Root / "docs" / Name;
    std::filesystem::create_directories(File.parent_path());
    std::ofstream(File, std::ios::binary) << Bytes;
    return File;
  }
  // True once the program has ended (its status kept in Ended).
  bool ChildEnded() {
    if (!Ended && Child > 0) Ended = WaitExit(Child, 0ms);
    return Ended.has_value();
  }
  // The program's exit status once it has ended within the time.
  std::optional<int> WaitChild(std::chrono::milliseconds Limit) {
    if (!Ended && Child > 0) Ended = WaitExit(Child, Limit);
    return Ended;
  }
  void Start(const std::filesystem::path& File) {
    std::filesystem::create_directories(Root / "runtime");
    std::filesystem::permissions(Root / "runtime", std::filesystem::perms::owner_all);
    Child = SpawnProgram({TAVRIX_PROGRAM, File.string()}, Environment(), Log.string());
    ASSERT_GT(Child, 0);
  }
  void Xdotool(const std::vector<std::string>& Args) {
    std::vector<std::string> Argv{"/usr/bin/xdotool"};
    Argv.insert(Argv.end(), Args.begin(), Args.end());
    const pid_t P = SpawnProgram(Argv, Environment());
    ASSERT_GT(P, 0);
    ASSERT_EQ(WaitExit(P, 20s), std::optional<int>(0)) << Argv[1];
  }
  // The document window of the file, once shown.
  xcb_window_t DocumentWindow(const std::filesystem::path& File) {
    const std::string Name = File.filename().string();
    return Screen->WaitWindow([&](const std::string& T) { return T.find(Name) != std::string::npos; }, 90s,
                              [this] { return ChildEnded(); });
  }
  // The message box (captioned " " and the product name).
  xcb_window_t Box() {
    return Screen->WaitWindow([](const std::string& T) { return T == " Tavrix" || T == "Tavrix"; }, 30s,
                              [this] { return ChildEnded(); });
  }
  void Focus(xcb_window_t W) {
    Xdotool({"mousemove", "--window", std::to_string(W), "200", "150"});
    Xdotool({"windowfocus", "--sync", std::to_string(W)});
  }
  // Answers the box on the screen with a key.
  void AnswerBox(const std::string& Key) {
    const xcb_window_t B = Box();
    ASSERT_NE(B, 0u) << "no message box appeared";
    Focus(B);
    Xdotool({"key", Key});
  }
  // Waits until two grabs in a row agree (the paint has caught up) and
  // the window shows mostly the text background (it has been painted).
  TyGrab SteadyGrab(xcb_window_t W) {
    auto Painted = [](const TyGrab& G) {
      size_t Paper = 0;
      for (uint32_t P : G.Pixels) Paper += (P & 0xFFFFFF) == TextBackground;
      return !G.Pixels.empty() && Paper > G.Pixels.size() / 2;
    };
    TyGrab Last = Screen->Grab(W);
    for (int I = 0; I < 100; ++I) {
      std::this_thread::sleep_for(100ms);
      TyGrab Next = Screen->Grab(W);
      if (Next == Last && Painted(Next)) return Next;
      Last = std::move(Next);
    }
    return Last;
  }

  TyTempFolder Root;
  std::filesystem::path Log = Root / "program.log";
  std::optional<TyScreen> Screen;
  pid_t Child = 0;
  std::optional<int> Ended;
};

// Types at the end of the second line and scrolls, closes as a window
// manager does, saves with Yes: the typed text is in the file at its place,
// the rest byte for byte, and the program ends with 0.
TEST_F(ProgramDisplay, ShowsTheColouredDocumentTypesScrollsAndSavesOnYes) {
  const std::string Original = SampleDocument();
  const std::filesystem::path File = WriteDocument("sample.xml", Original);
  Start(File);
  const xcb_window_t W = DocumentWindow(File);
  ASSERT_NE(W, 0u) << "the document window did not appear";
  EXPECT_NE(Screen->Title(W).find(File.string()), std::string::npos) << Screen->Title(W);

  // The first lines in the scheme's colours: the tag names' cells in the
  // tag colour on the text background, beginning near the top.
  const TyGrab First = SteadyGrab(W);
  ASSERT_FALSE(First.Pixels.empty());
  if (const char* Keep = std::getenv("TAVRIX_APP_SCREENSHOT")) SavePPM(First, Keep);
  int TagPixels = 0, TopTag = First.Height, Paper = 0;
  for (int Y = 0; Y < First.Height; ++Y)
    for (int X = 0; X < First.Width; ++X) {
      const uint32_t P = First.At(X, Y);
      if (P == TagNameColor) {
        ++TagPixels;
        TopTag = std::min(TopTag, Y);
      }
      Paper += P == TextBackground;
    }
  EXPECT_GT(TagPixels, 200) << "the tag names are not in the tag colour";
  EXPECT_LT(TopTag, 40) << "the first line's tag name is not coloured";
  EXPECT_GT(Paper, First.Width * First.Height / 2) << "the text background is not the scheme's";

  Focus(W);
  // Scrolling down shows other line numbers in the gutter (where no caret
  // blinks); back up shows the first ones again.
  auto SameGutter = [](const TyGrab& A, const TyGrab& B) {
    for (int Y = 0; Y < std::min(A.Height, B.Height); ++Y)
      for (int X = 0; X < 30; ++X)
        if (A.At(X, Y) != B.At(X, Y)) return false;
    return true;
  };
  Xdotool({"click", "--repeat", "5", "--delay", "30", "5"});
  EXPECT_FALSE(SameGutter(SteadyGrab(W), First)) << "the wheel did not scroll down";
  Xdotool({"click", "--repeat", "5", "--delay", "30", "4"});
  EXPECT_TRUE(SameGutter(SteadyGrab(W), First)) << "the wheel did not scroll back up";
  Xdotool({"key", "--delay", "40", "ctrl+Home", "Down", "End"});
  Xdotool({"type", "--delay", "40", " typed"});
  std::this_thread::sleep_for(300ms);

  Screen->SendDeleteWindow(W);
  AnswerBox("Return");  // Yes is the first, default button
  const auto Status = WaitChild(60s);
  ASSERT_TRUE(Status.has_value()) << "the program did not end after Yes";
  EXPECT_EQ(*Status, 0);
  std::string Expected = Original;
  const size_t SecondLineEnd = Expected.find('\n', Expected.find('\n') + 1);
  Expected.insert(SecondLineEnd, " typed");
  EXPECT_EQ(ReadFile(File), Expected);
}

// Cancel (Escape) keeps the window and the text; a second close answered
// No ends the program without saving.
TEST_F(ProgramDisplay, CancelKeepsTheWindowAndNoDiscards) {
  const std::string Original = SampleDocument();
  const std::filesystem::path File = WriteDocument("keep.xml", Original);
  Start(File);
  const xcb_window_t W = DocumentWindow(File);
  ASSERT_NE(W, 0u);
  SteadyGrab(W);
  Focus(W);
  Xdotool({"type", "--delay", "40", "x"});
  std::this_thread::sleep_for(300ms);

  Screen->SendDeleteWindow(W);
  AnswerBox("Escape");
  std::this_thread::sleep_for(1s);
  EXPECT_FALSE(ChildEnded()) << "the program ended on Cancel";
  EXPECT_FALSE(Screen->Windows([&](const std::string& T) { return T.find("keep.xml") != std::string::npos; }).empty())
      << "the window went on Cancel";
  EXPECT_TRUE(Screen->Windows([](const std::string& T) { return T == " Tavrix"; }).empty());

  Screen->SendDeleteWindow(W);
  AnswerBox("alt+n");
  const auto Status = WaitChild(60s);
  ASSERT_TRUE(Status.has_value()) << "the program did not end after No";
  EXPECT_EQ(*Status, 0);
  EXPECT_EQ(ReadFile(File), Original);
}

// A file that cannot be opened: its error box, and once it is answered the
// program ends with status 1.
TEST_F(ProgramDisplay, AMissingFileEndsWithStatusOneOnceItsErrorIsAnswered) {
  Start(Root / "docs" / "missing.xml");
  const xcb_window_t B = Box();
  ASSERT_NE(B, 0u) << "no error box";
  EXPECT_FALSE(WaitChild(200ms).has_value()) << "the program ended before the box was answered";
  AnswerBox("Return");
  const auto Status = WaitChild(60s);
  ASSERT_TRUE(Status.has_value());
  EXPECT_EQ(*Status, 1);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  TyTestWatchdog::Install();
  TyTestWatchdog::AtTimeout([] { Server().Stop(); });
  bool Listing = false;
  for (int I = 1; I < argc; ++I) Listing = Listing || std::strcmp(argv[I], "--gtest_list_tests") == 0;
  if (Listing) return RUN_ALL_TESTS();
  Server().Start("1024x768x24");
  TyTempFolder WmHome;
  TyWindowManager Wm;
  if (!Server().Display().empty() && !Wm.Start(Server().Display(), WmHome / "wm"))
    std::fprintf(stderr, "no window manager: the tests run on the bare server\n");
  const int Result = RUN_ALL_TESTS();
  Wm.Stop();
  Server().Stop();
  return TestRunResult(Result);
}
