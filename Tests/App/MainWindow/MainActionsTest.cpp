// The main window's action table over real editor windows, the command
// object and the window registry on the offscreen platform: the actions,
// captions, keys and places; the update handlers against open documents and
// the focus; shared and secondary keys; a document closed between update
// and execute; the state actions; the tool windows by id; recent projects;
// Select All by focus; the menu style.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>

#include "App/Commands/Files_y.h"
#include "App/Commands/QuietSyncManager.h"
#include "App/MainWindow/MainActions_y.h"
#include "App/MainWindow/SelectAll_y.h"
#include "App/MainWindow/StandardStyleActionBars_y.h"
#include "Controls/Menus/MenuBars_y.h"
#include "Controls/Widgets/Buttons_y.h"
#include "Controls/Widgets/EditW_y.h"
#include "Controls/Widgets/PageControlW_y.h"
#include "Editor/Editor_xT.h"
#include "IO/Projects_y.h"
#include "Platform/Gui/TaskDialog_y.h"
#include "Settings/SettingsTestSupport.h"
#include "System/Utf_y.h"
#include "ToolWindows/Editor/EditorGroups_y.h"
#include "ToolWindows/Editor/EditorToolWindow_y.h"
#include "Workbench/Window_y.h"
#include "Workbench/WindowManager_y.h"

namespace {

// Two window groups that differ in the class behind them. SetUp ties this one to
// TyActionsToolWindow and the next to TyHiddenToolWindow, so the group a window id is registered
// in decides whether showing that id brings up a real window.
constexpr const char16_t* ToolGroupGUID = u"{3D8E6A10-5B2C-4F7E-9A41-7C0B2E5D9F31}";
constexpr const char16_t* HiddenGroupGUID = u"{4E9F7B21-6C3D-4A8F-8B52-8D1C3F6EA042}";

// A tool window with an edit box and a button.
class TyActionsToolWindow final : public TyWindow {
 public:
  // Both controls have the window as parent, since a control needs a parented place in a window
  // before it can take the focus. The bounds put the window at x = 700, to the right of the editor
  // windows, which SetUp makes 600 wide.
  TyActionsToolWindow() {
    Box = new TEditW(this);
    Box->SetParent(this);
    Box->SetBounds(4, 4, 200, 21);
    Button = new TPushButtonW(this);
    Button->SetParent(this);
    Button->SetBounds(4, 40, 80, 23);
    SetBounds(700, 0, 240, 120);
  }
  String getClassName() override { return u"TyActionsToolWindow"; }
  // Open to the tests, which move the focus between the two: the box has text that Select All can
  // act on, the button has nothing to select.
  TEditW* Box;
  TPushButtonW* Button;
};

// A tool window that never comes up (it answers that it is not visible).
class TyHiddenToolWindow final : public TyWindow {
 public:
  TyHiddenToolWindow() { SetBounds(700, 200, 240, 120); }
  String getClassName() override { return u"TyHiddenToolWindow"; }
  // The answer does not depend on Show, so the host's IsToolWindowVisible stays false even after
  // ShowToolWindow has run for this window. That is how a command meets a tool window it asked for
  // and did not get.
  bool getVisible() override { return false; }
};

// The main window's side, over the real editor groups and window registry;
// what only the template menus would do is recorded.
class TyTestHost final : public TyMainActionsHost {
 public:
  // The tests here need no data behind the menus these four models would fill, so all of them are
  // null.
  TyModel* getServersModel() override { return nullptr; }
  TyModel* getFrameworksModel() override { return nullptr; }
  TyModel* getXMLCatalogsModel() override { return nullptr; }
  TyModel* getSnippetsModel() override { return nullptr; }
  // The host hands out a plain pointer and keeps no reference of its own. The groups stay alive
  // until TearDown calls ReleaseEditorGroups, which happens after Actions is gone.
  IyKOLVO* getEditorGroups() override { return EditorGroups().get(); }
  void ShowToolWindow(const Ref<IyWindowManagerWindowID>& WindowID, bool Focus) override {
    WindowManagerWindows().Show(WindowID, Focus);
  }
  // A null form counts as not visible. Otherwise the window itself is asked, not the registry,
  // which is what lets TyHiddenToolWindow answer no after it was shown.
  bool IsToolWindowVisible(const Ref<IyWindowManagerWindowID>& WindowID) override {
    const TyManagedFormRef Form = WindowManagerWindows().getWindows(WindowID);
    return Form && Form->getVisible();
  }
  // Closing is counted, not done, so a test can execute File_Exit and still use its windows
  // afterwards.
  void CloseMainForm() override { ++Closes; }
  void CheckForUpdates() override { ++UpdateChecks; }
  void NewFileExecute(TBasicAction*) override { ++NewFileDropDowns; }
  void NewFileUpdate(TCustomAction*) override {}
  void NewFromTemplatesExecute(TBasicAction*) override {}
  // The handler can turn the action off but does not turn it on: with the flag false the state is
  // left as it was. Setting the flag makes XML_Validate refuse F8, so that the JSON action with
  // the same key gets its turn.
  void ValidateUpdate(TCustomAction* Action) override {
    if (DisableXMLValidate) Action->SetEnabled(false);
  }
  void XSLTransformUpdate(TCustomAction*) override {}
  Integer Closes = 0, UpdateChecks = 0, NewFileDropDowns = 0;
  bool DisableXMLValidate = false;
};

// Each test gets a fresh window registry, command object, three editor windows and a filled action
// manager. The tests then drive the actions by name through A and Enabled, or by key through
// Manager->IsShortCut, and read the results from Files, EditorGroups, Host and the actions
// themselves.
class MainActions : public ::testing::Test {
 protected:
  // HiddenOutput is read in here, so a derived fixture must set it before calling this.
  void SetUp() override {
    StartWindowManager();
    CyWindowManagerWindows& R = WindowManagerWindows();
    // The registration makes a chain from id to window: RegisterWindow puts a window id in a
    // group, the group names a class, and RegisterClass gives that class a factory.
    // FilesWindowGUID, for example, leads to ToolGroupGUID, then to "TyActionsToolWindow", then to
    // MakeManagedWindow. The whole chain has to stand before a test shows a window by its id.
    R.Groups().RegisterGroup(MakeGroupID(ToolGroupGUID), u"TyActionsToolWindow", NullGroupID(),
                             New<CyDockHostGeometry>(0, -1), New<CyDockHostGeometry>(0, -1));
    R.RegisterClass(u"TyActionsToolWindow", [] { return MakeManagedWindow<TyActionsToolWindow>(); });
    R.Groups().RegisterGroup(MakeGroupID(HiddenGroupGUID), u"TyHiddenToolWindow", NullGroupID(),
                             New<CyDockHostGeometry>(0, -1), New<CyDockHostGeometry>(0, -1));
    R.RegisterClass(u"TyHiddenToolWindow", [] { return MakeManagedWindow<TyHiddenToolWindow>(); });
    R.RegisterWindow(MakeWindowID(FilesWindowGUID), MakeGroupID(ToolGroupGUID));
    // The Output window's id is the one that changes sides. Under HiddenOutput it leads to the
    // window that reports itself invisible; the Files window's id keeps the ordinary one, so
    // Tool() still works with its default.
    R.RegisterWindow(MakeWindowID(OutputWindowGUID), MakeGroupID(HiddenOutput ? HiddenGroupGUID : ToolGroupGUID));
    // One sync manager serves both places of the tool windows and the editor groups alike.
    Sync = New<TyQuietSyncManager>();
    TyEditorToolWindow::setSyncManagers(Sync, Sync);
    EditorGroups()->setSyncManager(Sync);
    // The groups ask for a window by id, and this callback finds it among the fixture's own. It
    // reads Groups when it is called, so it may be set before the vector is filled; an id that
    // matches none of the windows does nothing. The View_2Editors and View_3Editors commands
    // depend on it to bring up the other editors.
    EditorGroups()->ShowOrHideWindow = [this](const Ref<IyWindowManagerWindowID>& ID, bool Show) {
      for (auto& W : Groups)
        if (SameID(W->getWindowID(), ID)) Show ? W->Show() : W->Hide();
    };
    // The start-up's command object and menu style go back at the end
    // for the tests of the main window that run after these.
    HadFiles = FilesInstance() != nullptr;
    // HadFiles is taken on the line before because, once this call has run, an instance exists in
    // any case and the question could no longer be answered.
    Files = InstallFilesInstance();
    for (const char16_t* GUID : {EditorWindow1GUID, EditorWindow2GUID, EditorWindow3GUID}) {
      auto W = MakeManagedWindow<TyEditorToolWindow>();
      // The id is what the ShowOrHideWindow callback compares, so a window must have it before the
      // groups can show or hide it.
      W->setWindowID(MakeWindowID(GUID));
      W->SetBounds(0, 0, 600, 400);
      Groups.push_back(W);
    }
    // Of the three, this is the one shown at the start; the other two wait for the View actions.
    // Open loads its documents into this window too.
    Groups[0]->Show();
    // The style is registered before the manager is filled; the menu style test expects to find it
    // in Manager->Style.
    RegisterMenuStyle();
    Manager = std::make_unique<TActionManagerW>(Groups[0].get());
    // Host is a member declared before Actions, so it outlives the object that calls it. Build
    // then makes the actions inside Manager, and from there on A can find them by name.
    Actions = std::make_unique<TyMainActions>(Host);
    Actions->Build(*Manager);
  }
  // Things go in roughly the reverse order of SetUp: the action table before the manager it
  // filled, and the manager before the window it was created on. The editor windows are dropped
  // before the groups, so a late ShowOrHideWindow call would walk an empty vector. What the
  // process had before the test is put back last.
  void TearDown() override {
    Actions = nullptr;
    Manager = nullptr;
    UnregisterMenuStyle();
    Groups.clear();
    ReleaseEditorGroups();
    UninstallFilesInstance();
    TyEditorToolWindow::setSyncManagers(nullptr, nullptr);
    ReleaseSettings();
    StopWindowManager();
    // The command object comes back if there was one before SetUp, whereas the menu style is
    // registered again in either case.
    if (HadFiles) InstallFilesInstance();
    RegisterMenuStyle();
  }
  // Opens Content as a file with the focus in its editor.
  TxEditor* Open(const std::string& Content, const char* Name = "doc.xml") {
    // The files live under the fixture's own folder. Opening the same name again overwrites the
    // content, so a test may reuse "doc.xml" after closing it.
    const std::filesystem::path P = Folders / "docs" / Name;
    std::filesystem::create_directories(P.parent_path());
    // The stream is a temporary and closes at the end of this statement, so the content is on disk
    // before LoadURL reads it. Binary mode keeps the bytes as given.
    std::ofstream(P, std::ios::binary) << Content;
    String Error;
    EXPECT_TRUE(Groups[0]->LoadURL(-1, UTF8ToChar("file://" + P.string()), TyEditorPageOptions(), Error, nullptr));
    TxEditor* E = Files->getActive()->getEditor();
    // Several update handlers go by the focused control, so a test that has just called Open
    // starts with the editor commands able to act.
    E->SetFocus();
    return E;
  }
  // An unknown name fails the test with that name in the message, which tells a misspelt test from
  // a broken action.
  TActionW* A(StringView Name) {
    TActionW* Found = Actions->Action(Name);
    EXPECT_NE(Found, nullptr) << CharToUTF8Lenient(Name);
    return Found;
  }
  // The action's enabled state after its update.
  bool Enabled(StringView Name) {
    TActionW* Action = A(Name);
    // The stored state is whatever the last update left, possibly from before a document or the
    // focus changed. Running the update first makes the answer fit the present moment, and a
    // following Execute goes by the state set here.
    Action->Update();
    return Action->Enabled();
  }
  // The tool window of ID shown, with the focus in its edit box.
  TyActionsToolWindow* Tool(StringView ID = FilesWindowGUID) {
    WindowManagerWindows().Show(MakeWindowID(ID), true);
    auto* T = dynamic_cast<TyActionsToolWindow*>(AsWindow(WindowManagerWindows().getWindows(MakeWindowID(ID))));
    // Show is asked to focus the window, but the tests need the box in particular, so it is
    // focused by name.
    T->Box->SetFocus();
    return T;
  }

  bool HiddenOutput = false;
  // Declared ahead of the objects that work with files and settings; members are destroyed in
  // reverse order, so the folders outlast them.
  TySettingsFolders Folders;
  TyTestHost Host;
  Ref<TyQuietSyncManager> Sync;
  Ref<IxFiles> Files;
  bool HadFiles = false;
  std::vector<std::shared_ptr<TyEditorToolWindow>> Groups;
  std::unique_ptr<TActionManagerW> Manager;
  std::unique_ptr<TyMainActions> Actions;
};

TEST_F(MainActions, TheTableMakesEveryActionWithItsLookAndPlaces) {
  // Every row but the separators is one action, in table order, each name once.
  std::vector<String> Names;
  for (const TyMainActionRow& Row : MainActionTable())
    if (Row.Name != u"-") Names.emplace_back(Row.Name);
  // An assertion and not an expectation, since the loop below uses the manager's indexes to read
  // Names. With equal counts no index can run past the end.
  ASSERT_EQ(Manager->ActionCount(), static_cast<Integer>(Names.size()));
  // A set drops repeats, so an equal size proves that no name occurs twice. Lookups by name rely
  // on this.
  EXPECT_EQ(std::set<String>(Names.begin(), Names.end()).size(), Names.size());
  for (Integer I = 0; I < Manager->ActionCount(); ++I) EXPECT_EQ(Manager->Actions(I)->Name, Names[I]);

  struct Case {
    // Keys holds the text that ShortCutToText gives, not a key code, and is empty for an action
    // without a key. Handlers covers both OnExecute and OnUpdate: the placeholders and the anchor
    // have neither, the others have both.
    StringView Name, Category, Caption, Hint, Keys;
    bool Handlers;
  };
  const Case Cases[] = {
      {u"File_Open", u"File", u"&Open...", u"Open File", u"Ctrl+O", true},
      {u"File_Reload", u"File", u"R&eload", u"", u"F5", true},
      {u"File_OpenRecentPlaceholder", u"File", u"Open &Recent", u"Open Recent", u"", false},
      {u"Edit_FoldAll", u"Edit", u"Fold All", u"", u"Shift+Ctrl+,", true},
      {u"Find_GoToDefinition", u"Find", u"Go To De&finition", u"", u"F12", true},
      {u"View_ZoomIn", u"View", u"Zoom &In", u"", u"Ctrl+Num +", true},
      {u"XML_GoToEndOfElement", u"XML", u"Go To &End of Element", u"Go To End of Element", u"Ctrl+]", true},
      {u"Refactor_CommentSelection", u"Refactor", u"&Comment Selection", u"Comment Selection", u"Shift+Alt+C", true},
      {u"Window_SelectNextTab", u"Window", u"Select &Next Tab", u"", u"Ctrl+Tab", true},
      {u"Options_ToggleWhitespace", u"Preferences", u"Show W&hitespace", u"Show Whitespace", u"", true},
      {u"Options_ServersDialog", u"Preferences", u"Server&s...", u"", u"", true},
      {u"Help_OpenHelp", u"Help", u"Tavrix &Help", u"Contents", u"F1", true},
      {u"Window_WindowsAnchor", u"Window", u"[ANCHOR]", u"", u"", false},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(CharToUTF8Lenient(C.Name));
    TActionW* Action = A(C.Name);
    EXPECT_EQ(Action->Category(), C.Category);
    EXPECT_EQ(Action->Caption(), C.Caption);
    EXPECT_EQ(Action->Hint(), C.Hint);
    EXPECT_EQ(ShortCutToText(Action->ShortCut()), C.Keys);
    EXPECT_EQ(Action->OnExecute != nullptr, C.Handlers);
    EXPECT_EQ(Action->OnUpdate != nullptr, C.Handlers);
  }
  // No update has run yet, so these are the check marks the table itself gives: whitespace on,
  // text wrap off.
  EXPECT_TRUE(A(u"Options_ToggleWhitespace")->Checked());
  EXPECT_FALSE(A(u"Options_ToggleTextWrap")->Checked());
  // The JSON menu runs the XML menu's commands under the same keys, the XML
  // action first in the list.
  const auto RowOf = [](StringView Name) -> const TyMainActionRow& {
    for (const TyMainActionRow& Row : MainActionTable())
      if (Row.Name == Name) return Row;
    // The function returns a reference and so has no null to give back. The exception ends the
    // test with a failure if the name is not in the table.
    throw std::out_of_range("no row");
  };
  const auto IndexOf = [&Names](StringView Name) {
    return std::find(Names.begin(), Names.end(), Name) - Names.begin();
  };
  for (StringView Command : {u"Validate", u"ValidateAll", u"Format", u"FormatAll"}) {
    const String XML = u"XML_" + String(Command), JSON = u"JSON_" + String(Command);
    SCOPED_TRACE(CharToUTF8Lenient(JSON));
    // Both rows must name the same handler and the same key. Which of them answers the key is then
    // settled by position alone, hence the order check that follows.
    EXPECT_EQ(RowOf(XML).Execute, RowOf(JSON).Execute);
    EXPECT_EQ(RowOf(XML).ShortCut, RowOf(JSON).ShortCut);
    EXPECT_LT(IndexOf(XML), IndexOf(JSON));
  }
  // These two share Shift+Alt+U, and the earlier row is offered the key first. Swapping the rows
  // would make the key change the case of a selected comment instead of removing its marks.
  EXPECT_LT(IndexOf(u"Refactor_UncommentSelection"), IndexOf(u"Refactor_UppercaseTextInSelection"));

  // The menu bar: fourteen menus, items with their own captions where they
  // differ, the static submenus, the Schema menu ending with a separator.
  TActionBarItem& Bar = Manager->AddActionBar();
  Actions->PlaceMainMenu(*Bar.Items);
  TActionClientItem& Menus = *Bar.Items;
  std::vector<String> Captions;
  for (Integer I = 0; I < Menus.ItemCount(); ++I) Captions.push_back(Menus.Items(I)->Caption());
  EXPECT_EQ(Captions,
            (std::vector<String>{u"&File", u"&Edit", u"F&ind", u"&View", u"&XML", u"&Refactor", u"S&chema", u"XS&LT",
                                 u"&Project", u"&JSON", u"&Tools", u"&Window", u"Prefere&nces", u"&Help"}));
  // Reads one level of a menu, in order and with the separators as "-"; the entries of submenus
  // are not included.
  const auto ItemsOf = [](TActionClientItem* Menu) {
    std::vector<String> Texts;
    for (Integer I = 0; I < Menu->ItemCount(); ++I) Texts.push_back(Menu->Items(I)->Caption());
    return Texts;
  };
  // Some captions differ from those of the actions, because a menu item may carry its own.
  // File_Reload, for instance, is "R&eload" in the table above but "Re&load" here, with another
  // accelerator letter.
  EXPECT_EQ(ItemsOf(Menus.Items(0)), (std::vector<String>{u"&New",
                                                          u"New &File",
                                                          u"New from Te&mplates",
                                                          u"-",
                                                          u"&Open...",
                                                          u"Op&en from Server...",
                                                          u"Open &URL...",
                                                          u"Re&load",
                                                          u"Open &Recent",
                                                          u"-",
                                                          u"&Save",
                                                          u"Save to Ser&ver...",
                                                          u"S&ave As...",
                                                          u"Save All",
                                                          u"-",
                                                          u"&Close",
                                                          u"Close All",
                                                          u"Close Ot&hers",
                                                          u"-",
                                                          u"&Print...",
                                                          u"-",
                                                          u"E&xit"}));
  TActionClientItem* Edit = Menus.Items(1);
  // The submenu is found by its place, so an item added above it in the Edit menu shifts this
  // index. The check of its action on the next line tells such a shift from a wrong submenu.
  TActionClientItem* Folding = Edit->Items(9);
  EXPECT_EQ(Folding->Action(), A(u"Edit_FoldingPlaceholder"));
  EXPECT_EQ(ItemsOf(Folding), (std::vector<String>{u"&Fold", u"&Unfold", u"F&old All", u"U&nfold All"}));
  TActionClientItem* Bookmarks = Menus.Items(2)->Items(10);
  EXPECT_EQ(Bookmarks->Action(), A(u"Find_BookmarksPlaceholder"));
  EXPECT_FALSE(Bookmarks->HasItems()) << "its entries come when the window shows";
  TActionClientItem* Schema = Menus.Items(6);
  EXPECT_EQ(Schema->Items(Schema->ItemCount() - 1)->Caption(), u"-");
  // Separators count as items here too.
  EXPECT_EQ(ItemsOf(Menus.Items(12)).size(), 24u);
  // Actions of no menu stand in none.
  for (StringView Name :
       {u"Edit_CopyPath", u"Find_CreateBookmark", u"XML_PreviewInDefaultBrowser", u"Options_ToggleTextWrap"})
    for (Integer M = 0; M < Menus.ItemCount(); ++M)
      for (Integer I = 0; I < Menus.Items(M)->ItemCount(); ++I) EXPECT_NE(Menus.Items(M)->Items(I)->Action(), A(Name));

  // The toolbar: nineteen buttons, drop-downs at 0, 12 and 13.
  TActionBarItem& Tools = Manager->AddActionBar();
  Actions->PlaceToolbar(*Tools.Items);
  // An assertion, since the lines below read the buttons up to index 18.
  ASSERT_EQ(Tools.Items->ItemCount(), 19);
  EXPECT_EQ(Tools.Items->Items(13)->Action(), A(u"XSLT_RunXSLTTransformation"));
  EXPECT_EQ(Tools.Items->Items(18)->Action(), A(u"Options_ToggleTextWrap"));
  // Checks both directions: the three drop-down buttons have entries, and the other sixteen must
  // have none. The menu style test relies on the same split when it compares button classes.
  for (Integer I = 0; I < 19; ++I) EXPECT_EQ(Tools.Items->Items(I)->HasItems(), I == 0 || I == 12 || I == 13) << I;
}

TEST_F(MainActions, WithNoDocumentEveryDocumentActionIsDisabled) {
  const StringView DocumentActions[] = {u"File_Reload",
                                        u"File_Save",
                                        u"File_SaveToServer",
                                        u"File_SaveAs",
                                        u"File_Close",
                                        u"File_Print",
                                        u"Edit_Fold",
                                        u"Edit_UnfoldAll",
                                        u"Edit_CopyPath",
                                        u"Edit_CopyURL",
                                        u"Find_FindText",
                                        u"Find_ReplaceText",
                                        u"Find_FindPrevious",
                                        u"Find_FindNext",
                                        u"Find_GoToDefinition",
                                        u"Find_GoToLine",
                                        u"Find_CreateBookmark",
                                        u"Find_GoToBookmark",
                                        u"Find_ClearAllBookmarks",
                                        u"View_ZoomIn",
                                        u"View_ZoomOut",
                                        u"View_ZoomReset",
                                        u"XML_Format",
                                        u"XML_IndentSelectedLines",
                                        u"XML_GoToBeginOfElement",
                                        u"XML_GoToEndOfElement",
                                        u"XML_SelectElement",
                                        u"XML_CopyXPath",
                                        u"XML_PreviewInDefaultBrowser",
                                        u"Refactor_RenameAllElements",
                                        u"Refactor_RenameNamespacePrefix",
                                        u"Refactor_CommentSelection",
                                        u"Refactor_UncommentSelection",
                                        u"Refactor_SurroundWithElementTags",
                                        u"Refactor_RemoveElementTags",
                                        u"Refactor_RemoveAttributes",
                                        u"Refactor_RemoveAttribute",
                                        u"Refactor_JoinElements",
                                        u"Refactor_SplitElement",
                                        u"Refactor_CopyTextInSelection",
                                        u"Refactor_DeleteTextInSelection",
                                        u"Refactor_LowercaseTextInSelection",
                                        u"Refactor_UppercaseTextInSelection",
                                        u"Schema_AssociateDTDOrSchema",
                                        u"Schema_GenerateSampleXMLFromDTD",
                                        u"Schema_GenerateSampleXMLFromRelaxNGSchema",
                                        u"Schema_GenerateSampleXMLFromXMLSchema",
                                        u"Schema_GenerateDTDFromSampleXML",
                                        u"Schema_GenerateRelaxNGSchemaFromSampleXML",
                                        u"Schema_GenerateXMLSchemaFromSampleXML",
                                        u"Schema_LearnXMLStructure",
                                        u"JSON_Format"};
  // A disabled action's command never runs: the key goes on unanswered.
  for (StringView Name : DocumentActions) {
    // The order matters: Enabled runs the update that turns the action off, and Execute then
    // refuses by that state and answers false without calling the handler.
    EXPECT_FALSE(Enabled(Name)) << CharToUTF8Lenient(Name);
    EXPECT_FALSE(A(Name)->Execute()) << CharToUTF8Lenient(Name);
  }
  // The application's commands and the always-enabled ones are not held back.
  for (StringView Name :
       {u"File_New", u"File_NewFile", u"File_Open", u"File_Exit", u"Edit_SelectAll", u"View_ShowFilesView",
        u"View_2Editors", u"Options_FontsDialog", u"Help_AboutDialog", u"Help_CheckForUpdates"})
    EXPECT_TRUE(Enabled(Name)) << CharToUTF8Lenient(Name);
  EXPECT_TRUE(A(u"File_Exit")->Execute());
  EXPECT_TRUE(A(u"Help_CheckForUpdates")->Execute());
  // Exactly one call each proves that the command reached the host and that the updates in the
  // loop above did not trigger it.
  EXPECT_EQ(Host.Closes, 1);
  EXPECT_EQ(Host.UpdateChecks, 1);
}

TEST_F(MainActions, UpdatesFollowTheDocumentAndTheFocus) {
  TxEditor* E = Open("<r><a>text</a></r>");
  // Columns and lines count from 1 and the end column is not included. "<r>" fills columns 1 to 3,
  // so the element starts at 4; its 11 characters end at 14, which makes the end column 15.
  E->Select(4, 1, 15, 1);  // "<a>text</a>"
  struct Case {
    StringView Name;
    // The expected state with the focus in the editor and then in a tool window's edit box.
    // Commands on the document as a whole stay enabled in both; those on the selected text need
    // the editor to have the focus.
    bool InEditor, InToolBox;
  };
  const Case Cases[] = {
      {u"File_Close", true, true},
      {u"Find_FindText", true, true},
      {u"XML_Format", true, true},
      {u"View_ZoomIn", true, true},
      {u"Refactor_CommentSelection", true, false},
      {u"Refactor_UppercaseTextInSelection", true, false},
      {u"Edit_Copy", true, false},
      {u"Edit_SelectAll", true, true},
      {u"Window_SelectNextTab", false, false},  // one page only
  };
  // This pass has to come before Tool(), which takes the focus away from the editor.
  for (const Case& C : Cases) EXPECT_EQ(Enabled(C.Name), C.InEditor) << CharToUTF8Lenient(C.Name);
  TyActionsToolWindow* T = Tool();
  // With an empty box there is nothing to copy, so Edit_Copy must be off even though the editor
  // still has a selection. Select All stays enabled for the box all the same.
  T->Box->setText(u"");
  for (const Case& C : Cases) EXPECT_EQ(Enabled(C.Name), C.InToolBox) << CharToUTF8Lenient(C.Name);

  // A bookmark action made at run time with the handlers of
  // Find_CreateBookmark works on the number in its own Tag.
  E->SetFocus();
  TActionW* Create = A(u"Find_CreateBookmark");
  // The copy is not in the manager and has no name, so the handlers can tell it from the original
  // by the sender they are passed. The check of bookmark 4 below shows that the number really came
  // from Tag = 3.
  TActionW Copy;
  Copy.Tag = 3;
  Copy.OnExecute = Create->OnExecute;
  Copy.OnUpdate = Create->OnUpdate;
  Copy.Update();
  ASSERT_TRUE(Copy.Enabled());
  Copy.Execute();
  EXPECT_TRUE(Files->getActive()->CanGoToBookmark(3));
  EXPECT_FALSE(Files->getActive()->CanGoToBookmark(4));
}

TEST_F(MainActions, ADocumentClosedBetweenUpdateAndExecuteRaisesACatchableError) {
  Open("<r/>");
  for (StringView Name : {u"File_Print", u"XML_Format", u"File_Close"}) {
    SCOPED_TRACE(CharToUTF8Lenient(Name));
    // Each round ends with no document open, so the next one needs a new one; the first round uses
    // the document opened above.
    if (Files->getCount() == 0) Open("<r/>");
    ASSERT_TRUE(Enabled(Name));
    // No update runs between this close and Execute. The action is therefore still enabled from
    // the line above, and its handler really is called with no document to work on.
    ASSERT_TRUE(Files->CloseAllWithoutAsking(true, false));
    try {
      A(Name)->Execute();
      // Reached if Execute returns normally. An exception of another type is not caught here and
      // fails the test as well.
      ADD_FAILURE() << "no error";
    } catch (const CyNoDocumentException& E) {
      EXPECT_STREQ(E.what(), "No document is open.");
    }
    // The next update puts the stale state right, so the error cannot repeat itself.
    EXPECT_FALSE(Enabled(Name));
  }
}

TEST_F(MainActions, SecondaryAndSharedKeysRunTheirActions) {
  Actions->AddSecondaryShortCuts();
  Actions->AddSecondaryShortCuts();  // a second time adds nothing
  // The main key of Zoom In is the plus on the number pad. These two add the plus key of the main
  // keyboard, with and without Shift, since on many layouts plus is the shifted character of that
  // key.
  EXPECT_EQ(A(u"View_ZoomIn")->SecondaryShortCuts,
            (std::vector<TShortCut>{scCtrl | VK_OEM_PLUS, scCtrl | scShift | VK_OEM_PLUS}));
  EXPECT_EQ(A(u"Edit_Undo")->SecondaryShortCuts, std::vector<TShortCut>{scAlt | VK_BACK});

  // Shift+Alt+U: Uncomment Selection comes first and takes the key
  // wherever it can act; with nothing selected neither action can.
  TxEditor* E = Open("<r><!--<a/>--><b>x</b></r>");
  // "<!--" is 4 characters, "<a/>" is 4 and "-->" is 3, together 11, so the comment runs from
  // column 4 up to but not including 15.
  E->Select(4, 1, 15, 1);  // "<!--<a/>-->"
  // IsShortCut does more than ask: it updates the actions that have the key, runs the first
  // enabled one and answers whether one ran.
  ASSERT_TRUE(Manager->IsShortCut(scShift | scAlt | 'U'));
  EXPECT_EQ(E->getFullText(), u"<r><a/><b>x</b></r>");
  // Equal start and end leave a bare caret, here just before the "x". Both actions with the key
  // need a selection, so the key must go unanswered and the text stay as it is.
  E->Select(11, 1, 11, 1);
  EXPECT_FALSE(Manager->IsShortCut(scShift | scAlt | 'U'));
  EXPECT_EQ(E->getFullText(), u"<r><a/><b>x</b></r>");
  // Alt+Backspace undoes; Ctrl+W closes the document, Ctrl+Shift+W all.
  ASSERT_TRUE(Manager->IsShortCut(scAlt | VK_BACK));
  EXPECT_EQ(E->getFullText(), u"<r><!--<a/>--><b>x</b></r>");
  // Starts the counts below from zero. Two documents less one by Ctrl+W leaves 1; the third makes
  // it 2 again, and Ctrl+Shift+W takes both.
  ASSERT_TRUE(Files->CloseAllWithoutAsking(true, false));
  Open("<r/>", "one.xml");
  Open("<s/>", "two.xml");
  ASSERT_TRUE(Manager->IsShortCut(scCtrl | 'W'));
  EXPECT_EQ(Files->getCount(), 1);
  Open("<t/>", "three.xml");
  ASSERT_TRUE(Manager->IsShortCut(scCtrl | scShift | 'W'));
  EXPECT_EQ(Files->getCount(), 0);
  EXPECT_FALSE(Manager->IsShortCut(scCtrl | 'W')) << "no document: nothing takes the key";

  // F8: the XML action first; the JSON one when the XML one is disabled for
  // the active document's kind.
  String Ran;
  // The real handlers are replaced by recorders, so that the test sees which of the two actions
  // the key chose without validating anything.
  A(u"XML_Validate")->OnExecute = [&Ran](TBasicAction*) { Ran = u"XML"; };
  A(u"JSON_Validate")->OnExecute = [&Ran](TBasicAction*) { Ran = u"JSON"; };
  Open("{\"a\": 1}", "doc.json");
  ASSERT_TRUE(Files->CanValidate());
  // VK_F1 + 7 is F8, as the function keys have consecutive codes. No update is called by hand
  // before it or before the second press: IsShortCut brings the states up to date itself.
  ASSERT_TRUE(Manager->IsShortCut(VK_F1 + 7));
  // The open document is JSON, yet the XML action runs, because it is enabled and stands first.
  // The kind of document matters only through the update handlers.
  EXPECT_EQ(Ran, u"XML");
  Host.DisableXMLValidate = true;
  ASSERT_TRUE(Manager->IsShortCut(VK_F1 + 7));
  EXPECT_EQ(Ran, u"JSON");
}

TEST_F(MainActions, CtrlNOpensTheNewFileTemplateOrSaysWhyNot) {
  std::vector<String> Boxes;
  // Stands in for the person at the dialog: it keeps the text, answers OK at once, and so no box
  // waits for input. The main instruction is kept when a box has no content.
  SetTaskDialogAnswerer([&Boxes](const TyTaskDialogConfig& C) {
    Boxes.push_back(C.Content.empty() ? C.MainInstruction : C.Content);
    return IDOK;
  });
  ASSERT_TRUE(Files->getNewFileTemplate());
  ASSERT_TRUE(Manager->IsShortCut(scCtrl | 'N'));
  EXPECT_EQ(Files->getCount(), 1);
  EXPECT_TRUE(Boxes.empty());
  // No editor group to take the page: the template's error in a box.
  EditorGroups()->setActivePageControl(nullptr);
  // The key counts as handled although nothing opens: the failure is told to the user in one box,
  // and the page from the first press stays.
  ASSERT_TRUE(Manager->IsShortCut(scCtrl | 'N'));
  EXPECT_EQ(Files->getCount(), 1);
  EXPECT_EQ(Boxes.size(), 1u);
  // The answerer refers to Boxes, a local, and must be taken out before the test returns.
  SetTaskDialogAnswerer(nullptr);
}

TEST_F(MainActions, StateActionsAndTogglesFollowTheirState) {
  // The editor groups: the check mark moves with the visible count.
  for (const Integer Count : {2, 3, 1}) {
    // SetUp shows one editor, so going through 2, 3 and 1 makes each step a real change and ends
    // where it began.
    const StringView Name = Count == 1 ? u"View_1Editor" : Count == 2 ? u"View_2Editors" : u"View_3Editors";
    A(Name)->Execute();
    EXPECT_EQ(EditorGroups()->getVisibleFileGroupCount(), Count);
    for (StringView Other : {u"View_1Editor", u"View_2Editors", u"View_3Editors"}) {
      A(Other)->Update();
      // The mark is an image on the item, not the Checked state, which must stay false on all
      // three.
      EXPECT_EQ(A(Other)->ImageIndex(), Other == Name ? imgCheckMark : imgNone) << CharToUTF8Lenient(Other);
      EXPECT_FALSE(A(Other)->Checked());
    }
  }
  // The toggles flip their option alone; their check follows the option
  // whoever changed it.
  const auto Bit = [](TxTextOption O) { return static_cast<TxTextOptions>(1u << static_cast<unsigned>(O)); };
  const TxTextOptions Before = Files->getTextOptions();
  A(u"Options_ToggleTextWrap")->Execute();
  // Exclusive or changes one bit: the comparison fails if text wrap did not flip and equally if
  // another option changed along with it.
  EXPECT_EQ(Files->getTextOptions(), Before ^ Bit(TxTextOption::toTextWrap));
  A(u"Options_ToggleTextWrap")->Update();
  EXPECT_EQ(A(u"Options_ToggleTextWrap")->Checked(), (Files->getTextOptions() & Bit(TxTextOption::toTextWrap)) != 0);
  // The option is set behind the action's back, so the check mark can become right only if the
  // update reads the option itself.
  Files->setTextOptions(Files->getTextOptions() | Bit(TxTextOption::toWhitespaceVisible));
  A(u"Options_ToggleWhitespace")->Update();
  EXPECT_TRUE(A(u"Options_ToggleWhitespace")->Checked());
  Files->setTextOptions(Files->getTextOptions() & ~Bit(TxTextOption::toWhitespaceVisible));
  // Disabled by hand to show that the update still refreshes the check mark, which goes off here,
  // while it does not enable the action again.
  A(u"Options_ToggleWhitespace")->SetEnabled(false);
  A(u"Options_ToggleWhitespace")->Update();
  EXPECT_FALSE(A(u"Options_ToggleWhitespace")->Checked());
  EXPECT_FALSE(A(u"Options_ToggleWhitespace")->Enabled()) << "the toggles leave the enabled state alone";
  // Always on top: the check mark while the window stays on top.
  A(u"View_AlwaysOnTop")->Update();
  // Compared with what Files reports and not with a fixed value, so the check holds whichever
  // state the window is in.
  EXPECT_EQ(A(u"View_AlwaysOnTop")->ImageIndex(), Files->IsAlwaysOnTop() ? imgCheckMark : imgNone);
}

TEST_F(MainActions, F11TogglesFullScreenWhileThereIsAMainWindow) {
  // No main window: nothing to put in full screen.
  TxFilesFullScreenSwitch Program =
      SetFilesFullScreenSwitch({[] { return std::optional<bool>(); }, [](bool) { FAIL() << "no window to switch"; }});
  // The empty optional from the switch means that there is no main window, as opposed to false,
  // which means a window that is not in full screen. The action is then disabled and F11, VK_F1 +
  // 10, is left for others.
  A(u"View_FullScreen")->Update();
  EXPECT_FALSE(A(u"View_FullScreen")->Enabled());
  EXPECT_FALSE(Manager->IsShortCut(static_cast<TShortCut>(VK_F1 + 10)));
  // A window: F11 flips it each time and the check mark follows.
  bool FullScreen = false;
  // The switch that was in place before the test is already kept in Program, so what this call
  // returns, the test's own first switch, can be dropped.
  SetFilesFullScreenSwitch({[&] { return std::optional<bool>(FullScreen); }, [&](bool Value) { FullScreen = Value; }});
  for (const bool Expected : {true, false}) {
    ASSERT_TRUE(Manager->IsShortCut(static_cast<TShortCut>(VK_F1 + 10)));
    EXPECT_EQ(FullScreen, Expected);
    A(u"View_FullScreen")->Update();
    EXPECT_TRUE(A(u"View_FullScreen")->Enabled());
    EXPECT_EQ(A(u"View_FullScreen")->ImageIndex(), Expected ? imgCheckMark : imgNone);
  }
  // The test's switch refers to the local FullScreen, so the program's own goes back before that
  // variable ends.
  SetFilesFullScreenSwitch(std::move(Program));
}

TEST_F(MainActions, TabsWrapAndToolWindowsShowByTheirIds) {
  Open("<r/>", "one.xml");
  // With a single page there is no other tab to go to, so the command is off.
  EXPECT_FALSE(Enabled(u"Window_SelectNextTab"));
  Open("<s/>", "two.xml");
  TPageControlW* Tabs = EditorGroups()->getActivePageControl();
  ASSERT_NE(Tabs, nullptr);
  // A newly opened document takes the active page, here the second. The wrap checks below depend
  // on starting from this last index.
  ASSERT_EQ(Tabs->getActivePageIndex(), 1);
  ASSERT_TRUE(Manager->IsShortCut(scCtrl | VK_TAB));
  EXPECT_EQ(Tabs->getActivePageIndex(), 0) << "from the last page to the first";
  ASSERT_TRUE(Manager->IsShortCut(scCtrl | scShift | VK_TAB));
  EXPECT_EQ(Tabs->getActivePageIndex(), 1);
  // Alt+Left and Alt+Right walk the pages' history.
  ASSERT_TRUE(Manager->IsShortCut(scAlt | VK_LEFT));
  // The pages visited so far are 0, 1, 0 and 1, so one step back in the history is 0 and one step
  // forward again is 1.
  EXPECT_EQ(Tabs->getActivePageIndex(), 0);
  ASSERT_TRUE(Manager->IsShortCut(scAlt | VK_RIGHT));
  EXPECT_EQ(Tabs->getActivePageIndex(), 1);

  // Ctrl+Alt+F and Ctrl+Alt+U show the Files and Output windows.
  ASSERT_TRUE(Manager->IsShortCut(scCtrl | scAlt | 'F'));
  EXPECT_TRUE(Host.IsToolWindowVisible(MakeWindowID(FilesWindowGUID)));
  ASSERT_TRUE(Manager->IsShortCut(scCtrl | scAlt | 'U'));
  EXPECT_TRUE(Host.IsToolWindowVisible(MakeWindowID(OutputWindowGUID)));
}

// The Output window's id belongs to a window that does not come up.
class MainActionsHiddenOutput : public MainActions {
 protected:
  void SetUp() override {
    // Set before the base SetUp, which reads the flag when it registers the Output window's id.
    // Afterwards it would have no effect.
    HiddenOutput = true;
    MainActions::SetUp();
  }
};

TEST_F(MainActionsHiddenOutput, AnOutputWindowThatDoesNotComeUpGivesTheFocusBackToTheEditors) {
  Open("<r/>");
  TPageControlW* Tabs = EditorGroups()->getActivePageControl();
  ASSERT_NE(Tabs, nullptr);
  TyActionsToolWindow* T = Tool();
  // The focus must really be outside the editors first, otherwise the last check would pass
  // without the command doing anything.
  ASSERT_TRUE(T->Box->Focused());
  // The key counts as taken even though the window does not come up. The command asks the host for
  // the window, is told that it is not visible, and falls back to the active tab control.
  ASSERT_TRUE(Manager->IsShortCut(scCtrl | scAlt | 'U'));
  EXPECT_TRUE(Tabs->Focused()) << "the active tab control has the focus";
}

TEST_F(MainActions, ClearingRecentProjectsKeepsTheActiveProject) {
  const Ref<IyURL> Recent = New<CyURL>(UTF8ToChar("file://" + (Folders / "a.tvxproj").string()));
  const Ref<IyURL> Active = New<CyURL>(UTF8ToChar("file://" + (Folders / "b.tvxproj").string()));
  Ref<IyProjects> Projects = GetProjects();
  // Enter and Leave bracket each use of the projects, and every Enter here has its Leave, also
  // around the final reads.
  Projects->Enter();
  Projects->AddRecentProjectURL(Recent);
  Projects->setActiveProjectURL(Active);
  Projects->Leave();
  TActionW Entry;
  // The entry is made at run time and is not one of the table's, so its handlers are attached by
  // hand. The update takes a TCustomAction, because a TBasicAction has to be cast before its
  // enabled state can be set.
  Entry.OnUpdate = [this](TBasicAction* S) {
    Actions->OpenRecentProjectClearItemsUpdate(dynamic_cast<TCustomAction*>(S));
  };
  Entry.OnExecute = [this](TBasicAction* S) { Actions->OpenRecentProjectClearItemsExecute(S); };
  // Starts from disabled, so being enabled after the update can only be the handler's work.
  Entry.SetEnabled(false);
  Entry.Update();
  ASSERT_TRUE(Entry.Enabled());
  Entry.Execute();
  // The projects are fetched again to see the outcome as other code would see it, not through the
  // reference taken before the clearing.
  Projects = GetProjects();
  Projects->Enter();
  EXPECT_EQ(Projects->getCount(), 0);
  ASSERT_TRUE(Projects->getActiveProjectURL());
  // The texts are compared, as the URL that comes back need not be the same object that was set.
  EXPECT_EQ(Projects->getActiveProjectURL()->getToStr(), Active->getToStr());
  Projects->Leave();
}

TEST_F(MainActions, SelectAllActsOnTheFocusedControlByItsKind) {
  TxEditor* E = Open("<r>abc</r>");
  // Selects just the "a", so the whole text being selected afterwards shows that the key did
  // something.
  E->Select(4, 1, 5, 1);
  ASSERT_TRUE(Enabled(u"Edit_SelectAll"));
  ASSERT_TRUE(Manager->IsShortCut(scCtrl | 'A'));
  EXPECT_EQ(E->getSelectedText(), u"<r>abc</r>");
  // An edit box selects its text; the editor keeps its selection.
  TyActionsToolWindow* T = Tool();
  T->Box->setText(u"box text");
  // A caret in the middle with nothing selected: both the start and the length must change for the
  // whole text to come back.
  T->Box->setSelStart(2);
  T->Box->setSelLength(0);
  SelectAllInFocusedControl();
  EXPECT_EQ(T->Box->getSelText(), u"box text");
  EXPECT_EQ(E->getSelectedText(), u"<r>abc</r>");
  // A button: nothing anywhere.
  T->Box->setSelLength(0);
  // The box has no selection and the editor has just "a", so a Select All that reached either of
  // them in spite of the focused button would show.
  E->Select(4, 1, 5, 1);
  T->Button->SetFocus();
  ASSERT_TRUE(T->Button->Focused());
  SelectAllInFocusedControl();
  EXPECT_EQ(T->Box->getSelText(), u"");
  EXPECT_EQ(E->getSelectedText(), u"a");
  // The command stays available on a control it has no effect on; being able to act is not a
  // condition for being enabled here.
  EXPECT_TRUE(CanSelectAllInFocusedControl());
}

TEST_F(MainActions, TheMenuStyleIsListedOnceAndSwapsTheClasses) {
  // SetUp has registered the style already, so this is the repeat that must not list it twice.
  RegisterMenuStyle();
  TyStandardStyleActionBars Another;
  // Being refused also matters for lifetime: Another is a local, and a list that kept it would
  // point at a dead object after the test.
  EXPECT_FALSE(RegisterActionBarStyle(&Another)) << "a second style of the name is not listed";
  Integer Listed = 0;
  // Each comparison adds 1 or 0, so the sum is the number of listed styles with this name.
  for (TActionBarStyleEx* S : ActionBarStyles()) Listed += S->GetStyleName() == u"TVXMenuStyle";
  EXPECT_EQ(Listed, 1);
  ASSERT_EQ(Manager->Style, FindActionBarStyle(u"TVXMenuStyle"));

  // The bars of the manager take the program's classes from its style,
  // whatever the process-wide hook says.
  SetActionBarStyle(TyActionBarStyle{});
  auto* MenuBar = new TActionMainMenuBarW(Groups[0].get());
  // The manager is set before the items are placed and the classes asked for, since the bar finds
  // its style through it.
  MenuBar->SetActionManager(Manager.get());
  Actions->PlaceMainMenu(*MenuBar->ActionClient());
  auto* ToolBar = new TActionToolBarW(Groups[0].get());
  ToolBar->SetActionManager(Manager.get());
  Actions->PlaceToolbar(*ToolBar->ActionClient());
  EXPECT_EQ(MenuBar->GetControlClass(MenuBar->ActionClient()->Items(0)), TyMenubarButtonClass());
  // Item 1 is a plain button, while item 0 is one of those with a drop-down list and so gets
  // another class.
  EXPECT_EQ(ToolBar->GetControlClass(ToolBar->ActionClient()->Items(1)), TyToolbarButtonClass());
  EXPECT_EQ(ToolBar->GetControlClass(ToolBar->ActionClient()->Items(0)), TyToolbarDropDownButtonClass());
  EXPECT_EQ(PopupClassOf(MenuBar, MenuBar->ActionClient()->Items(0)), TyPopupMenuClass());
  // A manager without the style: the standard classes.
  TActionManagerW Plain(Groups[0].get());
  // This bar has a manager without a style, so with the process-wide hook emptied above nothing
  // replaces the standard class.
  auto* PlainBar = new TCustomActionToolBar(Groups[0].get());
  PlainBar->SetActionManager(&Plain);
  PlainBar->ActionClient()->Add()->SetCaption(u"x");
  EXPECT_EQ(PlainBar->GetControlClass(PlainBar->ActionClient()->Items(0)), StandardButtonControlClass());
  // Unregistered, the style is taken from its managers.
  UnregisterMenuStyle();
  EXPECT_EQ(FindActionBarStyle(u"TVXMenuStyle"), nullptr);
  // The manager must let go of the style when it is unregistered, or it would keep a pointer to a
  // style that is no longer listed.
  EXPECT_EQ(Manager->Style, nullptr);
  // The test has emptied the process-wide hook and unregistered the style, so the menu style is
  // installed again for what follows.
  InstallMenuStyle();
  // The bars are deleted by hand while their managers still exist: Plain ends with this test, and
  // Manager goes in TearDown.
  delete PlainBar;
  delete ToolBar;
  delete MenuBar;
}

}  // namespace
