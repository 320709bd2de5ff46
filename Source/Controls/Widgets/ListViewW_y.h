// The own list view: a themed outer control hosting one inner list
// (`TListViewExtra`, a tree grid holding one top-level node per item).
//
// Callers work with short-lived wrappers: `IyListItem` for an item and
// `IyListColumn` for a column, made anew on every request and reading the
// inner control on every call (two wrappers of one item are different
// objects; a column wrapper keeps its index and goes stale when columns
// before it go). An item carries one counted `IyObject` of the caller's as
// its data; replacing it or removing the item releases it.
//
// Report view lays the items out on the grid with its header (clickable:
// `OnColumnClick`); icon, small-icon and list views are layouts of the
// control's own over the same items (icon cells of a fixed size; small-icon
// and list cells as wide as the widest caption, measured per layout, so a
// layout costs time linear in the items). Sorting goes through a caller's
// compare routine that receives the signed sorted column (column C sorted
// up is C + 1, down -(C + 1), 0 unsorted); the direction shows as " 🡩" or
// " 🡫" at the end of the column's caption. With `AutoSizeColumns` the last
// column takes the width the others leave; when it has shrunk to nothing
// the horizontal scroll bar shows.
//
// Notifications arrive as typed calls in the platform's order: a state
// change of an item (selection, check) asks `OnSelectingItem` first, which
// may veto it; a check-box change then raises `OnCheck`; label editing asks
// `OnEditing` and ends with `OnEdited` (Escape ends without it); Enter and a
// double click raise the base's `OnLeftButtonDoubleClick`. The pointer
// resting on an item asks `OnInfoTip` for its info tip, shown as the hint
// while the pointer stays on that item.
//
// When the inner window is destroyed (a change of `UseExplorerTheme`, a
// re-created parent), columns and items are moved into a snapshot, data
// references and captions still to be made included (they are made when
// the replayed item is first read), and moved back when the window is made
// again; a
// snapshot that is never replayed releases its references with the
// control.
//
// Virtual items (`setVirtualItems`): the control holds a count and a
// routine that gives the caption of item I in column C when it is asked for
// (painting, `getCaptionW`, measuring), so a list of hundreds of thousands
// of rows costs neither a record nor a string per cell. Only the items that
// are reached get a record (data, check, image, selection). The captions of
// virtual items cannot be set; an item inserted among them takes the
// caption of its index. `Clear` ends the mode; a window re-creation keeps
// it (count, routine and the records made).
//
// Painting: in report view without the explorer theme and without check
// boxes the control paints the rows itself (full-width row colours of the
// colour group: focused or unfocused selection, hot under the mouse); in
// colour group B it paints the header items too.
//
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Controls/WinControlW_y.h"
#include "Platform/TreeGrid/VirtualTrees_y.h"
#include "System/Object_y.h"

class TListViewW;
class TListViewExtra;

// The inner control's item: its grid node (one top-level node per item).
using TListItem = TVirtualNode;

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
enum TListViewWSortDirection { dirSortUp, dirSortDown, dirSortChange };

using TCustomDrawState = uint32_t;
constexpr TCustomDrawState cdsSelected = 1, cdsFocused = 16, cdsHot = 64;

// The markers appended to a sorted column's caption: arrows of the
// dialog font's own range (DejaVu Sans has no glyph for the wide-headed
// arrows of the supplemental block, which showed as a missing-glyph box).
inline constexpr StringView ListViewSortUpMarker = u" \u2191";
inline constexpr StringView ListViewSortDownMarker = u" \u2193";

// One item or column as a snapshot keeps it.
struct TyListItemRecord {
  std::vector<String> Captions;
  // The captions past the first are still to be made by the list's
  // OnMakeCaptions, at their first reading (a large list makes the texts
  // of the rows it shows only).
  bool CaptionsPending = false;
  Ref<IyObject> Data;
  bool Checked = false;
  Integer ImageIndex = -1;
  Integer OverlayIndex = 0;
  bool Selected = false;
};
struct TyListColumnRecord {
  String Caption;
  Integer ImageIndex = -1;
  Integer Width = 100;
  Integer Format = 0;
};

struct IyListItem : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{B8D4E1A7-52C3-4F09-9E6B-0A7C3D2F81E4}");
  virtual void Read(const TyListItemRecord& Record) = 0;
  virtual void Write(TyListItemRecord& Record) = 0;
  virtual String getCaptionW(Integer Column) = 0;
  virtual void setCaptionW(Integer Column, StringView CaptionW) = 0;
  virtual bool getChecked() = 0;
  virtual void setChecked(bool Value) = 0;
  virtual Integer getImageIndex() = 0;
  // -1 (no image) is stored as -2.
  virtual void setImageIndex(Integer Value) = 0;
  virtual Integer getIndex() = 0;
  virtual Integer getOverlayIndex() = 0;
  virtual void setOverlayIndex(Integer Value) = 0;
  virtual bool getSelected() = 0;
  virtual void setSelected(bool Value) = 0;
  virtual Ref<IyObject> getData() = 0;
  virtual void setData(IyObject* Value) = 0;
  virtual TListItem* getListItem() = 0;
};
Y_REGISTER_INTERFACE(IyListItem);

struct IyListColumn : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{4C92A6F3-0E8B-4D71-A5C2-93B7E60D1F28}");
  virtual void Read(const TyListColumnRecord& Record) = 0;
  virtual void Write(TyListColumnRecord& Record) = 0;
  virtual TAlignment getAlignment() = 0;
  virtual void setAlignment(TAlignment Value) = 0;
  virtual String getCaptionW() = 0;
  virtual void setCaptionW(StringView Value) = 0;
  virtual bool getFixedWidth() = 0;
  virtual void setFixedWidth(bool Value) = 0;
  virtual Integer getFormat() = 0;
  virtual void setFormat(Integer Value) = 0;
  virtual Integer getImageIndex() = 0;
  // No effect: the control has no column images.
  virtual void setImageIndex(Integer Value) = 0;
  virtual Integer getIndex() = 0;
  virtual Integer getWidth() = 0;
  virtual void setWidth(Integer Value) = 0;
};
Y_REGISTER_INTERFACE(IyListColumn);

// Column formats (the native words).
constexpr Integer LVCFMT_LEFT = 0, LVCFMT_RIGHT = 1, LVCFMT_CENTER = 2, LVCFMT_JUSTIFYMASK = 3,
                  LVCFMT_FIXED_WIDTH = 0x0100, LVCFMT_BITMAP_ON_RIGHT = 0x1000, LVCFMT_IMAGE_BITS = 0x9800;

using TListViewWSortProc = std::function<Integer(TListItem* Item1, TListItem* Item2, Integer SortedColumn)>;
// Each item's rank by its index for the sorted column (its number from 1,
// negative for a downward sort): the items go in rank order, ties as they
// stand.
using TListViewWRankProc = std::function<std::vector<size_t>(Integer SortedColumn)>;
using TListViewWNotifyEvent = std::function<void(TListViewW* Sender)>;
using TListViewWCheckEvent = std::function<void(TListViewW* Sender, IyListItem* ListItem)>;
using TListViewWColumnClickEvent = std::function<void(TListViewW* Sender, IyListColumn* ListColumn)>;
using TListViewWCustomDrawEvent =
    std::function<void(TListViewW* Sender, TCanvas& Canvas, const TRect& Rect, bool& DefaultDraw)>;
using TListViewWCustomDrawItemEvent = std::function<void(TListViewW* Sender, TCanvas& Canvas, IyListItem* ListItem,
                                                         TCustomDrawState State, bool& DefaultDraw)>;
using TListViewWCustomDrawSubItemEvent =
    std::function<void(TListViewW* Sender, TCanvas& Canvas, IyListItem* ListItem, Integer SubItem,
                       TCustomDrawState State, bool& DefaultDraw)>;
using TListViewWDeletingEvent = std::function<void(TListViewW* Sender, IyListItem* ListItem)>;
using TListViewWEditedEvent =
    std::function<void(TListViewW* Sender, IyListItem* ListItem, const String& Caption, bool& Allow)>;
using TListViewWEditingEvent = std::function<void(TListViewW* Sender, IyListItem* ListItem, bool& Allow)>;
using TListViewWMouseButtonEvent =
    std::function<void(TListViewW* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y)>;
using TListViewWSelectingItemEvent = std::function<void(TListViewW* Sender, IyListItem* ListItem, bool& Allow)>;
using TListViewWMouseMoveEvent = std::function<void(TListViewW* Sender, TShiftState Shift, Integer X, Integer Y)>;
// The info tip of the item under the mouse: InfoTip starts empty; an empty
// answer shows none.
using TListViewWInfoTipEvent = std::function<void(TListViewW* Sender, IyListItem* ListItem, String& InfoTip)>;
// The caption of item Index in Column of a virtual list.
using TListViewWCaptionEvent = std::function<String(Integer Index, Integer Column)>;
// Called at the end of every paint with the paint's DC and update rectangle.
using TListViewWPaintImagesEvent = std::function<void(TListViewW* Sender, HDC DC, const TRect& Clip)>;

// The inner list: the grid with the items, the own layouts and painting.
class TListViewExtra : public TVirtualStringTree {
  friend class TListViewW;

 public:
  explicit TListViewExtra(TListViewW* Owner);
  ~TListViewExtra() noexcept override;

  TListViewW* Outer() const { return _Outer; }
  // The snapshot as records (a window destruction writes it, the next
  // creation reads it back).
  virtual void WriteData();
  virtual void ReadData();
  bool Recreate() const { return _Recreate; }
  bool HasSnapshot() const { return _Snapshot != nullptr; }
  // Set while the outer control is destroyed: its window goes without a
  // snapshot (nothing would replay it).
  bool OuterGone = false;
  // Removed and cleared items (their data, records and nodes' memory) are
  // released on the process's release thread (ReleaseAside) instead of the
  // calling thread, and OnDeleting still sees each item's data: only for
  // data whose objects are plain memory, safe to destroy on another thread
  // and held by nothing else through a raw pointer.
  bool ReleaseDataAside = false;
  virtual bool getAutoSizeColumns() { return _AutoSizeColumns; }
  virtual void setAutoSizeColumns(bool Value);
  virtual Integer getColumnCount() { return Header().ColumnCount(); }
  virtual bool GetMultiSelect() { return _MultiSelect; }
  virtual void SetMultiSelect(bool Value);
  virtual TViewStyle GetViewStyle() { return _ViewStyle; }
  virtual void SetViewStyle(TViewStyle Value);
  bool Stripped() const { return _Stripped; }
  // The last column's width := what the others leave (0 at least).
  void UpdateAutoSizeColumn();

  // Items (the record behind a node) and the per-column format words.
  TyListItemRecord& ItemRecord(TListItem* Item);
  // An item's caption in Column up to its first NUL: the routine's for
  // virtual items, else the record's ("" for a column it lacks).
  String ItemCaption(TListItem* Item, Integer Column);
  // The record with its pending captions made (see CaptionsPending).
  TyListItemRecord& ItemRecordWithCaptions(TListItem* Item);
  // Fills the captions of a record marked CaptionsPending; called once per
  // marking, before any caption past the first is read or written.
  std::function<void(TListItem* Item, TyListItemRecord& Record)> OnMakeCaptions;
  bool IsVirtual() const { return static_cast<bool>(_VirtualCaptions); }
  std::vector<Integer>& ColumnFormats() { return _Formats; }
  TListItem* ItemAt(Integer Index);
  Integer ItemCount() { return static_cast<Integer>(RootNodeCount()); }

  // Geometry of the own layouts (icon, small icon, list): the cell of an
  // item and the item at a point (nil when none).
  TRect LayoutCell(Integer Index);
  TRect LayoutCell(Integer Index, TSize CellSize);
  TListItem* LayoutItemAt(Integer X, Integer Y);
  TSize LayoutCellSize();
  // Report geometry: the row spanning the whole control, a cell.
  TRect GetItemRowRect(TListItem* Item);
  TRect GetCellRect(TListItem* Item, Integer Column);
  // Whether the control paints the report itself.
  bool OwnReportPainting();
  // The rectangle of an item's check box (report view, column 0).
  TRect CheckBoxRect(TListItem* Item);
  // Where the item's image goes in the current view style, as large as the
  // view's image list (the large list in the icon view, the small one
  // otherwise); empty without that list. LayoutSize is the own layouts' cell
  // size (LayoutCellSize), measured once by callers that ask for many items.
  TRect IconRect(TListItem* Item, TSize LayoutSize);
  TRect IconRect(TListItem* Item) { return IconRect(Item, _ViewStyle == vsReport ? TSize{} : LayoutCellSize()); }
  // The indexes of the first and last item that can show in the client area
  // (First > Last when none).
  void VisibleItemRange(Integer& First, Integer& Last, TSize LayoutSize);

  void WndProc(TMessage& Message) override;
  void KeyDown(WORD Key, TShiftState Shift) override;
  // The own layouts scroll by rows (icons) or columns (list).
  void UpdateScrollBars() override;

 protected:
  void CreateWnd() override;
  void DestroyWnd() override;

 private:
  void UpdateViewStyle();
  void PaintReport(HDC DC, const TRect& Clip);
  void PaintLayout(HDC DC, const TRect& Clip);
  void DrawReportItem(TCanvas& Canvas, TListItem* Item);
  void DrawCheckBoxes(TCanvas& Canvas, const TRect& Clip);
  bool LayoutMouseDown(Integer X, Integer Y, TShiftState Shift, bool Double);
  bool MouseDownCheck(Integer X, Integer Y);
  void LayoutKeyDown(WORD Key, TShiftState Shift);
  bool AskSelecting(TListItem* Item);

  TListViewW* _Outer;
  bool _Recreate = false;
  struct TySnapshot {
    std::vector<TyListColumnRecord> Columns;
    std::vector<TyListItemRecord> Items;
    // Virtual items: their count, routine and the records that were made,
    // with their indexes.
    Integer VirtualCount = 0;
    TListViewWCaptionEvent VirtualCaptions;
    std::vector<std::pair<Integer, TyListItemRecord>> VirtualItems;
  };
  std::unique_ptr<TySnapshot> _Snapshot;
  // Where the grid's deletion of a node puts the node's record instead of
  // deleting it (set while a removal collects them for ReleaseDataAside).
  std::vector<TyListItemRecord*>* _FreedRecords = nullptr;
  // Deletes the record of a node the grid frees, or collects it.
  static void FreeRecord(TVirtualStringTree* Tree, PVirtualNode Node);
  // Deletes Items (every item for nil) with their records and data: the
  // data first and here, or with ReleaseDataAside everything afterwards on
  // the release thread.
  void DeleteItems(const std::vector<TListItem*>* Items);
  TListViewWCaptionEvent _VirtualCaptions;
  bool _AutoSizeColumns = false;
  bool _MultiSelect = false;
  TViewStyle _ViewStyle = vsIcon;
  bool _Stripped = false;
  std::vector<Integer> _Formats;
  Integer _LayoutTop = 0;  // first shown row (icon layouts) or column (list)
  TListItem* _Anchor = nullptr;
  Integer _HotLayout = -1;  // the item under the mouse in the own layouts
};

class TListViewW : public TWinControlW {
 public:
  explicit TListViewW(TWinControl* Owner);
  ~TListViewW() noexcept override;

  virtual Ref<IyListColumn> InsertColumnAtEnd();
  virtual void RemoveColumn(Integer Index);
  virtual void RemoveAllColumns();
  virtual void BeginUpdate();
  virtual void EndUpdate();
  // Before ListItem; nil appends.
  virtual Ref<IyListItem> InsertBefore(TListItem* ListItem);
  virtual void Remove(TListItem* ListItem);
  virtual void RemoveSelectedItems();
  // Releases every item's data, then deletes the items (columns stay) and
  // ends virtual items.
  virtual void Clear();
  // Replaces the items with Count virtual items whose captions Captions
  // gives on demand (a nil routine gives empty captions).
  void setVirtualItems(Integer Count, TListViewWCaptionEvent Captions);
  bool getVirtualItems() const { return _ListView->IsVirtual(); }
  // Releases the item's data.
  virtual void Clear(TListItem* ListItem);
  virtual void Close() { Clear(); }
  // See TListViewExtra::ReleaseDataAside.
  void setReleaseDataAside(bool Value) { _ListView->ReleaseDataAside = Value; }
  virtual void CheckAll(bool Checked);
  virtual void EditSelectedListItem();
  virtual void Select(TListItem* ListItem);
  virtual void SelectAll();
  virtual void CustomSort(const TListViewWSortProc& SortProc, Integer ColumnIndex,
                          TListViewWSortDirection SortDirection);
  // As CustomSort (the column's marker, the sorted column), the order from
  // one call of RankProc instead of a comparison per pair.
  void CustomSortByRanks(const TListViewWRankProc& RankProc, Integer ColumnIndex,
                         TListViewWSortDirection SortDirection);

  TListViewExtra* getListViewExtra() const { return _ListView; }
  Integer getColumnCount() { return _ListView->getColumnCount(); }
  Ref<IyListColumn> getColumns(Integer Index);
  Integer getSortedColumn() const { return _SortedColumn; }
  Integer getCount() { return _ListView->ItemCount(); }
  Ref<IyListItem> getItem(Integer Index);
  Integer getItemIndex();
  void setItemIndex(Integer Value);
  TListItem* getFirstSelectedItem();
  // The Index-th selected item in index order (the order is kept between
  // calls while the selection stands, so a walk by index is linear).
  TListItem* getSelectedItem(Integer Index);
  Integer getSelectedItemCount() { return _ListView->SelectedCount(); }
  bool getIsEditing() { return _ListView->IsEditing(); }
  bool getIsIMESupported() override { return true; }

  // Properties.
  bool getAutoSizeColumns() { return _ListView->getAutoSizeColumns(); }
  void setAutoSizeColumns(bool Value) { _ListView->setAutoSizeColumns(Value); }
  bool getCheckboxes() const { return _Checkboxes; }
  void setCheckboxes(bool Value);
  bool getColumnClick() const { return _ColumnClick; }
  void setColumnClick(bool Value) { _ColumnClick = Value; }
  TCustomImageList* getColumnImages() const { return nullptr; }
  void setColumnImages(TCustomImageList*) {}
  bool getGridLines() const { return _GridLines; }
  void setGridLines(bool Value);
  TCustomImageList* getLargeImages() const { return _LargeImages; }
  void setLargeImages(TCustomImageList* Value);
  bool getMultiSelect() { return _ListView->GetMultiSelect(); }
  void setMultiSelect(bool Value) { _ListView->SetMultiSelect(Value); }
  bool getReadOnly() const { return _ReadOnly; }
  void setReadOnly(bool Value);
  bool getRowSelect() const { return _RowSelect; }
  void setRowSelect(bool Value) { _RowSelect = Value; }
  bool getShowColumnHeaders() const { return _ShowColumnHeaders; }
  void setShowColumnHeaders(bool Value);
  TCustomImageList* getSmallImages() const { return _ListView->Images; }
  void setSmallImages(TCustomImageList* Value);
  bool getUseExplorerTheme() const { return _UseExplorerTheme; }
  void setUseExplorerTheme(bool Value);
  TViewStyle getViewStyle() { return _ListView->GetViewStyle(); }
  void setViewStyle(TViewStyle Value) { _ListView->SetViewStyle(Value); }
  void setColorGroup(TyColorGroup Value) override;
  String getNCThemeDataName() override { return u"EDIT"; }
  Ref<IyThemeRendererThemeDetails> getNCThemeDetails() override;

  // The forwarding handlers (virtual, so descendants can intercept them).
  virtual void ListViewCheckEvent(TListItem* Item);
  virtual void ListViewColumnClickEvent(Integer Column);
  virtual void ListViewDeletionEvent(TListItem* Item);
  virtual void ListViewEditedEvent(TListItem* Item, const String& Caption, bool& Allow);
  virtual void ListViewEditingEvent(TListItem* Item, bool& Allow);
  virtual void ListViewSelectingEvent(TListItem* Item, bool& Allow);
  virtual void ListViewSelectItemEvent();
  virtual void ListViewClickEvent();
  virtual void ListViewDblClickEvent();
  virtual void ListViewViewStyleChangedEvent();
  // The platform's info-tip request for Item: OnInfoTip's answer.
  virtual void ListViewInfoTipEvent(TListItem* Item, String& InfoTip);

  TListViewWCheckEvent OnCheck;
  TListViewWNotifyEvent OnClick, OnSelectItem, OnViewStyleChanged;
  TListViewWColumnClickEvent OnColumnClick;
  TListViewWCustomDrawEvent OnCustomDraw;
  TListViewWCustomDrawItemEvent OnCustomDrawItem;
  TListViewWCustomDrawSubItemEvent OnCustomDrawSubItem;
  TListViewWDeletingEvent OnDeleting;
  TListViewWEditedEvent OnEdited;
  TListViewWEditingEvent OnEditing;
  TListViewWInfoTipEvent OnInfoTip;
  TListViewWMouseButtonEvent OnMouseDown, OnMouseUp;
  TListViewWSelectingItemEvent OnSelectingItem;
  TListViewWMouseMoveEvent OnMouseMove;
  TListViewWPaintImagesEvent OnPaintImages;

  // Wrappers.
  Ref<IyListItem> WrapItem(TListItem* Item);

 protected:
  void CreateWnd() override;
  void FontChangedEvent() override;
  void ThemeChangedEvent() override;

 private:
  friend class TListViewExtra;
  TListViewExtra* _ListView;
  Integer _SortedColumn = 0;
  bool _UseExplorerTheme = false;
  bool _Checkboxes = false, _ColumnClick = true, _GridLines = false, _ReadOnly = false, _RowSelect = false,
       _ShowColumnHeaders = true;
  TCustomImageList* _LargeImages = nullptr;
};
