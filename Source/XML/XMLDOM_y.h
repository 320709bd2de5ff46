// The DOM interfaces the views, the XPath tools and the background
// synchronisation are written against: the MSXML 6 node family (members in
// its published order, as C++ methods that return their value and raise on
// failure), the system's own extensions IXMLDOMNodeExtra and
// IXMLDOMDocument2Extra, and IyXMLDOM, the operations on nodes that differ
// between kinds of DOM. The XML engine, the Java DOM wrappers and the
// system's own trees implement them; a consumer holds any of them behind
// the same interfaces and tells the system's own nodes apart only by
// asking for IXMLDOMNodeExtra.
//
// Property getters are Get_<name>, setters Set_<name>, put-references
// _Set_<name>; the enumerator getter is Get__newEnum, the document's
// implementation getter Get_implementation_.
#pragma once

#include <functional>
#include <variant>
#include <vector>

#include "Collections/Fast/FastList_y.h"
#include "System/Exceptions_y.h"
#include "System/Object_y.h"
#include "XML/XMLAddress_y.h"
#include "XML/XMLNames_y.h"

// The MSXML node types.
enum TyDOMNodeType : Integer {
  NODE_INVALID = 0,
  NODE_ELEMENT = 1,
  NODE_ATTRIBUTE = 2,
  NODE_TEXT = 3,
  NODE_CDATA_SECTION = 4,
  NODE_ENTITY_REFERENCE = 5,
  NODE_ENTITY = 6,
  NODE_PROCESSING_INSTRUCTION = 7,
  NODE_COMMENT = 8,
  NODE_DOCUMENT = 9,
  NODE_DOCUMENT_TYPE = 10,
  NODE_DOCUMENT_FRAGMENT = 11,
  NODE_NOTATION = 12
};

// The automation value of untyped DOM members: null (empty), a Boolean, an
// integer, a floating value, a text or an object.
using TyDOMVariant = std::variant<std::monostate, bool, Integer, double, String, Ref<IyObject>>;

// The text of a value: empty for null, "True"/"False", decimal numbers, the
// text itself; an object has no text (EConvertError).
String DOMVariantToStr(const TyDOMVariant& V);
inline bool DOMVariantIsNull(const TyDOMVariant& V) { return std::holds_alternative<std::monostate>(V); }

// A member a class does not offer. Catchable, unlike the terminator: a view
// that asks an unusual node for something it lacks fails its own step only.
class EDOMNotImplemented : public Exception {
 public:
  explicit EDOMNotImplemented(StringView Member);
};
[[noreturn]] void RaiseDOMNotImplemented(StringView Member);

struct IXMLDOMNode;
struct IXMLDOMNodeList;
struct IXMLDOMNamedNodeMap;
struct IXMLDOMDocument;
struct IyXMLDOM;

// The system's own nodes: where the node's text lies in the edited text and
// the helper that serves nodes of its tree.
struct IXMLDOMNodeExtra : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{427240D9-B8D2-405F-ABE2-ED75B65C0E69}");
  // Declared; no class offers it.
  virtual void find() = 0;
  virtual Integer Get_headLine() = 0;
  virtual Integer Get_headLinepos() = 0;
  // Declared; no class offers it.
  virtual Integer Get_index() = 0;
  virtual Integer Get_tailLine() = 0;
  virtual Integer Get_tailLinepos() = 0;
  virtual Ref<IyXMLDOM> Get_xmldom() = 0;
};
Y_REGISTER_INTERFACE(IXMLDOMNodeExtra);

struct IXMLDOMNode : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{A31914AE-D347-4570-8880-4C223664A5B4}");
  virtual Ref<IXMLDOMNode> appendChild(const Ref<IXMLDOMNode>& NewChild) = 0;
  virtual Ref<IXMLDOMNode> cloneNode(bool Deep) = 0;
  virtual bool hasChildNodes() = 0;
  virtual Ref<IXMLDOMNode> insertBefore(const Ref<IXMLDOMNode>& NewChild, const TyDOMVariant& RefChild) = 0;
  virtual Ref<IXMLDOMNode> removeChild(const Ref<IXMLDOMNode>& ChildNode) = 0;
  virtual Ref<IXMLDOMNode> replaceChild(const Ref<IXMLDOMNode>& NewChild, const Ref<IXMLDOMNode>& OldChild) = 0;
  virtual Ref<IXMLDOMNodeList> selectNodes(StringView QueryString) = 0;
  virtual Ref<IXMLDOMNode> selectSingleNode(StringView QueryString) = 0;
  virtual String transformNode(const Ref<IXMLDOMNode>& Stylesheet) = 0;
  virtual void transformNodeToObject(const Ref<IXMLDOMNode>& Stylesheet, const TyDOMVariant& OutputObject) = 0;
  virtual Ref<IXMLDOMNamedNodeMap> Get_attributes() = 0;
  virtual String Get_baseName() = 0;
  virtual Ref<IXMLDOMNodeList> Get_childNodes() = 0;
  virtual TyDOMVariant Get_dataType() = 0;
  virtual void Set_dataType(StringView DataTypeName) = 0;
  virtual Ref<IXMLDOMNode> Get_definition() = 0;
  virtual Ref<IXMLDOMNode> Get_firstChild() = 0;
  virtual Ref<IXMLDOMNode> Get_lastChild() = 0;
  virtual String Get_namespaceURI() = 0;
  virtual Ref<IXMLDOMNode> Get_nextSibling() = 0;
  virtual String Get_nodeName() = 0;
  virtual TyDOMNodeType Get_nodeType() = 0;
  virtual TyDOMVariant Get_nodeTypedValue() = 0;
  virtual void Set_nodeTypedValue(const TyDOMVariant& TypedValue) = 0;
  virtual String Get_nodeTypeString() = 0;
  virtual TyDOMVariant Get_nodeValue() = 0;
  virtual void Set_nodeValue(const TyDOMVariant& Value) = 0;
  virtual Ref<IXMLDOMDocument> Get_ownerDocument() = 0;
  virtual Ref<IXMLDOMNode> Get_parentNode() = 0;
  virtual bool Get_parsed() = 0;
  virtual String Get_prefix() = 0;
  virtual Ref<IXMLDOMNode> Get_previousSibling() = 0;
  virtual bool Get_specified() = 0;
  virtual String Get_text() = 0;
  virtual void Set_text(StringView Text) = 0;
  virtual String Get_xml() = 0;
};
Y_REGISTER_INTERFACE(IXMLDOMNode);

struct IXMLDOMNodeList : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{D80343AF-CF20-47DC-AD63-7AE94F64D364}");
  virtual Ref<IXMLDOMNode> nextNode() = 0;
  virtual void reset() = 0;
  virtual Ref<IXMLDOMNode> Get_item(Integer Index) = 0;
  virtual Integer Get_length() = 0;
  virtual Ref<IyObject> Get__newEnum() = 0;
};
Y_REGISTER_INTERFACE(IXMLDOMNodeList);

struct IXMLDOMNamedNodeMap : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{0482DF03-336D-4147-A3BC-4DED692A0783}");
  virtual Ref<IXMLDOMNode> getNamedItem(StringView Name) = 0;
  virtual Ref<IXMLDOMNode> getQualifiedItem(StringView BaseName, StringView NamespaceURI) = 0;
  virtual Ref<IXMLDOMNode> nextNode() = 0;
  virtual Ref<IXMLDOMNode> removeNamedItem(StringView Name) = 0;
  virtual Ref<IXMLDOMNode> removeQualifiedItem(StringView BaseName, StringView NamespaceURI) = 0;
  virtual void reset() = 0;
  virtual Ref<IXMLDOMNode> setNamedItem(const Ref<IXMLDOMNode>& NewItem) = 0;
  virtual Ref<IXMLDOMNode> Get_item(Integer Index) = 0;
  virtual Integer Get_length() = 0;
  virtual Ref<IyObject> Get__newEnum() = 0;
};
Y_REGISTER_INTERFACE(IXMLDOMNamedNodeMap);

struct IXMLDOMParseError : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{9A1CE7C3-6ECC-4BA7-842B-25CE88B282F8}");
  // 0: no error.
  virtual Integer Get_errorCode() = 0;
  virtual Integer Get_filepos() = 0;
  virtual Integer Get_line() = 0;
  virtual Integer Get_linepos() = 0;
  virtual String Get_reason() = 0;
  virtual String Get_srcText() = 0;
  virtual String Get_url() = 0;
};
Y_REGISTER_INTERFACE(IXMLDOMParseError);

struct IXMLDOMAttribute : virtual IXMLDOMNode {
  static constexpr TGUID IID = MakeGUID("{86480458-DD8B-4051-A7AC-A1A512287348}");
  virtual String Get_name() = 0;
  virtual TyDOMVariant Get_value() = 0;
  virtual void Set_value(const TyDOMVariant& Value) = 0;
};
Y_REGISTER_INTERFACE(IXMLDOMAttribute);

struct IXMLDOMCharacterData : virtual IXMLDOMNode {
  static constexpr TGUID IID = MakeGUID("{4CDA90BB-17B8-4C03-AFC6-9E28BD214E5C}");
  virtual void appendData(StringView Data) = 0;
  virtual void deleteData(Integer Offset, Integer Count) = 0;
  virtual void insertData(Integer Offset, StringView Data) = 0;
  virtual void replaceData(Integer Offset, Integer Count, StringView Data) = 0;
  virtual String substringData(Integer Offset, Integer Count) = 0;
  virtual String Get_data() = 0;
  virtual void Set_data(StringView Data) = 0;
  virtual Integer Get_length() = 0;
};
Y_REGISTER_INTERFACE(IXMLDOMCharacterData);

struct IXMLDOMText : virtual IXMLDOMCharacterData {
  static constexpr TGUID IID = MakeGUID("{3980510D-E0D8-41C9-951B-BCA1D56DFAE4}");
  virtual Ref<IXMLDOMText> splitText(Integer Offset) = 0;
};
Y_REGISTER_INTERFACE(IXMLDOMText);

// Node kinds and document parts that only the XML engine makes; the engine
// fills in their members.
struct IXMLDOMCDATASection : virtual IXMLDOMText {
  static constexpr TGUID IID = MakeGUID("{DBC60FF5-823A-49A4-83DC-18662264C1EF}");
};
Y_REGISTER_INTERFACE(IXMLDOMCDATASection);
struct IXMLDOMComment : virtual IXMLDOMCharacterData {
  static constexpr TGUID IID = MakeGUID("{2CFBC03C-F9D3-42D5-9B72-4186329BB6AE}");
};
Y_REGISTER_INTERFACE(IXMLDOMComment);
struct IXMLDOMDocumentFragment : virtual IXMLDOMNode {
  static constexpr TGUID IID = MakeGUID("{468660F5-1AF3-411B-A551-14F870FEF8BB}");
};
Y_REGISTER_INTERFACE(IXMLDOMDocumentFragment);
struct IXMLDOMDocumentType : virtual IXMLDOMNode {
  static constexpr TGUID IID = MakeGUID("{A31A6FF8-C09B-413A-BEF8-6BD12FE8AC61}");
};
Y_REGISTER_INTERFACE(IXMLDOMDocumentType);
struct IXMLDOMEntityReference : virtual IXMLDOMNode {
  static constexpr TGUID IID = MakeGUID("{65D8DCE5-6BB5-41D1-83F6-190B17574F45}");
};
Y_REGISTER_INTERFACE(IXMLDOMEntityReference);
struct IXMLDOMProcessingInstruction : virtual IXMLDOMNode {
  static constexpr TGUID IID = MakeGUID("{D5B7C085-2091-4B52-BD41-36AA970CA588}");
};
Y_REGISTER_INTERFACE(IXMLDOMProcessingInstruction);
struct IXMLDOMImplementation : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{E2D77629-E778-4113-B2B1-A3AD6C802428}");
};
Y_REGISTER_INTERFACE(IXMLDOMImplementation);
struct IXMLDOMSchemaCollection : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{9DCE0B0F-44C1-4D35-A094-CBF2A540BF06}");
};
Y_REGISTER_INTERFACE(IXMLDOMSchemaCollection);

struct IXMLDOMElement : virtual IXMLDOMNode {
  static constexpr TGUID IID = MakeGUID("{B8D2C6BE-7B3A-4535-8E61-E7DBD81B8928}");
  virtual Ref<IXMLDOMAttribute> getAttributeNode(StringView Name) = 0;
  virtual Ref<IXMLDOMNodeList> getElementsByTagName(StringView TagName) = 0;
  virtual void normalize() = 0;
  virtual void removeAttribute(StringView Name) = 0;
  virtual Ref<IXMLDOMAttribute> removeAttributeNode(const Ref<IXMLDOMAttribute>& Attribute) = 0;
  virtual Ref<IXMLDOMAttribute> setAttributeNode(const Ref<IXMLDOMAttribute>& Attribute) = 0;
  virtual TyDOMVariant getAttribute(StringView Name) = 0;
  virtual void setAttribute(StringView Name, const TyDOMVariant& Value) = 0;
  virtual String Get_tagName() = 0;
};
Y_REGISTER_INTERFACE(IXMLDOMElement);

struct IXMLDOMDocument : virtual IXMLDOMNode {
  static constexpr TGUID IID = MakeGUID("{3EC6173B-461F-463B-BE98-82849ED74310}");
  virtual Ref<IXMLDOMAttribute> createAttribute(StringView Name) = 0;
  virtual Ref<IXMLDOMCDATASection> createCDATASection(StringView Data) = 0;
  virtual Ref<IXMLDOMComment> createComment(StringView Data) = 0;
  virtual Ref<IXMLDOMDocumentFragment> createDocumentFragment() = 0;
  virtual Ref<IXMLDOMElement> createElement(StringView TagName) = 0;
  virtual Ref<IXMLDOMEntityReference> createEntityReference(StringView Name) = 0;
  virtual Ref<IXMLDOMNode> createNode(const TyDOMVariant& Type, StringView Name, StringView NamespaceURI) = 0;
  virtual Ref<IXMLDOMProcessingInstruction> createProcessingInstruction(StringView Target, StringView Data) = 0;
  virtual Ref<IXMLDOMText> createTextNode(StringView Data) = 0;
  virtual Ref<IXMLDOMNodeList> getElementsByTagName(StringView TagName) = 0;
  virtual bool load(const TyDOMVariant& XMLSource) = 0;
  virtual bool loadXML(StringView XML) = 0;
  virtual Ref<IXMLDOMNode> nodeFromID(StringView IDString) = 0;
  virtual void abort() = 0;
  virtual void save(const TyDOMVariant& Destination) = 0;
  virtual bool Get_async() = 0;
  virtual void Set_async(bool Async) = 0;
  virtual Ref<IXMLDOMDocumentType> Get_doctype() = 0;
  virtual Ref<IXMLDOMElement> Get_documentElement() = 0;
  virtual void _Set_documentElement(const Ref<IXMLDOMElement>& Element) = 0;
  virtual Ref<IXMLDOMImplementation> Get_implementation_() = 0;
  virtual void Set_ondataavailable(const TyDOMVariant& Handler) = 0;
  virtual void Set_onreadystatechange(const TyDOMVariant& Handler) = 0;
  virtual void Set_ontransformnode(const TyDOMVariant& Handler) = 0;
  virtual Ref<IXMLDOMParseError> Get_parseError() = 0;
  virtual bool Get_preserveWhiteSpace() = 0;
  virtual void Set_preserveWhiteSpace(bool Preserve) = 0;
  virtual Integer Get_readyState() = 0;
  virtual bool Get_resolveExternals() = 0;
  virtual void Set_resolveExternals(bool Resolve) = 0;
  virtual String Get_url() = 0;
  virtual bool Get_validateOnParse() = 0;
  virtual void Set_validateOnParse(bool Validate) = 0;
};
Y_REGISTER_INTERFACE(IXMLDOMDocument);

struct IXMLDOMDocument2 : virtual IXMLDOMDocument {
  static constexpr TGUID IID = MakeGUID("{E1B1DEF1-CF1A-4494-BF78-758366B7A838}");
  virtual Ref<IXMLDOMParseError> validate() = 0;
  virtual Ref<IXMLDOMSchemaCollection> Get_namespaces() = 0;
  virtual TyDOMVariant getProperty(StringView Name) = 0;
  virtual void setProperty(StringView Name, const TyDOMVariant& Value) = 0;
  virtual TyDOMVariant Get_schemas() = 0;
  virtual void _Set_schemas(const TyDOMVariant& Schemas) = 0;
};
Y_REGISTER_INTERFACE(IXMLDOMDocument2);

// The path to the node whose text contains a position of the edited text:
// one 1-based child position per level, the first (1) for the document
// element.
struct IXMLDOMDocument2Extra : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{8A17CABE-866F-47BF-9200-B8385233B6AD}");
  virtual Ref<IyFastIntegerList> select(Integer Line, Integer Linepos) = 0;
};
Y_REGISTER_INTERFACE(IXMLDOMDocument2Extra);

// The results of an XPath evaluation over a DOM.
struct IXMLDOMXPathList : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{2221B3CF-49D0-4444-A8A6-FD5D2704F7BE}");
  virtual Integer Find(const Ref<IXMLDOMNode>& XMLDOMNode) = 0;
  virtual Integer Find(const Ref<IyXMLMoodyPint>& XMLMoodyPint) = 0;
  virtual Integer getLength() = 0;
  virtual Ref<IXMLDOMNode> getItem(Integer Index) = 0;
  virtual String getItemText(Integer Index) = 0;
  virtual Integer getItemType(Integer Index) = 0;
  virtual String getRoute(Integer Index) = 0;
  virtual Ref<IyXMLMoodyPint> getXMLMoodyPint(Integer Index) = 0;
  virtual bool getSupportsXMLMoodyLocation() = 0;
  virtual bool getSupportsXMLMoodyPint() = 0;
  virtual Ref<IyXMLDOM> getXMLDOM() = 0;
};
Y_REGISTER_INTERFACE(IXMLDOMXPathList);

// The operations on DOM nodes that differ between kinds of DOM, one helper
// object per kind.
struct IyXMLDOM : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{5C9D4ABA-20A9-4559-9B8D-E262CE6C0971}");
  // Both designate the same node.
  virtual bool AreSame(const Ref<IXMLDOMNode>& XMLDOMNode1, const Ref<IXMLDOMNode>& XMLDOMNode2) = 0;
  virtual bool Find(const Ref<IXMLDOMNode>& XMLDOMNode, const Ref<IyXMLMoodyLocationNoText>& XMLMoodyLocationNoText,
                    Integer& Index) = 0;
  virtual bool Find(const Ref<IXMLDOMNode>& XMLDOMNode, const Ref<IyXMLMoodyPint>& XMLMoodyPint, Integer& Index) = 0;
  virtual Ref<IXMLDOMXPathList> SelectNodes(const Ref<IXMLDOMNode>& XMLDOMNode, StringView XPath,
                                            const Ref<IyXMLPrefixMappings>& XMLPrefixMappings) = 0;
  virtual Integer GetElementSiblingIndex(const Ref<IXMLDOMNode>& XMLDOMNode) = 0;
  virtual Integer GetIndex(const Ref<IXMLDOMNode>& XMLDOMNode) = 0;
  virtual String GetNodeValue(const Ref<IXMLDOMNode>& XMLDOMNode) = 0;
  virtual String GetNodeValueSHORT(const Ref<IXMLDOMNode>& XMLDOMNode) = 0;
  virtual Ref<IXMLDOMNode> GetOwnerNode(const Ref<IXMLDOMNode>& XMLDOMNode) = 0;
  virtual Ref<IyXMLMoodyLocationNoText> GetXMLMoodyLocationNoText(const Ref<IXMLDOMNode>& XMLDOMNode) = 0;
  virtual Ref<IyXMLMoodyPint> GetXMLMoodyPint(const Ref<IXMLDOMNode>& XMLDOMNode) = 0;
  virtual bool IsWhitespaceOnly(const Ref<IXMLDOMNode>& XMLDOMNode) = 0;
  virtual bool SupportsXMLMoodyLocationNoText(const Ref<IXMLDOMNode>& XMLDOMNode) = 0;
  virtual bool SupportsXMLMoodyPint(const Ref<IXMLDOMNode>& XMLDOMNode) = 0;
  virtual Ref<IyXMLDOM> GetXMLDOM(const Ref<IXMLDOMNode>& XMLDOMNode) = 0;
};
Y_REGISTER_INTERFACE(IyXMLDOM);

// The identity of a node of the system's own trees, whose wrapper objects
// are made anew on every call: two wrappers of one node answer the same
// key. Trees whose nodes are their own objects need not offer it.
struct IyXMLDOMNodeIdentity : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{E84C2B17-95A3-4F6D-8C21-3B7E0A9D5F48}");
  virtual const void* getNodeIdentity() = 0;
};
Y_REGISTER_INTERFACE(IyXMLDOMNodeIdentity);

// One walk over the elements below a node, for readers that look for a few
// element names all over a large tree: no handle is made for a node the
// caller does not get, and names are compared where the tree keeps them.
struct IyXMLDOMElementWalk : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{3F6A2D81-7C4B-4E19-A0D5-9B82E14C6F37}");
  // The name index of an element of another namespace, and of one of
  // Namespace whose name is not listed, when AllElements asks for every
  // element.
  static constexpr size_t OtherNamespace = size_t(-1);
  static constexpr size_t UnlistedName = size_t(-2);
  // Calls Visit for the elements below this node (the node itself left
  // out) in document order: those of Namespace whose local name is one of
  // LocalNames, with that name's index, and when AllElements every other
  // element too. Depth is 1 for a child of this node. Visit
  // answers whether the walk enters the element's children; it may change
  // the element's attributes and add children to it, but must not move or
  // remove nodes the walk has still to pass.
  virtual void WalkElements(
      StringView Namespace, const std::vector<StringView>& LocalNames, bool AllElements,
      const std::function<bool(size_t NameIndex, Integer Depth, const Ref<IXMLDOMNode>& Element)>& Visit) = 0;
};
Y_REGISTER_INTERFACE(IyXMLDOMElementWalk);
