// The Java host's test runner: starts the one virtual machine of the
// process before the tests and destroys it after them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Platform/Jvm/JavaVM_y.h"
#include "Support/TestRunner.h"
#include "System/Startup_y.h"
#include "XMLProcessor/JavaBridge_y.h"
#include "XMLProcessor/Jvm/JvmTestMain.h"

std::atomic<int> DeferredStartReadyCount{0};

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  TyTestWatchdog::Install();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const bool Listing = ListingTests();
  RunStartup();
  if (!Listing) {
    TyJavaHostSettings Settings;
    Settings.ProgramFolder = TAVRIX_PROGRAM_FOLDER;
    Settings.MaxHeap = "256m";
    Settings.ExtraClassPath = {TAVRIX_JAVA_TEST_CLASSES};
    // The class data archive's tests run this binary again with a folder
    // for it; other runs keep none.
    if (const char* Folder = std::getenv("TAVRIX_TEST_CLASS_DATA_FOLDER")) Settings.ClassDataFolder = Folder;
    // The deferred start's tests run this binary again with the start left
    // to the first use, as the program does (and with a library of their
    // choice); Ready counts the starts.
    if (std::getenv("TAVRIX_TEST_DEFERRED_START")) {
      if (const char* Library = std::getenv("TAVRIX_TEST_JVM_LIBRARY")) Settings.JVMLibrary = Library;
      DeferJavaHostStart(
          Settings,
          [] {
            DeferredStartReadyCount.fetch_add(1);
            RegisterJavaBridge();
          },
          nullptr);
    } else {
      StartJavaHost(Settings);
      RegisterJavaBridge();
    }
  }
  const int Result = RUN_ALL_TESTS();
  ReleaseJavaBridge();
  StopJavaHost();
  RunShutdown();
  return TestRunResult(Result);
}
