// IyObjectList18<T>: a table of interface references with a fixed number of
// columns (Count1) and a varying number of rows (Count0), and a change event.
//
// CyObjectList18<T> keeps one fast object list per column; a row is the set
// of items at the same index in every column. Rows are inserted and removed
// in all columns at once, and every change ends with one call of OnChange,
// after every column has changed. Rows and columns count from 0.
//
// The table checks the positions and value counts it is given, so that a
// wrong index raises an assertion failure instead of reaching outside a
// column (unit Source\Collections\ObjectList18_y):
//   line 60  Count1 >= 1 when the table is made
//   line 70  InsertBefore: Index >= 0        line 71  Index <= Count0
//   line 72  a row holds at least Count1 values
//   line 80  Remove: Index >= 0              line 81  Index < Count0
//   line 90  a cell's row >= 0               line 91  row < Count0
//   line 92  a cell's column >= 0            line 93  column < Count1
#pragma once

#include <vector>

#include "Collections/ChangeEvent_y.h"
#include "Collections/Fast/FastList_y.h"
#include "Collections/ObjectContainer18_y.h"
#include "Collections/OpenArray_y.h"
#include "System/Exceptions_y.h"

using TyObjectList18ChangeEvent = TyChangeEvent;

template <class T>
struct IyObjectList18 : virtual IyObjectContainer18<T> {
  static constexpr TGUID IID = MakeGUID("{D62BCFE8-7DBD-4BBF-9D65-66E6EE6D412B}");

  // A new table with the same columns and the same item references, without
  // a handler.
  virtual Ref<IyObjectList18<T>> Clone() = 0;
  // Inserts a row at Index (0 .. Count0): value c goes to column c; values
  // beyond Count1 are ignored. Answers the row's index.
  virtual Integer InsertBefore(Integer Index, TyOpenArray<Ref<T>> Item) = 0;
  virtual Integer InsertAfter(Integer Index, TyOpenArray<Ref<T>> Item) = 0;
  virtual Integer InsertAtBegin(TyOpenArray<Ref<T>> Item) = 0;
  virtual Integer InsertAtEnd(TyOpenArray<Ref<T>> Item) = 0;
  // Removes row Index from every column and releases its values.
  virtual void Remove(Integer Index) = 0;
  virtual void RemoveAtBegin() = 0;
  virtual void RemoveAtEnd() = 0;
  // Keeps the first Count rows (all when there are fewer).
  virtual void Clear(Integer Count) = 0;
  // The first row whose column-0 value Item's IsSameAsObject accepts;
  // Where is written only when one is found.
  virtual bool Find(const Ref<T>& Item, Integer& Where) = 0;
  virtual bool Find(const Ref<T>& Item) = 0;
  // Runs the handler when one is set.
  virtual void DoChange() = 0;
  virtual Integer getCount0() = 0;
  virtual Integer getCount1() = 0;
  virtual Ref<T> getItemByIndex(Integer Index0, Integer Index1) = 0;
  virtual void setItemByIndex(Integer Index0, Integer Index1, Ref<T> Item) = 0;
  // Columns by name and the text form are not supported by this table: they
  // raise CyNilObjectException.
  virtual Ref<T> getItemByName(Integer Index0, StringView Name1) = 0;
  virtual void setItemByName(Integer Index0, StringView Name1, Ref<T> Item) = 0;
  virtual String getText(StringView Separator) = 0;
  virtual void setText(StringView Separator, StringView Text) = 0;
  virtual TyObjectList18ChangeEvent getOnChange() = 0;
  virtual void setOnChange(TyObjectList18ChangeEvent OnChange) = 0;
};

// The untyped helpers of the table.
struct CyObjectList18Support {
  static constexpr StringView Unit = u"Source\\Collections\\ObjectList18_y";

  static void CheckColumns(Integer Count1) {
    constexpr Integer AssertColumns = 60;
    yAssert(Count1 >= 1, Unit, AssertColumns);
  }
  static void CheckInsert(Integer Index, Integer Count0, Integer Given, Integer Count1) {
    constexpr Integer AssertInsertFrom0 = 70;
    constexpr Integer AssertInsertUpToCount = 71;
    constexpr Integer AssertInsertColumns = 72;
    yAssert(Index >= 0, Unit, AssertInsertFrom0);
    yAssert(Index <= Count0, Unit, AssertInsertUpToCount);
    yAssert(Given >= Count1, Unit, AssertInsertColumns);
  }
  static void CheckRemove(Integer Index, Integer Count0) {
    constexpr Integer AssertRemoveFrom0 = 80;
    constexpr Integer AssertRemoveBelowCount = 81;
    yAssert(Index >= 0, Unit, AssertRemoveFrom0);
    yAssert(Index < Count0, Unit, AssertRemoveBelowCount);
  }
  static void CheckCell(Integer Index0, Integer Count0, Integer Index1, Integer Count1) {
    constexpr Integer AssertRowFrom0 = 90;
    constexpr Integer AssertRowBelowCount = 91;
    constexpr Integer AssertColumnFrom0 = 92;
    constexpr Integer AssertColumnBelowCount = 93;
    yAssert(Index0 >= 0, Unit, AssertRowFrom0);
    yAssert(Index0 < Count0, Unit, AssertRowBelowCount);
    yAssert(Index1 >= 0, Unit, AssertColumnFrom0);
    yAssert(Index1 < Count1, Unit, AssertColumnBelowCount);
  }
  // The texts of the column-0 values, each followed by ",", with every
  // trailing "," then removed.
  static String JoinColumn(const std::vector<String>& Texts);
  [[noreturn]] static void Unsupported();
};

template <class T>
class CyCustomObjectList18 : public CyObjectContainer18<T>, public virtual IyObjectList18<T> {
 public:
  Integer InsertAfter(Integer Index, TyOpenArray<Ref<T>> Item) override { return this->InsertBefore(Index + 1, Item); }
  Integer InsertAtBegin(TyOpenArray<Ref<T>> Item) override { return this->InsertBefore(0, Item); }
  Integer InsertAtEnd(TyOpenArray<Ref<T>> Item) override { return this->InsertAfter(this->getCount0() - 1, Item); }
  void RemoveAtBegin() override { this->Remove(0); }
  void RemoveAtEnd() override { this->Remove(this->getCount0() - 1); }
  using IyObjectList18<T>::Find;
  bool Find(const Ref<T>& Item) override {
    Integer Where = 0;
    return this->Find(Item, Where);
  }
  void DoChange() override { _OnChange(); }
  String getText(StringView) override { CyObjectList18Support::Unsupported(); }
  void setText(StringView, StringView) override { CyObjectList18Support::Unsupported(); }
  String getToStr() override {
    const Integer Count0 = this->getCount0();
    std::vector<String> Texts;
    Texts.reserve(Count0);
    for (Integer R = 0; R < Count0; ++R) {
      Ref<T> Item = this->getItemByIndex(R, 0);
      if (!Item) throw CyNilObjectException();
      Texts.push_back(Item->getToStr());
    }
    return CyObjectList18Support::JoinColumn(Texts);
  }
  TyObjectList18ChangeEvent getOnChange() override { return _OnChange; }
  void setOnChange(TyObjectList18ChangeEvent OnChange) override { _OnChange = OnChange; }

  // Properties.
  Integer Count0() { return this->getCount0(); }
  Integer Count1() { return this->getCount1(); }

 protected:
  ~CyCustomObjectList18() override = default;

 private:
  TyObjectList18ChangeEvent _OnChange;
};

template <class T>
class CyObjectList18 : public CyCustomObjectList18<T> {
  using Support = CyObjectList18Support;

 public:
  explicit CyObjectList18(Integer Count1) {
    Support::CheckColumns(Count1);
    _ObjectList18.reserve(Count1);
    for (Integer C = 0; C < Count1; ++C) _ObjectList18.push_back(New<CyFastObjectList<T>>());
  }

  Ref<IyObjectList18<T>> Clone() override {
    const Integer Count1 = getCount1();
    Ref<IyObjectList18<T>> Result = New<CyObjectList18<T>>(Count1);
    std::vector<Ref<T>> Row(Count1);
    for (Integer R = 0, Count0 = getCount0(); R < Count0; ++R) {
      for (Integer C = 0; C < Count1; ++C) Row[C] = getItemByIndex(R, C);
      Result->InsertAtEnd(Row);
    }
    return Result;
  }

  Integer InsertBefore(Integer Index, TyOpenArray<Ref<T>> Item) override {
    const Integer Count1 = getCount1();
    Support::CheckInsert(Index, getCount0(), Item.Count(), Count1);
    Integer C = 0;
    try {
      for (; C < Count1; ++C) _ObjectList18[C]->InsertBefore(Index, Item[C]);
    } catch (...) {
      // A column that could not grow: the columns already changed give their
      // new row back, so that every column keeps Count0 items.
      while (C > 0) _ObjectList18[--C]->Remove(Index);
      throw;
    }
    this->DoChange();
    return Index;
  }

  void Remove(Integer Index) override {
    Support::CheckRemove(Index, getCount0());
    for (auto& Column : _ObjectList18) Column->Remove(Index);
    this->DoChange();
  }

  void Clear(Integer Count) override {
    for (auto& Column : _ObjectList18) Column->Clear(Count < 0 ? 0 : Count);
    this->DoChange();
  }

  using CyCustomObjectList18<T>::Find;
  bool Find(const Ref<T>& Item, Integer& Where) override {
    if (!Item) throw CyNilObjectException();
    const Integer Count0 = getCount0();
    for (Integer R = 0; R < Count0; ++R)
      if (Item->IsSameAsObject(getItemByIndex(R, 0))) {
        Where = R;
        return true;
      }
    return false;
  }

  Integer getCount0() override { return _ObjectList18[0]->getCount(); }
  Integer getCount1() override { return static_cast<Integer>(_ObjectList18.size()); }

  Ref<T> getItemByIndex(Integer Index0, Integer Index1) override {
    Support::CheckCell(Index0, getCount0(), Index1, getCount1());
    return _ObjectList18[Index1]->getItems(Index0);
  }
  void setItemByIndex(Integer Index0, Integer Index1, Ref<T> Item) override {
    Support::CheckCell(Index0, getCount0(), Index1, getCount1());
    _ObjectList18[Index1]->setItems(Index0, Item);
    this->DoChange();
  }

  Ref<T> getItemByName(Integer, StringView) override { Support::Unsupported(); }
  void setItemByName(Integer, StringView, Ref<T>) override { Support::Unsupported(); }

 protected:
  ~CyObjectList18() override = default;

 private:
  std::vector<Ref<IyFastObjectList<T>>> _ObjectList18;
};
