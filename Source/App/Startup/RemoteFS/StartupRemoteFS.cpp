// The remote and archive file systems' start-up.
#include "App/Startup/Startup.h"
#include "RemoteFS/RemoteFileSystems_y.h"

void StartupUpToRemoteFS() {
  StartupUpToXML();
  // FTPS, SFTP, WebDAV and the zip prefixes register beside the local file
  // systems, so the engine and the text store reach them too.
  RegisterRemoteFileSystems();
  OnShutdown([] { UnregisterRemoteFileSystems(); });
}
