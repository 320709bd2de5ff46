// TxObject: the root class of the system's own classes. It holds the atomic
// reference count and answers interface queries.
//
// Counting is off while the object is constructed and destroyed: references
// a constructor takes and drops change nothing, and the release that brings
// the count back to 0 destroys the object exactly once.
//
// The count's first reference (New's) and the release of the last one take
// no locked step: nothing else can know a new object, and whoever holds the
// last reference is the only one who could take another. A short-lived
// object thus costs no atomic step of its own; the others are counted
// atomically, as objects may pass between threads.
#pragma once

#include <atomic>
#include <type_traits>
#include <utility>

#include "System/Object_xI.h"

class TxObject : public virtual IxObject {
 public:
  TxObject() noexcept = default;
  TxObject(const TxObject&) = delete;
  TxObject& operator=(const TxObject&) = delete;

  int32_t _AddRef() noexcept final;
  int32_t _Release() noexcept final;
  int32_t _AddRefs(int32_t Count) noexcept final;
  int32_t _ReleaseRefs(int32_t Count) noexcept final;
  HRESULT QueryInterface(const TGUID& IID, Ref<IxObject>& Obj) noexcept final;

  // Runs once after the outermost constructor: switches counting on.
  virtual void AfterConstruction() noexcept;
  // Runs once as the first step of destruction: switches counting off.
  virtual void BeforeDestruction() noexcept;

  int32_t RefCount() const noexcept { return _RefCount.load(std::memory_order_relaxed); }
  // Counts the reference New hands out, before counting is switched on and
  // before anything else can know the object (so without a locked step).
  void PresetFirstReference() noexcept { _RefCount.store(1, std::memory_order_relaxed); }
  bool RefUse() const noexcept { return _RefUse; }

 protected:
  ~TxObject() override = default;

 private:
  // Drops the references that were the last: destroys the object.
  int32_t ReleaseLast() noexcept;

  std::atomic<int32_t> _RefCount{0};
  bool _RefUse = false;
};

// Constructs an object, switches its counting on and returns the first
// counted reference. Every counted object of the system is made this way.
template <class T, class... A>
Ref<T> New(A&&... Args) {
  T* P = new T(std::forward<A>(Args)...);
  if constexpr (std::is_base_of_v<TxObject, T>) {
    // The first reference is counted in place: nothing else knows the
    // object yet. Counting is still off, so taking it counts nothing more.
    P->TxObject::PresetFirstReference();
    Ref<T> First(P);
    P->AfterConstruction();
    return First;
  } else {
    P->AfterConstruction();
    return Ref<T>(P);
  }
}
