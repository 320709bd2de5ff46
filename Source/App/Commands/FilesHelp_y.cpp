// The help pages, the about box and the product web site's pages. The web
// site's pages open with the desktop's handler, as the user-interface host
// opens addresses; one the handler refuses shows the handler's reason in a
// warning box. The help pages open in the default browser; a browser that
// cannot start is shown the same way. No command raises for it.
#include "App/Commands/Files_y.h"
#include "App/Update/AutoUpdate_y.h"
#include "Controls/MessageBoxes_y.h"
#include "Dialogs/AboutDialog_xT.h"
#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/Help_y.h"
#include "Platform/Gui/TaskDialog_y.h"
#include "System/Wait_y.h"

namespace {

// Runs Show; a failure to start the browser is shown as a warning.
template <typename F>
void ShowPage(F Show) {
  try {
    Show();
  } catch (const Exception& E) {
    MessageBoxOK(E.Message(), tmbWarning);
  }
}

// Opens a page of the product web site in the default browser.
void ShowWebsitePage(Integer Kind) {
  const CyWaitGuard Wait;
  String Error;
  if (!OpenURLWithDesktopHandler(WebsiteURL(Kind), Error)) MessageBoxOK(Error, tmbWarning);
}

}  // namespace

bool TxFiles::CanShowHelpContents() { return true; }
void TxFiles::ShowHelpContents() {
  ShowPage([] { CyHelp::ShowContents(); });
}

bool TxFiles::CanShowHelpSearch() { return true; }
void TxFiles::ShowHelpSearch() {
  ShowPage([] { CyHelp::ShowSearch(); });
}

bool TxFiles::CanShowOnlineContactUs() { return true; }
void TxFiles::ShowOnlineContactUs() { ShowWebsitePage(WebsiteFeedback); }

bool TxFiles::CanShowOnlineFAQ() { return true; }
void TxFiles::ShowOnlineFAQ() { ShowWebsitePage(WebsiteFAQ); }

bool TxFiles::CanShowAbout() { return true; }
void TxFiles::ShowAbout() { GetAboutDialog()->ShowModal(); }
