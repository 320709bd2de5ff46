// CyLock: the reader/writer lock of an edited document.
//
// Readers share the lock and are admitted while others read, also when a
// writer waits (there is no writer preference). A writer excludes every
// other thread; it may nest write locks and take read locks of its own.
// EnterReadLockOrSkip never waits for a writer: it answers false exactly
// when another thread writes. The readers' hold belongs to no thread, so the
// last read lock may be given back by another thread than the first.
//
// Calling rules: each successful read enter is matched by one LeaveReadLock
// (on any thread); each EnterWriteLock by one LeaveWriteLock on the same
// thread; a thread that holds only read locks never asks for the write lock.
//
// Built over a mutex and a condition variable.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include "System/Object_y.h"

struct IyLock : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{5B4E29E3-9B27-418A-B65D-EA49D8829D63}");
  virtual void EnterReadLock() = 0;
  virtual bool EnterReadLockOrSkip() = 0;
  virtual void LeaveReadLock() = 0;
  virtual void EnterWriteLock() = 0;
  virtual void LeaveWriteLock() = 0;
};
Y_REGISTER_INTERFACE(IyLock);

class CyLock : public CyObject, public virtual IyLock {
 public:
  void EnterReadLock() override;
  bool EnterReadLockOrSkip() override;
  void LeaveReadLock() override;
  void EnterWriteLock() override;
  void LeaveWriteLock() override;

  // The read locks held at present, all threads together.
  Integer ReadLockCount();
  // True while some thread holds the write lock.
  bool IsWritten();

 private:
  // The state guard: held only for the steps of one operation, never while
  // a thread waits (waiting releases it).
  std::mutex _CriticalSectionRead;
  // Signalled whenever the lock may have become free or lost its writer.
  std::condition_variable _Changed;
  // The gate: the writing thread with its nesting depth; held by the
  // readers as a group while there is no writer and the count is above 0.
  std::thread::id _Writer;
  Integer _WriteDepth = 0;
  Integer _CriticalSectionWriteCount = 0;
};
