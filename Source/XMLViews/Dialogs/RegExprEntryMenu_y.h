// The token menu of the find and replace dialogs: each entry inserts a
// regular-expression token (or, with the option off, a newline or tab escape)
// at the caret of its combo box view and puts the caret where the user types
// next, marked by "|" in the entry's text ("[|]" leaves it between the
// brackets). The list fits the dialog's regular-expression option and the
// box it serves (search or replacement text); changing either drops the list
// and the next Popup builds the one that fits.
//
// The menu owns its entries' actions; the view is not owned. Main thread
// only.
#pragma once

#include <memory>
#include <vector>

#include "Controls/Menus/ActionManagerW_y.h"
#include "Controls/Menus/MenuBars_y.h"
#include "XMLViews/Dialogs/Views_y.h"

enum TRegExprEntryMenuType { mtSearch, mtReplace };

// One entry: its caption is the token, a tab and a description.
class TRegExprEntryMenuItem : public TActionW {
 public:
  virtual String getTextToInsert() { return _TextToInsert; }
  virtual void setTextToInsert(StringView Value) { _TextToInsert = Value; }

 private:
  String _TextToInsert;
};

class TRegExprEntryMenu : public TActionPopupMenuW {
 public:
  explicit TRegExprEntryMenu(TWinControl* Owner) : TActionPopupMenuW(Owner) {}
  // Builds the list when there is none, then shows the menu.
  void Popup(Integer X, Integer Y) override;
  // The entries' OnExecute: replaces the view's selection by the entry's
  // text without its "|", focuses the view and leaves the caret where "|"
  // was (after the text without one).
  virtual void InsertText(TBasicAction* Sender);
  // Fills the list for the current option and type when it is empty (Popup
  // does this first); a type outside the two ends the process.
  void Build();

  TyComboBoxView* getComboBoxView() { return _ComboBoxView; }
  void setComboBoxView(TyComboBoxView* View) { _ComboBoxView = View; }
  TRegExprEntryMenuType getMenuType() { return _MenuType; }
  void setMenuType(TRegExprEntryMenuType Value);
  bool getRegExpr() { return _RegExpr; }
  void setRegExpr(bool Value);

 private:
  void Clear();
  TyComboBoxView* _ComboBoxView = nullptr;
  TRegExprEntryMenuType _MenuType = mtSearch;
  bool _RegExpr = false;
  std::vector<std::unique_ptr<TRegExprEntryMenuItem>> _Actions;
};
