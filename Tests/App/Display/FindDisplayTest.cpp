// The find, replace and go-to-line dialogs and the help pages in the running
// program (the runner's Xvfb and window manager, ProgramDisplayTest.cpp):
// Ctrl+F finds and underlines an invalid expression in its box, Ctrl+H
// replaces every match (saved with Ctrl+S and read back), Ctrl+G moves the
// caret to the line typed, keys typed once the main window has the focus
// again with Find open go to the editor, and the help key reaches a recording browser
// whose desktop entry the test installs, the help page's query intact;
// Help > Tavrix Help without an https default reaches the page default
// only when that is a browser, never an editor. Find and Replace paint
// their whole face and each typed key, every time they open, with and
// without a compositing manager (xcompmgr, which the test starts).
// Without Xvfb, xdotool or the program the tests skip.
//
// TAVRIX_APP_SCREENSHOTS=<folder> keeps the grabs (PPM).
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "App/Display/ProgramFixture.h"
#include "Support/ProgramDriver.h"
#include "Support/XvfbServer.h"

namespace {

using namespace TavrixDisplay;

class FindDisplay : public TyProgramFixture {
 protected:
  xcb_window_t Titled(const std::string& Title) {
    return Screen->WaitWindow([&](const std::string& T) { return T == Title; }, 20s, [this] { return ChildEnded(); });
  }
  void Key(const std::string& K) { Xdotool({"key", "--delay", "60", K}); }
  void Type(const std::string& Text) { Xdotool({"type", "--delay", "60", Text}); }
  // Saves the document from its window and answers its bytes once written.
  std::string SaveAndRead(xcb_window_t W, const std::filesystem::path& File, const std::string& Before) {
    Focus(W);
    Key("ctrl+s");
    const auto End = TyClock::now() + 10s;
    std::string Now = ReadFile(File);
    while (Now == Before && TyClock::now() < End) {
      std::this_thread::sleep_for(50ms);
      Now = ReadFile(File);
    }
    return Now;
  }
  // A program that writes its arguments, one a line, into Record (whole,
  // once written); its path.
  std::string RecordingProgram(const std::filesystem::path& Record) {
    const std::filesystem::path Script = Root / ("record-" + Record.stem().string());
    std::ofstream(Script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << Record.string() << ".part\"\nmv \""
                          << Record.string() << ".part\" \"" << Record.string() << "\"\n";
    std::filesystem::permissions(Script, std::filesystem::perms::owner_all);
    return Script.string();
  }
  // A desktop entry of the user's.
  void DesktopEntry(const std::string& ID, const std::string& Name, const std::string& Exec, const std::string& Types) {
    const std::filesystem::path Apps = Root / "home" / ".local" / "share" / "applications";
    std::filesystem::create_directories(Apps);
    std::ofstream(Apps / ID) << "[Desktop Entry]\nType=Application\nName=" << Name << "\nExec=" << Exec
                             << "\nMimeType=" << Types << "\n";
  }
  // Coloured pixels (neither grey nor white) inside a rectangle of a grab.
  static size_t Coloured(const TyGrab& G, int X0, int Y0, int X1, int Y1) {
    size_t N = 0;
    for (int Y = std::max(Y0, 0); Y < std::min(Y1, G.Height); ++Y)
      for (int X = std::max(X0, 0); X < std::min(X1, G.Width); ++X) {
        const uint32_t P = G.At(X, Y);
        const int R = (P >> 16) & 0xFF, Gr = (P >> 8) & 0xFF, B = P & 0xFF;
        N += std::max({R, Gr, B}) - std::min({R, Gr, B}) > 80;
      }
    return N;
  }
};

TEST_F(FindDisplay, CtrlFFindsAndUnderlinesAnErrorAndCtrlHReplacesAll) {
  const std::string Text = "alpha beta\nbeta gamma\nend\n";
  const std::filesystem::path File = WriteDocument("find.txt", Text);
  Start(File);
  const xcb_window_t W = DocumentWindow(File);
  ASSERT_NE(W, 0u) << "the document window did not appear";
  SteadyGrab(W);
  Focus(W);
  Key("ctrl+f");
  const xcb_window_t F = Titled("Find Text");
  ASSERT_NE(F, 0u) << "Ctrl+F opened no \"Find Text\"";
  Focus(F);
  Type("beta");
  Key("Return");
  std::this_thread::sleep_for(500ms);
  const TyGrab Found = Screen->Grab(F);
  Keep(Found, "find-found");
  // An invalid expression: regular expressions on (Alt+U), "be)ta" (an
  // unmatched parenthesis at offset 2: underlined from there).
  Key("alt+u");
  Key("ctrl+a");
  Type("be)ta");
  const size_t Before = Coloured(Screen->Grab(F), 100, 10, 350, 36);
  Key("Return");
  const TyGrab Error = GrabUntil(F, 5s, [&](const TyGrab& G) { return Coloured(G, 100, 10, 350, 36) > Before + 4; });
  Keep(Error, "find-error");
  EXPECT_GT(Coloured(Error, 100, 10, 350, 36), Before + 4) << "no error underline in the find box";
  Key("Escape");
  WaitGone(F, 5s);
  Keep(Screen->Grab(Screen->Root()), "after-find");

  // Ctrl+H: the shared options (regular expressions on), replace all.
  Focus(W);
  Key("ctrl+h");
  std::this_thread::sleep_for(500ms);
  Keep(Screen->Grab(Screen->Root()), "after-ctrl-h");
  const xcb_window_t R = Titled("Replace Text");
  ASSERT_NE(R, 0u) << "Ctrl+H opened no \"Replace Text\"";
  Focus(R);
  Key("ctrl+a");
  Type("b.ta");
  Key("Tab");
  Type("GAMMA");
  Key("alt+a");
  std::this_thread::sleep_for(500ms);
  Keep(Screen->Grab(R), "replace-all");
  Key("Escape");
  WaitGone(R, 5s);
  EXPECT_EQ(SaveAndRead(W, File, Text), "alpha GAMMA\nGAMMA gamma\nend\n");
}

TEST_F(FindDisplay, CtrlGMovesTheCaretToTheLineTyped) {
  const std::string Text = "one\ntwo\nthree\nfour\n";
  const std::filesystem::path File = WriteDocument("lines.txt", Text);
  Start(File);
  const xcb_window_t W = DocumentWindow(File);
  ASSERT_NE(W, 0u);
  SteadyGrab(W);
  Focus(W);
  Key("ctrl+g");
  const xcb_window_t G = Titled("Go To Line");
  ASSERT_NE(G, 0u) << "Ctrl+G opened no \"Go To Line\"";
  Focus(G);
  Type("x3");  // the letter is refused
  std::this_thread::sleep_for(300ms);
  Keep(Screen->Grab(G), "go-to-line");
  Key("Return");
  WaitGone(G, 5s);
  Focus(W);
  Type("Z");
  std::this_thread::sleep_for(500ms);
  Keep(Screen->Grab(Screen->Root()), "after-go-to-line");
  EXPECT_EQ(SaveAndRead(W, File, Text), "one\ntwo\nZthree\nfour\n");
}

// Left for the main window while the modeless Find dialog stays open, the
// keyboard goes to the editor, whichever way the user leaves: the focus set
// on the window, the window manager's activation (a task switch), a click
// into the editor; back in the dialog, keys go to its box again. The first
// letters go to the caret at the start, the last below the text clicked.
TEST_F(FindDisplay, KeysGoToTheEditorOnceTheMainWindowHasTheFocusAgainWithFindOpen) {
  const std::string Text = "one\n";
  const std::filesystem::path File = WriteDocument("focus.txt", Text);
  Start(File);
  const xcb_window_t W = DocumentWindow(File);
  ASSERT_NE(W, 0u);
  const TavrixDisplay::TyArea A = EditorArea(SteadyGrab(W));
  ASSERT_GT(A.Height, 100);
  Focus(W);
  Key("ctrl+f");
  const xcb_window_t F = Titled("Find Text");
  ASSERT_NE(F, 0u) << "Ctrl+F opened no \"Find Text\"";
  struct TyWay {
    const char* Name;
    std::function<void()> Leave;
  };
  const TyWay Ways[] = {
      {"the focus set on the window",
       [&] {
         Xdotool({"windowfocus", "--sync", std::to_string(W)});
       }},
      {"the window manager's activation",
       [&] {
         Xdotool({"windowactivate", "--sync", std::to_string(W)});
       }},
      {"a click into the editor",
       [&] {
         // Below the text: the caret goes to the last line.
         Xdotool({"mousemove", "--window", std::to_string(W), std::to_string(A.X + 80),
                  std::to_string(A.Y + A.Height / 2)});
         Xdotool({"click", "1"});
       }},
  };
  char Letter = 'a';
  for (const TyWay& Way : Ways) {
    SCOPED_TRACE(Way.Name);
    Focus(F);
    Type("x");  // into the find box
    Way.Leave();
    std::this_thread::sleep_for(300ms);
    Type(std::string(1, Letter++));
  }
  Keep(Screen->Grab(Screen->Root()), "focus-after-find");
  EXPECT_EQ(SaveAndRead(W, File, Text), "abone\nc");
}

TEST_F(FindDisplay, HelpReachesTheDefaultBrowserWithItsQuery) {
  // A browser that records its arguments, the https default of the user.
  const std::filesystem::path Record = Root / "browser-arguments.txt";
  DesktopEntry("recorder.desktop", "Recorder", RecordingProgram(Record) + " %u", "x-scheme-handler/https;");
  std::filesystem::create_directories(Root / "config");
  std::ofstream(Root / "config" / "mimeapps.list")
      << "[Default Applications]\nx-scheme-handler/https=recorder.desktop\n";

  const std::filesystem::path File = WriteDocument("help.txt", "text\n");
  Start(File);
  const xcb_window_t W = DocumentWindow(File);
  ASSERT_NE(W, 0u);
  SteadyGrab(W);
  Focus(W);
  Key("ctrl+f");
  const xcb_window_t F = Titled("Find Text");
  ASSERT_NE(F, 0u);
  Focus(F);
  Key("F1");
  const auto End = TyClock::now() + 15s;
  while (!std::filesystem::exists(Record) && TyClock::now() < End) std::this_thread::sleep_for(50ms);
  const std::string Arguments = ReadFile(Record);
  EXPECT_TRUE(Arguments.ends_with("/Help/Help.htm?command=contents&topicID=101\n")) << Arguments;
  EXPECT_EQ(std::count(Arguments.begin(), Arguments.end(), '\n'), 1) << "one argument: " << Arguments;
}

// Help > Tavrix Help where no entry is the https default: with an editor as
// the http and page default, no browser is named, so the page goes to the
// desktop's opener (a logging stand-in on PATH) as a page of the user's
// cache folder that sends the browser on to the help page with its query,
// and no message comes; once a browser is the page default, it gets the
// page with the query itself. The two entries are one recording script
// told apart by a switch; the system's data folders are seen without their
// desktop entries, so no browser installed on the machine is found.
TEST_F(FindDisplay, HelpMenuReachesThePageDefaultOnlyWhenItIsABrowser) {
  const std::filesystem::path Share = Root / "share";
  std::filesystem::create_directories(Share);
  for (const auto& Entry : std::filesystem::directory_iterator("/usr/share"))
    if (Entry.path().filename() != "applications")
      std::filesystem::create_directory_symlink(Entry.path(), Share / Entry.path().filename());
  ExtraEnvironment.push_back("XDG_DATA_DIRS=" + Share.string());
  const std::filesystem::path Record = Root / "opened.txt";
  const std::string Script = RecordingProgram(Record);
  DesktopEntry("editor.desktop", "Editor", Script + " --edit %F", "text/html;text/plain;");
  DesktopEntry("pages.desktop", "Pages", Script + " --page %u", "text/html;x-scheme-handler/http;");
  auto Defaults = [this](const std::string& Page) {
    std::filesystem::create_directories(Root / "config");
    std::ofstream(Root / "config" / "mimeapps.list")
        << "[Default Applications]\nx-scheme-handler/http=editor.desktop\ntext/html=" << Page << "\n";
  };
  Defaults("editor.desktop");
  const std::filesystem::path Bin = Root / "bin", Opened = Root / "xdg-opened.txt";
  std::filesystem::create_directories(Bin);
  std::ofstream(Bin / "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << Opened.string() << ".part'\nmv '"
                                  << Opened.string() << ".part' '" << Opened.string() << "'\n";
  std::filesystem::permissions(Bin / "xdg-open", std::filesystem::perms::owner_all);
  PathPrefix = Bin.string() + ":";

  const std::filesystem::path File = WriteDocument("help.txt", "text\n");
  Start(File);
  const xcb_window_t W = DocumentWindow(File);
  ASSERT_NE(W, 0u);
  SteadyGrab(W);
  MenuKeys(W, "alt+h", {"h"});
  for (const auto End = TyClock::now() + 15s; !std::filesystem::exists(Opened) && TyClock::now() < End;)
    std::this_thread::sleep_for(50ms);
  ASSERT_TRUE(std::filesystem::exists(Opened)) << "Help did not reach the desktop's opener";
  const std::string Given = ReadFile(Opened);
  EXPECT_TRUE(Given.starts_with("file://") && Given.ends_with("/HelpRedirect.htm\n")) << Given;
  EXPECT_NE(ReadFile(Root / "cache" / "Tavrix 22" / "HelpRedirect.htm").find("/Help/Help.htm?command=contents"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(Record)) << "started: " << ReadFile(Record);

  Defaults("pages.desktop");
  MenuKeys(W, "alt+h", {"h"});
  const auto End = TyClock::now() + 15s;
  while (!std::filesystem::exists(Record) && TyClock::now() < End) std::this_thread::sleep_for(50ms);
  const std::string Arguments = ReadFile(Record);
  EXPECT_TRUE(Arguments.starts_with("--page\nfile://")) << Arguments;
  EXPECT_TRUE(Arguments.ends_with("/Help/Help.htm?command=contents&topicID=56\n")) << Arguments;
}

// Whether a compositing manager holds the screen's selection.
bool CompositorRunning(const std::string& Display) {
  xcb_connection_t* C = xcb_connect(Display.c_str(), nullptr);
  bool Running = false;
  if (xcb_connection_has_error(C) == 0) {
    const char Name[] = "_NET_WM_CM_S0";
    xcb_intern_atom_reply_t* A = xcb_intern_atom_reply(C, xcb_intern_atom(C, 0, sizeof Name - 1, Name), nullptr);
    if (A != nullptr) {
      xcb_get_selection_owner_reply_t* O =
          xcb_get_selection_owner_reply(C, xcb_get_selection_owner(C, A->atom), nullptr);
      Running = O != nullptr && O->owner != XCB_WINDOW_NONE;
      free(O);
    }
    free(A);
  }
  xcb_disconnect(C);
  return Running;
}

// The find dialogs on the runner's display, with a compositing manager of
// the test's own (parameter true) or none. A window the program never paints
// shows black through a compositor and its grab is black.
class FindPaintDisplay : public FindDisplay, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    FindDisplay::SetUp();
    if (IsSkipped() || !GetParam()) return;
    if (access("/usr/bin/xcompmgr", X_OK) != 0) GTEST_SKIP() << "no xcompmgr (Debian package xcompmgr)";
    Compositor = SpawnProgram({"/usr/bin/xcompmgr"}, {"DISPLAY=" + Server().Display(), "PATH=/usr/bin:/bin"});
    ASSERT_GT(Compositor, 0);
    const auto End = TyClock::now() + 10s;
    while (!CompositorRunning(Server().Display()) && TyClock::now() < End) std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(CompositorRunning(Server().Display())) << "xcompmgr did not take the screen";
  }
  void TearDown() override {
    FindDisplay::TearDown();
    if (Compositor > 0) KillAndReap(Compositor);
  }
  // Painted: almost no black pixel, most of the window light (the dialog's
  // face), and some text on it.
  static bool Painted(const TyGrab& G) {
    size_t Black = 0, Light = 0, Dark = 0;
    for (uint32_t P : G.Pixels) {
      const int R = (P >> 16) & 0xFF, Gr = (P >> 8) & 0xFF, B = P & 0xFF;
      Black += (P & 0xFFFFFF) == 0;
      Light += std::min({R, Gr, B}) >= 0xC0;
      Dark += std::max({R, Gr, B}) < 0x60;
    }
    return !G.Pixels.empty() && Black < G.Pixels.size() / 100 && Light > G.Pixels.size() * 3 / 4 && Dark > 100;
  }
  // Opens a dialog with Key in the document window W; its grab once
  // painted (the last one after five seconds).
  TyGrab Open(xcb_window_t W, const std::string& Key, const std::string& Title, xcb_window_t& Dialog) {
    Focus(W);
    this->Key(Key);
    Dialog = Titled(Title);
    if (Dialog == 0) return {};
    return GrabUntil(Dialog, 5s, Painted);
  }
  pid_t Compositor = 0;
};

TEST_P(FindPaintDisplay, FindAndReplacePaintTheirFaceAndTheTypedKeysEachTime) {
  const std::filesystem::path File = WriteDocument("paint.txt", "alpha beta\nbeta gamma\n");
  Start(File);
  const xcb_window_t W = DocumentWindow(File);
  ASSERT_NE(W, 0u);
  SteadyGrab(W);
  const std::string Mode = GetParam() ? "-composited" : "";
  for (int Round = 1; Round <= 2; ++Round) {
    SCOPED_TRACE("round " + std::to_string(Round));
    for (const auto& [Key, Title] : {std::pair{"ctrl+f", "Find Text"}, std::pair{"ctrl+h", "Replace Text"}}) {
      xcb_window_t D = 0;
      const TyGrab Shown = Open(W, Key, Title, D);
      ASSERT_NE(D, 0u) << Key << " opened no \"" << Title << "\"";
      Keep(Shown, std::string(Key) + "-" + std::to_string(Round) + Mode);
      EXPECT_TRUE(Painted(Shown)) << Title << " is not painted";
      // A typed text shows in the find box at once.
      Focus(D);
      Type("zz");
      const TyGrab Typed = GrabUntil(D, 5s, [&](const TyGrab& G) { return G != Shown && Painted(G); });
      Keep(Typed, std::string(Key) + "-" + std::to_string(Round) + "-typed" + Mode);
      EXPECT_NE(Typed, Shown) << "the typed text is not painted in " << Title;
      this->Key("ctrl+a");
      this->Key("BackSpace");
      this->Key("Escape");
      WaitGone(D, 5s);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Compositing, FindPaintDisplay, ::testing::Values(false, true),
                         [](const auto& Info) { return Info.param ? "WithCompositor" : "WithoutCompositor"; });

}  // namespace
