// The Archive tool window: a folder tree over the inside of one zip
// archive, with commands to create, delete and rename files and folders in
// it, validate a file or folder, copy a path or URL, and open files by a
// double-click.
//
// An archive is opened by dropping exactly one zip archive's URL on the
// tree (a copy drag; the archive shown is replaced) or through OpenArchive,
// which the application commands call after showing the window. The tree
// opens "zip:" + the archive's URL + "/", served by the zip file system; a
// URL the registry cannot turn into an identity raises to the caller and
// leaves the tree as it was. The window keeps no settings: the archive is
// not reopened at the next start.
//
// Every command but Refresh is enabled by the tree's selection (Refresh
// also needs the tree focused) and shown exactly when enabled, so the
// context menu lists only what applies. A double-click opens every
// selected file (folders skipped) through the application commands'
// OpenURLs, which warns once per file that fails and opens the rest; the
// active document then takes the focus.
//
// One window is the process-wide instance (ArchiveToolWindowInstance) from
// its creation until it goes. Main thread only.
//
// The eleven commands are enabled and shown by the selection.
#pragma once

#include <memory>

#include "Controls/Menus/ActionManagerW_y.h"
#include "Controls/Menus/MenuBars_y.h"
#include "Dialogs/FileSystemTreeView_y.h"
#include "Drawing/SVGImageList_y.h"
#include "Workbench/ToolWindow_y.h"

class TActionToolBarW;

// The window manager's identifier of the Archive tool window.
inline constexpr StringView ArchiveToolWindowID = u"{9E0889A6-F814-48DA-976D-B041150AA397}";

class TyArchiveToolWindow : public TyToolWindow {
 public:
  explicit TyArchiveToolWindow(TWinControl* Owner = nullptr);
  ~TyArchiveToolWindow() noexcept override;
  String getClassName() override { return u"TyArchiveToolWindow"; }

  void CreateWindowEvent() override;
  void DestroyWindowEvent() override;
  void OpenWindowCreatePopupsEvent() override;
  void CloseWindowCloseEvent() override;

  // Opens the root folder of the archive at URL in the tree; the registry's
  // or the tree's failure passes on, the tree then left as it was.
  virtual void OpenArchive(StringView URL);
  // The drop table: over the tree only a copy of exactly one zip archive
  // is accepted; a drop opens the first URL.
  virtual void FilesTreeViewDragDropEvent(TWinControlW* Sender, IyDragDropEvent* DragDropEvent, bool& Accept);
  virtual void FilesTreeViewLeftButtonDoubleClick();

  TActionToolBarW* ActionToolBar = nullptr;
  TyFileSystemTreeView* FilesTreeView = nullptr;
  std::unique_ptr<TActionPopupMenuW> PopupMenu;
  std::unique_ptr<TActionManagerW> ToolWindowActionManagerW;
  TActionW *CreateFileAction, *CreateFolderAction, *DeleteFileAction, *DeleteFolderAction, *RenameFileAction,
      *RenameFolderAction, *RefreshFolderAction, *ValidateFileAction, *ValidateFolderAction, *CopyPathAction,
      *CopyURLAction;
  std::unique_ptr<TySVGImageList> ToolBarSVGImageList, ToolBarSVGImageListSmall;

 private:
  // The one selected item's URL, nil unless exactly one is selected.
  Ref<IyURL> SingleSelectedURL(bool& IsFile, bool& IsFolder);
  void Unpublish();
  // The last URL asked about while dragging, and the answer (a drag asks
  // on every move; a remote archive is read once).
  String _DragURL;
  bool _DragURLIsZip = false;
};

// The window published at creation; nil while none exists.
TyArchiveToolWindow* ArchiveToolWindowInstance();
