// The main menu's entries that are filled while the program runs, and the
// main window's routines that set up its bars, icons and menu style.
//
// Run-time menus are menu binders (TyActionMenuHelper) over list models:
// each finds the menu bar's item of its anchor action and keeps one
// generated item per row of its model.
// - Recent documents (anchor "File_OpenRecentPlaceholder") and snippets
//   ("Edit_SnippetsPlaceholder") follow lists the window owns (the file
//   history and the snippets, given as models).
// - The go-to menus ("Schema_GoTo…Placeholder"), the colour themes
//   ("Options_ColorSchemesPlaceHolder") and the Window menu's documents
//   ("Window_WindowsAnchor", generated as the anchor's siblings) are rebuilt
//   from scratch each time their anchor action is updated, so they show the
//   current state: their A model is synchronised first (a new "root" that a
//   handler fills with "item" rows), then the binder follows.
// Captions that show file names or URLs have every "&" doubled, so the
// character shows and never becomes an accelerator. Opening a URL from a
// menu goes through IxFiles::OpenURL; a failure shows its text as a warning
// and changes nothing.
//
// The recent projects submenu, the bookmark commands and the placeholders
// that only decide whether their submenu is enabled are routines over the
// menu bar, the action manager and the application command object; the
// window calls them from its update handlers and its show. Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "App/Commands/FiletypeExternalURLs_y.h"
#include "Coloring/ColoringManager_y.h"
#include "Commands/Command_xI.h"
#include "IO/Projects_y.h"
#include "XMLViews/Dialogs/ModelHelpers_y.h"

// ---------------------------------------------------------------- rows

// An "item" row with one child "URL" holding Text; nothing for an empty Text.
void AppendURLItem(const Ref<IXMLDOMNode>& Node, StringView Text);
// One AppendURLItem per value, in the list's order.
void AppendURLItems(const Ref<IXMLDOMNode>& Node, const Ref<IyFastStringDictionary>& List);
// An "item" row with the children "URL", "caption" (Caption, then " •"
// when Modified) and "imageIndex" (decimal), inserted before the first row
// whose caption is greater (case-sensitive), so that the rows stay ordered
// by caption; nothing for an empty URL. Texts are written with the settings
// escape.
void InsertWindowItem(const Ref<IXMLDOMNode>& Node, StringView Caption, StringView URL, Integer ImageIndex,
                      bool Modified);

// ---------------------------------------------------------------- texts

// Every "&" doubled.
String DoubleAmpersands(StringView Text);
// A recent document's caption: the file name, extension and fragment (else
// protocol, host, port and folders), " - ", the full display form; "???"
// for a URL that cannot be parsed or displayed. "&" doubled.
String RecentDocumentCaption(StringView URL);
// A go-to entry: the row number from 0, two blanks, the URL's display
// form ("&" doubled).
String GoToCaption(Integer Index, StringView URL);
// An image column: its number plus Offset, -1 when it is no number.
Integer ImageColumnIndex(StringView Text, Integer Offset);

// The main window's image indexes used by the menus.
inline constexpr Integer CheckMarkImageIndex = 14;
inline constexpr Integer FiletypeImageOffset = 29;
inline constexpr Integer DTDImageIndex = 29;
inline constexpr Integer XMLSchemaImageIndex = 33;
inline constexpr Integer RelaxNGSchemaImageIndex = 35;
inline constexpr Integer SchematronSchemaImageIndex = 36;
// The Window menu lists at most this many documents.
inline constexpr Integer WindowsMenuMaxCount = 100;

// ---------------------------------------------------------------- binders

struct TyRuntimeMenusSources {
  TActionMainMenuBarW* MenuBar = nullptr;
  // The anchors are the actions of this manager, found by name.
  TActionManager* ActionManager = nullptr;
  // Nil: the command object installed at each use.
  Ref<IxFiles> Files;
  // Rows "scrollbar", "selection", URL, image index (nil: no binder).
  TyModel* FileHistoryModel = nullptr;
  // Rows name, shortcut text, snippet text (nil: no binder).
  TyModel* SnippetsModel = nullptr;
  // The go-to menus' sets (FiletypeExternalURLs() when nil).
  Ref<IyFiletypeExternalURLs> ExternalURLs;
  // The colour schemes and the manager that activates them (the
  // process-wide ones when nil).
  Ref<IySchemes> Schemes;
  Ref<IyColoringManager> ColoringManager;
  // Shows an open failure (a warning box when not set).
  std::function<void(StringView Text)> ShowWarning;
};

// Destroy it before the menu bar and the action manager it was given.
class TyRuntimeMenus {
 public:
  // Makes the models and binders and synchronises them once.
  explicit TyRuntimeMenus(TyRuntimeMenusSources Sources);
  ~TyRuntimeMenus();
  TyRuntimeMenus(const TyRuntimeMenus&) = delete;
  TyRuntimeMenus& operator=(const TyRuntimeMenus&) = delete;

  // The menus' models (declared before the binders, which go first).
  TyModelA GoToDTDModel, GoToRelaxNGSchemaModel, GoToSchematronSchemaModel, GoToXMLSchemaModel;
  TyModelA Options_ColorSchemesModel, WindowsModel;

  TyActionMenuHelper File_OpenRecentDocumentMenuBarHelper, Options_SnippetsMenuBarHelper;
  TyActionMenuHelper GoToDTDMenuBarHelper, GoToRelaxNGSchemaMenuBarHelper, GoToSchematronSchemaMenuBarHelper,
      GoToXMLSchemaMenuBarHelper;
  TyActionMenuHelper Options_ColorSchemesMenuBarHelper, WindowsMenuBarHelper;

  // Synchronises every binder again (after the menu bar was rebuilt).
  void SynchronizeAll();

 private:
  void OpenURLFromMenu(StringView URL);
  Ref<IxFiles> Files() const;
  // The active document's editor when it has one that is not binary.
  TxEditor* ActiveTextEditor();
  void BindGoTo(TyModelA& Model, TyActionMenuHelper& Helper, StringView Anchor, Integer ImageIndex,
                std::function<Ref<IyFastStringDictionary>(const Ref<IyFiletype>&)> Urls);
  TCustomAction* Anchor(StringView Name);
  TyRuntimeMenusSources _S;
};

// ---------------------------------------------------------------- recent projects

// The recent projects submenu of its placeholder: between Projects' Enter
// and Leave, enables the placeholder exactly when there is a project, checks
// that it is the fourth item of the ninth menu of the bar (an assertion failure
// otherwise), and makes the submenu hold one item per project (caption its
// path or URL, "&" doubled; executing it calls OpenProject with the URL), a
// separator and "Clear History" (ClearHistory). Items and their actions are
// reused from the previous update; surplus ones are freed with their
// actions.
void UpdateRecentProjectsMenu(TActionMainMenuBarW* MenuBar, TCustomAction* Placeholder, const Ref<IyProjects>& Projects,
                              const std::function<void(const Ref<IyURL>& URL)>& OpenProject,
                              const std::function<void()>& ClearHistory);

// ---------------------------------------------------------------- bookmarks

// Fills the submenu of "Find_BookmarksPlaceholder": "Create Bookmark 1" …
// "9" (Ctrl+Shift+1 … 9), a separator, "Go To Bookmark 1" … "9" (Ctrl+1 …
// 9), a separator and the item of "Find_ClearAllBookmarks". The new actions
// carry the handlers of "Find_CreateBookmark" and "Find_GoToBookmark" and
// their number as Tag. A set appended before is taken out first (its
// actions freed), so calling it at every show leaves one set. False when the
// placeholder's item or one of the three actions is missing.
bool UpdateBookmarks(TActionMainMenuBarW* MenuBar, TActionManager* ActionManager);

// ---------------------------------------------------------------- placeholders

// "Edit_FoldingPlaceholder": the active document's editor holds XML.
bool FoldingPlaceholderEnabled(IxFiles& Files);
// "Find_BookmarksPlaceholder" and "View_ZoomPlaceholder": the active
// document has an editor that is not binary.
bool BookmarksPlaceholderEnabled(IxFiles& Files);
bool ZoomPlaceholderEnabled(IxFiles& Files);

// ---------------------------------------------------------------- the window's set-up

// The menu bar takes the screen's menu font.
void UpdateActionMainMenuBarFont(TActionMainMenuBarW* MenuBar);
// The large and small lists take over the icons of Images, which is emptied;
// the manager's images become the small list.
void UpdateImageLists(TySVGImageList& Images, TySVGImageList& Large, TySVGImageList& Small,
                      TActionManagerW* ActionManager);
// The action bars take the program's menu style.
void UpdateXPTheme();
// From the workspace and text options of Files: the large toolbar icons
// (Large or none), the toolbar's and status bar's visibility (the toolbar
// put below the menu bar), the element navigator and the error bar.
void UpdateToolbars(IxFiles& Files, TActionManagerW* ActionManager, TySVGImageList* Large, TActionToolBarW* Toolbar,
                    TActionMainMenuBarW* MenuBar, TWinControl* StatusBar);
// Rewrites the program's own catalog file from the catalogs model.
void UpdateXMLCatalog(IxFiles& Files, TyModel* XMLCatalogsModel);
