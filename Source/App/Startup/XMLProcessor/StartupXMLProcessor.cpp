// The processors' layer start-up.
#include "App/Startup/Startup.h"
#include "XMLProcessor/MSXMLDOM_y.h"

void StartupUpToXMLProcessor() {
  StartupUpToXPath31();
  // 8. The DOM helper of the engine's nodes.
  RegisterMSXMLDOMHelper();
  OnShutdown([] { UnregisterMSXMLDOMHelper(); });
}
