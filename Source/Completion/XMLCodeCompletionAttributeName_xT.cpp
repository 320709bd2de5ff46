/*
 * Builds the popup rows for attribute names in a start tag and writes the chosen one back. Update
 * walks from the caret to the enclosing element, asks the grammar for the element's type and turns
 * the attribute declarations found there into rows. It leaves the attribute under the caret in
 * _XMLAttribute, and ListAnchor and Exec read that node later, so Update has to run before them.
 * Exec works through editor commands: it first selects what the name replaces, then types over it.
 */
#include "Completion/XMLCodeCompletionAttributeName_xT.h"

#include <algorithm>
#include <set>

#include "Completion/Popup_y.h"
#include "Completion/XMLCompletionRoutines_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "XML/XMLDOMHelper_y.h"
#include "XML/XMLFootprint_y.h"
#include "XMLFront/XMLUAEditor_y.h"
#include "XMLSyntax/XMLSyntaxItemDictionary_y.h"
#include "XMLSyntax/XMLSyntaxOfElement_y.h"

namespace {

using Cmd = TxEditorCommand;

}  // namespace

// Enumerated values come first, in grammar order, and the default follows unless it is already
// among them: "yes", "no" with default "no" gives "yes, no". The length test counts the separators
// too, so ten values of four characters pass the count test but make 40 + 18 = 58 characters and
// end as "...".
String XMLAttributeValueSummary(const Ref<IxXMLSyntax>& Syntax, const Ref<IXMLDOMNode>& Attribute) {
  std::vector<String> Values;
  std::set<String> Seen;
  const Ref<IyXMLPrefixMappings> M = New<CyXMLPrefixMappings>();
  if (const Ref<IXMLDOMNode> Type = FindSimpleTypeOfAttribute(Syntax, Attribute)) {
    const Ref<IyFastStringDictionary> E = GetSimpleTypeEnumerations(Type, M, Syntax);
    for (Integer I = 0; I < E->getCount(); ++I)
      if (Seen.insert(E->getValues(I)).second) Values.push_back(E->getValues(I));
  }
  if (XMLSyntaxNodeHasAttribute(Attribute, u"default")) {
    const String D = XMLSyntaxNodeAttribute(Attribute, u"default");
    if (Seen.insert(D).second) Values.push_back(D);
  }
  if (Values.empty()) return String();
  if (Values.size() > 10) return u"...";
  String R;
  for (const String& V : Values) R += (R.empty() ? u"" : u", ") + V;
  return R.size() > 50 ? String(u"...") : R;
}

TPoint TxXMLCodeCompletionAttributeName::ListAnchor() {
  return _XMLAttribute ? _XMLAttribute->getIDHead(hitStructureOpenTag) : TPoint{-1, -1};
}

Ref<IxXMLCodeCompletion> TxXMLCodeCompletionAttributeName::Cascade() {
  return CreateXMLCodeCompletionVariant(TxCC::ccAttributeValue, _Editor);
}

bool TxXMLCodeCompletionAttributeName::Update(bool, bool, String& Error) {
  Error.clear();
  TyPopup& P = List();
  P.BeginUpdate();
  P.getPopupItems()->Clear();
  _XMLRoot = _XMLElement = _XMLAttribute = nullptr;
  const Integer CaretC = _Editor.getCharOffset(), CaretL = _Editor.getLine();
  const Ref<IxXMLParser> Parser = _Editor.getXMLParser();
  // BeginUpdate has already run, so each early exit has to go through Close or end the update
  // itself; otherwise the popup would stay in its updating state.
  auto Close = [&P] {
    P.EndUpdate();
    return false;
  };
  if (!Parser) return Close();
  try {
    const Ref<IyXMLUAFront> Front = New<CyXMLUAEditorFront>(Parser, _Editor.getTextItems(), CaretC, CaretL);
    Front->GetAxisAncestorsWithCurrent(false, hiDetailed, tiNone, _XMLRoot, _XMLElement);
    if (!_XMLElement) return Close();
    const TxXMLPart Part = _XMLElement->Analyse(CaretC, CaretL, _XMLAttribute);
    if (Part != xmlOpenWhitespace && Part != xmlOpenAttributeName) return Close();
    String Prefix;
    if (_XMLAttribute) {
      // Counts the characters of the name left of the caret: a name "class" starting in column 5
      // with the caret in column 7 gives 2 and the prefix "cl". The clamp keeps the count inside
      // the name.
      const Integer N = CaretC - _XMLAttribute->getIDCHead(hitStructureOpenTag);
      const String Name = _XMLAttribute->getName();
      Prefix = Name.substr(0, static_cast<size_t>(std::clamp<Integer>(N, 0, static_cast<Integer>(Name.size()))));
      _XMLAttribute->setName(Prefix);
    }
    Ref<IxXMLSyntax> Syntax;
    Ref<IXMLDOMNode> Declaration, Type;
    String LookupError;
    const Ref<IyFiletype> Filetype = _Editor.getMarkupDocument()->getFiletype();
    // A failed lookup is thrown so that it reaches the handler below, which also hides the list. A
    // type without an "attributes" child merely closes the update.
    if (!TryFindXMLSyntaxOfElement(Front, Filetype, _XMLElement, false, Syntax, Declaration, Type, LookupError) ||
        !Syntax || !Declaration || !Type)
      throw TxXMLCodeCompletionException(LookupError);
    const Ref<IXMLDOMNode> Attributes = FindChildNodeByName(Type, u"attributes");
    if (!Attributes) return Close();
    const Ref<IyXMLFootprint> X = Filetype ? Filetype->getAsXML() : nullptr;
    Ref<IyXMLPrefixMappings> M = X ? X->getXMLPrefixMappings() : nullptr;
    if (!M) M = New<CyXMLPrefixMappings>();
    const Ref<IxXMLAttributes> Present = _XMLElement->getAttributes();
    const Ref<IyXMLColoring> Colors = GetXMLColoring();
    for (Ref<IXMLDOMNode> A = Attributes->Get_firstChild(); A; A = A->Get_nextSibling()) {
      String QName;
      if (!NameAttributeToQName(M, A, QName)) continue;
      bool Carried = false;
      // This collection counts from 1. The attribute being typed is skipped by identity, so a
      // completely typed name does not remove its own row; names are compared as prefixed text.
      for (Integer I = 1; I <= Present->getCount() && !Carried; ++I) {
        const Ref<IxXMLNode> Other = Present->getAttributes(I);
        Carried = Other != _XMLAttribute && Other->getName() == QName;
      }
      if (Carried) continue;
      // With the caret in white space there is no attribute and no prefix, so the filter is
      // skipped and each attribute not yet carried can appear.
      if (_XMLAttribute && !MatchesTypedPrefix(QName, Prefix)) continue;
      const String Use = XMLSyntaxNodeAttribute(A, u"use");
      TyPopupUse Usage;
      // A declaration whose use is none of these three words gets no row.
      if (Use == u"fixed") Usage = TyPopupUse::usageFixed;
      else if (Use == u"mandatory") Usage = TyPopupUse::usageMandatory;
      else if (Use == u"optional") Usage = TyPopupUse::usageOptional;
      else continue;
      AddTwoColumnCompletionPopupItem(QName, XMLAttributeValueSummary(Syntax, A), Colors->getStartTagAttributeName(),
                                      Colors->getStartTagAttributeValue(), Usage,
                                      Syntax->GetAttributeAnnotation(A, FindSimpleTypeOfAttribute(Syntax, A)));
      if (P.getPopupItems()->getCount() >= XMLCodeCompletionAttributeNameLimit) break;
    }
  } catch (const TxXMLCodeCompletionException&) {
    // No grammar: nothing shows and nothing is reported while typing.
    Error.clear();
    P.getPopupItems()->Clear();
    P.EndUpdate();
    Hide();
    return false;
  }
  return FinishList();
}

void TxXMLCodeCompletionAttributeName::Exec(Char) {
  const String Name = List().getText();
  if (Name.empty()) return;
  const Ref<IxEditorCMDInterpreter> ED = _Editor.getEditorCMDInterpreterED();
  bool Quotes = true;
  if (_XMLAttribute && _ShowAllAlternatives) {
    // The whole attribute: its name and, when there is one, its value.
    const Ref<IxXMLNode> A = _XMLAttribute;
    // An empty span, where head and tail of the value coincide in column and line, means there is
    // no value to select. The selection then ends at the name's tail instead.
    const bool NoValue = A->getCaseCHead(hitStructureCloseTag) == A->getCaseCTail(hitStructureCloseTag) &&
                         A->getCaseLHead(hitStructureCloseTag) == A->getCaseLTail(hitStructureCloseTag);
    const TxXMLNodeHitType End = NoValue ? hitStructureOpenTag : hitStructureCloseTag;
    ED->Exec(NewEditorCMD(Cmd::cmdMoveSelectionTo,
                          {Int64(A->getCaseCHead(hitStructureOpenTag)), Int64(A->getCaseLHead(hitStructureOpenTag)),
                           Int64(A->getCaseCTail(End)), Int64(A->getCaseLTail(End))}));
  } else if (_XMLAttribute) {
    const Ref<IxXMLNode> A = _XMLAttribute;
    // Selects the name alone, so an existing value stays in the text. Quotes are then added just
    // when getQValue answers 0; otherwise the name would be followed by a second ="".
    ED->Exec(NewEditorCMD(Cmd::cmdMoveSelectionTo,
                          {Int64(A->getIDCHead(hitStructureOpenTag)), Int64(A->getIDLHead(hitStructureOpenTag)),
                           Int64(A->getIDCTail(hitStructureOpenTag)), Int64(A->getIDLTail(hitStructureOpenTag))}));
    Quotes = A->getQValue() == 0;
  }
  ED->Exec(NewEditorCMD(Cmd::cmdText, {Quotes ? Name + u"=\"\"" : Name}));
  // The caret stands behind the text just typed, so one step left from id="" puts it between the
  // quotes.
  if (Quotes) ED->Exec(NewEditorCMD(Cmd::cmdMoveCaretLeft, {false}));
}
