#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "System/SchedulingSlice_y.h"
#include "System/XYZ30_y.h"

namespace {

// Runs Fn on a thread of its own and waits for it.
template <class F>
void OnRegistryWorker(F Fn) {
  std::thread T(Fn);
  T.join();
}

// A worker that never registered is never stopped; the main thread is no
// run's worker, and only the resolver's check may be called there.
TEST(RunRegistry, ThreadsWithoutAnEntryAndTheMainThread) {
  EXPECT_THROW(CyXYZ30::Check(), EAssertionFailed);
  EXPECT_NO_THROW(CyXYZ30::Check_HACK_NO_THREAD_CHECK_ONLY_RESOLVER_());
  EXPECT_NO_THROW(CyXYZ30::MUST_BE_MAIN_THREAD(u"Unit", 1));
  EXPECT_THROW(CyXYZ30::MUST_BE_THREAD(u"Unit", 1), EAssertionFailed);
  EXPECT_NO_THROW(CyXYZ30::Stop(0));
  EXPECT_NO_THROW(CyXYZ30::Stop());  // the main thread has no run to stop
  bool Quiet = false;
  OnRegistryWorker([&] {
    CyXYZ30::Check();
    CyXYZ30::Stop();  // no entry: nothing
    CyXYZ30::Check_HACK_NO_THREAD_CHECK_ONLY_RESOLVER_();
    Quiet = !CyXYZ30::Contains(CyXYZ30::CurrentThreadID());
  });
  EXPECT_TRUE(Quiet);
}

// Run numbers: a fresh entry's first run is 0; a stop makes the run stale
// and its reads raise; the next start is n + 2 and reads go on.
TEST(RunRegistry, StartStopAndDisplay) {
  TyXYZ30ThreadID Worker = 0;
  Int64 First = -5, Second = -5, Third = -5;
  bool RaisedWhileStopped = false, QuietAfterRestart = false;
  OnRegistryWorker([&] {
    Worker = CyXYZ30::Add();
    First = CyXYZ30::Start();
    Second = CyXYZ30::Start();
  });
  EXPECT_EQ(First, 0);
  EXPECT_EQ(Second, 1);
  EXPECT_TRUE(CyXYZ30::Display(Second, Worker));
  EXPECT_FALSE(CyXYZ30::Display(First, Worker));
  CyXYZ30::Stop(Worker);  // from the main thread, by ID
  EXPECT_FALSE(CyXYZ30::Display(Second, Worker));
  // The entry outlives its thread; a new thread acting for the same ID
  // checks it explicitly.
  OnRegistryWorker([&] {
    try {
      CyXYZ30::Check(Worker);
    } catch (const CyXYZ30StoppedException&) {
      RaisedWhileStopped = true;
    }
    Third = CyXYZ30::Start(Worker);
    CyXYZ30::Check(Worker);
    CyXYZ30::Check_HACK_NO_THREAD_CHECK_ONLY_RESOLVER_(Worker);
    QuietAfterRestart = true;
  });
  EXPECT_TRUE(RaisedWhileStopped);
  EXPECT_EQ(Third, Second + 2);
  EXPECT_TRUE(QuietAfterRestart);
  EXPECT_TRUE(CyXYZ30::Display(Third, Worker));
  // Add again: a fresh entry.
  CyXYZ30::Add(Worker);
  EXPECT_TRUE(CyXYZ30::Display(-1, Worker));
  EXPECT_EQ(CyXYZ30::Start(Worker), 0);
  CyXYZ30::Remove(Worker);
  EXPECT_FALSE(CyXYZ30::Contains(Worker));
}

// A worker stopping its own run (a reader that found the text changed).
TEST(RunRegistry, AWorkerStopsItsOwnRun) {
  bool Raised = false;
  OnRegistryWorker([&] {
    const TyXYZ30ThreadID Me = CyXYZ30::Add();
    const Int64 Run = CyXYZ30::Start();
    CyXYZ30::Stop();
    try {
      CyXYZ30::Check();
    } catch (const CyXYZ30StoppedException&) {
      Raised = !CyXYZ30::Display(Run, Me);
    }
    CyXYZ30::Remove(Me);
  });
  EXPECT_TRUE(Raised);
}

// Runs bound to a key (a document's lock) are stopped by the key alone:
// only the running ones bound to it, and a run's binding ends with it.
TEST(RunRegistry, StopBoundStopsTheRunningRunsOfItsKey) {
  const int A = 0, B = 0;
  const TyXYZ30ThreadID First = 0x7fffff01, Second = 0x7fffff02, Third = 0x7fffff03;
  for (TyXYZ30ThreadID T : {First, Second, Third}) CyXYZ30::Add(T);
  const Int64 RunA = CyXYZ30::Start(First), RunB = CyXYZ30::Start(Second), RunNone = CyXYZ30::Start(Third);
  CyXYZ30::Bind(&A, First);
  CyXYZ30::Bind(&B, Second);
  CyXYZ30::StopBound(nullptr);
  CyXYZ30::StopBound(&A);
  EXPECT_FALSE(CyXYZ30::Display(RunA, First));
  EXPECT_TRUE(CyXYZ30::Display(RunB, Second)) << "bound to another key";
  EXPECT_TRUE(CyXYZ30::Display(RunNone, Third)) << "bound to none";
  OnRegistryWorker([&] { EXPECT_THROW(CyXYZ30::Check(First), CyXYZ30StoppedException); });
  // A stopped run is not stopped again: its number stays where the stop
  // left it.
  CyXYZ30::StopBound(&A);
  EXPECT_TRUE(CyXYZ30::Display(RunA + 1, First));
  // The next run is bound to nothing until it binds itself.
  const Int64 Next = CyXYZ30::Start(First);
  CyXYZ30::StopBound(&A);
  EXPECT_TRUE(CyXYZ30::Display(Next, First));
  CyXYZ30::Bind(&A, First);
  CyXYZ30::StopBound(&A);
  EXPECT_FALSE(CyXYZ30::Display(Next, First));
  EXPECT_THROW(CyXYZ30::Bind(&A, 0x7fffff04), EAssertionFailed) << "no entry";
  for (TyXYZ30ThreadID T : {First, Second, Third}) CyXYZ30::Remove(T);
}

// Misuse on a thread that has no entry.
TEST(RunRegistry, AThreadWithoutAnEntryIsAnAssertion) {
  const TyXYZ30ThreadID Nobody = 0x7ffffff0;
  EXPECT_THROW(CyXYZ30::Remove(Nobody), EAssertionFailed);
  EXPECT_THROW(CyXYZ30::Start(Nobody), EAssertionFailed);
  EXPECT_THROW(CyXYZ30::Stop(Nobody), EAssertionFailed);
  EXPECT_THROW(CyXYZ30::Display(0, Nobody), EAssertionFailed);
  CyXYZ30::Add(Nobody);
  CyXYZ30::Remove(Nobody);
  EXPECT_THROW(CyXYZ30::Remove(Nobody), EAssertionFailed);  // twice
}

// The main thread's Stop and Display race with a worker's Start and Check;
// the locks keep every answer consistent: a run the worker saw stopped is
// never displayed.
TEST(RunRegistry, StopsRaceWithChecks) {
  TyXYZ30ThreadID Worker = 0;
  std::atomic<bool> Ready{false}, Done{false};
  std::atomic<int> Wrong{0};
  std::thread T([&] {
    Worker = CyXYZ30::Add();
    Ready = true;
    for (int I = 0; I < 20000; ++I) {
      const Int64 Run = CyXYZ30::Start();
      try {
        CyXYZ30::Check();
      } catch (const CyXYZ30StoppedException&) {
        if (CyXYZ30::Display(Run, Worker)) ++Wrong;
      }
    }
    Done = true;
  });
  while (!Ready) std::this_thread::yield();
  while (!Done) CyXYZ30::Stop(Worker);
  T.join();
  EXPECT_EQ(Wrong.load(), 0);
  CyXYZ30::Remove(Worker);
}

}  // namespace

namespace {

int NiceOf(TyXYZ30ThreadID ID) { return getpriority(PRIO_PROCESS, static_cast<id_t>(ID)); }

// Whether this process may lower a thread's nice value again (root or
// RLIMIT_NICE): probed on a thread of its own.
bool MayRaisePriority() {
  bool May = false;
  OnRegistryWorker([&] {
    const auto Self = static_cast<id_t>(CyXYZ30::CurrentThreadID());
    const int Own = getpriority(PRIO_PROCESS, Self);
    May = setpriority(PRIO_PROCESS, Self, Own + 1) == 0 && setpriority(PRIO_PROCESS, Self, Own) == 0;
  });
  return May;
}

// How far a worker gives way behind the main thread in these tests: ten
// nice steps, fewer when the process starts under `nice` (19 is the
// lowest); zero when it starts at 19 and nothing can give way.
int GiveWayGap(int Main) { return std::min(10, 19 - Main); }

}  // namespace

// A worker that gave way (a higher nice value) is raised to the stopping
// thread's priority by the stop, and to the main thread's while a
// TyXYZ30MainPriority lives: back to its own after it, kept when it goes by
// an exception. A worker at the caller's priority or above is left alone.
TEST(RunRegistry, StopsAndMainPriorityRaiseAWorkerThatGaveWay) {
  if (!MayRaisePriority()) GTEST_SKIP() << "the system does not let this process raise a thread's priority";
  const int Main = NiceOf(CyXYZ30::CurrentThreadID());
  const int Gap = GiveWayGap(Main);
  if (Gap <= 0) GTEST_SKIP() << "the process starts at the lowest priority: no worker can give way";
  std::atomic<TyXYZ30ThreadID> ID{0};
  std::atomic<int> Step{0};
  int InScope = 0, AfterScope = 0, AfterThrow = 0;
  std::thread Worker([&] {
    const TyXYZ30ThreadID Self = CyXYZ30::Add();
    setpriority(PRIO_PROCESS, static_cast<id_t>(Self), Main + Gap);
    {
      const TyXYZ30MainPriority Raised;
      InScope = NiceOf(Self);
    }
    AfterScope = NiceOf(Self);
    try {
      const TyXYZ30MainPriority Raised;
      throw CyXYZ30StoppedException();
    } catch (const CyXYZ30StoppedException&) {
      AfterThrow = NiceOf(Self);
    }
    setpriority(PRIO_PROCESS, static_cast<id_t>(Self), Main + Gap);
    ID = Self;
    while (Step.load() == 0) std::this_thread::yield();
    CyXYZ30::Remove(Self);
  });
  while (ID.load() == 0) std::this_thread::yield();
  EXPECT_EQ(InScope, Main);
  EXPECT_EQ(AfterScope, Main + Gap);
  EXPECT_EQ(AfterThrow, Main);
  CyXYZ30::Start(ID);
  CyXYZ30::Stop(ID);
  EXPECT_EQ(NiceOf(ID), Main);
  CyXYZ30::Stop(ID);  // already at the caller's: stays
  EXPECT_EQ(NiceOf(ID), Main);
  Step = 1;
  Worker.join();
}

// A run stopped while a worker's TyXYZ30MainPriority lives (the worker
// copying a block at the main thread's priority) keeps the worker raised
// after the guard goes, for its way out of the stopped run; a run that goes
// on gives the raise back.
TEST(RunRegistry, MainPriorityKeepsTheRaiseOfARunStoppedMeanwhile) {
  if (!MayRaisePriority()) GTEST_SKIP() << "the system does not let this process raise a thread's priority";
  const int Main = NiceOf(CyXYZ30::CurrentThreadID());
  const int Gap = GiveWayGap(Main);
  if (Gap <= 0) GTEST_SKIP() << "the process starts at the lowest priority: no worker can give way";
  for (const bool StopInside : {true, false}) {
    std::atomic<TyXYZ30ThreadID> ID{0};
    std::atomic<int> Step{0};
    int After = 0;
    std::thread Worker([&] {
      const TyXYZ30ThreadID Self = CyXYZ30::Add();
      CyXYZ30::Start();
      setpriority(PRIO_PROCESS, static_cast<id_t>(Self), Main + Gap);
      {
        const TyXYZ30MainPriority Raised;
        ID = Self;
        while (Step.load() == 0) std::this_thread::yield();
      }
      After = NiceOf(Self);
      CyXYZ30::Remove(Self);
    });
    while (ID.load() == 0) std::this_thread::yield();
    if (StopInside) CyXYZ30::Stop(ID);
    Step = 1;
    Worker.join();
    EXPECT_EQ(After, StopInside ? Main : Main + Gap) << "stopped inside: " << StopInside;
  }
}

// A scheduling slice asked for: the asking thread keeps its nice value,
// and the threads it starts afterwards keep the kernel's default (workers
// with the main thread's short slice would cut into it at every wake-up).
TEST(RunRegistry, ASchedulingSliceKeepsTheNiceValueAndIsTheAskersAlone) {
  constexpr std::uint64_t Long = 5000000;
  int Nice = 0, NiceAfter = -100;
  bool Taken = false;
  std::uint64_t Own = 0, Child = 0, Short = 0;
  std::thread Asker([&] {
    const auto Self = static_cast<id_t>(CyXYZ30::CurrentThreadID());
    Nice = std::min(19, NiceOf(Self) + 3);
    setpriority(PRIO_PROCESS, Self, Nice);
    Taken = RequestSchedulingSlice(Long);
    Own = SchedulingSliceNs();
    NiceAfter = NiceOf(Self);
    std::thread([&] { Child = SchedulingSliceNs(); }).join();
    RequestSchedulingSlice(ShortSchedulingSliceNs);
    Short = SchedulingSliceNs();
  });
  Asker.join();
  // A kernel before the slice request takes the call and keeps nothing.
  if (!Taken || Own == 0) GTEST_SKIP() << "the kernel keeps no scheduling slice per thread";
  EXPECT_EQ(Own, Long);
  EXPECT_NE(Child, Long);
  EXPECT_NE(Child, 0u);
  EXPECT_EQ(NiceAfter, Nice);
  EXPECT_EQ(Short, ShortSchedulingSliceNs);
}
