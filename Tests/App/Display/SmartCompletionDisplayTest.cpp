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

class SmartCompletionDisplay : public TyProgramFixture {
 protected:
  // Opens File, puts the caret after "item" in the start tag of line 2 and
  // answers its window once both tag names there are marked (null when the
  // window did not appear; the picture in Before).
  xcb_window_t OpenAtTheItemName(const std::filesystem::path& File, TyGrab& Before) {
    Start(File);
    const xcb_window_t W = DocumentWindow(File);
    if (W == 0) return W;
    SteadyGrab(W);
    Focus(W);
    Xdotool({"key", "--delay", "40", "ctrl+Home", "Down", "Home", "Right", "Right", "Right", "Right", "Right"});
    Before = GrabUntil(W, 5s, [&](const TyGrab& G) { return SmartMarkedNames(G, MarkRight).size() == 2; });
    return W;
  }
  // The right edge of the band searched for the tag names' marks.
  static constexpr int MarkRight = 690;
};

// "<item>text</item>": two letters typed at the end of the start tag's
// name; on the screen the end tag's name grows with them from four letters
// to six, as the start tag's does, and the next line stays as it was.
TEST_F(SmartCompletionDisplay, TypingIntoAStartTagsNameRenamesTheEndTag) {
  const std::filesystem::path File =
      WriteDocument("smart.xml", "<root>\n<item>text</item>\n<other>x</other>\n</root>\n");
  TyGrab Before;
  const xcb_window_t W = OpenAtTheItemName(File, Before);
  ASSERT_NE(W, 0u) << "the document window did not appear";
  const int Right = MarkRight;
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

// A pixel of a tag name's letters: the tag colour, or its blend with the
// background at the letters' smoothed edges (red well above green and
// blue; black text, blue brackets and the pale line bands are not).
bool SmartTagInk(uint32_t P) {
  const int R = int(P >> 16 & 0xFF), Gr = int(P >> 8 & 0xFF), B = int(P & 0xFF);
  return R - std::max(Gr, B) >= 40;
}

// The bands of rows that hold tag-name ink left of Right, top to bottom,
// leaving out the rows of the dotted line under the names at the caret;
// rows at most three apart belong to one band. The last Count of them (the
// editor's lines below the menus and tool bars), or none when there are
// fewer.
std::vector<std::pair<int, int>> SmartTagBands(const TyGrab& G, int Right, size_t Count) {
  std::vector<std::pair<int, int>> Bands;
  for (int Y = 0; Y < G.Height; ++Y) {
    bool Tag = false;
    for (int X = 0; X < std::min(Right, G.Width) && !Tag; ++X) Tag = SmartTagInk(G.At(X, Y));
    if (!Tag || SmartDottedRow(G, Y, Right)) continue;
    if (Bands.empty() || Y - Bands.back().second > 3) Bands.push_back({Y, Y});
    Bands.back().second = Y;
  }
  if (Bands.size() < Count) return {};
  return {Bands.end() - static_cast<std::ptrdiff_t>(Count), Bands.end()};
}

// The width of a band's tag-name ink: from its leftmost to its rightmost
// column.
int SmartBandWidth(const TyGrab& G, const std::pair<int, int>& Band, int Right) {
  int Left = -1, Last = -1;
  for (int X = 0; X < std::min(Right, G.Width); ++X)
    for (int Y = Band.first; Y <= Band.second; ++Y)
      if (SmartTagInk(G.At(X, Y))) {
        if (Left < 0) Left = X;
        Last = X;
        break;
      }
  return Left < 0 ? 0 : Last - Left + 1;
}

// "<item>" and "</item>" two lines apart: the letters typed into the start
// tag's name rename the end tag on the screen too, though the key paints
// the two tags' lines only, and the line between them shows what it showed.
TEST_F(SmartCompletionDisplay, AnEndTagLinesBelowIsRenamedOnTheScreen) {
  const std::filesystem::path File = WriteDocument("smart-lines.xml", "<root>\n<item>\ntext\n</item>\n</root>\n");
  TyGrab Before;
  const xcb_window_t W = OpenAtTheItemName(File, Before);
  ASSERT_NE(W, 0u) << "the document window did not appear";
  const int Right = MarkRight;
  Keep(Before, "smart-lines-before");
  // The four lines with tags: "<root>", "<item>", "</item>", "</root>".
  const auto Old = SmartTagBands(Before, Right, 4);
  ASSERT_EQ(Old.size(), 4u) << "not one band of tag names per line with a tag";
  const int OldStart = SmartBandWidth(Before, Old[1], Right), OldEnd = SmartBandWidth(Before, Old[2], Right);
  Xdotool({"key", "--delay", "60", "s", "x", "Escape"});
  auto Grown = [&](const TyGrab& G) {
    const auto B = SmartTagBands(G, Right, 4);
    return B.size() == 4 && SmartBandWidth(G, B[1], Right) * 4 >= OldStart * 5 &&
           SmartBandWidth(G, B[2], Right) * 4 >= OldEnd * 5;
  };
  const TyGrab After = GrabUntil(W, 5s, Grown);
  Keep(After, "smart-lines-rename");
  const auto New = SmartTagBands(After, Right, 4);
  ASSERT_EQ(New.size(), 4u);
  EXPECT_TRUE(Grown(After)) << "start " << OldStart << " -> " << SmartBandWidth(After, New[1], Right) << ", end "
                            << OldEnd << " -> " << SmartBandWidth(After, New[2], Right);
  // The rows between the two tags' bands (the line "text"), as they were:
  // from below the start tag's dotted line, which the caret's bar reaches
  // down to, to above the end tag's name.
  int From = Old[1].second + 3;
  for (int Y = Old[1].second + 1; Y <= Old[1].second + 8; ++Y)
    if (SmartDottedRow(Before, Y, Right) || SmartDottedRow(After, Y, Right)) From = Y + 2;
  int Changed = 0;
  for (int Y = From; Y <= Old[2].first - 3; ++Y)
    for (int X = 0; X < std::min(Right, After.Width); ++X) Changed += Before.At(X, Y) != After.At(X, Y);
  EXPECT_EQ(Changed, 0) << "the line between the tags changed on the screen";
}

}  // namespace
