/*
 * Gives the tools a narrow view of a window's pages and carries requests from message rows
 * outward. The two adapter classes forward to the real pages and page control, matching pages by
 * pointer. The free functions ask for the open documents, the browser or the window manager at
 * each call and keep no reference, so a partner that is registered later is picked up.
 */
#include "ToolWindows/Errors/ToolWindowPages_y.h"

#include <algorithm>

#include "Controls/MessageBoxes_y.h"
#include "Drawing/GlyphResources_y.h"
#include "IO/URLGUI_y.h"
#include "Sync/SyncManager_y.h"
#include "System/Exceptions_y.h"
#include "System/ResourceStrings_y.h"

String CyToolsPageW::getCaption() { return _Page->getCaptionW(); }
void CyToolsPageW::setCaption(StringView Caption) { _Page->setCaptionW(String(Caption)); }
bool CyToolsPageW::getTabVisible() { return _Page->Visible(); }
void CyToolsPageW::setTabVisible(bool TabVisible) { _Page->SetVisible(TabVisible); }

IyToolsPage* CyToolsPageControlW::getActivePage() {
  TPageW* Active = _PageControl->getActivePage();
  for (CyToolsPageW* P : _Pages)
    if (P->getPage() == Active) return P;
  return nullptr;
}

void CyToolsPageControlW::setActivePage(IyToolsPage* Page) {
  // Compares the adapter itself, so null or another window's page is not found and the request is
  // dropped, like one for a hidden page.
  auto I = std::find(_Pages.begin(), _Pages.end(), Page);
  if (I == _Pages.end()) return;
  if ((*I)->getPage()->Visible()) _PageControl->setActivePage((*I)->getPage());
}

bool CyToolsPageControlW::getTabsVisible() { return _PageControl->getTabsVisible(); }
void CyToolsPageControlW::setTabsVisible(bool TabsVisible) { _PageControl->setTabsVisible(TabsVisible); }
void CyToolsPageControlW::SetFocus() { _PageControl->SetFocus(); }

void LoadSeverityImages(TSVGIconImageList& Images) {
  Images.setSize(16, 16);
  Images.BeginUpdate();
  for (const Char* Name : {u"Severity_0", u"Severity_1", u"Severity_2"}) Images.AddSVG(GlyphResource(Name));
  Images.EndUpdate();
}

void LoadCopyImage(TSVGIconImageList& Images) { Images.AddSVG(GlyphResource(u"Copy")); }

void CreateToolWindowPopup(TySVGImageList& Large, TySVGImageList& Small, TActionManagerW& Actions,
                           TActionPopupMenuW& Popup, std::initializer_list<TCustomAction*> Items) {
  Small.Add(Large);
  Actions.SetImages(&Small);
  // Emptied after the copy, so that reopening the window adds no icons twice; the loop below
  // likewise removes the old menu items.
  Large.ClearImages();
  while (Popup.Items().ItemCount() > 0) Popup.Items().Delete(Popup.Items().ItemCount() - 1);
  for (TCustomAction* A : Items) Popup.AddItem(A);
}

TGUID ToolWindowGUID(StringView GUIDText) {
  TGUID GUID{};
  // No failure is reported to the caller, so GUIDText must be a well-formed GUID, as
  // OutputToolWindowID is.
  TryStringToGUID(GUIDText, GUID);
  return GUID;
}

void ToolWindowCreateMarker(const Ref<IyXMLErr>& XMLErr, bool Visible, bool Improve, Ref<IyGUID>& Marker,
                            Ref<IyXMLErr>& XMLErrImproved) {
  // Set before the early return, so the caller gets its message back even when no marker can be
  // made.
  XMLErrImproved = XMLErr;
  Ref<IxFiles> Documents = FilesInstance();
  if (!Documents) return;
  if (Improve) {
    Documents->CreateMarker(XMLErr, Visible, Marker, XMLErrImproved);
    // A host that improves nothing hands back nil: the row keeps its message.
    if (!XMLErrImproved) XMLErrImproved = XMLErr;
  } else {
    // Without Improve no changed message is requested, and the assignment at the top stands.
    Documents->CreateMarker(XMLErr, Visible, Marker);
  }
}

void ToolWindowDestroyAllMarkers(StringView URL) {
  if (Ref<IxFiles> Documents = FilesInstance()) Documents->DestroyAllMarkers(URL);
}

bool ToolWindowOpenURL(StringView URL, TyXMLErrSeverity ErrSeverity, bool HyperAllowed, const Ref<IyGUID>& Marker,
                       bool MarkerVisible, bool FocusEditor, String& Error) {
  Ref<IxFiles> Documents = FilesInstance();
  if (!Documents) {
    Error = CannotOpenFileMessage(URL);
    return false;
  }
  return Documents->OpenURL(URL, ErrSeverity, HyperAllowed, Marker, MarkerVisible, FocusEditor, Error);
}

void ToolWindowOpenDoc(StringView URL) {
  try {
    IyToolsDefaultWebBrowser* Browser = ToolsDefaultWebBrowser();
    // Thrown to reach the handler below, which also reports a failure to build the URL.
    if (!Browser) throw QuillException(u"Default browser not supported.");
    Browser->OpenSameTab(New<CyURL>(URL), true);
  } catch (const Exception& E) {
    MessageBoxOK(E.Message(), tmbWarning);
  }
}

void FocusActiveEditorGroup() {
  Ref<IxFiles> Documents = FilesInstance();
  if (!Documents) return;
  if (TPageW* Page = Documents->getActive()->getPage())
    if (TPageControlW* Control = Page->getPageControl()) Control->SetFocus();
}

String CannotOpenFileMessage(StringView URL) {
  return FormatText(LoadResText(u"%s\r\n\r\nCannot open the file."), {CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(URL)});
}

void ReactivatePage(TPageControlW& PageControl) {
  TPageW* Active = PageControl.getActivePage();
  if (!Active) return;
  // Going through nullptr makes the second call a change of page rather than a repeat of the
  // current one.
  PageControl.setActivePage(nullptr);
  PageControl.setActivePage(Active);
}

void ShowToolWindowWithoutFocus(IyToolsToolWindow& Window) {
  if (IyToolsWindowManager* Manager = ToolsWindowManager()) Manager->Show(Window.getWindowID(), false);
}

void RestartViewSynchronization() {
  Ref<CySyncManager> Manager = SyncManagerInstance();
  bool ActualSync = false;
  // ActualSync receives whether synchronising was running, and the next call gets that answer, so
  // showing or hiding a window does not start a synchronisation that was off.
  Manager->StopSynchronizing(ActualSync);
  Manager->StartSynchronizing(ActualSync);
}
