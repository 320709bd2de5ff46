#include "Completion/JSONAutoCompletion_xT.h"

#include <new>

#include "Completion/XMLAutoCompletion_xT.h"
#include "Editor/EditorBlockGuard_y.h"
#include "Editor/JSONFormatter_y.h"
#include "Editor/WrapValues_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "TextBuffer/TextList_xI.h"

bool TxJSONSyntaxAutoCompletion::FormatDocument(bool, StringView, StringView NL, TyXMLFormattingOptions, StringView,
                                                StringView, TyXMLLayoutOptions, const Ref<IyXMLPrefixMappings>&,
                                                bool& Changed, String& Error) {
  using Cmd = TxEditorCommand;
  using BU = TxEditorBlockUpdate;
  Changed = false;
  Error.clear();
  String Old = _Editor.getFullText();
  String Formatted;
  try {
    if (!FormatJSONText(Old, NL, Formatted)) {
      Error = String(XMLAutoCompletionNotWellFormed);
      return false;
    }
  } catch (const Exception& E) {
    // A bound of the formatter: the document stays as it was.
    Error = E.Message();
    return false;
  } catch (const std::bad_alloc&) {
    Error = String(JSONFormatOutOfMemoryMessage);
    return false;
  }
  if (Formatted == Old) return true;
  // The old text is not needed for the replacement.
  String().swap(Old);
  {
    TyEditorBlockGuard Block(_Editor, BlockUpdates({BU::BlockUpdateCanvas, BU::BlockUpdateCaret, BU::BlockUpdateText,
                                                    BU::BlockUpdateUndoRedo}));
    const Ref<IxEditorCMDInterpreter> ED = _Editor.getEditorCMDInterpreterED();
    const Ref<IyLineRow> Top = _Editor.getFirstFullyVisibleLineRow();
    ED->Exec(NewEditorCMD(Cmd::cmdSelectDocument));
    // The text is handed over: its buffer becomes the new lines' storage.
    ED->Exec(NewEditorCMD(Cmd::cmdText, {std::move(Formatted), false, true}));
    ED->Exec(NewEditorCMD(Cmd::cmdMoveCaretToBeginOfDocument, {false}));
    // The view keeps its row, unless the text became shorter than it.
    if (Top && Top->getLine()->getLine() <= _Editor.getMarkupDocument()->getTextList()->getCount())
      _Editor.setFirstFullyVisibleLineRow(Top);
  }
  Changed = true;
  return true;
}
