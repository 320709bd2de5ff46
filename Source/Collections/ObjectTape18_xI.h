// The editor side's undo and redo history of interface references: two
// stacks, the undo side and the redo side. Every operation names its side by
// a direction: below 0 the undo side, above 0 the redo side, 0 neither.
#pragma once

#include "System/Object_xI.h"

template <class T>
struct IxObjectTape18 : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{A3D4B1E7-5C26-4F08-8B9D-2E17C6F04A53}");

  // Pushes Item onto the named side.
  virtual void Add(Integer Direction, Ref<T> Item) = 0;
  // Empties the named side.
  virtual void Clear(Integer Direction) = 0;
  // Takes the top entry of the named side off it, pushes it onto the other
  // side and answers it: the step that undo and redo take.
  virtual Ref<T> Move(Integer Direction) = 0;
  // The entry Offset places below the top of the named side; nil out of range.
  virtual Ref<T> Peek(Integer Direction, Integer Offset) = 0;
  virtual Integer getCount(Integer Direction) = 0;
};
