// The background runner: computes one kind of result over and over on a
// worker thread of its own while the user works, and hands every result to
// the main thread.
//
// The owner calls Start whenever the input changed; the worker waits for
// 500 ms of quiet and then runs the task once (CalcData). Any number of
// Starts during a quiet period or a computation give exactly one more cycle
// afterwards: the start signal holds at most one pending Start. Stop stops
// the run in progress in the run registry (System/XYZ30_y), so that its next
// read of the document raises.
//
// The worker waits on two auto-reset flags under one condition variable;
// when both are set, stop wins. It registers itself in the run registry
// first thing, attaches to the Java virtual machine when the host runs, and
// detaches when it ends. "A computation begins" and "a result is ready" are
// routines posted to the main-thread dispatcher, in that order per
// computation; they reach the feedback and the task data only while the
// runner lives: a result still queued when the runner is destroyed is
// dropped, since its run's registry entry is gone and its owner may be too.
//
// An exception escaping CalcData does not end the worker: the task turns its
// message into task data (FailedData), which is presented like any result,
// and the worker waits for the next Start.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "System/MainThreadDispatcher_y.h"
#include "System/Object_y.h"
#include "System/XYZ30_y.h"

// A result computed on the worker, presented on the main thread.
struct IyRunner30TaskData : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{5D390E99-8826-4010-BD45-61DC10CACCF5}");
  // Main thread; answers whether the result was shown (false: it was stale).
  virtual bool Ready() = 0;
};
Y_REGISTER_INTERFACE(IyRunner30TaskData);

// What a runner computes.
struct IyRunner30Task : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{69F66FC6-ACDD-41B9-9933-BEFEFB1036C3}");
  // Worker thread; nil: nothing to present (the last result stands).
  virtual Ref<IyRunner30TaskData> CalcData() = 0;
  // Worker thread: the result of a computation whose CalcData raised, with
  // the exception's message.
  virtual Ref<IyRunner30TaskData> FailedData(const String& Message) = 0;
};
Y_REGISTER_INTERFACE(IyRunner30Task);

// Hears on the main thread when a computation begins and how its result was
// handled.
struct IyRunner30TaskFeedback : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{F6C72A98-27C1-4410-8675-8775B7F29DBB}");
  virtual void Start() = 0;
  virtual void Ready(bool Display) = 0;
};
Y_REGISTER_INTERFACE(IyRunner30TaskFeedback);

struct IyRunner30 : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{7E6EB4CA-75F1-4403-8170-FD32276161C3}");
  // Signals changed input; returns at once.
  virtual void Start() = 0;
  // Stops the worker's run in progress in the run registry.
  virtual void Stop() = 0;
};
Y_REGISTER_INTERFACE(IyRunner30);

// The runner's time. The program uses the steady clock; tests move a clock
// of their own.
struct IyRunner30Clock {
  using TimePoint = std::chrono::steady_clock::time_point;
  virtual ~IyRunner30Clock() = default;
  virtual TimePoint Now() = 0;
  // Waits on Signal, whose mutex Lock holds, until it is notified or this
  // clock reaches Deadline (TimePoint::max(): no time limit). May return
  // early; callers test their condition again.
  virtual void WaitUntil(std::condition_variable& Signal, std::unique_lock<std::mutex>& Lock, TimePoint Deadline) = 0;
};
std::shared_ptr<IyRunner30Clock> SteadyRunner30Clock();

// Attaches the calling thread to the Java virtual machine while the object
// lives, when the host runs (at once) or once the thread first uses it (a
// start that waits for its first use begins then, not here): the background
// threads call Java processors.
class TyJavaThreadAttachment {
 public:
  TyJavaThreadAttachment();
  ~TyJavaThreadAttachment();
  TyJavaThreadAttachment(const TyJavaThreadAttachment&) = delete;
  TyJavaThreadAttachment& operator=(const TyJavaThreadAttachment&) = delete;
};

class CyRunner30 : public CyObject, public virtual IyRunner30 {
 public:
  static constexpr std::chrono::milliseconds QuietPeriod{500};
  // The worker's nice value: it runs behind the main thread (and any other
  // thread of normal priority) whenever they compete for a processor.
  static constexpr int WorkerNiceness = 10;

  // Starts the worker. Main thread.
  CyRunner30(Ref<IyRunner30Task> Task, Ref<IyRunner30TaskFeedback> Feedback,
             std::shared_ptr<IyRunner30Clock> Clock = SteadyRunner30Clock());
  // Stops the worker (at once in a quiet period or while idle; after the
  // computation in progress, which the owner stops first) and joins it
  // without serving the main-thread queue: a computation's call to the main
  // thread that has not begun is abandoned (EMainThreadCallAbandoned in the
  // worker); drops results still queued; removes the worker's registry entry.
  ~CyRunner30() override;
  CyRunner30(const CyRunner30&) = delete;
  CyRunner30& operator=(const CyRunner30&) = delete;

  void Start() override;
  void Stop() override;
  // The worker's thread ID; 0 until it registered.
  TyXYZ30ThreadID getThreadID() const { return _ThreadID.load(); }

 private:
  // Main thread only: whether the posted routines may still reach the
  // feedback and the task data.
  struct TyLife {
    bool Alive = true;
  };

  void ThreadExecute();
  void ThreadLoop();
  // Waits for stop or start; answers true for start (consumed).
  bool WaitForStart();
  // The quiet period; answers true when it passed without a stop.
  bool WaitForQuiet();
  void PostStart();
  void PostReady(Ref<IyRunner30TaskData> Data);

  Ref<IyRunner30Task> _Runner30Task;
  Ref<IyRunner30TaskFeedback> _Runner30TaskFeedback;
  std::shared_ptr<IyRunner30Clock> _Clock;
  std::shared_ptr<TyLife> _Life = std::make_shared<TyLife>();
  std::mutex _Lock;
  std::condition_variable _Signal;
  bool _StopEvent = false;
  bool _StartEvent = false;
  std::atomic<TyXYZ30ThreadID> _ThreadID{0};
  std::atomic<bool> _Finished{false};
  // The worker's calls to the main thread, abandoned by the destructor.
  std::shared_ptr<TyMainThreadCalls> _Calls = NewMainThreadCalls();
  std::thread _Thread;
};

// Takes the runner's place where no background work is wanted.
class CyRunner30NIL : public CyObject, public virtual IyRunner30 {
 public:
  void Start() override {}
  void Stop() override {}
};

class CyRunner30TaskFeedbackNIL : public CyObject, public virtual IyRunner30TaskFeedback {
 public:
  void Start() override {}
  void Ready(bool) override {}
};
