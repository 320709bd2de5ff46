// Two small observable string containers beside the string list:
//
//   IyStringAtom    one string value with a change event
//   IyStringObject  a fixed set of named string properties, at positions
//                   0 .. Count - 1, with a change event
//
// Both are abstract here; the settings layer gives the working classes over
// settings nodes. CyNilStringAtom and CyNilStringObject are the empty ones
// handed out when no node stands behind a view: they refuse every value with
// CyNilObjectException, while DoChange and the handler work.
//
// A property name that an object lacks is a caller's error: getProperties
// and setProperties raise the assertion failure of the unit
// Source\Collections\StringObject_y, line 139 or 154, and change nothing.
#pragma once

#include "Collections/ChangeEvent_y.h"
#include "Collections/StringList_y.h"

using TyStringAtomChangeEvent = TyChangeEvent;
using TyStringObjectChangeEvent = TyChangeEvent;

struct IyStringAtom : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{E7F9A1B3-C5D7-4E9F-A1B3-C5D7E9F1A3B5}");

  // Runs the handler when one is set.
  virtual void DoChange() = 0;
  virtual String getValue() = 0;
  // Replaces the value; an implementation fires DoChange after writing.
  virtual void setValue(StringView Value) = 0;
  virtual TyStringAtomChangeEvent getOnChange() = 0;
  virtual void setOnChange(TyStringAtomChangeEvent OnChange) = 0;
};
Y_REGISTER_INTERFACE(IyStringAtom);

class CyCustomStringAtom : public CyObject, public virtual IyStringAtom {
 public:
  void DoChange() override;
  TyStringAtomChangeEvent getOnChange() override;
  void setOnChange(TyStringAtomChangeEvent OnChange) override;

 protected:
  ~CyCustomStringAtom() override = default;

 private:
  TyStringAtomChangeEvent _OnChange;
};

class CyNilStringAtom : public CyCustomStringAtom {
 public:
  String getValue() override;
  void setValue(StringView Value) override;

 protected:
  ~CyNilStringAtom() override = default;
};

struct IyStringObject : virtual IyStringContainer {
  static constexpr TGUID IID = MakeGUID("{4F6A8C0E-2B4D-4F6A-8C0E-2B4D6F8A0C2E}");

  // The position of the property Name; Where is written when it is found.
  virtual bool Find(StringView Name, Integer& Where) = 0;
  virtual void DoChange() = 0;
  // The value of the property Name.
  virtual String getProperties(StringView Name) = 0;
  // Writes the property Name and fires DoChange when Value differs from its
  // value (exactly, case included); an equal value writes nothing.
  virtual void setProperties(StringView Name, StringView Value) = 0;
  virtual Integer getCount() = 0;
  virtual String getNames(Integer Index) = 0;
  virtual String getValues(Integer Index) = 0;
  // Writes the value at Index without an event.
  virtual void setValues(Integer Index, StringView Value) = 0;
  virtual TyStringObjectChangeEvent getOnChange() = 0;
  virtual void setOnChange(TyStringObjectChangeEvent OnChange) = 0;
};
Y_REGISTER_INTERFACE(IyStringObject);

class CyCustomStringObject : public CyStringContainer, public virtual IyStringObject {
 public:
  static constexpr StringView Unit = u"Source\\Collections\\StringObject_y";

  void DoChange() override;
  String getProperties(StringView Name) override;
  void setProperties(StringView Name, StringView Value) override;
  TyStringObjectChangeEvent getOnChange() override;
  void setOnChange(TyStringObjectChangeEvent OnChange) override;

  // Properties.
  Integer Count() { return getCount(); }

 protected:
  ~CyCustomStringObject() override = default;

 private:
  TyStringObjectChangeEvent _OnChange;
};

class CyNilStringObject : public CyCustomStringObject {
 public:
  bool Find(StringView Name, Integer& Where) override;
  Integer getCount() override;
  String getNames(Integer Index) override;
  String getValues(Integer Index) override;
  void setValues(Integer Index, StringView Value) override;

 protected:
  ~CyNilStringObject() override = default;
};
