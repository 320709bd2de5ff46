// The editor side's name-keyed association: names, compared without regard
// to case, mapped to interface references; and the name entry that it keeps
// for each name.
#pragma once

#include "System/Object_xI.h"

// One name of the association, fixed when the entry is made.
struct IxObjectAssoc18Name : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{5E78C9E3-1690-48BC-AE68-1A7B80AB094F}");

  // The name exactly as it was given, case included.
  virtual String getName() = 0;
};
Y_REGISTER_INTERFACE(IxObjectAssoc18Name);

template <class T>
struct IxObjectAssoc18 : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{121CE6B3-6D50-4894-89D2-6816B14C4D0A}");

  // True and the position of the name equal to Name; otherwise false and
  // the position (1 .. Count + 1) at which Name belongs. Where is written in
  // both cases.
  virtual bool Find(StringView Name, Integer& Where) = 0;
  virtual Integer getCount() = 0;
  // The name, the value at position Index (1 .. Count).
  virtual String getNames(Integer Index) = 0;
  virtual Ref<T> getValues(Integer Index) = 0;
  virtual void setValues(Integer Index, Ref<T> Value) = 0;
  // The value stored under Name; nil when there is no such name.
  virtual Ref<T> getObjects(StringView Name) = 0;
  // Stores Value under Name: replaces the value of a name already held
  // (keeping the name as first stored) or adds the name at its place.
  virtual void setObjects(StringView Name, Ref<T> Value) = 0;
};
