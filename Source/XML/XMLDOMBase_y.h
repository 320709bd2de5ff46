// The system's own implementation base of the DOM interfaces, for trees
// that do not come from the XML engine (JSON shown as an XML tree, a
// document that could not be built). The classes hold no data and answer
// almost nothing: a subclass gives meaning to the members the system calls
// on its kind of tree. Every other member raises EDOMNotImplemented, which
// callers can catch.
//
// Defaults of their own: the node types of elements (1), attributes (2),
// texts (3) and documents (9); an empty attribute map and child list, made
// anew on each call; length 0 of the empty map and list; error code 0 of a
// parse error (no error). Late-bound automation (IDispatch) is not offered.
#pragma once

#include "XML/XMLDOM_y.h"

// The members of each interface without a default of their own, as
// X(result, name, parameters), shared by the declarations and definitions.
#define XMLDOM_NODE_EXTRA_MEMBERS(X) \
  X(void, find, ())                  \
  X(Integer, Get_headLine, ())       \
  X(Integer, Get_headLinepos, ())    \
  X(Integer, Get_index, ())          \
  X(Integer, Get_tailLine, ())       \
  X(Integer, Get_tailLinepos, ())    \
  X(Ref<IyXMLDOM>, Get_xmldom, ())

#define XMLDOM_NODE_MEMBERS(X)                                                          \
  X(Ref<IXMLDOMNode>, appendChild, (const Ref<IXMLDOMNode>&))                           \
  X(Ref<IXMLDOMNode>, cloneNode, (bool))                                                \
  X(bool, hasChildNodes, ())                                                            \
  X(Ref<IXMLDOMNode>, insertBefore, (const Ref<IXMLDOMNode>&, const TyDOMVariant&))     \
  X(Ref<IXMLDOMNode>, removeChild, (const Ref<IXMLDOMNode>&))                           \
  X(Ref<IXMLDOMNode>, replaceChild, (const Ref<IXMLDOMNode>&, const Ref<IXMLDOMNode>&)) \
  X(Ref<IXMLDOMNodeList>, selectNodes, (StringView))                                    \
  X(Ref<IXMLDOMNode>, selectSingleNode, (StringView))                                   \
  X(String, transformNode, (const Ref<IXMLDOMNode>&))                                   \
  X(void, transformNodeToObject, (const Ref<IXMLDOMNode>&, const TyDOMVariant&))        \
  X(String, Get_baseName, ())                                                           \
  X(TyDOMVariant, Get_dataType, ())                                                     \
  X(void, Set_dataType, (StringView))                                                   \
  X(Ref<IXMLDOMNode>, Get_definition, ())                                               \
  X(Ref<IXMLDOMNode>, Get_firstChild, ())                                               \
  X(Ref<IXMLDOMNode>, Get_lastChild, ())                                                \
  X(String, Get_namespaceURI, ())                                                       \
  X(Ref<IXMLDOMNode>, Get_nextSibling, ())                                              \
  X(String, Get_nodeName, ())                                                           \
  X(TyDOMNodeType, Get_nodeType, ())                                                    \
  X(TyDOMVariant, Get_nodeTypedValue, ())                                               \
  X(void, Set_nodeTypedValue, (const TyDOMVariant&))                                    \
  X(String, Get_nodeTypeString, ())                                                     \
  X(TyDOMVariant, Get_nodeValue, ())                                                    \
  X(void, Set_nodeValue, (const TyDOMVariant&))                                         \
  X(Ref<IXMLDOMDocument>, Get_ownerDocument, ())                                        \
  X(Ref<IXMLDOMNode>, Get_parentNode, ())                                               \
  X(bool, Get_parsed, ())                                                               \
  X(String, Get_prefix, ())                                                             \
  X(Ref<IXMLDOMNode>, Get_previousSibling, ())                                          \
  X(bool, Get_specified, ())                                                            \
  X(String, Get_text, ())                                                               \
  X(void, Set_text, (StringView))                                                       \
  X(String, Get_xml, ())

#define XMLDOM_ATTRIBUTE_MEMBERS(X) \
  X(String, Get_name, ())           \
  X(TyDOMVariant, Get_value, ())    \
  X(void, Set_value, (const TyDOMVariant&))

#define XMLDOM_CHARACTER_DATA_MEMBERS(X)               \
  X(void, appendData, (StringView))                    \
  X(void, deleteData, (Integer, Integer))              \
  X(void, insertData, (Integer, StringView))           \
  X(void, replaceData, (Integer, Integer, StringView)) \
  X(String, substringData, (Integer, Integer))         \
  X(String, Get_data, ())                              \
  X(void, Set_data, (StringView))                      \
  X(Integer, Get_length, ())

#define XMLDOM_TEXT_MEMBERS(X) X(Ref<IXMLDOMText>, splitText, (Integer))

#define XMLDOM_DOCUMENT_MEMBERS(X)                                                            \
  X(Ref<IXMLDOMAttribute>, createAttribute, (StringView))                                     \
  X(Ref<IXMLDOMCDATASection>, createCDATASection, (StringView))                               \
  X(Ref<IXMLDOMComment>, createComment, (StringView))                                         \
  X(Ref<IXMLDOMDocumentFragment>, createDocumentFragment, ())                                 \
  X(Ref<IXMLDOMElement>, createElement, (StringView))                                         \
  X(Ref<IXMLDOMEntityReference>, createEntityReference, (StringView))                         \
  X(Ref<IXMLDOMNode>, createNode, (const TyDOMVariant&, StringView, StringView))              \
  X(Ref<IXMLDOMProcessingInstruction>, createProcessingInstruction, (StringView, StringView)) \
  X(Ref<IXMLDOMText>, createTextNode, (StringView))                                           \
  X(Ref<IXMLDOMNodeList>, getElementsByTagName, (StringView))                                 \
  X(bool, load, (const TyDOMVariant&))                                                        \
  X(bool, loadXML, (StringView))                                                              \
  X(Ref<IXMLDOMNode>, nodeFromID, (StringView))                                               \
  X(void, abort, ())                                                                          \
  X(void, save, (const TyDOMVariant&))                                                        \
  X(bool, Get_async, ())                                                                      \
  X(void, Set_async, (bool))                                                                  \
  X(Ref<IXMLDOMDocumentType>, Get_doctype, ())                                                \
  X(Ref<IXMLDOMElement>, Get_documentElement, ())                                             \
  X(void, _Set_documentElement, (const Ref<IXMLDOMElement>&))                                 \
  X(Ref<IXMLDOMImplementation>, Get_implementation_, ())                                      \
  X(void, Set_ondataavailable, (const TyDOMVariant&))                                         \
  X(void, Set_onreadystatechange, (const TyDOMVariant&))                                      \
  X(void, Set_ontransformnode, (const TyDOMVariant&))                                         \
  X(Ref<IXMLDOMParseError>, Get_parseError, ())                                               \
  X(bool, Get_preserveWhiteSpace, ())                                                         \
  X(void, Set_preserveWhiteSpace, (bool))                                                     \
  X(Integer, Get_readyState, ())                                                              \
  X(bool, Get_resolveExternals, ())                                                           \
  X(void, Set_resolveExternals, (bool))                                                       \
  X(String, Get_url, ())                                                                      \
  X(bool, Get_validateOnParse, ())                                                            \
  X(void, Set_validateOnParse, (bool))

#define XMLDOM_DOCUMENT2_MEMBERS(X)                       \
  X(Ref<IyFastIntegerList>, select, (Integer, Integer))   \
  X(Ref<IXMLDOMParseError>, validate, ())                 \
  X(Ref<IXMLDOMSchemaCollection>, Get_namespaces, ())     \
  X(TyDOMVariant, getProperty, (StringView))              \
  X(void, setProperty, (StringView, const TyDOMVariant&)) \
  X(TyDOMVariant, Get_schemas, ())                        \
  X(void, _Set_schemas, (const TyDOMVariant&))

#define XMLDOM_ELEMENT_MEMBERS(X)                                               \
  X(Ref<IXMLDOMAttribute>, getAttributeNode, (StringView))                      \
  X(Ref<IXMLDOMNodeList>, getElementsByTagName, (StringView))                   \
  X(void, normalize, ())                                                        \
  X(void, removeAttribute, (StringView))                                        \
  X(Ref<IXMLDOMAttribute>, removeAttributeNode, (const Ref<IXMLDOMAttribute>&)) \
  X(Ref<IXMLDOMAttribute>, setAttributeNode, (const Ref<IXMLDOMAttribute>&))    \
  X(TyDOMVariant, getAttribute, (StringView))                                   \
  X(void, setAttribute, (StringView, const TyDOMVariant&))                      \
  X(String, Get_tagName, ())

// Without Get_length, which the empty map has.
#define XMLDOM_NAMED_NODE_MAP_MEMBERS(X)                             \
  X(Ref<IXMLDOMNode>, getNamedItem, (StringView))                    \
  X(Ref<IXMLDOMNode>, getQualifiedItem, (StringView, StringView))    \
  X(Ref<IXMLDOMNode>, nextNode, ())                                  \
  X(Ref<IXMLDOMNode>, removeNamedItem, (StringView))                 \
  X(Ref<IXMLDOMNode>, removeQualifiedItem, (StringView, StringView)) \
  X(void, reset, ())                                                 \
  X(Ref<IXMLDOMNode>, setNamedItem, (const Ref<IXMLDOMNode>&))       \
  X(Ref<IXMLDOMNode>, Get_item, (Integer))                           \
  X(Ref<IyObject>, Get__newEnum, ())

// Without Get_length, which the empty list has.
#define XMLDOM_NODE_LIST_MEMBERS(X)        \
  X(Ref<IXMLDOMNode>, nextNode, ())        \
  X(void, reset, ())                       \
  X(Ref<IXMLDOMNode>, Get_item, (Integer)) \
  X(Ref<IyObject>, Get__newEnum, ())

// Without Get_errorCode, which has the default 0.
#define XMLDOM_PARSE_ERROR_MEMBERS(X) \
  X(Integer, Get_filepos, ())         \
  X(Integer, Get_line, ())            \
  X(Integer, Get_linepos, ())         \
  X(String, Get_reason, ())           \
  X(String, Get_srcText, ())          \
  X(String, Get_url, ())

#define XMLDOM_DECLARE(Result, Name, Params) Result Name Params override;

class CyXMLDOMNamedNodeMap : public CyAutoObject, public virtual IXMLDOMNamedNodeMap {
 public:
  XMLDOM_NAMED_NODE_MAP_MEMBERS(XMLDOM_DECLARE)
  Integer Get_length() override;
};

// No attributes: length 0.
class CyXMLDOMNamedNodeMapNIL : public CyAutoObject, public virtual IXMLDOMNamedNodeMap {
 public:
  XMLDOM_NAMED_NODE_MAP_MEMBERS(XMLDOM_DECLARE)
  Integer Get_length() override { return 0; }
};

class CyXMLDOMNodeList : public CyAutoObject, public virtual IXMLDOMNodeList {
 public:
  XMLDOM_NODE_LIST_MEMBERS(XMLDOM_DECLARE)
  Integer Get_length() override;
};

// No children: length 0.
class CyXMLDOMNodeListNIL : public CyAutoObject, public virtual IXMLDOMNodeList {
 public:
  XMLDOM_NODE_LIST_MEMBERS(XMLDOM_DECLARE)
  Integer Get_length() override { return 0; }
};

// A node without a node type of its own.
class CyXMLDOMNode : public CyAutoObject, public virtual IXMLDOMNodeExtra, public virtual IXMLDOMNode {
 public:
  XMLDOM_NODE_EXTRA_MEMBERS(XMLDOM_DECLARE)
  XMLDOM_NODE_MEMBERS(XMLDOM_DECLARE)
  // A new empty map and a new empty list on every call.
  Ref<IXMLDOMNamedNodeMap> Get_attributes() override;
  Ref<IXMLDOMNodeList> Get_childNodes() override;
};

class CyXMLDOMAttribute : public CyXMLDOMNode, public virtual IXMLDOMAttribute {
 public:
  XMLDOM_ATTRIBUTE_MEMBERS(XMLDOM_DECLARE)
  TyDOMNodeType Get_nodeType() override { return NODE_ATTRIBUTE; }
};

class CyXMLDOMCharacterData : public CyXMLDOMNode, public virtual IXMLDOMCharacterData {
 public:
  XMLDOM_CHARACTER_DATA_MEMBERS(XMLDOM_DECLARE)
};

class CyXMLDOMText : public CyXMLDOMCharacterData, public virtual IXMLDOMText {
 public:
  XMLDOM_TEXT_MEMBERS(XMLDOM_DECLARE)
  TyDOMNodeType Get_nodeType() override { return NODE_TEXT; }
};

class CyXMLDOMDocument : public CyXMLDOMNode, public virtual IXMLDOMDocument {
 public:
  XMLDOM_DOCUMENT_MEMBERS(XMLDOM_DECLARE)
  TyDOMNodeType Get_nodeType() override { return NODE_DOCUMENT; }
};

class CyXMLDOMDocument2 : public CyXMLDOMDocument,
                          public virtual IXMLDOMDocument2Extra,
                          public virtual IXMLDOMDocument2 {
 public:
  XMLDOM_DOCUMENT2_MEMBERS(XMLDOM_DECLARE)
};

class CyXMLDOMElement : public CyXMLDOMNode, public virtual IXMLDOMElement {
 public:
  XMLDOM_ELEMENT_MEMBERS(XMLDOM_DECLARE)
  TyDOMNodeType Get_nodeType() override { return NODE_ELEMENT; }
};

class CyXMLDOMParseError : public CyAutoObject, public virtual IXMLDOMParseError {
 public:
  XMLDOM_PARSE_ERROR_MEMBERS(XMLDOM_DECLARE)
  // 0: no error.
  Integer Get_errorCode() override { return 0; }
};

#undef XMLDOM_DECLARE
