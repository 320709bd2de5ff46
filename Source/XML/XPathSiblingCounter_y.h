// XPath-like addresses of DOM nodes for display and messages, and the
// 1-based position of a node among its like siblings.
//
// XPathOfXMLDOMNode builds the address step by step up to the document;
// no step carries a position. Text, CDATA sections and entity references
// have no step of their own (character data is addressed by its element);
// an entity reference is walked through. A detached node (no parent before
// the document) ends the walk with the steps built so far.
//
// The sibling counters walk backwards from the node: the nodes inside an
// entity reference count as siblings of the nodes around it, a run of
// adjacent character data counts once. Unexpected node types raise
// EAssertionFailed.
//
// XPathOfXMLDOMNode gives namespace declarations as namespace:: steps.
// XPathSiblingPositionOfXMLDOMNode knows six counter kinds; elements are
// counted by the DOM helper's sibling index.
#pragma once

#include "XML/XMLDOM_y.h"

struct IyXPathSiblingCounter : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{4B8E2F17-63A0-4C9D-B5E1-0F7A92C3D846}");
  virtual void CountXMLDOMNode(const Ref<IXMLDOMNode>& XMLDOMParent, const Ref<IXMLDOMNode>& XMLDOMNode,
                               Integer& Count) = 0;
  virtual void CountXMLDOMAttribute(const Ref<IXMLDOMNode>& XMLDOMParent, const Ref<IXMLDOMNode>& XMLDOMAttribute,
                                    Integer& Count) = 0;
  virtual void CountXMLDOMCDATASection(const Ref<IXMLDOMNode>& XMLDOMParent, const Ref<IXMLDOMNode>& XMLDOMCDATASection,
                                       Integer& Count) = 0;
  virtual void CountXMLDOMComment(const Ref<IXMLDOMNode>& XMLDOMParent, const Ref<IXMLDOMNode>& XMLDOMComment,
                                  Integer& Count) = 0;
  virtual void CountXMLDOMDocument(const Ref<IXMLDOMNode>& XMLDOMParent, const Ref<IXMLDOMNode>& XMLDOMDocument,
                                   Integer& Count) = 0;
  virtual void CountXMLDOMDocumentType(const Ref<IXMLDOMNode>& XMLDOMParent, const Ref<IXMLDOMNode>& XMLDOMDocumentType,
                                       Integer& Count) = 0;
  virtual void CountXMLDOMElement(const Ref<IXMLDOMNode>& XMLDOMParent, const Ref<IXMLDOMNode>& XMLDOMElement,
                                  Integer& Count) = 0;
  virtual void CountXMLDOMEntityReference(const Ref<IXMLDOMNode>& XMLDOMParent,
                                          const Ref<IXMLDOMNode>& XMLDOMEntityReference, Integer& Count) = 0;
  virtual void CountXMLDOMProcessingInstruction(const Ref<IXMLDOMNode>& XMLDOMParent,
                                                const Ref<IXMLDOMNode>& XMLDOMProcessingInstruction,
                                                Integer& Count) = 0;
  virtual void CountXMLDOMText(const Ref<IXMLDOMNode>& XMLDOMParent, const Ref<IXMLDOMNode>& XMLDOMText,
                               Integer& Count) = 0;
};
Y_REGISTER_INTERFACE(IyXPathSiblingCounter);

// The walk every kind inherits: counts nothing, goes to previous siblings
// and enters entity references from their end.
class CyXPathSiblingCounter : public CyObject, public virtual IyXPathSiblingCounter {
 public:
  explicit CyXPathSiblingCounter(const Ref<IXMLDOMNode>& XMLDOMNode) : _XMLDOMNode(XMLDOMNode) {}
  void CountXMLDOMNode(const Ref<IXMLDOMNode>& XMLDOMParent, const Ref<IXMLDOMNode>& XMLDOMNode,
                       Integer& Count) override;
  void CountXMLDOMAttribute(const Ref<IXMLDOMNode>& XMLDOMParent, const Ref<IXMLDOMNode>& XMLDOMAttribute,
                            Integer& Count) override;
  void CountXMLDOMCDATASection(const Ref<IXMLDOMNode>& XMLDOMParent, const Ref<IXMLDOMNode>& XMLDOMCDATASection,
                               Integer& Count) override;
  void CountXMLDOMComment(const Ref<IXMLDOMNode>& XMLDOMParent, const Ref<IXMLDOMNode>& XMLDOMComment,
                          Integer& Count) override;
  void CountXMLDOMDocument(const Ref<IXMLDOMNode>& XMLDOMParent, const Ref<IXMLDOMNode>& XMLDOMDocument,
                           Integer& Count) override;
  void CountXMLDOMDocumentType(const Ref<IXMLDOMNode>& XMLDOMParent, const Ref<IXMLDOMNode>& XMLDOMDocumentType,
                               Integer& Count) override;
  void CountXMLDOMElement(const Ref<IXMLDOMNode>& XMLDOMParent, const Ref<IXMLDOMNode>& XMLDOMElement,
                          Integer& Count) override;
  void CountXMLDOMEntityReference(const Ref<IXMLDOMNode>& XMLDOMParent, const Ref<IXMLDOMNode>& XMLDOMEntityReference,
                                  Integer& Count) override;
  void CountXMLDOMProcessingInstruction(const Ref<IXMLDOMNode>& XMLDOMParent,
                                        const Ref<IXMLDOMNode>& XMLDOMProcessingInstruction, Integer& Count) override;
  void CountXMLDOMText(const Ref<IXMLDOMNode>& XMLDOMParent, const Ref<IXMLDOMNode>& XMLDOMText,
                       Integer& Count) override;

 protected:
  // Counts one run of character data and goes on before it.
  void CountCharacterData(const Ref<IXMLDOMNode>& XMLDOMParent, const Ref<IXMLDOMNode>& XMLDOMNode, Integer& Count);
  Ref<IXMLDOMNode> _XMLDOMNode;
};

#define Y_SIBLING_COUNTER_KIND(Kind, GUIDText)       \
  struct Iy##Kind : virtual IyXPathSiblingCounter {  \
    static constexpr TGUID IID = MakeGUID(GUIDText); \
  };                                                 \
  Y_REGISTER_INTERFACE(Iy##Kind);

Y_SIBLING_COUNTER_KIND(XPathXMLDOMCDATASectionCounter, "{0C71A2E4-8B35-4F96-A1D8-5E2B7C94F310}")
Y_SIBLING_COUNTER_KIND(XPathXMLDOMCommentCounter, "{1D82B3F5-9C46-4A07-B2E9-6F3C8DA50421}")
Y_SIBLING_COUNTER_KIND(XPathXMLDOMElementCounter, "{2E93C406-AD57-4B18-83FA-704D9EB61532}")
Y_SIBLING_COUNTER_KIND(XPathXMLDOMEntityReferenceCounter, "{3FA4D517-BE68-4C29-940B-815EAFC72643}")
Y_SIBLING_COUNTER_KIND(XPathXMLDOMProcessingInstructionCounter, "{40B5E628-CF79-4D3A-A51C-926FB0D83754}")
Y_SIBLING_COUNTER_KIND(XPathXMLDOMTextCounter, "{51C6F739-D08A-4E4B-B62D-A370C1E94865}")
#undef Y_SIBLING_COUNTER_KIND

class CyXPathXMLDOMCDATASectionCounter final : public CyXPathSiblingCounter,
                                               public virtual IyXPathXMLDOMCDATASectionCounter {
 public:
  using CyXPathSiblingCounter::CyXPathSiblingCounter;
  void CountXMLDOMCDATASection(const Ref<IXMLDOMNode>& P, const Ref<IXMLDOMNode>& N, Integer& Count) override {
    CountCharacterData(P, N, Count);
  }
};

class CyXPathXMLDOMTextCounter final : public CyXPathSiblingCounter, public virtual IyXPathXMLDOMTextCounter {
 public:
  using CyXPathSiblingCounter::CyXPathSiblingCounter;
  void CountXMLDOMText(const Ref<IXMLDOMNode>& P, const Ref<IXMLDOMNode>& N, Integer& Count) override {
    CountCharacterData(P, N, Count);
  }
};

class CyXPathXMLDOMEntityReferenceCounter final : public CyXPathSiblingCounter,
                                                  public virtual IyXPathXMLDOMEntityReferenceCounter {
 public:
  using CyXPathSiblingCounter::CyXPathSiblingCounter;
  void CountXMLDOMEntityReference(const Ref<IXMLDOMNode>& P, const Ref<IXMLDOMNode>& N, Integer& Count) override {
    CountCharacterData(P, N, Count);
  }
};

class CyXPathXMLDOMCommentCounter final : public CyXPathSiblingCounter, public virtual IyXPathXMLDOMCommentCounter {
 public:
  using CyXPathSiblingCounter::CyXPathSiblingCounter;
  void CountXMLDOMComment(const Ref<IXMLDOMNode>& P, const Ref<IXMLDOMNode>& N, Integer& Count) override;
};

class CyXPathXMLDOMProcessingInstructionCounter final : public CyXPathSiblingCounter,
                                                        public virtual IyXPathXMLDOMProcessingInstructionCounter {
 public:
  using CyXPathSiblingCounter::CyXPathSiblingCounter;
  void CountXMLDOMProcessingInstruction(const Ref<IXMLDOMNode>& P, const Ref<IXMLDOMNode>& N, Integer& Count) override;
};

class CyXPathXMLDOMElementCounter final : public CyXPathSiblingCounter, public virtual IyXPathXMLDOMElementCounter {
 public:
  using CyXPathSiblingCounter::CyXPathSiblingCounter;
  void CountXMLDOMElement(const Ref<IXMLDOMNode>& P, const Ref<IXMLDOMNode>& N, Integer& Count) override;
};

// "" for nil, "/" for the document, else the steps up to the document.
// PrefixDefaultNamespace names elements of a default namespace (may be
// empty).
String XPathOfXMLDOMNode(const Ref<IXMLDOMNode>& XMLDOMNode, StringView PrefixDefaultNamespace);
String XPathStepOfXMLDOMNode(const Ref<IXMLDOMNode>& XMLDOMNode, StringView PrefixDefaultNamespace);
// The position as decimal text; attributes, documents and other types
// raise EAssertionFailed.
String XPathSiblingPositionOfXMLDOMNode(const Ref<IXMLDOMNode>& XMLDOMNode);
