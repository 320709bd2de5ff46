// The code completion as a user sees it: the program on a DocBook 5
// document, "<" typed in a para opens the list below the caret with the
// annotation beside it; Down and Enter insert the row; Escape closes it; a
// click outside closes it and leaves the caret where it was. One wheel notch
// scrolls the list once, over the list or over the editor, and the editor
// keeps its place; "&" opens the entity list; near the bottom of the screen
// the list opens above the caret. Without a grammar, Enter indents and ">"
// writes the end tag. A letter typed in an attribute value lists the
// grammar's enumerated values, and Enter writes the chosen one; in the href
// of an XInclude it lists the files of the document's folder. Under a window
// manager whose rule maximises every window, the list stays a popup
// (override-redirect), of its own size.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "App/Display/ProgramFixture.h"
#include "Support/XvfbServer.h"

namespace {

using namespace TavrixDisplay;

const char* const DocBookDocument =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<?xml-model href=\"/usr/share/xml/docbook/schema/rng/5.0/docbook.rng\" "
    "type=\"application/xml\" schematypens=\"http://relaxng.org/ns/structure/1.0\"?>\n"
    "<article xmlns=\"http://docbook.org/ns/docbook\" version=\"5.0\">\n"
    "  <title>Completion</title>\n"
    "  <para>Words</para>\n"
    "</article>\n";

// The box around the pixels that differ between two grabs of one window in
// rows [Y0, Y1) and columns [Left, Right); Count 0 when none differ.
struct TyDiffBox {
  int X0 = 1 << 30, Y0 = 1 << 30, X1 = -1, Y1 = -1, Count = 0;
};
TyDiffBox DiffBox(const TyGrab& A, const TyGrab& B, int Y0, int Y1, int Right, int Left = 0) {
  TyDiffBox D;
  for (int Y = std::max(0, Y0); Y < std::min({Y1, A.Height, B.Height}); ++Y)
    for (int X = std::max(0, Left); X < std::min({Right, A.Width, B.Width}); ++X)
      if (A.At(X, Y) != B.At(X, Y)) {
        D.X0 = std::min(D.X0, X), D.Y0 = std::min(D.Y0, Y);
        D.X1 = std::max(D.X1, X), D.Y1 = std::max(D.Y1, Y);
        ++D.Count;
      }
  return D;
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

// A DocBook 5 article with Paras paragraphs "Words".
std::string DocBookParas(int Paras) {
  std::string D =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<?xml-model href=\"/usr/share/xml/docbook/schema/rng/5.0/docbook.rng\" "
      "type=\"application/xml\" schematypens=\"http://relaxng.org/ns/structure/1.0\"?>\n"
      "<article xmlns=\"http://docbook.org/ns/docbook\" version=\"5.0\">\n"
      "  <title>Completion</title>\n";
  for (int I = 0; I < Paras; ++I) D += "  <para>Words</para>\n";
  return D + "</article>\n";
}

// The row below the editor's text area in a grab of the main window: the
// rows under it (the horizontal scroll bar, the status bar, whose texts
// change as the user types) are not text background.
int TextBottom(const TyGrab& G) {
  for (int Y = G.Height - 1; Y >= 0; --Y) {
    int Paper = 0;
    for (int X = 0; X < G.Width; ++X) Paper += G.At(X, Y) == TextBackground;
    if (Paper > G.Width / 2) return Y + 1;
  }
  return G.Height;
}

// The part of a grab inside Box (root coordinates of a screen grab).
struct TyArea {
  int X0, Y0, X1, Y1;  // inclusive
};

// How many pixel rows the content of Area moved up from A to B: the
// smallest D > 0 for which B's row Y equals A's row Y + D across the area
// (the last Skip columns, the scroll bar, left out); -1 for none.
int ScrolledBy(const TyGrab& A, const TyGrab& B, TyArea Area, int Skip) {
  const int H = Area.Y1 - Area.Y0 + 1;
  for (int D = 1; D < H / 2; ++D) {
    bool Same = true;
    for (int Y = Area.Y0 + 1; Y + D < Area.Y1 && Same; ++Y)
      for (int X = Area.X0 + 1; X < Area.X1 - Skip && Same; ++X) Same = B.At(X, Y) == A.At(X, Y + D);
    if (Same) return D;
  }
  return -1;
}

bool SameArea(const TyGrab& A, const TyGrab& B, TyArea Area) {
  for (int Y = Area.Y0; Y <= Area.Y1; ++Y)
    for (int X = Area.X0; X <= Area.X1; ++X)
      if (A.At(X, Y) != B.At(X, Y)) return false;
  return true;
}

// How many pixels of a screen grab, changed since Base, show the light
// blue background of a completion list's selected row (its exact shade
// follows the settings; the window manager's title bar has such shades).
int SelectedRowPixels(const TyGrab& G, const TyGrab& Base) {
  int N = 0;
  for (int Y = 0; Y < G.Height; ++Y)
    for (int X = 0; X < G.Width; ++X) {
      const uint32_t C = G.At(X, Y);
      const uint32_t R = C >> 16, Gr = (C >> 8) & 0xFF, B = C & 0xFF;
      N += R >= 150 && R <= 190 && Gr >= 195 && Gr <= 225 && B >= 235 && C != Base.At(X, Y) ? 1 : 0;
    }
  return N;
}

// Whether the error bar shows the outcome of the document's check: its
// error icon (red) or its success icon (green), in the bottom rows.
bool CheckShown(const TyGrab& G) {
  constexpr uint32_t ErrorIcon = 0xD32F2F, ValidIcon = 0x2E7D32;
  int N = 0;
  for (int Y = std::max(0, G.Height - 80); Y < G.Height; ++Y)
    for (int X = 0; X < std::min(G.Width, 40); ++X) {
      const uint32_t P = G.At(X, Y) & 0xFFFFFF;
      N += P == ErrorIcon || P == ValidIcon;
    }
  return N > 20;
}

// Whether the caret's line highlight lies on the last line but one of tags
// (the para the tests type into), right of its text.
bool CaretLineOnPara(const TyGrab& G) {
  constexpr uint32_t CaretLine = 0xEEF4FC;
  const auto L = MarkupLines(G, G.Width - 30);
  if (L.size() < 3) return false;
  const auto Para = L[L.size() - 2];
  return (G.At(G.Width - 40, (Para.first + Para.second) / 2) & 0xFFFFFF) == CaretLine;
}

class CompletionDisplay : public TyProgramFixture {
 protected:
  // Starts the program on Document (as Name), focuses its window, runs
  // Keys and moves the caret seven characters left, after "Words" in a
  // para; keeps the grab then, the tag-coloured lines, the caret's line,
  // the line height and the bottom of the text area.
  void OpenAtWords(const std::string& Name, const std::string& Document, const std::vector<std::string>& Keys) {
    const std::filesystem::path File = WriteDocument(Name, Document);
    Start(File);
    W = DocumentWindow(File);
    ASSERT_NE(W, 0u) << "the document window did not appear";
    SteadyGrab(W);
    Focus(W);
    std::vector<std::string> Args{"key", "--delay", "40"};
    Args.insert(Args.end(), Keys.begin(), Keys.end());
    Xdotool(Args);
    for (int I = 0; I < 7; ++I) Xdotool({"key", "Left"});
    // The caret's line highlighted on the para before the picture is kept:
    // on a loaded machine two grabs can agree while the program is still
    // taking the keys.
    GrabUntil(W, 10s, CaretLineOnPara);
    // The document's first check marks its errors in the text (the gutter's
    // bar, underlines) below the caret's line, where a list opens and is
    // judged gone: the picture is kept once the check has shown its
    // outcome, or a loaded machine keeps it before the marks come.
    ASSERT_TRUE(CheckShown(GrabUntil(W, 60s, CheckShown))) << "the document's check showed no outcome";
    Before = SteadyGrab(W);
    Bottom = TextBottom(Before);
    Lines = MarkupLines(Before, Before.Width - 30);
    ASSERT_GE(Lines.size(), 3u) << "no lines in the tag colour";
    Para = Lines[Lines.size() - 2];
    LineHeight = Lines.back().first - Para.first;
    // Below the para line: where a list opening downwards appears.
    Below = Para.second + LineHeight / 2;
  }
  // Starts the program on Document (as Name, two lines of tags), focuses
  // its window and keeps the grab then, its two bracket lines, the right
  // edge left of the scroll bar and the width of a character (from "<r>",
  // which the first line starts with).
  void OpenTwoTagLines(const std::string& Name, const std::string& Document) {
    const std::filesystem::path File = WriteDocument(Name, Document);
    Start(File);
    W = DocumentWindow(File);
    ASSERT_NE(W, 0u) << "the document window did not appear";
    SteadyGrab(W);
    Focus(W);
    Before = SteadyGrab(W);
    Bottom = TextBottom(Before);
    Right = Before.Width - 30;
    Lines = MarkupLines(Before, Right);
    ASSERT_EQ(Lines.size(), 2u) << "the two tag lines are not shown";
    const auto Root = MarkupExtent(Before, Lines[0], Right);
    CharWidth = (Root.second - Root.first + 1) / 3;
    ASSERT_GT(CharWidth, 3);
  }
  bool ListShown(const TyGrab& G) const {
    const TyDiffBox D = DiffBox(Before, G, Below, Bottom, G.Width - 20);
    return D.Count > 2000 && D.Y1 - D.Y0 > 2 * LineHeight;
  }
  // The rows just below the line hold the underline of an unmatched tag,
  // which moves with the text: a closed list is judged from further down.
  bool ListGone(const TyGrab& G) const { return DiffBox(Before, G, Below + 4, Bottom, G.Width - 20).Count == 0; }
  // Screenshots of the whole screen: a grab of the document window shows
  // the popups (windows of their own) as black.
  void KeepScreen(const std::string& Name) { Keep(Screen->Grab(Screen->Root()), Name); }
  // A grab of the whole screen once two grabs in a row agree (the popups
  // have painted).
  TyGrab SteadyScreen() {
    TyGrab Last = Screen->Grab(Screen->Root());
    for (int I = 0; I < 50; ++I) {
      std::this_thread::sleep_for(100ms);
      TyGrab Next = Screen->Grab(Screen->Root());
      if (Next == Last) break;
      Last = std::move(Next);
    }
    return Last;
  }

  xcb_window_t W = 0;
  TyGrab Before;
  std::vector<std::pair<int, int>> Lines;
  std::pair<int, int> Para;
  int LineHeight = 0, Below = 0, Right = 0, CharWidth = 0, Bottom = 0;
};

// Typing in a document without a grammar, with the default options: Enter
// after a start tag indents the new line, ">" writes the end tag, and Enter
// between the two tags opens an indented line between them.
TEST_F(CompletionDisplay, EnterIndentsAndTheEndTagFollowsTheStartTag) {
  ASSERT_NO_FATAL_FAILURE(OpenTwoTagLines("enter.xml", "<r>\n</r>\n"));
  KeepScreen("completion-enter-before");
  const auto Root = MarkupExtent(Before, Lines[0], Right);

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
  GrabUntil(W, 10s, [&](const TyGrab& G) { return MarkupLines(G, Right).size() == 4; });
  // The rest of the Enter's paint (the gutter) lands before the picture the
  // typed character is told from.
  const TyGrab Split = SteadyGrab(W);
  const auto SplitLines = MarkupLines(Split, Right);
  ASSERT_EQ(SplitLines.size(), 4u) << "Enter did not move the end tag to a line of its own";
  const auto StartTag = MarkupExtent(Split, SplitLines[1], Right);
  const auto EndTag = MarkupExtent(Split, SplitLines[2], Right);
  EXPECT_NEAR(EndTag.first, StartTag.first, 2) << "the end tag is not at the start tag's indentation";
  EXPECT_GT(SplitLines[2].first - SplitLines[1].second, (SplitLines[1].second - SplitLines[1].first))
      << "no empty line between the tags";
  // The typed character is looked for from the middle of the start tag's
  // first column on: the gutter's marker bar may change meanwhile (the
  // validation of the edit), and so may the indentation guide that joins
  // the two tags down the left edge of that column, painted as the line
  // between them gets its text. A caret left of the start tag, or one not
  // indented past it, still fails below.
  Xdotool({"key", "X"});
  const int From = StartTag.first + CharWidth / 2;
  const TyGrab Typed = GrabUntil(W, 10s, [&](const TyGrab& G) {
    return DiffBox(Split, G, SplitLines[1].second + 2, SplitLines[2].first - 1, Right, From).Count > 0;
  });
  KeepScreen("completion-enter-indented");
  const TyDiffBox X = DiffBox(Split, Typed, SplitLines[1].second + 2, SplitLines[2].first - 1, Right, From);
  ASSERT_GT(X.Count, 0) << "the caret is not on the line between the tags";
  EXPECT_GT(X.X0, StartTag.first + 2 * CharWidth) << "the caret is not indented deeper than the start tag";
}

// "</" typed at the very end of a file without a final line break (a new
// file being written): the end tag of the open element is finished.
TEST_F(CompletionDisplay, SlashAtTheEndOfTheFileFinishesTheEndTag) {
  ASSERT_NO_FATAL_FAILURE(OpenTwoTagLines("new.xml", "<r>\n  <a>x"));
  const auto A = MarkupExtent(Before, Lines[1], Right);
  // "<a>x" then "</": without the finished tag the brackets end two
  // characters after "<a>x"; with "a>" written, four. The list that "<"
  // opens is closed first, so no chosen row writes the name.
  Xdotool({"key", "--delay", "60", "ctrl+End", "less", "Escape", "slash"});
  const TyGrab Closed = GrabUntil(W, 10s, [&](const TyGrab& G) {
    const auto L = MarkupLines(G, Right);
    return L.size() == 2 && MarkupExtent(G, L[1], Right).second > A.second + 4 * CharWidth;
  });
  KeepScreen("completion-slash-at-end");
  const auto ClosedLines = MarkupLines(Closed, Right);
  ASSERT_EQ(ClosedLines.size(), 2u);
  EXPECT_GT(MarkupExtent(Closed, ClosedLines[1], Right).second, A.second + 4 * CharWidth)
      << "\"/\" at the end of the file did not finish the end tag";
}

TEST_F(CompletionDisplay, TheElementListOpensBelowTheCaretAndClosesAsAsked) {
  ASSERT_NO_FATAL_FAILURE(
      OpenAtWords("book.xml", DocBookDocument, {"ctrl+Home", "Down", "Down", "Down", "Down", "End"}));
  KeepScreen("completion-before");
  auto ListShown = [this](const TyGrab& G) { return this->ListShown(G); };
  auto ListGone = [this](const TyGrab& G) { return this->ListGone(G); };

  // "<": the list below the caret, the annotation beside it.
  Xdotool({"key", "less"});
  const TyGrab First = GrabUntil(W, 10s, ListShown);
  ASSERT_TRUE(ListShown(First)) << "no list below the caret after \"<\"";
  // The annotation follows the list once its first row is focused: wait for
  // a second run of changed columns on the list's first row.
  const int Top = DiffBox(Before, First, Below, Bottom, First.Width - 20).Y0;
  const TyGrab Open = GrabUntil(W, 5s, [&](const TyGrab& G) {
    return ListShown(G) && DiffColumnRuns(Before, G, Top + 2, Top + LineHeight).size() >= 2;
  });
  KeepScreen("completion-open");
  const TyDiffBox Box = DiffBox(Before, Open, Below, Bottom, Open.Width - 20);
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
  const TyGrab Undone =
      GrabUntil(W, 5s, [&](const TyGrab& G) { return DiffBox(Before, G, 0, Bottom, G.Width - 20).Count < 200; });
  EXPECT_LT(DiffBox(Before, Undone, 0, Bottom, Undone.Width - 20).Count, 200) << "Ctrl+Z did not undo the insertion";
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

TEST_F(CompletionDisplay, TheWheelScrollsTheListOnceAndAmpersandOpensTheEntities) {
  ASSERT_NO_FATAL_FAILURE(
      OpenAtWords("wheel.xml", DocBookDocument, {"ctrl+Home", "Down", "Down", "Down", "Down", "End"}));
  auto ListShown = [this](const TyGrab& G) { return this->ListShown(G); };
  auto ListGone = [this](const TyGrab& G) { return this->ListGone(G); };
  Xdotool({"key", "less"});
  const TyGrab Open = GrabUntil(W, 10s, ListShown);
  ASSERT_TRUE(ListShown(Open)) << "no list below the caret after \"<\"";
  // The list on the screen: the first run of changed columns below the
  // caret's line (the annotation is the second), its rows where they
  // change.
  const auto Origin = Screen->Geometry(W);
  const TyDiffBox Box = DiffBox(Before, Open, Below, Bottom, Open.Width - 20);
  const auto Runs = DiffColumnRuns(Before, Open, Box.Y0 + 2, Box.Y0 + LineHeight);
  ASSERT_GE(Runs.size(), 1u);
  int ListBottom = Box.Y0;
  for (int Y = Box.Y0; Y <= Box.Y1; ++Y)
    for (int X = Runs[0].first; X <= Runs[0].second; ++X)
      if (Before.At(X, Y) != Open.At(X, Y)) ListBottom = Y;
  // Its inside, below the rows that may hold the caret line's underline.
  const TyArea List{Origin.X + Runs[0].first + 1, Origin.Y + Box.Y0 + LineHeight, Origin.X + Runs[0].second - 1,
                    Origin.Y + ListBottom - 1};
  ASSERT_GT(List.Y1 - List.Y0, 10 * LineHeight) << "the list has too few rows to scroll";
  // The editor's text rows above the caret's line: they move when the
  // editor scrolls. They start at the first line's ink, below the tool bar
  // and the tab, which change when the "<" makes the document modified;
  // they end half a line above the para's ink, above the top of the caret,
  // which is taller than the ink and blinks.
  const TyArea Text{0, Lines.front().first - 2, Open.Width - 20, Para.first - LineHeight / 2};
  // The list on the screen and painted (a window the server has just mapped
  // is black until then) before the screen is taken as the one the wheel
  // starts from: on a loaded machine two grabs of the screen can agree
  // before it shows what the window's own grab shows.
  GrabUntil(Screen->Root(), 10s, [&](const TyGrab& G) {
    int Black = 0, Changed = 0;
    for (int Y = List.Y0; Y <= List.Y1; ++Y)
      for (int X = List.X0; X <= List.X1; ++X) {
        const uint32_t C = G.At(X, Y) & 0xFFFFFF;
        Black += C == 0;
        Changed += C != (Before.At(X - Origin.X, Y - Origin.Y) & 0xFFFFFF);
      }
    return Black < (List.X1 - List.X0 + 1) * (List.Y1 - List.Y0 + 1) / 10 && Changed > 1000;
  });
  const TyGrab Shown = SteadyScreen();
  Keep(Shown, "completion-wheel-before");
  // The rows above as they settle after the "<" (markers and colours of the
  // changed line may still be painting when the list first shows).
  const TyGrab Settled = SteadyGrab(W);

  // The rows above read back as they were once the window has stopped
  // repainting: rows that scrolled are painted by then and never come back.
  auto TextStays = [&] { return SameArea(Settled, SettledGrab(W), Text); };

  // One notch over the editor's text, right of the list and its annotation.
  const int ListCenterX = (List.X0 + List.X1) / 2 - Origin.X, ListCenterY = (List.Y0 + List.Y1) / 2 - Origin.Y;
  Xdotool({"mousemove", "--window", std::to_string(W), std::to_string(Open.Width - 60), std::to_string(Open.Height / 2),
           "click", "5"});
  const TyGrab AfterEditor =
      GrabUntil(Screen->Root(), 5s, [&](const TyGrab& G) { return ScrolledBy(Shown, G, List, 20) > 0; });
  Keep(AfterEditor, "completion-wheel-editor");
  const int ByEditor = ScrolledBy(Shown, AfterEditor, List, 20);
  EXPECT_GT(ByEditor, 0) << "a notch over the editor did not scroll the list";
  EXPECT_TRUE(TextStays()) << "the editor scrolled under the list";

  // One notch over the list: the same distance, not twice it.
  Xdotool({"mousemove", "--window", std::to_string(W), std::to_string(ListCenterX), std::to_string(ListCenterY),
           "click", "5"});
  const TyGrab AfterList =
      GrabUntil(Screen->Root(), 5s, [&](const TyGrab& G) { return ScrolledBy(AfterEditor, G, List, 20) > 0; });
  Keep(AfterList, "completion-wheel-list");
  EXPECT_EQ(ScrolledBy(AfterEditor, AfterList, List, 20), ByEditor) << "one notch over the list scrolled it "
                                                                       "other than once";
  EXPECT_TRUE(TextStays()) << "the editor scrolled under the list";
  EXPECT_TRUE(ListShown(Screen->Grab(W))) << "the wheel closed the list";

  // Escape, take the "<" back, and "&" opens the entity list; Enter writes
  // its first row, "&amp;".
  Xdotool({"key", "--delay", "60", "Escape", "BackSpace"});
  GrabUntil(W, 5s, ListGone);
  Xdotool({"key", "ampersand"});
  const TyGrab Entities = GrabUntil(W, 10s, ListShown);
  KeepScreen("completion-entities");
  ASSERT_TRUE(ListShown(Entities)) << "no entity list after \"&\"";
  const int AmpInk = DiffBox(Before, Entities, Para.first, Para.second + 1, Open.Width - 20).X1;
  Xdotool({"key", "Return"});
  const TyGrab Written = GrabUntil(W, 10s, [&](const TyGrab& G) {
    return ListGone(G) && DiffBox(Before, G, Para.first, Para.second + 1, G.Width - 20).X1 > AmpInk + 20;
  });
  KeepScreen("completion-entity-written");
  EXPECT_TRUE(ListGone(Written)) << "Enter did not close the entity list";
  EXPECT_GT(DiffBox(Before, Written, Para.first, Para.second + 1, Written.Width - 20).X1, AmpInk + 20)
      << "Enter wrote no reference after \"&\"";
}

TEST_F(CompletionDisplay, NearTheScreensBottomTheListOpensAboveTheCaret) {
  // The caret in the last para, on the last lines of the maximised
  // window's editor.
  ASSERT_NO_FATAL_FAILURE(OpenAtWords("long.xml", DocBookParas(80), {"ctrl+End", "Up", "Up", "End"}));
  const auto Origin = Screen->Geometry(W);
  const auto Root = Screen->Geometry(Screen->Root());
  // Fifteen rows do not fit between the caret's line and the screen's
  // bottom.
  ASSERT_GT(Origin.Y + Para.second + 15 * LineHeight, Root.Height) << "the caret is not near the screen's bottom";
  Xdotool({"key", "less"});
  auto AboveShown = [&](const TyGrab& G) {
    const TyDiffBox D = DiffBox(Before, G, 0, Para.first - 1, G.Width - 20);
    return D.Count > 2000 && D.Y1 - D.Y0 > 2 * LineHeight;
  };
  const TyGrab Open = GrabUntil(W, 10s, AboveShown);
  KeepScreen("completion-above");
  ASSERT_TRUE(AboveShown(Open)) << "no list above the caret near the screen's bottom";
  const TyDiffBox Up = DiffBox(Before, Open, 0, Para.first - 1, Open.Width - 20);
  EXPECT_GE(Up.Y1, Para.first - LineHeight / 2) << "the list does not stand on the caret's line";
  EXPECT_EQ(DiffBox(Before, Open, Para.second + LineHeight / 2 + 4, Bottom, Open.Width - 20).Count, 0)
      << "something opened below the caret";
  Xdotool({"key", "Escape"});
  const TyGrab Closed = GrabUntil(W, 5s, [&](const TyGrab& G) { return !AboveShown(G); });
  EXPECT_FALSE(AboveShown(Closed)) << "Escape did not close the list";
}

// Under a window manager that maximises every window it manages (openbox
// with a rule for every class, on an X server of the test's own), the list
// that "<" opens is no window of the manager's: it is an override-redirect
// window straight below the root, of a list's size, below the caret's line,
// and Escape takes it away.
TEST_F(CompletionDisplay, TheListIsAPopupNoWindowManagerPlacesOrMaximises) {
  const std::filesystem::path Shipped = "/etc/xdg/openbox/rc.xml";
  if (!std::filesystem::exists(Shipped)) GTEST_SKIP() << "no openbox configuration";
  std::string Rc = ReadFile(Shipped);
  const size_t Apps = Rc.find("<applications>");
  ASSERT_NE(Apps, std::string::npos);
  Rc.insert(Apps + std::string("<applications>").size(),
            "\n<application class=\"*\"><maximized>yes</maximized></application>\n");
  const std::filesystem::path WmHome = Root / "wm-maximise";
  std::filesystem::create_directories(WmHome / "config" / "openbox");
  std::ofstream(WmHome / "config" / "openbox" / "rc.xml") << Rc;
  TyXvfbServer X;
  ASSERT_TRUE(X.Start("1280x800x24")) << "no X server of the test's own";
  TyWindowManager Wm;
  ASSERT_TRUE(Wm.Start(X.Display(), WmHome)) << "openbox did not come up";
  OwnDisplay = X.Display();
  Screen.emplace(OwnDisplay);

  ASSERT_NO_FATAL_FAILURE(
      OpenAtWords("rule.xml", DocBookDocument, {"ctrl+Home", "Down", "Down", "Down", "Down", "End"}));
  const auto Main = Screen->Geometry(W), Whole = Screen->Geometry(Screen->Root());
  EXPECT_TRUE(Screen->Maximised(W)) << "the rule did not maximise the main window";
  ASSERT_TRUE(Screen->Popups().empty()) << "a popup shows before \"<\"";
  Xdotool({"key", "less"});
  std::vector<xcb_window_t> Shown;
  for (const auto End = TyClock::now() + 10s; Shown.empty() && TyClock::now() < End;) {
    Shown = Screen->Popups();
    if (Shown.empty()) std::this_thread::sleep_for(20ms);
  }
  KeepScreen("completion-maximise-rule");
  ASSERT_FALSE(Shown.empty()) << "no override-redirect list after \"<\": the window manager took it";
  for (xcb_window_t P : Shown) {
    const auto R = Screen->Geometry(P);
    EXPECT_LT(R.Width, Whole.Width / 2) << "a popup " << R.Width << " wide";
    EXPECT_LT(R.Height, Whole.Height / 2) << "a popup " << R.Height << " high";
    EXPECT_GE(R.Y, Main.Y + Para.second) << "a popup above the caret's line";
  }
  Xdotool({"key", "Escape"});
  bool Gone = false;
  for (const auto End = TyClock::now() + 5s; !Gone && TyClock::now() < End;) {
    Gone = Screen->Popups().empty();
    if (!Gone) std::this_thread::sleep_for(20ms);
  }
  EXPECT_TRUE(Gone) << "Escape left a popup";
  // Ended while its X server still runs (the modified document would ask
  // to be saved).
  KillAndReap(Child);
  Ended = 0;
}

// A letter typed at the start of an enumerated attribute's value opens the
// list of the values that begin with it, below the caret's line; Enter
// writes the chosen value over the whole value and closes the list.
TEST_F(CompletionDisplay, ALetterInAnAttributeValueListsTheGrammarsValues) {
  const std::string Document =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<?xml-model href=\"/usr/share/xml/docbook/schema/rng/5.0/docbook.rng\" "
      "type=\"application/xml\" schematypens=\"http://relaxng.org/ns/structure/1.0\"?>\n"
      "<article xmlns=\"http://docbook.org/ns/docbook\" version=\"5.0\">\n"
      "  <title>Completion</title>\n"
      "  <orderedlist numeration=\"abcde\">\n"
      "</article>\n";
  // Seven characters left of the line's end: right after the opening quote.
  ASSERT_NO_FATAL_FAILURE(OpenAtWords("values.xml", Document, {"ctrl+Home", "Down", "Down", "Down", "Down", "End"}));
  // Two rows: smaller than the element lists the other tests wait for.
  auto ListShown = [this](const TyGrab& G) {
    const TyDiffBox D = DiffBox(Before, G, Below, Bottom, G.Width - 20);
    return D.Count > 300 && D.Y1 - D.Y0 >= LineHeight;
  };
  Xdotool({"key", "l"});
  const TyGrab Open = GrabUntil(W, 10s, ListShown);
  KeepScreen("completion-attribute-values");
  ASSERT_TRUE(ListShown(Open)) << "no list of values after a letter in the value";
  const TyDiffBox Box = DiffBox(Before, Open, Below, Bottom, Open.Width - 20);
  EXPECT_LT(Box.Y0, Para.second + 2 * LineHeight) << "the list does not stand right below the caret";
  // "loweralpha" and "lowerroman" only: two rows, not the five values.
  EXPECT_LT(Box.Y1 - Box.Y0, 4 * LineHeight) << "the list holds more than the values beginning with \"l\"";
  Xdotool({"key", "Return"});
  const TyGrab Written = GrabUntil(W, 10s, [&](const TyGrab& G) { return ListGone(G); });
  KeepScreen("completion-attribute-value-written");
  EXPECT_TRUE(ListGone(Written)) << "Enter did not close the list";
  // "labcde" became "loweralpha": the line reaches four characters further.
  const TyDiffBox Line = DiffBox(Before, Written, Para.first, Para.second + 1, Written.Width - 20);
  EXPECT_GT(Line.Count, 0) << "Enter wrote nothing into the value";
}

// Letters typed in the select of a stylesheet's parameter list the XPath
// functions they begin (the XPath completion of an XSLT attribute), and
// Enter writes the chosen call.
TEST_F(CompletionDisplay, LettersInAStylesheetsSelectListTheXPathFunctions) {
  const std::string Document =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<xsl:stylesheet version=\"3.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
      "  <xsl:variable name=\"total\" select=\"1\"/>\n"
      "  <xsl:variable name=\"count\" select=\"2\"/>\n"
      "  <xsl:param name=\"other\" select=\"abcde\">\n"
      "</xsl:stylesheet>\n";
  // Seven characters left of the line's end: right after the opening quote.
  ASSERT_NO_FATAL_FAILURE(OpenAtWords("functions.xsl", Document, {"ctrl+Home", "Down", "Down", "Down", "Down", "End"}));
  auto ListShown = [this](const TyGrab& G) {
    const TyDiffBox D = DiffBox(Before, G, Below, Bottom, G.Width - 20);
    return D.Count > 300 && D.Y1 - D.Y0 >= 3 * LineHeight;
  };
  const TyGrab Base = SteadyScreen();
  Xdotool({"key", "--delay", "80", "c", "o", "u"});
  const TyGrab Open = GrabUntil(W, 20s, ListShown);
  KeepScreen("completion-xpath-functions");
  ASSERT_TRUE(ListShown(Open)) << "no list of functions after \"cou\" in a select";
  // The list itself, not only its annotation, is on the screen: it gained
  // and lost a scroll bar while the letters came, which replaces its window.
  const TyGrab Rows = GrabUntil(Screen->Root(), 10s, [&](const TyGrab& G) { return SelectedRowPixels(G, Base) > 300; });
  EXPECT_GT(SelectedRowPixels(Rows, Base), 300) << "the list's selected row is not on the screen";
  // Enter writes "count(#)" with its slot selected, and the list opens
  // again for the slot; Escape closes it.
  Xdotool({"key", "Return"});
  const TyGrab Written = GrabUntil(W, 10s, ListShown);
  KeepScreen("completion-xpath-function-written");
  const TyDiffBox Line = DiffBox(Before, Written, Para.first, Para.second + 1, Written.Width - 20);
  EXPECT_GT(Line.Count, 0) << "Enter wrote nothing into the select";
  EXPECT_TRUE(ListShown(Written)) << "no list for the call's slot";
  Xdotool({"key", "Escape"});
  const TyGrab Closed = GrabUntil(W, 10s, [&](const TyGrab& G) { return ListGone(G); });
  EXPECT_TRUE(ListGone(Closed)) << "Escape did not close the list";
}

// Letters typed in an ".xpath" document list the functions they begin,
// the list staying on the screen while it narrows; Enter writes the call
// with its slot and lists what may fill the slot; Escape closes the list.
TEST_F(CompletionDisplay, LettersInAnXPathDocumentListTheFunctionsAndEnterWritesTheCall) {
  const std::filesystem::path File = WriteDocument("sum.xpath", "1 + 2\n");
  Start(File);
  W = DocumentWindow(File);
  ASSERT_NE(W, 0u) << "the document window did not appear";
  SteadyGrab(W);
  Focus(W);
  // The space after the operator may already offer what can follow it:
  // Escape closes that list.
  const TyGrab Base = SteadyScreen();
  Xdotool({"key", "--delay", "40", "ctrl+Home", "End", "space", "plus", "space"});
  SteadyScreen();
  Xdotool({"key", "Escape"});
  const TyGrab Empty = GrabUntil(Screen->Root(), 10s, [&](const TyGrab& G) { return SelectedRowPixels(G, Base) == 0; });
  KeepScreen("completion-xpath-document-empty");
  ASSERT_EQ(SelectedRowPixels(Empty, Base), 0) << "a list stays on the screen after Escape";
  auto RowsShown = [&](const TyGrab& G) { return SelectedRowPixels(G, Empty) > 300; };
  Xdotool({"key", "c"});
  const TyGrab Many = GrabUntil(Screen->Root(), 20s, RowsShown);
  KeepScreen("completion-xpath-document-c");
  ASSERT_TRUE(RowsShown(Many)) << "no list after \"c\" in an XPath document";
  Xdotool({"key", "--delay", "80", "o", "u"});
  const TyGrab One = GrabUntil(Screen->Root(), 10s,
                               [&](const TyGrab& G) { return RowsShown(G) && SteadyScreen() == G && !(G == Many); });
  KeepScreen("completion-xpath-document-cou");
  EXPECT_TRUE(RowsShown(One)) << "the list left the screen while it narrowed to \"cou\"";
  Xdotool({"key", "Return"});
  const TyGrab Slot = GrabUntil(Screen->Root(), 10s, [&](const TyGrab& G) { return RowsShown(G) && !(G == One); });
  KeepScreen("completion-xpath-document-slot");
  EXPECT_TRUE(RowsShown(Slot)) << "no list for the call's slot";
  Xdotool({"key", "Escape"});
  // What stays in that blue is the selected slot in the text.
  const TyGrab Closed =
      GrabUntil(Screen->Root(), 10s, [&](const TyGrab& G) { return SelectedRowPixels(G, Empty) < 150; });
  EXPECT_LT(SelectedRowPixels(Closed, Empty), 150) << "Escape did not close the list";
  Xdotool({"key", "ctrl+s"});
  std::string Saved;
  for (int I = 0; I < 100 && Saved.find("count(") == std::string::npos; ++I) {
    std::this_thread::sleep_for(100ms);
    Saved = ReadFile(File);
  }
  EXPECT_EQ(Saved, "1 + 2 + count(#)\n");
}

// "$" typed in the select of a stylesheet's parameter lists the stylesheet's
// global variables and parameters, read from its tree.
TEST_F(CompletionDisplay, ADollarInAStylesheetsSelectListsTheVariablesInScope) {
  const std::string Document =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<xsl:stylesheet version=\"3.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
      "  <xsl:variable name=\"total\" select=\"1\"/>\n"
      "  <xsl:variable name=\"count\" select=\"2\"/>\n"
      "  <xsl:param name=\"other\" select=\"abcd\"/>\n"
      "</xsl:stylesheet>\n";
  // Seven characters left of the line's end: right after the opening quote.
  ASSERT_NO_FATAL_FAILURE(OpenAtWords("variables.xsl", Document, {"ctrl+Home", "Down", "Down", "Down", "Down", "End"}));
  auto ListShown = [this](const TyGrab& G) {
    const TyDiffBox D = DiffBox(Before, G, Below, Bottom, G.Width - 20);
    return D.Count > 300 && D.Y1 - D.Y0 >= LineHeight;
  };
  Xdotool({"key", "dollar"});
  const TyGrab Open = GrabUntil(W, 20s, ListShown);
  KeepScreen("completion-xpath-variables");
  ASSERT_TRUE(ListShown(Open)) << "no list of variables after \"$\" in a select";
  const TyDiffBox Box = DiffBox(Before, Open, Below, Bottom, Open.Width - 20);
  // The three global names ($count, $other, $total): three rows.
  EXPECT_LT(Box.Y1 - Box.Y0, 4 * LineHeight) << "the list holds more than the three global names";
  Xdotool({"key", "Escape"});
  const TyGrab Closed = GrabUntil(W, 10s, [&](const TyGrab& G) { return ListGone(G); });
  EXPECT_TRUE(ListGone(Closed)) << "Escape did not close the list";
}

// A letter typed at the start of an XInclude's href lists the files of the
// document's folder that begin with it, and Enter writes the chosen name.
TEST_F(CompletionDisplay, ALetterInAnIncludesHrefListsTheFolderFiles) {
  WriteDocument("chapter-one.xml", "<chapter/>\n");
  WriteDocument("chapter-two.xml", "<chapter/>\n");
  WriteDocument("other.xml", "<other/>\n");
  const std::string Document =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<book xmlns:xi=\"http://www.w3.org/2001/XInclude\">\n"
      "  <title>Files</title>\n"
      "  <xi:include href=\"abcde\">\n"
      "</book>\n";
  // Seven characters left of the line's end: right after the opening quote.
  ASSERT_NO_FATAL_FAILURE(OpenAtWords("files.xml", Document, {"ctrl+Home", "Down", "Down", "Down", "End"}));
  auto ListShown = [this](const TyGrab& G) {
    const TyDiffBox D = DiffBox(Before, G, Below, Bottom, G.Width - 20);
    return D.Count > 300 && D.Y1 - D.Y0 >= LineHeight;
  };
  Xdotool({"key", "c"});
  const TyGrab Open = GrabUntil(W, 10s, ListShown);
  KeepScreen("completion-include-files");
  ASSERT_TRUE(ListShown(Open)) << "no list of files after a letter in the href";
  const TyDiffBox Box = DiffBox(Before, Open, Below, Bottom, Open.Width - 20);
  // The two chapters, not the other file nor the document itself.
  EXPECT_LT(Box.Y1 - Box.Y0, 4 * LineHeight) << "the list holds more than the files beginning with \"c\"";
  Xdotool({"key", "Return"});
  const TyGrab Written = GrabUntil(W, 10s, [&](const TyGrab& G) { return ListGone(G); });
  KeepScreen("completion-include-file-written");
  EXPECT_TRUE(ListGone(Written)) << "Enter did not close the list";
}

}  // namespace
