// The object crusher: one background thread that releases the objects handed
// to it, after a quiet period, so that dropping a large structure (a
// document's millions of line records) never makes the dropping thread wait.
//
// CrushLater keeps a reference and wakes the thread; the thread waits until
// no object has arrived for the quiet period (3000 ms), then releases every
// waiting object in arrival order, taking each out of the list under the
// lock and releasing it outside the lock. Objects handed over must be safe
// to destroy on another thread.
//
// Shutdown (StopObjectCrusher, or the last reference to a crusher) stops and
// joins the thread and releases whatever still waits on the stopping thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "System/Object_y.h"

struct IyObjectCrusher : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{3F0C8A42-5B1E-4E7A-9C63-0D2E7B4A91C5}");
  virtual void CrushLater(const Ref<IxObject>& Item) = 0;
};
Y_REGISTER_INTERFACE(IyObjectCrusher);

class CyObjectCrusher : public CyObject, public virtual IyObjectCrusher {
 public:
  static constexpr std::chrono::milliseconds DefaultQuietPeriod{3000};

  // Starts the thread.
  explicit CyObjectCrusher(std::chrono::milliseconds QuietPeriod = DefaultQuietPeriod);
  ~CyObjectCrusher() override;

  void CrushLater(const Ref<IxObject>& Item) override;
  // Objects waiting now (for tests and diagnostics).
  Int64 getWaitingCount();

 private:
  void ThreadExecute();

  std::chrono::milliseconds _QuietPeriod;
  std::mutex _CriticalSection;
  std::condition_variable _Event;
  // The two events: stop, and work arrived (reset when the thread takes it).
  bool _Stop = false;
  bool _WorkArrived = false;
  std::deque<Ref<IxObject>> _List;
  std::thread _Thread;
};

// The process-wide crusher, made on first use.
Ref<IyObjectCrusher> ObjectCrusher();
// Start-up and shutdown: StartObjectCrusher makes the process-wide crusher
// (and its thread) now, and has the C library merge freed small blocks at
// once rather than in fast lists (so a large release aside leaves nothing
// for the next allocation to merge); StopObjectCrusher waits for the
// releases under way (ReleaseAside), stops and joins its thread and
// releases what still waits. A later ObjectCrusher() makes a new one.
void StartObjectCrusher();
void StopObjectCrusher() noexcept;

// Runs Release soon on the process's release thread at low priority (nice
// 10; made at the first release, it runs the releases one after another),
// for a block or structure large enough that giving its pages back takes
// milliseconds: the calling thread (a stopped run on its way out, or the
// main thread) only queues it and goes on (the release starts 5 ms after it
// was handed, once the handing thread has gone on), and unlike CrushLater nothing
// waits for a quiet period, so runs stopped one after another never hold
// a document's worth of memory each. A release that took long and left the
// C library's heaps with 256 MB or more free (a large structure) is followed
// by a trim of the heaps, which gives the pages it freed back to the system. Where the thread cannot be made,
// Release runs on the calling thread. Release must not raise; it should
// hold what it frees by pointer.
void ReleaseAside(std::function<void()> Release) noexcept;
// The releases ReleaseAside began that have not ended yet.
Int64 ReleasesUnderWay() noexcept;
// Waits until no release is under way or Most has passed, calling Poll
// every fraction of a millisecond meanwhile (it may raise to end the
// wait). A thread about to allocate much where a release frees (a runner's
// worker, whose last tree the release thread frees) waits so: the two
// would otherwise take the heap's lock from each other at every block.
void WaitForReleasesAside(std::chrono::milliseconds Most, const std::function<void()>& Poll);
