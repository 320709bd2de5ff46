// The Java classes and method identifiers that the Java DOM wrappers call:
// eleven class-handle classes, used only through their static functions.
//
// Each class function returns its Java class over a new local reference
// (the caller releases it); the class is found once through the class
// loader and kept over a global reference, since every static call of
// TavrixXMLDOM needs it (KeptClass gives that shared object). Each method
// function returns the JNI identifier of one Java method, looked up on
// first use and kept in an atomic cell for the life of the process: two
// threads that both find a cell empty look up and store the same value.
// A missing class or method is a failure of the bridge and ends the process
// (IyJavaEnv); the cell stays empty then.
//
// Any thread attached to the Java virtual machine may call them.
#pragma once

#include <atomic>

#include "Platform/Jvm/JavaEnv_y.h"

// Handle, its class function, the Java class's dotted name, and its methods
// as X(function, Java name, JNI signature, static).
#define JAVA_XMLDOM_CLASS_HANDLES(C, M)                                                                                \
  C(CyJavaXMLDOMClass, XMLDOMClass, "TavrixXMLDOM",                                                                    \
    M(getElementSiblingIndex, "getElementSiblingIndex_STATIC_", "(Lorg/w3c/dom/Node;)I", true)                         \
        M(getIndex, "getIndex_STATIC_", "(Lorg/w3c/dom/Node;)I", true)                                                 \
            M(getCountedChild, "getCountedChild_STATIC_", "(Lorg/w3c/dom/Node;I)Lorg/w3c/dom/Node;", true)             \
                M(getNodeValueSHORT, "getNodeValueSHORT_STATIC_", "(Lorg/w3c/dom/Node;)Ljava/lang/String;", true)      \
                    M(getOwnerNode, "getOwnerNode_STATIC_", "(Lorg/w3c/dom/Node;)Lorg/w3c/dom/Node;", true)            \
                        M(getXMLDOM, "getXMLDOM", "(Ljava/lang/Object;)LTavrixXMLDOM;", true)                          \
                            M(getXMLMoodyPint, "getXMLMoodyPint_STATIC_", "(Lorg/w3c/dom/Node;)LTavrixXMLMoodyPint;",  \
                              true) M(isWhitespaceOnly, "isWhitespaceOnly_STATIC_", "(Lorg/w3c/dom/Node;)Z", true))    \
  C(CyJavaXMLDOMNamedNodeMapClass, XMLDOMNamedNodeMapClass, "org.w3c.dom.NamedNodeMap",                                \
    M(getLength, "getLength", "()I", false) M(getNamedItem, "getNamedItem", "(Ljava/lang/String;)Lorg/w3c/dom/Node;",  \
                                              false) M(item, "item", "(I)Lorg/w3c/dom/Node;", false)                   \
        M(removeNamedItem, "removeNamedItem", "(Ljava/lang/String;)Lorg/w3c/dom/Node;", false))                        \
  C(CyJavaXMLDOMNodeClass, XMLDOMNodeClass, "org.w3c.dom.Node",                                                        \
    M(getAttributes, "getAttributes", "()Lorg/w3c/dom/NamedNodeMap;", false)                                           \
        M(getChildNodes, "getChildNodes", "()Lorg/w3c/dom/NodeList;", false)                                           \
            M(getFirstChild, "getFirstChild", "()Lorg/w3c/dom/Node;", false)                                           \
                M(getLastChild, "getLastChild", "()Lorg/w3c/dom/Node;", false)                                         \
                    M(getLocalName, "getLocalName", "()Ljava/lang/String;", false)                                     \
                        M(getNamespaceURI, "getNamespaceURI", "()Ljava/lang/String;", false)                           \
                            M(getNextSibling, "getNextSibling", "()Lorg/w3c/dom/Node;", false)                         \
                                M(getNodeName, "getNodeName", "()Ljava/lang/String;", false) M(                        \
                                    getNodeType, "getNodeType", "()S", false)                                          \
                                    M(getNodeValue, "getNodeValue", "()Ljava/lang/String;", false) M(                  \
                                        getOwnerDocument, "getOwnerDocument", "()Lorg/w3c/dom/Document;", false)       \
                                        M(getParentNode, "getParentNode", "()Lorg/w3c/dom/Node;", false) M(            \
                                            getPrefix, "getPrefix", "()Ljava/lang/String;", false)                     \
                                            M(getPreviousSibling, "getPreviousSibling", "()Lorg/w3c/dom/Node;", false) \
                                                M(getTextContent, "getTextContent", "()Ljava/lang/String;", false)     \
                                                    M(isSameNode, "isSameNode", "(Lorg/w3c/dom/Node;)Z", false))       \
  C(CyJavaXMLDOMAttributeClass, XMLDOMAttributeClass, "org.w3c.dom.Attr",                                              \
    M(getSpecified, "getSpecified", "()Z", false))                                                                     \
  C(CyJavaXMLDOMDocumentClass, XMLDOMDocumentClass, "org.w3c.dom.Document",                                            \
    M(getDocumentElement, "getDocumentElement", "()Lorg/w3c/dom/Element;", false)                                      \
        M(getDocumentURL, "getDocumentURI", "()Ljava/lang/String;", false))                                            \
  C(CyJavaXMLDOMNodeListClass, XMLDOMNodeListClass, "org.w3c.dom.NodeList",                                            \
    M(getLength, "getLength", "()I", false) M(item, "item", "(I)Lorg/w3c/dom/Node;", false))                           \
  C(CyJavaXMLDOMXMLMoodyPintClass, XMLDOMXMLMoodyPintClass, "TavrixXMLMoodyPint",                                      \
    M(getLine, "getLine", "()I", false) M(getLinepos, "getLinepos", "()I", false)                                      \
        M(getRound, "getRound", "()I", false))                                                                         \
  C(CyJavaXMLDOMXOMListClass, XMLDOMXOMListClass, "TavrixXOMList",                                                     \
    M(getLength, "getLength", "()I", false) M(name, "name", "(I)Ljava/lang/String;", false))                           \
  C(CyJavaXMLDOMXPathListClass, XMLDOMXPathListClass, "TavrixXPathList",                                               \
    M(find1, "find", "(III)I", false) M(find2, "find", "(Lorg/w3c/dom/Node;)I", false)                                 \
        M(getLength, "getLength", "()I", false) M(item, "item", "(I)Lorg/w3c/dom/Node;", false)                        \
            M(itemText, "itemText", "(I)Ljava/lang/String;", false) M(itemType, "itemType", "(I)I", false)             \
                M(route, "route", "(I)Ljava/lang/String;", false)                                                      \
                    M(xmlMoodyPint, "xmlMoodyPint", "(I)LTavrixXMLMoodyPint;", false))                                 \
  C(CyJavaXMLDOMXSLTTraceListClass, XMLDOMXSLTTraceListClass, "TavrixXSLTTraceList",                                   \
    M(find, "find", "(II)LTavrixXSLTTraceListLocationWithURL;", false)                                                 \
        M(insertAtEnd, "insertAtEnd", "(IILjava/lang/String;IILjava/lang/String;II)V", false)                          \
            M(size, "size", "()I", false))                                                                             \
  C(CyJavaXMLDOMXSLTTraceListLocationWithURLClass, XMLDOMXSLTTraceListLocationWithURLClass,                            \
    "TavrixXSLTTraceListLocationWithURL",                                                                              \
    M(getLine, "getLine", "()I", false) M(getLinepos, "getLinepos", "()I", false)                                      \
        M(getURL, "getURL", "()Ljava/lang/String;", false))

// Fills an empty method cell: the lookup behind every method function.
TJavaMethodID FillJavaXMLDOMMethodCell(std::atomic<TJavaMethodID>& Cell, const Ref<IyJavaClass>& Class,
                                       const char* Name, const char* Signature, bool IsStatic);

#define JAVA_XMLDOM_DECLARE_METHOD(Function, JavaName, Signature, IsStatic)            \
  static TJavaMethodID Function() {                                                    \
    static std::atomic<TJavaMethodID> Cell{nullptr};                                   \
    if (const TJavaMethodID ID = Cell.load(std::memory_order_acquire)) return ID;      \
    return FillJavaXMLDOMMethodCell(Cell, KeptClass(), JavaName, Signature, IsStatic); \
  }
#define JAVA_XMLDOM_DECLARE_HANDLE(Handle, ClassFunction, JavaClass, Methods) \
  class Handle {                                                              \
   public:                                                                    \
    Handle() = delete;                                                        \
    /* A new local reference on every call. */                                \
    static Ref<IyJavaClass> ClassFunction();                                  \
    /* The one object over the kept global reference. */                      \
    static const Ref<IyJavaClass>& KeptClass();                               \
    Methods                                                                   \
  };
JAVA_XMLDOM_CLASS_HANDLES(JAVA_XMLDOM_DECLARE_HANDLE, JAVA_XMLDOM_DECLARE_METHOD)
#undef JAVA_XMLDOM_DECLARE_HANDLE
#undef JAVA_XMLDOM_DECLARE_METHOD

// How often a method cell was filled: a test's proof that the second call
// of a method function asks Java nothing.
Integer JavaXMLDOMMethodLookups();
