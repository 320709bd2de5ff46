#include "Collections/Fast/FastStack_y.h"

#include "System/Exceptions_y.h"

CyFastStringStack::CyFastStringStack(const Ref<IyFastStringList>& FastStringList) : _FastStringList(FastStringList) {}

CyFastStringStack::CyFastStringStack() : _FastStringList(New<CyFastStringList>()) {}

Ref<IyFastStringStack> CyFastStringStack::Clone() { return New<CyFastStringStack>(_FastStringList->Clone()); }

void CyFastStringStack::Push(StringView Value) { _FastStringList->InsertAtEnd(Value); }

void CyFastStringStack::Push(const Char* P, Integer Count) { _FastStringList->InsertAtEnd(P, Count); }

void CyFastStringStack::Pop() {
  if (_FastStringList->getCount() <= 0) throw CyNilObjectException();
  _FastStringList->RemoveAtEnd();
}

Integer CyFastStringStack::getCount() { return _FastStringList->getCount(); }

String CyFastStringStack::getCurrent() {
  Integer Count = _FastStringList->getCount();
  if (Count <= 0) throw CyNilObjectException();
  return _FastStringList->getValues(Count - 1);
}

String CyFastStringStack::getText(StringView Separator) { return _FastStringList->getText(Separator); }

String CyFastStringStack::getTextReverse(StringView Separator) { return _FastStringList->getTextReverse(Separator); }

String CyFastStringStack::getToStr() { return _FastStringList->getToStr(); }
