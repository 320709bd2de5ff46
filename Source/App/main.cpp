// The program's entry point. The application shell is not built yet: the
// program runs the start-up routine, which makes the process-wide tables
// that the lower layers expect before any document is read, and ends
// cleanly.
#include "App/Startup/Startup.h"

int main() {
  RunStartup();
  RunShutdown();
  return 0;
}
