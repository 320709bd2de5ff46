// The XML Schema converter's test runner: the start-up routine up to the
// grammar converters, then the one virtual machine of the process with the
// Java bridge, destroyed after the tests.
#include <gtest/gtest.h>

#include "Platform/Jvm/JavaVM_y.h"
#include "Support/TestRunner.h"
#include "System/Startup_y.h"
#include "XMLProcessor/JavaBridge_y.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  TyTestWatchdog::Install();
  const bool Listing = ListingTests();
  RunStartup();
  if (!Listing) {
    TyJavaHostSettings Settings;
    Settings.ProgramFolder = TAVRIX_PROGRAM_FOLDER;
    Settings.MaxHeap = "256m";
    StartJavaHost(Settings);
    RegisterJavaBridge();
  }
  const int Result = RUN_ALL_TESTS();
  ReleaseJavaBridge();
  StopJavaHost();
  RunShutdown();
  return TestRunResult(Result);
}
