/*
 * Resolves the window with keyboard focus to its control and tries that control against a chain of
 * type tests, then falls back once to the wrapper around it.
 */
#include "App/MainWindow/SelectAll_y.h"

#include "Controls/Widgets/ComboBoxW_y.h"
#include "Controls/Widgets/EditW_y.h"
#include "Controls/Widgets/ListExplorer_y.h"
#include "Controls/Widgets/ListViewW_y.h"
#include "Controls/Widgets/VirtualListBoxW_y.h"
#include "Dialogs/FileSystemListExplorer_y.h"
#include "Editor/Editor_xT.h"
#include "Editor/EditorCMD_xT.h"
#include "Platform/Gui/Controls_y.h"
#include "XMLViews/Dialogs/Views_y.h"
#include "XMLViews/XMLDOMNodeListBox_y.h"
#include "XMLViews/XMLErrorTreeView_y.h"
#include "XMLViews/XPathEditor_y.h"

namespace {

// Runs Select All of Control when it is of one of the selectable kinds.
template <class T>
bool SelectAllOf(TWinControl* Control) {
  // The cast also accepts derived classes. A false result lets the caller's `||` chain go on,
  // while true ends it, so one control never gets two selections.
  T* Own = dynamic_cast<T*>(Control);
  if (Own == nullptr) return false;
  Own->SelectAll();
  return true;
}

bool SelectAllIn(TWinControl* Control) {
  if (SelectAllOf<TComboBoxW>(Control) || SelectAllOf<TEditW>(Control) || SelectAllOf<TListExplorer>(Control) ||
      SelectAllOf<TListViewW>(Control) || SelectAllOf<TVirtualListBoxW>(Control) ||
      SelectAllOf<TXMLDOMNodeListBoxW>(Control))
    return true;
  if (auto* Editor = dynamic_cast<TxEditor*>(Control)) {
    Editor->Exec(NewEditorCMD(TxEditorCommand::cmdSelectDocument));
    return true;
  }
  return SelectAllOf<TyComboBoxView>(Control) || SelectAllOf<TyFileSystemListExplorer>(Control) ||
         SelectAllOf<TyXMLErrorTreeView>(Control) || SelectAllOf<TyXPathEditor>(Control);
}

}  // namespace

void SelectAllInFocusedControl() {
  const HWND Focus = GetFocus();
  // GetFocus returns null when no window of this thread has the focus, for example while another
  // program is active.
  TWinControl* Control = Focus == nullptr ? nullptr : FindControl(Focus);
  if (Control == nullptr || SelectAllIn(Control)) return;
  // A null parent fails the cast too. The getWinControl comparison keeps a wrapper from answering
  // for a child other than the one it wraps.
  if (auto* Wrapper = dynamic_cast<TWinControlWrapper*>(Control->Parent());
      Wrapper != nullptr && Wrapper->getWinControl() == Control)
    SelectAllIn(Wrapper);
}

bool CanSelectAllInFocusedControl() { return true; }
