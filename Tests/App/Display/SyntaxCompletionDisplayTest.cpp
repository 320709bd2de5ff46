// Typing aids of other languages as a user sees them: in a JavaScript file
// a typed quote gets its partner at once and "ca" with Ctrl+Space opens the
// keyword list below the caret, whose chosen row replaces the word; in a
// JSON file the same keys insert only what was typed. The text is read
// back from the file the program saves (Ctrl+S); the list from the
// server's pixels.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>

#include "App/Display/ProgramFixture.h"

namespace {

using namespace TavrixDisplay;

// The box around the pixels that differ between two grabs in rows
// [Top, Bottom]; Count 0 when none differ.
struct TySyntaxDiff {
  int X0 = 1 << 30, Y0 = 1 << 30, X1 = -1, Y1 = -1, Count = 0;
};
TySyntaxDiff SyntaxDiff(const TyGrab& A, const TyGrab& B, int Top, int Bottom = 1 << 30) {
  TySyntaxDiff D;
  for (int Y = std::max(0, Top); Y < std::min({A.Height, B.Height, Bottom + 1}); ++Y)
    for (int X = 0; X < std::min(A.Width, B.Width); ++X)
      if (A.At(X, Y) != B.At(X, Y)) {
        D.X0 = std::min(D.X0, X), D.Y0 = std::min(D.Y0, Y);
        D.X1 = std::max(D.X1, X), D.Y1 = std::max(D.Y1, Y);
        ++D.Count;
      }
  return D;
}

class SyntaxCompletionDisplay : public TyProgramFixture {
 protected:
  // Starts the program on Text as Name and focuses its window.
  void OpenSource(const std::string& Name, const std::string& Text) {
    File = WriteDocument(Name, Text);
    Start(File);
    W = DocumentWindow(File);
    ASSERT_NE(W, 0u) << "the document window did not appear";
    SteadyGrab(W);
    Focus(W);
    SteadyGrab(W);
  }
  // Saves with Ctrl+S and answers the file's bytes once they are Want (or
  // what it holds when the time is up).
  std::string SaveAndRead(const std::string& Want) {
    Xdotool({"key", "ctrl+s"});
    std::string Saved;
    for (int I = 0; I < 100 && Saved != Want; ++I) {
      std::this_thread::sleep_for(100ms);
      Saved = ReadFile(File);
    }
    return Saved;
  }
  // The whole screen once two grabs in a row agree.
  TyGrab SyntaxSteadyScreen() {
    TyGrab Last = Screen->Grab(Screen->Root());
    for (int I = 0; I < 50; ++I) {
      std::this_thread::sleep_for(100ms);
      TyGrab Next = Screen->Grab(Screen->Root());
      if (Next == Last) break;
      Last = std::move(Next);
    }
    return Last;
  }
  void Close() {
    Screen->SendDeleteWindow(W);
    const auto Status = WaitChild(60s);
    ASSERT_TRUE(Status.has_value()) << "the program did not end";
  }

  std::filesystem::path File;
  xcb_window_t W = 0;
};

TEST_F(SyntaxCompletionDisplay, JavaScriptClosesQuotesAndListsKeywords) {
  ASSERT_NO_FATAL_FAILURE(OpenSource("code.js", "var x = 1;\n"));
  // A quote at the start of the second line: its partner follows at once,
  // the caret between them, so "a" lands inside.
  Xdotool({"key", "--delay", "40", "ctrl+End", "quotedbl", "a"});
  Keep(SyntaxSteadyScreen(), "syntax-js-quote");
  EXPECT_EQ(SaveAndRead("var x = 1;\n\"a\""), "var x = 1;\n\"a\"") << "the quote got no partner";

  // Past the closing quote, "; ca" and Ctrl+Space: the keyword list opens
  // below the caret's line with two rows.
  Xdotool({"key", "--delay", "40", "End", "semicolon", "space", "c", "a"});
  const TyGrab Typed = SyntaxSteadyScreen();
  Xdotool({"key", "ctrl+space"});
  const TyGrab Listed = SyntaxSteadyScreen();
  Keep(Listed, "syntax-js-keywords");
  const TySyntaxDiff D = SyntaxDiff(Typed, Listed, 0);
  ASSERT_GT(D.Count, 800) << "no keyword list appeared";
  EXPECT_GT(D.X1 - D.X0, 40) << "the list is too narrow for a keyword";
  const int Rows = D.Y1 - D.Y0;
  EXPECT_GT(Rows, 20) << "the list is not two rows high";
  EXPECT_LT(Rows, 120) << "the list holds more than \"case\" and \"catch\"";

  // Down and Enter choose "catch", written over "ca"; the list closes.
  Xdotool({"key", "--delay", "40", "Down", "Return"});
  const TyGrab Chosen = SyntaxSteadyScreen();
  Keep(Chosen, "syntax-js-chosen");
  // Only where the list was: the status bar below shows the caret's new column.
  EXPECT_LT(SyntaxDiff(Typed, Chosen, D.Y0 + 25, D.Y1).Count, 50) << "the list stayed open";
  EXPECT_EQ(SaveAndRead("var x = 1;\n\"a\"; catch"), "var x = 1;\n\"a\"; catch");
  Close();
}

TEST_F(SyntaxCompletionDisplay, JSONInsertsOnlyWhatWasTyped) {
  ASSERT_NO_FATAL_FAILURE(OpenSource("data.json", "{\"a\": 1}\n"));
  Xdotool(
      {"key", "--delay", "40", "ctrl+End", "quotedbl", "bracketleft", "braceleft", "greater", "slash", "Return", "x"});
  Keep(SyntaxSteadyScreen(), "syntax-json-typed");
  const std::string Want = "{\"a\": 1}\n\"[{>/\nx";
  EXPECT_EQ(SaveAndRead(Want), Want);
  Close();
}

}  // namespace
