// Universal names and the built-in datatypes of XML Schema.
//
// A universal name is "{" namespace URI "}" local name, or the bare local
// name when there is no namespace. The built-in datatypes are named in the
// XML Schema datatypes namespace whatever language a grammar came from: a
// universal name is built-in when it begins with the built-in prefix
// "{http://www.w3.org/2001/XMLSchema-datatypes}".
#pragma once

#include <array>

#include "XML/XMLDOM_y.h"

inline constexpr StringView XMLSchemaNamespaceURI = u"http://www.w3.org/2001/XMLSchema";
inline constexpr StringView XMLSchemaDatatypesNamespaceURI = u"http://www.w3.org/2001/XMLSchema-datatypes";
inline constexpr StringView XMLBuiltInPrefix = u"{http://www.w3.org/2001/XMLSchema-datatypes}";

// The 46 built-in datatypes: anyType first, then case-blind alphabetical.
enum TyXYZDatatype : uint8_t {
  XYZ_anyType,
  XYZ_anySimpleType,
  XYZ_anyURI,
  XYZ_base64Binary,
  XYZ_boolean,
  XYZ_byte,
  XYZ_date,
  XYZ_dateTime,
  XYZ_decimal,
  XYZ_double,
  XYZ_duration,
  XYZ_ENTITIES,
  XYZ_ENTITY,
  XYZ_float,
  XYZ_gDay,
  XYZ_gMonth,
  XYZ_gMonthDay,
  XYZ_gYear,
  XYZ_gYearMonth,
  XYZ_hexBinary,
  XYZ_ID,
  XYZ_IDREF,
  XYZ_IDREFS,
  XYZ_int,
  XYZ_integer,
  XYZ_language,
  XYZ_long,
  XYZ_Name,
  XYZ_NCName,
  XYZ_negativeInteger,
  XYZ_NMTOKEN,
  XYZ_NMTOKENS,
  XYZ_nonNegativeInteger,
  XYZ_nonPositiveInteger,
  XYZ_normalizedString,
  XYZ_NOTATION,
  XYZ_positiveInteger,
  XYZ_QName,
  XYZ_short,
  XYZ_string,
  XYZ_time,
  XYZ_token,
  XYZ_unsignedByte,
  XYZ_unsignedInt,
  XYZ_unsignedLong,
  XYZ_unsignedShort
};
inline constexpr int XYZDatatypeCount = 46;

// The XML Schema name of each member, in member order.
extern const std::array<StringView, XYZDatatypeCount> XSDDatatypeNames;
// The eight DTD attribute types that name a datatype.
extern const std::array<StringView, 8> DTDDatatypeNames;

// The built-in prefix followed by Name.
String BuiltInUniversalName(StringView Name);

bool IsBuiltInUniversalDatatype(StringView UniversalName);
bool IsDTDDatatype(StringView Name);
bool IsXSDDatatype(StringView Name);
// False (UniversalName untouched) for a name that is not a DTD datatype;
// "CDATA" gives the built-in "string", any other the built-in of itself.
bool DTDDatatypeToUniversalName(StringView DTDDatatype, String& UniversalName);
bool XSDDatatypeToUniversalName(StringView XSDDatatype, String& UniversalName);
// The member whose built-in name equals UniversalName exactly. Any other
// name comes from a damaged or foreign syntax file and raises
// QuillException "Unknown built-in datatype "%s"." (never ends the process).
TyXYZDatatype UniversalNameToXYZDatatype(StringView UniversalName);
// The sample value of a built-in datatype: empty for every member.
String XYZDatatypeSampleValue(TyXYZDatatype Datatype);

// The namespace URI and local name of a universal name: the text between
// the leading "{" and the first "}", and the text after it; no namespace and
// the whole text for a name that does not begin with "{".
String UniversalNameNamespaceURI(StringView UniversalName);
String UniversalNameLocalName(StringView UniversalName);

struct IyXMLUniversalNameOrType : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{0E4B7A61-3C2D-4F95-B8A0-6D1E9C27F3B4}");
  virtual bool ToDTDDatatype(String& DTDDatatype) = 0;
  virtual bool ToXSDDatatype(String& XSDDatatype) = 0;
  virtual String getLocalName() = 0;
  // For a name that begins with "{": the text up to and including the
  // first "}" (empty without "}"); otherwise the whole name. Callers that
  // want the URI itself use UniversalNameNamespaceURI.
  virtual String getNamespaceURI() = 0;
  virtual String getUniversalName() = 0;
  virtual bool getIsBuiltInUniversalDatatype() = 0;
};
Y_REGISTER_INTERFACE(IyXMLUniversalNameOrType);

class CyXMLUniversalNameOrType : public CyObject, public virtual IyXMLUniversalNameOrType {
 public:
  // The value of the node's attribute AttributeName (empty when absent).
  CyXMLUniversalNameOrType(const Ref<IXMLDOMNode>& XMLDOMNode, StringView AttributeName);
  explicit CyXMLUniversalNameOrType(StringView UniversalName) : _UniversalName(UniversalName) {}

  bool ToDTDDatatype(String& DTDDatatype) override;
  bool ToXSDDatatype(String& XSDDatatype) override;
  String getLocalName() override { return UniversalNameLocalName(_UniversalName); }
  String getNamespaceURI() override;
  String getUniversalName() override { return _UniversalName; }
  bool getIsBuiltInUniversalDatatype() override { return IsBuiltInUniversalDatatype(_UniversalName); }

 private:
  const String _UniversalName;
};
