// The runner of the validator's Java tests: starts the one virtual machine
// of the process before the tests and destroys it after them.
#include <gtest/gtest.h>

#include "Platform/Jvm/JavaVM_y.h"
#include "Support/TestRunner.h"
#include "Sync/TrangProcessor_y.h"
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
  ReleaseTrangProcessor();
  ReleaseJavaBridge();
  StopJavaHost();
  RunShutdown();
  return TestRunResult(Result);
}
