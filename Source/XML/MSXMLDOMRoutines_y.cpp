/*
 * Edits DOM trees in place by detaching existing nodes and attaching them elsewhere, so node
 * objects survive a move. CopyXMLDOMAttributes and MoveXMLDOMChildren do the moving, and renaming,
 * wrapping and unwrapping are built on them. Nothing is rolled back: when a DOM call fails midway,
 * the steps already done stay. The text expert at the end walks a subtree recursively and merges
 * runs of character data into single text nodes.
 */
#include "XML/MSXMLDOMRoutines_y.h"

#include <vector>

String BuildQName(StringView Prefix, StringView LocalName) {
  if (Prefix.empty()) return String(LocalName);
  String R(Prefix);
  R += u':';
  R += LocalName;
  return R;
}

// "a:b" gives "a" and "b", ":b" gives an empty prefix and "b", and "a:b:c" raises before either
// output is written. Name must not be a view of Prefix, because Prefix is overwritten before
// LocalName is read from Name.
void SplitQName(StringView Name, String& Prefix, String& LocalName) {
  size_t P = Name.find(u':');
  if (P == StringView::npos) {
    Prefix.clear();
    LocalName = String(Name);
    return;
  }
  if (Name.find(u':', P + 1) != StringView::npos) throw QuillException(u"Illegal qualified name \"%s\".", {Name});
  Prefix = String(Name.substr(0, P));
  LocalName = String(Name.substr(P + 1));
}

// Never raises for extra colons: "a:b:c" comes back whole as the local name with an empty prefix.
void SplitQNameLoose(StringView Name, String& Prefix, String& LocalName) {
  size_t P = Name.find(u':');
  if (P != StringView::npos && Name.find(u':', P + 1) == StringView::npos) {
    Prefix = String(Name.substr(0, P));
    LocalName = String(Name.substr(P + 1));
  } else {
    Prefix.clear();
    LocalName = String(Name);
  }
}

String QNamePrefix(StringView Name) {
  String P, L;
  SplitQName(Name, P, L);
  return P;
}

String QNameLocalName(StringView Name) {
  String P, L;
  SplitQName(Name, P, L);
  return L;
}

// The colon belongs to the test, so "xmlnsx" gives 0 while a bare "xmlns:" gives 2.
Integer XMLNSAttributeKind(StringView AttributeName) {
  if (AttributeName == u"xmlns") return 1;
  if (AttributeName.starts_with(u"xmlns:")) return 2;
  return 0;
}

void RemoveXMLDOMNode(const Ref<IXMLDOMNode>& XMLDOMNode) {
  // A nil node and a node without a parent both end as a nil Parent, so one check covers them.
  // Attributes have no parent node in the DOM and raise here too.
  Ref<IXMLDOMNode> Parent = XMLDOMNode ? XMLDOMNode->Get_parentNode() : nullptr;
  if (!Parent) throw QuillException(u"Cannot remove node.");
  Parent->removeChild(XMLDOMNode);
}

void RemoveXMLDOMNodes(const Ref<IXMLDOMNodeList>& XMLDOMNodeList) {
  if (!XMLDOMNodeList) throw QuillException(u"Cannot remove nodes.");
  Integer N = XMLDOMNodeList->Get_length();
  // Items are fetched by index while nodes leave the tree, so the list must keep its length and
  // order meanwhile. A node listed twice raises at its second turn, when it has no parent any
  // more; the nodes before it stay removed.
  for (Integer I = 0; I < N; ++I) RemoveXMLDOMNode(XMLDOMNodeList->Get_item(I));
}

void RemoveXMLDOMChildren(const Ref<IXMLDOMNode>& XMLDOMNode) {
  while (Ref<IXMLDOMNode> C = XMLDOMNode->Get_firstChild()) XMLDOMNode->removeChild(C);
}

void CopyXMLDOMAttributes(const Ref<IXMLDOMNode>& Source, const Ref<IXMLDOMNode>& Target) {
  Ref<IXMLDOMNamedNodeMap> From = Source->Get_attributes();
  Ref<IXMLDOMNamedNodeMap> To = Target->Get_attributes();
  if (!From || !To) return;
  // Item 0 is taken until the map is empty, since each removal shifts the rest down. The attribute
  // must leave From first: the DOM refuses one that still belongs to another element.
  while (From->Get_length() > 0) {
    Ref<IXMLDOMNode> A = From->Get_item(0);
    From->removeNamedItem(A->Get_nodeName());
    To->setNamedItem(A);
  }
}

// Source and Target must be different nodes: with the same node, each child would be put back and
// the loop would never run out. A non-nil RefChild must be a child of Target; inserting each child
// before it keeps their order.
void MoveXMLDOMChildren(const Ref<IXMLDOMNode>& Source, const Ref<IXMLDOMNode>& Target,
                        const Ref<IXMLDOMNode>& RefChild) {
  while (Ref<IXMLDOMNode> C = Source->Get_firstChild()) {
    Source->removeChild(C);
    if (RefChild) Target->insertBefore(C, TyDOMVariant(Ref<IyObject>(RefChild)));
    else Target->appendChild(C);
  }
}

void RenameXMLDOMElement(Ref<IXMLDOMNode>& XMLDOMNode, StringView NewName) {
  Ref<IXMLDOMNode> Parent = XMLDOMNode ? XMLDOMNode->Get_parentNode() : nullptr;
  if (!Parent) throw QuillException(u"Cannot remove element.");
  Ref<IXMLDOMNode> New = XMLDOMNode->Get_ownerDocument()->createNode(
      TyDOMVariant(static_cast<Integer>(XMLDOMNode->Get_nodeType())), NewName, XMLDOMNode->Get_namespaceURI());
  CopyXMLDOMAttributes(XMLDOMNode, New);
  MoveXMLDOMChildren(XMLDOMNode, New, nullptr);
  // The new node takes its place only after it has received attributes and children. The caller's
  // reference is switched last, so it still names the old node if an earlier step raises.
  Parent->replaceChild(New, XMLDOMNode);
  XMLDOMNode = New;
}

void WrapXMLDOMChildren(const Ref<IXMLDOMNode>& XMLDOMNode, StringView Name, StringView NamespaceURI) {
  Ref<IXMLDOMNode> Wrapper =
      XMLDOMNode->Get_ownerDocument()->createNode(TyDOMVariant(static_cast<Integer>(NODE_ELEMENT)), Name, NamespaceURI);
  // The wrapper is attached only after the children have moved; attached earlier, it would itself
  // be among the children to move. A node without children still gets an empty wrapper.
  MoveXMLDOMChildren(XMLDOMNode, Wrapper, nullptr);
  XMLDOMNode->appendChild(Wrapper);
}

void WrapXMLDOMChildrenOfNodes(const Ref<IXMLDOMNodeList>& XMLDOMNodeList, StringView Name, StringView NamespaceURI) {
  Integer N = XMLDOMNodeList->Get_length();
  for (Integer I = 0; I < N; ++I) WrapXMLDOMChildren(XMLDOMNodeList->Get_item(I), Name, NamespaceURI);
}

void ReplaceXMLDOMNodeByChildren(const Ref<IXMLDOMNode>& XMLDOMNode) {
  Ref<IXMLDOMNode> Parent = XMLDOMNode ? XMLDOMNode->Get_parentNode() : nullptr;
  if (!Parent) throw QuillException(u"Cannot replace node by children.");
  // The node serves as the insertion point, so it has to stay in Parent until its children are
  // out. With siblings a, X, d and X holding b and c, the result is a, b, c, d.
  MoveXMLDOMChildren(XMLDOMNode, Parent, XMLDOMNode);
  Parent->removeChild(XMLDOMNode);
}

void ReplaceXMLDOMNodesByChildren(const Ref<IXMLDOMNodeList>& XMLDOMNodeList) {
  if (!XMLDOMNodeList) throw QuillException(u"Cannot replace nodes by children.");
  Integer N = XMLDOMNodeList->Get_length();
  for (Integer I = 0; I < N; ++I) ReplaceXMLDOMNodeByChildren(XMLDOMNodeList->Get_item(I));
}

namespace {

// The text a CDATA section or an entity reference contributes.
String CharacterDataText(const Ref<IXMLDOMNode>& N, TyDOMNodeType T) {
  // An entity reference has no node value in the DOM, so its text is read through Get_text
  // instead.
  return T == NODE_CDATA_SECTION ? DOMVariantToStr(N->Get_nodeValue()) : N->Get_text();
}

}  // namespace

// For children "a", CDATA "b", element, text "c", the first two become one text node "ab", the
// element is entered recursively, and "c" stays separate because the element ends the run.
void CyMSXMLDOMTextExpert::ConcatCDATAAndEntitiesAndText(const Ref<IXMLDOMNode>& XMLDOMNode) {
  Ref<IXMLDOMNode> C = XMLDOMNode->Get_firstChild();
  while (C) {
    TyDOMNodeType T = C->Get_nodeType();
    if (T == NODE_CDATA_SECTION || T == NODE_ENTITY_REFERENCE) {
      String Text = CharacterDataText(C, T);
      if (Text.empty()) {
        // The next sibling is read before the removal, as a detached node no longer leads to it.
        Ref<IXMLDOMNode> Next = C->Get_nextSibling();
        XMLDOMNode->removeChild(C);
        C = Next;
        continue;
      }
      Ref<IXMLDOMNode> New = C->Get_ownerDocument()->createTextNode(Text);
      XMLDOMNode->replaceChild(New, C);
      C = New;
      // The replacement now counts as text, so it falls into the merge below and absorbs the
      // siblings that follow it.
      T = NODE_TEXT;
    }
    if (T == NODE_TEXT) {
      String Value = DOMVariantToStr(C->Get_nodeValue());
      bool Changed = false;
      // Each pass asks C for its sibling again; since S has been removed, that is the next
      // unmerged node. The value is written back once, after the run ends.
      while (Ref<IXMLDOMNode> S = C->Get_nextSibling()) {
        TyDOMNodeType ST = S->Get_nodeType();
        if (ST == NODE_TEXT) Value += DOMVariantToStr(S->Get_nodeValue());
        else if (ST == NODE_CDATA_SECTION || ST == NODE_ENTITY_REFERENCE) Value += CharacterDataText(S, ST);
        else break;
        XMLDOMNode->removeChild(S);
        Changed = true;
      }
      if (Changed) C->Set_nodeValue(TyDOMVariant(Value));
    } else {
      ConcatCDATAAndEntitiesAndText(C);
    }
    C = C->Get_nextSibling();
  }
}

Ref<IyMSXMLDOMTextExpert> GetMSXMLDOMTextExpert() {
  // The local static is initialised once, even when first calls coincide. The expert has no
  // fields, so its callers share no state through it.
  static Ref<IyMSXMLDOMTextExpert> Expert = New<CyMSXMLDOMTextExpert>();
  return Expert;
}
