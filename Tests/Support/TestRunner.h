// What every test runner's main adds to GoogleTest, now that ctest runs a
// whole test suite in one process (cmake/TavrixTestGroups.cmake):
// - TyTestWatchdog, a per-case time limit. ctest's own timeout can only name
//   the suite; the watchdog stops the process as soon as one case (or a
//   suite's set-up or tear-down) runs longer than the seconds in the
//   environment variable TAVRIX_TEST_TIMEOUT, and says which one it was.
//   Unset, empty or not a positive number: no limit (a binary run by hand).
// - ListingTests, whether the binary only lists its cases.
// - TestRunResult, the exit code: TestRunSkippedCode when every case that
//   ran was skipped and none failed, so that ctest shows the entry as
//   skipped (its SKIP_RETURN_CODE) instead of passed.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// True when the binary only lists its cases (--gtest_list_tests, as ctest's
// discovery runs it, without the entries' environment): a runner then
// starts no display, server or Java host. InitGoogleTest takes the flag out
// of argv, so this asks GoogleTest, after InitGoogleTest.
inline bool ListingTests() { return GTEST_FLAG_GET(list_tests); }

class TyTestWatchdog final : public ::testing::EmptyTestEventListener {
 public:
  // Adds the watchdog to GoogleTest's listeners (they own it); call it after
  // InitGoogleTest and before RUN_ALL_TESTS.
  static void Install() {
    const char* Text = std::getenv("TAVRIX_TEST_TIMEOUT");
    const long Seconds = Text ? std::strtol(Text, nullptr, 10) : 0;
    if (Seconds <= 0) return;
    ::testing::UnitTest::GetInstance()->listeners().Append(new TyTestWatchdog(std::chrono::seconds(Seconds)));
  }

  explicit TyTestWatchdog(std::chrono::seconds Limit) : _Limit(Limit) {}

  // F runs before a stopped process ends, for the child processes (servers,
  // displays) the runner started and nothing else would end.
  static void AtTimeout(void (*F)()) { Hooks().push_back(F); }

  void OnTestProgramStart(const ::testing::UnitTest&) override {
    _Thread = std::thread([this] { Watch(); });
  }
  void OnTestProgramEnd(const ::testing::UnitTest&) override {
    {
      std::lock_guard<std::mutex> Lock(_Mutex);
      _Ending = true;
    }
    _Changed.notify_all();
    if (_Thread.joinable()) _Thread.join();
  }
  void OnTestSuiteStart(const ::testing::TestSuite& S) override { Arm(std::string(S.name()) + " (set-up)"); }
  void OnTestStart(const ::testing::TestInfo& T) override { Arm(std::string(T.test_suite_name()) + "." + T.name()); }
  void OnTestEnd(const ::testing::TestInfo& T) override { Arm(std::string(T.test_suite_name()) + " (tear-down)"); }
  void OnTestSuiteEnd(const ::testing::TestSuite&) override { Arm(std::string()); }

 private:
  using TyClock = std::chrono::steady_clock;

  static std::vector<void (*)()>& Hooks() {
    static std::vector<void (*)()> List;
    return List;
  }

  // Starts the clock for Name; "" stops it.
  void Arm(std::string Name) {
    {
      std::lock_guard<std::mutex> Lock(_Mutex);
      _Running = std::move(Name);
      _Deadline = TyClock::now() + _Limit;
    }
    _Changed.notify_all();
  }

  void Watch() {
    std::unique_lock<std::mutex> Lock(_Mutex);
    while (!_Ending) {
      if (_Running.empty()) {
        _Changed.wait(Lock);
        continue;
      }
      const TyClock::time_point Deadline = _Deadline;
      if (_Changed.wait_until(Lock, Deadline) == std::cv_status::timeout && !_Ending && !_Running.empty() &&
          _Deadline == Deadline) {
        // On both streams: while a death test runs, GoogleTest diverts the
        // parent's standard error into a file of its own.
        for (std::FILE* F : {stdout, stderr}) {
          std::fprintf(F, "\n[ TIMEOUT  ] %s did not end within %lld s: the test process is stopped\n",
                       _Running.c_str(), static_cast<long long>(_Limit.count()));
          std::fflush(F);
        }
        for (void (*F)() : Hooks()) F();
        std::_Exit(124);
      }
    }
  }

  const std::chrono::seconds _Limit;
  std::mutex _Mutex;
  std::condition_variable _Changed;
  std::string _Running;
  TyClock::time_point _Deadline;
  bool _Ending = false;
  std::thread _Thread;
};

constexpr int TestRunSkippedCode = 77;

// The exit code of a runner whose RUN_ALL_TESTS answered Result.
inline int TestRunResult(int Result) {
  const ::testing::UnitTest& U = *::testing::UnitTest::GetInstance();
  if (Result == 0 && U.successful_test_count() == 0 && U.skipped_test_count() > 0) return TestRunSkippedCode;
  return Result;
}
