#include "System/MainThreadDispatcher_y.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "System/Exceptions_y.h"
#include "System/UserInterfaceHost_y.h"
#include "System/Utf_y.h"

namespace {

std::mutex QueueLock;
std::deque<std::function<void()>> Queue;
std::atomic<TyWakeHook> WakeHook{nullptr};

// Waiters of WaitServingMainThread: woken when work is queued or a waited
// condition may have changed.
std::mutex WaitersLock;
std::condition_variable WaitersWake;
uint64_t WaitersGeneration = 0;

void Wake() {
  WakeMainThreadWaiters();
  if (TyWakeHook H = WakeHook.load()) H();
}

}  // namespace

struct TyMainThreadCalls {
  // A caller's wait for one routine run by InvokeAndWait. The main thread
  // takes it from Pending to Running before it runs the routine; an
  // abandoned caller takes it from Pending to Abandoned, after which it
  // never runs.
  struct TyWaiter {
    enum TyState { Pending, Running, Abandoned };
    std::mutex Lock;
    std::condition_variable Done;
    std::atomic<int> State{Pending};
    bool Finished = false;
    std::exception_ptr Error;
  };
  std::mutex Lock;
  bool Abandoned = false;
  // The waits of the worker in progress (one, or none), for Abandon to wake.
  std::vector<std::shared_ptr<TyWaiter>> Waiting;
};

namespace {
using TyWaiter = TyMainThreadCalls::TyWaiter;
thread_local std::shared_ptr<TyMainThreadCalls> ThreadCalls;
}  // namespace

EMainThreadCallAbandoned::EMainThreadCallAbandoned()
    : Exception(u"The work for the main thread was abandoned: its worker is being stopped.") {}

std::shared_ptr<TyMainThreadCalls> NewMainThreadCalls() { return std::make_shared<TyMainThreadCalls>(); }

void AbandonMainThreadCalls(const std::shared_ptr<TyMainThreadCalls>& Calls) {
  std::vector<std::shared_ptr<TyWaiter>> Waiting;
  {
    std::lock_guard<std::mutex> L(Calls->Lock);
    Calls->Abandoned = true;
    Waiting = Calls->Waiting;
  }
  for (const std::shared_ptr<TyWaiter>& W : Waiting) {
    std::lock_guard<std::mutex> L(W->Lock);
    W->Done.notify_all();
  }
}

TyMainThreadCallsScope::TyMainThreadCallsScope(std::shared_ptr<TyMainThreadCalls> Calls)
    : _Previous(std::exchange(ThreadCalls, std::move(Calls))) {}

TyMainThreadCallsScope::~TyMainThreadCallsScope() { ThreadCalls = std::move(_Previous); }

void PostToMainThread(std::function<void()> Routine) {
  {
    std::lock_guard<std::mutex> L(QueueLock);
    Queue.push_back(std::move(Routine));
  }
  Wake();
}

void InvokeAndWait(const std::function<void()>& Routine) {
  if (IsProcessMainThread()) {
    Routine();
    return;
  }
  const std::shared_ptr<TyMainThreadCalls> Calls = ThreadCalls;
  auto W = std::make_shared<TyWaiter>();
  if (Calls) {
    std::lock_guard<std::mutex> L(Calls->Lock);
    if (Calls->Abandoned) throw EMainThreadCallAbandoned();
    Calls->Waiting.push_back(W);
  }
  const auto Unregister = [&Calls, &W] {
    if (!Calls) return;
    std::lock_guard<std::mutex> L(Calls->Lock);
    std::erase(Calls->Waiting, W);
  };
  PostToMainThread([W, Routine] {
    int Expected = TyWaiter::Pending;
    if (!W->State.compare_exchange_strong(Expected, TyWaiter::Running)) return;
    std::exception_ptr Error;
    try {
      Routine();
    } catch (...) {
      Error = std::current_exception();
    }
    std::lock_guard<std::mutex> L(W->Lock);
    W->Error = Error;
    W->Finished = true;
    W->Done.notify_all();
  });
  const auto IsAbandoned = [&Calls] {
    if (!Calls) return false;
    std::lock_guard<std::mutex> L(Calls->Lock);
    return Calls->Abandoned;
  };
  std::unique_lock<std::mutex> L(W->Lock);
  for (;;) {
    W->Done.wait(L, [&] { return W->Finished || (W->State.load() == TyWaiter::Pending && IsAbandoned()); });
    if (W->Finished) break;
    int Expected = TyWaiter::Pending;
    if (W->State.compare_exchange_strong(Expected, TyWaiter::Abandoned)) {
      L.unlock();
      Unregister();
      throw EMainThreadCallAbandoned();
    }
    // The main thread took it first: its end is waited for.
  }
  L.unlock();
  Unregister();
  if (W->Error) std::rethrow_exception(W->Error);
}

Integer DrainMainThreadQueue() {
  if (!IsProcessMainThread()) return 0;
  // As many routines as are queued now, each taken from the queue only when
  // it runs: a routine that waits (WaitServingMainThread, a modal loop)
  // drains again inside, and the routines queued behind it, a worker's
  // InvokeAndWait among them, must still be in the queue for that drain,
  // or the routine would wait for a worker that waits for it.
  size_t Limit = 0;
  {
    std::lock_guard<std::mutex> L(QueueLock);
    Limit = Queue.size();
  }
  Integer Count = 0;
  for (; static_cast<size_t>(Count) < Limit; ++Count) {
    std::function<void()> Routine;
    {
      std::lock_guard<std::mutex> L(QueueLock);
      if (Queue.empty()) break;
      Routine = std::move(Queue.front());
      Queue.pop_front();
    }
    RunGuarded(Routine);
  }
  return Count;
}

Integer PendingMainThreadRoutines() {
  std::lock_guard<std::mutex> L(QueueLock);
  return static_cast<Integer>(Queue.size());
}

void WakeMainThreadWaiters() {
  {
    std::lock_guard<std::mutex> L(WaitersLock);
    ++WaitersGeneration;
  }
  WaitersWake.notify_all();
}

void WaitServingMainThread(const std::function<bool()>& Done) {
  const bool Main = IsProcessMainThread();
  for (;;) {
    uint64_t Seen;
    {
      std::lock_guard<std::mutex> L(WaitersLock);
      Seen = WaitersGeneration;
    }
    if (Main) DrainMainThreadQueue();
    if (Done()) return;
    std::unique_lock<std::mutex> L(WaitersLock);
    // The timeout covers a Done that changes without a wake.
    WaitersWake.wait_for(L, std::chrono::milliseconds(20), [&] { return WaitersGeneration != Seen; });
  }
}

TyWakeHook SetMainThreadWakeHook(TyWakeHook Hook) { return WakeHook.exchange(Hook); }

namespace {
std::atomic<TyDispatchExceptionReporter> DispatchReporter{nullptr};
}  // namespace

TyDispatchExceptionReporter SetDispatchExceptionReporter(TyDispatchExceptionReporter Reporter) noexcept {
  return DispatchReporter.exchange(Reporter);
}

void ReportDispatchException(std::exception_ptr Error) noexcept {
  if (const TyDispatchExceptionReporter Reporter = DispatchReporter.load()) return Reporter(Error);
  ShowDispatchException(Error);
}

void ShowDispatchException(std::exception_ptr Error) noexcept {
  try {
    String Text;
    try {
      std::rethrow_exception(Error);
    } catch (const Exception& E) {
      Text = E.Message();
    } catch (const std::exception& E) {
      Text = UTF8ToCharLenient(E.what());
    } catch (...) {
      Text = u"Unknown error";
    }
    UserInterfaceHost().MessageBoxOK(Text, TyMessageBoxKind::Error);
  } catch (...) {
    // The boundary itself never raises: a host that fails loses the report.
  }
}

bool RunGuarded(const std::function<void()>& Routine) noexcept {
  try {
    Routine();
    return true;
  } catch (...) {
    ReportDispatchException(std::current_exception());
    return false;
  }
}
