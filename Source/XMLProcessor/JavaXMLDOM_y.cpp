/*
 * Shows W3C DOM nodes, node lists and attribute maps that live in the Java machine through the
 * system's own DOM interfaces. A read checks the thread, calls either a method of the Java object
 * or a static method of TavrixXMLDOM with the node as argument, and wraps or converts the answer.
 * Many node properties are then kept in a field beside a flag, while moves to other nodes are
 * asked afresh. The helper class at the end mostly queries a node for its Java interface and
 * forwards to the node's own method, so the kept values stay with the node.
 */
#include "XMLProcessor/JavaXMLDOM_y.h"

#include "XML/XMLDOMWrappers_y.h"
#include "XMLProcessor/JavaProcessors_y.h"
#include "XMLProcessor/JavaXMLDOMClasses_y.h"
#include "XMLProcessor/JavaXMLDOMLists_y.h"

using CyNode = CyJavaXMLDOMNodeClass;

// ---- Wrapping -----------------------------------------------------------------------

Ref<IXMLDOMNode> JavaXMLDOMNodeFromJavaObject(const Ref<IyJavaObject>& JavaObject, bool IsGlobalRef) {
  return WrapJavaObject<IXMLDOMNode, CyJavaXMLDOMNode>(JavaObject, IsGlobalRef);
}

Ref<IXMLDOMNodeList> JavaXMLDOMNodeListFromJavaObject(const Ref<IyJavaObject>& JavaObject, bool IsGlobalRef) {
  return WrapJavaObject<IXMLDOMNodeList, CyJavaXMLDOMNodeList>(JavaObject, IsGlobalRef);
}

Ref<IXMLDOMNamedNodeMap> JavaXMLDOMNamedNodeMapFromJavaObject(const Ref<IyJavaObject>& JavaObject, bool IsGlobalRef) {
  return WrapJavaObject<IXMLDOMNamedNodeMap, CyJavaXMLDOMNamedNodeMap>(JavaObject, IsGlobalRef);
}

Ref<IyXMLDOM> JavaXMLDOMFromJavaObject(const Ref<IyJavaObject>& JavaObject) {
  // The helper is wrapped with a local reference and there is no parameter to ask for a global
  // one, so it belongs to the calling thread.
  return WrapJavaObject<IyXMLDOM, CyJavaXMLDOM>(JavaObject, false);
}

// ---- Common ground ------------------------------------------------------------------

Ref<IyXMLDOM> CyJavaXMLDOMObject::JavaXMLDOMOfSelf() {
  // Java's getXMLDOM takes a plain Object, unlike the other static methods, which take a Node;
  // that is why lists and locations can use this as well as nodes. The answer is not kept.
  CheckThread();
  const TJavaValue A = ObjectArgument(getID());
  return WrapJavaRef<IyXMLDOM, CyJavaXMLDOM>(
      NewJavaEnv()->CallStaticObjectMethodToRefA(CyJavaXMLDOMClass::KeptClass(), CyJavaXMLDOMClass::getXMLDOM(), &A),
      false);
}

// Reads an int from a Java method without arguments and keeps it. Value and Cached must be the
// pair of fields that belongs to Method, since a flag shared by two properties would make one
// answer for the other. The thread is checked before the flag, so a kept value raises on a wrong
// thread just as a fresh one does.
Integer CyJavaXMLDOMObject::KeptInt(Integer& Value, bool& Cached, TJavaMethodID Method) {
  CheckThread();
  // The flag decides, not the value, so 0 can be kept: a first answer of 0 sets the flag and the
  // second read returns 0 without a call. It is set after the call, so a call that raises leaves
  // nothing kept and the next read tries again.
  if (!Cached) {
    Value = NewJavaEnv()->CallIntMethodA(Self(), Method, nullptr);
    Cached = true;
  }
  return Value;
}

// The same scheme as KeptInt for texts; with the flag, an empty text is kept too and not asked for
// again.
String CyJavaXMLDOMObject::KeptText(String& Value, bool& Cached, TJavaMethodID Method) {
  CheckThread();
  if (!Cached) {
    Value = NewJavaEnv()->CallMethodToNativeStringWithLF(Self(), Method, nullptr);
    Cached = true;
  }
  return Value;
}

// ---- Nodes --------------------------------------------------------------------------

#define JAVA_XMLDOM_RAISE(Result, Name, Params) \
  Result CyJavaXMLDOMNode::Name Params { RaiseDOMNotImplemented(u"CyJavaXMLDOMNode." #Name); }
// Gives a raising body to each member the list names. #Name turns the member's name into a literal
// that joins the one before it, so the error tells which member was called. A member taken off the
// list needs a definition of its own.
JAVA_XMLDOM_NODE_UNSUPPORTED(JAVA_XMLDOM_RAISE)
#undef JAVA_XMLDOM_RAISE

bool CyJavaXMLDOMNode::IsA(const Ref<IyJavaClass>& Class) { return NewJavaEnv()->IsInstanceOf(Self(), Class); }

// The common path for moves through the tree, for Java methods that take nothing and return a
// node. Nothing is kept, so each step asks Java again, and the new wrapper holds a local reference
// even when this node holds a global one.
Ref<IXMLDOMNode> CyJavaXMLDOMNode::NodeFromMethod(TJavaMethodID Method) {
  CheckThread();
  return WrapJavaRef<IXMLDOMNode, CyJavaXMLDOMNode>(NewJavaEnv()->CallObjectMethodToRefA(Self(), Method, nullptr),
                                                    false);
}

String CyJavaXMLDOMNode::TextFromMethod(TJavaMethodID Method) {
  CheckThread();
  return NewJavaEnv()->CallMethodToNativeStringWithLF(Self(), Method, nullptr);
}

// For static methods of the form (Node)int: the node travels as the argument, and the call is made
// on the kept class object, not on Self().
Integer CyJavaXMLDOMNode::StaticInt(TJavaMethodID Method) {
  CheckThread();
  const TJavaValue A = ObjectArgument(getID());
  return NewJavaEnv()->CallStaticIntMethodA(CyJavaXMLDOMClass::KeptClass(), Method, &A);
}

Ref<IXMLDOMNamedNodeMap> CyJavaXMLDOMNode::Get_attributes() {
  CheckThread();
  // There is no flag here, so only a map is kept; for a node without attributes, such as a text
  // node, Java answers null and is asked again on each read. The map takes this node's kind of
  // reference because it lives as long as the node: a local map inside a global node would raise
  // once the node was used on another thread.
  if (!_attributes)
    _attributes = WrapJavaRef<IXMLDOMNamedNodeMap, CyJavaXMLDOMNamedNodeMap>(
        NewJavaEnv()->CallObjectMethodToRefA(Self(), CyNode::getAttributes(), nullptr), IsGlobalRef());
  return _attributes;
}

Ref<IXMLDOMNodeList> CyJavaXMLDOMNode::Get_childNodes() {
  CheckThread();
  // Takes the node's kind of reference for the same reason as the attribute map.
  if (!_childNodes)
    _childNodes = WrapJavaRef<IXMLDOMNodeList, CyJavaXMLDOMNodeList>(
        NewJavaEnv()->CallObjectMethodToRefA(Self(), CyNode::getChildNodes(), nullptr), IsGlobalRef());
  return _childNodes;
}

// Java has no local name for a text node or a comment; its null becomes empty text here and is
// kept like any other answer.
String CyJavaXMLDOMNode::Get_baseName() { return KeptText(_baseName, _baseNameCached, CyNode::getLocalName()); }
String CyJavaXMLDOMNode::Get_namespaceURI() {
  return KeptText(_namespaceURI, _namespaceURICached, CyNode::getNamespaceURI());
}
String CyJavaXMLDOMNode::Get_nodeName() { return KeptText(_nodeName, _nodeNameCached, CyNode::getNodeName()); }
String CyJavaXMLDOMNode::Get_prefix() { return KeptText(_prefix, _prefixCached, CyNode::getPrefix()); }
// For an element this is the text of its descendants, so the first read can bring over a large
// string, which then stays with the wrapper.
String CyJavaXMLDOMNode::Get_text() { return KeptText(_text, _textCached, CyNode::getTextContent()); }

Ref<IXMLDOMNode> CyJavaXMLDOMNode::Get_firstChild() { return NodeFromMethod(CyNode::getFirstChild()); }
Ref<IXMLDOMNode> CyJavaXMLDOMNode::Get_lastChild() { return NodeFromMethod(CyNode::getLastChild()); }
Ref<IXMLDOMNode> CyJavaXMLDOMNode::Get_nextSibling() { return NodeFromMethod(CyNode::getNextSibling()); }
Ref<IXMLDOMNode> CyJavaXMLDOMNode::Get_previousSibling() { return NodeFromMethod(CyNode::getPreviousSibling()); }
Ref<IXMLDOMNode> CyJavaXMLDOMNode::Get_parentNode() { return NodeFromMethod(CyNode::getParentNode()); }

TyDOMNodeType CyJavaXMLDOMNode::Get_nodeType() {
  CheckThread();
  if (!_nodeTypeCached) {
    // Java returns a short; it is widened to Integer before it becomes the enumeration.
    _nodeType = static_cast<TyDOMNodeType>(
        static_cast<Integer>(NewJavaEnv()->CallShortMethodA(Self(), CyNode::getNodeType(), nullptr)));
    _nodeTypeCached = true;
  }
  return _nodeType;
}

String CyJavaXMLDOMNode::Get_nodeTypeString() {
  // The order is that of the W3C node type codes, which start at 1, so the entries must not be
  // moved: code 1 is Names[0], "element", and code 9 is Names[8], "document".
  static const char16_t* const Names[] = {u"element",
                                          u"attribute",
                                          u"text",
                                          u"cdatasection",
                                          u"entityreference",
                                          u"entity",
                                          u"processinginstruction",
                                          u"comment",
                                          u"document",
                                          u"documenttype",
                                          u"documentfragment",
                                          u"notation"};
  const Integer Type = Get_nodeType();
  // The range is tested before the table is read, so a code outside 1 to 12 gives "?" and no
  // access past the ends.
  return Type >= 1 && Type <= 12 ? String(Names[Type - 1]) : String(u"?");
}

TyDOMVariant CyJavaXMLDOMNode::Get_nodeValue() {
  CheckThread();
  if (!_nodeValueCached) {
    // A variant can keep a missing value apart from empty text, which a plain string cannot;
    // GetNodeValue of the helper gives up that difference.
    const auto Value = NewJavaEnv()->CallMethodToOleVariantWithLF(Self(), CyNode::getNodeValue(), nullptr);
    _nodeValue = Value ? TyDOMVariant(*Value) : TyDOMVariant();
    _nodeValueCached = true;
  }
  return _nodeValue;
}

Ref<IXMLDOMDocument> CyJavaXMLDOMNode::Get_ownerDocument() {
  const auto Owner = NodeFromMethod(CyNode::getOwnerDocument());
  // A document has no owner document, so nil is a normal answer here and must not reach the query.
  return Owner ? QueryOrRaise<IXMLDOMDocument>(Owner) : nullptr;
}

bool CyJavaXMLDOMNode::Get_specified() {
  CheckThread();
  if (!_specifiedCached) {
    // getSpecified belongs to Attr alone, and JNI must not be given a method of a class the object
    // does not have. The && skips the call for every other kind of node, and the resulting false
    // is kept as well.
    _specified = IsA(CyJavaXMLDOMAttributeClass::KeptClass()) &&
                 NewJavaEnv()->CallBooleanMethodA(Self(), CyJavaXMLDOMAttributeClass::getSpecified(), nullptr);
    _specifiedCached = true;
  }
  return _specified;
}

Ref<IXMLDOMElement> CyJavaXMLDOMNode::Get_documentElement() {
  CheckThread();
  // One wrapper class stands for all node kinds, so the Java class has to be tested before a
  // Document method is called; any other node gives nil.
  if (!IsA(CyJavaXMLDOMDocumentClass::KeptClass())) return nullptr;
  const auto Element = NodeFromMethod(CyJavaXMLDOMDocumentClass::getDocumentElement());
  return Element ? QueryOrRaise<IXMLDOMElement>(Element) : nullptr;
}

// Makes a new object over nil on each call and asks Java nothing; the result itself is not nil.
Ref<IXMLDOMParseError> CyJavaXMLDOMNode::Get_parseError() { return New<CyXMLDOMParseErrorWrapper>(nullptr); }

String CyJavaXMLDOMNode::Get_url() {
  CheckThread();
  if (!IsA(CyJavaXMLDOMDocumentClass::KeptClass())) return String();
  // The function is named getDocumentURL, but the Java method it looks up is getDocumentURI.
  return TextFromMethod(CyJavaXMLDOMDocumentClass::getDocumentURL());
}

Integer CyJavaXMLDOMNode::getElementSiblingIndex() {
  if (!_elementSiblingIndexCached) {
    _elementSiblingIndex = StaticInt(CyJavaXMLDOMClass::getElementSiblingIndex());
    _elementSiblingIndexCached = true;
  }
  return _elementSiblingIndex;
}

Integer CyJavaXMLDOMNode::getIndex() {
  if (!_indexCached) {
    // CountedChild calls this on the child it returns, so that child already has its index kept
    // when the caller asks for it.
    _index = StaticInt(CyJavaXMLDOMClass::getIndex());
    _indexCached = true;
  }
  return _index;
}

String CyJavaXMLDOMNode::getNodeValueSHORT() {
  CheckThread();
  if (!_nodeValueSHORTCached) {
    const TJavaValue A = ObjectArgument(getID());
    _nodeValueSHORT = NewJavaEnv()->CallStaticMethodToNativeStringWithLF(CyJavaXMLDOMClass::KeptClass(),
                                                                         CyJavaXMLDOMClass::getNodeValueSHORT(), &A);
    _nodeValueSHORTCached = true;
  }
  return _nodeValueSHORT;
}

// Wanted counts from 1, and Java decides which children count. Position receives the child's own
// index, which need not follow from Wanted, or -1 when there is no such child.
Ref<IXMLDOMNode> CyJavaXMLDOMNode::CountedChild(Integer Wanted, Integer& Position) {
  CheckThread();
  // Set before the first return, so the caller finds -1 on each path without a child: Wanted 0
  // gives nil and -1 with no call to Java.
  Position = -1;
  if (Wanted < 1) return nullptr;
  const TJavaValue A[2] = {ObjectArgument(getID()), IntArgument(Wanted)};
  // The wrapper's own class: its index is asked without a cast.
  const Ref<CyJavaXMLDOMNode> Child = WrapJavaRef<CyJavaXMLDOMNode, CyJavaXMLDOMNode>(
      NewJavaEnv()->CallStaticObjectMethodToRefA(CyJavaXMLDOMClass::KeptClass(), CyJavaXMLDOMClass::getCountedChild(),
                                                 A),
      false);
  if (Child) Position = Child->getIndex();
  return Ref<IXMLDOMNode>(Child.get());
}

Ref<IXMLDOMNode> CyJavaXMLDOMNode::getOwnerNode() {
  CheckThread();
  const TJavaValue A = ObjectArgument(getID());
  return WrapJavaRef<IXMLDOMNode, CyJavaXMLDOMNode>(
      NewJavaEnv()->CallStaticObjectMethodToRefA(CyJavaXMLDOMClass::KeptClass(), CyJavaXMLDOMClass::getOwnerNode(), &A),
      false);
}

Ref<IyXMLMoodyPint> CyJavaXMLDOMNode::getXMLMoodyPint() {
  CheckThread();
  // Unlike the attribute map, the position has a flag, so a nil answer is kept too. The wrapper
  // takes the node's kind of reference, since it is kept with the node and must be usable wherever
  // the node is.
  if (!_xmlMoodyPintCached) {
    const TJavaValue A = ObjectArgument(getID());
    _xmlMoodyPint = WrapJavaRef<IyXMLMoodyPint, CyJavaXMLDOMXMLMoodyPint>(
        NewJavaEnv()->CallStaticObjectMethodToRefA(CyJavaXMLDOMClass::KeptClass(), CyJavaXMLDOMClass::getXMLMoodyPint(),
                                                   &A),
        IsGlobalRef());
    _xmlMoodyPintCached = true;
  }
  return _xmlMoodyPint;
}

bool CyJavaXMLDOMNode::getIsWhitespaceOnly() {
  CheckThread();
  if (!_isWhitespaceOnlyCached) {
    const TJavaValue A = ObjectArgument(getID());
    _isWhitespaceOnly = NewJavaEnv()->CallStaticBooleanMethodA(CyJavaXMLDOMClass::KeptClass(),
                                                               CyJavaXMLDOMClass::isWhitespaceOnly(), &A);
    _isWhitespaceOnlyCached = true;
  }
  return _isWhitespaceOnly;
}

// ---- Node lists and attribute maps --------------------------------------------------

Ref<IXMLDOMNode> CyJavaXMLDOMNodeList::Get_item(Integer Index) {
  CheckThread();
  // Only negative indexes stop here. The upper end is left to Java, whose item answers null past
  // the end: in a list of 3, index 3 makes the call and gives nil, index -1 gives nil without one.
  if (Index < 0) return nullptr;
  const TJavaValue A = IntArgument(Index);
  return WrapJavaRef<IXMLDOMNode, CyJavaXMLDOMNode>(
      NewJavaEnv()->CallObjectMethodToRefA(Self(), CyJavaXMLDOMNodeListClass::item(), &A), false);
}

Integer CyJavaXMLDOMNodeList::Get_length() {
  return KeptInt(_length, _lengthCached, CyJavaXMLDOMNodeListClass::getLength());
}

// Serves both getNamedItem and removeNamedItem, which share the signature (String)Node. The
// callers check the thread before they come here.
Ref<IXMLDOMNode> CyJavaXMLDOMNamedNodeMap::CallWithName(TJavaMethodID Method, StringView Name) {
  auto Env = NewJavaEnv();
  // Must stay a named variable until the call returns, as the argument holds only its reference.
  const auto JavaName = Env->NativeStringToJavaString(Name);
  const TJavaValue A = ObjectArgument(JavaName->getID());
  return WrapJavaRef<IXMLDOMNode, CyJavaXMLDOMNode>(Env->CallObjectMethodToRefA(Self(), Method, &A), false);
}

Ref<IXMLDOMNode> CyJavaXMLDOMNamedNodeMap::getNamedItem(StringView Name) {
  CheckThread();
  return CallWithName(CyJavaXMLDOMNamedNodeMapClass::getNamedItem(), Name);
}

Ref<IXMLDOMNode> CyJavaXMLDOMNamedNodeMap::removeNamedItem(StringView Name) {
  CheckThread();
  // A W3C map throws NOT_FOUND_ERR for an absent name: ask first.
  if (!CallWithName(CyJavaXMLDOMNamedNodeMapClass::getNamedItem(), Name)) return nullptr;
  // Dropped before the removal, so the next Get_length asks Java even if the removal raises.
  _lengthCached = false;
  return CallWithName(CyJavaXMLDOMNamedNodeMapClass::removeNamedItem(), Name);
}

Ref<IXMLDOMNode> CyJavaXMLDOMNamedNodeMap::Get_item(Integer Index) {
  CheckThread();
  if (Index < 0) return nullptr;
  const TJavaValue A = IntArgument(Index);
  return WrapJavaRef<IXMLDOMNode, CyJavaXMLDOMNode>(
      NewJavaEnv()->CallObjectMethodToRefA(Self(), CyJavaXMLDOMNamedNodeMapClass::item(), &A), false);
}

Integer CyJavaXMLDOMNamedNodeMap::Get_length() {
  return KeptInt(_length, _lengthCached, CyJavaXMLDOMNamedNodeMapClass::getLength());
}

// ---- The DOM helper -----------------------------------------------------------------

namespace {
// The Java object behind a node: a node wrapper by a cast to its own class,
// which is cheaper than the cross cast to the interface (that one searches
// every interface the wrapper has); any other object through the interface.
Ref<IyJavaObject> JavaObjectOfNode(const Ref<IXMLDOMNode>& XMLDOMNode) {
  if (CyJavaXMLDOMNode* Node = dynamic_cast<CyJavaXMLDOMNode*>(XMLDOMNode.get())) return Ref<IyJavaObject>(Node);
  return QueryOrRaise<IyJavaObject>(XMLDOMNode);
}
}  // namespace

// Asks Java whether the two are one node, since comparing wrappers would not do: reading
// Get_firstChild twice can give two wrappers over the same Java node.
bool CyJavaXMLDOM::AreSame(const Ref<IXMLDOMNode>& XMLDOMNode1, const Ref<IXMLDOMNode>& XMLDOMNode2) {
  CheckThread();
  // Both objects are held in variables through the call because the argument carries only a bare
  // reference.
  const Ref<IyJavaObject> Java1 = JavaObjectOfNode(XMLDOMNode1);
  const Ref<IyJavaObject> Java2 = JavaObjectOfNode(XMLDOMNode2);
  const TJavaValue A = ObjectArgument(Java2->getID());
  return NewJavaEnv()->CallBooleanMethodA(Java1, CyNode::isSameNode(), &A);
}

bool CyJavaXMLDOM::Find(const Ref<IXMLDOMNode>&, const Ref<IyXMLMoodyLocationNoText>&, Integer&) {
  RaiseDOMNotImplemented(u"CyJavaXMLDOM.Find");
}

bool CyJavaXMLDOM::Find(const Ref<IXMLDOMNode>&, const Ref<IyXMLMoodyPint>&, Integer&) {
  RaiseDOMNotImplemented(u"CyJavaXMLDOM.Find");
}

// XPath 1.0 with the node as the context; an error in the expression gives
// what the evaluation returned (nil for none) and is not reported.
Ref<IXMLDOMXPathList> CyJavaXMLDOM::SelectNodes(const Ref<IXMLDOMNode>& XMLDOMNode, StringView XPath,
                                                const Ref<IyXMLPrefixMappings>& XMLPrefixMappings) {
  Ref<IyXMLErr> Ignored;
  // The node must be a Java object, otherwise the query raises before anything is evaluated. A
  // processor is made for each call, so two calls share none.
  return New<CySaxonHE12XPathProcessor>(u"1.0")->EvaluateFromXMLInputTree(XPath, QueryOrRaise<IyJavaObject>(XMLDOMNode),
                                                                          XMLPrefixMappings, Ignored);
}

Integer CyJavaXMLDOM::GetElementSiblingIndex(const Ref<IXMLDOMNode>& XMLDOMNode) {
  // Nodes of another DOM implementation lack this interface and raise here; the same holds for the
  // forwarding methods below.
  return QueryOrRaise<IyJavaXMLDOMNode>(XMLDOMNode)->getElementSiblingIndex();
}

Integer CyJavaXMLDOM::GetIndex(const Ref<IXMLDOMNode>& XMLDOMNode) {
  return QueryOrRaise<IyJavaXMLDOMNode>(XMLDOMNode)->getIndex();
}

String CyJavaXMLDOM::GetNodeValue(const Ref<IXMLDOMNode>& XMLDOMNode) {
  const TyDOMVariant V = QueryOrRaise<IyJavaXMLDOMNode>(XMLDOMNode)->Get_nodeValue();
  // The null test comes before the conversion: an element, which has no value, gives empty text,
  // while a text node holding abc gives "abc".
  return DOMVariantIsNull(V) ? String() : DOMVariantToStr(V);
}

String CyJavaXMLDOM::GetNodeValueSHORT(const Ref<IXMLDOMNode>& XMLDOMNode) {
  return QueryOrRaise<IyJavaXMLDOMNode>(XMLDOMNode)->getNodeValueSHORT();
}

Ref<IXMLDOMNode> CyJavaXMLDOM::GetOwnerNode(const Ref<IXMLDOMNode>& XMLDOMNode) {
  return QueryOrRaise<IyJavaXMLDOMNode>(XMLDOMNode)->getOwnerNode();
}

Ref<IyXMLMoodyLocationNoText> CyJavaXMLDOM::GetXMLMoodyLocationNoText(const Ref<IXMLDOMNode>&) {
  RaiseDOMNotImplemented(u"CyJavaXMLDOM.GetXMLMoodyLocationNoText");
}

Ref<IyXMLMoodyPint> CyJavaXMLDOM::GetXMLMoodyPint(const Ref<IXMLDOMNode>& XMLDOMNode) {
  // The position is the one kept in the node, so asking again for the same wrapper returns the
  // same object.
  return QueryOrRaise<IyJavaXMLDOMNode>(XMLDOMNode)->getXMLMoodyPint();
}

bool CyJavaXMLDOM::IsWhitespaceOnly(const Ref<IXMLDOMNode>& XMLDOMNode) {
  return QueryOrRaise<IyJavaXMLDOMNode>(XMLDOMNode)->getIsWhitespaceOnly();
}

// Raises for any node; the Java wrappers get their helper through JavaXMLDOMOfSelf instead.
Ref<IyXMLDOM> CyJavaXMLDOM::GetXMLDOM(const Ref<IXMLDOMNode>&) { RaiseDOMNotImplemented(u"CyJavaXMLDOM.GetXMLDOM"); }
