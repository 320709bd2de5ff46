// The XML layer's start-up.
#include "App/Startup/Startup.h"
#include "Platform/XMLEngine/XMLEngine.h"
#include "XML/XMLFootprintLookup_y.h"
#include "XML/XSLTSchemas_y.h"

void StartupUpToXML() {
  StartupUpToIO();
  // 6. The XML engine: it reads every external resource through the file
  //    systems registered above, so it comes after them.
  RegisterXMLEngine();
  OnShutdown([] { UnregisterXMLEngine(); });
  // 7. The result vocabulary of XSLT stylesheets (the editor option "add
  //    output namespace" asks the footprint for it).
  SetXSLTOutputSchemas(GetXSLTSchemas());
  OnShutdown([] { SetXSLTOutputSchemas(nullptr); });
}
