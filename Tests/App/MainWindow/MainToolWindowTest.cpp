// The main window on the offscreen platform: the default layout makes it
// with the editor group and the tool windows docked; the close question
// (refused before the loop, Cancel keeps and asks again, No closes once);
// the requests handed over by another program; the mouse-move filter and the
// update answer's rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "App/Commands/Files_y.h"
#include "App/MainWindow/MainToolWindow_y.h"
#include "App/MainWindow/MainWindowLayout_y.h"
#include "Drawing/SVGImageList_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/TaskDialog_y.h"
#include "Settings/SettingsTestSupport.h"
#include "System/Utf_y.h"
#include "ToolWindows/Editor/EditorGroups_y.h"
#include "ToolWindows/Editor/EditorToolWindow_y.h"
#include "ToolWindows/Errors/ErrorsWindows_y.h"
#include "ToolWindows/Files/ArchiveSnippetsWindows_y.h"
#include "ToolWindows/Files/FilesToolWindow_y.h"
#include "ToolWindows/Inspectors/ViewToolWindow_y.h"
#include "ToolWindows/TestFiles.h"
#include "Windows/Editor/Editor_xT.h"
#include "Windows/Editor/EditorCMD_xT.h"
#include "Windows/Menus/MenuBars_y.h"
#include "Windows/Views/StatusBar_y.h"
#include "Workbench/WindowClasses_y.h"
#include "Workbench/WindowManager_y.h"

namespace {

constexpr const char16_t* FilesWindow = u"{EB4A5871-BB82-4FDA-85D9-96FDB1A4FEBC}";
constexpr const char16_t* ErrorsWindow = u"{485CA4BB-288D-4D0D-897F-0C82A349B778}";

class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // A registry of its own for each test, with the program's classes.
    StopWindowManager();
    StartWindowManager();
    RegisterManagedWindowClasses();
    RegisterEditorToolWindowClass();
    RegisterErrorsToolWindows();
    RegisterViewToolWindowClasses();
    RegisterArchiveAndSnippetsWindowClasses();
    RegisterFilesToolWindowClass();
    Sync = New<twtest::TyLogSyncManager>();
    TyEditorToolWindow::setSyncManagers(Sync, Sync);
    EditorGroups()->setSyncManager(Sync);
    SetTaskDialogAnswerer([this](const TyTaskDialogConfig& Config) -> Integer {
      Boxes.push_back(Config.Content.empty() ? Config.MainInstruction : Config.Content);
      return Answer;
    });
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
  // The recent projects are read (and written back) only while the menus
  // are open: an idle update leaves the submenu alone, the update as the
  // Project menu shows builds it (no project: a separator and Clear
  // History).
  TActionClientItem* Recent = Menus->Items(8)->Items(3);
  ASSERT_EQ(Recent->Action(), Main->MainActions->Action(u"Project_OpenRecentProjectPlaceHolder"));
  Recent->Action()->Update();
  EXPECT_EQ(Recent->ItemCount(), 0);
  MenuLoopActive = true;
  Recent->Action()->Update();
  MenuLoopActive = false;
  EXPECT_EQ(Recent->ItemCount(), 2);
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
