/*
 * Builds the Errors window as two pages without tabs, a tree of errors and a text editor, and
 * connects them to the rest of the program. A run reports its state through the quality bar, whose
 * change handler empties the views or picks the page to show. Requests from the tree go the other
 * way, through its callbacks to the shared tool window functions that make markers, jump and open
 * documents. The window is published through setErrorsToolWindow between its create and destroy
 * events, and the page wrappers let the tools reach its pages.
 */
#include "ToolWindows/Errors/ErrorsToolWindow_y.h"

#include "Controls/MessageBoxes_y.h"
#include "Editor/EditorCMD_xT.h"
#include "System/ResourceStrings_y.h"
#include "Workbench/WindowIDs_y.h"

namespace {

// Every control of the window paints in colour group B.
template <class T>
T* Child(TWinControl* Parent, TAlign Align) {
  // The parent is also passed as the owner, and callers keep only a plain pointer. Colour group,
  // size and visibility are left to the caller.
  auto* C = new T(Parent);
  C->SetParent(Parent);
  C->SetAlign(Align);
  return C;
}

}  // namespace

TyErrorsToolWindow::TyErrorsToolWindow(TWinControl* Owner) : TyToolWindow(Owner) {
  SetCaption(LoadResText(u"Errors"));
  SeverityImages = std::make_unique<TSVGIconImageList>();
  LoadSeverityImages(*SeverityImages);
  ToolBarSVGImageList = std::make_unique<TySVGImageList>();
  LoadCopyImage(*ToolBarSVGImageList);
  // Nothing is loaded into the small list here; it goes to CreateToolWindowPopup beside the filled
  // one.
  ToolBarSVGImageListSmall = std::make_unique<TySVGImageList>();

  QualityBar = Child<TxQualityBar>(this, alTop);
  QualityBar->SetHeight(23);
  QualityBar->SetVisible(false);
  QualityBar->setColorGroup(colGroupB);
  // The handler uses the tree, the editor and both pages, which are created further down, so the
  // severity must not change before the constructor has finished.
  QualityBar->OnChange = [this](TxQualityBar*) { QualityBarChange(); };

  PageControlW = Child<TPageControlW>(this, alClient);
  PageControlW->setColorGroup(colGroupB);
  // Without tabs the user cannot switch pages by clicking; the page follows from code such as
  // QualityBarChange.
  PageControlW->setTabsVisible(false);
  PageControlW->setBorderVisible(false);
  PageControlW->setBackgroundLineVisible(false);
  Page0XMLErrorTreeView = new TPageW(PageControlW);
  Page0XMLErrorTreeView->SetParent(PageControlW);
  Page1XMLErrorEditor = new TPageW(PageControlW);
  Page1XMLErrorEditor->SetParent(PageControlW);

  ActionManagerW = std::make_unique<TActionManagerW>(this);
  CopyAction = ActionManagerW->AddAction(std::make_unique<TActionW>());
  CopyAction->setCaptionW(LoadResText(u"&Copy"));
  // Index 0 is the copy image that LoadCopyImage put into the toolbar list. Select All sets no
  // image.
  CopyAction->SetImageIndex(0);
  CopyAction->OnExecute = [this](TBasicAction*) { CopyActionExecute(); };
  CopyAction->OnUpdate = [this](TBasicAction*) { CopyActionUpdate(); };
  SelectAllAction = ActionManagerW->AddAction(std::make_unique<TActionW>());
  SelectAllAction->setCaptionW(LoadResText(u"Select All"));
  SelectAllAction->OnExecute = [this](TBasicAction*) { SelectAllActionExecute(); };
  SelectAllAction->OnUpdate = [this](TBasicAction*) { SelectAllActionUpdate(); };
  PopupMenu = std::make_unique<TActionPopupMenuW>(this);
  // The menu holds a plain pointer to the manager. PopupMenu is declared after ActionManagerW, so
  // it is destroyed first; keep that order in the class.
  PopupMenu->ActionManagerW = ActionManagerW.get();
  PopupMenu->ColorGroup = colGroupB;

  XMLErrorTreeView = new TyXMLErrorTreeView(Page0XMLErrorTreeView);
  XMLErrorTreeView->Construct();
  XMLErrorTreeView->SetParent(Page0XMLErrorTreeView);
  XMLErrorTreeView->SetAlign(alClient);
  XMLErrorTreeView->setColorGroup(colGroupB);
  XMLErrorTreeView->setAutoJumpToFirstError(true);
  XMLErrorTreeView->SetPopupMenu(PopupMenu.get());
  // The tree borrows the list, which stays owned by the window.
  XMLErrorTreeView->setSeverityImages(SeverityImages.get());
  XMLErrorTreeView->OnCreateMarker = [this](TyXMLErrorTreeView*, const Ref<IyXMLErr>& XMLErr, Ref<IyGUID>& Marker,
                                            Ref<IyXMLErr>& XMLErrImproved) {
    XMLErrorTreeViewCreateMarker(XMLErr, Marker, XMLErrImproved);
  };
  XMLErrorTreeView->OnDestroyAllMarkers = [this](TyXMLErrorTreeView*, const String& URL) {
    XMLErrorTreeViewDestroyAllMarkers(URL);
  };
  XMLErrorTreeView->OnJump = [this](TyXMLErrorTreeView*, const String& URL, TyXMLErrSeverity ErrSeverity,
                                    bool HyperAllowed, const Ref<IyGUID>& Marker, bool FocusEditor) {
    XMLErrorTreeViewJump(URL, ErrSeverity, HyperAllowed, Marker, FocusEditor);
  };
  XMLErrorTreeView->OnOpenDoc = [this](TyXMLErrorTreeView*, const String& URL) { XMLErrorTreeViewOpenDoc(URL); };

  XMLErrorEditor = new TxEditor(Page1XMLErrorEditor);
  XMLErrorEditor->SetParent(Page1XMLErrorEditor);
  XMLErrorEditor->SetAlign(alClient);
  XMLErrorEditor->setIsReadOnly(true);
  XMLErrorEditor->setScrollBars(TxControlScrollBars::ssVertical);
  XMLErrorEditor->setHighlightingOptions(hoHighlightText);
  XMLErrorEditor->setMarginOptions(0);
  XMLErrorEditor->setTextOptions(0);
  // Selected text stays visible when the focus is elsewhere.
  XMLErrorEditor->setHideSelection(false);
  XMLErrorEditor->SetPopupMenu(PopupMenu.get());

  PageControlW->setActivePage(Page0XMLErrorTreeView);
  // Each wrapper gets its control before it joins the page control wrapper. The getters of
  // IyErrorsToolWindow hand out these wrappers, which live as long as the window.
  _ToolsPage0.setPage(Page0XMLErrorTreeView);
  _ToolsPage1.setPage(Page1XMLErrorEditor);
  _ToolsPageControl.setPageControl(PageControlW);
  _ToolsPageControl.AddPage(&_ToolsPage0);
  _ToolsPageControl.AddPage(&_ToolsPage1);
}

TyErrorsToolWindow::~TyErrorsToolWindow() noexcept {
  // Only the window's own registration is withdrawn, so destroying one instance cannot remove
  // another. The test is repeated here for a window that is destroyed while still registered.
  if (ErrorsToolWindow() == this) setErrorsToolWindow(nullptr);
  // PopupMenu is a member and is freed as soon as this body ends, while the tree and the editor
  // can outlive it. Detaching it keeps them from holding a dangling pointer.
  if (XMLErrorTreeView) XMLErrorTreeView->SetPopupMenu(nullptr);
  if (XMLErrorEditor) XMLErrorEditor->SetPopupMenu(nullptr);
}

TGUID TyErrorsToolWindow::getWindowID() { return ToolWindowGUID(ErrorsToolWindowID); }

void TyErrorsToolWindow::CreateWindowEvent() {
  TyToolWindow::CreateWindowEvent();
  setErrorsToolWindow(this);
}

void TyErrorsToolWindow::DestroyWindowEvent() {
  // Withdrawn before the base class handles the event, the reverse of the order in
  // CreateWindowEvent, so the tools do not find a window that is being taken down.
  if (ErrorsToolWindow() == this) setErrorsToolWindow(nullptr);
  TyToolWindow::DestroyWindowEvent();
}

void TyErrorsToolWindow::OpenWindowCreatePopupsEvent() {
  TyToolWindow::OpenWindowCreatePopupsEvent();
  ReactivatePage(*PageControlW);
  CreateToolWindowPopup(*ToolBarSVGImageList, *ToolBarSVGImageListSmall, *ActionManagerW, *PopupMenu,
                        {CopyAction, SelectAllAction});
}

void TyErrorsToolWindow::CloseWindowCloseEvent() {
  TyToolWindow::CloseWindowCloseEvent();
  // Empties the tree as the start of a run does, so old results do not stay behind in a closed
  // window.
  XMLErrorTreeView->Close();
}

void TyErrorsToolWindow::ShowWindowEvent() {
  TyToolWindow::ShowWindowEvent();
  RestartViewSynchronization();
}

void TyErrorsToolWindow::HideWindowEvent() {
  TyToolWindow::HideWindowEvent();
  RestartViewSynchronization();
}

void TyErrorsToolWindow::ActivatePage(TPageW* Page) {
  // Visibility comes first, so the page made active is never a hidden one.
  Page->SetVisible(true);
  PageControlW->setActivePage(Page);
}

void TyErrorsToolWindow::QualityBarChange() {
  // Runs for every severity, before the page is chosen. For example, a run that goes from
  // sevWaiting to sevFatal first empties both views and shows the tree page, then switches to the
  // text page.
  ShowToolWindowWithoutFocus(*this);
  // There is no default branch: a severity not listed would leave the current page in place.
  switch (QualityBar->getSeverity()) {
    case TxQualityBarSeverity::sevError:
    case TxQualityBarSeverity::sevSuccess:
      ActivatePage(Page0XMLErrorTreeView);
      break;
    case TxQualityBarSeverity::sevWaiting:
      XMLErrorTreeView->Close();
      // Cleared while writable; read-only again whatever the clearing did.
      XMLErrorEditor->setIsReadOnly(false);
      try {
        XMLErrorEditor->Clear();
      } catch (...) {
        XMLErrorEditor->setIsReadOnly(true);
        throw;
      }
      XMLErrorEditor->setIsReadOnly(true);
      ActivatePage(Page0XMLErrorTreeView);
      break;
    case TxQualityBarSeverity::sevCancelled:
    case TxQualityBarSeverity::sevInvisible:
    case TxQualityBarSeverity::sevFatal:
      ActivatePage(Page1XMLErrorEditor);
      break;
  }
}

void TyErrorsToolWindow::CopyActionExecute() { XMLErrorTreeView->CopyToClipboard(); }
void TyErrorsToolWindow::CopyActionUpdate() { CopyAction->SetEnabled(XMLErrorTreeView->CanCopyToClipboard()); }
void TyErrorsToolWindow::SelectAllActionExecute() { XMLErrorTreeView->SelectAll(); }
void TyErrorsToolWindow::SelectAllActionUpdate() { SelectAllAction->SetEnabled(true); }

void TyErrorsToolWindow::XMLErrorTreeViewCreateMarker(const Ref<IyXMLErr>& XMLErr, Ref<IyGUID>& Marker,
                                                      Ref<IyXMLErr>& XMLErrImproved) {
  // The marker and the improved error return to the tree through the two reference parameters.
  ToolWindowCreateMarker(XMLErr, true, true, Marker, XMLErrImproved);
}

void TyErrorsToolWindow::XMLErrorTreeViewDestroyAllMarkers(const String& URL) { ToolWindowDestroyAllMarkers(URL); }

void TyErrorsToolWindow::XMLErrorTreeViewJump(const String& URL, TyXMLErrSeverity ErrSeverity, bool HyperAllowed,
                                              const Ref<IyGUID>& Marker, bool FocusEditor) {
  String Error;
  // On failure the text in Error is shown as a warning; a successful jump shows nothing.
  if (!ToolWindowOpenURL(URL, ErrSeverity, HyperAllowed, Marker, true, FocusEditor, Error))
    MessageBoxOK(Error, tmbWarning);
}

// No error text comes back here, so a message about a failing browser has to come from
// ToolWindowOpenDoc itself.
void TyErrorsToolWindow::XMLErrorTreeViewOpenDoc(const String& URL) { ToolWindowOpenDoc(URL); }
