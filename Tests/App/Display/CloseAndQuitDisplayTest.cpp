// Closing and quitting in the running program (the runner's Xvfb and
// window manager, ProgramDisplayTest.cpp):
// - after Ctrl+W on the active document, a click on its tab's close
//   button, and after a modified one is closed through No, the keys reach the document that became active
//   without a click; after the last one is closed, Alt+F opens the File
//   menu and Ctrl+N a document;
// - Ctrl+Q while the Open URL dialog is up (a second start having handed
//   its file over and raised the main window) cancels the dialog first:
//   the save question comes once it has gone, and the program ends.
// Without Xvfb, xdotool or the program the tests skip.
//
// TAVRIX_APP_SCREENSHOTS=<folder> keeps the grabs (PPM).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "App/Display/ProgramFixture.h"
#include "Support/ProgramDriver.h"
#include "Support/XvfbServer.h"

namespace {

using namespace TavrixDisplay;
namespace fs = std::filesystem;

class CloseAndQuitDisplay : public TyProgramFixture {
 protected:
  xcb_window_t WindowTitled(const std::string& Title, std::chrono::milliseconds Limit = 30s) {
    return Screen->WaitWindow([&](const std::string& T) { return T == Title; }, Limit, [this] { return ChildEnded(); });
  }
  // Waits until the form's title names Name (the active document).
  bool TitleNames(xcb_window_t Form, const std::string& Name) {
    const auto End = TyClock::now() + 30s;
    while (TyClock::now() < End && !ChildEnded()) {
      if (Screen->Title(Form).find(Name) != std::string::npos) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }
  // The active tab's close button in a grab of the form: the active tab
  // is the run of the tab line's colour in the tab strip, 8 pixels above
  // the line; its button stands 12 pixels in from its right end, 15 above
  // the line.
  static std::pair<int, int> ActiveTabClose(const TyGrab& G) {
    const int Line = EditorTop(G) - 1;
    const uint32_t Colour = G.At(0, Line);
    int Right = -1;
    for (int X = 0; X < G.Width; ++X)
      if (G.At(X, Line - 8) == Colour) Right = X;
    return {Right - 12, Line - 15};
  }
  // Waits until the file holds Text.
  bool FileHolds(const fs::path& File, const std::string& Text) {
    const auto End = TyClock::now() + 15s;
    while (ReadFile(File) != Text && TyClock::now() < End) std::this_thread::sleep_for(50ms);
    return ReadFile(File) == Text;
  }
};

TEST_F(CloseAndQuitDisplay, AfterClosingTheActiveDocumentTheKeysReachTheNextOne) {
  const fs::path N1 = WriteDocument("n1.xml", "<n1/>\n");
  Start(N1);
  const xcb_window_t Form = DocumentWindow(N1);
  ASSERT_NE(Form, 0u) << "no form";
  SteadyGrab(Form);
  Focus(Form);
  // A new document, closed at once by Ctrl+W: the letter typed next and
  // Ctrl+S go to n1.xml.
  Xdotool({"key", "ctrl+n"});
  ASSERT_TRUE(TitleNames(Form, "Untitled-1")) << "Ctrl+N opened no document";
  Xdotool({"key", "ctrl+w"});
  ASSERT_TRUE(TitleNames(Form, "n1.xml")) << "Ctrl+W did not close the new document";
  Xdotool({"type", "--delay", "40", "a"});
  Xdotool({"key", "ctrl+s"});
  EXPECT_TRUE(FileHolds(N1, "a<n1/>\n")) << "the keys after Ctrl+W did not reach n1.xml: " << ReadFile(N1);
  // A new document closed by its tab's close button.
  Xdotool({"key", "ctrl+n"});
  ASSERT_TRUE(TitleNames(Form, "Untitled-2")) << "Ctrl+N after the close opened no document";
  const auto [CloseX, CloseY] = ActiveTabClose(SteadyGrab(Form));
  Xdotool({"mousemove", "--window", std::to_string(Form), std::to_string(CloseX), std::to_string(CloseY)});
  Xdotool({"click", "1"});
  ASSERT_TRUE(TitleNames(Form, "n1.xml")) << "the tab's close button did not close the new document";
  ParkPointer(Form);
  Xdotool({"type", "--delay", "40", "c"});
  Xdotool({"key", "ctrl+s"});
  EXPECT_TRUE(FileHolds(N1, "ac<n1/>\n")) << "the keys after the tab's close did not reach n1.xml: " << ReadFile(N1);
  // A new document typed into, closed through No.
  Xdotool({"key", "ctrl+n"});
  ASSERT_TRUE(TitleNames(Form, "Untitled-3")) << "Ctrl+N after the close opened no document";
  Xdotool({"type", "--delay", "40", "x"});
  Xdotool({"key", "ctrl+w"});
  AnswerBox("alt+n");
  ASSERT_TRUE(TitleNames(Form, "n1.xml")) << "No did not close the new document";
  Xdotool({"type", "--delay", "40", "b"});
  Xdotool({"key", "ctrl+s"});
  EXPECT_TRUE(FileHolds(N1, "acb<n1/>\n")) << "the keys after No did not reach n1.xml: " << ReadFile(N1);
  Keep(Screen->Grab(Form), "close-keys");
  // The last document closed: the window's next control has the keys, and
  // Ctrl+N opens a document again.
  Xdotool({"key", "ctrl+w"});
  const auto End = TyClock::now() + 10s;
  while (Screen->Title(Form).find("n1.xml") != std::string::npos && TyClock::now() < End)
    std::this_thread::sleep_for(50ms);
  ASSERT_EQ(Screen->Title(Form).find("n1.xml"), std::string::npos) << "Ctrl+W did not close n1.xml";
  // Alt+F opens the File menu; Escape closes it.
  const size_t Menus = Screen->Popups().size();
  Xdotool({"key", "alt+f"});
  const auto Open = TyClock::now() + 10s;
  while (Screen->Popups().size() <= Menus && TyClock::now() < Open) std::this_thread::sleep_for(50ms);
  EXPECT_GT(Screen->Popups().size(), Menus) << "Alt+F after closing the last document opened no menu";
  Xdotool({"key", "Escape"});
  Xdotool({"key", "ctrl+n"});
  EXPECT_TRUE(TitleNames(Form, "Untitled-4")) << "Ctrl+N after closing the last document opened none";
  Screen->SendDeleteWindow(Form);
  EXPECT_EQ(WaitChild(60s), std::optional<int>(0));
}

TEST_F(CloseAndQuitDisplay, CtrlQWithTheOpenURLDialogUpClosesTheDialogBeforeTheSaveQuestion) {
  const fs::path A = WriteDocument("a.xml", "<a/>\n");
  const fs::path Other = WriteDocument("other.xml", "<other/>\n");
  Start(A);
  const xcb_window_t Form = DocumentWindow(A);
  ASSERT_NE(Form, 0u) << "no form";
  SteadyGrab(Form);
  Focus(Form);
  Xdotool({"type", "--delay", "40", "x"});
  Xdotool({"key", "ctrl+shift+o"});
  const xcb_window_t Dialog = WindowTitled("Open URL");
  ASSERT_NE(Dialog, 0u) << "no Open URL dialog";
  PaintedGrab(Dialog);
  // A second start hands its file over: the main window comes up.
  const pid_t Second = SpawnProgram({TAVRIX_PROGRAM, Other.string()}, Environment(), (Root / "second.log").string());
  ASSERT_GT(Second, 0);
  EXPECT_TRUE(WaitExit(Second, 60s).has_value()) << "the second start did not end";
  Xdotool({"windowactivate", std::to_string(Form)});
  Focus(Form);
  Keep(Screen->Grab(Screen->Root()), "quit-dialog-up");
  Xdotool({"key", "ctrl+q"});
  // The save question, once the dialog has gone.
  const xcb_window_t Question = Box();
  ASSERT_NE(Question, 0u) << "no save question";
  Keep(Screen->Grab(Screen->Root()), "quit-question");
  EXPECT_TRUE(Screen->Windows([](const std::string& T) { return T == "Open URL"; }).empty())
      << "the save question came over the Open URL dialog";
  AnswerBox("alt+n");
  EXPECT_EQ(WaitChild(60s), std::optional<int>(0)) << "the program did not end after No";
  EXPECT_EQ(ReadFile(A), "<a/>\n");
}

}  // namespace
