/*
 * Keeps a list ascending and free of duplicates by searching before each insertion or removal:
 * Find yields an index, and Insert or Remove acts on the list there. The list can be shared,
 * through the adopting constructor or getList, and a holder that breaks its order makes later
 * searches miss values. The string run forms build a String and take the same path.
 */
#include "Collections/Fast/FastDictionary_y.h"

#include "System/String_y.h"
#include "System/Values_y.h"

namespace {
// The string of the Count code units at P.
String RunText(const Char* P, Integer Count) {
  String S;
  SetStringFromChars(S, P, Count);
  return S;
}

// The order of each element type, sought value first.
inline Int64 CompareValues(Integer A, Integer B) { return yInteger::CompareTo(A, B); }
inline Int64 CompareValues(NativeUInt A, NativeUInt B) { return yNativeUInt::CompareTo(A, B); }
inline Int64 CompareValues(StringView A, StringView B) { return yString::CompareTo(A, B); }
}  // namespace

template <class V, class D, class L, class LC, class C>
CyFastValueDictionary<V, D, L, LC, C>::CyFastValueDictionary() : CyFastValueDictionary(Ref<L>(New<LC>())) {}

// _Direct is a second, non-owning pointer to the same list, null when List is another
// implementation of L. _FastValueList keeps the object alive, so the two members must change
// together.
template <class V, class D, class L, class LC, class C>
CyFastValueDictionary<V, D, L, LC, C>::CyFastValueDictionary(const Ref<L>& List)
    : _FastValueList(List), _Direct(dynamic_cast<LC*>(List.get())) {}

template <class V, class D, class L, class LC, class C>
CyFastValueDictionary<V, D, L, LC, C>::CyFastValueDictionary(const std::vector<V>& Values) : CyFastValueDictionary() {
  for (const V& Value : Values) Insert(Value);
}

template <class V, class D, class L, class LC, class C>
CyFastValueDictionary<V, D, L, LC, C>::~CyFastValueDictionary() = default;

template <class V, class D, class L, class LC, class C>
Ref<D> CyFastValueDictionary<V, D, L, LC, C>::Clone() {
  // A list cloned from this one meets the adopting constructor's demand for ascending order, so
  // nothing is inserted again value by value.
  return New<C>(_FastValueList->Clone());
}

template <class V, class D, class L, class LC, class C>
void CyFastValueDictionary<V, D, L, LC, C>::Insert(TyArg Value, Integer& Where) {
  // After a miss Where is the insertion point, which keeps the order: with 2, 5, 9, seeking 7
  // gives 2, so 7 goes before 9. For a value above the rest Where equals the count, and
  // InsertBefore then has to append.
  if (!Find(Value, Where)) _FastValueList->InsertBefore(Where, Value);
}

template <class V, class D, class L, class LC, class C>
void CyFastValueDictionary<V, D, L, LC, C>::Insert(TyArg Value) {
  Integer Where = 0;
  Insert(Value, Where);
}

template <class V, class D, class L, class LC, class C>
void CyFastValueDictionary<V, D, L, LC, C>::Insert(const Ref<D>& ValueDictionary) {
  Integer Count = ValueDictionary->getCount();
  // Passing this same dictionary changes nothing, since each value is found.
  for (Integer K = 0; K < Count; ++K) Insert(ValueDictionary->getValues(K));
}

template <class V, class D, class L, class LC, class C>
void CyFastValueDictionary<V, D, L, LC, C>::Remove(TyArg Value) {
  Integer Where = 0;
  // The result of Find must be tested: after a miss Where can be the index of the next larger
  // value, which would be removed instead.
  if (Find(Value, Where)) _FastValueList->Remove(Where);
}

template <class V, class D, class L, class LC, class C>
void CyFastValueDictionary<V, D, L, LC, C>::Clear() {
  _FastValueList->Clear(0);
}

template <class V, class D, class L, class LC, class C>
bool CyFastValueDictionary<V, D, L, LC, C>::Find(TyArg Value, Integer& Where) {
  if (_Direct) {
    // The list's values read in place: no copy per probe.
    const LC& List = *_Direct;
    return FastBisect(
        _Direct->getCount(), [&](Integer Index) { return CompareValues(Value, List.Peek(Index)); }, Where);
  }
  // Another list class offers only the interface, so each probe here is a virtual call that
  // returns the element by value.
  L* List = _FastValueList.get();
  return FastBisect(
      List->getCount(), [&](Integer Index) { return CompareValues(Value, List->getValues(Index)); }, Where);
}

template <class V, class D, class L, class LC, class C>
bool CyFastValueDictionary<V, D, L, LC, C>::Find(TyArg Value) {
  Integer Where = 0;
  return Find(Value, Where);
}

template <class V, class D, class L, class LC, class C>
Integer CyFastValueDictionary<V, D, L, LC, C>::getCount() {
  return _FastValueList->getCount();
}

template <class V, class D, class L, class LC, class C>
V CyFastValueDictionary<V, D, L, LC, C>::getValues(Integer Index) {
  return _FastValueList->getValues(Index);
}

template <class V, class D, class L, class LC, class C>
String CyFastValueDictionary<V, D, L, LC, C>::getText(StringView Separator) {
  return _FastValueList->getText(Separator);
}

template <class V, class D, class L, class LC, class C>
String CyFastValueDictionary<V, D, L, LC, C>::getToStr() {
  return _FastValueList->getText(u", ");
}

template class CyFastValueDictionary<Integer, IyFastIntegerDictionary, IyFastIntegerList, CyFastIntegerList,
                                     CyFastIntegerDictionary>;
template class CyFastValueDictionary<NativeUInt, IyFastNativeUIntDictionary, IyFastNativeUIntList, CyFastNativeUIntList,
                                     CyFastNativeUIntDictionary>;
template class CyFastValueDictionary<String, IyFastStringDictionary, IyFastStringList, CyFastStringList,
                                     CyFastStringDictionary>;

// The String argument selects the inherited value form, so this does not call itself.
void CyFastStringDictionary::Insert(const Char* P, Integer Count, Integer& Where) { Insert(RunText(P, Count), Where); }

void CyFastStringDictionary::Insert(const Char* P, Integer Count) { Insert(RunText(P, Count)); }

void CyFastStringDictionary::Remove(const Char* P, Integer Count) { Remove(RunText(P, Count)); }
