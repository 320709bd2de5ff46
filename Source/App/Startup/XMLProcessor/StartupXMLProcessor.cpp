// The processors' layer start-up.
#include "App/Startup/Startup.h"
#include "XMLProcessor/MSXMLDOM_y.h"
#include "XMLProcessor/XMLCatalogResolver_y.h"

void StartupUpToXMLProcessor() {
  StartupUpToSettings();
  // 8. The DOM helper of the engine's nodes.
  RegisterMSXMLDOMHelper();
  OnShutdown([] { UnregisterMSXMLDOMHelper(); });
  // 9. The resolver's front end asks the XML catalogs, which load through
  //    the engine. The user's frameworks list comes with the settings.
  RegisterResolverCatalog();
  OnShutdown([] { UnregisterResolverCatalog(); });
}
