#include "Collections/StringList_y.h"

#include "System/String_y.h"
#include "System/Values_y.h"

namespace {
constexpr StringView StringListUnit = u"Source\\Collections\\StringList_y";

// The texts of column 0 of a list.
TyArrayOfString Column0(IyStringList& List) {
  const Integer Count0 = List.getCount0();
  TyArrayOfString Texts;
  Texts.reserve(Count0);
  for (Integer R = 0; R < Count0; ++R) Texts.push_back(List.getValueByIndex(R, 0));
  return Texts;
}

// The text of a cell; a table shared with a caller may hold nil.
String TextOf(const Ref<IyString>& Cell) {
  if (!Cell) throw CyNilObjectException();
  return Cell->getValue();
}
}  // namespace

// --- CyCustomStringList ------------------------------------------------------

Integer CyCustomStringList::InsertAfter(Integer Index, TyOpenArray<String> Value) {
  return InsertBefore(Index + 1, Value);
}
Integer CyCustomStringList::InsertAtBegin(TyOpenArray<String> Value) { return InsertBefore(0, Value); }
Integer CyCustomStringList::InsertAtEnd(TyOpenArray<String> Value) { return InsertAfter(getCount0() - 1, Value); }
void CyCustomStringList::RemoveAtBegin() { Remove(0); }
void CyCustomStringList::RemoveAtEnd() { Remove(getCount0() - 1); }

bool CyCustomStringList::Find(StringView Value, Integer ID) {
  Integer Where = 0;
  return Find(Value, Where, ID);
}

void CyCustomStringList::DoChange() { _OnChange(); }

String CyCustomStringList::getText(StringView Separator) { return yString::Combine(Column0(*this), Separator); }

void CyCustomStringList::setText(StringView Separator, StringView Text) {
  // With an empty separator the text could never be cut into pieces.
  constexpr Integer AssertSeparator = 300;
  yAssert(!Separator.empty(), StringListUnit, AssertSeparator);
  const TyArrayOfString Pieces = yString::Split(Text, Separator);
  // Each piece makes a row of one value: a list of more columns refuses the
  // text before it loses its rows.
  constexpr Integer AssertOneColumn = 301;
  yAssert(Pieces.empty() || getCount1() <= 1, StringListUnit, AssertOneColumn);
  Clear(0);
  for (const String& Piece : Pieces) InsertAtEnd({Piece});
}

String CyCustomStringList::getToStr() { return CyObjectList18Support::JoinColumn(Column0(*this)); }

TyStringListChangeEvent CyCustomStringList::getOnChange() { return _OnChange; }
void CyCustomStringList::setOnChange(TyStringListChangeEvent OnChange) { _OnChange = OnChange; }

// --- CyStringList ------------------------------------------------------------

CyStringList::CyStringList(Integer Count1) : _ObjectList(New<CyObjectList18<IyString>>(Count1)) {}

CyStringList::CyStringList(Ref<IyObjectList18<IyString>> ObjectList) : _ObjectList(std::move(ObjectList)) {
  if (!_ObjectList) throw CyNilObjectException();
}

std::vector<Ref<IyString>> CyStringList::Box(TyOpenArray<String> Value) {
  const Integer Count = yInteger::Min(Value.Count(), _ObjectList->getCount1());
  std::vector<Ref<IyString>> Row;
  Row.reserve(Count);
  for (Integer C = 0; C < Count; ++C) Row.push_back(New<CyString>(Value[C]));
  return Row;
}

Ref<IyStringList> CyStringList::Clone() { return New<CyStringList>(_ObjectList->Clone()); }

Integer CyStringList::InsertBefore(Integer Index, TyOpenArray<String> Value) {
  _ObjectList->InsertBefore(Index, Box(Value));
  DoChange();
  return Index;
}

void CyStringList::Remove(Integer Index) {
  _ObjectList->Remove(Index);
  DoChange();
}

void CyStringList::Clear(Integer Count) {
  _ObjectList->Clear(Count);
  DoChange();
}

void CyStringList::Resize(Integer Count, TyOpenArray<String> Value) {
  while (_ObjectList->getCount0() < Count) _ObjectList->InsertAtEnd(Box(Value));
  if (Count < _ObjectList->getCount0()) Clear(Count);
  DoChange();
}

bool CyStringList::Find(StringView Value, Integer& Where, Integer ID) {
  const Integer Count0 = _ObjectList->getCount0();
  for (Integer R = 0; R < Count0; ++R)
    if (TextOf(_ObjectList->getItemByIndex(R, ID)) == Value) {
      Where = R;
      return true;
    }
  return false;
}

Integer CyStringList::getCount0() { return _ObjectList->getCount0(); }
Integer CyStringList::getCount1() { return _ObjectList->getCount1(); }

String CyStringList::getValueByIndex(Integer Index0, Integer Index1) {
  return TextOf(_ObjectList->getItemByIndex(Index0, Index1));
}

void CyStringList::setValueByIndex(Integer Index0, Integer Index1, StringView Value) {
  _ObjectList->setItemByIndex(Index0, Index1, New<CyString>(String(Value)));
  DoChange();
}

String CyStringList::getValueByName(Integer, StringView) { throw CyNilObjectException(); }
void CyStringList::setValueByName(Integer, StringView, StringView) { throw CyNilObjectException(); }

// --- CyNilStringList ---------------------------------------------------------

Ref<IyStringList> CyNilStringList::Clone() { throw CyNilObjectException(); }
Integer CyNilStringList::InsertBefore(Integer, TyOpenArray<String>) { throw CyNilObjectException(); }
void CyNilStringList::Remove(Integer) { throw CyNilObjectException(); }
void CyNilStringList::Clear(Integer) { throw CyNilObjectException(); }
void CyNilStringList::Resize(Integer, TyOpenArray<String>) { throw CyNilObjectException(); }
bool CyNilStringList::Find(StringView, Integer&, Integer) { throw CyNilObjectException(); }
Integer CyNilStringList::getCount0() { return 0; }
Integer CyNilStringList::getCount1() { return 0; }
String CyNilStringList::getValueByIndex(Integer, Integer) { throw CyNilObjectException(); }
void CyNilStringList::setValueByIndex(Integer, Integer, StringView) { throw CyNilObjectException(); }
String CyNilStringList::getValueByName(Integer, StringView) { throw CyNilObjectException(); }
void CyNilStringList::setValueByName(Integer, StringView, StringView) { throw CyNilObjectException(); }
