// The preferences of the application command object in the running program
// (the editor-group form): a dialog run from the Preferences menu by keys
// (Alt+N, D), a change confirmed and seen at once in the open document, and
// the choice in "Preferences.xml" after the program has ended.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "App/Display/ProgramFixture.h"

namespace {

using namespace TavrixDisplay;

class GroupPreferencesDisplay : public TyProgramFixture {
 protected:
  xcb_window_t Titled(const std::string& Title) {
    return Screen->WaitWindow([&](const std::string& T) { return T == Title; }, 30s, [this] { return ChildEnded(); });
  }
};

// Alt+N unticks "Show line numbers" in the editor preferences, Enter
// confirms: the page loses its numbers at once (the text begins further
// left), and the preferences file holds the choice once the program ended.
TEST_F(GroupPreferencesDisplay, EditorPreferencesConfirmedReachTheOpenPageAndTheFile) {
  std::string Text = "<root>\n";
  for (int I = 1; I <= 30; ++I) Text += "<item n=\"" + std::to_string(I) + "\">text</item>\n";
  const std::filesystem::path File = WriteDocument("group-prefs.xml", Text + "</root>\n");
  Start(File);
  const xcb_window_t W = DocumentWindow(File);
  ASSERT_NE(W, 0u);
  const TyGrab Before = SteadyGrab(W);
  Keep(Before, "group-editor-with-line-numbers");
  MenuKeys(W, "alt+n", {"d"});
  const xcb_window_t D = Titled("Editor Preferences");
  ASSERT_NE(D, 0u) << "the dialog did not open";
  Xdotool({"windowfocus", "--sync", std::to_string(D)});
  std::this_thread::sleep_for(300ms);
  Xdotool({"key", "alt+n"});
  std::this_thread::sleep_for(200ms);
  Keep(Screen->Grab(D), "group-editor-preferences");
  Xdotool({"key", "Return"});
  WaitGone(D, 5s);
  const TyGrab After = SteadyGrab(W);
  Keep(After, "group-editor-without-line-numbers");
  // The first column showing a tag's colour moves left without the numbers.
  auto FirstTagColumn = [](const TyGrab& G) {
    for (int X = 0; X < G.Width; ++X)
      for (int Y = 0; Y < G.Height; ++Y)
        if ((G.At(X, Y) & 0xFFFFFF) == 0x800000) return X;
    return G.Width;
  };
  EXPECT_LT(FirstTagColumn(After) + 5, FirstTagColumn(Before)) << "the line numbers are still shown";
  Screen->SendDeleteWindow(W);
  const auto Status = WaitChild(60s);
  ASSERT_TRUE(Status.has_value()) << "the program did not end";
  EXPECT_EQ(*Status, 0);
  const std::string Preferences = ReadFile(Root / "config" / "Tavrix 22" / "Settings" / "Preferences.xml");
  EXPECT_NE(Preferences.find("<line_numbers>false</line_numbers>"), std::string::npos) << Preferences;
  EXPECT_NE(Preferences.find("<hyperlink_detection>true</hyperlink_detection>"), std::string::npos);
}

}  // namespace
