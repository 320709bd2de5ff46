/*
 * Offers what may follow a "<" and writes the choice. Update cuts the element at the caret to its
 * typed part, finds the declaration of its parent and collects candidates from the parent's
 * content model, adding elements of other grammars where a wildcard allows them. Exec then looks
 * up the chosen element itself and builds a text with a "|" for the caret, which
 * Write_PRIVATE_ONLY_ types and resolves. _XMLElement carries the span to replace from Update to
 * Exec, and _Cascade carries Exec's choice of the next completion to Cascade. Results read from
 * loaded grammars are remembered between keys.
 */
#include "Completion/XMLCodeCompletionElementName_xT.h"

#include <array>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Completion/Popup_y.h"
#include "Completion/XMLCompletionRoutines_y.h"
#include "Editor/EditorBlockGuard_y.h"
#include "Grammars/XMLSyntaxManager_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "XML/XMLDOMHelper_y.h"
#include "XML/XMLFootprint_y.h"
#include "XML/XMLNames_y.h"
#include "XML/XMLNode_xT.h"
#include "XMLFront/XMLUAEditor_y.h"
#include "XMLSyntax/XMLModel_y.h"
#include "XMLSyntax/XMLSampleGeneration_y.h"
#include "XMLSyntax/XMLSyntaxOfElement_y.h"

namespace {

using Cmd = TxEditorCommand;

// Both captions lack the "<", which is already in the document. Exec recognises the rows by
// comparing with these same constants and writes its own text with a caret marker.
constexpr StringView ElementNameCDATA = u"![CDATA[]]>";
constexpr StringView ElementNameComment = u"!---->";

// The blanks around both texts make the match cover whole entries: "urn:a" is not found in "urn:ab
// urn:c". An empty Item would become two blanks, which is why the caller turns an empty namespace
// into "##local" first.
bool ContainsBlankDelimited(StringView List, StringView Item) {
  const String L = String(u" ") + String(List) + u" ";
  const String I = String(u" ") + String(Item) + u" ";
  return L.find(I) != String::npos;
}

// The leaves that can come first in a content model, for the model node
// asked last: "<" typed again in one element asks for the same model on
// every key, and the walk reads the name of every leaf it reaches. A
// syntax document does not change once loaded (a rebuilt grammar is a new
// document with new nodes, and a node's wrapper stays the same while it is
// held), so the node is the key. The club answered is shared: read only.
// Kept past shut-down on purpose (no destructor runs after the XML engine
// has gone). Main thread only.
Ref<IyXMLDOMNodeClubByName> FirstPositions(const Ref<IXMLDOMNode>& Model) {
  struct TyMemo {
    Ref<IXMLDOMNode> Model;
    Ref<IyXMLDOMNodeClubByName> Club;
  };
  static TyMemo& Memo = *new TyMemo;
  if (Memo.Model && Memo.Model == Model) return Memo.Club;
  const Ref<IyXMLDOMNodeClubByName> Club = New<CyXMLDOMNodeClubByName>();
  CreateXMLModel(Model)->FirstPos(Club);
  // The pair is stored after the walk has succeeded, so an exception leaves the former model with
  // its own club.
  Memo.Model = Model;
  Memo.Club = Club;
  return Club;
}

// What a row of a grammar's element reads from the element's node: its
// "name" attribute (a Clark name), its node name and its annotation. A
// list reads them for every row on every key; a loaded syntax document
// does not change, so they are remembered per node of the syntax asked
// last (the nodes held, so that a node's wrapper, the key, stays the one
// asked). The prefixed name is made per key from the document's current
// prefixes. Kept past shut-down on purpose, as FirstPositions is. Main
// thread only.
struct TyRowFacts {
  String Name, NodeName, Annotation;
};
// The reference answered points into the map. It survives later insertions, but a call with
// another syntax clears the map and ends its life, so use it before such a call.
const TyRowFacts& RowFacts(const Ref<IxXMLSyntax>& Syntax, const Ref<IXMLDOMNode>& Node) {
  struct TyMemo {
    Ref<IxXMLSyntax> Syntax;
    std::unordered_map<const IXMLDOMNode*, std::pair<Ref<IXMLDOMNode>, TyRowFacts>> Facts;
  };
  static TyMemo& Memo = *new TyMemo;
  if (Memo.Syntax != Syntax) {
    Memo.Facts.clear();
    Memo.Syntax = Syntax;
  }
  const auto Found = Memo.Facts.find(Node.get());
  if (Found != Memo.Facts.end()) return Found->second.second;
  TyRowFacts F;
  // A node without an attribute map, or without a "name", leaves Name empty; the entry is
  // remembered all the same.
  const Ref<IXMLDOMNamedNodeMap> Attributes = Node->Get_attributes();
  const Ref<IXMLDOMNode> Name = Attributes ? Attributes->getNamedItem(u"name") : nullptr;
  if (Name) F.Name = DOMVariantToStr(Name->Get_nodeValue());
  F.NodeName = Node->Get_nodeName();
  F.Annotation = Syntax->GetElementAnnotation(Node);
  // The map's key is a bare address. The reference stored beside the facts keeps the node alive,
  // so that address cannot come to belong to another node while the entry exists.
  return Memo.Facts.emplace(Node.get(), std::make_pair(Node, std::move(F))).first->second.second;
}

// The texts the sample generator writes for an element chosen from the
// list: its required attributes, and its content or value. The generator
// keeps nothing between requests and a loaded syntax document does not
// change, so the same declaration, type, options and prefix pairs give the
// same text; the text of the request of each kind asked last is kept (the
// nodes held, so that their wrappers, part of the key, stay the ones
// asked). Options that choose at random are never kept. Kept past
// shut-down on purpose, as FirstPositions is. Main thread only.
enum class TySampleKind { skAttributes, skValue, skContent };
// Holds everything the generated text depends on, so a new input to the generator has to be added
// here and to the comparison; otherwise a kept text would be answered for a different request.
struct TySampleRequest {
  TySampleKind Kind = TySampleKind::skAttributes;
  Ref<IxXMLSyntax> Syntax;
  Ref<IXMLDOMNode> Declaration, Type;
  TyXMLFileGeneratorOptions Options;
  bool IsRoot = false;
  std::vector<std::pair<String, String>> Prefixes;
  String Offset, Indent;

  // Syntax and nodes are compared by identity, the prefix pairs by content and order. The same
  // prefixes in another order therefore count as a new request and are generated again.
  bool operator==(const TySampleRequest& O) const {
    return Kind == O.Kind && Syntax == O.Syntax && Declaration == O.Declaration && Type == O.Type &&
           Options == O.Options && IsRoot == O.IsRoot && Prefixes == O.Prefixes && Offset == O.Offset &&
           Indent == O.Indent;
  }
};
String GenerateSample(TySampleKind Kind, const Ref<IxXMLSyntax>& Syntax, const Ref<IyXMLPrefixMappings>& M,
                      const TyXMLFileGeneratorOptions& Options, const Ref<IXMLDOMNode>& Declaration,
                      const Ref<IXMLDOMNode>& Type, bool IsRoot, StringView Offset = {}, StringView Indent = {}) {
  struct TyKept {
    TySampleRequest Request;
    String Text;
  };
  // One slot for each kind, indexed by the enumerator's value. A further kind needs a larger array
  // as well as a case in the switch below.
  static std::array<std::optional<TyKept>, 3>& Memo = *new std::array<std::optional<TyKept>, 3>;
  TySampleRequest R{Kind, Syntax, Declaration, Type, Options, IsRoot, {}, String(Offset), String(Indent)};
  // The mappings are copied pair by pair because the object may change after this call, while the
  // key has to show what they were.
  for (Integer I = 0; I < M->getCount(); ++I) R.Prefixes.emplace_back(M->getPrefixes(I), M->getNamespaceURIs(I));
  const bool Random = Options.AddAttributeValues == avRandom || Options.AddElementValues == avRandom ||
                      Options.AddElementInChoice == ecRandom;
  std::optional<TyKept>& Slot = Memo[static_cast<size_t>(Kind)];
  if (!Random && Slot && Slot->Request == R) return Slot->Text;
  String Text;
  switch (Kind) {
    case TySampleKind::skAttributes:
      GenerateSampleAttributes(Syntax, M, Options, Declaration, Type, IsRoot, Text);
      break;
    case TySampleKind::skValue:
      GenerateSampleElementValue(Syntax, M, Options, Declaration, Type, IsRoot, Offset, Indent, Text);
      break;
    case TySampleKind::skContent:
      GenerateSampleElementContent(Syntax, M, Options, Declaration, Type, IsRoot, Offset, Indent, Text);
      break;
  }
  // Storing comes last: a generator that throws leaves the slot's former request and text
  // together, and R is moved from once the comparison no longer needs it.
  if (!Random) Slot = TyKept{std::move(R), Text};
  return Text;
}

// The particles of Model (depth first, document order) that a sibling of
// Namespace and universal name UniversalName can have matched.
void SearchParticles(const Ref<IXMLDOMNode>& Model, StringView Namespace, StringView UniversalName,
                     std::vector<Ref<IXMLDOMNode>>& Found) {
  // A model can name the same element more than once. For a sequence a, b, a and a sibling "a",
  // both leaves are collected, since the text alone does not say which one the sibling matched.
  for (Ref<IXMLDOMNode> C = Model->Get_firstChild(); C; C = C->Get_nextSibling()) {
    const String N = C->Get_nodeName();
    if (N == u"element" || N == u"elementRef") {
      if (XMLSyntaxNodeName(C) == UniversalName) Found.push_back(C);
    } else if (N == u"any") {
      if (IsNamespaceAllowedByWildcard(XMLSyntaxNodeAttribute(C, u"excludeURI"),
                                       XMLSyntaxNodeAttribute(C, u"includeURI"), Namespace))
        Found.push_back(C);
    } else if (C->Get_nodeType() == NODE_ELEMENT) {
      // Any other element node is treated as a group and searched inside. Element leaves and
      // wildcards are not descended into, and nodes that are not elements are passed over.
      SearchParticles(C, Namespace, UniversalName, Found);
    }
  }
}

}  // namespace

// ExcludeURI counts just together with "##any": with "urn:a" excluded, "urn:b" is allowed and
// "urn:a" is not. Otherwise IncludeURI is a list of permitted entries: "##local urn:a" admits
// "urn:a" and elements without a namespace. An empty IncludeURI allows nothing.
bool IsNamespaceAllowedByWildcard(StringView ExcludeURI, StringView IncludeURI, StringView Namespace) {
  const StringView N = Namespace.empty() ? StringView(u"##local") : Namespace;
  if (IncludeURI == u"##any") return ExcludeURI.empty() || !ContainsBlankDelimited(ExcludeURI, N);
  return !IncludeURI.empty() && ContainsBlankDelimited(IncludeURI, N);
}

void PlaceXMLCompletionCaretMarker(StringView MarkedText, Integer C0, Integer L0, String& Text, Integer& C,
                                   Integer& L) {
  C = C0;
  L = L0;
  const size_t Marker = MarkedText.find(u'|');
  if (Marker != StringView::npos) {
    // The marker's own line and column: a marker after a line break of
    // generated content lies on a later line, counted from that line's start.
    const StringView Before = MarkedText.substr(0, Marker);
    size_t LineStart = 0;
    for (size_t P = Before.find(u"\r\n"); P != StringView::npos; P = Before.find(u"\r\n", P + 2)) {
      ++L;
      LineStart = P + 2;
    }
    C = (L == L0 ? C0 : 1) + static_cast<Integer>(Marker - LineStart);
  }
  Text.clear();
  // The first "|" has placed the caret, but each further one is removed too, so the text written
  // can't contain that character.
  for (Char Ch : MarkedText)
    if (Ch != u'|') Text += Ch;
}

// Answers a usable object in every case: a document without a footprint or without mappings gets a
// new, empty one. Callers therefore need no null test.
Ref<IyXMLPrefixMappings> TxXMLCodeCompletionElementName::PrefixMappings_PRIVATE_ONLY_() {
  const Ref<IyFiletype> F = _Editor.getMarkupDocument()->getFiletype();
  const Ref<IyXMLFootprint> X = F ? F->getAsXML() : nullptr;
  Ref<IyXMLPrefixMappings> M = X ? X->getXMLPrefixMappings() : nullptr;
  return M ? M : Ref<IyXMLPrefixMappings>(New<CyXMLPrefixMappings>());
}

TPoint TxXMLCodeCompletionElementName::ListAnchor() {
  // A DTD keyword has a node as well, made by hand for its span, and it gives no anchor; (-1, -1)
  // stands for no position.
  return _XMLElement && !_IsDTDKeyword ? _XMLElement->getCaseIntHead(hitStructureOpenTag) : TPoint{-1, -1};
}

// Exec sets _Cascade while it builds the text: the attribute value after required attributes were
// written, the text after an element without attributes was left empty. Other values start no
// further completion.
Ref<IxXMLCodeCompletion> TxXMLCodeCompletionElementName::Cascade() {
  switch (_Cascade) {
    case TxCC::ccAttributeName:
    case TxCC::ccAttributeValue:
    case TxCC::ccText:
      return CreateXMLCodeCompletionVariant(_Cascade, _Editor);
    default:
      return nullptr;
  }
}

bool TxXMLCodeCompletionElementName::Update(bool, bool ShowAllAlternatives, String& Error) {
  Error.clear();
  _ShowAllAlternatives = ShowAllAlternatives;
  TyPopup& P = List();
  P.BeginUpdate();
  P.getPopupItems()->Clear();
  const Integer CaretC = _Editor.getCharOffset(), CaretL = _Editor.getLine();
  _IsDTDKeyword = false;
  _XMLElement = nullptr;
  _XMLRoot = nullptr;
  // Decided before the parser is asked for, because the keyword rows come from the line's text and
  // need no element.
  if (_Editor.getFiletypeID() == idDTD) {
    // A DTD holds no elements: the declaration keywords.
    const bool R = UpdateDTDKeywords_PRIVATE_ONLY_();
    if (!R) P.EndUpdate();
    return R;
  }
  const Ref<IxXMLParser> Parser = _Editor.getXMLParser();
  if (!Parser) {
    P.EndUpdate();
    return false;
  }
  try {
    const Ref<IyXMLUAFront> Front = New<CyXMLUAEditorFront>(Parser, _Editor.getTextItems(), CaretC, CaretL);
    Front->GetAxisAncestorsWithCurrent(false, hiDetailed, tiNone, _XMLRoot, _XMLElement);
    if (!_XMLElement) {
      P.EndUpdate();
      return false;
    }
    if (_XMLElement->Analyse(CaretC, CaretL, _XMLAttribute) != xmlOpenTagName) {
      P.EndUpdate();
      return false;
    }
    // With "<book" and the name starting in column 2, a caret in column 4 gives 2 and the name
    // becomes "bo". The rows are later filtered by this shortened name; a caret before the name
    // gives an empty one.
    const Integer Typed = CaretC - _XMLElement->getIDCHead(hitStructureOpenTag);
    _XMLElement->setName(_XMLElement->getName().substr(0, static_cast<size_t>(std::max<Integer>(Typed, 0))));
    // Without a parent there is no content model to consult, so the name in the document type
    // declaration takes its place.
    if (!_XMLElement->getParent()) return UpdateRoot_PRIVATE_ONLY_();
    const Ref<IyFiletype> Filetype = _Editor.getMarkupDocument()->getFiletype();
    String LookupError;
    // The lookup is for the parent: its content model decides what can stand at the caret, while
    // the element being typed has no complete name yet.
    if (!TryFindXMLSyntaxOfElement(Front, Filetype, _XMLElement->getParent(), true, _XMLSyntax, _XMLSyntaxElement,
                                   _XMLSyntaxElementType, LookupError) ||
        !_XMLSyntax || !_XMLSyntaxElement || !_XMLSyntaxElementType)
      throw TxXMLCodeCompletionException(LookupError);
    Ref<IyXMLDOMNodeClubByName> Club = New<CyXMLDOMNodeClubByName>();
    // Inside an XSLT element the children of the type's FLAT node are taken as they are, whatever
    // precedes the caret. Elsewhere the preceding sibling narrows the choice through the content
    // model.
    if (ClarkNameNamespacePart(XMLSyntaxNodeName(_XMLSyntaxElement)) != NamespaceXSLT) {
      const Ref<IXMLDOMNode> Model = XMLSyntaxChild(XMLSyntaxChild(_XMLSyntaxElementType, u"model"), u"complex");
      if (!Model) {
        // A type without a complex model ends the update here, before the extras, so not even the
        // closing tag is offered.
        P.EndUpdate();
        return false;
      }
      AddContentModelCandidates_PRIVATE_ONLY_(Model, Front, Club);
    } else {
      const Ref<IXMLDOMNode> Flat = FindChildNodeByName(_XMLSyntaxElementType, u"FLAT");
      if (!Flat) {
        P.EndUpdate();
        return false;
      }
      for (Ref<IXMLDOMNode> C = Flat->Get_firstChild(); C; C = C->Get_nextSibling()) Club->Add(C);
    }
    const String SyntaxNamespace = _XMLSyntax->getNamespace();
    // Inside a RELAX NG document the elements of the associated grammars are added as well, with
    // the RELAX NG namespace excluded from that search.
    if (SyntaxNamespace == NamespaceRelaxNG) AddForeignElements_PRIVATE_ONLY_(NamespaceRelaxNG, u"##any", false);
    for (Integer I = 0; I < Club->getCount(); ++I) {
      const Ref<IXMLDOMNode> Node = Club->getItems(I);
      // A wildcard names no element itself. It stands for the global elements of the document's
      // other grammars, as far as its namespace lists let them in.
      if (Node->Get_nodeName() == u"any") {
        AddForeignElements_PRIVATE_ONLY_(XMLSyntaxNodeAttribute(Node, u"excludeURI"),
                                         XMLSyntaxNodeAttribute(Node, u"includeURI"), SyntaxNamespace == NamespaceXSLT);
      } else {
        AddElement_PRIVATE_ONLY_(_XMLSyntax, Node);
      }
      if (P.getPopupItems()->getCount() >= XMLCodeCompletionElementNameLimit) break;
    }
  } catch (const std::exception&) {
    // A failed lookup or a damaged syntax: the grammar part stays empty and
    // nothing is reported while typing; the extras still appear.
    Error.clear();
    // Rows added before the failure are dropped, so a partly read grammar does not look like a
    // complete list.
    P.getPopupItems()->Clear();
  }
  // The extras begin something other than a new element, so they are left out when all
  // alternatives for an existing name are asked for.
  if (!_ShowAllAlternatives && _XMLElement) {
    const Ref<IxXMLNode> Parent = _XMLElement->getParent();
    const String Typed = _XMLElement->getName();
    if (Parent && !Parent->getName().empty()) {
      const String EndTag = u"/" + Parent->getName() + u">";
      if (MatchesTypedPrefix(EndTag, Typed))
        AddCompletionPopupItem(EndTag, GetElementNameColoring(EndTag), TyPopupUse::usageNormal, u"Closing tag");
    }
    String AfterLT;
    // Reads the characters after "<" from the text instead of the node's name. For "<!-" with "<"
    // in column 5 and the caret in column 8, columns 6 to 8 give "!-", which starts the comment
    // text but not the CDATA one. If the "<" is on another line, nothing is compared and both rows
    // appear.
    if (_XMLElement->getCaseLHead(hitStructureOpenTag) == CaretL) {
      const Integer From = _XMLElement->getCaseCHead(hitStructureOpenTag) + 1;
      if (From < CaretC) AfterLT = _Editor.getText(From, CaretL, CaretC, CaretL);
    }
    if (ElementNameCDATA.substr(0, AfterLT.size()) == AfterLT)
      AddCompletionPopupItem(ElementNameCDATA, GetXMLColoring()->getCDATAMarker(), TyPopupUse::usageNormal,
                             u"CDATA section");
    if (ElementNameComment.substr(0, AfterLT.size()) == AfterLT)
      AddCompletionPopupItem(ElementNameComment, GetXMLColoring()->getCommentMarker(), TyPopupUse::usageNormal,
                             u"XML comment");
  }
  return FinishList();
}

bool TxXMLCodeCompletionElementName::UpdateRoot_PRIVATE_ONLY_() {
  TyPopup& P = List();
  const Ref<IyFiletype> Filetype = _Editor.getMarkupDocument()->getFiletype();
  const Ref<IyXMLFootprint> X = Filetype ? Filetype->getAsXML() : nullptr;
  const String Name = X ? X->getDoctypeName() : String();
  if (Name.empty()) {
    P.EndUpdate();
    return false;
  }
  // Reset first, because Exec reads this member to recognise a stylesheet and must not see the
  // syntax of an earlier update.
  _XMLSyntax = nullptr;
  try {
    if (const Ref<IyTVX33ToTVX66SyntaxManager> M = GetTVX33ToTVX66SyntaxManager()) {
      _XMLSyntax = M->OpenXMLSyntax_smBuildNever_False(Filetype);
      if (_XMLSyntax && !_XMLSyntax->getIsValid()) _XMLSyntax = nullptr;
    }
  } catch (const std::exception&) {
    // The row needs nothing but the document type's name, so a grammar that cannot be opened does
    // not prevent it.
    _XMLSyntax = nullptr;
  }
  if (!MatchesTypedPrefix(Name, _XMLElement->getName())) {
    P.EndUpdate();
    return false;
  }
  AddCompletionPopupItem(Name, GetXMLColoring()->getDOCTYPEMarker(), TyPopupUse::usageNormal, u"");
  return FinishList();
}

void TxXMLCodeCompletionElementName::AddContentModelCandidates_PRIVATE_ONLY_(const Ref<IXMLDOMNode>& Model,
                                                                             const Ref<IyXMLUAFront>& Front,
                                                                             Ref<IyXMLDOMNodeClubByName>& Club) {
  Ref<IxXMLNode> Sibling;
  Front->GetAxisPrecedingSibling(_XMLElement, Sibling);
  if (!Sibling) {
    // Replaces the caller's club with the remembered one instead of filling it. That club is
    // shared between keys, so nothing may be added to it; the caller just reads it.
    Club = FirstPositions(Model);
    return;
  }
  const Ref<IyXMLPrefixMappings> M = PrefixMappings_PRIVATE_ONLY_();
  // The sibling's prefix is resolved with the document's mappings because wildcards are matched by
  // namespace, while element leaves are matched by the universal name fetched next.
  const String Namespace = M->getNamespaceURIByPrefix(Sibling->getPrefix());
  const String Universal = _XMLSyntax->GetQNameOrUniversalName(M, Sibling);
  std::vector<Ref<IXMLDOMNode>> Particles;
  SearchParticles(Model, Namespace, Universal, Particles);
  // The followers of each possible match are gathered in the caller's own new club, never in the
  // shared one. In the sequence a, b, c with a preceding "b", the leaf "b" is found and its
  // follower "c" is offered. If no leaf matches the sibling, the club stays empty and just the
  // extras remain.
  for (const Ref<IXMLDOMNode>& Particle : Particles)
    CreateXMLModel(Particle->Get_parentNode())->FollowPos(CreateXMLModel(Particle), Club);
}

void TxXMLCodeCompletionElementName::AddElement_PRIVATE_ONLY_(const Ref<IxXMLSyntax>& Syntax,
                                                              const Ref<IXMLDOMNode>& Node) {
  // Tested here as well as in Update because one wildcard can bring in a whole grammar, and the
  // loop over its global elements does not look at the limit.
  if (List().getPopupItems()->getCount() >= XMLCodeCompletionElementNameLimit) return;
  const TyRowFacts& F = RowFacts(Syntax, Node);
  String QName;
  // The prefixed name is made anew from the document's current mappings, unlike the remembered
  // facts. An element for which no such name can be made gets no row.
  if (!NameAttributeToQName(PrefixMappings_PRIVATE_ONLY_(), F.Name, F.NodeName, QName)) return;
  if (!MatchesTypedPrefix(QName, _XMLElement->getName())) return;
  AddCompletionPopupItem(QName, GetElementNameColoring(QName), TyPopupUse::usageNormal, F.Annotation);
}

void TxXMLCodeCompletionElementName::AddGlobalElements_PRIVATE_ONLY_(const Ref<IxXMLSyntax>& Syntax, bool XSLT) {
  const Ref<IXMLDOMNode> Section = XSLT ? Syntax->getGlobalXSLT() : Syntax->getGlobalElements();
  if (!Section) return;
  const String Namespace = Syntax->getNamespace();
  // Takes just the declarations in the grammar's own namespace; a section can also hold entries of
  // other namespaces, which are passed over here.
  for (Ref<IXMLDOMNode> C = Section->Get_firstChild(); C; C = C->Get_nextSibling())
    if (NodeNameAttributeNamespaceURI(Query<IXMLDOMElement>(C)) == Namespace) AddElement_PRIVATE_ONLY_(Syntax, C);
}

void TxXMLCodeCompletionElementName::AddForeignElements_PRIVATE_ONLY_(StringView ExcludeURI, StringView IncludeURI,
                                                                      bool XSLT) {
  const Ref<IyFiletype> Filetype = _Editor.getMarkupDocument()->getFiletype();
  const Ref<IyXMLFootprint> X = Filetype ? Filetype->getAsXML() : nullptr;
  const Ref<IyTVX33ToTVX66SyntaxManager> M = GetTVX33ToTVX66SyntaxManager();
  if (!X || !M) return;
  if (const Ref<IyRelaxNGSchemas> RNG = X->getRelaxNGSchemas())
    for (Integer I = 0; I < RNG->getCount(); ++I) {
      const String NS = RNG->getNamespaceURIs(I), URL = RNG->getSchemaURLs(I);
      // The namespace is tested before the grammar is opened, so one that the wildcard refuses
      // costs no lookup.
      if (URL.empty() || !IsNamespaceAllowedByWildcard(ExcludeURI, IncludeURI, NS)) continue;
      const Ref<IxXMLSyntax> S = M->OpenRelaxNGSchema_smBuildNever_False(NS, URL);
      // The opening call can answer nothing or a grammar that is not valid; either way the loop
      // goes on to the next schema.
      if (!S || !S->getIsValid()) continue;
      // A Schematron schema contributes its pattern element only, which
      // needs the Schematron grammar built on demand; left out here.
      if (S->getNamespace() == NamespaceSchematron) continue;
      AddGlobalElements_PRIVATE_ONLY_(S, XSLT);
    }
  if (const Ref<IyXMLSchemas> XSD = X->getXMLSchemas())
    for (Integer I = 0; I < XSD->getCount(); ++I) {
      const String NS = XSD->getNamespaceURIs(I), URL = XSD->getSchemaURLs(I);
      if (URL.empty() || !IsNamespaceAllowedByWildcard(ExcludeURI, IncludeURI, NS)) continue;
      // Works like the loop above, except that an XML Schema is opened by its URL alone.
      const Ref<IxXMLSyntax> S = M->OpenXMLSchema_smBuildNever_False(URL);
      if (S && S->getIsValid()) AddGlobalElements_PRIVATE_ONLY_(S, XSLT);
    }
}

bool TxXMLCodeCompletionElementName::UpdateDTDKeywords_PRIVATE_ONLY_() {
  // The caret's line from its first non-blank character: "<!" and the
  // letters typed so far of a declaration keyword.
  const Integer C = _Editor.getCharOffset(), L = _Editor.getLine();
  const String Line(_Editor.getMarkupDocument()->getTextList()->getItems(L)->TextUTF16.getAsView());
  size_t Start = 0;
  while (Start < Line.size() && (Line[Start] == u' ' || Line[Start] == u'\t')) ++Start;
  // Columns count from 1 and string indexes from 0. For "  <!EL" with the caret in column 7 the
  // index is 6, Start is 2 and the typed text is "<!EL".
  const size_t CaretIndex = static_cast<size_t>(std::max<Integer>(C - 1, 0));
  // Gives up unless the first non-blank character is "<" and the caret stands behind it and within
  // the line. These tests also keep the lengths computed below from going negative.
  if (Start >= Line.size() || Line[Start] != u'<' || CaretIndex <= Start || CaretIndex > Line.size()) return false;
  String Typed = Line.substr(Start, CaretIndex - Start);
  // Changes ASCII letters alone, so "<!en" finds ENTITY although the keywords are stored in
  // capitals.
  for (Char& Ch : Typed)
    if (Ch >= u'a' && Ch <= u'z') Ch = static_cast<Char>(Ch - u'a' + u'A');
  size_t End = Start + 1;
  while (End < Line.size() && Line[End] != u' ' && Line[End] != u'\t') ++End;
  // There is no parsed element here, so a node is made to carry the span that Exec and SkipPrefix
  // select. In "  <!EL" Start is 2 and End is 6, which gives columns 4 to 7: the word after "<",
  // with the tail just behind its last letter.
  const Ref<TxXMLNode> Node = New<TxXMLNode>();
  Node->UpdateHeadInfoTailInfo(hitStructureOpenTag, static_cast<Integer>(Start) + 2, L, static_cast<Integer>(End) + 1,
                               L);
  Node->setName(Line.substr(Start + 1, CaretIndex - Start - 1));
  _XMLElement = Node;
  _IsDTDKeyword = true;
  const Ref<IyDTDColoring> D = GetDTDColoring();
  const struct {
    StringView Keyword;
    TyColorItem Color;
  } Keywords[] = {{u"<!ATTLIST", D->getATTLISTMarker()},
                  {u"<!ELEMENT", D->getELEMENTMarker()},
                  {u"<!ENTITY", D->getENTITYMarker()},
                  {u"<!NOTATION", D->getNOTATIONMarker()}};
  // The comparison includes the "<" but the caption drops it, since it stays in the text. A lone
  // "<" matches all four keywords.
  for (const auto& K : Keywords)
    if (K.Keyword.substr(0, Typed.size()) == Typed)
      AddCompletionPopupItem(K.Keyword.substr(1), K.Color, TyPopupUse::usageNormal, u"");
  return FinishList();
}

void TxXMLCodeCompletionElementName::SkipPrefix() {
  const String Caption = List().getText();
  const size_t Colon = Caption.find(u':');
  // Needs exactly one colon: "xsl:template" writes "xsl" over the name, while a caption without a
  // prefix leaves the text alone.
  if (Colon == String::npos || Caption.find(u':', Colon + 1) != String::npos) return;
  TyEditorBlockGuard Block(
      _Editor, BlockUpdates({TxEditorBlockUpdate::BlockUpdateText, TxEditorBlockUpdate::BlockUpdateUndoRedo}));
  const Ref<IxEditorCMDInterpreter> ED = _Editor.getEditorCMDInterpreterED();
  if (_XMLElement)
    ED->Exec(NewEditorCMD(
        Cmd::cmdMoveSelectionTo,
        {Int64(_XMLElement->getIDCHead(hitStructureOpenTag)), Int64(_XMLElement->getIDLHead(hitStructureOpenTag)),
         Int64(_XMLElement->getIDCTail(hitStructureOpenTag)), Int64(_XMLElement->getIDLTail(hitStructureOpenTag))}));
  ED->Exec(NewEditorCMD(Cmd::cmdText, {Caption.substr(0, Colon), false}));
}

void TxXMLCodeCompletionElementName::Write_PRIVATE_ONLY_(StringView MarkedText, bool Reindent) {
  // Makes the replacement, the caret move and a possible reindent one undo step.
  TyEditorBlockGuard Block(_Editor, BlockUpdates({TxEditorBlockUpdate::BlockUpdateUndoRedo}));
  const Ref<IxEditorCMDInterpreter> ED = _Editor.getEditorCMDInterpreterED();
  // The first point of the selection the text replaces.
  Integer C0 = _Editor.getCharOffset(), L0 = _Editor.getLine();
  // Exec has selected from the name's head, so the new text starts there, wherever the caret
  // stands. The start has to be fixed before typing, because the marker's position is counted from
  // it.
  if (_XMLElement) {
    C0 = _XMLElement->getIDCHead(hitStructureOpenTag);
    L0 = _XMLElement->getIDLHead(hitStructureOpenTag);
  }
  String Text;
  Integer C = 0, L = 0;
  PlaceXMLCompletionCaretMarker(MarkedText, C0, L0, Text, C, L);
  ED->Exec(NewEditorCMD(Cmd::cmdText, {Text, _ShowAllAlternatives}));
  // Typing leaves the caret at the end of the text, so this move has to follow it.
  ED->Exec(NewEditorCMD(Cmd::cmdMoveCaretTo, {Int64(C), Int64(L), false, true}));
  if (Reindent)
    if (const Ref<IxEditorCMDInterpreter> AC = _Editor.getEditorCMDInterpreterAC())
      AC->Exec(NewEditorCMD(Cmd::cmdAutoCompleteSmartIndentSelectedLines));
}

void TxXMLCodeCompletionElementName::Exec(Char Ch) {
  TyPopup& P = List();
  const Ref<IxEditorCMDInterpreter> ED = _Editor.getEditorCMDInterpreterED();
  if (_XMLElement) {
    const Integer C1 = _XMLElement->getIDCHead(hitStructureOpenTag), L1 = _XMLElement->getIDLHead(hitStructureOpenTag);
    // With all alternatives the whole old name is replaced; otherwise just the part before the
    // caret. For "book" with the caret after "bo", the first case selects "book" and the second
    // selects "bo" and leaves "ok" standing.
    const Integer C2 = _ShowAllAlternatives ? _XMLElement->getIDCTail(hitStructureOpenTag) : _Editor.getCharOffset();
    const Integer L2 = _ShowAllAlternatives ? _XMLElement->getIDLTail(hitStructureOpenTag) : _Editor.getLine();
    ED->Exec(NewEditorCMD(Cmd::cmdMoveSelectionTo, {Int64(C1), Int64(L1), Int64(C2), Int64(L2)}));
  }
  const String Caption = P.getText();
  // Special rows.
  if (Caption == ElementNameCDATA) return Write_PRIVATE_ONLY_(u"![CDATA[|]]>", false);
  if (Caption == ElementNameComment) return Write_PRIVATE_ONLY_(u"!--|-->", false);
  // The space key puts a blank before the caret, "!ENTITY |>"; other keys give "!ENTITY|>". Either
  // way the declaration is already closed behind the caret.
  for (StringView K : {u"!ATTLIST", u"!ELEMENT", u"!ENTITY", u"!NOTATION"})
    if (Caption == K) return Write_PRIVATE_ONLY_(String(K) + (Ch == u' ' ? u" |>" : u"|>"), false);
  // The slash asks for the end tag whichever row is selected, so the first caption beginning with
  // "/" is taken and the line reindented. Without such a row the code goes on, and the slash
  // closes the chosen element as an empty one.
  if (Ch == u'/') {
    const Ref<IyPopupItems> Items = P.getPopupItems();
    for (Integer I = 0; I < Items->getCount(); ++I) {
      const String C = Items->getItems(I)->getCaptionW(0);
      if (!C.empty() && C[0] == u'/') return Write_PRIVATE_ONLY_(C + u"|", true);
    }
  } else if (!Caption.empty() && Caption[0] == u'/') {
    return Write_PRIVATE_ONLY_(Caption + u"|", false);
  }
  if (!_XMLElement || Caption.empty()) return;

  // An element name.
  const String N = Caption;
  // The node still holds the typed part of the name; the lookup below needs the full name to find
  // the chosen element's declaration.
  _XMLElement->setName(N);
  // Local variables on purpose: the members still describe the parent, and the test for a literal
  // result element below compares the two.
  Ref<IxXMLSyntax> Syntax;
  Ref<IXMLDOMNode> Declaration, Type;
  String Ignored;
  const Ref<IyFiletype> Filetype = _Editor.getMarkupDocument()->getFiletype();
  if (const Ref<IxXMLParser> Parser = _Editor.getXMLParser()) {
    const Ref<IyXMLUAFront> Front =
        New<CyXMLUAEditorFront>(Parser, _Editor.getTextItems(), _Editor.getCharOffset(), _Editor.getLine());
    TryFindXMLSyntaxOfElement(Front, Filetype, _XMLElement, false, Syntax, Declaration, Type, Ignored);
  }
  // Without a grammar nothing is known about attributes or content, so "b" becomes "b|></b>"
  // whatever key was pressed, and the caret stays where attributes can be typed.
  if (!Syntax || !Syntax->getIsValid() || !Type) return Write_PRIVATE_ONLY_(N + u"|></" + N + u">", false);
  // An existing element just gets its new name: its attributes, content and end tag are already in
  // the document, so nothing may be added.
  if (_ShowAllAlternatives) return Write_PRIVATE_ONLY_(N + u"|", false);

  const Ref<IyXMLPrefixMappings> M = PrefixMappings_PRIVATE_ONLY_();
  const TyXMLFileGeneratorOptions GeneratorOptions = DefaultXMLFileGeneratorOptions();
  const bool IsRoot = !_XMLElement->getParent();
  // An element outside the XSLT namespace inside a stylesheet is a literal
  // result element: nothing is generated for it.
  const bool LiteralResult = _XMLSyntax && _XMLSyntax->getNamespace() == NamespaceXSLT &&
                             ClarkNameNamespacePart(XMLSyntaxNodeName(Declaration)) != NamespaceXSLT;
  auto Has = [&](TxXMLCompletionOption O) { return (_Options & XMLCompletionOptionBit(O)) != 0; };
  String Text = N, A;
  try {
    if (Has(TxXMLCompletionOption::coAddMandatoryAttributes) && !LiteralResult)
      A = GenerateSample(TySampleKind::skAttributes, Syntax, M, GeneratorOptions, Declaration, Type, IsRoot);
  } catch (const std::exception&) {
    // A generator that fails counts as one that found no required attributes; the element is still
    // written.
    A.clear();
  }
  if (!A.empty()) {
    // Nothing is put between name and attributes here, so the generated text has to bring its own
    // leading blank.
    Text += A;
    _Cascade = TxCC::ccAttributeValue;
  }
  // A complex type's first child is taken as its attributes node. Whether that node has children
  // decides below if the caret stops before the ">", where attributes can follow, or goes past it.
  const Ref<IXMLDOMNode> Attributes = Type->Get_nodeName() == u"complexType" ? Type->Get_firstChild() : nullptr;
  const bool DeclaresAttributes = Attributes && Attributes->Get_firstChild();
  // Content is written just when the end tag is wanted too, since generated children without it
  // would leave the element open.
  if (Has(TxXMLCompletionOption::coAddMandatoryElements) && Has(TxXMLCompletionOption::coAddClosingTag)) {
    String I;
    Integer Column = -1, Nesting = -1;
    const Integer CaretL = _Editor.getLine();
    if (FindXMLIndentationOfLine(_Editor.getTextItems(), _Editor.getXMLParser(), CaretL, true, Column, Nesting)) {
      const String Line(_Editor.getMarkupDocument()->getTextList()->getItems(CaretL)->TextUTF16.getAsView());
      // Takes the characters before the found column as the line's indentation: column 5 gives
      // four. The two limits cover a line that is shorter and a column below 1; a failed search
      // leaves the indentation empty.
      I = Line.substr(0, std::min<size_t>(Line.size(), static_cast<size_t>(std::max<Integer>(Column - 1, 0))));
    }
    const String U = _Editor.getIndentation();
    String Content;
    try {
      if (!LiteralResult) {
        // The content starts one unit deeper than the element. Which generator runs depends on
        // DeclaresAttributes: the value for a type with attributes, the content for one without.
        Content = GenerateSample(DeclaresAttributes ? TySampleKind::skValue : TySampleKind::skContent, Syntax, M,
                                 GeneratorOptions, Declaration, Type, IsRoot, I + U, U);
      }
    } catch (const std::exception&) {
      Content.clear();
    }
    if (!Content.empty()) {
      if (DeclaresAttributes) Text += u"|>\r\n" + Content + I + u"</" + N + u">";
      else Text += u">\r\n" + Content + I + u"</" + N + u">|";
    } else {
      if (!DeclaresAttributes) _Cascade = TxCC::ccText;
      const String End = u"</" + N + u">";
      // For "b" without attributes "/" gives "b/>|" and other keys "b>|</b>". With optional
      // attributes "/" gives "b|/>", ">" gives "b>|</b>", a space "b |></b>" and the rest
      // "b|></b>". Once required attributes were written, the caret stays before the ">" so that
      // their values can be completed.
      if (Ch == u'/') Text += DeclaresAttributes ? u"|/>" : u"/>|";
      else if (!DeclaresAttributes) Text += u">|" + End;
      else if (Ch == u'>') Text += A.empty() ? u">|" + End : u"|></" + N + u">";
      else if (Ch == u' ') Text += (A.empty() ? u" |></" : u"|></") + N + u">";
      else Text += u"|></" + N + u">";
    }
  } else if (Ch == u'/') {
    Text += DeclaresAttributes ? u"|/>" : u"/>|";
  } else if (Ch == u'>') {
    // No end tag is written on this path. After required attributes the caret stops before the
    // ">", because the attribute-value completion comes next.
    Text += A.empty() ? u">|" : u"|>";
  } else {
    Text += u"|";
  }
  // The indentation is already part of the text, so no reindent is asked for.
  Write_PRIVATE_ONLY_(Text, false);
}
