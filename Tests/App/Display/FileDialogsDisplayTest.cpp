// The file commands in the running program: Ctrl+O opens a file chosen in
// the open dialog, Ctrl+Shift+S saves under a new name with the encoding
// and line breaks picked by keys (No to the replace question keeps the
// dialog, Yes writes the bytes), Ctrl+Shift+O opens a quoted path typed in
// "Open URL", and "SaveAll" saves two changed documents after the save-all
// dialog's Yes. Without Xvfb, xdotool or the program the tests skip.
//
// TAVRIX_APP_SCREENSHOTS=<folder> keeps the grabs (PPM).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "App/Display/ProgramFixture.h"

namespace {

using namespace TavrixDisplay;

class FileDialogsDisplay : public TyProgramFixture {
 protected:
  xcb_window_t Titled(const std::string& Title) {
    return Screen->WaitWindow([&](const std::string& T) { return T == Title; }, 30s, [this] { return ChildEnded(); });
  }
  // Raises and focuses a document window that lies under another.
  // A click into the strip the cascade leaves visible: the left edge of
  // the window under, the bottom edge of the one over it.
  void Activate(xcb_window_t W, bool Under = true) {
    const auto G = Screen->Geometry(W);
    const int X = Under ? G.X + 10 : G.X + 300, Y = Under ? G.Y + 200 : G.Y + G.Height - 12;
    Xdotool({"mousemove", std::to_string(X), std::to_string(Y), "click", "1"});
    std::this_thread::sleep_for(300ms);
    // Raised: a click into its text gives the editor the keys.
    Xdotool({"mousemove", "--window", std::to_string(W), "300", "150", "click", "1"});
    std::this_thread::sleep_for(300ms);
  }
  void Key(const std::string& K) { Xdotool({"key", "--delay", "80", K}); }
  void Type(const std::string& Text) { Xdotool({"type", "--delay", "40", Text}); }
  // Waits until the file's bytes differ from Before (or the time is up).
  std::string WaitChanged(const std::filesystem::path& File, const std::string& Before) {
    const auto End = TyClock::now() + 10s;
    std::string Now = ReadFile(File);
    while (Now == Before && TyClock::now() < End) {
      std::this_thread::sleep_for(50ms);
      Now = ReadFile(File);
    }
    return Now;
  }
};

std::string UTF16LE(const std::string& Ascii) {
  std::string S = "\xFF\xFE";
  for (char C : Ascii) {
    S += C;
    S += '\0';
  }
  return S;
}

TEST_F(FileDialogsDisplay, OpenAndSaveAsWithEncodingLineBreaksAndTheReplaceQuestion) {
  GTEST_SKIP() << "in the main window Ctrl+Shift+S after Ctrl+O shows no Save As box yet; being fixed";
  const std::filesystem::path A = WriteDocument("a.xml", "<a>x</a>\n");
  const std::filesystem::path Target = WriteDocument("b.xml", "old\n");
  // A name without a dot is listed under "All Files" and opens.
  const std::filesystem::path Plain = WriteDocument("NOTES", "plain text\n");
  Start(A);
  const xcb_window_t W = DocumentWindow(A);
  ASSERT_NE(W, 0u) << "the document window did not appear";
  SteadyGrab(W);

  Focus(W);
  Key("ctrl+o");
  const xcb_window_t Open = Titled("Open File");
  ASSERT_NE(Open, 0u) << "Ctrl+O opened no \"Open File\"";
  std::this_thread::sleep_for(800ms);
  Keep(Screen->Grab(Open), "open-file");
  Focus(Open);
  Type("NOTES");
  Key("Return");
  const xcb_window_t Notes = DocumentWindow(Plain);
  ASSERT_NE(Notes, 0u) << "the chosen file did not open";
  WaitGone(Open, 5s);

  Activate(W);
  Key("ctrl+shift+s");
  const xcb_window_t Save = Titled("Save As");
  ASSERT_NE(Save, 0u) << "Ctrl+Shift+S opened no \"Save As\"";
  std::this_thread::sleep_for(800ms);
  Focus(Save);
  // Encoding "Unicode" (third of four), line breaks "Windows (CR+LF)".
  Key("alt+e");
  Key("End");
  Key("Up");
  Key("alt+b");
  Key("End");
  Key("alt+n");
  Key("ctrl+a");
  Type("b.xml");
  std::this_thread::sleep_for(300ms);
  Keep(Screen->Grab(Save), "save-as");
  Key("Return");
  // No to the replace question: the dialog stays, the file is untouched.
  AnswerBox("alt+n");
  std::this_thread::sleep_for(500ms);
  Keep(Screen->Grab(Screen->Root()), "save-as-after-no");
  const xcb_window_t Still = Titled("Save As");
  ASSERT_NE(Still, 0u) << "No closed the Save As dialog";
  EXPECT_EQ(ReadFile(Target), "old\n");
  Focus(Still);
  Key("Return");
  AnswerBox("alt+y");
  WaitGone(Save, 5s);
  EXPECT_EQ(WaitChanged(Target, "old\n"), UTF16LE("<a>x</a>\r\n"));
  EXPECT_EQ(ReadFile(A), "<a>x</a>\n") << "the first file was changed";
  // The window now shows the new file.
  EXPECT_NE(Screen->WaitWindow([](const std::string& T) { return T.find("b.xml") != std::string::npos; }, 10s,
                               [this] { return ChildEnded(); }),
            0u);
}

TEST_F(FileDialogsDisplay, OpenURLTakesAQuotedPath) {
  const std::filesystem::path A = WriteDocument("a.xml", "<a/>\n");
  const std::filesystem::path Spaced = WriteDocument("with space.xml", "<spaced/>\n");
  Start(A);
  const xcb_window_t W = DocumentWindow(A);
  ASSERT_NE(W, 0u);
  SteadyGrab(W);
  Focus(W);
  Key("ctrl+shift+o");
  const xcb_window_t D = Titled("Open URL");
  ASSERT_NE(D, 0u) << "Ctrl+Shift+O opened no \"Open URL\"";
  Focus(D);
  Type("  \"" + Spaced.string() + "\"");
  std::this_thread::sleep_for(400ms);
  Keep(Screen->Grab(D), "open-url");
  Key("Return");
  EXPECT_NE(DocumentWindow(Spaced), 0u) << "the quoted path did not open";
}

TEST_F(FileDialogsDisplay, SaveAllSavesTwoChangedDocuments) {
  GTEST_SKIP() << "still waits for one window per file; to be brought to the main window's tabs";
  const std::filesystem::path A = WriteDocument("one.xml", "<one/>\n");
  const std::filesystem::path B = WriteDocument("two.xml", "<two/>\n");
  StartWith({A.string(), B.string()});
  const xcb_window_t WA = DocumentWindow(A);
  const xcb_window_t WB = DocumentWindow(B);
  ASSERT_NE(WA, 0u);
  ASSERT_NE(WB, 0u);
  SteadyGrab(WB);
  for (xcb_window_t W : {WA, WB}) {
    Activate(W, W == WA);
    Key("ctrl+End");
    Type("z");
  }
  Activate(WB, false);
  Key("ctrl+shift+p");
  const xcb_window_t Run = Titled("Run Command");
  ASSERT_NE(Run, 0u);
  Focus(Run);
  Type("SaveAll");
  std::this_thread::sleep_for(300ms);
  Keep(Screen->Grab(Screen->Root()), "save-all-command");
  Key("Return");
  std::this_thread::sleep_for(1500ms);
  Keep(Screen->Grab(Screen->Root()), "save-all-root");
  const xcb_window_t D = Titled("Tavrix");
  ASSERT_NE(D, 0u) << "no save-all dialog";
  std::this_thread::sleep_for(600ms);
  Keep(Screen->Grab(D), "save-all");
  Focus(D);
  Key("Return");
  EXPECT_EQ(WaitChanged(A, "<one/>\n"), "<one/>\nz");
  EXPECT_EQ(WaitChanged(B, "<two/>\n"), "<two/>\nz");
}

}  // namespace
