// The observable string containers and the string list.
//
// IyStringContainer marks every observable collection of strings (the string
// list, the string dictionary, the string object and the containers of the
// upper layers). IyStringList is a table of strings in rows and columns with
// a change event; rows and columns count from 0.
//
//   CyCustomStringList  the operations shared by every implementation: the
//                       derived inserts and removals, the text forms, the event
//   CyStringList        the table in memory: one boxed string per cell in a
//                       multi-column object list, whose own event stays unset
//   CyNilStringList     the empty list handed out when nothing stands behind a
//                       list: no rows, and every other request raises
//                       CyNilObjectException
//
// The text forms read column 0 and are meant for lists of one column. Before
// anything changes, setText checks (unit Source\Collections\StringList_y)
// that its separator is not empty (line 300) and that a text with pieces
// goes to a list of one column (line 301).
#pragma once

#include "Collections/ChangeEvent_y.h"
#include "Collections/ObjectList18_y.h"
#include "Collections/OpenArray_y.h"
#include "System/Boxed_y.h"

struct IyStringContainer : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{3C5B7E21-94D0-4A6F-B8E3-0D1F2A4C6E88}");
};
Y_REGISTER_INTERFACE(IyStringContainer);

class CyStringContainer : public CyObject, public virtual IyStringContainer {
 protected:
  ~CyStringContainer() override = default;
};

using TyStringListChangeEvent = TyChangeEvent;

struct IyStringList : virtual IyStringContainer {
  static constexpr TGUID IID = MakeGUID("{8D2E4F60-17A3-4B5C-9E0D-6A7B8C9D0E1F}");

  virtual Ref<IyStringList> Clone() = 0;
  // Inserts a row at Index (0 .. Count0): value c goes to column c; values
  // beyond Count1 are ignored. Answers the row's index.
  virtual Integer InsertBefore(Integer Index, TyOpenArray<String> Value) = 0;
  virtual Integer InsertAfter(Integer Index, TyOpenArray<String> Value) = 0;
  virtual Integer InsertAtBegin(TyOpenArray<String> Value) = 0;
  virtual Integer InsertAtEnd(TyOpenArray<String> Value) = 0;
  virtual void Remove(Integer Index) = 0;
  virtual void RemoveAtBegin() = 0;
  virtual void RemoveAtEnd() = 0;
  // Keeps the first Count rows (all when there are fewer).
  virtual void Clear(Integer Count) = 0;
  // Grows to Count rows made from Value, or shrinks to Count rows.
  virtual void Resize(Integer Count, TyOpenArray<String> Value) = 0;
  // The first row whose value in column ID equals Value exactly (case
  // included); Where is written only when one is found.
  virtual bool Find(StringView Value, Integer& Where, Integer ID) = 0;
  virtual bool Find(StringView Value, Integer ID) = 0;
  virtual void DoChange() = 0;
  virtual Integer getCount0() = 0;
  virtual Integer getCount1() = 0;
  virtual String getValueByIndex(Integer Index0, Integer Index1) = 0;
  virtual void setValueByIndex(Integer Index0, Integer Index1, StringView Value) = 0;
  virtual String getValueByName(Integer Index0, StringView Name1) = 0;
  virtual void setValueByName(Integer Index0, StringView Name1, StringView Value) = 0;
  // The values of column 0, each followed by Separator.
  virtual String getText(StringView Separator) = 0;
  // Replaces the rows by the pieces of Text that end with Separator, one row
  // each; what follows the last separator is dropped.
  virtual void setText(StringView Separator, StringView Text) = 0;
  virtual TyStringListChangeEvent getOnChange() = 0;
  virtual void setOnChange(TyStringListChangeEvent OnChange) = 0;
};
Y_REGISTER_INTERFACE(IyStringList);

class CyCustomStringList : public CyStringContainer, public virtual IyStringList {
 public:
  Integer InsertAfter(Integer Index, TyOpenArray<String> Value) override;
  Integer InsertAtBegin(TyOpenArray<String> Value) override;
  Integer InsertAtEnd(TyOpenArray<String> Value) override;
  void RemoveAtBegin() override;
  void RemoveAtEnd() override;
  using IyStringList::Find;
  bool Find(StringView Value, Integer ID) override;
  void DoChange() override;
  String getText(StringView Separator) override;
  void setText(StringView Separator, StringView Text) override;
  // The values of column 0, each followed by ",", every trailing "," removed.
  String getToStr() override;
  TyStringListChangeEvent getOnChange() override;
  void setOnChange(TyStringListChangeEvent OnChange) override;

  // Properties.
  Integer Count0() { return getCount0(); }
  Integer Count1() { return getCount1(); }

 protected:
  ~CyCustomStringList() override = default;

 private:
  TyStringListChangeEvent _OnChange;
};

class CyStringList : public CyCustomStringList {
 public:
  // A new table of Count1 columns (at least 1).
  explicit CyStringList(Integer Count1);
  // A list over ObjectList, shared with the caller. Only the list's own
  // handler fires for changes made through the list.
  explicit CyStringList(Ref<IyObjectList18<IyString>> ObjectList);

  Ref<IyStringList> Clone() override;
  Integer InsertBefore(Integer Index, TyOpenArray<String> Value) override;
  void Remove(Integer Index) override;
  void Clear(Integer Count) override;
  void Resize(Integer Count, TyOpenArray<String> Value) override;
  using CyCustomStringList::Find;
  bool Find(StringView Value, Integer& Where, Integer ID) override;
  Integer getCount0() override;
  Integer getCount1() override;
  String getValueByIndex(Integer Index0, Integer Index1) override;
  void setValueByIndex(Integer Index0, Integer Index1, StringView Value) override;
  String getValueByName(Integer Index0, StringView Name1) override;
  void setValueByName(Integer Index0, StringView Name1, StringView Value) override;

 protected:
  ~CyStringList() override = default;

 private:
  // One boxed string per column from Value.
  std::vector<Ref<IyString>> Box(TyOpenArray<String> Value);

  Ref<IyObjectList18<IyString>> _ObjectList;
};

class CyNilStringList : public CyCustomStringList {
 public:
  Ref<IyStringList> Clone() override;
  Integer InsertBefore(Integer Index, TyOpenArray<String> Value) override;
  void Remove(Integer Index) override;
  void Clear(Integer Count) override;
  void Resize(Integer Count, TyOpenArray<String> Value) override;
  using CyCustomStringList::Find;
  bool Find(StringView Value, Integer& Where, Integer ID) override;
  Integer getCount0() override;
  Integer getCount1() override;
  String getValueByIndex(Integer Index0, Integer Index1) override;
  void setValueByIndex(Integer Index0, Integer Index1, StringView Value) override;
  String getValueByName(Integer Index0, StringView Name1) override;
  void setValueByName(Integer Index0, StringView Name1, StringView Value) override;

 protected:
  ~CyNilStringList() override = default;
};
