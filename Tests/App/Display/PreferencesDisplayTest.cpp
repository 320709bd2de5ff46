// The preference dialogs in the running program: each run from the
// Preferences menu by keys (Alt+N and the item's letter), the dialog filled
// by keys and confirmed, the value in "Preferences.xml" or the scheme file after the
// program has ended and visible in the open editor meanwhile; or cancelled,
// and every settings file byte for byte as before. A colour theme chosen
// from the menu recolours the open editor at once, and the print dialog
// takes its look. The font size confirmed is back at the next start after
// Ctrl+Q; F1 without a known browser reaches the desktop's opener.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "App/Display/ProgramFixture.h"

namespace {

using namespace TavrixDisplay;

std::string PreferencesSample() {
  std::string S = "<root>\n";
  for (int I = 1; I <= 30; ++I) S += "<item n=\"" + std::to_string(I) + "\">text</item>\n";
  return S + "</root>\n";
}

// Every file below Folder with its bytes.
std::map<std::string, std::string> FilesBelow(const std::filesystem::path& Folder) {
  std::map<std::string, std::string> Files;
  if (!std::filesystem::exists(Folder)) return Files;
  for (const auto& E : std::filesystem::recursive_directory_iterator(Folder))
    if (E.is_regular_file()) Files[std::filesystem::relative(E.path(), Folder).string()] = ReadFile(E.path());
  return Files;
}

// Pixels of the colour in the grab's rectangle.
int Count(const TyGrab& G, uint32_t Color, int X0, int Y0, int X1, int Y1) {
  int N = 0;
  for (int Y = Y0; Y < std::min(Y1, G.Height); ++Y)
    for (int X = X0; X < std::min(X1, G.Width); ++X) N += (G.At(X, Y) & 0xFFFFFF) == Color;
  return N;
}

class PreferencesDisplay : public TyProgramFixture {
 protected:
  std::filesystem::path UserFolder() const { return Root / "config" / "Tavrix 22"; }
  std::filesystem::path UserSettings() const { return UserFolder() / "Settings"; }

  xcb_window_t Titled(const std::string& Title) {
    return Screen->WaitWindow([&](const std::string& T) { return T == Title; }, 30s, [this] { return ChildEnded(); });
  }
  // The window holding the keyboard focus on the server.
  xcb_window_t InputFocus() {
    xcb_connection_t* C = xcb_connect(Server().Display().c_str(), nullptr);
    xcb_get_input_focus_reply_t* R = xcb_get_input_focus_reply(C, xcb_get_input_focus(C), nullptr);
    const xcb_window_t F = R ? R->focus : xcb_window_t(XCB_WINDOW_NONE);
    free(R);
    xcb_disconnect(C);
    return F;
  }
  // Gives the dialog the focus and waits until it keeps it: an activation
  // of the window below still under way when the dialog appears can take
  // the focus back from it, and keys sent then would miss the dialog.
  void FocusDialog(xcb_window_t Dialog) {
    const auto End = TyClock::now() + 10s;
    int Kept = 0;
    while (Kept < 3 && TyClock::now() < End) {
      if (InputFocus() != Dialog) {
        Xdotool({"windowfocus", "--sync", std::to_string(Dialog)});
        Kept = 0;
      } else {
        ++Kept;
      }
      std::this_thread::sleep_for(100ms);
    }
  }
  // Runs the Preferences or Help menu's item of the keys (Alt and the
  // menu's letter, the item's letter) in the document window and answers
  // the dialog it opens (nil when none appeared).
  xcb_window_t RunCommand(xcb_window_t Document, const std::string& Menu, const std::string& Item,
                          const std::string& DialogTitle) {
    MenuKeys(Document, Menu, {Item});
    const xcb_window_t Dialog = Titled(DialogTitle);
    if (Dialog != 0) FocusDialog(Dialog);
    return Dialog;
  }
  // Keeps a steady grab of the dialog for a human to look at.
  void KeepDialog(xcb_window_t Dialog, const std::string& Name) {
    TyGrab Last = Screen->Grab(Dialog);
    for (int I = 0; I < 30; ++I) {
      std::this_thread::sleep_for(100ms);
      TyGrab Next = Screen->Grab(Dialog);
      if (Next == Last) break;
      Last = std::move(Next);
    }
    Keep(Last, Name);
  }
  // The program on a small document of that name, its window in W, and
  // the dialog the command opens there (0 when none).
  xcb_window_t StartAndRun(const std::string& Name, const std::string& Menu, const std::string& Item,
                           const std::string& Title, xcb_window_t& W) {
    const std::filesystem::path File = WriteDocument(Name, "<a/>\n");
    Start(File);
    W = DocumentWindow(File);
    if (W == 0) return 0;
    SteadyGrab(W);
    return RunCommand(W, Menu, Item, Title);
  }
  void CloseOnEscape(xcb_window_t Dialog, const std::string& Title) {
    FocusDialog(Dialog);
    Xdotool({"key", "Escape"});
    WaitGone(Dialog, 5s);
    EXPECT_TRUE(Screen->Windows([&](const std::string& T) { return T == Title; }).empty());
  }
  void Quit(xcb_window_t Document) {
    Screen->SendDeleteWindow(Document);
    const auto Status = WaitChild(60s);
    ASSERT_TRUE(Status.has_value()) << "the program did not end";
    EXPECT_EQ(*Status, 0);
  }
};

// Alt+N unticks "Show line numbers", Enter confirms: the gutter loses its
// numbers at once, and the file holds the choice with hyperlink detection
// on.
TEST_F(PreferencesDisplay, EditorPreferencesConfirmedReachTheEditorAndTheFile) {
  const std::filesystem::path File = WriteDocument("prefs.xml", PreferencesSample());
  Start(File);
  const xcb_window_t W = DocumentWindow(File);
  ASSERT_NE(W, 0u);
  const TyGrab Before = SteadyGrab(W);
  const xcb_window_t D = RunCommand(W, "alt+n", "d", "Editor Preferences");
  ASSERT_NE(D, 0u) << "the dialog did not open";
  KeepDialog(D, "editor-preferences");
  Xdotool({"key", "alt+n"});
  std::this_thread::sleep_for(200ms);
  Xdotool({"key", "Return"});
  WaitGone(D, 5s);
  // Without the line numbers the text begins further left: the first
  // tag-coloured column moves.
  auto FirstTagColumn = [](const TyGrab& G) {
    for (int X = 0; X < G.Width; ++X)
      for (int Y = 0; Y < G.Height; ++Y)
        if ((G.At(X, Y) & 0xFFFFFF) == 0x800000) return X;
    return G.Width;
  };
  // Until the program has handled the Return and repainted, the server
  // shows the closed dialog's last picture where it stood (two grabs in a
  // row agree on a loaded machine): the picture is judged once the text
  // has moved, or after ten seconds.
  const TyGrab After =
      GrabUntil(W, 10s, [&](const TyGrab& G) { return FirstTagColumn(G) + 5 < FirstTagColumn(Before); });
  Keep(After, "editor-without-line-numbers");
  EXPECT_LT(FirstTagColumn(After) + 5, FirstTagColumn(Before)) << "the line numbers are still shown";
  Quit(W);
  const std::string Preferences = ReadFile(UserSettings() / "Preferences.xml");
  EXPECT_NE(Preferences.find("<line_numbers>false</line_numbers>"), std::string::npos) << Preferences;
  EXPECT_NE(Preferences.find("<hyperlink_detection>true</hyperlink_detection>"), std::string::npos);
}

// Indentation: End moves the width to 20 and spaces are chosen (Alt+S);
// the document is re-indented when asked (Alt+U), the file holds the width.
TEST_F(PreferencesDisplay, IndentationConfirmedReindentsTheDocumentAndIsStored) {
  const std::filesystem::path File = WriteDocument("indent.xml", "<a>\n<b>\n<c/>\n</b>\n</a>\n");
  Start(File);
  const xcb_window_t W = DocumentWindow(File);
  ASSERT_NE(W, 0u);
  SteadyGrab(W);
  const xcb_window_t D = RunCommand(W, "alt+n", "i", "Indentation Preferences");
  ASSERT_NE(D, 0u);
  Xdotool({"key", "alt+s"});
  // A click on the track bar focuses it; End moves it to 20.
  Xdotool({"mousemove", "--window", std::to_string(D), "520", "32", "click", "1"});
  Xdotool({"key", "End"});
  Xdotool({"key", "alt+u"});
  std::this_thread::sleep_for(300ms);
  KeepDialog(D, "indentation-preferences");
  Xdotool({"key", "Return"});
  WaitGone(D, 5s);
  Keep(SteadyGrab(W), "indentation-applied");
  // Saving the re-indented document (Ctrl+S) shows the indentation in it.
  Focus(W);
  Xdotool({"key", "ctrl+s"});
  std::this_thread::sleep_for(500ms);
  Quit(W);
  const std::string Preferences = ReadFile(UserSettings() / "Preferences.xml");
  EXPECT_NE(Preferences.find("<indent_width>20</indent_width>"), std::string::npos) << Preferences;
  EXPECT_NE(Preferences.find("<indent_using_spaces>true</indent_using_spaces>"), std::string::npos);
  EXPECT_NE(ReadFile(File).find("\n" + std::string(20, ' ') + "<b>"), std::string::npos) << ReadFile(File);

  // After a restart the stored choice holds: Tab at a line's start writes
  // the width in spaces.
  const std::filesystem::path Next = WriteDocument("next.xml", "<a/>\n");
  Ended.reset();
  Start(Next);
  const xcb_window_t N = DocumentWindow(Next);
  ASSERT_NE(N, 0u);
  SteadyGrab(N);
  Focus(N);
  Xdotool({"key", "--delay", "60", "ctrl+Home", "Tab", "ctrl+s"});
  std::this_thread::sleep_for(500ms);
  Quit(N);
  EXPECT_EQ(ReadFile(Next).substr(0, 24), std::string(20, ' ') + "<a/>") << ReadFile(Next);
}

// The width of the first line's tag-coloured ink in a grab of the document
// window ("root" of "<root>"): it grows with the editor's font; 0 when no
// line shows the colour.
int FirstLineInkWidth(const TyGrab& G) {
  auto Ink = [&](int X, int Y) { return (G.At(X, Y) & 0xFFFFFF) == 0x800000; };
  int Left = G.Width, Right = -1, Blank = 0;
  bool Started = false;
  for (int Y = 0; Y < G.Height && Blank < 3; ++Y) {
    bool Row = false;
    for (int X = 0; X < G.Width - 30; ++X)
      if (Ink(X, Y)) Row = true, Left = std::min(Left, X), Right = std::max(Right, X);
    Started = Started || Row;
    Blank = Started && !Row ? Blank + 1 : 0;
  }
  return Right < 0 ? 0 : Right - Left + 1;
}

// Without a browser set up as the desktop's default, F1 reaches the
// desktop's opener (a stand-in on PATH that logs what it is given): a page
// of the user's cache folder that sends the browser on to the help page with
// its query. Then a larger size chosen in Preferences > Font and confirmed
// enlarges the editor's lines; after Ctrl+Q the preferences file holds it,
// and the next start shows the lines at that size.
TEST_F(PreferencesDisplay, HelpReachesTheDesktopsOpenerAndTheFontSizeIsBackAtTheNextStart) {
  const std::filesystem::path Bin = Root / "bin", Opened = Root / "opened.txt";
  std::filesystem::create_directories(Bin);
  std::ofstream(Bin / "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << Opened.string() << ".part'\nmv '"
                                  << Opened.string() << ".part' '" << Opened.string() << "'\n";
  std::filesystem::permissions(Bin / "xdg-open", std::filesystem::perms::owner_all);
  PathPrefix = Bin.string() + ":";
  // No desktop entries and no defaults: no browser is known.
  ExtraEnvironment = {"XDG_DATA_DIRS=" + (Root / "nodata").string(), "XDG_CONFIG_DIRS=" + (Root / "noconfig").string()};
  const std::filesystem::path File = WriteDocument("font.xml", PreferencesSample());
  Start(File);
  const xcb_window_t W = DocumentWindow(File);
  ASSERT_NE(W, 0u);
  const int Default = FirstLineInkWidth(SteadyGrab(W));
  ASSERT_GT(Default, 0) << "no line of tags";

  Focus(W);
  Xdotool({"key", "F1"});
  for (const auto End = TyClock::now() + 20s; !std::filesystem::exists(Opened) && TyClock::now() < End;)
    std::this_thread::sleep_for(50ms);
  ASSERT_TRUE(std::filesystem::exists(Opened)) << "F1 did not reach xdg-open";
  const std::string Argument = ReadFile(Opened);
  EXPECT_TRUE(Argument.starts_with("file://") && Argument.ends_with("/HelpRedirect.htm\n")) << Argument;
  const std::string Page = ReadFile(Root / "cache" / "Tavrix 22" / "HelpRedirect.htm");
  EXPECT_NE(Page.find("/Help/Help.htm?command="), std::string::npos) << Page;

  const xcb_window_t D = RunCommand(W, "alt+n", "f", "Font Preferences");
  ASSERT_NE(D, 0u) << "the dialog did not open";
  // A click in the size's box, four sizes further, and OK (Enter).
  Xdotool({"mousemove", "--window", std::to_string(D), "380", "41", "click", "1"});
  Xdotool({"key", "--delay", "100", "Down", "Down", "Down", "Down"});
  KeepDialog(D, "font-preferences");
  Xdotool({"key", "Return"});
  WaitGone(D, 5s);
  const TyGrab Larger = GrabUntil(W, 10s, [&](const TyGrab& G) { return FirstLineInkWidth(G) > Default; });
  Keep(Larger, "font-larger");
  const int Chosen = FirstLineInkWidth(Larger);
  ASSERT_GT(Chosen, Default) << "the editor's text did not grow";
  Focus(W);
  Xdotool({"key", "ctrl+q"});
  ASSERT_TRUE(WaitChild(60s).has_value()) << "Ctrl+Q did not end the program";
  const std::string Preferences = ReadFile(UserSettings() / "Preferences.xml");
  EXPECT_EQ(Preferences.find("<size>16</size>"), std::string::npos) << Preferences;
  EXPECT_NE(Preferences.find("<size>"), std::string::npos) << "no preferences file with the size";

  Ended.reset();
  Start(File);
  const xcb_window_t Again = DocumentWindow(File);
  ASSERT_NE(Again, 0u);
  const TyGrab Next = SteadyGrab(Again);
  Keep(Next, "font-next-start");
  EXPECT_EQ(FirstLineInkWidth(Next), Chosen) << "the next start shows another size";
  Quit(Again);
}

// Colours: the user's scheme copy has a cream text background. "Use
// defaults" shows white at once; Escape brings the cream back and leaves
// every file as it was; a second time confirmed with Enter, the editor and
// the user's scheme file turn white.
TEST_F(PreferencesDisplay, ColorsCancelledRestoreTheUsersSchemeAndDefaultsOnlyWhenConfirmed) {
  const std::filesystem::path Shipped =
      std::filesystem::path(TAVRIX_PROGRAM).parent_path() / "Settings" / "Themes" / "Tavrix Light.xml";
  std::string Scheme = ReadFile(Shipped);
  const size_t Text = Scheme.find("<name>Text</name>");
  ASSERT_NE(Text, std::string::npos);
  const size_t White = Scheme.find("<background>#FFFFFF</background>", Text);
  ASSERT_NE(White, std::string::npos);
  Scheme.replace(White, 32, "<background>#FFFFE0</background>");
  std::filesystem::create_directories(UserSettings() / "Themes");
  std::filesystem::permissions(UserFolder(), std::filesystem::perms::owner_all);
  std::filesystem::permissions(UserSettings(), std::filesystem::perms::owner_all);
  std::ofstream(UserSettings() / "Themes" / "Tavrix Light.xml", std::ios::binary) << Scheme;

  const std::filesystem::path File = WriteDocument("colors.xml", PreferencesSample());
  // A first run lays down the settings the program keeps.
  Start(File);
  xcb_window_t W = DocumentWindow(File);
  ASSERT_NE(W, 0u);
  auto Cream = [](const TyGrab& G) { return Count(G, 0xFFFFE0, 0, 0, G.Width, G.Height); };
  TyGrab G = GrabUntil(W, 20s, [&](const TyGrab& X) { return Cream(X) > X.Width * X.Height / 3; });
  EXPECT_GT(Cream(G), G.Width * G.Height / 3) << "the user's scheme is not in use";
  Quit(W);
  const auto Files = FilesBelow(UserFolder());
  ASSERT_FALSE(Files.empty());

  Ended.reset();
  Start(File);
  W = DocumentWindow(File);
  ASSERT_NE(W, 0u);
  GrabUntil(W, 20s, [&](const TyGrab& X) { return Cream(X) > X.Width * X.Height / 3; });
  xcb_window_t D = RunCommand(W, "alt+n", "c", "Colors Preferences");
  ASSERT_NE(D, 0u);
  Xdotool({"key", "alt+u"});
  G = GrabUntil(W, 10s, [&](const TyGrab& X) { return Cream(X) < X.Width * X.Height / 10; });
  EXPECT_LT(Cream(G), G.Width * G.Height / 10) << "the defaults are not shown at once";
  KeepDialog(D, "colors-preferences-defaults");
  Xdotool({"key", "Escape"});
  WaitGone(D, 5s);
  G = GrabUntil(W, 10s, [&](const TyGrab& X) { return Cream(X) > X.Width * X.Height / 3; });
  EXPECT_GT(Cream(G), G.Width * G.Height / 3) << "Cancel did not bring the user's colours back";

  // Two more dialogs cancelled after changes.
  D = RunCommand(W, "alt+n", "d", "Editor Preferences");
  ASSERT_NE(D, 0u);
  Xdotool({"key", "alt+n", "alt+w", "Escape"});
  WaitGone(D, 5s);
  D = RunCommand(W, "alt+n", "r", "XML Formatting Preferences");
  ASSERT_NE(D, 0u);
  KeepDialog(D, "xml-formatting-preferences");
  Xdotool({"key", "Tab", "space", "Escape"});
  WaitGone(D, 5s);
  Quit(W);
  EXPECT_EQ(FilesBelow(UserFolder()), Files) << "a cancelled dialog changed a settings file";

  Ended.reset();
  Start(File);
  W = DocumentWindow(File);
  ASSERT_NE(W, 0u);
  D = RunCommand(W, "alt+n", "c", "Colors Preferences");
  ASSERT_NE(D, 0u);
  Xdotool({"key", "alt+u"});
  std::this_thread::sleep_for(300ms);
  Xdotool({"key", "Return"});
  WaitGone(D, 5s);
  G = GrabUntil(W, 10s, [&](const TyGrab& X) { return Cream(X) < X.Width * X.Height / 10; });
  Keep(G, "colors-defaults-confirmed");
  EXPECT_LT(Cream(G), G.Width * G.Height / 10);
  Quit(W);
  const std::string Saved = ReadFile(UserSettings() / "Themes" / "Tavrix Light.xml");
  EXPECT_EQ(Saved.find("#FFFFE0"), std::string::npos) << "the confirmed defaults were not saved";
}

// Preferences > Themes > Tavrix Dark recolours the open editor at once,
// without further input: its background and its lines' text in the dark
// scheme's colours, no cell left in the light scheme's background; Tavrix
// Light brings the light colours back the same way. (The text is smoothed:
// only its pixels of the full text colour are counted.)
TEST_F(PreferencesDisplay, AThemeChosenRecoloursTheEditorsLinesAtOnce) {
  const std::filesystem::path File = WriteDocument("theme.txt", "alpha beta\ngamma delta\nepsilon zeta\n");
  Start(File);
  const xcb_window_t W = DocumentWindow(File);
  ASSERT_NE(W, 0u);
  const TyGrab Start = SteadyGrab(W);
  const TavrixDisplay::TyArea A = EditorArea(Start);
  ASSERT_GT(A.Width, 200);
  auto Pixels = [&](const TyGrab& G, uint32_t Color) {
    return Count(G, Color, A.X, A.Y, A.X + A.Width, A.Y + A.Height);
  };
  struct TySwitch {
    std::vector<std::string> Keys;  // in the Themes submenu
    const char* Name;
    uint32_t Back, Text, OtherBack;  // the scheme's text colours, the other scheme's background
  };
  const TySwitch Switches[] = {{{"Return"}, "dark", 0x1E1E1E, 0xD4D4D4, 0xFFFFFF},
                               {{"Down", "Return"}, "light", 0xFFFFFF, 0x000000, 0x1E1E1E}};
  // A few of the other scheme's pixels may be the smoothed text's.
  constexpr int Stray = 20;
  for (const TySwitch& S : Switches) {
    SCOPED_TRACE(S.Name);
    std::vector<std::string> Keys{"t"};
    Keys.insert(Keys.end(), S.Keys.begin(), S.Keys.end());
    MenuKeys(W, "alt+n", Keys);
    const TyGrab G = GrabUntil(W, 10s, [&](const TyGrab& X) {
      return Pixels(X, S.OtherBack) < Stray && Pixels(X, S.Back) > A.Width * A.Height / 2 && Pixels(X, S.Text) > 40;
    });
    Keep(G, std::string("theme-") + S.Name);
    EXPECT_GT(Pixels(G, S.Back), A.Width * A.Height / 2) << "the editor's background";
    EXPECT_GT(Pixels(G, S.Text), 40) << "the lines' text";
    EXPECT_LT(Pixels(G, S.OtherBack), Stray) << "cells in the other scheme's background";
    // The print dialog follows the theme: mostly dark in the dark one.
    Focus(W);
    Xdotool({"key", "ctrl+p"});
    const xcb_window_t Print = Titled("Print");
    ASSERT_NE(Print, 0u) << "no print dialog";
    const TyGrab P = PaintedGrab(Print);
    Keep(P, std::string("theme-print-") + S.Name);
    size_t Dark = 0;
    for (uint32_t C : P.Pixels) Dark += ((C >> 16) & 0xFF) < 0x60 && ((C >> 8) & 0xFF) < 0x60 && (C & 0xFF) < 0x60;
    if (S.Back == 0x1E1E1E) EXPECT_GT(Dark, P.Pixels.size() / 2) << "the print dialog is light in the dark theme";
    else EXPECT_LT(Dark, P.Pixels.size() / 4) << "the print dialog is dark in the light theme";
    FocusDialog(Print);
    Xdotool({"key", "Escape"});
    WaitGone(Print, 5s);
  }
  Quit(W);
}

// The About box names the program; Escape closes it.
TEST_F(PreferencesDisplay, AboutShowsTheNameAndClosesOnEscape) {
  xcb_window_t W = 0;
  const xcb_window_t D = StartAndRun("about.xml", "alt+h", "a", "About Tavrix", W);
  ASSERT_NE(D, 0u);
  KeepDialog(D, "about");
  CloseOnEscape(D, "About Tavrix");
  Quit(W);
}

// The shortcuts dialog lists the document windows' keys with the editor's
// fixed bindings; a click on the "Shortcut" header re-sorts the rows (the
// list changes on screen); Escape closes it.
TEST_F(PreferencesDisplay, ShortcutsListTheKeysSortOnAHeaderClickAndCloseOnEscape) {
  xcb_window_t W = 0;
  const xcb_window_t D = StartAndRun("shortcuts.xml", "alt+n", "o", "Shortcuts", W);
  ASSERT_NE(D, 0u);
  KeepDialog(D, "shortcuts");
  const TyGrab ByDescription = Screen->Grab(D);
  // The header row sits at the top of the list; the "Shortcut" column
  // starts 200 pixels in (the description column's width).
  Xdotool({"mousemove", "--window", std::to_string(D), "260", "18"});
  Xdotool({"click", "1"});
  std::this_thread::sleep_for(500ms);
  KeepDialog(D, "shortcuts-by-key");
  EXPECT_FALSE(Screen->Grab(D) == ByDescription) << "the rows did not change order";
  CloseOnEscape(D, "Shortcuts");
  Quit(W);
}

}  // namespace
