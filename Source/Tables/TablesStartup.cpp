// The table import's start-up step.
#include "System/Startup_y.h"
#include "Tables/ImportScenarioFiles_y.h"

void StartupTables() {
  // The scenario stores are made on first use; they let go of their
  // settings documents before the settings service goes.
  OnShutdown([] { ReleaseImportScenarios(); });
}
