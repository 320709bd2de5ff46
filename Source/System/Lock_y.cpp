#include "System/Lock_y.h"

void CyLock::EnterReadLock() {
  std::unique_lock<std::mutex> G(_CriticalSectionRead);
  const auto Self = std::this_thread::get_id();
  // Another thread writes: wait until it has released its last level.
  _Changed.wait(G, [&] { return _WriteDepth == 0 || _Writer == Self; });
  ++_CriticalSectionWriteCount;
}

bool CyLock::EnterReadLockOrSkip() {
  std::lock_guard<std::mutex> G(_CriticalSectionRead);
  if (_WriteDepth != 0 && _Writer != std::this_thread::get_id()) return false;
  ++_CriticalSectionWriteCount;
  return true;
}

void CyLock::LeaveReadLock() {
  std::lock_guard<std::mutex> G(_CriticalSectionRead);
  // At 0 without a writer the readers free the gate, whoever took it.
  if (--_CriticalSectionWriteCount == 0 && _WriteDepth == 0) _Changed.notify_all();
}

void CyLock::EnterWriteLock() {
  std::unique_lock<std::mutex> G(_CriticalSectionRead);
  const auto Self = std::this_thread::get_id();
  if (_WriteDepth != 0 && _Writer == Self) {
    ++_WriteDepth;
    return;
  }
  _Changed.wait(G, [&] { return _WriteDepth == 0 && _CriticalSectionWriteCount == 0; });
  _Writer = Self;
  _WriteDepth = 1;
}

void CyLock::LeaveWriteLock() {
  std::lock_guard<std::mutex> G(_CriticalSectionRead);
  if (--_WriteDepth == 0) {
    // The writer's own read locks, if any, now hold the gate as readers.
    _Writer = std::thread::id();
    _Changed.notify_all();
  }
}

Integer CyLock::ReadLockCount() {
  std::lock_guard<std::mutex> G(_CriticalSectionRead);
  return _CriticalSectionWriteCount;
}

bool CyLock::IsWritten() {
  std::lock_guard<std::mutex> G(_CriticalSectionRead);
  return _WriteDepth != 0;
}
