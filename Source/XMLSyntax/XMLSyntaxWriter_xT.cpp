#include "XMLSyntax/XMLSyntaxWriter_xT.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>

#include "IO/AtomicOutputStream18_y.h"
#include "IO/PosixFiles_y.h"
#include "IO/Projects_y.h"
#include "IO/URL_y.h"
#include "System/Exceptions_y.h"
#include "System/GUID_y.h"
#include "System/ObjectCrusher_y.h"
#include "System/Utf_y.h"
#include "XMLSyntax/XMLDatatypes_y.h"

// The lines named in this unit's assertion texts, fixed so that the
// texts users report stay the same when the file changes.
constexpr Integer XMLSyntaxWriterAssertLine1 = 475;
constexpr Integer XMLSyntaxWriterAssertLine2 = 160;

namespace {

struct TyBuiltInType {
  StringView LocalName, Base, MinInclusive, MaxInclusive, Pattern, Annotation;
};

constexpr std::array<TyBuiltInType, XYZDatatypeCount> BuiltInTypes = {{
    {u"anySimpleType", u"", u"", u"", u"", u"Built-in Simple type definition of Ur-Type."},
    {u"anyType", u"", u"", u"", u"", u"Built-in Complex type definition of Ur-Type."},
    {u"anyURI", u"anySimpleType", u"", u"", u"",
     u"A Uniform Resource Identifier Reference (URI). Can be absolute or relative, and may have an optional fragment "
     u"identifier."},
    {u"base64Binary", u"anySimpleType", u"", u"", u"", u"Base64-encoded arbitrary binary data."},
    {u"boolean", u"", u"", u"", u"", u"Binary-valued logic legal literals {true, false, 1, 0}."},
    {u"byte", u"short", u"-128", u"127", u"",
     u"127 to -128. Sign is omitted, \uFFFD+\uFFFD assumed. Example: -1, 0, 126, +100."},
    {u"date", u"anySimpleType", u"", u"", u"",
     u"Calendar date. Format CCYY-MM-DD. Example: May the 31st, 1999 > 1999-05-31."},
    {u"dateTime", u"anySimpleType", u"", u"", u"",
     u"Specific instant of time. ISO 8601 extended format CCYY-MM-DDThh:mm:ss. Example: to indicate 1:20 pm on May the "
     u"31st, 1999 for Eastern Standard Time which is 5 hours behind Coordinated Universal Time (UTC) > "
     u"1999-05-31T13:20:00-05:00."},
    {u"decimal", u"anySimpleType", u"", u"", u"",
     u"Arbitrary precision decimal numbers. Sign omitted, \uFFFD+\uFFFD is assumed. Leading and trailing zeroes are "
     u"optional. If the fractional part is zero, the period and following zero(es) can be omitted."},
    {u"double", u"anySimpleType", u"", u"", u"",
     u"Double-precision 64-bit floating point type-legal literals {0, -0, INF, -INF and NaN}. Example: -1E4, 12.78e-2, "
     u"12, INF."},
    {u"duration", u"anySimpleType", u"", u"", u"",
     u"A duration of time. ISO 8601 extended format PnYn MnDTnH nMn S. Example: to indicate duration of 1 year, 2 "
     u"months, 3 days, 10 hours, and 30 minutes > P1Y2M3DT10H30M. One could also indicate a duration of minus 120 days "
     u"as -P120D."},
    {u"ENTITY", u"NCName", u"", u"", u"", u"ENTITY attribute type."},
    {u"ENTITIES", u"NCName", u"", u"", u"", u"ENTITIES attribute type."},
    {u"float", u"anySimpleType", u"", u"", u"",
     u"32-bit floating point type-legal literals {0, -0, INF, -INF and NaN}. Example: -1E4, 1267.43233E12, 12.78e-2, "
     u"12, INF."},
    {u"gDay", u"anySimpleType", u"", u"", u"", u"Gregorian day. Example: a day such as the 5th of the month is --05."},
    {u"gMonth", u"anySimpleType", u"", u"", u"", u"Gregorian month. Example: May is --05--."},
    {u"gMonthDay", u"anySimpleType", u"", u"", u"", u"Gregorian specific day in a month. Example: Feb 5 is --02-05."},
    {u"gYear", u"anySimpleType", u"", u"", u"", u"Gregorian calendar year. Example: year 1999 is 1999."},
    {u"gYearMonth", u"anySimpleType", u"", u"", u"",
     u"Specific gregorian month and year. Example: May 1999 is 1999-05."},
    {u"hexBinary", u"anySimpleType", u"", u"", u"",
     u"Arbitrary hex-encoded binary data. Example: \uFFFD0FB7\uFFFD is a hex encoding for 16-bit int 4023 (binary "
     u"111110110111)."},
    {u"ID", u"NCName", u"", u"", u"", u"ID attribute type."},
    {u"IDREF", u"NCName", u"", u"", u"", u"IDREF attribute type."},
    {u"IDREFS", u"NCName", u"", u"", u"", u"IDREFS attribute type."},
    {u"int", u"long", u"-2147483648", u"2147483647", u"",
     u"2147483647 to -2147483648. Sign omitted, \uFFFD+\uFFFD is assumed. Example: -1, 0, 126789675, +100000."},
    {u"integer", u"decimal", u"", u"", u"",
     u"Integer or whole numbers. Sign omitted, \uFFFD+\uFFFD is assumed. Example: -1, 0, 12678967543233, +100000."},
    {u"language", u"token", u"", u"", u"[a-zA-Z]{1,8}(-[a-zA-Z0-9]{1,8})*",
     u"Natural language identifiers [RFC 1766]."},
    {u"long", u"integer", u"-9223372036854775808", u"9223372036854775807", u"",
     u"9223372036854775807 to -9223372036854775808. Sign omitted, \uFFFD+\uFFFD assumed. Example: -1, 0, "
     u"12678967543233, +100000."},
    {u"Name", u"token", u"", u"", u"", u"XML Name."},
    {u"NCName", u"Name", u"", u"", u"", u"XML \uFFFDnon-colonized\uFFFD Name."},
    {u"negativeInteger", u"nonPositiveInteger", u"", u"-1", u"",
     u"Infinite set {...,-2,-1}. Example: -1, -12678967543233, -100000."},
    {u"NMTOKEN", u"token", u"", u"", u"", u"NMTOKEN attribute type."},
    {u"NMTOKENS", u"token", u"", u"", u"", u"NMTOKENS attribute type."},
    {u"nonNegativeInteger", u"integer", u"0", u"", u"",
     u"Infinite set {0, 1, 2,...}. Sign omitted, \uFFFD+\uFFFD assumed. Example: 1, 0, 12678967543233, +100000."},
    {u"nonPositiveInteger", u"integer", u"", u"0", u"",
     u"Infinite set {...,-2,-1,0}. Example: -1, 0, - 126733, -100000."},
    {u"normalizedString", u"string", u"", u"", u"", u"White space normalized string."},
    {u"NOTATION", u"anySimpleType", u"", u"", u"", u"NOTATION attribute type."},
    {u"positiveInteger", u"nonNegativeInteger", u"1", u"", u"",
     u"Infinite set {1, 2,...}. Sign omitted, \uFFFD+\uFFFD assumed. Example: 1, 12678967543233, +100000."},
    {u"QName", u"anySimpleType", u"", u"", u"", u"XML qualified name."},
    {u"short", u"int", u"-32768", u"32767", u"",
     u"32767 to -32768. Sign omitted, \uFFFD+\uFFFD assumed. Example: -1, 0, 12678, +10000."},
    {u"string", u"anySimpleType", u"", u"", u"", u"XML character string."},
    {u"time", u"anySimpleType", u"", u"", u"",
     u"An instant of time that recurs every day. Example: 1:20 pm for Eastern Standard Time which is 5 hours behind "
     u"Coordinated Universal Time (UTC) > 13:20:00-05:00."},
    {u"token", u"normalizedString", u"", u"", u"", u"Tokenized string."},
    {u"unsignedByte", u"unsignedShort", u"", u"255", u"", u"0 to 255. Example: 0, 126, 100."},
    {u"unsignedInt", u"unsignedLong", u"", u"4294967295", u"", u"0 to 4294967295 Example: 0, 1267896754, 100000."},
    {u"unsignedLong", u"nonNegativeInteger", u"", u"18446744073709551615", u"",
     u"0 to 18446744073709551615. Example: 0, 12678967543233, 100000."},
    {u"unsignedShort", u"unsignedInt", u"", u"65535", u"", u"0 to 65535. Example: 0, 12678, 10000."},
}};

constexpr std::array<StringView, 5> Compositors = {u"choice", u"interleave", u"optional", u"repetition", u"sequence"};

bool IsWhitespace(Char C) { return C == u'\t' || C == u'\n' || C == u'\r' || C == u' '; }

// Single-spaced words, no whitespace at either end.
String CollapseWhitespace(StringView Text) {
  String Out;
  bool Pending = false;
  for (const Char C : Text) {
    if (IsWhitespace(C)) {
      Pending = !Out.empty();
      continue;
    }
    if (Pending) Out += u' ';
    Pending = false;
    Out += C;
  }
  return Out;
}

String ReduceURL(StringView URL) {
  if (URL.empty()) return {};
  try {
    return CyURL(URL).getParts(TyURLParts{urlProtocol, urlHostName, urlPortNr, urlFolders, urlFileName, urlFileExt});
  } catch (const Exception&) {
    // A system identifier that is no URL (a bare relative name) stays.
    return String(URL);
  }
}

std::vector<Ref<CyXMLSyntaxElement>> Select(const Ref<CyXMLSyntaxElement>& Root, StringView Name) {
  std::vector<Ref<CyXMLSyntaxElement>> Out;
  Root->Descendants(Out, Name);
  return Out;
}

// The elements of a few names in one walk, each name's in document order.
// The lists do not hold the elements: a pass that takes one out of the
// tree keeps it alive until the lists are done with.
class TyBuckets {
 public:
  template <size_t N>
  TyBuckets(const Ref<CyXMLSyntaxElement>& Root, const std::array<StringView, N>& Names)
      : _Names(Names.begin(), Names.end()), _Lists(N) {
    // The names of the vocabulary are shared, so most are told apart by
    // address.
    for (const StringView Name : Names) _Shared.push_back(CyXMLSyntaxElement::VocabularyName(Name));
    Root->Walk([this](CyXMLSyntaxElement* E) { Visit(E); });
  }
  std::vector<CyXMLSyntaxElement*>& operator[](StringView Name) {
    for (size_t I = 0; I < _Names.size(); ++I)
      if (_Names[I] == Name) return _Lists[I];
    RaiseAssertion(u"XMLSyntaxWriter_xT", XMLSyntaxWriterAssertLine2);
  }

 private:
  void Visit(CyXMLSyntaxElement* E) {
    const String* Name = &E->Name();
    const bool Shared = E->HasVocabularyName();
    for (size_t I = 0; I < _Names.size(); ++I)
      if (Shared ? _Shared[I] == Name : _Names[I] == *Name) {
        _Lists[I].push_back(E);
        break;
      }
  }
  std::vector<StringView> _Names;
  std::vector<const String*> _Shared;
  std::vector<std::vector<CyXMLSyntaxElement*>> _Lists;
};

// What a pass took out of the tree (tens of thousands of elements for a
// large Relax NG grammar) is freed on a thread of its own: nothing reads
// it any more, and the build goes on meanwhile.
void ReleaseTakenOut(std::vector<Ref<CyXMLSyntaxElement>>& Elements) noexcept {
  if (Elements.empty()) return;
  auto* Held = new (std::nothrow) std::vector<Ref<CyXMLSyntaxElement>>(std::move(Elements));
  if (Held) ReleaseAside([Held] { delete Held; });
  Elements.clear();
}

std::string ToBytes(StringView Text) { return CharToUTF8Lenient(Text); }

String DecimalText(Integer Value) {
  String Out;
  for (const char C : std::to_string(Value)) Out += static_cast<Char>(C);
  return Out;
}

// A cache file is rebuilt at will: when the final rename fails, the atomic
// stream keeps its temporary file (so a document's bytes are not lost), and
// here it is removed, so a failed save leaves nothing behind.
// A syntax file may hold what a grammar read from a server or another
// folder holds (entity texts, annotations): it is the user's alone (0600).
// The commit keeps the mode of the file it replaces, so a file restricted
// before it stays restricted; a new one is restricted at once after it.
void WriteAtomically(const Ref<IyLocalURL>& LocalURL, const std::function<void(IyOutputStream&)>& WriteBytes) {
  const Ref<IyAtomicOutputStream18> Stream = CyAtomicOutputStream18::Create(LocalURL);
  WriteBytes(*Stream);
  auto* Atomic = dynamic_cast<CyAtomicOutputStream18*>(Stream.get());
  const std::string Target = Atomic ? CharToUTF8Lenient(Atomic->Path()) : std::string();
  if (!Target.empty()) (void)PosixFiles::RestrictToOwner(Target);
  try {
    Stream->Commit();
  } catch (...) {
    if (Atomic) Atomic->RemoveTempFile();
    throw;
  }
  if (!Target.empty()) (void)PosixFiles::RestrictToOwner(Target);
}

}  // namespace

String TxXMLSyntaxWriter::NormalizeAnnotation(StringView Text) {
  String Out = CollapseWhitespace(Text);
  if (!Out.empty() && Out.back() != u'.' && Out.back() != u'!' && Out.back() != u'?') Out += u'.';
  return Out;
}

String TxXMLSyntaxWriter::NormalizeDocumentation(StringView Text) {
  if (Text.empty()) return {};
  try {
    return CyURL(Text).getToStr();
  } catch (const Exception&) {
    return {};
  }
}

TxXMLSyntaxWriter::TxXMLSyntaxWriter(const Ref<IyBlob>& XMLSyntaxBlob, const Ref<IyLocalURL>& XMLSyntaxSynFileLocalURL,
                                     StringView Version, StringView NamespaceURI, StringView SchemaURL,
                                     StringView SystemID, TyXMLSyntaxWriterSchemaType SchemaType)
    : _XMLSyntaxBlob(XMLSyntaxBlob),
      _XMLSyntaxSynFileLocalURL(XMLSyntaxSynFileLocalURL),
      _NamespaceURI(NamespaceURI),
      _SchemaType(SchemaType) {
  _Syntax = Make<u"syntax">();
  _Syntax->SetAttribute(u"id", NewGUIDString());
  _Syntax->SetAttribute(u"version", Version);
  _Syntax->SetAttribute(u"namespace", NamespaceURI);
  _Syntax->SetAttribute(u"schemaURL", ReduceURL(SchemaURL));
  _Syntax->SetAttribute(u"systemID", ReduceURL(SystemID));
  const std::array<std::pair<TyElement*, StringView>, 8> Sections = {{{&_Attributes, u"attributes"},
                                                                      {&_Elements, u"elements"},
                                                                      {&_Entities, u"entities"},
                                                                      {&_Namespaces, u"namespaces"},
                                                                      {&_NamespacePrefixes, u"namespacePrefixes"},
                                                                      {&_Schemas, u"schemas"},
                                                                      {&_Types, u"types"},
                                                                      {&_XSLT, u"xslt"}}};
  for (const auto& [Field, Name] : Sections) {
    *Field = Make(Name);
    _Syntax->Append(*Field);
  }
}

TxXMLSyntaxWriter::~TxXMLSyntaxWriter() {
  std::vector<TyElement> Tree = {_Syntax,  _Attributes, _Elements, _Entities, _Namespaces, _NamespacePrefixes,
                                 _Schemas, _Types,      _XSLT};
  for (TyElement* Field :
       {&_Syntax, &_Attributes, &_Elements, &_Entities, &_Namespaces, &_NamespacePrefixes, &_Schemas, &_Types, &_XSLT})
    *Field = nullptr;
  ReleaseTakenOut(Tree);
}

TxXMLSyntaxWriter::TyElement TxXMLSyntaxWriter::MakeSimpleType(const TyNode& Context, StringView TypeName) {
  TyElement SimpleType = Make<u"simpleType">();
  if (!TypeName.empty()) SimpleType->SetAttribute(u"name", TypeName);
  Attach(Context, SimpleType);
  return SimpleType;
}

IxXMLSyntaxWriter::TyNode TxXMLSyntaxWriter::CreateComplexType(const TyNode& Context, bool IsEmpty, bool IsMixed,
                                                               StringView TypeName, bool TypeNameless) {
  TyElement ComplexType = Make<u"complexType">();
  if (!TypeName.empty()) ComplexType->SetAttribute(u"name", TypeName);
  if (TypeNameless) ComplexType->SetAttribute(u"nameless", u"true");
  ComplexType->Append(Make<u"attributes">());
  TyElement Model = Make<u"model">();
  TyElement Complex = Make<u"complex">();
  if (!IsEmpty) Complex->SetAttribute(u"elementsAllowed", u"true");
  if (IsMixed) Complex->SetAttribute(u"textAllowed", u"true");
  Model->Append(Complex);
  Model->Append(Make<u"simple">());
  ComplexType->Append(Model);
  Attach(Context, ComplexType);
  return ComplexType;
}

IxXMLSyntaxWriter::TyNode TxXMLSyntaxWriter::CreateSimpleTypeDatatypeRef(
    const TyNode& Context, StringView TypeName, StringView Datatype, StringView Length, StringView MinLength,
    StringView MaxLength, StringView MinExclusive, StringView MinInclusive, StringView MaxExclusive,
    StringView MaxInclusive, StringView FractionDigits, StringView TotalDigits,
    const Ref<IyFastStringDictionary>& Patterns) {
  TyElement DatatypeRef = Make<u"datatypeRef">();
  DatatypeRef->SetAttribute(u"name", Datatype);
  const std::array<std::pair<StringView, StringView>, 3> Lengths = {
      {{u"length", Length}, {u"minLength", MinLength}, {u"maxLength", MaxLength}}};
  for (const auto& [Name, Value] : Lengths)
    if (!Value.empty() && Value != u"-1") DatatypeRef->SetAttribute(Name, Value);
  const std::array<std::pair<StringView, StringView>, 6> Facets = {{{u"minExclusive", MinExclusive},
                                                                    {u"minInclusive", MinInclusive},
                                                                    {u"maxExclusive", MaxExclusive},
                                                                    {u"maxInclusive", MaxInclusive},
                                                                    {u"fractionDigits", FractionDigits},
                                                                    {u"totalDigits", TotalDigits}}};
  for (const auto& [Name, Value] : Facets)
    if (!Value.empty()) DatatypeRef->SetAttribute(Name, Value);
  if (Patterns && Patterns->getCount() > 0) {
    TyElement PatternList = Make<u"patterns">();
    for (Integer I = 0; I < Patterns->getCount(); ++I) {
      TyElement Pattern = Make<u"pattern">();
      Pattern->SetAttribute(u"value", Patterns->getValues(I));
      PatternList->Append(Pattern);
    }
    DatatypeRef->Append(PatternList);
  }
  MakeSimpleType(Context, TypeName)->Append(DatatypeRef);
  return DatatypeRef;
}

namespace {
// When Context has a default value that no enumeration holds, one more
// enumeration with it.
void AddDefaultEnumeration(const Ref<CyXMLSyntaxElement>& Context, const Ref<CyXMLSyntaxElement>& Enumerated) {
  String Default;
  if (!Context || !Context->Attribute(u"default", Default)) return;
  for (const auto& Child : Enumerated->Children())
    if (Child->Name() == u"enumeration" && Child->AttributeOr(u"value") == Default) return;
  auto Enumeration = New<CyXMLSyntaxElement>(u"enumeration");
  Enumeration->SetAttribute(u"value", Default);
  Enumerated->Append(Enumeration);
}
}  // namespace

IxXMLSyntaxWriter::TyNode TxXMLSyntaxWriter::CreateSimpleTypeEnumerated(const TyNode& Context, StringView TypeName,
                                                                        StringView Enumerations) {
  if (Enumerations.empty() || Enumerations.front() != u'(' || Enumerations.back() != u')' || Enumerations.size() < 2)
    return nullptr;
  TyElement Enumerated = Make<u"enumeratedType">();
  const StringView Inner = Enumerations.substr(1, Enumerations.size() - 2);
  if (!Inner.empty()) {
    size_t Start = 0;
    for (;;) {
      const size_t Bar = Inner.find(u'|', Start);
      CreateSimpleTypeEnumeration(Enumerated, Inner.substr(Start, Bar == StringView::npos ? Bar : Bar - Start));
      if (Bar == StringView::npos) break;
      Start = Bar + 1;
    }
  }
  AddDefaultEnumeration(Context ? AsXMLSyntaxElement(Context) : nullptr, Enumerated);
  MakeSimpleType(Context, TypeName)->Append(Enumerated);
  return Enumerated;
}

IxXMLSyntaxWriter::TyNode TxXMLSyntaxWriter::CreateSimpleTypeEnumerated(
    const TyNode& Context, StringView TypeName, const Ref<IyFastStringDictionary>& Enumerations) {
  if (!Enumerations || Enumerations->getCount() == 0) return nullptr;
  TyElement Enumerated = Make<u"enumeratedType">();
  for (Integer I = 0; I < Enumerations->getCount(); ++I)
    CreateSimpleTypeEnumeration(Enumerated, Enumerations->getValues(I));
  AddDefaultEnumeration(Context ? AsXMLSyntaxElement(Context) : nullptr, Enumerated);
  MakeSimpleType(Context, TypeName)->Append(Enumerated);
  return Enumerated;
}

IxXMLSyntaxWriter::TyNode TxXMLSyntaxWriter::CreateSimpleTypeEnumeration(const TyNode& Context, StringView Value) {
  TyElement Enumeration = Make<u"enumeration">();
  Enumeration->SetAttribute(u"value", Value);
  Attach(Context, Enumeration);
  return Enumeration;
}

IxXMLSyntaxWriter::TyNode TxXMLSyntaxWriter::CreateSimpleTypeList(const TyNode& Context, StringView TypeName) {
  TyElement Inner = Make<u"listType">();
  MakeSimpleType(Context, TypeName)->Append(Inner);
  return Inner;
}

IxXMLSyntaxWriter::TyNode TxXMLSyntaxWriter::CreateSimpleTypeUnion(const TyNode& Context, StringView TypeName) {
  TyElement Inner = Make<u"unionType">();
  MakeSimpleType(Context, TypeName)->Append(Inner);
  return Inner;
}

IxXMLSyntaxWriter::TyNode TxXMLSyntaxWriter::CreateSimpleTypeUnknown(const TyNode& Context, StringView TypeName) {
  TyElement Inner = Make<u"unknownType">();
  MakeSimpleType(Context, TypeName)->Append(Inner);
  return Inner;
}

IxXMLSyntaxWriter::TyNode TxXMLSyntaxWriter::CreateSimpleTypeUnionMember(const TyNode& Context, StringView TypeName) {
  TyElement Member = Make<u"member">();
  if (!TypeName.empty()) Member->SetAttribute(u"type", TypeName);
  Attach(Context, Member);
  return Member;
}

IxXMLSyntaxWriter::TyNode TxXMLSyntaxWriter::CreateSimpleType(const TyNode& Context, StringView TypeName) {
  return MakeSimpleType(Context, TypeName);
}

IxXMLSyntaxWriter::TyNode TxXMLSyntaxWriter::CreateTypeRef(const TyNode& Context, StringView TypeName) {
  AsXMLSyntaxElement(Context)->SetAttribute(u"type", TypeName);
  return Context;
}

namespace {
String Joined(const std::vector<String>& Parts) {
  String Out;
  for (size_t I = 0; I < Parts.size(); ++I) {
    if (I > 0) Out += u' ';
    Out += Parts[I];
  }
  return Out;
}
}  // namespace

IxXMLSyntaxWriter::TyNode TxXMLSyntaxWriter::CreateAny(const TyNode& Context, const TyStrings& Exclude,
                                                       const TyStrings& Include) {
  TyElement Any = Make<u"any">();
  Any->SetAttribute(u"name", u" " + _AnyCount);
  Any->SetAttribute(u"excludeURI", Joined(Exclude));
  Any->SetAttribute(u"includeURI", Joined(Include));
  _AnyCount += u'_';
  if (Context) Attach(Context, Any);
  return Any;
}

namespace {
// Whether TakePending sets its attribute.
size_t Pending(const String& Own, const String& OfType) { return !Own.empty() || !OfType.empty(); }

// The own text when set, else the type's; both consumed.
void TakePending(const Ref<CyXMLSyntaxElement>& Item, StringView Attribute, String& Own, String& OfType) {
  const String& Text = !Own.empty() ? Own : OfType;
  if (!Text.empty()) Item->SetAttribute(Attribute, Text);
  Own.clear();
  OfType.clear();
}
}  // namespace

IxXMLSyntaxWriter::TyNode TxXMLSyntaxWriter::CreateElement(const TyNode& Context, StringView ElementName,
                                                           StringView TypeName, StringView DefaultValue) {
  TyElement Element = Make<u"element">();
  // Room for what is set here and for a type set later by default.
  Element->ReserveAttributes(2 + !DefaultValue.empty() +
                             Pending(_LatestElementAnnotation, _LatestElementTypeAnnotation) +
                             Pending(_LatestElementDocumentation, _LatestElementTypeDocumentation));
  Element->SetAttribute(u"name", ElementName);
  if (!TypeName.empty()) Element->SetAttribute(u"type", TypeName);
  if (!DefaultValue.empty()) Element->SetAttribute(u"default", DefaultValue);
  TakePending(Element, u"annotation", _LatestElementAnnotation, _LatestElementTypeAnnotation);
  TakePending(Element, u"documentation", _LatestElementDocumentation, _LatestElementTypeDocumentation);
  Attach(Context, Element);
  return Element;
}

IxXMLSyntaxWriter::TyNode TxXMLSyntaxWriter::CreateElementRef(const TyNode& Context, StringView ElementName) {
  TyElement ElementRef = Make<u"elementRef">();
  ElementRef->SetAttribute(u"name", ElementName);
  if (Context) Attach(Context, ElementRef);
  return ElementRef;
}

IxXMLSyntaxWriter::TyNode TxXMLSyntaxWriter::CreateAttribute(const TyNode& Context, StringView AttributeName,
                                                             StringView Use, StringView AttributeType,
                                                             StringView DefaultValue) {
  TyElement Attribute = Make<u"attribute">();
  // Room for what is set here and for a type set later by default.
  Attribute->ReserveAttributes(3 + !DefaultValue.empty() +
                               Pending(_LatestAttributeAnnotation, _LatestAttributeTypeAnnotation) +
                               Pending(_LatestAttributeDocumentation, _LatestAttributeTypeDocumentation));
  Attribute->SetAttribute(u"name", AttributeName);
  Attribute->SetAttribute(u"use", Use);
  static const String AnyType = BuiltInUniversalName(u"anyType"),
                      AnySimpleType = BuiltInUniversalName(u"anySimpleType");
  if (!AttributeType.empty())
    Attribute->SetAttribute(u"type", AttributeType == AnyType ? StringView(AnySimpleType) : AttributeType);
  if (!DefaultValue.empty()) Attribute->SetAttribute(u"default", DefaultValue);
  TakePending(Attribute, u"annotation", _LatestAttributeAnnotation, _LatestAttributeTypeAnnotation);
  TakePending(Attribute, u"documentation", _LatestAttributeDocumentation, _LatestAttributeTypeDocumentation);
  Attach(Context, Attribute);
  return Attribute;
}

IxXMLSyntaxWriter::TyNode TxXMLSyntaxWriter::CreateGroup(const TyNode& Context, StringView GroupName) {
  TyElement Group = Make(GroupName);
  if (Context) Attach(Context, Group);
  return Group;
}

IxXMLSyntaxWriter::TyNode TxXMLSyntaxWriter::CreateRepetition(const TyNode& Context, Integer Min, Integer Max) {
  TyElement Repetition = Make<u"repetition">();
  Repetition->SetAttribute(u"min", DecimalText(Min));
  Repetition->SetAttribute(u"max", DecimalText(Max));
  if (Context) Attach(Context, Repetition);
  return Repetition;
}

IxXMLSyntaxWriter::TyNode TxXMLSyntaxWriter::CreateEntity(StringView Name, StringView Value) {
  TyElement Entity = Make<u"entity">();
  Entity->SetAttribute(u"name", Name);
  Entity->SetAttribute(u"value", CollapseWhitespace(Value));
  _Entities->Append(Entity);
  return Entity;
}

TxXMLSyntaxWriter::TyElement TxXMLSyntaxWriter::ChildWith(const TyElement& Section, StringView Name,
                                                          StringView Attribute, StringView Value) const {
  for (const auto& Child : Section->Children())
    if (Child->Name() == Name) {
      const TySyntaxString* V = Child->FindAttribute(Attribute);
      if (V && *V == Value) return Child;
    }
  return nullptr;
}

IxXMLSyntaxWriter::TyNode TxXMLSyntaxWriter::CreateNamespace(StringView URI) {
  if (URI.empty() || ChildWith(_Namespaces, u"namespace", u"uri", URI)) return nullptr;
  TyElement Namespace = Make<u"namespace">();
  Namespace->SetAttribute(u"uri", URI);
  _Namespaces->Append(Namespace);
  return Namespace;
}

IxXMLSyntaxWriter::TyNode TxXMLSyntaxWriter::CreateNamespacePrefix(StringView URI, StringView Prefix) {
  if (Prefix.empty() || ChildWith(_NamespacePrefixes, u"namespacePrefix", u"uri", URI)) return nullptr;
  TyElement NamespacePrefix = Make<u"namespacePrefix">();
  NamespacePrefix->SetAttribute(u"uri", URI);
  NamespacePrefix->SetAttribute(u"prefix", Prefix);
  _NamespacePrefixes->Append(NamespacePrefix);
  return NamespacePrefix;
}

namespace {

// A schema's URL as the syntax file keeps it: the cache is a file anyone
// with the user's rights reads, so a password in the URL stays out.
String StoredSchemaURL(StringView URL) {
  try {
    const Ref<IyURL> U = New<CyURL>(URL);
    if (!U->getPassword().empty()) return WithoutPassword(U)->getToStr();
  } catch (const Exception&) {
    // A system identifier that is no URL has no password.
  }
  return String(URL);
}

}  // namespace

IxXMLSyntaxWriter::TyNode TxXMLSyntaxWriter::CreateSchema(StringView URL) {
  const String Stored = StoredSchemaURL(URL);
  if (ChildWith(_Schemas, u"schema", u"url", Stored)) return nullptr;
  TyElement Schema = Make<u"schema">();
  Schema->SetAttribute(u"url", Stored);
  _Schemas->Append(Schema);
  return Schema;
}

void TxXMLSyntaxWriter::Attach(const TyNode& Context, const TyElement& Child) {
  yAssert(Context != nullptr, u"XMLSyntaxWriter_xT", XMLSyntaxWriterAssertLine1);
  AsXMLSyntaxElement(Context)->Append(Child);
}

void TxXMLSyntaxWriter::AddChild(const TyNode& Context, const TyNode& Child) {
  yAssert(Context != nullptr, u"XMLSyntaxWriter_xT", XMLSyntaxWriterAssertLine1);
  AsXMLSyntaxElement(Context)->Append(AsXMLSyntaxElement(Child));
}

void TxXMLSyntaxWriter::AddAbstractElement(StringView Name) { _Substitutions.try_emplace(String(Name)); }

void TxXMLSyntaxWriter::AddElementSubstitute(StringView HeadElement, StringView Substitute) {
  _Substitutions[String(HeadElement)].insert(String(Substitute));
}

IxXMLSyntaxWriter::TyNode TxXMLSyntaxWriter::getElement(StringView ElementName) {
  return ChildWith(_Elements, u"element", u"name", ElementName);
}

void TxXMLSyntaxWriter::AddBuiltInTypes() {
  for (const TyBuiltInType& Row : BuiltInTypes) {
    const String Name = BuiltInUniversalName(Row.LocalName);
    const bool IsAnyType = Row.LocalName == u"anyType";
    if (const TyElement Found = ChildWith(_Types, IsAnyType ? u"complexType" : u"simpleType", u"name", Name)) {
      Found->SetAttribute(u"annotation", Row.Annotation);
    } else if (Row.LocalName == u"anySimpleType") {
      CreateSimpleTypeUnknown(_Types, Name);
    } else if (Row.LocalName == u"boolean") {
      CreateSimpleTypeEnumerated(_Types, Name, u"(0|1|false|true)");
    } else if (IsAnyType) {
      TyElement ComplexType = Make<u"complexType">();
      ComplexType->SetAttribute(u"name", Name);
      ComplexType->Append(Make<u"attributes">());
      TyElement Model = Make<u"model">();
      TyElement Complex = Make<u"complex">();
      Model->Append(Complex);
      Model->Append(Make<u"simple">());
      ComplexType->Append(Model);
      _Types->Append(ComplexType);
      CreateAny(Complex, {String()}, {String(u"##any")});
    } else {
      Ref<IyFastStringDictionary> Patterns;
      if (!Row.Pattern.empty()) {
        Patterns = New<CyFastStringDictionary>();
        Patterns->Insert(String(Row.Pattern));
      }
      CreateSimpleTypeDatatypeRef(_Types, Name, BuiltInUniversalName(Row.Base), u"-1", u"-1", u"-1", u"",
                                  Row.MinInclusive, u"", Row.MaxInclusive, u"", u"", Patterns);
    }
  }
}

void TxXMLSyntaxWriter::TakeRelaxNGNamespace() noexcept {
  if (_SchemaType != swRelaxNGSchema || _Elements->Children().empty()) return;
  String Name;
  if (!_Elements->Children().front()->Attribute(u"name", Name)) return;
  _Syntax->SetAttribute(u"namespace", UniversalNameNamespaceURI(Name));
}

TxXMLSyntaxWriter::TyFound TxXMLSyntaxWriter::Gather() {
  static const String* const NILName = CyXMLSyntaxElement::VocabularyName(u"NIL");
  static const String* const AttributeName = CyXMLSyntaxElement::VocabularyName(u"attribute");
  static const std::array<const String*, 5> CompositorNames = [] {
    std::array<const String*, 5> Out{};
    for (size_t I = 0; I < Compositors.size(); ++I) Out[I] = CyXMLSyntaxElement::VocabularyName(Compositors[I]);
    return Out;
  }();
  TyFound Found;
  _Syntax->Walk([&](CyXMLSyntaxElement* E) {
    E->PassMark = false;
    const String* Name = &E->Name();
    if (!E->HasVocabularyName()) return;
    if (Name == NILName) {
      Found.NILs.emplace_back(E);
    } else if (Name == AttributeName) {
      // A parent's attributes mostly come one after another.
      CyXMLSyntaxElement* Parent = E->Parent();
      if (Found.AttributeParents.empty() || Found.AttributeParents.back() != Parent)
        Found.AttributeParents.push_back(Parent);
    } else {
      for (size_t I = 0; I < CompositorNames.size(); ++I)
        if (CompositorNames[I] == Name) Found.Compositors[I].push_back(E);
    }
  });
  return Found;
}

void TxXMLSyntaxWriter::ResolveNILs(TyFound& Found) {
  static const String* const NILName = CyXMLSyntaxElement::VocabularyName(u"NIL");
  if (!_MadeNIL || Found.NILs.empty()) return;
  // Every placeholder there is, in the tree or not: those found and those
  // made below.
  std::vector<TyElement> NILs = std::move(Found.NILs);
  Found.NILs.clear();
  const auto IsNIL = [NIL = NILName](const auto& C) { return &C->Name() == NIL; };
  std::vector<TyElement> Replaced;
  // A compositor of nothing but placeholders is one placeholder. A step
  // here marks what it takes out of the tree (with its subtree), and such
  // an element is passed over, as a fresh selection would not see it.
  for (const auto& OfName : Found.Compositors)
    for (CyXMLSyntaxElement* E : OfName) {
      const auto& Children = E->Children();
      if (E->PassMark || Children.empty() || !std::all_of(Children.begin(), Children.end(), IsNIL)) continue;
      E->Walk([](CyXMLSyntaxElement* D) { D->PassMark = true; });
      NILs.push_back(Make<u"NIL">());
      Replaced.push_back(E->TakeOutFor(NILs.back()));
    }
  // A choice with a placeholder among its branches is optional.
  std::vector<CyXMLSyntaxElement*>& Optionals = Found.Compositors[2];
  for (CyXMLSyntaxElement* Choice : Found.Compositors[0]) {
    const auto& Children = Choice->Children();
    if (Choice->PassMark || std::none_of(Children.begin(), Children.end(), IsNIL)) continue;
    TyElement Optional = Make<u"optional">();
    const TyElement Keep(Choice);
    Choice->ReplaceWith(Optional);
    Optional->Append(Keep);
    Optionals.push_back(Optional.get());
  }
  // Every placeholder still in the tree goes, each parent's in one pass
  // (a parent may hold thousands: one per element pattern an attribute
  // list met). A placeholder is in the tree when its parent is.
  // Each parent once, through the selection mark: no set of nodes, no sort.
  std::vector<CyXMLSyntaxElement*> Parents;
  Parents.reserve(NILs.size());
  for (const TyElement& NIL : NILs) {
    CyXMLSyntaxElement* Parent = NIL->Parent();
    if (!Parent || Parent->SelectMark) continue;
    Parent->SelectMark = true;
    Parents.push_back(Parent);
  }
  for (CyXMLSyntaxElement* Parent : Parents) {
    Parent->SelectMark = false;
    if (!Parent->PassMark) Parent->RemoveChildrenNamed(u"NIL");
  }
  ReleaseTakenOut(Replaced);
  ReleaseTakenOut(NILs);
}

void TxXMLSyntaxWriter::ExpandSubstitutions() {
  if (_Substitutions.empty()) return;
  // The references by name, found in one walk; a head's expansion adds
  // references that a later head expands in turn.
  std::map<String, std::vector<TyElement>, std::less<>> ByName;
  for (const TyElement& Ref_ : Select(_Syntax, u"elementRef"))
    if (const TySyntaxString* Name = Ref_->FindAttribute(u"name")) ByName[String(*Name)].push_back(Ref_);
  for (const auto& [Head, Members] : _Substitutions) {
    const auto Found = ByName.find(Head);
    if (Found == ByName.end()) continue;
    const std::vector<TyElement> Refs = std::move(Found->second);
    Found->second.clear();
    for (const TyElement& Ref_ : Refs) {
      if (!Ref_->IsWithin(_Syntax.get())) continue;
      const TyNode Choice = CreateGroup(nullptr, u"choice");
      for (const String& Member : Members)
        ByName[Member].push_back(AsXMLSyntaxElement(CreateElementRef(Choice, Member)));
      Ref_->ReplaceWith(AsXMLSyntaxElement(Choice));
    }
  }
}

void TxXMLSyntaxWriter::Simplify(TyFound& Found) {
  // The rules, tried in this order in every round; a round applies the
  // first one that selects anything, to all it selects, and the rounds
  // go on until none does:
  //   an empty compositor goes;
  //   a choice, interleave or sequence of one child is replaced by it;
  //   a compositor inside one of its own name is replaced by its children;
  //   an attribute whose name an earlier sibling attribute has goes.
  // Each rule keeps the elements whose answer may have changed since it
  // last asked them (at first all), so a round asks only what the last
  // change touched: an element whose children changed (the first two
  // rules), a child that moved to another parent (the third), a parent
  // that took in children (the fourth; taking out never makes a repeat).
  enum TyKind : uint8_t { kEmpty, kSingle, kNested, kRepeated };
  struct TyRule {
    TyKind Kind;
    StringView Name;
  };
  static constexpr std::array<TyRule, 14> Rules = {{{kEmpty, u"choice"},
                                                    {kEmpty, u"interleave"},
                                                    {kEmpty, u"optional"},
                                                    {kEmpty, u"repetition"},
                                                    {kEmpty, u"sequence"},
                                                    {kSingle, u"choice"},
                                                    {kSingle, u"interleave"},
                                                    {kSingle, u"sequence"},
                                                    {kNested, u"choice"},
                                                    {kNested, u"interleave"},
                                                    {kNested, u"optional"},
                                                    {kNested, u"repetition"},
                                                    {kNested, u"sequence"},
                                                    {kRepeated, u"attribute"}}};
  static const std::array<const String*, 14> RuleNames = [] {
    std::array<const String*, 14> Out{};
    for (size_t I = 0; I < Rules.size(); ++I) Out[I] = CyXMLSyntaxElement::VocabularyName(Rules[I].Name);
    return Out;
  }();
  static const String* const AttributeName = CyXMLSyntaxElement::VocabularyName(u"attribute");
  // Per compositor name, the rule of each kind but the last that asks an
  // element of that name (at most one), or none: the rules that ask an
  // element whose children changed, and one whose parent changed, are
  // found by name once, not by going through all rules.
  struct TyRulesOfName {
    const String* Name;
    std::array<int8_t, kRepeated> Rule;
  };
  static const std::array<TyRulesOfName, Compositors.size()> RulesOfName = [] {
    std::array<TyRulesOfName, Compositors.size()> Out{};
    for (size_t C = 0; C < Compositors.size(); ++C) {
      Out[C].Name = CyXMLSyntaxElement::VocabularyName(Compositors[C]);
      Out[C].Rule.fill(-1);
      for (size_t I = 0; I < Rules.size(); ++I)
        if (Rules[I].Kind != kRepeated && RuleNames[I] == Out[C].Name) Out[C].Rule[Rules[I].Kind] = int8_t(I);
    }
    return Out;
  }();
  const auto RulesFor = [](const String* Name, TyKind Kind, auto&& Each) {
    for (const TyRulesOfName& Of : RulesOfName)
      if (Of.Name == Name) {
        if (Of.Rule[Kind] >= 0) Each(static_cast<size_t>(Of.Rule[Kind]));
        return;
      }
  };
  // What each rule asks next, in any order and perhaps more than once (a
  // round's changes do not depend on the order they are made in, and what
  // a rule selects is made unique). For the rule of repeated attributes,
  // the parents whose attributes it asks.
  std::array<std::vector<CyXMLSyntaxElement*>, 14> Asks;
  const size_t RepeatedRule = Rules.size() - 1;
  const auto Ask = [&](size_t Rule, CyXMLSyntaxElement* E) { Asks[Rule].push_back(E); };
  // At first every rule asks all elements of its name that the walk of
  // Flush found (and the placeholders' step made); what was taken out
  // of the tree since is marked.
  for (size_t I = 0; I < RepeatedRule; ++I) {
    const auto Name = std::find(Compositors.begin(), Compositors.end(), Rules[I].Name) - Compositors.begin();
    Asks[I] = Found.Compositors[static_cast<size_t>(Name)];
  }
  Asks[RepeatedRule] = std::move(Found.AttributeParents);
  // What was taken out is kept until the end, so that no list ever points
  // at a freed element.
  std::vector<TyElement> TakenOut;
  std::vector<CyXMLSyntaxElement*> Selected;
  std::vector<CyXMLSyntaxElement*> Moved;
  std::vector<std::pair<StringView, CyXMLSyntaxElement*>> Named;
  const auto ChildrenChanged = [&](CyXMLSyntaxElement* Parent) {
    RulesFor(&Parent->Name(), kEmpty, [&](size_t I) { Ask(I, Parent); });
    RulesFor(&Parent->Name(), kSingle, [&](size_t I) { Ask(I, Parent); });
  };
  for (;;) {
    size_t Applied = Rules.size();
    for (size_t R = 0; R < Rules.size() && Applied == Rules.size(); ++R) {
      std::vector<CyXMLSyntaxElement*>& Asked = Asks[R];
      if (Asked.empty()) continue;
      Selected.clear();
      if (R == RepeatedRule) {
        for (const CyXMLSyntaxElement* Parent : Asked) {
          if (Parent->PassMark) continue;
          // The named attributes in sibling order, sorted by name keeping
          // that order: each after the first of its name is a repeat.
          Named.clear();
          for (const auto& Child : Parent->Children()) {
            if (&Child->Name() != AttributeName) continue;
            if (const TySyntaxString* Name = Child->FindAttribute(u"name"))
              Named.emplace_back(StringView(*Name), Child.get());
          }
          if (Named.size() < 2) continue;
          std::stable_sort(Named.begin(), Named.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
          for (size_t I = 1; I < Named.size(); ++I)
            if (Named[I].first == Named[I - 1].first) Selected.push_back(Named[I].second);
        }
      } else {
        const String* Name = RuleNames[R];
        for (CyXMLSyntaxElement* E : Asked) {
          if (E->PassMark) continue;
          const size_t Count = E->Children().size();
          const CyXMLSyntaxElement* Parent = E->Parent();
          if (Rules[R].Kind == kEmpty    ? Count == 0
              : Rules[R].Kind == kSingle ? Count == 1
                                         : Parent && &Parent->Name() == Name)
            Selected.push_back(E);
        }
      }
      Asked.clear();
      if (Selected.empty()) continue;
      Applied = R;
      // Each element once (one asked twice is selected twice), in the
      // order asked: a round's changes do not depend on their order.
      size_t Kept = 0;
      for (CyXMLSyntaxElement* E : Selected)
        if (!E->SelectMark) {
          E->SelectMark = true;
          Selected[Kept++] = E;
        }
      Selected.resize(Kept);
      for (CyXMLSyntaxElement* E : Selected) E->SelectMark = false;
      for (CyXMLSyntaxElement* E : Selected) {
        CyXMLSyntaxElement* Parent = E->Parent();
        // The parent's reference to it is what keeps it.
        if (Rules[R].Kind == kEmpty || Rules[R].Kind == kRepeated) {
          // Its subtree goes with it.
          E->Walk([](CyXMLSyntaxElement* D) { D->PassMark = true; });
          TakenOut.push_back(E->TakeOut());
          ChildrenChanged(Parent);
          continue;
        }
        E->PassMark = true;
        Moved.clear();
        for (const auto& Child : E->Children()) Moved.push_back(Child.get());
        TakenOut.push_back(E->TakeOutLeavingChildren());
        ChildrenChanged(Parent);
        bool TookAttributes = false;
        for (CyXMLSyntaxElement* Child : Moved) {
          if (&Child->Name() == AttributeName) TookAttributes = true;
          else RulesFor(&Child->Name(), kNested, [&](size_t I) { Ask(I, Child); });
        }
        if (TookAttributes) Asks[RepeatedRule].push_back(Parent);
      }
    }
    if (Applied == Rules.size()) break;
  }
  ReleaseTakenOut(TakenOut);
}

void TxXMLSyntaxWriter::SetDefaultTypes(TyLaterLists& Later) {
  // One walk for both names: each element is typed on its own. The names
  // of the vocabulary are shared, so they are told apart by address.
  static const String* const AttributeName = CyXMLSyntaxElement::VocabularyName(u"attribute");
  static const String* const ElementName = CyXMLSyntaxElement::VocabularyName(u"element");
  static const String* const ElementRefName = CyXMLSyntaxElement::VocabularyName(u"elementRef");
  static const String* const AnyName = CyXMLSyntaxElement::VocabularyName(u"any");
  static const String* const ComplexTypeName = CyXMLSyntaxElement::VocabularyName(u"complexType");
  static const String* const AttributesName = CyXMLSyntaxElement::VocabularyName(u"attributes");
  const String AnySimpleType = BuiltInUniversalName(u"anySimpleType"), AnyType = BuiltInUniversalName(u"anyType");
  // The steps after this one add no type, no attribute list and no
  // particle (what they add are copies, which walks do not enter), so the
  // lists of this walk serve them. The walk numbers the elements in
  // document order; a complex type's subtree is the range of numbers
  // from its own to the end it is given when the walk leaves it.
  uint32_t Next = 0;
  std::vector<size_t> Open;
  _Syntax->Walk(
      [&](CyXMLSyntaxElement* E) {
        const uint32_t Number = Next++;
        const String* Name = &E->Name();
        const bool IsAttribute = Name == AttributeName, IsElement = Name == ElementName;
        if ((IsAttribute || IsElement) && E->Children().empty() && !E->HasAttribute(u"type"))
          E->SetAttribute(u"type", IsAttribute ? AnySimpleType : AnyType);
        if (IsElement || Name == ElementRefName || Name == AnyName) {
          Later.Particles.push_back({Number, 0, E});
        } else if (Name == ComplexTypeName) {
          Open.push_back(Later.ComplexTypes.size());
          Later.ComplexTypes.push_back({E, Number, 0});
        } else if (Name == AttributesName) {
          Later.AttributeLists.push_back(E);
        }
      },
      [&](CyXMLSyntaxElement* E) {
        if (&E->Name() != ComplexTypeName) return;
        Later.ComplexTypes[Open.back()].End = Next;
        Open.pop_back();
      });
  // The particles' names are ranked once (an absent name counts as empty):
  // the FLAT lists and the xslt section order by name through the ranks.
  // The names stay where the attributes keep them, which nothing changes
  // from here on.
  static const String NoName;
  std::unordered_map<StringView, uint32_t> Ids;
  std::vector<StringView> Names;
  for (TyLaterLists::TyParticle& P : Later.Particles) {
    const TySyntaxString* Name = P.E->FindAttribute(u"name");
    const StringView Text = Name ? StringView(*Name) : StringView(NoName);
    const auto [At, Made] = Ids.try_emplace(Text, static_cast<uint32_t>(Names.size()));
    if (Made) Names.push_back(Text);
    P.NameRank = At->second;
  }
  std::vector<uint32_t> ByName(Names.size());
  for (uint32_t I = 0; I < ByName.size(); ++I) ByName[I] = I;
  std::sort(ByName.begin(), ByName.end(), [&](uint32_t A, uint32_t B) { return Names[A] < Names[B]; });
  std::vector<uint32_t> Rank(Names.size());
  Later.Names.resize(Names.size());
  for (uint32_t R = 0; R < ByName.size(); ++R) {
    Rank[ByName[R]] = R;
    Later.Names[R] = Names[ByName[R]];
  }
  for (TyLaterLists::TyParticle& P : Later.Particles) P.NameRank = Rank[P.NameRank];
}

void TxXMLSyntaxWriter::AddFLATGroups(TyLaterLists& Later) {
  static const String* const ElementRefName = CyXMLSyntaxElement::VocabularyName(u"elementRef");
  static const String* const ElementName = CyXMLSyntaxElement::VocabularyName(u"element");
  // The three names belong to the vocabulary, so they compare by address.
  const auto RankOf = [](const CyXMLSyntaxElement* E) {
    const String* Kind = &E->Name();
    return Kind == ElementRefName ? 3 : Kind == ElementName ? 2 : 1;
  };
  // Per name of the type's subtree the particle chosen so far (its index
  // in Particles plus one), and the names met, reset after each type.
  std::vector<uint32_t> Chosen(Later.Names.size(), 0);
  std::vector<uint32_t> Met;
  for (const TyLaterLists::TyComplexType& Type : Later.ComplexTypes) {
    // Per name the last element reference, else the last element, else
    // the last wildcard of the type's subtree, in the order of the names.
    // A type's FLAT list is added after the types inside it were given
    // theirs, so its candidates are the originals alone.
    Met.clear();
    auto At = std::lower_bound(Later.Particles.begin(), Later.Particles.end(), Type.Start,
                               [](const TyLaterLists::TyParticle& P, uint32_t N) { return P.Number < N; });
    for (; At != Later.Particles.end() && At->Number < Type.End; ++At) {
      uint32_t& Choice = Chosen[At->NameRank];
      const auto Index = static_cast<uint32_t>(At - Later.Particles.begin()) + 1;
      if (Choice == 0) Met.push_back(At->NameRank);
      // A later one of the same rank or a higher rank takes the place.
      if (Choice == 0 || RankOf(Later.Particles[Choice - 1].E) <= RankOf(At->E)) Choice = Index;
    }
    std::sort(Met.begin(), Met.end());
    const TyElement FLAT = Make<u"FLAT">();
    Type.E->Append(FLAT);
    // The originals no longer change: the copies are made only if changed.
    for (size_t I = 0; I < Met.size(); ++I) {
      uint32_t& Choice = Chosen[Met[I]];
      const CyXMLSyntaxElement* E = Later.Particles[Choice - 1].E;
      Choice = 0;
      Ref<CyXMLSyntaxElement> Copy = CyXMLSyntaxElement::Copy(*E, false);
      // The list holds the copy from here on.
      const CyXMLSyntaxElement* Listed = Copy.get();
      FLAT->Append(std::move(Copy));
      // In document order the list comes after the type's subtree, and
      // before the list of a type that holds it and ends there too.
      if (RankOf(E) == 2)
        Later.FLATElements.push_back({{2 * uint64_t(Type.End) - 1, -int64_t(Type.Start), uint32_t(I)}, Met[I], Listed});
    }
  }
}

void TxXMLSyntaxWriter::FillXSLT(const TyLaterLists& Later) {
  static const String* const ElementName = CyXMLSyntaxElement::VocabularyName(u"element");
  // Per name the last element in document order, the copies in FLAT lists
  // included, kept by the name's rank, so that the names come out sorted.
  using TyKey = TyLaterLists::TyKey;
  std::vector<std::pair<TyKey, const CyXMLSyntaxElement*>> Last(Later.Names.size(), {TyKey(), nullptr});
  const auto Offer = [&](const TyKey& Key, uint32_t NameRank, const CyXMLSyntaxElement* E) {
    auto& L = Last[NameRank];
    if (!L.second || L.first < Key) L = {Key, E};
  };
  for (const TyLaterLists::TyParticle& P : Later.Particles)
    if (&P.E->Name() == ElementName) Offer({2 * uint64_t(P.Number), 0, 0}, P.NameRank, P.E);
  for (const TyLaterLists::TyFLATElement& F : Later.FLATElements) Offer(F.Key, F.NameRank, F.E);
  // Order sorts the originals' attribute lists as it would sort copies,
  // and nothing else changes them: the copies are made only if changed.
  for (const auto& [Key, E] : Last)
    if (E) _XSLT->Append(CyXMLSyntaxElement::Copy(*E, true));
}

void TxXMLSyntaxWriter::Order(const TyLaterLists& Later) {
  for (CyXMLSyntaxElement* Attributes : Later.AttributeLists) Attributes->SortChildrenBy(u"name");
  _Elements->SortChildrenBy(u"name");
  _Entities->SortChildrenBy(u"name");
  _Namespaces->SortChildrenBy(u"uri");
  _NamespacePrefixes->SortChildrenBy(u"uri");
  _Schemas->SortChildrenBy(u"url");
  _Types->SortChildrenBy(u"name");
}

namespace {
constexpr std::string_view XMLDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
}  // namespace

std::string TxXMLSyntaxWriter::SaveToUTF8() const {
  std::string Bytes(XMLDeclaration);
  _Syntax->SerializeUTF8(Bytes);
  return Bytes;
}

void TxXMLSyntaxWriter::Save() {
  if (!_XMLSyntaxBlob && !_XMLSyntaxSynFileLocalURL) return;
  TyUTF8Pieces Pieces;
  _Syntax->SerializeUTF8(Pieces);
  const size_t Size = XMLDeclaration.size() + Pieces.Size;
  // A blob in memory is given room for the whole first, then the pieces.
  // Another blob keeps what it is given in one string, which grows by
  // copying: it is given the whole in one write. A file takes the pieces
  // as they are.
  auto* InMemory = dynamic_cast<CyBlobByMemory*>(_XMLSyntaxBlob.get());
  if (InMemory) {
    InMemory->Reserve(Size);
    InMemory->Append(XMLDeclaration.data(), static_cast<Int64>(XMLDeclaration.size()));
    for (const auto& Piece : Pieces.Pieces) InMemory->Append(Piece.Bytes.get(), static_cast<Int64>(Piece.Size));
  }
  std::unique_ptr<char[]> Joined;
  if (_XMLSyntaxBlob && !InMemory) {
    Joined.reset(new char[Size]);
    char* To = std::copy(XMLDeclaration.begin(), XMLDeclaration.end(), Joined.get());
    for (const auto& Piece : Pieces.Pieces) To = std::copy_n(Piece.Bytes.get(), Piece.Size, To);
    Pieces.Pieces.clear();
  }
  const auto WriteBytes = [&](IyOutputStream& Stream) {
    if (Joined) return Stream.Write(Joined.get(), static_cast<Int64>(Size));
    Stream.Write(XMLDeclaration.data(), static_cast<Int64>(XMLDeclaration.size()));
    for (const auto& Piece : Pieces.Pieces) Stream.Write(Piece.Bytes.get(), static_cast<Int64>(Piece.Size));
  };
  if (_XMLSyntaxBlob && !InMemory) WriteBytes(*_XMLSyntaxBlob->CreateOutputStream());
  if (_XMLSyntaxSynFileLocalURL) WriteAtomically(_XMLSyntaxSynFileLocalURL, WriteBytes);
}

void TxXMLSyntaxWriter::Flush() {
  AddBuiltInTypes();
  TakeRelaxNGNamespace();
  // One walk finds what the placeholders' step and the simplification
  // start from; expanding substitutions adds compositors, so then they
  // are found again.
  TyFound Found = Gather();
  ResolveNILs(Found);
  if (!_Substitutions.empty()) {
    ExpandSubstitutions();
    Found = Gather();
  }
  Simplify(Found);
  TyLaterLists Later;
  SetDefaultTypes(Later);
  AddFLATGroups(Later);
  FillXSLT(Later);
  Order(Later);
  Save();
}

std::string ErrorSyntaxFileBytes(StringView Version, StringView Message) {
  String Text = u"\uFEFF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<syntax version=\"";
  AppendXMLEscaped(Text, Version, true);
  Text += u"\">\r\n  <error>";
  AppendXMLEscaped(Text, Message, false);
  Text += u"</error>\r\n</syntax>";
  return ToBytes(Text);
}

void WriteErrorSyntaxFile(const Ref<IyLocalURL>& LocalURL, StringView Version, StringView Message) {
  const std::string Bytes = ErrorSyntaxFileBytes(Version, Message);
  WriteAtomically(LocalURL,
                  [&](IyOutputStream& Stream) { Stream.Write(Bytes.data(), static_cast<Int64>(Bytes.size())); });
}
