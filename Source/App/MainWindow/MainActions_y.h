// The main window's actions as one table: for every action its name
// (menu and command joined by "_", `File_Open`), its place in the main
// menu, its captions (the action's and, where it differs, the menu
// item's), hint, shortcut and secondary shortcuts, image and its execute
// and update handlers.
//
// `TyMainActions` makes the actions (`TActionW`) in a given action manager
// in table order, which is the order a shared key asks them in (F8,
// Shift+F8, Ctrl+M, Ctrl+Shift+M: the XML action before the JSON one;
// Shift+Alt+U: Uncomment Selection before Uppercase), and places them on
// the menu bar's and the toolbar's client item trees. The category of an
// action is its menu ("File" … "Help"; the `Options_` actions belong to
// "Preferences"). The secondary shortcuts are added when the window shows
// (`AddSecondaryShortCuts`).
//
// Handlers: an execute handler runs one command of the application
// command object (`FilesInstance()`) or of its active document
// (`getActive()`, the null document when none is open); an update handler
// sets the enabled state from the matching query (CanX for command X) and
// nothing else, except the state actions (check-mark image 14 while their
// state holds: always on top, full screen, the number of editor groups) and
// the two toolbar toggles (checked while white space is shown, while lines
// wrap; their enabled state is left alone). With no document open every
// document action is disabled, as the null document answers false; a
// document command run anyway (its page closed between update and execute)
// raises the catchable `CyNoDocumentException` ("No document is open."),
// which the dispatcher's guard shows: the program goes on. Results of the
// commands are dropped; each command shows its own failures, except New
// (Ctrl+N), whose template load hands its error back as text: the action
// shows it in a warning box. Placeholders
// of submenus built at run time have no handlers.
//
// What only the main window has (its settings models, editor groups, tool
// windows, the form, the update check, the template menus and the
// processor drop-downs) is reached through `TyMainActionsHost`, which the
// window implements. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "Controls/Menus/ActionManagerW_y.h"
#include "Platform/Actions/ActionBars_y.h"
#include "Workbench/WindowIDs_y.h"

class TyModel;
struct IyKOLVO;
class TyMainActions;

// What the actions need of the main window.
class TyMainActionsHost {
 public:
  virtual ~TyMainActionsHost() = default;
  // The settings models the commands receive (nil while not read).
  virtual TyModel* getServersModel() = 0;
  virtual TyModel* getFrameworksModel() = 0;
  virtual TyModel* getXMLCatalogsModel() = 0;
  virtual TyModel* getSnippetsModel() = 0;
  // The editor groups (nil: the editor actions stay disabled).
  virtual IyKOLVO* getEditorGroups() = 0;
  // The window manager's Show of a tool window, and whether it is visible.
  virtual void ShowToolWindow(const Ref<IyWindowManagerWindowID>& WindowID, bool Focus) = 0;
  virtual bool IsToolWindowVisible(const Ref<IyWindowManagerWindowID>& WindowID) = 0;
  // Closes the main form (asking to save, then shutting down).
  virtual void CloseMainForm() = 0;
  // Runs the update check and waits for it.
  virtual void CheckForUpdates() = 0;
  // The template menus and processor drop-downs: the New File button's
  // drop-down and its update (which builds the template submenus), a
  // template chosen from New from Templates, and the updates of Validate
  // and Run XSLT Transformation after their queries set the enabled state
  // (the toolbar buttons' captions and drop-downs).
  virtual void NewFileExecute(TBasicAction* Sender) = 0;
  virtual void NewFileUpdate(TCustomAction* Action) = 0;
  virtual void NewFromTemplatesExecute(TBasicAction* Sender) = 0;
  virtual void ValidateUpdate(TCustomAction* Action) = 0;
  virtual void XSLTransformUpdate(TCustomAction* Action) = 0;
};

// The image list of the main window's actions: these indices, the names
// of `MainActionImageNames` (the program's drawings, Data/Glyphs; an empty
// name is an unused slot); 14 is the check mark of the state actions, 29
// and on the file types' icons the menus show.
enum TyMainActionImage : Integer {
  imgNone = -1,
  imgNewFile = 0,
  imgOpen,
  imgSave,
  imgSaveAll,
  imgPrint,
  imgUndo,
  imgRedo,
  imgCut,
  imgCopy,
  imgPaste,
  imgFindText,
  imgReplaceText,
  imgValidate,
  imgTransform,
  imgCheckMark,
  imgSetupTransformation,
  imgFormat,
  imgLearnStructure,
  imgWhitespace,
  imgTextWrap,
};
const std::vector<StringView>& MainActionImageNames();

using TyMainActionExecute = void (*)(TyMainActions& Actions, TBasicAction* Sender);
using TyMainActionUpdate = void (*)(TyMainActions& Actions, TCustomAction* Action);

// One row: an action, or a separator of a menu (Name "-").
// The table names each field it gives (designated initialisers).
struct TyMainActionRow {
  StringView Name;
  // The menu's caption ("&File"); empty: in no menu.
  StringView Menu = {};
  // The placeholder action whose submenu holds the item; empty: the menu.
  StringView Parent = {};
  StringView Caption = {};
  // The menu item's own caption; empty: the action's.
  StringView MenuCaption = {};
  StringView Hint = {};
  TShortCut ShortCut = 0;
  // The secondary shortcuts the window adds when it is shown.
  std::array<TShortCut, 2> Secondary = {};
  Integer ImageIndex = -1;
  TyMainActionExecute Execute = nullptr;
  TyMainActionUpdate Update = nullptr;
  bool Checked = false;
};

// The table in action-list order, separators at their places.
const std::vector<TyMainActionRow>& MainActionTable();
// The fourteen menus' captions in menu-bar order.
const std::vector<StringView>& MainMenuCaptions();
// The toolbar's buttons in order (0 … 18); 0, 12 and 13 are drop-downs.
const std::vector<StringView>& MainToolbarActions();
// The editor tabs' context menu: its actions in order, "-" a separator.
const std::vector<StringView>& TabsPopupMenuActionNames();
// The editors' context menu: its actions in order, "-" a separator.
const std::vector<StringView>& EditorPopupMenuActionNames();
// The category of an action: its menu without "&" ("Preferences" for
// `Options_`).
String MainActionCategory(StringView Name);

// The window identifiers of the tool windows the View menu shows.
inline constexpr StringView FilesWindowGUID = u"{EB4A5871-BB82-4FDA-85D9-96FDB1A4FEBC}";
inline constexpr StringView ArchiveWindowGUID = u"{9E0889A6-F814-48DA-976D-B041150AA397}";
inline constexpr StringView AttributesWindowGUID = u"{257942DC-3588-4FC4-A68D-6046F80F5033}";
inline constexpr StringView EntitiesWindowGUID = u"{CC9DC5C4-B538-4FCB-923F-1A2A92FD5C68}";
inline constexpr StringView ModelWindowGUID = u"{1E029140-1BB9-4FA9-8042-95390CA8F28D}";
inline constexpr StringView OutlineWindowGUID = u"{02F37FB2-2EE0-4C25-8123-8682FF91DF81}";
inline constexpr StringView XPathWindowGUID = u"{84C1C074-A847-462F-9A89-084AC639A2E2}";
inline constexpr StringView ErrorsWindowGUID = u"{485CA4BB-288D-4D0D-897F-0C82A349B778}";
inline constexpr StringView OutputWindowGUID = u"{5E945032-3C0A-47CB-9D97-DF56E86B5FB2}";
inline constexpr StringView SnippetsWindowGUID = u"{E5B4967A-874B-4E16-A1AF-5877B4577520}";

// The actions' handlers refer to this object: it lives as long as the
// manager it built them in (the window owns both).
class TyMainActions {
 public:
  explicit TyMainActions(TyMainActionsHost& Host) : _Host(Host) {}
  TyMainActions(const TyMainActions&) = delete;
  TyMainActions& operator=(const TyMainActions&) = delete;

  TyMainActionsHost& Host() { return _Host; }
  TActionManagerW* Manager() const { return _Manager; }

  // Makes the table's actions in Manager (which owns them from then on)
  // and gives it the menu style; once per manager.
  void Build(TActionManagerW& Manager);
  // Fills a menu bar's client items: the fourteen menus with their items,
  // separators and the static submenus (Folding, Zoom). The Bookmarks
  // submenu stays empty for the window's bookmark entries, which end with
  // `Find_ClearAllBookmarks`.
  void PlaceMainMenu(TActionClientItem& Items);
  // Fills a toolbar's client items with the nineteen buttons; the three
  // drop-down buttons get one placeholder sub-item each.
  void PlaceToolbar(TActionClientItem& Items);
  // Adds the table's secondary shortcuts to the actions (once: a key an
  // action has already is not added again).
  void AddSecondaryShortCuts();
  // The action of the table's name (nil when not built).
  TActionW* Action(StringView Name) const;

  // The handlers of the entries of the recent-project submenu (made at run
  // time): open the project named by the entry's caption; clear the
  // recent-project list (the active project stays); both always enabled.
  void OpenRecentProjectExecute(TBasicAction* Sender);
  void OpenRecentProjectUpdate(TCustomAction* Action);
  void OpenRecentProjectClearItemsExecute(TBasicAction* Sender);
  void OpenRecentProjectClearItemsUpdate(TCustomAction* Action);

 private:
  TyMainActionsHost& _Host;
  TActionManagerW* _Manager = nullptr;
};
