#include "XMLProcessor/JSONXMLDOMDocument_y.h"

namespace {

bool IsAtOrBefore(Integer Line1, Integer Linepos1, Integer Line2, Integer Linepos2) {
  return Line1 < Line2 || (Line1 == Line2 && Linepos1 <= Linepos2);
}

String KeyText(PyJSONNode Node) {
  Ref<IyJSONString> Key = Node->Key;
  if (!Key || Key->getCount() < 2) return String();
  return String(Key->getP() + 1, size_t(Key->getCount() - 2));
}

}  // namespace

Ref<IXMLDOMNode> WrapJSONNode(const Ref<IyObject>& Document, PyJSONNode Node) {
  if (!Node) return nullptr;
  if (!Node->Value.empty()) return New<CyJSONXMLDOMText>(Document, Node);
  return New<CyJSONXMLDOMElement>(Document, Node);
}

// --- document ---------------------------------------------------------------

CyJSONXMLDOMDocument2::CyJSONXMLDOMDocument2(const Ref<IyJSONMemory>& JSONMemory,
                                             const Ref<IyMemoryWithZero>& MemoryWithZero, Int64 NodeCount,
                                             const Ref<IXMLDOMParseError>& ParseError)
    : _JSONNodeList(static_cast<PyJSONNodeList>(MemoryWithZero->getP())),
      _NodeCount(NodeCount),
      _JSONMemory(JSONMemory),
      _MemoryWithZero(MemoryWithZero),
      _ParseError(ParseError) {}

CyJSONXMLDOMDocument2::~CyJSONXMLDOMDocument2() {
  for (Int64 I = 0; I < _NodeCount; ++I) _JSONNodeList[I].~TyJSONNode();
}

Ref<IyFastIntegerList> CyJSONXMLDOMDocument2::select(Integer Line, Integer Linepos) {
  Ref<IyFastIntegerList> Path = New<CyFastIntegerList>();
  Path->InsertAtEnd(1);
  PyJSONNode Current = _JSONNodeList[0].FirstChild;
  while (Current) {
    PyJSONNode Found = nullptr;
    Integer Index = 0;
    for (PyJSONNode Child = Current->FirstChild; Child; Child = Child->NextSibling) {
      ++Index;
      const TyJSONLocation& H = Child->HeadLocation;
      const TyJSONLocation& T = Child->TailLocation;
      if (IsAtOrBefore(H.Line, JSONLinepos(H), Line, Linepos) && IsAtOrBefore(Line, Linepos, T.Line, JSONLinepos(T))) {
        Found = Child;
        break;
      }
    }
    if (!Found) break;
    Path->InsertAtEnd(Index);
    Current = Found;
  }
  return Path;
}

Ref<IXMLDOMNodeList> CyJSONXMLDOMDocument2::Get_childNodes() {
  return New<CyJSONXMLDOMNodeList>(Ref<IyObject>(this), &_JSONNodeList[0]);
}

Ref<IXMLDOMElement> CyJSONXMLDOMDocument2::Get_documentElement() { return Query<IXMLDOMElement>(Get_firstChild()); }

void CyJSONXMLDOMDocument2::_Set_documentElement(const Ref<IXMLDOMElement>&) {
  RaiseDOMNotImplemented(u"CyJSONXMLDOMDocument2._Set_documentElement");
}

Ref<IXMLDOMNode> CyJSONXMLDOMDocument2::Get_firstChild() {
  return WrapJSONNode(Ref<IyObject>(this), _JSONNodeList[0].FirstChild);
}

// --- nodes ------------------------------------------------------------------

Ref<IXMLDOMNamedNodeMap> CyJSONXMLDOMElement::Get_attributes() {
  return New<CyJSONXMLDOMNamedNodeMap>(_Document, _JSONNode);
}

Ref<IXMLDOMNodeList> CyJSONXMLDOMElement::Get_childNodes() { return New<CyJSONXMLDOMNodeList>(_Document, _JSONNode); }

void CyJSONXMLDOMElement::Set_dataType(StringView) { RaiseDOMNotImplemented(u"CyJSONXMLDOMElement.Set_dataType"); }

Ref<IXMLDOMDocument> CyJSONXMLDOMElement::Get_ownerDocument() {
  RaiseDOMNotImplemented(u"CyJSONXMLDOMElement.Get_ownerDocument");
}

void CyJSONXMLDOMText::Set_dataType(StringView) { RaiseDOMNotImplemented(u"CyJSONXMLDOMText.Set_dataType"); }

Ref<IXMLDOMNode> CyJSONXMLDOMAttribute::Get_firstChild() {
  return New<CyJSONXMLDOMAttributeText>(_Document, _JSONNode);
}

TyDOMVariant CyJSONXMLDOMAttribute::Get_nodeValue() { return KeyText(_JSONNode); }

TyDOMVariant CyJSONXMLDOMAttributeText::Get_dataType() {
  const String Key = KeyText(_JSONNode);
  if (Key == u"[]") return Integer(0);
  if (Key == u"{}") return Integer(3);
  RaiseDOMNotImplemented(u"CyJSONXMLDOMAttributeText.Get_dataType");
}

void CyJSONXMLDOMAttributeText::Set_dataType(StringView) {
  RaiseDOMNotImplemented(u"CyJSONXMLDOMAttributeText.Set_dataType");
}

Ref<IXMLDOMNode> CyJSONXMLDOMAttributeText::Get_firstChild() {
  RaiseDOMNotImplemented(u"CyJSONXMLDOMAttributeText.Get_firstChild");
}

String CyJSONXMLDOMAttributeText::Get_nodeName() { RaiseDOMNotImplemented(u"CyJSONXMLDOMAttributeText.Get_nodeName"); }

TyDOMVariant CyJSONXMLDOMAttributeText::Get_nodeValue() { return KeyText(_JSONNode); }

Ref<IXMLDOMNode> CyJSONXMLDOMNamedNodeMap::Get_item(Integer Index) {
  if (Index < 0 || Index >= Get_length()) return nullptr;
  return New<CyJSONXMLDOMAttribute>(_Document, _JSONNode);
}

Integer CyJSONXMLDOMNodeList::Get_length() {
  Integer N = 0;
  for (PyJSONNode C = _JSONNode->FirstChild; C; C = C->NextSibling) ++N;
  return N;
}

Ref<IXMLDOMNode> CyJSONXMLDOMNodeList::Get_item(Integer Index) {
  if (Index < 0) return nullptr;
  PyJSONNode C = _JSONNode->FirstChild;
  for (; C && Index > 0; --Index) C = C->NextSibling;
  return WrapJSONNode(_Document, C);
}
