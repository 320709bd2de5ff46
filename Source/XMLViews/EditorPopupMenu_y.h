// The context menu of an editor that only shows text: "&Copy" and
// "Select &All", each running its editor command. The items are built anew
// on every Popup (none without an editor), so popping up twice shows two
// items, not four; they are always enabled — whether a copy of an empty
// selection does anything is the editor's matter.
//
// PopupEditorContextMenu fills the editor's popup-menu hook for every
// editor (the window layer's start-up registers it): it pops up the menu of
// the editor or of its nearest parent that has one.
//
// Main thread only.
#pragma once

#include <memory>

#include "Controls/Menus/ActionManagerW_y.h"
#include "Controls/Menus/MenuBars_y.h"
#include "Editor/Editor_xT.h"

class TxEditorPopupMenuW : public TActionPopupMenuW {
 public:
  explicit TxEditorPopupMenuW(TWinControl* Owner);
  ~TxEditorPopupMenuW() noexcept override;
  // The editor served (not owned); none until the owner sets it.
  TxEditor* _Editor = nullptr;
  // Rebuilds the items, then shows the menu at the screen point. Nothing
  // while the menu is already shown.
  void Popup(Integer X, Integer Y) override;
  // The items' click handlers: cmdCopyToClipboard and cmdSelectDocument on
  // the editor, when one is set.
  virtual void CopyEvent(TBasicAction* Sender);
  virtual void SelectAllEvent(TBasicAction* Sender);

 private:
  std::unique_ptr<TActionW> _Copy, _SelectAll;
};

// Pops up the popup menu of Editor or of its nearest parent that has one at
// the screen point; false when none has one.
bool PopupEditorContextMenu(TxEditor& Editor, Integer X, Integer Y);
