#include "XML/XMLDOMBase_y.h"

EDOMNotImplemented::EDOMNotImplemented(StringView Member)
    : Exception(FormatText(u"The DOM member %s is not implemented for this node.", {Member})) {}

void RaiseDOMNotImplemented(StringView Member) { throw EDOMNotImplemented(Member); }

String DOMVariantToStr(const TyDOMVariant& V) {
  struct TyVisitor {
    String operator()(std::monostate) const { return String(); }
    String operator()(bool B) const { return B ? u"True" : u"False"; }
    String operator()(Integer I) const { return FormatText(u"%d", {I}); }
    String operator()(double D) const { return FormatText(u"%g", {D}); }
    String operator()(const String& S) const { return S; }
    String operator()(const Ref<IyObject>&) const {
      throw EConvertError(u"Could not convert variant of type (Dispatch) into type (String)");
    }
  };
  return std::visit(TyVisitor{}, V);
}

// Each member without a default raises, named by its class and member.
#define XMLDOM_RAISE(Class, Result, Name, Params) \
  Result Class::Name Params { RaiseDOMNotImplemented(u"" #Class "." #Name); }

#define XMLDOM_NAMED_NODE_MAP(R, N, P) XMLDOM_RAISE(CyXMLDOMNamedNodeMap, R, N, P)
#define XMLDOM_NAMED_NODE_MAP_NIL(R, N, P) XMLDOM_RAISE(CyXMLDOMNamedNodeMapNIL, R, N, P)
#define XMLDOM_NODE_LIST(R, N, P) XMLDOM_RAISE(CyXMLDOMNodeList, R, N, P)
#define XMLDOM_NODE_LIST_NIL(R, N, P) XMLDOM_RAISE(CyXMLDOMNodeListNIL, R, N, P)
#define XMLDOM_NODE(R, N, P) XMLDOM_RAISE(CyXMLDOMNode, R, N, P)
#define XMLDOM_ATTRIBUTE(R, N, P) XMLDOM_RAISE(CyXMLDOMAttribute, R, N, P)
#define XMLDOM_CHARACTER_DATA(R, N, P) XMLDOM_RAISE(CyXMLDOMCharacterData, R, N, P)
#define XMLDOM_TEXT(R, N, P) XMLDOM_RAISE(CyXMLDOMText, R, N, P)
#define XMLDOM_DOCUMENT(R, N, P) XMLDOM_RAISE(CyXMLDOMDocument, R, N, P)
#define XMLDOM_DOCUMENT2(R, N, P) XMLDOM_RAISE(CyXMLDOMDocument2, R, N, P)
#define XMLDOM_ELEMENT(R, N, P) XMLDOM_RAISE(CyXMLDOMElement, R, N, P)
#define XMLDOM_PARSE_ERROR(R, N, P) XMLDOM_RAISE(CyXMLDOMParseError, R, N, P)

XMLDOM_NAMED_NODE_MAP_MEMBERS(XMLDOM_NAMED_NODE_MAP)
XMLDOM_NAMED_NODE_MAP_MEMBERS(XMLDOM_NAMED_NODE_MAP_NIL)
Integer CyXMLDOMNamedNodeMap::Get_length() { RaiseDOMNotImplemented(u"CyXMLDOMNamedNodeMap.Get_length"); }
XMLDOM_NODE_LIST_MEMBERS(XMLDOM_NODE_LIST)
XMLDOM_NODE_LIST_MEMBERS(XMLDOM_NODE_LIST_NIL)
Integer CyXMLDOMNodeList::Get_length() { RaiseDOMNotImplemented(u"CyXMLDOMNodeList.Get_length"); }
XMLDOM_NODE_EXTRA_MEMBERS(XMLDOM_NODE)
XMLDOM_NODE_MEMBERS(XMLDOM_NODE)
XMLDOM_ATTRIBUTE_MEMBERS(XMLDOM_ATTRIBUTE)
XMLDOM_CHARACTER_DATA_MEMBERS(XMLDOM_CHARACTER_DATA)
XMLDOM_TEXT_MEMBERS(XMLDOM_TEXT)
XMLDOM_DOCUMENT_MEMBERS(XMLDOM_DOCUMENT)
XMLDOM_DOCUMENT2_MEMBERS(XMLDOM_DOCUMENT2)
XMLDOM_ELEMENT_MEMBERS(XMLDOM_ELEMENT)
XMLDOM_PARSE_ERROR_MEMBERS(XMLDOM_PARSE_ERROR)

Ref<IXMLDOMNamedNodeMap> CyXMLDOMNode::Get_attributes() { return New<CyXMLDOMNamedNodeMapNIL>(); }
Ref<IXMLDOMNodeList> CyXMLDOMNode::Get_childNodes() { return New<CyXMLDOMNodeListNIL>(); }
