// The lock files under the mutexes between processes (System/Mutex_y).
#include "Platform/LockFiles/LockFiles.h"
#include "System/Mutex_y.h"
#include "System/Startup_y.h"

void StartupLockFiles() {
  RegisterLockFiles();
  OnShutdown([] { SetLockFiles(nullptr); });
}
