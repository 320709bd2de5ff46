// The untyped machinery of the generic object lists: one memory block of
// pointer-sized slots, each holding one counted element reference or nil.
//
// A slot holds the element's pointer as the list's element interface T sees
// it; the typed front hands in a function that turns such a pointer into the
// element's IyObject, which is all this machinery needs to count, compare
// and print. Gaps open and close by raw moves of the slots, which change no
// reference count; only elements that enter or leave the list are counted.
//
// Every operation that raises the count asks the block for exactly the new
// count of slots, so the block follows the count to its power of two, up or
// down; operations that lower the count leave the block as it is.
//
// The object quicksort recurses only into the smaller part, so its depth is
// bounded by log2 of the count; the typed lists sort with std::sort, which
// gives the same result because equal plain values cannot be told apart.
#pragma once

#include "System/Memory_y.h"
#include "System/Object_y.h"

class TyFastObjectSlots {
 public:
  using TyAsObject = IyObject* (*)(void* Item) noexcept;

  // An empty list over a new block asked for 0 bytes.
  explicit TyFastObjectSlots(TyAsObject AsObject);
  // Count nil slots in a new block.
  TyFastObjectSlots(TyAsObject AsObject, Integer Count);
  // The first Count slots of the block Items, each referenced once more;
  // empty when Items is nil or Count is not above 0.
  TyFastObjectSlots(TyAsObject AsObject, const Ref<IyMemory>& Items, Integer Count);
  // Releases every element, lowest slot first, then the block.
  ~TyFastObjectSlots();
  TyFastObjectSlots(const TyFastObjectSlots&) = delete;
  TyFastObjectSlots& operator=(const TyFastObjectSlots&) = delete;

  Integer Count() const noexcept { return _Count; }
  // The element pointer in slot Index (nil for an empty slot), uncounted.
  void* Get(Integer Index) const noexcept { return _ItemsP[Index]; }
  const Ref<IyMemory>& Items() const noexcept { return _Items; }

  // Stores Item (may be nil) at Index with a reference taken; the slots from
  // Index on move up by one.
  void InsertBefore(Integer Index, void* Item);
  // Opens Count nil slots at Index.
  void InsertBeforeN(Integer Index, Integer Count);
  // The removals first close the gap and lower the count, and only then
  // release the elements taken out, lowest first: an element's destructor
  // always sees a consistent list.
  void Remove(Integer Index);
  void RemoveN(Integer Index, Integer Count);
  void Clear(Integer Count);
  // Stores Item at Index with a reference taken, then releases what stood
  // there.
  void Set(Integer Index, void* Item);
  void Swap(Integer Index1, Integer Index2) noexcept;
  // The first slot whose element Item.IsSameAsObject accepts; a nil Item
  // finds the first nil slot.
  bool Find(const Ref<IyObject>& Item, Integer& Where) const;
  // Quicksort of the slots Lo to Hi by the elements' CompareToObject, taken
  // by the sign of its whole 64-bit result; nil slots sort first.
  void Sort(Integer Lo, Integer Hi);
  // Each element's getToStr followed by Separator, from the first slot or,
  // with Reverse, from the last. A nil slot raises CyNilObjectException.
  String Text(StringView Separator, bool Reverse) const;

 private:
  void Fit(Integer NewCount);
  void ReleaseAll() noexcept;

  TyAsObject _AsObject;
  Integer _Count = 0;
  Ref<IyMemory> _Items;
  void** _ItemsP = nullptr;
};

// The bisection of every sorted container over Count elements: CompareAt
// (Index) orders the sought element against the element at Index, and only
// the sign of its whole 64-bit result counts. True and Where the index of the
// equal element; false and Where the insertion point.
template <class TyCompareAt>
bool FastBisect(Integer Count, const TyCompareAt& CompareAt, Integer& Where) {
  Integer Lo = 0;
  Integer Hi = Count;
  while (Lo < Hi) {
    Integer Mid = Lo + (Hi - Lo) / 2;
    Int64 C = CompareAt(Mid);
    if (C < 0) {
      Hi = Mid;
    } else if (C == 0) {
      Where = Mid;
      return true;
    } else {
      Lo = Mid + 1;
    }
  }
  Where = Lo;
  return false;
}

// FastBisect over the sorted object containers over Count elements that
// Fetch reads from Container: true and Where the index of the element that
// compares equal to Probe (Probe's CompareToObject with the element as
// argument answers 0); false and Where the insertion point otherwise. Only
// the sign of the whole 64-bit comparison counts. A nil Probe sorts before
// every element, as the root's identity order puts nil first.
using TyFetchObject = Ref<IyObject> (*)(void* Container, Integer Index);
bool FastObjectBisect(const Ref<IyObject>& Probe, Integer Count, TyFetchObject Fetch, void* Container, Integer& Where);

// Helpers of the text forms of the generic containers, kept out of the
// templates: an element's getToStr (a nil element raises
// CyNilObjectException), and the parts joined with Separator after each.
String FastObjectText(const Ref<IyObject>& Element);
String FastCombine(const TyArrayOfString& Parts, StringView Separator);
