// The XML engine: it reads every external resource through the file
// systems registered before it.
#include "Platform/XMLEngine/XMLEngine.h"
#include "System/Startup_y.h"

void StartupXMLEngine() {
  RegisterXMLEngine();
  OnShutdown([] { UnregisterXMLEngine(); });
}
