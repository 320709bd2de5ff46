#include "Collections/ObjectList18_xT.h"

#include "System/Exceptions_y.h"
#include "System/MemoryRoutines_y.h"

namespace {
constexpr Int64 SlotSize = 8;
}

TxObjectSlots18::TxObjectSlots18() : _Items(New<CyMemory>()) {
  _Items->AllocateBytes(0);
  _ItemsP = static_cast<void**>(_Items->getP());
}

void TxObjectSlots18::OpenSlot(Integer Index) {
  constexpr Integer AssertIndexFrom1 = 105;
  constexpr Integer AssertIndexUpToEnd = 106;
  yAssert(Index >= 1, Unit, AssertIndexFrom1);
  yAssert(Index <= _Count + 1, Unit, AssertIndexUpToEnd);
  // The block is refitted before the count changes: when it cannot grow,
  // the list is left exactly as it was.
  _Items->AllocateBytes((Int64(_Count) + 1) * SlotSize);
  _ItemsP = static_cast<void**>(_Items->getP());
  ++_Count;
  if (_Count - Index > 0) MoveBytes(&Slot(Index), &Slot(Index + 1), Int64(_Count - Index) * SlotSize);
  Slot(Index) = nullptr;
}

void* TxObjectSlots18::CloseSlot(Integer Index) {
  constexpr Integer AssertIndexFrom1 = 156;
  constexpr Integer AssertIndexUpToCount = 157;
  yAssert(Index >= 1, Unit, AssertIndexFrom1);
  yAssert(Index <= _Count, Unit, AssertIndexUpToCount);
  void* P = Slot(Index);
  if (_Count - Index > 0) MoveBytes(&Slot(Index + 1), &Slot(Index), Int64(_Count - Index) * SlotSize);
  --_Count;
  return P;
}

void TxObjectSlots18::CheckIndex(Integer Index, Integer Low, Integer High) const {
  yAssert(Index >= 1, Unit, Low);
  yAssert(Index <= _Count, Unit, High);
}
