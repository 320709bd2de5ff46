// TxObjectAssoc18<T>: names mapped to interface references, kept in two
// 1-based lists of equal length: the name entries in ascending order of
// CompareTextEmptyLast (case ignored, the empty name last), and the values at
// the same positions. A name is found by bisection. Entries are only ever
// added; storing nil under a name keeps the name. Names that differ only in
// case are one name, kept as first stored.
//
// The association releases its names before its values when it goes.
#pragma once

#include "Collections/ObjectAssoc18_xI.h"
#include "Collections/ObjectList18_xT.h"
#include "System/StringCompare_y.h"

class TxObjectAssoc18Name : public TxObject, public virtual IxObjectAssoc18Name {
 public:
  explicit TxObjectAssoc18Name(StringView Name) : _Name(Name) {}

  String getName() override { return _Name; }
  const String& Name() const { return _Name; }

 protected:
  ~TxObjectAssoc18Name() override = default;

 private:
  const String _Name;
};

// The order of an association's names: CompareTextEmptyLast (the empty name
// after every other, otherwise the user's locale with case ignored, each
// name up to its first U+0000), with the locale fixed when the order is
// made. A later change of the process's display locale cannot reorder names
// that are already sorted, so a bisection always finds every stored name.
class TyNameOrder {
 public:
  TyNameOrder();
  TyNameOrder(const TyNameOrder&) = delete;
  TyNameOrder& operator=(const TyNameOrder&) = delete;

  // -1, 0 or 1.
  Int64 Compare(StringView Name1, StringView Name2) const;

 private:
  TyDisplayCollator _Collator;
};

// The untyped part of the association: the names and their search.
class TxObjectAssoc18Names {
 protected:
  TxObjectAssoc18Names();
  ~TxObjectAssoc18Names() = default;

  bool FindName(StringView Name, Integer& Where);
  String NameAt(Integer Index);
  // Inserts a new name entry at Where and then runs InsertValue; when that
  // fails, the name goes again, so the two lists never fall out of step.
  template <class F>
  void InsertName(Integer Where, StringView Name, F&& InsertValue) {
    _Names->InsertBefore(Where, New<TxObjectAssoc18Name>(Name));
    try {
      InsertValue();
    } catch (...) {
      _Names->Remove(Where);
      throw;
    }
  }

  Ref<IxObjectList18<IxObjectAssoc18Name>> _Names;
  TyNameOrder _Order;
};

template <class T>
class TxObjectAssoc18 : public TxObject, public virtual IxObjectAssoc18<T>, private TxObjectAssoc18Names {
 public:
  TxObjectAssoc18() : _Values(New<TxObjectList18<T>>()) {}

  bool Find(StringView Name, Integer& Where) override { return FindName(Name, Where); }
  Integer getCount() override { return _Names->getCount(); }
  String getNames(Integer Index) override { return NameAt(Index); }
  Ref<T> getValues(Integer Index) override { return _Values->getItems(Index); }
  void setValues(Integer Index, Ref<T> Value) override { _Values->setItems(Index, std::move(Value)); }

  Ref<T> getObjects(StringView Name) override {
    Integer Where = 0;
    return FindName(Name, Where) ? _Values->getItems(Where) : nullptr;
  }

  void setObjects(StringView Name, Ref<T> Value) override {
    Integer Where = 0;
    if (FindName(Name, Where)) _Values->setItems(Where, std::move(Value));
    else InsertName(Where, Name, [&] { _Values->InsertBefore(Where, std::move(Value)); });
  }

 protected:
  // The names go first, then the values.
  ~TxObjectAssoc18() override {
    _Names.Reset();
    _Values.Reset();
  }

 private:
  Ref<IxObjectList18<T>> _Values;
};
