// Work that runs on a worker thread of its own, or directly on the calling
// thread, and hands each report to the main thread as an event, which the
// main thread runs while the worker waits.
//
// CyThread::Start(true) runs Execute on a new thread; the thread holds a
// reference to its object until Execute returns, and an exception that
// escapes Execute ends the thread quietly. Start(false) runs Execute on the
// calling thread and returns when it has. ExecuteEvent runs the event on the
// main thread through the process-wide synchroniser when threaded (the call
// returns once the event has run, raising what the event raised), directly
// otherwise. Data an event points to may so live on the worker's stack.
//
// The synchroniser hands events over through the main-thread dispatcher
// (System/MainThreadDispatcher_y), which the GUI loop drains on every
// wake-up, nested loops included; events run one at a time on the main
// thread. A main thread that waits for a worker (CyThread::WaitFor) serves
// the dispatcher while it waits, so a worker that hands an event to the main
// thread meanwhile is served and both go on.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "System/Exceptions_y.h"
#include "System/Object_y.h"

struct IyThreadEvent : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{C27C5F30-FCDC-4624-82A3-3AF5F736FF9B}");
  // What is to happen on the main thread.
  virtual void Execute() = 0;
};
Y_REGISTER_INTERFACE(IyThreadEvent);

struct IyThread : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{6C284001-3A02-4E1F-B58A-FD7C81BBD09E}");
  virtual void Start(bool Threaded) = 0;
  virtual void ExecuteEvent(const Ref<IyThreadEvent>& Event) = 0;
  virtual bool getIsThreaded() = 0;
};
Y_REGISTER_INTERFACE(IyThread);

struct IyThreadSynchronizer : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{C6FCB9B6-9F86-467B-BF26-D83944D4BA72}");
  // Runs the event on the main thread and returns when it has run; on the
  // main thread it runs at once.
  virtual void ExecuteEvent(const Ref<IyThreadEvent>& Event) = 0;
};
Y_REGISTER_INTERFACE(IyThreadSynchronizer);

class CyThreadEvent : public CyObject, public virtual IyThreadEvent {};

// An event of a routine.
class CyThreadEventRoutine final : public CyThreadEvent {
 public:
  explicit CyThreadEventRoutine(std::function<void()> Routine) : _Routine(std::move(Routine)) {}
  void Execute() override { _Routine(); }

 private:
  std::function<void()> _Routine;
};

class CyThread : public CyObject, public virtual IyThread {
 public:
  // Once; when the system refuses a new thread the object counts as not
  // threaded and nothing runs.
  void Start(bool Threaded) override;
  void ExecuteEvent(const Ref<IyThreadEvent>& Event) override;
  bool getIsThreaded() override { return _ThreadHandle.load(std::memory_order_acquire) != 0; }
  // Waits until Execute has returned (at once when it never started); on
  // the main thread the dispatcher is served meanwhile.
  void WaitFor();
  bool getIsFinished();

 protected:
  // The work.
  virtual void Execute() = 0;

 private:
  void Run() noexcept;
  void Finished() noexcept;

  // The thread's handle while it runs threaded, else 0.
  std::atomic<uint64_t> _ThreadHandle{0};
  std::mutex _Lock;
  std::condition_variable _Done;
  bool _Started = false, _Finished = false;
};

class CyThreadSynchronizer final : public CyObject, public virtual IyThreadSynchronizer {
 public:
  // Made and released on the main thread (EAssertionFailed elsewhere).
  CyThreadSynchronizer();
  void ExecuteEvent(const Ref<IyThreadEvent>& Event) override;
};

// The process-wide synchroniser: made by the start-up routine on the main
// thread, released at shut-down. Without one, threaded events go straight
// to the dispatcher.
void CreateThreadSynchronizer();
void ReleaseThreadSynchronizer();
Ref<IyThreadSynchronizer> ThreadSynchronizerInstance();
