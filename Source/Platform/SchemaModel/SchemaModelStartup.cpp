// XML Schemas are compiled by Xerces in the Java host (when it runs).
#include "Platform/SchemaModel/XercesSchemaModel.h"
#include "System/Startup_y.h"

void StartupSchemaModel() {
  RegisterXercesSchemaModel();
  OnShutdown([] { UnregisterXercesSchemaModel(); });
}
