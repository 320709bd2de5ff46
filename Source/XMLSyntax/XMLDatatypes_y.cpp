#include "XMLSyntax/XMLDatatypes_y.h"

#include <algorithm>

#include "System/Exceptions_y.h"
#include "XMLSyntax/XMLSyntaxItemDictionary_y.h"

// The lines named in this unit's assertion texts, fixed so that the
// texts users report stay the same when the file changes.
constexpr Integer AssertLine1 = 100;

const std::array<StringView, XYZDatatypeCount> XSDDatatypeNames = {u"anyType",
                                                                   u"anySimpleType",
                                                                   u"anyURI",
                                                                   u"base64Binary",
                                                                   u"boolean",
                                                                   u"byte",
                                                                   u"date",
                                                                   u"dateTime",
                                                                   u"decimal",
                                                                   u"double",
                                                                   u"duration",
                                                                   u"ENTITIES",
                                                                   u"ENTITY",
                                                                   u"float",
                                                                   u"gDay",
                                                                   u"gMonth",
                                                                   u"gMonthDay",
                                                                   u"gYear",
                                                                   u"gYearMonth",
                                                                   u"hexBinary",
                                                                   u"ID",
                                                                   u"IDREF",
                                                                   u"IDREFS",
                                                                   u"int",
                                                                   u"integer",
                                                                   u"language",
                                                                   u"long",
                                                                   u"Name",
                                                                   u"NCName",
                                                                   u"negativeInteger",
                                                                   u"NMTOKEN",
                                                                   u"NMTOKENS",
                                                                   u"nonNegativeInteger",
                                                                   u"nonPositiveInteger",
                                                                   u"normalizedString",
                                                                   u"NOTATION",
                                                                   u"positiveInteger",
                                                                   u"QName",
                                                                   u"short",
                                                                   u"string",
                                                                   u"time",
                                                                   u"token",
                                                                   u"unsignedByte",
                                                                   u"unsignedInt",
                                                                   u"unsignedLong",
                                                                   u"unsignedShort"};

const std::array<StringView, 8> DTDDatatypeNames = {u"CDATA", u"ENTITY", u"ENTITIES", u"ID",
                                                    u"IDREF", u"IDREFS", u"NMTOKEN",  u"NMTOKENS"};

namespace {
template <size_t N>
bool Contains(const std::array<StringView, N>& Names, StringView Name) {
  return std::find(Names.begin(), Names.end(), Name) != Names.end();
}

// The local name of a built-in name, or nothing for any other name.
bool BuiltInLocalName(StringView UniversalName, StringView& LocalName) {
  if (!IsBuiltInUniversalDatatype(UniversalName)) return false;
  LocalName = UniversalName.substr(XMLBuiltInPrefix.size());
  return true;
}
}  // namespace

String BuiltInUniversalName(StringView Name) { return String(XMLBuiltInPrefix) + String(Name); }

bool IsBuiltInUniversalDatatype(StringView UniversalName) { return UniversalName.starts_with(XMLBuiltInPrefix); }
bool IsDTDDatatype(StringView Name) { return Contains(DTDDatatypeNames, Name); }
bool IsXSDDatatype(StringView Name) { return Contains(XSDDatatypeNames, Name); }

bool DTDDatatypeToUniversalName(StringView DTDDatatype, String& UniversalName) {
  if (!IsDTDDatatype(DTDDatatype)) return false;
  UniversalName = BuiltInUniversalName(DTDDatatype == u"CDATA" ? StringView(u"string") : DTDDatatype);
  return true;
}

bool XSDDatatypeToUniversalName(StringView XSDDatatype, String& UniversalName) {
  if (!IsXSDDatatype(XSDDatatype)) return false;
  UniversalName = BuiltInUniversalName(XSDDatatype);
  return true;
}

TyXYZDatatype UniversalNameToXYZDatatype(StringView UniversalName) {
  StringView Local;
  if (BuiltInLocalName(UniversalName, Local)) {
    const auto It = std::find(XSDDatatypeNames.begin(), XSDDatatypeNames.end(), Local);
    if (It != XSDDatatypeNames.end()) return static_cast<TyXYZDatatype>(It - XSDDatatypeNames.begin());
  }
  throw QuillException(u"Unknown built-in datatype \"%s\".", {String(UniversalName)});
}

String XYZDatatypeSampleValue(TyXYZDatatype Datatype) {
  if (static_cast<int>(Datatype) >= XYZDatatypeCount) RaiseAssertion(u"XMLDatatypes_y", AssertLine1);
  return {};
}

String UniversalNameNamespaceURI(StringView UniversalName) {
  if (!UniversalName.starts_with(u'{')) return {};
  const size_t Close = UniversalName.find(u'}');
  return Close == StringView::npos ? String() : String(UniversalName.substr(1, Close - 1));
}

String UniversalNameLocalName(StringView UniversalName) {
  if (!UniversalName.starts_with(u'{')) return String(UniversalName);
  const size_t Close = UniversalName.find(u'}');
  return Close == StringView::npos ? String() : String(UniversalName.substr(Close + 1));
}

CyXMLUniversalNameOrType::CyXMLUniversalNameOrType(const Ref<IXMLDOMNode>& XMLDOMNode, StringView AttributeName)
    : _UniversalName(XMLSyntaxNodeAttribute(XMLDOMNode, AttributeName)) {}

bool CyXMLUniversalNameOrType::ToDTDDatatype(String& DTDDatatype) {
  StringView Local;
  if (BuiltInLocalName(_UniversalName, Local) && IsDTDDatatype(Local)) {
    DTDDatatype = String(Local);
    return true;
  }
  DTDDatatype.clear();
  return false;
}

bool CyXMLUniversalNameOrType::ToXSDDatatype(String& XSDDatatype) {
  StringView Local;
  if (BuiltInLocalName(_UniversalName, Local) && IsXSDDatatype(Local)) {
    XSDDatatype = String(Local);
    return true;
  }
  XSDDatatype.clear();
  return false;
}

String CyXMLUniversalNameOrType::getNamespaceURI() {
  if (!_UniversalName.starts_with(u'{')) return _UniversalName;
  const size_t Close = _UniversalName.find(u'}');
  return Close == String::npos ? String() : _UniversalName.substr(0, Close + 1);
}
