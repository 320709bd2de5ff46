#include "System/ObjectCrusher_y.h"

CyObjectCrusher::CyObjectCrusher(std::chrono::milliseconds QuietPeriod) : _QuietPeriod(QuietPeriod) {
  _Thread = std::thread([this] { ThreadExecute(); });
}

CyObjectCrusher::~CyObjectCrusher() {
  {
    std::lock_guard<std::mutex> G(_CriticalSection);
    _Stop = true;
  }
  _Event.notify_all();
  if (_Thread.joinable()) _Thread.join();
  // Whatever still waits goes with the crusher, on this thread, one object
  // at a time and outside the lock.
  for (;;) {
    Ref<IxObject> Item;
    {
      std::lock_guard<std::mutex> G(_CriticalSection);
      if (_List.empty()) break;
      Item = std::move(_List.front());
      _List.pop_front();
    }
  }
}

void CyObjectCrusher::CrushLater(const Ref<IxObject>& Item) {
  if (!Item) return;
  {
    std::lock_guard<std::mutex> G(_CriticalSection);
    _List.push_back(Item);
    _WorkArrived = true;
  }
  _Event.notify_all();
}

Int64 CyObjectCrusher::getWaitingCount() {
  std::lock_guard<std::mutex> G(_CriticalSection);
  return static_cast<Int64>(_List.size());
}

void CyObjectCrusher::ThreadExecute() {
  std::unique_lock<std::mutex> G(_CriticalSection);
  for (;;) {
    _Event.wait(G, [this] { return _Stop || _WorkArrived; });
    if (_Stop) return;
    _WorkArrived = false;
    // The quiet period: every new arrival starts it again.
    for (;;) {
      const bool Woken = _Event.wait_for(G, _QuietPeriod, [this] { return _Stop || _WorkArrived; });
      if (_Stop) return;
      if (!Woken) break;
      _WorkArrived = false;
    }
    while (!_List.empty()) {
      Ref<IxObject> Item = std::move(_List.front());
      _List.pop_front();
      G.unlock();
      Item = nullptr;
      G.lock();
      if (_Stop) return;
    }
  }
}

namespace {

std::mutex& CrusherLock() {
  static std::mutex M;
  return M;
}

Ref<IyObjectCrusher>& CrusherSlot() {
  static Ref<IyObjectCrusher> Slot;
  return Slot;
}

}  // namespace

Ref<IyObjectCrusher> ObjectCrusher() {
  std::lock_guard<std::mutex> G(CrusherLock());
  Ref<IyObjectCrusher>& Slot = CrusherSlot();
  if (!Slot) Slot = New<CyObjectCrusher>();
  return Slot;
}

void StartObjectCrusher() { ObjectCrusher(); }

void StopObjectCrusher() noexcept {
  Ref<IyObjectCrusher> Old;
  {
    std::lock_guard<std::mutex> G(CrusherLock());
    Old = std::move(CrusherSlot());
  }
  // The last reference joins the thread and releases what waits.
}
