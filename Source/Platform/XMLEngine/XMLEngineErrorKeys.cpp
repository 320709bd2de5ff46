// The keys by which the error-key table knows the engine's errors: each
// libxml2 error code that has a counterpart there is named by that key (the
// parser's and DTD validator's message keys, the XML Schema constraint
// names libxml2's validity codes follow), with the parameters the key's
// improver reads: the attribute's name where an improver looks an
// attribute up by a parameter, the value where it looks for a value. Other
// errors get no key and keep their code's text.
#include <cstring>

#include "Platform/XMLEngine/XMLEngineCore.h"

namespace xmlengine {

namespace {

struct TyKeyRow {
  int Code;
  const char16_t* Key;
};

// One row per code; the order does not matter.
constexpr TyKeyRow KeyRows[] = {
    // The parser.
    {XML_ERR_TAG_NAME_MISMATCH, u"ETagRequired"},
    {XML_ERR_TAG_NOT_FINISHED, u"ETagRequired"},
    {XML_ERR_LTSLASH_REQUIRED, u"ETagRequired"},
    {XML_ERR_GT_REQUIRED, u"ElementUnterminated"},
    {XML_ERR_UNDECLARED_ENTITY, u"EntityNotDeclared"},
    {XML_WAR_UNDECLARED_ENTITY, u"EntityNotDeclared"},
    {XML_ERR_ENTITYREF_SEMICOL_MISSING, u"SemicolonRequiredInReference"},
    {XML_ERR_INVALID_CHARREF, u"InvalidCharRef"},
    {XML_ERR_INVALID_DEC_CHARREF, u"InvalidCharRef"},
    {XML_ERR_INVALID_HEX_CHARREF, u"InvalidCharRef"},
    {XML_ERR_ENTITY_IS_EXTERNAL, u"ReferenceToExternalEntity"},
    {XML_ERR_UNPARSED_ENTITY, u"ReferenceToUnparsedEntity"},
    {XML_ERR_ENTITY_LOOP, u"RecursiveReference"},
    {XML_ERR_INVALID_CHAR, u"InvalidCharInContent"},
    {XML_ERR_LT_IN_ATTRIBUTE, u"LessthanInAttValue"},
    {XML_ERR_ATTRIBUTE_WITHOUT_VALUE, u"EqRequiredInAttribute"},
    {XML_ERR_ATTRIBUTE_NOT_STARTED, u"OpenQuoteExpected"},
    {XML_ERR_ATTRIBUTE_REDEFINED, u"AttributeNotUnique"},
    {XML_ERR_MISPLACED_CDATA_END, u"CDEndInContent"},
    {XML_ERR_HYPHEN_IN_COMMENT, u"DashDashInComment"},
    {XML_ERR_RESERVED_XML_NAME, u"ReservedPITarget"},
    {XML_ERR_UNKNOWN_VERSION, u"VersionNotSupported"},
    {XML_WAR_UNKNOWN_VERSION, u"VersionNotSupported"},
    {XML_ERR_DOCUMENT_END, u"ContentIllegalInTrailingMisc"},
    {XML_ERR_DOCUMENT_EMPTY, u"RootElementRequired"},
    {XML_ERR_VERSION_MISSING, u"VersionInfoRequired"},
    {XML_NS_ERR_ATTRIBUTE_REDEFINED, u"AttributeNSNotUnique"},
    {XML_NS_ERR_EMPTY, u"EmptyPrefixedAttName"},
    // The DTD validator.
    {XML_DTD_UNKNOWN_ELEM, u"MSG_ELEMENT_NOT_DECLARED"},
    {XML_DTD_UNKNOWN_ATTRIBUTE, u"MSG_ATTRIBUTE_NOT_DECLARED"},
    {XML_DTD_MISSING_ATTRIBUTE, u"MSG_REQUIRED_ATTRIBUTE_NOT_SPECIFIED"},
    {XML_DTD_CONTENT_MODEL, u"MSG_CONTENT_INVALID"},
    {XML_DTD_NOT_EMPTY, u"MSG_CONTENT_INVALID"},
    {XML_DTD_NOT_PCDATA, u"MSG_CONTENT_INVALID"},
    {XML_DTD_INVALID_CHILD, u"MSG_CONTENT_INVALID"},
    {XML_DTD_ATTRIBUTE_VALUE, u"MSG_ATTRIBUTE_VALUE_NOT_IN_LIST"},
    {XML_DTD_ID_REDEFINED, u"IDNotUnique"},
    {XML_DTD_UNKNOWN_ID, u"MSG_ELEMENT_WITH_ID_REQUIRED"},
    {XML_DTD_ROOT_NAME, u"RootElementTypeMustMatchDoctypedecl"},
    {XML_DTD_UNKNOWN_ENTITY, u"EntityNotDeclared"},
    // XML Schema validity, by the constraint each code follows.
    {XML_SCHEMAV_CVC_COMPLEX_TYPE_2_1, u"cvc-complex-type.2.1"},
    {XML_SCHEMAV_CVC_COMPLEX_TYPE_2_2, u"cvc-complex-type.2.2"},
    {XML_SCHEMAV_CVC_COMPLEX_TYPE_2_3, u"cvc-complex-type.2.3"},
    {XML_SCHEMAV_CVC_COMPLEX_TYPE_2_4, u"cvc-complex-type.2.4.a"},
    {XML_SCHEMAV_ELEMENT_CONTENT, u"cvc-complex-type.2.4.a"},
    {XML_SCHEMAV_CVC_COMPLEX_TYPE_3_2_1, u"cvc-complex-type.3.2.2"},
    {XML_SCHEMAV_CVC_COMPLEX_TYPE_3_2_2, u"cvc-complex-type.3.2.2"},
    {XML_SCHEMAV_CVC_COMPLEX_TYPE_4, u"cvc-complex-type.4"},
    {XML_SCHEMAV_CVC_ELT_1, u"cvc-elt.1.a"},
    {XML_SCHEMAV_CVC_ELT_2, u"cvc-elt.2"},
    {XML_SCHEMAV_CVC_ELT_3_1, u"cvc-elt.3.1"},
    {XML_SCHEMAV_CVC_ELT_3_2_1, u"cvc-elt.3.2.1"},
    {XML_SCHEMAV_CVC_ELT_3_2_2, u"cvc-elt.3.2.2"},
    {XML_SCHEMAV_CVC_ELT_4_2, u"cvc-elt.4.2"},
    {XML_SCHEMAV_CVC_ELT_4_3, u"cvc-elt.4.3"},
    {XML_SCHEMAV_CVC_ELT_5_1_1, u"cvc-elt.5.1.1"},
    {XML_SCHEMAV_CVC_ELT_5_2_2_1, u"cvc-elt.5.2.2.1"},
    {XML_SCHEMAV_CVC_ELT_5_2_2_2_1, u"cvc-elt.5.2.2.2.1"},
    {XML_SCHEMAV_CVC_ELT_5_2_2_2_2, u"cvc-elt.5.2.2.2.2"},
    {XML_SCHEMAV_CVC_TYPE_2, u"cvc-type.2"},
    {XML_SCHEMAV_CVC_TYPE_3_1_1, u"cvc-type.3.1.1"},
    {XML_SCHEMAV_CVC_TYPE_3_1_2, u"cvc-type.3.1.2"},
    {XML_SCHEMAV_CVC_ATTRIBUTE_3, u"cvc-attribute.3"},
    {XML_SCHEMAV_CVC_ATTRIBUTE_4, u"cvc-attribute.4"},
};

// The value checks of a simple type: on an attribute they are the
// attribute's value, on an element its content.
bool IsValueCheck(int Code) {
  return (Code >= XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_1 && Code <= XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_3) ||
         (Code >= XML_SCHEMAV_CVC_FACET_VALID && Code <= XML_SCHEMAV_CVC_ENUMERATION_VALID) ||
         Code == XML_SCHEMAV_CVC_ATTRIBUTE_3;
}

String QNameOf(xmlNodePtr N) {
  if (!N || !N->name) return String();
  String Name = U16(N->name);
  if (N->ns && N->ns->prefix) return U16(N->ns->prefix) + u":" + Name;
  return Name;
}

String Str(const char* S) { return S ? U16(std::string_view(S)) : String(); }

}  // namespace

void NameEngineError(const xmlError& E, TyEngineError& R) {
  auto* Node = static_cast<xmlNodePtr>(E.node);
  const bool OnAttributeNode = Node && Node->type == XML_ATTRIBUTE_NODE;
  xmlNodePtr Element = OnAttributeNode ? Node->parent : Node;
  if (Element && Element->type == XML_ELEMENT_NODE) R.NodeName = QNameOf(Element);
  // The schema validator reports an attribute's errors on its element and
  // names the attribute in the message: "Element 'e', attribute 'a': ...".
  String AttributeName = OnAttributeNode ? QNameOf(Node) : String();
  if (E.domain == XML_FROM_SCHEMASV && !OnAttributeNode && E.message) {
    const std::string_view M(E.message);
    const size_t At = M.find("', attribute '");
    if (At != std::string_view::npos) {
      const size_t From = At + 14, To = M.find('\'', From);
      if (To != std::string_view::npos) {
        std::string_view Name = M.substr(From, To - From);
        // "{namespace}local": the local name.
        if (!Name.empty() && Name[0] == '{' && Name.find('}') != std::string_view::npos)
          Name = Name.substr(Name.find('}') + 1);
        AttributeName = U16(Name);
      }
    }
  }
  const bool OnAttribute = !AttributeName.empty();

  if (E.code == XML_ERR_TAG_NAME_MISMATCH) R.EndTagName = Str(E.str2);
  if (E.domain == XML_FROM_SCHEMASV && IsValueCheck(E.code)) {
    if (OnAttribute) {
      // Parameters as the attribute check names them: element, attribute,
      // value.
      R.ReasonID = u"cvc-attribute.3";
      R.Parameters = {QNameOf(Element), AttributeName, Str(E.str1)};
    } else {
      R.ReasonID = u"cvc-type.3.1.3";
      R.Parameters = {QNameOf(Element), Str(E.str1)};
    }
    return;
  }
  switch (E.code) {
    case XML_NS_ERR_UNDEFINED_NAMESPACE:
      // "Namespace prefix p for a on e": an attribute's prefix (element,
      // attribute, prefix); "prefix p on e": the element's.
      if (E.str3) {
        R.ReasonID = u"AttributePrefixUnbound";
        R.Parameters = {Str(E.str3), Str(E.str1) + u":" + Str(E.str2), Str(E.str1)};
      } else {
        R.ReasonID = u"ElementPrefixUnbound";
        R.Parameters = {Str(E.str1), Str(E.str2)};
      }
      return;
    case XML_NS_ERR_XML_NAMESPACE:
      R.ReasonID = E.message && std::strstr(E.message, "xmlns") ? u"CantBindXMLNS" : u"CantBindXML";
      return;
    case XML_DTD_UNKNOWN_ATTRIBUTE:
      // "No declaration for attribute a of element e": element, attribute.
      R.Parameters = {Str(E.str2), Str(E.str1)};
      break;
    case XML_DTD_ATTRIBUTE_VALUE:
      // "Value v for attribute a of e": attribute, value.
      R.Parameters = {Str(E.str2), Str(E.str1)};
      break;
    case XML_DTD_ID_REDEFINED:
      R.Parameters = {Str(E.str1)};
      break;
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_3_2_1:
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_3_2_2:
      R.Parameters = {QNameOf(Element), OnAttribute ? AttributeName : Str(E.str1)};
      break;
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_2_4:
    case XML_SCHEMAV_ELEMENT_CONTENT:
      // A child missing at the end: the element's content is incomplete.
      if (E.message && std::strstr(E.message, "Missing child element")) {
        R.ReasonID = u"cvc-complex-type.2.4.b";
        return;
      }
      break;
    default:
      break;
  }
  for (const TyKeyRow& Row : KeyRows) {
    if (Row.Code == E.code) {
      R.ReasonID = Row.Key;
      return;
    }
  }
  R.Parameters.clear();
}

}  // namespace xmlengine
