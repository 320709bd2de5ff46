// What the main window gives every editor, seen in the running program on
// the runner's X server and window manager (ProgramDisplayTest.cpp starts
// both):
// - the grammar tooltip: the pointer resting over an element name shows a
//   hint below the line naming the element, with the documentation its DTD
//   gives it ("doc:" comment) when it has one;
// - the file history: a closed document is kept in "Workspace.xml" without
//   the password, and after a restart File > Open Recent opens it again.
//
// TAVRIX_APP_SCREENSHOTS=<folder> keeps the grabs (PPM) for a human to
// look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "App/Display/ProgramFixture.h"
#include "Support/ProgramDriver.h"
#include "Support/XvfbServer.h"

namespace {

using namespace TavrixDisplay;
namespace fs = std::filesystem;

class EditorServicesDisplay : public TyProgramFixture {
 protected:
  void Key(const std::string& K) { Xdotool({"key", "--delay", "60", K}); }
  void MoveTo(xcb_window_t W, int X, int Y) {
    Xdotool({"mousemove", "--window", std::to_string(W), std::to_string(X), std::to_string(Y)});
  }
  // The text rows of the editor (bands of rows with ink right of the
  // gutter), each with the left edge of the text area: where the caret
  // line's highlight of the first line begins.
  struct TyLine {
    int Top = 0, Bottom = 0, Left = 0;
  };
  static std::vector<TyLine> TextLines(const TyGrab& G) {
    constexpr uint32_t CaretLine = 0xEEF4FC;
    const auto A = EditorArea(G);
    int Left = -1;
    for (int Y = A.Y; Y < A.Y + 30 && Left < 0; ++Y)
      for (int X = 0; X < A.Width / 2 && Left < 0; ++X)
        if ((G.At(X, Y) & 0xFFFFFF) == CaretLine) Left = X;
    std::vector<TyLine> Lines;
    if (Left < 0) return Lines;
    auto Ink = [&](int X, int Y) {
      const uint32_t C = G.At(X, Y) & 0xFFFFFF;
      return C != TextBackground && C != CaretLine;
    };
    bool In = false;
    for (int Y = A.Y + 1; Y < A.Y + A.Height - 40; ++Y) {
      bool Any = false;
      for (int X = Left + 2; X < A.Width - 30 && !Any; ++X) Any = Ink(X, Y);
      if (Any && !In) Lines.push_back({Y, Y + 1, Left});
      if (Any) Lines.back().Bottom = Y + 1;
      In = Any;
    }
    return Lines;
  }
  // The pixels that differ between two grabs of the screen inside the
  // strip below a line (where the hint shows), from X on.
  static int ChangedBelow(const TyGrab& A, const TyGrab& B, int X, int Y) {
    int N = 0;
    for (int Row = Y; Row < std::min({A.Height, B.Height, Y + 60}); ++Row)
      for (int Col = X; Col < std::min({A.Width, B.Width, X + 400}); ++Col) N += A.At(Col, Row) != B.At(Col, Row);
    return N;
  }
  // Rests the pointer over the name of the element that starts Line (the
  // third character), and counts what changed below the line meanwhile.
  int HintPixels(xcb_window_t Form, const TyLine& Line, const std::string& Name) {
    const auto Geo = Screen->Geometry(Form);
    // Away from the text first: a hint shown before goes.
    MoveTo(Form, Geo.Width - 30, Geo.Height - 60);
    std::this_thread::sleep_for(1500ms);
    const TyGrab Before = Screen->Grab(Screen->Root());
    MoveTo(Form, Line.Left + 28, (Line.Top + Line.Bottom) / 2);
    std::this_thread::sleep_for(2500ms);
    const TyGrab After = Screen->Grab(Screen->Root());
    Keep(After, "editor-services-hint-" + Name);
    return ChangedBelow(Before, After, Geo.X + Line.Left, Geo.Y + Line.Bottom + 2);
  }
  std::string WorkspaceText() {
    for (const auto& E : fs::recursive_directory_iterator(Root / "config"))
      if (E.path().filename() == "Workspace.xml") return ReadFile(E.path());
    return "";
  }
};

TEST_F(EditorServicesDisplay, TheGrammarDocumentationOfAnElementShowsAsTheHintOverItsName) {
  WriteDocument("book.dtd",
                "<!ELEMENT book (title, chapter+)>\n"
                "<!--doc:The title of the book, as its cover prints it.-->\n"
                "<!ELEMENT title (#PCDATA)>\n"
                "<!ELEMENT chapter (#PCDATA)>\n");
  const fs::path Doc = WriteDocument("book.xml",
                                     "<!DOCTYPE book SYSTEM \"book.dtd\">\n"
                                     "<book>\n"
                                     "<title>A Title</title>\n"
                                     "<chapter>One</chapter>\n"
                                     "</book>\n");
  Start(Doc);
  const xcb_window_t Form = DocumentWindow(Doc);
  ASSERT_NE(Form, 0u) << "no form";
  // The grammar loads in the background after the document opens.
  std::this_thread::sleep_for(3s);
  const TyGrab Shown = SteadyGrab(Form);
  const std::vector<TyLine> Lines = TextLines(Shown);
  ASSERT_GE(Lines.size(), 5u) << "the text's lines were not found";
  const int Undocumented = HintPixels(Form, Lines[3], "chapter");
  const int Documented = HintPixels(Form, Lines[2], "title");
  // Over an undocumented element the hint names it; over a documented one
  // it adds the documentation on a line of its own: a larger hint.
  EXPECT_GT(Undocumented, 100) << "no hint over the element's name";
  EXPECT_GT(Documented, 2 * Undocumented) << "the documentation is not in the hint";
  Screen->SendDeleteWindow(Form);
  EXPECT_EQ(WaitChild(60s), std::optional<int>(0));
}

TEST_F(EditorServicesDisplay, AClosedDocumentIsInTheHistoryAndOpensFromOpenRecentAfterARestart) {
  const fs::path Keep1 = WriteDocument("stays.xml", "<stays/>\n");
  const fs::path Gone = WriteDocument("recent.xml", "<recent>again</recent>\n");
  StartWith({Keep1.string(), Gone.string()});
  xcb_window_t Form = WindowWith("recent.xml");
  ASSERT_NE(Form, 0u) << "no form";
  SteadyGrab(Form);
  Focus(Form);
  Key("ctrl+w");
  Form = WindowWith("stays.xml", 30s);
  ASSERT_NE(Form, 0u) << "the document did not close";
  Screen->SendDeleteWindow(Form);
  ASSERT_EQ(WaitChild(60s), std::optional<int>(0));
  const std::string Workspace = WorkspaceText();
  const size_t History = Workspace.find("file_history");
  ASSERT_NE(History, std::string::npos) << Workspace;
  EXPECT_NE(Workspace.find(Gone.filename().string(), History), std::string::npos)
      << "the closed document is not in the history:\n"
      << Workspace;

  // A new run (no document of its own) offers it under File > Open Recent.
  Ended.reset();
  StartWith({Keep1.string()});
  Form = WindowWith("stays.xml");
  ASSERT_NE(Form, 0u) << "no form after the restart";
  SteadyGrab(Form);
  Focus(Form);
  Key("alt+f");
  std::this_thread::sleep_for(500ms);
  Key("r");
  std::this_thread::sleep_for(500ms);
  Keep(Screen->Grab(Screen->Root()), "editor-services-open-recent");
  // Newest first: the document closed when the first run ended, then the
  // one closed before.
  Key("Down");
  Key("Return");
  const xcb_window_t Again = WindowWith("recent.xml", 30s);
  ASSERT_NE(Again, 0u) << "Open Recent did not open the closed document";
  Keep(SteadyGrab(Again), "editor-services-reopened");
  Screen->SendDeleteWindow(Again);
  EXPECT_EQ(WaitChild(60s), std::optional<int>(0));
}

}  // namespace
