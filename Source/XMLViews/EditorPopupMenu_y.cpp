/*
 * Builds a two-item menu for an editor and turns each click into an editor command. The menu owns
 * both actions for its whole life and hands the item list plain pointers, so the list can be
 * emptied and refilled at a popup while the actions keep their handlers.
 */
#include "XMLViews/EditorPopupMenu_y.h"

#include "Editor/EditorCMD_xT.h"
#include "System/ResourceStrings_y.h"

TxEditorPopupMenuW::TxEditorPopupMenuW(TWinControl* Owner)
    : TActionPopupMenuW(Owner), _Copy(std::make_unique<TActionW>()), _SelectAll(std::make_unique<TActionW>()) {
  _Copy->OnExecute = [this](TBasicAction* Sender) { CopyEvent(Sender); };
  _SelectAll->OnExecute = [this](TBasicAction* Sender) { SelectAllEvent(Sender); };
}

TxEditorPopupMenuW::~TxEditorPopupMenuW() noexcept = default;

void TxEditorPopupMenuW::Popup(Integer X, Integer Y) {
  // The shown window holds the items: they stay until it closes.
  if (getFPopupMenu()) return;
  while (Items().ItemCount() > 0) Items().Delete(Items().ItemCount() - 1);
  // Without an editor the list stays empty, and the base Popup still runs.
  if (_Editor) {
    // The captions are read at every popup, so a changed language shows.
    _Copy->setCaptionW(LoadResText(u"&Copy"));
    _SelectAll->setCaptionW(LoadResText(u"Select &All"));
    AddItem(_Copy.get());
    AddItem(_SelectAll.get());
  }
  TActionPopupMenuW::Popup(X, Y);
}

void TxEditorPopupMenuW::CopyEvent(TBasicAction*) {
  if (_Editor) _Editor->Exec(NewEditorCMD(TxEditorCommand::cmdCopyToClipboard));
}

void TxEditorPopupMenuW::SelectAllEvent(TBasicAction*) {
  if (_Editor) _Editor->Exec(NewEditorCMD(TxEditorCommand::cmdSelectDocument));
}

bool PopupEditorContextMenu(TxEditor& Editor, Integer X, Integer Y) {
  // The walk starts at the editor itself, so its own menu wins over a parent's.
  for (TWinControl* C = &Editor; C; C = C->Parent()) {
    if (TPopupMenu* Menu = C->PopupMenu()) {
      Menu->Popup(X, Y);
      return true;
    }
  }
  return false;
}
