// Edit commands by focus, the application's window keys, the file
// explorer and the program's visibility.
#include "App/Commands/Files_y.h"
#include "App/Commands/NotAvailable_y.h"
#include "Completion/Popup_y.h"
#include "Controls/Widgets/EditW_y.h"
#include "Controls/Widgets/PageControlW_y.h"
#include "Controls/WinControlW_y.h"
#include "Editor/Editor_xT.h"
#include "Editor/EditorCMD_xT.h"
#include "IO/CommandPrompt_y.h"
#include "Platform/Gui/Controls_y.h"
#include "Platform/Gui/KeyHooks_y.h"
#include "Platform/Gui/Messages_y.h"
#include "ToolWindows/Editor/EditorGroups_y.h"
#include "ToolWindows/Editor/EditorToolWindow_y.h"
#include "ToolWindows/Files/FilesToolWindow_y.h"
#include "Workbench/ToolWindow_y.h"
#include "Workbench/WindowManager_y.h"

namespace {

constexpr WORD EditKeysTab = 9;
constexpr WORD EditKeysEscape = 27;
Integer EditKeysHook = 0;

TxFilesExplorerServerOpener& EditKeysServerOpener() {
  static TxFilesExplorerServerOpener Opener;
  return Opener;
}

// The control that owns the window with the keyboard focus, nil when no
// window of the class library has it.
TWinControl* EditKeysFocused() {
  const HWND Focus = GetFocus();
  return Focus == nullptr ? nullptr : FindControl(Focus);
}

TxEditor* EditKeysEditor(TWinControl* Control) { return dynamic_cast<TxEditor*>(Control); }
TWinControlW* EditKeysOwnControl(TWinControl* Control) {
  return EditKeysEditor(Control) != nullptr ? nullptr : dynamic_cast<TWinControlW*>(Control);
}
TEditW* EditKeysEditBox(TWinControl* Control) { return dynamic_cast<TEditW*>(Control); }

bool EditKeysEditorQuery(TxEditor* Editor, TxEditorQuery Query) { return VariantToBoolean(Editor->Query(Query)); }

// The active tool window: the registry's window with the focus, unless it
// is the active editor tool window or the main window. With Floating, a
// tool window that floats outside the registry (shown before the main
// window places it) counts when it is the nearest managed window above
// the focus and holds no editor; it has no siblings to step through.
TyManagedForm* EditKeysActiveToolWindow(bool Floating) {
  CyWindowManagerWindows* Windows = WindowManagerRegistry();
  if (Windows != nullptr) {
    if (const TyManagedFormRef Active = Windows->getActiveWindow()) {
      if (Active == Windows->getMainWindow()) return nullptr;
      if (Active.get() == dynamic_cast<TyManagedForm*>(EditorGroups()->getActiveEditorToolWindow())) return nullptr;
      return Active.get();
    }
  }
  if (!Floating) return nullptr;
  for (TWinControl* C = EditKeysFocused(); C != nullptr; C = C->Parent())
    if (auto* W = dynamic_cast<TyWindow*>(C)) {
      auto* Tool = dynamic_cast<TyToolWindow*>(W);
      if (Tool == nullptr || dynamic_cast<TyEditorToolWindow*>(Tool) != nullptr) return nullptr;
      return Tool;
    }
  return nullptr;
}

// The key data a control is handed with Escape: Alt, Ctrl and Shift as
// bits 29, 28 and 27.
LPARAM EditKeysKeyData(TShiftState Keys) {
  uint32_t Data = 0;
  if ((Keys & ssAlt) != 0) Data |= 1u << 29;
  if ((Keys & ssCtrl) != 0) Data |= 1u << 28;
  if ((Keys & ssShift) != 0) Data |= 1u << 27;
  return static_cast<LPARAM>(Data);
}

}  // namespace

void InstallFilesShortcutHook() {
  if (EditKeysHook != 0) return;
  EditKeysHook = AddKeyHook([](const TyKeyHookEvent& Key) {
    if (!Key.Press) return false;
    const Ref<IxFiles> Files = FilesInstance();
    return Files && Files->CanEvalShortcut() && Files->EvalShortcut(Key.VirtualKey, Key.Shift);
  });
}

void UninstallFilesShortcutHook() {
  if (EditKeysHook == 0) return;
  RemoveKeyHook(EditKeysHook);
  EditKeysHook = 0;
}

void SetFilesExplorerServerOpener(TxFilesExplorerServerOpener Opener) { EditKeysServerOpener() = std::move(Opener); }

// Clipboard, undo and redo by focus.

bool TxFiles::CanCopyToClipboard() {
  TWinControl* Control = EditKeysFocused();
  if (TxEditor* Editor = EditKeysEditor(Control))
    return EditKeysEditorQuery(Editor, TxEditorQuery::cmdCanCopyToClipboard);
  if (TWinControlW* Own = EditKeysOwnControl(Control)) return Own->CanCopyToClipboard();
  return false;
}

bool TxFiles::CanCutToClipboard() {
  TWinControl* Control = EditKeysFocused();
  if (TxEditor* Editor = EditKeysEditor(Control))
    return EditKeysEditorQuery(Editor, TxEditorQuery::cmdCanCutToClipboard);
  if (TWinControlW* Own = EditKeysOwnControl(Control)) return Own->CanCutToClipboard();
  return false;
}

bool TxFiles::CanPasteFromClipboard() {
  TWinControl* Control = EditKeysFocused();
  if (TxEditor* Editor = EditKeysEditor(Control))
    return EditKeysEditorQuery(Editor, TxEditorQuery::cmdCanPasteFromClipboard);
  if (TWinControlW* Own = EditKeysOwnControl(Control)) return Own->CanPasteFromClipboard();
  return false;
}

bool TxFiles::CanUndo() {
  TWinControl* Control = EditKeysFocused();
  if (TxEditor* Editor = EditKeysEditor(Control)) return EditKeysEditorQuery(Editor, TxEditorQuery::cmdCanUndo);
  if (TEditW* Box = EditKeysEditBox(Control)) return Box->CanUndo();
  return false;
}

// An edit box has one level of undo: undoing again is its redo.
bool TxFiles::CanRedo() {
  TWinControl* Control = EditKeysFocused();
  if (TxEditor* Editor = EditKeysEditor(Control)) return EditKeysEditorQuery(Editor, TxEditorQuery::cmdCanRedo);
  if (TEditW* Box = EditKeysEditBox(Control)) return Box->CanUndo();
  return false;
}

// The focused window does the work of the clipboard commands.
void TxFiles::CopyToClipboard() {
  if (CanCopyToClipboard()) SendMessageW(GetFocus(), WM_COPY, 0, 0);
}
void TxFiles::CutToClipboard() {
  if (CanCutToClipboard()) SendMessageW(GetFocus(), WM_CUT, 0, 0);
}
void TxFiles::PasteFromClipboard() {
  if (CanPasteFromClipboard()) SendMessageW(GetFocus(), WM_PASTE, 0, 0);
}

void TxFiles::Undo() {
  if (!CanUndo()) return;
  TWinControl* Control = EditKeysFocused();
  if (TxEditor* Editor = EditKeysEditor(Control)) Editor->Exec(NewEditorCMD(TxEditorCommand::cmdUndo));
  else if (TEditW* Box = EditKeysEditBox(Control)) Box->Undo();
}

void TxFiles::Redo() {
  if (!CanRedo()) return;
  TWinControl* Control = EditKeysFocused();
  if (TxEditor* Editor = EditKeysEditor(Control)) Editor->Exec(NewEditorCMD(TxEditorCommand::cmdRedo));
  else if (TEditW* Box = EditKeysEditBox(Control)) Box->Undo();
}

// The window keys.

bool TxFiles::CanEvalShortcut() { return true; }

bool TxFiles::EvalShortcut(WORD CharCode, TShiftState Keys) {
  if (CharCode == EditKeysTab) {
    if ((Keys & ssCtrl) == 0 || !EditKeysActiveToolWindow(false)) return false;
    CyWindowManagerWindows& Windows = WindowManagerWindows();
    if ((Keys & ssShift) != 0) Windows.SelectPreviousSiblingWindow();
    else Windows.SelectNextSiblingWindow();
    return true;
  }
  if (CharCode != EditKeysEscape) return false;
  // An open completion list closes; the focused control still gets the key.
  if (TyPopup* Popup = FindCompletionPopup(); Popup != nullptr && Popup->Visible()) {
    Popup->Hide();
    return false;
  }
  TWinControl* Control = EditKeysFocused();
  if (Control == nullptr) return false;
  // A control that takes Escape itself (a drop-down list, a dialog's edit)
  // keeps it.
  if (Control->Perform(CM_DIALOGKEY, EditKeysEscape, EditKeysKeyData(Keys)) != 0) return false;
  TyManagedForm* ToolWindow = EditKeysActiveToolWindow(true);
  if (ToolWindow == nullptr) return false;
  if ((Keys & ssShift) != 0) ToolWindow->Hide();
  if (TPageControlW* Pages = EditorGroups()->getActivePageControl()) Pages->SetFocus();
  return true;
}

// The file explorer: {"Files"} shows the Files tool window with the focus,
// {"Files", server} also opens that server in it. A shorter array shows the
// window and opens no server.
void TxFiles::OpenExplorer(const TyArrayOfString& Tab) {
  if (Tab.empty() || Tab[0] != u"Files") return;
  // Through the window manager once it can make the window, else floating
  // on its own, as the named command shows it.
  CyWindowManagerWindows* Windows = WindowManagerRegistry();
  const Ref<IyWindowManagerWindowID> FilesWindow = MakeWindowID(FilesToolWindowID);
  if (Windows != nullptr && Windows->CanShow(FilesWindow)) {
    Windows->Show(FilesWindow, true);
  } else if (ShowFilesToolWindow(true) == nullptr) {
    ShowNotAvailableYet(u"Files");
    return;
  }
  if (Tab.size() >= 2 && EditKeysServerOpener()) EditKeysServerOpener()(Tab[1]);
}

bool TxFiles::CanScanForDTDsXSDs() { return getActive()->CanScanForDTDsXSDs(); }

// Visibility.

bool TxFiles::getIsComServer() { return GetCommandPrompt()->getIsEmbedding(); }

bool TxFiles::getIsVisible() {
  if (_HiddenForms.has_value()) return false;
  CyWindowManagerWindows* Windows = WindowManagerRegistry();
  return Windows == nullptr || Windows->getVisible();
}

// Every top-level form of the program goes out of sight together, and the
// same forms come back; a form closed meanwhile stays closed.
void TxFiles::setIsVisible(bool IsVisible) {
  if (CyWindowManagerWindows* Windows = WindowManagerRegistry()) Windows->setVisible(IsVisible);
  if (!IsVisible) {
    if (_HiddenForms.has_value()) return;
    std::vector<TForm*> Hidden;
    for (Integer I = 0; I < FormCount(); ++I) {
      TForm* Form = Forms(I);
      if (Form->Parent() == nullptr && Form->Visible()) Hidden.push_back(Form);
    }
    for (TForm* Form : Hidden) Form->Hide();
    _HiddenForms = std::move(Hidden);
    return;
  }
  if (!_HiddenForms.has_value()) return;
  const std::vector<TForm*> Hidden = std::move(*_HiddenForms);
  _HiddenForms.reset();
  for (TForm* Form : Hidden)
    for (Integer I = 0; I < FormCount(); ++I)
      if (Forms(I) == Form) {
        Form->Show();
        break;
      }
}
