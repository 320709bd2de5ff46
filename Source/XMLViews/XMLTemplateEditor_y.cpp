/*
 * Wraps an inner text editor and passes its caret and text events on with the wrapper as sender.
 * CreateWinControl must run before the other methods, as they use the inner editor without
 * checking for it. CreateWnd then applies the fixed options, and setXMLTemplate replaces the text
 * with the text event detached, so loads and edits reach the owner through different callbacks.
 */
#include "XMLViews/XMLTemplateEditor_y.h"

#include "Editor/EditorCMD_xT.h"
#include "Editor/XMLCompletion_xI.h"
#include "Markup/MarkupDocument_xI.h"
#include "System/DesignHost_y.h"

TWinControl* TyXMLTemplateEditor::CreateWinControl() {
  _Editor = new TxEditor(this);
  _Editor->SetParent(this);
  _Editor->setBorderStyle(bsNone);
  _Editor->OnMoveTo = [this](TxEditor* Sender, const Ref<IxMarkupPoint>&, const Ref<IxMarkupPoint>&,
                             const Ref<IxMarkupPoint>&, const Ref<IxMarkupPoint>&) { EditorMoveToEvent(Sender); };
  _Editor->OnText = [this](TxEditor* Sender, const Ref<IxMarkupPoint>&, const Ref<IxMarkupPoint>&,
                           const Ref<IxMarkupPoint>&) { EditorTextEvent(Sender); };
  // Callbacks assigned before this point are dropped, so an owner sets them after the inner editor
  // has been made.
  _OnCaretMove = nullptr;
  _OnNewTemplate = nullptr;
  _OnTemplateChange = nullptr;
  return _Editor;
}

void TyXMLTemplateEditor::CreateWnd() {
  TWinControlWrapper::CreateWnd();
  if (DesignHost()->IsDesignTime()) return;
  // Fixed options: a template is XML with placeholders, edited the same way
  // whatever the user's editor preferences are.
  _Editor->setHighlightingOptions(hoHighlightText);
  _Editor->setIndentationOptions(IndentationOptionBit(TxIndentationOption::ioAutoDetect) |
                                 IndentationOptionBit(TxIndentationOption::ioIndentOnEnter) |
                                 IndentationOptionBit(TxIndentationOption::ioSmartIndentOnEnter));
  _Editor->setMarginOptions(MarginOptionBit(TxMarginOption::moIndentGuides) |
                            MarginOptionBit(TxMarginOption::moLineNumbers) |
                            MarginOptionBit(TxMarginOption::moMarginVisible));
  _Editor->setTextOptions(TextOptionBit(TxTextOption::toBlockUndoRedo) | TextOptionBit(TxTextOption::toFolding));
  // Starts from all 16 low option bits and takes out one, so completion options within those bits
  // are on unless excluded here.
  _Editor->setXMLCompletionOptions(
      static_cast<TxXMLCompletionOptions>(0xFFFFu & ~XMLCompletionOptionBit(TxXMLCompletionOption::coLearnStructure)));
  // The check keeps a template that was loaded before the window existed.
  if (_Editor->getFullTextIsEmpty()) _Editor->Clear();
}

void TyXMLTemplateEditor::CopyToClipboard() { _Editor->Exec(NewEditorCMD(TxEditorCommand::cmdCopyToClipboard)); }
void TyXMLTemplateEditor::CutToClipboard() { _Editor->Exec(NewEditorCMD(TxEditorCommand::cmdCutToClipboard)); }
void TyXMLTemplateEditor::PasteFromClipboard() { _Editor->Exec(NewEditorCMD(TxEditorCommand::cmdPasteFromClipboard)); }

bool TyXMLTemplateEditor::CanCopyToClipboard() {
  return VariantToBoolean(_Editor->Query(TxEditorQuery::cmdCanCopyToClipboard));
}
bool TyXMLTemplateEditor::CanCutToClipboard() {
  return VariantToBoolean(_Editor->Query(TxEditorQuery::cmdCanCutToClipboard));
}
bool TyXMLTemplateEditor::CanPasteFromClipboard() {
  return VariantToBoolean(_Editor->Query(TxEditorQuery::cmdCanPasteFromClipboard));
}

void TyXMLTemplateEditor::EditorMoveToEvent(TxEditor*) {
  if (_OnCaretMove) _OnCaretMove(this);
}

void TyXMLTemplateEditor::EditorTextEvent(TxEditor*) {
  if (_OnTemplateChange) _OnTemplateChange(this);
}

void TyXMLTemplateEditor::setXMLTemplate(StringView XMLTemplate) {
  // The load is not the user's change: the text handler is off for it and
  // back afterwards, whether the load succeeded or raised.
  auto Saved = std::move(_Editor->OnText);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly. Only the
  // text event is detached: OnCaretMove can still be raised during the load.
  _Editor->OnText = nullptr;
  try {
    _Editor->LoadText(XMLTemplate);
  } catch (...) {
    _Editor->OnText = std::move(Saved);
    throw;
  }
  _Editor->OnText = std::move(Saved);
  const Ref<IxMarkupSnapshots> Tape = _Editor->getMarkupDocument()->getMarkupSnapshots();
  // Cleared after the load, so that what the load itself recorded goes too and an undo cannot
  // bring back the previous template.
  Tape->Clear(edUndo);
  Tape->Clear(edRedo);
  // Raised last: the handler finds the new text in place and both histories empty. The text event
  // is attached again by now, so an edit made inside the handler counts as a template change.
  if (_OnNewTemplate) _OnNewTemplate(this);
}
