// The kernel's random source for the GUIDs (System/GUID_y).
#include "Platform/Random/KernelRandom.h"
#include "System/GUID_y.h"
#include "System/Startup_y.h"

void StartupRandom() {
  RegisterKernelRandom();
  OnShutdown([] { SetRandomSource(nullptr); });
}
