/*
 * Reads the start tag at the editor's caret into sorted attribute rows and writes changes back as
 * text replacements. Refresh parses the editor's lines and looks up the element's type;
 * getAttributes then builds the rows on first use and caches them until the next Refresh. The edit
 * methods take their coordinates from the spans of the parsed nodes, hand the range to
 * ReplaceRange and finish with Refresh, since a text change can make those spans stale. An
 * exception from the grammar costs declared rows only; the element and its written attributes
 * remain.
 */
#include "XMLViews/XMLElementWithAttributes_y.h"

#include <algorithm>

#include "Editor/Editor_xT.h"
#include "Editor/EditorCMD_xT.h"
#include "Markup/MarkupDocument_xI.h"
#include "System/StringCompare_y.h"
#include "XML/Filetype_y.h"
#include "XML/XMLCharacterSet_y.h"
#include "XML/XMLFootprint_y.h"
#include "XML/XMLParser_xT.h"
#include "XMLFront/XMLUAEditor_y.h"
#include "XMLSyntax/XMLSyntaxOfElement_y.h"

namespace {

using EWACmd = TxEditorCommand;

// Asks the grammar anew on every call and keeps no list. A null declaration, a type without an
// enumeration or a std::exception from the grammar gives count 0 and empty strings, so a caller
// can loop over it without a check of its own.
class CyXMLAttributeValueEnumeration final : public CyObject, public virtual IyXMLAttributeValueEnumeration {
 public:
  explicit CyXMLAttributeValueEnumeration(const Ref<IyAttribute>& Attribute) : _Attribute(Attribute) {}
  Integer getCount() override {
    try {
      const Ref<IySimpleTypeEnumerated> E = Enumerated();
      return E ? std::max<Integer>(0, E->getCount()) : 0;
    } catch (const std::exception&) {
      return 0;
    }
  }
  String getValues(Integer Index) override {
    try {
      const Ref<IySimpleTypeEnumerated> E = Enumerated();
      if (!E || Index < 0 || Index >= E->getCount()) return String();
      return E->getEnumerations(Index);
    } catch (const std::exception&) {
      return String();
    }
  }

 private:
  Ref<IySimpleTypeEnumerated> Enumerated() {
    if (!_Attribute) return nullptr;
    return Query<IySimpleTypeEnumerated>(_Attribute->getType_());
  }
  Ref<IyAttribute> _Attribute;
};

class CyXMLElementAttribute final : public CyObject, public virtual IyXMLElementAttribute {
 public:
  CyXMLElementAttribute(StringView Name, StringView DefaultValue, StringView Value, TyXMLAttributeSources Source,
                        TyAttributeUse Use, const Ref<IyAttribute>& Attribute, const Ref<IxXMLNode>& XMLNode)
      : _Name(Name),
        _DefaultValue(DefaultValue),
        _Value(Value),
        _Source(Source),
        _Use(Use),
        _Attribute(Attribute),
        _XMLNode(XMLNode) {}
  String getName() override { return _Name; }
  String getDefaultValue() override { return _DefaultValue; }
  String getValue() override { return _Value; }
  Ref<IyXMLAttributeValueEnumeration> getValueEnumeration() override {
    return New<CyXMLAttributeValueEnumeration>(_Attribute);
  }
  TyXMLAttributeSources getSource() override { return _Source; }
  TyAttributeUse getUse() override { return _Use; }
  Ref<IyAttribute> getAttribute() override { return _Attribute; }
  Ref<IxXMLNode> getXMLNode() override { return _XMLNode; }

 private:
  String _Name, _DefaultValue, _Value;
  TyXMLAttributeSources _Source;
  TyAttributeUse _Use;
  Ref<IyAttribute> _Attribute;
  Ref<IxXMLNode> _XMLNode;
};

// The rows, kept ordered by name with case ignored; a name present (case
// ignored) is not inserted again.
class CyXMLElementAttributes final : public CyObject, public virtual IyXMLElementAttributes {
 public:
  bool Find(StringView Name, Ref<IyXMLElementAttribute>& Attribute) override {
    const Integer I = IndexOf(Name);
    Attribute = I >= 0 ? _Rows[static_cast<size_t>(I)] : nullptr;
    return I >= 0;
  }
  // Exact match by linear scan: Locate ignores case, so it would return a row ID for the name id.
  Integer IndexOf(StringView Name) override {
    for (size_t I = 0; I < _Rows.size(); ++I)
      if (_Rows[I]->getName() == Name) return static_cast<Integer>(I);
    return -1;
  }
  Integer getCount() override { return static_cast<Integer>(_Rows.size()); }
  Ref<IyXMLElementAttribute> getAttributes(Integer Index) override {
    if (Index < 0 || Index >= getCount()) return nullptr;
    return _Rows[static_cast<size_t>(Index)];
  }
  // The place of a row named Name with case ignored, or where it would go.
  bool Locate(StringView Name, size_t& Where) {
    // Binary search, valid only while _Rows is sorted by this same comparison; Insert is the one
    // place that adds rows and keeps it so. With rows a and c, the name B gives Where 1 and false.
    auto It = std::lower_bound(_Rows.begin(), _Rows.end(), Name, [](const Ref<IyXMLElementAttribute>& A, StringView N) {
      return CyStringCompare::CompareIgnoreCase(A->getName(), N) < 0;
    });
    Where = static_cast<size_t>(It - _Rows.begin());
    return It != _Rows.end() && CyStringCompare::CompareIgnoreCase((*It)->getName(), Name) == 0;
  }
  void Insert(const Ref<IyXMLElementAttribute>& Row) {
    size_t Where;
    if (!Locate(Row->getName(), Where)) _Rows.insert(_Rows.begin() + static_cast<std::ptrdiff_t>(Where), Row);
  }
  // Removes the row and hands it over so that getAttributes can insert a merged one; without the
  // removal Insert would drop the merged row as a duplicate.
  Ref<IyXMLElementAttribute> Take(StringView Name) {
    size_t Where;
    if (!Locate(Name, Where)) return nullptr;
    Ref<IyXMLElementAttribute> R = _Rows[Where];
    _Rows.erase(_Rows.begin() + static_cast<std::ptrdiff_t>(Where));
    return R;
  }

 private:
  std::vector<Ref<IyXMLElementAttribute>> _Rows;
};

bool IsNamespaceDeclaration(StringView Name) { return Name == u"xmlns" || Name.starts_with(u"xmlns:"); }

// A coordinate of -1 in either part marks a position that is not available; the edits give up on
// it before touching the editor.
bool Known(const TPoint& P) { return P.X != -1 && P.Y != -1; }

// The length of a well-formed reference starting at Value[I] ("&"), 0 when
// none starts there.
size_t ReferenceLength(StringView Value, size_t I) {
  size_t J = I + 1;
  if (J < Value.size() && Value[J] == u'#') {
    ++J;
    const bool Hex = J < Value.size() && Value[J] == u'x';
    if (Hex) ++J;
    const size_t Digits = J;
    auto Digit = [Hex](Char Ch) {
      return (Ch >= u'0' && Ch <= u'9') || (Hex && ((Ch >= u'a' && Ch <= u'f') || (Ch >= u'A' && Ch <= u'F')));
    };
    while (J < Value.size() && Digit(Value[J])) ++J;
    if (J == Digits) return 0;
  } else {
    // A colon is a legal name character in XML but is refused here, so the ampersand of &a:b; gets
    // escaped.
    if (J >= Value.size() || !CyXML105th::IsNameStartChar(Value[J]) || Value[J] == u':') return 0;
    while (J < Value.size() && CyXML105th::IsNameChar(Value[J]) && Value[J] != u':') ++J;
  }
  // The length counts both the ampersand and the semicolon: &lt; gives 4 and &#x41; gives 6.
  return J < Value.size() && Value[J] == u';' ? J + 1 - I : 0;
}

}  // namespace

String EscapeXMLAttributeValue(StringView Value, Char Quote) {
  String R;
  R.reserve(Value.size());
  for (size_t I = 0; I < Value.size(); ++I) {
    const Char Ch = Value[I];
    if (Ch == u'&') {
      const size_t N = ReferenceLength(Value, I);
      if (N > 0) {
        R.append(Value.substr(I, N));
        I += N - 1;
      } else {
        R += u"&amp;";
      }
    } else if (Ch == u'<') {
      R += u"&lt;";
    } else if (Ch == Quote) {
      R += Quote == u'\'' ? u"&apos;" : u"&quot;";
    } else {
      R += Ch;
    }
  }
  return R;
}

CyXMLElementWithAttributes::CyXMLElementWithAttributes(TxEditor* Editor) : _Editor(Editor) { Refresh(); }

void CyXMLElementWithAttributes::Refresh() {
  // Everything is dropped before the first early return, so no state of a former element survives
  // when there is no XML element at the caret.
  _Attributes = nullptr;
  _Root = nullptr;
  _Element = nullptr;
  _ComplexType = nullptr;
  if (!_Editor || _Editor->getFiletypeID() != idXML) return;
  const Ref<IyXMLUAFront> Front = New<CyXMLUAEditorFront>(New<TxXMLParser>(), _Editor->getTextItems(),
                                                          _Editor->getCharOffset(), _Editor->getLine());
  // _Root is kept as a member because the root holds the ancestor chain that _Element is part of.
  Front->GetAxisAncestorsWithCurrent(false, hiDetailed, tiDetailed, _Root, _Element);
  if (!_Root || !_Element) return;
  if (_Element->getType_() != xmlTypeELEMENT) {
    _Element = nullptr;
    return;
  }
  const Ref<IxXMLAttributes> Written = _Element->getAttributes();
  for (Integer I = 1; I <= Written->getCount(); ++I) {
    const String Name = Written->getAttributes(I)->getName();
    if (Name.find(u'"') != String::npos || Name.find(u'\'') != String::npos) {
      // _Element stays set, so getPosition can still answer, but the written list is emptied and
      // the type lookup below is skipped: neither kind of row appears.
      Written->Clear();
      return;
    }
  }
  try {
    const Ref<IyFiletype> Filetype = _Editor->getMarkupDocument()->getFiletype();
    Ref<IxXMLSyntax> Syntax;
    Ref<IXMLDOMNode> Declaration, TypeNode;
    String Error;
    if (Filetype && TryFindXMLSyntaxOfElement(Front, Filetype, _Element, false, Syntax, Declaration, TypeNode, Error) &&
        Syntax && Declaration && TypeNode) {
      const Ref<IyXMLFootprint> Footprint = Filetype->getAsXML();
      _ComplexType = Query<IyComplexType>(
          CreateXMLSyntaxType(TypeNode, Footprint ? Footprint->getXMLPrefixMappings() : nullptr, Syntax));
    }
  } catch (const std::exception&) {
    _ComplexType = nullptr;
  }
}

Ref<IyXMLElementAttributes> CyXMLElementWithAttributes::getAttributes() {
  if (_Attributes) return _Attributes;
  const Ref<CyXMLElementAttributes> Rows = New<CyXMLElementAttributes>();
  _Attributes = Rows;
  if (!_Element) return _Attributes;
  const Ref<IxXMLAttributes> Written = _Element->getAttributes();
  for (Integer I = 1; I <= Written->getCount(); ++I) {
    const Ref<IxXMLNode> Node = Written->getAttributes(I);
    const String Name = Node->getName();
    if (IsNamespaceDeclaration(Name)) continue;
    Rows->Insert(New<CyXMLElementAttribute>(Name, u"", Node->getValue(), XMLAttributeSourceBit(srcXML), useOptional,
                                            nullptr, Node));
  }
  if (!_ComplexType) return _Attributes;
  try {
    const Ref<IyAttributes> Declared = _ComplexType->getAttributes();
    for (Integer I = 0; Declared && I < Declared->getCount(); ++I) {
      const Ref<IyAttribute> A = Declared->getAttributes(I);
      const String QName = A ? A->getQName() : String();
      if (QName.empty()) continue;
      String Value;
      Ref<IxXMLNode> Node;
      TyXMLAttributeSources Source = XMLAttributeSourceBit(srcSchema);
      // The match ignores case, and the new row takes the declared name. A written value 5 moves
      // over with its node and Source becomes 1 | 2 = 3; an unwritten attribute has an empty
      // value, no node and Source 1.
      if (const Ref<IyXMLElementAttribute> Old = Rows->Take(QName)) {
        Value = Old->getValue();
        Node = Old->getXMLNode();
        Source |= XMLAttributeSourceBit(srcXML);
      }
      Rows->Insert(New<CyXMLElementAttribute>(QName, A->getDefaultValue(), Value, Source, A->getUse(), A, Node));
    }
  } catch (const std::exception&) {
    // A grammar that cannot answer leaves the written rows.
  }
  return _Attributes;
}

Int64 CyXMLElementWithAttributes::getPosition() {
  if (!_Element) return -1;
  const TPoint P = _Element->getCaseHead(hitStructureOpenTag);
  if (!Known(P)) return -1;
  return (static_cast<Int64>(P.Y) << 32) | static_cast<uint32_t>(P.X);
}

// Needs a non-null _Editor; the callers guarantee it by checking _Element, which Refresh sets only
// with an editor.
void CyXMLElementWithAttributes::ReplaceRange(Integer C1, Integer L1, Integer C2, Integer L2, StringView Text,
                                              bool KeepSelection) {
  using BU = TxEditorBlockUpdate;
  const TxEditorBlockUpdates Updates =
      KeepSelection ? BlockUpdates({BU::BlockUpdateCanvas, BU::BlockUpdateText, BU::BlockUpdateUndoRedo})
                    : BlockUpdates({BU::BlockUpdateCanvas, BU::BlockUpdateUndoRedo});
  _Editor->BeginBlockUpdate(Updates, u"");
  Ref<IxMarkupSelection> Saved;
  try {
    if (KeepSelection) Saved = _Editor->SaveContainer();
    // Selecting the range first makes cmdText replace it; an empty range, as for a new attribute,
    // makes it a plain insertion.
    _Editor->Exec(NewEditorCMD(EWACmd::cmdMoveSelectionTo, {Int64(C1), Int64(L1), Int64(C2), Int64(L2)}));
    _Editor->Exec(NewEditorCMD(EWACmd::cmdText, {String(Text)}));
  } catch (...) {
    // The block must be closed on failure too, with the same Updates as at its start; the
    // selection goes back first, still inside the block.
    if (Saved) _Editor->RestoreContainerWithoutScroll(Saved);
    _Editor->EndBlockUpdate(Updates);
    throw;
  }
  if (Saved) _Editor->RestoreContainerWithoutScroll(Saved);
  _Editor->EndBlockUpdate(Updates);
}

void CyXMLElementWithAttributes::AppendAttribute(StringView Name, StringView Value) {
  if (!_Element) return;
  Ref<IyXMLElementAttribute> Row;
  // A row that exists only by declaration has no node and takes the insertion branch, like a name
  // with no row.
  const Ref<IxXMLNode> Node = getAttributes()->Find(Name, Row) ? Row->getXMLNode() : nullptr;
  if (Node) {
    const TPoint H = Node->getCaseIntHead(hitStructureCloseTag), T = Node->getCaseIntTail(hitStructureCloseTag);
    if (!Known(H) || !Known(T)) return;
    // 1 means the value is written in apostrophes; the escaping must match the quotes that stay in
    // the text.
    const Char Quote = Node->getQValue() == 1 ? u'\'' : u'"';
    ReplaceRange(H.X, H.Y, T.X, T.Y, EscapeXMLAttributeValue(Value, Quote), true);
  } else {
    const TPoint At = _Element->getCaseIntTail(hitStructureOpenTag);
    if (!Known(At)) return;
    const String Text = u" " + String(Name) + u"=\"" + EscapeXMLAttributeValue(Value, u'"') + u"\"";
    ReplaceRange(At.X, At.Y, At.X, At.Y, Text, true);
  }
  Refresh();
}

void CyXMLElementWithAttributes::ChangeElementValue(StringView Value) {
  if (!_Element) return;
  const TPoint Tail = _Element->getCaseTail(hitStructureOpenTag);
  if (!Known(Tail)) return;
  const TPoint EndHead = _Element->getCaseHead(hitStructureCloseTag);
  if (Known(EndHead)) {
    // Only the content between the two tags is replaced; Value goes in as given, without the
    // escaping attribute values get.
    ReplaceRange(Tail.X, Tail.Y, EndHead.X, EndHead.Y, Value, true);
  } else {
    // Without a known end tag, the characters that close the start tag, from its inner tail to its
    // tail, are replaced. For an empty-element tag b and Value x, the slash and bracket give way
    // to a bracket, x and the end tag of b.
    const TPoint Inner = _Element->getCaseIntTail(hitStructureOpenTag);
    if (!Known(Inner)) return;
    ReplaceRange(Inner.X, Inner.Y, Tail.X, Tail.Y, u">" + String(Value) + u"</" + _Element->getName() + u">", true);
  }
  Refresh();
}

void CyXMLElementWithAttributes::RemoveAttribute_NOT_READY(StringView Name) {
  Ref<IyXMLElementAttribute> Row;
  const Ref<IxXMLNode> Node = _Element && getAttributes()->Find(Name, Row) ? Row->getXMLNode() : nullptr;
  if (!Node) return;
  // The range runs from the head of the name to the tail of the quoted value, so the quotes go
  // too, while AppendAttribute replaces only what lies between them.
  const TPoint H = Node->getCaseHead(hitStructureOpenTag), T = Node->getCaseTail(hitStructureCloseTag);
  if (!Known(H) || !Known(T)) return;
  ReplaceRange(H.X, H.Y, T.X, T.Y, u"", false);
  Refresh();
}
