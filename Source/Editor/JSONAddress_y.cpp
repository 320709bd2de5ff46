/*
 * Turns the head and tail locations of a parsed JSON value into an address and formats it as text.
 */
#include "Editor/JSONAddress_y.h"

#include "System/Format_y.h"

String CyJSONAddress::getToStr() {
  return FormatText(u"%d:%d:%d:%d", {_HeadLine, _HeadLinepos, _TailLine, _TailLinepos});
}

Ref<IyJSONAddress> JSONAddressOfValue(const Ref<IyJSONValue>& JSONValue) {
  const TyJSONLocation& Head = *JSONValue->getHeadLocation();
  const TyJSONLocation& Tail = *JSONValue->getTailLocation();
  // Checked before JSONLinepos, so columns are computed only from locations with a text position.
  if (Head.Line < 1 || Tail.Line < 1 || !Head.P || !Tail.P) return nullptr;
  return New<CyJSONAddress>(Head.Line, JSONLinepos(Head), Tail.Line, JSONLinepos(Tail));
}
