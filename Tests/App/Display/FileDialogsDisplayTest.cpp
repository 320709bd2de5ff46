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
  // Brings the page of the file named Name forward in the main window W
  // (Ctrl+Tab until the window's title names it) and gives its editor the
  // keys; false when no page of that name came.
  bool ShowPage(xcb_window_t W, const std::string& Name) {
    Focus(W);
    for (int Turn = 0; Turn < 4; ++Turn) {
      if (TitleNames(W, Name, 2s)) return true;
      Key("ctrl+Tab");
    }
    return TitleNames(W, Name, 2s);
  }
  bool TitleNames(xcb_window_t W, const std::string& Name, std::chrono::milliseconds Limit) {
    const auto End = TyClock::now() + Limit;
    while (Screen->Title(W).find(Name) == std::string::npos) {
      if (TyClock::now() >= End || ChildEnded()) return false;
      std::this_thread::sleep_for(50ms);
    }
    return true;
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

// The caption of the save dialog of Save As.
constexpr const char* SaveAsTitle = "Save File As";

std::string UTF16LE(const std::string& Ascii) {
  std::string S = "\xFF\xFE";
  for (char C : Ascii) {
    S += C;
    S += '\0';
  }
  return S;
}

TEST_F(FileDialogsDisplay, OpenAndSaveAsWithEncodingLineBreaksAndTheReplaceQuestion) {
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
  Keep(PaintedGrab(Open), "open-file");
  Focus(Open);
  Type("NOTES");
  Key("Return");
  // The chosen file opens in a page of its own and comes forward.
  EXPECT_TRUE(TitleNames(W, "NOTES", 30s)) << "the chosen file did not open: " << Screen->Title(W);
  WaitGone(Open, 5s);

  // Back to the first page: Save As works on it.
  ASSERT_TRUE(ShowPage(W, "a.xml")) << Screen->Title(W);
  Key("ctrl+shift+s");
  const xcb_window_t Save = Titled(SaveAsTitle);
  ASSERT_NE(Save, 0u) << "Ctrl+Shift+S opened no \"" << SaveAsTitle << "\"";
  PaintedGrab(Save);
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
  const xcb_window_t Still = Titled(SaveAsTitle);
  ASSERT_NE(Still, 0u) << "No closed the Save As dialog";
  EXPECT_EQ(ReadFile(Target), "old\n");
  Focus(Still);
  Key("Return");
  AnswerBox("alt+y");
  WaitGone(Save, 5s);
  EXPECT_EQ(WaitChanged(Target, "old\n"), UTF16LE("<a>x</a>\r\n"));
  EXPECT_EQ(ReadFile(A), "<a>x</a>\n") << "the first file was changed";
  // The page now shows the new file.
  EXPECT_TRUE(TitleNames(W, "b.xml", 10s)) << Screen->Title(W);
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
  const std::filesystem::path A = WriteDocument("one.xml", "<one/>\n");
  const std::filesystem::path B = WriteDocument("two.xml", "<two/>\n");
  StartWith({A.string(), B.string()});
  // Both open as pages of the main window's editor group.
  const xcb_window_t W = WindowWith(".xml");
  ASSERT_NE(W, 0u);
  SteadyGrab(W);
  for (const char* Name : {"one.xml", "two.xml"}) {
    ASSERT_TRUE(ShowPage(W, Name)) << Screen->Title(W);
    Key("ctrl+End");
    Type("z");
    std::this_thread::sleep_for(300ms);
  }
  // File > Save All (no letter of its own): Alt+F opens the menu on New;
  // Up goes round to Exit, then Print, Close Others, Close All, Close and
  // Save All, which saves every changed document without asking.
  MenuKeys(W, "alt+f", {"Up", "Up", "Up", "Up", "Up", "Up"});
  std::this_thread::sleep_for(300ms);
  Keep(Screen->Grab(Screen->Root()), "save-all-command");
  Key("Return");
  EXPECT_EQ(WaitChanged(A, "<one/>\n"), "<one/>\nz");
  EXPECT_EQ(WaitChanged(B, "<two/>\n"), "<two/>\nz");
}

}  // namespace
