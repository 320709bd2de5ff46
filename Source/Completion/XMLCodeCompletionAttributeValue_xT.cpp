/*
 * Fills the popup for an attribute value and writes the chosen row back. Update locates the
 * attribute, lets the XPath path try first and falls back to the plain values when that leaves
 * _XMLAttributeValueIsXPathCompletion false. That flag then steers the later calls: Show anchors
 * the list by it, Exec and SkipPrefix replace the token's span instead of the value's, and Cascade
 * picks the next variant. The token positions are meaningful just while the flag is set, since
 * Update resets the flag but not the positions.
 */
#include "Completion/XMLCodeCompletionAttributeValue_xT.h"

#include <algorithm>

#include "Completion/Popup_y.h"
#include "Completion/XMLCompletionRoutines_y.h"
#include "Completion/XMLRuntimeCodeCompletor_y.h"
#include "Completion/XPathCodeCompletors_y.h"
#include "Editor/EditorBlockGuard_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "System/String_y.h"
#include "XML/Filetype_y.h"
#include "XML/XMLDOMHelper_y.h"
#include "XML/XMLFootprint_y.h"
#include "XMLSyntax/XMLSyntaxItemDictionary_y.h"
#include "XMLSyntax/XMLSyntaxOfElement_y.h"

namespace {

using Cmd = TxEditorCommand;

// The parts of Caption around its ":" when it holds exactly one.
bool SplitAtColon(StringView Caption, String& Prefix) {
  // "xs:int" gives "xs", while an axis such as "child::" has a second colon and is refused. On
  // refusal Prefix keeps the value it had.
  const size_t At = Caption.find(u':');
  if (At == StringView::npos || Caption.find(u':', At + 1) != StringView::npos) return false;
  Prefix = String(Caption.substr(0, At));
  return true;
}

}  // namespace

bool TxXMLCodeCompletionAttributeValue::Show(TxCC CC, TxXMLCompletionOptions Options, bool ShowAllAlternatives,
                                             String& Error) {
  // The options are stored before Update runs because Update reads the XPath option from them.
  _Options = Options;
  _ShowAllAlternatives = ShowAllAlternatives;
  Error.clear();
  if (CC != TxCC::ccAny && CC != TxCC::ccAttributeValue) return false;
  if (!Update(true, ShowAllAlternatives, Error)) return false;
  TRect Anchor = _Editor.getDCaret();
  if (_XMLAttribute) {
    // On an attribute node hitStructureOpenTag addresses the name and hitStructureCloseTag the
    // value. A coordinate of -1 means the value has no known position, and the list then stays at
    // the caret.
    const TPoint V = _XMLAttribute->getIDHead(hitStructureCloseTag);
    if (V.X != -1 && V.Y != -1)
      // XPath items stand at the token: the list's offset is measured from
      // the first column of the value's line.
      Anchor = _Editor.getDCaret2(_XMLAttributeValueIsXPathCompletion ? TPoint{1, V.Y} : V);
  }
  ShowListAtCanvasRect(Anchor);
  return true;
}

bool TxXMLCodeCompletionAttributeValue::Update(bool, bool, String& Error) {
  Error.clear();
  BeginList();
  // Clears what an earlier call found, so that an early exit does not leave Show or Exec with an
  // attribute of a former caret position.
  _XMLRoot = _XMLElement = _XMLAttribute = nullptr;
  _XMLAttributeValueIsXPathCompletion = false;
  const Integer CaretC = _Editor.getCharOffset(), CaretL = _Editor.getLine();
  const Ref<IxXMLParser> Parser = _Editor.getXMLParser();
  if (!Parser) return AbandonList();
  try {
    const Ref<IyXMLUAFront> Front = New<CyXMLUAEditorFront>(Parser, _Editor.getTextItems(), CaretC, CaretL);
    Front->GetAxisAncestorsWithCurrent(false, hiDetailed, tiNone, _XMLRoot, _XMLElement);
    if (!_XMLElement) return AbandonList();
    if (_XMLElement->Analyse(CaretC, CaretL, _XMLAttribute) != xmlOpenAttributeValue || !_XMLAttribute)
      return AbandonList();
    if (_Options & XMLCompletionOptionBit(TxXMLCompletionOption::coXPathCompletion)) UpdateXPath_PRIVATE_ONLY_();
    // Both sources write to the same list, so the plain values are tried just when the XPath step
    // did not claim it.
    if (!_XMLAttributeValueIsXPathCompletion) UpdateValues_PRIVATE_ONLY_(Front);
  } catch (const TxXMLCodeCompletionException&) {
    // No grammar or declaration: nothing shows and nothing is reported.
    Error.clear();
    // Rows may have been added before the exception; dropping them avoids a half-filled list.
    List().getPopupItems()->Clear();
    return AbandonList();
  }
  TyPopup& P = List();
  if (P.getPopupItems()->getCount() == 0) return AbandonList();
  // XPath items keep the order in which the collection added them.
  P.Layout(&_Editor, !_XMLAttributeValueIsXPathCompletion, 2);
  P.setItemIndex(0);
  P.EndUpdate();
  return true;
}

void TxXMLCodeCompletionAttributeValue::UpdateXPath_PRIVATE_ONLY_() {
  const Ref<IyXPathCodeCompletors> Registry = GetXPathCodeCompletors();
  const Ref<IyXPathCodeCompletor> Completor = Registry->Find(_Editor, _XMLElement, _XMLAttribute);
  if (!Completor) return;
  const TPoint V = _XMLAttribute->getIDHead(hitStructureCloseTag);
  if (V.X == -1 || V.Y == -1) return;
  const String XPath31 = _XMLAttribute->getValue();
  // The text of the line in front of the value, which the completor receives beside the value
  // itself. A value starting in column 1 has nothing before it.
  const String FirstPart = V.X > 1 ? _Editor.getText(1, V.Y, V.X, V.Y) : String();
  // The start of the selection (the caret when nothing is selected).
  Integer SC = _Editor.getCharOffset(), SL = _Editor.getLine();
  const Integer C2 = _Editor.getCharOffset2(), L2 = _Editor.getLine2();
  // The caret can be at either end of the selection. With the caret in column 9 and the other end
  // in column 4 of the same line, the swap makes column 4 the start.
  if (L2 < SL || (L2 == SL && C2 < SC)) {
    SC = C2;
    SL = L2;
  }
  // The characters of the value before the selection's start; never past
  // the value's end, whatever the document's line ends make of the text.
  const Integer Offset = std::clamp<Integer>(static_cast<Integer>(_Editor.getText(V.X, V.Y, SC, SL).size()), 0,
                                             static_cast<Integer>(XPath31.size()));
  if (Completor->getXPath31ParserRule() == xprAVT) {
    // Outside the braces of the template the value is plain text.
    const size_t N = static_cast<size_t>(Offset);
    // Equal numbers of opening and closing braces before the caret mean it stands outside. In
    // "{a}-{b}" offset 3 counts 1 and 1 and gets no XPath items; offset 6 counts 2 and 1 and does.
    const auto Open = std::count(XPath31.begin(), XPath31.begin() + static_cast<std::ptrdiff_t>(N), u'{');
    const auto Close = std::count(XPath31.begin(), XPath31.begin() + static_cast<std::ptrdiff_t>(N), u'}');
    if (Open == Close) return;
  }
  // The call hands back the flag, the list's offset and the span of the token. Exec and SkipPrefix
  // later select that span. The outputs are passed line before column, whereas the selection
  // command takes column before line.
  Registry->Complete(_Editor, _XMLElement, _XMLAttribute, XPath31, FirstPart, Offset,
                     _XMLAttributeValueIsXPathCompletion, _XMLAttributeValueXPath31PopupLayoutOffset,
                     _XMLAttributeValueXPath31TokenLine, _XMLAttributeValueXPath31TokenLinepos,
                     _XMLAttributeValueXPath31TokenLine2, _XMLAttributeValueXPath31TokenLinepos2);
  List().LayoutOffset(_XMLAttributeValueXPath31PopupLayoutOffset.X, _XMLAttributeValueXPath31PopupLayoutOffset.Y);
}

void TxXMLCodeCompletionAttributeValue::UpdateValues_PRIVATE_ONLY_(const Ref<IyXMLUAFront>& Front) {
  const TPoint V = _XMLAttribute->getIDHead(hitStructureCloseTag);
  const String Typed = V.X != -1 && V.Y != -1
                           ? yString::Trim(_Editor.getText(V.X, V.Y, _Editor.getCharOffset(), _Editor.getLine()))
                           : String();
  // The node's value is cut to what stands left of the caret, so the run-time sources below
  // receive an attribute holding the typed part, not the whole old value.
  _XMLAttribute->setValue(Typed);
  // Run-time sources: values from the document set and the environment.
  Ref<IyXSLTElements> Definitions;
  TPoint Offset{0, 0};
  // A run-time source that answers ends the search here: the grammar is not consulted, even to add
  // its default.
  if (GetXMLRuntimeCodeCompletors()->Complete(_Editor, _XMLElement, _XMLAttribute, Definitions, Offset)) {
    List().LayoutOffset(Offset.X, Offset.Y);
    return;
  }
  // The grammar: the enumerated values and the default of the attribute.
  const Ref<IyFiletype> Filetype = _Editor.getMarkupDocument()->getFiletype();
  Ref<IxXMLSyntax> Syntax;
  Ref<IXMLDOMNode> Declaration, Type;
  String LookupError;
  // The exception is caught in Update, which empties and abandons the list. A type without
  // attributes returns normally instead and ends the same way through the empty-list test.
  if (!TryFindXMLSyntaxOfElement(Front, Filetype, _XMLElement, false, Syntax, Declaration, Type, LookupError) ||
      !Syntax || !Declaration || !Type)
    throw TxXMLCodeCompletionException(LookupError);
  const Ref<IXMLDOMNode> Attributes = FindChildNodeByName(Type, u"attributes");
  if (!Attributes) return;
  const Ref<IyXMLFootprint> X = Filetype ? Filetype->getAsXML() : nullptr;
  Ref<IyXMLPrefixMappings> M = X ? X->getXMLPrefixMappings() : nullptr;
  if (!M) M = New<CyXMLPrefixMappings>();
  const String Name = _XMLAttribute->getName();
  Ref<IXMLDOMNode> Attribute;
  // Declarations are compared after translation to the prefixed form this document uses, and the
  // walk stops at the first match.
  for (Ref<IXMLDOMNode> A = Attributes->Get_firstChild(); A && !Attribute; A = A->Get_nextSibling()) {
    String QName;
    if (NameAttributeToQName(M, A, QName) && QName == Name) Attribute = A;
  }
  if (!Attribute) throw TxXMLCodeCompletionException(String());
  const Ref<IyXMLColoring> Colors = GetXMLColoring();
  TyPopup& P = List();
  if (const Ref<IXMLDOMNode> SimpleType = FindSimpleTypeOfAttribute(Syntax, Attribute)) {
    const Ref<IyFastStringDictionary> Values = GetSimpleTypeEnumerations(SimpleType, M, Syntax);
    for (Integer I = 0; I < Values->getCount(); ++I) {
      if (P.getPopupItems()->getCount() >= XMLCodeCompletionAttributeValueLimit) break;
      const String Value = Values->getValues(I);
      if (MatchesTypedPrefix(Value, Typed))
        AddCompletionPopupItem(Value, Colors->getStartTagAttributeValue(), TyPopupUse::usageNormal, u"");
    }
  }
  // An unreadable default counts as none.
  String Default;
  try {
    if (XMLSyntaxNodeHasAttribute(Attribute, u"default")) Default = XMLSyntaxNodeAttribute(Attribute, u"default");
  } catch (const std::exception&) {
    Default.clear();
  }
  if (Default.empty() || !MatchesTypedPrefix(Default, Typed)) return;
  Ref<IyPopupItem> Item;
  // A default that is also an enumerated value marks the existing row instead of adding a second:
  // with "left", "right" and default "left", the row "left" changes its use and the list keeps two
  // rows.
  if (FindCompletionPopupItem(Default, Item)) Item->setUse(TyPopupUse::usageDefault);
  else AddCompletionPopupItem(Default, Colors->getStartTagAttributeValue(), TyPopupUse::usageDefault, u"");
}

void TxXMLCodeCompletionAttributeValue::Exec(Char Ch) {
  const String Caption = List().getText();
  if (Caption.empty()) return;
  const Ref<IxEditorCMDInterpreter> ED = _Editor.getEditorCMDInterpreterED();
  if (_XMLAttributeValueIsXPathCompletion) {
    const Integer C1 = _XMLAttributeValueXPath31TokenLinepos, L1 = _XMLAttributeValueXPath31TokenLine;
    // Columns and lines count from 1, so a smaller number, such as the initial -1, means there is
    // no token to replace.
    if (C1 < 1 || L1 < 1) return;
    ED->Exec(NewEditorCMD(Cmd::cmdMoveSelectionTo, {Int64(C1), Int64(L1), Int64(_XMLAttributeValueXPath31TokenLinepos2),
                                                    Int64(_XMLAttributeValueXPath31TokenLine2)}));
    ED->Exec(NewEditorCMD(Cmd::cmdText, {Caption}));
    const size_t Slot = Caption.find(u'#');
    // With the token in column 5 and the caption "substring(#, #)", the "#" has index 10, P is 11
    // and columns 15 to 16 become selected. The sum stays on line L1, so it presumes that no line
    // break precedes the slot.
    if (Slot != String::npos) {
      // The first slot stands selected, so the next item or typing fills it.
      const Integer P = static_cast<Integer>(Slot) + 1;
      ED->Exec(NewEditorCMD(Cmd::cmdMoveSelectionTo, {Int64(C1 + P - 1), Int64(L1), Int64(C1 + P), Int64(L1)}));
    }
    return;
  }
  if (_XMLAttribute) {
    const Ref<IxXMLNode> A = _XMLAttribute;
    // Selects the entire old value, including what stands right of the caret, so that the new
    // value replaces it rather than being put in front of its rest.
    ED->Exec(NewEditorCMD(Cmd::cmdMoveSelectionTo,
                          {Int64(A->getIDCHead(hitStructureCloseTag)), Int64(A->getIDLHead(hitStructureCloseTag)),
                           Int64(A->getIDCTail(hitStructureCloseTag)), Int64(A->getIDLTail(hitStructureCloseTag))}));
  }
  ED->Exec(NewEditorCMD(Cmd::cmdText, {Caption}));
  // After typing, the caret stands before the closing quote. The step right has to come before the
  // typed key is written, or that character would land inside the value.
  ED->Exec(NewEditorCMD(Cmd::cmdMoveCaretRight, {false}));
  if (Ch != 0) ED->Exec(NewEditorCMD(Cmd::cmdText, {String(1, Ch)}));
}

Ref<IxXMLCodeCompletion> TxXMLCodeCompletionAttributeValue::Cascade() {
  if (_XMLAttributeValueIsXPathCompletion) return New<TxXMLCodeCompletionAttributeValue>(_Editor);
  return CreateXMLCodeCompletionVariant(TxCC::ccAttributeName, _Editor);
}

void TxXMLCodeCompletionAttributeValue::SkipPrefix() {
  if (!_XMLAttributeValueIsXPathCompletion) return;
  TyPopup& P = List();
  String Prefix;
  if (!SplitAtColon(P.getText(), Prefix)) return;
  const Integer C1 = _XMLAttributeValueXPath31TokenLinepos, L1 = _XMLAttributeValueXPath31TokenLine;
  if (C1 < 1 || L1 < 1) return;
  // What the user typed takes precedence over the selected row. With "xs" typed and "xsl:if"
  // selected, a row "xs:int" makes the prefix "xs"; if no row has exactly the typed prefix, the
  // selected row's "xsl" is used.
  const String Typed = _Editor.getText(C1, L1, _Editor.getCharOffset(), _Editor.getLine());
  const Ref<IyPopupItems> Items = P.getPopupItems();
  for (Integer I = 0; I < Items->getCount(); ++I) {
    String First;
    if (SplitAtColon(Items->getItems(I)->getCaptionW(0), First) && First == Typed) {
      Prefix = First;
      break;
    }
  }
  // Holds selection and replacement together in one undo step and one text update.
  TyEditorBlockGuard Block(
      _Editor, BlockUpdates({TxEditorBlockUpdate::BlockUpdateText, TxEditorBlockUpdate::BlockUpdateUndoRedo}));
  const Ref<IxEditorCMDInterpreter> ED = _Editor.getEditorCMDInterpreterED();
  ED->Exec(NewEditorCMD(Cmd::cmdMoveSelectionTo, {Int64(C1), Int64(L1), Int64(_XMLAttributeValueXPath31TokenLinepos2),
                                                  Int64(_XMLAttributeValueXPath31TokenLine2)}));
  // The prefix goes in without its colon, which the typed key supplies afterwards.
  ED->Exec(NewEditorCMD(Cmd::cmdText, {Prefix}));
}
