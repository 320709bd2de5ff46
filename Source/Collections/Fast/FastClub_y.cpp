/*
 * Forwards each club operation to one sorted dictionary held by reference, so order, uniqueness
 * and search come from there and the club keeps no state beside it. The template bodies stand
 * here, so a club over a further element type needs its own explicit instantiation at the end.
 */
#include "Collections/Fast/FastClub_y.h"

template <class V, class Cl, class D, class DC, class C>
CyFastValueClub<V, Cl, D, DC, C>::CyFastValueClub() : _FastValueDictionary(New<DC>()) {}

template <class V, class Cl, class D, class DC, class C>
CyFastValueClub<V, Cl, D, DC, C>::CyFastValueClub(const Ref<D>& Dictionary) : _FastValueDictionary(Dictionary) {}

template <class V, class Cl, class D, class DC, class C>
CyFastValueClub<V, Cl, D, DC, C>::~CyFastValueClub() = default;

template <class V, class Cl, class D, class DC, class C>
Ref<Cl> CyFastValueClub<V, Cl, D, DC, C>::Clone() {
  // The dictionary is cloned too, since handing over the held reference would leave both clubs
  // editing one set.
  return New<C>(_FastValueDictionary->Clone());
}

template <class V, class Cl, class D, class DC, class C>
void CyFastValueClub<V, Cl, D, DC, C>::Clear() {
  _FastValueDictionary->Clear();
}

template <class V, class Cl, class D, class DC, class C>
bool CyFastValueClub<V, Cl, D, DC, C>::getIsMember(V Value) {
  return _FastValueDictionary->Find(Value);
}

template <class V, class Cl, class D, class DC, class C>
void CyFastValueClub<V, Cl, D, DC, C>::setIsMember(V Value, bool IsMember) {
  // Neither branch needs to ask getIsMember first, as the dictionary searches before it changes
  // anything: setting 5 twice stores one 5.
  if (IsMember) _FastValueDictionary->Insert(Value);
  else _FastValueDictionary->Remove(Value);
}

template <class V, class Cl, class D, class DC, class C>
Integer CyFastValueClub<V, Cl, D, DC, C>::getCount() {
  return _FastValueDictionary->getCount();
}

template <class V, class Cl, class D, class DC, class C>
V CyFastValueClub<V, Cl, D, DC, C>::getValues(Integer Index) {
  // Index follows ascending order, not insertion order: with 3 and 9, index 1 is 9, and once 5 is
  // added it is 5.
  return _FastValueDictionary->getValues(Index);
}

template <class V, class Cl, class D, class DC, class C>
String CyFastValueClub<V, Cl, D, DC, C>::getText(StringView Separator) {
  return _FastValueDictionary->getText(Separator);
}

template <class V, class Cl, class D, class DC, class C>
String CyFastValueClub<V, Cl, D, DC, C>::getToStr() {
  return _FastValueDictionary->getText(u", ");
}

template class CyFastValueClub<Integer, IyFastIntegerClub, IyFastIntegerDictionary, CyFastIntegerDictionary,
                               CyFastIntegerClub>;
template class CyFastValueClub<NativeUInt, IyFastNativeUIntClub, IyFastNativeUIntDictionary, CyFastNativeUIntDictionary,
                               CyFastNativeUIntClub>;
