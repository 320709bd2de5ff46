// The runs of background work as worker threads see them: a thread joins a
// run for a stretch of work (TyXYZ30RunScope), and the readers it calls
// check on every step whether that run was stopped, so that cancelled work
// ends at the next read instead of running to its end.
//
// A run is one shared flag; the thread that stops it (the main thread, as a
// rule) sets it, and every thread of the run sees it at its next check. A
// thread that joined no run is never stopped.
#pragma once

#include <atomic>
#include <memory>

#include "System/Exceptions_y.h"

// Raised on a worker thread whose run was stopped.
class CyXYZ30StoppedException : public QuillException {
 public:
  CyXYZ30StoppedException() : QuillException(String(u"The operation was cancelled.")) {}
};

// The stop flag of one run, shared by the threads working for it.
using TyXYZ30Run = std::shared_ptr<std::atomic<bool>>;
inline TyXYZ30Run NewXYZ30Run() { return std::make_shared<std::atomic<bool>>(false); }

// Makes the calling thread work for Run while it lives; scopes nest.
class TyXYZ30RunScope {
 public:
  explicit TyXYZ30RunScope(TyXYZ30Run Run);
  ~TyXYZ30RunScope();
  TyXYZ30RunScope(const TyXYZ30RunScope&) = delete;
  TyXYZ30RunScope& operator=(const TyXYZ30RunScope&) = delete;

 private:
  TyXYZ30Run _Outer;
};

struct CyXYZ30 {
  // On a worker thread whose run was stopped: raises
  // CyXYZ30StoppedException; otherwise returns. On the main thread:
  // EAssertionFailed (the main thread is never part of a run).
  static void Check();
  // The same, doing nothing on the main thread (for code that runs on
  // both).
  static void Check_HACK_NO_THREAD_CHECK_ONLY_RESOLVER_();
  // Stops the run of the calling thread (nothing when it joined none): every
  // thread of the run raises at its next check.
  static void Stop();
  // EAssertionFailed naming Unit and Line unless the caller is (is not)
  // the main thread.
  static void MUST_BE_MAIN_THREAD(StringView Unit, Integer Line);
  static void MUST_BE_THREAD(StringView Unit, Integer Line);
};
