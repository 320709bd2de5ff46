#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "System/ObjectCrusher_y.h"

namespace {

using namespace std::chrono_literals;

// Records the thread its destructor runs on.
class TyWatched : public CyObject {
 public:
  explicit TyWatched(std::atomic<std::thread::id>* Where) : _Where(Where) {}
  ~TyWatched() override { _Where->store(std::this_thread::get_id()); }

 private:
  std::atomic<std::thread::id>* _Where;
};

bool WaitFor(const std::atomic<std::thread::id>& Where, std::chrono::milliseconds Limit) {
  const auto End = std::chrono::steady_clock::now() + Limit;
  while (Where.load() == std::thread::id() && std::chrono::steady_clock::now() < End) std::this_thread::sleep_for(1ms);
  return Where.load() != std::thread::id();
}

}  // namespace

TEST(ObjectCrusher, ReleasesOnItsOwnThreadAfterTheQuietPeriod) {
  Ref<CyObjectCrusher> C = New<CyObjectCrusher>(100ms);
  std::atomic<std::thread::id> Where{};
  C->CrushLater(New<TyWatched>(&Where));
  EXPECT_EQ(Where.load(), std::thread::id());  // alive right after the hand-over
  ASSERT_TRUE(WaitFor(Where, 5000ms));
  EXPECT_NE(Where.load(), std::this_thread::get_id());
  EXPECT_EQ(C->getWaitingCount(), 0);
}

TEST(ObjectCrusher, ABurstDefersEveryReleaseUntilItPauses) {
  Ref<CyObjectCrusher> C = New<CyObjectCrusher>(300ms);
  std::atomic<std::thread::id> First{}, Last{};
  C->CrushLater(New<TyWatched>(&First));
  for (int I = 0; I < 6; ++I) {
    std::this_thread::sleep_for(100ms);
    C->CrushLater(New<TyWatched>(&Last));
    EXPECT_EQ(First.load(), std::thread::id()) << I;
  }
  ASSERT_TRUE(WaitFor(First, 5000ms));
  EXPECT_TRUE(WaitFor(Last, 5000ms));
}

TEST(ObjectCrusher, StoppingReleasesWhatWaitsOnTheStoppingThread) {
  std::atomic<std::thread::id> Where{};
  {
    Ref<CyObjectCrusher> C = New<CyObjectCrusher>(60000ms);
    C->CrushLater(New<TyWatched>(&Where));
    EXPECT_EQ(C->getWaitingCount(), 1);
  }
  EXPECT_EQ(Where.load(), std::this_thread::get_id());
  // The process-wide one the same way.
  std::atomic<std::thread::id> Global{};
  ObjectCrusher()->CrushLater(New<TyWatched>(&Global));
  StopObjectCrusher();
  EXPECT_EQ(Global.load(), std::this_thread::get_id());
}

// A release aside runs soon (once the thread that handed it has gone on) on
// a thread of its own below the caller's priority, and is counted until it
// has ended.
TEST(ObjectCrusher, ReleaseAsideRunsSoonOnALowPriorityThread) {
  std::atomic<std::thread::id> Where{};
  std::atomic<int> Nice{-100};
  std::atomic<bool> Go{false};
  const int Own = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
  ReleaseAside([&] {
    while (!Go.load()) std::this_thread::sleep_for(1ms);
    Nice = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
    Where = std::this_thread::get_id();
  });
  EXPECT_EQ(ReleasesUnderWay(), 1);
  Go = true;
  ASSERT_TRUE(WaitFor(Where, 5000ms));
  EXPECT_NE(Where.load(), std::this_thread::get_id());
  EXPECT_GE(Nice.load(), std::max(Own, 10));
  const auto End = std::chrono::steady_clock::now() + 5000ms;
  while (ReleasesUnderWay() != 0 && std::chrono::steady_clock::now() < End) std::this_thread::sleep_for(1ms);
  EXPECT_EQ(ReleasesUnderWay(), 0);
}

// Releases handed aside one after another run in turn on the one release
// thread, each after the one before has ended, and none on the caller.
TEST(ObjectCrusher, ReleasesAsideRunInTurnOnOneThread) {
  std::atomic<bool> Go{false};
  std::mutex Lock;
  std::vector<std::pair<int, std::thread::id>> Ran;
  for (int I = 0; I < 3; ++I)
    ReleaseAside([&, I] {
      while (!Go.load()) std::this_thread::sleep_for(1ms);
      std::lock_guard<std::mutex> G(Lock);
      Ran.emplace_back(I, std::this_thread::get_id());
    });
  EXPECT_EQ(ReleasesUnderWay(), 3);
  Go = true;
  const auto End = std::chrono::steady_clock::now() + 5000ms;
  while (ReleasesUnderWay() != 0 && std::chrono::steady_clock::now() < End) std::this_thread::sleep_for(1ms);
  ASSERT_EQ(ReleasesUnderWay(), 0);
  ASSERT_EQ(Ran.size(), 3u);
  for (int I = 0; I < 3; ++I) {
    EXPECT_EQ(Ran[I].first, I);
    EXPECT_EQ(Ran[I].second, Ran[0].second);
  }
  EXPECT_NE(Ran[0].second, std::this_thread::get_id());
}

// A thread about to allocate much waits for the releases under way, its
// poll asked meanwhile: the wait ends when they have ended, when the poll
// raises (a stopped run) or when the most time allowed has passed.
TEST(ObjectCrusher, AWaitForReleasesEndsWithThemByItsPollOrInTime) {
  std::atomic<bool> Go{false};
  ReleaseAside([&] {
    while (!Go.load()) std::this_thread::sleep_for(1ms);
  });
  int Polls = 0;
  EXPECT_THROW(WaitForReleasesAside(5000ms,
                                    [&] {
                                      if (++Polls == 3) throw std::runtime_error("stopped");
                                    }),
               std::runtime_error);
  EXPECT_EQ(Polls, 3);
  WaitForReleasesAside(20ms, nullptr);
  EXPECT_EQ(ReleasesUnderWay(), 1) << "the time allowed passed first";
  Polls = 0;
  WaitForReleasesAside(5000ms, [&] {
    if (++Polls == 2) Go = true;
  });
  EXPECT_EQ(ReleasesUnderWay(), 0);
  EXPECT_GE(Polls, 2);
  Polls = 0;
  WaitForReleasesAside(5000ms, [&] { ++Polls; });
  EXPECT_EQ(Polls, 0) << "nothing under way: no wait";
}

// Shutting the crusher down waits for a release aside still under way: what
// it frees may need the services that shut down after the crusher.
TEST(ObjectCrusher, StoppingWaitsForReleasesUnderWay) {
  std::atomic<bool> Started{false}, Done{false};
  ReleaseAside([&] {
    Started = true;
    std::this_thread::sleep_for(100ms);
    Done = true;
  });
  for (int I = 0; I < 5000 && !Started.load(); ++I) std::this_thread::sleep_for(1ms);
  ASSERT_TRUE(Started.load());
  StopObjectCrusher();
  EXPECT_TRUE(Done.load());
  EXPECT_EQ(ReleasesUnderWay(), 0);
}
