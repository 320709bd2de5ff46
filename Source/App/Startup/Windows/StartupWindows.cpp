// The window layer's start-up.
#include "App/Startup/Startup.h"
#include "Platform/Gui/GuiApplication_y.h"
#include "System/Wrappers64_y.h"
#include "Windows/ClipData_y.h"
#include "Windows/Form_y.h"

void StartupUpToWindows() {
  StartupUpToColoring();
  // 14. The stand-in's cursor and scroll-bar functions for the 64-bit
  //    wrappers, and the per-monitor DPI functions.
  RegisterGuiWindowFunctions();
  OnShutdown([] { SetWindowFunctions32(TyWindowFunctions32{}); });
  InstallDPIFunctions();
  OnShutdown([] { ReleaseDPIFunctions(); });
  // The clipboard format registry is made on first use; it goes at the end.
  OnShutdown([] { ReleaseClipFormats(); });
}
