/*
 * Stores the column and line spans of a node's parts in arrays indexed by part, and answers caret
 * questions by testing a point against those spans. A builder sets the type and fills the spans
 * through the Update and set methods; FindIn then descends the child lists to the node a caret
 * hits, and Analyse tells which parts of one element the caret touches. References run downwards,
 * from node to list to member, while parent, sibling and owner links are plain pointers. The
 * destructors and the list methods therefore have to clear or relink those pointers whenever a
 * node or list goes away. The closing function turns a node's name into a Clark name through the
 * prefix mappings.
 */
#include "XML/XMLNode_xT.h"

#include "System/Exceptions_y.h"
#include "System/Format_y.h"
#include "Text/Markup_xT.h"

// The lines this unit's assertion failures name. They are fixed here, so
// the text a user reports does not change with unrelated edits of the file.
constexpr Integer AssertHitKind = 48;
constexpr Integer AssertRemoveAtBeginNotEmpty = 408;
constexpr Integer AssertRemoveAtEndNotEmpty = 413;
constexpr Integer AssertAttributeIndex = 431;
constexpr Integer AssertInsertBeforeIndex = 473;
constexpr Integer AssertInsertBeforeElement = 474;
constexpr Integer AssertInsertAfterIndex = 487;
constexpr Integer AssertRemoveFound = 497;
constexpr Integer AssertRemoveIndex = 501;
constexpr Integer AssertReplaceFound = 524;
constexpr Integer AssertElementIndex = 535;

namespace {

constexpr StringView XMLNodeUnit = u"Source\\XML\\XMLNode_xT";

// P lies in the range from H to T; I1 and I2 say whether the ends belong.
bool In(const TPoint64& P, const TPoint64& H, const TPoint64& T, bool I1, bool I2) {
  // With I1 true and I2 false, a span from column 1 to 5 on one line holds the carets 1 to 4; with
  // I2 true it holds 5 as well.
  return TxMarkupPoint::CompareSignOnly(P, H, T, I1, I2) == 0;
}

bool SamePoint(const TPoint64& A, const TPoint64& B) { return A.X == B.X && A.Y == B.Y; }

// Gives nil for a nil pointer and for a node of another class, so callers test the result before
// they touch fields.
TxXMLNode* AsNode(IxXMLNode* N) { return dynamic_cast<TxXMLNode*>(N); }

// Indexed directly by the TxXMLType code, so the order has to follow that enumeration.
constexpr const char16_t* TypeNames[18] = {
    u"INVALID          ", u"CDATA            ", u"COMMENT          ", u"DOCTYPE          ", u"DT_DECL          ",
    u"DT_DECL_ATTLIST  ", u"DT_DECL_COMMENT  ", u"DT_DECL_ELEMENT  ", u"DT_DECL_ENTITY   ", u"DT_DECL_NOTATION ",
    u"DOCUMENT         ", u"ELEMENT          ", u"PI               ", u"REF_ENTITY       ", u"TEXT             ",
    u"XML              ", u"XML-MODEL        ", u"XML-STYLESHEET   "};

// setType_ stores its argument unchecked; code that indexes or switches by type uses this test to
// catch a value outside the enumeration.
bool IsTypeCode(TxXMLType T) { return T >= xmlTypeINVALID && T <= xmlTypeXML_STYLESHEET; }

}  // namespace

TxXMLNode::TxXMLNode(StringView Name, StringView, Integer QValue) : _Name(Name), _QValue(QValue) {
// -1 is what HasCase and HasID read as "part not present", so a new node starts without any part.
#define Y_XMLNODE_ENTRY(Name) _##Name.fill(-1);
  Y_XMLNODE_ENTRIES(Y_XMLNODE_ENTRY)
#undef Y_XMLNODE_ENTRY
}

TxXMLNode::~TxXMLNode() {
  // Nothing may keep pointing at this node: children, lists held by others
  // and neighbours linked to it forget it.
  if (_Elements) _Elements->ForgetOwner();
  // A caller may still hold a list obtained from getAttributes or getElements, so a list can
  // outlive this node.
  if (_Attributes) _Attributes->ForgetOwner();
  IxXMLNode* Self = this;
  // Only a link that still points back here is cleared; a neighbour already linked to some other
  // node keeps that link.
  if (TxXMLNode* Prev = AsNode(_PrevSiblingPtr); Prev && Prev->_NextSiblingPtr == Self) Prev->_NextSiblingPtr = nullptr;
  if (TxXMLNode* Next = AsNode(_NextSiblingPtr); Next && Next->_PrevSiblingPtr == Self) Next->_PrevSiblingPtr = nullptr;
}

// The enumeration values serve as array indexes 0 to 3. Every access by Hit goes through this
// check, so an invalid value raises an assertion failure and does not read outside the arrays.
size_t TxXMLNode::Slot(TxXMLNodeHitType Hit) {
  yAssert(Hit >= hitNoStructureNoText && Hit <= hitText, XMLNodeUnit, AssertHitKind);
  return static_cast<size_t>(Hit);
}

// Collects every part that matches, so several bits can be set for one caret: ranges with closed
// ends share their borders. The Analyse overload below picks one part from this set.
void TxXMLNode::Analyse(Integer C, Integer L, Ref<IxXMLNode>& XMLAttribute, TxXMLParts& XMLParts) {
  const TPoint64 P{C, L};
  XMLAttribute = nullptr;
  XMLParts = 0;
  auto Add = [&](TxXMLPart Part) { XMLParts |= XMLPartBit(Part); };
  // The caret behind a finished tag belongs to what follows, so the tail is normally excluded.
  // When the closing delimiter is missing the tail is included: for "<ab" at columns 1 to 4, caret
  // 4 still counts as inside the tag.
  if (In(P, Head(1), Tail(1), true, IsCaseCloseMissing(hitStructureOpenTag))) {
    Add(xmlOpen);
    if (In(P, Head(1), IntHead(1), true, false)) Add(xmlOpenCaseOpen);
    if (In(P, IDHead(1), IDTail(1), true, true)) Add(xmlOpenTagName);
    if (_Attributes) {
      for (const Ref<TxXMLNode>& A : _Attributes->Nodes()) {
        // Index 2 of an attribute is its quoted value; without it only the name span can be
        // tested.
        if (A->HasCase(hitStructureCloseTag)) {
          if (!In(P, A->Head(1), A->Tail(2), true, true)) continue;
          // Both ends of an attribute belong to it. Where two attributes touch, as in a="1"b="2",
          // the caret between them matches both: the bits of both are collected and XMLAttribute
          // ends up as the later one.
          XMLAttribute = A;
          Add(xmlOpenAttribute);
          if (In(P, A->Head(1), A->Tail(1), true, true)) Add(xmlOpenAttributeName);
          // Shares its borders with the name and the value. With the name ending at column 5 and
          // the value starting at 6, caret 5 sets name and equals, and caret 6 sets equals and
          // opening quote.
          if (In(P, A->Tail(1), A->Head(2), true, true)) Add(xmlOpenAttributeEquals);
          if (In(P, A->Head(2), A->IntHead(2), true, false)) Add(xmlOpenAttributeValueQuoteOpen);
          // Closed at both ends, so an empty value, whose head and tail coincide, still catches
          // the caret between its quotes.
          if (In(P, A->IDHead(2), A->IDTail(2), true, true)) Add(xmlOpenAttributeValue);
          // Open at the inner end, so the caret before the closing quote counts as value and the
          // one after it as quote. A value without a closing quote has an empty range here and
          // never sets this bit.
          if (In(P, A->IntTail(2), A->Tail(2), false, true)) Add(xmlOpenAttributeValueQuoteClose);
        } else if (In(P, A->Head(1), A->Tail(1), true, true)) {
          XMLAttribute = A;
          Add(xmlOpenAttribute);
          Add(xmlOpenAttributeName);
        }
      }
    }
    // Both ends are excluded: a one-character ">" contains no caret of its own, while "/>" from
    // column 4 to 6 contains caret 5.
    if (In(P, IntTail(1), Tail(1), false, false)) Add(xmlOpenCaseClose);
    // Whitespace is what remains when nothing else matched. In "<ab >" with the name at 2 to 4,
    // the inside ending at 5 and the tail at 6, caret 5 sets only xmlOpen before this step. It has
    // to come after all the other tests of the start tag.
    if (XMLParts == XMLPartBit(xmlOpen)) Add(xmlOpenWhitespace);
  }
  // Content is bounded by the end tag's head, so an element without an end tag reports neither
  // xmlElements nor any closing part.
  if (HasCase(hitStructureCloseTag)) {
    if (In(P, Tail(1), Head(2), true, false)) Add(xmlElements);
    if (In(P, Head(2), Tail(2), true, IsCaseCloseMissing(hitStructureCloseTag))) {
      Add(xmlClose);
      if (In(P, Head(2), IntHead(2), true, false)) Add(xmlCloseCaseOpen);
      if (In(P, IDHead(2), IDTail(2), true, true)) Add(xmlCloseTagName);
      if (In(P, IntTail(2), Tail(2), false, false)) Add(xmlCloseCaseClose);
      if (XMLParts == XMLPartBit(xmlClose)) Add(xmlCloseWhitespace);
    }
  }
  // The resulting set is therefore never empty.
  if (XMLParts == 0) Add(xmlInvalid);
}

// Reduces the set to one part by a fixed order: start tag before content before end tag. Names
// come before delimiters, so a caret on the border of an attribute name and its equals sign yields
// the name.
TxXMLPart TxXMLNode::Analyse(Integer C, Integer L, Ref<IxXMLNode>& XMLAttribute) {
  TxXMLParts Parts;
  Analyse(C, L, XMLAttribute, Parts);
  auto Has = [&](TxXMLPart Part) { return (Parts & XMLPartBit(Part)) != 0; };
  if (Has(xmlOpen)) {
    for (TxXMLPart Part : {xmlOpenTagName, xmlOpenAttributeName, xmlOpenAttributeValueQuoteOpen, xmlOpenAttributeValue,
                           xmlOpenAttributeValueQuoteClose, xmlOpenCaseOpen, xmlOpenCaseClose})
      if (Has(Part)) return Part;
    // xmlOpenAttributeEquals is not in the list above, so a caret that touches only the stretch
    // between name and value, such as a blank before "=", is reported as whitespace too.
    return xmlOpenWhitespace;
  }
  if (Has(xmlElements)) return xmlElements;
  if (!Has(xmlClose)) return xmlInvalid;
  for (TxXMLPart Part : {xmlCloseTagName, xmlCloseCaseOpen, xmlCloseCaseClose})
    if (Has(Part)) return Part;
  return xmlCloseWhitespace;
}

// Always excludes the tail, even when the closing delimiter is missing. At the tail of an
// unfinished tag this returns 1, although FindIn and Analyse count that caret as inside.
Integer TxXMLNode::Compare(TxXMLNodeHitType Hit, Integer C, Integer L) {
  const size_t K = Slot(Hit);
  return static_cast<Integer>(TxMarkupPoint::CompareSignOnly(TPoint64{C, L}, Head(K), Tail(K), true, false));
}

// Depth-first search that stops at the first hit in child order. XMLElement and Hit are written
// only on a hit, so a failed branch leaves the values set by Find.
bool TxXMLNode::FindIn(const TPoint64& P, Ref<IxXMLNode>& XMLElement, TxXMLNodeHitType& Hit) {
  auto Found = [&](TxXMLNodeHitType H) {
    XMLElement = Ref<IxXMLNode>(static_cast<IxXMLNode*>(this));
    Hit = H;
    return true;
  };
  // Tests the list pointer and does not call getElements, which would create an empty list for
  // every leaf visited.
  auto FirstChild = [&]() {
    if (_Elements)
      for (const Ref<IxXMLNode>& E : _Elements->Nodes())
        if (TxXMLNode* N = AsNode(E.get()); N && N->FindIn(P, XMLElement, Hit)) return true;
    return false;
  };
  switch (_Type_) {
    // No span is tested for this type; the node only passes the search on to its children.
    case xmlTypeINVALID:
      return FirstChild();
    // The search goes into the first child only, and its answer is final.
    case xmlTypeDOCUMENT:
      if (_Elements && !_Elements->Nodes().empty())
        if (TxXMLNode* N = AsNode(_Elements->Nodes().front().get())) return N->FindIn(P, XMLElement, Hit);
      return false;
    case xmlTypeDOCTYPE:
    case xmlTypeDOCTYPE_DECL:
    case xmlTypeELEMENT:
    case xmlTypeXML_MODEL:
    case xmlTypeXML_STYLESHEET:
      // The node's own tags are tested before its children, so a caret on a tag yields this node
      // and a caret in the content yields the child that covers it.
      if (In(P, Head(1), Tail(1), true, IsCaseCloseMissing(hitStructureOpenTag))) return Found(hitStructureOpenTag);
      if (HasCase(hitStructureCloseTag) && In(P, Head(2), Tail(2), true, IsCaseCloseMissing(hitStructureCloseTag)))
        return Found(hitStructureCloseTag);
      return FirstChild();
    // The tail is excluded, so a caret where a text ends is left for the sibling that starts
    // there.
    case xmlTypeTEXT:
      return In(P, Head(3), Tail(3), true, false) && Found(hitText);
    default:
      if (!IsTypeCode(_Type_)) ShouldNeverHappen();
      return In(P, Head(0), Tail(0), true, IsCaseCloseMissing(hitNoStructureNoText)) && Found(hitNoStructureNoText);
  }
}

bool TxXMLNode::Find(Integer C, Integer L, bool MustFind, Ref<IxXMLNode>& XMLElement, TxXMLNodeHitType& Hit) {
  // Clearing the results first means that a miss returns nil and hitNoStructureNoText, not
  // leftovers of an earlier call.
  XMLElement = nullptr;
  Hit = hitNoStructureNoText;
  if (FindIn(TPoint64{C, L}, XMLElement, Hit)) return true;
  // The tree is built from the text around the caret; a half-typed document
  // can leave the caret outside it, which is an error the caller can catch.
  if (MustFind) throw QuillException(u"No node of the XML structure lies at line %d, column %d.", {L, C});
  return false;
}

void TxXMLNode::UpdateHeadInfo(TxXMLNodeHitType Hit, Integer CaseCHead, Integer CaseLHead, Integer CaseIntCHead,
                               Integer CaseIntLHead, Integer IDCHead, Integer IDLHead) {
  UpdateHeadInfo(Hit, CaseCHead, CaseLHead, CaseIntCHead, CaseIntLHead);
  const size_t K = Slot(Hit);
  _IDCHead[K] = IDCHead;
  _IDLHead[K] = IDLHead;
}

// Leaves the ID entries as they are; a part filled only through this overload of a new node has
// HasID false.
void TxXMLNode::UpdateHeadInfo(TxXMLNodeHitType Hit, Integer CaseCHead, Integer CaseLHead, Integer CaseIntCHead,
                               Integer CaseIntLHead) {
  const size_t K = Slot(Hit);
  _CaseCHead[K] = CaseCHead;
  _CaseLHead[K] = CaseLHead;
  _CaseIntCHead[K] = CaseIntCHead;
  _CaseIntLHead[K] = CaseIntLHead;
}

void TxXMLNode::UpdateTailInfo(TxXMLNodeHitType Hit, Integer CaseCTail, Integer CaseLTail, Integer CaseIntCTail,
                               Integer CaseIntLTail, Integer IDCTail, Integer IDLTail) {
  UpdateTailInfo(Hit, CaseCTail, CaseLTail, CaseIntCTail, CaseIntLTail);
  const size_t K = Slot(Hit);
  _IDCTail[K] = IDCTail;
  _IDLTail[K] = IDLTail;
}

void TxXMLNode::UpdateTailInfo(TxXMLNodeHitType Hit, Integer CaseCTail, Integer CaseLTail, Integer CaseIntCTail,
                               Integer CaseIntLTail) {
  const size_t K = Slot(Hit);
  _CaseCTail[K] = CaseCTail;
  _CaseLTail[K] = CaseLTail;
  _CaseIntCTail[K] = CaseIntCTail;
  _CaseIntLTail[K] = CaseIntLTail;
}

// The Case entries are not touched, so HasCase keeps its answer.
void TxXMLNode::UpdateHeadInfoTailInfo(TxXMLNodeHitType Hit, Integer CHead, Integer LHead, Integer CTail,
                                       Integer LTail) {
  const size_t K = Slot(Hit);
  _IDCHead[K] = CHead;
  _IDLHead[K] = LHead;
  _IDCTail[K] = CTail;
  _IDLTail[K] = LTail;
}

void TxXMLNode::AddToValue(const Char* P, Integer Count) {
  // A Count of zero or less still appends an empty piece, after which getValueIsEmpty returns
  // false.
  _ValueList.emplace_back(P, Count > 0 ? static_cast<size_t>(Count) : 0);
}

void TxXMLNode::AddToValue(StringView Value) { _ValueList.emplace_back(Value); }

Ref<IxXMLNode> TxXMLNode::getParent() { return Ref<IxXMLNode>(_ParentPtr); }
void TxXMLNode::setParent(IxXMLNode* Parent) { _ParentPtr = Parent; }
Ref<IxXMLNode> TxXMLNode::getPrevSibling() { return Ref<IxXMLNode>(_PrevSiblingPtr); }
// Changes this node's side of the link only. TxXMLElements sets both sides; whoever links nodes by
// hand has to do the same.
void TxXMLNode::setPrevSibling(IxXMLNode* PrevSibling) { _PrevSiblingPtr = PrevSibling; }
Ref<IxXMLNode> TxXMLNode::getNextSibling() { return Ref<IxXMLNode>(_NextSiblingPtr); }
void TxXMLNode::setNextSibling(IxXMLNode* NextSibling) { _NextSiblingPtr = NextSibling; }

Ref<IxXMLAttributes> TxXMLNode::getAttributes() {
  // Analyse and the destructor test the field itself, so a node nobody asked for attributes never
  // gets a list.
  if (!_Attributes) _Attributes = New<TxXMLAttributes>(this);
  return _Attributes;
}

Ref<IxXMLElements> TxXMLNode::getElements() {
  if (!_Elements) _Elements = New<TxXMLElements>(this);
  return _Elements;
}

// Splits at the first colon: "a:b:c" gives local name "b:c" and prefix "a". getPrefixWithColon
// followed by getLocalName always rebuilds the full name.
String TxXMLNode::getLocalName() {
  const size_t Colon = _Name.find(u':');
  return Colon == String::npos ? _Name : _Name.substr(Colon + 1);
}

String TxXMLNode::getPrefix() {
  const size_t Colon = _Name.find(u':');
  return Colon == String::npos ? String() : _Name.substr(0, Colon);
}

// Tells ":b" from "b", giving ":" and the empty text, whereas getPrefix is empty for both.
String TxXMLNode::getPrefixWithColon() {
  const size_t Colon = _Name.find(u':');
  return Colon == String::npos ? String() : _Name.substr(0, Colon + 1);
}

String TxXMLNode::getName() { return _Name; }
void TxXMLNode::setName(StringView Name) { _Name = String(Name); }

// Text goes between the quotes unchanged, without escaping. setQName and setQValue accept any
// number, so a code other than 0 to 2 shows up only here.
String TxXMLNode::Quoted(const String& Text, Integer Quoting) {
  switch (Quoting) {
    case 0:
      return Text;
    case 1:
      return u"'" + Text + u"'";
    case 2:
      return u"\"" + Text + u"\"";
    default:
      ShouldNeverHappen();
  }
}

String TxXMLNode::getNameQ() { return Quoted(_Name, _QName); }
Integer TxXMLNode::getQName() { return _QName; }
void TxXMLNode::setQName(Integer QName) { _QName = QName; }

String TxXMLNode::getValue() {
  String R;
  for (const String& Piece : _ValueList) R += Piece;
  return R;
}

// Setting an empty text leaves one empty piece, so getValueIsEmpty is false afterwards.
void TxXMLNode::setValue(StringView Value) {
  _ValueList.clear();
  _ValueList.emplace_back(Value);
}

bool TxXMLNode::getValueIsEmpty() { return _ValueList.empty(); }
String TxXMLNode::getValueQ() { return Quoted(getValue(), _QValue); }
Integer TxXMLNode::getQValue() { return _QValue; }
void TxXMLNode::setQValue(Integer QValue) { _QValue = QValue; }

TxXMLType TxXMLNode::getType_() { return _Type_; }
void TxXMLNode::setType_(TxXMLType Type_) { _Type_ = Type_; }

String TxXMLNode::getTypeAsStr() {
  if (!IsTypeCode(_Type_)) ShouldNeverHappen();
  return TypeNames[_Type_];
}

// Looks only at the head's column; a part whose other entries are set but whose head column is
// still -1 counts as absent.
bool TxXMLNode::HasCase(TxXMLNodeHitType Hit) { return _CaseCHead[Slot(Hit)] != -1; }
bool TxXMLNode::HasID(TxXMLNodeHitType Hit) { return _IDCHead[Slot(Hit)] != -1; }

bool TxXMLNode::IsCaseCloseMissing(TxXMLNodeHitType Hit) {
  const size_t K = Slot(Hit);
  // The test for -1 is needed because an absent part has its inner tail and its tail both at (-1,
  // -1), which would compare as equal and look like a missing delimiter.
  if (_Type_ == xmlTypeDOCUMENT || _Type_ == xmlTypeTEXT || _CaseCHead[K] == -1) return false;
  // For "<ab>" the inside ends at column 4 and the tag at 5, so the delimiter is there; for "<ab"
  // both are 4.
  return SamePoint(IntTail(K), Tail(K));
}

String TxXMLNode::CaseAsStr(TxXMLNodeHitType Hit) {
  const size_t K = Slot(Hit);
  return FormatText(u"CaseHead - (C=%d L=%d) CaseTail(C=%d L=%d)",
                    {_CaseCHead[K], _CaseLHead[K], _CaseCTail[K], _CaseLTail[K]});
}

String TxXMLNode::IDAsStr(TxXMLNodeHitType Hit) {
  const size_t K = Slot(Hit);
  return FormatText(u"IDHead - (C=%d L=%d) (C=%d L=%d)", {_IDCHead[K], _IDLHead[K], _IDCTail[K], _IDLTail[K]});
}

TPoint TxXMLNode::getCaseHead(TxXMLNodeHitType Hit) { return {_CaseCHead[Slot(Hit)], _CaseLHead[Slot(Hit)]}; }
TPoint TxXMLNode::getCaseTail(TxXMLNodeHitType Hit) { return {_CaseCTail[Slot(Hit)], _CaseLTail[Slot(Hit)]}; }
TPoint TxXMLNode::getCaseIntHead(TxXMLNodeHitType Hit) { return {_CaseIntCHead[Slot(Hit)], _CaseIntLHead[Slot(Hit)]}; }
TPoint TxXMLNode::getCaseIntTail(TxXMLNodeHitType Hit) { return {_CaseIntCTail[Slot(Hit)], _CaseIntLTail[Slot(Hit)]}; }
TPoint TxXMLNode::getIDHead(TxXMLNodeHitType Hit) { return {_IDCHead[Slot(Hit)], _IDLHead[Slot(Hit)]}; }
TPoint TxXMLNode::getIDTail(TxXMLNodeHitType Hit) { return {_IDCTail[Slot(Hit)], _IDLTail[Slot(Hit)]}; }

// The index of the Case entries that hold the whole node's head (or tail)
// by type: CDATA, comments, instructions, references and the
// declaration-like instructions use index 0, an element runs from its start
// tag's head to its end tag's tail, text uses index 3; -1 for the rest.
int TxXMLNode::SpanSlot(bool Tail) const {
  switch (_Type_) {
    case xmlTypeCDATA:
    case xmlTypeCOMMENT:
    case xmlTypePI:
    case xmlTypeREF_ENTITY:
    case xmlTypeXML_DECLARATION:
    case xmlTypeXML_MODEL:
    case xmlTypeXML_STYLESHEET:
      return 0;
    case xmlTypeELEMENT:
      // The tail comes from the end tag alone, so an element without one reports -1 for its tail.
      return Tail ? 2 : 1;
    case xmlTypeTEXT:
      return 3;
    default:
      if (!IsTypeCode(_Type_)) ShouldNeverHappen();
      return -1;
  }
}

Integer TxXMLNode::getCHead() {
  const int K = SpanSlot(false);
  return K < 0 ? -1 : _CaseCHead[K];
}
Integer TxXMLNode::getLHead() {
  const int K = SpanSlot(false);
  return K < 0 ? -1 : _CaseLHead[K];
}
Integer TxXMLNode::getCTail() {
  const int K = SpanSlot(true);
  return K < 0 ? -1 : _CaseCTail[K];
}
Integer TxXMLNode::getLTail() {
  const int K = SpanSlot(true);
  return K < 0 ? -1 : _CaseLTail[K];
}

// Defines the get and set pair of every listed entry. The constructor expands the same list, so an
// entry added to it gets its accessors and its start value together.
#define Y_XMLNODE_ENTRY(Name)                                                       \
  Integer TxXMLNode::get##Name(TxXMLNodeHitType Hit) { return _##Name[Slot(Hit)]; } \
  void TxXMLNode::set##Name(TxXMLNodeHitType Hit, Integer Value) { _##Name[Slot(Hit)] = Value; }
Y_XMLNODE_ENTRIES(Y_XMLNODE_ENTRY)
#undef Y_XMLNODE_ENTRY

bool TxXMLNode::IsCaseBorder(Integer C, Integer L) {
  const TPoint64 P{C, L};
  // Absent parts lie at (-1, -1) and so match no real caret position.
  return SamePoint(P, Head(1)) || SamePoint(P, Tail(1)) || SamePoint(P, Head(2)) || SamePoint(P, Tail(2));
}

bool TxXMLNode::IsIDBorder(Integer C, Integer L) {
  const TPoint64 P{C, L};
  return SamePoint(P, IDHead(1)) || SamePoint(P, IDTail(1)) || SamePoint(P, IDHead(2)) || SamePoint(P, IDTail(2));
}

// A text node indents itself when it starts at column 1; any other node is
// indented by the text before it when that starts at column 1. The text's
// start is its own span (index 3), or the open-tag head (index 1) where a
// builder recorded it there.
String TxXMLNode::getIndent() {
  auto StartsAtColumnOne = [](TxXMLNode* N) {
    return N && N->_Type_ == xmlTypeTEXT && (N->_CaseCHead[1] == 1 || N->_CaseCHead[3] == 1);
  };
  TxXMLNode* Source = nullptr;
  // A node whose own head is at column 1 has no indent, so the text before it is not consulted. A
  // text of two blanks from column 1, followed by an element at column 3, gives the element those
  // two blanks.
  if (StartsAtColumnOne(this)) Source = this;
  else if (getCHead() != 1 && StartsAtColumnOne(AsNode(_PrevSiblingPtr))) Source = AsNode(_PrevSiblingPtr);
  if (!Source) return String();
  const String Value = Source->getValue();
  // Counting stops at the first character that is neither tab nor blank, a line break included.
  size_t N = 0;
  while (N < Value.size() && (Value[N] == u'\t' || Value[N] == u' ')) ++N;
  return Value.substr(0, N);
}

String TxXMLNode::ToStr() {
  String R = getTypeAsStr();
  while (!R.empty() && R.back() == u' ') R.pop_back();
  // Positions are printed as line:column, the reverse of the order in CaseAsStr; an absent end tag
  // prints as -1 values.
  if (_Type_ == xmlTypeELEMENT)
    R +=
        u" " + FormatText(u"<%d:%d %d:%d></%d:%d %d:%d>", {_CaseLHead[1], _CaseCHead[1], _CaseLTail[1], _CaseCTail[1],
                                                           _CaseLHead[2], _CaseCHead[2], _CaseLTail[2], _CaseCTail[2]});
  return R;
}

// The attribute list.

void TxXMLAttributes::InsertAtBegin() { _Attributes.insert(_Attributes.begin(), New<TxXMLNode>()); }
void TxXMLAttributes::InsertAtEnd() { _Attributes.push_back(New<TxXMLNode>()); }

void TxXMLAttributes::RemoveAtBegin() {
  yAssert(!_Attributes.empty(), XMLNodeUnit, AssertRemoveAtBeginNotEmpty);
  _Attributes.erase(_Attributes.begin());
}

void TxXMLAttributes::RemoveAtEnd() {
  yAssert(!_Attributes.empty(), XMLNodeUnit, AssertRemoveAtEndNotEmpty);
  _Attributes.pop_back();
}

void TxXMLAttributes::Clear() { _Attributes.clear(); }

// Where is written only on success. With duplicate names the first attribute wins, and the
// comparison covers the whole name with its prefix.
bool TxXMLAttributes::Find(StringView Name, Integer& Where) {
  for (size_t I = 0; I < _Attributes.size(); ++I)
    if (_Attributes[I]->_Name == Name) {
      Where = static_cast<Integer>(I + 1);
      return true;
    }
  return false;
}

Ref<IxXMLNode> TxXMLAttributes::getOwner() { return Ref<IxXMLNode>(static_cast<IxXMLNode*>(_OwnerPtr)); }

Ref<IxXMLNode> TxXMLAttributes::getAttributes(Integer Index) {
  yAssert(Index >= 1 && Index <= getCount(), XMLNodeUnit, AssertAttributeIndex);
  return _Attributes[static_cast<size_t>(Index - 1)];
}

Ref<IxXMLNode> TxXMLAttributes::getAttributes(StringView Name) {
  Integer Where;
  // Where has no start value and is read only after Find has set it.
  return Find(Name, Where) ? getAttributes(Where) : nullptr;
}

Integer TxXMLAttributes::getCount() { return static_cast<Integer>(_Attributes.size()); }
Ref<IxXMLNode> TxXMLAttributes::getFirst() {
  return _Attributes.empty() ? nullptr : Ref<IxXMLNode>(_Attributes.front());
}
Ref<IxXMLNode> TxXMLAttributes::getLast() { return _Attributes.empty() ? nullptr : Ref<IxXMLNode>(_Attributes.back()); }

String TxXMLAttributes::getText() {
  String R;
  for (const Ref<TxXMLNode>& A : _Attributes) {
    const String Value = A->getValueQ();
    // Depends on the quoted value: an empty value with quoting code 2 gives name="", while with
    // code 0 it gives the name alone.
    R += Value.empty() ? FormatText(u" %s", {A->getNameQ()}) : FormatText(u" %s=%s", {A->getNameQ(), Value});
  }
  return R;
}

// The element list.

TxXMLElements::~TxXMLElements() { Unlink(); }

// Elements can outlive the list when others hold references to them, so their links must not go on
// pointing at former neighbours or the former owner.
void TxXMLElements::Unlink() noexcept {
  for (const Ref<IxXMLNode>& E : _Elements) {
    E->setParent(nullptr);
    E->setPrevSibling(nullptr);
    E->setNextSibling(nullptr);
  }
}

// The list itself lives on, so sibling links stay valid and are kept. An element that has
// meanwhile been given another parent keeps that parent.
void TxXMLElements::ForgetOwner() noexcept {
  IxXMLNode* Owner = _OwnerPtr;
  for (const Ref<IxXMLNode>& E : _Elements)
    if (E->getParent().get() == Owner) E->setParent(nullptr);
  _OwnerPtr = nullptr;
}

// All other insertions end up here. Element is not taken out of a list that already holds it, and
// its links are overwritten, so remove it there first.
void TxXMLElements::InsertBefore(Integer Index, const Ref<IxXMLNode>& Element) {
  yAssert(Index >= 1 && Index <= getCount() + 1, XMLNodeUnit, AssertInsertBeforeIndex);
  yAssert(static_cast<bool>(Element), XMLNodeUnit, AssertInsertBeforeElement);
  const size_t At = static_cast<size_t>(Index - 1);
  _Elements.insert(_Elements.begin() + static_cast<ptrdiff_t>(At), Element);
  Element->setParent(_OwnerPtr);
  // Neighbours are looked up after the insertion, when positions have shifted. Inserting at Index
  // 2 of three elements gives At = 1, so Prev is the first element and Next the former second one,
  // now at offset 2.
  IxXMLNode* Prev = At > 0 ? _Elements[At - 1].get() : nullptr;
  IxXMLNode* Next = At + 1 < _Elements.size() ? _Elements[At + 1].get() : nullptr;
  Element->setPrevSibling(Prev);
  if (Prev) Prev->setNextSibling(Element.get());
  Element->setNextSibling(Next);
  if (Next) Next->setPrevSibling(Element.get());
}

void TxXMLElements::InsertAfter(Integer Index, const Ref<IxXMLNode>& Element) {
  yAssert(Index >= 0 && Index <= getCount(), XMLNodeUnit, AssertInsertAfterIndex);
  InsertBefore(Index + 1, Element);
}

void TxXMLElements::InsertAtBegin(const Ref<IxXMLNode>& Element) { InsertBefore(1, Element); }
void TxXMLElements::InsertAtEnd(const Ref<IxXMLNode>& Element) { InsertBefore(getCount() + 1, Element); }

void TxXMLElements::Remove(const Ref<IxXMLNode>& Element) {
  for (size_t I = 0; I < _Elements.size(); ++I)
    if (_Elements[I] == Element) return Remove(static_cast<Integer>(I + 1));
  RaiseAssertion(XMLNodeUnit, AssertRemoveFound);
}

void TxXMLElements::Remove(Integer Index) {
  yAssert(Index >= 1 && Index <= getCount(), XMLNodeUnit, AssertRemoveIndex);
  const size_t At = static_cast<size_t>(Index - 1);
  // This reference keeps the element alive until its links are cleared and the list has dropped
  // it.
  const Ref<IxXMLNode> E = _Elements[At];
  // Neighbours come from the element's own links, not from the vector, so these links have to
  // agree with the list order. Removing B from A, B, C joins A and C directly.
  const Ref<IxXMLNode> Prev = E->getPrevSibling(), Next = E->getNextSibling();
  if (Prev) Prev->setNextSibling(Next.get());
  if (Next) Next->setPrevSibling(Prev.get());
  E->setParent(nullptr);
  E->setPrevSibling(nullptr);
  E->setNextSibling(nullptr);
  _Elements.erase(_Elements.begin() + static_cast<ptrdiff_t>(At));
}

void TxXMLElements::RemoveAtBegin() { Remove(Integer(1)); }
// On an empty list this passes 0, and RemoveAtBegin passes 1; both fail the range check in Remove.
void TxXMLElements::RemoveAtEnd() { Remove(getCount()); }

void TxXMLElements::Replace(const Ref<IxXMLNode>& ElementOLD, const Ref<IxXMLNode>& ElementNEW) {
  for (size_t I = 0; I < _Elements.size(); ++I)
    if (_Elements[I] == ElementOLD) {
      const Integer Index = static_cast<Integer>(I + 1);
      Remove(Index);
      // The same Index stays valid even for the last element: replacing the third of three leaves
      // two, and InsertBefore accepts 3 as getCount + 1.
      InsertBefore(Index, ElementNEW);
      return;
    }
  RaiseAssertion(XMLNodeUnit, AssertReplaceFound);
}

void TxXMLElements::Clear() {
  // Must come before the clearing, which drops the references through which the elements are
  // reached.
  Unlink();
  _Elements.clear();
}

// Nil once the owner has been destroyed, because ForgetOwner clears the pointer.
Ref<IxXMLNode> TxXMLElements::getOwner() { return Ref<IxXMLNode>(static_cast<IxXMLNode*>(_OwnerPtr)); }

Ref<IxXMLNode> TxXMLElements::getElements(Integer Index) {
  yAssert(Index >= 1 && Index <= getCount(), XMLNodeUnit, AssertElementIndex);
  return _Elements[static_cast<size_t>(Index - 1)];
}

Integer TxXMLElements::getCount() { return static_cast<Integer>(_Elements.size()); }
Ref<IxXMLNode> TxXMLElements::getFirst() { return _Elements.empty() ? nullptr : _Elements.front(); }
Ref<IxXMLNode> TxXMLElements::getLast() { return _Elements.empty() ? nullptr : _Elements.back(); }

String XMLNodeNameToClarkName(const Ref<IyXMLPrefixMappings>& XMLPrefixMappings, const Ref<IxXMLNode>& XMLNode) {
  const String Prefix = XMLNode->getPrefix();
  const String Local = XMLNode->getLocalName();
  // The braces are written even when the prefix has no mapping, so an unmapped "p:a" becomes "{}a"
  // and stays distinct from a plain "a"; MakeClarkName would drop them.
  if (!Prefix.empty()) return u"{" + XMLPrefixMappings->getNamespaceURIByPrefix(Prefix) + u"}" + Local;
  // The default namespace applies to elements only. With it bound to "urn:x", an element "a"
  // becomes "{urn:x}a", while a node of any other type named "a" stays "a".
  if (XMLNode->getType_() == xmlTypeELEMENT)
    return MakeClarkName(XMLPrefixMappings->getNamespaceURIByPrefix(u""), Local);
  return Local;
}
