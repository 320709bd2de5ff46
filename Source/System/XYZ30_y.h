// The run registry: where the main thread and the worker threads of
// background runners agree on which run of a worker is current.
//
// A runner's worker registers itself by its Linux thread ID (Add). Each run
// on it takes a run number (Start); the main thread ends a run early by
// stopping it (Stop); code that reads documents on the worker checks at
// every read whether its run was stopped (Check) and then raises
// CyXYZ30StoppedException, so that cancelled work ends at the next read; and
// when a result comes back to the main thread, Display tells whether its run
// number is still current. Both Start and Stop advance the run number, so a
// run stays current only until the next stop or start on its thread.
//
// Locks: the registry lock guards the map, each entry's own lock its two
// fields; the registry lock is always taken first.
//
// Misuse is an EAssertionFailed: Check on the main thread; Remove, Start,
// Display and Stop with a non-zero ID for a thread that has no entry. A
// thread ID of 0 stands for a runner whose worker has not registered yet.
//
// The time limit's message is "The check was stopped: it ran longer than %d
// seconds.".
#pragma once

#include <chrono>
#include <cstdint>

#include "System/Exceptions_y.h"

// Raised on a worker thread whose run was stopped.
class CyXYZ30StoppedException : public QuillException {
 public:
  CyXYZ30StoppedException() : QuillException(String(u"The operation was cancelled.")) {}

 protected:
  explicit CyXYZ30StoppedException(const String& Message) : QuillException(Message) {}
};

// A run stopped at its bound (a time limit, a memory bound) rather than by
// the next edit: the run stays current, so its result (this message) is
// shown. Code that lets a stopped run pass lets it pass too (it may raise a
// plain stop in its place: BoundReason still tells).
class CyXYZ30BoundException : public CyXYZ30StoppedException {
 public:
  explicit CyXYZ30BoundException(const String& Reason) : CyXYZ30StoppedException(Reason) {}
};

// A Linux thread ID (gettid); 0: none.
using TyXYZ30ThreadID = std::uint32_t;

// While it lives, the calling thread runs at the process main thread's
// priority if it ran below it (a background worker holding a document's
// read lock, which the main thread needs to apply an edit, or leaving a
// stopped run): a worker at a higher nice value that a loaded machine
// schedules rarely would otherwise keep the main thread waiting. Raising a
// nice value back needs the right to (root or RLIMIT_NICE); without it
// nothing changes. The thread's own priority returns when it goes, unless
// it goes by an exception (a stopped run leaving) or its run was stopped
// while it lived (the stop raised the worker for its way out, which its next
// read begins): the background runner gives way again at its next run.
class TyXYZ30MainPriority {
 public:
  TyXYZ30MainPriority();
  ~TyXYZ30MainPriority();
  TyXYZ30MainPriority(const TyXYZ30MainPriority&) = delete;
  TyXYZ30MainPriority& operator=(const TyXYZ30MainPriority&) = delete;

 private:
  int _Own = 0;
  bool _Raised = false;
};

struct CyXYZ30 {
  // The calling thread's ID.
  static TyXYZ30ThreadID CurrentThreadID();
  // A fresh entry (run number -1, not running) for the thread, replacing
  // one it had; answers ThreadID.
  static TyXYZ30ThreadID Add(TyXYZ30ThreadID ThreadID = CurrentThreadID());
  static void Remove(TyXYZ30ThreadID ThreadID);
  // Begins a run: the run number after the increment (a new entry's first
  // run is run 0).
  static Int64 Start(TyXYZ30ThreadID ThreadID = CurrentThreadID());
  // Stops the thread's run (advancing its number); nothing for ID 0. A
  // thread at a higher nice value than the caller is raised to the
  // caller's (where the system allows it) so that it leaves the stopped
  // run promptly; a background worker lowers itself again for its next run.
  static void Stop(TyXYZ30ThreadID ThreadID);
  // Raises a thread at a higher nice value than the caller to the caller's
  // (where the system allows it: root or RLIMIT_NICE), so that a thread
  // told to leave its work does so at the priority of the one waiting for
  // it; nothing for the calling thread itself.
  static void RaiseToCallersPriority(TyXYZ30ThreadID ThreadID);
  // Binds the thread's current run to Key (a document's lock): a later
  // StopBound(Key) stops it. The binding ends with the run (the next Start).
  static void Bind(const void* Key, TyXYZ30ThreadID ThreadID = CurrentThreadID());
  // Stops every run bound to Key that is still running, as Stop(ThreadID)
  // stops one (the worker raised for its way out); nothing when none is.
  // A document's writer calls it before it waits for the lock: a run over
  // the text it is about to change is stale, and its worker leaves while
  // the change is made instead of after it.
  static void StopBound(const void* Key);
  // Stops the calling thread's own run. A thread without an entry (the main
  // thread, a worker of no runner reading an editor) has no run to stop:
  // nothing happens.
  static void Stop();
  // On a worker thread whose run was stopped: raises
  // CyXYZ30StoppedException; a thread without an entry is never stopped.
  // On the main thread: EAssertionFailed.
  static void Check(TyXYZ30ThreadID ThreadID = CurrentThreadID());
  // The same, doing nothing on the main thread (for code that runs on
  // both).
  static void Check_HACK_NO_THREAD_CHECK_ONLY_RESOLVER_(TyXYZ30ThreadID ThreadID = CurrentThreadID());
  // Bounds the thread's current run: once Limit has passed since this call
  // the run counts as stopped at its bound (Check raises, IsStopped
  // answers true), its run number kept. The next Start ends the bound.
  static void SetTimeLimit(std::chrono::milliseconds Limit, TyXYZ30ThreadID ThreadID = CurrentThreadID());
  // Stops the thread's current run at a bound with Reason (the message its
  // result shows), its run number kept; nothing when it is not running.
  static void StopAtBound(StringView Reason, TyXYZ30ThreadID ThreadID);
  // The reason the thread's current run was stopped at a bound; empty when
  // it runs, was stopped by Stop, or the thread has no entry.
  static String BoundReason(TyXYZ30ThreadID ThreadID = CurrentThreadID());
  // Whether the thread has an entry whose run is not running (stopped, or
  // past its time limit); from any thread, the main thread too.
  static bool IsStopped(TyXYZ30ThreadID ThreadID);
  // Whether run RunnersID is still the thread's current one.
  static bool Display(Int64 RunnersID, TyXYZ30ThreadID ThreadID);
  // Whether the thread has an entry.
  static bool Contains(TyXYZ30ThreadID ThreadID);
  // EAssertionFailed naming Unit and Line unless the caller is (is not)
  // the main thread.
  static void MUST_BE_MAIN_THREAD(StringView Unit, Integer Line);
  static void MUST_BE_THREAD(StringView Unit, Integer Line);
};
