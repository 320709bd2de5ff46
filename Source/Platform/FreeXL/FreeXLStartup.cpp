// The reader of binary workbooks for the table import.
#include "Platform/FreeXL/FreeXLReader.h"
#include "System/Startup_y.h"

void StartupFreeXL() {
  RegisterFreeXLReader();
  OnShutdown([] { UnregisterFreeXLReader(); });
}
