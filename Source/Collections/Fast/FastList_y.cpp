#include "Collections/Fast/FastList_y.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

#include "System/String_y.h"
#include "System/Values_y.h"

namespace {
// The string of the Count code units at P.
String FastListRunText(const Char* P, Integer Count) {
  String S;
  SetStringFromChars(S, P, Count);
  return S;
}

// Equality, order and text of each element type.
template <class V>
struct TyFastValueTraits;

template <>
struct TyFastValueTraits<bool> {
  static bool Same(bool A, bool B) { return yBoolean::IsSameAs(A, B); }
  static Int64 Compare(bool A, bool B) { return yBoolean::CompareTo(A, B); }
  static String Text(bool V) { return yBoolean::ToStr(V); }
};

template <>
struct TyFastValueTraits<Integer> {
  static bool Same(Integer A, Integer B) { return yInteger::IsSameAs(A, B); }
  static Int64 Compare(Integer A, Integer B) { return yInteger::CompareTo(A, B); }
  static String Text(Integer V) { return yInteger::ToStr(V); }
};

template <>
struct TyFastValueTraits<NativeUInt> {
  static bool Same(NativeUInt A, NativeUInt B) { return yNativeUInt::IsSameAs(A, B); }
  static Int64 Compare(NativeUInt A, NativeUInt B) { return yNativeUInt::CompareTo(A, B); }
  static String Text(NativeUInt V) { return yNativeUInt::ToStr(V); }
};

template <>
struct TyFastValueTraits<String> {
  static bool Same(StringView A, StringView B) { return yString::IsSameAs(A, B); }
  static Int64 Compare(StringView A, StringView B) { return yString::CompareTo(A, B); }
  static String Text(const String& V) { return V; }
};

// The capacity for NewCount elements: Size doubled until it holds them,
// capped at the largest count a list can hold. A count beyond that raises
// std::bad_alloc before the list changes.
Integer GrownSize(Integer Size, Int64 NewCount) {
  constexpr Int64 Largest = std::numeric_limits<Integer>::max();
  if (NewCount > Largest) throw std::bad_alloc();
  Int64 NewSize = Size;
  while (NewSize < NewCount) NewSize *= 2;
  return static_cast<Integer>(std::min(NewSize, Largest));
}

template <class TyArray>
void SwapValues(TyArray& Values, Integer Index1, Integer Index2) {
  typename TyArray::value_type First = std::move(Values[Index1]);
  Values[Index1] = std::move(Values[Index2]);
  Values[Index2] = std::move(First);
}

// Sorts the slots Lo to Hi ascending. Equal values of these types cannot be
// told apart, so any correct sort gives the one result; the standard
// introsort is the fastest here and its depth is bounded.
template <class V>
void SortValues(std::vector<V>& Values, Integer Lo, Integer Hi) {
  if (Lo >= Hi) return;
  std::sort(Values.begin() + Lo, Values.begin() + Hi + 1,
            [](const V& A, const V& B) { return TyFastValueTraits<V>::Compare(A, B) < 0; });
}

// Booleans: false before true, counted.
void SortValues(std::vector<bool>& Values, Integer Lo, Integer Hi) {
  if (Lo >= Hi) return;
  auto Begin = Values.begin() + Lo, End = Values.begin() + Hi + 1;
  auto Falses = std::count(Begin, End, false);
  std::fill(Begin, Begin + Falses, false);
  std::fill(Begin + Falses, End, true);
}
}  // namespace

template <class V, class I, class C>
CyFastValueList<V, I, C>::CyFastValueList() : _Values(1) {}

template <class V, class I, class C>
CyFastValueList<V, I, C>::CyFastValueList(const TyArray& Values, Integer Count) : _Values(1) {
  Count = std::min<Integer>(Count, static_cast<Integer>(Values.size()));
  if (Count <= 0) return;
  _Values.assign(Values.begin(), Values.begin() + Count);
  _Count = _Size = Count;
}

template <class V, class I, class C>
CyFastValueList<V, I, C>::CyFastValueList(const TyArray& Values)
    : CyFastValueList(Values, static_cast<Integer>(Values.size())) {}

template <class V, class I, class C>
CyFastValueList<V, I, C>::~CyFastValueList() = default;

template <class V, class I, class C>
Ref<I> CyFastValueList<V, I, C>::Clone() {
  return New<C>(_Values, _Count);
}

template <class V, class I, class C>
void CyFastValueList<V, I, C>::Store(Integer Index, V&& Value) {
  // Growth by one: the capacity doubles once when the count passes it.
  Integer NewCount = _Count + 1;
  if (_Size < NewCount) {
    Integer NewSize = GrownSize(_Size, Int64(_Count) + 1);
    _Values.resize(static_cast<size_t>(NewSize));
    _Size = NewSize;
  }
  auto Begin = _Values.begin();
  if (_Count > Index) std::move_backward(Begin + Index, Begin + _Count, Begin + NewCount);
  _Values[Index] = std::move(Value);
  _Count = NewCount;
}

template <class V, class I, class C>
void CyFastValueList<V, I, C>::InsertBefore(Integer Index, TyArg Value) {
  Store(Index, V(Value));
}

template <class V, class I, class C>
void CyFastValueList<V, I, C>::InsertBeforeN(Integer Index, Integer Count) {
  Integer OldCount = _Count;
  Integer NewSize = GrownSize(_Size, Int64(_Count) + Count);
  Integer NewCount = _Count + Count;
  if (NewSize != _Size) _Values.resize(static_cast<size_t>(NewSize));
  _Size = NewSize;
  // Copies, not moves: the opened slots keep the values that stood there.
  auto Begin = _Values.begin();
  if (OldCount > Index) std::copy_backward(Begin + Index, Begin + OldCount, Begin + NewCount);
  _Count = NewCount;
}

template <class V, class I, class C>
void CyFastValueList<V, I, C>::InsertAfter(Integer Index, TyArg Value) {
  Store(Index + 1, V(Value));
}

template <class V, class I, class C>
void CyFastValueList<V, I, C>::InsertAtBegin(TyArg Value) {
  Store(0, V(Value));
}

template <class V, class I, class C>
void CyFastValueList<V, I, C>::Remove(Integer Index) {
  RemoveN(Index, 1);
}

template <class V, class I, class C>
void CyFastValueList<V, I, C>::RemoveN(Integer Index, Integer Count) {
  auto Begin = _Values.begin();
  std::move(Begin + Index + Count, Begin + _Count, Begin + Index);
  _Count -= Count;
}

template <class V, class I, class C>
void CyFastValueList<V, I, C>::RemoveAtBegin() {
  RemoveN(0, 1);
}

template <class V, class I, class C>
void CyFastValueList<V, I, C>::RemoveAtEnd() {
  --_Count;
}

template <class V, class I, class C>
void CyFastValueList<V, I, C>::Clear(Integer Count) {
  _Count = std::clamp(Count, 0, _Count);
}

template <class V, class I, class C>
bool CyFastValueList<V, I, C>::Find(TyArg Value, Integer& Where) {
  for (Integer K = 0; K < _Count; ++K)
    if (TyFastValueTraits<V>::Same(Value, _Values[K])) {
      Where = K;
      return true;
    }
  return false;
}

template <class V, class I, class C>
bool CyFastValueList<V, I, C>::Find(TyArg Value) {
  Integer Where = 0;
  return Find(Value, Where);
}

template <class V, class I, class C>
void CyFastValueList<V, I, C>::Sort() {
  Sort(0, _Count - 1);
}

template <class V, class I, class C>
void CyFastValueList<V, I, C>::Sort(Integer Lo, Integer Hi) {
  SortValues(_Values, Lo, Hi);
}

template <class V, class I, class C>
void CyFastValueList<V, I, C>::Swap(Integer Index1, Integer Index2) {
  SwapValues(_Values, Index1, Index2);
}

template <class V, class I, class C>
void CyFastValueList<V, I, C>::setValues(Integer Index, TyArg Value) {
  _Values[Index] = V(Value);
}

template <class V, class I, class C>
String CyFastValueList<V, I, C>::getText(StringView Separator) {
  TyArrayOfString Parts(static_cast<size_t>(_Count));
  for (Integer K = 0; K < _Count; ++K) Parts[K] = TyFastValueTraits<V>::Text(_Values[K]);
  return yString::Combine(Parts, Separator);
}

template <class V, class I, class C>
String CyFastValueList<V, I, C>::getTextReverse(StringView Separator) {
  TyArrayOfString Parts(static_cast<size_t>(_Count));
  for (Integer K = 0; K < _Count; ++K) Parts[_Count - 1 - K] = TyFastValueTraits<V>::Text(_Values[K]);
  return yString::Combine(Parts, Separator);
}

template <class V, class I, class C>
String CyFastValueList<V, I, C>::getToStr() {
  return getText(u", ");
}

template class CyFastValueList<bool, IyFastBooleanList, CyFastBooleanList>;
template class CyFastValueList<Integer, IyFastIntegerList, CyFastIntegerList>;
template class CyFastValueList<NativeUInt, IyFastNativeUIntList, CyFastNativeUIntList>;
template class CyFastValueList<String, IyFastStringList, CyFastStringList>;

void CyFastStringList::InsertBefore(Integer Index, const Char* P, Integer Count) {
  Store(Index, FastListRunText(P, Count));
}

void CyFastStringList::InsertAfter(Integer Index, const Char* P, Integer Count) {
  Store(Index + 1, FastListRunText(P, Count));
}

void CyFastStringList::InsertAtBegin(const Char* P, Integer Count) { Store(0, FastListRunText(P, Count)); }

void CyFastStringList::InsertAtEnd(const Char* P, Integer Count) { Store(_Count, FastListRunText(P, Count)); }

CyFastObjectListCore::CyFastObjectListCore(TyFastObjectSlots::TyAsObject AsObject) : _Slots(AsObject) {}

CyFastObjectListCore::CyFastObjectListCore(TyFastObjectSlots::TyAsObject AsObject, Integer Count)
    : _Slots(AsObject, Count) {}

CyFastObjectListCore::CyFastObjectListCore(TyFastObjectSlots::TyAsObject AsObject, const Ref<IyMemory>& Items,
                                           Integer Count)
    : _Slots(AsObject, Items, Count) {}

CyFastObjectListCore::~CyFastObjectListCore() = default;

void CyFastObjectListCore::InsertBeforeN(Integer Index, Integer Count) { _Slots.InsertBeforeN(Index, Count); }
void CyFastObjectListCore::Remove(Integer Index) { _Slots.Remove(Index); }
void CyFastObjectListCore::RemoveN(Integer Index, Integer Count) { _Slots.RemoveN(Index, Count); }
void CyFastObjectListCore::RemoveAtBegin() { _Slots.Remove(0); }
void CyFastObjectListCore::RemoveAtEnd() { _Slots.Remove(_Slots.Count() - 1); }
void CyFastObjectListCore::Clear(Integer Count) { _Slots.Clear(Count); }
void CyFastObjectListCore::Sort() { _Slots.Sort(0, _Slots.Count() - 1); }
void CyFastObjectListCore::Sort(Integer Lo, Integer Hi) { _Slots.Sort(Lo, Hi); }
void CyFastObjectListCore::Swap(Integer Index1, Integer Index2) { _Slots.Swap(Index1, Index2); }
Integer CyFastObjectListCore::getCount() { return _Slots.Count(); }
String CyFastObjectListCore::getText(StringView Separator) { return _Slots.Text(Separator, false); }
String CyFastObjectListCore::getTextReverse(StringView Separator) { return _Slots.Text(Separator, true); }
String CyFastObjectListCore::getToStr() { return _Slots.Text(u", ", false); }
