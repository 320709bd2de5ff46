// Full screen in the running program, on the runner's X server and window
// manager (ProgramDisplayTest.cpp starts both), with the shipped layout
// (the XPath and view tool windows docked beside the editor): F11 makes the
// main window frameless over the whole screen, F11 again gives the frame
// back, and between and after the window still takes keys: text typed and
// saved with Ctrl+S reaches the file.
//
// TAVRIX_APP_SCREENSHOTS=<folder> keeps the grabs (PPM) for a human to
// look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "App/Display/ProgramFixture.h"
#include "Support/ProgramDriver.h"
#include "Support/XvfbServer.h"

namespace {

using namespace TavrixDisplay;
namespace fs = std::filesystem;

class FullScreenDisplay : public TyProgramFixture {
 protected:
  // Waits until the file holds Text (the program saved it), at most Limit.
  bool WaitFileHolds(const fs::path& File, const std::string& Text, std::chrono::milliseconds Limit) {
    const auto End = TyClock::now() + Limit;
    while (TyClock::now() < End && !ChildEnded()) {
      if (ReadFile(File).find(Text) != std::string::npos) return true;
      std::this_thread::sleep_for(50ms);
    }
    return ReadFile(File).find(Text) != std::string::npos;
  }
  // Types Text at the caret and saves; true once the file holds it.
  bool TypeAndSave(xcb_window_t W, const std::string& Text) {
    Xdotool({"windowfocus", "--sync", std::to_string(W)});
    Xdotool({"type", "--delay", "30", Text});
    Xdotool({"key", "ctrl+s"});
    return WaitFileHolds(File, Text, 20s);
  }
  // The grab of W once it has the size (at most 20 s), then settled.
  TyGrab SizedGrab(xcb_window_t W, int Width, int Height) {
    GrabUntil(W, 20s, [&](const TyGrab& G) { return G.Width == Width && G.Height == Height; });
    return SettledGrab(W);
  }
  fs::path File;
};

TEST_F(FullScreenDisplay, F11AndBackKeepTheWindowAnsweringKeys) {
  RemoveEditorLayout();
  File = WriteDocument("full.xml", "<full>\n  <item/>\n</full>\n");
  Start(File);
  const xcb_window_t W = DocumentWindow(File);
  ASSERT_NE(W, 0u) << "no main window";
  const TyGrab Before = SteadyGrab(W);
  Keep(Before, "fullscreen-before");
  Focus(W);
  // The views have run their first pass over the document: the sync
  // thread is busy or idle, not starting.
  ASSERT_TRUE(TypeAndSave(W, "a")) << "the window took no keys before F11";

  const TyGrab Desk = Screen->Grab(Screen->Root());
  Xdotool({"key", "F11"});
  // Frameless over the whole screen.
  const TyGrab Full = SizedGrab(W, Desk.Width, Desk.Height);
  Keep(Full, "fullscreen-on");
  EXPECT_EQ(Full.Width, Desk.Width);
  EXPECT_EQ(Full.Height, Desk.Height);
  EXPECT_TRUE(TypeAndSave(W, "b")) << "the window took no keys in full screen";

  Xdotool({"key", "F11"});
  // The size it had before (maximised below the frame's caption).
  const TyGrab Back = SizedGrab(W, Before.Width, Before.Height);
  Keep(Back, "fullscreen-off");
  EXPECT_EQ(Back.Width, Before.Width);
  EXPECT_EQ(Back.Height, Before.Height);
  EXPECT_TRUE(TypeAndSave(W, "c")) << "the window took no keys after full screen";
  EXPECT_NE(ReadFile(File).find("abc"), std::string::npos) << ReadFile(File);

  Screen->SendDeleteWindow(W);
  EXPECT_EQ(WaitChild(60s), std::optional<int>(0));
}

}  // namespace
