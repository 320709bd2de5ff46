// The test runner's entry point: runs the start-up routine up to the layer
// the binary tests (TAVRIX_TEST_STARTUP, set by tavrix_tests) and pins the
// locale-dependent services so that results do not depend on the machine.
#include <gtest/gtest.h>

#include "App/Startup/Startup.h"
#include "Support/TestRunner.h"
#include "System/StringCompare_y.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  TyTestWatchdog::Install();
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  RunStartup(TAVRIX_TEST_STARTUP);
  CyStringCompareUserInterfaceOnly::SetLocale("en_US");
  const int Result = RUN_ALL_TESTS();
  RunShutdown();
  return TestRunResult(Result);
}
