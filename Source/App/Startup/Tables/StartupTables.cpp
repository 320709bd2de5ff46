// The table import's start-up: the script engine of the template writer
// and the reader of binary workbooks.
#include "App/Startup/Startup.h"
#include "Platform/FreeXL/FreeXLReader.h"
#include "Platform/Script/DuktapeEngine.h"

void StartupUpToTables() {
  StartupUpToXMLProcessor();
  // 10. The JavaScript engine that runs the templates' script blocks.
  RegisterDuktapeScriptEngine();
  OnShutdown([] { UnregisterDuktapeScriptEngine(); });
  // 11. The reader of binary workbooks.
  RegisterFreeXLReader();
  OnShutdown([] { UnregisterFreeXLReader(); });
}
