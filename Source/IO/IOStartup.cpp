// The file layer's start-up step: the local file systems.
#include "IO/FileSystemShell_y.h"
#include "IO/FolderWatcher_y.h"
#include "System/Startup_y.h"

void StartupIO() {
  // File systems register here, before the first URL is compared (a URL's
  // case rule comes from its file system).
  RegisterLocalFileSystems();
  OnShutdown([] { UnregisterLocalFileSystems(); });
  // The folder watcher starts with the first folder a view watches; its
  // reader thread ends here.
  OnShutdown([] { StopFolderWatcher(); });
}
