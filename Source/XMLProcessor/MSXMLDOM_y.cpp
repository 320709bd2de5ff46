#include "XMLProcessor/MSXMLDOM_y.h"

#include "XMLProcessor/MS6Processors_y.h"

// The lines named in this unit's assertion texts, fixed so that the
// texts users report stay the same when the file changes.
constexpr Integer MSXMLDOMAssertLine1 = 26;
constexpr Integer MSXMLDOMAssertLine2 = 30;
constexpr Integer MSXMLDOMAssertLine3 = 97;

CyMSXMLDOM::CyMSXMLDOM() {
  for (bool& B : _WhitespaceChars) B = false;
  auto Mark = [this](unsigned From, unsigned To) {
    for (unsigned C = From; C <= To; ++C) _WhitespaceChars[C] = true;
  };
  Mark(0x0009, 0x000D);
  Mark(0x001C, 0x0020);
  Mark(0x1680, 0x1680);
  Mark(0x180E, 0x180E);
  Mark(0x2000, 0x2006);
  Mark(0x2008, 0x200A);
  Mark(0x2028, 0x2029);
  Mark(0x205F, 0x205F);
  Mark(0x3000, 0x3000);
}

bool CyMSXMLDOM::AreSame(const Ref<IXMLDOMNode>& XMLDOMNode1, const Ref<IXMLDOMNode>& XMLDOMNode2) {
  return XMLDOMNode1.Identity() == XMLDOMNode2.Identity();
}

bool CyMSXMLDOM::Find(const Ref<IXMLDOMNode>&, const Ref<IyXMLMoodyLocationNoText>&, Integer&) {
  RaiseAssertion(u"MSXMLDOM_y", MSXMLDOMAssertLine1);
}

bool CyMSXMLDOM::Find(const Ref<IXMLDOMNode>&, const Ref<IyXMLMoodyPint>&, Integer&) {
  RaiseAssertion(u"MSXMLDOM_y", MSXMLDOMAssertLine2);
}

Ref<IXMLDOMXPathList> CyMSXMLDOM::SelectNodes(const Ref<IXMLDOMNode>& XMLDOMNode, StringView XPath,
                                              const Ref<IyXMLPrefixMappings>& XMLPrefixMappings) {
  Ref<IyXMLErr> Err;
  Ref<IXMLDOMXPathList> R =
      New<CyMS6XPathProcessor>()->EvaluateFromXMLInputTree(XPath, XMLDOMNode, XMLPrefixMappings, Err);
  return Err ? nullptr : R;
}

Integer CyMSXMLDOM::GetElementSiblingIndex(const Ref<IXMLDOMNode>& XMLDOMNode) {
  if (!XMLDOMNode || XMLDOMNode->Get_nodeType() != NODE_ELEMENT) return 0;
  String Local = XMLDOMNode->Get_baseName();
  String URI = XMLDOMNode->Get_namespaceURI();
  Integer Index = 1;
  for (Ref<IXMLDOMNode> S = XMLDOMNode->Get_previousSibling(); S; S = S->Get_previousSibling())
    if (S->Get_nodeType() == NODE_ELEMENT && S->Get_baseName() == Local && S->Get_namespaceURI() == URI) ++Index;
  return Index;
}

String CyMSXMLDOM::GetNodeValue(const Ref<IXMLDOMNode>& XMLDOMNode) {
  return DOMVariantToStr(XMLDOMNode->Get_nodeValue());
}

String CyMSXMLDOM::GetNodeValueSHORT(const Ref<IXMLDOMNode>& XMLDOMNode) {
  String V = GetNodeValue(XMLDOMNode);
  auto Blank = [](Char C) { return C == u'\t' || C == u'\n' || C == u'\r' || C == u' '; };
  size_t B = 0, E = V.size();
  while (B < E && Blank(V[B])) ++B;
  while (E > B && Blank(V[E - 1])) --E;
  return V.substr(B, E - B);
}

Ref<IXMLDOMNode> CyMSXMLDOM::GetOwnerNode(const Ref<IXMLDOMNode>& XMLDOMNode) {
  if (XMLDOMNode->Get_nodeType() != NODE_ATTRIBUTE) return XMLDOMNode->Get_parentNode();
  try {
    return XMLDOMNode->selectSingleNode(u"..");
  } catch (const std::exception&) {
    return nullptr;
  }
}

bool CyMSXMLDOM::IsWhitespaceOnly(const Ref<IXMLDOMNode>& XMLDOMNode) {
  if (XMLDOMNode->hasChildNodes()) {
    for (Ref<IXMLDOMNode> C = XMLDOMNode->Get_firstChild(); C; C = C->Get_nextSibling())
      if (!IsWhitespaceOnly(C)) return false;
    return true;
  }
  TyDOMVariant V = XMLDOMNode->Get_nodeValue();
  if (DOMVariantIsNull(V)) return true;
  for (Char C : DOMVariantToStr(V)) {
    if (C == 0) break;
    if (!_WhitespaceChars[static_cast<uint16_t>(C)]) return false;
  }
  return true;
}

Ref<IyXMLDOM> CyMSXMLDOM::GetXMLDOM(const Ref<IXMLDOMNode>&) { return GetMSXMLDOM(); }

Integer CyMSXPathList::Find(const Ref<IXMLDOMNode>& XMLDOMNode) {
  if (!XMLDOMNode) return -1;
  for (Integer I = 0, N = _XMLDOMNodeList->Get_length(); I < N; ++I)
    if (_XMLDOMNodeList->Get_item(I).Identity() == XMLDOMNode.Identity()) return I;
  return -1;
}

Integer CyMSXPathList::Find(const Ref<IyXMLMoodyPint>&) { RaiseAssertion(u"MSXMLDOM_y", MSXMLDOMAssertLine3); }

Ref<IyXMLDOM> CyMSXPathList::getXMLDOM() { return GetMSXMLDOM(); }

Int64 CyXMLDOMNodeWrapper::CompareToObject(const Ref<IyObject>& O) {
  Ref<IyXMLDOMNodeWrapper> W;
  if (Supports<IyXMLDOMNodeWrapper>(O, &W)) {
    auto A = reinterpret_cast<uintptr_t>(_XMLDOMNode.Identity());
    auto B = reinterpret_cast<uintptr_t>(W->getXMLDOMNode().Identity());
    return A < B ? -1 : (A > B ? 1 : 0);
  }
  return CyObject::CompareToObject(O);
}

void RegisterMSXMLDOMHelper() { RegisterMSXMLDOM(New<CyMSXMLDOM>()); }
void UnregisterMSXMLDOMHelper() { RegisterMSXMLDOM(nullptr); }
