/*
 * Checks that RunParallel calls its routine once per index, returns after the last one, passes on
 * a failure and can be nested. The pool's threads outlive a run, so their number carries over
 * between calls until StopWorkerPool.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include "System/Exceptions_y.h"
#include "System/WorkerPool_y.h"

TEST(WorkerPool, RunsEveryRoutineOnceAndWaitsForAll) {
  for (Int64 N : {0, 1, 2, 7, 64}) {
    std::vector<std::atomic<int>> Runs(static_cast<size_t>(N));
    RunParallel(N, [&](Int64 I) {
      // Uneven delays let later indices finish before earlier ones.
      std::this_thread::sleep_for(std::chrono::microseconds(100 * (I % 3)));
      Runs[static_cast<size_t>(I)]++;
    });
    for (Int64 I = 0; I < N; ++I) EXPECT_EQ(Runs[static_cast<size_t>(I)].load(), 1) << N << " " << I;
  }
}

TEST(WorkerPool, RoutinesRunAtOnceOnPersistentThreads) {
  // Four routines that each wait for all four to have started: they can
  // only finish when they run at the same time.
  std::atomic<int> Started{0};
  std::mutex M;
  std::set<std::thread::id> Threads;
  RunParallel(4, [&](Int64) {
    {
      std::lock_guard<std::mutex> G(M);
      Threads.insert(std::this_thread::get_id());
    }
    ++Started;
    while (Started.load() < 4) std::this_thread::yield();
  });
  EXPECT_EQ(Threads.size(), 4u);
  const Integer Before = WorkerPoolThreadCount();
  // Three pool threads are enough for four routines, which leaves room for the calling thread to
  // run one.
  EXPECT_GE(Before, 3);
  RunParallel(4, [](Int64) {});
  EXPECT_EQ(WorkerPoolThreadCount(), Before);
}

TEST(WorkerPool, AFailingRoutineRaisesAfterTheOthersFinished) {
  std::atomic<int> Done{0};
  try {
    RunParallel(6, [&](Int64 I) {
      // Index 4 may throw before index 1, yet "first" is the message expected.
      if (I == 1 || I == 4) throw QuillException(I == 1 ? u"first" : u"second");
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      ++Done;
    });
    FAIL() << "no exception";
  } catch (const QuillException& E) {
    EXPECT_EQ(E.Message(), u"first");
  }
  // Six routines less the two that throw; a failure must not cut the others short.
  EXPECT_EQ(Done.load(), 4);
}

TEST(WorkerPool, NestedRunsAndStopDoNotDeadlock) {
  std::atomic<int> Inner{0};
  // Each outer routine holds its thread while it waits for its inner run.
  RunParallel(3, [&](Int64) { RunParallel(3, [&](Int64) { ++Inner; }); });
  EXPECT_EQ(Inner.load(), 9);
  StopWorkerPool();
  EXPECT_EQ(WorkerPoolThreadCount(), 0);
  // A run after the stop must work again: 9 + 2 = 11.
  RunParallel(2, [&](Int64) { ++Inner; });
  EXPECT_EQ(Inner.load(), 11);
}

TEST(WorkerPool, WorkerCountFollowsTheOptionUnlessTraced) {
  SetParallelWorkerCount(5);
  EXPECT_EQ(ParallelWorkerCount(), 5);
  // Zero means no fixed number, so the processor count applies again.
  SetParallelWorkerCount(0);
  EXPECT_EQ(ParallelWorkerCount(), AffinityProcessorCount());
  EXPECT_GE(AffinityProcessorCount(), 1);
}
