// How three small windows look in the running program, on the runner's X
// server and window manager (ProgramDisplayTest.cpp starts both):
// - the Outline window shows a processing instruction of the document as a
//   row with its text, not an empty row;
// - a JSON document's Outline shows its members and a typed one, with no
//   Java machine loaded; a reopened XML document's Outline starts it;
// - the Go To Line box ends right below its buttons, in its own colour;
// - the Files window's add-server button shows its icon, not a caption.
//
// TAVRIX_APP_SCREENSHOTS=<folder> keeps the grabs (PPM) for a human to
// look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "App/Display/ProgramFixture.h"
#include "Support/ProgramDriver.h"
#include "Support/XvfbServer.h"

namespace {

using namespace TavrixDisplay;
namespace fs = std::filesystem;

class ToolWindowLooksDisplay : public TyProgramFixture {
 protected:
  void Key(const std::string& K) { Xdotool({"key", "--delay", "60", K}); }
  xcb_window_t WindowTitled(const std::string& Title, std::chrono::milliseconds Limit = 30s) {
    return Screen->WaitWindow([&](const std::string& T) { return T == Title; }, Limit, [this] { return ChildEnded(); });
  }
  // Starts the program with Doc, shows its Outline window (Ctrl+Alt+O)
  // once the document's form is steady; the form, 0 when none appeared.
  xcb_window_t OpenWithOutline(const fs::path& Doc) {
    Start(Doc);
    const xcb_window_t Form = DocumentWindow(Doc);
    if (!Form) return 0;
    SteadyGrab(Form);
    Focus(Form);
    Key("ctrl+alt+o");
    return Form;
  }
  // The Outline's rows of names below its caption and toolbar (64 pixels
  // high at the test's scale; a selected row's highlight counts as the row).
  static size_t OutlineRows(const TyGrab& G) { return InkRows(G, 64, G.Width - 20).size(); }
  // The bands of rows that hold a pixel other than the row's right end,
  // left of Right: the rows of a list, the lines of a box.
  static std::vector<std::pair<int, int>> InkRows(const TyGrab& G, int Top, int Right) {
    std::vector<std::pair<int, int>> Bands;
    bool In = false;
    for (int Y = Top; Y < G.Height; ++Y) {
      bool Ink = false;
      for (int X = 2; X < std::min(Right, G.Width - 2) && !Ink; ++X) Ink = G.At(X, Y) != G.At(G.Width - 3, Y);
      if (Ink && !In) Bands.emplace_back(Y, Y + 1);
      if (Ink) Bands.back().second = Y + 1;
      In = Ink;
    }
    return Bands;
  }
};

// Ink columns of a band of rows of a grab: the first and last column whose
// pixel differs from the row's right end.
std::pair<int, int> InkColumns(const TyGrab& G, int Top, int Bottom) {
  int First = -1, Last = -1;
  for (int Y = Top; Y < Bottom; ++Y)
    for (int X = 2; X < G.Width - 20; ++X)
      if (G.At(X, Y) != G.At(G.Width - 3, Y)) {
        if (First < 0 || X < First) First = X;
        Last = std::max(Last, X);
      }
  return {First, Last};
}

TEST_F(ToolWindowLooksDisplay, TheOutlineShowsNoEmptyRowsAroundAProcessingInstruction) {
  const xcb_window_t Form = OpenWithOutline(WriteDocument("pi.xml", "<r>\n<?tavrix-pi some data?>\n<a/>\n</r>\n"));
  ASSERT_NE(Form, 0u) << "no form";
  const xcb_window_t Outline = WindowTitled("Outline");
  ASSERT_NE(Outline, 0u) << "no Outline window";
  // Below the caption and the toolbar: the names "r" and "a", one row
  // under the other (the whitespace around the instruction has no row).
  // The first row is selected: its highlight is one row's height.
  int RowTop = -1, RowHeight = 0;
  auto FindSelectedRow = [&](const TyGrab& G) {
    const uint32_t Highlight = G.At(G.Width - 25, 70);
    RowTop = -1;
    RowHeight = 0;
    for (int Y = 40; Y < G.Height; ++Y)
      if (G.At(G.Width - 25, Y) == Highlight && G.At(G.Width - 25, Y) != G.At(G.Width - 25, G.Height - 5)) {
        if (RowTop < 0) RowTop = Y;
        ++RowHeight;
      }
    return RowHeight > 8;
  };
  // The window may be found before it took its place in the dock and
  // painted its rows (a busy machine): its grab is taken once it shows them.
  GrabUntil(Outline, 20s, FindSelectedRow);
  const TyGrab G = SettledGrab(Outline);
  Keep(G, "looks-outline");
  FindSelectedRow(G);
  ASSERT_GT(RowHeight, 8) << "no selected row";
  const std::vector<std::pair<int, int>> Names = InkRows(G, RowTop, G.Width - 20);
  ASSERT_EQ(Names.size(), 2u) << "not the two names";
  EXPECT_LT(Names[1].first - Names[0].first, RowHeight * 3 / 2) << "an empty row between r and a";
  Screen->SendDeleteWindow(Form);
  WaitChild(60s);
}

// A JSON document's Outline shows its members and, after the user types a
// member in, shows that one too; the program never loads the Java machine
// for it (its start waits for a first use of Java).
TEST_F(ToolWindowLooksDisplay, AJSONOutlineShowsAndFollowsAnEditWithoutTheJavaMachine) {
  const xcb_window_t Form = OpenWithOutline(WriteDocument("outline.json", "{\"alpha\": 1,\n \"beta\": \"two\"}\n"));
  ASSERT_NE(Form, 0u) << "no form";
  const xcb_window_t Outline = WindowTitled("Outline");
  ASSERT_NE(Outline, 0u) << "no Outline window";
  GrabUntil(Outline, 20s, [&](const TyGrab& G) { return OutlineRows(G) >= 3; });
  const TyGrab Before = SettledGrab(Outline);
  Keep(Before, "json-outline");
  const size_t RowsBefore = OutlineRows(Before);
  ASSERT_GE(RowsBefore, 3u) << "not the root and its two members";
  Focus(Form);
  Key("ctrl+Home");
  Key("Right");
  Xdotool({"type", "--delay", "40", "\"gamma\": 3, "});
  GrabUntil(Outline, 20s, [&](const TyGrab& G) { return OutlineRows(G) > RowsBefore; });
  const TyGrab After = SettledGrab(Outline);
  Keep(After, "json-outline-edited");
  EXPECT_EQ(OutlineRows(After), RowsBefore + 1) << "the typed member has no row";
  const std::string Maps = ReadFile("/proc/" + std::to_string(Child) + "/maps");
  EXPECT_FALSE(Maps.empty());
  EXPECT_EQ(Maps.find("libjvm"), std::string::npos) << "the Java machine was loaded for a JSON document";
  Screen->SendDeleteWindow(Form);
  AnswerBox("alt+n");
  WaitChild(60s);
}

// A run without a command line reopens the last run's XML document: the
// Java machine, whose start waited for the first use, starts for its
// Outline, which shows the document's names.
TEST_F(ToolWindowLooksDisplay, AReopenedXMLDocumentStartsTheJavaMachineForItsOutline) {
  const fs::path Doc = WriteDocument("reopen.xml", "<r>\n<a/>\n<b/>\n</r>\n");
  const xcb_window_t First = OpenWithOutline(Doc);
  ASSERT_NE(First, 0u) << "no form";
  ASSERT_NE(WindowTitled("Outline"), 0u) << "no Outline window";
  Screen->SendDeleteWindow(First);
  ASSERT_EQ(WaitChild(60s), std::optional<int>(0));
  Ended.reset();
  StartWith({});
  const xcb_window_t Form = DocumentWindow(Doc);
  ASSERT_NE(Form, 0u) << "the document was not reopened";
  const xcb_window_t Outline = WindowTitled("Outline");
  ASSERT_NE(Outline, 0u) << "no Outline window";
  GrabUntil(Outline, 30s, [&](const TyGrab& G) { return OutlineRows(G) >= 3; });
  const TyGrab G = SettledGrab(Outline);
  Keep(G, "reopened-xml-outline");
  EXPECT_GE(OutlineRows(G), 3u) << "not the names r, a and b";
  EXPECT_NE(ReadFile("/proc/" + std::to_string(Child) + "/maps").find("libjvm"), std::string::npos)
      << "the Outline showed without the Java machine";
  Screen->SendDeleteWindow(Form);
  WaitChild(60s);
}

TEST_F(ToolWindowLooksDisplay, TheGoToLineBoxHasNoStripBelowItsButtonsAndTheFilesBarShowsIcons) {
  const fs::path Doc = WriteDocument("g.xml", "<g/>\n");
  Start(Doc);
  const xcb_window_t Form = DocumentWindow(Doc);
  ASSERT_NE(Form, 0u) << "no form";
  SteadyGrab(Form);
  Focus(Form);
  Key("ctrl+g");
  const xcb_window_t GoTo = WindowTitled("Go To Line");
  ASSERT_NE(GoTo, 0u) << "Ctrl+G showed no Go To Line box";
  SettledGrab(GoTo);
  const auto Box = Screen->Geometry(GoTo);
  const TyGrab S = Screen->Grab(Screen->Root());
  Keep(S, "looks-goto-screen");
  // The box's frame ends right below it: a few rows further down the
  // screen shows the document behind, as left of the box.
  for (int Y = Box.Y + Box.Height + 4; Y < Box.Y + Box.Height + 9; ++Y) {
    int Other = 0;
    for (int X = Box.X + 10; X < Box.X + Box.Width - 10; ++X) Other += S.At(X, Y) != S.At(Box.X - 30, Y);
    EXPECT_EQ(Other, 0) << "a strip below the box, row " << Y - Box.Y - Box.Height;
  }
  Key("Escape");
  WaitGone(GoTo, 10s);

  // View > Files by the menu's keys.
  MenuKeys(Form, "alt+v", {"f"});
  const xcb_window_t Files = WindowTitled("Files");
  ASSERT_NE(Files, 0u) << "no Files window";
  const TyGrab F = SettledGrab(Files);
  Keep(F, "looks-files");
  // The bar between the caption and the place box: two icons at its left,
  // no caption text running on.
  const auto [First, Last] = InkColumns(F, 36, 56);
  ASSERT_GE(First, 0) << "the bar is empty";
  EXPECT_LT(First, 24);
  EXPECT_LT(Last, 70) << "the bar shows text where its icons belong";
  Screen->SendDeleteWindow(Form);
  WaitChild(60s);
}

}  // namespace
