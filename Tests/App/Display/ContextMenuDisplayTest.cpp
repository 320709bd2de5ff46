// The context menus in the running program (the runner's Xvfb and window
// manager, ProgramDisplayTest.cpp):
// - a right click in the editor's text pops up the editor's menu at the
//   pointer: its twenty-one commands in seven groups; its Copy XPath puts
//   the path of the element clicked in on the clipboard;
// - a right click on a row of the Files tree and of the Outline selects the
//   row and pops up the tree's menu at the pointer, and Shift+F10 (Files)
//   or the Menu key (Outline) pops it up below the focused row; an item
//   chosen there acts on that row.
// Without Xvfb, xdotool or the program the tests skip.
//
// TAVRIX_APP_SCREENSHOTS=<folder> keeps the grabs (PPM).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "App/Display/ProgramFixture.h"
#include "Support/ProgramDriver.h"
#include "Support/XvfbServer.h"

namespace {

using namespace TavrixDisplay;

class ContextMenuDisplay : public TyProgramFixture {
 protected:
  std::vector<xcb_window_t> Shown() {
    return Screen->Windows([](const std::string&) { return true; });
  }
  // The first viewable top-level window that was not in Before, within the
  // time; 0 when none came.
  xcb_window_t NewWindow(const std::vector<xcb_window_t>& Before, std::chrono::milliseconds Limit) {
    const auto End = TyClock::now() + Limit;
    do {
      for (xcb_window_t W : Shown())
        if (std::find(Before.begin(), Before.end(), W) == Before.end()) return W;
      std::this_thread::sleep_for(50ms);
    } while (TyClock::now() < End && !ChildEnded());
    return 0;
  }
  xcb_window_t WindowTitled(const std::string& Title, std::chrono::milliseconds Limit = 30s) {
    return Screen->WaitWindow([&](const std::string& T) { return T == Title; }, Limit, [this] { return ChildEnded(); });
  }
  void MoveTo(xcb_window_t W, int X, int Y) {
    Xdotool({"mousemove", "--window", std::to_string(W), std::to_string(X), std::to_string(Y)});
  }
  // Pixels of the grab that are not the text background.
  static size_t Ink(const TyGrab& G) {
    size_t N = 0;
    for (uint32_t P : G.Pixels) N += (P & 0xFFFFFF) != TextBackground;
    return N;
  }
  // The bands of rows of a menu's grab that hold a pixel other than the
  // menu's background (its colour in the middle of the right edge's
  // inside), left of its right quarter: the items' captions (taller) and
  // the separators' lines (three pixels or less).
  static std::vector<std::pair<int, int>> MenuBands(const TyGrab& G) {
    std::vector<std::pair<int, int>> Bands;
    const uint32_t Paper = G.At(G.Width - 4, G.Height / 2);
    bool In = false;
    for (int Y = 3; Y < G.Height - 3; ++Y) {
      bool Ink = false;
      for (int X = 4; X < G.Width * 3 / 4 && !Ink; ++X) Ink = G.At(X, Y) != Paper;
      if (Ink && !In) Bands.emplace_back(Y, Y + 1);
      if (Ink) Bands.back().second = Y + 1;
      In = Ink;
    }
    return Bands;
  }
  static int Captions(const std::vector<std::pair<int, int>>& Bands) {
    return static_cast<int>(std::count_if(Bands.begin(), Bands.end(), [](auto B) { return B.second - B.first > 3; }));
  }
  static int Separators(const std::vector<std::pair<int, int>>& Bands) {
    return static_cast<int>(Bands.size()) - Captions(Bands);
  }
  // The clipboard's text once it differs from Before (or the time is up).
  std::string ClipboardAfter(const std::string& Before) {
    std::string Now;
    const auto End = TyClock::now() + 10s;
    do {
      Now = ClipboardText(Server().Display());
      if (Now != Before) break;
      std::this_thread::sleep_for(100ms);
    } while (TyClock::now() < End);
    return Now;
  }
  // Runs Keys in the menu Menu (its last enabled item is Up from none) and
  // waits for the menu to go.
  void ChooseInMenu(xcb_window_t Menu, const std::vector<std::string>& Keys) {
    for (const std::string& K : Keys) Xdotool({"key", K});
    EXPECT_TRUE(WaitGone(Menu, 5s)) << "the menu stayed after its item ran";
  }
  // The tree of the tool window W: its first row clicked at FirstRowY and
  // the selection moved one row down by the keyboard; the top of the first
  // row and the rows' height, read from where the selection's pixels
  // changed.
  std::pair<int, int> MeasureRows(xcb_window_t W, int FirstRowY) {
    Xdotool({"mousemove", "--window", std::to_string(W), "60", std::to_string(FirstRowY)});
    Xdotool({"click", "1"});
    const TyGrab Before = SettledRows(W, FirstRowY - 8);
    Xdotool({"key", "Down"});
    const TyGrab After = SettledRows(W, FirstRowY - 8);
    const auto [First, Last] = ChangedRows(Before, After);
    Xdotool({"key", "Up"});
    SettledRows(W, FirstRowY - 8);
    return {First, std::max(8, (Last - First + 1) / 2)};
  }
  // A grab of W once two in a row agree below Top (a caret blinking above,
  // in a place box, does not count), at most five seconds.
  TyGrab SettledRows(xcb_window_t W, int Top) {
    auto Same = [Top](const TyGrab& A, const TyGrab& B) {
      if (A.Width != B.Width || A.Height != B.Height) return false;
      for (int Y = std::max(0, Top); Y < A.Height; ++Y)
        for (int X = 0; X < A.Width; ++X)
          if (A.At(X, Y) != B.At(X, Y)) return false;
      return true;
    };
    TyGrab Last = Screen->Grab(W);
    for (int I = 0; I < 50; ++I) {
      std::this_thread::sleep_for(100ms);
      TyGrab Next = Screen->Grab(W);
      if (Same(Next, Last)) return Next;
      Last = std::move(Next);
    }
    return Last;
  }
  // The bands of rows of a tool window's grab below Top that hold a pixel
  // other than the row's right end: its tree's rows once it shows them.
  static int InkRows(const TyGrab& G, int Top) {
    int Rows = 0;
    bool In = false;
    for (int Y = Top; Y < G.Height - 4; ++Y) {
      bool Ink = false;
      for (int X = 2; X < G.Width - 20 && !Ink; ++X) Ink = G.At(X, Y) != G.At(G.Width - 3, Y);
      Rows += Ink && !In;
      In = Ink;
    }
    return Rows;
  }
  // A right click at (X, Y) of W; the menu window it opened (0 when none
  // came), at the pointer.
  xcb_window_t RightClick(xcb_window_t W, int X, int Y) {
    const auto Before = Screen->Popups();
    MoveTo(W, X, Y);
    Xdotool({"click", "3"});
    const xcb_window_t Menu = NewPopup(Before, 10s);
    if (Menu != 0) {
      const auto R = Screen->Geometry(Menu);
      const auto At = Screen->Geometry(W);
      EXPECT_NEAR(R.X, At.X + X, 4) << "the menu is not at the pointer";
      EXPECT_NEAR(R.Y, At.Y + Y, 4) << "the menu is not at the pointer";
    }
    return Menu;
  }
  // The two ways into a tree's menu, in the tool window W whose tree rows
  // start at Top, Row pixels high: a right click on row ClickRow (0 the
  // first) opens the menu at the pointer and Keys run an item there; then
  // the key Move and MenuKey (Shift+F10, the Menu key) open it below the
  // focused row KeyedRow, and Keys run the item again. The clipboard's text
  // after each run.
  std::pair<std::string, std::string> RunTreeMenus(xcb_window_t W, int Top, int Row, int ClickRow,
                                                   const std::string& Move, const std::string& MenuKey, int KeyedRow,
                                                   const std::vector<std::string>& Keys, const std::string& Shot) {
    const std::string Before = ClipboardText(Server().Display());
    const xcb_window_t Menu = RightClick(W, 60, Top + ClickRow * Row + Row / 2);
    EXPECT_NE(Menu, 0u) << "a right click on a row opened no menu";
    if (Menu == 0) return {};
    Keep(SettledGrab(Menu), Shot);
    Keep(Screen->Grab(Screen->Root()), Shot + "-screen");
    ChooseInMenu(Menu, Keys);
    const std::string Clicked = ClipboardAfter(Before);
    Xdotool({"key", Move});
    SettledRows(W, Top);
    const xcb_window_t Keyed = KeyboardMenu(MenuKey);
    EXPECT_NE(Keyed, 0u) << MenuKey << " opened no menu";
    if (Keyed == 0) return {Clicked, ""};
    EXPECT_NEAR(Screen->Geometry(Keyed).Y, Screen->Geometry(W).Y + Top + (KeyedRow + 1) * Row, Row)
        << "the menu is not below the focused row";
    ChooseInMenu(Keyed, Keys);
    return {Clicked, ClipboardAfter(Clicked)};
  }
  // The key (Shift+F10, the Menu key); the menu window it opened (0 when
  // none came).
  xcb_window_t KeyboardMenu(const std::string& Key) {
    const auto Before = Screen->Popups();
    Xdotool({"key", Key});
    return NewPopup(Before, 10s);
  }
  xcb_window_t NewPopup(const std::vector<xcb_window_t>& Before, std::chrono::milliseconds Limit) {
    const auto End = TyClock::now() + Limit;
    do {
      for (xcb_window_t W : Screen->Popups())
        if (std::find(Before.begin(), Before.end(), W) == Before.end()) return W;
      std::this_thread::sleep_for(50ms);
    } while (TyClock::now() < End && !ChildEnded());
    return 0;
  }
};

TEST_F(ContextMenuDisplay, TheEditorsMenuShowsItsCommandsAndItsCopyXPathRuns) {
  std::string Text = "<root>\n";
  for (int I = 1; I <= 8; ++I) Text += "  <item n=\"" + std::to_string(I) + "\">some text</item>\n";
  const std::filesystem::path File = WriteDocument("menu.xml", Text + "</root>\n");
  Start(File);
  const xcb_window_t W = DocumentWindow(File);
  ASSERT_NE(W, 0u) << "the document window did not appear";
  const TyGrab Plain = SteadyGrab(W);
  Focus(W);
  // The editor lies below the main window's menu bar, toolbar and tabs.
  const int Y = EditorTop(Plain) + 60;
  ASSERT_GT(Y, 60) << "no tab strip above the editor";

  // Right click: the menu at the pointer, its 21 commands in seven groups
  // (Cut Copy Paste | the element's begin, end and selection | comment,
  // uncomment | surround, remove tags | remove attributes, attribute |
  // join, split | the four on the selected text | Copy XPath | Go To
  // Definition | Preview).
  const xcb_window_t Menu = RightClick(W, 260, Y);
  ASSERT_NE(Menu, 0u) << "no menu came up";
  const TyGrab Shot = SettledGrab(Menu);
  Keep(Shot, "context-menu-editor");
  const auto Bands = MenuBands(Shot);
  EXPECT_EQ(Captions(Bands), 21) << "not the editor's 21 commands";
  EXPECT_EQ(Separators(Bands), 9) << "not the nine separators";
  // Escape closes it and runs nothing.
  Xdotool({"key", "Escape"});
  EXPECT_TRUE(WaitGone(Menu, 5s)) << "Escape left the menu open";

  // Its Copy XPath (the item's letter X) puts the element's path on the
  // clipboard.
  const std::string Before = ClipboardText(Server().Display());
  const xcb_window_t Again = RightClick(W, 260, Y);
  ASSERT_NE(Again, 0u) << "no menu came up the second time";
  ChooseInMenu(Again, {"x"});
  const std::string XPath = ClipboardAfter(Before);
  EXPECT_TRUE(XPath.starts_with("/root")) << "Copy XPath put \"" << XPath << "\" on the clipboard";
  Screen->SendDeleteWindow(W);
  EXPECT_EQ(WaitChild(60s), std::optional<int>(0));
}

// The Files window over a folder (View > Files, the place typed into its
// box): a right click on a file's row, not the selected one, selects it
// and pops up the tree's menu there; its Copy Path copies that file's
// path. Down and Shift+F10 pop the menu up below the next row, whose path
// it copies.
TEST_F(ContextMenuDisplay, TheFilesTreesMenuOpensOnTheRowClickedAndByTheKeyboard) {
  const std::filesystem::path A = WriteDocument("a.xml", "<a/>\n");
  const std::filesystem::path Tree = Root / "docs" / "tree";
  std::filesystem::create_directories(Tree / "sub");
  WriteDocument("tree/one.xml", "<one/>\n");
  WriteDocument("tree/two.xml", "<two/>\n");
  StartWith({A.string()});
  const xcb_window_t Form = WindowWith("a.xml");
  ASSERT_NE(Form, 0u) << "no form";
  MenuKeys(Form, "alt+v", {"f"});
  const xcb_window_t Files = WindowTitled("Files");
  ASSERT_NE(Files, 0u) << "no Files window";
  SettledRows(Files, 84);
  // The place box below the caption and the toolbar, the tree's root row
  // below it (96 DPI layout).
  MoveTo(Files, 100, 68);
  Xdotool({"click", "1"});
  Xdotool({"key", "ctrl+a"});
  Xdotool({"type", "--delay", "10", Tree.string() + "/"});
  Xdotool({"key", "Return"});
  // The folder's rows below the root row.
  GrabUntil(Files, 20s, [](const TyGrab& G) { return InkRows(G, 104) >= 1; });
  const auto [Top, Row] = MeasureRows(Files, 92);
  ASSERT_GE(Top, 0) << "the selection did not move";

  // Rows: the root, sub, one.xml, two.xml (folders first). The root row is
  // selected; the right click is on one.xml's, the keyboard's menu on
  // two.xml's. The items that apply to a local file: Delete File, Rename
  // File, Validate File, Copy Path, Copy URL, Read-Only; Copy Path is the
  // third from the end.
  const auto [Clicked, Keyed] =
      RunTreeMenus(Files, Top, Row, 2, "Down", "shift+F10", 3, {"Up", "Up", "Up", "Return"}, "context-menu-files");
  EXPECT_EQ(Clicked, (Tree / "one.xml").string()) << "Copy Path did not act on the row clicked";
  EXPECT_EQ(Keyed, (Tree / "two.xml").string()) << "Copy Path did not act on the focused row";
  Screen->SendDeleteWindow(Form);
  EXPECT_EQ(WaitChild(60s), std::optional<int>(0));
}

// The Outline window of a document (Ctrl+Alt+O): a right click on the row
// of the last element selects it and pops up the tree's menu there; its
// Copy XPath (the last item) copies that element's path. Up and the Menu
// key pop the menu up below the row above, whose path it copies.
TEST_F(ContextMenuDisplay, TheOutlinesMenuOpensOnTheRowClickedAndByTheKeyboard) {
  const std::filesystem::path File = WriteDocument("outline.xml", "<r>\n  <a/>\n  <b/>\n</r>\n");
  Start(File);
  const xcb_window_t Form = DocumentWindow(File);
  ASSERT_NE(Form, 0u) << "no form";
  SteadyGrab(Form);
  Focus(Form);
  Xdotool({"key", "--delay", "60", "ctrl+alt+o"});
  const xcb_window_t Outline = WindowTitled("Outline");
  ASSERT_NE(Outline, 0u) << "no Outline window";
  // The rows below the caption and the toolbar: r, a, b.
  GrabUntil(Outline, 20s, [](const TyGrab& G) { return InkRows(G, 64) >= 3; });
  const auto [Top, Row] = MeasureRows(Outline, 76);
  ASSERT_GE(Top, 0) << "the selection did not move";

  // Rows: r, a, b; the right click on b's, the keyboard's menu on a's.
  const auto [Clicked, Keyed] =
      RunTreeMenus(Outline, Top, Row, 2, "Up", "Menu", 1, {"Up", "Return"}, "context-menu-outline");
  EXPECT_EQ(Clicked, "/r/b") << "Copy XPath did not act on the row clicked";
  EXPECT_EQ(Keyed, "/r/a") << "Copy XPath did not act on the focused row";
  Screen->SendDeleteWindow(Form);
  EXPECT_EQ(WaitChild(60s), std::optional<int>(0));
}

}  // namespace
