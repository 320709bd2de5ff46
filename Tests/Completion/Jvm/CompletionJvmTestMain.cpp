// The runner of the completion tests on the Java host: the start-up up to
// the completion layer, the application object on the offscreen platform
// (the popup is a window) and the one virtual machine of the process with
// the Java bridge, destroyed after the tests.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Platform/Gui/GuiApplication_y.h"
#include "Platform/Jvm/JavaVM_y.h"
#include "Support/TestRunner.h"
#include "System/Startup_y.h"
#include "XMLProcessor/JavaBridge_y.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  TyTestWatchdog::Install();
  const bool Listing = ListingTests();
  if (Listing) return RUN_ALL_TESTS();
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("FONTCONFIG_FILE", TAVRIX_GUI_FONTCONFIG, 0);
  RunStartup();
  TyGuiStartOptions Options;
  Options.Headless = true;
  Options.FontSmoothing = false;
  StartGuiApplication(argc, argv, Options);
  TyJavaHostSettings Settings;
  Settings.ProgramFolder = TAVRIX_PROGRAM_FOLDER;
  Settings.MaxHeap = "256m";
  StartJavaHost(Settings);
  RegisterJavaBridge();
  const int Result = RUN_ALL_TESTS();
  ReleaseJavaBridge();
  StopJavaHost();
  StopGuiApplication();
  RunShutdown();
  return TestRunResult(Result);
}
