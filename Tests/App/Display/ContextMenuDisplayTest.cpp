// The editor's context menu in the running program (the runner's Xvfb and
// window manager, ProgramDisplayTest.cpp): a right click in the text pops
// up a menu window of two items at the pointer, and its second item selects
// the whole text and closes the menu. Without Xvfb, xdotool or the program
// the tests skip.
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
  void MoveTo(xcb_window_t W, int X, int Y) {
    Xdotool({"mousemove", "--window", std::to_string(W), std::to_string(X), std::to_string(Y)});
  }
  // Pixels of the grab that are not the text background.
  static size_t Ink(const TyGrab& G) {
    size_t N = 0;
    for (uint32_t P : G.Pixels) N += (P & 0xFFFFFF) != TextBackground;
    return N;
  }
};

TEST_F(ContextMenuDisplay, ARightClickPopsUpCopyAndSelectAll) {
  std::string Text = "<root>\n";
  for (int I = 1; I <= 8; ++I) Text += "  <item n=\"" + std::to_string(I) + "\">some text</item>\n";
  const std::filesystem::path File = WriteDocument("menu.xml", Text + "</root>\n");
  Start(File);
  const xcb_window_t W = DocumentWindow(File);
  ASSERT_NE(W, 0u) << "the document window did not appear";
  const TyGrab Plain = SteadyGrab(W);
  Focus(W);
  const auto Window = Screen->Geometry(W);
  // The editor lies below the main window's menu bar, toolbar and tabs.
  const int Y = EditorTop(Plain) + 60;
  ASSERT_GT(Y, 60) << "no tab strip above the editor";

  // Right click: a new top-level window at the pointer.
  const auto Before = Shown();
  MoveTo(W, 260, Y);
  Xdotool({"click", "3"});
  const xcb_window_t Menu = NewWindow(Before, 10s);
  ASSERT_NE(Menu, 0u) << "no menu came up";
  const auto R = Screen->Geometry(Menu);
  EXPECT_NEAR(R.X, Window.X + 260, 4);
  EXPECT_NEAR(R.Y, Window.Y + Y, 4);
  // Two items: taller than one row, not as tall as five.
  EXPECT_GT(R.Height, 30);
  EXPECT_LT(R.Height, 120);
  std::this_thread::sleep_for(300ms);
  Keep(Screen->Grab(Screen->Root()), "context-menu");
  // Escape closes it and runs nothing; a second right click opens it again.
  Xdotool({"key", "Escape"});
  WaitGone(Menu, 5s);
  const auto Escaped = Shown();
  EXPECT_TRUE(std::find(Escaped.begin(), Escaped.end(), Menu) == Escaped.end()) << "Escape left the menu open";
  const auto Again = Shown();
  MoveTo(W, 260, Y);
  Xdotool({"click", "3"});
  const xcb_window_t Reopened = NewWindow(Again, 10s);
  ASSERT_NE(Reopened, 0u) << "no menu came up the second time";
  const auto R2 = Screen->Geometry(Reopened);
  EXPECT_NEAR(R2.Y, R.Y, 4);

  // The second item selects the whole text: the selection colours every
  // row, and the menu goes.
  Xdotool({"mousemove", std::to_string(R2.X + R2.Width / 2), std::to_string(R2.Y + R2.Height * 3 / 4)});
  Xdotool({"click", "1"});
  WaitGone(Reopened, 5s);
  const auto After = Shown();
  EXPECT_TRUE(std::find(After.begin(), After.end(), Reopened) == After.end()) << "the menu stayed after its item ran";
  MoveTo(W, 300, 250);
  const TyGrab Selected = GrabUntil(W, 5s, [&](const TyGrab& G) { return Ink(G) > Ink(Plain) + 2000; });
  Keep(Selected, "context-menu-select-all");
  EXPECT_GT(Ink(Selected), Ink(Plain) + 2000) << "Select All did not select the text";
}

}  // namespace
