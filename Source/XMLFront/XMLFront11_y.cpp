#include "XMLFront/XMLFront11_y.h"

#include "XML/XMLParser_xT.h"

Int64 CyXMLFrontPosition11::CompareToObject(const Ref<IyObject>& O) {
  const Ref<IyXMLFrontPosition11> P = Query<IyXMLFrontPosition11>(O);
  if (!P) return CyObject::CompareToObject(O);
  if (_Line != P->getLine()) return static_cast<Int64>(_Line) - P->getLine();
  return static_cast<Int64>(_Linepos) - P->getLinepos();
}

String CyXMLFrontPosition11::getToStr() { return FormatText(u"%d:%d", {_Line, _Linepos}); }

Ref<IyXMLFrontPosition11> CyXMLFront11::Ask(TyAsk What, bool AcceptTextRefCharRefEntity,
                                            const Ref<IyXMLFrontPosition11>& At, Integer* NodeType) {
  const Ref<IyXMLFront> Front = New<CyXMLFront>(New<TxXMLParser>());
  Integer Char, Line, Type;
  String Name;
  bool Value;
  const Integer L = At->getLine(), C = At->getLinepos();
  switch (What) {
    case TyAsk::Head:
      Front->GetHeadOfCurrentElement(-1, AcceptTextRefCharRefEntity, _TextItems, C, L, Char, Line, Name, Type, Value);
      break;
    case TyAsk::Tail:
      Front->GetTailOfCurrentElement(-1, AcceptTextRefCharRefEntity, _TextItems, C, L, Char, Line, Name, Type, Value);
      break;
    case TyAsk::ParentHead:
      Front->GetHeadOfCurrentParentElement(-1, AcceptTextRefCharRefEntity, _TextItems, C, L, Char, Line, Name, Type,
                                           Value);
      break;
    case TyAsk::ParentTail:
      Front->GetTailOfCurrentParentElement(-1, AcceptTextRefCharRefEntity, _TextItems, C, L, Char, Line, Name, Type,
                                           Value);
      break;
  }
  if (NodeType) *NodeType = Type;
  if (Line == -1 || Char == -1) return nullptr;
  return New<CyXMLFrontPosition11>(Line, Char);
}

Ref<IyXMLFrontPosition11> CyXMLFront11::GetHeadOfNode(const Ref<IyXMLFrontPosition11>& XMLFrontPosition11) {
  return Ask(TyAsk::Head, true, XMLFrontPosition11);
}

Ref<IyXMLFrontPosition11> CyXMLFront11::GetHeadOfNodeNoText(const Ref<IyXMLFrontPosition11>& XMLFrontPosition11) {
  Integer Type = -1;
  Ref<IyXMLFrontPosition11> Head = Ask(TyAsk::Head, false, XMLFrontPosition11, &Type);
  if (!Head) return nullptr;
  switch (Type) {
    case XMLParserGroup::CDATA:
      return Ask(TyAsk::ParentHead, false, XMLFrontPosition11);
    case XMLParserGroup::COMMENT:
    case XMLParserGroup::ELEMENT_OPEN:
    case XMLParserGroup::PI:
    case XMLParserGroup::XML:
    case XMLParserGroup::XMLModel:
    case XMLParserGroup::XMLStylesheet:
      return Head;
    default:
      return nullptr;  // the walk drops text runs and references
  }
}

Ref<IyXMLFrontPosition11> CyXMLFront11::GetHeadOfParentElement(const Ref<IyXMLFrontPosition11>& XMLFrontPosition11) {
  return Ask(TyAsk::ParentHead, true, XMLFrontPosition11);
}

Ref<IyXMLFrontPosition11> CyXMLFront11::GetTailOfNode(const Ref<IyXMLFrontPosition11>& XMLFrontPosition11) {
  return Ask(TyAsk::Tail, true, XMLFrontPosition11);
}

Ref<IyXMLFrontPosition11> CyXMLFront11::GetTailOfParentElement(const Ref<IyXMLFrontPosition11>& XMLFrontPosition11) {
  return Ask(TyAsk::ParentTail, true, XMLFrontPosition11);
}

bool CyXMLFront11::IsHeadOfNode(const Ref<IyXMLFrontPosition11>& XMLFrontPosition11) {
  return New<CyXMLFront>(New<TxXMLParser>())
      ->IsHeadOfCurrentElement(true, _TextItems, XMLFrontPosition11->getLinepos(), XMLFrontPosition11->getLine());
}

bool CyXMLFront11::IsTailOfNode(const Ref<IyXMLFrontPosition11>& XMLFrontPosition11) {
  return New<CyXMLFront>(New<TxXMLParser>())
      ->IsTailOfCurrentElement(true, _TextItems, XMLFrontPosition11->getLinepos(), XMLFrontPosition11->getLine());
}
