// The Files tool window: a place box (a local folder, a typed path or URL,
// or a configured server of "Servers.xml") above a folder tree of that
// place, with commands to create, delete, rename, refresh, validate and copy
// entries, switch their hidden and read-only attributes, add a server and
// manage the servers; a double click opens the selected files.
//
// Choosing a place (ServersComboBoxBrowse) turns the entry's folder URL into
// a file-system identity and opens the tree there. Any failure closes the
// tree (it never shows another place than the chosen one) and raises
// "%s\r\n\r\nCannot open the folder." with the entry's display form, in
// which a password reads "***". An emptied box closes the tree and says
// nothing.
//
// The place is kept in "Workspace.xml" as the text of folders/folder: the
// entry's name (a server name, a path or a URL), always without a password.
// It is read when the window opens (a failure leaves the window with no
// place) and written when it closes (a failure is ignored).
//
// The actions work on the tree's first selected item; each command from
// NewFileAction on is visible exactly when it is enabled, so the context
// menu shows only what applies. Refresh also needs the tree to hold the
// focus.
//
// A double click opens every selected file in selection order through the
// application commands (`FilesInstance()->OpenURL`), folders skipped; a
// file that cannot be opened shows its error in a warning box and the rest
// are still opened; then the active document takes the focus.
//
// The window publishes itself as the process-wide Files tool window when it
// is created (FilesToolWindowInstance) and withdraws when destroyed.
// Main thread only.
//
// The application commands' OpenFolder (a folder URL given to OpenURL, e.g. on
// the command line) shows the window and calls the place box's OpenByPathOrURL;
// a failure is shown and answers false, so the other URLs of a batch still
// open. A double click (or Enter) on a file opens every selected file in tree
// order, folders skipped, each failure in a warning box; then the active editor
// takes the focus. Add Server on OK with a new name calls AddServerToList
// (Dialogs/ServersDialog_y); after Manage Servers the current server is opened
// again if its folder changed. Escape in the window gives the keys back to the
// documents (App/Commands/FilesEditKeys_y). The context menu uses the window's
// own action manager.
#pragma once

#include <memory>

#include "Controls/Menus/ActionManagerW_y.h"
#include "Controls/Menus/MenuBars_y.h"
#include "Controls/Widgets/GroupBoxW_y.h"
#include "Dialogs/FileSystemTreeView_y.h"
#include "Dialogs/ServersComboBox_y.h"
#include "Drawing/SVGImageList_y.h"
#include "Editor/ModelView_y.h"
#include "Workbench/ToolWindow_y.h"

// The window manager's identifier of the Files tool window.
inline constexpr StringView FilesToolWindowID = u"{EB4A5871-BB82-4FDA-85D9-96FDB1A4FEBC}";

// The message of a place that cannot be opened.
inline constexpr StringView CannotOpenFolderMessage = u"%s\r\n\r\nCannot open the folder.";

class TyFilesToolWindow : public TyToolWindow {
 public:
  explicit TyFilesToolWindow(TWinControl* Owner = nullptr);
  ~TyFilesToolWindow() noexcept override;
  String getClassName() override { return u"TyFilesToolWindow"; }

  // The window events.
  void CreateWindowEvent() override;
  void DestroyWindowEvent() override;
  void OpenWindowAttachModelsEvent() override;
  void OpenWindowCreatePopupsEvent() override;
  void OpenWindowReadSettingsEvent() override;
  void CloseWindowCloseEvent() override;
  void CloseWindowWriteSettingsEvent() override;
  // The place box spans the strip's width, 4 pixels (scaled) in from
  // each side; the strip is as high as the box.
  void UpdateLayout() override;

  // The place box's entry changed: open the tree there.
  virtual void ServersComboBoxBrowse();
  virtual void FilesTreeViewLeftButtonDoubleClick();
  // The URL of the tree's first selected item; nil without a selection or
  // when it cannot be read.
  Ref<IyURL> SelectedURL();

  // The source models the window's views hang below: the servers node
  // (VX:servers of "Servers.xml") and the root of "Workspace.xml". The
  // window opens over the models SetFilesWindowSourceModels shared (the
  // main window's); without them, or nil here, it views the settings
  // blocks through models of its own.
  void AttachSourceModels(TyModel* Servers, TyModel* Workspace);

  TPanelW* PanelW = nullptr;
  TyServersComboBox* ServersComboBox = nullptr;
  TActionToolBarW* ActionToolBar = nullptr;
  TyFileSystemTreeView* FilesTreeView = nullptr;
  std::unique_ptr<TActionPopupMenuW> PopupMenu;
  std::unique_ptr<TActionManagerW> ToolWindowActionManagerW;
  TActionW *AddServerAction = nullptr, *ManageServersAction = nullptr, *NewFileAction = nullptr,
           *NewFolderAction = nullptr, *DeleteFileAction = nullptr, *DeleteFolderAction = nullptr,
           *RenameFileAction = nullptr, *RenameFolderAction = nullptr, *RefreshFolderAction = nullptr,
           *ValidateFileAction = nullptr, *ValidateFolderAction = nullptr, *CopyPathAction = nullptr,
           *CopyURLAction = nullptr, *ToggleHiddenAction = nullptr, *ToggleReadOnlyAction = nullptr;
  std::unique_ptr<TyModelT> ServersModel, WorkspaceModel;
  std::unique_ptr<TySVGImageList> ToolBarSVGImageList, ToolBarSVGImageListSmall;

 private:
  // The one selected item's URL (nil unless exactly one is selected).
  Ref<IyURL> SoleSelectedURL();
  TActionW* NewAction(StringView Name, StringView Caption, std::function<void()> Execute, std::function<bool()> Enabled,
                      bool VisibleWhenEnabled);
  std::unique_ptr<TyModelD> _ServersSource, _WorkspaceSource;
  bool _InLayout = false;
};

// The process-wide Files tool window (set by its create event), or nil.
TyFilesToolWindow* FilesToolWindowInstance();
// The servers and workspace models every Files window views (the main
// window's, so that one model serves the whole program); the open window
// moves over at once. Nil, nil: each window's own again.
void SetFilesWindowSourceModels(TyModel* Servers, TyModel* Workspace);

// The place as "Workspace.xml" keeps it: Place without the password a URL
// may carry (a text that is no URL unchanged).
String PlaceWithoutPassword(StringView Place);

// Gives the window registry and the class registry the window's class.
void RegisterFilesToolWindowClass();
// Shows the Files tool window (made when needed) and answers it. Through
// the window manager when it can show the window's identifier (registered
// with a class it can make); otherwise as a floating window of its own,
// kept until ReleaseFilesToolWindow.
TyFilesToolWindow* ShowFilesToolWindow(bool Focus);
// Closes and frees the window ShowFilesToolWindow made on its own (its
// place is written); the windows of the window manager are left alone.
void ReleaseFilesToolWindow();
