// The program on a real display: an X server of its own (Xvfb on the
// display number it finds free), the built `tavrix FILE` as a child
// process, its window found and grabbed from the server, input sent
// through the server (xdotool, XTest), and the window closed as a window
// manager closes it (the WM_DELETE_WINDOW client message). A window
// manager of the runner's own (openbox) frames the windows as on a desktop.
// Without Xvfb, xdotool or the program the tests skip. The fixture is
// ProgramFixture.h; this file's main starts the server and the window
// manager for every test of the binary.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "App/Display/ProgramFixture.h"
#include "Support/TestRunner.h"

namespace {

using namespace TavrixDisplay;

// The sample: a root and sixty items, enough to scroll.
std::string SampleDocument() {
  std::string S = "<root>\n";
  for (int I = 1; I <= 60; ++I) S += "  <item n=\"" + std::to_string(I) + "\">text " + std::to_string(I) + "</item>\n";
  return S + "</root>\n";
}

// The colour of tag names in the shipped light scheme.
constexpr uint32_t TagNameColor = 0x800000;

using ProgramDisplay = TyProgramFixture;

// Types at the end of the second line and scrolls, closes as a window
// manager does, saves with Yes: the typed text is in the file at its place,
// the rest byte for byte, and the program ends with 0.
TEST_F(ProgramDisplay, ShowsTheColouredDocumentTypesScrollsAndSavesOnYes) {
  const std::string Original = SampleDocument();
  const std::filesystem::path File = WriteDocument("sample.xml", Original);
  Start(File);
  const xcb_window_t W = DocumentWindow(File);
  ASSERT_NE(W, 0u) << "the document window did not appear";
  EXPECT_NE(Screen->Title(W).find(File.filename().string()), std::string::npos) << Screen->Title(W);

  // The first lines in the scheme's colours: the tag names' cells in the
  // tag colour on the text background, beginning near the top. Grabbed
  // once the background validation's result (after its quiet period) is
  // in the gutter, so that later grabs compare like with like.
  std::this_thread::sleep_for(1500ms);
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
  // The first line stands under the menu bar, the toolbar and the tabs.
  EXPECT_LT(TopTag, 120) << "the first line's tag name is not coloured";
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

// A file that cannot be opened: its error box; the main window stays once
// it is answered, and closing it ends the program with 0.
TEST_F(ProgramDisplay, AMissingFileIsSaidAndTheMainWindowStays) {
  Start(Root / "docs" / "missing.xml");
  const xcb_window_t B = Box();
  ASSERT_NE(B, 0u) << "no error box";
  AnswerBox("Return");
  std::this_thread::sleep_for(500ms);
  EXPECT_FALSE(ChildEnded()) << "the program ended with its window";
  const xcb_window_t W = WindowWith("Tavrix", 10s);
  ASSERT_NE(W, 0u) << "no main window";
  Screen->SendDeleteWindow(W);
  const auto Status = WaitChild(60s);
  ASSERT_TRUE(Status.has_value());
  EXPECT_EQ(*Status, 0);
}

// A Java runtime that cannot be loaded (JAVA_HOME names a broken one): the
// start ends with the crash message naming the reason, before any window,
// and the crash status.
TEST_F(ProgramDisplay, AJavaRuntimeThatCannotBeLoadedEndsTheStartWithItsReason) {
  std::filesystem::create_directories(Root / "jdk/lib/server");
  std::ofstream(Root / "jdk/lib/server/libjvm.so") << "not a library";
  ExtraEnvironment = {"JAVA_HOME=" + (Root / "jdk").string()};
  Start(WriteDocument("sample.xml", SampleDocument()));
  const auto Status = WaitChild(60s);
  ASSERT_TRUE(Status.has_value()) << "the program did not end";
  EXPECT_EQ(*Status, 70);
  const std::string Output = ReadFile(Log);
  EXPECT_NE(Output.find("The Java virtual machine cannot be loaded"), std::string::npos) << Output;
  EXPECT_NE(Output.find((Root / "jdk/lib/server/libjvm.so").string()), std::string::npos) << Output;
  EXPECT_TRUE(Screen->Windows([](const std::string& T) { return T.find("sample.xml") != std::string::npos; }).empty());
}

// A run whose window is closed leaves the Java class data archive in the
// user's cache folder; the next run maps it (and keeps it as it was).
TEST_F(ProgramDisplay, AClosedRunLeavesTheJavaClassArchiveThatTheNextRunMaps) {
  const std::filesystem::path Doc = WriteDocument("sample.xml", SampleDocument());
  const std::filesystem::path Cache = Root / "cache" / "Tavrix 22";
  const auto Archives = [&] {
    std::vector<std::filesystem::path> Found;
    std::error_code E;
    for (const auto& Entry : std::filesystem::directory_iterator(Cache, E))
      if (Entry.path().filename().string().starts_with("JavaClasses-")) Found.push_back(Entry.path());
    return Found;
  };
  for (int Run = 0; Run < 2; ++Run) {
    SCOPED_TRACE(Run == 0 ? "the first run" : "the second run");
    Ended.reset();
    Start(Doc);
    const xcb_window_t W = WindowWith("sample.xml");
    ASSERT_NE(W, 0u) << "no window";
    Keep(SteadyGrab(W), Run == 0 ? "class-archive-first-run" : "class-archive-second-run");
    if (Run == 1) {
      const auto Found = Archives();
      ASSERT_EQ(Found.size(), 1u);
      // The machine starts on a thread of its own while the window shows.
      std::string Maps;
      for (int Tries = 0; Tries < 600 && Maps.find(Found[0].string()) == std::string::npos; ++Tries) {
        Maps = ReadFile("/proc/" + std::to_string(Child) + "/maps");
        std::this_thread::sleep_for(50ms);
      }
      EXPECT_NE(Maps.find(Found[0].string()), std::string::npos) << "the second run did not map " << Found[0];
    }
    Screen->SendDeleteWindow(W);
    ASSERT_EQ(WaitChild(60s), std::optional<int>(0));
    const auto Found = Archives();
    ASSERT_EQ(Found.size(), 1u) << "the closed run left no archive, or more than one";
    EXPECT_TRUE(Found[0].string().ends_with(".jsa")) << Found[0];
    EXPECT_GT(std::filesystem::file_size(Found[0]), 1u << 20);
  }
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  TyTestWatchdog::Install();
  TyTestWatchdog::AtTimeout([] { Server().Stop(); });
  const bool Listing = ListingTests();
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
