/*
 * Builds and applies the completion list for an entity reference in element content. Update finds
 * the node at the caret, takes the part of its name before the caret as a filter, and lists the
 * matching fixed references, then the general entities of the parent element's grammar. The node
 * it stores ties the methods together: ListAnchor returns its head position and Exec replaces its
 * range, so Update has to run before either can use it. When the caret is not in such a reference,
 * the node stays null and the list is abandoned.
 */
#include "Completion/XMLCodeCompletionEntity_xT.h"

#include <algorithm>

#include "Completion/Popup_y.h"
#include "Completion/XMLCompletionRoutines_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "XMLFront/XMLUAEditor_y.h"
#include "XMLSyntax/XMLSyntaxItemDictionary_y.h"
#include "XMLSyntax/XMLSyntaxOfElement_y.h"

// Caption is the text between "&" and ";", so the row "#x0009" is written as "&#x0009;". Value
// only fills the second column and is not inserted. The explicit bound has to follow the row
// count: an extra row does not compile, a missing one leaves an empty entry.
const TyXMLFixedEntityReference XMLFixedEntityReferences[14] = {
    {u"amp", u"&"},
    {u"apos", u"'"},
    {u"gt", u">"},
    {u"lt", u"<"},
    {u"quot", u"\""},
    {u"#x0009", u"TAB"},
    {u"#x000A", u"LF"},
    {u"#x000D", u"CR"},
    {u"#x0060", u"Grave accent (`)"},
    {u"#x00B4", u"Acute accent (\u00B4)"},
    {u"#x2018", u"Left single quotation mark (\u2018)"},
    {u"#x2019", u"Right single quotation mark (\u2019)"},
    {u"#x201C", u"Left double quotation mark (\u201C)"},
    {u"#x201D", u"Right double quotation mark (\u201D)"},
};

namespace {

using Cmd = TxEditorCommand;

}  // namespace

TPoint TxXMLCodeCompletionEntity::ListAnchor() {
  return _XMLEntity ? _XMLEntity->getCaseIntHead(hitNoStructureNoText) : TPoint{-1, -1};
}

Ref<IxXMLCodeCompletion> TxXMLCodeCompletionEntity::Cascade() {
  return CreateXMLCodeCompletionVariant(TxCC::ccAttributeName, _Editor);
}

bool TxXMLCodeCompletionEntity::Update(bool, bool, String& Error) {
  Error.clear();
  BeginList();
  // Reset before the first early return, so that ListAnchor and Exec cannot act on a node from a
  // previous call.
  _XMLRoot = _XMLElement = _XMLEntity = nullptr;
  const Integer CaretC = _Editor.getCharOffset(), CaretL = _Editor.getLine();
  const Ref<IxXMLParser> Parser = _Editor.getXMLParser();
  if (!Parser) return AbandonList();
  try {
    const Ref<IyXMLUAFront> Front = New<CyXMLUAEditorFront>(Parser, _Editor.getTextItems(), CaretC, CaretL);
    // The node's kind comes from its head alone: a caret in a node of
    // another kind (a start tag) offers nothing, and the walk to its end
    // (through the rest of the document for the root) is skipped.
    Front->GetAxisCurrent(true, hiDetailed, tiNone, _XMLEntity);
    if (_XMLEntity && _XMLEntity->getType_() != xmlTypeREF_ENTITY) {
      _XMLEntity = nullptr;
      return AbandonList();
    }
    Front->GetAxisAncestorsWithCurrent(true, hiDetailed, tiBrief, _XMLRoot, _XMLEntity);
    // A reference without a parent, or whose parent is not an element, gets no list.
    if (!_XMLEntity || _XMLEntity->getType_() != xmlTypeREF_ENTITY || !_XMLEntity->getParent() ||
        _XMLEntity->getParent()->getType_() != xmlTypeELEMENT) {
      _XMLEntity = nullptr;
      return AbandonList();
    }
    _XMLElement = _XMLEntity->getParent();
    // The typed name: the characters of the reference's name before the
    // caret.
    const String Name = _XMLEntity->getName();
    // Counted from the first character of the name, after the "&". With the caret behind "&am" in
    // "&amp;", N is 2 and Prefix is "am"; the clamp gives an empty prefix for a caret before the
    // name and the whole name for one behind it.
    const Integer N = CaretC - _XMLEntity->getIDCHead(hitNoStructureNoText);
    const String Prefix =
        Name.substr(0, static_cast<size_t>(std::clamp<Integer>(N, 0, static_cast<Integer>(Name.size()))));
    _XMLEntity->setName(Prefix);
    const Ref<IyXMLColoring> Colors = GetXMLColoring();
    for (const TyXMLFixedEntityReference& F : XMLFixedEntityReferences)
      if (MatchesTypedPrefix(F.Caption, Prefix))
        AddTwoColumnCompletionPopupItem(F.Caption, F.Value, Colors->getText(), Colors->getText(),
                                        TyPopupUse::usageNormal, u"");
    // The grammar's general entities; a document without a grammar keeps
    // the fixed references and hears nothing of the failed lookup.
    Ref<IxXMLSyntax> Syntax;
    Ref<IXMLDOMNode> Declaration, Type;
    String LookupError;
    const Ref<IyFiletype> Filetype = _Editor.getMarkupDocument()->getFiletype();
    if (TryFindXMLSyntaxOfElement(nullptr, Filetype, _XMLElement, false, Syntax, Declaration, Type, LookupError) &&
        Syntax && Declaration && Type) {
      if (const Ref<IXMLDOMNode> Entities = Syntax->getGlobalEntities()) {
        for (Ref<IXMLDOMNode> E = Entities->Get_firstChild(); E; E = E->Get_nextSibling()) {
          // The count includes the fixed references already listed, so they use up part of the
          // limit.
          if (List().getPopupItems()->getCount() >= XMLCodeCompletionEntityLimit) break;
          const String EntityName = XMLSyntaxNodeAttribute(E, u"name");
          if (EntityName.empty() || !MatchesTypedPrefix(EntityName, Prefix)) continue;
          AddTwoColumnCompletionPopupItem(EntityName, XMLSyntaxNodeAttribute(E, u"value"), Colors->getEntity(),
                                          Colors->getEntity(), TyPopupUse::usageNormal, u"");
        }
      }
    }
  } catch (const TxXMLCodeCompletionException&) {
    Error.clear();
    // Rows added before the exception are dropped, so no partial list remains.
    List().getPopupItems()->Clear();
    return AbandonList();
  }
  return FinishList();
}

void TxXMLCodeCompletionEntity::Exec(Char Ch) {
  const String Name = List().getText();
  if (Name.empty()) return;
  const Ref<IxEditorCMDInterpreter> ED = _Editor.getEditorCMDInterpreterED();
  if (_XMLEntity) {
    const Ref<IxXMLNode> R = _XMLEntity;
    // Selects the reference from head to tail, including what follows the caret, so that the text
    // command below replaces it whole. Without a node the text goes to the current position.
    ED->Exec(
        NewEditorCMD(Cmd::cmdMoveSelectionTo,
                     {Int64(R->getCaseCHead(hitNoStructureNoText)), Int64(R->getCaseLHead(hitNoStructureNoText)),
                      Int64(R->getCaseCTail(hitNoStructureNoText)), Int64(R->getCaseLTail(hitNoStructureNoText))}));
  }
  String Text = u"&" + Name + u";";
  // The character passed in follows the semicolon: "amp" with a blank gives "&amp; ", with 0 just
  // "&amp;".
  if (Ch != 0) Text += Ch;
  ED->Exec(NewEditorCMD(Cmd::cmdText, {Text}));
}
