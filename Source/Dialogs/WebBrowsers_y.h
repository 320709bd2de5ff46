// The web browsers: pages, generated output, previews and the help pages
// open in the user's default browser, in a new tab or in the tab already
// showing the page.
//
// The browsers are the desktop entries that handle "x-scheme-handler/https"
// (the "applications" folders of $XDG_DATA_HOME, then of $XDG_DATA_DIRS; an
// entry id found earlier hides the later ones, a Hidden entry hides its id).
// The default is the entry `xdg-mime query default x-scheme-handler/https`
// names; without one, the x-scheme-handler/http or text/html default when
// that entry handles a web scheme (an editor that opens pages is no
// browser). A browser's command is its Exec line with the URL field code
// (%u, %U, %f, %F) written as "%1"; an Exec line without one gets " %1"
// appended. Seven products, known by their entry's Name, keep their own
// same-tab command (every "--" becomes "--same-tab --" for the Chromium
// family); any other default browser opens with its own Exec line.
//
// Opening splits the command into arguments by the desktop entry quoting
// rules first and only then puts the URL in place of "%1", so a URL with
// blanks, quotes or "%1" in it always arrives as exactly one argument. No
// browser is given a switch that would let local pages read other local
// files. The process is started with posix_spawnp and reaped in the
// background; a failure to start raises its system error.
//
// The browsers are found once per process, at the first request.
#pragma once

#include <map>
#include <vector>

#include "IO/URL_y.h"
#include "System/Object_y.h"

struct IyWebBrowser : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{3F6A1C2E-8D47-4B09-A5E2-71C0D9B36F14}");
  // Focus: whether the browser may come to the front (the window manager
  // decides on this platform; the flag is passed on for the callers' sake).
  virtual void OpenNewTab(const Ref<IyURL>& URL, bool Focus) = 0;
  virtual void OpenNewTab(StringView URL, bool Focus) = 0;
  virtual void OpenSameTab(const Ref<IyURL>& URL, bool Focus) = 0;
  virtual void OpenSameTab(StringView URL, bool Focus) = 0;
  virtual String getExe() = 0;
  virtual String getName() = 0;
  virtual String getProductName() = 0;
  virtual String getProductVersion() = 0;
};
Y_REGISTER_INTERFACE(IyWebBrowser);

class CyWebBrowser : public CyObject, public virtual IyWebBrowser {
 public:
  // ProgID: the desktop entry's id ("firefox.desktop"); UserModelID is
  // empty on this platform.
  CyWebBrowser(StringView Exe, StringView OpenNewTabCommand, StringView ProductName, StringView ProductVersion,
               StringView ProgID, StringView UserModelID);
  void OpenNewTab(const Ref<IyURL>& URL, bool Focus) override;
  void OpenNewTab(StringView URL, bool Focus) override;
  void OpenSameTab(const Ref<IyURL>& URL, bool Focus) override;
  void OpenSameTab(StringView URL, bool Focus) override;
  String getExe() override { return _Exe; }
  // The product name for a browser of no known product.
  String getName() override { return _ProductName; }
  virtual String getOpenNewTabCommand() { return _OpenNewTabCommand; }
  virtual String getOpenSameTabCommand() { return _OpenNewTabCommand; }
  String getProductName() override { return _ProductName; }
  String getProductVersion() override { return _ProductVersion; }
  virtual String getProgID() { return _ProgID; }
  virtual String getUserModelID() { return _UserModelID; }

 private:
  String _Exe, _OpenNewTabCommand, _ProductName, _ProductVersion, _ProgID, _UserModelID;
};

// The seven known products, one class each (name and commands).
#define Y_WEB_BROWSER_CLASS(Class)           \
  class Class final : public CyWebBrowser {  \
   public:                                   \
    using CyWebBrowser::CyWebBrowser;        \
    String getName() override;               \
    String getOpenSameTabCommand() override; \
  }
Y_WEB_BROWSER_CLASS(CyArtisBrowser);
Y_WEB_BROWSER_CLASS(CyBraveBrowser);
Y_WEB_BROWSER_CLASS(CyFirefoxBrowser);
Y_WEB_BROWSER_CLASS(CyGoogleChromeBrowser);
Y_WEB_BROWSER_CLASS(CyMicrosoftEdgeBrowser);
Y_WEB_BROWSER_CLASS(CyOperaInternetBrowser);
Y_WEB_BROWSER_CLASS(CyVivaldiBrowser);
#undef Y_WEB_BROWSER_CLASS

struct IyWebBrowsers : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{9B2D47E1-0C6F-4A38-8E15-D4F27A60C3B9}");
  // The desktop entry that is the https default (xdg-mime), else the http
  // or text/html default that handles a web scheme, else the desktop's
  // opener (xdg-open on PATH, the URL its one argument; a local URL with a
  // query or fragment, which it would open by file type without them, goes
  // as the file URL of a page of the user's cache folder, "HelpRedirect.htm",
  // that sends the browser on to it); raises "Default browser not
  // supported." (with the support line) when there is none.
  virtual Ref<IyWebBrowser> getDefaultWebBrowser() = 0;
  virtual Ref<IyWebBrowser> getArtisBrowser() = 0;
  virtual Ref<IyWebBrowser> getBraveBrowser() = 0;
  virtual Ref<IyWebBrowser> getFirefox() = 0;
  virtual Ref<IyWebBrowser> getGoogleChrome() = 0;
  virtual Ref<IyWebBrowser> getMicrosoftEdge() = 0;
  virtual Ref<IyWebBrowser> getOperaInternetBrowser() = 0;
  virtual Ref<IyWebBrowser> getVivaldi() = 0;
};
Y_REGISTER_INTERFACE(IyWebBrowsers);

// One desktop entry as read.
struct TyDesktopEntry {
  String ID, Name, Exec;
  bool HandlesHTTPS = false;
  bool HandlesHTTP = false;
};

class CyWebBrowsers final : public CyObject, public virtual IyWebBrowsers {
 public:
  // Scans the desktop entries now.
  CyWebBrowsers();
  Ref<IyWebBrowser> getDefaultWebBrowser() override;
  Ref<IyWebBrowser> getArtisBrowser() override { return Browser(u"ArtisBrowser"); }
  Ref<IyWebBrowser> getBraveBrowser() override { return Browser(u"Brave Browser"); }
  Ref<IyWebBrowser> getFirefox() override { return Browser(u"Firefox"); }
  Ref<IyWebBrowser> getGoogleChrome() override { return Browser(u"Google Chrome"); }
  Ref<IyWebBrowser> getMicrosoftEdge() override { return Browser(u"Microsoft Edge"); }
  Ref<IyWebBrowser> getOperaInternetBrowser() override { return Browser(u"Opera Internet Browser"); }
  Ref<IyWebBrowser> getVivaldi() override { return Browser(u"Vivaldi"); }

 private:
  Ref<IyWebBrowser> Browser(StringView Key);
  std::map<String, Ref<IyWebBrowser>> _Browsers;
  std::map<String, TyDesktopEntry> _Entries;  // by desktop id
};

// The process-wide browsers, scanned at the first call.
Ref<IyWebBrowsers> GetWebBrowsers();
void ReleaseWebBrowsers();

// Fills the tools' browser slot (Sync/ToolHosts_y) with the default
// browser of GetWebBrowsers, asked at each opening; Unregister clears it.
void RegisterToolsDefaultWebBrowser();
void UnregisterToolsDefaultWebBrowser();

// The browser object for a desktop entry: the product's class when the
// Name is one of the seven keys, else a plain browser.
Ref<IyWebBrowser> WebBrowserOfEntry(const TyDesktopEntry& Entry);
// The entry's command: the Exec line with its URL field code as "%1".
String DesktopEntryCommand(StringView Exec);
// The arguments of a command for a URL (desktop entry quoting; "%1" in an
// argument becomes the URL, "%%" a percent sign).
std::vector<String> CommandArguments(StringView Command, StringView URL);
// Reads a desktop entry file; false when it is none (no [Desktop Entry]
// group, not an application, hidden).
bool ReadDesktopEntry(StringView Path, StringView ID, TyDesktopEntry& Entry);

inline constexpr StringView DefaultBrowserNotSupportedMessage = u"Default browser not supported.";
