// The main window's menus, toolbar and keys in the running program: the
// fourteen menus and nineteen toolbar buttons are painted where the bars
// are; the File menu opened with Alt+F runs an item with the keys; Ctrl+N
// makes a new document, which Ctrl+S saves through the save dialog into a
// file; Ctrl+O opens a file through the open dialog; Exit with a modified
// document asks, Cancel keeps the window and the text, and a second Exit
// asks again; in German the menu bar shows other captions than in
// English; and View > Always on Top keeps the window above the others.
#include <thread>

#include "ProgramFixture.h"

using namespace TavrixDisplay;

namespace {

class MenusDisplay : public TyProgramFixture {
 protected:
  // The main window of a start on File, painted.
  xcb_window_t StartOn(const std::filesystem::path& File) {
    Start(File);
    const xcb_window_t W = WindowWith(File.filename().string(), 40s);
    // A box in its place is kept for the reader.
    if (!W)
      for (xcb_window_t B : Screen->Windows([](const std::string& T) { return T == " Tavrix"; }))
        Keep(Screen->Grab(B), "menus-instead-of-the-window");
    EXPECT_NE(W, 0u) << "the main window did not appear";
    if (W) {
      SteadyGrab(W);
      Focus(W);
    }
    return W;
  }
  void Key(const std::string& Keys) {
    Xdotool({"key", "--delay", "60", Keys});
    std::this_thread::sleep_for(300ms);
  }
};

TEST_F(MenusDisplay, TheBarsShowFourteenMenusAndNineteenButtons) {
  const std::filesystem::path File = WriteDocument("bars.xml", "<doc>text</doc>\n");
  const xcb_window_t W = StartOn(File);
  ASSERT_NE(W, 0u);
  const TyGrab G = SteadyGrab(W);
  Keep(G, "menus-bars");
  const TyBars Bars = MeasureBars(G);
  EXPECT_EQ(Bars.Menus, 14) << "menu bar rows " << Bars.MenuTop << "-" << Bars.MenuBottom;
  EXPECT_EQ(Bars.Buttons, 19) << "toolbar rows " << Bars.ToolbarTop << "-" << Bars.ToolbarBottom;
  // The bars stand above the editor.
  EXPECT_LE(Bars.ToolbarBottom, EditorTop(G));
  // Ctrl+Alt+O shows the Outline window (floating here), whose toolbar
  // draws its switches' icons.
  Key("ctrl+alt+o");
  const xcb_window_t Outline = WindowWith("Outline", 20s);
  ASSERT_NE(Outline, 0u) << "Ctrl+Alt+O showed no Outline window";
  std::this_thread::sleep_for(1s);
  Keep(Screen->Grab(Outline), "menus-outline");
}

// Alt+F opens the File menu on its first item, Down goes to the next ones
// and Enter runs "&Open...", whose dialog comes up; Escape closes it and
// the program goes on.
TEST_F(MenusDisplay, AltFDownEnterRunsAFileCommand) {
  const std::filesystem::path File = WriteDocument("menu.xml", "<doc/>\n");
  const xcb_window_t W = StartOn(File);
  ASSERT_NE(W, 0u);
  const TyGrab Before = SteadyGrab(W);
  Key("alt+f");
  const TyGrab Open = GrabUntil(W, 5s, [&](const TyGrab& G) { return !(G == Before); });
  Keep(Open, "menus-file-open");
  // The File menu: New, New File, New from Templates, a separator, Open.
  Key("Down");
  Key("Down");
  Key("Down");
  Key("Return");
  const xcb_window_t Dialog = Screen->WaitWindow(
      [](const std::string& T) { return T.find("Open") != std::string::npos; }, 30s, [this] { return ChildEnded(); });
  ASSERT_NE(Dialog, 0u) << "the open dialog did not come up";
  Keep(Screen->Grab(Dialog), "menus-open-dialog");
  Focus(Dialog);
  Key("Escape");
  WaitGone(Dialog, 10s);
  EXPECT_FALSE(ChildEnded());
}

// Ctrl+N makes a new document; typed text in it, Ctrl+S asks for a name in
// the save dialog and writes the file there. Ctrl+O then opens another file
// through the open dialog.
TEST_F(MenusDisplay, CtrlNCtrlSAndCtrlOWorkThroughTheirDialogs) {
  const std::filesystem::path File = WriteDocument("first.xml", "<first/>\n");
  const std::filesystem::path Other = WriteDocument("other.xml", "<other/>\n");
  const xcb_window_t W = StartOn(File);
  ASSERT_NE(W, 0u);
  Key("ctrl+n");
  const xcb_window_t Untitled =
      Screen->WaitWindow([](const std::string& T) { return T.find("Untitled") != std::string::npos; }, 20s,
                         [this] { return ChildEnded(); });
  ASSERT_NE(Untitled, 0u) << "Ctrl+N made no new document";
  Keep(SteadyGrab(Untitled), "menus-new-document");
  Xdotool({"type", "--delay", "40", "<made/>"});
  std::this_thread::sleep_for(300ms);
  Key("ctrl+s");
  const xcb_window_t Save = Screen->WaitWindow([](const std::string& T) { return T.find("Save") != std::string::npos; },
                                               30s, [this] { return ChildEnded(); });
  ASSERT_NE(Save, 0u) << "Ctrl+S on a new document showed no save dialog";
  Keep(Screen->Grab(Save), "menus-save-dialog");
  const std::filesystem::path Saved = Root / "docs" / "made.xml";
  Focus(Save);
  Xdotool({"type", "--delay", "20", Saved.string()});
  Key("Return");
  WaitGone(Save, 10s);
  for (int I = 0; I < 50 && !std::filesystem::exists(Saved); ++I) std::this_thread::sleep_for(100ms);
  ASSERT_TRUE(std::filesystem::exists(Saved)) << "nothing was written";
  EXPECT_NE(ReadFile(Saved).find("<made/>"), std::string::npos) << ReadFile(Saved);

  const xcb_window_t Main = WindowWith("made.xml", 20s);
  ASSERT_NE(Main, 0u);
  Focus(Main);
  Key("ctrl+o");
  const xcb_window_t Open = Screen->WaitWindow([](const std::string& T) { return T.find("Open") != std::string::npos; },
                                               30s, [this] { return ChildEnded(); });
  ASSERT_NE(Open, 0u) << "Ctrl+O showed no open dialog";
  Focus(Open);
  Xdotool({"type", "--delay", "20", Other.string()});
  Key("Return");
  EXPECT_NE(WindowWith("other.xml", 20s), 0u) << "the chosen file did not open";
}

// The Linux keys and line ends: a new document has LF (its saved file holds
// no CR); the File menu shows Ctrl+W beside Close; Ctrl+Q quits as Exit
// does, with 0.
TEST_F(MenusDisplay, ANewDocumentHasLFAndCtrlQQuits) {
  const xcb_window_t W = StartOn(WriteDocument("keys.xml", "<keys/>\n"));
  ASSERT_NE(W, 0u);
  Key("ctrl+n");
  const xcb_window_t Untitled =
      Screen->WaitWindow([](const std::string& T) { return T.find("Untitled") != std::string::npos; }, 20s,
                         [this] { return ChildEnded(); });
  ASSERT_NE(Untitled, 0u) << "Ctrl+N made no new document";
  Xdotool({"type", "--delay", "40", "one"});
  Key("Return");
  Xdotool({"type", "--delay", "40", "two"});
  std::this_thread::sleep_for(300ms);
  Keep(SteadyGrab(Untitled), "keys-new-document");
  Key("ctrl+s");
  const xcb_window_t Save = Screen->WaitWindow([](const std::string& T) { return T.find("Save") != std::string::npos; },
                                               30s, [this] { return ChildEnded(); });
  ASSERT_NE(Save, 0u) << "Ctrl+S on a new document showed no save dialog";
  const std::filesystem::path Saved = Root / "docs" / "new.txt";
  Focus(Save);
  Xdotool({"type", "--delay", "20", Saved.string()});
  Key("Return");
  WaitGone(Save, 10s);
  for (int I = 0; I < 50 && !std::filesystem::exists(Saved); ++I) std::this_thread::sleep_for(100ms);
  const std::string Bytes = ReadFile(Saved);
  EXPECT_NE(Bytes.find("one\n"), std::string::npos) << Bytes;
  EXPECT_EQ(Bytes.find('\r'), std::string::npos) << "a CR in the new document's file";

  const xcb_window_t Main = WindowWith("new.txt", 20s);
  ASSERT_NE(Main, 0u);
  Focus(Main);
  Key("alt+f");
  Keep(Screen->Grab(Screen->Root()), "keys-file-menu");
  Key("Escape");
  Key("ctrl+q");
  EXPECT_EQ(WaitChild(60s), std::optional<int>(0)) << "Ctrl+Q did not end the program";
}

// Exit from the File menu with a modified document asks; Cancel keeps the
// window and the typed text; a second Exit asks again, and No ends the
// program leaving the file as it was.
TEST_F(MenusDisplay, ExitAsksCancelKeepsAndASecondExitAsksAgain) {
  const std::filesystem::path File = WriteDocument("exit.xml", "<doc/>\n");
  const xcb_window_t W = StartOn(File);
  ASSERT_NE(W, 0u);
  Xdotool({"type", "--delay", "40", "x"});
  std::this_thread::sleep_for(300ms);
  const TyGrab Typed = SteadyGrab(W);
  Key("alt+f");
  Key("x");
  AnswerBox("Escape");
  std::this_thread::sleep_for(1s);
  EXPECT_FALSE(ChildEnded()) << "the program ended on Cancel";
  ASSERT_NE(WindowWith("exit.xml", 5s), 0u) << "the window went on Cancel";
  Focus(W);
  // The text is as typed: the editor's first line, either side of where
  // the caret blinks, is the same.
  const TyGrab After = SteadyGrab(W);
  Keep(Typed, "menus-exit-typed");
  Keep(After, "menus-exit-after-cancel");
  for (const TavrixDisplay::TyArea Text :
       {TavrixDisplay::TyArea{52, EditorTop(Typed), 7, 16}, TavrixDisplay::TyArea{63, EditorTop(Typed), 60, 16}})
    EXPECT_TRUE(Crop(After, Text) == Crop(Typed, Text)) << "the text changed on Cancel";
  Key("alt+f");
  Key("x");
  AnswerBox("alt+n");
  const auto Status = WaitChild(60s);
  ASSERT_TRUE(Status.has_value()) << "the second Exit did not ask, or No did not end the program";
  EXPECT_EQ(*Status, 0);
  EXPECT_EQ(ReadFile(File), "<doc/>\n");
}

// View > Always on Top (Alt+V, L) has the window manager keep the main
// window above the others (_NET_WM_STATE_ABOVE on it); the same item again
// takes that back. The window keeps its document and stays on the screen.
TEST_F(MenusDisplay, AlwaysOnTopSetsAndClearsTheWindowManagersAboveState) {
  const std::filesystem::path File = WriteDocument("top.xml", "<top/>\n");
  const xcb_window_t W = StartOn(File);
  ASSERT_NE(W, 0u);
  EXPECT_FALSE(Screen->HasState(W, "_NET_WM_STATE_ABOVE"));
  auto WaitState = [&](bool Above) {
    const auto End = TyClock::now() + 10s;
    while (Screen->HasState(W, "_NET_WM_STATE_ABOVE") != Above && TyClock::now() < End)
      std::this_thread::sleep_for(50ms);
    return Screen->HasState(W, "_NET_WM_STATE_ABOVE") == Above;
  };
  Key("alt+v");
  Keep(SteadyGrab(Screen->Root()), "menus-view-open");
  Key("l");
  EXPECT_TRUE(WaitState(true)) << "the window manager does not keep the window above";
  Keep(SteadyGrab(W), "menus-always-on-top");
  EXPECT_NE(Screen->Title(W).find("top.xml"), std::string::npos) << "the window lost its document";
  Focus(W);
  Key("alt+v");
  Key("l");
  EXPECT_TRUE(WaitState(false)) << "the second choice left the window above";
  Screen->SendDeleteWindow(W);
  EXPECT_TRUE(WaitChild(60s).has_value());
}

// The menu bar in German: with the language chosen in the user's registry
// hive the menus show the catalogue's captions ("Datei" for "&File"), so
// the bar's captions differ from the English run's in their widths.
TEST_F(MenusDisplay, AGermanRunShowsTheTranslatedMenuCaptions) {
  const std::filesystem::path File = WriteDocument("lang.xml", "<doc/>\n");
  const xcb_window_t English = StartOn(File);
  ASSERT_NE(English, 0u);
  const TyBars InEnglish = MeasureBars(SteadyGrab(English));
  // Closed as the window manager closes it: the unmodified document asks
  // nothing and the program ends.
  Screen->SendDeleteWindow(English);
  ASSERT_TRUE(WaitChild(60s).has_value()) << "the English run did not end";
  Child = 0;
  Ended.reset();
  const std::filesystem::path User = Root / "config" / "Tavrix 22";
  std::filesystem::create_directories(User / "Settings");
  std::filesystem::permissions(User / "Settings", std::filesystem::perms::owner_all);
  // "German" as the hive keeps a string: UTF-16LE with its zero, in hex.
  std::string Value;
  for (char C : std::string("German") + '\0') {
    char Hex[5];
    std::snprintf(Hex, sizeof Hex, "%02x00", static_cast<unsigned char>(C));
    Value += Hex;
  }
  std::ofstream(User / "Settings" / "Registry.hive", std::ios::binary)
      << "[Software\\Tavrix 22\\Localization]\nLanguage=1:" << Value << "\n";
  const xcb_window_t German = StartOn(File);
  ASSERT_NE(German, 0u);
  const TyGrab G = SteadyGrab(German);
  Keep(G, "menus-german");
  const TyBars InGerman = MeasureBars(G);
  ASSERT_EQ(InGerman.Menus, 14);
  ASSERT_EQ(InEnglish.Menus, 14);
  // "Datei" is wider than "File", "Bearbeiten" than "Edit"; "XML" stays.
  auto Width = [](const TyBars& B, int I) { return B.MenuGroups[I].second - B.MenuGroups[I].first; };
  EXPECT_GT(Width(InGerman, 0), Width(InEnglish, 0));
  EXPECT_GT(Width(InGerman, 1), Width(InEnglish, 1));
  EXPECT_EQ(Width(InGerman, 4), Width(InEnglish, 4));
}

}  // namespace
