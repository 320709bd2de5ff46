// TxObjectTape18<T>: the undo and redo history over two editor-side stacks.
// The tape sets no limit of its own; its user decides when a side is cleared.
#pragma once

#include "Collections/ObjectList18_xT.h"
#include "Collections/ObjectTape18_xI.h"

template <class T>
class TxObjectTape18 : public TxObject, public virtual IxObjectTape18<T> {
 public:
  TxObjectTape18() : _Undo(New<TxObjectStack18<T>>()), _Redo(New<TxObjectStack18<T>>()) {}

  void Add(Integer Direction, Ref<T> Item) override {
    if (IxObjectStack18<T>* Side = This(Direction)) Side->Push(std::move(Item));
  }
  void Clear(Integer Direction) override {
    if (IxObjectStack18<T>* Side = This(Direction)) Side->Clear();
  }
  // Moving from an empty side fails the stack's position check before
  // anything changes; the caller asks getCount first.
  Ref<T> Move(Integer Direction) override {
    IxObjectStack18<T>* From = This(Direction);
    if (!From) return nullptr;
    Ref<T> Entry = From->Pop();
    Other(Direction)->Push(Entry);
    return Entry;
  }
  Ref<T> Peek(Integer Direction, Integer Offset) override {
    IxObjectStack18<T>* Side = This(Direction);
    return Side ? Side->Peek(Offset) : nullptr;
  }
  Integer getCount(Integer Direction) override {
    IxObjectStack18<T>* Side = This(Direction);
    return Side ? Side->getCount() : 0;
  }

 protected:
  // The undo side goes first, then the redo side.
  ~TxObjectTape18() override {
    _Undo.Reset();
    _Redo.Reset();
  }

 private:
  IxObjectStack18<T>* This(Integer Direction) const {
    return Direction < 0 ? _Undo.get() : Direction > 0 ? _Redo.get() : nullptr;
  }
  IxObjectStack18<T>* Other(Integer Direction) const { return Direction < 0 ? _Redo.get() : _Undo.get(); }

  Ref<IxObjectStack18<T>> _Undo;
  Ref<IxObjectStack18<T>> _Redo;
};
