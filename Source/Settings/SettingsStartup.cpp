// The settings layer's start-up step.
#include "Settings/ApplicationCounter_y.h"
#include "Settings/Settings_y.h"
#include "Settings/XMLDOMNodeViews_y.h"
#include "System/Startup_y.h"

void StartupSettings() {
  // The settings service is made on first use (the project is chosen by
  // the program's start-up); shut-down drops it and its blocks unsaved.
  OnShutdown([] {
    ReleaseSettings();
    ReleaseApplicationCounter();
    ClearSettingsDeclarations();
  });
}
