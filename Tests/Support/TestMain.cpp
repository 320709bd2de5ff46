// The test runner's entry point: pins the locale-dependent services so that
// results do not depend on the machine.
#include <gtest/gtest.h>

#include "System/StringCompare_y.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  CyStringCompareUserInterfaceOnly::SetLocale("en_US");
  return RUN_ALL_TESTS();
}
