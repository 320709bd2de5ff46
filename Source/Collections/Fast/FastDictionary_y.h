// Fast dictionaries: sorted sets without duplicates, searched by halving.
//
// CyFastIntegerDictionary, CyFastNativeUIntDictionary and
// CyFastStringDictionary keep their values in a typed fast list in ascending
// order (numeric; ordinal and case-sensitive for strings).
// CyFastObjectDictionary<T> keeps references in a CyFastObjectList<T> in
// ascending order of the elements' own CompareToObject, of which only the
// sign of the whole 64-bit result counts.
//
// Every insertion and removal searches first; Find reports the index of the
// value found or the insertion point, which the next Insert of that value
// uses, so a caller can keep a second list in step.
#pragma once

#include "Collections/Fast/FastList_y.h"

// ---------------------------------------------------------------------------
// Typed dictionaries

// The operations the typed dictionaries share; V is the element, D the
// dictionary's own interface.
template <class V, class D>
struct IyFastValueDictionary : virtual IyObject {
  using TyArg = typename TyFastValueArg<V>::Type;

  virtual Ref<D> Clone() = 0;
  // Inserts Value at its place unless an equal value is present; Where is
  // the index of the value in the dictionary either way.
  virtual void Insert(TyArg Value, Integer& Where) = 0;
  virtual void Insert(TyArg Value) = 0;
  // The union: inserts every value of ValueDictionary that is absent.
  virtual void Insert(const Ref<D>& ValueDictionary) = 0;
  // Removes an equal value; an absent one is ignored.
  virtual void Remove(TyArg Value) = 0;
  virtual void Clear() = 0;
  // True and Where the index of the equal value; false and Where the
  // insertion point (0 to the count).
  virtual bool Find(TyArg Value, Integer& Where) = 0;
  virtual bool Find(TyArg Value) = 0;
  virtual Integer getCount() = 0;
  virtual V getValues(Integer Index) = 0;
  virtual String getText(StringView Separator) = 0;
};

struct IyFastIntegerDictionary : virtual IyFastValueDictionary<Integer, IyFastIntegerDictionary> {
  static constexpr TGUID IID = MakeGUID("{82BDF556-9393-4814-9445-0A0CAEF8FC8C}");
};
Y_REGISTER_INTERFACE(IyFastIntegerDictionary);

struct IyFastNativeUIntDictionary : virtual IyFastValueDictionary<NativeUInt, IyFastNativeUIntDictionary> {
  static constexpr TGUID IID = MakeGUID("{31D8CCE1-CCC3-427C-8CB9-79651F94EEFA}");
};
Y_REGISTER_INTERFACE(IyFastNativeUIntDictionary);

struct IyFastStringDictionary : virtual IyFastValueDictionary<String, IyFastStringDictionary> {
  static constexpr TGUID IID = MakeGUID("{EE2B0F94-D198-48C5-AC4F-6F0BA35132C2}");
  using IyFastValueDictionary<String, IyFastStringDictionary>::Insert;
  using IyFastValueDictionary<String, IyFastStringDictionary>::Remove;
  // The run forms: the string of the Count code units at P.
  virtual void Insert(const Char* P, Integer Count, Integer& Where) = 0;
  virtual void Insert(const Char* P, Integer Count) = 0;
  virtual void Remove(const Char* P, Integer Count) = 0;
};
Y_REGISTER_INTERFACE(IyFastStringDictionary);

// The one implementation of the typed dictionaries over the list interface
// L; LC is the list class, whose values the search reads in place when the
// dictionary's list is one; C is the concrete class that Clone makes. Its
// members are compiled once, in FastDictionary_y.cpp.
template <class V, class D, class L, class LC, class C>
class CyFastValueDictionary : public CyObject, public virtual D {
 public:
  using TyArg = typename TyFastValueArg<V>::Type;

  // An empty dictionary over a new empty list.
  CyFastValueDictionary();
  // Adopts List as its storage, shared, neither sorted nor checked: the list
  // must already be ascending without duplicates.
  explicit CyFastValueDictionary(const Ref<L>& List);
  // Inserts the values in array order: the result is sorted and without
  // duplicates whatever the array holds.
  explicit CyFastValueDictionary(const std::vector<V>& Values);

  // The interface's other forms of these names (the run forms of the string
  // dictionary) stay visible beside the ones defined here.
  using D::Insert;
  using D::Remove;

  Ref<D> Clone() override;
  void Insert(TyArg Value, Integer& Where) override;
  void Insert(TyArg Value) override;
  void Insert(const Ref<D>& ValueDictionary) override;
  void Remove(TyArg Value) override;
  void Clear() override;
  bool Find(TyArg Value, Integer& Where) override;
  bool Find(TyArg Value) override;
  Integer getCount() override;
  V getValues(Integer Index) override;
  String getText(StringView Separator) override;
  // getText with ", ".
  String getToStr() override;

  // The list that holds the values.
  const Ref<L>& getList() const noexcept { return _FastValueList; }

 protected:
  ~CyFastValueDictionary() override;

  Ref<L> _FastValueList;
  LC* _Direct = nullptr;
};

class CyFastIntegerDictionary final : public CyFastValueDictionary<Integer, IyFastIntegerDictionary, IyFastIntegerList,
                                                                   CyFastIntegerList, CyFastIntegerDictionary> {
 public:
  using CyFastValueDictionary::CyFastValueDictionary;
};

class CyFastNativeUIntDictionary final
    : public CyFastValueDictionary<NativeUInt, IyFastNativeUIntDictionary, IyFastNativeUIntList, CyFastNativeUIntList,
                                   CyFastNativeUIntDictionary> {
 public:
  using CyFastValueDictionary::CyFastValueDictionary;
};

class CyFastStringDictionary final : public CyFastValueDictionary<String, IyFastStringDictionary, IyFastStringList,
                                                                  CyFastStringList, CyFastStringDictionary> {
 public:
  using CyFastValueDictionary::CyFastValueDictionary;
  using CyFastValueDictionary::Insert;
  using CyFastValueDictionary::Remove;
  void Insert(const Char* P, Integer Count, Integer& Where) override;
  void Insert(const Char* P, Integer Count) override;
  void Remove(const Char* P, Integer Count) override;
};

// ---------------------------------------------------------------------------
// Generic object dictionary

// A sorted set of references to objects behind T. Every instance carries the
// same identifier, so it is queried by type only.
template <class T>
struct IyFastObjectDictionary : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{430FE359-38D8-47B4-ADC4-C475D6655341}");

  virtual Ref<IyFastObjectDictionary<T>> Clone() = 0;
  // Stores Item at its place unless a member compares equal (that member
  // stays); Where is the member's index either way.
  virtual void Insert(const Ref<T>& Item, Integer& Where) = 0;
  virtual void Insert(const Ref<T>& Item) = 0;
  // The union: inserts every member of ItemDictionary that has no equal.
  virtual void Insert(const Ref<IyFastObjectDictionary<T>>& ItemDictionary) = 0;
  // Removes the member that compares equal to Item, which need not be Item.
  virtual void Remove(const Ref<T>& Item) = 0;
  virtual void Clear() = 0;
  virtual bool Find(const Ref<T>& Item, Integer& Where) = 0;
  virtual bool Find(const Ref<T>& Item) = 0;
  virtual Integer getCount() = 0;
  virtual Ref<T> getItems(Integer Index) = 0;
  virtual String getText(StringView Separator) = 0;
};

template <class T>
class CyFastObjectDictionary : public CyObject, public virtual IyFastObjectDictionary<T> {
 public:
  CyFastObjectDictionary() : _FastObjectList(New<CyFastObjectList<T>>()) {}
  // Adopts the list as its storage, shared, neither sorted nor checked.
  explicit CyFastObjectDictionary(const Ref<IyFastObjectList<T>>& FastObjectList) : _FastObjectList(FastObjectList) {}
  // Inserts the elements in array order; of equal ones the first stays.
  explicit CyFastObjectDictionary(const std::vector<Ref<T>>& Items) : CyFastObjectDictionary() {
    for (const Ref<T>& Item : Items) Insert(Item);
  }

  Ref<IyFastObjectDictionary<T>> Clone() override { return New<CyFastObjectDictionary<T>>(_FastObjectList->Clone()); }
  void Insert(const Ref<T>& Item, Integer& Where) override {
    if (!Find(Item, Where)) _FastObjectList->InsertBefore(Where, Item);
  }
  void Insert(const Ref<T>& Item) override {
    Integer Where = 0;
    Insert(Item, Where);
  }
  void Insert(const Ref<IyFastObjectDictionary<T>>& ItemDictionary) override {
    Integer Count = ItemDictionary->getCount();
    for (Integer K = 0; K < Count; ++K) Insert(ItemDictionary->getItems(K));
  }
  void Remove(const Ref<T>& Item) override {
    Integer Where = 0;
    if (Find(Item, Where)) _FastObjectList->Remove(Where);
  }
  void Clear() override { _FastObjectList->Clear(0); }
  bool Find(const Ref<T>& Item, Integer& Where) override {
    return FastObjectBisect(Ref<IyObject>(Item), _FastObjectList->getCount(), &Fetch, _FastObjectList.get(), Where);
  }
  bool Find(const Ref<T>& Item) override {
    Integer Where = 0;
    return Find(Item, Where);
  }
  Integer getCount() override { return _FastObjectList->getCount(); }
  Ref<T> getItems(Integer Index) override { return _FastObjectList->getItems(Index); }
  String getText(StringView Separator) override { return _FastObjectList->getText(Separator); }
  String getToStr() override { return _FastObjectList->getText(u", "); }

  const Ref<IyFastObjectList<T>>& getList() const noexcept { return _FastObjectList; }

 protected:
  ~CyFastObjectDictionary() override = default;

 private:
  static Ref<IyObject> Fetch(void* List, Integer Index) {
    return Ref<IyObject>(static_cast<IyFastObjectList<T>*>(List)->getItems(Index));
  }

  Ref<IyFastObjectList<T>> _FastObjectList;
};
