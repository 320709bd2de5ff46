// The whole program's start-up: every layer that has start-up steps.
#include "App/Startup/Startup.h"

void StartupUpToAll() { StartupUpToCompletion(); }
