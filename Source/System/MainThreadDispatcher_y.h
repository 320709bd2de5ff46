// The main-thread dispatcher: work that must run on the thread of the user
// interface, handed over by any thread. `PostToMainThread` queues a routine
// and returns; `InvokeAndWait` runs it on the main thread and makes the
// caller wait for its end (its exception is raised again in the caller).
//
// The queue is drained by `DrainMainThreadQueue`: the GUI event loop does it
// on every wake-up, nested loops (modal forms, menus, drags) included, so a
// worker waiting in `InvokeAndWait` is served while a modal form is open;
// headless code and tests drain it themselves. The GUI registers a wake hook
// that the queue calls whenever work arrives.
//
// An exception escaping a posted routine never leaves the drain: it goes to
// the dispatch boundary (`ReportDispatchException`).
//
// The GUI loop (Platform/Gui/EventLoop_y) drains the queue on every wake-up,
// nested loops too, through the wake hook it installs; headless code and tests
// drain it themselves.
#pragma once

#include <exception>
#include <functional>
#include <memory>

#include "System/Exceptions_y.h"
#include "System/Types_y.h"

void PostToMainThread(std::function<void()> Routine);
// On the main thread the routine runs at once. On a worker inside a
// TyMainThreadCallsScope whose calls were abandoned, it raises
// EMainThreadCallAbandoned instead of waiting (see below).
void InvokeAndWait(const std::function<void()>& Routine);

// The main-thread calls of one worker, which the worker's owner can give up
// so that it can join the worker without serving the main-thread queue: no
// destructor runs posted work. The worker opens a TyMainThreadCallsScope on
// the calls for its life; AbandonMainThreadCalls (any thread) then wakes
// every InvokeAndWait of that worker whose routine has not begun, which
// raises EMainThreadCallAbandoned and never runs the routine, and makes every
// later one raise at once. A routine that has begun still runs to its end
// and its caller waits for it.
class EMainThreadCallAbandoned : public Exception {
 public:
  EMainThreadCallAbandoned();
};
struct TyMainThreadCalls;
std::shared_ptr<TyMainThreadCalls> NewMainThreadCalls();
void AbandonMainThreadCalls(const std::shared_ptr<TyMainThreadCalls>& Calls);
class TyMainThreadCallsScope {
 public:
  explicit TyMainThreadCallsScope(std::shared_ptr<TyMainThreadCalls> Calls);
  ~TyMainThreadCallsScope();
  TyMainThreadCallsScope(const TyMainThreadCallsScope&) = delete;
  TyMainThreadCallsScope& operator=(const TyMainThreadCallsScope&) = delete;

 private:
  std::shared_ptr<TyMainThreadCalls> _Previous;
};
// Runs the routines queued so far, oldest first (main thread only;
// elsewhere nothing); answers how many ran. It runs at most as many as were
// queued when it began, so a routine that posts itself cannot starve the
// loop; each is taken from the queue only when it runs, so a drain nested in
// one of them (a wait, a modal loop) runs the ones queued behind it.
Integer DrainMainThreadQueue();
// Routines waiting.
Integer PendingMainThreadRoutines();
// Waits until Done answers true. On the main thread the queue is drained
// while waiting, so a worker the caller waits for may hand work to the main
// thread meanwhile (InvokeAndWait) instead of both waiting for ever; Done is
// asked again after every drain and whenever work arrives or Wake is
// called. Elsewhere it waits for Wake. Done must not raise.
void WaitServingMainThread(const std::function<bool()>& Done);
// Wakes every WaitServingMainThread to ask its Done again (any thread).
void WakeMainThreadWaiters();

// Called (from any thread) after a routine is queued; nil for none.
// Answers the hook set before.
using TyWakeHook = void (*)();
TyWakeHook SetMainThreadWakeHook(TyWakeHook Hook);

// The boundary every dispatch of the event loop passes: an exception raised
// by a handler goes to the registered reporter (the program's crash
// reporting), else it is shown the ordinary way (ShowDispatchException), and
// the loop goes on.
void ReportDispatchException(std::exception_ptr Error) noexcept;
// The ordinary way: the message of the exception in an error box of the
// user-interface host.
void ShowDispatchException(std::exception_ptr Error) noexcept;
// Registers the reporter of the boundary (nil: the ordinary way); answers
// the one registered before. It must not raise.
using TyDispatchExceptionReporter = void (*)(std::exception_ptr Error) noexcept;
TyDispatchExceptionReporter SetDispatchExceptionReporter(TyDispatchExceptionReporter Reporter) noexcept;
// Runs Routine inside the boundary; answers false when it raised.
bool RunGuarded(const std::function<void()>& Routine) noexcept;
