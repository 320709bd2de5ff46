#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <new>
#include <thread>
#include <vector>

#include "Sync/Runner30_y.h"
#include "SyncTestClock.h"
#include "System/MainThreadDispatcher_y.h"
#include "System/Utf_y.h"

namespace {

using namespace std::chrono_literals;
using TyTimePoint = IyRunner30Clock::TimePoint;

using TyTestRunnerClock = TySyncTestClock;

// The main thread's record of what reached it.
struct TyRunnerLog {
  std::vector<std::string> Events;
};

class TyLoggedData : public CyObject, public virtual IyRunner30TaskData {
 public:
  TyLoggedData(TyRunnerLog& Log, std::string What, Int64 Run, TyXYZ30ThreadID Thread)
      : _Log(Log), _What(std::move(What)), _Run(Run), _Thread(Thread) {}
  // Shown only while its run is current, as the validation's result is.
  bool Ready() override {
    const bool Current = CyXYZ30::Display(_Run, _Thread);
    _Log.Events.push_back(_What + (Current ? " shown" : " stale"));
    return Current;
  }

 private:
  TyRunnerLog& _Log;
  std::string _What;
  Int64 _Run;
  TyXYZ30ThreadID _Thread;
};

// Each computation takes a run number and does what Body says.
class TyScriptedTask : public CyObject, public virtual IyRunner30Task {
 public:
  explicit TyScriptedTask(TyRunnerLog& Log) : _Log(Log) {}
  std::function<void()> Body = [] {};
  std::atomic<int> Computations{0};
  Ref<IyRunner30TaskData> CalcData() override {
    _Run = CyXYZ30::Start();
    ++Computations;
    Body();
    return New<TyLoggedData>(_Log, "result", _Run, CyXYZ30::CurrentThreadID());
  }
  Ref<IyRunner30TaskData> FailedData(const String& Message) override {
    return New<TyLoggedData>(_Log, "error " + CharToUTF8Lenient(Message), _Run, CyXYZ30::CurrentThreadID());
  }

 private:
  TyRunnerLog& _Log;
  Int64 _Run = -1;
};

class TyLoggedFeedback : public CyObject, public virtual IyRunner30TaskFeedback {
 public:
  explicit TyLoggedFeedback(TyRunnerLog& Log) : _Log(Log) {}
  void Start() override { _Log.Events.push_back("begins"); }
  void Ready(bool Display) override { _Log.Events.push_back(Display ? "ready" : "dropped"); }

 private:
  TyRunnerLog& _Log;
};

class RunnerTest : public ::testing::Test {
 protected:
  TyRunnerLog Log;
  std::shared_ptr<TyTestRunnerClock> Clock = std::make_shared<TyTestRunnerClock>();
  Ref<TyScriptedTask> Task = New<TyScriptedTask>(Log);
  Ref<CyRunner30> Runner;

  void MakeRunner() { Runner = New<CyRunner30>(Task, New<TyLoggedFeedback>(Log), Clock); }
  // Lets the quiet period pass and waits until the worker is idle again.
  void PassQuietPeriod() {
    ASSERT_EQ(Clock->Asleep(true), TyTimePoint::duration(CyRunner30::QuietPeriod));
    Clock->Advance(CyRunner30::QuietPeriod);
  }
  void WaitIdle() { Clock->Asleep(false); }
  // The main thread's queue, drained until Count events arrived.
  void DrainUntil(size_t Count) {
    WaitServingMainThread([&] {
      DrainMainThreadQueue();
      return Log.Events.size() >= Count;
    });
  }
};

// One Start: nothing before the quiet period ends (the case between: one
// tick short), then exactly one computation, announced before its result.
TEST_F(RunnerTest, OneStartComputesOnceAfterTheQuietPeriod) {
  MakeRunner();
  EXPECT_EQ(Clock->Asleep(false), TyTimePoint::duration::max());
  Runner->Start();
  ASSERT_EQ(Clock->Asleep(true), TyTimePoint::duration(CyRunner30::QuietPeriod));
  Clock->Advance(CyRunner30::QuietPeriod - 1ms);
  EXPECT_EQ(Clock->Asleep(true), TyTimePoint::duration(1ms));
  EXPECT_EQ(Task->Computations.load(), 0);
  Clock->Advance(1ms);
  WaitIdle();
  DrainUntil(3);
  EXPECT_EQ(Task->Computations.load(), 1);
  EXPECT_EQ(Log.Events, (std::vector<std::string>{"begins", "result shown", "ready"}));
}

// Ten Starts in the quiet period, and a Start during a computation: each
// gives exactly one more cycle.
TEST_F(RunnerTest, ManyStartsGiveOneMoreRun) {
  MakeRunner();
  Runner->Start();
  ASSERT_EQ(Clock->Asleep(true), TyTimePoint::duration(CyRunner30::QuietPeriod));
  for (int I = 0; I < 9; ++I) Runner->Start();
  PassQuietPeriod();  // the first Start's cycle
  PassQuietPeriod();  // one more for the other nine
  WaitIdle();
  EXPECT_EQ(Task->Computations.load(), 2);

  std::atomic<bool> Release{false}, Inside{false};
  Task->Body = [&] {
    Inside = true;
    while (!Release) std::this_thread::yield();
  };
  Runner->Start();
  PassQuietPeriod();
  while (!Inside) std::this_thread::yield();
  Runner->Start();
  Runner->Start();
  Release = true;
  PassQuietPeriod();
  WaitIdle();
  EXPECT_EQ(Task->Computations.load(), 4);
  DrainUntil(12);
  // Drained only now: each earlier result was overtaken by a newer run.
  EXPECT_EQ(std::count(Log.Events.begin(), Log.Events.end(), "begins"), 4);
  EXPECT_EQ(std::count(Log.Events.begin(), Log.Events.end(), "dropped"), 3);
  EXPECT_EQ(Log.Events.back(), "ready");
}

// Destroying the runner in the quiet period ends the worker at once without
// computing, and removes its registry entry.
TEST_F(RunnerTest, DestroyInTheQuietPeriod) {
  MakeRunner();
  Runner->Start();
  ASSERT_EQ(Clock->Asleep(true), TyTimePoint::duration(CyRunner30::QuietPeriod));
  const TyXYZ30ThreadID Worker = Runner->getThreadID();
  EXPECT_NE(Worker, 0u);
  EXPECT_TRUE(CyXYZ30::Contains(Worker));
  Runner = nullptr;
  EXPECT_EQ(Task->Computations.load(), 0);
  EXPECT_FALSE(CyXYZ30::Contains(Worker));
  DrainMainThreadQueue();
  EXPECT_TRUE(Log.Events.empty());
}

// A computation waiting for the main thread when its runner goes: the
// destructor returns without serving the main-thread queue (the routine
// posted before it does not run inside it), the waiting routine never runs,
// and the computation ends with EMainThreadCallAbandoned.
TEST_F(RunnerTest, DestroyWhileTheComputationWaitsForTheMainThreadRunsNoPostedWork) {
  std::atomic<bool> Waiting{false}, RoutineRan{false}, Abandoned{false};
  Task->Body = [&] {
    Waiting = true;
    try {
      InvokeAndWait([&] { RoutineRan = true; });
    } catch (const EMainThreadCallAbandoned&) {
      Abandoned = true;
      throw;
    }
  };
  MakeRunner();
  Runner->Start();
  PassQuietPeriod();
  // The start's report and the computation's call are queued, unserved.
  while (!Waiting.load() || PendingMainThreadRoutines() < 2) std::this_thread::yield();
  bool OtherRan = false;
  PostToMainThread([&] { OtherRan = true; });
  Runner = nullptr;
  EXPECT_FALSE(OtherRan) << "the destructor served the main-thread queue";
  EXPECT_TRUE(Abandoned.load());
  DrainMainThreadQueue();
  EXPECT_FALSE(RoutineRan.load()) << "an abandoned routine ran after its caller gave it up";
  EXPECT_TRUE(OtherRan);
  EXPECT_TRUE(Log.Events.empty());
}

// A result still queued when the runner goes is never presented: its
// registry entry is gone (Display would assert) and so may be its owner.
TEST_F(RunnerTest, ALateResultOfADestroyedRunnerIsDropped) {
  MakeRunner();
  Runner->Start();
  PassQuietPeriod();
  WaitIdle();
  ASSERT_EQ(PendingMainThreadRoutines(), 2);
  Runner = nullptr;
  DrainMainThreadQueue();
  EXPECT_TRUE(Log.Events.empty());
}

// Stop reaches a worker blocked in a read of its run: the read raises at
// its next check, the failure becomes task data, and that result is stale.
// A Start before the stale result arrives gives a run whose result shows.
TEST_F(RunnerTest, StopWakesABlockedReaderAndItsResultIsStale) {
  MakeRunner();
  Runner->Stop();  // before the worker registered, or with no run: harmless
  std::atomic<bool> Reading{false};
  Task->Body = [&] {
    Reading = true;
    for (;;) {
      CyXYZ30::Check();
      std::this_thread::yield();
    }
  };
  Runner->Start();
  PassQuietPeriod();
  while (!Reading) std::this_thread::yield();
  Runner->Stop();
  WaitIdle();
  Task->Body = [] {};
  DrainUntil(3);
  EXPECT_EQ(Log.Events, (std::vector<std::string>{"begins", "error The operation was cancelled. stale", "dropped"}));
  Runner->Start();
  PassQuietPeriod();
  WaitIdle();
  DrainUntil(6);
  EXPECT_EQ(Log.Events.back(), "ready");
}

// Any exception escaping CalcData, of the system's family or not, becomes a
// result with its message, and the worker goes on computing.
TEST_F(RunnerTest, AnyExceptionBecomesAnErrorResultAndTheLoopGoesOn) {
  MakeRunner();
  const std::vector<std::function<void()>> Failures = {
      [] { throw QuillException(u"Processor failed"); },
      [] { throw std::bad_alloc(); },
      [] { throw 42; },
  };
  for (const auto& Failure : Failures) {
    Task->Body = Failure;
    Runner->Start();
    PassQuietPeriod();
    WaitIdle();
    DrainUntil(Log.Events.size() + 3);
  }
  Task->Body = [] {};
  Runner->Start();
  PassQuietPeriod();
  WaitIdle();
  DrainUntil(12);
  EXPECT_EQ(Task->Computations.load(), 4);
  ASSERT_EQ(Log.Events.size(), 12u);
  EXPECT_EQ(Log.Events[1], "error Processor failed shown");
  EXPECT_EQ(Log.Events[4].rfind("error ", 0), 0u);
  EXPECT_EQ(Log.Events[7], "error The background computation failed with an unknown error. shown");
  EXPECT_EQ(Log.Events[10], "result shown");
}

// The real clock: one Start gives one computation, no sooner than the quiet
// period after it.
TEST(RunnerSteadyClock, OneStartOneComputation) {
  TyRunnerLog Log;
  const Ref<TyScriptedTask> Task = New<TyScriptedTask>(Log);
  const auto Before = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point At;
  Task->Body = [&] { At = std::chrono::steady_clock::now(); };
  Ref<CyRunner30> Runner = New<CyRunner30>(Task, New<CyRunner30TaskFeedbackNIL>());
  Runner->Start();
  WaitServingMainThread([&] {
    DrainMainThreadQueue();
    return Log.Events.size() >= 1;
  });
  EXPECT_GE(At - Before, CyRunner30::QuietPeriod);
  EXPECT_EQ(Log.Events, std::vector<std::string>{"result shown"});
  Runner = nullptr;
  EXPECT_EQ(Task->Computations.load(), 1);
}

}  // namespace
