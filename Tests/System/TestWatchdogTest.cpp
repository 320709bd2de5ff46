// The runner's per-case time limit: a case that runs past it stops the test
// process with the case's name; cases that each end in time run on, however
// long they take together. GoogleTest sends no events inside a death test's
// child, so the children below drive a watchdog of their own.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "Support/TestRunner.h"

namespace {

const ::testing::TestInfo& CurrentCase() { return *::testing::UnitTest::GetInstance()->current_test_info(); }

}  // namespace

TEST(TestWatchdog, ACaseThatRunsTooLongStopsTheProcessAndIsNamed) {
  EXPECT_EXIT(
      {
        TyTestWatchdog W(std::chrono::seconds(1));
        W.OnTestProgramStart(*::testing::UnitTest::GetInstance());
        W.OnTestStart(CurrentCase());
        std::this_thread::sleep_for(std::chrono::seconds(60));
      },
      ::testing::ExitedWithCode(124),
      "TestWatchdog\\.ACaseThatRunsTooLongStopsTheProcessAndIsNamed did not end within 1 s");
}

TEST(TestWatchdog, EachCaseGetsTheWholeLimit) {
  EXPECT_EXIT(
      {
        TyTestWatchdog W(std::chrono::seconds(2));
        W.OnTestProgramStart(*::testing::UnitTest::GetInstance());
        for (int I = 0; I < 2; ++I) {
          W.OnTestStart(CurrentCase());
          std::this_thread::sleep_for(std::chrono::milliseconds(1200));
          W.OnTestEnd(CurrentCase());
        }
        W.OnTestProgramEnd(*::testing::UnitTest::GetInstance());
        std::exit(7);
      },
      ::testing::ExitedWithCode(7), "");
}
