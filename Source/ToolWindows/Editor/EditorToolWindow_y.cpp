/*
 * Builds an editor window around one tab control, in which each loaded document gets a page with
 * an editor, an element navigator and an error bar as its children. The loaders differ only in the
 * function they pass to AssemblePage, which builds the page, runs that function and deletes the
 * page again if it fails. Tab events mark the numbering of the editor groups as stale and tell the
 * synchronisation manager, while document events from the command layer update history, scenarios
 * and syntax. Registration with the groups lasts from CreateWindowEvent to DestroyWindowEvent, and
 * focus inside the tab control makes it the active group. Captions, hints, title and status are
 * refreshed in UpdateActions.
 */
#include "ToolWindows/Editor/EditorToolWindow_y.h"

#include "Controls/DragDrop_y.h"
#include "Drawing/ThemePalette_y.h"
#include "Grammars/XMLSyntaxManager_y.h"
#include "IO/Folders_y.h"
#include "IO/Projects_y.h"
#include "IO/URLSyntax_y.h"
#include "IO/UTFDisplay_y.h"
#include "Settings/Settings_y.h"
#include "System/ApplicationInfo_y.h"
#include "System/RFC2396_y.h"
#include "System/String_y.h"
#include "System/Values_y.h"
#include "Workbench/WindowManager_y.h"
#include "XMLSyntax/EditorTooltip_y.h"
#include "XMLViews/StringUsage_y.h"
#include "XMLViews/XMLElementNavigator_y.h"
#include "XMLViews/XMLErrorBar_y.h"

namespace {

// Shared by all editor windows, so two windows never give out the same untitled number. It is
// raised before use: the first template gets 1.
Integer GUntitledCounter = 0;
// Replacements set through setSyncManagers; while they are null, the process-wide instances are
// used.
Ref<IySyncManager> GSyncManager;
Ref<IySyncManager30> GSyncManager30;

// Looked up at each call instead of being kept per window, so a manager set later also reaches
// windows that already exist.
Ref<IySyncManager> Sync() { return GSyncManager != nullptr ? GSyncManager : Ref<IySyncManager>(SyncManagerInstance()); }

Ref<IySyncManager30> Sync30() {
  return GSyncManager30 != nullptr ? GSyncManager30 : Ref<IySyncManager30>(SyncManager30Instance());
}

// The application commands' active document, else the groups' own.
Ref<IxFile> ActiveFile() {
  const Ref<IxFiles> Files = FilesInstance();
  return Files != nullptr ? Files->getActive() : EditorGroups()->getActiveFile();
}

// Gives an empty text for a null file type or one without a URL, so event handlers can pass their
// argument on unchecked.
String URLText(const Ref<IyFiletype>& Filetype) {
  const Ref<IyURL> URL = Filetype != nullptr ? Filetype->getURL() : nullptr;
  return URL != nullptr ? URL->getToStr() : String();
}

void ClearSyntax(const Ref<IyFiletype>& Filetype) {
  if (Filetype != nullptr) GetXMLSyntaxManager()->ClearXMLSyntax(Filetype, URLText(Filetype));
}

TxEditor* ChildAs(TPageW* Page, Integer Index, TxEditor*) {
  return Page != nullptr && Page->ControlCount() > Index ? dynamic_cast<TxEditor*>(Page->Controls(Index)) : nullptr;
}

// Index follows the order in which AssemblePage gives the page its children: 0 editor, 1
// navigator, 2 error bar. While only the editor is there, ControlCount() is 1 and index 1 gives
// null; a child of another type gives null through the cast. Callers must therefore test the
// result, and the parenting order must not change alone.
template <class T>
T* PageChild(TPageW* Page, Integer Index) {
  return Page != nullptr && Page->ControlCount() > Index ? dynamic_cast<T*>(Page->Controls(Index)) : nullptr;
}

}  // namespace

// One object for the whole process, made at the first call. Its image lists and popup menu are
// read in the window's constructor and must be set before that; its callbacks are read at each use
// and may be set later.
TyEditorWindowServices& EditorWindowServices() {
  static TyEditorWindowServices Services;
  return Services;
}

Integer UntitledCounter() { return GUntitledCounter; }

TxEditor* EditorOnPage(TPageW* Page) { return ChildAs(Page, 0, nullptr); }

String EditorHintAnnotation(TxEditor& Editor, TRect& CursorRect) {
  return CyEditorTooltip::GetAnnotationByMouse(Ref<IyExpertEditor>(&Editor), CursorRect);
}

// The hint is shown on screen, so the password in the address is masked first. No URL gives an
// empty hint.
String PageHint(const Ref<IyURL>& URL) {
  if (URL == nullptr) return {};
  return HidePassword(URLToPathOrURL(URL));
}

void InsertFileHistory(const Ref<IyStringList>& FileHistory, StringView URL, Integer ImageIndex) {
  if (FileHistory == nullptr) return;
  // The history is a settings list: a server's password never enters it.
  String Text(URL);
  // Text that passes as a URL or path is rebuilt from its parsed form without the password; other
  // text can't be parsed, so it is masked as plain text.
  if (CyURLSyntax::IsValidFileURLAndHierarchical(URL) || IsValidPathOrURL(URL)) {
    try {
      Text = WithoutPassword(New<CyURL>(URL))->getToStr();
    } catch (const QuillException&) {
      // The check above may accept a text that the URL class still refuses. The entry is then kept
      // in masked form instead of the exception reaching the open or close event.
      Text = HidePassword(URL);
    }
  } else {
    Text = HidePassword(URL);
  }
  const Ref<IyStringUsage> Usage = New<CyStringUsage>(FileHistoryMaxCount, FileHistory, 2);
  // The order of the four texts is the layout of a stored entry: two fixed words, the address, the
  // image number. An entry made by OpenZipEvent ends in "2".
  Usage->Insert({String(u"scrollbar"), String(u"selection"), Text, yInteger::ToStr(ImageIndex)});
}

// Joins up to three parts with " - ". A read-only notes.xml in project Demo with product name App
// gives "notes.xml [Read-Only] - (Demo) - App"; without an editor it is "(Demo) - App", and
// without a project as well just "App".
String EditorWindowTitle(TxEditor* Editor, TyProjectType ProjectType, StringView ProjectName, StringView ProductName) {
  std::vector<String> Parts;
  if (Editor != nullptr) {
    const Ref<IyURL> URL = Editor->getURL();
    String Document;
    if (URL != nullptr) {
      // An address with neither file name nor extension, such as a folder, would give an empty
      // title, so its longer form is shown. The list of parts for that form names no password.
      Document =
          URL->getParts({urlFileName, urlFileExt}).empty()
              ? CyUTFDisplay::DisplayURL(
                    URL, {urlProtocol, urlUserName, urlHostName, urlPortNr, urlFolders, urlFileName, urlFileExt}, {})
              : CyUTFDisplay::DisplayURL(URL, {urlFileName, urlFileExt}, {});
    }
    if (Editor->getMarkupDocument()->getIsReadOnlyFile()) Document += u" [Read-Only]";
    Parts.push_back(Document);
  }
  if (ProjectType == ptProject || ProjectType == ptProjectUntitled) {
    Parts.push_back(u"(" + String(ProjectName) + u")");
  }
  Parts.emplace_back(ProductName);
  String Title;
  for (const String& Part : Parts) {
    // Skipping empty parts before the separator is added keeps a stray " - " out of the title, for
    // example when the editor has no URL.
    if (Part.empty()) continue;
    if (!Title.empty()) Title += u" - ";
    Title += Part;
  }
  return Title;
}

// Sets process-wide variables, so the change holds for every editor window and not just one.
// Passing null goes back to the process-wide managers.
void TyEditorToolWindow::setSyncManagers(Ref<IySyncManager> SyncManager, Ref<IySyncManager30> SyncManager30) {
  GSyncManager = std::move(SyncManager);
  GSyncManager30 = std::move(SyncManager30);
}

// Only builds the tab control and connects its events. The groups don't know it until
// CreateWindowEvent registers it.
TyEditorToolWindow::TyEditorToolWindow(TWinControl* Owner) : TyToolWindow(Owner) {
  PageControlW = new TPageControlW(this);
  PageControlW->SetParent(this);
  PageControlW->SetAlign(alClient);
  PageControlW->setColorGroup(colGroupB);
  PageControlW->setTabPosition(tpTop);
  PageControlW->setTabsCloseable(true);
  PageControlW->setTabsScrollable(true);
  PageControlW->setBorderVisible(false);
  PageControlW->setBackgroundLineVisible(false);
  // Taken over once: a service changed after this point doesn't reach the tab control of this
  // window.
  PageControlW->setImages(EditorWindowServices().PageImages);
  PageControlW->setTabsPopupMenu(EditorWindowServices().TabsPopupMenu);
  // The window's face behind the tabs: the theme palette's window entry.
  SetColor(ThemePalette()[EditorWindowPaletteEntry]);
  PageControlW->OnInsertedPage = [this](TWinControl*, TPageW* Page) { PageControlWInsertedPage(Page); };
  PageControlW->OnRemovedPage = [this](TWinControl*, TPageW* Page) { PageControlWRemovedPage(Page); };
  PageControlW->OnMovePage = [this](TWinControl*, TPageW* Page) { PageControlWMovePage(Page); };
  PageControlW->OnShowPage = [this](TWinControl*, TPageW* Page) { PageControlWShowPage(Page); };
  PageControlW->OnHidePage = [this](TWinControl*, TPageW* Page) { PageControlWHidePage(Page); };
  PageControlW->OnClosePageRequest = [this](TWinControl*, TPageW* Page) { PageControlWClosePageRequest(Page); };
  PageControlW->setOnDragDropEvent(
      [this](TWinControl*, IyDragDropEvent* Event, bool& Accept) { PageControlWDragDropEvent(Event, Accept); });
  // A tab dragged out carries its document's URL (an untitled document has
  // no file to open elsewhere).
  PageControlW->OnDragOLECollectClipData = [this](TWinControlW*, Integer, Integer, IyClipData* ClipData) {
    if (TxEditor* Editor = getActiveEditor(); Editor != nullptr && !Editor->getIsUntitled()) {
      ClipData->Add(Editor->getURL()->getToStr());
    }
  };
  SeverityImages = EditorWindowServices().SeverityImages;
  // The application commands' document events: the last window made gets
  // them; the handlers use only process-wide services.
  if (const Ref<IxFiles> Files = FilesInstance()) {
    Files->setOnOpen([this](IxFiles* S, const Ref<IyFiletype>& F) { OpenEvent(S, F); });
    Files->setOnOpenWithTemplate([this](IxFiles* S, const Ref<IyFiletype>& F) { OpenWithTemplateEvent(S, F); });
    Files->setOnOpenZip([this](IxFiles* S, StringView U) { OpenZipEvent(S, U); });
    Files->setOnReopen([this](IxFiles* S, StringView G, const Ref<IyFiletype>& F) { ReopenEvent(S, G, F); });
    Files->setOnClose([this](IxFiles* S, const Ref<IyFiletype>& F) { CloseEvent(S, F); });
    Files->setOnSave([this](IxFiles* S, StringView G, const Ref<IyFiletype>& F) { SaveEvent(S, G, F); });
    Files->setOnSaveAs([this](IxFiles* S, StringView G, const Ref<IyFiletype>& O, const Ref<IyFiletype>& N) {
      SaveAsEvent(S, G, O, N);
    });
  }
}

TyEditorToolWindow::~TyEditorToolWindow() noexcept {
  // DestroyWindowEvent clears the flag, so a window that got that event isn't unregistered twice.
  // This branch serves a window destroyed without it.
  if (_Registered) {
    _Registered = false;
    EditorGroups()->UnregisterPageControl(PageControlW);
  }
  // Pages leave without telling the groups or the synchronisation again.
  PageControlW->OnInsertedPage = nullptr;
  // The handlers capture this window. A page removed after this body has run would otherwise call
  // into an object whose own members are already gone.
  PageControlW->OnRemovedPage = nullptr;
  PageControlW->OnMovePage = nullptr;
  PageControlW->OnShowPage = nullptr;
  PageControlW->OnHidePage = nullptr;
}

void TyEditorToolWindow::CreateWindowEvent() {
  TyToolWindow::CreateWindowEvent();
  // From here on the pages count in the numbering across all groups, and WndProc may make this tab
  // control the active group.
  EditorGroups()->RegisterPageControl(PageControlW);
  _Registered = true;
}

void TyEditorToolWindow::DestroyWindowEvent() {
  // Unregistering comes before the base class handles the event, so the groups hand the activity
  // to another tab control while this one still exists.
  if (_Registered) {
    _Registered = false;
    EditorGroups()->UnregisterPageControl(PageControlW);
  }
  TyToolWindow::DestroyWindowEvent();
}

// Loads

bool TyEditorToolWindow::AssemblePage(Integer PageIndex, const TyEditorPageOptions& Options,
                                      const std::function<bool(TxEditor& Editor)>& Load) {
  // Common path of all loaders. The page is built hidden with its editor, Load fills the editor,
  // and only after success do the navigator and error bar follow and the page is shown. PageIndex
  // -1 leaves the page at the place where it was inserted.
  auto* Page = new TPageW(this);
  Page->SetVisible(false);
  auto* Editor = new TxEditor(this);
  Editor->setParentFont(false);
  // The font of the preferences, which the font manager's walks keep.
  Editor->setKeepsOwnFont(true);
  // The editor must be the first child, since the page getters look for it at index 0. It joins
  // the page before the page joins the tab control, so the page never sits there without an
  // editor.
  Editor->SetParent(Page);
  Page->SetParent(PageControlW);
  // The page is already in the tab control here, so both ways of failing, a false result and an
  // exception, have to delete it; otherwise a hidden, empty page would stay behind and be counted.
  try {
    Editor->SetAlign(alClient);
    Editor->SetTabStop(true);
    Editor->setColorGroup(colGroupB);
    Editor->setHideHotHighlight(false);
    Editor->setHideSelection(false);
    Editor->setAutoShortCuts(false);
    Editor->setHighlightingOptions(hoHighlightText);
    Editor->setIndentationOptions(Options.IndentationOptions);
    Editor->setMarginOptions(Options.MarginOptions);
    Editor->setTextOptions(Options.TextOptions);
    Editor->setXMLCompletionOptions(Options.XMLCompletionOptions);
    Editor->setXMLFormattingOptions(Options.XMLFormattingOptions);
    Editor->setXMLFormattingTextDefault(Options.XMLFormattingTextDefault);
    Editor->setXMLFormattingTextPreserve(Options.XMLFormattingTextPreserve);
    Editor->setXMLLayoutOptions(Options.XMLLayoutOptions);
    Editor->setIndentUsingSpaces(Options.IndentUsingSpaces);
    Editor->setIndentWidth(Options.IndentWidth);
    // Read back from the editor, not from the options, so tab and indent width stay equal even if
    // the setter adjusts the value.
    Editor->setTabWidth(Editor->getIndentWidth());
    // The hint over the text is the grammar's documentation of what lies
    // under the pointer. The platform asks only a control with a hint of
    // its own; the editor's text comes from its hint event, which
    // replaces this placeholder (an empty text shows none).
    Editor->HintAnnotation = EditorHintAnnotation;
    Editor->SetShowHint(true);
    Editor->HintText() = u" ";
    // Runs before Load: the hook sees an editor with all its options but without a document.
    if (EditorWindowServices().EditorMade) EditorWindowServices().EditorMade(*Editor);
    if (!Load(*Editor)) {
      delete Page;
      return false;
    }
  } catch (...) {
    delete Page;
    throw;
  }
  // Caption and image come from the loaded document, so they can't be set before Load has
  // succeeded.
  Page->setCaptionW(Editor->getCaptionShortUSER());
  if (const Ref<IyFiletype> Filetype = Editor->getMarkupDocument()->getFiletype()) {
    // The images of the file types start at the offset in the list of page images: with offset 10,
    // a file type with image 3 shows image 13. Without a file type the page keeps its default
    // image.
    Page->setImageIndex(Filetype->getImageIndex() + EditorWindowServices().FiletypeImageOffset);
  }
  auto* Navigator = new TyXMLElementNavigator(this);
  Navigator->setParentFont(false);
  Navigator->SetParent(Page);
  Navigator->SetAlign(alTop);
  Navigator->setColorGroup(colGroupB);
  Navigator->SetTabStop(false);
  // Both the preference and the ability of the document must hold. UpdateActions checks the
  // ability again later, since it can change with the text; the error bar below works alike.
  Navigator->SetVisible(Options.IsXMLElementNavigatorVisible && Editor->getCanSelectElementByXMLAddressWithText());
  Navigator->OnVisibleChanged = [this](TWinControl*) { XMLElementNavigatorVisibleChangedEvent(); };
  auto* ErrorBar = new TyXMLErrorBar(this);
  ErrorBar->setParentFont(false);
  ErrorBar->SetParent(Page);
  ErrorBar->SetAlign(alBottom);
  ErrorBar->setColorGroup(colGroupB);
  ErrorBar->SetTabStop(false);
  ErrorBar->setSeverityImages(SeverityImages);
  ErrorBar->UpdateLayout();
  ErrorBar->SetVisible(Options.IsXMLErrorBarVisible && Editor->getCanAutomaticValidate());
  ErrorBar->OnClick = [this](const Ref<IyGUID>& Marker, bool MarkerVisible, const Ref<IyXMLErr>& XMLErr) {
    XMLErrorBarClickEvent(Marker, MarkerVisible, XMLErr);
  };
  // During a bulk update the page is only made visible. PageIndex isn't applied, and active page
  // and focus stay as they are, so loading many documents doesn't activate each one in turn.
  if (PageControlW->getBulkUpdate()) {
    Page->SetVisible(true);
  } else {
    // Holds painting so that showing, moving and activating the page appear as one change. The
    // hold must be ended on the exception path too, or the tab control would stay unpainted.
    PageControlW->BeginNoPaint();
    try {
      Page->SetVisible(true);
      // The page is moved before it is activated, so its number is final when the show event asks
      // for the active document. The focus set last makes this tab control the active group by way
      // of WndProc.
      if (PageIndex != -1) Page->setPageIndex(PageIndex);
      PageControlW->setActivePage(Page);
      PageControlW->SetFocus();
    } catch (...) {
      PageControlW->EndNoPaint();
      throw;
    }
    PageControlW->EndNoPaint();
  }
  return true;
}

bool TyEditorToolWindow::LoadURL(Integer PageIndex, StringView URL, const TyEditorPageOptions& Options, String& Error,
                                 const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler) {
  if (!CyURLSyntax::IsValidFileURLAndHierarchical(URL)) {
    Error = InvalidURLMessage;
    return false;
  }
  // A fragment names a place inside the document, not another file: "a.xml#x" and "a.xml" load
  // under the same URL.
  const Ref<IyURL> Target = Ref<IyURL>(New<CyURL>(URL))->Replace(urlFragment, u"");
  // Kept apart from Error so that the loader's raw message, which may hold a password, doesn't
  // reach the caller unmasked.
  String LoadError;
  const bool Loaded = AssemblePage(PageIndex, Options, [&](TxEditor& Editor) {
    // A file with the read-only attribute loads read-only: edits are
    // refused (and answered) rather than lost at the save.
    if (Editor.LoadURL(Target, LoadError, ErrorHandler)) return true;
    // A file that is not text opens as a page that says so.
    const String Binary = yString::Format(u"%s does not support binary files.\r\nUse another editor to edit the file.",
                                          {GetApplicationInfo()->getName()});
    // The loader tells a binary file only by its message, so the text built above must match the
    // loader's wording exactly, product name included. If one of them changes, binary files are
    // reported as failed loads instead of opening as a page.
    if (LoadError.find(Binary) == String::npos) return false;
    // The page shows only the message: nothing to scroll.
    Editor.setScrollBars(TxControlScrollBars::ssNone);
    return Editor.LoadBinary(Target, Binary);
    return false;
  });
  if (!Loaded) {
    // The loader's message may name the URL: its password stays hidden.
    Error = HidePassword(LoadError);
    return false;
  }
  // Needed for binary files as well: their first load left a message behind, yet the page with the
  // notice counts as a success.
  Error.clear();
  return true;
}

bool TyEditorToolWindow::LoadText(Integer PageIndex, StringView XML, const TyEditorPageOptions& Options) {
  return AssemblePage(PageIndex, Options, [&](TxEditor& Editor) {
    if (!Editor.LoadText(XML)) return false;
    // Editing is allowed only once the text is in; a failed load returns before this and the page
    // is deleted.
    Editor.setIsReadOnly(false);
    return true;
  });
}

bool TyEditorToolWindow::LoadTemplate(Integer PageIndex, StringView URL, const Ref<IyParameters>& Parameters,
                                      bool Check, bool Format, TyXMLFormattingOptions StartXMLFormattingOptions,
                                      TyXMLLayoutOptions StartXMLLayoutOptions, const TyEditorPageOptions& Options,
                                      bool UseStartPoint, String& Error, Ref<IyFiletype>& Filetype) {
  // An address refused here uses up no untitled number, since the counter is raised further down.
  if (!CyURLSyntax::IsValidFileURLAndHierarchical(URL)) {
    Error = InvalidURLMessage;
    return false;
  }
  // The counter never goes back, also when the load fails.
  const Integer Number = ++GUntitledCounter;
  // The third template loaded is called "Untitled-3"; the application's URL goes before it and the
  // template's own extension behind it. The document thus has a valid, distinct URL although no
  // file exists.
  const String Name = CyRFC2396::Escape(String(u"Untitled") + yString::Format(u"-%d", {Number}));
  const String Untitled = CyURLSyntax::Combine(AppURL(false), Name) +
                          CyURLSyntax::GetParts(TNeededURLSyntaxParts{NeedURLSyntaxFileExt}, URL, true);
  const Ref<IyURL> Template = Ref<IyURL>(New<CyURL>(URL))->Replace(urlFragment, u"");
  Ref<IyFiletype> Made;
  const bool Loaded = AssemblePage(PageIndex, Options, [&](TxEditor& Editor) {
    if (!Editor.LoadTemplate(Template, Parameters, Check, Format, StartXMLFormattingOptions, StartXMLLayoutOptions,
                             New<CyURL>(Untitled), UseStartPoint, Error)) {
      return false;
    }
    Editor.setIsReadOnly(false);
    Made = Editor.getMarkupDocument()->getFiletype();
    return true;
  });
  // A failed load hands back null whatever Filetype held before, while the early return for a
  // refused URL leaves it untouched.
  Filetype = Loaded ? Made : nullptr;
  return Loaded;
}

bool TyEditorToolWindow::LoadBufferedInputStream(Integer PageIndex, StringView UntitledURL, bool URLIsReal,
                                                 const Ref<IyBufferedInputStream>& BufferedInputStream,
                                                 const TyEditorPageOptions& Options, String& Error) {
  // The URL names the document even if the content comes only from the stream. URLIsReal is passed
  // on to the editor; CloseEvent later puts only documents whose file type reports a real URL into
  // the history.
  if (!CyURLSyntax::IsValidFileURLAndHierarchical(UntitledURL)) {
    Error = InvalidURLMessage;
    return false;
  }
  const Ref<IyURL> URL = Ref<IyURL>(New<CyURL>(UntitledURL))->Replace(urlFragment, u"");
  return AssemblePage(PageIndex, Options, [&](TxEditor& Editor) {
    if (!Editor.LoadBufferedInputStream(URL, URLIsReal, BufferedInputStream)) return false;
    Editor.setIsReadOnly(false);
    return true;
  });
}

// Document events

void TyEditorToolWindow::OpenEvent(IxFiles*, const Ref<IyFiletype>& Filetype) { Sync30()->OpenEditor(Filetype); }

void TyEditorToolWindow::OpenWithTemplateEvent(IxFiles*, const Ref<IyFiletype>& Filetype) {
  const Ref<IxFiles> Files = FilesInstance();
  if (Files == nullptr) return;
  // Scenarios are kept by URL. Removing them stops the new document from taking over those left by
  // an earlier one with the same address.
  const String URL = URLText(Filetype);
  Files->GetXMLScenarios()->Remove(URL);
  Files->GetXSLTScenarios()->Remove(URL);
}

void TyEditorToolWindow::OpenZipEvent(IxFiles*, StringView URL) {
  // An archive enters the history when it is opened, whereas a document enters it in CloseEvent.
  // The callback comes after the insertion, so whoever follows it sees the new entry.
  InsertFileHistory(EditorWindowServices().FileHistory, URL, 2);
  if (EditorWindowServices().FileHistoryChanged) EditorWindowServices().FileHistoryChanged();
}

void TyEditorToolWindow::ReopenEvent(IxFiles*, StringView, const Ref<IyFiletype>& Filetype) { ClearSyntax(Filetype); }

void TyEditorToolWindow::CloseEvent(IxFiles*, const Ref<IyFiletype>& Filetype) {
  Sync30()->CloseEditor(Filetype);
  // Documents without a real URL can't be opened again from the history and are left out. With a
  // null file type the synchronisation is still told, and only this part is skipped.
  if (Filetype != nullptr && Filetype->getURLIsReal()) {
    InsertFileHistory(EditorWindowServices().FileHistory, URLText(Filetype), Filetype->getImageIndex());
    if (EditorWindowServices().FileHistoryChanged) EditorWindowServices().FileHistoryChanged();
  }
}

void TyEditorToolWindow::SaveEvent(IxFiles*, StringView, const Ref<IyFiletype>& Filetype) {
  // The update goes to the active document, whereas the syntax is cleared for the file type that
  // came with the event.
  ActiveFile()->UpdateAfterSave();
  ClearSyntax(Filetype);
}

void TyEditorToolWindow::SaveAsEvent(IxFiles*, StringView, const Ref<IyFiletype>& OldFiletype,
                                     const Ref<IyFiletype>& NewFiletype) {
  Sync30()->SaveAsEditor(NewFiletype);
  if (const Ref<IxFiles> Files = FilesInstance()) {
    // When a.xml is saved as b.xml, the scenarios are updated from a.xml to b.xml. The markers and
    // the syntax held for b.xml are then dropped, because they belong to whatever had that address
    // before.
    Files->UpdateXMLScenarios(URLText(OldFiletype), URLText(NewFiletype));
    Files->UpdateXSLTScenarios(URLText(OldFiletype), URLText(NewFiletype));
  }
  ActiveFile()->UpdateAfterSaveAs();
  if (const Ref<IxFiles> Files = FilesInstance()) Files->DestroyAllMarkers(URLText(NewFiletype));
  ClearSyntax(NewFiletype);
}

void TyEditorToolWindow::XMLElementNavigatorVisibleChangedEvent() {
  const Ref<IySyncManager> S = Sync();
  bool ActualSync = false;
  // The flag carries the state reported by the stop over to the start, so both calls must get the
  // same variable.
  S->StopSynchronizing(ActualSync);
  S->StartSynchronizing(ActualSync);
}

void TyEditorToolWindow::XMLErrorBarClickEvent(const Ref<IyGUID>& Marker, bool MarkerVisible,
                                               const Ref<IyXMLErr>& XMLErr) {
  const Ref<IxFiles> Files = FilesInstance();
  // Only a missing command layer or a null error ends here. An error without a location still goes
  // on, with an empty URL text.
  if (Files == nullptr || XMLErr == nullptr) return;
  const Ref<IyXMLLocation> Location = XMLErr->getLocation();
  String Error;
  Files->OpenURL(Location != nullptr ? Location->getURL() : String(), XMLErr->getSeverity(), true, Marker,
                 MarkerVisible, true, Error);
}

// Page parts

TxEditor* TyEditorToolWindow::getEditorOnPage(TPageW* Page) { return PageChild<TxEditor>(Page, 0); }

TyXMLElementNavigator* TyEditorToolWindow::getXMLElementNavigatorOnPage(TPageW* Page) {
  return PageChild<TyXMLElementNavigator>(Page, 1);
}

TyXMLErrorBar* TyEditorToolWindow::getXMLErrorBarOnPage(TPageW* Page) { return PageChild<TyXMLErrorBar>(Page, 2); }

// Null when no page is active, since the page getters accept a null page.
TxEditor* TyEditorToolWindow::getActiveEditor() { return getEditorOnPage(PageControlW->getActivePage()); }

TyXMLElementNavigator* TyEditorToolWindow::getActiveXMLElementNavigator() {
  return getXMLElementNavigatorOnPage(PageControlW->getActivePage());
}

TyXMLErrorBar* TyEditorToolWindow::getActiveXMLErrorBar() {
  return getXMLErrorBarOnPage(PageControlW->getActivePage());
}

// Tab control events

void TyEditorToolWindow::PageControlWInsertedPage(TPageW* Page) {
  // The numbering is dropped before the synchronisation is told, so code that asks for documents
  // during that call gets one that counts the new page. The other tab handlers keep this order.
  EditorGroups()->Invalidate();
  Sync()->OpenEditor(Page->getGUID());
}

void TyEditorToolWindow::PageControlWRemovedPage(TPageW* Page) {
  EditorGroups()->Invalidate();
  Sync()->CloseEditor(Page->getGUID());
}

// A move changes numbers but not the set of documents, so the synchronisation isn't told. In the
// first group, pages A, B, C have 1, 2, 3; with C moved to the front, C has 1, A 2 and B 3.
void TyEditorToolWindow::PageControlWMovePage(TPageW*) { EditorGroups()->Invalidate(); }

void TyEditorToolWindow::PageControlWShowPage(TPageW* Page) {
  // The active document is cached with the numbering. Without this call, ActiveFile() below could
  // still give the document of the page shown before.
  EditorGroups()->Invalidate();
  Sync()->ShowEditor(Page->getGUID());
  ActiveFile()->CheckReloadFromURLNeeded();
  // A reload has put a new page in the place of the one shown: the
  // document is asked for again.
  ActiveFile()->UpdateAfterActivation();
}

void TyEditorToolWindow::PageControlWHidePage(TPageW* Page) {
  EditorGroups()->Invalidate();
  Sync()->HideEditor(Page->getGUID());
  // Drops a numbering that may have been rebuilt while HideEditor ran, when the change of page was
  // not yet complete.
  EditorGroups()->Invalidate();
}

void TyEditorToolWindow::PageControlWClosePageRequest(TPageW* Page) {
  const Ref<CyKOLVO> Groups = EditorGroups();
  // Turns the page into its number across all groups: the first page of the second group has
  // number 3 when the first group holds two. A page that no group holds gives -1 and raises the
  // assertion.
  const Integer N = Groups->HACK2__GET_INDEX__(Page);
  constexpr Integer AssertFileIndex = 395;
  if (N < 1 || N > Groups->getFileCount()) RaiseAssertion(u"EditorToolWindow_y", AssertFileIndex);
  const Ref<IxFile> File = Groups->getFiles(N);
  // The document is made active before it is closed through its command object, so the command
  // works on the tab that was clicked even if another was in front.
  File->setIsActive(true);
  File->Close();
}

void TyEditorToolWindow::PageControlWDragDropEvent(IyDragDropEvent* Event, bool& Accept) {
  switch (Event->getEventType()) {
    // The desktop's drag protocol goes on to moves and the drop only after
    // an accepted entry: the entry is answered as a move is.
    case ddDragEnterURLs:
    case ddDragOverURLs:
      // Only a copy is accepted; a drag that offers a move or a link is refused.
      Accept = Event->getActionType() == daCopy;
      return;
    case ddDropURLs: {
      auto* Drop = dynamic_cast<IyDropURLsEvent*>(Event);
      const Ref<IxFiles> Files = FilesInstance();
      // Filled in by FindPage with the tab position under the pointer. It counts within this tab
      // control only, which is why it is passed on as a local index together with the control.
      Integer Index = -1;
      if (Drop == nullptr || Files == nullptr || PageControlW->getPageDragDrop() == nullptr ||
          !PageControlW->getPageDragDrop()->FindPage(Drop->getX(), Drop->getY(), Index)) {
        return;
      }
      // URLs open elsewhere have their pages moved here.
      Files->OpenURLs(New<CyPageIndex_GLOBAL_>(PageControlW, New<CyPageIndex_LOCAL_>(Index)), Drop->getURLs());
      return;
    }
    // Other drag events leave Accept as the caller set it.
    default:
      return;
  }
}

void TyEditorToolWindow::WndProc(TMessage& Message) {
  TyToolWindow::WndProc(Message);
  // The message also comes for focus changes elsewhere, so the focus must lie within this tab
  // control. The flag keeps a tab control that isn't registered, or no longer is, from becoming
  // the active group.
  if (Message.Msg == CM_FOCUSCHANGED && _Registered && PageControlW->getIsFocusedControlOrAncestorOfFocusedControl()) {
    EditorGroups()->setActivePageControl(PageControlW);
  }
}

// Idle update

void TyEditorToolWindow::UpdateActions() {
  // Title and status line are shared by all editor windows, so only the window of the active group
  // writes them; otherwise the windows would overwrite each other's text.
  const bool Active = EditorGroups()->getActiveEditorToolWindow() == this;
  TxEditor* ActiveEditor = getActiveEditor();
  if (Active && EditorWindowServices().SetTitle) {
    const Ref<IySettings> Settings = GetSettings();
    EditorWindowServices().SetTitle(EditorWindowTitle(
        ActiveEditor, Settings != nullptr ? Settings->getProjectType() : ptProjectNil,
        Settings != nullptr ? Settings->getProjectName() : String(), GetApplicationInfo()->getNameWinXX()));
  }
  const Ref<IxFiles> Files = FilesInstance();
  if (Files != nullptr && ActiveEditor != nullptr) {
    // The bar follows the ability of the active document only while its preference is on; with the
    // preference off, its visibility isn't touched here.
    if (TyXMLElementNavigator* Navigator = getActiveXMLElementNavigator();
        Navigator != nullptr && Files->getIsXMLElementNavigatorVisible()) {
      const bool Visible = ActiveEditor->getCanSelectElementByXMLAddressWithText();
      if (Navigator->Visible() != Visible) Navigator->SetVisible(Visible);
    }
    if (TyXMLErrorBar* ErrorBar = getActiveXMLErrorBar(); ErrorBar != nullptr && Files->getIsXMLErrorBarVisible()) {
      const bool Visible = ActiveEditor->getCanAutomaticValidate();
      if (ErrorBar->Visible() != Visible) ErrorBar->SetVisible(Visible);
    }
  }
  for (Integer I = 0; I < PageControlW->getPageCount(); ++I) {
    TPageW* Page = PageControlW->getPages(I);
    TxEditor* Editor = getEditorOnPage(Page);
    // Covers a page that is still hidden, such as one AssemblePage is loading: its editor may have
    // no caption or URL to show yet.
    if (!Page->Visible() || Editor == nullptr) {
      Page->setCaptionW(u"?");
      Page->setHintW(u"?");
      continue;
    }
    const String Caption = Editor->getCaptionShortUSER();
    // This method runs again and again, so each property is set only when its value differs, which
    // spares the tabs needless updates.
    if (Page->getCaptionW() != Caption) Page->setCaptionW(Caption);
    const String Hint = PageHint(Editor->getURL());
    if (Page->getHintW() != Hint) Page->setHintW(Hint);
    if (Page->getIsDirty() != Editor->getIsDirty()) Page->setIsDirty(Editor->getIsDirty());
  }
  if (Active && EditorWindowServices().ShowStatus) EditorWindowServices().ShowStatus(ActiveFile()->getStatus());
}

// Has to run before a layout asks for a window of this class name; the function given here then
// makes each window on demand.
void RegisterEditorToolWindowClass() {
  WindowManagerWindows().RegisterClass(EditorToolWindowClassName,
                                       [] { return MakeManagedWindow<TyEditorToolWindow>(); });
}
