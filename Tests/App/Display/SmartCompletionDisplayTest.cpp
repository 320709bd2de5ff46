// The smart completion as a user sees it: typing into a start tag's name in
// the running program renames its end tag on the screen after each key.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "App/Display/ProgramFixture.h"

namespace {

using namespace TavrixDisplay;

// The colour of tag names in the shipped light scheme.
constexpr uint32_t SmartTagColor = 0x800000;

// The runs of tag-coloured columns in rows [Y0, Y1], left to right; columns
// apart by a few pixels (the gaps between letters) belong to one name.
std::vector<std::pair<int, int>> SmartNameRuns(const TyGrab& G, int Y0, int Y1, int Right) {
  std::vector<std::pair<int, int>> Runs;
  for (int X = 0; X < std::min(Right, G.Width); ++X) {
    bool Tag = false;
    for (int Y = Y0; Y <= Y1 && !Tag; ++Y) Tag = G.At(X, Y) == SmartTagColor;
    if (!Tag) continue;
    if (Runs.empty() || X - Runs.back().second > 4) Runs.push_back({X, X});
    Runs.back().second = X;
  }
  return Runs;
}

// Whether row Y holds a dotted line in the tag colour: at least six dots
// two columns apart, every column between them left unpainted.
bool SmartDottedRow(const TyGrab& G, int Y, int Right) {
  int Dots = 0;
  for (int X = 0; X + 2 < std::min(Right, G.Width); ++X) {
    if (G.At(X, Y) == SmartTagColor && G.At(X + 1, Y) != SmartTagColor && G.At(X + 2, Y) == SmartTagColor) {
      if (++Dots >= 6) return true;
      ++X;
    } else {
      Dots = 0;
    }
  }
  return false;
}

// The names of the start and end tag at the caret as the editor marks them:
// the runs of the dotted underline in the tag colour (a band of at most
// three rows of dots) below them, left to right; empty when nothing is
// marked. The band is found by its dots, not by the blank rows around it,
// so the next line's letters close below it do not hide it.
std::vector<std::pair<int, int>> SmartMarkedNames(const TyGrab& G, int Right) {
  for (int Y = 0; Y < G.Height; ++Y) {
    if (!SmartDottedRow(G, Y, Right)) continue;
    int Bottom = Y;
    while (Bottom + 1 < G.Height && SmartDottedRow(G, Bottom + 1, Right)) ++Bottom;
    if (Bottom - Y <= 2) return SmartNameRuns(G, Y, Bottom, Right);
    Y = Bottom;
  }
  return {};
}

int SmartWidth(const std::pair<int, int>& Run) { return Run.second - Run.first + 1; }

class SmartCompletionDisplay : public TyProgramFixture {};

// "<item>text</item>": two letters typed at the end of the start tag's
// name; on the screen the end tag's name grows with them from four letters
// to six, as the start tag's does, and the next line stays as it was.
TEST_F(SmartCompletionDisplay, TypingIntoAStartTagsNameRenamesTheEndTag) {
  const std::filesystem::path File =
      WriteDocument("smart.xml", "<root>\n<item>text</item>\n<other>x</other>\n</root>\n");
  Start(File);
  const xcb_window_t W = DocumentWindow(File);
  ASSERT_NE(W, 0u) << "the document window did not appear";
  SteadyGrab(W);
  Focus(W);
  // The caret after "item" in the start tag of line 2.
  Xdotool({"key", "--delay", "40", "ctrl+Home", "Down", "Home", "Right", "Right", "Right", "Right", "Right"});
  const int Right = 690;
  const TyGrab Before = GrabUntil(W, 5s, [&](const TyGrab& G) { return SmartMarkedNames(G, Right).size() == 2; });
  Keep(Before, "smart-before");
  const auto Old = SmartMarkedNames(Before, Right);
  ASSERT_EQ(Old.size(), 2u) << "the start and end tag names at the caret are not marked";
  // Escape closes a completion list the letters may have opened.
  Xdotool({"key", "--delay", "60", "s", "x", "Escape"});
  auto Grown = [&](const std::vector<std::pair<int, int>>& R) {
    return R.size() == 2 && SmartWidth(R[0]) * 4 >= SmartWidth(Old[0]) * 5 &&
           SmartWidth(R[1]) * 4 >= SmartWidth(Old[1]) * 5;
  };
  const TyGrab After = GrabUntil(W, 5s, [&](const TyGrab& G) { return Grown(SmartMarkedNames(G, Right)); });
  Keep(After, "smart-rename");
  const auto New = SmartMarkedNames(After, Right);
  ASSERT_EQ(New.size(), 2u);
  // Six letters against four: each name is half as wide again.
  EXPECT_TRUE(Grown(New)) << "start " << SmartWidth(Old[0]) << " -> " << SmartWidth(New[0]) << ", end "
                          << SmartWidth(Old[1]) << " -> " << SmartWidth(New[1]);
  EXPECT_EQ(SmartWidth(New[0]), SmartWidth(New[1])) << "the names differ in width";
}

}  // namespace
