// The one shape of every map and association, typed and generic: a
// dictionary of keys (IDs) and a list of values at the same indexes, the keys
// unique and ascending in the dictionary's order. A key is found by halving;
// entries can also be walked by index in ascending key order.
//
// Remove and getValuesByID of an absent key fail an assertion (the unit and
// lines come from the container's form) before anything changes; callers
// that are not sure ask Find or getIsMember first. The containers are
// printed with getText; their getToStr is the root's.
//
// A map or association releases its keys before its values when it goes, as
// Clear does.
#pragma once

#include "Collections/Fast/FastDictionary_y.h"
#include "System/Exceptions_y.h"
#include "System/Format_y.h"

// K is the key, V the value: a plain value, a String, or a Ref<T> for the
// generic containers.
template <class K, class V>
struct IyFastKeyedValues : virtual IyObject {
  using TyKeyArg = typename TyFastValueArg<K>::Type;
  using TyValueArg = typename TyFastValueArg<V>::Type;

  // True and Where the entry's index; false and Where the insertion point.
  virtual bool Find(TyKeyArg ID, Integer& Where) = 0;
  virtual bool Find(TyKeyArg ID) = 0;
  // Removes the entry and releases its key and value; the key must be there.
  virtual void Remove(TyKeyArg ID) = 0;
  virtual void Clear() = 0;
  virtual Integer getCount() = 0;
  virtual K getIDs(Integer Index) = 0;
  // The value of the key; the key must be there.
  virtual V getValuesByID(TyKeyArg ID) = 0;
  // Replaces the value of a present key (the stored key stays); adds the
  // entry otherwise.
  virtual void setValuesByID(TyKeyArg ID, TyValueArg Value) = 0;
  virtual V getValuesByIndex(Integer Index) = 0;
  virtual void setValuesByIndex(Integer Index, TyValueArg Value) = 0;
  virtual bool getIsMember(TyKeyArg ID) = 0;
  // Each entry as key, ">" and value, followed by Separator, the last one
  // included.
  virtual String getText(StringView Separator) = 0;
};

// Reads and writes of the dictionaries and lists under a keyed container,
// under one name for the typed and the object ones.
template <class V, class D>
V FastKeyAt(IyFastValueDictionary<V, D>& Keys, Integer Index) {
  return Keys.getValues(Index);
}
template <class T>
Ref<T> FastKeyAt(IyFastObjectDictionary<T>& Keys, Integer Index) {
  return Keys.getItems(Index);
}
template <class V, class L>
V FastValueAt(IyFastValueList<V, L>& Values, Integer Index) {
  return Values.getValues(Index);
}
template <class T>
Ref<T> FastValueAt(IyFastObjectList<T>& Values, Integer Index) {
  return Values.getItems(Index);
}
template <class V, class L, class A>
void FastSetValueAt(IyFastValueList<V, L>& Values, Integer Index, const A& Value) {
  Values.setValues(Index, Value);
}
template <class T>
void FastSetValueAt(IyFastObjectList<T>& Values, Integer Index, const Ref<T>& Value) {
  Values.setItems(Index, Value);
}

// What a key or value gives to the text of its entry: plain values and
// strings themselves, objects their getToStr.
inline Integer FastTextOf(Integer V) { return V; }
inline const String& FastTextOf(const String& V) { return V; }
template <class T>
String FastTextOf(const Ref<T>& V) {
  return FastObjectText(Ref<IyObject>(V));
}

// The implementation over the key dictionary KD (made as KDC) and the value
// list VL (made as VLC); I is the container's interface. Form names the
// assertion unit, the lines of the two checks and the entry format:
//   static constexpr StringView Unit; Integer RemoveLine, GetLine;
//   StringView Text (such as "%s>%s").
template <class K, class V, class I, class KD, class KDC, class VL, class VLC, class Form>
class CyFastKeyedValues : public CyObject, public virtual I {
 public:
  using TyKeyArg = typename TyFastValueArg<K>::Type;
  using TyValueArg = typename TyFastValueArg<V>::Type;

  CyFastKeyedValues() : _IDs(New<KDC>()), _Values(New<VLC>()) {}

  bool Find(TyKeyArg ID, Integer& Where) override { return _IDs->Find(ID, Where); }
  bool Find(TyKeyArg ID) override { return _IDs->Find(ID); }
  void Remove(TyKeyArg ID) override {
    Integer Where = 0;
    yAssert(_IDs->Find(ID, Where), Form::Unit, Form::RemoveLine);
    _IDs->Remove(ID);
    _Values->Remove(Where);
  }
  void Clear() override {
    _IDs->Clear();
    _Values->Clear(0);
  }
  Integer getCount() override { return _IDs->getCount(); }
  K getIDs(Integer Index) override { return FastKeyAt(*_IDs, Index); }
  V getValuesByID(TyKeyArg ID) override {
    Integer Where = 0;
    yAssert(_IDs->Find(ID, Where), Form::Unit, Form::GetLine);
    return FastValueAt(*_Values, Where);
  }
  void setValuesByID(TyKeyArg ID, TyValueArg Value) override {
    Integer Where = 0;
    if (_IDs->Find(ID, Where)) {
      FastSetValueAt(*_Values, Where, Value);
      return;
    }
    _IDs->Insert(ID);
    try {
      _Values->InsertBefore(Where, Value);
    } catch (...) {
      // Keep keys and values in step when the value list cannot grow.
      _IDs->Remove(ID);
      throw;
    }
  }
  V getValuesByIndex(Integer Index) override { return FastValueAt(*_Values, Index); }
  void setValuesByIndex(Integer Index, TyValueArg Value) override { FastSetValueAt(*_Values, Index, Value); }
  bool getIsMember(TyKeyArg ID) override { return _IDs->Find(ID); }
  String getText(StringView Separator) override {
    Integer Count = _IDs->getCount();
    TyArrayOfString Parts(static_cast<size_t>(Count));
    for (Integer Index = 0; Index < Count; ++Index)
      Parts[Index] =
          FormatText(Form::Text, {FastTextOf(FastKeyAt(*_IDs, Index)), FastTextOf(FastValueAt(*_Values, Index))});
    return FastCombine(Parts, Separator);
  }

 protected:
  // The keys go first, then the values, in the order Clear takes them.
  ~CyFastKeyedValues() override {
    _IDs.Reset();
    _Values.Reset();
  }

 private:
  Ref<KD> _IDs;
  Ref<VL> _Values;
};
