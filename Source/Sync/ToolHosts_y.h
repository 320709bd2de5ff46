// What the tools (check, validate, transform) reach of the layers above
// them: the Errors and Output tool windows, the window manager that shows
// them, the default web browser and the XSLT transformation set-up dialog.
//
// The tools live below the windows, the window manager and the dialogs, so
// each of these is an interface here with one registration slot, which the
// layer that owns the real object fills while that object exists:
//
//   setErrorsToolWindow / ErrorsToolWindow             the Errors tool window
//   setOutputToolWindow / OutputToolWindow             the Output tool window
//   setToolsWindowManager / ToolsWindowManager         WindowManager.getWindows
//   setToolsDefaultWebBrowser / ToolsDefaultWebBrowser GetWebBrowsers.getDefaultWebBrowser
//   setSetupXSLTransformationDialogFactory /
//   GetSetupXSLTransformationDialog                    the set-up dialog
//
// A slot that nobody filled answers nil. The sinks then show nothing in
// that place; where a result would be lost without a word (the Errors tool
// window) they raise a clear error instead (see ToolsUA_y.h).
//
// A window registers itself when it is created and clears its slot (set
// with nil) when it is destroyed. The windows and editors handed out are
// not owned by the caller. Main thread only.
#pragma once

#include <functional>

#include "IO/URL_y.h"
#include "System/Object_y.h"

class TxEditor;
class TyXMLErrorTreeView;

// One page of a tool window's page control. A hidden page shows no tab and
// cannot be the active page.
struct IyToolsPage {
  virtual ~IyToolsPage() = default;
  virtual String getCaption() = 0;
  virtual void setCaption(StringView Caption) = 0;
  virtual bool getTabVisible() = 0;
  virtual void setTabVisible(bool TabVisible) = 0;
};

// The page control of a tool window.
struct IyToolsPageControl {
  virtual ~IyToolsPageControl() = default;
  // Nil when no page is active.
  virtual IyToolsPage* getActivePage() = 0;
  virtual void setActivePage(IyToolsPage* Page) = 0;
  virtual bool getTabsVisible() = 0;
  virtual void setTabsVisible(bool TabsVisible) = 0;
  virtual void SetFocus() = 0;
};

// What both tool windows share.
struct IyToolsToolWindow {
  virtual ~IyToolsToolWindow() = default;
  // The identifier under which the window manager knows the window
  // (IyToolsWindowManager::Show).
  virtual TGUID getWindowID() = 0;
  // The form's visible flag.
  virtual bool getVisible() = 0;
  // A tool run is in progress and its result is on the way: the window may
  // show itself busy. The tools set it at the start of a run and clear it
  // at its end, also when the run fails.
  virtual bool getIsRunning() = 0;
  virtual void setIsRunning(bool IsRunning) = 0;
};

// The Errors tool window (TyErrorsToolWindow): page 0 holds the error tree
// view, page 1 a read-only editor for an error text.
struct IyErrorsToolWindow : virtual IyToolsToolWindow {
  virtual IyToolsPageControl* getPageControlW() = 0;
  virtual IyToolsPage* getPage0XMLErrorTreeView() = 0;
  virtual IyToolsPage* getPage1XMLErrorEditor() = 0;
  virtual TyXMLErrorTreeView* getXMLErrorTreeView() = 0;
  virtual TxEditor* getXMLErrorEditor() = 0;
};

// The Output tool window (TyOutputToolWindow): six pages, three with a
// read-only editor, two with an error tree view, one with a clear panel.
struct IyOutputToolWindow : virtual IyToolsToolWindow {
  virtual IyToolsPageControl* getOutputPageControlW() = 0;
  virtual IyToolsPage* getStdClearPage() = 0;
  virtual IyToolsPage* getStdErrTreeViewPage() = 0;
  virtual IyToolsPage* getStdErrTextPage() = 0;
  virtual IyToolsPage* getStdFatalTextPage() = 0;
  virtual IyToolsPage* getStdOutTextPage() = 0;
  virtual IyToolsPage* getStdMessTreeViewPage() = 0;
  virtual TyXMLErrorTreeView* getStdErrTreeView() = 0;
  virtual TyXMLErrorTreeView* getStdMessTreeView() = 0;
  virtual TxEditor* getStdErrTextEditor() = 0;
  virtual TxEditor* getStdFatalTextEditor() = 0;
  virtual TxEditor* getStdOutTextEditor() = 0;
};

// WindowManager.getWindows: shows the tool window with that identifier,
// docked or floating as last laid out, creating it first when it does not
// exist; focuses it only when Focus is true. An unknown identifier raises.
struct IyToolsWindowManager {
  virtual ~IyToolsWindowManager() = default;
  virtual void Show(const TGUID& WindowID, bool Focus) = 0;
};

// GetWebBrowsers.getDefaultWebBrowser: opens the URL in the default
// browser's current tab; with Focus false the browser should stay behind
// (the desktop decides). A failure to start the browser raises.
struct IyToolsDefaultWebBrowser {
  virtual ~IyToolsDefaultWebBrowser() = default;
  virtual void OpenSameTab(const Ref<IyURL>& URL, bool Focus) = 0;
};

// The one XSLT transformation set-up dialog of the process
// (TSetupXSLTransformationDialog). ShowModal answers true when the user
// confirms.
struct IySetupXSLTransformationDialog {
  virtual ~IySetupXSLTransformationDialog() = default;
  virtual String getXMLURL() = 0;
  virtual void setXMLURL(StringView XMLURL) = 0;
  virtual String getXSLTURL() = 0;
  virtual void setXSLTURL(StringView XSLTURL) = 0;
  virtual String getParameters() = 0;
  virtual void setParameters(StringView Parameters) = 0;
  virtual String getSaveOutputPathOrURL() = 0;
  virtual void setSaveOutputPathOrURL(StringView SaveOutputPathOrURL) = 0;
  virtual bool getSaveOutput() = 0;
  virtual void setSaveOutput(bool SaveOutput) = 0;
  virtual bool getOpenOutputInBrowser() = 0;
  virtual void setOpenOutputInBrowser(bool OpenOutputInBrowser) = 0;
  virtual bool getOpenOutputInEditor() = 0;
  virtual void setOpenOutputInEditor(bool OpenOutputInEditor) = 0;
  virtual bool getOpenOutputInOutputView() = 0;
  virtual void setOpenOutputInOutputView(bool OpenOutputInOutputView) = 0;
  virtual bool ShowModal() = 0;
};

// Gives the one dialog, created on first use, with its two mode flags set.
// ServersModel is the main window's servers model (nil when there is none).
using TySetupXSLTransformationDialogFactory =
    std::function<IySetupXSLTransformationDialog*(const Ref<IyObject>& ServersModel, bool ByXML, bool ByXSLT)>;

void setErrorsToolWindow(IyErrorsToolWindow* ErrorsToolWindow);
IyErrorsToolWindow* ErrorsToolWindow();
void setOutputToolWindow(IyOutputToolWindow* OutputToolWindow);
IyOutputToolWindow* OutputToolWindow();
void setToolsWindowManager(IyToolsWindowManager* WindowManager);
IyToolsWindowManager* ToolsWindowManager();
void setToolsDefaultWebBrowser(IyToolsDefaultWebBrowser* WebBrowser);
IyToolsDefaultWebBrowser* ToolsDefaultWebBrowser();
// An empty factory clears the slot.
void setSetupXSLTransformationDialogFactory(TySetupXSLTransformationDialogFactory Factory);
// Nil when no dialog is registered.
IySetupXSLTransformationDialog* GetSetupXSLTransformationDialog(const Ref<IyObject>& ServersModel, bool ByXML,
                                                                bool ByXSLT);
