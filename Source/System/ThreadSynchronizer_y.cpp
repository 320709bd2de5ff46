/*
 * Runs work on a detached thread or on the caller's own and routes its events to the main thread.
 * Start runs Execute, and Finished then releases whoever is in WaitFor. The object's lock guards
 * the started and finished flags; a global lock guards the shared synchroniser.
 */
#include "System/ThreadSynchronizer_y.h"

#include <thread>

#include "System/MainThreadDispatcher_y.h"
#include "System/UserInterfaceHost_y.h"

namespace {
constexpr StringView Unit = u"Source\\System\\ThreadSynchronizer_y";
constexpr Integer AssertCreateOnMainThread = 61;

std::mutex GSynchronizerLock;
Ref<IyThreadSynchronizer> GSynchronizer;
}  // namespace

void CyThread::Start(bool Threaded) {
  {
    // A second Start returns here and runs nothing. The lock ends with this block because Finished
    // takes it again.
    std::lock_guard<std::mutex> L(_Lock);
    if (_Started) return;
    _Started = true;
  }
  if (!Threaded) {
    _ThreadHandle = 0;
    try {
      Execute();
    } catch (...) {
      // Marks the end before the exception reaches the caller; otherwise a WaitFor on another
      // thread would block for good.
      Finished();
      throw;
    }
    Finished();
    return;
  }
  // Threaded before the thread exists, so its first event goes to the main
  // thread.
  _ThreadHandle.store(1, std::memory_order_release);
  Ref<CyThread> Self(this);
  try {
    // Detached: the thread holds its object until Execute returns, and
    // WaitFor takes the join's place.
    std::thread T([Self]() mutable {
      Self->Run();
      Self = nullptr;
    });
    // Read before detach, after which T no longer refers to the thread.
    _ThreadHandle.store(static_cast<uint64_t>(T.native_handle()), std::memory_order_release);
    T.detach();
  } catch (const std::system_error&) {
    _ThreadHandle.store(0, std::memory_order_release);
    Finished();
  }
}

void CyThread::Run() noexcept {
  try {
    Execute();
  } catch (...) {
    // A worker's failure ends it quietly.
  }
  Finished();
}

void CyThread::Finished() noexcept {
  {
    std::lock_guard<std::mutex> L(_Lock);
    _Finished = true;
  }
  _Done.notify_all();
  // A main thread in WaitFor serves the dispatcher instead of waiting on _Done, so notify_all
  // alone would not reach it.
  WakeMainThreadWaiters();
}

bool CyThread::getIsFinished() {
  std::lock_guard<std::mutex> L(_Lock);
  return _Finished || !_Started;
}

void CyThread::WaitFor() {
  if (IsProcessMainThread()) {
    WaitServingMainThread([this] { return getIsFinished(); });
    return;
  }
  std::unique_lock<std::mutex> L(_Lock);
  _Done.wait(L, [this] { return _Finished || !_Started; });
}

void CyThread::ExecuteEvent(const Ref<IyThreadEvent>& Event) {
  // A reference of its own keeps the event alive if the caller's Ref is cleared while it runs.
  const Ref<IyThreadEvent> Held = Event;
  if (!getIsThreaded()) {
    Held->Execute();
    return;
  }
  if (const Ref<IyThreadSynchronizer> S = ThreadSynchronizerInstance()) S->ExecuteEvent(Held);
  else InvokeAndWait([&] { Held->Execute(); });
}

CyThreadSynchronizer::CyThreadSynchronizer() { yAssert(IsProcessMainThread(), Unit, AssertCreateOnMainThread); }

void CyThreadSynchronizer::ExecuteEvent(const Ref<IyThreadEvent>& Event) {
  const Ref<IyThreadEvent> Held = Event;
  InvokeAndWait([&] { Held->Execute(); });
}

void CreateThreadSynchronizer() {
  Ref<IyThreadSynchronizer> S = New<CyThreadSynchronizer>();
  std::lock_guard<std::mutex> L(GSynchronizerLock);
  GSynchronizer = S;
}

void ReleaseThreadSynchronizer() {
  // Declared before the guard, so destroyed after it: the synchroniser's reference is dropped with
  // the lock already free.
  Ref<IyThreadSynchronizer> S;
  std::lock_guard<std::mutex> L(GSynchronizerLock);
  S = std::move(GSynchronizer);
}

Ref<IyThreadSynchronizer> ThreadSynchronizerInstance() {
  std::lock_guard<std::mutex> L(GSynchronizerLock);
  return GSynchronizer;
}
