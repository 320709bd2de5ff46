/*
 * Splits and prints the name and type of an axis item, and answers the short cursor queries by
 * calling the full overloads, left to derived classes, with -1 for both bounds.
 */
#include "XMLFront/XMLUA_y.h"

#include "XML/MSXMLDOMRoutines_y.h"
#include "XML/XMLNode_xT.h"

String CyXMLUAFrontAxisItem::getLocalName() {
  String Prefix, LocalName;
  SplitQName(_QName, Prefix, LocalName);
  return LocalName;
}

String CyXMLUAFrontAxisItem::getPrefix() {
  String Prefix, LocalName;
  SplitQName(_QName, Prefix, LocalName);
  return Prefix;
}

String CyXMLUAFrontAxisItem::getToStr() {
  // The scratch node serves only to turn the type into its name; trailing spaces in that name
  // would otherwise stand before the closing bracket.
  const Ref<IxXMLNode> N = New<TxXMLNode>();
  N->setType_(_Type_);
  String Type = N->getTypeAsStr();
  while (!Type.empty() && Type.back() == u' ') Type.pop_back();
  return _QName + u" (" + Type + u")";
}

void CyXMLUAFront::GetAxisAncestorsWithCurrent(bool AcceptTextRefCharRefEntity, THeadInfo HeadInfo, TTailInfo TailInfo,
                                               Ref<IxXMLNode>& XMLRoot, Ref<IxXMLNode>& XMLCurrent) {
  GetAxisAncestorsWithCurrent(AcceptTextRefCharRefEntity, HeadInfo, TailInfo, -1, -1, XMLRoot, XMLCurrent);
}

void CyXMLUAFront::GetAxisCurrent(bool AcceptTextRefCharRefEntity, THeadInfo HeadInfo, TTailInfo TailInfo,
                                  Ref<IxXMLNode>& XMLCurrent) {
  GetAxisCurrent(AcceptTextRefCharRefEntity, HeadInfo, TailInfo, -1, -1, XMLCurrent);
}
