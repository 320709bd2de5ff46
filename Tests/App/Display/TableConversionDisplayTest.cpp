// The CSV conversion in the running program: Tools > Convert CSV to XML
// run from the menu, the file typed in the first dialog, a new scenario typed in
// the edit-scenario dialog, Convert opening the result as a new document;
// and Cancel at each of the three steps, which opens nothing and leaves
// the scenarios file and the input as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "ProgramFixture.h"

namespace {

using namespace TavrixDisplay;

constexpr const char* ConversionTitle = "Convert CSV to XML";
constexpr const char* NewScenarioTitle = "Untitled CSV to XML Scenario";

// The bytes of the first file below Folder with that name, or nothing.
std::optional<std::string> ConversionFile(const std::filesystem::path& Folder, const std::string& Name) {
  if (!std::filesystem::exists(Folder)) return std::nullopt;
  for (const auto& E : std::filesystem::recursive_directory_iterator(Folder))
    if (E.is_regular_file() && E.path().filename() == Name) return ReadFile(E.path());
  return std::nullopt;
}

class ConversionDisplay : public TyProgramFixture {
 protected:
  xcb_window_t ConversionTitled(const std::string& Title, std::chrono::milliseconds Limit = 30s) {
    return Screen->WaitWindow([&](const std::string& T) { return T == Title; }, Limit, [this] { return ChildEnded(); });
  }
  // Tools > Convert CSV to XML (Alt+T, C): the choose-file dialog.
  xcb_window_t AskConversion(xcb_window_t Document) {
    MenuKeys(Document, "alt+t", {"c"});
    return Dialog(ConversionTitle);
  }
  xcb_window_t Dialog(const std::string& Title) {
    const xcb_window_t D = ConversionTitled(Title);
    if (D != 0) {
      Xdotool({"windowfocus", "--sync", std::to_string(D)});
      std::this_thread::sleep_for(400ms);
    }
    return D;
  }
  // Leaves the dialog with a key; the next dialog of the same title is then
  // not this one on its way out.
  void Leave(xcb_window_t D, const std::string& Key) {
    Xdotool({"key", Key});
    WaitGone(D, 10s);
  }
  // Clicks the button at (X, Y) of the dialog's client area and waits for
  // the dialog to go when Closes.
  void Click(xcb_window_t D, int X, int Y, bool Closes) {
    Xdotool({"mousemove", "--window", std::to_string(D), std::to_string(X), std::to_string(Y)});
    Xdotool({"click", "1"});
    if (Closes) WaitGone(D, 10s);
  }
  // The choose-scenario dialog's Convert and Cancel (600 by 460 pixels).
  void Convert(xcb_window_t D) { Click(D, 448, 437, true); }
  void CancelScenario(xcb_window_t D) { Click(D, 546, 437, true); }
  void Keep(xcb_window_t W, const std::string& Name) {
    std::this_thread::sleep_for(300ms);
    TyProgramFixture::Keep(Screen->Grab(W), Name);
  }
  std::set<xcb_window_t> Shown() {
    const auto All = Screen->Windows([](const std::string& T) { return !T.empty(); });
    return {All.begin(), All.end()};
  }
  void Quit() {
    for (xcb_window_t W : Shown()) Screen->SendDeleteWindow(W);
    const auto Status = WaitChild(60s);
    ASSERT_TRUE(Status.has_value()) << "the program did not end";
    EXPECT_EQ(*Status, 0);
  }
  std::filesystem::path Config() const { return Root / "config"; }
};

TEST_F(ConversionDisplay, ACSVFileConvertsWithANewScenarioIntoANewDocument) {
  const std::filesystem::path Doc = WriteDocument("start.xml", "<start/>\n");
  const std::filesystem::path CSV = WriteDocument("orders.csv", "id,item\r\n1,apple\r\n2,pear\r\n");
  Start(Doc);
  const xcb_window_t W = DocumentWindow(Doc);
  ASSERT_NE(W, 0u);

  // Step 1: the file typed, Next.
  const xcb_window_t ChooseFile = AskConversion(W);
  ASSERT_NE(ChooseFile, 0u) << "the choose-file dialog did not open";
  Xdotool({"type", "--delay", "10", CSV.string()});
  Keep(ChooseFile, "conversion-1-choose-file");
  Leave(ChooseFile, "Return");

  // Step 2: no scenario yet; New.
  const xcb_window_t ChooseScenario = Dialog(ConversionTitle);
  ASSERT_NE(ChooseScenario, 0u) << "the choose-scenario dialog did not open";
  Xdotool({"key", "alt+n"});

  // Step 3: the new scenario named and confirmed; its automatic template
  // and preview are filled from the file.
  const xcb_window_t Edit = Dialog(NewScenarioTitle);
  ASSERT_NE(Edit, 0u) << "the edit-scenario dialog did not open";
  Xdotool({"key", "ctrl+a"});
  Xdotool({"type", "--delay", "10", "Fruit orders"});
  std::this_thread::sleep_for(500ms);
  Keep(Edit, "conversion-3-edit-scenario");
  Leave(Edit, "Return");

  // Back in step 2 with the new scenario selected: Convert.
  std::this_thread::sleep_for(800ms);
  Keep(ChooseScenario, "conversion-2-choose-scenario");
  Convert(ChooseScenario);

  // The result is a new document in the main window: its tab is the
  // active one, so the window's title no longer names the start document.
  xcb_window_t Result = 0;
  for (int I = 0; I < 200 && Result == 0 && !ChildEnded(); ++I) {
    if (Screen->Title(W).find("start.xml") == std::string::npos) Result = W;
    std::this_thread::sleep_for(50ms);
  }
  ASSERT_NE(Result, 0u) << "no document opened";
  TyProgramFixture::Keep(SteadyGrab(Result), "conversion-4-result");
  Quit();

  const auto Scenarios = ConversionFile(Config(), "CSV2XMLScenarios.xml");
  ASSERT_TRUE(Scenarios.has_value());
  EXPECT_NE(Scenarios->find("<name>Fruit~0020orders</name>"), std::string::npos) << "the settings escape" << *Scenarios;
  const auto History = ConversionFile(Config(), "CSV2XMLScenariosFiles.xml");
  ASSERT_TRUE(History.has_value());
  EXPECT_NE(History->find("orders.csv"), std::string::npos) << *History;
}

TEST_F(ConversionDisplay, CancelAtEachStepOpensNothingAndChangesNoScenario) {
  const std::filesystem::path Doc = WriteDocument("start.xml", "<start/>\n");
  const std::string CSVBytes = "a,b\r\n1,2\r\n";
  const std::filesystem::path CSV = WriteDocument("in.csv", CSVBytes);
  Start(Doc);
  const xcb_window_t W = DocumentWindow(Doc);
  ASSERT_NE(W, 0u);
  const std::set<xcb_window_t> Before = Shown();

  // Step 1 cancelled.
  xcb_window_t D = AskConversion(W);
  ASSERT_NE(D, 0u);
  Leave(D, "Escape");
  // Step 2 cancelled.
  D = AskConversion(W);
  ASSERT_NE(D, 0u);
  Xdotool({"type", "--delay", "10", CSV.string()});
  Leave(D, "Return");
  D = Dialog(ConversionTitle);
  ASSERT_NE(D, 0u);
  CancelScenario(D);
  // Step 3 cancelled (the file is offered again), then step 2.
  D = AskConversion(W);
  ASSERT_NE(D, 0u);
  Leave(D, "Return");
  D = Dialog(ConversionTitle);
  ASSERT_NE(D, 0u);
  Xdotool({"key", "alt+n"});
  const xcb_window_t Edit = Dialog(NewScenarioTitle);
  ASSERT_NE(Edit, 0u);
  Keep(Edit, "conversion-cancel-edit-scenario");
  Leave(Edit, "Escape");
  std::this_thread::sleep_for(300ms);
  CancelScenario(D);

  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(Shown(), Before) << "no document or dialog is left open";
  Quit();
  EXPECT_EQ(ReadFile(CSV), CSVBytes);
  const auto Scenarios = ConversionFile(Config(), "CSV2XMLScenarios.xml");
  if (Scenarios) {
    EXPECT_EQ(Scenarios->find("<scenario"), std::string::npos) << *Scenarios;
  }
}

}  // namespace
