// Printing in the running program: File > Print run from the menu by keys
// (Alt+F, P), the print dialog confirmed by keys, the
// job on the PDF printer cancelled from its "Printing" window: no PDF file
// is left, the window says "Aborted", and the document stays open as it
// was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

#include "App/Display/ProgramFixture.h"

namespace {

using namespace TavrixDisplay;

class PrintDisplay : public TyProgramFixture {
 protected:
  xcb_window_t Titled(const std::string& Title) {
    return Screen->WaitWindow([&](const std::string& T) { return T == Title; }, 30s, [this] { return ChildEnded(); });
  }
  void KeepSteady(xcb_window_t W, const std::string& Name) {
    TyGrab Last = Screen->Grab(W);
    for (int I = 0; I < 20; ++I) {
      std::this_thread::sleep_for(100ms);
      TyGrab Next = Screen->Grab(W);
      if (Next == Last) break;
      Last = std::move(Next);
    }
    Keep(Last, Name);
  }
};

TEST_F(PrintDisplay, APdfPrintCancelledFromItsProgressWindowLeavesNoFile) {
  // Long enough for a few hundred pages: the job is still running when the
  // cancel arrives.
  std::string Text = "<root>\n";
  for (int I = 1; I <= 20000; ++I) Text += "  <line n=\"" + std::to_string(I) + "\">printed text</line>\n";
  Text += "</root>\n";
  // The PDF printer writes "<document's folder>/<document name>.pdf".
  const std::filesystem::path File = WriteDocument("printcancel.xml", Text);
  const std::filesystem::path Pdf = Root / "docs" / "printcancel.xml.pdf";
  Start(File);
  const xcb_window_t W = DocumentWindow(File);
  ASSERT_NE(W, 0u);
  SteadyGrab(W);

  MenuKeys(W, "alt+f", {"p"});
  const xcb_window_t Dialog = Titled("Print");
  ASSERT_NE(Dialog, 0u) << "no print dialog";
  Xdotool({"windowfocus", "--sync", std::to_string(Dialog)});
  KeepSteady(Dialog, "print-dialog");
  Xdotool({"key", "Return"});

  const xcb_window_t Progress = Titled("Printing");
  ASSERT_NE(Progress, 0u) << "no progress window";
  KeepSteady(Progress, "print-progress");
  // Cancel is the window's default button.
  Xdotool({"windowfocus", "--sync", std::to_string(Progress)});
  Xdotool({"key", "Return"});
  KeepSteady(Progress, "print-aborted");
  WaitGone(Progress, 10s);
  EXPECT_FALSE(ChildEnded());
  // The job's file goes as the abort ends, which may come a moment after
  // the window.
  for (int I = 0; I < 200 && std::filesystem::exists(Pdf); ++I) std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(std::filesystem::exists(Pdf)) << Pdf;

  // The document is still there, unchanged: closing asks nothing.
  Screen->SendDeleteWindow(W);
  const auto Status = WaitChild(60s);
  ASSERT_TRUE(Status.has_value()) << "the program did not end";
  EXPECT_EQ(*Status, 0);
  EXPECT_EQ(ReadFile(File), Text);
}

// A finished print to the PDF printer: the file beside the document under
// the document's plain name (nothing in the shared temporary folder), and a
// box that names it.
TEST_F(PrintDisplay, APdfIsWrittenBesideTheDocumentAndTheBoxSaysWhere) {
  const std::filesystem::path File = WriteDocument("a.xml", "<a>printed to a file</a>\n");
  const std::filesystem::path Pdf = Root / "docs" / "a.xml.pdf";
  Start(File);
  const xcb_window_t W = DocumentWindow(File);
  ASSERT_NE(W, 0u);
  SteadyGrab(W);
  Focus(W);
  Xdotool({"key", "ctrl+p"});
  const xcb_window_t Dialog = Titled("Print");
  ASSERT_NE(Dialog, 0u) << "no print dialog";
  Xdotool({"windowfocus", "--sync", std::to_string(Dialog)});
  Xdotool({"key", "Return"});
  const xcb_window_t Said = Box();
  ASSERT_NE(Said, 0u) << "no box said where the file went";
  KeepSteady(Said, "print-pdf-box");
  ASSERT_TRUE(std::filesystem::exists(Pdf)) << Pdf;
  EXPECT_EQ(ReadFile(Pdf).substr(0, 5), "%PDF-");
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::temp_directory_path() / "Tavrix: a.xml.pdf"));
  AnswerBox("Return");
  EXPECT_FALSE(ChildEnded());
}

}  // namespace
