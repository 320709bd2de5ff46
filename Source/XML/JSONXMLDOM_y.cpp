/*
 * Answers the DOM helper's questions for JSON trees through one shared instance: node identity and
 * node values are served, while searches, XPath and indexes raise.
 */
#include "XML/JSONXMLDOM_y.h"

#include "System/String_y.h"

// Two wrappers can be different objects over one tree node, so comparing objects alone would miss
// a match. That comparison is used when either side offers no identity.
bool CyJSONXMLDOM::AreSame(const Ref<IXMLDOMNode>& XMLDOMNode1, const Ref<IXMLDOMNode>& XMLDOMNode2) {
  auto Id1 = Query<IyXMLDOMNodeIdentity>(XMLDOMNode1);
  auto Id2 = Query<IyXMLDOMNodeIdentity>(XMLDOMNode2);
  if (Id1 && Id2) return Id1->getNodeIdentity() == Id2->getNodeIdentity();
  return XMLDOMNode1 == XMLDOMNode2;
}

// Raises instead of answering false, so a caller cannot mistake the unsupported search for one
// without a match.
bool CyJSONXMLDOM::Find(const Ref<IXMLDOMNode>&, const Ref<IyXMLMoodyLocationNoText>&, Integer&) {
  RaiseDOMNotImplemented(u"CyJSONXMLDOM.Find");
}

bool CyJSONXMLDOM::Find(const Ref<IXMLDOMNode>&, const Ref<IyXMLMoodyPint>&, Integer&) {
  RaiseDOMNotImplemented(u"CyJSONXMLDOM.Find");
}

Ref<IXMLDOMXPathList> CyJSONXMLDOM::SelectNodes(const Ref<IXMLDOMNode>&, StringView, const Ref<IyXMLPrefixMappings>&) {
  RaiseDOMNotImplemented(u"CyJSONXMLDOM.SelectNodes");
}

Integer CyJSONXMLDOM::GetElementSiblingIndex(const Ref<IXMLDOMNode>&) {
  RaiseDOMNotImplemented(u"CyJSONXMLDOM.GetElementSiblingIndex");
}

Integer CyJSONXMLDOM::GetIndex(const Ref<IXMLDOMNode>&) { RaiseDOMNotImplemented(u"CyJSONXMLDOM.GetIndex"); }

String CyJSONXMLDOM::GetNodeValue(const Ref<IXMLDOMNode>& XMLDOMNode) {
  const TyDOMVariant V = XMLDOMNode->Get_nodeValue();
  // A null value and an empty text look the same to the caller.
  return DOMVariantIsNull(V) ? String() : DOMVariantToStr(XMLDOMNode->Get_nodeValue());
}

String CyJSONXMLDOM::GetNodeValueSHORT(const Ref<IXMLDOMNode>& XMLDOMNode) {
  return yString::Trim(GetNodeValue(XMLDOMNode));
}

Ref<IyXMLDOM> CyJSONXMLDOM::GetXMLDOM(const Ref<IXMLDOMNode>&) { return GetXMLDOMForJSON(); }

Ref<IyXMLDOM> GetXMLDOMForJSON() {
  // Built once even when several threads ask first.
  static const Ref<IyXMLDOM> Instance = New<CyJSONXMLDOM>();
  return Instance;
}
