// The JavaScript engine that runs the table templates' script blocks.
#include "Platform/Script/DuktapeEngine.h"
#include "System/Startup_y.h"

void StartupScript() {
  RegisterDuktapeScriptEngine();
  OnShutdown([] { UnregisterDuktapeScriptEngine(); });
}
