#include "Completion/XMLCodeCompletionText_xT.h"

#include <algorithm>

#include "Completion/Popup_y.h"
#include "Completion/XMLCompletionRoutines_y.h"
#include "XMLFront/XMLUAEditor_y.h"

namespace {

using Cmd = TxEditorCommand;

}  // namespace

bool TxXMLCodeCompletionText::Show(TxCC CC, TxXMLCompletionOptions Options, bool ShowAllAlternatives, String& Error) {
  _Options = Options;
  _ShowAllAlternatives = ShowAllAlternatives;
  Error.clear();
  if (CC != TxCC::ccAny && CC != TxCC::ccText) return false;
  if (!Update(true, ShowAllAlternatives, Error)) return false;
  TRect R = _Editor.getDCaret();
  if (_XMLText) {
    const TPoint P = _XMLText->getCaseHead(hitText);
    if (P.X != -1 && P.Y != -1) R = _Editor.getDCaret2(P);
  }
  ShowListAtCanvasRect(R);
  return true;
}

bool TxXMLCodeCompletionText::Update(bool, bool, String& Error) {
  Error.clear();
  TyPopup& P = List();
  P.BeginUpdate();
  P.getPopupItems()->Clear();
  _XMLRoot = _XMLElement = _XMLText = nullptr;
  const Integer CaretC = _Editor.getCharOffset(), CaretL = _Editor.getLine();
  const Ref<IxXMLParser> Parser = _Editor.getXMLParser();
  auto Close = [this, &P] {
    P.EndUpdate();
    Hide();
    return false;
  };
  if (!Parser) return Close();
  try {
    const Ref<IyXMLUAFront> Front = New<CyXMLUAEditorFront>(Parser, _Editor.getTextItems(), CaretC, CaretL);
    Ref<IxXMLNode> Current;
    Front->GetAxisAncestorsWithCurrent(true, hiDetailed, tiDetailed, _XMLRoot, Current);
    if (!Current) return Close();
    const String Line(_Editor.getMarkupDocument()->getTextList()->getItems(CaretL)->TextUTF16.getAsView());
    // The typed text runs from column From of the caret's line to the caret.
    Integer From = -1;
    if (Current->getType_() == xmlTypeELEMENT) {
      // An empty element with both tags on one line, the caret at its end tag.
      if (CaretL != Current->getCaseLHead(hitStructureCloseTag) ||
          CaretC != Current->getCaseCHead(hitStructureCloseTag) || Current->getCaseLTail(hitStructureOpenTag) != CaretL)
        return Close();
      _XMLElement = Current;
      From = Current->getCaseCTail(hitStructureOpenTag);
    } else if (Current->getType_() == xmlTypeTEXT && Current->getParent()) {
      if (Current->getCaseLHead(hitText) != Current->getCaseLTail(hitText)) return Close();
      _XMLElement = Current->getParent();
      _XMLText = Current;
      From = Current->getCaseCHead(hitText);
    } else {
      return Close();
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
      if (P.getPopupItems()->getCount() >= XMLCodeCompletionTextLimit) break;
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
    P.getPopupItems()->Clear();
    return Close();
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
