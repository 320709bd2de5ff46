// The program's files as tabs of the main window's editor group, on the
// runner's X server and window manager
// (ProgramDisplayTest.cpp starts both): a file that cannot be opened warns
// while the others open as tabs, and a Cancel at the closing question keeps
// the program and the modified text; a file changed on disk is reloaded
// when its tab is shown again, and a modified one asks first; a right click
// on a tab opens the tabs' menu, whose items act on that tab's document.
//
// TAVRIX_APP_SCREENSHOTS=<folder> keeps the grabs (PPM) for a human to
// look at.
#include <gtest/gtest.h>

#include <algorithm>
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

class EditorGroupDisplay : public TyProgramFixture {
 protected:
  // The file's bytes once they differ from Before (or Before after 10 s).
  std::string WaitFileChange(const fs::path& File, const std::string& Before) {
    for (int I = 0; I < 200; ++I) {
      const std::string Now = ReadFile(File);
      if (Now != Before) return Now;
      std::this_thread::sleep_for(50ms);
    }
    return Before;
  }
  // The grab of the box on the screen, kept as Shot, then answered with Key.
  void KeepAndAnswerBox(const std::string& Key, const std::string& Shot) {
    const xcb_window_t B = Box();
    ASSERT_NE(B, 0u) << "no message box appeared";
    Keep(SteadyGrab(B), Shot);
    Focus(B);
    Xdotool({"key", Key});
    WaitGone(B, 5s);
  }
};

// a.xml and b.xml open as the two tabs of one form, the missing file in
// between warns; Ctrl+Tab goes from the active b.xml to a.xml and back.
TEST_F(EditorGroupDisplay, TwoTabsOpenAndTheMissingFileWarns) {
  const fs::path A = WriteDocument("a.xml", "<a>first</a>\n");
  const fs::path B = WriteDocument("b.xml", "<b>second</b>\n");
  StartWith({A.string(), (Root / "docs" / "gone.xml").string(), B.string()});
  KeepAndAnswerBox("Return", "group-missing-warning");
  const xcb_window_t Form = WindowWith("b.xml");
  ASSERT_NE(Form, 0u) << "no form titled with the last file";
  Keep(SteadyGrab(Form), "group-two-tabs");
  Focus(Form);
  Xdotool({"key", "ctrl+Tab"});
  EXPECT_NE(WindowWith("a.xml", 20s), 0u) << "Ctrl+Tab did not reach the first tab";
  Xdotool({"key", "ctrl+Tab"});
  EXPECT_NE(WindowWith("b.xml", 20s), 0u) << "a third tab follows the first";
  EXPECT_TRUE(Screen->Windows([](const std::string& T) { return T.find("gone.xml") != std::string::npos; }).empty());
  Screen->SendDeleteWindow(Form);
  EXPECT_EQ(WaitChild(60s), std::optional<int>(0));
}

// A right click on the first of three tabs makes its document the active
// one and opens the tabs' menu (thirteen rows with separators) at the
// pointer; its "Close Others" then leaves that document alone in the group.
TEST_F(EditorGroupDisplay, ARightClickOnATabOpensTheTabsMenuActingOnThatDocument) {
  const fs::path A = WriteDocument("a.xml", "<a>first</a>\n");
  const fs::path B = WriteDocument("b.xml", "<b>second</b>\n");
  const fs::path C = WriteDocument("c.xml", "<c>third</c>\n");
  StartWith({A.string(), B.string(), C.string()});
  const xcb_window_t Form = WindowWith("c.xml");
  ASSERT_NE(Form, 0u) << "no form titled with the last file";
  // The tab strip: the first band of rows holding the active tab's orange.
  const TyGrab Plain = SteadyGrab(Form);
  int TabTop = -1, TabBottom = -1;
  for (int Y = 0; Y < Plain.Height / 2 && (TabBottom < 0 || TabBottom == Y - 1); ++Y) {
    int Orange = 0;
    for (int X = 0; X < Plain.Width; ++X) {
      const uint32_t P = Plain.At(X, Y);
      Orange += ((P >> 16) & 0xFF) > 200 && ((P >> 8) & 0xFF) > 100 && ((P >> 8) & 0xFF) < 190 && (P & 0xFF) < 90;
    }
    if (Orange < 30 || Orange > Plain.Width * 3 / 4) continue;
    if (TabTop < 0) TabTop = Y;
    TabBottom = Y;
  }
  ASSERT_GT(TabTop, 20) << "no tab strip";
  const int TabY = (TabTop + TabBottom) / 2;
  const auto Shown = [this] { return Screen->Windows([](const std::string&) { return true; }); };
  const std::vector<xcb_window_t> Before = Shown();
  // The first tab, the strip's left end.
  Xdotool({"mousemove", "--window", std::to_string(Form), "30", std::to_string(TabY)});
  Xdotool({"click", "3"});
  // The menu: the tallest window that came up (a tab's hint may come too).
  xcb_window_t Menu = 0;
  for (const auto End = TyClock::now() + 10s; Menu == 0 && TyClock::now() < End;) {
    for (xcb_window_t W : Shown())
      if (std::find(Before.begin(), Before.end(), W) == Before.end() && Screen->Geometry(W).Height > 120) Menu = W;
    if (Menu == 0) std::this_thread::sleep_for(50ms);
  }
  ASSERT_NE(Menu, 0u) << "no tabs' menu came up";
  EXPECT_NE(WindowWith("a.xml", 10s), 0u) << "the right click did not make the first tab's document active";
  std::this_thread::sleep_for(300ms);
  Keep(Screen->Grab(Screen->Root()), "group-tabs-menu");
  // "Close Ot&hers".
  Xdotool({"key", "h"});
  WaitGone(Menu, 5s);
  // One document is left: Ctrl+Tab finds no other.
  Focus(Form);
  Xdotool({"key", "ctrl+Tab"});
  std::this_thread::sleep_for(1s);
  Keep(SteadyGrab(Form), "group-tabs-menu-closed-others");
  const std::string Title = Screen->Title(Form);
  EXPECT_NE(Title.find("a.xml"), std::string::npos) << Title;
  EXPECT_TRUE(Screen
                  ->Windows([](const std::string& T) {
                    return T.find("b.xml") != std::string::npos || T.find("c.xml") != std::string::npos;
                  })
                  .empty())
      << "another document is still in the group";
  Screen->SendDeleteWindow(Form);
  EXPECT_EQ(WaitChild(60s), std::optional<int>(0));
}

// A modified document: Cancel at the question keeps the form, the program
// and the text (nothing written); No then closes without saving.
TEST_F(EditorGroupDisplay, CancelOnClosingKeepsTheModifiedDocument) {
  const fs::path A = WriteDocument("a.xml", "<a>first</a>\n");
  StartWith({A.string()});
  const xcb_window_t Form = WindowWith("a.xml");
  ASSERT_NE(Form, 0u);
  SteadyGrab(Form);
  Focus(Form);
  Xdotool({"key", "--delay", "40", "ctrl+Home", "x"});
  Keep(SteadyGrab(Form), "group-modified");
  Screen->SendDeleteWindow(Form);
  KeepAndAnswerBox("Escape", "group-close-question");
  EXPECT_FALSE(WaitChild(2s).has_value()) << "the program ended on Cancel";
  EXPECT_FALSE(Screen->Windows([](const std::string& T) { return T.find("a.xml") != std::string::npos; }).empty())
      << "the form went on Cancel";
  EXPECT_EQ(ReadFile(A), "<a>first</a>\n");
  Keep(SteadyGrab(Form), "group-after-cancel");
  Screen->SendDeleteWindow(Form);
  KeepAndAnswerBox("alt+n", "group-close-question-again");
  EXPECT_EQ(WaitChild(60s), std::optional<int>(0));
  EXPECT_EQ(ReadFile(A), "<a>first</a>\n");
}

// A file changed on disk while its tab is hidden: shown again, the
// unmodified a.xml reloads without a question (its saved text is the new
// one); the modified b.xml asks, and No keeps the typed text (saved over
// the change afterwards).
TEST_F(EditorGroupDisplay, AFileChangedOnDiskReloadsWhenItsTabIsShownAndAModifiedOneAsks) {
  const fs::path A = WriteDocument("a.xml", "<a>first</a>\n");
  const fs::path B = WriteDocument("b.xml", "<b>second</b>\n");
  StartWith({A.string(), B.string()});
  const xcb_window_t Form = WindowWith("b.xml");
  ASSERT_NE(Form, 0u);
  SteadyGrab(Form);
  Focus(Form);
  // The disk's clock ticks in whole seconds on some file systems.
  std::this_thread::sleep_for(1100ms);
  WriteDocument("a.xml", "<a>changed</a>\n");
  Xdotool({"key", "ctrl+Tab"});
  const xcb_window_t Reloaded = WindowWith("a.xml", 20s);
  Keep(Screen->Grab(Screen->Root()), "group-reloaded");
  ASSERT_NE(Reloaded, 0u);
  std::this_thread::sleep_for(500ms);
  EXPECT_TRUE(Screen->Windows([](const std::string& T) { return T == " Tavrix" || T == "Tavrix"; }).empty())
      << "the unmodified document asked before its reload";
  Xdotool({"key", "--delay", "40", "ctrl+End", "z", "ctrl+s"});
  EXPECT_EQ(WaitFileChange(A, "<a>changed</a>\n"), "<a>changed</a>\nz") << "a.xml was not reloaded";

  Xdotool({"key", "ctrl+Tab"});
  ASSERT_NE(WindowWith("b.xml", 20s), 0u);
  Xdotool({"key", "--delay", "40", "ctrl+Home", "y"});
  Xdotool({"key", "ctrl+Tab"});
  ASSERT_NE(WindowWith("a.xml", 20s), 0u);
  std::this_thread::sleep_for(1100ms);
  WriteDocument("b.xml", "<b>on disk</b>\n");
  Xdotool({"key", "ctrl+Tab"});
  KeepAndAnswerBox("alt+n", "group-reload-question");
  ASSERT_NE(WindowWith("b.xml", 20s), 0u);
  EXPECT_EQ(ReadFile(B), "<b>on disk</b>\n");
  // A key sent the moment the box has gone can reach the program before
  // its form has the keyboard focus back: the save is asked again until the
  // file changes.
  std::string Saved = "<b>on disk</b>\n";
  for (int Try = 0; Try < 3 && Saved == "<b>on disk</b>\n"; ++Try) {
    Focus(Form);
    Xdotool({"key", "ctrl+s"});
    Saved = WaitFileChange(B, "<b>on disk</b>\n");
  }
  EXPECT_EQ(Saved, "y<b>second</b>\n") << "No did not keep the typed text";
  Screen->SendDeleteWindow(Form);
  EXPECT_EQ(WaitChild(60s), std::optional<int>(0));
}

}  // namespace
