// The editor tool window: the window of one editor group. It holds one tab
// control (`PageControlW`) with a page per open document; a page holds the
// editor (child 0, client-aligned), the element navigator above it (child
// 1) and the error bar below it (child 2). The page's GUID names the
// document towards the synchronisation manager and the page stacks.
//
// Documents enter only through the four loads, which the application
// commands call on the active editor window. A page is assembled hidden,
// loaded, and shown once with the tab control's painting suspended; in a
// bulk update of the tab control it is only made visible (no switch per
// page when many documents open at once). A failed load frees the page; a
// file that is not text opens as a page showing the loader's message.
//
// The window registers its tab control with the editor groups when it is
// created and unregisters it when destroyed; it tells the groups and the
// synchronisation manager about pages that appear, go, move, show and hide,
// makes its group the active one when the focus enters it, and takes URLs
// dropped on its tabs (an open document's page moves there).
//
// URLs never carry a password to the user or into settings: the closed
// documents' history stores them without it, tab hints and messages show
// it as "***".
//
// What the main window supplies (title, status bar, file history, the
// editor's input hooks, the page images) comes through
// `EditorWindowServices()`; unset members do nothing. Main thread only.
//
// Page events go to the groups (Invalidate) and to the synchronisation managers
// (IySyncManager OpenEditor/CloseEditor/ShowEditor/HideEditor by the page's
// GUID, IySyncManager30 OpenEditor/CloseEditor/SaveAsEditor by file type from
// the document events). URLs dropped on the tabs go to OpenURLs at the drop's
// place, so a tab dragged to another group moves its page. The editor of a page
// that shows a binary file's message has no scroll bars.
#pragma once

#include <functional>

#include "Collections/StringList_y.h"
#include "Commands/Command_xI.h"
#include "Editor/Editor_xT.h"
#include "Settings/Settings_y.h"
#include "Sync/SyncManager30_y.h"
#include "Sync/SyncManager_y.h"
#include "ToolWindows/Editor/EditorGroups_y.h"
#include "Workbench/ToolWindow_y.h"

class TSVGIconImageList;
class TySVGImageList;
class TyXMLElementNavigator;
class TyXMLErrorBar;
struct IyParameters;

// The editor options every load gives the new page's editor.
struct TyEditorPageOptions {
  bool IsXMLElementNavigatorVisible = false;
  bool IsXMLErrorBarVisible = false;
  uint8_t IndentationOptions = 0;
  uint8_t MarginOptions = 0;
  TxTextOptions TextOptions = 0;
  uint16_t XMLCompletionOptions = 0;
  TyXMLFormattingOptions XMLFormattingOptions;
  String XMLFormattingTextDefault;
  String XMLFormattingTextPreserve;
  TyXMLLayoutOptions XMLLayoutOptions;
  bool IndentUsingSpaces = false;
  Integer IndentWidth = 4;
};

// What the main window gives the editor windows.
struct TyEditorWindowServices {
  // Each new editor before it loads (input hooks, drag and drop, links).
  std::function<void(TxEditor& Editor)> EditorMade;
  // The application's title and the main window's caption.
  std::function<void(StringView Title)> SetTitle;
  // The status bar shows the active document's status.
  std::function<void(const TyArrayOfString& Status)> ShowStatus;
  // The closed documents' history: four columns ("scrollbar", "selection",
  // URL, image index), keyed by the URL, at most 15 rows; FileHistoryChanged
  // runs after each row the windows insert (the recent-documents menu
  // follows it).
  Ref<IyStringList> FileHistory;
  std::function<void()> FileHistoryChanged;
  TSVGIconImageList* SeverityImages = nullptr;
  TySVGImageList* PageImages = nullptr;
  // The page image of a file type's image index (the main window's list
  // puts the file-type images behind its own).
  Integer FiletypeImageOffset = 29;
  // The tabs' context menu (the main window's, over its actions): a right
  // click on a tab makes its document the active one and opens it there.
  TPopupMenu* TabsPopupMenu = nullptr;
};
TyEditorWindowServices& EditorWindowServices();

// The class and window-group names the window registry knows the editor
// windows by.
inline constexpr const char16_t* EditorToolWindowClassName = u"TyEditorToolWindow";

// The texts of the editor windows.
inline constexpr StringView InvalidURLMessage = u"The URL is not valid.";
inline constexpr StringView CannotOpenTheFileText = u"Cannot open the file.";
inline constexpr Integer FileHistoryMaxCount = 15;
// The theme palette's entry the window's face takes.
inline constexpr Integer EditorWindowPaletteEntry = 92;

class TyEditorToolWindow : public TyToolWindow {
 public:
  explicit TyEditorToolWindow(TWinControl* Owner = nullptr);
  ~TyEditorToolWindow() noexcept override;

  String getClassName() override { return EditorToolWindowClassName; }

  // The loads: true when a page was added. PageIndex -1 appends.
  virtual bool LoadBufferedInputStream(Integer PageIndex, StringView UntitledURL, bool URLIsReal,
                                       const Ref<IyBufferedInputStream>& BufferedInputStream,
                                       const TyEditorPageOptions& Options, String& Error);
  virtual bool LoadTemplate(Integer PageIndex, StringView URL, const Ref<IyParameters>& Parameters, bool Check,
                            bool Format, TyXMLFormattingOptions StartXMLFormattingOptions,
                            TyXMLLayoutOptions StartXMLLayoutOptions, const TyEditorPageOptions& Options,
                            bool UseStartPoint, String& Error, Ref<IyFiletype>& Filetype);
  virtual bool LoadText(Integer PageIndex, StringView XML, const TyEditorPageOptions& Options);
  virtual bool LoadURL(Integer PageIndex, StringView URL, const TyEditorPageOptions& Options, String& Error,
                       const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler);

  // The document events of the application commands.
  virtual void OpenEvent(IxFiles* Sender, const Ref<IyFiletype>& Filetype);
  virtual void OpenWithTemplateEvent(IxFiles* Sender, const Ref<IyFiletype>& Filetype);
  virtual void OpenZipEvent(IxFiles* Sender, StringView URL);
  virtual void ReopenEvent(IxFiles* Sender, StringView GUID, const Ref<IyFiletype>& Filetype);
  virtual void CloseEvent(IxFiles* Sender, const Ref<IyFiletype>& Filetype);
  virtual void SaveEvent(IxFiles* Sender, StringView GUID, const Ref<IyFiletype>& Filetype);
  virtual void SaveAsEvent(IxFiles* Sender, StringView GUID, const Ref<IyFiletype>& OldFiletype,
                           const Ref<IyFiletype>& NewFiletype);
  virtual void XMLElementNavigatorVisibleChangedEvent();
  virtual void XMLErrorBarClickEvent(const Ref<IyGUID>& Marker, bool MarkerVisible, const Ref<IyXMLErr>& XMLErr);

  // The page's parts (nil for no page or a child of another kind).
  virtual TxEditor* getEditorOnPage(TPageW* Page);
  virtual TyXMLElementNavigator* getXMLElementNavigatorOnPage(TPageW* Page);
  virtual TyXMLErrorBar* getXMLErrorBarOnPage(TPageW* Page);
  virtual TxEditor* getActiveEditor();
  virtual TyXMLElementNavigator* getActiveXMLElementNavigator();
  virtual TyXMLErrorBar* getActiveXMLErrorBar();

  // The idle update: title, navigator and error bar, tab captions, hints and
  // modified marks, status bar.
  virtual void UpdateActions();

  void CreateWindowEvent() override;
  void DestroyWindowEvent() override;
  void WndProc(TMessage& Message) override;

  TPageControlW* PageControlW = nullptr;
  TSVGIconImageList* SeverityImages = nullptr;

  // The synchronisation managers told about pages and documents (the
  // process-wide ones unless set; tests give their own).
  static void setSyncManagers(Ref<IySyncManager> SyncManager, Ref<IySyncManager30> SyncManager30);

 private:
  // Steps 3 to 12 of a load: the hidden page with its editor; Load runs the
  // editor's load and answers false for a failed one (the page is freed).
  bool AssemblePage(Integer PageIndex, const TyEditorPageOptions& Options,
                    const std::function<bool(TxEditor& Editor)>& Load);
  void PageControlWInsertedPage(TPageW* Page);
  void PageControlWRemovedPage(TPageW* Page);
  void PageControlWMovePage(TPageW* Page);
  void PageControlWShowPage(TPageW* Page);
  void PageControlWHidePage(TPageW* Page);
  void PageControlWClosePageRequest(TPageW* Page);
  void PageControlWDragDropEvent(IyDragDropEvent* DragDropEvent, bool& Accept);
  bool _Registered = false;
};

// The window title of the active document, the project and the product:
// the non-empty parts joined with " - ".
String EditorWindowTitle(TxEditor* Editor, TyProjectType ProjectType, StringView ProjectName, StringView ProductName);
// Puts the closed document's (or archive's) row at the front of the history
// (its URL without a password).
void InsertFileHistory(const Ref<IyStringList>& FileHistory, StringView URL, Integer ImageIndex);
// The tab hint of a URL: a path for file URLs, else the URL, with its
// password hidden.
String PageHint(const Ref<IyURL>& URL);
// The untitled documents made so far in this run (never decreases).
Integer UntitledCounter();
// The grammar tooltip of an editor's hint (the editor's HintAnnotation):
// the documentation of the element or attribute under the mouse, an XML
// error marker's message, an XPath token's explanation; empty for none.
String EditorHintAnnotation(TxEditor& Editor, TRect& CursorRect);
// The editor on a page (child 0), nil when there is none.
TxEditor* EditorOnPage(TPageW* Page);

// Registers the window class with the window registry (start-up).
void RegisterEditorToolWindowClass();
