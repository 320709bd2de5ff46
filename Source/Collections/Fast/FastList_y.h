// Fast lists: growable, 0-based lists without range checks.
//
// The typed lists CyFastBooleanList, CyFastIntegerList, CyFastNativeUIntList
// and CyFastStringList keep plain values in an array whose capacity doubles
// and never shrinks. The generic CyFastObjectList<T> keeps one counted
// reference per element in a memory block (IyMemory) sized to a power of two
// of the bytes in use; its machinery is the non-template TyFastObjectSlots
// and CyFastObjectListCore, so each element type adds only a thin typed
// front.
//
// No operation checks an index or a count: callers keep to the ranges each
// operation names. Growth past the largest count a list can hold (2^31 - 1
// elements) raises std::bad_alloc and leaves the list as it was.
//
// The operations that do not name T are declared once in IyFastObjectListCore
// and implemented once in CyFastObjectListCore; a new element type costs nine
// small forwarders, not a copy of the list.
#pragma once

#include <vector>

#include "Collections/Fast/FastObjectSlots_y.h"
#include "System/Object_y.h"

// ---------------------------------------------------------------------------
// Typed lists

// How a value is passed in: texts as views, references as constant
// references, the rest by value.
template <class V>
struct TyFastValueArg {
  using Type = V;
};
template <>
struct TyFastValueArg<String> {
  using Type = StringView;
};
template <class T>
struct TyFastValueArg<Ref<T>> {
  using Type = const Ref<T>&;
};

// The operations the four typed lists share; V is the element, I the list's
// own interface (the result of Clone).
template <class V, class I>
struct IyFastValueList : virtual IyObject {
  using TyArg = typename TyFastValueArg<V>::Type;

  virtual Ref<I> Clone() = 0;
  virtual void InsertBefore(Integer Index, TyArg Value) = 0;
  // Opens Count slots at Index; they keep whatever the array held there
  // until they are set.
  virtual void InsertBeforeN(Integer Index, Integer Count) = 0;
  virtual void InsertAfter(Integer Index, TyArg Value) = 0;
  virtual void InsertAtBegin(TyArg Value) = 0;
  virtual void InsertAtEnd(TyArg Value) = 0;
  virtual void Remove(Integer Index) = 0;
  virtual void RemoveN(Integer Index, Integer Count) = 0;
  virtual void RemoveAtBegin() = 0;
  virtual void RemoveAtEnd() = 0;
  // Keeps the first Count elements (all when there are fewer).
  virtual void Clear(Integer Count) = 0;
  // The first element equal to Value: true and Where its index; false and
  // Where unchanged when there is none.
  virtual bool Find(TyArg Value, Integer& Where) = 0;
  virtual bool Find(TyArg Value) = 0;
  virtual void Sort() = 0;
  virtual void Sort(Integer Lo, Integer Hi) = 0;
  virtual void Swap(Integer Index1, Integer Index2) = 0;
  virtual Integer getCount() = 0;
  virtual V getValues(Integer Index) = 0;
  virtual void setValues(Integer Index, TyArg Value) = 0;
  // Every element's text followed by Separator, the last one included.
  virtual String getText(StringView Separator) = 0;
  virtual String getTextReverse(StringView Separator) = 0;
};

struct IyFastBooleanList : virtual IyFastValueList<bool, IyFastBooleanList> {
  static constexpr TGUID IID = MakeGUID("{6A3BC263-E653-494B-B753-28A1A1F57A26}");
};
Y_REGISTER_INTERFACE(IyFastBooleanList);

struct IyFastIntegerList : virtual IyFastValueList<Integer, IyFastIntegerList> {
  static constexpr TGUID IID = MakeGUID("{8C48C143-5679-49D5-8FD7-7BA7287ECC2A}");
};
Y_REGISTER_INTERFACE(IyFastIntegerList);

struct IyFastNativeUIntList : virtual IyFastValueList<NativeUInt, IyFastNativeUIntList> {
  static constexpr TGUID IID = MakeGUID("{FD46ADE3-6DD7-4B3A-BA15-74B4D1101BB8}");
};
Y_REGISTER_INTERFACE(IyFastNativeUIntList);

struct IyFastStringList : virtual IyFastValueList<String, IyFastStringList> {
  static constexpr TGUID IID = MakeGUID("{58C486FE-B9C0-48A0-88D9-3DA7AACAAAA2}");
  using IyFastValueList<String, IyFastStringList>::InsertBefore;
  using IyFastValueList<String, IyFastStringList>::InsertAfter;
  using IyFastValueList<String, IyFastStringList>::InsertAtBegin;
  using IyFastValueList<String, IyFastStringList>::InsertAtEnd;
  // The run forms: the string of the Count code units at P.
  virtual void InsertBefore(Integer Index, const Char* P, Integer Count) = 0;
  virtual void InsertAfter(Integer Index, const Char* P, Integer Count) = 0;
  virtual void InsertAtBegin(const Char* P, Integer Count) = 0;
  virtual void InsertAtEnd(const Char* P, Integer Count) = 0;
};
Y_REGISTER_INTERFACE(IyFastStringList);

// The one implementation of the typed lists; C is the concrete class that
// Clone makes. Its members are compiled once, in FastList_y.cpp, for the four
// element types.
template <class V, class I, class C>
class CyFastValueList : public CyObject, public virtual I {
 public:
  using TyArg = typename TyFastValueArg<V>::Type;
  using TyArray = std::vector<V>;

  // An empty list: count 0, capacity 1.
  CyFastValueList();
  // The first Count elements of Values (an empty list when Values is empty
  // or Count is 0); the capacity is the count.
  CyFastValueList(const TyArray& Values, Integer Count);
  // All elements of Values, in order.
  explicit CyFastValueList(const TyArray& Values);

  // The interface's other forms of these names (the run forms of the string
  // list) stay visible beside the ones defined here.
  using I::InsertAfter;
  using I::InsertAtBegin;
  using I::InsertAtEnd;
  using I::InsertBefore;

  Ref<I> Clone() override;
  void InsertBefore(Integer Index, TyArg Value) override;
  void InsertBeforeN(Integer Index, Integer Count) override;
  void InsertAfter(Integer Index, TyArg Value) override;
  void InsertAtBegin(TyArg Value) override;
  // Inline, so that a caller holding the class appends without a call. The
  // value is stored before the count, so that the compiler may keep the
  // count in a register from one append to the next (a stored Integer may
  // be the count, the count stored last is known).
  void InsertAtEnd(TyArg Value) override {
    const Integer N = _Count;
    if (N < _Size) {
      _Values[static_cast<size_t>(N)] = V(Value);
      _Count = N + 1;
    } else {
      Store(N, V(Value));
    }
  }
  void Remove(Integer Index) override;
  void RemoveN(Integer Index, Integer Count) override;
  void RemoveAtBegin() override;
  void RemoveAtEnd() override;
  void Clear(Integer Count) override;
  bool Find(TyArg Value, Integer& Where) override;
  bool Find(TyArg Value) override;
  void Sort() override;
  void Sort(Integer Lo, Integer Hi) override;
  void Swap(Integer Index1, Integer Index2) override;
  Integer getCount() override { return _Count; }
  V getValues(Integer Index) override { return _Values[Index]; }
  void setValues(Integer Index, TyArg Value) override;
  String getText(StringView Separator) override;
  String getTextReverse(StringView Separator) override;
  // getText with ", ".
  String getToStr() override;

  // The capacity: the length of the value array.
  Integer getSize() const noexcept { return _Size; }
  // The element at Index without a copy, for the containers built on lists.
  typename TyArray::const_reference Peek(Integer Index) const noexcept { return _Values[Index]; }

 protected:
  ~CyFastValueList() override;
  void Store(Integer Index, V&& Value);

  Integer _Count = 0;
  Integer _Size = 1;
  TyArray _Values;
};

class CyFastBooleanList final : public CyFastValueList<bool, IyFastBooleanList, CyFastBooleanList> {
 public:
  using CyFastValueList::CyFastValueList;
};

class CyFastIntegerList final : public CyFastValueList<Integer, IyFastIntegerList, CyFastIntegerList> {
 public:
  using CyFastValueList::CyFastValueList;
};

class CyFastNativeUIntList final : public CyFastValueList<NativeUInt, IyFastNativeUIntList, CyFastNativeUIntList> {
 public:
  using CyFastValueList::CyFastValueList;
};

class CyFastStringList final : public CyFastValueList<String, IyFastStringList, CyFastStringList> {
 public:
  using CyFastValueList::CyFastValueList;
  using CyFastValueList::InsertAfter;
  using CyFastValueList::InsertAtBegin;
  using CyFastValueList::InsertAtEnd;
  using CyFastValueList::InsertBefore;
  void InsertBefore(Integer Index, const Char* P, Integer Count) override;
  void InsertAfter(Integer Index, const Char* P, Integer Count) override;
  void InsertAtBegin(const Char* P, Integer Count) override;
  void InsertAtEnd(const Char* P, Integer Count) override;
};

// ---------------------------------------------------------------------------
// Generic object list

// The operations of a generic object list that do not depend on the element
// type. Every IyFastObjectList<T> extends it, and one non-template class
// implements it for all of them.
struct IyFastObjectListCore : virtual IyObject {
  // Opens Count empty (nil) slots at Index.
  virtual void InsertBeforeN(Integer Index, Integer Count) = 0;
  virtual void Remove(Integer Index) = 0;
  virtual void RemoveN(Integer Index, Integer Count) = 0;
  virtual void RemoveAtBegin() = 0;
  virtual void RemoveAtEnd() = 0;
  // Keeps the first Count elements (all when there are fewer).
  virtual void Clear(Integer Count) = 0;
  // Ascending by the elements' CompareToObject, taken by its sign.
  virtual void Sort() = 0;
  virtual void Sort(Integer Lo, Integer Hi) = 0;
  virtual void Swap(Integer Index1, Integer Index2) = 0;
  virtual Integer getCount() = 0;
  // Every element's getToStr followed by Separator, the last one included.
  virtual String getText(StringView Separator) = 0;
  virtual String getTextReverse(StringView Separator) = 0;
};

// A list of references to objects behind the element interface T (IyObject
// or an interface derived from it). Equality, order and text come from the
// elements' IsSameAsObject, CompareToObject and getToStr. Every instance
// carries the same identifier, so it is queried by type only.
template <class T>
struct IyFastObjectList : virtual IyFastObjectListCore {
  static constexpr TGUID IID = MakeGUID("{893D5AA1-635D-4618-9854-60614F361B6F}");

  virtual Ref<IyFastObjectList<T>> Clone() = 0;
  virtual void InsertBefore(Integer Index, const Ref<T>& Item) = 0;
  virtual void InsertAfter(Integer Index, const Ref<T>& Item) = 0;
  virtual void InsertAtBegin(const Ref<T>& Item) = 0;
  virtual void InsertAtEnd(const Ref<T>& Item) = 0;
  // The first element for which Item.IsSameAsObject answers true: true and
  // Where its index; false and Where unchanged when there is none.
  virtual bool Find(const Ref<T>& Item, Integer& Where) = 0;
  virtual bool Find(const Ref<T>& Item) = 0;
  virtual Ref<T> getItems(Integer Index) = 0;
  virtual void setItems(Integer Index, const Ref<T>& Item) = 0;
};

// The implementation of IyFastObjectListCore over TyFastObjectSlots,
// compiled once in FastList_y.cpp.
class CyFastObjectListCore : public CyObject, public virtual IyFastObjectListCore {
 public:
  void InsertBeforeN(Integer Index, Integer Count) override;
  void Remove(Integer Index) override;
  void RemoveN(Integer Index, Integer Count) override;
  void RemoveAtBegin() override;
  void RemoveAtEnd() override;
  void Clear(Integer Count) override;
  void Sort() override;
  void Sort(Integer Lo, Integer Hi) override;
  void Swap(Integer Index1, Integer Index2) override;
  Integer getCount() override;
  String getText(StringView Separator) override;
  String getTextReverse(StringView Separator) override;
  // getText with ", ".
  String getToStr() override;

  // The item block, for tests and the containers built on the list.
  const Ref<IyMemory>& getItemsBlock() const noexcept { return _Slots.Items(); }

 protected:
  explicit CyFastObjectListCore(TyFastObjectSlots::TyAsObject AsObject);
  CyFastObjectListCore(TyFastObjectSlots::TyAsObject AsObject, Integer Count);
  CyFastObjectListCore(TyFastObjectSlots::TyAsObject AsObject, const Ref<IyMemory>& Items, Integer Count);
  ~CyFastObjectListCore() override;

  TyFastObjectSlots _Slots;
};

// How a slot of a list of T is seen as an IyObject: the upcast from T.
template <class T>
IyObject* FastObjectOf(void* Item) noexcept {
  return static_cast<T*>(Item);
}

template <class T>
class CyFastObjectList : public CyFastObjectListCore, public virtual IyFastObjectList<T> {
 public:
  // An empty list that holds no block memory.
  CyFastObjectList() : CyFastObjectListCore(&FastObjectOf<T>) {}
  // The first Count references of the block Items (a list of T's slots),
  // each referenced once more; an empty list when Items is nil or Count 0.
  CyFastObjectList(const Ref<IyMemory>& Items, Integer Count) : CyFastObjectListCore(&FastObjectOf<T>, Items, Count) {}
  // The elements of Items, in order.
  explicit CyFastObjectList(const std::vector<Ref<T>>& Items)
      : CyFastObjectListCore(&FastObjectOf<T>, static_cast<Integer>(Items.size())) {
    for (Integer K = 0; K < _Slots.Count(); ++K) _Slots.Set(K, Items[K].get());
  }

  Ref<IyFastObjectList<T>> Clone() override { return New<CyFastObjectList<T>>(_Slots.Items(), _Slots.Count()); }
  void InsertBefore(Integer Index, const Ref<T>& Item) override { _Slots.InsertBefore(Index, Item.get()); }
  void InsertAfter(Integer Index, const Ref<T>& Item) override { _Slots.InsertBefore(Index + 1, Item.get()); }
  void InsertAtBegin(const Ref<T>& Item) override { _Slots.InsertBefore(0, Item.get()); }
  void InsertAtEnd(const Ref<T>& Item) override { _Slots.InsertBefore(_Slots.Count(), Item.get()); }
  bool Find(const Ref<T>& Item, Integer& Where) override { return _Slots.Find(Ref<IyObject>(Item), Where); }
  bool Find(const Ref<T>& Item) override {
    Integer Where = 0;
    return _Slots.Find(Ref<IyObject>(Item), Where);
  }
  Ref<T> getItems(Integer Index) override { return Ref<T>(static_cast<T*>(_Slots.Get(Index))); }
  void setItems(Integer Index, const Ref<T>& Item) override { _Slots.Set(Index, Item.get()); }

 protected:
  ~CyFastObjectList() override = default;
};
