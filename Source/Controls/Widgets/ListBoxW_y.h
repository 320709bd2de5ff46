// `TListBoxW`: a small owner-drawn list with optional column captions, a
// single selection, keys, mouse, a vertical scroll bar and the themed edit
// border.
//
// The control owns no item model: `Refresh` asks the owner's events for the
// columns (count, captions, widths) and the rows (count, image index and
// the text of each cell) and keeps the answers; painting, hit testing and
// `getItemText` read that copy. A `Refresh` that leaves fewer rows clamps
// the selection and the top row to the new count at once (no event), so no
// index ever points past the copy; `getItemText` outside the counts raises
// QuillException "List index out of bounds (%d).".
//
// Geometry: one row is the canvas character height; the caption row (absent
// for exactly one column with an empty caption) is that height plus 8
// scaled pixels; the visible count is the distance from the top row to the
// last fully visible row. Painting draws only the rows inside the client
// area. A click on the caption row or below the last row selects nothing.
//
// Main thread only.
#pragma once

#include <vector>

#include "Controls/WinControlW_y.h"

using TListBoxWGetCountEvent = std::function<void(TWinControl* Sender, Integer& Count)>;
using TListBoxWGetColumnCaptionEvent = std::function<void(TWinControl* Sender, Integer iColumn, String& ColumnCaption)>;
using TListBoxWGetColumnWidthEvent = std::function<void(TWinControl* Sender, Integer iColumn, Integer& ColumnWidth)>;
using TListBoxWGetItemImageIndexEvent =
    std::function<void(TWinControl* Sender, Integer iItem, Integer& ItemImageIndex)>;
using TListBoxWGetItemTextEvent =
    std::function<void(TWinControl* Sender, Integer iColumn, Integer iItem, String& ItemText)>;

class TListBoxW : public TWinControlW {
 public:
  explicit TListBoxW(TWinControl* Owner);

  // Copies the owner's answers, clamps the indexes, repaints.
  virtual void Refresh();
  virtual void UpdateScrollBars();
  // Scrolls the selected row into view.
  virtual void UpdateVisibleFirstIndex();
  // The row at a client point: false (ItemIndex -1) on the caption row and
  // below the last row.
  virtual bool GetItemIndex(Integer X, Integer Y, Integer& ItemIndex);
  virtual Integer DoGetColumnCount();
  virtual String DoGetColumnCaption(Integer iColumn);
  virtual Integer DoGetColumnWidth(Integer iColumn);
  virtual Integer DoGetItemCount();
  virtual Integer DoGetItemImageIndex(Integer iItem);
  virtual String DoGetItemText(Integer iColumn, Integer iItem);
  virtual Integer getColumnCaptionHeight();
  virtual Integer getItemCount() { return _ItemCount; }
  virtual String getItemText(Integer iItem, Integer iColumn);
  virtual Integer getSelectedIndex() { return _SelectedIndex; }
  virtual void setSelectedIndex(Integer Value);
  virtual Integer getVisibleCount();
  virtual Integer getVisibleFirstIndex() { return _VisibleFirstIndex; }
  virtual void setVisibleFirstIndex(Integer Value);
  virtual TListBoxWGetCountEvent getOnGetColumnCount() { return _OnGetColumnCount; }
  virtual void setOnGetColumnCount(TListBoxWGetCountEvent Value) { _OnGetColumnCount = std::move(Value); }
  virtual TListBoxWGetColumnCaptionEvent getOnGetColumnCaption() { return _OnGetColumnCaption; }
  virtual void setOnGetColumnCaption(TListBoxWGetColumnCaptionEvent Value) { _OnGetColumnCaption = std::move(Value); }
  virtual TListBoxWGetColumnWidthEvent getOnGetColumnWidth() { return _OnGetColumnWidth; }
  virtual void setOnGetColumnWidth(TListBoxWGetColumnWidthEvent Value) { _OnGetColumnWidth = std::move(Value); }
  virtual TListBoxWGetCountEvent getOnGetItemCount() { return _OnGetItemCount; }
  virtual void setOnGetItemCount(TListBoxWGetCountEvent Value) { _OnGetItemCount = std::move(Value); }
  virtual TListBoxWGetItemImageIndexEvent getOnGetItemImageIndex() { return _OnGetItemImageIndex; }
  virtual void setOnGetItemImageIndex(TListBoxWGetItemImageIndexEvent Value) {
    _OnGetItemImageIndex = std::move(Value);
  }
  virtual TListBoxWGetItemTextEvent getOnGetItemText() { return _OnGetItemText; }
  virtual void setOnGetItemText(TListBoxWGetItemTextEvent Value) { _OnGetItemText = std::move(Value); }

  String getNCThemeDataName() override { return u"EDIT"; }
  Ref<IyThemeRendererThemeDetails> getNCThemeDetails() override;
  void KeyDownEvent(WORD Key, TShiftState Shift) override;
  void LeftButtonDownEvent(Integer X, Integer Y, TShiftState Keys) override;
  void PaintFGEvent() override;
  void VertScrollEvent(UINT ThumbPosition, WORD ScrollCode) override;

  // The image index Refresh kept for a row (not drawn).
  Integer ItemImageIndex(Integer iItem) const { return _ItemImageIndex.at(static_cast<size_t>(iItem)); }
  Integer ColumnCount() const { return _ColumnCount; }

 private:
  Integer _ColumnCount = 0;
  std::vector<String> _ColumnCaption;
  std::vector<Integer> _ColumnWidth;
  Integer _ItemCount = 0;
  std::vector<Integer> _ItemImageIndex;
  std::vector<std::vector<String>> _ItemText;
  Integer _VisibleFirstIndex = 0;
  Integer _SelectedIndex = -1;
  TListBoxWGetCountEvent _OnGetColumnCount;
  TListBoxWGetColumnCaptionEvent _OnGetColumnCaption;
  TListBoxWGetColumnWidthEvent _OnGetColumnWidth;
  TListBoxWGetCountEvent _OnGetItemCount;
  TListBoxWGetItemImageIndexEvent _OnGetItemImageIndex;
  TListBoxWGetItemTextEvent _OnGetItemText;
};

// Registers the class.
void RegisterListBoxControls();
