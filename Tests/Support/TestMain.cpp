// The test runner's entry point: runs the start-up steps of the areas the
// binary starts (STARTUP of its tavrix_tests line) and pins the
// locale-dependent services so that results do not depend on the machine.
#include <gtest/gtest.h>

#include "Support/TestRunner.h"
#include "System/Startup_y.h"
#include "System/StringCompare_y.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  TyTestWatchdog::Install();
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  RunStartup();
  CyStringCompareUserInterfaceOnly::SetLocale("en_US");
  const int Result = RUN_ALL_TESTS();
  RunShutdown();
  return TestRunResult(Result);
}
