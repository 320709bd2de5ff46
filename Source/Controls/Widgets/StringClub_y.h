// Two adapters that give a base string container a narrower meaning.
//
// `CyStringCheckList`: a string list of two columns read as strings with a
// checked flag; column 1 holds "true" or "false", and only the exact text
// "true" reads as checked. Rows are added and removed through the list.
//
// `CyStringClub`: a string dictionary read as a set of strings with a text
// form. `setText` puts every part of the text at its sorted place, so a
// text out of order (a hand-edited settings file) still answers membership
// right, a part given twice is kept once, and a last part without a
// closing separator is kept when it is not empty. `getText` writes every
// member followed by the separator.
#pragma once

#include "Collections/StringDictionary_y.h"
#include "Collections/StringList_y.h"

struct IyStringCheckList : virtual IyStringContainer {
  static constexpr TGUID IID = MakeGUID("{C1D408A6-B4B4-48F3-99D5-7CD3868AF819}");
  virtual Integer getCount() = 0;
  virtual String getValues(Integer Index) = 0;
  virtual bool getValueChecked(Integer Index) = 0;
  virtual void setValueChecked(Integer Index, bool Value) = 0;
};
Y_REGISTER_INTERFACE(IyStringCheckList);

class CyStringCheckList : public CyStringContainer, public virtual IyStringCheckList {
 public:
  // Over List, shared with the caller; nil makes a new list of two columns.
  explicit CyStringCheckList(Ref<IyStringList> List);
  Integer getCount() override { return _List->getCount0(); }
  String getValues(Integer Index) override { return _List->getValueByIndex(Index, 0); }
  bool getValueChecked(Integer Index) override;
  void setValueChecked(Integer Index, bool Value) override;

 protected:
  ~CyStringCheckList() override = default;

 private:
  Ref<IyStringList> _List;
};

struct IyStringClub : virtual IyStringContainer {
  static constexpr TGUID IID = MakeGUID("{142A4F21-1486-471E-A751-3C040EFDF7E3}");
  virtual void Clear() = 0;
  virtual bool getIsMember(StringView Value) = 0;
  virtual void setIsMember(StringView Value, bool IsMember) = 0;
  virtual Integer getCount() = 0;
  // The member at Index in the sorted order.
  virtual String getValues(Integer Index) = 0;
  virtual String getText(StringView Separator) = 0;
  virtual void setText(StringView Separator, StringView Text) = 0;
};
Y_REGISTER_INTERFACE(IyStringClub);

// The abstract club: every operation raises the abstract-method error.
class CyCustomStringClub : public CyStringContainer, public virtual IyStringClub {
 public:
  void Clear() override;
  bool getIsMember(StringView Value) override;
  void setIsMember(StringView Value, bool IsMember) override;
  Integer getCount() override;
  String getValues(Integer Index) override;
  String getText(StringView Separator) override;
  void setText(StringView Separator, StringView Text) override;

 protected:
  ~CyCustomStringClub() override = default;
};

class CyStringClub : public CyCustomStringClub {
 public:
  // Over StringDictionary, shared with the caller; nil makes a new
  // dictionary of one column.
  explicit CyStringClub(Ref<IyStringDictionary> StringDictionary);
  void Clear() override { _StringDictionary->Clear(); }
  bool getIsMember(StringView Value) override { return _StringDictionary->Find(Value); }
  void setIsMember(StringView Value, bool IsMember) override;
  Integer getCount() override { return _StringDictionary->getCount0(); }
  String getValues(Integer Index) override { return _StringDictionary->getValues(Index, 0); }
  String getText(StringView Separator) override { return _StringDictionary->getText(Separator); }
  void setText(StringView Separator, StringView Text) override;

 protected:
  ~CyStringClub() override = default;

 private:
  Ref<IyStringDictionary> _StringDictionary;
};
