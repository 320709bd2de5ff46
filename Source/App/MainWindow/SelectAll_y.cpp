#include "App/MainWindow/SelectAll_y.h"

#include "Dialogs/FileSystemListExplorer_y.h"
#include "Platform/Gui/Controls_y.h"
#include "Windows/Controls/ComboBoxW_y.h"
#include "Windows/Controls/EditW_y.h"
#include "Windows/Controls/ListExplorer_y.h"
#include "Windows/Controls/ListViewW_y.h"
#include "Windows/Controls/VirtualListBoxW_y.h"
#include "Windows/Dialogs/Views_y.h"
#include "Windows/Editor/Editor_xT.h"
#include "Windows/Editor/EditorCMD_xT.h"
#include "Windows/Views/XMLDOMNodeListBox_y.h"
#include "Windows/Views/XMLErrorTreeView_y.h"
#include "Windows/Views/XPathEditor_y.h"

namespace {

// Runs Select All of Control when it is of one of the selectable kinds.
template <class T>
bool SelectAllOf(TWinControl* Control) {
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
  TWinControl* Control = Focus == nullptr ? nullptr : FindControl(Focus);
  if (Control == nullptr || SelectAllIn(Control)) return;
  if (auto* Wrapper = dynamic_cast<TWinControlWrapper*>(Control->Parent());
      Wrapper != nullptr && Wrapper->getWinControl() == Control)
    SelectAllIn(Wrapper);
}

bool CanSelectAllInFocusedControl() { return true; }
