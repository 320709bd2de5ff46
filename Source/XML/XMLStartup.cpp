// The XML layer's start-up step.
#include "System/Startup_y.h"
#include "XML/XMLFootprintLookup_y.h"
#include "XML/XSLTSchemas_y.h"

void StartupXML() {
  // The result vocabulary of XSLT stylesheets (the editor option "add
  // output namespace" asks the footprint for it).
  SetXSLTOutputSchemas(GetXSLTSchemas());
  OnShutdown([] { SetXSLTOutputSchemas(nullptr); });
}
