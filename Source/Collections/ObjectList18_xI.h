// The editor side's list and stack of interface references.
//
// Positions count from 1 and every position given is checked before anything
// changes. Neither container has change events or the IyObject comparison
// and conversion operations: both stand on IxObject directly. Each generic
// interface carries one identifier for all its element types, so it is
// queried by type only.
#pragma once

#include "System/Object_xI.h"

template <class T>
struct IxObjectList18 : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{4DEE019E-FB72-46A3-BD84-C1015F484B62}");

  // Inserts Item so that it becomes item Index (1 .. Count + 1); the items
  // from Index on move up by one.
  virtual void InsertBefore(Integer Index, Ref<T> Item) = 0;
  virtual void InsertAtBegin(Ref<T> Item) = 0;
  virtual void InsertAtEnd(Ref<T> Item) = 0;
  // Releases item Index (1 .. Count); the later items move down by one.
  virtual void Remove(Integer Index) = 0;
  virtual void RemoveAtBegin() = 0;
  virtual void RemoveAtEnd() = 0;
  // Releases every item, the first one first.
  virtual void Clear() = 0;
  // The position of the first item that is the very same reference as Item;
  // Where is written only when it is found.
  virtual bool Find(const Ref<T>& Item, Integer& Where) = 0;
  virtual Integer getCount() = 0;
  virtual Ref<T> getItems(Integer Index) = 0;
  virtual void setItems(Integer Index, Ref<T> Item) = 0;
};

template <class T>
struct IxObjectStack18 : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{6F0C3A52-8E1B-4D7A-9C24-B5E81D37F6A0}");

  // Puts Item on top and answers it.
  virtual Ref<T> Push(Ref<T> Item) = 0;
  // Takes the top item off and answers it.
  virtual Ref<T> Pop() = 0;
  virtual void Clear() = 0;
  // The item Offset places below the top (0 is the top); nil out of range.
  virtual Ref<T> Peek(Integer Offset) = 0;
  virtual Integer getCount() = 0;
};
