// The automation objects over the real command layer: member names and
// tables, properties by argument count, argument order and checks, the
// Documents collection (items, the null document, the enumerator, also
// while documents close), the error reports of validation and
// transformation, the output left alone by a failed transformation, Open of
// a missing path, Quit answered Cancel; the hand-over command's text.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "App/Automation/Automation_y.h"
#include "App/Automation/AutomationServer_y.h"
#include "App/Commands/Files_y.h"
#include "App/Commands/ProgramWindow_y.h"
#include "App/MainWindow/MainToolWindow_y.h"
#include "Editor/Editor_xT.h"
#include "Editor/EditorCMD_xT.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/TaskDialog_y.h"
#include "Support/TempFolder.h"
#include "System/Utf_y.h"
#include "ToolWindows/Editor/EditorGroups_y.h"
#include "ToolWindows/Editor/EditorToolWindow_y.h"
#include "ToolWindows/TestFiles.h"
#include "Workbench/WindowManager_y.h"

namespace {

// The stream is a temporary that closes at the end of the statement, so the bytes are on disk
// before the automation call that reads the file. Binary mode keeps them exactly as given.
void AutomationTestWrite(const std::filesystem::path& Path, const std::string& Bytes) {
  std::ofstream(Path, std::ios::binary) << Bytes;
}

// A file that cannot be opened reads as an empty string, so comparing with the expected content
// fails for a missing file as it does for a changed one.
std::string AutomationTestRead(const std::filesystem::path& Path) {
  std::ifstream In(Path, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

TyBusReply Call(const std::string& Path, const std::string& Member, const TyBusValues& Args = {}) {
  return AutomationCall(Path, Member, Args);
}

// Brings a reply to one string for comparison, such as "3" for the integer 3. A reply without
// exactly one value becomes a marker like "<0 values>", so a failed call shows as a mismatch. A
// string and an object path with the same characters give the same result.
std::string Text(const TyBusReply& R) {
  if (R.Values.size() != 1) return "<" + std::to_string(R.Values.size()) + " values>";
  if (const auto* S = std::get_if<std::string>(&R.Values[0])) return *S;
  if (const auto* P = std::get_if<TyBusObjectPath>(&R.Values[0])) return P->Path;
  if (const auto* I = std::get_if<int64_t>(&R.Values[0])) return std::to_string(*I);
  if (const auto* B = std::get_if<bool>(&R.Values[0])) return *B ? "true" : "false";
  return "<other>";
}

class AutomationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartWindowManager();
    // One log object serves as both sync managers of the window class and as that of the editor
    // groups. The class's setter is static, so what it stores would outlast the test if TearDown
    // did not clear it.
    Sync = New<twtest::TyLogSyncManager>();
    TyEditorToolWindow::setSyncManagers(Sync, Sync);
    EditorGroups()->setSyncManager(Sync);
    Files = InstallFilesInstance();
    // Stands in for the user at task dialogs: it records the text shown, the main instruction
    // where the content is empty, and returns the value Answer holds at that moment. A test can
    // therefore change Answer between two questions. The function captures the fixture and must be
    // removed before the fixture goes.
    SetTaskDialogAnswerer([this](const TyTaskDialogConfig& Config) -> Integer {
      Boxes.push_back(Config.Content.empty() ? Config.MainInstruction : Config.Content);
      return Answer;
    });
  }
  void TearDown() override {
    // The hooks go first, as they may refer to the fixture or to a test's locals. The rest is
    // taken down in the reverse order of SetUp, with the window released before the files, groups
    // and window manager.
    SetTaskDialogAnswerer(nullptr);
    SetProgramWindowAccess({});
    ReleaseAutomationEnumerators();
    Window = nullptr;
    UninstallFilesInstance();
    ReleaseEditorGroups();
    TyEditorToolWindow::setSyncManagers(nullptr, nullptr);
    StopWindowManager();
  }
  // Not part of SetUp, because several tests run without an editor window. Tests that open
  // documents call it first.
  void MakeWindow() {
    Window = MakeManagedWindow<TyEditorToolWindow>();
    Window->setWindowID(MakeWindowID(EditorWindow1GUID));
    Window->SetBounds(0, 0, 500, 300);
    Window->Show();
  }
  std::string File(const char* Name, const std::string& Bytes) {
    AutomationTestWrite(Dir / Name, Bytes);
    return (Dir / Name).string();
  }
  // Opens the files through the automation; answers their Document paths.
  std::vector<std::string> OpenThree() {
    MakeWindow();
    std::vector<std::string> Paths;
    for (const char* Name : {"a.xml", "b.xml", "c.xml"}) {
      const TyBusReply R = Call("/Documents", "Open", {File(Name, "<r/>")});
      EXPECT_FALSE(R.Failed()) << R.ErrorText;
    }
    // The paths are asked for by position and not taken from the replies of Open, so Paths[0],
    // Paths[1] and Paths[2] belong to a.xml, b.xml and c.xml only if the collection keeps the
    // order of opening.
    for (int I = 0; I < 3; ++I) Paths.push_back(Text(Call("/Documents", "getItem", {int64_t(I)})));
    return Paths;
  }

  TyTempFolder Dir;
  Ref<twtest::TyLogSyncManager> Sync;
  Ref<TxFiles> Files;
  std::shared_ptr<TyEditorToolWindow> Window;
  std::vector<String> Boxes;
  Integer Answer = 1;
};

TEST_F(AutomationTest, MembersMatchByExactNameAndUnknownOnesAreTheBussOwnErrors) {
  // The whole list is compared, so a new member must be added here too, at its place in byte
  // order: capitals, then the underscore, then small letters.
  EXPECT_EQ(AutomationMembers("Documents"), (std::vector<std::string>{"Active", "Count", "Open", "OpenURL", "_NewEnum",
                                                                      "getActive", "getCount", "getItem"}));
  EXPECT_EQ(AutomationMembers("Document"),
            (std::vector<std::string>{"Close", "Print", "Save", "SaveAs", "SaveAsURL", "URL", "getURL"}));
  struct {
    const char* Path;
    const char* Member;
    const char* Error;  // empty: answered
  } Cases[] = {
      {"/Documents", "Count", ""},
      {"/Documents", "count", "org.freedesktop.DBus.Error.UnknownMethod"},
      {"/Documents", "COUNT", "org.freedesktop.DBus.Error.UnknownMethod"},
      {"/Application", "visible", "org.freedesktop.DBus.Error.UnknownMethod"},
      {"/Application", "Nothing", "org.freedesktop.DBus.Error.UnknownMethod"},
      {"/Dialogs", "Count", "org.freedesktop.DBus.Error.UnknownMethod"},
      {"/Application", "_NewEnum", "org.freedesktop.DBus.Error.UnknownMethod"},
      {"/documents", "Count", "org.freedesktop.DBus.Error.UnknownObject"},
      {"/Enumerators/x", "Next", "org.freedesktop.DBus.Error.UnknownObject"},
      {"/Application", "Check_TODO_", AutomationErrorName},
      {"/Document", "Save", AutomationErrorName},
  };
  // An answered call has an empty error name, which is what the first row expects. The last two
  // rows name members that exist but fail when run, so they carry the automation's own error name
  // and not one of the bus.
  for (const auto& C : Cases) {
    const TyBusReply R = Call(C.Path, C.Member);
    EXPECT_EQ(R.ErrorName, C.Error) << C.Path << " " << C.Member << ": " << R.ErrorText;
  }
}

TEST_F(AutomationTest, APropertyIsReadWithoutArgumentsAndWrittenWithOne) {
  std::vector<bool> Shown;
  bool Visible = false;
  // The functions refer to the locals Visible and Shown, so the access is cleared again before the
  // test ends. Shown records each write, also one that would not change the value.
  SetProgramWindowAccess({[] {},
                          [&] { return Visible; },
                          [&](bool V) {
                            Visible = V;
                            Shown.push_back(V);
                          },
                          {}});
  EXPECT_EQ(Text(Call("/Application", "Visible")), "false");
  // The same member name that read the property above writes it here, because one argument is
  // given.
  EXPECT_FALSE(Call("/Application", "Visible", {true}).Failed());
  EXPECT_EQ(Text(Call("/Application", "Visible")), "true");
  EXPECT_EQ(Text(Call("/Application", "getVisible")), "true");
  EXPECT_FALSE(Call("/Application", "setVisible", {std::string("false")}).Failed());
  // "1" and "0" are Booleans too.
  EXPECT_FALSE(Call("/Application", "setVisible", {std::string("1")}).Failed());
  EXPECT_FALSE(Call("/Application", "setVisible", {std::string("0")}).Failed());
  // The four writes so far are true, "false", "1" and "0"; the reads between them must add no
  // entry.
  EXPECT_EQ(Shown, (std::vector<bool>{true, false, true, false}));
  // Only the first argument is written; a read-only property refuses.
  EXPECT_FALSE(Call("/Application", "Visible", {true, std::string("ignored")}).Failed());
  // The write of "0" had left the value false, so true here proves that the first argument was the
  // one written.
  EXPECT_TRUE(Visible);
  EXPECT_EQ(Call("/Documents", "Count", {int64_t(3)}).ErrorText, "The property \"Count\" cannot be written.");
  EXPECT_EQ(Call("/Application", "setVisible", {std::string("perhaps")}).ErrorText, "\"perhaps\" is not a Boolean.");
  // A method takes exactly its arguments.
  EXPECT_EQ(Call("/Application", "getVisible", {true}).ErrorText, "\"getVisible\" takes 0 argument(s), not 1.");
  // Without a window the window's members fail.
  SetProgramWindowAccess({});
  EXPECT_EQ(Call("/Application", "Visible").ErrorText, "The program has no window.");
}

TEST_F(AutomationTest, ArgumentsAreCheckedInTheirOrderBeforeAnythingRuns) {
  // A real file, so that its check passes and the next argument is the one refused.
  const std::string Good = File("good.xml", "<r/>");
  const std::string Output = File("out.txt", "kept");
  struct {
    TyBusValues Args;
    const char* Message;
  } Cases[] = {
      {{std::string("no path"), std::string("also none"), Output},
       "Invalid absolute path or absolute url \"no path\"."},
      {{Good, std::string("relative/x.xml"), Output}, "Invalid absolute path or absolute url \"relative/x.xml\"."},
      {{Good, Good, std::string("")}, "Invalid absolute path or absolute url \"\"."},
  };
  // The first row has two bad arguments and the message names the first of them, which shows the
  // order of checking. In the other rows the arguments before the bad one are good.
  for (const auto& C : Cases) EXPECT_EQ(Call("/Application", "XSLT", C.Args).ErrorText, C.Message);
  EXPECT_EQ(Call("/Application", "ValidateAgainstSchema", {Good, std::string("x")}).ErrorText,
            "Invalid absolute path or absolute url \"x\".");
  // The output path was valid in the first two rows, yet the file must be untouched because an
  // earlier argument was refused.
  EXPECT_EQ(AutomationTestRead(Output), "kept");
}

TEST_F(AutomationTest, WithoutDocumentsTheNullDocumentFailsEveryMember) {
  // With a window present, the failures below can only come from the lack of a document.
  MakeWindow();
  EXPECT_EQ(Text(Call("/Documents", "Count")), "0");
  EXPECT_EQ(Text(Call("/Documents", "Active")), AutomationNullDocumentPath);
  EXPECT_EQ(Text(Call("/Documents", "getItem", {int64_t(0)})), AutomationNullDocumentPath);
  for (const char* Member : {"Close", "Print", "URL", "getURL"}) {
    const TyBusReply R = Call(AutomationNullDocumentPath, Member);
    EXPECT_EQ(R.ErrorName, AutomationErrorName) << Member;
    EXPECT_EQ(R.ErrorText, "No document is open.") << Member;
  }
  // SaveAs is called apart from the loop because it needs a path, and that path must not come into
  // being.
  EXPECT_EQ(Call(AutomationNullDocumentPath, "SaveAs", {(Dir / "x.xml").string()}).ErrorText, "No document is open.");
  EXPECT_FALSE(std::filesystem::exists(Dir / "x.xml"));
}

TEST_F(AutomationTest, ItemsCountFromZeroAndItemCountIsTheNullDocument) {
  const std::vector<std::string> Paths = OpenThree();
  EXPECT_EQ(Text(Call("/Documents", "Count")), "3");
  EXPECT_EQ(Text(Call(Paths[0], "URL")), "file://" + (Dir / "a.xml").string());
  EXPECT_EQ(Text(Call(Paths[1], "getURL")), "file://" + (Dir / "b.xml").string());
  // A search from the end that may start no later than position 0 can match only at the start, so
  // this tests for the prefix.
  EXPECT_EQ(Paths[0].rfind("/Documents/", 0), 0u);
  EXPECT_NE(Paths[0], Paths[1]);
  // With three documents the valid indices are 0 to 2, so 3 is the first one past the end. It is
  // answered with the null document and not with an error.
  EXPECT_EQ(Text(Call("/Documents", "getItem", {int64_t(3)})), AutomationNullDocumentPath);
  EXPECT_EQ(Text(Call("/Documents", "getItem", {int64_t(-1)})), AutomationNullDocumentPath);
  // An index past 32 bits names no document (it is not cut to document 0).
  for (const TyBusValue& Far : {TyBusValue(int64_t(4294967296)), TyBusValue(std::string("4294967296")),
                                TyBusValue(int64_t(-4294967296)), TyBusValue(1e300)})
    EXPECT_EQ(Text(Call("/Documents", "getItem", {Far})), AutomationNullDocumentPath);
  EXPECT_EQ(Text(Call("/Documents", "Active")), Paths[2]);
  // A document that closed is the null document from then on.
  EXPECT_FALSE(Call(Paths[1], "Close").Failed());
  // Closing b.xml moves c.xml up to index 1, but the old path does not pass to it: a path belongs
  // to its document, not to a position.
  EXPECT_EQ(Call(Paths[1], "URL").ErrorText, "No document is open.");
  EXPECT_EQ(Text(Call("/Documents", "Count")), "2");
}

TEST_F(AutomationTest, TheEnumeratorHandsOutOneAtATimeAndStopsAtTheCurrentCount) {
  const std::vector<std::string> Paths = OpenThree();
  const std::string Enum = Text(Call("/Documents", "_NewEnum"));
  std::vector<std::string> Seen;
  // Five rounds are more than the three documents need, so an enumeration that never ends fails
  // the comparison below and does not hang the test.
  for (int I = 0; I < 5; ++I) {
    const TyBusReply R = Call(Enum, "Next");
    ASSERT_FALSE(R.Failed()) << R.ErrorText;
    // The end is a successful reply without values, which is why failure is tested separately
    // before it.
    if (R.Values.empty()) break;
    Seen.push_back(Text(R));
  }
  EXPECT_EQ(Seen, Paths);
  // A finished enumeration is gone.
  EXPECT_EQ(Call(Enum, "Next").ErrorName, AutomationErrorName);

  // Closing each document as it is handed out: the positions move past the
  // shrinking count and the enumeration ends without a null document.
  const std::string Closing = Text(Call("/Documents", "_NewEnum"));
  std::vector<std::string> Closed;
  for (int I = 0; I < 5; ++I) {
    const TyBusReply R = Call(Closing, "Next");
    if (R.Values.empty()) break;
    Closed.push_back(Text(R));
    EXPECT_FALSE(Call(Text(R), "Close").Failed());
  }
  // Position 0 gives a.xml, and closing it leaves b and c. Position 1 is now c.xml, and closing
  // that leaves only b. Position 2 is past the count of 1, so the enumeration ends and b.xml was
  // never handed out.
  EXPECT_EQ(Closed, (std::vector<std::string>{Paths[0], Paths[2]}));
  EXPECT_EQ(Text(Call("/Documents", "Count")), "1");
}

TEST_F(AutomationTest, OpenOfAMissingPathNamesThePath) {
  MakeWindow();
  const std::string Missing = (Dir / "missing.xml").string();
  const TyBusReply R = Call("/Documents", "Open", {Missing});
  EXPECT_EQ(R.ErrorName, AutomationErrorName);
  EXPECT_EQ(R.ErrorText, "\"" + Missing + "\" could not be found.");
  EXPECT_EQ(Text(Call("/Documents", "Count")), "0");
}

TEST_F(AutomationTest, ErrorReportsJoinTheirLinesWithoutATrailingBreak) {
  // A line or column of -1 is left out together with its colon: -1, -1 gives "path:text", 12, 5
  // gives "path:12:5:text", and 3, -1 gives "path:3:text".
  EXPECT_EQ(CharToUTF8Lenient(AutomationErrorReport(
                {{u"/d/a.xml", -1, -1, u"Bad."}, {u"/d/a.xml", 12, 5, u"Worse."}, {u"/d/b.xml", 3, -1, u"Odd."}})),
            "/d/a.xml:Bad.\r\n/d/a.xml:12:5:Worse.\r\n/d/b.xml:3:Odd.");
  EXPECT_EQ(AutomationErrorReport({}), u"");
  const std::string Broken = File("broken.xml", "<r>\n<a></b>\n</r>\n");
  const TyBusReply R = Call("/Application", "Validate", {Broken});
  ASSERT_EQ(R.ErrorName, AutomationErrorName);
  // The wrong end tag stands on the second line of the file. Only the path and line are compared;
  // the column and the parser's wording are left open.
  EXPECT_EQ(R.ErrorText.rfind(Broken + ":2:", 0), 0u) << R.ErrorText;
  EXPECT_NE(R.ErrorText.substr(R.ErrorText.size() - 2), "\r\n");
  // The document brings its own DTD, so there is a grammar to validate against, and the empty root
  // element meets it.
  const TyBusReply Fine = Call("/Application", "Validate", {File("fine.xml", "<!DOCTYPE r [<!ELEMENT r EMPTY>]><r/>")});
  EXPECT_FALSE(Fine.Failed()) << Fine.ErrorText;
}

TEST_F(AutomationTest, XSLTChoosesByVersionAndWritesOnlyAfterSuccess) {
  const std::string Document = File("doc.xml", "<r><i>one</i></r>");
  const std::string Output = File("out.txt", "existing output");
  // Wraps a body in a stylesheet element of the given version, so that the cases differ only in
  // version and content.
  const auto Sheet = [&](const char* Name, const char* Version, const char* Body) {
    return File(Name, std::string("<xsl:stylesheet xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" version=\"") +
                          Version + "\">" + Body + "</xsl:stylesheet>");
  };
  const std::string V4 = Sheet("v4.xsl", "4.0", "");
  // The refusal has the form of an error report without a position: the stylesheet's path, a colon
  // and the text.
  EXPECT_EQ(Call("/Application", "XSLT", {V4, Document, Output}).ErrorText, V4 + ":Invalid XSLT version 4.0.");
  const std::string Plain = File("plain.xml", "<not-a-stylesheet/>");
  EXPECT_EQ(Call("/Application", "XSLT", {Plain, Document, Output}).ErrorText, Plain + ":No XSLT.");
  // A stylesheet that fails at run time: the existing output stays.
  const std::string Failing = Sheet(
      "fail.xsl", "1.0", "<xsl:template match=\"/\"><xsl:message terminate=\"yes\">stop</xsl:message></xsl:template>");
  // The stylesheet is well-formed and of a known version; it stops itself through a terminating
  // message. The failure thus comes from running it, later than the refusals above.
  const TyBusReply F = Call("/Application", "XSLT", {Failing, Document, Output});
  EXPECT_EQ(F.ErrorName, AutomationErrorName);
  EXPECT_EQ(AutomationTestRead(Output), "existing output");
  const std::string Good = Sheet("good.xsl", "1.0",
                                 "<xsl:output method=\"text\"/><xsl:template match=\"/\">[<xsl:value-of "
                                 "select=\"r/i\"/>]</xsl:template>");
  const TyBusReply G = Call("/Application", "XSLT", {Good, Document, Output});
  EXPECT_FALSE(G.Failed()) << G.ErrorText;
  // The new text is shorter than the old, so any bytes left over from "existing output" would show
  // here.
  EXPECT_EQ(AutomationTestRead(Output), "[one]");
}

TEST_F(AutomationTest, AFailedConversionFailsTheCallAndTouchesNothing) {
  // Three open documents give the failed call something to disturb: the count and the active
  // document are compared afterwards.
  const std::vector<std::string> Paths = OpenThree();
  const std::string Output = (Dir / "converted.xml").string();
  const TyBusReply R =
      Call("/Application", "ConvertCSVToXML", {std::string("No Such Scenario"), File("t.csv", "a,b\n1,2\n"), Output});
  EXPECT_EQ(R.ErrorName, AutomationErrorName);
  // Only the presence of a reason is required, not its wording.
  EXPECT_FALSE(R.ErrorText.empty());
  EXPECT_EQ(Text(Call("/Documents", "Count")), "3");
  EXPECT_EQ(Text(Call("/Documents", "Active")), Paths[2]);
  EXPECT_FALSE(std::filesystem::exists(Output));
}

TEST(InstanceCommandTest, TheValueIsTheTextBetweenTheFirstDelimiters) {
  struct {
    const char* Command;
    const char16_t* Value;
  } Cases[] = {
      {"[Open(\"/tmp/a.xml\")]", u"/tmp/a.xml"},
      {"junk[Open(\"/tmp/a.xml\")][Open(\"/tmp/b.xml\")]", u"/tmp/a.xml"},
      {"[Open(\"file:///tmp/a%20b.xml\")]", u"file:///tmp/a%20b.xml"},
      {"[open(\"/tmp/a.xml\")]", u""},
      {"[Open(\"/tmp/a.xml\"", u""},
      {"[Open(\" /x \")]", u" /x "},
      {"", u""},
  };
  // Text before the first opening delimiter is skipped and the value ends at the first closing
  // one, so a second command is ignored. Blanks and "%20" inside the value stay as they are. A
  // wrong letter case or a missing end gives an empty value, the same as no command at all.
  for (const auto& C : Cases) EXPECT_EQ(InstanceOpenCommandValue(C.Command), C.Value) << C.Command;
  // The command is UTF-8: the one accented character becomes the two bytes C3 A9.
  EXPECT_EQ(InstanceOpenCommand(u"/tmp/é.xml"), "[Open(\"/tmp/\xC3\xA9.xml\")]");
}

// Quit asks the window to close as the user would; Cancel at the question
// about the modified document keeps everything, and the call succeeded.
class AutomationQuitTest : public AutomationTest {};

TEST_F(AutomationQuitTest, QuitAnsweredCancelKeepsTheProgram) {
  auto Form = MakeManagedWindow<TyMainToolWindow>();
  MakeWindow();
  Form->Show();
  // The test has no running message loop of its own; it sets the flag and processes the messages
  // itself below. The flag must be reset before the test ends.
  setMessageLoopRunning(true);
  String Error;
  ASSERT_TRUE(Files->OpenURL(UTF8ToCharLenient("file://" + File("q.xml", "<q/>")), Error, nullptr));
  ASSERT_EQ(Files->getCount(), 1);
  // This collection counts from 1, unlike getItem of the automation, which counts from 0.
  TxEditor* Editor = Files->getFiles(1)->getEditor();
  // The edit makes the document modified, which is what closing has to ask about.
  Editor->Exec(NewEditorCMD(TxEditorCommand::cmdText, {String(u"<!---->")}));
  ASSERT_TRUE(Editor->getIsDirty());
  Answer = IDCANCEL;
  const TyBusReply R = Call("/Application", "Quit");
  EXPECT_FALSE(R.Failed()) << R.ErrorText;
  // Gives work that Quit left in the message queue the chance to run. Without this, a form that is
  // still open would prove nothing about Cancel.
  for (int I = 0; I < 20; ++I) ProcessMessages();
  EXPECT_FALSE(Boxes.empty());
  EXPECT_FALSE(Form->getClosed());
  EXPECT_EQ(Files->getCount(), 1);
  // Asked again and answered No: the form closes.
  Answer = IDNO;
  EXPECT_FALSE(Call("/Application", "Quit").Failed());
  // Stops as soon as the form has closed; the limit of twenty rounds keeps a form that stays open
  // from blocking the test.
  for (int I = 0; I < 20 && !Form->getClosed(); ++I) ProcessMessages();
  EXPECT_TRUE(Form->getClosed());
  setMessageLoopRunning(false);
  // Once the form is released, Quit has nothing to close and becomes an error, whereas Cancel
  // above was a success.
  Form.reset();
  EXPECT_EQ(Call("/Application", "Quit").ErrorText, "The program has no window.");
}

}  // namespace

namespace {

// The receiving side opens only a valid path or URL; anything else is
// dropped (the sender is acknowledged all the same by the channel).
TEST_F(AutomationTest, AHandedOverCommandOpensOnlyAValidPathOrURL) {
  MakeWindow();
  const std::string Path = File("handed.xml", "<h/>");
  // The three commands fail in different ways: a word that is neither path nor URL, a valid path
  // under a command name in the wrong case, and an empty value.
  for (const std::string& Command :
       {std::string("[Open(\"word\")]"), std::string("[open(\"" + Path + "\")]"), std::string("[Open(\"\")]")})
    RunInstanceCommand(Command);
  EXPECT_EQ(Files->getCount(), 0);
  RunInstanceCommand(InstanceOpenCommand(UTF8ToCharLenient(Path)));
  RunInstanceCommand("[Open(\"file://" + Path + "\")]");
  // The same file was handed over first as a path and then as a URL, and is open only once.
  EXPECT_EQ(Files->getCount(), 1);
  // The inner call gives the object path of the active document, on which the outer call then asks
  // for the URL.
  EXPECT_EQ(Text(Call(Text(Call("/Documents", "Active")), "URL")), "file://" + Path);
}

}  // namespace
