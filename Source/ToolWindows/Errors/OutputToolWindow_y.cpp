/*
 * Turns the run state of a tool into a set of visible pages. The constructor builds the quality
 * bar, the page control, the copy action with its menu and then the pages. The bar's OnChange
 * enters QualityBarChange, which sets page captions and visibility; Finish then brings one page
 * forward and hands the focus to the documents. The waiting branch empties the editors and sets
 * captions and visibility that later branches partly rely on. Tree events pass through the
 * ToolWindow functions to the open documents or the browser.
 */
#include "ToolWindows/Errors/OutputToolWindow_y.h"

#include "Controls/MessageBoxes_y.h"
#include "Controls/Widgets/GroupBoxW_y.h"
#include "Drawing/ThemePalette_y.h"
#include "System/ResourceStrings_y.h"
#include "ToolWindows/Editor/Hyperlinks_y.h"
#include "Workbench/WindowIDs_y.h"

namespace {

constexpr Integer OutputFormColorEntry = 92;
constexpr Integer ToolTextTabWidth = 16;

// Writes into a read-only editor: writable for the body, read-only again
// afterwards also when the body raises; then the tools' look.
template <class F>
void WriteReadOnly(TxEditor& Editor, TxTextOptions TextOptions, F Body) {
  Editor.setIsReadOnly(false);
  try {
    Body();
  } catch (...) {
    Editor.setIsReadOnly(true);
    throw;
  }
  Editor.setIsReadOnly(true);
  // Reached only when the body succeeded; after an exception the editor is read-only again, but
  // its margins, text options and tab width are not reapplied.
  Editor.setMarginOptions(0);
  Editor.setTextOptions(TextOptions);
  Editor.setTabWidth(ToolTextTabWidth);
}

bool EditorIsEmpty(TxEditor& Editor) { return Editor.getFullTextIsEmpty(); }

}  // namespace

TyOutputToolWindow::TyOutputToolWindow(TWinControl* Owner) : TyToolWindow(Owner) {
  SetCaption(LoadResText(u"Output"));
  SeverityImages = std::make_unique<TSVGIconImageList>();
  LoadSeverityImages(*SeverityImages);
  ToolBarSVGImageList = std::make_unique<TySVGImageList>();
  LoadCopyImage(*ToolBarSVGImageList);
  ToolBarSVGImageListSmall = std::make_unique<TySVGImageList>();

  QualityBar = new TxQualityBar(this);
  QualityBar->SetParent(this);
  QualityBar->SetAlign(alTop);
  QualityBar->SetHeight(0);
  QualityBar->SetVisible(false);
  QualityBar->setColorGroup(colGroupB);
  QualityBar->OnChange = [this](TxQualityBar*) { QualityBarChange(); };

  OutputPageControlW = new TPageControlW(this);
  OutputPageControlW->SetParent(this);
  OutputPageControlW->SetAlign(alClient);
  OutputPageControlW->setColorGroup(colGroupB);
  OutputPageControlW->setTabPosition(tpBottom);
  OutputPageControlW->setTabsVisible(true);
  OutputPageControlW->setTabsCloseable(false);
  OutputPageControlW->setTabsScrollable(false);
  OutputPageControlW->setBorderVisible(false);
  OutputPageControlW->setBackgroundLineVisible(false);

  ActionManagerW = std::make_unique<TActionManagerW>(this);
  CopyAction = ActionManagerW->AddAction(std::make_unique<TActionW>());
  CopyAction->setCaptionW(LoadResText(u"&Copy"));
  CopyAction->SetImageIndex(0);
  CopyAction->OnExecute = [this](TBasicAction*) { CopyActionExecute(); };
  CopyAction->OnUpdate = [this](TBasicAction*) { CopyActionUpdate(); };
  // The menu has to exist before the first NewTree or NewEditor call, since both hand
  // PopupMenu.get() to their control and would otherwise hand over null.
  PopupMenu = std::make_unique<TActionPopupMenuW>(this);
  PopupMenu->ActionManagerW = ActionManagerW.get();
  PopupMenu->ColorGroup = colGroupB;

  StdClearPage = NewPage();
  ClearPanel = new TBackground(StdClearPage);
  ClearPanel->SetParent(StdClearPage);
  ClearPanel->SetAlign(alClient);
  ClearPanel->setColorGroup(colGroupB);
  StdErrTreeViewPage = NewPage();
  StdErrTreeView = NewTree(StdErrTreeViewPage, true, true, true);
  StdErrTextPage = NewPage();
  StdErrTextEditor = NewEditor(StdErrTextPage);
  StdFatalTextPage = NewPage();
  StdFatalTextEditor = NewEditor(StdFatalTextPage);
  StdOutTextPage = NewPage();
  StdOutTextEditor = NewEditor(StdOutTextPage);
  StdMessTreeViewPage = NewPage();
  StdMessTreeView = NewTree(StdMessTreeViewPage, false, false, false);
  OutputPageControlW->setActivePage(StdOutTextPage);

  // The order must match the indexes in the header's getters: entry 3 is StdFatalTextPage because
  // getStdFatalTextPage returns &_ToolsPages[3].
  TPageW* Pages[6] = {StdClearPage,     StdErrTreeViewPage, StdErrTextPage,
                      StdFatalTextPage, StdOutTextPage,     StdMessTreeViewPage};
  _ToolsPageControl.setPageControl(OutputPageControlW);
  for (Integer I = 0; I < 6; ++I) {
    _ToolsPages[I].setPage(Pages[I]);
    _ToolsPageControl.AddPage(&_ToolsPages[I]);
  }

  // The form's own colour, then nothing to show yet.
  SetColor(ThemePalette()[OutputFormColorEntry]);
  HideOutputToolWindow(false);
}

TyOutputToolWindow::~TyOutputToolWindow() noexcept {
  // Also done in DestroyWindowEvent; here it covers an instance that is deleted without that
  // event. The comparison keeps a slot that another instance has taken over.
  if (OutputToolWindow() == this) setOutputToolWindow(nullptr);
  // PopupMenu is a member and is destroyed after this body, while the trees and editors were given
  // a plain pointer to it. Detaching first keeps them from pointing at a deleted menu.
  for (TWinControl* C : {static_cast<TWinControl*>(StdErrTreeView), static_cast<TWinControl*>(StdMessTreeView),
                         static_cast<TWinControl*>(StdErrTextEditor), static_cast<TWinControl*>(StdFatalTextEditor),
                         static_cast<TWinControl*>(StdOutTextEditor)})
    if (C) C->SetPopupMenu(nullptr);
}

TPageW* TyOutputToolWindow::NewPage() {
  auto* Page = new TPageW(OutputPageControlW);
  Page->SetParent(OutputPageControlW);
  return Page;
}

// Builds a tree whose events are answered here. MarkersVisible is used twice, for creating a
// marker and for jumping to it, so both calls agree on how the marker is shown.
TyXMLErrorTreeView* TyOutputToolWindow::NewTree(TPageW* Page, bool AutoJump, bool MarkersVisible, bool Improve) {
  auto* Tree = new TyXMLErrorTreeView(Page);
  Tree->Construct();
  Tree->SetParent(Page);
  Tree->SetAlign(alClient);
  Tree->setColorGroup(colGroupB);
  Tree->setAutoJumpToFirstError(AutoJump);
  Tree->SetPopupMenu(PopupMenu.get());
  Tree->OnCreateMarker = [MarkersVisible, Improve](TyXMLErrorTreeView*, const Ref<IyXMLErr>& XMLErr,
                                                   Ref<IyGUID>& Marker, Ref<IyXMLErr>& XMLErrImproved) {
    ToolWindowCreateMarker(XMLErr, MarkersVisible, Improve, Marker, XMLErrImproved);
  };
  Tree->OnDestroyAllMarkers = [](TyXMLErrorTreeView*, const String& URL) { ToolWindowDestroyAllMarkers(URL); };
  Tree->OnJump = [this, MarkersVisible](TyXMLErrorTreeView*, const String& URL, TyXMLErrSeverity ErrSeverity,
                                        bool HyperAllowed, const Ref<IyGUID>& Marker, bool FocusEditor) {
    Jump(URL, ErrSeverity, HyperAllowed, Marker, MarkersVisible, FocusEditor);
  };
  Tree->OnOpenDoc = [](TyXMLErrorTreeView*, const String& URL) { ToolWindowOpenDoc(URL); };
  return Tree;
}

TxEditor* TyOutputToolWindow::NewEditor(TPageW* Page) {
  auto* Editor = new TxEditor(Page);
  Editor->SetParent(Page);
  Editor->SetAlign(alClient);
  Editor->setIsReadOnly(true);
  Editor->setScrollBars(TxControlScrollBars::ssBoth);
  Editor->setHighlightingOptions(hoHighlightText);
  Editor->setMarginOptions(0);
  Editor->setTextOptions(0);
  Editor->SetPopupMenu(PopupMenu.get());
  return Editor;
}

TGUID TyOutputToolWindow::getWindowID() { return ToolWindowGUID(OutputToolWindowID); }

void TyOutputToolWindow::Jump(const String& URL, TyXMLErrSeverity ErrSeverity, bool HyperAllowed,
                              const Ref<IyGUID>& Marker, bool MarkerVisible, bool FocusEditor) {
  String Error;
  if (!ToolWindowOpenURL(URL, ErrSeverity, HyperAllowed, Marker, MarkerVisible, FocusEditor, Error))
    MessageBoxOK(CannotOpenFileMessage(URL), tmbWarning);
}

// --- Texts

void TyOutputToolWindow::ClearStdErrText() {
  WriteReadOnly(*StdErrTextEditor, 0, [this] { StdErrTextEditor->LoadText(u""); });
}

void TyOutputToolWindow::ClearStdFatalText() {
  WriteReadOnly(*StdFatalTextEditor, 0, [this] { StdFatalTextEditor->LoadText(u""); });
}

void TyOutputToolWindow::ClearStdOutText() {
  // WriteReadOnly sets the text options anew after each write, so the wrap bit has to be passed
  // here; 0, as for the two error editors, would switch wrapping off.
  WriteReadOnly(*StdOutTextEditor, TextOptionBit(TxTextOption::toTextWrap), [this] { StdOutTextEditor->Clear(); });
}

// --- Pages

void TyOutputToolWindow::FocusActiveEditor() { FocusActiveEditorGroup(); }

// Finds the page by its caption. With "Text" remembered and both Messages and Text visible, Text
// comes forward; with just Messages visible, the loop finds nothing and the first visible page is
// taken. The remembered caption is kept, so Text can return after a later run.
void TyOutputToolWindow::ShowOutputToolWindow() {
  TPageW* Page = nullptr;
  if (!_ActivePageCaption.empty())
    for (Integer I = 0; I < OutputPageControlW->getPageCount() && !Page; ++I) {
      TPageW* P = OutputPageControlW->getPages(I);
      if (P->Visible() && P->getCaptionW() == _ActivePageCaption) Page = P;
    }
  if (!Page) Page = OutputPageControlW->getFirstVisiblePage();
  if (!Page) return;
  OutputPageControlW->setActivePage(Page);
  OutputPageControlW->setTabsVisible(
      !(OutputPageControlW->getVisiblePageCount() == 1 && StdErrTreeViewPage->Visible()));
}

void TyOutputToolWindow::HideOutputToolWindow(bool Clear) {
  if (TPageW* Active = OutputPageControlW->getActivePage()) {
    const String Caption = Active->getCaptionW();
    // Other captions, such as "Cancelled" or "Error", leave the earlier choice in place, so a
    // fatal run between two good ones does not lose it.
    if (Caption == LoadResText(u"Messages") || Caption == LoadResText(u"Text")) _ActivePageCaption = Caption;
  }
  OutputPageControlW->setTabsVisible(false);
  ClearPanel->setColorGroup(colGroupB);
  OutputPageControlW->Invalidate();
  if (Clear) {
    ClearStdErrText();
    ClearStdFatalText();
    ClearStdOutText();
  }
}

void TyOutputToolWindow::ShowStdErrTreeViewPage(StringView Caption, bool Clear) {
  StdErrTreeViewPage->setCaptionW(String(Caption));
  StdErrTreeViewPage->SetVisible(true);
  if (Clear) ClearStdErrText();
}

void TyOutputToolWindow::HideStdErrTreeViewPage() { StdErrTreeViewPage->SetVisible(false); }

// The clearing comes before the emptiness test, so a call with Clear set hides the page.
void TyOutputToolWindow::ShowStdErrTextPageIfNotEmpty(StringView Caption, bool Clear) {
  if (Clear) ClearStdErrText();
  StdErrTextPage->setCaptionW(String(Caption));
  StdErrTextPage->SetVisible(!EditorIsEmpty(*StdErrTextEditor));
}

void TyOutputToolWindow::HideStdErrTextPage() { StdErrTextPage->SetVisible(false); }

void TyOutputToolWindow::ShowStdFatalTextPage() {
  StdFatalTextPage->setCaptionW(LoadResText(u"Error"));
  StdFatalTextPage->SetVisible(true);
}

void TyOutputToolWindow::HideStdFatalTextPage() { StdFatalTextPage->SetVisible(false); }

void TyOutputToolWindow::ShowStdMessTreeViewIfNotEmpty() {
  StdMessTreeViewPage->setCaptionW(LoadResText(u"Messages"));
  Ref<IyXMLErrCluster> Cluster = StdMessTreeView->getXMLErrCluster();
  StdMessTreeViewPage->SetVisible(Cluster && Cluster->getCount() > 0);
}

void TyOutputToolWindow::HideStdMessTreeView() { StdMessTreeViewPage->SetVisible(false); }

void TyOutputToolWindow::ShowStdOutTextPage() {
  StdOutTextPage->setCaptionW(LoadResText(u"Text"));
  // OutputTypeBit(otOutputViewText) is 1 << 2 = 4, so _OutputTypes 4 or 5 shows the page and 3,
  // browser and editor together, hides it.
  StdOutTextPage->SetVisible((_OutputTypes & OutputTypeBit(otOutputViewText)) != 0);
}

void TyOutputToolWindow::HideStdOutTextPage() { StdOutTextPage->SetVisible(false); }

// --- Run state

void TyOutputToolWindow::Finish() {
  ShowOutputToolWindow();
  FocusActiveEditor();
}

// Decides whether a waiting or successful run may bring up the window. "Output View" with
// _OutputTypes 3 gives false, and the window stays as it is; errors, fatal errors and cancelling
// show it regardless.
bool TyOutputToolWindow::ShowsWindowOnSuccess() {
  return _ErrorName == ErrorsViewName || (_OutputTypes & OutputTypeBit(otOutputViewText)) != 0;
}

void TyOutputToolWindow::QualityBarChange() {
  switch (QualityBar->getSeverity()) {
    case TxQualityBarSeverity::sevCancelled:
      ShowToolWindowWithoutFocus(*this);
      ShowStdErrTreeViewPage(LoadResText(u"Cancelled"), true);
      ShowStdErrTextPageIfNotEmpty(LoadResText(u"Cancelled"), true);
      HideStdFatalTextPage();
      HideStdMessTreeView();
      HideStdOutTextPage();
      Finish();
      break;
    case TxQualityBarSeverity::sevError:
      ShowToolWindowWithoutFocus(*this);
      // _ErrorName selects one of the two error views: "Errors View" gives the tree, "Output View"
      // the text if there is any, and another name gives neither.
      if (_ErrorName == ErrorsViewName) ShowStdErrTreeViewPage(_ErrorMessageErrors, false);
      else HideStdErrTreeViewPage();
      if (_ErrorName == OutputViewName) ShowStdErrTextPageIfNotEmpty(_ErrorMessageErrors, false);
      else HideStdErrTextPage();
      HideStdFatalTextPage();
      ShowStdMessTreeViewIfNotEmpty();
      // Output written before the error stays readable: a non-empty editor leaves the page's
      // visibility as it was set earlier, for example by the waiting state.
      if (EditorIsEmpty(*StdOutTextEditor)) HideStdOutTextPage();
      Finish();
      QualityBar->Jump(false);
      break;
    case TxQualityBarSeverity::sevFatal:
      ShowToolWindowWithoutFocus(*this);
      HideStdErrTreeViewPage();
      HideStdErrTextPage();
      ShowStdFatalTextPage();
      HideStdMessTreeView();
      HideStdOutTextPage();
      Finish();
      break;
    case TxQualityBarSeverity::sevSuccess:
      if (ShowsWindowOnSuccess()) ShowToolWindowWithoutFocus(*this);
      // With _OutputTypes 0 no destination is set, so the error pages report the success under the
      // no-errors caption. With 4 they are hidden, and the Text page is made visible below.
      if (_OutputTypes == 0) {
        ShowStdErrTreeViewPage(_ErrorMessageNoErrors, false);
        ShowStdErrTextPageIfNotEmpty(_ErrorMessageNoErrors, false);
      } else {
        HideStdErrTreeViewPage();
        HideStdErrTextPage();
      }
      HideStdFatalTextPage();
      ShowStdMessTreeViewIfNotEmpty();
      if (_OutputTypes & OutputTypeBit(otOutputViewText)) StdOutTextPage->SetVisible(true);
      else HideStdOutTextPage();
      Finish();
      break;
    case TxQualityBarSeverity::sevWaiting:
      if (ShowsWindowOnSuccess()) ShowToolWindowWithoutFocus(*this);
      // This has to run first. It notes the front page's caption before the calls below change
      // captions, and it empties the editors, so the error text page tested further down ends
      // hidden.
      HideOutputToolWindow(true);
      ShowStdErrTreeViewPage(u"", false);
      ShowStdErrTextPageIfNotEmpty(u"", false);
      ShowStdFatalTextPage();
      ShowStdMessTreeViewIfNotEmpty();
      ShowStdOutTextPage();
      // Finish is not called while waiting, so the tab strip stays hidden and the focus is not
      // moved to the documents until a result arrives.
      break;
    case TxQualityBarSeverity::sevInvisible:
      break;
  }
}

// --- Window events

void TyOutputToolWindow::CreateWindowEvent() {
  TyToolWindow::CreateWindowEvent();
  setOutputToolWindow(this);
}

void TyOutputToolWindow::DestroyWindowEvent() {
  if (OutputToolWindow() == this) setOutputToolWindow(nullptr);
  TyToolWindow::DestroyWindowEvent();
}

void TyOutputToolWindow::OpenWindowCreatePopupsEvent() {
  TyToolWindow::OpenWindowCreatePopupsEvent();
  ReactivatePage(*OutputPageControlW);
  // The icons move out of ToolBarSVGImageList, which is empty afterwards; CopyAction's image index
  // 0 then refers to the small list.
  CreateToolWindowPopup(*ToolBarSVGImageList, *ToolBarSVGImageListSmall, *ActionManagerW, *PopupMenu, {CopyAction});
}

void TyOutputToolWindow::CloseWindowCloseEvent() {
  TyToolWindow::CloseWindowCloseEvent();
  StdErrTreeView->Close();
  StdMessTreeView->Close();
}

void TyOutputToolWindow::ShowWindowEvent() {
  TyToolWindow::ShowWindowEvent();
  RestartViewSynchronization();
  // Without a run state the window opens blank: the strip is hidden and old text is removed.
  if (QualityBar->getSeverity() == TxQualityBarSeverity::sevInvisible) HideOutputToolWindow(true);
}

void TyOutputToolWindow::HideWindowEvent() {
  TyToolWindow::HideWindowEvent();
  RestartViewSynchronization();
}

// --- Copy

void TyOutputToolWindow::CopyActionExecute() {
  for (TxEditor* E : {StdErrTextEditor, StdFatalTextEditor, StdOutTextEditor})
    if (E->getFocused()) {
      E->CopyToClipboard();
      return;
    }
  for (TyXMLErrorTreeView* T : {StdMessTreeView, StdErrTreeView})
    if (T->Focused()) {
      T->CopyToClipboard();
      return;
    }
}

void TyOutputToolWindow::CopyActionUpdate() {
  // Starts from disabled, so the action stays off unless a focused editor or tree reports that it
  // can copy. The same five controls are asked as in CopyActionExecute; a new one belongs in both
  // places.
  CopyAction->SetEnabled(false);
  for (TxEditor* E : {StdErrTextEditor, StdFatalTextEditor, StdOutTextEditor})
    if (E->getFocused()) CopyAction->SetEnabled(E->getCanCopyToClipboard());
  for (TyXMLErrorTreeView* T : {StdMessTreeView, StdErrTreeView})
    if (T->Focused()) CopyAction->SetEnabled(T->CanCopyToClipboard());
}
