// The element-name completion as a user sees it: the program on a DocBook 5
// document, "<" typed in a para opens the list below the caret with the
// annotation beside it; Down and Enter insert the row; Escape closes it; a
// click outside closes it and leaves the caret where it was.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "App/Display/ProgramFixture.h"

namespace {

using namespace TavrixDisplay;

constexpr uint32_t CompletionTagColor = 0x800000;

const char* const DocBookDocument =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<?xml-model href=\"/usr/share/xml/docbook/schema/rng/5.0/docbook.rng\" "
    "type=\"application/xml\" schematypens=\"http://relaxng.org/ns/structure/1.0\"?>\n"
    "<article xmlns=\"http://docbook.org/ns/docbook\" version=\"5.0\">\n"
    "  <title>Completion</title>\n"
    "  <para>Words</para>\n"
    "</article>\n";

// The box around the pixels that differ between two grabs of one window in
// rows [Y0, Y1); Count 0 when none differ.
struct TyDiffBox {
  int X0 = 1 << 30, Y0 = 1 << 30, X1 = -1, Y1 = -1, Count = 0;
};
TyDiffBox DiffBox(const TyGrab& A, const TyGrab& B, int Y0, int Y1, int Right) {
  TyDiffBox D;
  for (int Y = std::max(0, Y0); Y < std::min({Y1, A.Height, B.Height}); ++Y)
    for (int X = 0; X < std::min({Right, A.Width, B.Width}); ++X)
      if (A.At(X, Y) != B.At(X, Y)) {
        D.X0 = std::min(D.X0, X), D.Y0 = std::min(D.Y0, Y);
        D.X1 = std::max(D.X1, X), D.Y1 = std::max(D.Y1, Y);
        ++D.Count;
      }
  return D;
}

// Rows [Top, Bottom] of the lines showing the tag colour, top down.
std::vector<std::pair<int, int>> CompletionTagLines(const TyGrab& G, int Right) {
  std::vector<std::pair<int, int>> Lines;
  for (int Y = 0; Y < G.Height; ++Y) {
    bool Tag = false;
    for (int X = 0; X < std::min(Right, G.Width) && !Tag; ++X) Tag = G.At(X, Y) == CompletionTagColor;
    if (!Tag) continue;
    if (Lines.empty() || Y - Lines.back().second > 3) Lines.push_back({Y, Y});
    Lines.back().second = Y;
  }
  return Lines;
}

// Columns of [X0, X1] that differ between the grabs in rows [Y0, Y1]: the
// runs of such columns, left to right.
std::vector<std::pair<int, int>> DiffColumnRuns(const TyGrab& A, const TyGrab& B, int Y0, int Y1) {
  std::vector<std::pair<int, int>> Runs;
  for (int X = 0; X < std::min(A.Width, B.Width); ++X) {
    bool Differs = false;
    for (int Y = Y0; Y <= Y1 && !Differs; ++Y) Differs = A.At(X, Y) != B.At(X, Y);
    if (!Differs) continue;
    if (Runs.empty() || X - Runs.back().second > 1) Runs.push_back({X, X});
    Runs.back().second = X;
  }
  return Runs;
}

// A pixel of the tags' blue brackets, smoothed (not the black text, the
// grey line numbers or the red names and underlines of unmatched tags).
bool IsMarkupInk(uint32_t P) {
  const int R = (P >> 16) & 0xFF, B = P & 0xFF;
  return B - R > 80;
}

// Rows [Top, Bottom] of the lines showing brackets, top down.
std::vector<std::pair<int, int>> MarkupLines(const TyGrab& G, int Right) {
  std::vector<std::pair<int, int>> Lines;
  for (int Y = 0; Y < G.Height; ++Y) {
    bool Ink = false;
    for (int X = 0; X < std::min(Right, G.Width) && !Ink; ++X) Ink = IsMarkupInk(G.At(X, Y));
    if (!Ink) continue;
    if (Lines.empty() || Y - Lines.back().second > 3) Lines.push_back({Y, Y});
    Lines.back().second = Y;
  }
  return Lines;
}

// The leftmost and rightmost columns of brackets within rows [Top,
// Bottom]; -1 when none.
std::pair<int, int> MarkupExtent(const TyGrab& G, std::pair<int, int> Band, int Right) {
  int X0 = -1, X1 = -1;
  for (int Y = Band.first; Y <= Band.second; ++Y)
    for (int X = 0; X < std::min(Right, G.Width); ++X)
      if (IsMarkupInk(G.At(X, Y))) {
        if (X0 < 0 || X < X0) X0 = X;
        X1 = std::max(X1, X);
      }
  return {X0, X1};
}

class CompletionDisplay : public TyProgramFixture {};

// Typing in a document without a grammar, with the default options: Enter
// after a start tag indents the new line, ">" writes the end tag, and Enter
// between the two tags opens an indented line between them.
TEST_F(CompletionDisplay, EnterIndentsAndTheEndTagFollowsTheStartTag) {
  const std::filesystem::path File = WriteDocument("enter.xml", "<r>\n</r>\n");
  Start(File);
  const xcb_window_t W = DocumentWindow(File);
  ASSERT_NE(W, 0u) << "the document window did not appear";
  SteadyGrab(W);
  Focus(W);
  auto KeepScreen = [&](const std::string& Name) { Keep(Screen->Grab(Screen->Root()), Name); };
  const TyGrab Before = SteadyGrab(W);
  KeepScreen("completion-enter-before");
  const int Right = Before.Width - 30;
  const auto Lines = MarkupLines(Before, Right);
  ASSERT_EQ(Lines.size(), 2u) << "the two tag lines are not shown";
  const auto Root = MarkupExtent(Before, Lines[0], Right);
  // From the "<" to the ">" of "<r>": three characters.
  const int CharWidth = (Root.second - Root.first + 1) / 3;
  ASSERT_GT(CharWidth, 3);

  // Enter after "<r>", then "<a": the new line stands one unit in.
  Xdotool({"key", "--delay", "40", "ctrl+Home", "End", "Return", "less", "a"});
  const TyGrab Opened = GrabUntil(W, 10s, [&](const TyGrab& G) { return MarkupLines(G, Right).size() == 3; });
  KeepScreen("completion-enter-typed");
  const auto OpenLines = MarkupLines(Opened, Right);
  ASSERT_EQ(OpenLines.size(), 3u) << "\"<a\" did not appear on a new line";
  const auto A = MarkupExtent(Opened, OpenLines[1], Right);
  EXPECT_GT(A.first, Root.first + 2 * CharWidth) << "the new line is not indented";

  // ">": the end tag follows at once, four characters more.
  Xdotool({"key", "greater"});
  const TyGrab Closed = GrabUntil(W, 10s, [&](const TyGrab& G) {
    const auto L = MarkupLines(G, Right);
    return L.size() == 3 && MarkupExtent(G, L[1], Right).second > A.second + 4 * CharWidth;
  });
  KeepScreen("completion-end-tag");
  const auto ClosedLines = MarkupLines(Closed, Right);
  ASSERT_EQ(ClosedLines.size(), 3u);
  EXPECT_GT(MarkupExtent(Closed, ClosedLines[1], Right).second, A.second + 4 * CharWidth) << "\">\" wrote no end tag";

  // Enter between the tags: the end tag moves to a line of its own at the
  // start tag's indentation; "X" typed lands one unit deeper between them.
  Xdotool({"key", "Return"});
  const TyGrab Split = GrabUntil(W, 10s, [&](const TyGrab& G) { return MarkupLines(G, Right).size() == 4; });
  const auto SplitLines = MarkupLines(Split, Right);
  ASSERT_EQ(SplitLines.size(), 4u) << "Enter did not move the end tag to a line of its own";
  const auto StartTag = MarkupExtent(Split, SplitLines[1], Right);
  const auto EndTag = MarkupExtent(Split, SplitLines[2], Right);
  EXPECT_NEAR(EndTag.first, StartTag.first, 2) << "the end tag is not at the start tag's indentation";
  EXPECT_GT(SplitLines[2].first - SplitLines[1].second, (SplitLines[1].second - SplitLines[1].first))
      << "no empty line between the tags";
  Xdotool({"key", "X"});
  const TyGrab Typed = GrabUntil(W, 10s, [&](const TyGrab& G) {
    return DiffBox(Split, G, SplitLines[1].second + 2, SplitLines[2].first - 1, Right).Count > 0;
  });
  KeepScreen("completion-enter-indented");
  const TyDiffBox X = DiffBox(Split, Typed, SplitLines[1].second + 2, SplitLines[2].first - 1, Right);
  ASSERT_GT(X.Count, 0) << "the caret is not on the line between the tags";
  EXPECT_GT(X.X0, StartTag.first + 2 * CharWidth) << "the caret is not indented deeper than the start tag";
}

TEST_F(CompletionDisplay, TheElementListOpensBelowTheCaretAndClosesAsAsked) {
  const std::filesystem::path File = WriteDocument("book.xml", DocBookDocument);
  Start(File);
  const xcb_window_t W = DocumentWindow(File);
  ASSERT_NE(W, 0u) << "the document window did not appear";
  SteadyGrab(W);
  Focus(W);
  // The caret after "Words" in the para.
  Xdotool({"key", "--delay", "40", "ctrl+Home", "Down", "Down", "Down", "Down", "End"});
  for (int I = 0; I < 7; ++I) Xdotool({"key", "Left"});
  // Screenshots of the whole screen: a grab of the document window shows
  // the popups (windows of their own) as black.
  auto KeepScreen = [&](const std::string& Name) { Keep(Screen->Grab(Screen->Root()), Name); };
  const TyGrab Before = SteadyGrab(W);
  KeepScreen("completion-before");
  const auto Lines = MarkupLines(Before, Before.Width - 30);
  ASSERT_GE(Lines.size(), 3u) << "no lines in the tag colour";
  const auto Para = Lines[Lines.size() - 2];
  const int LineHeight = Lines.back().first - Para.first;
  // Below the para line: where the list must appear.
  const int Below = Para.second + LineHeight / 2;

  auto ListShown = [&](const TyGrab& G) {
    const TyDiffBox D = DiffBox(Before, G, Below, G.Height, G.Width - 20);
    return D.Count > 2000 && D.Y1 - D.Y0 > 2 * LineHeight;
  };
  // The rows just below the line hold the underline of an unmatched tag,
  // which moves with the text: a closed list is judged from further down.
  auto ListGone = [&](const TyGrab& G) { return DiffBox(Before, G, Below + 4, G.Height, G.Width - 20).Count == 0; };

  // "<": the list below the caret, the annotation beside it.
  Xdotool({"key", "less"});
  const TyGrab Open = GrabUntil(W, 10s, ListShown);
  KeepScreen("completion-open");
  ASSERT_TRUE(ListShown(Open)) << "no list below the caret after \"<\"";
  const TyDiffBox Box = DiffBox(Before, Open, Below, Open.Height, Open.Width - 20);
  EXPECT_GE(Box.Y0, Para.second) << "the list starts below the caret's line";
  EXPECT_LT(Box.Y0, Para.second + 2 * LineHeight) << "the list stands right below the caret";
  // The grammar was preloaded when the window took the focus: the list
  // holds DocBook's inline elements besides the end tag, CDATA and comment.
  EXPECT_GT(Box.Y1 - Box.Y0, 6 * LineHeight) << "the list holds no element names of the grammar";
  const auto Runs = DiffColumnRuns(Before, Open, Box.Y0 + 2, Box.Y0 + LineHeight);
  EXPECT_GE(Runs.size(), 2u) << "the annotation does not stand beside the list";

  // Down and Enter: the list closes and the line holds more ink.
  const TyDiffBox Typed = DiffBox(Before, Open, Para.first, Para.second + 1, Open.Width - 20);
  Xdotool({"key", "--delay", "60", "Down", "Return"});
  const TyGrab Inserted = GrabUntil(W, 10s, [&](const TyGrab& G) {
    return ListGone(G) && DiffBox(Before, G, Para.first, Para.second + 1, G.Width - 20).X1 > Typed.X1 + 10;
  });
  KeepScreen("completion-inserted");
  EXPECT_TRUE(ListGone(Inserted)) << "Enter did not close the list";
  EXPECT_GT(DiffBox(Before, Inserted, Para.first, Para.second + 1, Inserted.Width - 20).X1, Typed.X1 + 10)
      << "Enter inserted nothing after \"<\"";

  // Undo the insertion and the "<", then Escape closes a new list.
  Xdotool({"key", "--delay", "60", "ctrl+z", "ctrl+z"});
  GrabUntil(W, 5s, [&](const TyGrab& G) { return DiffBox(Before, G, 0, G.Height, G.Width - 20).Count < 200; });
  Xdotool({"key", "less"});
  ASSERT_TRUE(ListShown(GrabUntil(W, 10s, ListShown))) << "no list for the second \"<\"";
  Xdotool({"key", "Escape"});
  const TyGrab Escaped = GrabUntil(W, 5s, ListGone);
  KeepScreen("completion-escaped");
  EXPECT_TRUE(ListGone(Escaped)) << "Escape did not close the list";

  // A click outside closes it; the caret stays after the "<": a typed key
  // lands on the para line, not on the clicked first line.
  Xdotool({"key", "BackSpace"});
  Xdotool({"key", "less"});
  ASSERT_TRUE(ListShown(GrabUntil(W, 10s, ListShown))) << "no list for the third \"<\"";
  const TyGrab Shown = Screen->Grab(W);
  Xdotool({"mousemove", "--window", std::to_string(W), "600", std::to_string(Lines.front().first + 3), "click", "1"});
  const TyGrab Clicked = GrabUntil(W, 5s, ListGone);
  KeepScreen("completion-clicked");
  EXPECT_TRUE(ListGone(Clicked)) << "a click outside did not close the list";
  const TyDiffBox Top0 = DiffBox(Before, Clicked, 0, Lines.front().second + 4, Clicked.Width - 20);
  Xdotool({"key", "Q"});
  const TyGrab Keyed = GrabUntil(W, 5s, [&](const TyGrab& G) {
    return DiffBox(Shown, G, Para.first, Para.second + 1, G.Width - 20).X1 > Typed.X1 + 4;
  });
  KeepScreen("completion-after-click");
  EXPECT_GT(DiffBox(Shown, Keyed, Para.first, Para.second + 1, Keyed.Width - 20).X1, Typed.X1 + 4)
      << "the key after the click did not land after the \"<\"";
  EXPECT_LE(DiffBox(Before, Keyed, 0, Lines.front().second + 4, Keyed.Width - 20).Count, Top0.Count + 50)
      << "the key landed where the click was";
}

}  // namespace
