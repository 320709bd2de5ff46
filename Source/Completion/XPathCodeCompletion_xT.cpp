/*
 * Fills the completion popup from the editor's text and writes the chosen item back. Update
 * flattens the lines into one string, turns the caret into an offset, has the text split there and
 * stores the token's extent as columns and lines. Exec and SkipPrefix replace that stored extent,
 * so they depend on an earlier Update that got as far as the split. Exec then goes through Cascade
 * back to Show, which runs Update on the changed text.
 */
#include "Completion/XPathCodeCompletion_xT.h"

#include "Completion/ActiveEditor_y.h"
#include "Completion/XMLFocus_y.h"
#include "Completion/XPathCompletionAtCaret_y.h"
#include "Editor/EditorBlockGuard_y.h"
#include "Editor/EditorCMD_xT.h"
#include "Markup/MarkupDocument_xI.h"
#include "Text/Markup_xI.h"
#include "XMLProcessor/ProcessorOptions_y.h"

namespace {

using Cmd = TxEditorCommand;
using BU = TxEditorBlockUpdate;

}  // namespace

bool TxXPathCodeCompletion::Show(TxCC CC, TxXMLCompletionOptions Options, bool ShowAllAlternatives, String& Error) {
  // Kept before any early return, since Cascade passes the stored options to the next Show.
  _Options = Options;
  _ShowAllAlternatives = ShowAllAlternatives;
  Error.clear();
  if (CC != TxCC::ccAny && CC != TxCC::ccAttributeValue) return false;
  if (!Update(true, ShowAllAlternatives, Error)) return false;
  ShowListAtCanvasRect(_Editor.getDCaret());
  return true;
}

TPoint TxXPathCodeCompletion::PositionOf(const std::vector<Integer>& Lengths, Integer Offset) {
  Integer Line = 1;
  for (const Integer Length : Lengths) {
    if (Offset <= Length || Line == static_cast<Integer>(Lengths.size()))
      return TPoint{std::min(Offset, Length) + 1, Line};
    Offset -= Length + 1;
    ++Line;
  }
  return TPoint{1, 1};
}

// Both flags are ignored: each call rebuilds the list in full.
bool TxXPathCodeCompletion::Update(bool, bool, String& Error) {
  Error.clear();
  if ((ActiveXMLCompletionOptions() & XMLCompletionOptionBit(TxXMLCompletionOption::coXPathCompletion)) == 0)
    return false;
  // From here on the list is in an update, so the exits below either call EndUpdate or hand over
  // to AbandonList. The option test above returns before that and needs neither.
  BeginList();
  try {
    // The whole text, each line break one character; the caret's offset
    // counted over the lines before it.
    const Ref<IxTextListRD> Lines = _Editor.getMarkupDocument()->getTextList();
    String Text;
    std::vector<Integer> LineLengths;
    for (Integer L = 1; L <= static_cast<Integer>(Lines->getCount()); ++L) {
      const StringView Line = Lines->getItems(L)->TextUTF16.getAsView();
      if (L > 1) Text += u'\n';
      Text += Line;
      LineLengths.push_back(static_cast<Integer>(Line.size()));
    }
    if (LineLengths.empty()) LineLengths.push_back(0);
    const Ref<IxMarkupPoint> Min = _Editor.getMarkupSelection()->getMPMin();
    Integer Offset = static_cast<Integer>(Min->getLinepos()) - 1;
    for (Integer L = 1; L < static_cast<Integer>(Min->getLine()) && L <= static_cast<Integer>(LineLengths.size()); ++L)
      Offset += LineLengths[size_t(L - 1)] + 1;
    const bool Enabled = XPathEvaluationOptionsInstance()->getIsVersion31();
    // The names come from the active document; without one the focus
    // answers none.
    TxEditor* Active = ActiveEditor();
    // The focus takes line and column from this same editor, so the names belong to the caret in
    // the active document and not to the caret in the expression.
    TxEditor& FocusEditor = Active ? *Active : _Editor;
    const Ref<IyXMLFocus> Focus = New<CyXMLFocus>(FocusEditor, FocusEditor.getLine(), FocusEditor.getCharOffset());
    TyXPathSplit Split;
    CompleteXPathAtCaret(Text, Offset, xprExpr, false, Enabled, Focus,
                         XPathCodeCompletionOptionBit(TyXPathCodeCompletionOption::xcAddPath), Split);
    const Integer TokenOffset = static_cast<Integer>(Split.XPath31Left.size());
    const TPoint A = PositionOf(LineLengths, TokenOffset);
    const TPoint B = PositionOf(LineLengths, TokenOffset + static_cast<Integer>(Split.XPath31RightNonGroup.size()));
    // Assigned after the calls that can throw, so a failed completion leaves the previous extent
    // in place.
    _XPath31TokenLinepos = A.X, _XPath31TokenLine = A.Y;
    _XPath31TokenLinepos2 = B.X, _XPath31TokenLine2 = B.Y;
  } catch (const TxXMLCodeCompletionException&) {
    // This exception only means that there is nothing to offer. Others are passed on, but the
    // list's update is closed first.
    List().EndUpdate();
    return false;
  } catch (...) {
    List().EndUpdate();
    throw;
  }
  TyPopup& P = List();
  // Tested before the layout, so that selecting item 0 finds an item.
  if (P.getPopupItems()->getCount() == 0) return AbandonList();
  P.Layout(&_Editor, false, 2);
  P.setItemIndex(0);
  P.EndUpdate();
  return true;
}

void TxXPathCodeCompletion::ReplaceExtent(StringView Text) {
  const Ref<IxEditorCMDInterpreter> ED = _Editor.getEditorCMDInterpreterED();
  ED->Exec(NewEditorCMD(Cmd::cmdMoveSelectionTo, {Int64(_XPath31TokenLinepos), Int64(_XPath31TokenLine),
                                                  Int64(_XPath31TokenLinepos2), Int64(_XPath31TokenLine2)}));
  ED->Exec(NewEditorCMD(Cmd::cmdText, {String(Text)}));
}

void TxXPathCodeCompletion::Exec(Char) {
  // The line is still -1 when no Update has stored an extent, and then there is nothing to
  // replace.
  if (_XPath31TokenLine < 1) return;
  const String Caption = List().getText();
  {
    // The inner scope ends the block before Cascade runs, so the list is opened again outside the
    // grouped edit.
    TyEditorBlockGuard Block(_Editor, BlockUpdates({BU::BlockUpdateCanvas, BU::BlockUpdateCaret, BU::BlockUpdateText,
                                                    BU::BlockUpdateUndoRedo}));
    ReplaceExtent(Caption);
    const size_t Slot = Caption.find(u'#');
    // With "count(#)" written at column 5 the slot is 6, so columns 11 to 12 are selected and
    // typing replaces the "#". The extent's start is still right here, as the replacement begins
    // there. Update reads the selection's start, so the next list is for the slot.
    if (Slot != String::npos) {
      // The caption is one line: its slot lies on the extent's first line.
      const Integer C = _XPath31TokenLinepos + static_cast<Integer>(Slot);
      _Editor.getEditorCMDInterpreterED()->Exec(NewEditorCMD(
          Cmd::cmdMoveSelectionTo, {Int64(C), Int64(_XPath31TokenLine), Int64(C + 1), Int64(_XPath31TokenLine)}));
    }
  }
  Cascade();
}

void TxXPathCodeCompletion::SkipPrefix() {
  if (_XPath31TokenLine < 1) return;
  const String Caption = List().getText();
  const size_t Colon = Caption.find(u':');
  // "xs:integer" is shortened to "xs", without the colon, while "child::a" has two colons and is
  // left alone.
  if (Colon == String::npos || Caption.find(u':', Colon + 1) != String::npos) return;
  TyEditorBlockGuard Block(_Editor, BlockUpdates({BU::BlockUpdateText, BU::BlockUpdateUndoRedo}));
  ReplaceExtent(StringView(Caption).substr(0, Colon));
}

Ref<IxXMLCodeCompletion> TxXPathCodeCompletion::Cascade() {
  Hide();
  String Error;
  // The result is dropped: the caller gets this object back even when no list could be shown.
  Show(TxCC::ccAny, _Options, false, Error);
  return this;
}

Ref<IxEditorCMD> TxXPathCodeCompletion::getMapKeyExecAfter(Char) {
  return NewEditorCMD(getIsVisible() ? Cmd::cmdUpdateCodeCompletion : Cmd::cmdShowCodeCompletion);
}
