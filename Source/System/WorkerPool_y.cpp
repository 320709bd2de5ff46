#include "System/WorkerPool_y.h"

#include <sched.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "System/DesignHost_y.h"
#include "System/MainThreadDispatcher_y.h"
#include "System/UserInterfaceHost_y.h"

namespace {

std::atomic<Integer> WorkerCountCache{-1};
// Whether a tracer was attached when first asked (-1: not asked yet). The
// answer reads /proc, so it is asked once (at start-up) and kept: parallel
// steps run on every edit and must not cost a system call each.
std::atomic<int> DebuggerCache{-1};

// One call of RunParallel: routines are handed out by an atomic counter, so
// whoever is free (a pool thread or the caller) takes the next one.
struct TyRun {
  const std::function<void(Int64)>* Routine;
  Int64 Count;
  std::atomic<Int64> Next{0};
  std::atomic<Int64> Done{0};
  std::mutex Lock;
  std::condition_variable Finished;
  Int64 ErrorIndex = -1;
  std::exception_ptr Error;

  // Runs routines until none is left to take.
  void Work() {
    for (;;) {
      const Int64 I = Next.fetch_add(1, std::memory_order_relaxed);
      if (I >= Count) return;
      try {
        (*Routine)(I);
      } catch (...) {
        std::lock_guard<std::mutex> G(Lock);
        if (ErrorIndex < 0 || I < ErrorIndex) {
          ErrorIndex = I;
          Error = std::current_exception();
        }
      }
      if (Done.fetch_add(1, std::memory_order_acq_rel) + 1 == Count) {
        std::lock_guard<std::mutex> G(Lock);
        Finished.notify_all();
      }
    }
  }
};

class TyWorkerPool {
 public:
  ~TyWorkerPool() { Stop(); }

  void EnsureThreads(size_t N) {
    std::lock_guard<std::mutex> G(_Lock);
    while (_Threads.size() < N) _Threads.emplace_back([this] { ThreadExecute(); });
  }

  void Post(const std::shared_ptr<TyRun>& Run) {
    {
      std::lock_guard<std::mutex> G(_Lock);
      _Runs.push_back(Run);
    }
    _Arrived.notify_all();
  }

  void Stop() noexcept {
    std::vector<std::thread> Threads;
    {
      std::lock_guard<std::mutex> G(_Lock);
      _Stopping = true;
      Threads.swap(_Threads);
    }
    _Arrived.notify_all();
    for (std::thread& T : Threads) T.join();
    std::lock_guard<std::mutex> G(_Lock);
    _Runs.clear();
    _Stopping = false;
  }

  size_t ThreadCount() {
    std::lock_guard<std::mutex> G(_Lock);
    return _Threads.size();
  }

 private:
  void ThreadExecute() {
    std::unique_lock<std::mutex> G(_Lock);
    for (;;) {
      _Arrived.wait(G, [this] { return _Stopping || !_Runs.empty(); });
      if (_Stopping) return;
      std::shared_ptr<TyRun> Run = _Runs.front();
      // A run whose routines are all taken leaves the queue; its caller
      // waits for the ones still running.
      if (Run->Next.load(std::memory_order_relaxed) >= Run->Count) {
        _Runs.pop_front();
        continue;
      }
      G.unlock();
      Run->Work();
      G.lock();
    }
  }

  std::mutex _Lock;
  std::condition_variable _Arrived;
  std::vector<std::thread> _Threads;
  std::deque<std::shared_ptr<TyRun>> _Runs;
  bool _Stopping = false;
};

TyWorkerPool& Pool() {
  static TyWorkerPool P;
  return P;
}

// More threads than this are never made, whatever a caller asks for.
constexpr Int64 MaxThreads = 256;

}  // namespace

Integer AffinityProcessorCount() {
  cpu_set_t Set;
  CPU_ZERO(&Set);
  if (sched_getaffinity(0, sizeof(Set), &Set) != 0) return 1;
  const Integer N = CPU_COUNT(&Set);
  return N > 0 ? N : 1;
}

static bool RunningWithDebugger() {
  int D = DebuggerCache.load(std::memory_order_relaxed);
  if (D < 0) {
    D = DesignHost()->IsRunningWithDebugger() ? 1 : 0;
    DebuggerCache.store(D, std::memory_order_relaxed);
  }
  return D == 1;
}

Integer ParallelWorkerCount() {
  if (RunningWithDebugger()) return 1;
  Integer N = WorkerCountCache.load(std::memory_order_relaxed);
  if (N < 1) {
    N = AffinityProcessorCount();
    WorkerCountCache.store(N, std::memory_order_relaxed);
  }
  return N;
}

void SetParallelWorkerCount(Integer Value) { WorkerCountCache.store(Value < 1 ? -1 : Value); }

void RunParallel(Int64 Count, const std::function<void(Int64 Index)>& Routine) {
  if (Count <= 0) return;
  if (Count == 1) {
    Routine(0);
    return;
  }
  auto Run = std::make_shared<TyRun>();
  Run->Routine = &Routine;
  Run->Count = Count;
  TyWorkerPool& P = Pool();
  P.EnsureThreads(static_cast<size_t>(std::min(Count - 1, MaxThreads)));
  P.Post(Run);
  Run->Work();
  {
    std::unique_lock<std::mutex> G(Run->Lock);
    auto Finished = [&] { return Run->Done.load(std::memory_order_acquire) == Count; };
    if (IsProcessMainThread()) {
      // A worker may hand work to the main thread and wait for it (a message
      // box through InvokeAndWait): the main thread serves the dispatcher
      // while it waits.
      while (!Run->Finished.wait_for(G, std::chrono::milliseconds(5), Finished)) {
        G.unlock();
        DrainMainThreadQueue();
        G.lock();
      }
    } else {
      Run->Finished.wait(G, Finished);
    }
  }
  if (Run->Error) std::rethrow_exception(Run->Error);
}

void StartWorkerPool() {
  const Integer N = ParallelWorkerCount();
  Pool().EnsureThreads(static_cast<size_t>(std::min<Int64>(N - 1, MaxThreads)));
}

void StopWorkerPool() noexcept { Pool().Stop(); }

Integer WorkerPoolThreadCount() { return static_cast<Integer>(Pool().ThreadCount()); }
