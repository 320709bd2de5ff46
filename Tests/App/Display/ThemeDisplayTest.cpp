// The dark look of the controls the theme renderer draws, on a real display:
// the probe (ThemeProbe.cpp) shows a track bar and a task dialog with the
// program's theme hooks installed and the dark look on.
#include <gtest/gtest.h>

#include <map>

#include "App/Display/ProgramFixture.h"

namespace {

using namespace TavrixDisplay;
using ThemeDisplay = TyProgramFixture;

// The dark theme palette's entries the hooks answer with: 0 button face,
// 10 window text.
constexpr uint32_t DarkFace = 0x383838, DarkText = 0xCFCFCF;

size_t CountOf(const TyGrab& G, uint32_t Colour) {
  size_t N = 0;
  for (uint32_t P : G.Pixels) N += (P & 0xFFFFFF) == Colour;
  return N;
}

// Pixels bright enough to be the light text on the dark face (the glyphs'
// edges are smoothed).
size_t BrightOf(const TyGrab& G) {
  size_t N = 0;
  for (uint32_t P : G.Pixels) N += ((P >> 16) & 0xFF) > 0xA0 && ((P >> 8) & 0xFF) > 0xA0 && (P & 0xFF) > 0xA0;
  return N;
}

TEST_F(ThemeDisplay, ATrackBarAndATaskDialogInTheDarkLook) {
  if (!Executable(TAVRIX_THEME_PROBE)) GTEST_SKIP() << "the probe is not built";
  std::filesystem::create_directories(Root / "runtime");
  std::filesystem::permissions(Root / "runtime", std::filesystem::perms::owner_all);
  Child = SpawnProgram({TAVRIX_THEME_PROBE}, Environment(), Log.string());
  ASSERT_GT(Child, 0);
  const xcb_window_t Bar = Screen->WaitWindow([](const std::string& T) { return T == "Dark track bar"; }, 30s,
                                              [this] { return ChildEnded(); });
  ASSERT_NE(Bar, 0u) << ReadFile(Log);

  // The track bar: the face and the channel in palette 0, the tics in
  // palette 10, the thumb as the renderer draws it.
  const TyGrab B = GrabUntil(
      Bar, 10s, [](const TyGrab& G) { return !G.Pixels.empty() && CountOf(G, DarkFace) > G.Pixels.size() / 2; });
  Keep(B, "dark-track-bar");
  ASSERT_FALSE(B.Pixels.empty());
  EXPECT_GT(CountOf(B, DarkFace), B.Pixels.size() * 8 / 10);
  EXPECT_GE(CountOf(B, DarkText), 5u * 3u) << "five tics of three pixels";
  EXPECT_GT(CountOf(B, 0x007AD9), 11u * 15u) << "the thumb";
  EXPECT_EQ(CountOf(B, 0xFFFFFF), 0u) << "nothing of the light look";

  // End moves the thumb to the right end, which opens the dialog.
  Focus(Bar);
  Xdotool({"key", "End"});
  const xcb_window_t Dialog = Screen->WaitWindow([](const std::string& T) { return T == "Dark task dialog"; }, 30s,
                                                 [this] { return ChildEnded(); });
  ASSERT_NE(Dialog, 0u) << ReadFile(Log);
  EXPECT_NE(ReadFile(Log).find("position 20"), std::string::npos) << ReadFile(Log);

  // The task dialog: its panels on palette 0, its texts light, no red
  // marker anywhere (no part drawn that the hooks do not expect).
  const TyGrab D = GrabUntil(
      Dialog, 10s, [](const TyGrab& G) { return !G.Pixels.empty() && CountOf(G, DarkFace) > G.Pixels.size() / 2; });
  Keep(D, "dark-task-dialog");
  ASSERT_FALSE(D.Pixels.empty());
  EXPECT_GT(CountOf(D, DarkFace), D.Pixels.size() / 2);
  EXPECT_GT(BrightOf(D), 100u) << "the texts in palette 10";
  EXPECT_EQ(CountOf(D, 0xFF0000), 0u);
  EXPECT_EQ(D.At(2, D.Height - 3), DarkFace) << "the buttons' panel";

  // Escape answers Cancel and the probe ends.
  Focus(Dialog);
  Xdotool({"key", "Escape"});
  ASSERT_EQ(WaitChild(30s), std::optional<int>(0)) << ReadFile(Log);
  EXPECT_NE(ReadFile(Log).find("answer 2"), std::string::npos) << ReadFile(Log);
}

}  // namespace
