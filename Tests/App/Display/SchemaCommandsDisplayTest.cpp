// The schema commands of the active document in the running program's
// editor-group form, run from the Schema menu by keys: "Associate DTD or
// Schema" writes the DOCTYPE into the document on the screen, and an XML
// Schema generated into a file that is open and edited asks once before
// the open text is replaced by the new file (Yes: the page holds the file).
//
// TAVRIX_APP_SCREENSHOTS=<folder> keeps the grabs (PPM) for a human to
// look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "App/Display/ProgramFixture.h"

namespace {

using namespace TavrixDisplay;
namespace fs = std::filesystem;

class SchemaCommandsDisplay : public TyProgramFixture {
 protected:
  void StartForm(const std::vector<std::string>& Args) {
    fs::create_directories(Root / "runtime");
    fs::permissions(Root / "runtime", fs::perms::owner_all);
    std::vector<std::string> Argv{TAVRIX_PROGRAM};
    Argv.insert(Argv.end(), Args.begin(), Args.end());
    std::vector<std::string> Env = Environment();
    Child = SpawnProgram(Argv, Env, Log.string());
    ASSERT_GT(Child, 0);
  }
  xcb_window_t Titled(const std::string& Title, std::chrono::milliseconds Limit = 30s) {
    return Screen->WaitWindow([&](const std::string& T) { return T == Title; }, Limit, [this] { return ChildEnded(); });
  }
  xcb_window_t WindowWith(const std::string& Text, std::chrono::milliseconds Limit = 90s) {
    return Screen->WaitWindow([&](const std::string& T) { return T.find(Text) != std::string::npos; }, Limit,
                              [this] { return ChildEnded(); });
  }
  void Key(const std::string& K) { Xdotool({"key", "--delay", "80", K}); }
  void Type(const std::string& Text) { Xdotool({"type", "--delay", "20", Text}); }
  // The menu item of the keys (Alt and the menu's letter, then Keys) in
  // the form; the dialog titled Title once shown (0 when none came).
  xcb_window_t RunCommand(xcb_window_t Form, const std::string& Menu, const std::vector<std::string>& Keys,
                          const std::string& Title) {
    MenuKeys(Form, Menu, Keys);
    const xcb_window_t D = Titled(Title);
    if (D != 0) {
      Xdotool({"windowfocus", "--sync", std::to_string(D)});
      std::this_thread::sleep_for(500ms);
    }
    return D;
  }
  std::string WaitFile(const fs::path& File, const std::string& Before) {
    const auto End = TyClock::now() + 30s;
    std::string Now = ReadFile(File);
    while (Now == Before && TyClock::now() < End && !ChildEnded()) {
      std::this_thread::sleep_for(100ms);
      Now = ReadFile(File);
    }
    return Now;
  }
  // Closes the form, answering No to every save question.
  void Quit(xcb_window_t Form) {
    Screen->SendDeleteWindow(Form);
    for (int I = 0; I < 10 && !ChildEnded(); ++I) {
      const xcb_window_t B = Screen->WaitWindow([](const std::string& T) { return T == " Tavrix" || T == "Tavrix"; },
                                                2s, [this] { return ChildEnded(); });
      if (B == 0) break;
      Focus(B);
      Key("alt+n");
    }
    ASSERT_TRUE(WaitChild(60s).has_value()) << "the program did not end";
  }
};

constexpr const char* BookDTD =
    "<!ELEMENT book (title, chapter+)>\n<!ELEMENT title (#PCDATA)>\n<!ELEMENT chapter (#PCDATA)>\n";

TEST_F(SchemaCommandsDisplay, AssociatingADTDShowsItsDoctypeInTheDocument) {
  const fs::path DTD = WriteDocument("book.dtd", BookDTD);
  const std::string Bytes = "<book><title>t</title><chapter>c</chapter></book>\n";
  const fs::path Doc = WriteDocument("book.xml", Bytes);
  StartForm({Doc.string()});
  const xcb_window_t Form = WindowWith("book.xml");
  ASSERT_NE(Form, 0u) << "the form did not show";
  const TyGrab Before = SteadyGrab(Form);
  const xcb_window_t D = RunCommand(Form, "alt+c", {"a"}, "Associate DTD or Schema");
  ASSERT_NE(D, 0u) << "the dialog did not open";
  Key("ctrl+a");
  Type(DTD.string());
  Keep(Screen->Grab(D), "schema-commands-associate-dialog");
  Key("Return");
  WaitGone(D, 10s);
  // The text changed on the screen: a new first line.
  const TyGrab After = GrabUntil(Form, 10s, [&](const TyGrab& G) { return !(G == Before); });
  Keep(After, "schema-commands-associated");
  EXPECT_FALSE(After == Before) << "the document on the screen did not change";
  Focus(Form);
  Key("ctrl+s");
  const std::string Text = WaitFile(Doc, Bytes);
  EXPECT_EQ(Text.rfind("<!DOCTYPE book SYSTEM \"book.dtd\">", 0), 0u) << Text;
  EXPECT_NE(Text.find(Bytes), std::string::npos) << "the document follows its new DOCTYPE: " << Text;
  Quit(Form);
}

TEST_F(SchemaCommandsDisplay, AGeneratedSchemaAsksBeforeReplacingItsEditedOpenFile) {
  const fs::path Sample = WriteDocument("a.xml", "<list><item id=\"1\">x</item><note>n</note></list>\n");
  const std::string OldSchema = "<old/>\n";
  const fs::path Schema = WriteDocument("a.xsd", OldSchema);
  StartForm({Sample.string(), Schema.string()});
  xcb_window_t Form = WindowWith("a.xsd");
  ASSERT_NE(Form, 0u) << "the form did not show a.xsd";
  SteadyGrab(Form);
  // Edit the open schema, then go back to the sample's tab.
  Focus(Form);
  Key("ctrl+End");
  Type("edited");
  Key("ctrl+Tab");
  Form = WindowWith("a.xml", 10s);
  ASSERT_NE(Form, 0u) << "the sample's tab is not active";
  const xcb_window_t D =
      RunCommand(Form, "alt+c", {"Down", "Down", "Down", "Return"}, "Generate XML Schema from Sample XML");
  ASSERT_NE(D, 0u) << "the dialog did not open";
  Keep(Screen->Grab(D), "schema-commands-generate-dialog");
  Key("Return");
  // The proposed a.xsd exists: the dialog asks before replacing it.
  AnswerBox("alt+y");
  WaitGone(D, 10s);
  // The converter wrote the file; its edited open page asks to reload.
  const std::string Written = WaitFile(Schema, OldSchema);
  EXPECT_NE(Written.find("xs:schema"), std::string::npos) << Written;
  const xcb_window_t Ask = Box();
  ASSERT_NE(Ask, 0u) << "no reload question for the edited a.xsd";
  Keep(SteadyGrab(Ask), "schema-commands-reload-question");
  Focus(Ask);
  Key("alt+y");
  WaitGone(Ask, 5s);
  // Asked once: no second question follows.
  const xcb_window_t Again = Screen->WaitWindow([](const std::string& T) { return T == " Tavrix" || T == "Tavrix"; },
                                                3s, [this] { return ChildEnded(); });
  if (Again != 0) Keep(SteadyGrab(Again), "schema-commands-second-question");
  EXPECT_EQ(Again, 0u) << "the reload was asked twice";
  // The schema's page shows the new file, unchanged: closing the form asks
  // nothing and the program ends.
  const xcb_window_t Shown = WindowWith("a.xsd", 10s);
  ASSERT_NE(Shown, 0u) << "the program ended or a.xsd is not in front";
  Keep(SteadyGrab(Shown), "schema-commands-reloaded");
  EXPECT_EQ(ReadFile(Schema), Written);
  Screen->SendDeleteWindow(Shown);
  EXPECT_EQ(WaitChild(60s), std::optional<int>(0)) << "closing asked about unsaved changes or failed";
}

}  // namespace
