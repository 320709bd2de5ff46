// TyXMLTemplateEditor: the text template of an import scenario edited in a
// TxEditor set up for XML (fixed options, not the user's preferences).
//
// Three notifications, each with the wrapper as sender:
// - OnCaretMove: every caret move of the editor, whatever moved it;
// - OnNewTemplate: once per setXMLTemplate that loaded its text;
// - OnTemplateChange: every text change but the one setXMLTemplate makes,
//   so that an owner can tell the user's edits from its own loads.
// setXMLTemplate also empties the undo and redo histories: the loaded text
// cannot be undone. A failing load raises after the text-changed handler is
// back; the histories then stay and OnNewTemplate is not raised.
//
// Call Construct after making the control (it makes the inner editor).
// Main thread only.
#pragma once

#include <functional>

#include "Controls/WinControlVirtual_y.h"
#include "Editor/Editor_xT.h"

class TyXMLTemplateEditor : public TWinControlWrapper {
 public:
  using TyNotifyEvent = std::function<void(TyXMLTemplateEditor* Sender)>;

  explicit TyXMLTemplateEditor(TWinControl* Owner) : TWinControlWrapper(Owner) {}
  TWinControl* CreateWinControl() override;

  virtual void CopyToClipboard();
  virtual bool CanCopyToClipboard();
  virtual void CutToClipboard();
  virtual bool CanCutToClipboard();
  virtual void PasteFromClipboard();
  virtual bool CanPasteFromClipboard();
  virtual void EditorMoveToEvent(TxEditor* Sender);
  virtual void EditorTextEvent(TxEditor* Sender);
  virtual TxEditor* getEditor() { return _Editor; }
  virtual String getXMLTemplate() { return _Editor->getFullText(); }
  virtual void setXMLTemplate(StringView XMLTemplate);
  virtual TyNotifyEvent getOnCaretMove() { return _OnCaretMove; }
  virtual void setOnCaretMove(TyNotifyEvent E) { _OnCaretMove = std::move(E); }
  virtual TyNotifyEvent getOnNewTemplate() { return _OnNewTemplate; }
  virtual void setOnNewTemplate(TyNotifyEvent E) { _OnNewTemplate = std::move(E); }
  virtual TyNotifyEvent getOnTemplateChange() { return _OnTemplateChange; }
  virtual void setOnTemplateChange(TyNotifyEvent E) { _OnTemplateChange = std::move(E); }

 protected:
  void CreateWnd() override;

 private:
  TxEditor* _Editor = nullptr;
  TyNotifyEvent _OnCaretMove;
  TyNotifyEvent _OnNewTemplate;
  TyNotifyEvent _OnTemplateChange;
};
