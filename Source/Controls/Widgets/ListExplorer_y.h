// The list control of the file views: a themed outer control hosting one
// own list view (`TExplorerListView`, borderless) whose items show the
// system images (Controls/SystemImages_y) of the files they stand for.
//
// It works like `TListViewW` (Controls/Widgets/ListViewW_y.h): short-lived
// item and column wrappers read the inner control on every call, an item
// holds one counted data reference, sorting goes through a caller's compare
// routine with the direction shown as a marker in the column caption, the
// last column can take the width the others leave, and a change of
// `UseExplorerTheme` keeps every column and item (their data neither
// released nor taken twice). What differs:
// - The list's own image lists only give the icon size (the large list's in
//   the icon view, the small list's otherwise); after the list has painted,
//   every item that can show gets its system image drawn into its icon
//   rectangle at that size. Only the items in the client area are drawn, so
//   a paint costs the same in a folder of ten files and of 100,000.
// - `Select` adds an item to the selection and leaves the others selected.
// - There is no check-box event and no custom drawing.
// - Enter and a double click raise the base's `OnLeftButtonDoubleClick`.
//
// Main thread only.
#pragma once

#include <functional>

#include "Controls/Widgets/ListViewW_y.h"

class TListExplorer;

using TListExplorerSortDirection = TListViewWSortDirection;

struct IyListExplorerItem : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{CBD9B90B-FF50-4AB6-B5D4-0CF88EF76B9E}");
  virtual void Read(const TyListItemRecord& Record) = 0;
  virtual void Write(TyListItemRecord& Record) = 0;
  virtual String getCaptionW(Integer Column) = 0;
  virtual void setCaptionW(Integer Column, StringView CaptionW) = 0;
  virtual bool getChecked() = 0;
  virtual void setChecked(bool Value) = 0;
  // The rectangle the item's image is drawn into (client coordinates of
  // the inner list).
  virtual TRect getIconRect() = 0;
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
Y_REGISTER_INTERFACE(IyListExplorerItem);

struct IyListExplorerColumn : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{C77B3592-6F22-49C5-BD0B-942EE23EA194}");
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
  virtual void setImageIndex(Integer Value) = 0;
  virtual Integer getIndex() = 0;
  virtual Integer getWidth() = 0;
  virtual void setWidth(Integer Value) = 0;
};
Y_REGISTER_INTERFACE(IyListExplorerColumn);

using TListExplorerNotifyEvent = std::function<void(TListExplorer* Sender)>;
using TListExplorerColumnClickEvent = std::function<void(TListExplorer* Sender, IyListExplorerColumn* ListColumn)>;
using TListExplorerDeletingEvent = std::function<void(TListExplorer* Sender, IyListExplorerItem* ListItem)>;
using TListExplorerEditedEvent =
    std::function<void(TListExplorer* Sender, IyListExplorerItem* ListItem, const String& Caption, bool& Allow)>;
using TListExplorerEditingEvent = std::function<void(TListExplorer* Sender, IyListExplorerItem* ListItem, bool& Allow)>;
using TListExplorerMouseButtonEvent =
    std::function<void(TListExplorer* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y)>;
using TListExplorerMouseMoveEvent = std::function<void(TListExplorer* Sender, TShiftState Shift, Integer X, Integer Y)>;
using TListExplorerSelectingItemEvent =
    std::function<void(TListExplorer* Sender, IyListExplorerItem* ListItem, bool& Allow)>;
using TListExplorerSortProc = TListViewWSortProc;
using TListExplorerRankProc = TListViewWRankProc;

// The inner list: a borderless list view that reports to the explorer.
class TExplorerListView : public TListViewW {
 public:
  explicit TExplorerListView(TListExplorer* Owner);
  TListExplorer* Explorer() const { return _Explorer; }

  void ListViewColumnClickEvent(Integer Column) override;
  void ListViewDeletionEvent(TListItem* Item) override;
  void ListViewEditedEvent(TListItem* Item, const String& Caption, bool& Allow) override;
  void ListViewEditingEvent(TListItem* Item, bool& Allow) override;
  void ListViewSelectingEvent(TListItem* Item, bool& Allow) override;
  void ListViewSelectItemEvent() override;
  void ListViewClickEvent() override;
  void ListViewDblClickEvent() override;
  void ListViewViewStyleChangedEvent() override;
  void ListViewCheckEvent(TListItem*) override {}

 private:
  TListExplorer* _Explorer;
};

class TListExplorer : public TWinControlW {
 public:
  explicit TListExplorer(TWinControl* Owner);
  ~TListExplorer() noexcept override;

  // Format LVCFMT_BITMAP_ON_RIGHT, width 100, no caption.
  virtual Ref<IyListExplorerColumn> InsertColumnAtEnd();
  virtual void RemoveColumn(Integer Index);
  virtual void RemoveAllColumns();
  virtual void BeginUpdate();
  virtual void EndUpdate();
  // Before ListItem; nil appends.
  virtual Ref<IyListExplorerItem> InsertBefore(TListItem* ListItem);
  virtual void Remove(TListItem* ListItem);
  virtual void RemoveSelectedItems();
  virtual void Clear();
  virtual void Clear(TListItem* ListItem);
  virtual void Close();
  virtual void CheckAll(bool Checked);
  virtual void EditSelectedListItem();
  // Adds ListItem to the selection; nil does nothing.
  virtual void Select(TListItem* ListItem);
  virtual void SelectAll();
  virtual void CustomSort(const TListExplorerSortProc& SortProc, Integer ColumnIndex,
                          TListExplorerSortDirection SortDirection);
  void CustomSortByRanks(const TListExplorerRankProc& RankProc, Integer ColumnIndex,
                         TListExplorerSortDirection SortDirection);

  Integer getColumnCount() { return _ListView->getColumnCount(); }
  Ref<IyListExplorerColumn> getColumns(Integer Index);
  Integer getSortedColumn() const { return _ListView->getSortedColumn(); }
  Integer getCount() { return _ListView->getCount(); }
  Ref<IyListExplorerItem> getItem(Integer Index);
  Ref<IyListExplorerItem> WrapItem(TListItem* Item);
  Integer getItemIndex() { return _ListView->getItemIndex(); }
  void setItemIndex(Integer Value) { _ListView->setItemIndex(Value); }
  TListItem* getFirstSelectedItem() { return _ListView->getFirstSelectedItem(); }
  TListItem* getSelectedItem(Integer Index) { return _ListView->getSelectedItem(Index); }
  Integer getSelectedItemCount() { return _ListView->getSelectedItemCount(); }
  bool getIsEditing() { return _ListView->getIsEditing(); }
  // The inner list's own inner control (tests and the painting reach the
  // item geometry through it).
  TListViewExtra* getListViewExtra() const { return _ListView->getListViewExtra(); }

  bool getAutoSizeColumns() { return _ListView->getAutoSizeColumns(); }
  void setAutoSizeColumns(bool Value) { _ListView->setAutoSizeColumns(Value); }
  bool getCheckboxes() const { return _ListView->getCheckboxes(); }
  void setCheckboxes(bool Value) { _ListView->setCheckboxes(Value); }
  bool getColumnClick() const { return _ListView->getColumnClick(); }
  void setColumnClick(bool Value) { _ListView->setColumnClick(Value); }
  // Always none: the header never has images.
  TCustomImageList* getColumnImages() const { return nullptr; }
  void setColumnImages(TCustomImageList*) {}
  bool getGridLines() const { return _ListView->getGridLines(); }
  void setGridLines(bool Value) { _ListView->setGridLines(Value); }
  TCustomImageList* getLargeImages() const { return _ListView->getLargeImages(); }
  void setLargeImages(TCustomImageList* Value) { _ListView->setLargeImages(Value); }
  bool getMultiSelect() { return _ListView->getMultiSelect(); }
  void setMultiSelect(bool Value) { _ListView->setMultiSelect(Value); }
  // Removed and cleared items are released on the release thread
  // (TListViewExtra::ReleaseDataAside).
  void setReleaseDataAside(bool Value) { _ListView->setReleaseDataAside(Value); }
  bool getReadOnly() const { return _ListView->getReadOnly(); }
  void setReadOnly(bool Value) { _ListView->setReadOnly(Value); }
  bool getRowSelect() const { return _ListView->getRowSelect(); }
  void setRowSelect(bool Value) { _ListView->setRowSelect(Value); }
  bool getShowColumnHeaders() const { return _ListView->getShowColumnHeaders(); }
  void setShowColumnHeaders(bool Value) { _ListView->setShowColumnHeaders(Value); }
  TCustomImageList* getSmallImages() const { return _ListView->getSmallImages(); }
  void setSmallImages(TCustomImageList* Value) { _ListView->setSmallImages(Value); }
  bool getUseExplorerTheme() const { return _ListView->getUseExplorerTheme(); }
  void setUseExplorerTheme(bool Value) { _ListView->setUseExplorerTheme(Value); }
  TViewStyle getViewStyle() { return _ListView->getViewStyle(); }
  void setViewStyle(TViewStyle Value) { _ListView->setViewStyle(Value); }
  void setColorGroup(TyColorGroup Value) override;
  String getNCThemeDataName() override { return u"EDIT"; }
  Ref<IyThemeRendererThemeDetails> getNCThemeDetails() override { return _ListView->getNCThemeDetails(); }
  bool getIsIMESupported() override { return true; }

  // The forwarding handlers (virtual, so descendants can intercept them).
  virtual void ListViewColumnClickEvent(Integer Column);
  virtual void ListViewDeletionEvent(TListItem* Item);
  virtual void ListViewEditedEvent(TListItem* Item, const String& Caption, bool& Allow);
  virtual void ListViewEditingEvent(TListItem* Item, bool& Allow);
  virtual void ListViewSelectingEvent(TListItem* Item, bool& Allow);
  virtual void ListViewSelectItemEvent();
  virtual void ListViewClickEvent();
  virtual void ListViewDblClickEvent();
  virtual void ListViewViewStyleChangedEvent();
  virtual void ListViewMouseDownEvent(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  virtual void ListViewMouseMoveEvent(TShiftState Shift, Integer X, Integer Y);
  virtual void ListViewMouseUpEvent(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  // Draws the system image of every item that can show, at the view's
  // icon size, into DC.
  virtual void PaintSystemImages(HDC DC, const TRect& Clip);

  TListExplorerNotifyEvent OnClick, OnSelectItem, OnViewStyleChanged;
  TListExplorerColumnClickEvent OnColumnClick;
  TListExplorerDeletingEvent OnDeleting;
  TListExplorerEditedEvent OnEdited;
  TListExplorerEditingEvent OnEditing;
  TListExplorerMouseButtonEvent OnMouseDown, OnMouseUp;
  TListExplorerMouseMoveEvent OnMouseMove;
  TListExplorerSelectingItemEvent OnSelectingItem;

 private:
  TExplorerListView* _ListView;
};
