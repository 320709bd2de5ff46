// The test runner's entry point: runs the program's start-up routine and
// pins the locale-dependent services so that results do not depend on the
// machine.
#include <gtest/gtest.h>

#include "App/Startup/Startup.h"
#include "System/StringCompare_y.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  RunStartup();
  CyStringCompareUserInterfaceOnly::SetLocale("en_US");
  const int Result = RUN_ALL_TESTS();
  RunShutdown();
  return Result;
}
