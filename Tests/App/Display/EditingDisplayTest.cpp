// Editing as a user sees it on a real display: every check grabs the
// window's pixels from the server right after the input (xdotool), with
// nothing else asked to repaint. Typed characters on the screen after each
// key, in a small document and in one of some megabytes; a resized and a
// maximised window filled with the editor; the vertical thumb at the bottom
// at the end of a million lines; End on a line of megabytes showing the
// line's end and the caret; a caret that stops blinking while its window is
// not the active one.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "App/Display/ProgramFixture.h"

namespace {

using namespace TavrixDisplay;

// The colour of tag names in the shipped light scheme.
constexpr uint32_t TagColor = 0x800000;

std::string ItemsDocument(int Items) {
  std::string S = "<root>\n";
  for (int I = 1; I <= Items; ++I)
    S += "  <item n=\"" + std::to_string(I) + "\">text " + std::to_string(I) + "</item>\n";
  return S + "</root>\n";
}

// Rows [Top, Bottom] of one line's glyphs.
struct TyBand {
  int Top = -1, Bottom = -1;
  bool Found() const { return Top >= 0; }
};

// The bands of the lines whose tags show in the tag colour, top down, left
// of Right (so the scroll bars never count). Rows apart by two or less
// belong to one line (the dot of an i).
std::vector<TyBand> TagBands(const TyGrab& G, int Right) {
  std::vector<TyBand> Bands;
  for (int Y = 0; Y < G.Height; ++Y) {
    bool Tag = false;
    for (int X = 0; X < std::min(Right, G.Width) && !Tag; ++X) Tag = G.At(X, Y) == TagColor;
    if (!Tag) continue;
    if (Bands.empty() || Y - Bands.back().Bottom > 3) Bands.push_back(TyBand{Y, Y});
    Bands.back().Bottom = Y;
  }
  return Bands;
}

// The columns of a band that are ink on every row of it: the caret's bar
// (glyphs never fill a line's height).
std::vector<int> BarColumns(const TyGrab& G, const TyBand& B, uint32_t Paper, int Right) {
  std::vector<int> Bars;
  for (int X = 0; X < std::min(Right, G.Width); ++X) {
    bool Full = true;
    for (int Y = B.Top; Y <= B.Bottom && Full; ++Y) Full = G.At(X, Y) != Paper;
    if (Full) Bars.push_back(X);
  }
  return Bars;
}

// The background of a band: its most common colour (the caret's line is
// highlighted, the others show the text background).
uint32_t PaperOf(const TyGrab& G, const TyBand& B) {
  std::map<uint32_t, int> Count;
  for (int Y = std::max(0, B.Top); Y <= B.Bottom && Y < G.Height; ++Y)
    for (int X = 0; X < G.Width; ++X) ++Count[G.At(X, Y)];
  uint32_t Paper = TextBackground;
  int Most = 0;
  for (auto [C, N] : Count)
    if (N > Most) Paper = C, Most = N;
  return Paper;
}

// Ink pixels of a band from column From to Right, columns inked on nearly
// every row (the caret's bar) left out.
int InkIn(const TyGrab& G, const TyBand& B, int From, int Right) {
  const uint32_t Paper = PaperOf(G, B);
  int Ink = 0;
  for (int X = std::max(0, From); X < std::min(Right, G.Width); ++X) {
    int Column = 0;
    for (int Y = B.Top; Y <= B.Bottom; ++Y) Column += G.At(X, Y) != Paper;
    if (Column < B.Bottom - B.Top - 2) Ink += Column;
  }
  return Ink;
}

// Pixels other than the text background in a rectangle of the grab.
int NotPaper(const TyGrab& G, int X0, int Y0, int X1, int Y1) {
  int N = 0;
  for (int Y = std::max(0, Y0); Y < std::min(Y1, G.Height); ++Y)
    for (int X = std::max(0, X0); X < std::min(X1, G.Width); ++X) N += G.At(X, Y) != TextBackground;
  return N;
}

// The rows of the error bar along the window's bottom edge (automatic
// validation is on in the default settings): its background up from the
// bottom, read right of any message it shows.
int ErrorBarRows(const TyGrab& G) {
  const int X = G.Width - 40;
  const uint32_t Background = G.At(X, G.Height - 1);
  int N = 0;
  while (N < G.Height && G.At(X, G.Height - 1 - N) == Background) ++N;
  return N;
}

int Black(const TyGrab& G) {
  int N = 0;
  for (uint32_t P : G.Pixels) N += (P & 0xFFFFFF) == 0;
  return N;
}

// The run of the vertical scroll bar's column at X that differs from the
// track's colour (the most common one): the thumb, as [first, last] row.
std::pair<int, int> ThumbRun(const TyGrab& G, int X, int From, int To) {
  std::map<uint32_t, int> Count;
  for (int Y = From; Y < To; ++Y) ++Count[G.At(X, Y)];
  uint32_t Track = 0;
  int Most = 0;
  for (auto [C, N] : Count)
    if (N > Most) Track = C, Most = N;
  int First = -1, Last = -1;
  for (int Y = From; Y < To; ++Y)
    if (G.At(X, Y) != Track) {
      if (First < 0) First = Y;
      Last = Y;
    }
  return {First, Last};
}

class EditingDisplay : public TyProgramFixture {
 protected:
  // Opens the file, waits for its painted window and gives it the focus.
  xcb_window_t OpenAndFocus(const std::filesystem::path& File) {
    Start(File);
    const xcb_window_t W = DocumentWindow(File);
    if (!W) return 0;
    SteadyGrab(W);
    Focus(W);
    return W;
  }
  // The editor's part of a grab of the main window (its bars, tabs and
  // status bar left out), so that the checks read the editor alone.
  static TyGrab Editor(const TyGrab& G) { return Crop(G, EditorArea(G)); }
  TyGrab SteadyEditor(xcb_window_t W) { return Editor(SteadyGrab(W)); }
  template <typename TyDone>
  TyGrab EditorUntil(xcb_window_t W, std::chrono::milliseconds Limit, TyDone Done) {
    return Editor(GrabUntil(W, Limit, [&](const TyGrab& G) { return Done(Editor(G)); }));
  }
  // A document of Items items opened with the caret at the end of its
  // second line: the window, the editor's grab then, the line's whole row
  // (from just above its glyphs to just above the third line's) and the
  // last tag-coloured column of it ("item" of the end tag). Empty when the
  // window or its lines do not show.
  struct TySecondLine {
    xcb_window_t W = 0;
    TyGrab Before;
    TyBand Line;
    int End = 0;
  };
  std::optional<TySecondLine> OpenAtSecondLinesEnd(const std::string& Name, int Items) {
    const std::filesystem::path File = WriteDocument(Name, ItemsDocument(Items));
    TySecondLine S;
    S.W = OpenAndFocus(File);
    if (!S.W) return std::nullopt;
    Xdotool({"key", "--delay", "40", "ctrl+Home", "Down", "End"});
    S.Before = SteadyEditor(S.W);
    const std::vector<TyBand> Bands = TagBands(S.Before, S.Before.Width - 30);
    if (Bands.size() < 3) return std::nullopt;
    S.Line = TyBand{Bands[1].Top - 2, Bands[2].Top - 4};
    for (int Y = S.Line.Top; Y <= S.Line.Bottom; ++Y)
      for (int X = 0; X < S.Before.Width - 30; ++X)
        if (S.Before.At(X, Y) == TagColor) S.End = std::max(S.End, X);
    return S;
  }
  bool Maximised(xcb_window_t W) { return Screen->Maximised(W); }
  bool Unmaximise(xcb_window_t W) { return Screen->Unmaximise(W); }
};

// Each key's character is on the screen when the grab right after it is
// taken: the ink right of the line's old end grows with every key, while
// nothing else repaints the window.
TEST_F(EditingDisplay, TypedCharactersAreOnTheScreenRightAfterEachKey) {
  const std::optional<TySecondLine> S = OpenAtSecondLinesEnd("typing.xml", 60);
  ASSERT_TRUE(S) << "the document window or its lines did not show";
  const xcb_window_t W = S->W;
  const TyGrab& Before = S->Before;
  const TyBand Line2 = S->Line;
  const int End = S->End;
  // Right of the last tag-coloured cell ("item" of the end tag) and its '>'.
  const int From = End + 10;
  int Ink = InkIn(Before, Line2, From, Before.Width - 30);
  for (const char* Key : {"W", "M", "numbersign"}) {
    Xdotool({"key", Key});
    const TyGrab After =
        EditorUntil(W, 2s, [&](const TyGrab& G) { return InkIn(G, Line2, From, G.Width - 30) > Ink + 12; });
    const int Now = InkIn(After, Line2, From, After.Width - 30);
    EXPECT_GT(Now, Ink + 12) << "the character of " << Key << " is not on the screen after its key";
    Keep(After, std::string("typed-") + Key);
    Ink = Now;
  }
}

// In a document of some megabytes the checks that follow a key do not
// repaint the window between keys, so each typed character shows only
// through its own key's paint of the line (an expose shows the window's
// picture again, not a new paint of it). Grabbed right after the keys, the
// line's ink reaches the caret after each of five keys.
TEST_F(EditingDisplay, TypedCharactersInALargeDocumentReachTheCaret) {
  const std::optional<TySecondLine> S = OpenAtSecondLinesEnd("large-typing.xml", 1500000);
  ASSERT_TRUE(S) << "the document window or its lines did not show";
  const xcb_window_t W = S->W;
  const TyBand Line2 = S->Line;
  const int Right = S->Before.Width - 30, End = S->End;
  // The caret's bar right of End and the rightmost ink column of the line
  // between them (-1 while the bar is off in its blink); the band's rows
  // below the highlighted line show the text background, which is no ink.
  auto CaretAndInk = [&](const TyGrab& G) {
    const uint32_t Paper = PaperOf(G, Line2);
    std::vector<int> Bars = BarColumns(G, Line2, Paper, Right);
    std::erase_if(Bars, [&](int X) { return X <= End; });
    if (Bars.empty()) return std::pair{-1, -1};
    int Last = -1;
    for (int X = End; X < Bars.front(); ++X)
      for (int Y = Line2.Top; Y <= Line2.Bottom; ++Y)
        if (G.At(X, Y) != Paper && G.At(X, Y) != TextBackground) Last = X;
    return std::pair{Bars.front(), Last};
  };
  const TyGrab Ready = EditorUntil(W, 2s, [&](const TyGrab& G) { return CaretAndInk(G).first >= 0; });
  const int Start = CaretAndInk(Ready).first;
  ASSERT_GE(Start, 0) << "no caret on the line";
  // Each key moves the caret a cell; its letter's ink ends within a cell of
  // the caret (a missing letter leaves a cell of paper or more) in a grab
  // taken shortly after that key.
  int Caret = Start;
  for (const char* Key : {"t", "y", "p", "e", "d"}) {
    Xdotool({"key", Key});
    std::pair<int, int> Seen{-1, -1};
    const TyGrab Shown = EditorUntil(W, 600ms, [&](const TyGrab& G) {
      const auto Now = CaretAndInk(G);
      if (Now.first >= 0) Seen = Now;
      return Seen.first > Caret && Seen.second >= Seen.first - 6;
    });
    Keep(Shown, std::string("large-typed-") + Key);
    ASSERT_GT(Seen.first, Caret) << "the caret did not move with " << Key;
    EXPECT_GE(Seen.second, Seen.first - 6) << "the ink of the line ends at column " << Seen.second
                                           << ", left of the caret at " << Seen.first << " after " << Key;
    Caret = Seen.first;
  }
}

// A resize by the window manager and a maximise: the main window takes the
// size it is given and the editor fills its place between the window's
// bars above the error bar (no black, the text background beyond the old
// size, the vertical bar at the new right edge).
TEST_F(EditingDisplay, TheEditorFillsAResizedAndAMaximisedWindow) {
  const std::filesystem::path File = WriteDocument("resize.xml", ItemsDocument(60));
  const xcb_window_t W = OpenAndFocus(File);
  ASSERT_NE(W, 0u) << "the document window did not appear";

  auto Filled = [](const TyGrab& G, int OldWidth, int OldHeight) {
    // Beyond the old right edge and below the old bottom: the text
    // background only (the lines are short), no black anywhere but glyphs;
    // the scroll bars along the new right and bottom edges. The caret's
    // highlighted first line is left out.
    const int Bottom = G.Height - ErrorBarRows(G);
    return NotPaper(G, OldWidth + 10, 24, G.Width - 30, Bottom - 30) == 0 &&
           NotPaper(G, 300, OldHeight + 10, G.Width - 30, Bottom - 30) == 0 && Black(G) < G.Width * G.Height / 50 &&
           G.At(G.Width - 8, G.Height / 2) != TextBackground && G.At(G.Width - 100, Bottom - 8) != TextBackground;
  };
  // The program opens maximised: back to a small window first.
  ASSERT_TRUE(Unmaximise(W)) << "the window manager kept the window maximised";
  Xdotool({"windowsize", std::to_string(W), "720", "520"});
  // Until the program paints the new size, the server keeps the top-left
  // part of the maximised picture: the editor is measured once laid out.
  const TyGrab Small =
      GrabUntil(W, 10s, [](const TyGrab& G) { return G.Width == 720 && G.Height == 520 && Editor(G).Height > 300; });
  ASSERT_EQ(Small.Width, 720) << "the window was not made smaller";
  const TyGrab SmallEditor = Editor(SteadyGrab(W));
  ASSERT_GT(SmallEditor.Height, 300) << "no editor measured in the window";

  Xdotool({"windowsize", std::to_string(W), "900", "650"});
  const TyGrab Resized = GrabUntil(W, 10s, [&](const TyGrab& G) {
    return G.Width == 900 && G.Height == 650 && Filled(Editor(G), SmallEditor.Width, SmallEditor.Height);
  });
  Keep(Resized, "resized");
  ASSERT_EQ(Resized.Width, 900) << "the window kept its size";
  ASSERT_EQ(Resized.Height, 650);
  const TyGrab ResizedEditor = Editor(Resized);
  EXPECT_GT(ResizedEditor.Height, SmallEditor.Height + 100) << "the editor did not grow with the window";
  EXPECT_TRUE(Filled(ResizedEditor, SmallEditor.Width, SmallEditor.Height))
      << "the editor does not fill the resized window";

  Screen->SendMaximise(W);
  const TyGrab Max = GrabUntil(W, 10s, [&](const TyGrab& G) {
    return G.Width == 1024 && Filled(Editor(G), ResizedEditor.Width, ResizedEditor.Height);
  });
  Keep(Max, "maximised");
  ASSERT_EQ(Max.Width, 1024) << "the window was not maximised";
  EXPECT_GT(Max.Height, 650);
  EXPECT_TRUE(Filled(Editor(Max), ResizedEditor.Width, ResizedEditor.Height))
      << "the editor does not fill the maximised window";
}

// Ctrl+End in a million lines: the thumb of the vertical bar stands at the
// bottom of its track (it was at the top at the start).
TEST_F(EditingDisplay, TheThumbIsAtTheBottomAtTheEndOfAMillionLines) {
  std::string Doc = "<r>\n";
  Doc.reserve(6'000'000);
  for (int I = 0; I < 999'998; ++I) Doc += "<a/>\n";
  Doc += "</r>\n";
  const std::filesystem::path File = WriteDocument("million.xml", Doc);
  const xcb_window_t W = OpenAndFocus(File);
  ASSERT_NE(W, 0u) << "the document window did not appear";
  const TyGrab Top = SteadyEditor(W);
  // The bar's column, between its arrows and above the horizontal bar.
  const int X = Top.Width - 8, From = 20, To = Top.Height - ErrorBarRows(Top) - 17 - 20;
  const auto [TopFirst, TopLast] = ThumbRun(Top, X, From, To);
  EXPECT_GE(TopFirst, 0) << "no thumb";
  EXPECT_LT(TopLast, From + 30) << "the thumb is not at the top at the start";

  Xdotool({"key", "ctrl+End"});
  const TyGrab End = EditorUntil(W, 10s, [&](const TyGrab& G) { return ThumbRun(G, X, From, To).second > To - 30; });
  Keep(End, "million-end");
  const auto [EndFirst, EndLast] = ThumbRun(End, X, From, To);
  EXPECT_GT(EndFirst, To - 40) << "the thumb is not at the bottom at the end (" << EndFirst << ".." << EndLast << ")";
  EXPECT_GE(EndLast, To - 3) << "the thumb does not reach the bottom of the track";
}

// End on a line of 2.5 MB: the view follows the caret to the line's end,
// which shows its end tag and the caret.
TEST_F(EditingDisplay, EndOnAMegabyteLineShowsTheCaretAndTheLinesEnd) {
  std::string Doc = "<r>";
  Doc.reserve(2'600'000);
  while (Doc.size() < 2'500'000) Doc += "<a>x</a>";
  Doc += "<z>end</z></r>";
  const std::filesystem::path File = WriteDocument("minified.xml", Doc);
  const xcb_window_t W = OpenAndFocus(File);
  ASSERT_NE(W, 0u) << "the document window did not appear";
  const TyGrab Start = SteadyEditor(W);
  const std::vector<TyBand> Bands = TagBands(Start, Start.Width - 30);
  ASSERT_FALSE(Bands.empty()) << "the line is not in the tag colour";
  // The line's whole row: glyphs leave its first row and the spacing below
  // them blank, the caret's bar fills it.
  const TyBand Line{std::max(0, Bands.front().Top - 5), Bands.front().Bottom + 5};

  // Columns solid over the whole row before End are not the caret: the
  // gutter keeps its own background beside the highlighted caret line.
  const std::vector<int> Solid = BarColumns(Start, Line, PaperOf(Start, Line), Start.Width);
  auto CaretBars = [&](const TyGrab& G) {
    std::vector<int> Bars;
    for (int X : BarColumns(G, Line, PaperOf(G, Line), G.Width))
      if (std::find(Solid.begin(), Solid.end(), X) == Solid.end()) Bars.push_back(X);
    return Bars;
  };

  Xdotool({"key", "End"});
  // The caret blinks: grab until its bar shows in the line, right of the
  // middle (where the line's end is once the view followed it).
  // (One line: no vertical bar; the caret may stand at the right edge.)
  auto CaretShown = [&](const TyGrab& G) {
    const std::vector<int> Bars = CaretBars(G);
    return !Bars.empty() && Bars.size() <= 3 && Bars.front() > G.Width / 2;
  };
  const TyGrab End = EditorUntil(W, 10s, CaretShown);
  Keep(End, "long-line-end");
  ASSERT_TRUE(CaretShown(End)) << "no caret at the right of the view after End";
  const int Caret = CaretBars(End).front();
  // The line's end: tag names left of the caret, nothing right of it.
  int Tags = 0;
  for (int Y = Line.Top; Y <= Line.Bottom; ++Y)
    for (int X = std::max(0, Caret - 200); X < Caret; ++X) Tags += End.At(X, Y) == TagColor;
  EXPECT_GT(Tags, 20) << "no end tags left of the caret";
  EXPECT_EQ(InkIn(End, Line, Caret + 4, End.Width), 0) << "text right of the caret: not the line's end";

  // One zoom step larger the caret's bar is wider than the one-pixel cell
  // at the line's end: End shows the whole bar, not its first column cut
  // by the view's right edge.
  auto CaretRow = [](const TyGrab& G) {
    constexpr uint32_t CaretLine = 0xEEF4FC;
    TyBand Row{0, -1};
    for (int Y = 0; Y < G.Height; ++Y) {
      bool Shown = false;
      for (int X = G.Width / 2; X < G.Width && !Shown; ++X) Shown = G.At(X, Y) == CaretLine;
      if (!Shown) break;
      Row.Bottom = Y;
    }
    return Row;
  };
  const int StartRowBottom = CaretRow(Start).Bottom;
  ASSERT_GT(StartRowBottom, 8) << "no caret line measured";
  Xdotool({"keydown", "ctrl"});
  Xdotool({"click", "4"});
  Xdotool({"keyup", "ctrl"});
  Xdotool({"key", "End"});
  auto RightBars = [&](const TyGrab& G) {
    const TyBand Row = CaretRow(G);
    std::vector<int> Bars;
    for (int X : BarColumns(G, Row, PaperOf(G, Row), G.Width))
      if (X > G.Width / 2) Bars.push_back(X);
    return Bars;
  };
  auto WholeCaret = [&](const TyGrab& G) {
    const std::vector<int> Bars = RightBars(G);
    return CaretRow(G).Bottom > StartRowBottom && Bars.size() >= 2 && Bars.size() <= 4;
  };
  const TyGrab Zoomed = EditorUntil(W, 10s, WholeCaret);
  Keep(Zoomed, "long-line-end-zoomed");
  ASSERT_GT(CaretRow(Zoomed).Bottom, StartRowBottom) << "Ctrl+wheel did not zoom in";
  const std::vector<int> Bars = RightBars(Zoomed);
  EXPECT_TRUE(WholeCaret(Zoomed)) << "the caret's bar is cut at the right edge (" << Bars.size() << " columns)";
  if (!Bars.empty()) {
    EXPECT_EQ(Bars.back() - Bars.front() + 1, int(Bars.size())) << "the bar is not one run";
  }
}

// A caret blinks while its window is active and stops, hidden, while
// another window is: grabs of an inactive window over more than two blink
// intervals agree; once the window is active again the caret blinks.
TEST_F(EditingDisplay, TheCaretStopsBlinkingWhileTheWindowIsInactive) {
  const std::filesystem::path File = WriteDocument("blink.xml", ItemsDocument(10));
  const xcb_window_t W = OpenAndFocus(File);
  ASSERT_NE(W, 0u) << "the document window did not appear";
  auto Changes = [&](std::chrono::milliseconds Span) {
    int N = 0;
    TyGrab Last = Screen->Grab(W);
    const auto End = TyClock::now() + Span;
    while (TyClock::now() < End) {
      std::this_thread::sleep_for(50ms);
      TyGrab G = Screen->Grab(W);
      N += !(G == Last);
      Last = std::move(G);
    }
    return N;
  };
  EXPECT_GE(Changes(1500ms), 2) << "the caret does not blink in the active window";

  // Another window of the screen takes the activation.
  xcb_connection_t* C = xcb_connect(Server().Display().c_str(), nullptr);
  const xcb_screen_t* S = xcb_setup_roots_iterator(xcb_get_setup(C)).data;
  const xcb_window_t Other = xcb_generate_id(C);
  const uint32_t Values[] = {S->white_pixel};
  xcb_create_window(C, XCB_COPY_FROM_PARENT, Other, S->root, 0, 0, 200, 100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    S->root_visual, XCB_CW_BACK_PIXEL, Values);
  xcb_map_window(C, Other);
  xcb_flush(C);
  std::this_thread::sleep_for(300ms);
  Xdotool({"windowactivate", "--sync", std::to_string(Other)});
  std::this_thread::sleep_for(700ms);
  // At most one change: the caret taken away as the window lost the
  // activation, late on a busy machine; a blinking caret changes the
  // picture every half second.
  EXPECT_LE(Changes(1500ms), 1) << "the caret blinks in an inactive window";

  Xdotool({"windowactivate", "--sync", std::to_string(W)});
  EXPECT_GE(Changes(1500ms), 2) << "the caret does not blink again once the window is active";
  xcb_destroy_window(C, Other);
  xcb_disconnect(C);
}

}  // namespace
