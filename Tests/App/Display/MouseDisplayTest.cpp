// The program's mouse, gutter and document keys on a real display (the
// runner's Xvfb and window manager, ProgramDisplayTest.cpp): the fold marks
// following the pointer and folding on a click, a click on a line number
// selecting the line, Ctrl+wheel zooming, Ctrl+S saving, and a read-only
// file shown as such with a refused key answered by a box. Without Xvfb,
// xdotool or the program the tests skip.
//
// TAVRIX_MOUSE_SCREENSHOTS=<folder> keeps the grabs of each step (PPM).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "App/Display/ProgramFixture.h"
#include "Support/ProgramDriver.h"
#include "Support/TempFolder.h"
#include "Support/XvfbServer.h"

namespace {

using namespace TavrixDisplay;

// Colours of the shipped light scheme: tag names, line numbers (the caret's
// line is darker), the text background.
constexpr uint32_t MouseTagColor = 0x800000, MouseLineNumberColor = 0x8C8C8C;

// A root holding four groups of ten items: every group's first line folds.
std::string GroupedDocument() {
  std::string S = "<root>\n";
  for (int G = 1; G <= 4; ++G) {
    S += "  <group g=\"" + std::to_string(G) + "\">\n";
    for (int I = 1; I <= 10; ++I) S += "    <item n=\"" + std::to_string(I) + "\">text</item>\n";
    S += "  </group>\n";
  }
  return S + "</root>\n";
}

std::string MouseReadFile(const std::filesystem::path& P) {
  std::ifstream In(P, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

// Pixels of a colour inside a rectangle of a grab.
int CountColor(const TyGrab& G, uint32_t Color, int X0, int Y0, int X1, int Y1) {
  int N = 0;
  for (int Y = std::max(Y0, 0); Y < std::min(Y1, G.Height); ++Y)
    for (int X = std::max(X0, 0); X < std::min(X1, G.Width); ++X) N += G.At(X, Y) == Color;
  return N;
}

// What the gutter shows: where the line numbers end on the right, the
// pitch of the rows and how many show, measured from the numbers' grey ink
// (antialiased greys included) left of the text's first coloured pixel and
// above the horizontal scroll bar.
struct TyGutterLayout {
  int NumbersRight = 0, RowHeight = 0, Rows = 0;
};
TyGutterLayout MeasureGutter(const TyGrab& G) {
  constexpr uint32_t CaretLine = 0xEEF4FC;
  auto Grey = [](uint32_t P) {
    const uint32_t R = P >> 16, Gr = (P >> 8) & 0xFF, B = P & 0xFF;
    return R == Gr && Gr == B && R >= 0x60 && R <= 0xE0;
  };
  const int Bottom = G.Height - 24;
  int TextLeft = G.Width;
  for (int Y = 0; Y < Bottom; ++Y)
    for (int X = 0; X < TextLeft; ++X) {
      const uint32_t P = G.At(X, Y), R = P >> 16, Gr = (P >> 8) & 0xFF, B = P & 0xFF;
      if ((R != Gr || Gr != B) && P != CaretLine) TextLeft = X;
    }
  TyGutterLayout L;
  std::vector<int> RowStarts;
  bool InRow = false;
  for (int Y = 0; Y < Bottom; ++Y) {
    bool Ink = false;
    for (int X = 0; X < TextLeft - 2; ++X)
      if (Grey(G.At(X, Y))) {
        Ink = true;
        L.NumbersRight = std::max(L.NumbersRight, X);
      }
    if (Ink && !InRow) RowStarts.push_back(Y);
    InRow = Ink;
  }
  L.Rows = static_cast<int>(RowStarts.size());
  // The most frequent distance between the tops of neighbouring numbers.
  std::map<int, int> Pitches;
  for (size_t I = 1; I < RowStarts.size(); ++I) ++Pitches[RowStarts[I] - RowStarts[I - 1]];
  int Best = 0;
  for (const auto& [Pitch, Count] : Pitches)
    if (Count > Best) Best = Count, L.RowHeight = Pitch;
  return L;
}

class MouseDisplay : public TyProgramFixture {
 protected:
  // Starts the program on the file and answers its window, shown and
  // painted, with the pointer over its text and the focus in it.
  xcb_window_t Open(const std::filesystem::path& File) {
    std::filesystem::create_directories(Root / "runtime");
    std::filesystem::permissions(Root / "runtime", std::filesystem::perms::owner_all);
    Child = SpawnProgram({TAVRIX_PROGRAM, File.string()}, Environment(), Log.string());
    if (Child <= 0) return 0;
    const std::string Name = File.filename().string();
    const xcb_window_t W = Screen->WaitWindow([&](const std::string& T) { return T.find(Name) != std::string::npos; },
                                              90s, [this] { return ChildEnded(); });
    if (W == 0) return 0;
    Area = EditorArea(SteadyGrab(W));
    MoveTo(W, 300, 200);
    Xdotool({"windowfocus", "--sync", std::to_string(W)});
    return W;
  }
  // Points are the editor's: its place in the main window is added.
  void MoveTo(xcb_window_t W, int X, int Y) {
    Xdotool({"mousemove", "--window", std::to_string(W), std::to_string(Area.X + X), std::to_string(Area.Y + Y)});
  }
  // The editor's part of a painted grab of the main window.
  TyGrab SteadyEditor(xcb_window_t W) {
    const TyGrab G = SteadyGrab(W);
    return Crop(G, EditorArea(G));
  }
  void ClickAt(xcb_window_t W, int X, int Y) {
    MoveTo(W, X, Y);
    Xdotool({"click", "1"});
  }
  void KeepShot(const TyGrab& G, const std::string& Name) {
    if (const char* Folder = std::getenv("TAVRIX_MOUSE_SCREENSHOTS")) SavePPM(G, std::string(Folder) + "/" + Name);
  }
  TyArea Area;  // the editor's place in the main window
  xcb_window_t WaitBox() {
    return Screen->WaitWindow([](const std::string& T) { return T == " Tavrix" || T == "Tavrix"; }, 30s,
                              [this] { return ChildEnded(); });
  }
};

// The fold mark of a foldable line shows while the pointer is over its
// column; a click there folds the root (the lines below vanish), a second
// click unfolds it.
TEST_F(MouseDisplay, FoldMarksFollowThePointerAndAClickFoldsAndUnfolds) {
  const std::filesystem::path File = WriteDocument("fold.xml", GroupedDocument());
  const xcb_window_t W = Open(File);
  ASSERT_NE(W, 0u) << "the document window did not appear";
  const TyGrab Before = SteadyEditor(W);
  const TyGutterLayout L = MeasureGutter(Before);
  ASSERT_GT(L.RowHeight, 8) << "no line numbers measured";
  // The fold column follows the line numbers and the 5-pixel error bar.
  const int FoldLeft = L.NumbersRight + 4 + 5, FoldX = FoldLeft + L.RowHeight / 2;
  auto FoldMarkOfRow = [&](const TyGrab& G, int Row) {
    return CountColor(G, MouseLineNumberColor, FoldLeft, Row * L.RowHeight, FoldLeft + L.RowHeight,
                      (Row + 1) * L.RowHeight);
  };
  EXPECT_EQ(FoldMarkOfRow(Before, 1), 0) << "a mark shows with the pointer elsewhere";

  MoveTo(W, FoldX, L.RowHeight + L.RowHeight / 2);  // over the first group's line
  const TyGrab Hover = SteadyEditor(W);
  KeepShot(Hover, "hover.ppm");
  EXPECT_GT(FoldMarkOfRow(Hover, 1), 0) << "no fold mark under the pointer";
  MoveTo(W, 300, 200);
  EXPECT_EQ(FoldMarkOfRow(SteadyEditor(W), 1), 0) << "the mark stays after the pointer left";

  const int TagsBelow = CountColor(Before, MouseTagColor, 0, 2 * L.RowHeight, Before.Width, Before.Height);
  ASSERT_GT(TagsBelow, 200);
  ClickAt(W, FoldX, L.RowHeight / 2);  // the root's line
  MoveTo(W, 300, 200);
  const TyGrab Folded = SteadyEditor(W);
  KeepShot(Folded, "folded.ppm");
  EXPECT_EQ(CountColor(Folded, MouseTagColor, 0, 2 * L.RowHeight, Folded.Width, Folded.Height), 0)
      << "the root did not fold";
  ClickAt(W, FoldX, L.RowHeight / 2);
  MoveTo(W, 300, 200);
  const TyGrab Unfolded = SteadyEditor(W);
  KeepShot(Unfolded, "unfolded.ppm");
  EXPECT_EQ(CountColor(Unfolded, MouseTagColor, 0, 2 * L.RowHeight, Unfolded.Width, Unfolded.Height), TagsBelow)
      << "the root did not unfold";
}

// A click on a line number selects the whole line: a character typed then
// replaces it, and Ctrl+S writes the file without a question; the program
// then closes without asking.
TEST_F(MouseDisplay, ALineNumberClickSelectsTheLineAndCtrlSSaves) {
  const std::string Original = GroupedDocument();
  const std::filesystem::path File = WriteDocument("lines.xml", Original);
  const xcb_window_t W = Open(File);
  ASSERT_NE(W, 0u);
  const TyGutterLayout L = MeasureGutter(SteadyEditor(W));
  ASSERT_GT(L.RowHeight, 8);
  ClickAt(W, 4, 2 * L.RowHeight + L.RowHeight / 2);  // line 3's number
  MoveTo(W, 300, 200);
  Xdotool({"type", "--delay", "40", "Z"});
  Xdotool({"key", "ctrl+s"});
  // The third line (with or without its end) became "Z".
  std::string Line3Gone = Original, Line3Replaced = Original;
  const size_t Start = Original.find("    <item n=\"1\">");
  const size_t End = Original.find('\n', Start);
  Line3Gone.replace(Start, End + 1 - Start, "Z");
  Line3Replaced.replace(Start, End - Start, "Z");
  std::string Saved;
  for (int I = 0; I < 100 && Saved != Line3Gone && Saved != Line3Replaced; ++I) {
    std::this_thread::sleep_for(100ms);
    Saved = MouseReadFile(File);
  }
  EXPECT_TRUE(Saved == Line3Gone || Saved == Line3Replaced) << Saved.substr(0, 200);
  EXPECT_TRUE(Screen->Windows([](const std::string& T) { return T == " Tavrix" || T == "Tavrix"; }).empty())
      << "a box came up";
  Screen->SendDeleteWindow(W);
  const auto Status = WaitChild(60s);
  ASSERT_TRUE(Status.has_value()) << "a saved document asked on close";
  EXPECT_EQ(*Status, 0);
}

// Ctrl+wheel grows and shrinks the text one step per notch: the rows'
// pitch follows, and one step back gives the first pitch again.
TEST_F(MouseDisplay, CtrlWheelZoomsTheText) {
  const std::filesystem::path File = WriteDocument("zoom.xml", GroupedDocument());
  const xcb_window_t W = Open(File);
  ASSERT_NE(W, 0u);
  const TyGrab First = SteadyEditor(W);
  const TyGutterLayout Before = MeasureGutter(First);
  const int Pitch = Before.RowHeight;
  ASSERT_GT(Pitch, 8);
  auto CtrlWheel = [&](const char* Button) {
    Xdotool({"keydown", "ctrl"});
    Xdotool({"click", Button});
    Xdotool({"keyup", "ctrl"});
  };
  CtrlWheel("4");  // away from the user: larger
  const TyGrab Larger = SteadyEditor(W);
  KeepShot(First, "zoom-first.ppm");
  KeepShot(Larger, "zoom-larger.ppm");
  EXPECT_GT(MeasureGutter(Larger).RowHeight, Pitch) << "Ctrl+wheel did not zoom in";
  EXPECT_LT(MeasureGutter(Larger).Rows, Before.Rows) << "fewer, larger rows show";
  CtrlWheel("5");
  EXPECT_EQ(MeasureGutter(SteadyEditor(W)).RowHeight, Pitch) << "one step back is the first size";
  CtrlWheel("5");
  EXPECT_LT(MeasureGutter(SteadyEditor(W)).RowHeight, Pitch) << "Ctrl+wheel did not zoom out";
}

// A read-only file: the caption says so, a typed key is answered with a
// box and changes nothing, and the unchanged document closes unasked.
TEST_F(MouseDisplay, AReadOnlyFileSaysSoAndAnswersAKeyWithABox) {
  const std::string Original = GroupedDocument();
  const std::filesystem::path File = WriteDocument("locked.xml", Original);
  std::filesystem::permissions(File, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  const xcb_window_t W = Open(File);
  ASSERT_NE(W, 0u);
  EXPECT_NE(Screen->Title(W).find("[Read-Only]"), std::string::npos) << Screen->Title(W);
  Xdotool({"type", "--delay", "40", "x"});
  const xcb_window_t B = WaitBox();
  ASSERT_NE(B, 0u) << "the refused key was not answered";
  KeepShot(Screen->Grab(B), "read-only-box.ppm");
  Xdotool({"windowfocus", "--sync", std::to_string(B)});
  Xdotool({"key", "Return"});
  for (int I = 0;
       I < 50 && !Screen->Windows([](const std::string& T) { return T == " Tavrix" || T == "Tavrix"; }).empty(); ++I)
    std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(Screen->Windows([](const std::string& T) { return T == " Tavrix" || T == "Tavrix"; }).empty())
      << "the box stayed";
  Screen->SendDeleteWindow(W);
  const auto Status = WaitChild(60s);
  ASSERT_TRUE(Status.has_value()) << "the unchanged read-only document asked on close";
  EXPECT_EQ(*Status, 0);
  EXPECT_EQ(MouseReadFile(File), Original);
}

}  // namespace
