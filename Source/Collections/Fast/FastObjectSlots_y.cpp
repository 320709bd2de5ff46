#include "Collections/Fast/FastObjectSlots_y.h"

#include <algorithm>
#include <utility>

#include "System/Exceptions_y.h"
#include "System/MemoryRoutines_y.h"
#include "System/String_y.h"

namespace {
constexpr Int64 SlotBytes = sizeof(void*);

inline void AddRefObject(IyObject* O) noexcept {
  if (O) static_cast<IxObject*>(O)->_AddRef();
}
inline void ReleaseObject(IyObject* O) noexcept {
  if (O) static_cast<IxObject*>(O)->_Release();
}

// Element pointers taken out of a list, held until the list is consistent
// again and then released in order. Small removals stay on the stack.
class TyDetached {
 public:
  TyDetached(void* const* Source, Integer Count) : _Count(Count) {
    if (Count > Inline) {
      _Heap.assign(Source, Source + Count);
      _P = _Heap.data();
    } else {
      std::copy(Source, Source + Count, _Inline);
      _P = _Inline;
    }
  }
  void ReleaseInOrder(TyFastObjectSlots::TyAsObject AsObject) noexcept {
    for (Integer K = 0; K < _Count; ++K) ReleaseObject(AsObject(_P[K]));
  }

 private:
  static constexpr Integer Inline = 16;
  Integer _Count;
  void** _P;
  void* _Inline[Inline];
  std::vector<void*> _Heap;
};
}  // namespace

TyFastObjectSlots::TyFastObjectSlots(TyAsObject AsObject) : _AsObject(AsObject), _Items(New<CyMemory>()) { Fit(0); }

TyFastObjectSlots::TyFastObjectSlots(TyAsObject AsObject, Integer Count) : TyFastObjectSlots(AsObject) {
  if (Count <= 0) return;
  Fit(Count);
  FillBytes(_ItemsP, Count * SlotBytes, 0);
  _Count = Count;
}

TyFastObjectSlots::TyFastObjectSlots(TyAsObject AsObject, const Ref<IyMemory>& Items, Integer Count)
    : TyFastObjectSlots(AsObject) {
  if (!Items || Count <= 0) return;
  Fit(Count);
  void* const* Source = static_cast<void* const*>(Items->getP());
  for (Integer K = 0; K < Count; ++K) {
    _ItemsP[K] = Source[K];
    AddRefObject(_AsObject(Source[K]));
  }
  _Count = Count;
}

TyFastObjectSlots::~TyFastObjectSlots() { ReleaseAll(); }

void TyFastObjectSlots::ReleaseAll() noexcept {
  // Nothing can reach a list that is being destroyed, so its slots are
  // released in place.
  Integer Count = std::exchange(_Count, 0);
  for (Integer K = 0; K < Count; ++K) ReleaseObject(_AsObject(_ItemsP[K]));
}

void TyFastObjectSlots::Fit(Integer NewCount) {
  _Items->AllocateBytes(static_cast<Int64>(NewCount) * SlotBytes);
  _ItemsP = static_cast<void**>(_Items->getP());
}

void TyFastObjectSlots::InsertBefore(Integer Index, void* Item) {
  Fit(_Count + 1);
  if (_Count > Index) MoveBytes(_ItemsP + Index, _ItemsP + Index + 1, (_Count - Index) * SlotBytes);
  AddRefObject(_AsObject(Item));
  _ItemsP[Index] = Item;
  ++_Count;
}

void TyFastObjectSlots::InsertBeforeN(Integer Index, Integer Count) {
  Fit(_Count + Count);
  if (_Count > Index) MoveBytes(_ItemsP + Index, _ItemsP + Index + Count, (_Count - Index) * SlotBytes);
  FillBytes(_ItemsP + Index, Count * SlotBytes, 0);
  _Count += Count;
}

void TyFastObjectSlots::Remove(Integer Index) {
  void* Item = _ItemsP[Index];
  MoveBytes(_ItemsP + Index + 1, _ItemsP + Index, (_Count - Index - 1) * SlotBytes);
  --_Count;
  ReleaseObject(_AsObject(Item));
}

void TyFastObjectSlots::RemoveN(Integer Index, Integer Count) {
  if (Count <= 0) return;
  TyDetached Taken(_ItemsP + Index, Count);
  MoveBytes(_ItemsP + Index + Count, _ItemsP + Index, (_Count - Index - Count) * SlotBytes);
  _Count -= Count;
  Taken.ReleaseInOrder(_AsObject);
}

void TyFastObjectSlots::Clear(Integer Count) {
  Integer Keep = std::clamp(Count, 0, _Count);
  if (Keep == _Count) return;
  TyDetached Taken(_ItemsP + Keep, _Count - Keep);
  _Count = Keep;
  Taken.ReleaseInOrder(_AsObject);
}

void TyFastObjectSlots::Set(Integer Index, void* Item) {
  AddRefObject(_AsObject(Item));
  void* Old = std::exchange(_ItemsP[Index], Item);
  ReleaseObject(_AsObject(Old));
}

void TyFastObjectSlots::Swap(Integer Index1, Integer Index2) noexcept {
  // Both elements stay in the list, so their counts do not change.
  std::swap(_ItemsP[Index1], _ItemsP[Index2]);
}

bool TyFastObjectSlots::Find(const Ref<IyObject>& Item, Integer& Where) const {
  for (Integer K = 0; K < _Count; ++K) {
    Ref<IyObject> Element(_AsObject(_ItemsP[K]));
    if (Item ? Item->IsSameAsObject(Element) : !Element) {
      Where = K;
      return true;
    }
  }
  return false;
}

namespace {
// The order of slot Index against the pivot: the element's own
// CompareToObject with the pivot as argument, taken whole. A nil slot sorts
// first, as in the root's identity order. The slot keeps the element alive
// for the whole call, since the sort only exchanges slots.
inline Int64 CompareSlot(void* const* Slots, TyFastObjectSlots::TyAsObject AsObject, Integer Index,
                         const Ref<IyObject>& Pivot) {
  IyObject* Element = AsObject(Slots[Index]);
  return Element ? Element->CompareToObject(Pivot) : (Pivot ? -1 : 0);
}

// Hoare's quicksort around the middle element, held for the whole
// partition. Equal elements stop both scans and are exchanged, so the sort
// is not stable. Only the smaller part of each partition is sorted by
// recursion and the larger one by the loop, so the depth stays below log2 of
// the count whatever the data.
void SortSlots(void** Slots, TyFastObjectSlots::TyAsObject AsObject, Integer Lo, Integer Hi) {
  while (Lo < Hi) {
    Ref<IyObject> Pivot(AsObject(Slots[Lo + (Hi - Lo) / 2]));
    Integer I = Lo;
    Integer J = Hi;
    while (I <= J) {
      while (CompareSlot(Slots, AsObject, I, Pivot) < 0) ++I;
      while (CompareSlot(Slots, AsObject, J, Pivot) > 0) --J;
      if (I <= J) {
        std::swap(Slots[I], Slots[J]);
        ++I;
        --J;
      }
    }
    if (J - Lo < Hi - I) {
      if (Lo < J) SortSlots(Slots, AsObject, Lo, J);
      Lo = I;
    } else {
      if (I < Hi) SortSlots(Slots, AsObject, I, Hi);
      Hi = J;
    }
  }
}
}  // namespace

void TyFastObjectSlots::Sort(Integer Lo, Integer Hi) { SortSlots(_ItemsP, _AsObject, Lo, Hi); }

String TyFastObjectSlots::Text(StringView Separator, bool Reverse) const {
  TyArrayOfString Parts(static_cast<size_t>(_Count));
  for (Integer K = 0; K < _Count; ++K) {
    Parts[Reverse ? _Count - 1 - K : K] = FastObjectText(Ref<IyObject>(_AsObject(_ItemsP[K])));
  }
  return FastCombine(Parts, Separator);
}

bool FastObjectBisect(const Ref<IyObject>& Probe, Integer Count, TyFetchObject Fetch, void* Container, Integer& Where) {
  return FastBisect(
      Count,
      [&](Integer Index) -> Int64 {
        Ref<IyObject> Member = Fetch(Container, Index);
        return Probe ? Probe->CompareToObject(Member) : (Member ? -1 : 0);
      },
      Where);
}

String FastObjectText(const Ref<IyObject>& Element) {
  if (!Element) throw CyNilObjectException();
  return Element->getToStr();
}

String FastCombine(const TyArrayOfString& Parts, StringView Separator) { return yString::Combine(Parts, Separator); }
