// The observable number lists: tables of numbers in rows and columns with a
// change event, the numeric twins of the string list. One template serves
// the integer list (IntegerList_y) and the native integer list
// (NativeUIntList_y); a traits class gives each family its value type, its
// boxes, its interfaces and its text conversions.
//
//   IyNumberList<Traits>        the operations of IyIntegerList and
//                               IyNativeUIntList
//   CyCustomNumberList<Traits>  the derived inserts and removals, the text
//                               forms and the event
//   CyNumberList<Traits>        one boxed number per cell in a multi-column
//                               object list, whose own event stays unset
//
// Rows and columns count from 0; the text forms read column 0. setText
// converts every piece before it changes anything, so a text with a piece
// that is not a number raises the conversion error and leaves the list as it
// was. Its checks (unit Traits::Unit): line 300 the separator is not empty,
// line 301 a text with pieces goes to a list of one column.
#pragma once

#include <vector>

#include "Collections/ChangeEvent_y.h"
#include "Collections/ObjectList18_y.h"
#include "Collections/OpenArray_y.h"
#include "System/Boxed_y.h"
#include "System/String_y.h"
#include "System/Values_y.h"

template <class Traits>
struct IyNumberList : virtual Traits::Container {
  using V = typename Traits::Value;

  virtual Ref<typename Traits::List> Clone() = 0;
  // Inserts a row at Index (0 .. Count0): value c goes to column c; values
  // beyond Count1 are ignored. Answers the row's index.
  virtual Integer InsertBefore(Integer Index, TyOpenArray<V> Value) = 0;
  virtual Integer InsertAfter(Integer Index, TyOpenArray<V> Value) = 0;
  virtual Integer InsertAtBegin(TyOpenArray<V> Value) = 0;
  virtual Integer InsertAtEnd(TyOpenArray<V> Value) = 0;
  virtual void Remove(Integer Index) = 0;
  virtual void RemoveAtBegin() = 0;
  virtual void RemoveAtEnd() = 0;
  // Keeps the first Count rows (all when there are fewer).
  virtual void Clear(Integer Count) = 0;
  // Grows to Count rows made from Value, or shrinks to Count rows.
  virtual void Resize(Integer Count, TyOpenArray<V> Value) = 0;
  // The first row whose column-0 value equals Value; Where is written only
  // when one is found.
  virtual bool Find(V Value, Integer& Where) = 0;
  virtual bool Find(V Value) = 0;
  virtual void DoChange() = 0;
  virtual Integer getCount0() = 0;
  virtual Integer getCount1() = 0;
  virtual V getValueByIndex(Integer Index0, Integer Index1) = 0;
  virtual void setValueByIndex(Integer Index0, Integer Index1, V Value) = 0;
  virtual V getValueByName(Integer Index0, StringView Name1) = 0;
  virtual void setValueByName(Integer Index0, StringView Name1, V Value) = 0;
  // Decimal texts of the column-0 values, each followed by Separator.
  virtual String getText(StringView Separator) = 0;
  // Replaces the rows by the numbers of the pieces of Text that end with
  // Separator; what follows the last separator is dropped.
  virtual void setText(StringView Separator, StringView Text) = 0;
  virtual TyChangeEvent getOnChange() = 0;
  virtual void setOnChange(TyChangeEvent OnChange) = 0;
};

template <class Traits>
class CyCustomNumberList : public Traits::ContainerClass, public virtual Traits::List {
 public:
  using V = typename Traits::Value;

  Integer InsertAfter(Integer Index, TyOpenArray<V> Value) override { return this->InsertBefore(Index + 1, Value); }
  Integer InsertAtBegin(TyOpenArray<V> Value) override { return this->InsertBefore(0, Value); }
  Integer InsertAtEnd(TyOpenArray<V> Value) override { return this->InsertAfter(this->getCount0() - 1, Value); }
  void RemoveAtBegin() override { this->Remove(0); }
  void RemoveAtEnd() override { this->Remove(this->getCount0() - 1); }
  using Traits::List::Find;
  bool Find(V Value) override {
    Integer Where = 0;
    return this->Find(Value, Where);
  }
  void DoChange() override { _OnChange(); }
  String getText(StringView Separator) override { return yString::Combine(Column0(), Separator); }
  void setText(StringView Separator, StringView Text) override {
    constexpr Integer AssertSeparator = 300;
    yAssert(!Separator.empty(), Traits::Unit, AssertSeparator);
    std::vector<V> Values;
    for (const String& Piece : yString::Split(Text, Separator)) Values.push_back(Traits::FromStr(Piece));
    constexpr Integer AssertOneColumn = 301;
    yAssert(Values.empty() || this->getCount1() <= 1, Traits::Unit, AssertOneColumn);
    this->Clear(0);
    for (V Value : Values) this->InsertAtEnd({Value});
  }
  // Decimal texts of the column-0 values, each followed by ",", every
  // trailing "," removed.
  String getToStr() override { return CyObjectList18Support::JoinColumn(Column0()); }
  TyChangeEvent getOnChange() override { return _OnChange; }
  void setOnChange(TyChangeEvent OnChange) override { _OnChange = OnChange; }

  // Properties.
  Integer Count0() { return this->getCount0(); }
  Integer Count1() { return this->getCount1(); }

 protected:
  ~CyCustomNumberList() override = default;

 private:
  TyArrayOfString Column0() {
    const Integer Count0 = this->getCount0();
    TyArrayOfString Texts;
    Texts.reserve(Count0);
    for (Integer R = 0; R < Count0; ++R) Texts.push_back(Traits::ToStr(this->getValueByIndex(R, 0)));
    return Texts;
  }

  TyChangeEvent _OnChange;
};

template <class Traits>
class CyNumberList : public CyCustomNumberList<Traits> {
 public:
  using V = typename Traits::Value;
  using Box = typename Traits::Box;
  using Table = IyObjectList18<Box>;

  // A new table of Count1 columns (at least 1).
  explicit CyNumberList(Integer Count1) : _ObjectList(New<CyObjectList18<Box>>(Count1)) {}
  // A list over ObjectList, shared with the caller.
  explicit CyNumberList(Ref<Table> ObjectList) : _ObjectList(std::move(ObjectList)) {
    if (!_ObjectList) throw CyNilObjectException();
  }

  Ref<typename Traits::List> Clone() override { return New<CyNumberList<Traits>>(_ObjectList->Clone()); }

  Integer InsertBefore(Integer Index, TyOpenArray<V> Value) override {
    _ObjectList->InsertBefore(Index, Boxes(Value));
    this->DoChange();
    return Index;
  }
  void Remove(Integer Index) override {
    _ObjectList->Remove(Index);
    this->DoChange();
  }
  void Clear(Integer Count) override {
    _ObjectList->Clear(Count);
    this->DoChange();
  }
  void Resize(Integer Count, TyOpenArray<V> Value) override {
    while (_ObjectList->getCount0() < Count) _ObjectList->InsertAtEnd(Boxes(Value));
    if (Count < _ObjectList->getCount0()) Clear(Count);
    this->DoChange();
  }
  using CyCustomNumberList<Traits>::Find;
  bool Find(V Value, Integer& Where) override {
    const Integer Count0 = _ObjectList->getCount0();
    for (Integer R = 0; R < Count0; ++R)
      if (Traits::IsSameAs(ValueOf(_ObjectList->getItemByIndex(R, 0)), Value)) {
        Where = R;
        return true;
      }
    return false;
  }
  Integer getCount0() override { return _ObjectList->getCount0(); }
  Integer getCount1() override { return _ObjectList->getCount1(); }
  V getValueByIndex(Integer Index0, Integer Index1) override {
    return ValueOf(_ObjectList->getItemByIndex(Index0, Index1));
  }
  void setValueByIndex(Integer Index0, Integer Index1, V Value) override {
    _ObjectList->setItemByIndex(Index0, Index1, New<typename Traits::BoxClass>(Value));
    this->DoChange();
  }
  V getValueByName(Integer, StringView) override { throw CyNilObjectException(); }
  void setValueByName(Integer, StringView, V) override { throw CyNilObjectException(); }

 protected:
  ~CyNumberList() override = default;

 private:
  // One boxed number per column from Value.
  std::vector<Ref<Box>> Boxes(TyOpenArray<V> Value) {
    const Integer Count = yInteger::Min(Value.Count(), _ObjectList->getCount1());
    std::vector<Ref<Box>> Row;
    Row.reserve(Count);
    for (Integer C = 0; C < Count; ++C) Row.push_back(New<typename Traits::BoxClass>(Value[C]));
    return Row;
  }
  // The number of a cell; a table shared with a caller may hold nil.
  static V ValueOf(const Ref<Box>& Cell) {
    if (!Cell) throw CyNilObjectException();
    return Cell->getValue();
  }

  Ref<Table> _ObjectList;
};
