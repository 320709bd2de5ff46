// The place of a JSON item in the editor text: the line and column (both
// 1-based) where it begins and where it ends (the position just after its
// last character). Immutable; its text form is "HeadLine:HeadLinepos:
// TailLine:TailLinepos" (for example "3:5:7:2").
#pragma once

#include "XMLProcessor/JSONTree_y.h"

struct IyJSONAddress : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{8CC577B5-9931-4723-9C07-372B61140621}");
  virtual Integer getHeadLine() = 0;
  virtual Integer getHeadLinepos() = 0;
  virtual Integer getTailLine() = 0;
  virtual Integer getTailLinepos() = 0;
};
Y_REGISTER_INTERFACE(IyJSONAddress);

class CyJSONAddress : public CyObject, public virtual IyJSONAddress {
 public:
  CyJSONAddress(Integer HeadLine, Integer HeadLinepos, Integer TailLine, Integer TailLinepos)
      : _HeadLine(HeadLine), _HeadLinepos(HeadLinepos), _TailLine(TailLine), _TailLinepos(TailLinepos) {}
  Integer getHeadLine() override { return _HeadLine; }
  Integer getHeadLinepos() override { return _HeadLinepos; }
  Integer getTailLine() override { return _TailLine; }
  Integer getTailLinepos() override { return _TailLinepos; }
  String getToStr() override;

 private:
  const Integer _HeadLine, _HeadLinepos, _TailLine, _TailLinepos;
};

// The address of a value of a tree parsed from the editor text (its head
// and tail locations); nil for a value with no place in a text (a fixed
// string, a container that was never closed).
Ref<IyJSONAddress> JSONAddressOfValue(const Ref<IyJSONValue>& JSONValue);
