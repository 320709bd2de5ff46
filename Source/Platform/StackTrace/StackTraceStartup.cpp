// The stack walker's start-up step: failures of the steps after it are
// reported with their call stacks.
#include "Platform/StackTrace/BacktraceWalker.h"
#include "System/StackTrace_y.h"
#include "System/Startup_y.h"

void StartupStackTrace() {
  RegisterBacktraceWalker();
  OnShutdown([] { SetStackWalker(nullptr); });
}
