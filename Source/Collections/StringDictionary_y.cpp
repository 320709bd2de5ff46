#include "Collections/StringDictionary_y.h"

#include "Collections/Fast/FastObjectSlots_y.h"
#include "System/String_y.h"

namespace {
constexpr StringView Unit = u"Source\\Collections\\StringDictionary_y";
}

CyStringDictionary::CyStringDictionary(Ref<IyStringList> StringList, Integer IDIndex)
    : _IDIndex(IDIndex), _StringList(std::move(StringList)) {
  if (!_StringList) throw CyNilObjectException();
  constexpr Integer AssertIDIndex = 40;
  constexpr Integer AssertInOrder = 41;
  yAssert(_IDIndex >= 0 && _IDIndex < _StringList->getCount1(), Unit, AssertIDIndex);
  yAssert(InOrder(), Unit, AssertInOrder);
}

CyStringDictionary::CyStringDictionary(Integer Count1) : _IDIndex(0), _StringList(New<CyStringList>(Count1)) {}

bool CyStringDictionary::InOrder() {
  const Integer Count0 = _StringList->getCount0();
  for (Integer R = 1; R < Count0; ++R)
    if (yString::CompareTo(_StringList->getValueByIndex(R - 1, _IDIndex), _StringList->getValueByIndex(R, _IDIndex)) >=
        0)
      return false;
  return true;
}

TyArrayOfString CyStringDictionary::Row(Integer Index0) {
  const Integer Count1 = _StringList->getCount1();
  TyArrayOfString Values;
  Values.reserve(Count1);
  for (Integer C = 0; C < Count1; ++C) Values.push_back(_StringList->getValueByIndex(Index0, C));
  return Values;
}

bool CyStringDictionary::Find(StringView Value, Integer& Where) {
  return FastBisect(
      _StringList->getCount0(),
      [&](Integer Index) -> Int64 { return yString::CompareTo(Value, _StringList->getValueByIndex(Index, _IDIndex)); },
      Where);
}

bool CyStringDictionary::Find(StringView Value) {
  Integer Where = 0;
  return Find(Value, Where);
}

void CyStringDictionary::Insert(TyOpenArray<String> Value) {
  const Integer Count1 = _StringList->getCount1();
  constexpr Integer AssertColumnCount = 120;
  yAssert(Value.Count() == Count1, Unit, AssertColumnCount);
  Integer Where = 0;
  if (!Find(Value[_IDIndex], Where)) {
    _StringList->InsertBefore(Where, Value);
    return;
  }
  for (Integer C = 0; C < Count1; ++C)
    if (C != _IDIndex) _StringList->setValueByIndex(Where, C, Value[C]);
}

void CyStringDictionary::Remove(StringView Value) {
  Integer Where = 0;
  if (Find(Value, Where)) _StringList->Remove(Where);
}

void CyStringDictionary::Rename(StringView OldValue, StringView NewValue) {
  Integer Where = 0;
  if (!Find(OldValue, Where)) return;
  TyArrayOfString Values = Row(Where);
  Values[_IDIndex] = String(NewValue);
  Remove(OldValue);
  Insert(Values);
}

void CyStringDictionary::Clear() { _StringList->Clear(0); }

Integer CyStringDictionary::getCount0() { return _StringList->getCount0(); }
Integer CyStringDictionary::getCount1() { return _StringList->getCount1(); }

String CyStringDictionary::getValues(Integer Index0, Integer Index1) {
  return _StringList->getValueByIndex(Index0, Index1);
}

void CyStringDictionary::setValues(Integer Index0, Integer Index1, StringView Value) {
  if (Index1 == _IDIndex) Rename(_StringList->getValueByIndex(Index0, Index1), Value);
  else _StringList->setValueByIndex(Index0, Index1, Value);
}

String CyStringDictionary::getText(StringView Separator) { return _StringList->getText(Separator); }

void CyStringDictionary::setText(StringView Separator, StringView Text) {
  _StringList->setText(Separator, Text);
  if (InOrder()) return;
  // The text's keys were out of order: every row goes to its sorted place,
  // and rows of equal keys merge as Insert merges them.
  const Integer Count0 = _StringList->getCount0();
  std::vector<TyArrayOfString> Rows;
  Rows.reserve(Count0);
  for (Integer R = 0; R < Count0; ++R) Rows.push_back(Row(R));
  _StringList->Clear(0);
  for (const TyArrayOfString& Values : Rows) Insert(Values);
}
