// TxObject: the root class of the system's own classes. It holds the atomic
// reference count and answers interface queries.
//
// Counting is off while the object is constructed and destroyed: references
// a constructor takes and drops change nothing, and the release that brings
// the count back to 0 destroys the object exactly once.
#pragma once

#include <atomic>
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
  bool RefUse() const noexcept { return _RefUse; }

 protected:
  ~TxObject() override = default;

 private:
  std::atomic<int32_t> _RefCount{0};
  bool _RefUse = false;
};

// Constructs an object, switches its counting on and returns the first
// counted reference. Every counted object of the system is made this way.
template <class T, class... A>
Ref<T> New(A&&... Args) {
  T* P = new T(std::forward<A>(Args)...);
  P->AfterConstruction();
  return Ref<T>(P);
}
