// The GUI tests' runner: the application object on the offscreen platform,
// fonts unsmoothed so that pixels do not depend on the machine.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Platform/Gui/GuiApplication_y.h"
#include "Support/TestRunner.h"
#include "System/Startup_y.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  TyTestWatchdog::Install();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const bool Listing = ListingTests();
  if (Listing) return RUN_ALL_TESTS();
  // The platform (with its screens) and the pinned fonts of this binary.
  setenv("QT_QPA_PLATFORM", TAVRIX_GUI_PLATFORM, 1);
  setenv("FONTCONFIG_FILE", TAVRIX_GUI_FONTCONFIG, 0);
  RunStartup();
  TyGuiStartOptions Options;
  Options.Headless = true;
  Options.FontSmoothing = false;
  StartGuiApplication(argc, argv, Options);
  const int Result = RUN_ALL_TESTS();
  StopGuiApplication();
  RunShutdown();
  return TestRunResult(Result);
}
