/*
 * Walks a syntax tree and writes a sample XML document to a text stream, steered by the generator
 * options. Write dispatches on the node kind and the particle writers call it again for their
 * children; the limits in WriteElement stop recursive grammars. The writers share the options,
 * which an element at the recursion limit narrows for its subtree, the depth table, and
 * UseStartPoint, a reference cleared once the place of the caret mark is settled. Repeated syntax
 * reads are cached by item identity. Values come from the datatype generators and are dropped when
 * XML cannot carry them.
 */
#include "XMLSyntax/XMLFileGenerator_y.h"

#include <algorithm>

#include "Collections/Fast/FastDictionary_y.h"
#include "System/Random_y.h"
#include "XMLSyntax/XMLDatatypes_y.h"
#include "XMLSyntax/XMLEscaper_y.h"
#include "XMLSyntax/XMLSyntaxExpert_y.h"
#include "XMLSyntax/XMLSyntaxItemDictionary_y.h"
#include "XMLSyntax/XMLValueGenerators_y.h"

// The lines named in this unit's assertion texts, fixed so that the
// texts users report stay the same when the file changes.
constexpr Integer XMLFileGeneratorAssertLine1 = 24;

namespace {

constexpr const Char* Unit = u"Source\\XMLSyntax\\XMLFileGenerator_y";
constexpr StringView CaretMark = u"|";
// The %s takes the element's qualified name. The size, nesting and recursion limits of
// WriteElement share this text, so the comment does not tell which of them was met.
constexpr StringView StopComment =
    u"<!-- Stop generation of %s here because the current settings will lead to infinite recursion -->";

// An option value outside its enumeration: a programming error.
[[noreturn]] void BadOption() { RaiseAssertion(Unit, XMLFileGeneratorAssertLine1); }

// Raised for a kind that has no branch in the walk: What fills the %s and Kind the %d. Nothing
// here takes back the text already written to the stream.
[[noreturn]] void BadItem(StringView What, Integer Kind) {
  RaiseXMLSyntaxInvalid(u"A sample cannot be generated for a %s of kind %d", {What, Kind});
}

// The key comes from the item's ID object, not from the item's own address. An object that
// forwards getID, as CyReadOnceDatatypeRef does, therefore has the key of the type it wraps.
NativeUInt KeyOf(const Ref<IyXMLSyntaxItem>& Item) {
  return static_cast<NativeUInt>(reinterpret_cast<std::uintptr_t>(Item->getID().Identity()));
}

// A range test, so it relies on the simple type kinds standing together in the enumeration. A new
// simple kind placed outside these two ends would be refused as a type.
bool IsSimpleTypeKind(TyNodeType Kind) { return Kind >= nodeSimpleTypeDatatypeRef && Kind <= nodeSimpleTypeUnknown; }

// Matches the default declaration and the prefixed ones: "xmlns" and "xmlns:a" count, "xmlnsa"
// does not.
bool IsNamespaceDeclaration(StringView Name) { return Name == u"xmlns" || Name.starts_with(u"xmlns:"); }

// Keeps the order of the type and any repeats, so avFirst and avLast mean the first and last value
// listed there.
std::vector<String> EnumerationValues(const Ref<IySimpleTypeEnumerated>& Enumerated) {
  std::vector<String> Values;
  for (Integer I = 0, N = Enumerated->getCount(); I < N; ++I) Values.push_back(Enumerated->getEnumerations(I));
  return Values;
}

// The values the members of a union give (MemberValue answers like the
// value operations), sorted and without repeats; Value keeps what the last
// member left in it.
template <class TyMemberValue>
std::vector<String> UnionValues(const Ref<IySimpleTypeUnion>& Union, String& Value, TyMemberValue MemberValue) {
  // Members giving "b", "a" and "b" end as the two values "a" and "b", so avFirst picks "a"
  // although the first member gave "b".
  const Ref<IyFastStringDictionary> Collected = New<CyFastStringDictionary>();
  // An unusable member value is dropped by itself, so the other members can still be chosen. Left
  // in, it could be picked and KeepXMLText would then discard the whole result.
  for (Integer I = 0, N = Union->getCount(); I < N; ++I)
    if (MemberValue(Union->getMembers(I), Value) && IsXMLText(Value)) Collected->Insert(Value);
  std::vector<String> Values;
  for (Integer I = 0, N = Collected->getCount(); I < N; ++I) Values.push_back(Collected->getValues(I));
  return Values;
}

// A value from a pattern or an enumeration may hold characters XML 1.0
// cannot carry; written, it would make the sample not well-formed, so it
// counts as no value.
bool KeepXMLText(bool HasValue, String& Value) {
  if (HasValue && IsXMLText(Value)) return true;
  // Clearing removes what a failed computation may have left, so a false result comes with an
  // empty Value.
  Value.clear();
  return false;
}

// The qualified name only decides whether there is a name to show; the text itself shows the
// UName.
String UnknownTypeText(const Ref<IySimpleType>& SimpleType) {
  return SimpleType->getQName().empty() ? String(u"DATATYPE IS UNKNOWN")
                                        : FormatText(u"DATATYPE %s IS UNKNOWN", {SimpleType->getUName()});
}

// Puts the options back when the element that changed them is finished.
class TyOptionsScope {
 public:
  // The copy is taken here, so the scope has to be constructed before an option is changed. With
  // Active false the destructor leaves the options as they are.
  TyOptionsScope(TyXMLFileGeneratorOptions& Options, bool Active)
      : _Options(Options), _Saved(Options), _Active(Active) {}
  ~TyOptionsScope() {
    if (_Active) _Options = _Saved;
  }
  // A copy would put the options back a second time, possibly over later changes.
  TyOptionsScope(const TyOptionsScope&) = delete;
  TyOptionsScope& operator=(const TyOptionsScope&) = delete;

 private:
  TyXMLFileGeneratorOptions& _Options;
  TyXMLFileGeneratorOptions _Saved;
  bool _Active;
};

// One more open occurrence of a declaration, and one more open element.
class TyDepthScope {
 public:
  // The declaration's count and the overall nesting rise together and are undone in reverse order.
  // The destructor also runs when a writer raises and the exception unwinds, so the counts stay
  // balanced.
  TyDepthScope(const Ref<IyXMLFileGeneratorRecursionDepths>& Depths, NativeUInt ID, Integer& Nesting)
      : _Depths(Depths), _ID(ID), _Nesting(Nesting) {
    _Depths->IncreaseDepth(_ID);
    ++_Nesting;
  }
  ~TyDepthScope() {
    --_Nesting;
    _Depths->DecreaseDepth(_ID);
  }
  TyDepthScope(const TyDepthScope&) = delete;
  TyDepthScope& operator=(const TyDepthScope&) = delete;

 private:
  // This and _Nesting refer to members of the generator, so the scope must not outlive it;
  // WriteElement keeps it on the stack.
  const Ref<IyXMLFileGeneratorRecursionDepths>& _Depths;
  NativeUInt _ID;
  Integer& _Nesting;
};

// A restricted type whose facets, patterns and datatype are read once: the
// value generators ask for them at every value, and the syntax does not
// change during a walk.
class CyReadOnceDatatypeRef final : public CyObject, public virtual IySimpleTypeDatatypeRef {
 public:
  // The positions in both lists are the indexes the getters below use. Adding a facet in the
  // middle shifts the ones after it, and their getters must follow.
  explicit CyReadOnceDatatypeRef(const Ref<IySimpleTypeDatatypeRef>& Type)
      : _Type(Type),
        _Texts{Type->getLength(),       Type->getMinLength(),      Type->getMaxLength(),
               Type->getMinExclusive(), Type->getMinInclusive(),   Type->getMaxExclusive(),
               Type->getMaxInclusive(), Type->getFractionDigits(), Type->getTotalDigits()},
        _Values{Type->getLengthValue(),       Type->getMinLengthValue(),    Type->getMaxLengthValue(),
                Type->getMinExclusiveValue(), Type->getMinInclusiveValue(), Type->getMaxExclusiveValue(),
                Type->getMaxInclusiveValue()},
        _Patterns(Type->getPatterns()) {}

  // Identity and naming are forwarded, so a value generator sees the wrapped type's own ID, parent
  // and names.
  Ref<IxObject> getID() override { return _Type->getID(); }
  TyNodeType getNodeType() override { return _Type->getNodeType(); }
  IyXMLSyntaxItem* getParent() override { return _Type->getParent(); }
  Ref<IxXMLSyntax> getXMLSyntax() override { return _Type->getXMLSyntax(); }
  String getLocalName() override { return _Type->getLocalName(); }
  String getNamespace() override { return _Type->getNamespace(); }
  String getQName() override { return _Type->getQName(); }
  String getUName() override { return _Type->getUName(); }
  bool getIsNameless() override { return _Type->getIsNameless(); }
  Ref<IySimpleType> getDatatype() override { return _Type->getDatatype(); }
  String getLength() override { return _Texts[0]; }
  String getMinLength() override { return _Texts[1]; }
  String getMaxLength() override { return _Texts[2]; }
  String getMinExclusive() override { return _Texts[3]; }
  String getMinInclusive() override { return _Texts[4]; }
  String getMaxExclusive() override { return _Texts[5]; }
  String getMaxInclusive() override { return _Texts[6]; }
  String getFractionDigits() override { return _Texts[7]; }
  String getTotalDigits() override { return _Texts[8]; }
  Integer getLengthValue() override { return _Values[0]; }
  Integer getMinLengthValue() override { return _Values[1]; }
  Integer getMaxLengthValue() override { return _Values[2]; }
  Integer getMinExclusiveValue() override { return _Values[3]; }
  Integer getMinInclusiveValue() override { return _Values[4]; }
  Integer getMaxExclusiveValue() override { return _Values[5]; }
  Integer getMaxInclusiveValue() override { return _Values[6]; }
  // Hands out the one pattern object read in the constructor, so callers share it.
  Ref<IyPatterns> getPatterns() override { return _Patterns; }

 private:
  Ref<IySimpleTypeDatatypeRef> _Type;
  String _Texts[9];
  // Seven numbers against nine texts: fraction digits and total digits are offered as text alone.
  Integer _Values[7];
  Ref<IyPatterns> _Patterns;
};

}  // namespace

// ---- Depth table ------------------------------------------------------------------

CyXMLFileGeneratorRecursionDepths::CyXMLFileGeneratorRecursionDepths() : _IDList(1024), _DepthList(1024) {}

// Binary search over the first _Count entries, which are kept in ascending order of ID; the slots
// behind them are spare. When ID is absent, Where is the position at which inserting it keeps the
// order, and callers pass it straight to Insert.
bool CyXMLFileGeneratorRecursionDepths::Find(NativeUInt ID, Integer& Where) {
  const auto End = _IDList.begin() + _Count;
  const auto It = std::lower_bound(_IDList.begin(), End, ID);
  Where = static_cast<Integer>(It - _IDList.begin());
  return It != End && *It == ID;
}

// Needs the Where that Find just gave for an absent ID; another position would break the order the
// binary search depends on. The two lists are parallel, so whatever moves in one moves in the
// other.
void CyXMLFileGeneratorRecursionDepths::Insert(Integer Where, NativeUInt ID, Integer Depth) {
  ++_Count;
  // One entry is added at a time, so a single doubling is enough: the 1025th entry takes the lists
  // from 1024 to 2048 slots. Doubling needs a size above zero, which the constructor provides.
  if (Integer(_IDList.size()) < _Count) _IDList.resize(_IDList.size() * 2);
  if (Integer(_DepthList.size()) < _Count) _DepthList.resize(_DepthList.size() * 2);
  // _Count already includes the new entry. Inserting at 1 into three entries makes it 4 and moves
  // slots 1 and 2 to 2 and 3. Source and target overlap, so the move runs from the back.
  std::move_backward(_IDList.begin() + Where, _IDList.begin() + _Count - 1, _IDList.begin() + _Count);
  std::move_backward(_DepthList.begin() + Where, _DepthList.begin() + _Count - 1, _DepthList.begin() + _Count);
  _IDList[Where] = ID;
  _DepthList[Where] = Depth;
}

// Find sets Where in both cases, so after the optional insert the same index holds the entry for
// ID.
void CyXMLFileGeneratorRecursionDepths::IncreaseDepth(NativeUInt ID) {
  Integer Where;
  if (!Find(ID, Where)) Insert(Where, ID, 0);
  ++_DepthList[Where];
}

// The entry stays in the table when its depth returns to 0, ready for the next occurrence. An ID
// not seen before would go to -1, so each decrease needs its increase first.
void CyXMLFileGeneratorRecursionDepths::DecreaseDepth(NativeUInt ID) {
  Integer Where;
  if (!Find(ID, Where)) Insert(Where, ID, 0);
  --_DepthList[Where];
}

// A plain lookup: an unknown ID counts as depth 0 and is not inserted.
Integer CyXMLFileGeneratorRecursionDepths::getDepth(NativeUInt ID) {
  Integer Where;
  return Find(ID, Where) ? _DepthList[Where] : 0;
}

// ---- Generator ---------------------------------------------------------------------

CyXMLFileGenerator::CyXMLFileGenerator(StringView Indent, const Ref<IyXMLPrefixMappings>& XMLPrefixMappings,
                                       const TyXMLFileGeneratorOptions& XMLFileGeneratorOptions,
                                       const Ref<IyTextOutputStream>& Stream, bool WriteComment)
    : _Indent(Indent),
      _RecursionDepths(New<CyXMLFileGeneratorRecursionDepths>()),
      _Stream(Stream),
      _WriteComment(WriteComment),
      _XMLFileGeneratorOptions(XMLFileGeneratorOptions),
      _XMLPrefixMappings(XMLPrefixMappings) {}

// Central dispatch of the walk. Item must not be null, since its kind is read at once.
// QueryOrRaise then raises if the object does not offer the interface its kind stands for.
void CyXMLFileGenerator::Write(const Ref<IyXMLSyntaxItem>& Item, bool IsRoot, StringView Offset,
                               const Ref<IyFastStringList>& IDs, bool& UseStartPoint) {
  const TyNodeType Kind = Item->getNodeType();
  switch (Kind) {
    case nodeAttribute:
      return WriteAttribute(QueryOrRaise<IyAttribute>(Item), IsRoot, Offset, IDs, UseStartPoint);
    case nodeAttributes:
      return WriteAttributes(QueryOrRaise<IyAttributes>(Item), IsRoot, Offset, IDs, UseStartPoint);
    case nodeElement:
      return WriteElement(QueryOrRaise<IyElement>(Item), IsRoot, Offset, IDs, UseStartPoint);
    case nodeAny:
      return WriteAny(QueryOrRaise<IyAny>(Item), IsRoot, Offset, IDs, UseStartPoint);
    case nodeElementRef:
      return WriteElementRef(QueryOrRaise<IyElementRef>(Item), IsRoot, Offset, IDs, UseStartPoint);
    case nodeModelComplex:
      return WriteModelComplex(QueryOrRaise<IyModelComplex>(Item), Offset, IDs, UseStartPoint);
    case nodeChoice:
      return WriteChoice(QueryOrRaise<IyChoice>(Item), IsRoot, Offset, IDs, UseStartPoint);
    case nodeInterleave:
      return WriteInterleave(QueryOrRaise<IyInterleave>(Item), IsRoot, Offset, IDs, UseStartPoint);
    case nodeOptional:
      return WriteOptional(QueryOrRaise<IyOptionalParticle>(Item), IsRoot, Offset, IDs, UseStartPoint);
    case nodeRepetition:
      return WriteRepetition(QueryOrRaise<IyRepetition>(Item), IsRoot, Offset, IDs, UseStartPoint);
    case nodeSequence:
      return WriteSequence(QueryOrRaise<IySequence>(Item), IsRoot, Offset, IDs, UseStartPoint);
    // A new particle kind needs a case here besides its writer; without one the walk ends in this
    // exception.
    default:
      BadItem(u"particle", Kind);
  }
}

template <class TyRead>
std::pair<Integer, Integer> CyXMLFileGenerator::ReadOnce(const Ref<IyXMLSyntaxItem>& Item, TyRead Read) {
  // Read runs at the first visit of an item. The pair means minimum and maximum for a repetition,
  // but elements allowed and text allowed for a complex model. The two can share one table because
  // each item is read by the one writer for its kind.
  const auto [It, Added] = _ReadOnce.try_emplace(KeyOf(Item));
  if (Added) It->second = Read();
  return It->second;
}

// Writes the name unescaped, which relies on the IsName check in WriteElement.
void CyXMLFileGenerator::WriteTag(StringView Open, StringView Name, StringView Close) {
  _Stream->Write(Open);
  _Stream->Write(Name);
  _Stream->Write(Close);
}

void CyXMLFileGenerator::WriteStopComment(StringView Name, StringView Offset) {
  WriteComment(StopComment, {Name}, Offset);
}

// Gatekeeper for each element, direct or referenced. The checks run from the name through the
// output size to nesting and recursion, and the body is written with the depth counted and, at the
// recursion limit, with narrowed options. Refusing an element just returns, so the ancestors still
// write their end tags.
void CyXMLFileGenerator::WriteElement(const Ref<IyElement>& Element, bool IsRoot, StringView Offset,
                                      const Ref<IyFastStringList>& IDs, bool& UseStartPoint) {
  // A name that is no XML name (a damaged syntax) would break the markup.
  const String Name = Element->getQName();
  if (!CyXMLNames::IsName(Name)) return;
  const Int64 Count = _Stream->getCount();
  // The preview stops quietly, without a comment. The size is checked where an element starts, so
  // the output can run somewhat past the limit.
  if (_XMLFileGeneratorOptions.IsPreview && Count > PreviewSampleCharacters) return;
  // The walk's own bounds: a grammar whose recursion runs through several
  // declarations, or whose options ask for an output beyond all use.
  if (_SizeLimitMet) return;
  if (Count > _SizeLimit) {
    // Set before the comment so that later elements return at the test above: the stop comment for
    // size appears once, and WriteItemTimes leaves its loop.
    _SizeLimitMet = true;
    WriteStopComment(Name, Offset);
    return;
  }
  // Counts open elements of all declarations together, so it also ends a chain in which no single
  // declaration repeats often enough to meet its own limit.
  if (_Nesting >= MaxSampleNesting) return WriteStopComment(Name, Offset);
  const NativeUInt ID = KeyOf(Element);
  // The number of occurrences of this declaration already open around this one. With a maximum of
  // 2, the first two (depths 0 and 1) are written normally, the third (depth 2) with mandatory
  // content, and a fourth (depth 3) becomes a stop comment.
  const Integer Depth = _RecursionDepths->getDepth(ID);
  const Integer MaxDepth = _XMLFileGeneratorOptions.MaxRecursionDepth;
  if (Depth > MaxDepth) return WriteStopComment(Name, Offset);
  // Has to stand before the assignments below, because it saves the options as they are now.
  TyOptionsScope Options(_XMLFileGeneratorOptions, Depth == MaxDepth);
  if (Depth == MaxDepth) {
    // The narrowed options hold for the whole subtree, not just for the direct children, until the
    // scope puts them back.
    _XMLFileGeneratorOptions.AddOptionalElements = opNo;
    _XMLFileGeneratorOptions.AddOptionalRepetitions = orNo;
    WriteComment(
        u"<!-- Generate only mandatory grandchildren here for %s because max. recursion depth is reached (%d) -->",
        {Name, MaxDepth}, Offset);
  }
  // Opened after the depth was read, so an element does not count itself. It spans the body, where
  // the nested occurrences are met.
  TyDepthScope Scope(_RecursionDepths, ID, _Nesting);
  WriteElementBody(Element, Name, IsRoot, Offset, IDs, UseStartPoint);
}

// Writes one element in one of four shapes: a simple value on one line, attributes with a simple
// value, indented child elements, or no content. Type and model kinds are checked before the start
// tag is written, so an unsuitable one raises without leaving a half-written tag of this element.
void CyXMLFileGenerator::WriteElementBody(const Ref<IyElement>& Element, StringView Name, bool IsRoot,
                                          StringView Offset, const Ref<IyFastStringList>& IDs, bool& UseStartPoint) {
  const Ref<IyType> Type = Element->getType_();
  // A null type is given the kind nodeTypes, so the kind checks can run without touching the
  // pointer. The model below is treated alike.
  const TyNodeType TypeKind = Type ? Type->getNodeType() : nodeTypes;
  // Without a value, because values are switched off or none could be made, nothing is written and
  // the start and end tags meet.
  auto WriteValue = [&](const Ref<IySimpleType>& SimpleType) {
    String Value;
    if (_XMLFileGeneratorOptions.AddElementValues != avNone && GenerateSimpleTypeValue(Element, SimpleType, IDs, Value))
      _Stream->Write(CyXMLEscaper::EscapeText(Value));
  };
  if (IsSimpleTypeKind(TypeKind)) {
    _Stream->Write(Offset);
    WriteTag(u"<", Name, u">");
    WriteValue(QueryOrRaise<IySimpleType>(Type));
    WriteTag(u"</", Name, u">");
    _Stream->WriteLine();
    return;
  }
  if (TypeKind != nodeComplexType) BadItem(u"type", TypeKind);
  const Ref<IyComplexType> Complex = QueryOrRaise<IyComplexType>(Type);
  const Ref<IyModel> Model = Complex->getModel();
  const TyNodeType ModelKind = Model ? Model->getNodeType() : nodeTypes;
  if (ModelKind != nodeModelComplex && ModelKind != nodeModelSimple) BadItem(u"model", ModelKind);
  _Stream->Write(Offset);
  WriteTag(u"<", Name, u"");
  // The start tag is still open here, so attributes land inside it; each branch below closes it in
  // its own way. IsRoot is passed on because namespace declarations depend on it.
  Write(Complex->getAttributes(), IsRoot, Offset, IDs, UseStartPoint);
  if (ModelKind == nodeModelSimple) {
    _Stream->Write(u">");
    WriteValue(QueryOrRaise<IyModelSimple>(Model)->getSimpleType());
  } else {
    const Ref<IyModelComplex> ModelComplex = QueryOrRaise<IyModelComplex>(Model);
    const auto [ElementsAllowed, TextAllowed] = ReadOnce(ModelComplex, [&] {
      return std::pair<Integer, Integer>(ModelComplex->getIsElementsAllowed(), ModelComplex->getIsTextAllowed());
    });
    if (ElementsAllowed) {
      _Stream->Write(u">");
      _Stream->WriteLine();
      // The stream count serves as the test for empty content: comments count as content too, and
      // it needs no result from the writers.
      const Int64 Before = _Stream->getCount();
      const String Inner = String(Offset) + _Indent;
      Write(ModelComplex, false, Inner, IDs, UseStartPoint);
      // The flag may have been used up by an attribute or a nested element. If it is still set,
      // this element settles it: the mark goes on a line of its own when the content is empty, and
      // otherwise it is dropped.
      if (UseStartPoint) {
        UseStartPoint = false;
        if (_Stream->getCount() == Before) {
          _Stream->Write(Inner);
          _Stream->Write(CaretMark);
          _Stream->WriteLine();
        }
      }
      _Stream->Write(Offset);
    } else if (!TextAllowed) {
      // Neither elements nor text may stand here, so the empty-element form is used and the end
      // tag below is skipped.
      _Stream->Write(u"/>");
      _Stream->WriteLine();
      return;
    } else {
      // Text is allowed but no simple type describes it, so the element is written with a start
      // and an end tag and nothing between.
      _Stream->Write(u">");
    }
  }
  WriteTag(u"</", Name, u">");
  _Stream->WriteLine();
}

// Leaves the attribute out entirely for a bad name, an unwanted optional one or a use not handled
// here. In the other cases the attribute is written, if need be with an empty value, so a
// mandatory one stays present.
void CyXMLFileGenerator::WriteAttribute(const Ref<IyAttribute>& Attribute, bool IsRoot, StringView,
                                        const Ref<IyFastStringList>& IDs, bool& UseStartPoint) {
  const String Name = Attribute->getQName();
  if (!CyXMLNames::IsName(Name)) return;
  String Value;
  switch (const TyAttributeUse Use = Attribute->getUse()) {
    case useFixed:
      // A fixed namespace declaration is written on the root alone; descendants inherit it from
      // there.
      if (IsNamespaceDeclaration(Name) && !IsRoot) return;
      Value = Attribute->getFixedValue();
      // A fixed value that XML cannot carry is left out, as any value.
      if (!IsXMLText(Value)) Value.clear();
      break;
    case useMandatory:
    case useOptional: {
      if (Use == useOptional && !_XMLFileGeneratorOptions.AddOptionalAttributes) return;
      const Ref<IyType> Type = Attribute->getType_();
      const TyNodeType TypeKind = Type ? Type->getNodeType() : nodeTypes;
      if (!IsSimpleTypeKind(TypeKind)) BadItem(u"attribute type", TypeKind);
      // The option is tested first, so with avNone no generator is asked.
      const bool HasValue = _XMLFileGeneratorOptions.AddAttributeValues != avNone &&
                            GenerateSimpleTypeValue(Attribute, QueryOrRaise<IySimpleType>(Type), IDs, Value);
      if (!HasValue) {
        Value.clear();
        // The first attribute without a value takes the caret mark and clears the flag, so no
        // later attribute or element places another. A value that was generated but is empty does
        // not count as missing.
        if (UseStartPoint) {
          UseStartPoint = false;
          Value = CaretMark;
        }
      }
      break;
    }
    default:
      return;
  }
  _Stream->Write(u" ");
  _Stream->Write(Name);
  _Stream->Write(u"=\"");
  // The value stands between quotation marks, so the attribute form of the escaper is needed; the
  // text form would let a quotation mark end the value early.
  _Stream->Write(CyXMLEscaper::EscapeAttributeValue(Value));
  _Stream->Write(u"\"");
}

void CyXMLFileGenerator::WriteAttributes(const Ref<IyAttributes>& Attributes, bool IsRoot, StringView Offset,
                                         const Ref<IyFastStringList>& IDs, bool& UseStartPoint) {
  for (Integer I = 0, N = Attributes->getCount(); I < N; ++I)
    Write(Attributes->getAttributes(I), IsRoot, Offset, IDs, UseStartPoint);
}

void CyXMLFileGenerator::WriteSequence(const Ref<IySequence>& Sequence, bool IsRoot, StringView Offset,
                                       const Ref<IyFastStringList>& IDs, bool& UseStartPoint) {
  for (Integer I = 0, N = Sequence->getCount(); I < N; ++I)
    Write(Sequence->getItems(I), IsRoot, Offset, IDs, UseStartPoint);
}

// An interleave allows its items in any order; the sample uses the order in which they are stored.
void CyXMLFileGenerator::WriteInterleave(const Ref<IyInterleave>& Interleave, bool IsRoot, StringView Offset,
                                         const Ref<IyFastStringList>& IDs, bool& UseStartPoint) {
  for (Integer I = 0, N = Interleave->getCount(); I < N; ++I)
    Write(Interleave->getItems(I), IsRoot, Offset, IDs, UseStartPoint);
}

void CyXMLFileGenerator::WriteElementRef(const Ref<IyElementRef>& ElementRef, bool IsRoot, StringView Offset,
                                         const Ref<IyFastStringList>& IDs, bool& UseStartPoint) {
  // The entry is made before the lookup and keeps a null target if no declaration has the name.
  // Such a reference is searched for once and writes nothing from then on.
  const auto [Target, NewReference] = _ReferenceTargets.try_emplace(KeyOf(ElementRef));
  if (NewReference) {
    const Ref<IxXMLSyntax> Syntax = ElementRef->getXMLSyntax();
    // The global declarations by name, read once: the first of a name wins,
    // as in the reference's own lookup.
    if (_GlobalElements.empty() && Syntax)
      if (const Ref<IXMLDOMNode> Elements = Syntax->getGlobalElements())
        for (Ref<IXMLDOMNode> Child = Elements->Get_firstChild(); Child; Child = Child->Get_nextSibling())
          if (Child->Get_nodeName() == u"element")
            _GlobalElements.try_emplace(XMLSyntaxNodeName(Child), Child, nullptr);
    if (const auto Found = _GlobalElements.find(ElementRef->getUName()); Found != _GlobalElements.end()) {
      auto& [Node, Element] = Found->second;
      // The element item is built at the first reference to the name and shared by later ones. It
      // thereby keeps one key in the depth table, which lets recursion through different
      // references to the same declaration be counted together.
      if (!Element)
        Element = QueryOrRaise<IyElement>(CreateXMLSyntaxItem(Node, _XMLPrefixMappings, Syntax, ElementRef.get()));
      Target->second = Element;
    }
  }
  // Element is a copy held during the call, since nested references may add entries to
  // _ReferenceTargets. Going through WriteElement applies all limits to referenced elements too.
  if (const Ref<IyElement> Element = Target->second) WriteElement(Element, IsRoot, Offset, IDs, UseStartPoint);
}

// A complex model without a pattern writes nothing. The content is below an element, so IsRoot is
// false from here on.
void CyXMLFileGenerator::WriteModelComplex(const Ref<IyModelComplex>& ModelComplex, StringView Offset,
                                           const Ref<IyFastStringList>& IDs, bool& UseStartPoint) {
  if (const Ref<IyXMLSyntaxItem> Pattern = ModelComplex->getPattern())
    Write(Pattern, false, Offset, IDs, UseStartPoint);
}

// A wildcard has no element to generate, so a comment describes it. The URIs go in as arguments,
// which lets WriteComment break up any double hyphen in them.
void CyXMLFileGenerator::WriteAny(const Ref<IyAny>& Any, bool, StringView Offset, const Ref<IyFastStringList>&, bool&) {
  if (_XMLFileGeneratorOptions.AddAny)
    WriteComment(u"<!-- any(exclude=\"%s\" include=\"%s\") -->", {Any->getExcludeURI(), Any->getIncludeURI()}, Offset);
}

void CyXMLFileGenerator::WriteChoice(const Ref<IyChoice>& Choice, bool IsRoot, StringView Offset,
                                     const Ref<IyFastStringList>& IDs, bool& UseStartPoint) {
  const Integer Count = Choice->getCount();
  // Keeps the index 0 and Count - 1 below valid; an empty choice writes nothing in every mode.
  if (Count == 0) return;
  switch (_XMLFileGeneratorOptions.AddElementInChoice) {
    case ecFirst:
      return Write(Choice->getItems(0), IsRoot, Offset, IDs, UseStartPoint);
    case ecLast:
      return Write(Choice->getItems(Count - 1), IsRoot, Offset, IDs, UseStartPoint);
    case ecRandom:
      // The random number is used directly as an index, so it has to lie from 0 to Count - 1.
      return Write(Choice->getItems(Random(Count)), IsRoot, Offset, IDs, UseStartPoint);
    // Writes all alternatives one after the other, with a comment before each one but the first,
    // since a choice permits one of them.
    case ecAll_INVALID:
      Write(Choice->getItems(0), IsRoot, Offset, IDs, UseStartPoint);
      for (Integer I = 1; I < Count; ++I) {
        WriteComment(u"<!-- Invalid XML was generated as requested by the user -->", Offset);
        Write(Choice->getItems(I), IsRoot, Offset, IDs, UseStartPoint);
      }
      return;
    case ecForced_INVALID: {
      Ref<IyXMLSyntaxItem> Forced;
      TyXMLSyntaxItemForceType ForceType;
      Ref<IyXMLSyntaxItemForces> Forces;
      // Fills in the outcome for the switch: Forced is used when one alternative is forced, Forces
      // when several are.
      Choice->IsForced(Forced, ForceType, Forces);
      switch (ForceType) {
        case ftForced:
          return Write(Forced, IsRoot, Offset, IDs, UseStartPoint);
        case ftUnforced:
          // Nothing was chosen. That is fine if the choice may be empty; otherwise the comment
          // tells the reader that content is lacking.
          if (!XMLSyntaxItemIsNullable(Choice))
            WriteComment(u"<!-- The content of %s is incomplete. -->", {XMLSyntaxChoiceText(Choice)}, Offset);
          return;
        // Each forced alternative is written behind its own comment, numbered from 1: with two of
        // them the comments end in (1/2) and (2/2).
        case ftAmbiguous: {
          const Integer N = Forces->getCount();
          for (Integer I = 0; I < N; ++I) {
            WriteComment(u"<!-- The user selected too many grandchildren for %s (%d/%d). -->",
                         {XMLSyntaxChoiceText(Choice), I + 1, N}, Offset);
            Write(Forces->getIDs(I), IsRoot, Offset, IDs, UseStartPoint);
          }
          return;
        }
      }
      BadOption();
    }
    case ecNone:
      return;
  }
  BadOption();
}

void CyXMLFileGenerator::WriteOptional(const Ref<IyOptionalParticle>& Optional, bool IsRoot, StringView Offset,
                                       const Ref<IyFastStringList>& IDs, bool& UseStartPoint) {
  switch (_XMLFileGeneratorOptions.AddOptionalElements) {
    case opYes:
      return Write(Optional->getItem(), IsRoot, Offset, IDs, UseStartPoint);
    case opNo:
      return;
    // Here the user's selection decides instead of a general rule. An optional particle is either
    // forced or unforced; another answer ends in the assertion.
    case opForced_INVALID: {
      TyXMLSyntaxItemForceType ForceType;
      Optional->IsForced(ForceType);
      if (ForceType == ftForced) return Write(Optional->getItem(), IsRoot, Offset, IDs, UseStartPoint);
      if (ForceType == ftUnforced) return;
      BadOption();
    }
  }
  BadOption();
}

// Writes the item as often as wished, within the bounds of the repetition; a Max of -1 means there
// is no upper bound. With Min 2 and Max 5, a wish of 1 gives 2, a wish of 3 gives 3 and a wish of
// 9 gives 5.
void CyXMLFileGenerator::WriteItemTimes(const Ref<IyRepetition>& Repetition, Integer Min, Integer Max, Integer Wish,
                                        bool IsRoot, StringView Offset, const Ref<IyFastStringList>& IDs,
                                        bool& UseStartPoint) {
  Integer Times = std::max(Wish, Min);
  // Max is applied last, so it wins if the bounds contradict each other: Min 4 and Max 3 give 3.
  if (Max != -1) Times = std::min(Times, Max);
  if (Times <= 0) return;
  const Ref<IyXMLSyntaxItem> Item = Repetition->getItem();
  // A count beyond all use ends with the size limit, not with the loop.
  for (Integer I = 0; I < Times && !_SizeLimitMet; ++I) Write(Item, IsRoot, Offset, IDs, UseStartPoint);
}

void CyXMLFileGenerator::WriteRepetition(const Ref<IyRepetition>& Repetition, bool IsRoot, StringView Offset,
                                         const Ref<IyFastStringList>& IDs, bool& UseStartPoint) {
  const auto [Min, Max] = ReadOnce(Repetition, [&] { return std::pair(Repetition->getMin(), Repetition->getMax()); });
  const Integer Preferred = _XMLFileGeneratorOptions.PreferredNumberOfRepeatingElements;
  // A repetition from 0 to 1 is an optional particle in another form, so it follows
  // AddOptionalElements and not the repetition option. Each case returns or raises, so the code
  // below does not see these bounds.
  if (Min == 0 && Max == 1) {
    switch (_XMLFileGeneratorOptions.AddOptionalElements) {
      case opYes:
        WriteComment(u"<!-- REPETITION IS ACTUALLY SAME AS OPTIONAL -->", Offset);
        return Write(Repetition->getItem(), IsRoot, Offset, IDs, UseStartPoint);
      case opNo:
        return;
      case opForced_INVALID: {
        TyXMLSyntaxItemForceType ForceType;
        Repetition->IsForced(ForceType);
        if (ForceType == ftForced) {
          WriteComment(u"<!-- Repetition(= Optional) is Forced -->", Offset);
          return Write(Repetition->getItem(), IsRoot, Offset, IDs, UseStartPoint);
        }
        if (ForceType == ftUnforced) return WriteComment(u"<!-- Repetition(= Optional) is Unforced -->", Offset);
        BadOption();
      }
    }
    BadOption();
  }
  switch (_XMLFileGeneratorOptions.AddOptionalRepetitions) {
    case orYes:
      return WriteItemTimes(Repetition, Min, Max, Preferred, IsRoot, Offset, IDs, UseStartPoint);
    // Drops just the repetitions that may be absent. One with a minimum of 1 is written as under
    // orYes, with the preferred number.
    case orNo:
      if (Min == 0) return;
      return WriteItemTimes(Repetition, Min, Max, Preferred, IsRoot, Offset, IDs, UseStartPoint);
    case orForced_INVALID: {
      TyXMLSyntaxItemForceType ForceType;
      Repetition->IsForced(ForceType);
      switch (ForceType) {
        // The wish of 1 is raised to Min where more are required: Min 0 gives one item, Min 3
        // gives three.
        case ftForced:
          return WriteItemTimes(Repetition, Min, Max, 1, IsRoot, Offset, IDs, UseStartPoint);
        // Wishing for Min gives the fewest items allowed, which is none for a minimum of 0.
        case ftUnforced:
          return WriteItemTimes(Repetition, Min, Max, Min, IsRoot, Offset, IDs, UseStartPoint);
        case ftAmbiguous:
          return WriteComment(u"<!-- Repetition is Ambiguous -->", Offset);
      }
      BadOption();
    }
  }
  BadOption();
}

// Writes the text as it stands, so it is meant for constant comments; text with names or URIs goes
// through the overload with arguments.
void CyXMLFileGenerator::WriteComment(StringView Comment, StringView Offset) {
  if (!_WriteComment) return;
  _Stream->Write(Offset);
  _Stream->WriteLine(Comment);
}

void CyXMLFileGenerator::WriteComment(StringView FormatStr, TyFormatArgs Args, StringView Offset) {
  if (!_WriteComment) return;
  _Stream->Write(Offset);
  // A name or URI holding "--" would end the comment early.
  String Text = FormatText(FormatStr, Args);
  // Skips the four characters that open the comment and the three that close it, so their own
  // hyphens stay. Seven is the length of both together; a shorter text has no closing part to
  // spare.
  const size_t Open = 4, Close = Text.size() >= 7 ? Text.size() - 3 : Text.size();
  // Turns the second hyphen into a space and searches on from the same place, so longer runs are
  // broken up too: "a--b" becomes "a- b" and "a---b" becomes "a- -b".
  for (size_t P = Text.find(u"--", Open); P != String::npos && P < Close; P = Text.find(u"--", P)) Text[P + 1] = u' ';
  // If an argument brought in characters XML cannot carry, the format text is written with its
  // placeholders unfilled, and the document stays well-formed.
  if (!IsXMLText(Text)) Text = FormatStr;
  _Stream->WriteLine(Text);
}

// ---- Values -------------------------------------------------------------------------

bool CyXMLFileGenerator::ChooseValue(TyNodeType NodeType, const std::vector<String>& Values, String& SimpleTypeValue) {
  // Attributes and elements have separate value options; any other node kind gets avNone and so no
  // value. On false the output string is left untouched.
  const TyAddValueOption Option = NodeType == nodeAttribute ? _XMLFileGeneratorOptions.AddAttributeValues
                                  : NodeType == nodeElement ? _XMLFileGeneratorOptions.AddElementValues
                                                            : avNone;
  const Integer Count = static_cast<Integer>(Values.size());
  if (Count == 0) return false;
  switch (Option) {
    case avFirst:
      SimpleTypeValue = Values.front();
      return true;
    case avLast:
      SimpleTypeValue = Values.back();
      return true;
    case avRandom:
      SimpleTypeValue = Values[static_cast<size_t>(Random(Count))];
      return true;
    case avNone:
      return false;
    // Shows all values at once: "a" and "b" become "|a|b|".
    case avTEST_ONLY:
      SimpleTypeValue.clear();
      for (const String& V : Values) SimpleTypeValue += u"|" + V;
      SimpleTypeValue += u"|";
      return true;
  }
  BadOption();
}

String CyXMLFileGenerator::DatatypeRefValue(const Ref<IySimpleTypeDatatypeRef>& Ref_, StringView LocalName,
                                            const Ref<IyFastStringList>& IDs) {
  // The wrapper and the name of the base datatype are kept under the type's key, so the facets are
  // read once however many values are generated from it.
  auto [It, Added] = _DatatypeRefs.try_emplace(KeyOf(Ref_));
  if (Added) {
    const Ref<IySimpleType> Datatype = Ref_->getDatatype();
    It->second.first = New<CyReadOnceDatatypeRef>(Ref_);
    It->second.second = Datatype ? Datatype->getLocalName() : String();
  }
  // The base datatype selects the generator, and the wrapper supplies the restrictions it has to
  // respect.
  return GetXMLValueGenerator(It->second.second)->GenerateValue(LocalName, It->second.first, IDs);
}

// Computes a raw value by the kind of the type, calling itself for list and union members. The
// result is not yet checked for XML characters; GenerateSimpleTypeValue does that for the
// outermost call.
bool CyXMLFileGenerator::ComputeSimpleTypeValue(TyNodeType NodeType, StringView LocalName,
                                                const Ref<IySimpleType>& SimpleType, const Ref<IyFastStringList>& IDs,
                                                String& SimpleTypeValue) {
  // Built-in datatypes are recognised by their namespace before the kind is looked at, and give
  // their default value without any facets.
  if (SimpleType->getNamespace() == XMLSchemaDatatypesNamespaceURI) {
    SimpleTypeValue = GetXMLValueGenerator(SimpleType->getLocalName())->GetDefaultValue(LocalName, IDs);
    return true;
  }
  switch (SimpleType->getNodeType()) {
    case nodeSimpleTypeDatatypeRef:
      SimpleTypeValue = DatatypeRefValue(QueryOrRaise<IySimpleTypeDatatypeRef>(SimpleType), LocalName, IDs);
      return true;
    case nodeSimpleTypeEnumerated:
      ChooseValue(NodeType, EnumerationValues(QueryOrRaise<IySimpleTypeEnumerated>(SimpleType)), SimpleTypeValue);
      return true;
    case nodeSimpleTypeList:
      // A list is represented by a single item, which is a list of length one.
      ComputeSimpleTypeValue(NodeType, LocalName, QueryOrRaise<IySimpleTypeList>(SimpleType)->getMember(), IDs,
                             SimpleTypeValue);
      return true;
    case nodeSimpleTypeUnion: {
      // Each member yields one value by the same option, and ChooseValue then picks among these.
      // With avLast, an enumeration of "a" and "b" contributes "b" to the union.
      const auto Member = [&](const Ref<IySimpleType>& M, String& V) {
        return ComputeSimpleTypeValue(NodeType, LocalName, M, IDs, V);
      };
      ChooseValue(NodeType, UnionValues(QueryOrRaise<IySimpleTypeUnion>(SimpleType), SimpleTypeValue, Member),
                  SimpleTypeValue);
      return true;
    }
    case nodeSimpleTypeUnknown:
      SimpleTypeValue = UnknownTypeText(SimpleType);
      return true;
    default:
      SimpleTypeValue.clear();
      return false;
  }
}

// Takes the node kind, which selects the value option, and the local name, which is handed to the
// generators, from the attribute or element. False means there is no usable value, and
// SimpleTypeValue is then empty.
bool CyXMLFileGenerator::GenerateSimpleTypeValue(const Ref<IyNodeWithType>& NodeWithType,
                                                 const Ref<IySimpleType>& SimpleType, const Ref<IyFastStringList>& IDs,
                                                 String& SimpleTypeValue) {
  return KeepXMLText(ComputeSimpleTypeValue(NodeWithType->getNodeType(), NodeWithType->getLocalName(), SimpleType, IDs,
                                            SimpleTypeValue),
                     SimpleTypeValue);
}

// A variant for callers without a node: it passes a fixed name to the generators and asks the type
// for one interface after another instead of switching on its kind. There is no branch for lists,
// so a type offering none of these interfaces ends with no value.
bool CyXMLFileGenerator::ComputeSimpleTypeValue_TVX66_(TyNodeType NodeType, const Ref<IySimpleType>& SimpleType,
                                                       const Ref<IyFastStringList>& IDs, String& SimpleTypeValue) {
  if (SimpleType->getNamespace() == XMLSchemaDatatypesNamespaceURI) {
    SimpleTypeValue = GetXMLValueGenerator(SimpleType->getLocalName())->GetDefaultValue(u"WHAT", IDs);
    return true;
  }
  // Each attempt has its own try block, so an exception in one kind leads on to the next query and
  // does not reach the caller. The built-in datatypes above are outside this protection.
  try {
    if (const Ref<IySimpleTypeDatatypeRef> Ref_ = Query<IySimpleTypeDatatypeRef>(SimpleType)) {
      SimpleTypeValue = DatatypeRefValue(Ref_, u"WHAT", IDs);
      return true;
    }
  } catch (const Exception&) {
    // No value from the datatype: the next kind is tried.
  }
  try {
    if (const Ref<IySimpleTypeEnumerated> Enumerated = Query<IySimpleTypeEnumerated>(SimpleType)) {
      ChooseValue(NodeType, EnumerationValues(Enumerated), SimpleTypeValue);
      return true;
    }
  } catch (const Exception&) {
    // No value from the enumeration: the next kind is tried.
  }
  try {
    if (const Ref<IySimpleTypeUnion> Union = Query<IySimpleTypeUnion>(SimpleType)) {
      // Members go through this same variant, so they get the fixed name and the same tolerance
      // for exceptions.
      const auto Member = [&](const Ref<IySimpleType>& M, String& V) {
        return ComputeSimpleTypeValue_TVX66_(NodeType, M, IDs, V);
      };
      ChooseValue(NodeType, UnionValues(Union, SimpleTypeValue, Member), SimpleTypeValue);
      return true;
    }
  } catch (const Exception&) {
    // No value from the union: the next kind is tried.
  }
  try {
    if (Query<IySimpleTypeUnknown>(SimpleType)) {
      SimpleTypeValue = UnknownTypeText(SimpleType);
      return true;
    }
  } catch (const Exception&) {
    // No text for the unknown type: no value.
  }
  // An attempt that raised may have left part of a value behind, so it is cleared before reporting
  // that there is none.
  SimpleTypeValue.clear();
  return false;
}

// Applies the same XML character check as GenerateSimpleTypeValue, so both variants give either a
// value that can be written or false with an empty string.
bool CyXMLFileGenerator::GenerateSimpleTypeValue_TVX66_(TyNodeType NodeType, const Ref<IySimpleType>& SimpleType,
                                                        const Ref<IyFastStringList>& IDs, String& SimpleTypeValue) {
  return KeepXMLText(ComputeSimpleTypeValue_TVX66_(NodeType, SimpleType, IDs, SimpleTypeValue), SimpleTypeValue);
}
