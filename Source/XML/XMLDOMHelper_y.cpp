#include "XML/XMLDOMHelper_y.h"

#include <mutex>

#include "XML/XMLDOMChildIndex_y.h"

// ---- Dispatch ----------------------------------------------------------------------

namespace {

std::mutex MSXMLDOMLock;
Ref<IyXMLDOM> MSXMLDOM;

// The helper of a node that is not a Java node.
Ref<IyXMLDOM> HelperOf(const Ref<IXMLDOMNode>& Node) {
  if (const auto Java = Query<IyJavaXMLDOMNode>(Node)) return Java->getJavaXMLDOM();
  if (const auto Own = Query<IXMLDOMNodeExtra>(Node)) return Own->Get_xmldom();
  return GetMSXMLDOM();
}

}  // namespace

void RegisterMSXMLDOM(const Ref<IyXMLDOM>& XMLDOM) {
  std::lock_guard<std::mutex> Guard(MSXMLDOMLock);
  MSXMLDOM = XMLDOM;
}

Ref<IyXMLDOM> GetMSXMLDOM() {
  std::lock_guard<std::mutex> Guard(MSXMLDOMLock);
  if (!MSXMLDOM) RaiseDOMNotImplemented(u"GetMSXMLDOM");
  return MSXMLDOM;
}

Ref<IyXMLDOM> GetSharedXMLDOM() {
  static const Ref<IyXMLDOM> Instance = New<CyXMLDOM>();
  return Instance;
}

bool CyXMLDOM::AreSame(const Ref<IXMLDOMNode>& XMLDOMNode1, const Ref<IXMLDOMNode>& XMLDOMNode2) {
  const auto Java1 = Query<IyJavaXMLDOMNode>(XMLDOMNode1);
  if (Java1 && Query<IyJavaXMLDOMNode>(XMLDOMNode2)) return Java1->getJavaXMLDOM()->AreSame(XMLDOMNode1, XMLDOMNode2);
  const auto Own1 = Query<IXMLDOMNodeExtra>(XMLDOMNode1);
  if (!Java1 && Own1 && !Query<IyJavaXMLDOMNode>(XMLDOMNode2) && Query<IXMLDOMNodeExtra>(XMLDOMNode2))
    return Own1->Get_xmldom()->AreSame(XMLDOMNode1, XMLDOMNode2);
  return GetMSXMLDOM()->AreSame(XMLDOMNode1, XMLDOMNode2);
}

bool CyXMLDOM::Find(const Ref<IXMLDOMNode>& XMLDOMNode, const Ref<IyXMLMoodyLocationNoText>& XMLMoodyLocationNoText,
                    Integer& Index) {
  return HelperOf(XMLDOMNode)->Find(XMLDOMNode, XMLMoodyLocationNoText, Index);
}

bool CyXMLDOM::Find(const Ref<IXMLDOMNode>& XMLDOMNode, const Ref<IyXMLMoodyPint>& XMLMoodyPint, Integer& Index) {
  return HelperOf(XMLDOMNode)->Find(XMLDOMNode, XMLMoodyPint, Index);
}

Ref<IXMLDOMXPathList> CyXMLDOM::SelectNodes(const Ref<IXMLDOMNode>& XMLDOMNode, StringView XPath,
                                            const Ref<IyXMLPrefixMappings>& XMLPrefixMappings) {
  return HelperOf(XMLDOMNode)->SelectNodes(XMLDOMNode, XPath, XMLPrefixMappings);
}

Integer CyXMLDOM::GetElementSiblingIndex(const Ref<IXMLDOMNode>& XMLDOMNode) {
  if (const auto Java = Query<IyJavaXMLDOMNode>(XMLDOMNode)) return Java->getElementSiblingIndex();
  return HelperOf(XMLDOMNode)->GetElementSiblingIndex(XMLDOMNode);
}

Integer CyXMLDOM::GetIndex(const Ref<IXMLDOMNode>& XMLDOMNode) {
  if (const auto Java = Query<IyJavaXMLDOMNode>(XMLDOMNode)) return Java->getIndex();
  return HelperOf(XMLDOMNode)->GetIndex(XMLDOMNode);
}

String CyXMLDOM::GetNodeValue(const Ref<IXMLDOMNode>& XMLDOMNode) {
  return HelperOf(XMLDOMNode)->GetNodeValue(XMLDOMNode);
}

String CyXMLDOM::GetNodeValueSHORT(const Ref<IXMLDOMNode>& XMLDOMNode) {
  return HelperOf(XMLDOMNode)->GetNodeValueSHORT(XMLDOMNode);
}

Ref<IXMLDOMNode> CyXMLDOM::GetOwnerNode(const Ref<IXMLDOMNode>& XMLDOMNode) {
  if (const auto Java = Query<IyJavaXMLDOMNode>(XMLDOMNode)) return Java->getOwnerNode();
  return HelperOf(XMLDOMNode)->GetOwnerNode(XMLDOMNode);
}

Ref<IyXMLMoodyLocationNoText> CyXMLDOM::GetXMLMoodyLocationNoText(const Ref<IXMLDOMNode>& XMLDOMNode) {
  if (const auto Java = Query<IyJavaXMLDOMNode>(XMLDOMNode)) return Java->getXMLMoodyLocationNoText();
  return HelperOf(XMLDOMNode)->GetXMLMoodyLocationNoText(XMLDOMNode);
}

Ref<IyXMLMoodyPint> CyXMLDOM::GetXMLMoodyPint(const Ref<IXMLDOMNode>& XMLDOMNode) {
  if (const auto Java = Query<IyJavaXMLDOMNode>(XMLDOMNode)) return Java->getXMLMoodyPint();
  return HelperOf(XMLDOMNode)->GetXMLMoodyPint(XMLDOMNode);
}

bool CyXMLDOM::IsWhitespaceOnly(const Ref<IXMLDOMNode>& XMLDOMNode) {
  if (const auto Java = Query<IyJavaXMLDOMNode>(XMLDOMNode)) return Java->getIsWhitespaceOnly();
  return HelperOf(XMLDOMNode)->IsWhitespaceOnly(XMLDOMNode);
}

bool CyXMLDOM::SupportsXMLMoodyLocationNoText(const Ref<IXMLDOMNode>& XMLDOMNode) {
  return HelperOf(XMLDOMNode)->SupportsXMLMoodyLocationNoText(XMLDOMNode);
}

bool CyXMLDOM::SupportsXMLMoodyPint(const Ref<IXMLDOMNode>& XMLDOMNode) {
  return HelperOf(XMLDOMNode)->SupportsXMLMoodyPint(XMLDOMNode);
}

Ref<IyXMLDOM> CyXMLDOM::GetXMLDOM(const Ref<IXMLDOMNode>& XMLDOMNode) { return HelperOf(XMLDOMNode); }

// ---- Nodes and addresses ------------------------------------------------------------

namespace {

bool IsXMLDeclaration(const Ref<IXMLDOMNode>& Node) { return Node->Get_nodeName() == u"xml"; }

// Whether a child counts when an address is made from a node.
bool CountedForAddress(const Ref<IXMLDOMNode>& Child) {
  switch (Child->Get_nodeType()) {
    case NODE_ELEMENT:
    case NODE_COMMENT:
      return true;
    case NODE_PROCESSING_INSTRUCTION:
      return !IsXMLDeclaration(Child);
    case NODE_TEXT:
    case NODE_CDATA_SECTION:
    case NODE_ENTITY_REFERENCE:
    case NODE_DOCUMENT_TYPE:
      return false;
    default:
      ShouldNeverHappen();
  }
}

// Whether a child counts when an address is looked up.
bool CountedForLookup(const Ref<IXMLDOMNode>& Child) {
  switch (Child->Get_nodeType()) {
    case NODE_ELEMENT:
    case NODE_CDATA_SECTION:
    case NODE_ENTITY_REFERENCE:
    case NODE_COMMENT:
      return true;
    case NODE_PROCESSING_INSTRUCTION:
      return !IsXMLDeclaration(Child);
    case NODE_TEXT:
    case NODE_DOCUMENT_TYPE:
      return false;
    default:
      ShouldNeverHappen();
  }
}

// The indexes of Node, from the document level down; false when the node
// has no owner to count it under.
bool IndexesOf(const Ref<IyXMLDOM>& Helper, const Ref<IXMLDOMNode>& Node, std::vector<Integer>& Indexes) {
  if (!Node || Node->Get_nodeType() == NODE_DOCUMENT) return true;
  const Ref<IXMLDOMNode> Owner = Helper->GetOwnerNode(Node);
  if (!Owner || !IndexesOf(Helper, Owner, Indexes)) return false;
  Integer Index = 0;
  for (Ref<IXMLDOMNode> Child = Owner->Get_firstChild(); Child; Child = Child->Get_nextSibling()) {
    if (CountedForAddress(Child)) ++Index;
    if (Helper->AreSame(Child, Node)) break;
  }
  Indexes.push_back(Index);
  return true;
}

Ref<IyXMLAddress> MakeAddress(const std::vector<Integer>& Indexes, bool IsTextNode) {
  const Ref<IyFastIntegerList> List = New<CyFastIntegerList>();
  for (Integer I : Indexes) List->InsertAtEnd(I);
  return New<CyXMLAddress>(List, false, IsTextNode, false);
}

}  // namespace

Ref<IyXMLAddress> XMLAddressFromXMLDOMNode(const Ref<IXMLDOMNode>& XMLDOMNode) {
  std::vector<Integer> Indexes;
  if (!XMLDOMNode) return MakeAddress(Indexes, false);
  const Ref<IyXMLDOM> Helper = GetSharedXMLDOM()->GetXMLDOM(XMLDOMNode);
  bool Known = true, IsText = false;
  switch (XMLDOMNode->Get_nodeType()) {
    case NODE_ATTRIBUTE:
      Known = IndexesOf(Helper, Helper->GetOwnerNode(XMLDOMNode), Indexes);
      break;
    case NODE_TEXT:
      IsText = true;
      if (const Ref<IXMLDOMNode> Previous = XMLDOMNode->Get_previousSibling()) {
        Known = IndexesOf(Helper, Previous, Indexes);
        if (Known && !Indexes.empty()) ++Indexes.back();
      } else {
        Known = IndexesOf(Helper, XMLDOMNode->Get_parentNode(), Indexes);
        Indexes.push_back(1);
      }
      break;
    default:
      Known = IndexesOf(Helper, XMLDOMNode, Indexes);
  }
  if (!Known) Indexes.clear();
  return MakeAddress(Indexes, IsText && Known);
}

Ref<IXMLDOMNode> XMLDOMNodeFromXMLAddress(const Ref<IXMLDOMNode>& Start, const Ref<IyXMLAddress>& XMLAddress,
                                          bool EntityReferenceIsFirstChild, std::vector<Integer>* Positions,
                                          std::vector<Ref<IXMLDOMNode>>* Nodes) {
  constexpr Integer AssertIgnoreSiblingText = 1;
  yAssert(XMLAddress->getIgnoreSiblingText(), u"Source\\XML\\XMLAddress_y", AssertIgnoreSiblingText);
  const Ref<IyFastIntegerList> Indexes = XMLAddress->getAddress();
  const Integer Count = Indexes->getCount();
  const bool IsText = XMLAddress->getIsTextNode();
  const Integer Last = Count > 0 ? Indexes->getValues(Count - 1) : 0;
  Ref<IXMLDOMNode> Current = Start;
  for (Integer I = 0; I < Count; ++I) {
    if (IsText && Last == 0 && I == Count - 1) break;
    const Integer Wanted = Indexes->getValues(I);
    Ref<IXMLDOMNode> Child;
    Integer Position = -1;
    if (const Ref<IyXMLDOMChildIndex> Index = Query<IyXMLDOMChildIndex>(Current)) {
      Child = Index->CountedChild(Wanted, Position);
    } else {
      Integer Counted = 0;
      Child = Current->Get_firstChild();
      for (; Child; Child = Child->Get_nextSibling()) {
        if (CountedForLookup(Child)) ++Counted;
        if (Counted == Wanted) break;
      }
    }
    if (!Child) return nullptr;
    if (Positions) Positions->push_back(Position);
    if (Nodes) Nodes->push_back(Child);
    Current = Child;
  }
  // The chain ends on the node returned: a step to a sibling, a child or
  // the parent of the last node reached moves its end, so a caller never
  // asks the node for its place among its siblings (a walk over them).
  const auto ToChild = [&](const Ref<IXMLDOMNode>& Child) {
    if (Positions) Positions->push_back(0);
    if (Nodes) Nodes->push_back(Child);
    return Child;
  };
  const auto ToParent = [&] {
    if (Positions && !Positions->empty()) Positions->pop_back();
    if (Nodes && !Nodes->empty()) Nodes->pop_back();
    return Current->Get_parentNode();
  };
  if (IsText) {
    if (Last != 0) {
      const Ref<IXMLDOMNode> Next = Current->Get_nextSibling();
      if (!Next || Next->Get_nodeType() != NODE_TEXT) return ToParent();
      if (Positions && !Positions->empty()) Positions->back() = Positions->back() >= 0 ? Positions->back() + 1 : -1;
      if (Nodes && !Nodes->empty()) Nodes->back() = Next;
      return Next;
    }
    const Ref<IXMLDOMNode> First = Current->Get_firstChild();
    return First && First->Get_nodeType() == NODE_TEXT ? ToChild(First) : Current;
  }
  if (EntityReferenceIsFirstChild && Current->Get_nodeType() == NODE_ENTITY_REFERENCE) {
    const Ref<IXMLDOMNode> First = Current->Get_firstChild();
    return First ? ToChild(First) : nullptr;
  }
  return Current;
}

// ---- "name" attributes ------------------------------------------------------------------

namespace {
String NameAttribute(const Ref<IXMLDOMNode>& Node) {
  const Ref<IXMLDOMNamedNodeMap> Attributes = Node->Get_attributes();
  const Ref<IXMLDOMNode> Name = Attributes ? Attributes->getNamedItem(u"name") : nullptr;
  return Name ? DOMVariantToStr(Name->Get_nodeValue()) : String();
}
}  // namespace

String NodeNameAttributeLocalName(const Ref<IXMLDOMNode>& XMLDOMNode) {
  return ClarkNameLocalPart(NameAttribute(XMLDOMNode));
}

String NodeNameAttributeNamespaceURI(const Ref<IXMLDOMElement>& XMLDOMElement) {
  return ClarkNameNamespacePart(NameAttribute(XMLDOMElement));
}

bool NameAttributeToQName(const Ref<IyXMLPrefixMappings>& XMLPrefixMappings, const Ref<IXMLDOMNode>& XMLDOMNode,
                          String& Result) {
  return NameAttributeToQName(XMLPrefixMappings, NameAttribute(XMLDOMNode), XMLDOMNode->Get_nodeName(), Result);
}
