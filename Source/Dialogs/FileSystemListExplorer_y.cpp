#include "Dialogs/FileSystemListExplorer_y.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "Controls/ClipData_y.h"
#include "Controls/FileSystemListeners_y.h"
#include "Dialogs/FileViews_y.h"
#include "IO/FileSystemEntries_y.h"
#include "IO/FolderWatcher_y.h"
#include "System/Exceptions_y.h"
#include "System/Wait_y.h"

namespace {

Ref<IyFileSystemNode> ListItemNode(IyListExplorerItem* Item) {
  if (!Item) return nullptr;
  return Query<IyFileSystemNode>(Item->getData());
}

class CyFileSystemListItem : public CyObject, public virtual IyFileSystemListItem {
 public:
  CyFileSystemListItem(TyFileSystemListExplorer* Explorer, Ref<IyListExplorerItem> Item)
      : _Explorer(Explorer), _Item(std::move(Item)) {}

  void UpdateImages() override {
    const Ref<IyFileSystemNode> Node = getFileSystemNode();
    _Item->setOverlayIndex(LocalEntryOverlay(getFileSystemID(), Node && Node->getIsLink(), _Item->getOverlayIndex()));
  }
  Ref<IyFileSystemID> getFileSystemID() override {
    const Ref<IyFileSystemNode> Node = getFileSystemNode();
    if (!Node) return nullptr;
    if (Ref<IyFileSystemID> Own = Node->getFileSystemID()) return Own;
    const Ref<IyFileSystemID> Root = _Explorer->getRootFileSystemID();
    if (!Root || !Node->getFileSystemIDNode()) return nullptr;
    return Root->getHost()->Add(Root->getNodes()->Add(Node->getFileSystemIDNode()));
  }
  Ref<IyFileSystemIDNode> getFileSystemIDNode() override {
    const Ref<IyFileSystemNode> Node = getFileSystemNode();
    return Node ? Node->getFileSystemIDNode() : nullptr;
  }
  Ref<IyFileSystemNode> getFileSystemNode() override { return ListItemNode(_Item.get()); }

 private:
  TyFileSystemListExplorer* _Explorer;
  Ref<IyListExplorerItem> _Item;
};

// The captions after the name (date modified, type, size), made from the
// item's entry when its row is first shown or read: the date text alone
// costs more than listing the entry, and a large folder shows a few rows.
// An entry whose details cannot be read shows blanks.
void FileListMakeCaptions(TyListItemRecord& R) {
  if (R.Captions.size() < 4) R.Captions.resize(4);
  const Ref<IyFileSystemNode> Node = Query<IyFileSystemNode>(R.Data);
  if (!Node) return;
  try {
    const Ref<IyUTCDateTime> Time = Node->getTimeLastWrite();
    R.Captions[1] = Time ? Time->ToLocalDateTime()->getToStr() : String(u" ");
    R.Captions[2] = Node->getTypeName();
    R.Captions[3] = Node->getIsFolder() ? String(u" ") : Node->getSizeAsString();
  } catch (const std::exception&) {
    R.Captions[1] = R.Captions[2] = R.Captions[3] = u" ";
  }
}

}  // namespace

TyFileSystemListExplorer::TyFileSystemListExplorer(TWinControl* Owner) : TWinControlW(Owner) {
  _LargeImages = std::make_unique<TyFakeImageList>();
  _SmallImages = std::make_unique<TyFakeImageList>();
  _ListExplorer = new TListExplorer(this);
  _ListExplorer->SetParent(this);
  _ListExplorer->SetAlign(alClient);
  _ListExplorer->setAutoSizeColumns(false);
  _ListExplorer->setBorderStyle(bsNone);
  _ListExplorer->setCtl3D(false);
  _ListExplorer->setGridLines(false);
  _ListExplorer->setLargeImages(_LargeImages.get());
  _ListExplorer->setMultiSelect(true);
  _ListExplorer->setReadOnly(false);
  _ListExplorer->setRowSelect(true);
  _ListExplorer->setSmallImages(_SmallImages.get());
  _ListExplorer->setUseExplorerTheme(true);
  _ListExplorer->setViewStyle(vsReport);
  _ListExplorer->getListViewExtra()->OnMakeCaptions = [](TListItem*, TyListItemRecord& R) { FileListMakeCaptions(R); };
  _ListExplorer->OnColumnClick = [this](TListExplorer*, IyListExplorerColumn* Column) {
    ListViewColumnClickEvent(Column);
  };
  _ListExplorer->OnEdited = [this](TListExplorer*, IyListExplorerItem* Item, const String& Caption, bool& Allow) {
    ListViewEditedEvent(Item, Caption, Allow);
  };
  _ListExplorer->OnEditing = [this](TListExplorer*, IyListExplorerItem*, bool& Allow) {
    if (OnEditing) OnEditing(this);
    Allow = true;
  };
  _ListExplorer->OnLeftButtonDoubleClick = [this](TWinControlW*) {
    if (OnLeftButtonDoubleClick) OnLeftButtonDoubleClick(this);
  };
  _ListExplorer->OnMouseDown = [this](TListExplorer*, TMouseButton Button, TShiftState, Integer X, Integer Y) {
    ListViewMouseDownEvent(Button, X, Y);
  };
  _ListExplorer->OnMouseMove = [this](TListExplorer*, TShiftState, Integer X, Integer Y) {
    if (!getIsPendingOLEActiveDragDrop()) return;
    const TPoint P = TWinControl::ScreenToClient(getListExplorer()->getListViewExtra()->ClientToScreen(TPoint{X, Y}));
    CheckOLEActiveDragDropPending(P.X, P.Y);
  };
  _ListExplorer->OnMouseUp = [this](TListExplorer*, TMouseButton Button, TShiftState, Integer X, Integer Y) {
    if (Button == mbLeft) EndOLEActiveDragDropPending(X, Y);
  };
  _ListExplorer->OnViewStyleChanged = [this](TListExplorer*) {
    if (OnViewStyleChanged) OnViewStyleChanged(this);
  };
  AttachSelectionEvents();
}

TyFileSystemListExplorer::~TyFileSystemListExplorer() noexcept {
  try {
    WatchRoot(nullptr);
  } catch (...) {
    // The watch ends with the process at the latest.
  }
  _ListExplorer->OnSelectItem = nullptr;
  _ListExplorer->OnSelectingItem = nullptr;
  // The base's DestroyWnd does not reach the override any more.
  if (HandleAllocated()) GetFileSystemListeners()->Remove(Handle());
  // The list goes before the image lists it draws with.
  delete _ListExplorer;
  _ListExplorer = nullptr;
}

void TyFileSystemListExplorer::AttachSelectionEvents() {
  _ListExplorer->OnSelectItem = [this](TListExplorer*) {
    if (OnSelectItem) OnSelectItem(this);
  };
  _ListExplorer->OnSelectingItem = [](TListExplorer*, IyListExplorerItem*, bool&) {};
}

void TyFileSystemListExplorer::CreateWnd() {
  TWinControlW::CreateWnd();
  GetFileSystemListeners()->Add(Handle());
  // A re-created window finds its columns in the inner list.
  if (_ListExplorer->getColumnCount() > 0) return;
  static constexpr const char16_t* Captions[] = {u"Name", u"Date modified", u"Type", u"Size"};
  static constexpr Integer Widths[] = {250, 125, 125, 125};
  for (const char16_t* Caption : Captions) _ListExplorer->InsertColumnAtEnd()->setCaptionW(Caption);
  _ListExplorer->getColumns(3)->setAlignment(taRightJustify);
  for (Integer I = 0; I < 4; ++I) _ListExplorer->getColumns(I)->setWidth(Widths[I]);
}

void TyFileSystemListExplorer::DestroyWnd() {
  GetFileSystemListeners()->Remove(Handle());
  TWinControlW::DestroyWnd();
}

void TyFileSystemListExplorer::setColorGroup(TyColorGroup Value) {
  TWinControlW::setColorGroup(Value);
  _ListExplorer->setColorGroup(Value);
}

// --- Opening and filling -------------------------------------------------------------------

void TyFileSystemListExplorer::Open(const Ref<IyFileSystemID>& NewRootFileSystemID) {
  FillListItems(NewRootFileSystemID);
  if (OnOpened) OnOpened(this);
}

void TyFileSystemListExplorer::Open(const Ref<IyURL>& NewRootURL) { Open(FileSystems()->URLToID(NewRootURL)); }

void TyFileSystemListExplorer::Open(StringView NewRootURL) { Open(Ref<IyURL>(New<CyURL>(NewRootURL))); }

void TyFileSystemListExplorer::Close() {
  _ListExplorer->OnSelectingItem = nullptr;
  _ListExplorer->OnSelectItem = nullptr;
  try {
    _ListExplorer->Close();
  } catch (...) {
    AttachSelectionEvents();
    throw;
  }
  AttachSelectionEvents();
}

void TyFileSystemListExplorer::RefreshFolder() {
  if (!CanRefreshFolder()) return;
  FillListItems(_RootFileSystemID);
  if (OnSynced) OnSynced(this);
}

namespace {
// The unique name of an item's entry, without a copy where the entry is
// a walked node.
const String* UniqueNameOf(IyObject* Data, String& Copy) {
  if (const auto* Node = dynamic_cast<const CyFileSystemNode*>(Data)) return &Node->UniqueName();
  const Ref<IyFileSystemNode> Node = Query<IyFileSystemNode>(Ref<IyObject>(Data));
  if (!Node) return nullptr;
  Copy = Node->getDisplayName_OUTPUT_UNIQUE();
  return &Copy;
}

// A list's items by the unique names of their entries, a later item of the
// same name in the place of an earlier one: the names' hashes in one sorted
// array (no map node and no copy of a name per item).
class TyItemsByName {
 public:
  explicit TyItemsByName(TListViewExtra* X) : _X(X) {
    String Copy;
    for (TListItem* Item = X->ItemAt(0); Item; Item = X->GetNextSibling(Item))
      if (const String* Name = UniqueNameOf(X->ItemRecord(Item).Data.get(), Copy))
        _Entries.push_back({std::hash<String>()(*Name), Item});
    std::stable_sort(_Entries.begin(), _Entries.end(),
                     [](const TyEntry& A, const TyEntry& B) { return A.Hash < B.Hash; });
    // Of the items of one name only the last stays.
    for (size_t I = 0; I < _Entries.size(); ++I)
      for (size_t J = I + 1; J < _Entries.size() && _Entries[J].Hash == _Entries[I].Hash; ++J)
        if (_Entries[I].Item && _Entries[J].Item && Same(_Entries[I].Item, _Entries[J].Item)) {
          _Entries[I].Item = nullptr;
          break;
        }
  }
  // The item of Name, once: nil when there is none or it was taken.
  TListItem* Take(const String& Name) {
    const size_t Hash = std::hash<String>()(Name);
    auto It =
        std::lower_bound(_Entries.begin(), _Entries.end(), Hash, [](const TyEntry& E, size_t H) { return E.Hash < H; });
    String Copy;
    for (; It != _Entries.end() && It->Hash == Hash; ++It) {
      if (!It->Item) continue;
      const String* Own = UniqueNameOf(_X->ItemRecord(It->Item).Data.get(), Copy);
      if (Own && *Own == Name) return std::exchange(It->Item, nullptr);
    }
    return nullptr;
  }
  // The items no entry took.
  template <class F>
  void ForEachLeft(F Each) const {
    for (const TyEntry& E : _Entries)
      if (E.Item) Each(E.Item);
  }

 private:
  struct TyEntry {
    size_t Hash;
    TListItem* Item;
  };
  bool Same(TListItem* A, TListItem* B) const {
    String CopyA, CopyB;
    const String* NameA = UniqueNameOf(_X->ItemRecord(A).Data.get(), CopyA);
    const String* NameB = UniqueNameOf(_X->ItemRecord(B).Data.get(), CopyB);
    return NameA && NameB && *NameA == *NameB;
  }
  TListViewExtra* _X;
  std::vector<TyEntry> _Entries;
};
}  // namespace

void TyFileSystemListExplorer::FillListItems(const Ref<IyFileSystemID>& NewRootFileSystemID) {
  if (!NewRootFileSystemID) throw QuillException(u"No folder to list.");
  CyWaitGuard Wait(true);
  _ListExplorer->BeginUpdate();
  struct TyEndUpdate {
    TListExplorer* L;
    ~TyEndUpdate() { L->EndUpdate(); }
  } EndUpdate{_ListExplorer};
  // Listed first: a folder that cannot be listed changes nothing.
  const Ref<IyFileSystemIterator> Iterator = NewRootFileSystemID->OpenIterator(u"");
  bool Done = Iterator->getIsDone();
  if (!_RootFileSystemID || !_RootFileSystemID->IsSameAsObject(NewRootFileSystemID)) {
    Close();
    _RootFileSystemID = NewRootFileSystemID;
    WatchRoot(NewRootFileSystemID);
    // A local folder's entries are plain memory (names, URLs, times): a
    // removed or closed list of them is released on the release thread.
    const Ref<IyURL> URL = NewRootFileSystemID->getURL();
    _ListExplorer->setReleaseDataAside(URL && URL->getIsLocal());
  }
  // The current items by the unique names of their entries.
  TListViewExtra* X = _ListExplorer->getListViewExtra();
  TyItemsByName Cache(X);
  for (; !Done; Iterator->Next(), Done = Iterator->getIsDone()) {
    const Ref<IyFileSystemNode> Node = Iterator->getCurrentNode();
    if (Node->getIsFolder() ? !_ShowFolders : !_ShowFiles) continue;
    Ref<IyListExplorerItem> Item;
    String Copy;
    const String* Name = UniqueNameOf(Node.get(), Copy);
    if (TListItem* Found = Name ? Cache.Take(*Name) : nullptr) {
      Item = _ListExplorer->WrapItem(Found);
      // The entry's name did not change: its collation key stays.
      auto* Fresh = dynamic_cast<CyFileSystemNode*>(Node.get());
      auto* Kept = dynamic_cast<CyFileSystemNode*>(X->ItemRecord(Found).Data.get());
      if (Fresh && Kept) Fresh->TakeNameSortKey(*Kept);
    } else {
      Item = _ListExplorer->InsertBefore(nullptr);
    }
    Item->setCaptionW(0, Node->getDisplayName_OUTPUT());
    Item->setImageIndex(Node->getImageIndex(false));
    Item->setOverlayIndex(Node->getImageOverlayIndex());
    Item->setData(Node.get());
    // The other captions follow from the entry when the row is read.
    X->ItemRecord(Item->getListItem()).CaptionsPending = true;
  }
  Cache.ForEachLeft([&](TListItem* Item) { _ListExplorer->Remove(Item); });
  const Integer Sorted = _ListExplorer->getSortedColumn();
  Sort(Sorted ? std::abs(Sorted) - 1 : 0, dirSortUp);
}

void TyFileSystemListExplorer::WatchRoot(const Ref<IyFileSystemID>& Root) {
  const Ref<IyFolderWatcher> Watcher = GetFolderWatcher();
  if (!Watcher) return;
  if (_Watched) Watcher->Unwatch(_Watched);
  _Watched = nullptr;
  const Ref<IyURL> URL = Root ? Root->getURL() : nullptr;
  if (URL && URL->getIsLocal() && Watcher->Watch(URL)) _Watched = URL;
}

namespace {
// Ranks the entries by name from one collation key each, in the order the
// folder's Compare gives (a stable sort); false, with nothing ranked, when
// no key can be made.
bool RankByNameKeys(const std::vector<std::pair<TListItem*, Ref<IyFileSystemNode>>>& Entries, Integer SortedColumn,
                    std::vector<size_t>& Ranks) {
  std::vector<TyFileSystemNameSortKey> Keys(Entries.size());
  for (size_t I = 0; I < Entries.size(); ++I)
    if (!MakeFileSystemNameSortKey(Entries[I].second, Keys[I])) return false;
  std::vector<size_t> Order(Entries.size());
  for (size_t I = 0; I < Order.size(); ++I) Order[I] = I;
  const auto Less = [&](size_t L, size_t R) {
    return CompareFileSystemNameSortKeys(Keys[L], Keys[R], SortedColumn) < 0;
  };
  if (!std::is_sorted(Order.begin(), Order.end(), Less)) std::stable_sort(Order.begin(), Order.end(), Less);
  for (size_t I = 0; I < Order.size(); ++I) Ranks[Entries[Order[I]].first->Index] = I;
  return true;
}
}  // namespace

void TyFileSystemListExplorer::Sort(Integer ColumnIndex, TListExplorerSortDirection SortDirection) {
  // The root's Compare orders the entries. Each item's node is looked up
  // once and the entries ordered once by Compare (by name from one
  // collation key each); the list then places its items by those ranks, so
  // a large folder costs one ordering of its nodes instead of two node
  // look-ups per comparison of the list's own sort.
  const Ref<IyFileSystemID> Comparer = _RootFileSystemID;
  TListViewExtra* X = _ListExplorer->getListViewExtra();
  _ListExplorer->CustomSortByRanks(
      [&](Integer SortedColumn) {
        const size_t Count = static_cast<size_t>(X->ItemCount());
        // Without a comparer every item keeps its place.
        std::vector<size_t> Ranks(Count, 0);
        if (!Comparer) return Ranks;
        std::vector<std::pair<TListItem*, Ref<IyFileSystemNode>>> Entries;
        Entries.reserve(Count);
        for (TListItem* Item = X->ItemAt(0); Item; Item = X->GetNextSibling(Item))
          if (Ref<IyFileSystemNode> Node = Query<IyFileSystemNode>(X->ItemRecord(Item).Data))
            Entries.emplace_back(Item, std::move(Node));
        // Items without a node go last.
        Ranks.assign(Count, Entries.size());
        if (std::abs(SortedColumn) == 1 && RankByNameKeys(Entries, SortedColumn, Ranks)) return Ranks;
        // A folder listed in the order asked for (servers list by name)
        // costs one comparison per entry.
        const auto Less = [&](const auto& L, const auto& R) {
          return Comparer->Compare(L.second, R.second, SortedColumn) < 0;
        };
        if (!std::is_sorted(Entries.begin(), Entries.end(), Less))
          std::stable_sort(Entries.begin(), Entries.end(), Less);
        for (size_t I = 0; I < Entries.size(); ++I) Ranks[Entries[I].first->Index] = I;
        return Ranks;
      },
      ColumnIndex, SortDirection);
}

void TyFileSystemListExplorer::ListViewColumnClickEvent(IyListExplorerColumn* Column) {
  if (Column) Sort(Column->getIndex(), dirSortChange);
}

// --- Selection -----------------------------------------------------------------------------

Ref<IyFileSystemListItem> TyFileSystemListExplorer::getFSListItem(IyListExplorerItem* ListExplorerItem) {
  if (!ListExplorerItem) return nullptr;
  return New<CyFileSystemListItem>(this, Ref<IyListExplorerItem>(ListExplorerItem));
}

Ref<IyFileSystemListItem> TyFileSystemListExplorer::getFirstSelected() {
  return getFSListItem(_ListExplorer->WrapItem(_ListExplorer->getFirstSelectedItem()).get());
}

Ref<IyFileSystemListItem> TyFileSystemListExplorer::getSelected(Integer Index) {
  return getFSListItem(_ListExplorer->WrapItem(_ListExplorer->getSelectedItem(Index)).get());
}

Integer TyFileSystemListExplorer::getFirstSelectedIndex() {
  TListItem* Item = _ListExplorer->getFirstSelectedItem();
  return Item ? static_cast<Integer>(Item->Index) : -1;
}

Integer TyFileSystemListExplorer::getSelectedIndex(Integer Index) {
  TListItem* Item = _ListExplorer->getSelectedItem(Index);
  return Item ? static_cast<Integer>(Item->Index) : -1;
}

Ref<IyFileSystemNode> TyFileSystemListExplorer::FirstSelectedNode() {
  return ListItemNode(_ListExplorer->WrapItem(_ListExplorer->getFirstSelectedItem()).get());
}

// --- Commands ------------------------------------------------------------------------------

bool TyFileSystemListExplorer::CanCreateFile() {
  return _RootFileSystemID && _RootFileSystemID->getURL()->getIsFolder();
}

bool TyFileSystemListExplorer::CanDeleteSelectedFile() {
  const Ref<IyFileSystemNode> Node = FirstSelectedNode();
  return Node && Node->getIsFile() && !Node->getIsLink();
}

bool TyFileSystemListExplorer::CanDeleteSelectedFolder() {
  const Ref<IyFileSystemNode> Node = FirstSelectedNode();
  return Node && Node->getIsFolder() && !Node->getIsLink();
}

void TyFileSystemListExplorer::CreateFile() {
  if (CanCreateFile()) CreateEntry(false);
}

void TyFileSystemListExplorer::CreateFolder() {
  if (CanCreateFolder()) CreateEntry(true);
}

void TyFileSystemListExplorer::CreateEntry(bool Folder) {
  String Name;
  if (!AskNewEntryName(
          MakeGUID(Folder ? "{795B6EE4-221D-4783-BD92-6F3EC254ED28}" : "{3C6F9AA0-316C-476B-9993-E9A90E6F3A42}"),
          Folder, Name))
    return;
  const NativeUInt Wnd = reinterpret_cast<NativeUInt>(Handle());
  if (Folder) FileSystems()->CreateFolder(_RootFileSystemID, Name, Wnd);
  else FileSystems()->CreateFile(_RootFileSystemID, Name, Wnd);
}

void TyFileSystemListExplorer::DeleteSelectedFile() {
  if (!CanDeleteSelectedFile()) return;
  const Ref<IyFileSystemListItem> Item = getFirstSelected();
  DeleteEntryFile(Item->getFileSystemNode()->getDisplayName_OUTPUT(), Item->getFileSystemID()->getURL(),
                  reinterpret_cast<NativeUInt>(Handle()));
}

void TyFileSystemListExplorer::DeleteSelectedFolder() {
  if (!CanDeleteSelectedFolder()) return;
  const Ref<IyFileSystemListItem> Item = getFirstSelected();
  DeleteEntryFolder(Item->getFileSystemNode()->getDisplayName_OUTPUT(), Item->getFileSystemID()->getURL(),
                    reinterpret_cast<NativeUInt>(Handle()));
}

void TyFileSystemListExplorer::RenameSelectedFile() {
  if (CanRenameSelectedFile()) _ListExplorer->EditSelectedListItem();
}

void TyFileSystemListExplorer::RenameSelectedFolder() {
  if (CanRenameSelectedFolder()) _ListExplorer->EditSelectedListItem();
}

void TyFileSystemListExplorer::ListViewEditedEvent(IyListExplorerItem* Item, const String& Caption, bool& Allow) {
  if (OnEdited) OnEdited(this);
  const Ref<IyFileSystemNode> Node = ListItemNode(Item);
  if (!Node || !_RootFileSystemID) return;
  try {
    CyWaitGuard Wait(false);
    const NativeUInt Wnd = reinterpret_cast<NativeUInt>(Handle());
    if (Node->getIsFile())
      FileSystems()->RenameFile(_RootFileSystemID, Node->getFileSystemIDNode(), Caption, true, Wnd);
    else FileSystems()->RenameFolder(_RootFileSystemID, Node->getFileSystemIDNode(), Caption, Wnd);
  } catch (const std::exception& E) {
    // The list keeps the old name; the user sees why.
    Allow = false;
    ShowExceptionBox(E);
  }
}

// --- Change notices ------------------------------------------------------------------------

void TyFileSystemListExplorer::WndProc(TMessage& M) {
  if (M.Msg == WM_FILESYSTEMCHANGE) {
    if (M.WParam == 0 && M.LParam) {
      try {
        const Ref<IyURL> URL(reinterpret_cast<IyURL*>(M.LParam));
        const Ref<IyFileSystemID> ID = FileSystems()->URLToID(URL);
        if (_RootFileSystemID && ID && _RootFileSystemID->IsSameAsObject(ID)) {
          RefreshFolder();
        } else {
          for (Integer I = 0; I < getCount(); ++I) getFSListItem(getItems(I).get())->UpdateImages();
        }
      } catch (...) {
        // A notice that cannot be followed leaves the list as it is.
      }
    }
    M.Result = 0;
    return;
  }
  TWinControlW::WndProc(M);
}

// --- Dragging ------------------------------------------------------------------------------

void TyFileSystemListExplorer::ListViewMouseDownEvent(TMouseButton Button, Integer X, Integer Y) {
  if (Button != mbLeft) return;
  // Only a press on a selected item drags (the press has selected it); one
  // on the header or on free space does not.
  TListViewExtra* Inner = _ListExplorer->getListViewExtra();
  TListItem* Item = nullptr;
  if (Inner->GetViewStyle() != vsReport) {
    Item = Inner->LayoutItemAt(X, Y);
  } else {
    const THitInfo H = Inner->GetHitTestInfoAt(X, Y);
    if (!(H.HitPositions & hiOnHeader)) Item = H.HitNode;
  }
  if (!Item || !Inner->Selected(Item)) return;
  const TPoint P = TWinControl::ScreenToClient(Inner->ClientToScreen(TPoint{X, Y}));
  StartOLEActiveDragDropPending(P.X, P.Y);
}

void TyFileSystemListExplorer::CollectOLEActiveDragDropClipData(Integer, Integer, IyClipData* ClipData) {
  CollectFileDragData(ClipData, [this](Integer I, Ref<IyFileSystemNode>& Entry, Ref<IyFileSystemID>& ID) {
    const Ref<IyFileSystemListItem> Item = getSelected(I);
    if (!Item) return false;
    Entry = Item->getFileSystemNode();
    ID = Entry && Entry->getIsFile() ? Item->getFileSystemID() : nullptr;
    return true;
  });
}

void TyFileSystemListExplorer::StartOLEActiveDragDrop(Integer X, Integer Y, IyClipData* ClipData) {
  CollectOLEActiveDragDropClipData(X, Y, ClipData);
}
