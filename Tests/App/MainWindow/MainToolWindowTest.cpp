// The main window on the offscreen platform: the default layout makes it
// with the editor group and the tool windows docked, the editor taking most
// of the window; the documents written at close and reopened at the next
// show; the window kept on a screen when the screens change, and full
// screen; the close question
// (refused before the loop, Cancel keeps and asks again, No closes once);
// the requests handed over by another program; the mouse-move filter and the
// update answer's rule; the defaults and input services every new editor
// gets; the hooks the window and the start-up fill for the layers below
// (large toolbar icons, hiding the completion, the edit controls' menu, the
// hint font, the DPI change's suspension).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "App/Automation/AutomationServer_y.h"
#include "App/Commands/Files_y.h"
#include "App/Commands/ProgramWindow_y.h"
#include "App/MainWindow/EditorServices_y.h"
#include "App/MainWindow/MainToolWindow_y.h"
#include "App/MainWindow/MainWindowLayout_y.h"
#include "App/MainWindow/MainWindowTestSupport.h"
#include "App/MainWindow/RuntimeMenus_y.h"
#include "Completion/ActiveEditor_y.h"
#include "Controls/DragDrop_y.h"
#include "Controls/Form_y.h"
#include "Controls/HintWindow_y.h"
#include "Controls/Menus/ActionManagerW_y.h"
#include "Controls/Menus/FontManager_y.h"
#include "Controls/Menus/MenuBars_y.h"
#include "Controls/Widgets/EditW_y.h"
#include "Controls/Widgets/PageControlW_y.h"
#include "Drawing/SVGImageList_y.h"
#include "Editor/Editor_xT.h"
#include "Editor/EditorCMD_xT.h"
#include "Platform/Actions/MenuOpening_y.h"
#include "Platform/Gui/ApplicationEvents_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Input_y.h"
#include "Platform/Gui/TaskDialog_y.h"
#include "Settings/Settings_y.h"
#include "Settings/SettingsTestSupport.h"
#include "Support/CommandRecorder.h"
#include "Sync/SyncManager_y.h"
#include "System/Utf_y.h"
#include "ToolWindows/Editor/EditorGroups_y.h"
#include "ToolWindows/Editor/EditorToolWindow_y.h"
#include "ToolWindows/Errors/ErrorsWindows_y.h"
#include "ToolWindows/Files/ArchiveSnippetsWindows_y.h"
#include "ToolWindows/Files/FilesToolWindow_y.h"
#include "ToolWindows/Inspectors/ViewToolWindow_y.h"
#include "ToolWindows/TestFiles.h"
#include "Workbench/Elbow_y.h"
#include "Workbench/WindowClasses_y.h"
#include "Workbench/WindowManager_y.h"
#include "XMLViews/StatusBar_y.h"

namespace {

constexpr const char16_t* FilesWindow = u"{EB4A5871-BB82-4FDA-85D9-96FDB1A4FEBC}";
constexpr const char16_t* ErrorsWindow = u"{485CA4BB-288D-4D0D-897F-0C82A349B778}";

class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    StartRegistry();
    Sync = New<twtest::TyLogSyncManager>();
    TyEditorToolWindow::setSyncManagers(Sync, Sync);
    EditorGroups()->setSyncManager(Sync);
    SetTaskDialogAnswerer([this](const TyTaskDialogConfig& Config) -> Integer {
      Boxes.push_back(Config.Content.empty() ? Config.MainInstruction : Config.Content);
      return Answer;
    });
    ShowMainWindow();
  }
  // A registry of its own for each run, with the program's classes.
  static void StartRegistry() { StartToolWindowRegistry(); }
  // The program's windows and layout: the main window shown.
  void ShowMainWindow() {
    // The command object as the start-up installs it (a test before may
    // have taken it away).
    if (!FilesInstance()) InstallFilesInstance();
    RegisterProgramWindows();
    ASSERT_TRUE(ReadProgramWindowLayout());
    Main = MainToolWindow();
    ASSERT_NE(Main, nullptr);
    Main->Show();
  }
  void TearDown() override {
    setMessageLoopRunning(false);
    ReleaseRegisteredWindows();
    SetTaskDialogAnswerer(nullptr);
    TyEditorToolWindow::setSyncManagers(nullptr, nullptr);
    // The preferences a test changed in memory go with its folder.
    ReleaseSettings();
  }
  std::string File(const char* Name, const std::string& Bytes) {
    std::ofstream(Folders / Name, std::ios::binary) << Bytes;
    return (Folders / Name).string();
  }
  Ref<IxFiles> Files() { return FilesInstance(); }

  TySettingsFolders Folders;
  Ref<twtest::TyLogSyncManager> Sync;
  TyMainToolWindow* Main = nullptr;
  std::vector<String> Boxes;
  Integer Answer = IDCANCEL;
};

TEST_F(MainWindow, TheDefaultLayoutDocksTheEditorGroupAndTheToolWindows) {
  CyWindowManagerWindows& R = WindowManagerWindows();
  EXPECT_EQ(R.Groups().getCount(), 15);
  EXPECT_EQ(AsWindow(R.getMainWindow()), Main);
  TyEditorToolWindow* Editor = Main->getEditorWindow();
  ASSERT_NE(Editor, nullptr);
  // Docked two boxes deep, not floating; the Files and Errors windows too.
  for (TyWindow* W : {static_cast<TyWindow*>(Editor), AsWindow(R.getWindows(MakeWindowID(FilesWindow))),
                      AsWindow(R.getWindows(MakeWindowID(ErrorsWindow)))}) {
    ASSERT_NE(W, nullptr);
    EXPECT_FALSE(W->getIsFloating());
    TyWindow* Up = W;
    while (Up->getParentWindow() != nullptr) Up = Up->getParentWindow();
    EXPECT_EQ(Up, Main);
  }
  // The editor group lies inside the main window's client area, between
  // the bars.
  const TPoint P = Main->ScreenToClient(Editor->ClientToScreen(TPoint{0, 0}));
  EXPECT_GE(P.Y, Main->MainToolbar->Top() + Main->MainToolbar->Height());
  EXPECT_LE(P.Y + Editor->Height(), Main->StatusBar->Top());
}

// The window's bars come from the action table: the fourteen menus and the
// nineteen buttons (the three drop-downs among them); every action updates
// without an error with no document and with one, and the processor button
// names the XML document's processor; the secondary keys are there after
// the show and the bookmark entries once.
TEST_F(MainWindow, TheBarsComeFromTheActionTableAndEveryActionUpdates) {
  TActionClientItem* Menus = Main->MainMenuBar->ActionClient();
  ASSERT_EQ(Menus->ItemCount(), 14);
  EXPECT_EQ(Menus->Items(0)->Caption(), u"&File");
  EXPECT_EQ(Menus->Items(13)->Caption(), u"&Help");
  TActionClientItem* Buttons = Main->MainToolbar->ActionClient();
  ASSERT_EQ(Buttons->ItemCount(), 19);
  EXPECT_EQ(Buttons->Items(12)->Action()->Name, u"XML_Validate");
  EXPECT_TRUE(Main->MainActions->Action(u"File_Close")->HasShortCut(ShortCut('W', ssCtrl)));
  // Every action's icon is drawn from a drawing of the program.
  EXPECT_EQ(Main->SVGImageListSmall->getItems()->size(), MainActionImageNames().size());
  auto UpdateAll = [&] {
    for (Integer I = 0; I < Main->ActionManagerW->ActionCount(); ++I) {
      SCOPED_TRACE(CharToUTF8Lenient(Main->ActionManagerW->Actions(I)->Name));
      EXPECT_NO_THROW(Main->ActionManagerW->Actions(I)->Update());
    }
  };
  UpdateAll();
  EXPECT_FALSE(Main->MainActions->Action(u"File_Save")->Enabled());
  EXPECT_FALSE(Main->MainActions->Action(u"XML_Validate")->Enabled());
  String Error;
  ASSERT_TRUE(Files()->OpenURL(UTF8ToCharLenient("file://" + File("u.xml", "<u/>")), Error, nullptr))
      << CharToUTF8Lenient(Error);
  UpdateAll();
  EXPECT_TRUE(Main->MainActions->Action(u"Edit_SelectAll")->Enabled());
  EXPECT_TRUE(Main->MainActions->Action(u"Edit_FoldingPlaceholder")->Enabled());
  EXPECT_FALSE(Buttons->Items(12)->Caption().empty()) << "the Validate button names no processor";
  // The recent projects are read (and written back) only as the Project
  // menu opens: an idle update and another menu's opening leave the
  // submenu alone; the Project menu's opening builds it (no project: a
  // separator and Clear History).
  TActionClientItem* Recent = Menus->Items(8)->Items(3);
  ASSERT_EQ(Recent->Action(), Main->MainActions->Action(u"Project_OpenRecentProjectPlaceHolder"));
  Recent->Action()->Update();
  MenuOpening(Menus->Items(7));
  EXPECT_EQ(Recent->ItemCount(), 0);
  MenuOpening(Menus->Items(8));
  EXPECT_EQ(Recent->ItemCount(), 2);
  EXPECT_FALSE(Recent->Action()->Enabled()) << "no recent project";
}

TEST_F(MainWindow, TheCloseQuestionIsRefusedBeforeTheLoopAndCancelAsksAgain) {
  String Error;
  ASSERT_TRUE(Files()->OpenURL(UTF8ToCharLenient("file://" + File("q.xml", "<q/>")), Error, nullptr))
      << CharToUTF8Lenient(Error);
  TxEditor* Editor = Files()->getFiles(1)->getEditor();
  Editor->Exec(NewEditorCMD(TxEditorCommand::cmdText, {String(u"<!---->")}));
  ASSERT_TRUE(Editor->getIsDirty());
  // Before the loop runs: refused without a question.
  EXPECT_FALSE(Main->FormCloseQuery());
  EXPECT_TRUE(Boxes.empty());
  setMessageLoopRunning(true);
  // Cancel keeps the window, the document and its text.
  SendMessageW(Main->Handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(Boxes.size(), 1u);
  EXPECT_FALSE(Main->getClosed());
  EXPECT_FALSE(Main->getCloseConfirmed());
  ASSERT_EQ(Files()->getCount(), 1);
  EXPECT_TRUE(Files()->getFiles(1)->getEditor()->getIsDirty());
  // Asked again; No discards and closes every document.
  Answer = IDNO;
  SendMessageW(Main->Handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(Boxes.size(), 2u);
  EXPECT_TRUE(Main->getCloseConfirmed());
  EXPECT_TRUE(Main->getClosed());
  EXPECT_EQ(Files()->getCount(), 0);
  EXPECT_EQ(std::filesystem::file_size(Folders / "q.xml"), 4u);
  // Once confirmed, a later question is answered at once.
  EXPECT_TRUE(Main->FormCloseQuery());
  EXPECT_EQ(Boxes.size(), 2u);
}

TEST_F(MainWindow, AHandedOverRequestOpensOnlyAPathOrURL) {
  for (StringView Text : {StringView(u""), StringView(u"nothing here"), StringView(u"no/scheme")}) Main->DDEEvent(Text);
  EXPECT_EQ(Files()->getCount(), 0);
  EXPECT_TRUE(Boxes.empty());
  // A missing file is said in a box; an existing one opens.
  Main->DDEEvent(UTF8ToCharLenient((Folders / "gone.xml").string()));
  EXPECT_EQ(Boxes.size(), 1u);
  Main->DDEEvent(UTF8ToCharLenient(File("d.xml", "<d/>")));
  EXPECT_EQ(Files()->getCount(), 1);
}

TEST_F(MainWindow, AnotherStartsRequestOpensThroughTheShownWindow) {
  // The window answers the instance channel's requests once shown, and a
  // failure is said in its warning box as for any handed-over request.
  ASSERT_TRUE(ProgramWindowOpenRequest());
  RunInstanceCommand(InstanceOpenCommand(UTF8ToCharLenient((Folders / "gone.xml").string())));
  EXPECT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Files()->getCount(), 0);
  RunInstanceCommand(InstanceOpenCommand(UTF8ToCharLenient(File("h.xml", "<h/>"))));
  EXPECT_EQ(Files()->getCount(), 1);
  // A command that is not an open request does nothing.
  RunInstanceCommand("[Close()]");
  EXPECT_EQ(Files()->getCount(), 1);
  EXPECT_EQ(Boxes.size(), 1u);
}

TEST_F(MainWindow, TheApplicationsActivationAsksOnlyTheFrontDocumentsAboutTheirFiles) {
  String Error;
  const std::string Back = File("back.xml", "<b/>"), Front = File("front.xml", "<f/>");
  ASSERT_TRUE(Files()->OpenURL(UTF8ToCharLenient("file://" + Back), Error, nullptr)) << CharToUTF8Lenient(Error);
  ASSERT_TRUE(Files()->OpenURL(UTF8ToCharLenient("file://" + Front), Error, nullptr)) << CharToUTF8Lenient(Error);
  // Both change on disk (other sizes: a change whatever the clock's grain).
  File("back.xml", "<back/>");
  File("front.xml", "<front/>");
  ApplicationActivationChanged(false);
  ApplicationActivationChanged(true);
  // The page in front reloaded without asking; the one behind it is asked
  // only when its tab comes to the front.
  EXPECT_TRUE(Boxes.empty());
  EXPECT_EQ(Files()->getActive()->getEditor()->getText(1, 1, 9, 1), u"<front/>");
  Integer Index = 0;
  ASSERT_TRUE(Files()->Find(UTF8ToCharLenient("file://" + Back), Index));
  EXPECT_EQ(Files()->getFiles(Index)->getEditor()->getText(1, 1, 5, 1), u"<b/>");
}

TEST_F(MainWindow, TheShippedLayoutGivesTheEditorMostOfTheWindow) {
  TyEditorToolWindow* Editor = Main->getEditorWindow();
  ASSERT_NE(Editor, nullptr);
  TyWindow* Errors = AsWindow(WindowManagerWindows().getWindows(MakeWindowID(ErrorsWindow)));
  TyWindow* Tools = AsWindow(WindowManagerWindows().getWindows(MakeWindowID(FilesWindow)));
  ASSERT_NE(Errors, nullptr);
  ASSERT_NE(Tools, nullptr);
  const Integer Client = Main->Elbow->Height();
  // The editor takes most of the height and of the width; Errors and the
  // side column stay modest.
  EXPECT_GT(Editor->Height(), Client * 6 / 10) << Editor->Height() << " of " << Client;
  EXPECT_GT(Editor->Width(), Main->Elbow->Width() * 6 / 10);
  EXPECT_LT(Errors->Height(), Client / 4);
  EXPECT_LT(Tools->Width(), Main->Elbow->Width() / 3);
}

TEST_F(MainWindow, TheDocumentsOfAGroupAreWrittenAtCloseAndReopenAtTheNextShow) {
  const String URL = UTF8ToCharLenient("file://" + File("r.xml", "<r/>"));
  String Error;
  ASSERT_TRUE(Files()->OpenURL(URL, Error, nullptr)) << CharToUTF8Lenient(Error);
  // The end of the run: every window writes its settings and goes.
  ReleaseRegisteredWindows();
  ASSERT_EQ(Files()->getCount(), 0);
  // The next start, in the same settings: the main window's first show
  // reopens the document.
  StartRegistry();
  ShowMainWindow();
  ASSERT_EQ(Files()->getCount(), 1);
  Integer Index = -1;
  EXPECT_TRUE(Files()->Find(URL, Index));
  EXPECT_TRUE(Boxes.empty());
}

TEST_F(MainWindow, AWindowOffEveryScreenComesBackAndFullScreenIsFramelessAndMaximised) {
  const std::vector<TMonitor> Screens = Monitors();
  ASSERT_FALSE(Screens.empty());
  // The screens changed under a window that stood on one no longer there.
  Main->SetBounds(20000, 20000, 800, 600);
  DisplayConfigurationChanged();
  ProcessMessages();
  bool OnScreen = false;
  const TRect B = Main->BoundsRect();
  for (const TMonitor& M : Screens)
    OnScreen |= B.Left < M.WorkareaRect.Right && B.Right > M.WorkareaRect.Left && B.Top >= M.WorkareaRect.Top &&
                B.Top < M.WorkareaRect.Bottom;
  EXPECT_TRUE(OnScreen) << B.Left << "," << B.Top;
  // A window partly on a screen stays where the user put it.
  Main->SetBounds(B.Left + 10, B.Top + 10, 700, 500);
  const TRect Kept = Main->BoundsRect();
  SendMessageW(Main->Handle(), WM_DISPLAYCHANGE, 0, 0);
  EXPECT_EQ(Main->BoundsRect(), Kept);
  // Full screen: frameless and maximised on its monitor; back: the frame,
  // the normal state and the bounds it had.
  const bool Frame = Main->OwnFrame();
  Main->setFullScreen(true);
  EXPECT_TRUE(Main->getFullScreen());
  EXPECT_TRUE(Main->OwnFrame());
  EXPECT_EQ(Main->WindowState(), wsMaximized);
  EXPECT_EQ(Main->BoundsRect(), Main->Monitor().WorkareaRect);
  Main->setFullScreen(false);
  EXPECT_FALSE(Main->getFullScreen());
  EXPECT_EQ(Main->OwnFrame(), Frame);
  EXPECT_EQ(Main->WindowState(), wsNormal);
  EXPECT_EQ(Main->BoundsRect(), Kept);
  // The command (F11) reaches this window through the start-up's switch.
  ASSERT_TRUE(Files()->CanToggleFullScreen());
  Files()->ToggleFullScreen();
  EXPECT_TRUE(Main->getFullScreen());
  EXPECT_TRUE(Files()->IsFullScreen());
  Files()->ToggleFullScreen();
  EXPECT_FALSE(Main->getFullScreen());
  EXPECT_EQ(Main->BoundsRect(), Kept);
  // A maximised window comes back maximised, with its frame.
  Main->SetWindowState(wsMaximized);
  Files()->ToggleFullScreen();
  EXPECT_TRUE(Main->OwnFrame());
  Files()->ToggleFullScreen();
  EXPECT_EQ(Main->WindowState(), wsMaximized);
  EXPECT_EQ(Main->OwnFrame(), Frame);
}

// An editor of the main window paints in the preferences' font from the
// start (its canvas may exist before the defaults reach it), and one zoom
// step back gives the row height of the start again.
TEST_F(MainWindow, AnEditorTakesThePreferencesFontFromTheStart) {
  Main->DDEEvent(UTF8ToCharLenient(File("f.xml", "<f>\n<g/>\n</f>\n")));
  ASSERT_EQ(Files()->getCount(), 1);
  TxEditor* Editor = Files()->getFiles(1)->getEditor();
  ASSERT_NE(Editor, nullptr);
  ProcessMessages();
  ASSERT_TRUE(Editor->HandleAllocated());
  ASSERT_NE(Editor->getCanvas(), nullptr);
  EXPECT_EQ(Editor->Font().getHeight(), 16);
  EXPECT_EQ(CharToUTF8Lenient(Editor->getCanvas()->getFont()->getFont().getName()), "DejaVu Sans Mono");
  EXPECT_EQ(Editor->getCanvas()->getFont()->getFont().getHeight(), Editor->getFontZoomHeight(0));
  // The font manager's walk over every form's controls (the system fonts
  // changed, a form was made) leaves the editor's own font alone.
  FontManager()->AdjustAllFontsOfAllControls();
  ProcessMessages();
  EXPECT_EQ(CharToUTF8Lenient(Editor->Font().getName()), "DejaVu Sans Mono");
  EXPECT_EQ(Editor->Font().getHeight(), 16);
  const Integer Start = Editor->getCharHeight();
  Editor->setFontZoom(1);
  ProcessMessages();
  EXPECT_GT(Editor->getCharHeight(), Start);
  Editor->setFontZoom(0);
  ProcessMessages();
  EXPECT_EQ(Editor->getCharHeight(), Start);
}

// The editor defaults of "Preferences.xml" as a new page's editor takes
// them: only "true" is true, a width that is no number takes the default
// copy's, the font name is stored escaped.
TEST_F(MainWindow, NewEditorsTakeTheDefaultsOfTheSettings) {
  const auto Set = [](StringView XPath, StringView Text) {
    GetSettings()->Open(u"Preferences.xml", false)->Open(XPath)->Set_text(String(Text));
  };
  Set(u"VX:preferences/VX:editor/VX:margin/VX:line_numbers", u"True");
  Set(u"VX:preferences/VX:editor/VX:folding", u"false");
  Set(u"VX:preferences/VX:indentation/VX:indent_using_spaces", u"true");
  Set(u"VX:preferences/VX:indentation/VX:indent_width", u"two");
  Set(u"VX:preferences/VX:font/VX:size", u"20");
  Set(u"VX:preferences/VX:xml_formatting/VX:format_text", u"false");
  const TyEditorDefaults D = ReadEditorDefaults();
  EXPECT_EQ(D.MarginOptions,
            MarginOptionBit(TxMarginOption::moIndentGuides) | MarginOptionBit(TxMarginOption::moMarginVisible));
  EXPECT_EQ(D.IndentWidth, 4);
  EXPECT_EQ(D.FontName, u"DejaVu Sans Mono");
  EXPECT_FALSE(D.XMLFormattingOptions.Contains(xfoFormatText));
  EXPECT_TRUE(D.XMLFormattingOptions.Contains(xfoFormatAttributes));
  EXPECT_TRUE(D.XMLLayoutOptions.Contains(xloPreserveVerbatim));
  EXPECT_FALSE(D.XMLLayoutOptions.Contains(xloEmptyElementExpand));
  Main->setDefaults(D);
  String Error;
  ASSERT_TRUE(Files()->OpenURL(UTF8ToCharLenient("file://" + File("a.xml", "<a>\n  <b/>\n</a>\n")), Error, nullptr))
      << CharToUTF8Lenient(Error);
  TxEditor& E = *Files()->getFiles(1)->getEditor();
  const TxTextOptions T = E.getTextOptions();
  EXPECT_FALSE(T & TextOptionBit(TxTextOption::toFolding));
  EXPECT_TRUE(T & TextOptionBit(TxTextOption::toXMLErrorBarVisible));  // automatic validation
  EXPECT_EQ(E.getMarginOptions(), D.MarginOptions);
  EXPECT_TRUE(E.getIndentUsingSpaces());
  EXPECT_EQ(E.Font().getHeight(), 20);
  EXPECT_EQ(E.getXMLCompletionOptions() & 1, 1);
}

// The input services of a page's editor, driven by mouse and key input:
// the pointer's shape over text, line numbers and a foldable line's fold
// column; a click on a line number selects the line, one on the fold mark
// folds and unfolds; Ctrl+wheel zooms one step per message; Ctrl+Alt+N
// sizes the main window.
TEST_F(MainWindow, EditorsGetThePointerGutterZoomAndResizeServices) {
  String Error;
  ASSERT_TRUE(Files()->OpenURL(UTF8ToCharLenient("file://" + File("m.xml", "<a>\n  <b>\n    <c/>\n  </b>\n</a>\n")),
                               Error, nullptr))
      << CharToUTF8Lenient(Error);
  TxEditor& E = *Files()->getFiles(1)->getEditor();
  E.SetFocus();
  ProcessMessages();
  const Integer Row = E.getCharHeight(), Gutter = E.getXGutter();
  ASSERT_GT(Gutter, 20);
  const Integer FoldX = Gutter - 5 - Row / 2, Line2 = Row + Row / 2;
  struct TyPointer {
    const char* Where;
    TPoint At;
    Integer Cursor;
  };
  for (const TyPointer& P :
       {TyPointer{"text", {Gutter + 40, Line2}, crIBeam}, TyPointer{"a line number", {3, Line2}, crDefault},
        TyPointer{"a foldable line's fold mark", {FoldX, Line2}, crHandPoint},
        TyPointer{"below the text's lines' fold column", {FoldX, 20 * Row}, crDefault}}) {
    InjectMouse(&E, 2, 0, P.At);
    EXPECT_EQ(GetWindowCursor(E.Handle()), P.Cursor) << P.Where;
  }
  // The hover marks repaint when the pointer changes gutter columns: line
  // numbers, error bar, fold marks, then the spacing before the text.
  EXPECT_EQ(GutterColumnAt(E, 3), 0);
  EXPECT_EQ(GutterColumnAt(E, FoldX), 2);
  EXPECT_EQ(GutterColumnAt(E, Gutter - 2), -1);
  EXPECT_EQ(GutterColumnAt(E, Gutter + 40), -1);
  // The pointer's position for the gutter's hover marks, as the last move
  // left it; none past the window's edge or once the pointer left it.
  InjectMouse(&E, 2, 0, TPoint{FoldX, Line2});
  EXPECT_EQ(E.MouseClientPosition().X, FoldX);
  InjectMouse(&E, 2, 0, TPoint{-10, Line2});
  EXPECT_EQ(E.MouseClientPosition().X, -1);
  InjectMouse(&E, 2, 0, TPoint{3, Line2});
  EXPECT_EQ(E.MouseClientPosition().X, 3);
  E.Perform(CM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(E.MouseClientPosition().X, -1);

  InjectMouse(&E, 0, 1, TPoint{3, Row / 2});  // line 1's number
  InjectMouse(&E, 1, 1, TPoint{3, Row / 2});
  EXPECT_TRUE(E.getSelectedText().starts_with(u"<a>")) << CharToUTF8Lenient(E.getSelectedText());
  EXPECT_EQ(E.getSelectedText().find(u"<b>"), String::npos) << "the line alone";
  InjectMouse(&E, 0, 1, TPoint{FoldX, Line2});
  InjectMouse(&E, 1, 1, TPoint{FoldX, Line2});
  EXPECT_TRUE(E.getFoldingService()->getLineIsFolded(2)) << "a click on the fold mark folds";
  InjectMouse(&E, 0, 1, TPoint{FoldX, Line2});
  InjectMouse(&E, 1, 1, TPoint{FoldX, Line2});
  EXPECT_FALSE(E.getFoldingService()->getLineIsFolded(2)) << "a second click unfolds";

  const Integer Zoom = E.getFontZoom();
  SetInputShiftState(ssCtrl);
  InjectWheel(&E, 120, TPoint{Gutter + 40, Line2});
  EXPECT_EQ(E.getFontZoom(), Zoom + 1);
  InjectWheel(&E, -240, TPoint{Gutter + 40, Line2});
  EXPECT_EQ(E.getFontZoom(), Zoom) << "one step per wheel message";
  SetInputShiftState(0);

  E.KeyDownEvent('N', ssCtrl | ssAlt);
  EXPECT_EQ(Main->Width(), 884);
  EXPECT_EQ(Main->Height(), 728);
  EXPECT_TRUE(Boxes.empty());
}

// The menu bar's margins follow the workspace option for large toolbar icons
// alone.
TEST_F(MainWindow, LargeToolbarIconsFollowTheWorkspaceOption) {
  const TxWorkspaceOptions Saved = Files()->getWorkspaceOptions();
  const TxWorkspaceOptions Large = WorkspaceOptionBit(TxWorkspaceOption::woLargeToolbarIcons);
  const TxWorkspaceOptions Others = WorkspaceOptionBit(TxWorkspaceOption::woStatusBarVisible) |
                                    WorkspaceOptionBit(TxWorkspaceOption::woToolbarVisible);
  for (const TxWorkspaceOptions Options :
       {Large, Others, static_cast<TxWorkspaceOptions>(Large | Others), static_cast<TxWorkspaceOptions>(0)}) {
    Files()->setWorkspaceOptions(Options);
    EXPECT_EQ(LargeToolbarIcons(), (Options & Large) != 0) << int(Options);
  }
  Files()->setWorkspaceOptions(Saved);
}

// An action run hides the code completion of the active document's editor
// only; with no document open it runs all the same.
TEST_F(MainWindow, AnActionRunHidesTheActiveEditorsCompletion) {
  Integer Runs = 0;
  TActionW Action;
  Action.OnExecute = [&](TBasicAction*) { ++Runs; };
  Action.Execute();
  EXPECT_EQ(Runs, 1) << "no document";

  for (const char* Name : {"a.xml", "b.xml"}) {
    String Error;
    ASSERT_TRUE(Files()->OpenURL(UTF8ToCharLenient("file://" + File(Name, "<a/>")), Error, nullptr))
        << CharToUTF8Lenient(Error);
  }
  TxEditor* Active = Files()->getActive()->getEditor();
  TxEditor* Other = Files()->getFiles(1)->getEditor();
  ASSERT_NE(Active, Other);
  const Ref<TyCommandRecorder> ActiveCC = New<TyCommandRecorder>(), OtherCC = New<TyCommandRecorder>();
  Active->setEditorCMDInterpreterCC(ActiveCC);
  Other->setEditorCMDInterpreterCC(OtherCC);
  Action.Execute();
  EXPECT_EQ(Runs, 2);
  EXPECT_EQ(ActiveCC->Seen, (std::vector<TxEditorCommand>{TxEditorCommand::cmdHideCodeCompletion}));
  EXPECT_TRUE(OtherCC->Seen.empty());
}

// The edit controls' context menu takes the window's actions while the
// window lives, and no dangling manager after it has gone.
TEST_F(MainWindow, EditControlMenusUseTheWindowsActionsWhileItLives) {
  EXPECT_EQ(EditWPopupMenuActionManager(), Main->ActionManagerW.get());
  ReleaseRegisteredWindows();
  Main = nullptr;
  EXPECT_EQ(EditWPopupMenuActionManager(), nullptr);
}

// A hint over an editor is measured in the editor's zoomed font; over any
// other control in that control's font.
TEST_F(MainWindow, AHintOverAnEditorTakesItsZoomedFont) {
  String Error;
  ASSERT_TRUE(Files()->OpenURL(UTF8ToCharLenient("file://" + File("h.xml", "<a/>")), Error, nullptr))
      << CharToUTF8Lenient(Error);
  TxEditor& E = *Files()->getActive()->getEditor();
  TyHintWindow Hint;
  auto Height = [&](TWinControl* Control) {
    SetHintData(Control, u"A hint");
    const TRect R = Hint.CalcHintRect(0, u"", nullptr);
    return R.Bottom - R.Top;
  };
  E.setFontZoom(0);
  const Integer Plain = Height(&E);
  E.setFontZoom(10);
  const Integer Zoomed = Height(&E);
  EXPECT_GT(Zoomed, Plain + Plain / 4);
  E.setFontZoom(0);
  EXPECT_EQ(Height(&E), Plain);
  EXPECT_GT(Height(Main->StatusBar), 0) << "a control that is no editor";
  SetHintData(nullptr, u"");
}

// A form rescaled for another DPI runs the class library's scaling with the
// documents' painting and alignment suspended, and lifts it afterwards (on
// the one screen here the form scales to 144 DPI and, once moved, back).
class TyDPIProbeForm final : public TyForm {
 public:
  TyDPIProbeForm() : TyForm(nullptr) {}
  void ScaleControlsForDpi(Integer NewPPI) override {
    NoPaintWhileScaling.push_back(WindowManagerRegistry()->getNoPaint());
    TyForm::ScaleControlsForDpi(NewPPI);
  }
  std::vector<Integer> NoPaintWhileScaling;
};

TEST_F(MainWindow, ADPIChangeSuspendsTheDocumentsWhileTheFormRescales) {
  ASSERT_NE(WindowManagerRegistry(), nullptr);
  const Integer Before = WindowManagerRegistry()->getNoPaint();
  TyDPIProbeForm Form;
  Form.SetBounds(100, 100, 400, 300);
  Form.Show();
  TRect Suggested{100, 100, 101, 101};
  Form.Perform(WM_DPICHANGED, (144u << 16) | 144u, reinterpret_cast<LPARAM>(&Suggested));
  EXPECT_EQ(Suggested, (TRect{100, 100, 700, 550})) << "the form's size at 144 DPI";
  ASSERT_FALSE(Form.NoPaintWhileScaling.empty());
  for (const Integer NoPaint : Form.NoPaintWhileScaling) EXPECT_GT(NoPaint, Before);
  EXPECT_EQ(WindowManagerRegistry()->getNoPaint(), Before);
}

// The active document of completion and of the view synchronisation is the
// active page of the active group, following each page brought to the
// front; once the window has gone there is none.
TEST_F(MainWindow, TheActiveDocumentIsTheActivePage) {
  const String A = UTF8ToCharLenient("file://" + File("a.xml", "<a/>"));
  const String B = UTF8ToCharLenient("file://" + File("b.xml", "<b/>"));
  for (const String& URL : {A, B, A}) {
    String Error;
    ASSERT_TRUE(Files()->OpenURL(URL, Error, nullptr)) << CharToUTF8Lenient(Error);
    TxEditor* Editor = Files()->getActive()->getEditor();
    ASSERT_NE(Editor, nullptr);
    EXPECT_EQ(ActiveEditor(), Editor) << CharToUTF8Lenient(URL);
    const TySyncManagerActiveDocument D = SyncManagerInstance()->getActiveDocument();
    EXPECT_EQ(D.Editor, Editor) << CharToUTF8Lenient(URL);
    EXPECT_FALSE(D.PageGUID.empty());
  }
  EXPECT_EQ(Files()->getCount(), 2);
  ReleaseRegisteredWindows();
  Main = nullptr;
  EXPECT_EQ(ActiveEditor(), nullptr);
  EXPECT_EQ(SyncManagerInstance()->getActiveDocument().Editor, nullptr);
}

// What every page's editor gets from the window: the grammar tooltip, and
// files dragged onto it go to its tab control (a drag built as the GUI's
// drop target builds it: entry, move, drop); the tabs show the file types'
// icons of the window's list; a closed document enters the history and
// File > Open Recent at once.
TEST_F(MainWindow, FilesDroppedOnAnEditorOpenInItsGroupAndAClosedOneIsOfferedAgain) {
  const String A = UTF8ToCharLenient("file://" + File("a.xml", "<a/>"));
  const String B = UTF8ToCharLenient("file://" + File("b.xml", "<b/>"));
  String Error;
  ASSERT_TRUE(Files()->OpenURL(A, Error, nullptr)) << CharToUTF8Lenient(Error);
  TxEditor* Editor = Files()->getActive()->getEditor();
  ASSERT_NE(Editor, nullptr);
  EXPECT_TRUE(Editor->HintAnnotation != nullptr);
  const TyArrayOfString URLs{B};
  bool Accept = false;
  Editor->DragDropEvent(nullptr, New<CyDragEnterURLsEvent>(daCopy, 10, 10, URLs).get(), Accept);
  EXPECT_TRUE(Accept) << "the entry of a file drag is refused";
  Accept = false;
  Editor->DragDropEvent(nullptr, New<CyDragOverURLsEvent>(daCopy, 12, 10, URLs).get(), Accept);
  EXPECT_TRUE(Accept);
  Editor->DragDropEvent(nullptr, New<CyDropURLsEvent>(daCopy, 12, 10, URLs).get(), Accept);
  ASSERT_EQ(Files()->getCount(), 2);
  EXPECT_EQ(Files()->getActive()->getEditor()->getURL()->getToStr(), B);
  // A moved drag (no copy) is refused and opens nothing.
  Accept = true;
  Editor->DragDropEvent(nullptr, New<CyDragEnterURLsEvent>(daMove, 12, 10, URLs).get(), Accept);
  EXPECT_FALSE(Accept);
  Editor->DragDropEvent(nullptr, New<CyDragLeaveURLsEvent>().get(), Accept);
  EXPECT_EQ(Files()->getCount(), 2);

  TPageW* Page = Files()->getActive()->getPage();
  ASSERT_NE(Page, nullptr);
  EXPECT_EQ(Page->getPageControl()->getImages(), Main->SVGImageList.get());
  EXPECT_EQ(
      Page->getImageIndex(),
      FiletypeImageOffset + Files()->getActive()->getEditor()->getMarkupDocument()->getFiletype()->getImageIndex());

  ASSERT_TRUE(Files()->getActive()->CloseWithoutAsking());
  const Ref<IyStringList> History = Main->Models.FileHistoryModel.getAsMV()->getAsList();
  ASSERT_EQ(History->getCount0(), 1);
  EXPECT_EQ(History->getValueByIndex(0, 2), B);
  TActionClientItem* Recent = Main->RuntimeMenus->File_OpenRecentDocumentMenuBarHelper.FindAnchorItem();
  ASSERT_NE(Recent, nullptr);
  ASSERT_EQ(Recent->ItemCount(), 1);
  EXPECT_NE(Recent->Items(0)->Caption().find(u"b.xml"), String::npos);
}

TEST(MainWindowRules, ARepeatedMoveIsDroppedWhateverWindowItComesFrom) {
  TyMouseMoveFilter Filter;
  const struct {
    WPARAM W;
    LPARAM L;
    bool Dropped;
  } Moves[] = {{0, 0, true}, {0, 5, false}, {0, 5, true}, {1, 5, false}, {1, 5, true}, {1, 6, false}, {0, 5, false}};
  for (const auto& M : Moves) EXPECT_EQ(Filter.Drop(M.W, M.L), M.Dropped) << M.W << "," << M.L;
}

TEST(MainWindowRules, ASilentUpdateAnswerShowsOnlyANewVersionThatMustShow) {
  const struct {
    bool Silent, MustShow;
    const char16_t* Version;
    const char16_t* Latest;
    bool Shown;
  } Cases[] = {
      {true, true, u"2.1", u"2.0", true},   {true, true, u"2.1", u"2.1", false}, {true, false, u"2.1", u"2.0", false},
      {false, false, u"2.1", u"2.1", true}, {false, true, u"2.1", u"", true},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(ShowUpdateAnswer(C.Silent, C.MustShow, C.Version, C.Latest), C.Shown)
        << C.Silent << C.MustShow << CharToUTF8Lenient(C.Version);
}

}  // namespace
