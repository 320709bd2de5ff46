// THourGlassThread: the background thread that shows the wait cursor half a
// second after a long operation of the main thread began, so that short
// commands cause no flicker. It runs three states on three auto-reset
// events (stop, begin wait, end wait):
//
//   Idle   (100 ms waits)  begin -> Delay; stop ends the thread
//   Delay  (500 ms wait)   begin or end -> Idle; time-out: show the wait
//                          cursor -> Shown
//   Shown  (100 ms waits)  end -> Idle
//
// Events signalled while the thread is not waiting are taken in the order
// they came (a stop first): an update's end and begin, signalled while the
// thread shows the cursor, send it back through the delay. The thread only ever shows the cursor (through the
// user-interface host's SetBusyCursor(true), called on this thread); the main thread hides it again (CyWait.EndWait).
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

class THourGlassThread {
 public:
  // Creates the events and starts the thread at once.
  THourGlassThread();
  // Stops the thread and waits for its end.
  ~THourGlassThread();
  THourGlassThread(const THourGlassThread&) = delete;
  THourGlassThread& operator=(const THourGlassThread&) = delete;

  void BeginWait() { Signal(BeginEvent); }
  void EndWait() { Signal(EndEvent); }
  // Signals stop, then waits until the thread has ended.
  void Stop();

 private:
  enum { StopEvent = 0, BeginEvent = 1, EndEvent = 2, TimedOut = -1 };
  void Signal(int Event);
  // The next pending event (a stop first, else the oldest), or TimedOut.
  int WaitForEvents(std::chrono::milliseconds Timeout);
  void Execute();

  std::mutex _Lock;
  std::condition_variable _Signalled;
  // Events signalled while no wait took them, oldest first; the same event
  // twice in a row is kept once.
  std::deque<int> _Pending;
  bool _Waiting = false;      // the thread is inside a wait
  int _Delivered = TimedOut;  // the event handed to that wait
  std::thread _Thread;
};

// The process-wide hour-glass thread, started on first use and stopped at
// shutdown.
THourGlassThread& HourGlassThread();
