// CyFastStringStack: a last-in, first-out stack of strings over a
// CyFastStringList, whose first string is the bottom and whose last string is
// the top. The stack checks nothing of its own; Pop and getCurrent of an
// empty stack raise CyNilObjectException and change nothing.
#pragma once

#include "Collections/Fast/FastList_y.h"

struct IyFastStringStack : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{156C5B75-97F6-491A-A7F6-5552793FE3AE}");

  // A new stack over a copy of the list: the two are independent.
  virtual Ref<IyFastStringStack> Clone() = 0;
  virtual void Push(StringView Value) = 0;
  // Pushes the string of the Count code units at P (empty for a Count of 0
  // or less, P not read).
  virtual void Push(const Char* P, Integer Count) = 0;
  virtual void Pop() = 0;
  virtual Integer getCount() = 0;
  // The top string.
  virtual String getCurrent() = 0;
  // Bottom to top, each string followed by Separator, the last one included.
  virtual String getText(StringView Separator) = 0;
  // Top to bottom, likewise.
  virtual String getTextReverse(StringView Separator) = 0;
};
Y_REGISTER_INTERFACE(IyFastStringStack);

class CyFastStringStack final : public CyObject, public virtual IyFastStringStack {
 public:
  // A stack over the given list itself (not a copy): pushes and pops change
  // what other holders of the list see.
  explicit CyFastStringStack(const Ref<IyFastStringList>& FastStringList);
  // A stack over a new empty list.
  CyFastStringStack();

  Ref<IyFastStringStack> Clone() override;
  void Push(StringView Value) override;
  void Push(const Char* P, Integer Count) override;
  void Pop() override;
  Integer getCount() override;
  String getCurrent() override;
  String getText(StringView Separator) override;
  String getTextReverse(StringView Separator) override;
  // The list's getToStr: bottom to top, each followed by ", ".
  String getToStr() override;

 private:
  Ref<IyFastStringList> _FastStringList;
};
