// "Shortcuts": every keyboard shortcut of the bound action manager with what
// it does, plus the editor's own key bindings that no menu shows. The list
// is read-only; a click on a column header sorts by that column, a second
// click on the same header reverses the order. Rows are rebuilt from the
// manager's bars at every showing, so changed shortcuts show at once.
//
// Collecting: for every bar of the manager that has a bar control (in the
// manager's order) the client tree is walked depth first; each item whose
// action has a shortcut enters (shortcut text, description, image index),
// the description being the action's hint, else the item's caption without
// "&"; each secondary shortcut of a wide action enters the same way. The
// rows are keyed by shortcut text: a later entry with the same text
// replaces the earlier one. The fixed editor bindings are entered again
// before the children of every visited item, so they win over a menu item
// of the same shortcut unless that item is the last one entered.
//
// Main thread only.
#pragma once

#include "Collections/StringDictionary_y.h"
#include "Controls/Menus/ActionManagerW_y.h"
#include "Controls/Widgets/Buttons_y.h"
#include "Controls/Widgets/ListViewW_y.h"
#include "Drawing/SVGImageList_y.h"
#include "XMLViews/Dialogs/DialogWindow_y.h"

inline constexpr StringView ShortcutsDialogCaption = u"Shortcuts";

// The editor's fixed key bindings (shortcut text, description), in the
// order they are entered.
struct TyFixedShortcut {
  String Shortcut;
  StringView Description;
};
const std::vector<TyFixedShortcut>& FixedEditorShortcuts();

// Enters the fixed bindings, then the shortcuts of Client's items (their
// own items first) into Rows (three columns: shortcut text, description,
// image index as decimal text; keyed by the shortcut text).
void CollectShortcuts(TActionClientItem* Client, IyStringDictionary* Rows);

class TyShortcutsDialog final : public TyDialogWindow {
 public:
  explicit TyShortcutsDialog(TWinControl* Owner);
  ~TyShortcutsDialog() noexcept override;

  // Fills the list, sorts it by description ascending, focuses the list
  // and shows the dialog modally.
  TModalResult ShowModal();
  // Makes the columns (first call only) and the rows from the bound
  // manager's bars, sorted by description ascending.
  void FillShortcuts();
  virtual void Sort(Integer ColumnIndex, TListViewWSortDirection SortDirection);
  void ShortcutsListViewColumnClick(TListViewW* Sender, IyListColumn* Column);
  virtual TActionManagerW* getActionManagerW() { return ActionManagerW; }
  virtual void setActionManagerW(TActionManagerW* Value) { ActionManagerW = Value; }
  TWinControl* getDefaultFocus() override { return ShortcutsListView; }

  TListViewW* ShortcutsListView;
  TPushButtonW* CloseButton;
  // The small icons of the bound manager, copied by the dialog registry.
  TySVGImageList SmallSVGImageListClone;
  TActionManagerW* ActionManagerW = nullptr;

 private:
  bool _ColumnsMade = false;
};
