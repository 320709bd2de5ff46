// The remote and archive file systems' start-up step.
#include "RemoteFS/RemoteFileSystems_y.h"
#include "System/Startup_y.h"

void StartupRemoteFS() {
  // FTPS, SFTP, WebDAV and the zip prefixes register beside the local file
  // systems, so the engine and the text store reach them too.
  RegisterRemoteFileSystems();
  OnShutdown([] { UnregisterRemoteFileSystems(); });
}
