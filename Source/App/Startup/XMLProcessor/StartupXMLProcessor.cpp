// The processors' layer start-up.
#include "App/Startup/Startup.h"
#include "XMLProcessor/Files_xI.h"
#include "XMLProcessor/MSXMLDOM_y.h"
#include "XMLProcessor/Redirector_y.h"
#include "XMLProcessor/XMLCatalogResolver_y.h"

void StartupUpToXMLProcessor() {
  StartupUpToXPath31();
  // 8. The DOM helper of the engine's nodes.
  RegisterMSXMLDOMHelper();
  OnShutdown([] { UnregisterMSXMLDOMHelper(); });
  // 9. The resolver's front end asks the XML catalogs, which load through
  //    the engine. The user's frameworks list comes with the settings.
  RegisterResolverCatalog();
  OnShutdown([] { UnregisterResolverCatalog(); });
  // 10. The redirector is made on first use, from any thread; its cache and
  //     the open documents go at shut-down.
  OnShutdown([] {
    SetFilesInstance(nullptr);
    ReleaseRedirectorInstance();
  });
}
