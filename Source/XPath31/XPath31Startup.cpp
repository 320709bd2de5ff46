// The XPath 3.1 layer's start-up step.
#include "System/Startup_y.h"
#include "XPath31/XPath31Functions_y.h"
#include "XPath31/XPath31SchemaXPath_y.h"

void StartupXPath31() {
  // The function catalogue (its sizes are checked while it is built) and
  // the parser-based rewriting of the engine's schema XPaths.
  InitializeXPath31Functions();
  OnShutdown([] { FinalizeXPath31Functions(); });
  RegisterXPath31XMLSchemaPrefixer();
  OnShutdown([] { UnregisterXPath31XMLSchemaPrefixer(); });
}
