// The trees of the Java processors (W3C DOM, org.w3c.dom) seen through the
// system's DOM interfaces: CyJavaXMLDOMNode presents one Java Node as every
// node kind the views read, CyJavaXMLDOMNodeList and CyJavaXMLDOMNamedNodeMap
// a Java NodeList and NamedNodeMap, and CyJavaXMLDOM is the DOM helper
// (IyXMLDOM) of those nodes.
//
// The wrappers serve what readers need by calling Java: names, types,
// values, text, navigation, attributes, child lists, the document element
// and URL, the removal of a named attribute, and the questions of the Java
// class TavrixXMLDOM (sibling index, index, counted child, short value,
// owner, position, white space). A few members they answer themselves (the node type's text,
// a null data type, a parse error without error). Every other member, every
// other change of the tree included, raises the catchable
// EDOMNotImplemented, so a view that asks a Java node for something it
// lacks fails only its own step.
//
// Kept values: a property that cannot change (names, type, value, text, the
// TavrixXMLDOM answers, the position, lengths) is fetched once per wrapper
// into a field beside a flag; the child list and the attribute map are kept
// once not nil. A wrapper shows its node as it was when each value was
// first asked for; every navigation makes a new wrapper, which asks afresh.
//
// Members meant for one node kind check the Java node's class first and
// answer as for a missing value on any other (Get_specified false,
// Get_documentElement nil, Get_url empty); removeNamedItem of a name the map
// does not hold gives nil. No JNI call is made with a method of a class the
// object does not have.
//
// References and threads: each wrapper owns one reference. The Java
// processors hand their trees over with a global reference
// (JavaXMLDOMNodeFromJavaObject with IsGlobalRef true), which any attached
// thread may use and release. Every node, list and map that a wrapper
// returns holds a local reference and belongs to the thread that made it;
// a kept child list, attribute map or position of a global wrapper holds a
// global one, so the wrapper keeps working when handed to another thread.
// A wrapper of a local reference used on another thread raises the
// catchable EJavaWrongThread and touches nothing; released on another
// thread, its reference goes back to its own thread (Platform/Jvm). A
// wrapper is used by one thread at a time; kept values are written without
// a lock.
//
// The Java builder (TavrixXMLDOMBuilder) records each node's line, column and
// round (TavrixXMLMoodyPint): nodes reported at one position (an element and
// its attributes) get rounds 1, 2, ..., a node alone -1. Navigation makes a
// new wrapper over a local reference each time. Members of one node kind asked
// of another answer as missing, with no Java call. The helper (CyJavaXMLDOM)
// compares nodes with Java's isSameNode and selects nodes by XPath 1.0
// through the Saxon-HE XPath processor (JavaProcessors_y).
#pragma once

#include "Platform/Jvm/JavaEnv_y.h"
#include "XML/XMLDOMBase_y.h"
#include "XML/XMLDOMChildIndex_y.h"
#include "XML/XMLDOMHelper_y.h"

// The DOM helper of Java nodes; adds nothing to IyXMLDOM.
struct IyJavaXMLDOM : virtual IyXMLDOM {
  static constexpr TGUID IID = MakeGUID("{59D81251-2E82-42F2-AF82-70E6B5116169}");
};
Y_REGISTER_INTERFACE(IyJavaXMLDOM);

struct IyJavaXMLDOMNodeList : virtual IXMLDOMNodeList {
  static constexpr TGUID IID = MakeGUID("{59A00B8A-7C6A-4FEC-9DF9-41E238B87653}");
  virtual Ref<IyXMLDOM> getJavaXMLDOM() = 0;
};
Y_REGISTER_INTERFACE(IyJavaXMLDOMNodeList);

struct IyJavaXMLDOMNamedNodeMap : virtual IXMLDOMNamedNodeMap {
  static constexpr TGUID IID = MakeGUID("{5DC76970-AB7A-46BC-B305-3642C2D7044C}");
  virtual Ref<IyXMLDOM> getJavaXMLDOM() = 0;
};
Y_REGISTER_INTERFACE(IyJavaXMLDOMNamedNodeMap);

// The common ground of the wrappers over Java objects: the thread check, the
// object itself as a call target, and the DOM helper of the object.
class CyJavaXMLDOMObject : public CyJavaAutoObject {
 public:
  CyJavaXMLDOMObject(TJavaRef ID, bool IsGlobalRef) : CyJavaAutoObject(ID, IsGlobalRef) {}

 protected:
  // EJavaWrongThread unless the calling thread may use the reference.
  void CheckThread() const {
    if (!IsUsableOnThisThread()) throw EJavaWrongThread();
  }
  Ref<IyJavaObject> Self() { return Ref<IyJavaObject>(this); }
  static TJavaValue ObjectArgument(TJavaRef R) {
    TJavaValue V;
    V.l = R;
    return V;
  }
  static TJavaValue IntArgument(Integer I) {
    TJavaValue V;
    V.i = I;
    return V;
  }
  // TavrixXMLDOM.getXMLDOM of the wrapped object, as a new helper (nil for
  // a null answer); a new helper on every call.
  Ref<IyXMLDOM> JavaXMLDOMOfSelf();
  // A value kept in Value once Cached: an int or a text result of an
  // instance method without arguments (a null text gives empty text).
  Integer KeptInt(Integer& Value, bool& Cached, TJavaMethodID Method);
  String KeptText(String& Value, bool& Cached, TJavaMethodID Method);
};

// The members the node wrapper does not offer, as X(result, name,
// parameters): each raises EDOMNotImplemented.
#define JAVA_XMLDOM_NODE_UNSUPPORTED(X)                                                       \
  X(Ref<IXMLDOMNode>, appendChild, (const Ref<IXMLDOMNode>&))                                 \
  X(Ref<IXMLDOMNode>, cloneNode, (bool))                                                      \
  X(bool, hasChildNodes, ())                                                                  \
  X(Ref<IXMLDOMNode>, insertBefore, (const Ref<IXMLDOMNode>&, const TyDOMVariant&))           \
  X(Ref<IXMLDOMNode>, removeChild, (const Ref<IXMLDOMNode>&))                                 \
  X(Ref<IXMLDOMNode>, replaceChild, (const Ref<IXMLDOMNode>&, const Ref<IXMLDOMNode>&))       \
  X(Ref<IXMLDOMNodeList>, selectNodes, (StringView))                                          \
  X(Ref<IXMLDOMNode>, selectSingleNode, (StringView))                                         \
  X(String, transformNode, (const Ref<IXMLDOMNode>&))                                         \
  X(void, transformNodeToObject, (const Ref<IXMLDOMNode>&, const TyDOMVariant&))              \
  X(void, Set_dataType, (StringView))                                                         \
  X(Ref<IXMLDOMNode>, Get_definition, ())                                                     \
  X(TyDOMVariant, Get_nodeTypedValue, ())                                                     \
  X(void, Set_nodeTypedValue, (const TyDOMVariant&))                                          \
  X(void, Set_nodeValue, (const TyDOMVariant&))                                               \
  X(bool, Get_parsed, ())                                                                     \
  X(void, Set_text, (StringView))                                                             \
  X(String, Get_xml, ())                                                                      \
  X(Ref<IXMLDOMAttribute>, createAttribute, (StringView))                                     \
  X(Ref<IXMLDOMCDATASection>, createCDATASection, (StringView))                               \
  X(Ref<IXMLDOMComment>, createComment, (StringView))                                         \
  X(Ref<IXMLDOMDocumentFragment>, createDocumentFragment, ())                                 \
  X(Ref<IXMLDOMElement>, createElement, (StringView))                                         \
  X(Ref<IXMLDOMEntityReference>, createEntityReference, (StringView))                         \
  X(Ref<IXMLDOMNode>, createNode, (const TyDOMVariant&, StringView, StringView))              \
  X(Ref<IXMLDOMProcessingInstruction>, createProcessingInstruction, (StringView, StringView)) \
  X(Ref<IXMLDOMText>, createTextNode, (StringView))                                           \
  X(bool, load, (const TyDOMVariant&))                                                        \
  X(bool, loadXML, (StringView))                                                              \
  X(Ref<IXMLDOMNode>, nodeFromID, (StringView))                                               \
  X(void, abort, ())                                                                          \
  X(void, save, (const TyDOMVariant&))                                                        \
  X(bool, Get_async, ())                                                                      \
  X(void, Set_async, (bool))                                                                  \
  X(Ref<IXMLDOMDocumentType>, Get_doctype, ())                                                \
  X(void, _Set_documentElement, (const Ref<IXMLDOMElement>&))                                 \
  X(Ref<IXMLDOMImplementation>, Get_implementation_, ())                                      \
  X(void, Set_ondataavailable, (const TyDOMVariant&))                                         \
  X(void, Set_onreadystatechange, (const TyDOMVariant&))                                      \
  X(void, Set_ontransformnode, (const TyDOMVariant&))                                         \
  X(bool, Get_preserveWhiteSpace, ())                                                         \
  X(void, Set_preserveWhiteSpace, (bool))                                                     \
  X(Integer, Get_readyState, ())                                                              \
  X(bool, Get_resolveExternals, ())                                                           \
  X(void, Set_resolveExternals, (bool))                                                       \
  X(bool, Get_validateOnParse, ())                                                            \
  X(void, Set_validateOnParse, (bool))                                                        \
  X(Ref<IXMLDOMParseError>, validate, ())                                                     \
  X(Ref<IXMLDOMSchemaCollection>, Get_namespaces, ())                                         \
  X(TyDOMVariant, getProperty, (StringView))                                                  \
  X(void, setProperty, (StringView, const TyDOMVariant&))                                     \
  X(TyDOMVariant, Get_schemas, ())                                                            \
  X(void, _Set_schemas, (const TyDOMVariant&))                                                \
  X(Ref<IyXMLMoodyLocation>, getXMLMoodyLocation, ())                                         \
  X(Ref<IyXMLMoodyLocationNoText>, getXMLMoodyLocationNoText, ())                             \
  XMLDOM_ATTRIBUTE_MEMBERS(X)                                                                 \
  XMLDOM_CHARACTER_DATA_MEMBERS(X)                                                            \
  XMLDOM_TEXT_MEMBERS(X)                                                                      \
  XMLDOM_ELEMENT_MEMBERS(X)

class CyJavaXMLDOMNode final : public CyJavaXMLDOMObject,
                               public virtual IXMLDOMText,
                               public virtual IXMLDOMProcessingInstruction,
                               public virtual IXMLDOMElement,
                               public virtual IXMLDOMDocument2,
                               public virtual IXMLDOMComment,
                               public virtual IXMLDOMAttribute,
                               public virtual IyJavaXMLDOMNode,
                               public virtual IyXMLDOMChildIndex {
 public:
  CyJavaXMLDOMNode(TJavaRef ID, bool IsGlobalRef) : CyJavaXMLDOMObject(ID, IsGlobalRef) {}

#define JAVA_XMLDOM_DECLARE(Result, Name, Params) Result Name Params override;
  JAVA_XMLDOM_NODE_UNSUPPORTED(JAVA_XMLDOM_DECLARE)
#undef JAVA_XMLDOM_DECLARE

  Ref<IXMLDOMNamedNodeMap> Get_attributes() override;
  String Get_baseName() override;
  Ref<IXMLDOMNodeList> Get_childNodes() override;
  // Always null.
  TyDOMVariant Get_dataType() override { return TyDOMVariant(); }
  Ref<IXMLDOMNode> Get_firstChild() override;
  Ref<IXMLDOMNode> Get_lastChild() override;
  String Get_namespaceURI() override;
  Ref<IXMLDOMNode> Get_nextSibling() override;
  String Get_nodeName() override;
  TyDOMNodeType Get_nodeType() override;
  // "element", "attribute", ... "notation"; "?" for a type beyond 12.
  String Get_nodeTypeString() override;
  // The text, or null.
  TyDOMVariant Get_nodeValue() override;
  // Nil for the document.
  Ref<IXMLDOMDocument> Get_ownerDocument() override;
  Ref<IXMLDOMNode> Get_parentNode() override;
  String Get_prefix() override;
  Ref<IXMLDOMNode> Get_previousSibling() override;
  // Whether an attribute was given in the document; false for other nodes.
  bool Get_specified() override;
  String Get_text() override;
  // A document's element; nil for other nodes.
  Ref<IXMLDOMElement> Get_documentElement() override;
  // A parse error without error (code 0).
  Ref<IXMLDOMParseError> Get_parseError() override;
  // A document's URI; empty for other nodes.
  String Get_url() override;

  Integer getElementSiblingIndex() override;
  Integer getIndex() override;
  // TavrixXMLDOM's counted child (a compact tree answers from its child
  // index), its position the child's getIndex.
  Ref<IXMLDOMNode> CountedChild(Integer Wanted, Integer& Position) override;
  String getNodeValueSHORT() override;
  Ref<IXMLDOMNode> getOwnerNode() override;
  // Nil for a node its tree recorded no position for (kept, nil included).
  Ref<IyXMLMoodyPint> getXMLMoodyPint() override;
  bool getIsWhitespaceOnly() override;
  Ref<IyXMLDOM> getJavaXMLDOM() override { return JavaXMLDOMOfSelf(); }

 private:
  // Whether the Java node is an instance of a kept class.
  bool IsA(const Ref<IyJavaClass>& Class);
  // A node result of a Node method, as a new node wrapper or nil.
  Ref<IXMLDOMNode> NodeFromMethod(TJavaMethodID Method);
  // A text result of a Node method.
  String TextFromMethod(TJavaMethodID Method);
  // The answer of a static TavrixXMLDOM question about the node.
  Integer StaticInt(TJavaMethodID Method);

  Ref<IXMLDOMNamedNodeMap> _attributes;
  Ref<IXMLDOMNodeList> _childNodes;
  String _baseName, _namespaceURI, _nodeName, _nodeValueSHORT, _prefix, _text;
  bool _baseNameCached = false, _namespaceURICached = false, _nodeNameCached = false;
  bool _nodeValueSHORTCached = false, _prefixCached = false, _textCached = false;
  Integer _elementSiblingIndex = 0, _index = 0;
  bool _elementSiblingIndexCached = false, _indexCached = false;
  bool _isWhitespaceOnly = false, _isWhitespaceOnlyCached = false;
  TyDOMNodeType _nodeType = NODE_INVALID;
  bool _nodeTypeCached = false;
  TyDOMVariant _nodeValue;
  bool _nodeValueCached = false;
  bool _specified = false, _specifiedCached = false;
  Ref<IyXMLMoodyPint> _xmlMoodyPint;
  bool _xmlMoodyPintCached = false;
};

class CyJavaXMLDOMNodeList final : public CyJavaXMLDOMObject, public virtual IyJavaXMLDOMNodeList {
 public:
  CyJavaXMLDOMNodeList(TJavaRef ID, bool IsGlobalRef) : CyJavaXMLDOMObject(ID, IsGlobalRef) {}
  // Nil outside the list.
  Ref<IXMLDOMNode> Get_item(Integer Index) override;
  // Kept after the first call.
  Integer Get_length() override;
  Ref<IXMLDOMNode> nextNode() override { RaiseDOMNotImplemented(u"CyJavaXMLDOMNodeList.nextNode"); }
  void reset() override { RaiseDOMNotImplemented(u"CyJavaXMLDOMNodeList.reset"); }
  Ref<IyObject> Get__newEnum() override { RaiseDOMNotImplemented(u"CyJavaXMLDOMNodeList.Get__newEnum"); }
  Ref<IyXMLDOM> getJavaXMLDOM() override { return JavaXMLDOMOfSelf(); }

 private:
  Integer _length = 0;
  bool _lengthCached = false;
};

class CyJavaXMLDOMNamedNodeMap final : public CyJavaXMLDOMObject, public virtual IyJavaXMLDOMNamedNodeMap {
 public:
  CyJavaXMLDOMNamedNodeMap(TJavaRef ID, bool IsGlobalRef) : CyJavaXMLDOMObject(ID, IsGlobalRef) {}
  // Nil for a name the map does not hold.
  Ref<IXMLDOMNode> getNamedItem(StringView Name) override;
  // The removed attribute; nil, and nothing changed, for a name the map does
  // not hold. The kept length is dropped.
  Ref<IXMLDOMNode> removeNamedItem(StringView Name) override;
  // Nil outside the map.
  Ref<IXMLDOMNode> Get_item(Integer Index) override;
  // Kept after the first call, until an item is removed.
  Integer Get_length() override;
  Ref<IXMLDOMNode> getQualifiedItem(StringView, StringView) override {
    RaiseDOMNotImplemented(u"CyJavaXMLDOMNamedNodeMap.getQualifiedItem");
  }
  Ref<IXMLDOMNode> removeQualifiedItem(StringView, StringView) override {
    RaiseDOMNotImplemented(u"CyJavaXMLDOMNamedNodeMap.removeQualifiedItem");
  }
  Ref<IXMLDOMNode> setNamedItem(const Ref<IXMLDOMNode>&) override {
    RaiseDOMNotImplemented(u"CyJavaXMLDOMNamedNodeMap.setNamedItem");
  }
  Ref<IXMLDOMNode> nextNode() override { RaiseDOMNotImplemented(u"CyJavaXMLDOMNamedNodeMap.nextNode"); }
  void reset() override { RaiseDOMNotImplemented(u"CyJavaXMLDOMNamedNodeMap.reset"); }
  Ref<IyObject> Get__newEnum() override { RaiseDOMNotImplemented(u"CyJavaXMLDOMNamedNodeMap.Get__newEnum"); }
  Ref<IyXMLDOM> getJavaXMLDOM() override { return JavaXMLDOMOfSelf(); }

 private:
  Ref<IXMLDOMNode> CallWithName(TJavaMethodID Method, StringView Name);

  Integer _length = 0;
  bool _lengthCached = false;
};

// The DOM helper of Java nodes. It holds the TavrixXMLDOM object it was made
// for and calls nothing on it; every node it is given must be a Java node
// (EIntfCastError otherwise), and the node's own kept answers serve it.
class CyJavaXMLDOM final : public CyJavaXMLDOMObject, public virtual IyJavaXMLDOM {
 public:
  CyJavaXMLDOM(TJavaRef ID, bool IsGlobalRef) : CyJavaXMLDOMObject(ID, IsGlobalRef) {}
  // Java's isSameNode.
  bool AreSame(const Ref<IXMLDOMNode>& XMLDOMNode1, const Ref<IXMLDOMNode>& XMLDOMNode2) override;
  // Not offered: EDOMNotImplemented.
  bool Find(const Ref<IXMLDOMNode>&, const Ref<IyXMLMoodyLocationNoText>&, Integer&) override;
  bool Find(const Ref<IXMLDOMNode>&, const Ref<IyXMLMoodyPint>&, Integer&) override;
  // XPath 1.0 from the node with Saxon-HE; errors are dropped, the list
  // (nil for none) is returned.
  Ref<IXMLDOMXPathList> SelectNodes(const Ref<IXMLDOMNode>& XMLDOMNode, StringView XPath,
                                    const Ref<IyXMLPrefixMappings>& XMLPrefixMappings) override;
  Integer GetElementSiblingIndex(const Ref<IXMLDOMNode>& XMLDOMNode) override;
  Integer GetIndex(const Ref<IXMLDOMNode>& XMLDOMNode) override;
  // The node value as text; empty for null.
  String GetNodeValue(const Ref<IXMLDOMNode>& XMLDOMNode) override;
  String GetNodeValueSHORT(const Ref<IXMLDOMNode>& XMLDOMNode) override;
  Ref<IXMLDOMNode> GetOwnerNode(const Ref<IXMLDOMNode>& XMLDOMNode) override;
  // Not offered: EDOMNotImplemented (SupportsXMLMoodyLocationNoText says so).
  Ref<IyXMLMoodyLocationNoText> GetXMLMoodyLocationNoText(const Ref<IXMLDOMNode>& XMLDOMNode) override;
  Ref<IyXMLMoodyPint> GetXMLMoodyPint(const Ref<IXMLDOMNode>& XMLDOMNode) override;
  bool IsWhitespaceOnly(const Ref<IXMLDOMNode>& XMLDOMNode) override;
  bool SupportsXMLMoodyLocationNoText(const Ref<IXMLDOMNode>&) override { return false; }
  bool SupportsXMLMoodyPint(const Ref<IXMLDOMNode>&) override { return true; }
  // Not offered: EDOMNotImplemented (the facade asks the node).
  Ref<IyXMLDOM> GetXMLDOM(const Ref<IXMLDOMNode>& XMLDOMNode) override;
};

// A new wrapper of class T over its own reference (global or local) to the
// Java object; nil when the object's reference is null.
template <class I, class T>
Ref<I> WrapJavaObject(const Ref<IyJavaObject>& JavaObject, bool IsGlobalRef) {
  if (!JavaObject || !JavaObject->getID()) return nullptr;
  return New<T>(IsGlobalRef ? JavaObject->NewGlobalRef() : JavaObject->NewLocalRef(), IsGlobalRef);
}

// A new wrapper of class T that takes over a raw local reference of the
// calling thread, as a call result comes (nil for null); with IsGlobalRef
// it holds a global reference instead and the local one is deleted.
template <class I, class T>
Ref<I> WrapJavaRef(TJavaRef LocalRef, bool IsGlobalRef) {
  if (!LocalRef) return nullptr;
  if (!IsGlobalRef) return New<T>(LocalRef, false);
  auto Env = NewJavaEnv();
  const TJavaRef GlobalRef = Env->NewGlobalRef(LocalRef);
  Env->DeleteLocalRef(LocalRef);
  return New<T>(GlobalRef, true);
}

// Wrappers over a Java object (its reference is not taken over: the wrapper
// makes its own). Nil when the object's reference is null.
Ref<IXMLDOMNode> JavaXMLDOMNodeFromJavaObject(const Ref<IyJavaObject>& JavaObject, bool IsGlobalRef);
Ref<IXMLDOMNodeList> JavaXMLDOMNodeListFromJavaObject(const Ref<IyJavaObject>& JavaObject, bool IsGlobalRef = false);
Ref<IXMLDOMNamedNodeMap> JavaXMLDOMNamedNodeMapFromJavaObject(const Ref<IyJavaObject>& JavaObject,
                                                              bool IsGlobalRef = false);
Ref<IyXMLDOM> JavaXMLDOMFromJavaObject(const Ref<IyJavaObject>& JavaObject);
