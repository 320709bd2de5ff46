// IyObjectDictionary18<T>: a table of rows kept in ascending order of their
// first column, the key, by the keys' own CompareToObject, with no two equal
// keys. It is a keyed layer over a multi-column object list, which holds the
// rows: insertion or update by key, removal by key, renaming of a key and
// search by bisection.
//
// The table has no change event of its own: every list operation it makes
// fires the list's event once. It checks (unit
// Source\Collections\ObjectDictionary_y) that a list handed over stands in
// key order without equal keys (line 110) and that a row given to Insert
// holds one value per column (line 120), and raises CyNilObjectException for
// a nil key that it would have to compare.
#pragma once

#include "Collections/Fast/FastObjectSlots_y.h"
#include "Collections/ObjectList18_y.h"

template <class T>
struct IyObjectDictionary18 : virtual IyObjectContainer18<T> {
  static constexpr TGUID IID = MakeGUID("{FA6A5D44-F043-4962-9787-E2A273074084}");

  // Item holds the key, then the values of columns 1 .. Count1 - 1. A row
  // with an equal key gets the values (its key object stays); otherwise a
  // new row goes to the key's place.
  virtual void Insert(TyOpenArray<Ref<T>> Item) = 0;
  // Removes the row whose key equals Item; nothing when there is none.
  virtual void Remove(const Ref<T>& Item) = 0;
  // Gives the row of OldItem the key NewItem and moves it to its place; a
  // row that already has NewItem's key takes the values of the moved row.
  virtual void Rename(const Ref<T>& OldItem, const Ref<T>& NewItem) = 0;
  virtual void Clear() = 0;
  // True and the row of the key equal to Item; otherwise false and the row
  // at which Item would be inserted. Where is always written.
  virtual bool Find(const Ref<T>& Item, Integer& Where) = 0;
  virtual bool Find(const Ref<T>& Item) = 0;
  virtual Integer getCount0() = 0;
  virtual Integer getCount1() = 0;
  virtual Ref<T> getItems(Integer Index0, Integer Index1) = 0;
  // The list's text form, which the object list does not support.
  virtual String getText(StringView Separator) = 0;
  virtual void setText(StringView Separator, StringView Text) = 0;
};

template <class T>
class CyCustomObjectDictionary18 : public CyObjectContainer18<T>, public virtual IyObjectDictionary18<T> {
 public:
  // Properties.
  Integer Count0() { return this->getCount0(); }
  Integer Count1() { return this->getCount1(); }
  Ref<T> Items(Integer Index0, Integer Index1) { return this->getItems(Index0, Index1); }

 protected:
  ~CyCustomObjectDictionary18() override = default;
};

template <class T>
class CyObjectDictionary18 : public CyCustomObjectDictionary18<T> {
 public:
  static constexpr StringView Unit = u"Source\\Collections\\ObjectDictionary_y";

  // A table over ObjectList itself, shared with the caller; its rows must
  // already be in key order. The list's handler stays as it is. The owner of
  // the list keeps it in order while the table is in use.
  explicit CyObjectDictionary18(Ref<IyObjectList18<T>> ObjectList) : _ObjectList(std::move(ObjectList)) {
    if (!_ObjectList) throw CyNilObjectException();
    for (Integer R = 1, Count0 = getCount0(); R < Count0; ++R) {
      Ref<T> Key = getItems(R - 1, 0);
      if (!Key) throw CyNilObjectException();
      constexpr Integer AssertKeyInOrder = 110;
      yAssert(Key->CompareToObject(getItems(R, 0)) < 0, Unit, AssertKeyInOrder);
    }
  }
  // A table over a new list of Count1 columns, private to the table.
  explicit CyObjectDictionary18(Integer Count1) : _ObjectList(New<CyObjectList18<T>>(Count1)) {}

  void Insert(TyOpenArray<Ref<T>> Item) override {
    constexpr Integer AssertColumnCount = 120;
    yAssert(Item.Count() == getCount1(), Unit, AssertColumnCount);
    Integer Where = 0;
    const bool Found = Find(Item[0], Where);
    Put(Item, Where, Found);
  }

  void Remove(const Ref<T>& Item) override {
    Integer Where = 0;
    if (Find(Item, Where)) _ObjectList->Remove(Where);
  }

  void Rename(const Ref<T>& OldItem, const Ref<T>& NewItem) override {
    Integer Where = 0;
    if (!Find(OldItem, Where)) return;
    const Integer Count1 = getCount1();
    std::vector<Ref<T>> Row(Count1);
    for (Integer C = 0; C < Count1; ++C) Row[C] = getItems(Where, C);
    const Ref<T> OldKey = Row[0];
    Row[0] = NewItem;
    Remove(OldItem);
    Integer NewWhere = 0;
    bool Found = false;
    try {
      Found = Find(NewItem, NewWhere);
    } catch (...) {
      // The new key cannot be placed (its comparison failed): the row goes
      // back where it was, so that nothing is lost.
      Row[0] = OldKey;
      _ObjectList->InsertBefore(Where, Row);
      throw;
    }
    Put(Row, NewWhere, Found);
  }

  void Clear() override { _ObjectList->Clear(0); }

  bool Find(const Ref<T>& Item, Integer& Where) override {
    return FastBisect(
        getCount0(),
        [&](Integer Index) -> Int64 {
          if (!Item) throw CyNilObjectException();
          return Item->CompareToObject(getItems(Index, 0));
        },
        Where);
  }
  bool Find(const Ref<T>& Item) override {
    Integer Where = 0;
    return Find(Item, Where);
  }

  Integer getCount0() override { return _ObjectList->getCount0(); }
  Integer getCount1() override { return _ObjectList->getCount1(); }
  Ref<T> getItems(Integer Index0, Integer Index1) override { return _ObjectList->getItemByIndex(Index0, Index1); }
  String getText(StringView Separator) override { return _ObjectList->getText(Separator); }
  void setText(StringView Separator, StringView Text) override { _ObjectList->setText(Separator, Text); }

 protected:
  ~CyObjectDictionary18() override = default;

 private:
  // Updates the values of the row at Where, whose key equals Item's, or
  // inserts Item as a new row at Where.
  void Put(TyOpenArray<Ref<T>> Item, Integer Where, bool Found) {
    if (Found) {
      for (Integer C = 1; C < Item.Count(); ++C) _ObjectList->setItemByIndex(Where, C, Item[C]);
    } else {
      _ObjectList->InsertBefore(Where, Item);
    }
  }

  Ref<IyObjectList18<T>> _ObjectList;
};
