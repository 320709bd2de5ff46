// The settings registry's file hive (System/Registry_y).
#include "Platform/RegistryHive/FileHive.h"
#include "System/Registry_y.h"
#include "System/Startup_y.h"

void StartupRegistryHive() {
  RegisterFileHive();
  OnShutdown([] { SetRegistryHive(nullptr); });
}
