// The theme's icons and type names of files and folders, before the first
// node asks its image index.
#include "Controls/SystemImages_y.h"
#include "Platform/ShellIcons/ShellIcons.h"
#include "System/Startup_y.h"

void StartupShellIcons() {
  RegisterShellIcons();
  // The images made from the icons go before their source.
  OnShutdown([] {
    ReleaseSystemImages();
    UnregisterShellIcons();
  });
}
