/*
 * Fills a lazily read folder tree and keeps it in step with changes in the file system. Expanding
 * a node runs FillTreeNodeChildren, which reads the folder, merges the result into the existing
 * nodes, starts a watch and sorts; collapsing runs ClearTreeNodeChildren, which undoes this. The
 * entry stored as each node's data is what identities, captions and command tests are worked out
 * from, so it must be set before a node is expanded. Change notices enter at WndProc and pass
 * through Sync and SyncNode back to the same fill. Commands act through the file system services
 * rather than editing entries in the tree.
 */
#include "Dialogs/FileSystemTreeView_y.h"

#include <map>
#include <unordered_map>

#include "Controls/ClipData_y.h"
#include "Controls/FileSystemListeners_y.h"
#include "Dialogs/FileViews_y.h"
#include "IO/FolderWatcher_y.h"
#include "System/Exceptions_y.h"
#include "System/Wait_y.h"

bool IsWebServerRootURL(const Ref<IyURL>& URL) {
  if (!URL) return false;
  const String Protocol = URL->getParts({urlProtocol});
  // The colon is part of the prefix, so the two tests stay distinct: the first five characters of
  // "https:" are "https", which does not equal "http:".
  const auto Is = [&](StringView P) { return Protocol.substr(0, P.size()) == P; };
  return (Is(u"http:") || Is(u"https:")) && URL->getParts({urlFolders}) == u"/" &&
         URL->getParts({urlFileName}).empty() && URL->getParts({urlFileExt}).empty();
}

namespace {

// Caches nothing: each call reads the node's data again, so a wrapper sees the new entry after
// SetNodeTexts has replaced the old one. The view is held as a plain pointer, so a wrapper must
// not be used once its view is gone.
class CyFileSystemTreeNode : public CyObject, public virtual IyFileSystemTreeNode {
 public:
  CyFileSystemTreeNode(TyFileSystemTreeView* View, Ref<IyTreeNode> Node) : _View(View), _Node(std::move(Node)) {}

  void UpdateImages() override {
    const Ref<IyFileSystemNode> Entry = getFileSystemNode();
    _Node->setOverlayIndex(LocalEntryOverlay(getFileSystemID(), Entry && Entry->getIsLink(), _Node->getOverlayIndex()));
  }
  // An entry that knows its identity answers directly; any other is built from the parent's
  // identity plus its own node, recursively. If only the root knows its identity, a file two
  // levels down asks its folder, which asks the root, and each level adds its part on the way
  // back. A gap anywhere on that path gives null, which callers must expect.
  Ref<IyFileSystemID> getFileSystemID() override {
    const Ref<IyFileSystemNode> Entry = getFileSystemNode();
    if (!Entry) return nullptr;
    if (Ref<IyFileSystemID> Own = Entry->getFileSystemID()) return Own;
    const Ref<IyFileSystemTreeNode> Parent = getParent();
    const Ref<IyFileSystemID> ParentID = Parent ? Parent->getFileSystemID() : nullptr;
    if (!ParentID || !Entry->getFileSystemIDNode()) return nullptr;
    return ParentID->getHost()->Add(ParentID->getNodes()->Add(Entry->getFileSystemIDNode()));
  }
  Ref<IyFileSystemIDNode> getFileSystemIDNode() override {
    const Ref<IyFileSystemNode> Entry = getFileSystemNode();
    return Entry ? Entry->getFileSystemIDNode() : nullptr;
  }
  Ref<IyFileSystemNode> getFileSystemNode() override { return Query<IyFileSystemNode>(_Node->getData()); }
  Ref<IyFileSystemTreeNode> getParent() override {
    const Ref<IyTreeNode> Parent = _Node->getParent();
    return Parent ? _View->getFSTreeNode(Parent->getTreeNode()) : nullptr;
  }
  bool getIsRoot() override { return !_Node->getParent(); }
  TTreeNode* getTreeNode() override { return _Node->getTreeNode(); }

 private:
  TyFileSystemTreeView* _View;
  Ref<IyTreeNode> _Node;
};

// The identity whose Compare orders the children during a sort.
Ref<IyFileSystemID>& TreeComparer() {
  // One slot shared by all trees. Sort sets it just before sorting, so it means something only
  // during that sort, and it holds a reference to the last identity until the next one.
  static Ref<IyFileSystemID> Comparer;
  return Comparer;
}

String URLKey(const Ref<IyFileSystemID>& ID) {
  if (!ID) return String();
  const Ref<IyURL> URL = ID->getURL();
  return URL ? URL->getToStr() : String();
}

// Pairs the update calls even when an exception passes through. These blocks nest, for example
// when Sync holds one while FillTreeNodeChildren opens another.
struct TyTreeUpdate {
  TTreeViewW* Tree;
  explicit TyTreeUpdate(TTreeViewW* T) : Tree(T) { Tree->BeginUpdate(); }
  ~TyTreeUpdate() { Tree->EndUpdate(); }
};

}  // namespace

TyFileSystemTreeView::TyFileSystemTreeView(TWinControl* Owner) : TWinControlW(Owner) {
  _Images = std::make_unique<TyFakeImageList>();
  _TreeView = new TTreeViewW(this);
  _TreeView->SetParent(this);
  _TreeView->SetAlign(alClient);
  _TreeView->setBorderStyle(bsNone);
  _TreeView->setCtl3D(false);
  _TreeView->setHotTrack(true);
  _TreeView->setImages(_Images.get());
  _TreeView->setMultiSelect(true);
  _TreeView->setReadOnly(false);
  _TreeView->setUseExplorerTheme(true);
  BindChangeEvents();
  // The children are dropped before the outer handler runs, so it sees a node that is already
  // emptied.
  _TreeView->OnCollapsed = [this](TTreeViewW*, IyTreeNode* Node) {
    ClearTreeNodeChildren(Node->getTreeNode());
    if (OnCollapsed) OnCollapsed(this);
  };
  // The outer event gets only the sender and has no access to the flag that would refuse the
  // collapse.
  _TreeView->OnCollapsing = [this](TTreeViewW*, IyTreeNode*, bool&) {
    if (OnCollapsing) OnCollapsing(this);
  };
  _TreeView->OnExpanded = [this](TTreeViewW*, IyTreeNode*) {
    if (OnExpanded) OnExpanded(this);
  };
  // The children are read before the node opens. A failure must not escape into the tree view, so
  // it becomes a refusal with a text, which Expand turns back into an exception for callers in
  // code.
  _TreeView->OnExpanding = [this](TTreeViewW*, IyTreeNode* Node, bool& Allow, String& Error) {
    try {
      FillTreeNodeChildren(Node->getTreeNode());
    } catch (const std::exception& E) {
      Allow = false;
      Error = ExceptionMessageW(E);
      // Expand throws only for a non-empty text, so without this fallback a failure with no
      // message would go unnoticed by its caller.
      if (Error.empty()) Error = u"The folder cannot be read.";
    }
    // Runs after a refused expansion too, so a handler cannot take it as a sign of success.
    if (OnExpanding) OnExpanding(this);
  };
  _TreeView->OnEditing = [this](TTreeViewW*, IyTreeNode*, bool& Allow) {
    // Applies the same tests as the rename commands, so an edit begun in the tree itself obeys the
    // same limits.
    Allow = CanRenameSelectedFile() || CanRenameSelectedFolder();
    if (Allow && OnEditing) OnEditing(this);
  };
  _TreeView->OnEdited = [this](TTreeViewW*, IyTreeNode* Node, const String& Caption, bool& Allow) {
    // Fires before the rename is tried, so the handler still finds the old entry, and it fires
    // even if the rename then fails.
    if (OnEdited) OnEdited(this);
    const Ref<IyFileSystemTreeNode> FS = getFSTreeNode(Node->getTreeNode());
    const Ref<IyFileSystemNode> Entry = FS->getFileSystemNode();
    const Ref<IyFileSystemTreeNode> Parent = FS->getParent();
    if (!Entry || !Parent) return;
    try {
      CyWaitGuard Wait(false);
      const NativeUInt Wnd = reinterpret_cast<NativeUInt>(Handle());
      if (Entry->getIsFile())
        FileSystems()->RenameFile(Parent->getFileSystemID(), Entry->getFileSystemIDNode(), Caption, true, Wnd);
      else if (Entry->getIsFolder())
        FileSystems()->RenameFolder(Parent->getFileSystemID(), Entry->getFileSystemIDNode(), Caption, Wnd);
    } catch (const std::exception& E) {
      // Refuses the new caption, as the entry was not renamed. The error is shown here instead of
      // being passed on into the tree view.
      Allow = false;
      ShowExceptionBox(E);
    }
  };
  // A left press on a node makes a drag of the selected entries pending;
  // past the drag threshold it runs (the capture brings the moves here).
  _TreeView->OnMouseDown = [this](TTreeViewW*, TMouseButton Button, TShiftState, Integer X, Integer Y) {
    if (Button != mbLeft) return;
    // The position arrives relative to the inner tree control, while the pending drag is tracked
    // by this outer control, so it is converted by way of the screen.
    const TPoint P = TWinControl::ScreenToClient(_TreeView->getTreeViewExtra()->ClientToScreen(TPoint{X, Y}));
    StartOLEActiveDragDropPending(P.X, P.Y);
  };
  _TreeView->OnMouseMove = [this](TTreeViewW*, TShiftState, Integer X, Integer Y) {
    if (!getIsPendingOLEActiveDragDrop()) return;
    const TPoint P = TWinControl::ScreenToClient(_TreeView->getTreeViewExtra()->ClientToScreen(TPoint{X, Y}));
    CheckOLEActiveDragDropPending(P.X, P.Y);
  };
  _TreeView->OnMouseUp = [this](TTreeViewW*, TMouseButton Button, TShiftState, Integer X, Integer Y) {
    if (Button == mbLeft) EndOLEActiveDragDropPending(X, Y);
  };
  _TreeView->OnLeftButtonDoubleClick = [this](TWinControlW*) {
    // Needs exactly one selected node. Folders and virtual files are filtered out, so a handler
    // can count on a real file being selected.
    const Ref<IyFileSystemNode> Entry = NodeOf(SelectedTreeNode());
    if (Entry && Entry->getIsFile() && !Entry->getIsVirtual() && OnLeftButtonDoubleClick)
      OnLeftButtonDoubleClick(_TreeView);
  };
}

TyFileSystemTreeView::~TyFileSystemTreeView() noexcept {
  try {
    UnwatchFolders(u"");
  } catch (...) {
    // The watches end with the process at the latest.
  }
  // These handlers capture this object. Cleared first, they cannot run on a half-destroyed view if
  // deleting the tree changes the selection or collapses nodes.
  _TreeView->OnChange = nullptr;
  _TreeView->OnChanging = nullptr;
  _TreeView->OnCollapsed = nullptr;
  _TreeView->OnExpanding = nullptr;
  _TreeView->OnEdited = nullptr;
  _TreeView->OnMouseDown = nullptr;
  _TreeView->OnMouseMove = nullptr;
  _TreeView->OnMouseUp = nullptr;
  if (HandleAllocated()) GetFileSystemListeners()->Remove(Handle());
  // The tree goes before the image list it sizes its cells with.
  delete _TreeView;
  _TreeView = nullptr;
}

// Kept apart from the constructor because Close detaches these two handlers and must attach them
// again.
void TyFileSystemTreeView::BindChangeEvents() {
  _TreeView->OnChange = [this](TTreeViewW*) {
    if (OnChange) OnChange(this);
  };
  _TreeView->OnChanging = [](TTreeViewW*, IyTreeNode*, bool&) {};
}

void TyFileSystemTreeView::CreateWnd() {
  TWinControlW::CreateWnd();
  // Registration follows the window handle, not the object: a recreated window has a new handle
  // and must be added again for notices to arrive.
  GetFileSystemListeners()->Add(Handle());
}

void TyFileSystemTreeView::DestroyWnd() {
  // Must come before the base call, while the handle to be removed still exists.
  GetFileSystemListeners()->Remove(Handle());
  TWinControlW::DestroyWnd();
}

void TyFileSystemTreeView::setColorGroup(TyColorGroup Value) {
  TWinControlW::setColorGroup(Value);
  _TreeView->setColorGroup(Value);
}

TTreeNode* TyFileSystemTreeView::RootTreeNode() {
  const Ref<IyTreeNode> Root = _TreeView->getRootNode();
  return Root ? Root->getTreeNode() : nullptr;
}

TTreeNode* TyFileSystemTreeView::SelectedTreeNode() {
  // With no selection or several selected nodes this is null, which makes every command test below
  // fail.
  return getSelectedCount() == 1 ? _TreeView->getSelection()->getFirstSelectedNode() : nullptr;
}

Ref<IyFileSystemNode> TyFileSystemTreeView::NodeOf(TTreeNode* Node) {
  if (!Node) return nullptr;
  return Query<IyFileSystemNode>(_TreeView->WrapNode(Node)->getData());
}

Ref<IyFileSystemTreeNode> TyFileSystemTreeView::getFSTreeNode(TTreeNode* Node) {
  if (!Node) return nullptr;
  return New<CyFileSystemTreeNode>(this, _TreeView->WrapNode(Node));
}

Ref<IyFileSystemTreeNode> TyFileSystemTreeView::getFirstSelected() {
  return getFSTreeNode(_TreeView->getSelection()->getFirstSelectedNode());
}

Ref<IyFileSystemTreeNode> TyFileSystemTreeView::getSelected(Integer Index) {
  return getFSTreeNode(_TreeView->getSelection()->getSelectedNode(Index));
}

// --- Opening, expanding, filling -----------------------------------------------------------

void TyFileSystemTreeView::Open(const Ref<IyFileSystemID>& RootFileSystemID) {
  {
    CyWaitGuard Wait(true);
    TyTreeUpdate Update(_TreeView);
    // The tree has one root, so an earlier one and its watches go first.
    if (getIsOpen()) Close();
    const Ref<IyTreeNode> Root = _TreeView->InsertBefore(nullptr, nullptr);
    const Ref<IyFileSystemNode> Entry = New<CyFileSystemNode>(RootFileSystemID);
    Root->setCaptionW(Entry->getDisplayName_OUTPUT());
    // A web server root gets an expander even when its entry does not count as a folder, so that
    // its contents can be opened.
    Root->setHasChildren(Entry->getIsFolder() || IsWebServerRootURL(RootFileSystemID->getURL()));
    Root->setImageIndex(false, Entry->getImageIndex(false));
    Root->setImageIndex(true, Entry->getImageIndex(true));
    Root->setOverlayIndex(Entry->getImageOverlayIndex());
    // Must precede Expand, because the fill finds the folder's identity through this data. If the
    // expansion throws, the root node stays and OnOpened does not fire.
    Root->setData(Entry.get());
    Expand(Root->getTreeNode());
  }
  // Outside the block above, so the handler runs after this method's wait guard and update have
  // ended.
  if (OnOpened) OnOpened(this);
}

void TyFileSystemTreeView::Open(const Ref<IyURL>& RootURL) { Open(FileSystems()->URLToID(RootURL)); }

void TyFileSystemTreeView::Open(StringView RootURL) { Open(Ref<IyURL>(New<CyURL>(RootURL))); }

void TyFileSystemTreeView::WatchFolder(const Ref<IyFileSystemID>& ID) {
  const Ref<IyURL> URL = ID->getURL();
  if (!URL || !URL->getIsLocal()) return;
  const String Key = URL->getToStr();
  // A folder is filled again on each refresh, so this keeps it from being watched twice.
  if (_Watched.count(Key)) return;
  const Ref<IyFolderWatcher> Watcher = GetFolderWatcher();
  // Recorded only when the watch was accepted, so each later Unwatch answers a Watch that
  // succeeded. The key is made the same way as in URLKey, which lets UnwatchFolders compare the
  // two.
  if (Watcher && Watcher->Watch(URL)) _Watched.emplace(Key, URL);
}

void TyFileSystemTreeView::UnwatchFolders(StringView Under) {
  const Ref<IyFolderWatcher> Watcher = _Watched.empty() ? nullptr : GetFolderWatcher();
  for (auto It = _Watched.begin(); It != _Watched.end();) {
    // Keys are compared by prefix, so a folder's URL also covers the watched folders below it,
    // whose URLs begin with it.
    if (StringView(It->first).substr(0, Under.size()) == Under) {
      if (Watcher) Watcher->Unwatch(It->second);
      It = _Watched.erase(It);
    } else {
      ++It;
    }
  }
}

void TyFileSystemTreeView::Close() {
  UnwatchFolders(u"");
  // Detached so that emptying the tree does not report selection changes to the owner; both the
  // normal and the failing path attach them again.
  _TreeView->OnChanging = nullptr;
  _TreeView->OnChange = nullptr;
  try {
    _TreeView->Close();
  } catch (...) {
    BindChangeEvents();
    throw;
  }
  BindChangeEvents();
}

void TyFileSystemTreeView::Expand(TTreeNode* Node) {
  if (!Node) return;
  String Error;
  // A refusal without a text returns quietly; only one with a text throws.
  if (!_TreeView->Expand(Node, Error) && !Error.empty()) throw QuillException(Error);
}

void TyFileSystemTreeView::Collapse(TTreeNode* Node) { _TreeView->Collapse(Node); }

// Used for new and kept nodes alike, so a refill also shows changed attributes. A hidden,
// read-only "a.txt" becomes "a.txt (HIDDEN) (READ-ONLY)", in that order.
void TyFileSystemTreeView::SetNodeTexts(const Ref<IyTreeNode>& TreeNode, const Ref<IyFileSystemNode>& Entry) {
  String Caption = Entry->getDisplayName_OUTPUT();
  if (Entry->getIsHidden()) Caption += u" (HIDDEN)";
  if (Entry->getIsReadOnly()) Caption += u" (READ-ONLY)";
  TreeNode->setCaptionW(Caption);
  TreeNode->setImageIndex(false, Entry->getImageIndex(false));
  TreeNode->setImageIndex(true, Entry->getImageIndex(true));
  TreeNode->setOverlayIndex(Entry->getImageOverlayIndex());
  TreeNode->setData(Entry.get());
}

// Merges the folder's present contents into the node. With children A, B, C and a folder now
// holding B, C, D, the loop reuses B and C and appends D; A is left unclaimed in the cache and is
// removed afterwards.
void TyFileSystemTreeView::FillTreeNodeChildren(TTreeNode* Node) {
  const Ref<IyFileSystemTreeNode> FS = getFSTreeNode(Node);
  const Ref<IyFileSystemID> ID = FS ? FS->getFileSystemID() : nullptr;
  if (!ID) return;
  CyWaitGuard Wait(true);
  TyTreeUpdate Update(_TreeView);
  const Ref<IyTreeNode> Parent = _TreeView->WrapNode(Node);
  // The current children by the URLs of their entries.
  std::map<String, TTreeNode*> Cache;
  for (Ref<IyTreeNode> C = Parent->getFirstChild(); C; C = C->getNextSibling())
    Cache[URLKey(getFSTreeNode(C->getTreeNode())->getFileSystemID())] = C->getTreeNode();
  const Ref<IyFileSystemIterator> Iterator = ID->OpenIterator(u"");
  for (; !Iterator->getIsDone(); Iterator->Next()) {
    const Ref<IyFileSystemNode> Entry = Iterator->getCurrentNode();
    // A skipped file does not claim its old node, so a refill after files are switched off removes
    // the file nodes.
    if (Entry->getIsFile() && !_ShowFiles) continue;
    Ref<IyTreeNode> Child;
    // A folder filled for the first time has no children to match: the
    // entry's URL is only made when a refill looks for its node.
    String Key;
    if (!Cache.empty()) {
      // Follows the same order as getFileSystemID, own identity first and then the parent's plus
      // the node, because the keys must equal those made for the existing children.
      if (const Ref<IyFileSystemID> EntryID = Entry->getFileSystemID()) Key = URLKey(EntryID);
      else if (Entry->getFileSystemIDNode())
        Key = URLKey(ID->getHost()->Add(ID->getNodes()->Add(Entry->getFileSystemIDNode())));
    }
    const auto Found = Key.empty() ? Cache.end() : Cache.find(Key);
    // A claimed node is set to null below, so a second entry with the same URL gets a node of its
    // own instead of sharing one.
    if (Found != Cache.end() && Found->second) {
      Child = _TreeView->WrapNode(Found->second);
      Found->second = nullptr;
    } else {
      Child = _TreeView->InsertBefore(Node, nullptr);
      // Assumes a new folder has contents without reading it; the fill on its first expansion
      // corrects this.
      Child->setHasChildren(Entry->getIsFolder());
    }
    SetNodeTexts(Child, Entry);
  }
  // Done only after the whole folder was read, so a read that throws midway removes no nodes.
  for (const auto& [Key, Gone] : Cache)
    if (Gone) _TreeView->Remove(Gone);
  WatchFolder(ID);
  // An empty folder loses its expander here.
  Parent->setHasChildren(Parent->getChildCount() > 0);
  // New nodes were appended at the end, so the order has to be restored.
  Sort(Node);
}

// Looks only for a first entry, so a collapsed node is updated without reading the whole folder.
// It turns the expander on but never off.
void TyFileSystemTreeView::FillTreeNodeHasChildren(TTreeNode* Node) {
  const Ref<IyFileSystemTreeNode> FS = getFSTreeNode(Node);
  const Ref<IyFileSystemID> ID = FS ? FS->getFileSystemID() : nullptr;
  if (!ID) return;
  const Ref<IyFileSystemIterator> Iterator = ID->OpenIterator(u"");
  if (!Iterator->getIsDone()) _TreeView->WrapNode(Node)->setHasChildren(true);
}

void TyFileSystemTreeView::ClearTreeNodeChildren(TTreeNode* Node) {
  if (!Node) return;
  CyWaitGuard Wait(true);
  TyTreeUpdate Update(_TreeView);
  const Ref<IyTreeNode> N = _TreeView->WrapNode(Node);
  // Remembered because a node without children could lose its expander, and the user could then
  // not open it again.
  const bool Had = N->getHasChildren();
  if (const Ref<IyFileSystemID> ID = getFSTreeNode(Node)->getFileSystemID()) UnwatchFolders(URLKey(ID));
  _TreeView->ClearChildren(Node);
  N->setHasChildren(Had);
}

void TyFileSystemTreeView::Sort(TTreeNode* Node) {
  const Ref<IyFileSystemTreeNode> FS = getFSTreeNode(Node);
  if (!FS) return;
  TreeComparer() = FS->getFileSystemID();
  // Without an identity there is nothing to compare with, so the order is left alone.
  if (!TreeComparer()) return;
  // The entries are looked up once per child, not once per comparison.
  std::unordered_map<TTreeNode*, Ref<IyFileSystemNode>> Entries;
  const Ref<IyTreeNode> Parent = _TreeView->WrapNode(Node);
  Entries.reserve(static_cast<size_t>(Parent->getChildCount()));
  for (Ref<IyTreeNode> C = Parent->getFirstChild(); C; C = C->getNextSibling())
    Entries.emplace(C->getTreeNode(), Query<IyFileSystemNode>(C->getData()));
  // Returns references into the map. They stay valid if the fallback adds another entry, because
  // an unordered_map keeps its elements in place when it grows.
  const auto EntryOf = [&](TTreeNode* N) -> const Ref<IyFileSystemNode>& {
    Ref<IyFileSystemNode>& E = Entries[N];
    if (!E) E = NodeOf(N);
    return E;
  };
  _TreeView->CustomSortNode(Node, [&](TTreeNode* A, TTreeNode* B, Integer) -> Integer {
    try {
      const Int64 R = TreeComparer()->Compare(EntryOf(A), EntryOf(B), 1);
      // Reduced to its sign, as cutting a 64-bit result down to Integer could change its meaning:
      // 4294967296 would become 0, that is, equal.
      return R < 0 ? -1 : R > 0 ? 1 : 0;
    } catch (...) {
      // A failed comparison counts as equal, so no exception passes through the running sort.
      return 0;
    }
  });
}

// --- Change notices ------------------------------------------------------------------------

TTreeNode* TyFileSystemTreeView::SyncNode(TTreeNode* Node, const Ref<IyFileSystemID>& ChangedID) {
  const Ref<IyTreeNode> N = _TreeView->WrapNode(Node);
  // Without an identity every visited node matches and the walk never stops early, so the result
  // stays null.
  bool Match = !ChangedID;
  if (!Match) {
    try {
      const Ref<IyFileSystemID> ID = getFSTreeNode(Node)->getFileSystemID();
      Match = ID && ID->IsSameAsObject(ChangedID);
    } catch (...) {
      Match = false;
    }
  }
  if (Match) {
    // An expanded node is refilled; a collapsed one only has its expander checked, as its children
    // are read on the next expansion.
    if (N->getExpanded()) FillTreeNodeChildren(Node);
    else FillTreeNodeHasChildren(Node);
    if (ChangedID) return Node;
  }
  // The search stops at collapsed nodes. A change in B below A is found while A is expanded, even
  // if B is collapsed; with A collapsed, B is not reached and null is returned.
  if (!N->getExpanded()) return nullptr;
  for (Ref<IyTreeNode> C = N->getFirstChild(); C; C = C->getNextSibling()) {
    const Ref<IyFileSystemNode> Entry = NodeOf(C->getTreeNode());
    if (!Entry || !Entry->getIsFolder()) continue;
    if (TTreeNode* Found = SyncNode(C->getTreeNode(), ChangedID)) return Found;
  }
  return nullptr;
}

void TyFileSystemTreeView::Sync(const Ref<IyFileSystemID>& ChangedID) {
  TTreeNode* Found = nullptr;
  {
    CyWaitGuard Wait(true);
    TyTreeUpdate Update(_TreeView);
    if (TTreeNode* Root = RootTreeNode()) Found = SyncNode(Root, ChangedID);
    // Overlays are renewed from the changed node up to the root. When nothing was found the
    // wrapper is null and the loop does not run.
    for (Ref<IyFileSystemTreeNode> N = getFSTreeNode(Found); N; N = N->getParent()) N->UpdateImages();
  }
  if (Found && OnSynced) OnSynced(this);
}

void TyFileSystemTreeView::WndProc(TMessage& M) {
  if (M.Msg == WM_FILESYSTEMCHANGE) {
    if (M.WParam == 0 && M.LParam) {
      try {
        Sync(FileSystems()->URLToID(Ref<IyURL>(reinterpret_cast<IyURL*>(M.LParam))));
      } catch (...) {
        // A notice that cannot be followed leaves the tree as it is.
      }
    }
    // The notice counts as handled even when it was ignored or failed, and it does not reach the
    // base class.
    M.Result = 0;
    return;
  }
  TWinControlW::WndProc(M);
}

bool TyFileSystemTreeView::CanResyncSelectedFolder() {
  TTreeNode* Node = SelectedTreeNode();
  const Ref<IyFileSystemNode> Entry = NodeOf(Node);
  // A collapsed folder has no shown children to refresh.
  return Entry && Entry->getIsFolder() && _TreeView->WrapNode(Node)->getExpanded();
}

void TyFileSystemTreeView::ResyncSelectedFolder() {
  // Takes the same path as a change notice, so OnSynced fires here as well.
  if (CanResyncSelectedFolder()) Sync(getFSTreeNode(SelectedTreeNode())->getFileSystemID());
}

// --- Commands ------------------------------------------------------------------------------

bool TyFileSystemTreeView::CanCreateFile() {
  const Ref<IyFileSystemNode> Entry = NodeOf(SelectedTreeNode());
  return Entry && Entry->getIsFolder();
}

bool TyFileSystemTreeView::CanDeleteSelectedFile() {
  TTreeNode* Node = SelectedTreeNode();
  const Ref<IyFileSystemNode> Entry = NodeOf(Node);
  if (!Entry || !Entry->getIsFile()) return false;
  const Ref<IyFileSystemTreeNode> Parent = getFSTreeNode(Node)->getParent();
  const Ref<IyFileSystemNode> ParentEntry = Parent ? Parent->getFileSystemNode() : nullptr;
  // The parent must be a folder, which rules out the root, since it has no parent.
  return ParentEntry && ParentEntry->getIsFolder();
}

bool TyFileSystemTreeView::CanDeleteSelectedFolder() {
  TTreeNode* Node = SelectedTreeNode();
  const Ref<IyFileSystemNode> Entry = NodeOf(Node);
  if (!Entry || !Entry->getIsFolder()) return false;
  const Ref<IyFileSystemTreeNode> Parent = getFSTreeNode(Node)->getParent();
  const Ref<IyFileSystemNode> ParentEntry = Parent ? Parent->getFileSystemNode() : nullptr;
  return ParentEntry && ParentEntry->getIsFolder();
}

bool TyFileSystemTreeView::CanRenameSelectedFile() {
  const Ref<IyFileSystemNode> Entry = NodeOf(SelectedTreeNode());
  return Entry && Entry->getIsFile() && !Entry->getIsLink() && !Entry->getIsReadOnly();
}

bool TyFileSystemTreeView::CanRenameSelectedFolder() {
  TTreeNode* Node = SelectedTreeNode();
  const Ref<IyFileSystemNode> Entry = NodeOf(Node);
  // The root is excluded because a rename needs the parent's identity, as the OnEdited handler
  // shows.
  return Entry && Entry->getIsFolder() && Node != RootTreeNode() && !Entry->getIsLink() && !Entry->getIsReadOnly();
}

bool TyFileSystemTreeView::CanToggleHiddenSelectedFileAttribute() {
  TTreeNode* Node = SelectedTreeNode();
  const Ref<IyFileSystemNode> Entry = NodeOf(Node);
  if (!Entry || !Entry->getIsFile()) return false;
  const Ref<IyFileSystemID> ID = getFSTreeNode(Node)->getFileSystemID();
  // Whether the attribute exists depends on the file system behind the URL, so the entry alone
  // cannot decide it.
  return ID && FileSystems()->getHiddenFileAttributeSupport(ID->getURL());
}

bool TyFileSystemTreeView::CanToggleReadOnlySelectedFileAttribute() {
  TTreeNode* Node = SelectedTreeNode();
  const Ref<IyFileSystemNode> Entry = NodeOf(Node);
  if (!Entry || !Entry->getIsFile()) return false;
  const Ref<IyFileSystemID> ID = getFSTreeNode(Node)->getFileSystemID();
  return ID && FileSystems()->getReadOnlyFileAttributeSupport(ID->getURL());
}

void TyFileSystemTreeView::ToggleHiddenSelectedFileAttribute() {
  if (!CanToggleHiddenSelectedFileAttribute()) return;
  FileSystems()->ToggleHiddenFileAttribute(getFSTreeNode(SelectedTreeNode())->getFileSystemID()->getURL(),
                                           reinterpret_cast<NativeUInt>(Handle()));
}

void TyFileSystemTreeView::ToggleReadOnlySelectedFileAttribute() {
  if (!CanToggleReadOnlySelectedFileAttribute()) return;
  FileSystems()->ToggleReadOnlyFileAttribute(getFSTreeNode(SelectedTreeNode())->getFileSystemID()->getURL(),
                                             reinterpret_cast<NativeUInt>(Handle()));
}

void TyFileSystemTreeView::RenameSelectedFile() {
  // Only opens the caption editor; the rename itself happens in the OnEdited handler once the edit
  // ends.
  if (CanRenameSelectedFile()) _TreeView->EditSelectedTreeNode();
}

void TyFileSystemTreeView::RenameSelectedFolder() {
  if (CanRenameSelectedFolder()) _TreeView->EditSelectedTreeNode();
}

void TyFileSystemTreeView::CreateFile() {
  if (CanCreateFile()) CreateEntry(false);
}

void TyFileSystemTreeView::CreateFolder() {
  if (CanCreateFolder()) CreateEntry(true);
}

// Relies on the caller having passed CanCreateFile or CanCreateFolder, so that one folder node is
// selected.
void TyFileSystemTreeView::CreateEntry(bool Folder) {
  TTreeNode* Node = SelectedTreeNode();
  String Name;
  if (!AskNewEntryName(
          MakeGUID(Folder ? "{FE1B06B9-C496-4070-89FE-362C17AF165B}" : "{2B21C952-8E18-489B-ACC3-7846F7BC8FD9}"),
          Folder, Name))
    return;
  const Ref<IyFileSystemID> ParentID = getFSTreeNode(Node)->getFileSystemID();
  const NativeUInt Wnd = reinterpret_cast<NativeUInt>(Handle());
  if (Folder) FileSystems()->CreateFolder(ParentID, Name, Wnd);
  else FileSystems()->CreateFile(ParentID, Name, Wnd);
  // Comes before Expand because a folder that was empty until now may have lost its expander in an
  // earlier fill.
  _TreeView->WrapNode(Node)->setHasChildren(true);
  Expand(Node);
}

void TyFileSystemTreeView::DeleteSelectedFile() {
  if (!CanDeleteSelectedFile()) return;
  const Ref<IyFileSystemTreeNode> FS = getFSTreeNode(SelectedTreeNode());
  // The node is not removed here.
  DeleteEntryFile(FS->getFileSystemNode()->getDisplayName_OUTPUT(), FS->getFileSystemID()->getURL(),
                  reinterpret_cast<NativeUInt>(Handle()));
}

void TyFileSystemTreeView::DeleteSelectedFolder() {
  if (!CanDeleteSelectedFolder()) return;
  const Ref<IyFileSystemTreeNode> FS = getFSTreeNode(SelectedTreeNode());
  DeleteEntryFolder(FS->getFileSystemNode()->getDisplayName_OUTPUT(), FS->getFileSystemID()->getURL(),
                    reinterpret_cast<NativeUInt>(Handle()));
}

// --- Dragging ------------------------------------------------------------------------------

void TyFileSystemTreeView::CollectOLEActiveDragDropClipData(Integer, Integer, IyClipData* ClipData) {
  // Supplies the selected entries by index. A folder yields its entry with a null identity, a file
  // yields both, and false means there is no selected node at that index.
  CollectFileDragData(ClipData, [this](Integer I, Ref<IyFileSystemNode>& Entry, Ref<IyFileSystemID>& ID) {
    const Ref<IyFileSystemTreeNode> FS = getSelected(I);
    if (!FS) return false;
    Entry = FS->getFileSystemNode();
    ID = Entry && Entry->getIsFile() ? FS->getFileSystemID() : nullptr;
    return true;
  });
}

void TyFileSystemTreeView::StartOLEActiveDragDrop(Integer X, Integer Y, IyClipData* ClipData) {
  CollectOLEActiveDragDropClipData(X, Y, ClipData);
}
