// TxObjectList18<T>: the editor side's 1-based list of interface references,
// and TxObjectStack18<T>, the last-in, first-out stack built on it.
//
// The list keeps one 8-byte slot per item in a memory block. Inserting and
// removing move the later slots as raw bytes, so an insertion or a removal
// changes exactly one reference count: that of the item inserted or removed.
// Every insertion refits the block to the smallest power of two of bytes that
// holds the new count; removals leave the block as it is. Search is by the
// identity of the reference, never by the items' own comparison.
#pragma once

#include "Collections/ObjectList18_xI.h"
#include "System/Memory_y.h"
#include "System/Object_xT.h"

// The untyped machinery of the list: the count, the block and the raw slot
// moves, shared by every element type. Each slot holds a T* of the typed list
// (stored through void*); the typed list adds and releases the references.
class TxObjectSlots18 {
 public:
  // The path that names this unit in its assertion texts.
  static constexpr StringView Unit = u"Source\\Collections\\ObjectList18_xT";

 protected:
  TxObjectSlots18();
  TxObjectSlots18(const TxObjectSlots18&) = delete;
  TxObjectSlots18& operator=(const TxObjectSlots18&) = delete;
  ~TxObjectSlots18() = default;

  // Checks Index (lines 105 and 106), makes room for one more item and opens
  // a slot at Index that owns nothing. When the block cannot grow, the list
  // stays as it was.
  void OpenSlot(Integer Index);
  // Checks Index (lines 156 and 157), takes the pointer out of slot Index,
  // closes the gap and lowers the count. The caller releases the pointer.
  void* CloseSlot(Integer Index);
  // Checks 1 <= Index (line Low) and Index <= Count (line High).
  void CheckIndex(Integer Index, Integer Low, Integer High) const;

  void*& Slot(Integer Index) const { return _ItemsP[Index - 1]; }

  Integer _Count = 0;
  Ref<IyMemory> _Items;
  // The block's address as slots; read again after every resize.
  void** _ItemsP = nullptr;
};

template <class T>
class TxObjectList18 : public TxObject, public virtual IxObjectList18<T>, private TxObjectSlots18 {
  static_assert(sizeof(T*) == 8, "the item slots are 8 bytes");

 public:
  TxObjectList18() = default;

  void InsertBefore(Integer Index, Ref<T> Item) override {
    OpenSlot(Index);
    Slot(Index) = Item.Detach();
  }
  void InsertAtBegin(Ref<T> Item) override { InsertBefore(1, std::move(Item)); }
  void InsertAtEnd(Ref<T> Item) override { InsertBefore(_Count + 1, std::move(Item)); }

  void Remove(Integer Index) override { Drop(static_cast<T*>(CloseSlot(Index))); }
  void RemoveAtBegin() override { Remove(1); }
  void RemoveAtEnd() override { Remove(_Count); }

  void Clear() override {
    // Each slot is emptied before its item goes, so that a destructor that
    // runs meanwhile never sees a released item.
    for (Integer I = 1; I <= _Count; ++I) Drop(static_cast<T*>(std::exchange(Slot(I), nullptr)));
    _Count = 0;
  }

  bool Find(const Ref<T>& Item, Integer& Where) override {
    for (Integer I = 1; I <= _Count; ++I)
      if (static_cast<T*>(Slot(I)) == Item.get()) {
        Where = I;
        return true;
      }
    return false;
  }

  Integer getCount() override { return _Count; }

  Ref<T> getItems(Integer Index) override {
    CheckIndex(Index, 253, 254);
    return Ref<T>(static_cast<T*>(Slot(Index)));
  }

  void setItems(Integer Index, Ref<T> Item) override {
    CheckIndex(Index, 267, 268);
    // The new reference is held before the old one goes.
    Drop(static_cast<T*>(std::exchange(Slot(Index), Item.Detach())));
  }

  Integer Count() { return _Count; }

 protected:
  ~TxObjectList18() override { Clear(); }

 private:
  static void Drop(T* P) noexcept {
    if (P) static_cast<IxObject*>(P)->_Release();
  }
};

template <class T>
class TxObjectStack18 : public TxObject, public virtual IxObjectStack18<T> {
 public:
  TxObjectStack18() : _ObjectList(New<TxObjectList18<T>>()) {}

  Ref<T> Push(Ref<T> Item) override {
    _ObjectList->InsertAtEnd(Item);
    return Item;
  }
  Ref<T> Pop() override {
    Ref<T> Top = _ObjectList->getItems(_ObjectList->getCount());
    _ObjectList->RemoveAtEnd();
    return Top;
  }
  void Clear() override { _ObjectList->Clear(); }
  Ref<T> Peek(Integer Offset) override {
    const Int64 Position = Int64(_ObjectList->getCount()) - Offset;
    if (Position < 1 || Position > _ObjectList->getCount()) return nullptr;
    return _ObjectList->getItems(static_cast<Integer>(Position));
  }
  Integer getCount() override { return _ObjectList->getCount(); }

  Integer Count() { return getCount(); }

 protected:
  ~TxObjectStack18() override = default;

 private:
  Ref<IxObjectList18<T>> _ObjectList;
};
