// The folder tree: one root of any registered file system (a local folder,
// a shell place, a server folder, a zip archive, the root of a web server)
// in the own tree view (Controls/Widgets/TreeViewW_y), each node holding the
// IyFileSystemNode of its entry as its data.
//
// A folder's children are read when it is expanded and dropped when it is
// collapsed (it keeps its expander). A refill keeps the nodes whose
// entries (by URL) still exist, with their expansion and children, drops
// the gone ones, appends the new ones and sorts folders before files, by
// name. A change notice (Controls/FileSystemListeners_y) refills the node of
// that folder when it is shown, and only then fires `OnSynced`. Expanded
// local folders are watched (IO/FolderWatcher_y), so changes other programs
// make there arrive the same way; a collapse ends the watches below it.
//
// Captions are the display names, with " (HIDDEN)" and " (READ-ONLY)"
// appended for such entries. The commands (create, delete, rename, toggle
// the attributes) work on the one selected node and do nothing unless
// their `Can…` test allows them. Expansion failures reach the caller of
// Open or Expand as QuillException with the failure's text; a user's
// expansion is refused.
//
// Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "Controls/Menus/ActionManagerW_y.h"
#include "Controls/Widgets/TreeViewW_y.h"
#include "IO/FileSystem_y.h"

class TyFileSystemTreeView;

// One tree node seen as a file-system entry; made anew for every request.
struct IyFileSystemTreeNode : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{4F3B8E21-97C6-4A0D-B5E8-2D61C7A9F034}");
  // For a local entry: the overlay from the identity's images (a link
  // without one gets 2).
  virtual void UpdateImages() = 0;
  virtual Ref<IyFileSystemID> getFileSystemID() = 0;
  virtual Ref<IyFileSystemIDNode> getFileSystemIDNode() = 0;
  virtual Ref<IyFileSystemNode> getFileSystemNode() = 0;
  virtual Ref<IyFileSystemTreeNode> getParent() = 0;
  virtual bool getIsRoot() = 0;
  virtual TTreeNode* getTreeNode() = 0;
};
Y_REGISTER_INTERFACE(IyFileSystemTreeNode);

using TyFileSystemTreeViewEvent = std::function<void(TyFileSystemTreeView* Sender)>;

// Whether URL is the root of a web server: http or https, the folders
// exactly "/", no file name and no extension.
bool IsWebServerRootURL(const Ref<IyURL>& URL);

class TyFileSystemTreeView : public TWinControlW {
 public:
  explicit TyFileSystemTreeView(TWinControl* Owner);
  ~TyFileSystemTreeView() noexcept override;

  virtual void Open(const Ref<IyFileSystemID>& RootFileSystemID);
  virtual void Open(const Ref<IyURL>& RootURL);
  virtual void Open(StringView RootURL);
  virtual void Close();
  // Raise QuillException with the expanding handler's text when refused.
  void Expand(TTreeNode* Node);
  void Expand() { Expand(RootTreeNode()); }
  void Collapse(TTreeNode* Node);
  void Collapse() { Collapse(RootTreeNode()); }
  virtual void CreateFile();
  virtual void CreateFolder();
  virtual void DeleteSelectedFile();
  virtual void DeleteSelectedFolder();
  virtual void RenameSelectedFile();
  virtual void RenameSelectedFolder();
  virtual bool CanCreateFile();
  virtual bool CanCreateFolder() { return CanCreateFile(); }
  virtual bool CanDeleteSelectedFile();
  virtual bool CanDeleteSelectedFolder();
  virtual bool CanRenameSelectedFile();
  virtual bool CanRenameSelectedFolder();
  virtual void ToggleHiddenSelectedFileAttribute();
  virtual void ToggleReadOnlySelectedFileAttribute();
  virtual bool CanToggleHiddenSelectedFileAttribute();
  virtual bool CanToggleReadOnlySelectedFileAttribute();
  virtual void ResyncSelectedFolder();
  virtual bool CanResyncSelectedFolder();
  // Refreshes the shown node of ChangedID (nil: every node on the expanded
  // paths, without OnSynced).
  virtual void Sync(const Ref<IyFileSystemID>& ChangedID);
  virtual void ClearTreeNodeChildren(TTreeNode* Node);
  virtual void FillTreeNodeChildren(TTreeNode* Node);
  virtual void FillTreeNodeHasChildren(TTreeNode* Node);
  virtual void Sort(TTreeNode* Node);

  bool getIsOpen() { return RootTreeNode() != nullptr; }
  Ref<IyFileSystemTreeNode> getRootNode() { return getFSTreeNode(RootTreeNode()); }
  Ref<IyFileSystemTreeNode> getFirstSelected();
  Ref<IyFileSystemTreeNode> getSelected(Integer Index);
  Integer getSelectedCount() { return _TreeView->getSelection()->getSelectedNodeCount(); }
  Ref<IyFileSystemTreeNode> getFSTreeNode(TTreeNode* Node);
  TTreeViewW* getTreeView() const { return _TreeView; }

  bool getMultiSelect() const { return _TreeView->getMultiSelect(); }
  void setMultiSelect(bool Value) { _TreeView->setMultiSelect(Value); }
  bool getReadOnly() const { return _TreeView->getReadOnly(); }
  void setReadOnly(bool Value) { _TreeView->setReadOnly(Value); }
  bool getShowFiles() const { return _ShowFiles; }
  void setShowFiles(bool Value) { _ShowFiles = Value; }
  bool getUseExplorerTheme() const { return _TreeView->getUseExplorerTheme(); }
  void setUseExplorerTheme(bool Value) { _TreeView->setUseExplorerTheme(Value); }
  void setColorGroup(TyColorGroup Value) override;
  String getNCThemeDataName() override { return _TreeView->getNCThemeDataName(); }
  Ref<IyThemeRendererThemeDetails> getNCThemeDetails() override { return _TreeView->getNCThemeDetails(); }
  TyFakeImageList* getImages() const { return _Images.get(); }

  void CollectOLEActiveDragDropClipData(Integer X, Integer Y, IyClipData* ClipData) override;
  void StartOLEActiveDragDrop(Integer X, Integer Y, IyClipData* ClipData) override;
  void EndOLEActiveDragDrop(Integer, Integer, IyClipData*, TyDragDropActionType) override {}

  TyFileSystemTreeViewEvent OnChange, OnCollapsed, OnCollapsing, OnEdited, OnEditing, OnExpanded, OnExpanding, OnOpened,
      OnSynced;

 protected:
  void CreateWnd() override;
  void DestroyWnd() override;
  void WndProc(TMessage& Message) override;

 private:
  TTreeNode* RootTreeNode();
  TTreeNode* SelectedTreeNode();
  Ref<IyFileSystemNode> NodeOf(TTreeNode* Node);
  void SetNodeTexts(const Ref<IyTreeNode>& TreeNode, const Ref<IyFileSystemNode>& Entry);
  TTreeNode* SyncNode(TTreeNode* Node, const Ref<IyFileSystemID>& ChangedID);
  void CreateEntry(bool Folder);
  void BindChangeEvents();
  // The folder watcher follows the expanded local folders.
  void WatchFolder(const Ref<IyFileSystemID>& ID);
  void UnwatchFolders(StringView Under);

  TTreeViewW* _TreeView;
  bool _ShowFiles = true;
  std::unique_ptr<TyFakeImageList> _Images;
  std::map<String, Ref<IyURL>, std::less<>> _Watched;
};
