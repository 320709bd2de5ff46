#include "System/XYZ30_y.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <map>
#include <memory>
#include <mutex>

#include "System/Format_y.h"
#include "System/UserInterfaceHost_y.h"

namespace {
constexpr StringView XYZ30Unit = u"Source\\System\\XYZ30_y";
constexpr Integer AssertCheckOnMainThread = 41;
constexpr Integer AssertNoEntry = 42;

// One runner thread's entry.
class TyXYZ30Member {
 public:
  using TyClock = std::chrono::steady_clock;
  Int64 Start() {
    std::lock_guard<std::mutex> L(_CriticalSection);
    _Running = true;
    _Bound = nullptr;
    _Deadline = TyClock::time_point::max();
    _BoundReason.clear();
    return ++_RunnersID;
  }
  void SetDeadline(TyClock::time_point Deadline, String Reason) {
    std::lock_guard<std::mutex> L(_CriticalSection);
    _Deadline = Deadline;
    _DeadlineReason = std::move(Reason);
  }
  void StopAtBound(StringView Reason) {
    std::lock_guard<std::mutex> L(_CriticalSection);
    if (!_Running) return;
    _Running = false;
    _BoundReason = String(Reason);
  }
  String BoundReason() {
    std::lock_guard<std::mutex> L(_CriticalSection);
    PassDeadline();
    return _Running ? String() : _BoundReason;
  }
  void Bind(const void* Key) {
    std::lock_guard<std::mutex> L(_CriticalSection);
    _Bound = Key;
  }
  // Stops the run when it is running and bound to Key; whether it did.
  bool StopBound(const void* Key) {
    std::lock_guard<std::mutex> L(_CriticalSection);
    if (!_Running || _Bound != Key) return false;
    _Running = false;
    _BoundReason.clear();
    ++_RunnersID;
    return true;
  }
  void Stop() {
    std::lock_guard<std::mutex> L(_CriticalSection);
    _Running = false;
    _BoundReason.clear();
    ++_RunnersID;
  }
  bool Check(Int64 RunnersID) {
    std::lock_guard<std::mutex> L(_CriticalSection);
    return RunnersID == _RunnersID;
  }
  bool getRunning() {
    std::lock_guard<std::mutex> L(_CriticalSection);
    PassDeadline();
    return _Running;
  }
  // Whether a run was begun and stopped since (not yet begun again).
  bool Stopped() {
    std::lock_guard<std::mutex> L(_CriticalSection);
    return !_Running && _RunnersID >= 0;
  }

 private:
  // A running run past its deadline stops at its bound; the caller holds
  // the entry's lock.
  void PassDeadline() {
    if (!_Running || _Deadline == TyClock::time_point::max() || TyClock::now() < _Deadline) return;
    _Running = false;
    _BoundReason = _DeadlineReason;
  }

  std::mutex _CriticalSection;
  Int64 _RunnersID = -1;
  bool _Running = false;
  const void* _Bound = nullptr;
  TyClock::time_point _Deadline = TyClock::time_point::max();
  String _DeadlineReason;
  // Why the run was stopped at a bound; empty when Stop ended it.
  String _BoundReason;
};

// Made on first use and never freed, so that a worker still ending while the
// process exits finds it.
struct TyXYZ30Registry {
  std::mutex Lock;
  std::map<TyXYZ30ThreadID, std::shared_ptr<TyXYZ30Member>> Members;
};
TyXYZ30Registry& Registry() {
  static TyXYZ30Registry* R = new TyXYZ30Registry();
  return *R;
}

// The entry of ThreadID; the caller holds the registry lock. EAssertionFailed
// for a thread that has none.
TyXYZ30Member& Entry(TyXYZ30Registry& R, TyXYZ30ThreadID ThreadID) {
  const auto I = R.Members.find(ThreadID);
  yAssert(I != R.Members.end(), XYZ30Unit, AssertNoEntry);
  return *I->second;
}

// A run that gave way to the stopping thread (a background worker at a
// higher nice value) leaves at that thread's priority: its way out is
// short, and the stopping thread (the main thread handling an edit) waits
// for the next run, which the worker starts at its own priority again.
// Lowering another thread's nice value needs the right to (root or
// RLIMIT_NICE); without it the worker leaves at its own. Called under the
// registry lock, under which a worker's TyXYZ30MainPriority decides whether
// to give its own raise back, so the two never cross.
void RaiseForWayOut(TyXYZ30ThreadID ThreadID) { CyXYZ30::RaiseToCallersPriority(ThreadID); }

void CheckRun(TyXYZ30ThreadID ThreadID) {
  TyXYZ30Registry& R = Registry();
  std::lock_guard<std::mutex> L(R.Lock);
  const auto I = R.Members.find(ThreadID);
  if (I == R.Members.end() || I->second->getRunning()) return;
  String Reason = I->second->BoundReason();
  if (!Reason.empty()) throw CyXYZ30BoundException(Reason);
  throw CyXYZ30StoppedException();
}
}  // namespace

TyXYZ30ThreadID CyXYZ30::CurrentThreadID() {
  thread_local const TyXYZ30ThreadID ID = static_cast<TyXYZ30ThreadID>(::syscall(SYS_gettid));
  return ID;
}

TyXYZ30ThreadID CyXYZ30::Add(TyXYZ30ThreadID ThreadID) {
  TyXYZ30Registry& R = Registry();
  std::lock_guard<std::mutex> L(R.Lock);
  R.Members[ThreadID] = std::make_shared<TyXYZ30Member>();
  return ThreadID;
}

void CyXYZ30::Remove(TyXYZ30ThreadID ThreadID) {
  TyXYZ30Registry& R = Registry();
  std::lock_guard<std::mutex> L(R.Lock);
  yAssert(R.Members.erase(ThreadID) == 1, XYZ30Unit, AssertNoEntry);
}

Int64 CyXYZ30::Start(TyXYZ30ThreadID ThreadID) {
  TyXYZ30Registry& R = Registry();
  std::lock_guard<std::mutex> L(R.Lock);
  return Entry(R, ThreadID).Start();
}

void CyXYZ30::Stop(TyXYZ30ThreadID ThreadID) {
  if (ThreadID == 0) return;
  TyXYZ30Registry& R = Registry();
  std::lock_guard<std::mutex> L(R.Lock);
  Entry(R, ThreadID).Stop();
  RaiseForWayOut(ThreadID);
}

void CyXYZ30::Bind(const void* Key, TyXYZ30ThreadID ThreadID) {
  TyXYZ30Registry& R = Registry();
  std::lock_guard<std::mutex> L(R.Lock);
  Entry(R, ThreadID).Bind(Key);
}

void CyXYZ30::StopBound(const void* Key) {
  if (!Key) return;
  TyXYZ30Registry& R = Registry();
  std::lock_guard<std::mutex> L(R.Lock);
  for (const auto& [ThreadID, Member] : R.Members)
    if (Member->StopBound(Key)) RaiseForWayOut(ThreadID);
}

void CyXYZ30::Stop() {
  TyXYZ30Registry& R = Registry();
  std::lock_guard<std::mutex> L(R.Lock);
  const auto I = R.Members.find(CurrentThreadID());
  if (I != R.Members.end()) I->second->Stop();
}

void CyXYZ30::Check(TyXYZ30ThreadID ThreadID) {
  yAssert(!IsProcessMainThread(), XYZ30Unit, AssertCheckOnMainThread);
  CheckRun(ThreadID);
}

void CyXYZ30::Check_HACK_NO_THREAD_CHECK_ONLY_RESOLVER_(TyXYZ30ThreadID ThreadID) {
  if (!IsProcessMainThread()) CheckRun(ThreadID);
}

bool CyXYZ30::Display(Int64 RunnersID, TyXYZ30ThreadID ThreadID) {
  TyXYZ30Registry& R = Registry();
  std::lock_guard<std::mutex> L(R.Lock);
  return Entry(R, ThreadID).Check(RunnersID);
}

void CyXYZ30::SetTimeLimit(std::chrono::milliseconds Limit, TyXYZ30ThreadID ThreadID) {
  const auto Seconds = std::chrono::duration_cast<std::chrono::seconds>(Limit).count();
  String Reason = FormatText(u"The check was stopped: it ran longer than %d seconds.",
                             {static_cast<Integer>(Seconds < 1 ? 1 : Seconds)});
  TyXYZ30Registry& R = Registry();
  std::lock_guard<std::mutex> L(R.Lock);
  Entry(R, ThreadID).SetDeadline(std::chrono::steady_clock::now() + Limit, std::move(Reason));
}

void CyXYZ30::StopAtBound(StringView Reason, TyXYZ30ThreadID ThreadID) {
  TyXYZ30Registry& R = Registry();
  std::lock_guard<std::mutex> L(R.Lock);
  const auto I = R.Members.find(ThreadID);
  if (I != R.Members.end()) I->second->StopAtBound(Reason);
}

String CyXYZ30::BoundReason(TyXYZ30ThreadID ThreadID) {
  TyXYZ30Registry& R = Registry();
  std::lock_guard<std::mutex> L(R.Lock);
  const auto I = R.Members.find(ThreadID);
  return I == R.Members.end() ? String() : I->second->BoundReason();
}

bool CyXYZ30::IsStopped(TyXYZ30ThreadID ThreadID) {
  TyXYZ30Registry& R = Registry();
  std::lock_guard<std::mutex> L(R.Lock);
  const auto I = R.Members.find(ThreadID);
  return I != R.Members.end() && !I->second->getRunning();
}

bool CyXYZ30::Contains(TyXYZ30ThreadID ThreadID) {
  TyXYZ30Registry& R = Registry();
  std::lock_guard<std::mutex> L(R.Lock);
  return R.Members.count(ThreadID) == 1;
}

void CyXYZ30::RaiseToCallersPriority(TyXYZ30ThreadID ThreadID) {
  const TyXYZ30ThreadID Self = CurrentThreadID();
  if (ThreadID == Self) return;
  errno = 0;
  const int Own = getpriority(PRIO_PROCESS, static_cast<id_t>(Self));
  const int Theirs = errno == 0 ? getpriority(PRIO_PROCESS, static_cast<id_t>(ThreadID)) : Own;
  if (errno == 0 && Theirs > Own) setpriority(PRIO_PROCESS, static_cast<id_t>(ThreadID), Own);
}

void CyXYZ30::MUST_BE_MAIN_THREAD(StringView Unit, Integer Line) { yAssert(IsProcessMainThread(), Unit, Line); }
void CyXYZ30::MUST_BE_THREAD(StringView Unit, Integer Line) { yAssert(!IsProcessMainThread(), Unit, Line); }

TyXYZ30MainPriority::TyXYZ30MainPriority() {
  const auto Self = static_cast<id_t>(CyXYZ30::CurrentThreadID());
  errno = 0;
  _Own = getpriority(PRIO_PROCESS, Self);
  if (errno != 0) return;
  const int Main = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
  if (errno != 0 || Main >= _Own) return;
  _Raised = setpriority(PRIO_PROCESS, Self, Main) == 0;
}

TyXYZ30MainPriority::~TyXYZ30MainPriority() {
  // A thread leaving by an exception (its run stopped, the text changed)
  // keeps the raised priority for its way out of the run; so does one whose
  // run was stopped while the guard lived (its next read raises), since the
  // stopping thread raised it too and lowering it again would leave that
  // way out to the worker's own low priority.
  if (!_Raised || std::uncaught_exceptions() != 0) return;
  const TyXYZ30ThreadID Self = CyXYZ30::CurrentThreadID();
  TyXYZ30Registry& R = Registry();
  std::lock_guard<std::mutex> L(R.Lock);
  const auto I = R.Members.find(Self);
  if (I != R.Members.end() && I->second->Stopped()) return;
  setpriority(PRIO_PROCESS, static_cast<id_t>(Self), _Own);
}
