// The processor-neutral DOM helper: CyXMLDOM answers IyXMLDOM for a node of
// any kind by handing each operation to the helper of the node's kind —
// a Java processor's node (IyJavaXMLDOMNode) answers part of them itself,
// the system's own nodes (IXMLDOMNodeExtra) name their helper, and every
// other node is the XML engine's, served by the helper the engine
// registers (RegisterMSXMLDOM, at start-up).
//
// Also here: the conversions between DOM nodes and node addresses, the
// result lists the DOM layer hands out, and the "name" attribute routines
// over DOM nodes.
//
// The system's own nodes name their helper through Get_xmldom.
#pragma once

#include <vector>

#include "XML/XMLDOM_y.h"

// A DOM node of a Java processor, reached through the bridge; the bridge
// implements it.
struct IyJavaXMLDOMNode : virtual IXMLDOMNode {
  static constexpr TGUID IID = MakeGUID("{C88DE683-A28E-4EC8-B547-FACD337C6B1C}");
  virtual Integer getElementSiblingIndex() = 0;
  virtual Integer getIndex() = 0;
  virtual String getNodeValueSHORT() = 0;
  virtual Ref<IXMLDOMNode> getOwnerNode() = 0;
  virtual Ref<IyXMLMoodyLocation> getXMLMoodyLocation() = 0;
  virtual Ref<IyXMLMoodyLocationNoText> getXMLMoodyLocationNoText() = 0;
  virtual Ref<IyXMLMoodyPint> getXMLMoodyPint() = 0;
  virtual bool getIsWhitespaceOnly() = 0;
  virtual Ref<IyXMLDOM> getJavaXMLDOM() = 0;
};
Y_REGISTER_INTERFACE(IyJavaXMLDOMNode);

struct IXMLDOMXOMList : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{C4AE2899-D188-4448-9822-F4B5D89A31CB}");
  virtual Integer getLength() = 0;
  // 0-based.
  virtual String getName(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IXMLDOMXOMList);

struct IXMLDOMXSLTTraceListLocationWithURL : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{2D312925-A7A7-4C38-9FC9-AE83C15A9870}");
  virtual Integer getLine() = 0;
  virtual Integer getLinepos() = 0;
  virtual String getURL() = 0;
  virtual Ref<IyXMLDOM> getXMLDOM() = 0;
};
Y_REGISTER_INTERFACE(IXMLDOMXSLTTraceListLocationWithURL);

// The trace of a transformation: for an output position, where the source
// node that produced it lies.
struct IXMLDOMXSLTTraceList : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{17900E79-38B9-4D11-9A9C-D6B36B1B3A04}");
  // Nil when no entry covers the position.
  virtual Ref<IXMLDOMXSLTTraceListLocationWithURL> Find(Integer OutputLine, Integer OutputLinepos) = 0;
  virtual void InsertAtEnd(Integer InstructionLine, Integer InstructionLinepos, StringView InstructionURL,
                           Integer CurrentItemLine, Integer CurrentItemLinepos, StringView CurrentItemURL,
                           Integer OutputLine, Integer OutputLinepos) = 0;
  virtual Integer Size() = 0;
  virtual Ref<IyXMLDOM> getXMLDOM() = 0;
};
Y_REGISTER_INTERFACE(IXMLDOMXSLTTraceList);

class CyXMLDOM : public CyObject, public virtual IyXMLDOM {
 public:
  bool AreSame(const Ref<IXMLDOMNode>& XMLDOMNode1, const Ref<IXMLDOMNode>& XMLDOMNode2) override;
  bool Find(const Ref<IXMLDOMNode>& XMLDOMNode, const Ref<IyXMLMoodyLocationNoText>& XMLMoodyLocationNoText,
            Integer& Index) override;
  bool Find(const Ref<IXMLDOMNode>& XMLDOMNode, const Ref<IyXMLMoodyPint>& XMLMoodyPint, Integer& Index) override;
  Ref<IXMLDOMXPathList> SelectNodes(const Ref<IXMLDOMNode>& XMLDOMNode, StringView XPath,
                                    const Ref<IyXMLPrefixMappings>& XMLPrefixMappings) override;
  Integer GetElementSiblingIndex(const Ref<IXMLDOMNode>& XMLDOMNode) override;
  Integer GetIndex(const Ref<IXMLDOMNode>& XMLDOMNode) override;
  String GetNodeValue(const Ref<IXMLDOMNode>& XMLDOMNode) override;
  String GetNodeValueSHORT(const Ref<IXMLDOMNode>& XMLDOMNode) override;
  Ref<IXMLDOMNode> GetOwnerNode(const Ref<IXMLDOMNode>& XMLDOMNode) override;
  Ref<IyXMLMoodyLocationNoText> GetXMLMoodyLocationNoText(const Ref<IXMLDOMNode>& XMLDOMNode) override;
  Ref<IyXMLMoodyPint> GetXMLMoodyPint(const Ref<IXMLDOMNode>& XMLDOMNode) override;
  bool IsWhitespaceOnly(const Ref<IXMLDOMNode>& XMLDOMNode) override;
  bool SupportsXMLMoodyLocationNoText(const Ref<IXMLDOMNode>& XMLDOMNode) override;
  bool SupportsXMLMoodyPint(const Ref<IXMLDOMNode>& XMLDOMNode) override;
  // The helper of the node's kind.
  Ref<IyXMLDOM> GetXMLDOM(const Ref<IXMLDOMNode>& XMLDOMNode) override;
};

// The process-wide dispatcher, made on first use; stateless, any thread.
Ref<IyXMLDOM> GetSharedXMLDOM();

// The helper of the XML engine's nodes. The engine registers it once at
// start-up; until then GetMSXMLDOM raises EDOMNotImplemented.
void RegisterMSXMLDOM(const Ref<IyXMLDOM>& XMLDOM);
Ref<IyXMLDOM> GetMSXMLDOM();

// The address of a node: an attribute has its element's indexes, a text
// node the index after its previous sibling (or its parent's indexes and
// 1), any other node its own. Counted children: elements, comments and
// processing instructions other than "xml". Nil gives an empty address; so
// does a node whose helper knows no owner (the JSON tree's).
Ref<IyXMLAddress> XMLAddressFromXMLDOMNode(const Ref<IXMLDOMNode>& XMLDOMNode);
// The node at an address made without counting text siblings (an assertion
// failure otherwise), from Start (the document) down; CDATA sections and
// entity references count here. With EntityReferenceIsFirstChild an entity
// reference stands for its first child. Nil when the address leads beyond
// the children of a level. A level whose node keeps an index of its
// children (IyXMLDOMChildIndex) is one lookup; any other walks the siblings.
// With Nodes, also the node returned and its ancestors below Start,
// outermost first (the levels the walk went down, ending on the text node
// or entity reference's child stepped to, or one level up where the node
// returned is the parent), so a caller that needs the node's ancestors need
// not ask each node for its parent; with Positions, each one's place among
// all of its parent's children (from 0; -1 where the tree did not say).
Ref<IXMLDOMNode> XMLDOMNodeFromXMLAddress(const Ref<IXMLDOMNode>& Start, const Ref<IyXMLAddress>& XMLAddress,
                                          bool EntityReferenceIsFirstChild, std::vector<Integer>* Positions = nullptr,
                                          std::vector<Ref<IXMLDOMNode>>* Nodes = nullptr);

// The local part and the namespace of the Clark name in a node's "name"
// attribute (empty when it has none).
String NodeNameAttributeLocalName(const Ref<IXMLDOMNode>& XMLDOMNode);
String NodeNameAttributeNamespaceURI(const Ref<IXMLDOMElement>& XMLDOMElement);
// NameAttributeToQName over the node's "name" attribute and node name.
bool NameAttributeToQName(const Ref<IyXMLPrefixMappings>& XMLPrefixMappings, const Ref<IXMLDOMNode>& XMLDOMNode,
                          String& Result);
