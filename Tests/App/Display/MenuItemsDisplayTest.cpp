// Menu items and looks a new user meets, in the running program: the
// editor paints the fixed-width font of the preferences from the start;
// Preferences > Shortcuts lists the menus' keys; File > New from Templates
// lists the shipped templates and makes a document from one; a message box
// ends at its bottom edge; a click on a line of a drop-down list in a modal
// dialog chooses it; View > 2 Editors with one document docks the second
// group beside the first; tool windows shown floating open over the main
// window below its bars, each at a place of its own, and stay below the
// program's dialogs.
#include <thread>

#include "ProgramFixture.h"

using namespace TavrixDisplay;

namespace {

class MenuItemsDisplay : public TyProgramFixture {
 protected:
  // File > Open File...'s Cancel button, from the dialog's right and bottom
  // edges.
  static constexpr int CancelFromRight = 50, CancelFromBottom = 25;
  xcb_window_t StartOn(const std::string& Name, const std::string& Text) {
    const std::filesystem::path File = WriteDocument(Name, Text);
    Start(File);
    const xcb_window_t W = WindowWith(Name, 40s);
    EXPECT_NE(W, 0u) << "the main window did not appear";
    if (W) {
      SteadyGrab(W);
      Focus(W);
    }
    return W;
  }
  void Key(const std::string& Keys) {
    Xdotool({"key", "--delay", "80", Keys});
    std::this_thread::sleep_for(300ms);
  }
  // Escape on a dialog or box, which then goes.
  void CloseOnEscape(xcb_window_t Dialog) {
    Focus(Dialog);
    Key("Escape");
    WaitGone(Dialog, 5s);
  }
  void FocusDialogAndPress(xcb_window_t Dialog, const std::string& Keys) {
    Xdotool({"windowfocus", "--sync", std::to_string(Dialog)});
    Key(Keys);
  }
  // The bands of rows of G's upper half (the error bar lies below) that
  // hold a pixel other than the text background and the caret line's
  // between column Left and the middle (the scroll bar lies beyond).
  static constexpr uint32_t CaretLine = 0xEEF4FC;
  static std::vector<std::pair<int, int>> InkBands(const TyGrab& G, int Left) {
    std::vector<std::pair<int, int>> Bands;
    bool In = false;
    for (int Y = 0; Y < G.Height / 2; ++Y) {
      bool Ink = false;
      for (int X = Left; X < G.Width / 2 && !Ink; ++X) Ink = G.At(X, Y) != TextBackground && G.At(X, Y) != CaretLine;
      if (Ink && !In) Bands.emplace_back(Y, Y + 1);
      if (Ink) Bands.back().second = Y + 1;
      In = Ink;
    }
    return Bands;
  }
  // The first and last inked column of rows Top..Bottom from Left to the
  // middle.
  static std::pair<int, int> InkColumns(const TyGrab& G, int Top, int Bottom, int Left) {
    int First = -1, Last = -1;
    for (int X = Left; X < G.Width / 2; ++X)
      for (int Y = Top; Y < Bottom; ++Y)
        if (G.At(X, Y) != TextBackground && G.At(X, Y) != CaretLine) {
          if (First < 0) First = X;
          Last = X;
          break;
        }
    return {First, Last};
  }
};

// Sixteen "i" and sixteen "M" take the same width in the preferences'
// fixed-width font; the dialog font the font manager gave every control
// made the "i" line a third as wide.
TEST_F(MenuItemsDisplay, TheEditorPaintsThePreferencesFixedWidthFont) {
  const xcb_window_t W = StartOn("font.xml", "<doc>\niiiiiiiiiiiiiiii\nMMMMMMMMMMMMMMMM\n</doc>\n");
  ASSERT_NE(W, 0u);
  const TyGrab G = SteadyGrab(W);
  Keep(G, "menu-items-font");
  const TyGrab Editor = Crop(G, EditorArea(G));
  // Past the gutter: the text's lines start right of the line numbers.
  const int Left = Editor.Width / 40 + 10;
  auto Bands = InkBands(Editor, Left);
  // The last four bands: "<doc>" (the caret's line), the "i" and the "M"
  // lines, "</doc>" (a bar above the text may add bands before them).
  ASSERT_GE(Bands.size(), 4u) << "the editor shows fewer than four lines";
  Bands.erase(Bands.begin(), Bands.end() - 4);
  const auto I = InkColumns(Editor, Bands[1].first, Bands[1].second, Left);
  const auto M = InkColumns(Editor, Bands[2].first, Bands[2].second, Left);
  ASSERT_GE(I.first, 0);
  ASSERT_GE(M.first, 0);
  const int IWidth = I.second - I.first, MWidth = M.second - M.first;
  EXPECT_NEAR(IWidth, MWidth, MWidth / 8) << "\"i\" line " << IWidth << " px, \"M\" line " << MWidth << " px";
  // Sixteen characters of the 16-pixel font are wider than 100 pixels.
  EXPECT_GT(MWidth, 100);
}

// Preferences > Shortcuts shows a list of rows (the menus' keys and the
// editor's), not an empty list under its header.
TEST_F(MenuItemsDisplay, PreferencesShortcutsListsTheMenusKeys) {
  const xcb_window_t W = StartOn("keys.xml", "<a/>\n");
  ASSERT_NE(W, 0u);
  Key("alt+n");
  Key("o");
  const xcb_window_t D = WindowWith("Shortcuts", 20s);
  ASSERT_NE(D, 0u) << "Preferences > Shortcuts showed no dialog";
  const TyGrab G = SettledGrab(D);
  Keep(G, "menu-items-shortcuts");
  // The rows' text below the header: bands of dark pixels in the list's
  // upper half (the header and the Close button lie outside it).
  int Rows = 0;
  bool In = false;
  for (int Y = G.Height / 8; Y < G.Height / 2; ++Y) {
    bool Ink = false;
    for (int X = 8; X < G.Width / 2 && !Ink; ++X) Ink = (G.At(X, Y) & 0xFF) < 0x60;
    Rows += Ink && !In;
    In = Ink;
  }
  EXPECT_GE(Rows, 5) << "the shortcuts list is empty";
  CloseOnEscape(D);
}

// File > New from Templates opens a submenu of the shipped templates; its
// first one makes a new document.
TEST_F(MenuItemsDisplay, NewFromTemplatesMakesADocumentFromAShippedTemplate) {
  const xcb_window_t W = StartOn("templates.xml", "<a/>\n");
  ASSERT_NE(W, 0u);
  Key("alt+f");
  // New, New File, New from Templates; Right opens its submenu on the first
  // template.
  Key("Down");
  Key("Down");
  Key("Right");
  std::this_thread::sleep_for(500ms);
  Keep(Screen->Grab(Screen->Root()), "menu-items-templates");
  Key("Return");
  const xcb_window_t Made = WindowWith("Untitled", 20s);
  ASSERT_NE(Made, 0u) << "no document was made from a template";
  Keep(SteadyGrab(Made), "menu-items-template-document");
}

// A message box cannot be resized, so the window manager draws no resize
// handle under it: below the box's bottom edge the rows show at most the
// frame's one border line, not the handle's band of lines across the box.
TEST_F(MenuItemsDisplay, AMessageBoxEndsAtItsBottomEdge) {
  const xcb_window_t W = StartOn("box.xml", "<a/>\n");
  ASSERT_NE(W, 0u);
  Xdotool({"type", "x"});
  Key("ctrl+F4");
  const xcb_window_t B = Box();
  ASSERT_NE(B, 0u) << "closing a modified document asked nothing";
  SettledGrab(B);
  const auto Client = Screen->Geometry(B);
  const TyGrab Root = Screen->Grab(Screen->Root());
  Keep(Crop(Root, TavrixDisplay::TyArea{Client.X - 10, Client.Y - 30, Client.Width + 20, Client.Height + 50}),
       "menu-items-box");
  int Lines = 0;
  for (int Y = Client.Y + Client.Height; Y < Client.Y + Client.Height + 12 && Y < Root.Height; ++Y) {
    int Dark = 0;
    for (int X = Client.X + 4; X < Client.X + Client.Width - 4; ++X) Dark += (Root.At(X, Y) & 0xFF) < 0xE0;
    Lines += Dark > (Client.Width - 8) * 4 / 5;
  }
  EXPECT_LE(Lines, 1) << "a strip of " << Lines << " lines under the box";
  CloseOnEscape(B);
}

// Preferences > Language: a click on the list's arrow opens it, a click on
// its second line ("German") chooses it and closes the list, and OK then
// asks for the restart another language needs. The pointer did not reach a
// list over a modal dialog: the list stayed open and Enter only closed it.
TEST_F(MenuItemsDisplay, AClickOnADropDownLineInAModalDialogChoosesIt) {
  const xcb_window_t W = StartOn("language.xml", "<a/>\n");
  ASSERT_NE(W, 0u);
  Key("alt+n");
  Key("a");
  const xcb_window_t D = WindowWith("Language", 20s);
  ASSERT_NE(D, 0u) << "Preferences > Language showed no dialog";
  const TyGrab Before = SettledGrab(D);
  Keep(Before, "menu-items-language");
  const auto R = Screen->Geometry(D);
  // The box lies under its label, its arrow at its right end; its second
  // line opens 36 pixels below the box's middle.
  Xdotool({"mousemove", std::to_string(R.X + R.Width - 27), std::to_string(R.Y + 42), "click", "1"});
  std::this_thread::sleep_for(700ms);
  Keep(Screen->Grab(Screen->Root()), "menu-items-language-open");
  Xdotool({"mousemove", std::to_string(R.X + 60), std::to_string(R.Y + 78)});
  std::this_thread::sleep_for(200ms);
  Xdotool({"click", "1"});
  std::this_thread::sleep_for(700ms);
  Keep(SettledGrab(D), "menu-items-language-chosen");
  FocusDialogAndPress(D, "Return");
  const xcb_window_t B = Box();
  ASSERT_NE(B, 0u) << "OK asked for no restart: the click chose nothing";
  Keep(Screen->Grab(B), "menu-items-language-restart");
  AnswerBox("Escape");
}

// The most pixels of the active tab strip's underline colour in one row of
// the grab's upper third.
int UnderlineWidth(const TyGrab& G) {
  constexpr uint32_t ActiveUnderline = 0xF7921E;
  int Most = 0;
  for (int Y = 0; Y < G.Height / 3; ++Y) {
    int N = 0;
    for (int X = 0; X < G.Width; ++X) N += G.At(X, Y) == ActiveUnderline;
    Most = std::max(Most, N);
  }
  return Most;
}

// Shift+Alt+2 with one document: the second editor group docks beside the
// first inside the main window (the active group's tab strip underline now
// spans a part of the window), no floating window comes up, and the
// document keeps its tab in the first group.
TEST_F(MenuItemsDisplay, TwoEditorsDockTheSecondGroupBesideTheFirst) {
  const xcb_window_t W = StartOn("two.xml", "<a/>\n");
  ASSERT_NE(W, 0u);
  const TyGrab One = SteadyGrab(W);
  const int Full = UnderlineWidth(One);
  ASSERT_GT(Full, One.Width * 3 / 4) << "one group's underline spans " << Full << " of " << One.Width;
  Key("shift+alt+2");
  std::this_thread::sleep_for(1s);
  const TyGrab Two = SettledGrab(W);
  Keep(Two, "menu-items-two-editors");
  const int Part = UnderlineWidth(Two);
  EXPECT_LT(Part, One.Width * 3 / 4) << "the first group still spans the window";
  EXPECT_GT(Part, 0) << "the document lost its tab";
  EXPECT_TRUE(Screen->Windows([](const std::string& T) { return T == "tavrix"; }).empty())
      << "a floating window came up";
  EXPECT_NE(WindowWith("two.xml", 5s), 0u);
}

// View > Entities and Ctrl+Alt+S (View > Snippets) show their windows floating (the tests' layout has no place for
// them): each opens below the main window's menu bar and toolbar, not at the screen's corner, and the second not on top
// of the first.
TEST_F(MenuItemsDisplay, FloatingToolWindowsOpenBelowTheBarsEachAtItsOwnPlace) {
  const xcb_window_t W = StartOn("float.xml", "<a/>\n");
  ASSERT_NE(W, 0u);
  const auto Main = Screen->Geometry(W);
  const TyBars Bars = MeasureBars(SteadyGrab(W));
  Key("alt+v");
  Key("e");
  const xcb_window_t Entities = WindowWith("Entities", 20s);
  ASSERT_NE(Entities, 0u) << "View > Entities showed no window";
  // A click in the editor gives the main window the keys again.
  Xdotool({"mousemove", "--window", std::to_string(W), "600", "400", "click", "1"});
  std::this_thread::sleep_for(300ms);
  Key("ctrl+alt+s");
  const xcb_window_t Snippets = WindowWith("Snippets", 20s);
  ASSERT_NE(Snippets, 0u) << "Ctrl+Alt+S showed no Snippets window";
  std::this_thread::sleep_for(500ms);
  Keep(Screen->Grab(Screen->Root()), "menu-items-floating");
  const auto E = Screen->Geometry(Entities), S = Screen->Geometry(Snippets);
  for (const auto& [Name, R] : {std::pair{"Entities", E}, std::pair{"Snippets", S}}) {
    EXPECT_GE(R.Y, Main.Y + Bars.ToolbarBottom) << Name << " stands over the main window's bars";
    EXPECT_GT(R.X, Main.X) << Name << " stands at the screen's left edge";
  }
  EXPECT_FALSE(E.X == S.X && E.Y == S.Y) << "the two windows stand on each other";
}

// A floating Files window and File > Open File... (modal): the dialog
// stands above the floater, also where the floater is moved over its
// buttons, and a click on Cancel there reaches the dialog; after it the
// floater still stands above the main window.
TEST_F(MenuItemsDisplay, AFloatingToolWindowStaysBelowTheProgramsDialogs) {
  const xcb_window_t W = StartOn("below.xml", "<a/>\n");
  ASSERT_NE(W, 0u);
  Key("ctrl+alt+f");
  const xcb_window_t Files =
      Screen->WaitWindow([](const std::string& T) { return T == "Files"; }, 20s, [this] { return ChildEnded(); });
  ASSERT_NE(Files, 0u) << "Ctrl+Alt+F showed no floating Files window";
  SettledGrab(Files);
  EXPECT_TRUE(Screen->StacksAbove(Files, W)) << "the floater stands below the main window";
  Xdotool({"mousemove", "--window", std::to_string(W), "600", "400", "click", "1"});
  std::this_thread::sleep_for(300ms);
  Key("ctrl+o");
  const xcb_window_t Open =
      Screen->WaitWindow([](const std::string& T) { return T == "Open File"; }, 20s, [this] { return ChildEnded(); });
  ASSERT_NE(Open, 0u) << "Ctrl+O opened no \"Open File\"";
  const TyGrab Dialog = SettledGrab(Open);
  Keep(Dialog, "menu-items-below-dialog");
  const auto D = Screen->Geometry(Open);
  // The floater moved over the dialog's lower right part, where Cancel is.
  const int CancelX = D.X + D.Width - CancelFromRight, CancelY = D.Y + D.Height - CancelFromBottom;
  Xdotool({"windowmove", "--sync", std::to_string(Files), std::to_string(CancelX - 100), std::to_string(CancelY - 60)});
  std::this_thread::sleep_for(500ms);
  const TyGrab Over = Screen->Grab(Screen->Root());
  Keep(Over, "menu-items-below-screen");
  EXPECT_TRUE(Screen->StacksAbove(Open, Files)) << "the floater stands above the dialog";
  EXPECT_EQ(Over.At(CancelX, CancelY), Dialog.At(CancelX - D.X, CancelY - D.Y)) << "the floater covers Cancel";
  Xdotool({"mousemove", "--sync", std::to_string(CancelX), std::to_string(CancelY), "click", "1"});
  WaitGone(Open, 5s);
  EXPECT_TRUE(Screen->Windows([](const std::string& T) { return T == "Open File"; }).empty())
      << "the click on Cancel did not reach the dialog";
  std::this_thread::sleep_for(300ms);
  Keep(Screen->Grab(Screen->Root()), "menu-items-below-after");
  EXPECT_TRUE(Screen->StacksAbove(Files, W)) << "after the dialog the floater stands below the main window";
}

}  // namespace
