// The schema dialogs in the running program, run from their menus and
// driven by keys: "Generate Sample XML" over a DTD and the
// wizard "New XML File with DTD or Schema" each open a new document (its
// text seen in the grabs kept), "Associate DTD or Schema" writes the
// DOCTYPE into the document (Escape changes nothing), an XML Schema is
// generated from two samples, and "Manage Frameworks" adds a row that
// reaches "Frameworks.xml" at exit; all in the editor-group form. Without
// Xvfb, xdotool or the program the tests skip.
//
// TAVRIX_APP_SCREENSHOTS=<folder> keeps the grabs (PPM).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>

#include "App/Display/ProgramFixture.h"
#include "RemoteFS/Servers.h"
#include "Support/TempFolder.h"

namespace {

using namespace TavrixDisplay;

constexpr const char* SampleDTD =
    "<!ELEMENT book (title, chapter+)>\n<!ELEMENT title (#PCDATA)>\n<!ELEMENT chapter (#PCDATA)>\n";

// The keys after Alt+C of Schema > Generate XML Schema from Sample XML on
// an XML document: from Associate DTD or Schema past the two other
// generations from a sample (the generations of samples are disabled).
const std::vector<std::string> GenerateXMLSchemaFromSample = {"Down", "Down", "Down", "Return"};
// The keys after Alt+F of File > New File > XML File > XML File with DTD
// or Schema.
const std::vector<std::string> NewWithDTDOrSchema = {"f", "Down", "Return"};

class SchemaDisplay : public TyProgramFixture {
 protected:
  xcb_window_t Titled(const std::string& Title, std::chrono::milliseconds Limit = 30s) {
    return Screen->WaitWindow([&](const std::string& T) { return T == Title; }, Limit, [this] { return ChildEnded(); });
  }
  void Key(const std::string& K) { Xdotool({"key", "--delay", "80", K}); }
  void ClickAt(xcb_window_t W, int X, int Y) {
    Xdotool({"mousemove", "--window", std::to_string(W), std::to_string(X), std::to_string(Y)});
    Xdotool({"click", "1"});
  }
  void Type(const std::string& Text) { Xdotool({"type", "--delay", "20", Text}); }
  // Runs a menu item by its keys (Alt and the menu's letter, then Keys);
  // answers the dialog titled Title.
  xcb_window_t RunCommand(xcb_window_t Document, const std::string& Menu, const std::vector<std::string>& Keys,
                          const std::string& Title) {
    MenuKeys(Document, Menu, Keys);
    const xcb_window_t D = Titled(Title);
    if (D != 0) {
      Xdotool({"windowfocus", "--sync", std::to_string(D)});
      std::this_thread::sleep_for(500ms);
    }
    return D;
  }
  std::set<xcb_window_t> Shown() {
    const auto All = Screen->Windows([](const std::string& T) { return !T.empty(); });
    return {All.begin(), All.end()};
  }
  // The form once a new untitled document (a tab of its own) is in front.
  xcb_window_t UntitledInFront() {
    return Screen->WaitWindow([](const std::string& T) { return T.find("Untitled") != std::string::npos; }, 30s,
                              [this] { return ChildEnded(); });
  }
  std::string WaitFile(const std::filesystem::path& File, const std::string& Before = {}) {
    const auto End = TyClock::now() + 30s;
    std::string Now = std::filesystem::exists(File) ? ReadFile(File) : std::string();
    while ((Now.empty() || Now == Before) && TyClock::now() < End && !ChildEnded()) {
      std::this_thread::sleep_for(100ms);
      Now = std::filesystem::exists(File) ? ReadFile(File) : std::string();
    }
    return Now;
  }
  void Keep(xcb_window_t W, const std::string& Name) {
    std::this_thread::sleep_for(300ms);
    TyProgramFixture::Keep(Screen->Grab(W), Name);
  }
  // Every file below Folder with its bytes (none when it is missing).
  static std::map<std::string, std::string> FilesBelow(const std::filesystem::path& Folder) {
    std::map<std::string, std::string> Files;
    if (std::filesystem::exists(Folder))
      for (const auto& E : std::filesystem::recursive_directory_iterator(Folder))
        if (E.is_regular_file()) Files[E.path().string()] = ReadFile(E.path());
    return Files;
  }
  // The program on Doc, "Manage Frameworks" from its menu and its Add: the two
  // dialogs (0 for one that did not show, with a failure).
  std::pair<xcb_window_t, xcb_window_t> OpenAddFramework(const std::filesystem::path& Doc) {
    Start(Doc);
    const xcb_window_t W = DocumentWindow(Doc);
    EXPECT_NE(W, 0u);
    if (W == 0) return {0, 0};
    SteadyGrab(W);
    const xcb_window_t D = RunCommand(W, "alt+n", {"m"}, "Manage Frameworks");
    EXPECT_NE(D, 0u) << "the dialog did not open";
    if (D == 0) return {0, 0};
    Key("alt+a");
    const xcb_window_t Add = Titled("Add Framework");
    EXPECT_NE(Add, 0u) << "Add opened no framework dialog";
    if (Add == 0) return {D, 0};
    Xdotool({"windowfocus", "--sync", std::to_string(Add)});
    std::this_thread::sleep_for(400ms);
    return {D, Add};
  }
  // Return on the framework dialog Add, then on the list D, and the
  // program closed: "Frameworks.xml" as written at exit.
  std::string ConfirmFrameworkAndQuit(xcb_window_t D, xcb_window_t Add, const std::string& Kept) {
    Key("Return");
    WaitGone(Add, 10s);
    Xdotool({"windowfocus", "--sync", std::to_string(D)});
    std::this_thread::sleep_for(500ms);
    Keep(D, Kept);
    Key("Return");
    WaitGone(D, 10s);
    Quit();
    std::string Settings;
    for (const auto& E : std::filesystem::recursive_directory_iterator(Root / "config"))
      if (E.is_regular_file() && E.path().filename() == "Frameworks.xml") Settings = ReadFile(E.path());
    return Settings;
  }
  // Closes every window, answering No to any save question.
  void Quit() {
    for (xcb_window_t W : Shown()) Screen->SendDeleteWindow(W);
    for (int I = 0; I < 10 && !ChildEnded(); ++I) {
      const xcb_window_t B = Screen->WaitWindow([](const std::string& T) { return T == " Tavrix" || T == "Tavrix"; },
                                                2s, [this] { return ChildEnded(); });
      if (B == 0) break;
      Focus(B);
      Key("alt+n");
    }
    const auto Status = WaitChild(60s);
    ASSERT_TRUE(Status.has_value()) << "the program did not end";
  }
};

TEST_F(SchemaDisplay, GenerateSampleXMLOpensTheSampleOfTheDTD) {
  const std::filesystem::path DTD = WriteDocument("book.dtd", SampleDTD);
  Start(DTD);
  const xcb_window_t W = DocumentWindow(DTD);
  ASSERT_NE(W, 0u);
  SteadyGrab(W);
  const xcb_window_t D = RunCommand(W, "alt+c", {"g"}, "Generate Sample XML");
  ASSERT_NE(D, 0u) << "the dialog did not open";
  // Element values: first value; the preview follows 500 ms later.
  std::this_thread::sleep_for(1500ms);
  Keep(D, "schema-generate-sample");
  Key("Return");
  WaitGone(D, 10s);
  const xcb_window_t Sample = UntitledInFront();
  ASSERT_NE(Sample, 0u) << "no sample document opened";
  TyProgramFixture::Keep(SteadyGrab(Sample), "schema-generate-sample-document");
  EXPECT_EQ(ReadFile(DTD), SampleDTD) << "the schema is left as it was";
  Quit();
}

TEST_F(SchemaDisplay, TheWizardMakesANewDocumentFromTheTypedSchema) {
  const std::filesystem::path DTD = WriteDocument("book.dtd", SampleDTD);
  const std::filesystem::path Doc = WriteDocument("start.xml", "<start/>\n");
  Start(Doc);
  const xcb_window_t W = DocumentWindow(Doc);
  ASSERT_NE(W, 0u);
  SteadyGrab(W);
  const xcb_window_t D = RunCommand(W, "alt+f", NewWithDTDOrSchema, "New XML File with DTD or Schema");
  ASSERT_NE(D, 0u) << "the wizard did not open";
  Type(DTD.string());
  Keep(D, "schema-wizard-1");
  Key("Return");
  std::this_thread::sleep_for(1500ms);
  Keep(D, "schema-wizard-2");
  Key("Return");
  WaitGone(D, 10s);
  const xcb_window_t New = UntitledInFront();
  ASSERT_NE(New, 0u) << "no document opened";
  TyProgramFixture::Keep(SteadyGrab(New), "schema-wizard-document");
  EXPECT_EQ(ReadFile(Doc), "<start/>\n") << "the open document is left as it was";
  Quit();
}

TEST_F(SchemaDisplay, AssociateWritesTheDoctypeAndEscapeChangesNothing) {
  const std::filesystem::path DTD = WriteDocument("book.dtd", SampleDTD);
  const std::string Bytes = "<book><title>t</title><chapter>c</chapter></book>\n";
  const std::filesystem::path Doc = WriteDocument("book.xml", Bytes);
  Start(Doc);
  const xcb_window_t W = DocumentWindow(Doc);
  ASSERT_NE(W, 0u);
  SteadyGrab(W);
  // Cancelled: nothing changes.
  xcb_window_t D = RunCommand(W, "alt+c", {"a"}, "Associate DTD or Schema");
  ASSERT_NE(D, 0u) << "the dialog did not open";
  Key("Escape");
  WaitGone(D, 10s);
  Focus(W);
  Key("ctrl+s");
  std::this_thread::sleep_for(800ms);
  EXPECT_EQ(ReadFile(Doc), Bytes);
  // Confirmed: the DOCTYPE names the DTD relative to the document.
  D = RunCommand(W, "alt+c", {"a"}, "Associate DTD or Schema");
  ASSERT_NE(D, 0u);
  Key("ctrl+a");
  Type(DTD.string());
  Keep(D, "schema-associate");
  Key("Return");
  WaitGone(D, 10s);
  std::this_thread::sleep_for(500ms);
  TyProgramFixture::Keep(SteadyGrab(W), "schema-associate-document");
  Focus(W);
  Key("ctrl+s");
  const std::string Text = WaitFile(Doc, Bytes);
  EXPECT_NE(Text.find("<!DOCTYPE book SYSTEM \"book.dtd\">"), std::string::npos) << Text;
  Quit();
}

TEST_F(SchemaDisplay, AnXMLSchemaIsGeneratedFromTwoSamples) {
  const std::filesystem::path A = WriteDocument("a.xml", "<list><item id=\"1\">x</item></list>\n");
  const std::filesystem::path B = WriteDocument("b.xml", "<list><item id=\"2\">y</item><note>n</note></list>\n");
  Start(A);
  const xcb_window_t W = DocumentWindow(A);
  ASSERT_NE(W, 0u);
  SteadyGrab(W);
  const xcb_window_t D = RunCommand(W, "alt+c", GenerateXMLSchemaFromSample, "Generate XML Schema from Sample XML");
  ASSERT_NE(D, 0u) << "the dialog did not open";
  // The second sample through Add's open dialog.
  Key("alt+a");
  const xcb_window_t Open = Titled("Select XML File");
  ASSERT_NE(Open, 0u) << "Add opened no file dialog";
  PaintedGrab(Open);
  Focus(Open);
  Type(B.string());
  Key("Return");
  WaitGone(Open, 10s);
  Xdotool({"windowfocus", "--sync", std::to_string(D)});
  std::this_thread::sleep_for(500ms);
  Keep(D, "schema-generate-xsd");
  Key("Return");
  WaitGone(D, 10s);
  const std::filesystem::path Out = A.parent_path() / "a.xsd";
  const std::string Text = WaitFile(Out);
  EXPECT_NE(Text.find("xs:schema"), std::string::npos) << Text;
  EXPECT_NE(Text.find("note"), std::string::npos) << "the second sample was learnt from: " << Text;
  const xcb_window_t Shown = Screen->WaitWindow(
      [](const std::string& T) { return T.find("a.xsd") != std::string::npos; }, 30s, [this] { return ChildEnded(); });
  EXPECT_NE(Shown, 0u) << "the output did not open";
  if (Shown) TyProgramFixture::Keep(SteadyGrab(Shown), "schema-generate-xsd-document");
  Quit();
}

TEST_F(SchemaDisplay, AFrameworkAddedByKeysReachesTheSettingsAtExit) {
  const std::filesystem::path XSD =
      WriteDocument("s.xsd", "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' targetNamespace='urn:fw'/>\n");
  const auto [D, Add] = OpenAddFramework(WriteDocument("d.xml", "<d/>\n"));
  ASSERT_NE(Add, 0u);
  Type("urn:fw");
  Key("Tab");
  Key("Tab");
  Type("d");
  Key("Tab");
  Type(XSD.string());
  Keep(Add, "schema-framework-add");
  const std::string Settings = ConfirmFrameworkAndQuit(D, Add, "schema-frameworks");
  EXPECT_NE(Settings.find("s.xsd"), std::string::npos) << Settings;
  EXPECT_NE(Settings.find("<kind>4</kind>"), std::string::npos) << Settings;
}

// "Manage Frameworks", Add, then the framework dialog's Servers button:
// the server dialog lists an SFTP folder the test's server holds (the URL
// with its password typed into the servers box), a double click on the
// schema answers it, and the schema field shows its URL without the
// password.
TEST_F(SchemaDisplay, TheFrameworkDialogsServersButtonFillsTheSchemaFromTheServer) {
  TyTempFolder Dir;
  servers::TyServer Sshd;
  int Port = 0;
  const std::string Skip = servers::StartSshd(Dir.String(), Sshd, Port);
  if (!Skip.empty()) GTEST_SKIP() << Skip;
  const servers::TyUser& User = servers::TestUser();
  const std::filesystem::path Folder = Dir.Path() / "root" / "schemas";
  std::filesystem::create_directories(Folder);
  std::ofstream(Folder / "s.xsd") << "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'/>\n";
  (void)!chown(Folder.c_str(), static_cast<uid_t>(User.UID), static_cast<gid_t>(User.GID));
  // The program knows the server's host key.
  std::filesystem::create_directories(Root / "home" / ".ssh");
  std::filesystem::copy_file(Dir.Path() / "known_hosts", Root / "home" / ".ssh" / "known_hosts");
  const std::string Server = "sftp://" + User.Name + "@127.0.0.1:" + std::to_string(Port) + Folder.string() + "/";

  const auto [D, Add] = OpenAddFramework(WriteDocument("d.xml", "<d/>\n"));
  ASSERT_NE(Add, 0u);
  // The Servers button (client 103,188, 89 x 25) clicked with the mouse.
  ClickAt(Add, 140, 200);
  const xcb_window_t Open = Titled("Select Relax NC Schema, Relax NG Schema or XML Schema");
  ASSERT_NE(Open, 0u) << "the Servers button opened no server dialog";
  Xdotool({"windowfocus", "--sync", std::to_string(Open)});
  std::this_thread::sleep_for(400ms);
  // The server box (client 18..490, 27..47): the folder with its password.
  ClickAt(Open, 200, 37);
  Key("ctrl+a");
  Type("sftp://" + User.Name + ":" + User.Password + "@127.0.0.1:" + std::to_string(Port) + Folder.string() + "/");
  Key("Return");
  std::this_thread::sleep_for(2s);
  Keep(Open, "schema-framework-servers");
  // The name box (client 120..482, 405..425).
  ClickAt(Open, 300, 415);
  Type("s.xsd");
  Key("Return");
  WaitGone(Open, 10s);
  Xdotool({"windowfocus", "--sync", std::to_string(Add)});
  std::this_thread::sleep_for(400ms);
  Keep(Add, "schema-framework-servers-chosen");
  // The namespace field (client 8..512, 26..47), then OK on both dialogs.
  ClickAt(Add, 200, 36);
  Type("urn:fw");
  const std::string Settings = ConfirmFrameworkAndQuit(D, Add, "schema-framework-servers-row");
  EXPECT_NE(Settings.find(Server + "s.xsd"), std::string::npos) << Settings;
  EXPECT_EQ(Settings.find(User.Password), std::string::npos) << Settings;
}

// Each schema dialog without a cancel test of its own, opened from its menu,
// given some input and cancelled with Escape: no document opens, the
// documents' folder keeps its files byte for byte, and no scenario or
// framework row names the schema at exit. The document is a DTD, so the
// dialogs are those a DTD offers (generating an XML Schema takes an XML
// sample document).
TEST_F(SchemaDisplay, EachSchemaDialogCancelledChangesNoFile) {
  const std::filesystem::path DTD = WriteDocument("book.dtd", SampleDTD);
  Start(DTD);
  const xcb_window_t W = DocumentWindow(DTD);
  ASSERT_NE(W, 0u);
  SteadyGrab(W);
  const auto Before = FilesBelow(DTD.parent_path());
  const std::set<xcb_window_t> Windows = Shown();
  struct TyCase {
    const char* Name;
    const char* Menu;
    std::vector<std::string> Keys;
    const char* Title;
    std::string Typed;
  };
  const TyCase Cases[] = {
      {"GenerateSampleXML", "alt+c", {"g"}, "Generate Sample XML", ""},
      {"NewXMLFileWithDTDOrSchema", "alt+f", NewWithDTDOrSchema, "New XML File with DTD or Schema", DTD.string()},
      {"CustomizeFrameworks", "alt+n", {"m"}, "Manage Frameworks", ""},
  };
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    const xcb_window_t D = RunCommand(W, C.Menu, C.Keys, C.Title);
    ASSERT_NE(D, 0u) << "the dialog did not open";
    if (!C.Typed.empty()) Type(C.Typed);
    Keep(D, std::string("schema-cancel-") + C.Name);
    Key("Escape");
    WaitGone(D, 10s);
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(Shown(), Windows) << "a window opened or stayed";
  }
  EXPECT_EQ(FilesBelow(DTD.parent_path()), Before);
  Quit();
  for (const auto& E : std::filesystem::recursive_directory_iterator(Root / "config")) {
    const std::string Name = E.path().filename().string();
    if (!E.is_regular_file() || (Name != "Scenarios.xml" && Name != "Frameworks.xml")) continue;
    const std::string Text = ReadFile(E.path());
    EXPECT_EQ(Text.find("book.dtd"), std::string::npos) << Name << ": " << Text;
  }
}

// The XSLT set-up dialog over a saved XML document, a stylesheet typed
// into it and cancelled with Escape: no document opens, the documents'
// folder keeps its files byte for byte, no settings file that existed
// changes and no settings file is written (an OK writes the project's
// settings at once, so a save after Cancel would show there), and none
// names the stylesheet at exit.
TEST_F(SchemaDisplay, TheXSLTSetupCancelledChangesNoFileAndNoSetting) {
  const std::filesystem::path XSL =
      WriteDocument("t.xsl", "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'/>\n");
  const std::filesystem::path Doc = WriteDocument("in.xml", "<in/>\n");
  Start(Doc);
  const xcb_window_t W = DocumentWindow(Doc);
  ASSERT_NE(W, 0u);
  SteadyGrab(W);
  const auto Documents = FilesBelow(Doc.parent_path());
  const auto Settings = FilesBelow(Root / "config");
  const std::set<xcb_window_t> Windows = Shown();
  const xcb_window_t D = RunCommand(W, "alt+l", {"s"}, "Setup XSLT Transformation");
  ASSERT_NE(D, 0u) << "the set-up dialog did not open";
  Type(XSL.string());
  Keep(D, "schema-cancel-SetupXSLTransformation");
  Key("Escape");
  WaitGone(D, 10s);
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(Shown(), Windows) << "a window opened or stayed";
  EXPECT_EQ(FilesBelow(Doc.parent_path()), Documents);
  const auto After = FilesBelow(Root / "config");
  for (const auto& [Name, Bytes] : Settings) {
    const auto It = After.find(Name);
    EXPECT_TRUE(It != After.end() && It->second == Bytes) << Name << " changed";
  }
  for (const auto& [Name, Bytes] : After) EXPECT_TRUE(Settings.contains(Name)) << Name << " was written: " << Bytes;
  Quit();
  for (const auto& E : std::filesystem::recursive_directory_iterator(Root / "config")) {
    if (E.is_regular_file() && E.path().filename() == "Scenarios.xml") {
      EXPECT_EQ(ReadFile(E.path()).find("t.xsl"), std::string::npos) << ReadFile(E.path());
    }
  }
}

}  // namespace
