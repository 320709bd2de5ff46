#include "Collections/StringObject_y.h"

// --- CyCustomStringAtom ------------------------------------------------------

void CyCustomStringAtom::DoChange() { _OnChange(); }
TyStringAtomChangeEvent CyCustomStringAtom::getOnChange() { return _OnChange; }
void CyCustomStringAtom::setOnChange(TyStringAtomChangeEvent OnChange) { _OnChange = OnChange; }

String CyNilStringAtom::getValue() { throw CyNilObjectException(); }
void CyNilStringAtom::setValue(StringView) { throw CyNilObjectException(); }

// --- CyCustomStringObject ----------------------------------------------------

void CyCustomStringObject::DoChange() { _OnChange(); }

String CyCustomStringObject::getProperties(StringView Name) {
  Integer Where = 0;
  constexpr Integer AssertNameKnown = 139;
  yAssert(Find(Name, Where), Unit, AssertNameKnown);
  return getValues(Where);
}

void CyCustomStringObject::setProperties(StringView Name, StringView Value) {
  Integer Where = 0;
  constexpr Integer AssertNameKnown = 154;
  yAssert(Find(Name, Where), Unit, AssertNameKnown);
  if (getValues(Where) == Value) return;
  setValues(Where, Value);
  DoChange();
}

TyStringObjectChangeEvent CyCustomStringObject::getOnChange() { return _OnChange; }
void CyCustomStringObject::setOnChange(TyStringObjectChangeEvent OnChange) { _OnChange = OnChange; }

bool CyNilStringObject::Find(StringView, Integer&) { throw CyNilObjectException(); }
Integer CyNilStringObject::getCount() { return 0; }
String CyNilStringObject::getNames(Integer) { throw CyNilObjectException(); }
String CyNilStringObject::getValues(Integer) { throw CyNilObjectException(); }
void CyNilStringObject::setValues(Integer, StringView) { throw CyNilObjectException(); }
