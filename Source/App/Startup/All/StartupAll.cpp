// The whole program's start-up: every layer that has start-up steps.
#include <iterator>

#include "App/Startup/Startup.h"
#include "App/Window/DocumentWindow_y.h"
#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/FindDialogs_y.h"
#include "Dialogs/Help_y.h"
#include "Dialogs/LoginDialog_y.h"
#include "Dialogs/PrintProgress_y.h"
#include "Dialogs/WebBrowsers_y.h"
#include "Localization/Localizer_y.h"
#include "Localization/ResourceRedirection_y.h"
#include "Localization/Resources_y.h"
#include "Sync/SyncControl_y.h"
#include "Workbench/WindowClasses_y.h"
#include "Workbench/WindowManager_y.h"

void StartupUpToAll() {
  StartupUpToCompletion();
  // The program's resource strings, for the resource store and its
  // translation; the look-ups the localization installs go at shut-down.
  RegisterResourceStrings(DocumentWindowResourceStrings, std::size(DocumentWindowResourceStrings));
  RegisterResourceStrings(SyncResourceStrings, std::size(SyncResourceStrings));
  // The window registry: the settings service asks it to write every
  // window's state, the font manager brackets its walks with it.
  StartWindowManager();
  OnShutdown(StopWindowManager);
  // The managed-window classes the program has, by name.
  RegisterManagedWindowClasses();
  // The editor's printing shows its progress in the dialogs' window.
  RegisterPrintProgressWindow();
  OnShutdown([] { SetPrintPageNotifierFactory(nullptr); });
  // A server that refuses a logon asks in the login dialog.
  RegisterLoginDialogHost();
  OnShutdown(UnregisterLoginDialogHost);
  // The dialogs' help buttons open the help pages in the default browser.
  SetDialogHelpHook([](Integer Topic) { CyHelp::ShowTopic(Topic); });
  OnShutdown([] {
    SetDialogHelpHook(nullptr);
    ReleaseWebBrowsers();
    // The registry's dialogs go while the GUI still runs.
    ReleaseDialogs();
  });
  OnShutdown([] {
    StopResourceRedirection();
    ReleaseLocalizer();
    UnregisterAllResourceForms();
    UnregisterAllResourceStrings();
  });
}
