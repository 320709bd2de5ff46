// The main window: the workbench's top-level form and the main group's
// managed window. From top to bottom it holds the menu bar, the toolbar,
// the client area (a docking frame, `Elbow`, into which the layout docks
// the editor groups and the tool windows) and the status bar.
//
// Life cycle:
// - Creation (the window registry's factory): caption cleared, the
//   application's hint pauses (500 ms, 5000 ms), the mouse filter (a
//   repeated move with the same position is dropped; a wheel turn goes to
//   the control under the pointer), the menus, the editors' services (every
//   new editor gets the editor defaults, the input hooks, the context menu,
//   the read-only refusal, the hyperlink and drop events of this window),
//   the idle update and the update timer (60 s, fires once: a silent update
//   check when the preference "check" of VX:update is exactly "true").
// - First show: the open sequence of MainWindowSettings_y (options, the
//   last run's documents, the command line's); then (FormShow) the syntax
//   manager's progress to the status bar, UpdateBookmarks and
//   UpdateXMLCatalog, the completion popup made.
// - Size: while the loop runs, a WM_SIZE lays the docked windows out once
//   (the registry's no-align bracket); WM_ENTERSIZEMOVE/WM_EXITSIZEMOVE hold
//   the tab strips' layout. Screens: WM_DISPLAYCHANGE rechecks every form's
//   monitor and brings this window back onto a work area when none holds
//   its caption strip (a maximised one takes the new monitor's work area).
//   Full screen is the frameless maximised form.
// - Close (WM_CLOSE, "Exit"): refused while the message loop does not run;
//   allowed at once once confirmed; else every modified document is asked
//   about (SaveAllWithAsking) and an untitled project saved; only when both
//   succeed is the close confirmed (never reset). Cancel keeps the window
//   and every text, and a later close asks again. A confirmed close closes
//   every window of the registry (write-settings, then close events); this
//   window's close event closes every document without asking and hides
//   the Archive, Errors and Output windows; `getClosed` then answers true
//   and the program's loop ends.
//
// Menus, toolbar and keys: the main window's action table (`TyMainActions`,
// in `ActionManagerW`): the fourteen menus on the menu bar, the nineteen
// buttons on the toolbar (New File, Validate and Run XSLT Transformation
// with drop-downs), the actions' images from the program's drawings, the
// secondary shortcuts added at the first show. The keys are the actions'
// shortcuts (the action dispatch asks this window's manager while one of
// its controls has the focus); the window answers no key itself. The
// run-time menus (`TyRuntimeMenus`) and the
// template menus and processor drop-downs (`TyTemplateMenus`) are made with
// the bars and destroyed before them. Main thread only, with the GUI
// application running.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "App/Commands/CommandEditors_y.h"
#include "App/Commands/EditorDefaults_y.h"
#include "App/MainWindow/MainActions_y.h"
#include "App/MainWindow/MainWindowSettings_y.h"
#include "IO/URL_y.h"
#include "Workbench/Window_y.h"

class TActionMainMenuBarW;
class TApplicationEvents;
class TActionManager;
class TActionManagerW;
class TActionToolBarW;
class TActionPopupMenuW;
class TxAutoUpdate;
class TxStatusBar;
class TyEditorToolWindow;
class TyElbow;
class TyNamedCommands;
class TyRuntimeMenus;
class TyTemplateMenus;
class TySVGImageList;

// The main window's class name in the window and class registries.
inline constexpr StringView MainToolWindowClassName = u"TyMainToolWindow";

// True exactly while the program's message loop runs (the start-up sets
// it around the loop): the main window refuses to close while it is false.
bool getMessageLoopRunning();
void setMessageLoopRunning(bool Running);

// The mouse filter's rule for a move: true (drop it) when its position
// equals the previous move's; the position is remembered in every case.
struct TyMouseMoveFilter {
  bool Drop(WPARAM WParam, LPARAM LParam);
  WPARAM LastWParam = 0;
  LPARAM LastLParam = 0;
};

// The update answer's rule: a silent answer shows only when it must and
// offers a version other than the one stored; one the user asked for always
// shows.
bool ShowUpdateAnswer(bool Silent, bool MustShow, StringView Version, StringView LatestVersion);

class TyMainToolWindow : public TyWindow, public TyMainActionsHost {
 public:
  explicit TyMainToolWindow(TWinControl* Owner = nullptr);
  ~TyMainToolWindow() noexcept override;

  String getClassName() override { return String(MainToolWindowClassName); }

  // The form's components.
  TActionMainMenuBarW* MainMenuBar = nullptr;
  TActionToolBarW* MainToolbar = nullptr;
  TxStatusBar* StatusBar = nullptr;
  TyElbow* Elbow = nullptr;
  std::unique_ptr<TActionManagerW> ActionManagerW;
  // The settings models (published to the object-model facades while the
  // window lives).
  TyMainWindowSettingsModels Models{this};
  // The icons as drawn (the source list is emptied into the two sizes the
  // bars use).
  std::unique_ptr<TySVGImageList> SVGImageList, SVGImageListSmall, SVGImageListLarge;
  // The action table's actions and the menus made at run time (nil once
  // the window has begun to close).
  std::unique_ptr<TyMainActions> MainActions;
  std::unique_ptr<TyRuntimeMenus> RuntimeMenus;
  std::unique_ptr<TyTemplateMenus> TemplateMenus;

  // The editor defaults every page's editor takes when it is made; also
  // stored as the application command object's options for later pages.
  void setDefaults(const TyEditorDefaults& Defaults);
  const TyEditorDefaults& getDefaults() const { return _Defaults; }
  // The active editor group's window (nil when none is open).
  TyEditorToolWindow* getEditorWindow();

  // Gives the active document the keys when they are with the window's
  // bars or frame (after the files of the command line opened).
  void RestoreEditorFocus();
  // The close question: true when the window may close (see the header).
  bool FormCloseQuery();
  bool getCloseConfirmed() const { return _CloseConfirmed; }
  // True once the window has closed (the program's loop ends).
  bool getClosed() const { return _Closed; }

  // Each time the application becomes active: the documents in front of
  // their groups check their files on disk, unless a modal dialog is up.
  void ApplicationEventsActivate();
  // Each time another program becomes active: the tool windows' visibility
  // is applied again and the command object told.
  void ApplicationEventsDeactivate();
  // A path or URL handed over by another program (empty, or neither a path
  // nor a URL: nothing); a failure to open is shown in a warning box.
  void DDEEvent(StringView PathOrURL);
  // The syntax manager's progress: shown in the status bar at once.
  void XMLSyntaxManagerBuildingEvent(StringView Text);
  // An editor's hyperlink: the target opened as a document (or its open
  // page activated) and the element there selected, else its line; in the
  // browser when asked.
  void EditorOpenHyperlinkEvent(const Ref<IxObject>& Target, bool ShowInBrowser);
  // A drag over or a drop on an editor (URLs: text drags stay with the
  // editor) goes to the tab control that holds its page, so that files
  // dropped on a document open in its group as if dropped on its tabs.
  void EditorDragDropEvent(TxEditor* Editor, IyDragDropEvent* DragDropEvent, bool& Accept);
  // The update timer: once per run.
  void TimerAutoUpdateTimer();
  void AutoUpdateReady(bool Silent);
  void AutoUpdateError(bool Silent, StringView Error);
  // The update check of this window (made on first use).
  TxAutoUpdate& AutoUpdate();

  // The updates of the menus, bars and options: the menu bar's font; the
  // bookmark entries (at show); the icon lists; the bars' and status bar's
  // visibility and the large icons from the workspace options; the
  // program's catalog file; the menu style.
  virtual void UpdateActionMainMenuBarFont();
  virtual void UpdateBookmarks();
  virtual void UpdateImageLists();
  virtual void UpdateToolbars();
  virtual void UpdateXMLCatalog();
  virtual void UpdateXPTheme();
  virtual void UpdateRealTextWrapOption();

  // What the actions ask of the window.
  TyModel* getServersModel() override { return &Models.ServersModel; }
  TyModel* getFrameworksModel() override { return &Models.FrameworksModel; }
  TyModel* getXMLCatalogsModel() override { return &Models.XMLCatalogsModel; }
  TyModel* getSnippetsModel() override { return &Models.SnippetsModel; }
  IyKOLVO* getEditorGroups() override;
  void ShowToolWindow(const Ref<IyWindowManagerWindowID>& WindowID, bool Focus) override;
  bool IsToolWindowVisible(const Ref<IyWindowManagerWindowID>& WindowID) override;
  void CloseMainForm() override;
  void CheckForUpdates() override;
  void NewFileExecute(TBasicAction* Sender) override;
  void NewFileUpdate(TCustomAction* Action) override;
  void NewFromTemplatesExecute(TBasicAction* Sender) override;
  void ValidateUpdate(TCustomAction* Action) override;
  void XSLTransformUpdate(TCustomAction* Action) override;

  // The first show: the options from the settings, the documents of the
  // previous run reopened and the command line's opened (see
  // MainWindowSettings_y). The close: the documents to reopen, the options
  // and the window layout written back.
  void OpenWindowReadSettingsEvent() override;
  void CloseWindowWriteSettingsEvent() override;
  // Full screen: the window frameless and maximised on its monitor;
  // leaving it gives back the frame and the state it had (normal at the
  // bounds it had, or maximised). The view synchronisation is stopped
  // while the frame changes.
  void setFullScreen(bool Value);
  bool getFullScreen() const { return _FullScreen; }
  // Brings the window back onto a monitor when the screens changed and it
  // no longer overlaps any work area (a screen unplugged, resized).
  void KeepOnScreen();
  void CloseWindowCloseEvent() override;
  void ShowWindowEvent() override;
  void WndProc(TMessage& Message) override;

 private:
  // The frame and state change of setFullScreen.
  void ApplyFullScreen(bool Value);
  // Serves a page's new editor: the defaults, the input hooks, the context
  // menu, the read-only refusal and the hyperlinks.
  void EditorMade(TxEditor& Editor);
  // What the settings sequences work on: this window's models, the
  // command object, the editor groups, the command line.
  TyMainWindowSettingsContext SettingsContext();
  void WindowSize(TMessage& Message);
  void DisplayChange();
  void BuildMenus();
  // The update handlers of the placeholders whose submenus are decided at
  // run time (folding, bookmarks, zoom, recent projects).
  void WirePlaceholders();
  // The run-time and template menus go before the bars they fill.
  void ReleaseMenus();
  void FormClose();
  TyEditorDefaults _Defaults;
  // The editors' context menu, shared: it serves the editor it pops up on.
  std::unique_ptr<TActionPopupMenuW> _EditorMenu;
  // The editor windows' tabs' context menu, over this window's actions.
  std::unique_ptr<TActionPopupMenuW> _TabsMenu;
  // The idle update of the editor windows (title, tabs, status).
  std::unique_ptr<TActionManager> _Idle;
  TyMouseMoveFilter _MoveFilter;
  Integer _MouseFilter = 0;
  std::unique_ptr<TxAutoUpdate> _AutoUpdate;
  // The application's activation and deactivation.
  std::unique_ptr<TApplicationEvents> _ApplicationEvents;
  UINT _UpdateTimer = 0;
  bool _Shown = false;
  bool _FullScreen = false, _OwnFrameBeforeFullScreen = false;
  TWindowState _StateBeforeFullScreen = wsNormal;
  bool _SizeMove = false;
  bool _Asking = false;
  bool _Refusing = false;
  bool _CloseConfirmed = false;
  bool _Closed = false;
};

// The open documents' editors as the preference and template commands see
// them (the application command object's pages).
TyCommandEditors ProgramEditors();

// Lists the main window's actions with their keys in Commands (the
// shortcuts list); run from the list, each runs its action.
void AddMainWindowKeys(TyNamedCommands& Commands);

// The main window of the registry, nil when none is made.
TyMainToolWindow* MainToolWindow();
// Registers the main window's class with the window and class registries.
void RegisterMainToolWindowClass();
