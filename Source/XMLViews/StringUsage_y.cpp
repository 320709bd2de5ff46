/*
 * Edits the caller's string list in place: Insert drops the duplicate and the oldest rows before
 * it adds, while Rename changes a key where it stands.
 */
#include "XMLViews/StringUsage_y.h"

CyStringUsage::CyStringUsage(Integer MaxCount, const Ref<IyStringList>& StringList, Integer ID)
    : _ID(ID), _MaxCount(MaxCount), _StringList(StringList) {}

void CyStringUsage::Insert(TyOpenArray<String> Value) {
  // With no key column in Value nothing is looked up, so no row goes as a duplicate.
  if (_ID >= 0 && _ID < Value.Count()) {
    Integer Where = -1;
    if (_StringList->Find(Value[_ID], Where, _ID)) _StringList->Remove(Where);
  }
  while (_StringList->getCount0() > 0 && _StringList->getCount0() >= _MaxCount) _StringList->RemoveAtEnd();
  _StringList->InsertAtBegin(Value);
}

void CyStringUsage::Rename(StringView OldValue, StringView NewValue) {
  Integer Where = -1;
  if (_StringList->Find(OldValue, Where, _ID)) _StringList->setValueByIndex(Where, _ID, NewValue);
}
