// What the Errors and Output tool windows share: their pages and page
// controls as the tools see them (Sync/ToolHosts_y.h), the severity icons,
// the copy icon, and the message rows' way to the open documents and to
// the default web browser.
//
// A page's tab is visible exactly while the page control shows the page
// (TPageW::Visible); a hidden page is never made the active page through
// the tools' view of it. Main thread only.
#pragma once

#include <initializer_list>

#include "Commands/Command_xI.h"
#include "Controls/Menus/ActionManagerW_y.h"
#include "Controls/Menus/MenuBars_y.h"
#include "Controls/Widgets/PageControlW_y.h"
#include "Drawing/SVGImageList_y.h"
#include "Platform/Svg/SVGIconImageList_y.h"
#include "Sync/ToolHosts_y.h"

class TyXMLErrorTreeView;

class CyToolsPageW final : public IyToolsPage {
 public:
  explicit CyToolsPageW(TPageW* Page = nullptr) : _Page(Page) {}
  void setPage(TPageW* Page) { _Page = Page; }
  String getCaption() override;
  void setCaption(StringView Caption) override;
  bool getTabVisible() override;
  void setTabVisible(bool TabVisible) override;
  TPageW* getPage() const { return _Page; }

 private:
  TPageW* _Page;
};

class CyToolsPageControlW final : public IyToolsPageControl {
 public:
  explicit CyToolsPageControlW(TPageControlW* PageControl = nullptr) : _PageControl(PageControl) {}
  void setPageControl(TPageControlW* PageControl) { _PageControl = PageControl; }
  // Pages handed out are looked up among these (the window's pages).
  void AddPage(CyToolsPageW* Page) { _Pages.push_back(Page); }
  IyToolsPage* getActivePage() override;
  void setActivePage(IyToolsPage* Page) override;
  bool getTabsVisible() override;
  void setTabsVisible(bool TabsVisible) override;
  void SetFocus() override;

 private:
  TPageControlW* _PageControl;
  std::vector<CyToolsPageW*> _Pages;
};

// The three 16 × 16 severity icons in the views' order: 0 warning (a yellow
// triangle with an exclamation mark), 1 error (a red circle with a white
// cross), 2 success (a green circle with a white check mark), from the
// program's glyphs "Severity_0" … "Severity_2".
void LoadSeverityImages(TSVGIconImageList& Images);
// The copy icon of the tool windows' toolbars (glyph "Copy").
void LoadCopyImage(TSVGIconImageList& Images);

// The popups of a tool window when it first opens: the toolbar icons move
// from the large list into the small one, which the actions use; the menu
// gets one item per action, in order.
void CreateToolWindowPopup(TySVGImageList& Large, TySVGImageList& Small, TActionManagerW& Actions,
                           TActionPopupMenuW& Popup, std::initializer_list<TCustomAction*> Items);
// A window identifier's text as a GUID.
TGUID ToolWindowGUID(StringView GUIDText);

// The message rows' requests, answered by the application commands
// (FilesInstance); without them no marker is made and the message stays as
// it came.
void ToolWindowCreateMarker(const Ref<IyXMLErr>& XMLErr, bool Visible, bool Improve, Ref<IyGUID>& Marker,
                            Ref<IyXMLErr>& XMLErrImproved);
void ToolWindowDestroyAllMarkers(StringView URL);
// Opens the document of a message; false with the reason when it cannot
// (without the application commands: CannotOpenFileMessage).
bool ToolWindowOpenURL(StringView URL, TyXMLErrSeverity ErrSeverity, bool HyperAllowed, const Ref<IyGUID>& Marker,
                       bool MarkerVisible, bool FocusEditor, String& Error);
// The documentation link of a message in the default web browser, taking
// the focus. A link that is no URL, a browser that is not registered or
// cannot be started is said in a warning box.
void ToolWindowOpenDoc(StringView URL);

// Gives the focus to the active tab control of the editor groups: the page
// control of the active document's page (nothing without one).
void FocusActiveEditorGroup();

// The message when a jump cannot open its document: the URL's display
// form (no password) above "Cannot open the file.".
String CannotOpenFileMessage(StringView URL);

// Makes the active page active again once the window first shows: a page
// made active while the form had no window yet does not paint until it is
// activated again.
void ReactivatePage(TPageControlW& PageControl);

// Shows the window through the tools' window manager without the focus
// (nothing while none is registered: a window made outside it).
void ShowToolWindowWithoutFocus(IyToolsToolWindow& Window);

// The view synchronisation restarted when it ran, so that the background
// validation picks its target tree anew after a tool window was shown or
// hidden.
void RestartViewSynchronization();
