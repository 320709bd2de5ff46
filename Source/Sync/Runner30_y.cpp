#include "Sync/Runner30_y.h"

#include <sys/resource.h>

#include <exception>

#include "Platform/Jvm/JavaVM_y.h"
#include "System/MainThreadDispatcher_y.h"

namespace {
class TySteadyRunner30Clock : public IyRunner30Clock {
 public:
  TimePoint Now() override { return std::chrono::steady_clock::now(); }
  void WaitUntil(std::condition_variable& Signal, std::unique_lock<std::mutex>& Lock, TimePoint Deadline) override {
    if (Deadline == TimePoint::max()) Signal.wait(Lock);
    else Signal.wait_until(Lock, Deadline);
  }
};

// The message of whatever CalcData raised.
String Runner30FailureMessage(std::exception_ptr Error) {
  try {
    std::rethrow_exception(Error);
  } catch (const std::exception& E) {
    return ExceptionMessageW(E);
  } catch (...) {
    return String(u"The background computation failed with an unknown error.");
  }
}

}  // namespace

TyJavaThreadAttachment::TyJavaThreadAttachment() { AttachCurrentThreadOnUse(); }

TyJavaThreadAttachment::~TyJavaThreadAttachment() { DetachCurrentThreadIfAttached(); }

std::shared_ptr<IyRunner30Clock> SteadyRunner30Clock() {
  static const std::shared_ptr<IyRunner30Clock> Clock = std::make_shared<TySteadyRunner30Clock>();
  return Clock;
}

CyRunner30::CyRunner30(Ref<IyRunner30Task> Task, Ref<IyRunner30TaskFeedback> Feedback,
                       std::shared_ptr<IyRunner30Clock> Clock)
    : _Runner30Task(std::move(Task)), _Runner30TaskFeedback(std::move(Feedback)), _Clock(std::move(Clock)) {
  _Thread = std::thread([this] { ThreadExecute(); });
}

CyRunner30::~CyRunner30() {
  _Life->Alive = false;
  {
    std::lock_guard<std::mutex> L(_Lock);
    _StopEvent = true;
  }
  _Signal.notify_all();
  // A computation waiting for the main thread (InvokeAndWait) is released
  // with EMainThreadCallAbandoned instead of being served here: no posted
  // routine runs inside the destructor.
  AbandonMainThreadCalls(_Calls);
  _Thread.join();
  if (const TyXYZ30ThreadID ID = _ThreadID.load()) CyXYZ30::Remove(ID);
}

void CyRunner30::Start() {
  {
    std::lock_guard<std::mutex> L(_Lock);
    _StartEvent = true;
  }
  _Signal.notify_all();
}

void CyRunner30::Stop() { CyXYZ30::Stop(_ThreadID.load()); }

void CyRunner30::ThreadExecute() {
  _ThreadID = CyXYZ30::Add();
  // Background work gives way to the main thread: while the user types, a
  // run competing for the same processor takes its time only from what the
  // keystrokes leave (a higher nice value of this thread alone; raising it
  // needs no privilege, and a failure leaves the thread as it was).
  setpriority(PRIO_PROCESS, static_cast<id_t>(_ThreadID.load()), WorkerNiceness);
  try {
    TyMainThreadCallsScope Calls(_Calls);
    TyJavaThreadAttachment Java;
    ThreadLoop();
  } catch (...) {
    // Only posting can fail here (out of memory); the worker ends, and the
    // destructor still finds it finished.
  }
  _Finished = true;
  WakeMainThreadWaiters();
}

bool CyRunner30::WaitForStart() {
  std::unique_lock<std::mutex> L(_Lock);
  while (!_StopEvent && !_StartEvent) _Clock->WaitUntil(_Signal, L, IyRunner30Clock::TimePoint::max());
  if (_StopEvent) return false;
  _StartEvent = false;
  return true;
}

bool CyRunner30::WaitForQuiet() {
  std::unique_lock<std::mutex> L(_Lock);
  const IyRunner30Clock::TimePoint Deadline = _Clock->Now() + QuietPeriod;
  while (!_StopEvent && _Clock->Now() < Deadline) _Clock->WaitUntil(_Signal, L, Deadline);
  return !_StopEvent;
}

void CyRunner30::ThreadLoop() {
  while (WaitForStart() && WaitForQuiet()) {
    PostStart();
    Ref<IyRunner30TaskData> Data;
    // A stop raises the worker to the stopping thread's priority for its way
    // out of the run (CyXYZ30::Stop); each run gives way again.
    setpriority(PRIO_PROCESS, static_cast<id_t>(_ThreadID.load()), WorkerNiceness);
    try {
      Data = _Runner30Task->CalcData();
    } catch (...) {
      const String Message = Runner30FailureMessage(std::current_exception());
      try {
        Data = _Runner30Task->FailedData(Message);
      } catch (...) {
        // Nothing to present; the next Start computes again.
      }
    }
    if (Data) PostReady(std::move(Data));
  }
}

void CyRunner30::PostStart() {
  PostToMainThread([Life = _Life, Feedback = _Runner30TaskFeedback] {
    if (Life->Alive) Feedback->Start();
  });
}

void CyRunner30::PostReady(Ref<IyRunner30TaskData> Data) {
  PostToMainThread([Life = _Life, Feedback = _Runner30TaskFeedback, Data = std::move(Data)] {
    if (Life->Alive) Feedback->Ready(Data->Ready());
  });
}
