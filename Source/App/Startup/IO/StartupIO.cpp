// The file layer's start-up.
#include "App/Startup/Startup.h"
#include "IO/FileSystemShell_y.h"
#include "IO/FolderWatcher_y.h"
#include "IO/MIMETypes_y.h"
#include "Platform/MIMETypes/MIMETypesFile.h"

void StartupUpToIO() {
  StartupUpToText();
  // 5. The system's media types; file systems register here, before the
  //    first URL is compared (a URL's case rule comes from its file system).
  RegisterMIMETypesFile();
  OnShutdown([] { SetMIMETypesSource(nullptr); });
  RegisterLocalFileSystems();
  OnShutdown([] { UnregisterLocalFileSystems(); });
  // The folder watcher starts with the first folder a view watches; its
  // reader thread ends here.
  OnShutdown([] { StopFolderWatcher(); });
}
