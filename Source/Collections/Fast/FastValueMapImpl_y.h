// Member definitions of CyFastValueMap, included only by the units that
// compile its instances. Each instance's interface I names its assertion
// unit and lines and its text form through a specialisation of
// TyFastValueMapForm<I> made before this header is included.
#pragma once

#include "Collections/Fast/FastValueMap_y.h"
#include "System/Exceptions_y.h"
#include "System/String_y.h"

template <class I>
struct TyFastValueMapForm;

template <class K, class V, class I, class KD, class KDC, class VL, class VLC>
CyFastValueMap<K, V, I, KD, KDC, VL, VLC>::CyFastValueMap() : _IDs(New<KDC>()), _Values(New<VLC>()) {}

template <class K, class V, class I, class KD, class KDC, class VL, class VLC>
CyFastValueMap<K, V, I, KD, KDC, VL, VLC>::~CyFastValueMap() = default;

template <class K, class V, class I, class KD, class KDC, class VL, class VLC>
bool CyFastValueMap<K, V, I, KD, KDC, VL, VLC>::Find(TyKeyArg ID, Integer& Where) {
  return _IDs->Find(ID, Where);
}

template <class K, class V, class I, class KD, class KDC, class VL, class VLC>
bool CyFastValueMap<K, V, I, KD, KDC, VL, VLC>::Find(TyKeyArg ID) {
  return _IDs->Find(ID);
}

template <class K, class V, class I, class KD, class KDC, class VL, class VLC>
void CyFastValueMap<K, V, I, KD, KDC, VL, VLC>::Remove(TyKeyArg ID) {
  Integer Where = 0;
  yAssert(_IDs->Find(ID, Where), TyFastValueMapForm<I>::Unit, TyFastValueMapForm<I>::RemoveLine);
  _IDs->Remove(ID);
  _Values->Remove(Where);
}

template <class K, class V, class I, class KD, class KDC, class VL, class VLC>
void CyFastValueMap<K, V, I, KD, KDC, VL, VLC>::Clear() {
  _IDs->Clear();
  _Values->Clear(0);
}

template <class K, class V, class I, class KD, class KDC, class VL, class VLC>
Integer CyFastValueMap<K, V, I, KD, KDC, VL, VLC>::getCount() {
  return _IDs->getCount();
}

template <class K, class V, class I, class KD, class KDC, class VL, class VLC>
K CyFastValueMap<K, V, I, KD, KDC, VL, VLC>::getIDs(Integer Index) {
  return _IDs->getValues(Index);
}

template <class K, class V, class I, class KD, class KDC, class VL, class VLC>
V CyFastValueMap<K, V, I, KD, KDC, VL, VLC>::getValuesByID(TyKeyArg ID) {
  Integer Where = 0;
  yAssert(_IDs->Find(ID, Where), TyFastValueMapForm<I>::Unit, TyFastValueMapForm<I>::GetLine);
  return _Values->getValues(Where);
}

template <class K, class V, class I, class KD, class KDC, class VL, class VLC>
void CyFastValueMap<K, V, I, KD, KDC, VL, VLC>::setValuesByID(TyKeyArg ID, TyValueArg Value) {
  Integer Where = 0;
  if (_IDs->Find(ID, Where)) {
    _Values->setValues(Where, Value);
    return;
  }
  _IDs->Insert(ID);
  try {
    _Values->InsertBefore(Where, Value);
  } catch (...) {
    // Keep IDs and values in step when the value list cannot grow.
    _IDs->Remove(ID);
    throw;
  }
}

template <class K, class V, class I, class KD, class KDC, class VL, class VLC>
V CyFastValueMap<K, V, I, KD, KDC, VL, VLC>::getValuesByIndex(Integer Index) {
  return _Values->getValues(Index);
}

template <class K, class V, class I, class KD, class KDC, class VL, class VLC>
void CyFastValueMap<K, V, I, KD, KDC, VL, VLC>::setValuesByIndex(Integer Index, TyValueArg Value) {
  _Values->setValues(Index, Value);
}

template <class K, class V, class I, class KD, class KDC, class VL, class VLC>
bool CyFastValueMap<K, V, I, KD, KDC, VL, VLC>::getIsMember(TyKeyArg ID) {
  return _IDs->Find(ID);
}

template <class K, class V, class I, class KD, class KDC, class VL, class VLC>
String CyFastValueMap<K, V, I, KD, KDC, VL, VLC>::getText(StringView Separator) {
  Integer Count = _IDs->getCount();
  TyArrayOfString Parts(static_cast<size_t>(Count));
  for (Integer Index = 0; Index < Count; ++Index)
    Parts[Index] =
        yString::Format(TyFastValueMapForm<I>::Text, {_IDs->getValues(Index), _Values->getValues(Index)});
  return yString::Combine(Parts, Separator);
}
