// The application's edit commands by focus and its window keys over a real
// editor page and a registered tool window holding an edit box, on the
// offscreen platform: clipboard, undo and redo go to the focused control,
// Ctrl+Tab and Escape are taken only where a tool window is active, the
// Files window opens without a server name, and the program's forms hide
// and come back together.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "App/Commands/Files_y.h"
#include "App/Commands/QuietSyncManager.h"
#include "Completion/Popup_y.h"
#include "Controls/Clipboard_y.h"
#include "Controls/Widgets/EditW_y.h"
#include "Controls/Widgets/PageControlW_y.h"
#include "Editor/Editor_xT.h"
#include "Platform/Gui/KeyHooks_y.h"
#include "Platform/Gui/TaskDialog_y.h"
#include "Settings/SettingsTestSupport.h"
#include "System/Utf_y.h"
#include "ToolWindows/Editor/EditorGroups_y.h"
#include "ToolWindows/Editor/EditorToolWindow_y.h"
#include "ToolWindows/Files/FilesToolWindow_y.h"
#include "Workbench/Window_y.h"
#include "Workbench/WindowManager_y.h"

namespace {

constexpr const char16_t* FocusMainGroup = u"{5B0A4C41-0D79-4A6D-8E30-1C2B3A495D60}";
constexpr const char16_t* FocusMainID = u"{4A093B30-FC68-495C-9D2F-0B1A29384C5F}";
constexpr const char16_t* FocusToolGroup = u"{6C0B5D52-1E8A-4B7E-9F41-2D3C4B5A6E71}";
constexpr const char16_t* FocusToolID = u"{7D1C6E63-2F9B-4C8F-A052-3E4D5C6B7F82}";
constexpr const char16_t* FocusOtherToolID = u"{8E2D7F74-309C-4D90-B163-4F5E6D7C8093}";
constexpr const char16_t* FocusFilesGroup = u"{9F3E8085-41AD-4EA1-C274-506F7E8D91A4}";
constexpr const char16_t* FocusFilesID = u"{EB4A5871-BB82-4FDA-85D9-96FDB1A4FEBC}";

// A tool window with one edit box.
class TyFocusToolWindow final : public TyWindow {
 public:
  TyFocusToolWindow() {
    Box = new TEditW(this);
    Box->SetParent(this);
    Box->SetBounds(4, 4, 200, 21);
    SetBounds(700, 0, 240, 120);
  }
  String getClassName() override { return u"TyFocusToolWindow"; }
  TEditW* Box;
};

class EditByFocus : public ::testing::Test {
 protected:
  void SetUp() override {
    StartWindowManager();
    CyWindowManagerWindows& R = WindowManagerWindows();
    // The main window's row comes first (never made here).
    R.Groups().RegisterGroup(MakeGroupID(FocusMainGroup), u"TyFocusMainWindow", NullGroupID(),
                             New<CyDockHostGeometry>(0, -1), New<CyDockHostGeometry>(0, -1));
    R.RegisterWindow(MakeWindowID(FocusMainID), MakeGroupID(FocusMainGroup));
    R.Groups().RegisterGroup(MakeGroupID(FocusToolGroup), u"TyFocusToolWindow", NullGroupID(),
                             New<CyDockHostGeometry>(0, -1), New<CyDockHostGeometry>(0, -1));
    R.RegisterClass(u"TyFocusToolWindow", [] { return MakeManagedWindow<TyFocusToolWindow>(); });
    for (const char16_t* ID : {FocusToolID, FocusOtherToolID})
      R.RegisterWindow(MakeWindowID(ID), MakeGroupID(FocusToolGroup));
    // The Files window's class comes when a test registers it.
    R.Groups().RegisterGroup(MakeGroupID(FocusFilesGroup), u"TyFocusFilesWindow", NullGroupID(),
                             New<CyDockHostGeometry>(0, -1), New<CyDockHostGeometry>(0, -1));
    R.RegisterWindow(MakeWindowID(FocusFilesID), MakeGroupID(FocusFilesGroup));
    Sync = New<TyQuietSyncManager>();
    TyEditorToolWindow::setSyncManagers(Sync, Sync);
    EditorGroups()->setSyncManager(Sync);
    Files = InstallFilesInstance();
    Window = MakeManagedWindow<TyEditorToolWindow>();
    Window->setWindowID(MakeWindowID(EditorWindow1GUID));
    Window->SetBounds(0, 0, 600, 400);
    Window->Show();
    const std::filesystem::path P = Folders / "docs" / "doc.xml";
    std::filesystem::create_directories(P.parent_path());
    std::ofstream(P, std::ios::binary) << "<r>abc</r>";
    String Error;
    EXPECT_TRUE(Window->LoadURL(-1, UTF8ToChar("file://" + P.string()), TyEditorPageOptions(), Error, nullptr));
    Editor = Files->getActive()->getEditor();
  }
  void TearDown() override {
    SetFilesExplorerServerOpener(nullptr);
    ReleaseFilesToolWindow();
    Window = nullptr;
    ReleaseEditorGroups();
    UninstallFilesInstance();
    TyEditorToolWindow::setSyncManagers(nullptr, nullptr);
    ReleaseSettings();
    StopWindowManager();
  }
  // Shows the tool window of ID with the focus in its edit box.
  TyFocusToolWindow* Tool(const char16_t* ID = FocusToolID) {
    WindowManagerWindows().Show(MakeWindowID(ID), true);
    auto* T = dynamic_cast<TyFocusToolWindow*>(AsWindow(WindowManagerWindows().getWindows(MakeWindowID(ID))));
    T->Box->SetFocus();
    return T;
  }

  TySettingsFolders Folders;
  std::shared_ptr<TyEditorToolWindow> Window;
  Ref<TyQuietSyncManager> Sync;
  Ref<IxFiles> Files;
  TxEditor* Editor = nullptr;
};

TEST_F(EditByFocus, ClipboardGoesToTheFocusedControlNotTheEditor) {
  Editor->Select(4, 1, 7, 1);  // "abc"
  TyFocusToolWindow* T = Tool();
  T->Box->setText(u"box text");
  T->Box->SelectAll();
  ASSERT_TRUE(Files->CanCopyToClipboard());
  Files->CopyToClipboard();
  EXPECT_EQ(ClipboardPasteText(), u"box text");
  // Cut from the box leaves the editor alone.
  ASSERT_TRUE(Files->CanCutToClipboard());
  Files->CutToClipboard();
  EXPECT_EQ(T->Box->getText(), u"");
  EXPECT_EQ(Editor->getFullText(), u"<r>abc</r>");
  // Back in the editor: its selection.
  Editor->SetFocus();
  Files->CopyToClipboard();
  EXPECT_EQ(ClipboardPasteText(), u"abc");
  ASSERT_TRUE(Files->CanPasteFromClipboard());
  Editor->Select(4, 1, 4, 1);
  Files->PasteFromClipboard();
  EXPECT_EQ(Editor->getFullText(), u"<r>abcabc</r>");
}

TEST_F(EditByFocus, UndoAndRedoFollowTheFocusAndAnEditBoxsRedoUndoes) {
  Editor->SetFocus();
  Editor->Select(4, 1, 7, 1);
  Editor->setSelectedText(u"xyz");
  ASSERT_TRUE(Files->CanUndo());
  EXPECT_FALSE(Files->CanRedo());
  Files->Undo();
  EXPECT_EQ(Editor->getFullText(), u"<r>abc</r>");
  ASSERT_TRUE(Files->CanRedo());
  Files->Redo();
  EXPECT_EQ(Editor->getFullText(), u"<r>xyz</r>");
  // The edit box: one level, and redo takes it back the same way.
  TyFocusToolWindow* T = Tool();
  T->Box->setText(u"one");
  T->Box->ClearUndo();
  T->Box->SelectAll();
  T->Box->setSelText(u"two");
  ASSERT_TRUE(Files->CanUndo());
  ASSERT_TRUE(Files->CanRedo());
  Files->Redo();
  EXPECT_EQ(T->Box->getText(), u"one");
  Files->Redo();
  EXPECT_EQ(T->Box->getText(), u"two");
  Files->Undo();
  EXPECT_EQ(T->Box->getText(), u"one");
  EXPECT_EQ(Editor->getFullText(), u"<r>xyz</r>");
}

TEST_F(EditByFocus, CtrlTabAndEscapeAreTakenOnlyInAnActiveToolWindow) {
  constexpr WORD Tab = 9, Escape = 27;
  // The editor focused, no tool window active: the editor keeps its keys.
  Editor->SetFocus();
  EXPECT_FALSE(Files->EvalShortcut(Tab, ssCtrl));
  EXPECT_FALSE(Files->EvalShortcut(Escape, 0));
  EXPECT_FALSE(Files->EvalShortcut('A', ssCtrl));
  // Escape with the completion list open closes it; the key goes on.
  TyPopup* Popup = GetCompletionPopup();
  Popup->Layout(Editor, false, 1);
  Popup->Show(TRect{0, 0, 10, 10});
  ASSERT_TRUE(Popup->Visible());
  EXPECT_FALSE(Files->EvalShortcut(Escape, 0));
  EXPECT_FALSE(Popup->Visible());
  // Escape in a tool window: the focus back to the documents, the window
  // stays; Shift+Escape also hides it.
  TyFocusToolWindow* T = Tool();
  ASSERT_TRUE(T->Box->Focused());
  EXPECT_FALSE(Files->EvalShortcut(Tab, 0));  // Tab without Ctrl
  EXPECT_TRUE(Files->EvalShortcut(Escape, 0));
  EXPECT_FALSE(T->Box->Focused());
  EXPECT_TRUE(T->Visible());
  EXPECT_EQ(EditorGroups()->getActivePageControl(), Window->PageControlW);
  Tool();
  EXPECT_TRUE(Files->EvalShortcut(Escape, ssShift));
  EXPECT_FALSE(T->Visible());
  // Ctrl+Tab in a tool window is taken.
  Tool();
  EXPECT_TRUE(Files->EvalShortcut(Tab, ssCtrl));
  EXPECT_TRUE(Files->EvalShortcut(Tab, ssCtrl | ssShift));
  // A tool window floating outside the registry (the Files window before
  // the window manager can make it) gives Escape back the same way.
  TyFilesToolWindow* Own = ShowFilesToolWindow(true);
  ASSERT_TRUE(Own->getHoldsFocus());
  EXPECT_FALSE(Files->EvalShortcut(Tab, ssCtrl)) << "no sibling windows to step through";
  EXPECT_TRUE(Files->EvalShortcut(Escape, 0));
  EXPECT_FALSE(Own->getHoldsFocus());
  EXPECT_TRUE(Own->Visible());
  // The program's key hook hands key presses to EvalShortcut before any
  // control sees them; releases pass.
  InstallFilesShortcutHook();
  Tool();
  TyKeyHookEvent Key;
  Key.VirtualKey = Escape;
  Key.Press = false;
  EXPECT_FALSE(RunKeyHooks(Key));
  Key.Press = true;
  EXPECT_TRUE(RunKeyHooks(Key));
  EXPECT_FALSE(T->Box->Focused());
  UninstallFilesShortcutHook();
  Tool();
  EXPECT_FALSE(RunKeyHooks(Key));
}

TEST_F(EditByFocus, OpenExplorerShowsTheFilesWindowAndOpensAServerOnlyWhenNamed) {
  std::vector<String> Opened;
  SetFilesExplorerServerOpener([&](StringView Name) { Opened.emplace_back(Name); });
  CyWindowManagerWindows& R = WindowManagerWindows();
  // The window manager cannot make the Files window yet: it floats on its
  // own, shown with the focus, and the named server opens in it.
  Files->OpenExplorer({u"Files", u"ftp"});
  TyFilesToolWindow* Own = FilesToolWindowInstance();
  ASSERT_NE(Own, nullptr);
  EXPECT_TRUE(Own->Visible());
  EXPECT_TRUE(Own->getHoldsFocus());
  EXPECT_FALSE(R.getWindows(MakeWindowID(FocusFilesID)));
  EXPECT_EQ(Opened, std::vector<String>{u"ftp"});
  ReleaseFilesToolWindow();
  Opened.clear();
  R.RegisterClass(u"TyFocusFilesWindow", [] { return MakeManagedWindow<TyFocusToolWindow>(); });
  Files->OpenExplorer({u"Servers", u"ftp"});
  EXPECT_FALSE(R.getWindows(MakeWindowID(FocusFilesID)));
  Files->OpenExplorer({});
  EXPECT_FALSE(R.getWindows(MakeWindowID(FocusFilesID)));
  // "Files" alone: the window, no server.
  Files->OpenExplorer({u"Files"});
  ASSERT_TRUE(R.getWindows(MakeWindowID(FocusFilesID)));
  EXPECT_TRUE(R.getWindows(MakeWindowID(FocusFilesID))->getVisible());
  EXPECT_TRUE(Opened.empty());
  Files->OpenExplorer({u"Files", u"my server"});
  EXPECT_EQ(Opened, std::vector<String>{u"my server"});
}

TEST_F(EditByFocus, TheProgramsFormsHideAndComeBackTogether) {
  TyFocusToolWindow* T = Tool();
  TyFocusToolWindow* Other = Tool(FocusOtherToolID);
  WindowManagerWindows().Hide(MakeWindowID(FocusOtherToolID));
  ASSERT_TRUE(Files->getIsVisible());
  Files->setIsVisible(false);
  EXPECT_FALSE(Files->getIsVisible());
  EXPECT_FALSE(Window->Visible());
  EXPECT_FALSE(T->Visible());
  Files->setIsVisible(false);  // twice: still the same forms come back
  Files->setIsVisible(true);
  EXPECT_TRUE(Files->getIsVisible());
  EXPECT_TRUE(Window->Visible());
  EXPECT_TRUE(T->Visible());
  // A form hidden before stays hidden.
  EXPECT_FALSE(Other->Visible());
  EXPECT_FALSE(Files->getIsComServer());
  EXPECT_TRUE(Files->CanEvalShortcut());
}

}  // namespace
