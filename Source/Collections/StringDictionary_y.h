// IyStringDictionary: a table of strings kept sorted by one key column, the
// ID column, in strictly ascending case-sensitive ordinal order (UTF-16 code
// units by value, so "B" sorts before "a"); no key occurs twice. Rows are
// found by bisection; inserting a row whose key is present updates that row.
//
// The rows live in a string list, made by the dictionary or handed over by
// the caller and shared with it. Changes made through the dictionary fire
// that list's change event once per list operation.
//
// Checks (unit Source\Collections\StringDictionary_y): line 40 the key
// column lies among the columns; line 41 a list handed over is in key order
// without equal keys; line 120 a row given to Insert holds one value per
// column. A text given to setText whose keys are out of order is put in
// order (equal keys merge), so the rows are always sorted.
#pragma once

#include "Collections/StringList_y.h"

struct IyStringDictionary : virtual IyStringContainer {
  static constexpr TGUID IID = MakeGUID("{B1E6D9A2-3F45-4C87-A0B2-5D6E7F809A1B}");

  // Adds the row at its sorted place, or writes the non-key values into the
  // row of the same key.
  virtual void Insert(TyOpenArray<String> Value) = 0;
  // Removes the row with the key Value; nothing when there is none.
  virtual void Remove(StringView Value) = 0;
  // Moves the row of OldValue to the key NewValue; when NewValue is a key
  // already, that row takes the moved row's other values.
  virtual void Rename(StringView OldValue, StringView NewValue) = 0;
  virtual void Clear() = 0;
  // True and the row of the key Value; otherwise false and the row before
  // which it would be inserted.
  virtual bool Find(StringView Value, Integer& Where) = 0;
  virtual bool Find(StringView Value) = 0;
  virtual Integer getCount0() = 0;
  virtual Integer getCount1() = 0;
  virtual String getValues(Integer Index0, Integer Index1) = 0;
  // In the key column this renames the row (and so moves it); in any other
  // column it writes the cell.
  virtual void setValues(Integer Index0, Integer Index1, StringView Value) = 0;
  virtual String getText(StringView Separator) = 0;
  virtual void setText(StringView Separator, StringView Text) = 0;
};
Y_REGISTER_INTERFACE(IyStringDictionary);

class CyCustomStringDictionary : public CyStringContainer, public virtual IyStringDictionary {
 public:
  // Properties.
  Integer Count0() { return getCount0(); }
  Integer Count1() { return getCount1(); }

 protected:
  ~CyCustomStringDictionary() override = default;
};

class CyStringDictionary : public CyCustomStringDictionary {
 public:
  // A dictionary over StringList, shared with the caller, keyed by column
  // IDIndex. The list's rows must already be in key order.
  CyStringDictionary(Ref<IyStringList> StringList, Integer IDIndex);
  // A dictionary over a new string list of Count1 columns, keyed by column 0.
  explicit CyStringDictionary(Integer Count1);

  void Insert(TyOpenArray<String> Value) override;
  void Remove(StringView Value) override;
  void Rename(StringView OldValue, StringView NewValue) override;
  void Clear() override;
  bool Find(StringView Value, Integer& Where) override;
  bool Find(StringView Value) override;
  Integer getCount0() override;
  Integer getCount1() override;
  String getValues(Integer Index0, Integer Index1) override;
  void setValues(Integer Index0, Integer Index1, StringView Value) override;
  String getText(StringView Separator) override;
  void setText(StringView Separator, StringView Text) override;

 protected:
  ~CyStringDictionary() override = default;

 private:
  // True when the keys stand in strictly ascending order.
  bool InOrder();
  TyArrayOfString Row(Integer Index0);

  Integer _IDIndex;
  Ref<IyStringList> _StringList;
};
