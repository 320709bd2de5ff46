// The system's media types (IO/MIMETypes_y).
#include "IO/MIMETypes_y.h"
#include "Platform/MIMETypes/MIMETypesFile.h"
#include "System/Startup_y.h"

void StartupMIMETypes() {
  RegisterMIMETypesFile();
  OnShutdown([] { SetMIMETypesSource(nullptr); });
}
