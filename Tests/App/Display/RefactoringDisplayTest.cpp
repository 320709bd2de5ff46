// The refactoring commands in the running program, each run from its menu
// (Alt and the menu's letter, the item's letter) on the document of the
// editor-group form: Rename All Elements typed and confirmed renames the
// elements on disk after a save and reports the count in its box, whose
// text is selected and copied from the screen and read back from the X
// clipboard; Surround with Element Tags wraps the selected element; Format
// says why it cannot format a document that is not well-formed, and the
// second time that an already formatted one needed nothing. Without Xvfb,
// xdotool or the program the tests skip.
//
// TAVRIX_APP_SCREENSHOTS=<folder> keeps the grabs (PPM).
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "App/Display/ProgramFixture.h"

namespace {

using namespace TavrixDisplay;

class RefactoringDisplay : public TyProgramFixture {
 protected:
  xcb_window_t Titled(const std::string& Title) {
    return Screen->WaitWindow([&](const std::string& T) { return T == Title; }, 30s, [this] { return ChildEnded(); });
  }
  void Key(const std::string& K) { Xdotool({"key", "--delay", "80", K}); }
  void Type(const std::string& Text) { Xdotool({"type", "--delay", "40", Text}); }
  void KeepSteady(xcb_window_t W, const std::string& Name) {
    TyGrab Last = Screen->Grab(W);
    for (int I = 0; I < 30; ++I) {
      std::this_thread::sleep_for(100ms);
      TyGrab Next = Screen->Grab(W);
      if (Next == Last) break;
      Last = std::move(Next);
    }
    Keep(Last, Name);
  }
  // The program started on File: its window once painted (0: none).
  xcb_window_t StartOn(const std::filesystem::path& File) {
    Start(File);
    const xcb_window_t W = DocumentWindow(File);
    if (W != 0) SteadyGrab(W);
    return W;
  }
  // Runs the menu item of the key Item in the menu of the key Menu
  // (Alt+letter) and waits for the menu to close.
  void AskToRun(xcb_window_t Document, const std::string& Menu, const std::string& Item) {
    MenuKeys(Document, Menu, {Item});
    const auto End = TyClock::now() + 5s;
    while (!Screen->Popups().empty() && TyClock::now() < End) std::this_thread::sleep_for(20ms);
  }
  // Runs the menu item; the window titled DialogTitle it opens, focused.
  xcb_window_t RunCommand(xcb_window_t Document, const std::string& Menu, const std::string& Item,
                          const std::string& DialogTitle) {
    AskToRun(Document, Menu, Item);
    const xcb_window_t Dialog = Titled(DialogTitle);
    if (Dialog != 0) {
      Xdotool({"windowfocus", "--sync", std::to_string(Dialog)});
      std::this_thread::sleep_for(400ms);
    }
    return Dialog;
  }
  // The message box's text as the screen shows it: the text clicked,
  // selected whole and copied, then read from the clipboard. The text
  // keeps the focus (and takes Return).
  std::string BoxText(xcb_window_t B) {
    const auto R = Screen->Geometry(B);
    Xdotool({"mousemove", "--window", std::to_string(B), std::to_string(R.Width / 2), "30"});
    Xdotool({"click", "1"});
    Key("ctrl+a");
    Key("ctrl+c");
    std::this_thread::sleep_for(300ms);
    return ClipboardText(Server().Display());
  }
  void SaveAndQuit(xcb_window_t Document) {
    Focus(Document);
    Key("ctrl+s");
    std::this_thread::sleep_for(800ms);
    Screen->SendDeleteWindow(Document);
    const auto Status = WaitChild(60s);
    ASSERT_TRUE(Status.has_value()) << "the program did not end";
    EXPECT_EQ(*Status, 0);
  }
};

TEST_F(RefactoringDisplay, RenameAllElementsTypedAndConfirmedReportsTheCount) {
  const std::filesystem::path File = WriteDocument("rename.xml", "<r><a/><a>x</a><b/><a/></r>\n");
  const xcb_window_t W = StartOn(File);
  ASSERT_NE(W, 0u);
  const xcb_window_t D = RunCommand(W, "alt+r", "r", "Rename All Elements");
  ASSERT_NE(D, 0u) << "no rename dialog";
  Type("a");
  Key("Tab");
  Type("item");
  KeepSteady(D, "rename-elements-dialog");
  Key("Return");
  WaitGone(D, 5s);
  const xcb_window_t B = Box();
  ASSERT_NE(B, 0u) << "no report";
  KeepSteady(B, "rename-elements-report");
  EXPECT_NE(BoxText(B).find("3 elements were renamed."), std::string::npos);
  // The text keeps the keys once clicked: Escape answers the box (OK).
  Key("Escape");
  WaitGone(B, 5s);
  KeepSteady(W, "rename-elements-after");
  SaveAndQuit(W);
  EXPECT_EQ(ReadFile(File), "<r><item/><item>x</item><b/><item/></r>\n");
}

// A rename over several lines is one undo step: after two renames one
// Ctrl+Z takes back the whole second one and nothing of the first.
TEST_F(RefactoringDisplay, RenameAllElementsOverLinesIsOneUndoStep) {
  const std::filesystem::path File = WriteDocument("rename-undo.xml", "<r>\n<a/><b/>\n<a>x</a>\n<b>y</b>\n</r>\n");
  const xcb_window_t W = StartOn(File);
  ASSERT_NE(W, 0u);
  for (const auto& [Old, New] : {std::pair<std::string, std::string>{"a", "item"}, {"b", "c"}}) {
    const xcb_window_t D = RunCommand(W, "alt+r", "r", "Rename All Elements");
    ASSERT_NE(D, 0u) << "no rename dialog";
    Type(Old);
    Key("Tab");
    Type(New);
    Key("Return");
    WaitGone(D, 5s);
    const xcb_window_t B = Box();
    ASSERT_NE(B, 0u) << "no report";
    Key("Escape");
    WaitGone(B, 5s);
  }
  KeepSteady(W, "rename-twice");
  Focus(W);
  Key("ctrl+z");
  KeepSteady(W, "rename-twice-one-undo");
  SaveAndQuit(W);
  EXPECT_EQ(ReadFile(File), "<r>\n<item/><b/>\n<item>x</item>\n<b>y</b>\n</r>\n");
}

TEST_F(RefactoringDisplay, SurroundWithElementTagsWrapsTheSelection) {
  const std::filesystem::path File = WriteDocument("surround.xml", "<r><a/></r>\n");
  const xcb_window_t W = StartOn(File);
  ASSERT_NE(W, 0u);
  // "<a/>" selected: home, three steps right, four more with Shift.
  Focus(W);
  Key("ctrl+Home");
  Xdotool({"key", "--delay", "80", "Right", "Right", "Right"});
  Xdotool({"key", "--delay", "80", "shift+Right", "shift+Right", "shift+Right", "shift+Right"});
  const xcb_window_t D = RunCommand(W, "alt+r", "s", "Surround with Element Tags");
  ASSERT_NE(D, 0u) << "no surround dialog";
  Type("wrap");
  KeepSteady(D, "surround-dialog");
  Key("Return");
  WaitGone(D, 5s);
  KeepSteady(W, "surround-after");
  SaveAndQuit(W);
  EXPECT_EQ(ReadFile(File), "<r><wrap><a/></wrap></r>\n");
}

TEST_F(RefactoringDisplay, FormattingANotWellFormedDocumentSaysWhyAndChangesNothing) {
  const std::filesystem::path Broken = WriteDocument("broken.xml", "<r><a></r>\n");
  const xcb_window_t W = StartOn(Broken);
  ASSERT_NE(W, 0u);
  AskToRun(W, "alt+x", "f");
  const xcb_window_t B = Box();
  ASSERT_NE(B, 0u) << "no error box";
  KeepSteady(B, "format-not-well-formed");
  EXPECT_NE(BoxText(B).find("not well-formed"), std::string::npos);
  Key("Escape");
  WaitGone(B, 5s);
  // The well-formedness check follows; whatever it shows is answered.
  std::this_thread::sleep_for(1s);
  for (int I = 0; I < 3; ++I) {
    const auto Boxes = Screen->Windows([](const std::string& T) { return T == " Tavrix" || T == "Tavrix"; });
    if (Boxes.empty()) break;
    KeepSteady(Boxes.front(), "format-check-result");
    Focus(Boxes.front());
    Key("Return");
    WaitGone(Boxes.front(), 5s);
  }
  // Nothing changed: closing asks nothing.
  Screen->SendDeleteWindow(W);
  const auto Status = WaitChild(60s);
  ASSERT_TRUE(Status.has_value()) << "the program did not end";
  EXPECT_EQ(ReadFile(Broken), "<r><a></r>\n");
}

TEST_F(RefactoringDisplay, FormattingTwiceSaysTheSecondTimeThatNothingChanged) {
  const std::filesystem::path File = WriteDocument("format.xml", "<r><a><b/></a></r>\n");
  const xcb_window_t W = StartOn(File);
  ASSERT_NE(W, 0u);
  // The first run formats without a word.
  AskToRun(W, "alt+x", "f");
  std::this_thread::sleep_for(1500ms);
  EXPECT_TRUE(Screen->Windows([](const std::string& T) { return T == " Tavrix" || T == "Tavrix"; }).empty());
  KeepSteady(W, "format-first");
  AskToRun(W, "alt+x", "f");
  const xcb_window_t B = Box();
  ASSERT_NE(B, 0u) << "no note";
  KeepSteady(B, "format-already-formatted");
  EXPECT_NE(BoxText(B).find("The document was already formatted, nothing was changed."), std::string::npos);
  // The text keeps the keys once clicked: Escape answers the box (OK).
  Key("Escape");
  WaitGone(B, 5s);
  SaveAndQuit(W);
  EXPECT_NE(ReadFile(File), "<r><a><b/></a></r>\n");
}

// Format, then Undo and Redo from their keys, each saved: the undo brings
// back the text as it was in one step, the redo the formatted text exactly.
TEST_F(RefactoringDisplay, FormattingUndoesInOneStepAndRedoes) {
  const std::string Original = "<r><a><b/></a><c>text</c></r>\n";
  const std::filesystem::path File = WriteDocument("undo.xml", Original);
  const xcb_window_t W = StartOn(File);
  ASSERT_NE(W, 0u);
  // Saves and waits until the file reads Expected (or any other text than
  // Original when Expected is empty); answers the file's text.
  auto SaveUntil = [&](const std::string& Expected) {
    Focus(W);
    Key("ctrl+s");
    const auto End = TyClock::now() + 20s;
    std::string Text = ReadFile(File);
    while (TyClock::now() < End && (Expected.empty() ? Text == Original : Text != Expected)) {
      std::this_thread::sleep_for(50ms);
      Text = ReadFile(File);
    }
    return Text;
  };
  const TyGrab Before = Screen->Grab(W);
  AskToRun(W, "alt+x", "f");
  GrabUntil(W, 20s, [&](const TyGrab& G) { return !(G == Before); });
  const std::string Formatted = SaveUntil("");
  ASSERT_NE(Formatted, Original) << "Format changed nothing or the document was not saved";
  KeepSteady(W, "format-undo-formatted");
  EXPECT_NE(Formatted.find('\n'), Formatted.size() - 1) << "the formatted text has more than one line";
  const TyGrab AfterFormat = Screen->Grab(W);
  Focus(W);
  Key("ctrl+z");
  Keep(GrabUntil(W, 20s, [&](const TyGrab& G) { return !(G == AfterFormat); }), "format-undo-undone");
  EXPECT_EQ(SaveUntil(Original), Original) << "one undo brings the text back";
  const TyGrab AfterUndo = Screen->Grab(W);
  Focus(W);
  Key("ctrl+y");
  Keep(GrabUntil(W, 20s, [&](const TyGrab& G) { return !(G == AfterUndo); }), "format-undo-redone");
  EXPECT_EQ(SaveUntil(Formatted), Formatted) << "the redo brings the formatted text back";
  SaveAndQuit(W);
  EXPECT_EQ(ReadFile(File), Formatted);
}

// The process's peak resident memory in bytes (0 when it cannot be read).
size_t PeakMemory(pid_t Pid) {
  const std::string Status = ReadFile("/proc/" + std::to_string(Pid) + "/status");
  const size_t At = Status.find("VmHWM:");
  return At == std::string::npos ? 0 : std::stoull(Status.substr(At + 6)) * 1024;
}

// JSON nested 10,000 and 100,000 levels (20 and 200 KB), shown with the
// Outline and formatted: the format is refused with the reason, the text
// stays, the program's peak memory grows by less than 64 MB, and it goes on
// answering (the box, then closing without a question).
TEST_F(RefactoringDisplay, DeeplyNestedJSONIsRefusedWithinBoundedMemory) {
  for (const size_t Depth : {size_t(10000), size_t(100000)}) {
    const std::string Text = std::string(Depth, '[') + std::string(Depth, ']') + "\n";
    const std::filesystem::path File = WriteDocument("deep" + std::to_string(Depth) + ".json", Text);
    // Each run starts from the editor's layout (the last one left the
    // Outline shown).
    Ended.reset();
    WriteEditorLayout();
    const xcb_window_t W = StartOn(File);
    ASSERT_NE(W, 0u);
    const size_t Before = PeakMemory(Child);
    AskToRun(W, "alt+j", "f");
    const xcb_window_t B = Box();
    ASSERT_NE(B, 0u) << Depth << ": no box";
    KeepSteady(B, "json-deep-" + std::to_string(Depth));
    EXPECT_NE(BoxText(B).find("nested more than 256 levels deep"), std::string::npos) << Depth;
    Key("Escape");
    WaitGone(B, 5s);
    // Whatever the check that follows shows is answered.
    std::this_thread::sleep_for(1s);
    for (int I = 0; I < 3; ++I) {
      const auto Boxes = Screen->Windows([](const std::string& T) { return T == " Tavrix" || T == "Tavrix"; });
      if (Boxes.empty()) break;
      KeepSteady(Boxes.front(), "json-deep-check-" + std::to_string(Depth));
      Focus(Boxes.front());
      Key("Return");
      WaitGone(Boxes.front(), 5s);
    }
    // The Outline of the document: the tree is refused at its depth bound.
    Focus(W);
    Key("ctrl+alt+o");
    const xcb_window_t Outline = WindowWith("Outline", 20s);
    EXPECT_NE(Outline, 0u) << Depth << ": no Outline window";
    if (Outline != 0) KeepSteady(Outline, "json-deep-outline-" + std::to_string(Depth));
    const size_t After = PeakMemory(Child);
    EXPECT_LT(After - Before, size_t(64) << 20) << Depth << ": peak " << After << " from " << Before;
    KeepSteady(W, "json-deep-after-" + std::to_string(Depth));
    Screen->SendDeleteWindow(W);
    const auto Status = WaitChild(60s);
    ASSERT_TRUE(Status.has_value()) << Depth << ": the program did not end";
    EXPECT_EQ(ReadFile(File), Text);
  }
}

}  // namespace
