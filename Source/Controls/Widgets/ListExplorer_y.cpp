#include "Controls/Widgets/ListExplorer_y.h"

#include "Controls/SystemImages_y.h"

namespace {

// The explorer's item: the list view's own item wrapper, plus the icon
// rectangle.
class CyListExplorerItem : public CyObject, public virtual IyListExplorerItem {
 public:
  CyListExplorerItem(TListExplorer* ListView, Ref<IyListItem> Item) : _ListView(ListView), _Item(std::move(Item)) {}
  void Read(const TyListItemRecord& Record) override { _Item->Read(Record); }
  void Write(TyListItemRecord& Record) override { _Item->Write(Record); }
  String getCaptionW(Integer Column) override { return _Item->getCaptionW(Column); }
  void setCaptionW(Integer Column, StringView CaptionW) override { _Item->setCaptionW(Column, CaptionW); }
  bool getChecked() override { return _Item->getChecked(); }
  void setChecked(bool Value) override { _Item->setChecked(Value); }
  TRect getIconRect() override { return _ListView->getListViewExtra()->IconRect(_Item->getListItem()); }
  Integer getImageIndex() override { return _Item->getImageIndex(); }
  void setImageIndex(Integer Value) override { _Item->setImageIndex(Value); }
  Integer getIndex() override { return _Item->getIndex(); }
  Integer getOverlayIndex() override { return _Item->getOverlayIndex(); }
  void setOverlayIndex(Integer Value) override { _Item->setOverlayIndex(Value); }
  bool getSelected() override { return _Item->getSelected(); }
  void setSelected(bool Value) override { _Item->setSelected(Value); }
  Ref<IyObject> getData() override { return _Item->getData(); }
  void setData(IyObject* Value) override { _Item->setData(Value); }
  TListItem* getListItem() override { return _Item->getListItem(); }

 private:
  TListExplorer* _ListView;
  Ref<IyListItem> _Item;
};

class CyListExplorerColumn : public CyObject, public virtual IyListExplorerColumn {
 public:
  explicit CyListExplorerColumn(Ref<IyListColumn> Column) : _Column(std::move(Column)) {}
  void Read(const TyListColumnRecord& Record) override { _Column->Read(Record); }
  void Write(TyListColumnRecord& Record) override { _Column->Write(Record); }
  TAlignment getAlignment() override { return _Column->getAlignment(); }
  void setAlignment(TAlignment Value) override { _Column->setAlignment(Value); }
  String getCaptionW() override { return _Column->getCaptionW(); }
  void setCaptionW(StringView Value) override { _Column->setCaptionW(Value); }
  bool getFixedWidth() override { return _Column->getFixedWidth(); }
  void setFixedWidth(bool Value) override { _Column->setFixedWidth(Value); }
  Integer getFormat() override { return _Column->getFormat(); }
  void setFormat(Integer Value) override { _Column->setFormat(Value); }
  Integer getImageIndex() override { return _Column->getImageIndex(); }
  void setImageIndex(Integer Value) override { _Column->setImageIndex(Value); }
  Integer getIndex() override { return _Column->getIndex(); }
  Integer getWidth() override { return _Column->getWidth(); }
  void setWidth(Integer Value) override { _Column->setWidth(Value); }

 private:
  Ref<IyListColumn> _Column;
};

Ref<IyListExplorerColumn> ExplorerColumn(Ref<IyListColumn> Column) {
  if (!Column) return nullptr;
  return New<CyListExplorerColumn>(std::move(Column));
}

}  // namespace

// --- The inner list ------------------------------------------------------------------------

TExplorerListView::TExplorerListView(TListExplorer* Owner) : TListViewW(Owner), _Explorer(Owner) {
  setBorderStyle(bsNone);
  OnMouseDown = [this](TListViewW*, TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    _Explorer->ListViewMouseDownEvent(Button, Shift, X, Y);
  };
  OnMouseUp = [this](TListViewW*, TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    _Explorer->ListViewMouseUpEvent(Button, Shift, X, Y);
  };
  OnMouseMove = [this](TListViewW*, TShiftState Shift, Integer X, Integer Y) {
    _Explorer->ListViewMouseMoveEvent(Shift, X, Y);
  };
  OnPaintImages = [this](TListViewW*, HDC DC, const TRect& Clip) { _Explorer->PaintSystemImages(DC, Clip); };
}

void TExplorerListView::ListViewColumnClickEvent(Integer Column) { _Explorer->ListViewColumnClickEvent(Column); }
void TExplorerListView::ListViewDeletionEvent(TListItem* Item) { _Explorer->ListViewDeletionEvent(Item); }
void TExplorerListView::ListViewEditedEvent(TListItem* Item, const String& Caption, bool& Allow) {
  _Explorer->ListViewEditedEvent(Item, Caption, Allow);
}
void TExplorerListView::ListViewEditingEvent(TListItem* Item, bool& Allow) {
  _Explorer->ListViewEditingEvent(Item, Allow);
}
void TExplorerListView::ListViewSelectingEvent(TListItem* Item, bool& Allow) {
  _Explorer->ListViewSelectingEvent(Item, Allow);
}
void TExplorerListView::ListViewSelectItemEvent() { _Explorer->ListViewSelectItemEvent(); }
void TExplorerListView::ListViewClickEvent() { _Explorer->ListViewClickEvent(); }
void TExplorerListView::ListViewDblClickEvent() { _Explorer->ListViewDblClickEvent(); }
void TExplorerListView::ListViewViewStyleChangedEvent() { _Explorer->ListViewViewStyleChangedEvent(); }

// --- The outer control ---------------------------------------------------------------------

TListExplorer::TListExplorer(TWinControl* Owner) : TWinControlW(Owner) {
  setBorderStyle(bsSingle);
  _ListView = new TExplorerListView(this);
  _ListView->SetParent(this);
  _ListView->SetAlign(alClient);
  _ListView->setCtl3D(false);
  SetTabStop(false);
}

TListExplorer::~TListExplorer() noexcept {
  // The items' deletion events must not reach the events of a control that
  // is going.
  OnDeleting = nullptr;
  OnSelectItem = nullptr;
  OnSelectingItem = nullptr;
  // Gone while this control is whole, so nothing the inner list reports on
  // its way out reaches a half-destroyed explorer.
  delete _ListView;
  _ListView = nullptr;
}

Ref<IyListExplorerColumn> TListExplorer::InsertColumnAtEnd() { return ExplorerColumn(_ListView->InsertColumnAtEnd()); }
void TListExplorer::RemoveColumn(Integer Index) { _ListView->RemoveColumn(Index); }
void TListExplorer::RemoveAllColumns() { _ListView->RemoveAllColumns(); }
void TListExplorer::BeginUpdate() { _ListView->BeginUpdate(); }
void TListExplorer::EndUpdate() { _ListView->EndUpdate(); }

Ref<IyListExplorerItem> TListExplorer::InsertBefore(TListItem* ListItem) {
  return WrapItem(_ListView->InsertBefore(ListItem)->getListItem());
}

void TListExplorer::Remove(TListItem* ListItem) { _ListView->Remove(ListItem); }
void TListExplorer::RemoveSelectedItems() { _ListView->RemoveSelectedItems(); }
void TListExplorer::Clear() { _ListView->Clear(); }
void TListExplorer::Clear(TListItem* ListItem) { _ListView->Clear(ListItem); }
void TListExplorer::Close() { _ListView->Close(); }
void TListExplorer::CheckAll(bool Checked) { _ListView->CheckAll(Checked); }
void TListExplorer::EditSelectedListItem() { _ListView->EditSelectedListItem(); }

void TListExplorer::Select(TListItem* ListItem) {
  if (!ListItem) return;
  _ListView->WrapItem(ListItem)->setSelected(true);
}

void TListExplorer::SelectAll() { _ListView->SelectAll(); }

void TListExplorer::CustomSort(const TListExplorerSortProc& SortProc, Integer ColumnIndex,
                               TListExplorerSortDirection SortDirection) {
  _ListView->CustomSort(SortProc, ColumnIndex, SortDirection);
}

void TListExplorer::CustomSortByRanks(const TListExplorerRankProc& RankProc, Integer ColumnIndex,
                                      TListExplorerSortDirection SortDirection) {
  _ListView->CustomSortByRanks(RankProc, ColumnIndex, SortDirection);
}

Ref<IyListExplorerColumn> TListExplorer::getColumns(Integer Index) {
  return ExplorerColumn(_ListView->getColumns(Index));
}

Ref<IyListExplorerItem> TListExplorer::getItem(Integer Index) { return WrapItem(getListViewExtra()->ItemAt(Index)); }

Ref<IyListExplorerItem> TListExplorer::WrapItem(TListItem* Item) {
  if (!Item) return nullptr;
  return New<CyListExplorerItem>(this, _ListView->WrapItem(Item));
}

void TListExplorer::setColorGroup(TyColorGroup Value) {
  TWinControlW::setColorGroup(Value);
  _ListView->setColorGroup(Value);
}

// --- Forwarding ----------------------------------------------------------------------------

void TListExplorer::ListViewColumnClickEvent(Integer Column) {
  if (OnColumnClick) OnColumnClick(this, getColumns(Column).get());
}

void TListExplorer::ListViewDeletionEvent(TListItem* Item) {
  if (OnDeleting) OnDeleting(this, WrapItem(Item).get());
}

void TListExplorer::ListViewEditedEvent(TListItem* Item, const String& Caption, bool& Allow) {
  if (OnEdited) OnEdited(this, WrapItem(Item).get(), Caption, Allow);
}

void TListExplorer::ListViewEditingEvent(TListItem* Item, bool& Allow) {
  if (OnEditing) OnEditing(this, WrapItem(Item).get(), Allow);
}

void TListExplorer::ListViewSelectingEvent(TListItem* Item, bool& Allow) {
  if (OnSelectingItem) OnSelectingItem(this, WrapItem(Item).get(), Allow);
}

void TListExplorer::ListViewSelectItemEvent() {
  if (OnSelectItem) OnSelectItem(this);
}

void TListExplorer::ListViewClickEvent() {
  if (OnClick) OnClick(this);
}

void TListExplorer::ListViewDblClickEvent() {
  if (OnLeftButtonDoubleClick) OnLeftButtonDoubleClick(this);
}

void TListExplorer::ListViewViewStyleChangedEvent() {
  if (OnViewStyleChanged) OnViewStyleChanged(this);
}

void TListExplorer::ListViewMouseDownEvent(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TListExplorer::ListViewMouseMoveEvent(TShiftState Shift, Integer X, Integer Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TListExplorer::ListViewMouseUpEvent(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

// --- Painting ------------------------------------------------------------------------------

void TListExplorer::PaintSystemImages(HDC DC, const TRect& Clip) {
  TListViewExtra* X = getListViewExtra();
  if (X->ItemCount() == 0) return;
  const TSize Layout = X->GetViewStyle() == vsReport ? TSize{} : X->LayoutCellSize();
  Integer First, Last;
  X->VisibleItemRange(First, Last, Layout);
  if (First > Last) return;
  const Ref<IySystemImages> Images = GetSystemImages();
  // Rows of the report view start below the header.
  const Integer Top = X->GetViewStyle() == vsReport ? X->RowsTop() : 0;
  const TRect Client = X->ClientRect();
  const TyClipState Saved = SaveClip(DC);
  IntersectClipRect(DC, Client.Left, Top, Client.Right, Client.Bottom);
  TListItem* Item = X->ItemAt(First);
  for (Integer I = First; I <= Last && Item; ++I, Item = X->GetNextSibling(Item)) {
    const Integer Image = X->ItemRecord(Item).ImageIndex;
    if (Image < 0) continue;
    const TRect R = X->IconRect(Item, Layout);
    const Integer W = R.Right - R.Left, H = R.Bottom - R.Top;
    if (W <= 0 || H <= 0 || R.Bottom <= Top) continue;
    if (R.Right <= Clip.Left || R.Left >= Clip.Right || R.Bottom <= Clip.Top || R.Top >= Clip.Bottom) continue;
    Images->Draw(DC, Image, R.Left, R.Top, W, H);
  }
  RestoreClip(DC, Saved);
}
