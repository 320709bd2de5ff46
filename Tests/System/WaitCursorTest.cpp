#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>
#include <utility>

#include "Support/RecordingUIHost.h"
#include "System/HourGlassThread_y.h"
#include "System/Wait_y.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Waits up to a generous limit for the busy cursor to be shown; answers the
// time it was shown.
bool WaitForBusy(RecordingUIHost& Host, Clock::time_point& When) {
  const auto Limit = Clock::now() + 10s;
  while (Clock::now() < Limit) {
    {
      std::lock_guard<std::mutex> G(Host.Lock);
      for (size_t I = 0; I < Host.Cursor.size(); ++I)
        if (Host.Cursor[I]) {
          When = Host.CursorTimes[I];
          return true;
        }
    }
    std::this_thread::sleep_for(5ms);
  }
  return false;
}

size_t BusyCount(RecordingUIHost& Host) {
  std::lock_guard<std::mutex> G(Host.Lock);
  size_t N = 0;
  for (bool B : Host.Cursor) N += B;
  return N;
}

class WaitCursor : public ::testing::Test {
 protected:
  void SetUp() override { HourGlassThread(); }  // started before the clock runs
  void TearDown() override {
    while (CyWait::Count() > 0) CyWait::EndWait();  // after a failed check
  }
  RecordingUIHost Host;
};

TEST_F(WaitCursor, ShortOperationNeverShowsIt) {
  CyWait::BeginWait();
  std::this_thread::sleep_for(50ms);
  CyWait::EndWait();
  std::this_thread::sleep_for(800ms);
  EXPECT_EQ(0u, BusyCount(Host));
  EXPECT_EQ(std::vector<bool>{false}, Host.Cursor);  // EndWait shows the normal cursor
  EXPECT_EQ(0, CyWait::Count());
}

TEST_F(WaitCursor, ShownHalfASecondAfterTheOutermostBegin) {
  const auto Begin = Clock::now();
  CyWait::BeginWait();
  std::this_thread::sleep_for(100ms);
  {
    CyWaitGuard Inner;  // nested pairs only count
    EXPECT_EQ(2, CyWait::Count());
  }
  Clock::time_point Shown;
  ASSERT_TRUE(WaitForBusy(Host, Shown));
  EXPECT_GE(Shown - Begin, 500ms);
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(1u, BusyCount(Host));  // shown once, and kept until the end
  CyWait::EndWait();
  EXPECT_EQ(false, Host.Cursor.back());
}

TEST_F(WaitCursor, UpdateStartsTheDelayAnew) {
  CyWait::Update();  // no wait in progress: nothing
  const auto Begin = Clock::now();
  CyWait::BeginWait();
  std::this_thread::sleep_for(300ms);
  const auto Updated = Clock::now();
  CyWait::Update();
  Clock::time_point Shown;
  ASSERT_TRUE(WaitForBusy(Host, Shown));
  EXPECT_GE(Shown - Updated, 500ms);
  EXPECT_GE(Shown - Begin, 800ms);
  // An update while shown sends the thread back through the delay.
  const auto Again = Clock::now();
  CyWait::Update();
  const auto Limit = Clock::now() + 10s;
  while (BusyCount(Host) < 2 && Clock::now() < Limit) std::this_thread::sleep_for(5ms);
  ASSERT_EQ(2u, BusyCount(Host));
  EXPECT_GE(Host.CursorTimes.back() - Again, 500ms);
  CyWait::EndWait();
}

// An update that comes while the thread is busy showing the cursor (not in
// a wait) still sends it back through the delay: its end and its begin are
// taken in the order they came.
TEST_F(WaitCursor, AnUpdateWhileTheCursorIsBeingShownIsNotLost) {
  struct TyBlockingHost : RecordingUIHost {
    std::promise<void> Entered, Release;
    std::shared_future<void> Go = Release.get_future().share();
    bool First = true;  // the hourglass thread's only
    void SetBusyCursor(bool Busy) override {
      RecordingUIHost::SetBusyCursor(Busy);
      if (Busy && std::exchange(First, false)) {
        Entered.set_value();
        Go.wait();
      }
    }
  } Blocking;
  std::future<void> Entered = Blocking.Entered.get_future();
  CyWait::BeginWait();
  ASSERT_EQ(std::future_status::ready, Entered.wait_for(10s));
  CyWait::Update();  // the thread is inside SetBusyCursor: both events wait
  const auto Updated = Clock::now();
  Blocking.Release.set_value();
  const auto Limit = Clock::now() + 10s;
  while (BusyCount(Blocking) < 2 && Clock::now() < Limit) std::this_thread::sleep_for(5ms);
  ASSERT_EQ(2u, BusyCount(Blocking));
  EXPECT_GE(Blocking.CursorTimes.back() - Updated, 500ms);
  CyWait::EndWait();
}

TEST_F(WaitCursor, RepaintsTheMainFormWhenAsked) {
  Host.HasMainForm = true;
  CyWait::BeginWait(true);
  CyWait::BeginWait(true);  // only the outermost repaints
  CyWait::EndWait();
  CyWait::EndWait();
  EXPECT_EQ(1, Host.Repaints);
  CyWait::BeginWait(false);
  CyWait::EndWait();
  EXPECT_EQ(1, Host.Repaints);
  Host.HasMainForm = false;
  CyWait::BeginWait(true);
  CyWait::EndWait();
  EXPECT_EQ(1, Host.Repaints);
}

TEST_F(WaitCursor, StopEndsTheThreadInAnyState) {
  // Stopped while idle, during the delay and while shown: Stop returns, and
  // only the thread held past the delay showed the cursor.
  const struct {
    std::chrono::milliseconds Hold;
    size_t Shown;
  } Cases[] = {{0ms, 0}, {200ms, 0}, {900ms, 1}};
  for (const auto& C : Cases) {
    const size_t Before = BusyCount(Host);
    auto Stopped = std::async(std::launch::async, [&C] {
      THourGlassThread T;
      T.BeginWait();
      std::this_thread::sleep_for(C.Hold);
      T.Stop();
    });
    ASSERT_EQ(std::future_status::ready, Stopped.wait_for(10s)) << C.Hold.count();
    EXPECT_EQ(Before + C.Shown, BusyCount(Host)) << C.Hold.count();
  }
}

}  // namespace
