// A clock for the background threads' tests (the runner's and the sync
// thread's) that moves only when the test advances it, and tells what the
// thread sleeps on. ServeUntilAsleep waits for the thread to fall asleep
// while serving the main-thread queue, since a sync pass hands its steps to
// the main thread; Asleep waits without serving.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "Sync/Runner30_y.h"
#include "System/MainThreadDispatcher_y.h"

class TySyncTestClock : public IyRunner30Clock {
 public:
  TimePoint Now() override {
    std::lock_guard<std::mutex> L(_Lock);
    return _Now;
  }
  void WaitUntil(std::condition_variable& Signal, std::unique_lock<std::mutex>& Lock, TimePoint Deadline) override {
    {
      std::lock_guard<std::mutex> L(_Lock);
      if (_Now >= Deadline) return;
      _Sleeper = &Signal;
      _SleeperLock = Lock.mutex();
      _Deadline = Deadline;
      ++_Sleeps;
      _Changed.notify_all();
    }
    WakeMainThreadWaiters();
    Signal.wait(Lock);
    std::lock_guard<std::mutex> L(_Lock);
    _Sleeper = nullptr;
  }
  // Waits until the thread sleeps in its quiet period (Quiet) or idle
  // without a time limit; answers for how long (max: no limit).
  TimePoint::duration Asleep(bool Quiet) {
    std::unique_lock<std::mutex> L(_Lock);
    _Changed.wait(L, [&] { return _Sleeper != nullptr && (_Deadline != TimePoint::max()) == Quiet; });
    return _Deadline == TimePoint::max() ? TimePoint::duration::max() : _Deadline - _Now;
  }
  // Waits until the thread sleeps, in either wait; answers for how long
  // (max: idle, without a time limit).
  TimePoint::duration AsleepEither() {
    std::unique_lock<std::mutex> L(_Lock);
    _Changed.wait(L, [&] { return _Sleeper != nullptr; });
    return _Deadline == TimePoint::max() ? TimePoint::duration::max() : _Deadline - _Now;
  }
  // Serves the main thread until the thread falls asleep again after the
  // sleep seen last (every event and every Advance wakes it), idle (Quiet
  // false) or in a quiet period; answers the period (max: idle).
  std::chrono::milliseconds ServeUntilAsleep(bool Quiet) {
    const std::chrono::milliseconds Period = ServeUntilAsleepAny();
    EXPECT_EQ(Period != std::chrono::milliseconds::max(), Quiet);
    return Period;
  }
  // Serves the main thread until the thread idles without a time limit,
  // each timed wait it falls asleep in on the way (a quiet period, the
  // give-back of a pass's memory, the release of a kept tree) run out.
  void ServeUntilIdle() {
    for (auto Period = ServeUntilAsleepAny(); Period != std::chrono::milliseconds::max();
         Period = ServeUntilAsleepAny())
      Advance(Period);
  }
  // The same, asleep in either wait.
  std::chrono::milliseconds ServeUntilAsleepAny() {
    WaitServingMainThread([&] {
      std::lock_guard<std::mutex> L(_Lock);
      return _Sleeper != nullptr && _Sleeps > _Seen;
    });
    std::lock_guard<std::mutex> L(_Lock);
    _Seen = _Sleeps;
    if (_Deadline == TimePoint::max()) return std::chrono::milliseconds::max();
    return std::chrono::duration_cast<std::chrono::milliseconds>(_Deadline - _Now);
  }
  void Advance(TimePoint::duration By) {
    std::condition_variable* Sleeper;
    std::mutex* SleeperLock;
    {
      std::lock_guard<std::mutex> L(_Lock);
      _Now += By;
      Sleeper = _Sleeper;
      SleeperLock = _SleeperLock;
      // Woken either way: it sleeps again until its deadline if that has
      // not come.
      _Sleeper = nullptr;
    }
    if (!Sleeper) return;
    { std::lock_guard<std::mutex> L(*SleeperLock); }
    Sleeper->notify_all();
  }

 private:
  std::mutex _Lock;
  std::condition_variable _Changed;
  TimePoint _Now{};
  TimePoint _Deadline{};
  std::condition_variable* _Sleeper = nullptr;
  std::mutex* _SleeperLock = nullptr;
  uint64_t _Sleeps = 0, _Seen = 0;
};

// Ends the test binary with a message when the scope it guards has not
// ended within the limit: a test of a wait that could never end (a main
// thread waiting for itself) fails instead of hanging the run.
class TySyncHangGuard {
 public:
  explicit TySyncHangGuard(const char* What, std::chrono::seconds Limit = std::chrono::seconds(30))
      : _Watch([this, What, Limit] {
          std::unique_lock<std::mutex> L(_Lock);
          if (_Changed.wait_for(L, Limit, [this] { return _Done; })) return;
          std::fprintf(stderr, "hang: %s did not end within %lld s\n", What, static_cast<long long>(Limit.count()));
          std::_Exit(1);
        }) {}
  ~TySyncHangGuard() {
    {
      std::lock_guard<std::mutex> L(_Lock);
      _Done = true;
    }
    _Changed.notify_all();
    _Watch.join();
  }
  TySyncHangGuard(const TySyncHangGuard&) = delete;
  TySyncHangGuard& operator=(const TySyncHangGuard&) = delete;

 private:
  std::mutex _Lock;
  std::condition_variable _Changed;
  bool _Done = false;
  std::thread _Watch;
};
