// Free routines that edit DOM trees of the XML engine (remove, rename, wrap
// and unwrap nodes, move attributes and children), the qualified-name
// helpers, and the text expert that turns the CDATA sections and entity
// references of a subtree into plain text so that every text run is one
// text node.
//
// The routines work on any DOM behind the IXMLDOMNode family. Their own
// failures raise QuillException with the texts given below; failures of
// the DOM pass on unchanged, possibly after part of the work was done.
#pragma once

#include "XML/XMLDOM_y.h"

// Prefix ":" local name; the local name alone for an empty prefix.
String BuildQName(StringView Prefix, StringView LocalName);
// One part: empty prefix; two parts: prefix and local name (either may be
// empty); more: raises "Illegal qualified name "%s".".
void SplitQName(StringView Name, String& Prefix, String& LocalName);
// Exactly one ":" splits; otherwise empty prefix and the whole name.
void SplitQNameLoose(StringView Name, String& Prefix, String& LocalName);
String QNamePrefix(StringView Name);
String QNameLocalName(StringView Name);
// 1 for "xmlns", 2 for a name starting with "xmlns:", else 0.
Integer XMLNSAttributeKind(StringView AttributeName);

// "Cannot remove node." for nil or a node without parent.
void RemoveXMLDOMNode(const Ref<IXMLDOMNode>& XMLDOMNode);
// "Cannot remove nodes." for nil; the length is read once.
void RemoveXMLDOMNodes(const Ref<IXMLDOMNodeList>& XMLDOMNodeList);
void RemoveXMLDOMChildren(const Ref<IXMLDOMNode>& XMLDOMNode);
// A new node of the same type, name NewName and the old namespace URI takes
// the old one's attributes and children and its place; XMLDOMNode receives
// it. "Cannot remove element." for nil or a node without parent.
void RenameXMLDOMElement(Ref<IXMLDOMNode>& XMLDOMNode, StringView NewName);
// All children move into a new element (Name, NamespaceURI) appended to the
// node.
void WrapXMLDOMChildren(const Ref<IXMLDOMNode>& XMLDOMNode, StringView Name, StringView NamespaceURI);
void WrapXMLDOMChildrenOfNodes(const Ref<IXMLDOMNodeList>& XMLDOMNodeList, StringView Name, StringView NamespaceURI);
// The children move before the node into its parent; the node goes.
// "Cannot replace node by children." for nil or a node without parent.
void ReplaceXMLDOMNodeByChildren(const Ref<IXMLDOMNode>& XMLDOMNode);
// "Cannot replace nodes by children." for nil.
void ReplaceXMLDOMNodesByChildren(const Ref<IXMLDOMNodeList>& XMLDOMNodeList);
// Moves every attribute of Source to Target, in order (replacing one of
// the same name).
void CopyXMLDOMAttributes(const Ref<IXMLDOMNode>& Source, const Ref<IXMLDOMNode>& Target);
// Moves every child of Source before RefChild of Target (appended for nil).
void MoveXMLDOMChildren(const Ref<IXMLDOMNode>& Source, const Ref<IXMLDOMNode>& Target,
                        const Ref<IXMLDOMNode>& RefChild);

struct IyMSXMLDOMTextExpert : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{7E3D0C51-2A94-4F1B-8D6E-93C4A1B5F027}");
  // Below XMLDOMNode afterwards: no CDATA section, no entity reference, no
  // two adjacent text nodes. Attributes are not touched.
  virtual void ConcatCDATAAndEntitiesAndText(const Ref<IXMLDOMNode>& XMLDOMNode) = 0;
};
Y_REGISTER_INTERFACE(IyMSXMLDOMTextExpert);

class CyMSXMLDOMTextExpert final : public CyObject, public virtual IyMSXMLDOMTextExpert {
 public:
  void ConcatCDATAAndEntitiesAndText(const Ref<IXMLDOMNode>& XMLDOMNode) override;
};

// The process-wide text expert, made on first use.
Ref<IyMSXMLDOMTextExpert> GetMSXMLDOMTextExpert();
