#include "Completion/XMLCodeCompletionText_xT.h"

#include <algorithm>

#include "Completion/Popup_y.h"
#include "Completion/XMLCompletionRoutines_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "XMLFront/XMLUAEditor_y.h"

namespace {

using Cmd = TxEditorCommand;

}  // namespace

TPoint TxXMLCodeCompletionText::ListAnchor() { return _XMLText ? _XMLText->getCaseHead(hitText) : TPoint{-1, -1}; }

bool TxXMLCodeCompletionText::Update(bool, bool, String& Error) {
  Error.clear();
  BeginList();
  _XMLRoot = _XMLElement = _XMLText = nullptr;
  const Integer CaretC = _Editor.getCharOffset(), CaretL = _Editor.getLine();
  const Ref<IxXMLParser> Parser = _Editor.getXMLParser();
  if (!Parser) return AbandonList();
  try {
    const Ref<IyXMLUAFront> Front = New<CyXMLUAEditorFront>(Parser, _Editor.getTextItems(), CaretC, CaretL);
    Ref<IxXMLNode> Current;
    // The node's kind and its start tag come from its head alone: a caret
    // in a start tag, or past an element's start tag on another line, or
    // in a node of another kind, offers nothing, and the walk to the end
    // tag (through the rest of the document for the root) is skipped.
    Front->GetAxisCurrent(true, hiDetailed, tiNone, Current);
    if (Current && Current->getType_() != xmlTypeTEXT &&
        (Current->getType_() != xmlTypeELEMENT || Current->getCaseLTail(hitStructureOpenTag) != CaretL ||
         Current->getCaseCTail(hitStructureOpenTag) > CaretC))
      return AbandonList();
    Front->GetAxisAncestorsWithCurrent(true, hiDetailed, tiDetailed, _XMLRoot, Current);
    if (!Current) return AbandonList();
    const String Line(_Editor.getMarkupDocument()->getTextList()->getItems(CaretL)->TextUTF16.getAsView());
    // The typed text runs from column From of the caret's line to the caret.
    Integer From = -1;
    if (Current->getType_() == xmlTypeELEMENT) {
      // An empty element with both tags on one line, the caret at its end tag.
      if (CaretL != Current->getCaseLHead(hitStructureCloseTag) ||
          CaretC != Current->getCaseCHead(hitStructureCloseTag) || Current->getCaseLTail(hitStructureOpenTag) != CaretL)
        return AbandonList();
      _XMLElement = Current;
      From = Current->getCaseCTail(hitStructureOpenTag);
    } else if (Current->getType_() == xmlTypeTEXT && Current->getParent()) {
      if (Current->getCaseLHead(hitText) != Current->getCaseLTail(hitText)) return AbandonList();
      _XMLElement = Current->getParent();
      _XMLText = Current;
      From = Current->getCaseCHead(hitText);
    } else {
      return AbandonList();
    }
    const Integer Length = static_cast<Integer>(Line.size());
    const Integer A = std::clamp<Integer>(From, 1, Length + 1), B = std::clamp<Integer>(CaretC, A, Length + 1);
    const String Typed = Line.substr(static_cast<size_t>(A - 1), static_cast<size_t>(B - A));
    Ref<IxXMLSyntax> Syntax;
    Ref<IyElement> ElementItem;
    Ref<IyType> TypeItem;
    FindXMLSyntaxItemsOfElement(_Editor.getMarkupDocument()->getFiletype(), _XMLElement, false, Syntax, ElementItem,
                                TypeItem);
    if (!Syntax || !ElementItem || !TypeItem) throw TxXMLCodeCompletionException(Error);
    const Ref<IyXMLColoring> Colors = GetXMLColoring();
    const Ref<IyFastStringDictionary> Values = CollectEnumerations(TypeItem);
    for (Integer I = 0; I < Values->getCount(); ++I) {
      if (List().getPopupItems()->getCount() >= XMLCodeCompletionTextLimit) break;
      const String V = Values->getValues(I);
      if (MatchesTypedPrefix(V, Typed)) AddCompletionPopupItem(V, Colors->getText(), TyPopupUse::usageNormal, u"");
    }
    const String Default = ElementItem->getDefaultValue();
    if (!Default.empty() && MatchesTypedPrefix(Default, Typed)) {
      Ref<IyPopupItem> Item;
      if (FindCompletionPopupItem(Default, Item)) Item->setUse(TyPopupUse::usageDefault);
      else AddCompletionPopupItem(Default, Colors->getText(), TyPopupUse::usageDefault, u"");
    }
  } catch (const TxXMLCodeCompletionException&) {
    // No grammar, declaration or type: nothing shows, nothing is reported.
    Error.clear();
    List().getPopupItems()->Clear();
    return AbandonList();
  }
  return FinishList();
}

void TxXMLCodeCompletionText::Exec(Char) {
  const String Value = List().getText();
  const Ref<IxEditorCMDInterpreter> ED = _Editor.getEditorCMDInterpreterED();
  if (_XMLText) {
    const Ref<IxXMLNode> T = _XMLText;
    ED->Exec(NewEditorCMD(Cmd::cmdMoveSelectionTo, {Int64(T->getCaseCHead(hitText)), Int64(T->getCaseLHead(hitText)),
                                                    Int64(T->getCaseCTail(hitText)), Int64(T->getCaseLTail(hitText))}));
  } else if (_XMLElement) {
    const Ref<IxXMLNode> E = _XMLElement;
    ED->Exec(
        NewEditorCMD(Cmd::cmdMoveSelectionTo,
                     {Int64(E->getCaseCTail(hitStructureOpenTag)), Int64(E->getCaseLTail(hitStructureOpenTag)),
                      Int64(E->getCaseCHead(hitStructureCloseTag)), Int64(E->getCaseLHead(hitStructureCloseTag))}));
  }
  ED->Exec(NewEditorCMD(Cmd::cmdText, {Value}));
}
