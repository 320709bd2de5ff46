// The main-thread queue: a routine that waits for a worker while the
// worker's InvokeAndWait is queued behind it in the same drain, and the
// bound that keeps a routine posting itself from starving the loop.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "System/MainThreadDispatcher_y.h"

namespace {

using DispatcherClock = std::chrono::steady_clock;

// Waits (a bounded while) until Count routines are queued.
bool DispatcherQueued(Integer Count) {
  const auto End = DispatcherClock::now() + std::chrono::seconds(10);
  while (PendingMainThreadRoutines() < Count && DispatcherClock::now() < End)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return PendingMainThreadRoutines() == Count;
}

// A routine closing something waits for a worker to stop, and the worker
// is in InvokeAndWait with its routine queued after the waiting one (both
// were queued before the drain began). The wait's own drain must run the
// worker's routine; before, it waited for ever for a routine the outer
// drain held back. The wait here is bounded, so a regression fails.
TEST(MainThreadDispatcher, AWaitInsideARoutineServesTheWorkerQueuedBehindIt) {
  std::atomic<bool> WorkerServed{false};
  bool SeenInsideTheWait = false;
  std::vector<std::string> Order;
  PostToMainThread([&] {
    Order.push_back("waiting routine");
    const auto End = DispatcherClock::now() + std::chrono::seconds(10);
    WaitServingMainThread([&] { return WorkerServed.load() || DispatcherClock::now() >= End; });
    SeenInsideTheWait = WorkerServed.load();
  });
  std::thread Worker([&] {
    InvokeAndWait([&] {
      Order.push_back("worker's routine");
      WorkerServed = true;
    });
  });
  ASSERT_TRUE(DispatcherQueued(2));
  PostToMainThread([&] { Order.push_back("routine after"); });
  DrainMainThreadQueue();
  Worker.join();
  EXPECT_TRUE(SeenInsideTheWait) << "the waiting routine did not see the worker's routine run";
  EXPECT_EQ(Order, (std::vector<std::string>{"waiting routine", "worker's routine", "routine after"}));
  EXPECT_EQ(PendingMainThreadRoutines(), 0);
}

// A drain runs at most the routines queued when it began: one that posts
// itself again runs once per drain, in order with the others.
TEST(MainThreadDispatcher, ARoutinePostingItselfRunsOncePerDrain) {
  int Runs = 0;
  std::function<void()> Again = [&] {
    ++Runs;
    if (Runs < 5) PostToMainThread(Again);
  };
  bool Other = false;
  PostToMainThread(Again);
  PostToMainThread([&] { Other = true; });
  EXPECT_EQ(DrainMainThreadQueue(), 2);
  EXPECT_EQ(Runs, 1);
  EXPECT_TRUE(Other);
  EXPECT_EQ(DrainMainThreadQueue(), 1);
  EXPECT_EQ(Runs, 2);
  while (DrainMainThreadQueue() > 0) {
  }
  EXPECT_EQ(Runs, 5);
}

// Abandoned calls: a worker's InvokeAndWait whose routine has not begun is
// released with EMainThreadCallAbandoned and its routine never runs; a later
// call raises at once; a call without the worker's scope is not touched.
TEST(MainThreadDispatcher, AbandonReleasesAWaitingCallWhoseRoutineNeverRuns) {
  const std::shared_ptr<TyMainThreadCalls> Calls = NewMainThreadCalls();
  std::atomic<int> Released{0};
  bool RoutineRan = false;
  std::thread Worker([&] {
    TyMainThreadCallsScope Scope(Calls);
    for (int I = 0; I < 2; ++I) {
      try {
        InvokeAndWait([&] { RoutineRan = true; });
      } catch (const EMainThreadCallAbandoned&) {
        ++Released;
      }
    }
  });
  ASSERT_TRUE(DispatcherQueued(1));
  AbandonMainThreadCalls(Calls);
  Worker.join();
  EXPECT_EQ(Released.load(), 2);
  EXPECT_EQ(DrainMainThreadQueue(), 1);
  EXPECT_FALSE(RoutineRan);
  // Another worker, outside any scope, is served as before.
  bool Served = false;
  std::thread Plain([&] { InvokeAndWait([&] { Served = true; }); });
  ASSERT_TRUE(DispatcherQueued(1));
  DrainMainThreadQueue();
  Plain.join();
  EXPECT_TRUE(Served);
}

// A routine that has begun when its caller is abandoned runs to its end,
// and the caller waits for it and takes its result.
TEST(MainThreadDispatcher, AbandonWaitsForARoutineThatHasBegun) {
  const std::shared_ptr<TyMainThreadCalls> Calls = NewMainThreadCalls();
  bool Returned = false;
  std::thread Worker([&] {
    TyMainThreadCallsScope Scope(Calls);
    InvokeAndWait([&] { AbandonMainThreadCalls(Calls); });
    Returned = true;
  });
  ASSERT_TRUE(DispatcherQueued(1));
  DrainMainThreadQueue();
  Worker.join();
  EXPECT_TRUE(Returned);
}

}  // namespace
