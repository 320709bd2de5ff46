// The XML layer's start-up.
#include "App/Startup/Startup.h"
#include "Platform/XMLEngine/XMLEngine.h"

void StartupUpToXML() {
  StartupUpToIO();
  // 6. The XML engine: it reads every external resource through the file
  //    systems registered above, so it comes after them.
  RegisterXMLEngine();
  OnShutdown([] { UnregisterXMLEngine(); });
}
