// Full screen in the running program, on the runner's X server and window
// manager (ProgramDisplayTest.cpp starts both). With the shipped layout
// (the Outline and XPath views docked beside the editor) and the views
// synchronising with an XML document (the validation answered, an XPath
// expression evaluated at every pass): F11 makes the main window frameless
// over the whole screen, F11 again gives the frame back, three times, and
// between and after the window still takes keys (text typed inside the
// root element and saved with Ctrl+S reaches the file). A floating tool
// window keeps belonging to the main window through F11.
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
  // Types Text in the document's text (at the end of its second line,
  // inside the root element: the document stays well-formed XML, which the
  // views and the validation take up) and saves; true once the file holds
  // it. A click in the document gives it the keys.
  bool TypeAndSave(xcb_window_t W, const std::string& Text) {
    Xdotool({"mousemove", "--window", std::to_string(W), "600", "300", "click", "1"});
    Xdotool({"key", "ctrl+Home", "Down", "End"});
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
  // The views synchronise with the document before F11: the background
  // validation has answered (the error bar's icon) and the XPath view
  // evaluates an expression, so every pass updates it.
  GrabUntil(W, 60s, [](const TyGrab& G) { return IconPixels(G, ValidIconColor) > 20; });
  Focus(W);
  ASSERT_TRUE(TypeAndSave(W, "a")) << "the window took no keys before F11";
  // The expression typed in the XPath view's box (below its tool bar in
  // the shipped layout).
  Xdotool({"mousemove", "--window", std::to_string(W), "115", "432", "click", "1"});
  Xdotool({"type", "--delay", "30", "//item"});
  // Its count ("1x") below the box once the evaluation has answered.
  auto Counted = [](const TyGrab& G) {
    int Ink = 0;
    for (int Y = 448; Y < 466 && Y < G.Height; ++Y)
      for (int X = 4; X < 30 && X < G.Width; ++X) Ink += (G.At(X, Y) & 0xFF) < 0x60;
    return Ink > 4;
  };
  ASSERT_TRUE(Counted(GrabUntil(W, 60s, Counted))) << "the XPath view did not evaluate the expression";
  const TyGrab Before = SteadyGrab(W);
  Keep(Before, "fullscreen-before");
  ASSERT_GT(IconPixels(Before, ValidIconColor), 20) << "the validation did not answer";

  const TyGrab Desk = Screen->Grab(Screen->Root());
  // Several times there and back, each time right after a change the views
  // and the validation take up.
  for (int Round = 0; Round < 3; ++Round) {
    SCOPED_TRACE("round " + std::to_string(Round));
    Xdotool({"key", "F11"});
    // Frameless over the whole screen.
    const TyGrab Full = SizedGrab(W, Desk.Width, Desk.Height);
    Keep(Full, "fullscreen-on-" + std::to_string(Round));
    ASSERT_EQ(Full.Width, Desk.Width);
    ASSERT_EQ(Full.Height, Desk.Height);
    ASSERT_TRUE(TypeAndSave(W, "b" + std::to_string(Round))) << "the window took no keys in full screen";

    Xdotool({"key", "F11"});
    // The size it had before (maximised below the frame's caption).
    const TyGrab Back = SizedGrab(W, Before.Width, Before.Height);
    Keep(Back, "fullscreen-off-" + std::to_string(Round));
    ASSERT_EQ(Back.Width, Before.Width);
    ASSERT_EQ(Back.Height, Before.Height);
    ASSERT_TRUE(TypeAndSave(W, "c" + std::to_string(Round))) << "the window took no keys after full screen";
  }
  EXPECT_NE(ReadFile(File).find("<item/>ab0c0b1c1b2c2\n"), std::string::npos) << ReadFile(File);
  // The views still follow the document: the validation answers for the
  // text typed last.
  EXPECT_GT(
      IconPixels(GrabUntil(W, 20s, [](const TyGrab& G) { return IconPixels(G, ValidIconColor) > 20; }), ValidIconColor),
      20)
      << "the validation no longer answers";

  Screen->SendDeleteWindow(W);
  EXPECT_EQ(WaitChild(60s), std::optional<int>(0));
}

// A floating Files window belongs to the main window (WM_TRANSIENT_FOR):
// F11 takes the main window off the screen and maps it again with the new
// frame, and the window manager, which forgot the link with the window,
// is told it again, there and back: the floater stays above the main window
// and below the program's dialogs (File > Open File...).
TEST_F(FullScreenDisplay, AFloaterBelongsToTheMainWindowAfterFullScreen) {
  File = WriteDocument("floater.xml", "<floater/>\n");
  Start(File);
  const xcb_window_t W = DocumentWindow(File);
  ASSERT_NE(W, 0u) << "no main window";
  SteadyGrab(W);
  Focus(W);
  Xdotool({"key", "ctrl+alt+f"});
  const xcb_window_t Files =
      Screen->WaitWindow([](const std::string& T) { return T == "Files"; }, 20s, [this] { return ChildEnded(); });
  ASSERT_NE(Files, 0u) << "Ctrl+Alt+F showed no floating Files window";
  SettledGrab(Files);
  ASSERT_EQ(Screen->TransientFor(Files), W) << "the floater does not belong to the main window";
  const TyGrab Desk = Screen->Grab(Screen->Root());
  xcb_window_t Main = W;
  for (const bool Full : {true, false}) {
    SCOPED_TRACE(Full ? "in full screen" : "after full screen");
    // A click in the document gives it the keys (the floater stands over
    // the window's upper left part).
    Xdotool({"mousemove", "--window", std::to_string(Main), "600", "400", "click", "1"});
    Xdotool({"key", "F11"});
    // The main window once its size says F11 has taken effect.
    const auto End = TyClock::now() + 20s;
    for (Main = 0; TyClock::now() < End && !ChildEnded(); std::this_thread::sleep_for(50ms)) {
      const auto Shown =
          Screen->Windows([](const std::string& T) { return T.find("floater.xml") != std::string::npos; });
      Main = Shown.empty() ? 0 : Shown.front();
      if (Main != 0 && (Screen->Geometry(Main).Height == Desk.Height) == Full) break;
    }
    ASSERT_NE(Main, 0u) << "the main window is gone";
    if (Full) {
      const TyGrab G = SizedGrab(Main, Desk.Width, Desk.Height);
      Keep(G, "fullscreen-floater-on");
      ASSERT_EQ(G.Width, Desk.Width) << "F11 made no full screen";
    }
    EXPECT_EQ(Screen->TransientFor(Files), Main) << "the floater lost its main window";
    // Above the main window already before any dialog restacks the group.
    bool Above = false;
    for (const auto Until = TyClock::now() + 5s; !(Above = Screen->StacksAbove(Files, Main)) && TyClock::now() < Until;)
      std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(Above) << "the floater went below the main window with F11";
    Xdotool({"mousemove", "--window", std::to_string(Main), "600", "400", "click", "1"});
    Xdotool({"key", "ctrl+o"});
    const xcb_window_t Open =
        Screen->WaitWindow([](const std::string& T) { return T == "Open File"; }, 20s, [this] { return ChildEnded(); });
    ASSERT_NE(Open, 0u) << "Ctrl+O opened no \"Open File\"";
    Keep(SettledGrab(Screen->Root()), Full ? "fullscreen-floater-dialog-on" : "fullscreen-floater-dialog-off");
    EXPECT_TRUE(Screen->StacksAbove(Open, Files)) << "the floater stands above the dialog";
    EXPECT_TRUE(Screen->StacksAbove(Files, Main)) << "the floater stands below the main window";
    Focus(Open);
    Xdotool({"key", "Escape"});
    WaitGone(Open, 5s);
  }
}

}  // namespace
