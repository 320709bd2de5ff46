/*
 * Counts references and destroys an object when its last one goes, and keeps the process-wide
 * table that finds an interface's test by identifier. The counting methods change nothing until
 * AfterConstruction sets _RefUse, and again once BeforeDestruction clears it. QueryInterface
 * fetches a test from the table and runs it on the object itself.
 */
#include "System/Object_xT.h"

#include <map>
#include <mutex>

int32_t TxObject::_AddRef() noexcept {
  if (!_RefUse) return -1;
  return _RefCount.fetch_add(1, std::memory_order_relaxed) + 1;
}

int32_t TxObject::_Release() noexcept {
  if (!_RefUse) return -1;
  // The last reference: no other thread holds one through which it could
  // take or drop another, so the count goes without a locked step. The
  // acquire pairs with the releases of the references dropped before.
  if (_RefCount.load(std::memory_order_acquire) == 1) return ReleaseLast();
  // Another thread may drop its reference after the load above: two threads that both read 2 get 1
  // and 0 here, and the one that gets 0 destroys the object.
  int32_t Count = _RefCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (Count == 0) {
    BeforeDestruction();
    delete this;
  }
  return Count;
}

int32_t TxObject::_AddRefs(int32_t Count) noexcept {
  if (!_RefUse) return -1;
  return _RefCount.fetch_add(Count, std::memory_order_relaxed) + Count;
}

int32_t TxObject::_ReleaseRefs(int32_t Count) noexcept {
  if (!_RefUse) return -1;
  if (Count > 0 && _RefCount.load(std::memory_order_acquire) == Count) return ReleaseLast();
  int32_t Left = _RefCount.fetch_sub(Count, std::memory_order_acq_rel) - Count;
  if (Left == 0) {
    BeforeDestruction();
    delete this;
  }
  return Left;
}

int32_t TxObject::ReleaseLast() noexcept {
  _RefCount.store(0, std::memory_order_relaxed);
  // Counting goes off before the delete: a reference to this object taken and dropped in a
  // destructor would otherwise bring the count back to 0 and delete it twice.
  BeforeDestruction();
  delete this;
  return 0;
}

HRESULT TxObject::QueryInterface(const TGUID& IID, Ref<IxObject>& Obj) noexcept {
  TyInterfaceTest Test = FindInterfaceTest(IID);
  if (Test && Test(this)) {
    Obj = Ref<IxObject>(this);
    return S_OK;
  }
  Obj = nullptr;
  return E_NOINTERFACE;
}

void TxObject::AfterConstruction() noexcept { _RefUse = true; }

void TxObject::BeforeDestruction() noexcept { _RefUse = false; }

namespace {
struct GUIDLess {
  bool operator()(const TGUID& A, const TGUID& B) const noexcept {
    if (A.D1 != B.D1) return A.D1 < B.D1;
    if (A.D2 != B.D2) return A.D2 < B.D2;
    if (A.D3 != B.D3) return A.D3 < B.D3;
    for (int I = 0; I < 8; ++I)
      if (A.D4[I] != B.D4[I]) return A.D4[I] < B.D4[I];
    return false;
  }
};

struct InterfaceTable {
  std::mutex Lock;
  std::map<TGUID, TyInterfaceTest, GUIDLess> Tests;
};

// Made at the first call, because interfaces register from initializers of variables in many
// source files, whose order is not fixed.
InterfaceTable& Interfaces() {
  static InterfaceTable Table;
  return Table;
}
}  // namespace

bool RegisterInterface(const TGUID& IID, TyInterfaceTest Test) noexcept {
  InterfaceTable& T = Interfaces();
  std::lock_guard<std::mutex> Guard(T.Lock);
  // A second registration of the same identifier leaves the first test in place.
  T.Tests.emplace(IID, Test);
  return true;
}

TyInterfaceTest FindInterfaceTest(const TGUID& IID) noexcept {
  InterfaceTable& T = Interfaces();
  std::lock_guard<std::mutex> Guard(T.Lock);
  auto It = T.Tests.find(IID);
  // The test is returned as a plain pointer, so the caller runs it outside the lock.
  return It == T.Tests.end() ? nullptr : It->second;
}
