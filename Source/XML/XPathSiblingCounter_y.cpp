/*
 * Builds XPath-like addresses by climbing from a node to the document, and finds a node's position
 * by walking back over its siblings. The walk is a mutual recursion: CountXMLDOMNode dispatches on
 * the node type to a virtual method, which by default leaves Count alone and hands the previous
 * sibling back to CountXMLDOMNode. A counter class overrides the method of its own kind to change
 * Count. The caller sets Count to 0 and starts with the node itself, so the first position is 1.
 */
#include "XML/XPathSiblingCounter_y.h"

#include "XML/MSXMLDOMRoutines_y.h"
#include "XML/XMLDOMHelper_y.h"

// The lines named in this unit's assertion texts, fixed so that the
// texts users report stay the same when the file changes.
constexpr Integer AssertLine1 = 47;
constexpr Integer AssertLine2 = 52;
constexpr Integer AssertLine3 = 55;
constexpr Integer AssertLine4 = 137;
constexpr Integer AssertLine5 = 181;

namespace {

// Being noreturn, it lets the default branches below end without a return value or a usable
// Counter.
[[noreturn]] void UnexpectedNode(Integer Line) { RaiseAssertion(u"XPathSiblingCounter_y", Line); }

bool IsCharacterData(TyDOMNodeType T) {
  return T == NODE_TEXT || T == NODE_CDATA_SECTION || T == NODE_ENTITY_REFERENCE;
}

}  // namespace

// XMLDOMParent matters only when XMLDOMNode is null, since otherwise the parent is read from the
// node. Callers must still pass the right one, because it tells where to go on when the siblings
// run out.
void CyXPathSiblingCounter::CountXMLDOMNode(const Ref<IXMLDOMNode>& XMLDOMParent, const Ref<IXMLDOMNode>& XMLDOMNode,
                                            Integer& Count) {
  if (!XMLDOMNode) {
    // No sibling is left. Inside an entity reference the walk climbs out and goes on with what
    // stands before the reference; under another parent it ends and Count is final.
    if (XMLDOMParent && XMLDOMParent->Get_nodeType() == NODE_ENTITY_REFERENCE)
      CountXMLDOMNode(XMLDOMParent->Get_parentNode(), XMLDOMParent->Get_previousSibling(), Count);
    return;
  }
  Ref<IXMLDOMNode> P = XMLDOMNode->Get_parentNode();
  switch (XMLDOMNode->Get_nodeType()) {
    case NODE_ELEMENT:
      CountXMLDOMElement(P, XMLDOMNode, Count);
      break;
    case NODE_TEXT:
      CountXMLDOMText(P, XMLDOMNode, Count);
      break;
    case NODE_CDATA_SECTION:
      CountXMLDOMCDATASection(P, XMLDOMNode, Count);
      break;
    case NODE_ENTITY_REFERENCE:
      CountXMLDOMEntityReference(P, XMLDOMNode, Count);
      break;
    case NODE_PROCESSING_INSTRUCTION:
      CountXMLDOMProcessingInstruction(P, XMLDOMNode, Count);
      break;
    case NODE_COMMENT:
      CountXMLDOMComment(P, XMLDOMNode, Count);
      break;
    case NODE_DOCUMENT_TYPE:
      CountXMLDOMDocumentType(P, XMLDOMNode, Count);
      break;
    default:
      UnexpectedNode(AssertLine1);
  }
}

// CountXMLDOMNode has no case for attributes or documents, so this method and the next raise when
// called directly.
void CyXPathSiblingCounter::CountXMLDOMAttribute(const Ref<IXMLDOMNode>&, const Ref<IXMLDOMNode>&, Integer&) {
  UnexpectedNode(AssertLine2);
}
void CyXPathSiblingCounter::CountXMLDOMDocument(const Ref<IXMLDOMNode>&, const Ref<IXMLDOMNode>&, Integer&) {
  UnexpectedNode(AssertLine3);
}
void CyXPathSiblingCounter::CountXMLDOMCDATASection(const Ref<IXMLDOMNode>& P, const Ref<IXMLDOMNode>& N,
                                                    Integer& Count) {
  CountXMLDOMNode(P, N->Get_previousSibling(), Count);
}
void CyXPathSiblingCounter::CountXMLDOMComment(const Ref<IXMLDOMNode>& P, const Ref<IXMLDOMNode>& N, Integer& Count) {
  CountXMLDOMNode(P, N->Get_previousSibling(), Count);
}
void CyXPathSiblingCounter::CountXMLDOMDocumentType(const Ref<IXMLDOMNode>& P, const Ref<IXMLDOMNode>& N,
                                                    Integer& Count) {
  CountXMLDOMNode(P, N->Get_previousSibling(), Count);
}
void CyXPathSiblingCounter::CountXMLDOMElement(const Ref<IXMLDOMNode>& P, const Ref<IXMLDOMNode>& N, Integer& Count) {
  CountXMLDOMNode(P, N->Get_previousSibling(), Count);
}
// Enters the reference at its last child, with E as the parent. An empty reference gives a null
// child, and the null branch of CountXMLDOMNode then goes on before E.
void CyXPathSiblingCounter::CountXMLDOMEntityReference(const Ref<IXMLDOMNode>&, const Ref<IXMLDOMNode>& E,
                                                       Integer& Count) {
  CountXMLDOMNode(E, E->Get_lastChild(), Count);
}
void CyXPathSiblingCounter::CountXMLDOMProcessingInstruction(const Ref<IXMLDOMNode>& P, const Ref<IXMLDOMNode>& N,
                                                             Integer& Count) {
  CountXMLDOMNode(P, N->Get_previousSibling(), Count);
}
void CyXPathSiblingCounter::CountXMLDOMText(const Ref<IXMLDOMNode>& P, const Ref<IXMLDOMNode>& N, Integer& Count) {
  CountXMLDOMNode(P, N->Get_previousSibling(), Count);
}

// Adds one for the run that ends at N, then skips the character data before it so that its parts
// are not counted again. With a text counter and the siblings text, comment, text, text, a start
// at the last gives 1, skips the third, passes the comment and gives 2 at the first.
void CyXPathSiblingCounter::CountCharacterData(const Ref<IXMLDOMNode>& P, const Ref<IXMLDOMNode>& N, Integer& Count) {
  ++Count;
  Ref<IXMLDOMNode> S = N->Get_previousSibling();
  while (S && IsCharacterData(S->Get_nodeType())) S = S->Get_previousSibling();
  CountXMLDOMNode(P, S, Count);
}

void CyXPathXMLDOMCommentCounter::CountXMLDOMComment(const Ref<IXMLDOMNode>& P, const Ref<IXMLDOMNode>& N,
                                                     Integer& Count) {
  ++Count;
  CountXMLDOMNode(P, N->Get_previousSibling(), Count);
}

void CyXPathXMLDOMProcessingInstructionCounter::CountXMLDOMProcessingInstruction(const Ref<IXMLDOMNode>& P,
                                                                                 const Ref<IXMLDOMNode>& N,
                                                                                 Integer& Count) {
  ++Count;
  CountXMLDOMNode(P, N->Get_previousSibling(), Count);
}

// Takes the whole answer from the DOM helper and does not go back to CountXMLDOMNode, so the walk
// ends at once. It reads the node given to the constructor, which therefore has to be the node the
// walk starts from.
void CyXPathXMLDOMElementCounter::CountXMLDOMElement(const Ref<IXMLDOMNode>&, const Ref<IXMLDOMNode>&, Integer& Count) {
  Count = GetSharedXMLDOM()->GetElementSiblingIndex(_XMLDOMNode);
}

String XPathStepOfXMLDOMNode(const Ref<IXMLDOMNode>& XMLDOMNode, StringView PrefixDefaultNamespace) {
  switch (XMLDOMNode->Get_nodeType()) {
    case NODE_ELEMENT: {
      String Name = XMLDOMNode->Get_nodeName();
      // The prefix goes to an element that has a namespace but no prefix of its own. With
      // PrefixDefaultNamespace "x", p in a default namespace gives /x:p, while a:p stays /a:p.
      if (XMLDOMNode->Get_namespaceURI().empty() || XMLDOMNode->Get_baseName() != Name ||
          PrefixDefaultNamespace.empty())
        return u"/" + Name;
      return u"/" + String(PrefixDefaultNamespace) + u":" + Name;
    }
    case NODE_ATTRIBUTE: {
      String Name = XMLDOMNode->Get_nodeName();
      switch (XMLNSAttributeKind(Name)) {
        case 1:
          if (PrefixDefaultNamespace.empty()) return u"/namespace::*[name()=\"\"]";
          return u"/namespace::" + String(PrefixDefaultNamespace);
        case 2:
          return u"/namespace::" + XMLDOMNode->Get_baseName();
        default:
          return u"/@" + Name;
      }
    }
    case NODE_TEXT:
    case NODE_CDATA_SECTION:
    case NODE_ENTITY_REFERENCE:
      return String();
    case NODE_PROCESSING_INSTRUCTION:
      return u"/processing-instruction()";
    case NODE_COMMENT:
      return u"/comment()";
    default:
      UnexpectedNode(AssertLine4);
  }
}

String XPathOfXMLDOMNode(const Ref<IXMLDOMNode>& XMLDOMNode, StringView PrefixDefaultNamespace) {
  if (!XMLDOMNode) return String();
  if (XMLDOMNode->Get_nodeType() == NODE_DOCUMENT) return u"/";
  String Result;
  Ref<IXMLDOMNode> N = XMLDOMNode;
  while (N && N->Get_nodeType() != NODE_DOCUMENT) {
    TyDOMNodeType T = N->Get_nodeType();
    if (T == NODE_ATTRIBUTE) {
      // Steps are put in front because the climb runs from the inside out: /@id, then /b/@id, then
      // /a/b/@id.
      Result = XPathStepOfXMLDOMNode(N, PrefixDefaultNamespace) + Result;
      // An attribute has no parent node in the DOM, so the climb goes on through its owner.
      N = GetSharedXMLDOM()->GetOwnerNode(N);
    } else {
      if (T != NODE_ENTITY_REFERENCE) Result = XPathStepOfXMLDOMNode(N, PrefixDefaultNamespace) + Result;
      N = N->Get_parentNode();
    }
  }
  return Result;
}

// Picks the counter by the node's type and lets it walk. The node must not be null here, whereas
// XPathOfXMLDOMNode accepts null.
String XPathSiblingPositionOfXMLDOMNode(const Ref<IXMLDOMNode>& XMLDOMNode) {
  Ref<IyXPathSiblingCounter> Counter;
  switch (XMLDOMNode->Get_nodeType()) {
    case NODE_ELEMENT:
      Counter = New<CyXPathXMLDOMElementCounter>(XMLDOMNode);
      break;
    case NODE_TEXT:
      Counter = New<CyXPathXMLDOMTextCounter>(XMLDOMNode);
      break;
    case NODE_CDATA_SECTION:
      Counter = New<CyXPathXMLDOMCDATASectionCounter>(XMLDOMNode);
      break;
    case NODE_ENTITY_REFERENCE:
      Counter = New<CyXPathXMLDOMEntityReferenceCounter>(XMLDOMNode);
      break;
    case NODE_PROCESSING_INSTRUCTION:
      Counter = New<CyXPathXMLDOMProcessingInstructionCounter>(XMLDOMNode);
      break;
    case NODE_COMMENT:
      Counter = New<CyXPathXMLDOMCommentCounter>(XMLDOMNode);
      break;
    default:
      UnexpectedNode(AssertLine5);
  }
  Integer Count = 0;
  Counter->CountXMLDOMNode(XMLDOMNode->Get_parentNode(), XMLDOMNode, Count);
  return FormatText(u"%d", {Count});
}
