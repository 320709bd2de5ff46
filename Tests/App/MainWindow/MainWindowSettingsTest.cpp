// The main window's settings over real editor windows and the program's
// application command object: each setting of the options table reaches
// its own option and nothing else, the indentation width's fallback, the
// options written back, the documents reopened into their groups and the
// command line's opened, the lists written at close (untitled documents
// left out, passwords removed), and the whole layout with its documents
// back after a restart through the saved files.
#include <vector>

#include "App/MainWindow/MainWindowTestSupport.h"
#include "Commands/Command_xI.h"
#include "Editor/Editor_xT.h"
#include "Settings/XMLDOMNodeViews_y.h"
#include "System/Values_y.h"
#include "XML/Filetype_y.h"

namespace {

constexpr StringView MWEditorNode = u"VX:preferences/VX:editor";
constexpr StringView MWGeneralNode = u"VX:preferences/VX:general";

void SetPreference(StringView XPath, StringView Name, StringView Value) {
  New<CyXMLDOMNodeObject>(GetSettings()->Open(u"Preferences.xml", false)->Open(XPath))->setProperties(Name, Value);
}
String Preference(StringView XPath, StringView Name) {
  return New<CyXMLDOMNodeObject>(GetSettings()->Open(u"Preferences.xml", false)->Open(XPath))->getProperties(Name);
}
Ref<IyStringList> EditorGroupList(Integer Group) {
  return New<CySettingsNodeList>(
      GetSettings()
          ->Open(u"Workspace.xml", false)
          ->Open(u"VX:workspace/VX:editor_groups/VX:editor_group_" + yInteger::ToStr(Group + 1)));
}
void SetLastActive(StringView URL) {
  New<CyXMLDOMNodeObject>(GetSettings()->Open(u"Workspace.xml", false)->Open(u"VX:workspace/VX:file_last_active"))
      ->setProperties(u"url", URL);
}

// The Boolean settings of the options table: where they are and the bit
// of the option set they set (set 0 workspace, 1 margin, 2 text, 3
// indentation, 4 completion, 5 formatting, 6 layout).
struct TyMWFlag {
  StringView Node, Name;
  int Set, Bit;
};
const TyMWFlag MWFlags[] = {
    {u"VX:preferences/VX:bars", u"toolbar_large_icons", 0, 0},
    {u"VX:preferences/VX:bars", u"status_bar_visible", 0, 1},
    {u"VX:preferences/VX:bars", u"toolbar_visible", 0, 2},
    {u"VX:preferences/VX:editor/VX:margin", u"indent_guides", 1, 0},
    {u"VX:preferences/VX:editor/VX:margin", u"line_numbers", 1, 1},
    {u"VX:preferences/VX:editor/VX:margin", u"visible", 1, 2},
    {MWEditorNode, u"block_undo_redo", 2, 0},
    {MWEditorNode, u"folding", 2, 1},
    {MWEditorNode, u"hyperlink_detection", 2, 2},
    {MWEditorNode, u"text_wrap", 2, -1},  // only through UpdateRealTextWrapOption
    {MWEditorNode, u"whitespace_visible", 2, 4},
    {MWEditorNode, u"xml_navigator_visible", 2, 5},
    {MWEditorNode, u"automatic_validation", 2, 6},
    {u"VX:preferences/VX:indentation", u"auto_detect", 3, 0},
    {u"VX:preferences/VX:indentation", u"auto_indent_on_enter", 3, 1},
    {u"VX:preferences/VX:indentation", u"auto_smart_indent_on_enter", 3, 2},
    {u"VX:preferences/VX:xml_completion", u"xml_completion", 4, 0},
    {u"VX:preferences/VX:xml_completion", u"add_closing_tag", 4, 1},
    {u"VX:preferences/VX:xml_completion", u"auto_close_tag", 4, 2},
    {u"VX:preferences/VX:xml_completion", u"add_mandatory_attributes", 4, 3},
    {u"VX:preferences/VX:xml_completion", u"add_mandatory_elements", 4, 4},
    {u"VX:preferences/VX:xml_completion", u"learn_structure", 4, 5},
    {u"VX:preferences/VX:xml_completion", u"xpath_completion", 4, 6},
    {u"VX:preferences/VX:xml_completion", u"xslt_completion_add_default_namespaces", 4, 7},
    {u"VX:preferences/VX:xml_completion", u"xslt_completion_add_output_namespace", 4, 8},
    {u"VX:preferences/VX:xml_formatting", u"clear_whitespace_only_elements", 5, 0},
    {u"VX:preferences/VX:xml_formatting", u"format_attributes", 5, 1},
    {u"VX:preferences/VX:xml_formatting", u"format_empty_elements", 5, 2},
    {u"VX:preferences/VX:xml_formatting", u"format_text", 5, 3},
    {u"VX:preferences/VX:xml_formatting", u"remove_whitespace_only_lines", 5, 4},
    {u"VX:preferences/VX:xml_formatting", u"attributes_inline", 6, 0},
    {u"VX:preferences/VX:xml_formatting", u"empty_element_add_space_before_slash", 6, 1},
    {u"VX:preferences/VX:xml_formatting", u"empty_element_expand", 6, 2},
    {u"VX:preferences/VX:xml_formatting", u"preserve_verbatim", 6, 3},
    {u"VX:preferences/VX:xml_formatting", u"text_inline", 6, 4},
};

std::vector<uint32_t> MWOptionSets(IxFiles& F) {
  return {F.getWorkspaceOptions(),       F.getMarginOptions(),        F.getTextOptions(),
          F.getIndentationOptions(),     F.getXMLCompletionOptions(), F.getXMLFormattingOptions().Bits(),
          F.getXMLLayoutOptions().Bits()};
}

class MainWindowSettings : public MainWindowTestBase {
 protected:
  void SetUp() override {
    MainWindowTestBase::SetUp();
    RegisterDefaultWindows(WindowManagerWindows());
    ASSERT_TRUE(ReadWindowLayout(WindowManagerWindows()));
    ProcessMessages();
  }
  TyTestMainToolWindow& Main() {
    return *static_cast<TyTestMainToolWindow*>(AsWindow(WindowManagerWindows().getMainWindow()));
  }
  TyWindow* Window(StringView ID) { return AsWindow(WindowManagerWindows().getWindows(MakeWindowID(ID))); }
  // The second editor group, docked after the first.
  void ShowSecondEditorGroup() {
    CyWindowManagerWindows& R = WindowManagerWindows();
    const TyManagedFormRef Form = R.CreateWindow(MakeWindowID(EditorWindow2GUID));
    auto* Box = dynamic_cast<TyWindowBox*>(Window(EditorWindow1GUID)->getParentWindow());
    ASSERT_NE(Box, nullptr);
    Box->DockWindow(Form, Box->Elbow->getDockHostCount() - 1);
    ProcessMessages();
    ASSERT_EQ(EditorGroups()->getPageControlCount(), 2);
  }
  TyMainWindowSettingsContext Context(Ref<IyCommandPrompt> CommandLine = nullptr) {
    TyMainWindowSettingsContext C;
    C.Models = &Main().Models;
    C.Files = Files.get();
    C.EditorGroups = EditorGroups().get();
    C.CommandLine = CommandLine ? CommandLine : New<CyCommandPrompt>(New<CyFastStringList>());
    C.ShowWarning = [this](StringView Text) { Warnings.push_back(CharToUTF8Lenient(Text)); };
    return C;
  }
  std::vector<std::string> GroupFiles(Integer Group) { return MainWindowGroupFiles(Group); }
  std::string ActiveFile() {
    TxEditor* E = Files->getActive()->getEditor();
    return E ? CharToUTF8Lenient(E->getURL()->getFileNameExt()) : std::string();
  }
  void OpenInGroup(Integer Group, StringView URL) { MainWindowOpenInGroup(*Files, Group, URL); }
  std::vector<std::string> ListURLs(Integer Group) {
    std::vector<std::string> URLs;
    const Ref<IyStringList> L = EditorGroupList(Group);
    for (Integer I = 0; I < L->getCount0(); ++I) {
      EXPECT_EQ(L->getValueByIndex(I, 0), u"scrollbar");
      EXPECT_EQ(L->getValueByIndex(I, 1), u"selection");
      EXPECT_EQ(L->getValueByIndex(I, 3), u"xpath");
      URLs.push_back(CharToUTF8Lenient(L->getValueByIndex(I, 2)));
    }
    return URLs;
  }

  std::vector<std::string> Warnings;
};

// Every flag alone: exactly its own bit of its own option set; text wrap
// none until UpdateRealTextWrapOption adds it.
TEST_F(MainWindowSettings, EachSettingReachesItsOwnOptionOnly) {
  for (const TyMWFlag& Flag : MWFlags) {
    SCOPED_TRACE(CharToUTF8Lenient(Flag.Name));
    for (const TyMWFlag& Other : MWFlags) SetPreference(Other.Node, Other.Name, u"false");
    SetPreference(Flag.Node, Flag.Name, u"true");
    ReadMainWindowOptions(Main().Models, *Files);
    std::vector<uint32_t> Expected(7, 0);
    if (Flag.Bit >= 0) Expected[static_cast<size_t>(Flag.Set)] = 1u << Flag.Bit;
    EXPECT_EQ(MWOptionSets(*Files), Expected);
    UpdateRealTextWrapOption(Main().Models, *Files);
    const bool Wrap = (Files->getTextOptions() & TextOptionBit(TxTextOption::toTextWrap)) != 0;
    EXPECT_EQ(Wrap, Flag.Name == u"text_wrap");
  }
  // Written back from the current options, text wrap included.
  Files->setTextOptions(TextOptionBit(TxTextOption::toTextWrap) | TextOptionBit(TxTextOption::toFolding));
  Files->setWorkspaceOptions(WorkspaceOptionBit(TxWorkspaceOption::woStatusBarVisible));
  Files->setIndentWidth(7);
  Files->setXMLFormattingTextDefault(u"{urn:x} a|b");
  WriteMainWindowOptions(Main().Models, *Files);
  EXPECT_EQ(Preference(MWEditorNode, u"text_wrap"), u"true");
  EXPECT_EQ(Preference(MWEditorNode, u"folding"), u"true");
  EXPECT_EQ(Preference(MWEditorNode, u"automatic_validation"), u"false");
  EXPECT_EQ(Preference(u"VX:preferences/VX:bars", u"status_bar_visible"), u"true");
  EXPECT_EQ(Preference(u"VX:preferences/VX:bars", u"toolbar_visible"), u"false");
  EXPECT_EQ(Preference(u"VX:preferences/VX:indentation", u"indent_width"), u"7");
  EXPECT_EQ(Preference(u"VX:preferences/VX:xml_formatting", u"xml_formatting_text_default"), u"{urn:x} a|b");
}

// A width that is no positive number takes the default copy's (4), and the
// open sequence goes on to the settings after it.
TEST_F(MainWindowSettings, AnIndentationWidthThatIsNoNumberTakesTheDefault) {
  const std::pair<StringView, Integer> Cases[] = {{u"abc", 4}, {u"", 4}, {u"0", 4}, {u"-3", 4}, {u"12", 12}};
  for (const auto& [Text, Width] : Cases) {
    SCOPED_TRACE(CharToUTF8Lenient(Text));
    SetPreference(u"VX:preferences/VX:indentation", u"indent_width", Text);
    SetPreference(u"VX:preferences/VX:xml_completion", u"learn_structure", u"false");
    Files->setIndentWidth(9);
    Files->setXMLCompletionOptions(0xFFFF);
    ReadMainWindowOptions(Main().Models, *Files);
    EXPECT_EQ(Files->getIndentWidth(), Width);
    EXPECT_EQ(Files->getXMLCompletionOptions() & XMLCompletionOptionBit(TxXMLCompletionOption::coLearnStructure), 0);
  }
}

// The lists reopen into their groups (a missing file skipped silently),
// the last active document in front; wrapped only after the windows open.
// "True" in another case reopens nothing.
TEST_F(MainWindowSettings, TheDocumentsReopenIntoTheirGroupsAndWrapAfterwards) {
  ShowSecondEditorGroup();
  for (const auto& [Group, Name] : std::vector<std::pair<Integer, std::string>>{
           {0, "a.xml"}, {0, "missing.xml"}, {0, "b.xml"}, {1, "c.xml"}, {2, "d.xml"}}) {
    const String URL = Name == "missing.xml" ? UTF8ToCharStrict(FileURL(Name)) : WriteFile(Name);
    EditorGroupList(Group)->InsertAtEnd({String(u"scrollbar"), String(u"selection"), URL, String(u"xpath")});
  }
  SetLastActive(UTF8ToCharStrict(FileURL("b.xml")));
  SetPreference(MWEditorNode, u"text_wrap", u"true");
  SetPreference(MWGeneralNode, u"reopen_files", u"True");
  OpenWindowReadSettings(Context());
  EXPECT_EQ(Files->getCount(), 0) << "\"True\" is not \"true\"";

  SetPreference(MWGeneralNode, u"reopen_files", u"true");
  OpenWindowReadSettings(Context());
  // The third group's window is not in the layout: its document joins the
  // first group instead of being lost at the next close.
  EXPECT_EQ(GroupFiles(0), (std::vector<std::string>{"a.xml", "b.xml", "d.xml"}));
  EXPECT_EQ(GroupFiles(1), (std::vector<std::string>{"c.xml"}));
  EXPECT_EQ(ActiveFile(), "b.xml");
  EXPECT_TRUE(Warnings.empty());
  const TxTextOptions Wrap = TextOptionBit(TxTextOption::toTextWrap);
  for (Integer I = 1; I <= Files->getCount(); ++I)
    EXPECT_EQ(Files->getFiles(I)->getEditor()->getTextOptions() & Wrap, 0);
  UpdateRealTextWrapOption(Main().Models, *Files);
  for (Integer I = 1; I <= Files->getCount(); ++I)
    EXPECT_NE(Files->getFiles(I)->getEditor()->getTextOptions() & Wrap, 0);
}

// Started for another program: options only. Otherwise the command line's
// files open in order; one that cannot is one warning.
TEST_F(MainWindowSettings, TheCommandLineOpensUnlessEmbedding) {
  WriteFile("one.xml");
  WriteFile("three.xml");
  const auto CommandLine = [&](std::vector<std::string> Args) {
    const Ref<CyFastStringList> P = New<CyFastStringList>();
    for (const std::string& A : Args) P->InsertAtEnd(UTF8ToCharStrict(A));
    const Ref<CyCommandPrompt> Prompt = New<CyCommandPrompt>(P, UTF8ToCharStrict(Dir.String()));
    Ref<IyFastStringList> Errors;
    Prompt->ScanActualOptions(Errors);
    return Prompt;
  };
  EditorGroupList(0)->InsertAtEnd(
      {String(u"scrollbar"), String(u"selection"), WriteFile("kept.xml"), String(u"xpath")});
  SetPreference(u"VX:preferences/VX:indentation", u"indent_width", u"6");
  OpenWindowReadSettings(Context(CommandLine({"-Embedding"})));
  EXPECT_EQ(Files->getIndentWidth(), 6);
  EXPECT_EQ(Files->getCount(), 0);

  OpenWindowReadSettings(Context(CommandLine({"one.xml", "two.xml", "three.xml"})));
  EXPECT_EQ(GroupFiles(0), (std::vector<std::string>{"kept.xml", "one.xml", "three.xml"}));
  EXPECT_EQ(Warnings.size(), 1u);
}

// At close: titled documents only, in page order per group, and a
// server's URL without its password; with reopening off the lists stay.
TEST_F(MainWindowSettings, TheListsKeepTitledDocumentsWithoutPasswords) {
  ShowSecondEditorGroup();
  OpenInGroup(0, WriteFile("a.xml"));
  OpenInGroup(1, WriteFile("b.xml"));
  OpenInGroup(0, WriteFile("c.xml"));
  ASSERT_TRUE(Files->LoadText(u"<untitled/>"));
  // b.xml as a document read from a server with the password typed.
  Integer Where = -1;
  ASSERT_TRUE(Files->Find(UTF8ToCharStrict(FileURL("b.xml")), Where));
  const Ref<IxMarkupDocument> Doc = Files->getFiles(Where)->getEditor()->getMarkupDocument();
  const Ref<IyFiletype> Old = Doc->getFiletype();
  Doc->setFiletype(New<CyFiletype>(New<CyURL>(u"ftps://anna:secret@127.0.0.1:2121/docs/b.xml"), true, Old->getID(),
                                   Old->getBOM(), Old->getEncoding()));
  EditorGroupList(2)->InsertAtEnd(
      {String(u"scrollbar"), String(u"selection"), String(u"file:///old.xml"), String(u"xpath")});

  SetPreference(MWGeneralNode, u"reopen_files", u"false");
  CloseWindowWriteSettings(Context());
  EXPECT_TRUE(ListURLs(0).empty());
  EXPECT_EQ(ListURLs(2), (std::vector<std::string>{"file:///old.xml"}));

  SetPreference(MWGeneralNode, u"reopen_files", u"true");
  CloseWindowWriteSettings(Context());
  EXPECT_EQ(ListURLs(0), (std::vector<std::string>{FileURL("a.xml"), FileURL("c.xml")}));
  EXPECT_EQ(ListURLs(1), (std::vector<std::string>{"ftps://anna@127.0.0.1:2121/docs/b.xml"}));
  EXPECT_TRUE(ListURLs(2).empty());
}

// A failure while the options are written ends that step only: the lists
// before it are written, the options after the failing one stay as stored,
// and the layout is still written.
TEST_F(MainWindowSettings, AFailingOptionStillWritesTheListsAndTheLayout) {
  OpenInGroup(0, WriteFile("a.xml"));
  const Ref<IXMLDOMNode> Bars = GetSettings()->Open(u"Preferences.xml", false)->Open(u"VX:preferences/VX:bars");
  Bars->removeChild(Bars->Get_lastChild());
  SetPreference(MWEditorNode, u"folding", u"false");
  Files->setTextOptions(TextOptionBit(TxTextOption::toFolding));
  int Layouts = 0;
  TyMainWindowSettingsContext C = Context();
  C.WriteWindowLayout = [&] { ++Layouts; };
  CloseWindowWriteSettings(C);
  EXPECT_EQ(ListURLs(0), std::vector<std::string>{FileURL("a.xml")});
  EXPECT_EQ(Preference(MWEditorNode, u"folding"), u"false");
  EXPECT_EQ(Layouts, 1);
}

// A real restart: a tool window floated, a second editor group with its
// document, the settings saved, the service and every window gone; the
// next start reads the layout and reopens the documents where they were.
TEST_F(MainWindowSettings, TheLayoutAndTheDocumentsComeBackAfterARestart) {
  constexpr StringView XPathWindowID = u"{84C1C074-A847-462F-9A89-084AC639A2E2}";
  ShowSecondEditorGroup();
  OpenInGroup(0, WriteFile("a.xml"));
  OpenInGroup(0, WriteFile("b.xml"));
  OpenInGroup(1, WriteFile("c.xml"));
  SetLastActive(UTF8ToCharStrict(FileURL("a.xml")));
  Window(XPathWindowID)->ToggleDockOrFloat();
  ProcessMessages();
  ASSERT_TRUE(Window(XPathWindowID)->getIsFloating());

  StopRegistry();
  GetSettings()->SaveAll(false);
  ReleaseSettings();
  // Both files went to disk; the next start has nothing else.
  int Saved = 0;
  for (const auto& E : std::filesystem::recursive_directory_iterator(Dir / "config"))
    Saved += E.path().filename() == "Windows.xml" || E.path().filename() == "Workspace.xml";
  EXPECT_EQ(Saved, 2);
  ReleaseEditorGroups();
  EditorGroups()->setSyncManager(Sync);
  EXPECT_EQ(Files->getCount(), 0);

  StartRegistry();
  RegisterDefaultWindows(WindowManagerWindows());
  ASSERT_TRUE(ReadWindowLayout(WindowManagerWindows()));
  ProcessMessages();
  ASSERT_NE(Window(EditorWindow2GUID), nullptr);
  EXPECT_EQ(Window(EditorWindow2GUID)->getParentWindow(), Window(EditorWindow1GUID)->getParentWindow());
  EXPECT_TRUE(Window(XPathWindowID)->getIsFloating());
  EXPECT_FALSE(Window(FilesToolWindowID)->getIsFloating());
  OpenWindowReadSettings(Context());
  EXPECT_EQ(GroupFiles(0), (std::vector<std::string>{"a.xml", "b.xml"}));
  EXPECT_EQ(GroupFiles(1), (std::vector<std::string>{"c.xml"}));
  EXPECT_EQ(ActiveFile(), "a.xml");
}

}  // namespace
