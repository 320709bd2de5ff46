// The file list: the content of one folder of any registered file system
// (local, shell places, FTPS, SFTP, WebDAV, zip) in an explorer list
// (Controls/Widgets/ListExplorer_y) with the columns Name, Date modified,
// Type and Size, each item holding the entry's IyFileSystemNode as its data.
//
// Filling (Open, RefreshFolder, and the change notices of the file views'
// listeners, Controls/FileSystemListeners_y): the folder is listed first, so
// a folder that cannot be listed raises before anything changes; a new
// folder empties the list; the same folder keeps the items whose unique
// display names are still listed (with their selection), appends new ones
// and removes the gone ones; then the list is sorted ascending by the last
// sorted column (by name in a new list). Folders sort before files when
// ascending, after them when descending.
//
// Creating, deleting and renaming go through the registry (IO/FileSystem_y)
// with this window as the cause, so the registry's notice refreshes the
// list at once; other lists on the same folder follow after the listeners'
// quiet time, lists on other folders refresh their items' overlays. The
// shown local folder is watched (IO/FolderWatcher_y), so changes other
// programs make there arrive the same way.
//
// Main thread only.
//
// A fill sets the names; the date, type and size texts are made from the entry
// when a row is first shown or read (TListViewExtra::OnMakeCaptions), and again
// after a refresh. The list sorts by the root identity's Compare: each item's
// node is looked up once and the nodes ordered once, then the list sorts by
// those ranks. By name the nodes order by collation keys that walked nodes
// keep; a refresh hands each unchanged entry's key to its new node, so only
// new names are collated again.
//
// A local folder's list hands the entries it removes or closes to the
// release thread (TListViewExtra::ReleaseDataAside): a large folder's
// entries are freed there, not while the user waits.
#pragma once

#include <functional>
#include <memory>

#include "Controls/Menus/ActionManagerW_y.h"
#include "Controls/Widgets/ListExplorer_y.h"
#include "IO/FileSystem_y.h"

class TyFileSystemListExplorer;

// One list item seen as a file-system entry; made anew for every request.
struct IyFileSystemListItem : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{79780206-BA40-4E89-B8EC-7CADA93E0B97}");
  // For a local entry: the overlay from the identity's images (a link
  // without one gets 2). The image index stays.
  virtual void UpdateImages() = 0;
  virtual Ref<IyFileSystemID> getFileSystemID() = 0;
  virtual Ref<IyFileSystemIDNode> getFileSystemIDNode() = 0;
  virtual Ref<IyFileSystemNode> getFileSystemNode() = 0;
};
Y_REGISTER_INTERFACE(IyFileSystemListItem);

using TyFileSystemListExplorerEvent = std::function<void(TyFileSystemListExplorer* Sender)>;

class TyFileSystemListExplorer : public TWinControlW {
 public:
  explicit TyFileSystemListExplorer(TWinControl* Owner);
  ~TyFileSystemListExplorer() noexcept override;

  virtual void Open(const Ref<IyFileSystemID>& NewRootFileSystemID);
  virtual void Open(const Ref<IyURL>& NewRootURL);
  virtual void Open(StringView NewRootURL);
  // Empties the list (releasing the items' data); the root stays.
  virtual void Close();
  virtual void RefreshFolder();
  virtual bool CanRefreshFolder() { return _RootFileSystemID != nullptr; }
  // Ask for a name in a small dialog and create the entry in the root.
  virtual void CreateFile();
  virtual void CreateFolder();
  // The first selected entry, after a Yes to the question (an empty
  // folder only; a folder with content is refused by the registry).
  virtual void DeleteSelectedFile();
  virtual void DeleteSelectedFolder();
  // Open the label editor on the first selected item; the rename happens
  // when the edit ends with a text.
  virtual void RenameSelectedFile();
  virtual void RenameSelectedFolder();
  virtual bool CanCreateFile();
  virtual bool CanCreateFolder() { return CanCreateFile(); }
  virtual bool CanDeleteSelectedFile();
  virtual bool CanDeleteSelectedFolder();
  virtual bool CanRenameSelectedFile() { return CanDeleteSelectedFile(); }
  virtual bool CanRenameSelectedFolder() { return CanDeleteSelectedFolder(); }
  virtual void SelectAll() { _ListExplorer->SelectAll(); }
  virtual bool CanSelectAll() { return _RootFileSystemID != nullptr; }
  virtual void FillListItems(const Ref<IyFileSystemID>& NewRootFileSystemID);
  virtual void Sort(Integer ColumnIndex, TListExplorerSortDirection SortDirection);

  bool getIsOpen() const { return _RootFileSystemID != nullptr; }
  Integer getCount() { return _ListExplorer->getCount(); }
  Ref<IyListExplorerItem> getItems(Integer Index) { return _ListExplorer->getItem(Index); }
  Ref<IyFileSystemID> getRootFileSystemID() const { return _RootFileSystemID; }
  Ref<IyFileSystemListItem> getFirstSelected();
  // The Index-th selected item in index order; nil past the end.
  Ref<IyFileSystemListItem> getSelected(Integer Index);
  Integer getFirstSelectedIndex();
  Integer getSelectedIndex(Integer Index);
  Integer getSelectedCount() { return _ListExplorer->getSelectedItemCount(); }
  Ref<IyFileSystemListItem> getFSListItem(IyListExplorerItem* ListExplorerItem);
  TListExplorer* getListExplorer() const { return _ListExplorer; }

  bool getMultiSelect() { return _ListExplorer->getMultiSelect(); }
  void setMultiSelect(bool Value) { _ListExplorer->setMultiSelect(Value); }
  bool getReadOnly() const { return _ListExplorer->getReadOnly(); }
  void setReadOnly(bool Value) { _ListExplorer->setReadOnly(Value); }
  // Take effect at the next fill.
  bool getShowFiles() const { return _ShowFiles; }
  void setShowFiles(bool Value) { _ShowFiles = Value; }
  bool getShowFolders() const { return _ShowFolders; }
  void setShowFolders(bool Value) { _ShowFolders = Value; }
  TViewStyle getViewStyle() { return _ListExplorer->getViewStyle(); }
  void setViewStyle(TViewStyle Value) { _ListExplorer->setViewStyle(Value); }
  void setColorGroup(TyColorGroup Value) override;
  String getNCThemeDataName() override { return _ListExplorer->getNCThemeDataName(); }
  Ref<IyThemeRendererThemeDetails> getNCThemeDetails() override { return _ListExplorer->getNCThemeDetails(); }

  // The placeholder lists that give the icon sizes (the image-list manager
  // sets their sizes when the form is scaled).
  TyFakeImageList* getLargeImages() const { return _LargeImages.get(); }
  TyFakeImageList* getSmallImages() const { return _SmallImages.get(); }

  // The drag data: the URL of every selected file that is not virtual.
  void CollectOLEActiveDragDropClipData(Integer X, Integer Y, IyClipData* ClipData) override;
  void StartOLEActiveDragDrop(Integer X, Integer Y, IyClipData* ClipData) override;
  void EndOLEActiveDragDrop(Integer, Integer, IyClipData*, TyDragDropActionType) override {}

  TyFileSystemListExplorerEvent OnEdited, OnEditing, OnOpened, OnSelectItem, OnSynced, OnViewStyleChanged;

 protected:
  void CreateWnd() override;
  void DestroyWnd() override;
  void WndProc(TMessage& Message) override;

 private:
  void ListViewColumnClickEvent(IyListExplorerColumn* Column);
  void ListViewEditedEvent(IyListExplorerItem* Item, const String& Caption, bool& Allow);
  void ListViewMouseDownEvent(TMouseButton Button, Integer X, Integer Y);
  void AttachSelectionEvents();
  void CreateEntry(bool Folder);
  Ref<IyFileSystemNode> FirstSelectedNode();
  // Follows the shown folder with the folder watcher (local folders only).
  void WatchRoot(const Ref<IyFileSystemID>& Root);

  TListExplorer* _ListExplorer;
  Ref<IyFileSystemID> _RootFileSystemID;
  Ref<IyURL> _Watched;
  bool _ShowFiles = true, _ShowFolders = true;
  std::unique_ptr<TyFakeImageList> _LargeImages, _SmallImages;
};
