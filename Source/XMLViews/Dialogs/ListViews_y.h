// The list views bound to the settings model, over the own list view
// (`Controls/Widgets/ListViewW_y.h`). Their node holds rows, one child
// element per row, each with its column values as child elements.
//
// `TyListView` shows every column in a report list; the column count comes
// from the XML Schema of the settings file (the row element's particles,
// at most `VisibleColumns` when that is not -1; 1 when the row element has
// no content model); a caption edited in place is written into column 0 of
// the current row, and selecting a row announces a current-row change, so
// views bound to the current row follow. `TyCheckListView` shows the rows'
// first column with check boxes bound to column 1 ("true"/"false").
// `TySnippetsInspector` is a `TyListView` under its own class name.
//
// Synchronize never raises: a failure to read clears the items; writes
// swallow their failures. Call Construct right after making one. Main
// thread only.
#pragma once

#include "Controls/Widgets/ListViewW_y.h"
#include "Editor/ModelView_y.h"

class TyListView;

using TyListViewCustomDrawItemEvent = std::function<void(TyListView* Sender, TCanvas& Canvas, IyListItem* ListItem,
                                                         TCustomDrawState State, bool& DefaultDraw)>;
using TyListViewGetColumnCaptionEvent =
    std::function<void(TyListView* Sender, IyListColumn* ListColumn, String& CaptionW)>;

class TyCheckListView : public TyView {
 public:
  using TyView::TyView;
  TWinControl* CreateWinControl() override;
  void Synchronize(bool Reset) override;
  Integer getCurrentIndex() override { return getListViewW()->getItemIndex(); }
  void setCurrentIndex(Integer Index) override { getListViewW()->setItemIndex(Index); }
  String getCurrentText() override { return {}; }
  void setCurrentText(StringView) override {}
  String getSelectedText() override { return {}; }
  void setSelectedText(StringView) override {}

  // Writes the item's check mark into column 1 of its row.
  virtual void CheckEvent(TListViewW* Sender, IyListItem* ListItem);
  virtual void DragDropEvent(TWinControlW* Sender, IyDragDropEvent* DragDropEvent, bool& Accept);
  virtual TListViewW* getListViewW();
  virtual Integer getItemsCount() { return getListViewW()->getCount(); }
  virtual String getItems(Integer Index) { return getListViewW()->getItem(Index)->getCaptionW(0); }

  TWinControlWDragDropEvent OnDragDrop;
};

class TyListView : public TyView {
 public:
  using TyView::TyView;
  TWinControl* CreateWinControl() override;
  void Synchronize(bool Reset) override;
  Integer getCurrentIndex() override { return getListViewW()->getItemIndex(); }
  // A failure is swallowed.
  void setCurrentIndex(Integer Index) override;
  String getCurrentText() override { return {}; }
  void setCurrentText(StringView) override {}
  String getSelectedText() override { return {}; }
  void setSelectedText(StringView) override {}

  virtual void EditSelectedListItem() { getListViewW()->EditSelectedListItem(); }
  virtual void CustomDrawItemEvent(TListViewW* Sender, TCanvas& Canvas, IyListItem* ListItem, TCustomDrawState State,
                                   bool& DefaultDraw);
  // Writes Caption into column 0 of the current row.
  virtual void EditedEvent(TListViewW* Sender, IyListItem* ListItem, const String& Caption, bool& Allow);
  // "Caption: text" per visible column, lines joined by CR LF.
  virtual void InfoTipEvent(TListViewW* Sender, IyListItem* ListItem, String& InfoTip);
  // The first resize only: the columns but the last share the width.
  virtual void ResizeEvent(TListViewW* Sender);
  virtual void SelectItemEvent(TListViewW* Sender);
  virtual TListViewW* getListViewW();
  virtual Integer getItemsCount() { return getListViewW()->getCount(); }
  // The column count the schema gives (at most VisibleColumns); raises when
  // the node has no declaration.
  virtual Integer ColumnCount();

  bool getGridLines() { return getListViewW()->getGridLines(); }
  void setGridLines(bool Value) { getListViewW()->setGridLines(Value); }
  bool getReadOnly() { return getListViewW()->getReadOnly(); }
  void setReadOnly(bool Value);
  bool getShowColumnHeaders() { return getListViewW()->getShowColumnHeaders(); }
  void setShowColumnHeaders(bool Value);
  bool getUseExplorerTheme() { return getListViewW()->getUseExplorerTheme(); }
  void setUseExplorerTheme(bool Value) { getListViewW()->setUseExplorerTheme(Value); }
  bool getUseThemes() { return getListViewW()->getUseThemes(); }
  void setUseThemes(bool Value) { getListViewW()->setUseThemes(Value); }
  TViewStyle getViewStyle() { return getListViewW()->getViewStyle(); }
  void setViewStyle(TViewStyle Value);
  Integer getVisibleColumns() { return _VisibleColumns; }
  void setVisibleColumns(Integer Value);
  bool getWaitingForResizeEvent() const { return _WaitingForResizeEvent; }

  TyListViewCustomDrawItemEvent OnCustomDrawItem;
  TyListViewGetColumnCaptionEvent OnGetColumnCaption;

 private:
  Integer _VisibleColumns = -1;
  bool _WaitingForResizeEvent = true;
};

// The snippets tool window's list.
class TySnippetsInspector : public TyListView {
 public:
  using TyListView::TyListView;
};

// Registers the three classes with the class registry (start-up), so
// dialog layouts make them by name.
void RegisterDialogListViewClasses();
