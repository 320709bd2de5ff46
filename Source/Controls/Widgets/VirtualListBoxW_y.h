// The virtual list box: an owner-drawn list that holds no items of its own.
//
// Its owner answers events for the row count, the texts, image indexes and
// text widths; `Refresh` takes a snapshot of those answers, and the box
// never asks again on its own (the owner calls `Refresh` whenever its data
// changes). The box keeps the selection as a sorted set of rows with a
// focused row and an anchor, hot tracking, a top row and a horizontal
// offset, and lets the owner paint row backgrounds and texts.
//
// Costs: `Refresh` is linear in the rows (one call of each set event per
// row); painting, scrolling and keyboard moves touch only the visible rows;
// a selection change costs the size of the old and new selection.
//
// Row indexes are 0-based with -1 for none. Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "Controls/WinControlW_y.h"
#include "Drawing/TextPainters_y.h"

class TSVGIconImageList;
class TVirtualListBoxW;

enum TSelectionType { stFocus, stInterval, stSelect, stToggle };

using TVirtualListBoxWGetItemCountEvent = std::function<void(TVirtualListBoxW* Sender, Integer& ItemCount)>;
using TVirtualListBoxWGetItemTextEvent =
    std::function<void(TVirtualListBoxW* Sender, Integer ItemIndex, String& ItemText)>;
using TVirtualListBoxWGetItemImageIndexEvent =
    std::function<void(TVirtualListBoxW* Sender, Integer ItemIndex, Integer& ItemImageIndex)>;
using TVirtualListBoxWGetItemTextWidthEvent =
    std::function<void(TVirtualListBoxW* Sender, Integer ItemIndex, Integer& ItemTextWidth)>;
using TVirtualListBoxWGetItemTextWidthMaxEvent =
    std::function<void(TVirtualListBoxW* Sender, Integer& ItemTextWidthMax)>;
using TVirtualListBoxWDrawItemBackgroundEvent =
    std::function<void(TVirtualListBoxW* Sender, const Ref<IxCanvas>& Canvas, const TRect& Rect, Integer ItemIndex)>;
using TVirtualListBoxWDrawItemTextEvent =
    std::function<void(TVirtualListBoxW* Sender, const Ref<IxCanvas>& Canvas, Integer X, Integer Y, Integer ItemIndex,
                       const String& ItemText)>;
using TVirtualListBoxWSelectItemEvent = std::function<void(TVirtualListBoxW* Sender, Integer ItemIndex, bool Selected)>;
using TVirtualListBoxWNotifyEvent = std::function<void(TVirtualListBoxW* Sender)>;

class TVirtualListBoxW : public TWinControlW {
 public:
  explicit TVirtualListBoxW(TWinControl* Owner);

  // A new snapshot of the owner's data; focus, anchor and selection are
  // cleared without events, the top row is kept within the new count and
  // the horizontal offset goes back to 0.
  virtual void Refresh();
  virtual void Select(Integer ItemIndex, TSelectionType SelectionType, bool Clear);
  // The mouse form: Shift extends from the anchor, Ctrl toggles, else the
  // row alone is selected (MultiSelect is not asked).
  virtual void Select(Integer ItemIndex, bool CtrlPressed, bool ShiftPressed);
  // With MultiSelect only; always repaints.
  virtual void SelectAll();
  virtual void UpdateScrollBars(TScrollStyle ScrollBars);
  // The row at client y (X is not used). With ForceFit the row is limited
  // to the rows and the answer is true; without, rows outside answer false
  // and ItemIndex -1.
  virtual bool GetItemIndex(Integer X, Integer Y, bool ForceFit, Integer& ItemIndex);
  // The painter list; owners may append painters of their own.
  virtual Ref<IyTextPainters> getTextPainters() { return _TextPainters; }
  virtual Integer getItemCount() { return static_cast<Integer>(_ItemText.size()); }
  virtual Integer getItemHeight() { return getCanvasCharHeight(); }
  // True when HotTrack is on and ItemIndex is the row under the mouse.
  virtual bool getItemHot(Integer ItemIndex) { return _HotTrack && ItemIndex == _ItemHot; }
  virtual bool getItemSelected(Integer ItemIndex);
  virtual Integer getItemTextWidthMax();
  virtual Integer getSelectedItemsCount() { return static_cast<Integer>(_ItemSelected.size()); }
  // The Index-th selected row in ascending order (0 ≤ Index < count).
  virtual Integer getSelectedItems(Integer Index);
  // The rows that fit below the top row, less one (the distance from the
  // top row to the last fully visible row).
  virtual Integer getVisibleCount() { return ClientRect().Bottom / getItemHeight() - 1; }
  virtual Integer getVisibleFirstIndex() { return _VisibleFirstIndex; }
  virtual void setVisibleFirstIndex(Integer Value);
  virtual Integer getVisibleLastIndex();
  virtual Integer getXOffset() { return _XOffset; }
  virtual void setXOffset(Integer Value);
  virtual bool getDrawFocusRect() { return _DrawFocusRect; }
  virtual void setDrawFocusRect(bool Value);
  virtual bool getHotTrack() { return _HotTrack; }
  virtual void setHotTrack(bool Value);
  virtual TSVGIconImageList* getImages() { return _Images; }
  virtual void setImages(TSVGIconImageList* Value);
  virtual bool getMultiSelect() { return _MultiSelect; }
  virtual void setMultiSelect(bool Value);

  // The focused row and the anchor of range selection (-1: none).
  Integer getItemFocused() const { return _ItemFocused; }
  Integer getItemMagic() const { return _ItemMagic; }
  // The row under the mouse whatever HotTrack says (-1: none).
  Integer getItemHotRow() const { return _ItemHot; }

  void KeyDownEvent(WORD CharCode, TShiftState Keys) override;
  void MouseEnterEvent() override;
  void MouseLeaveEvent() override;
  void MouseMoveEvent(Integer X, Integer Y, TShiftState Keys) override;
  void MouseWheelEvent(Integer X, Integer Y, TShiftState Keys, Integer ScrollCount) override;
  void LeftButtonDownEvent(Integer X, Integer Y, TShiftState Keys) override;
  void LeftButtonUpEvent(Integer X, Integer Y, TShiftState Keys) override;
  void RightButtonDownEvent(Integer X, Integer Y, TShiftState Keys) override;
  void ThemeChangedEvent() override;
  void PaintFGEvent() override;
  void HorzScrollEvent(UINT ThumbPosition, WORD ScrollCode) override;
  void VertScrollEvent(UINT ThumbPosition, WORD ScrollCode) override;
  void SizeEvent() override;

  TVirtualListBoxWNotifyEvent OnClick;
  TVirtualListBoxWDrawItemBackgroundEvent OnDrawItemBackground;
  TVirtualListBoxWDrawItemTextEvent OnDrawItemText;
  TVirtualListBoxWSelectItemEvent OnFirstSelectItem;
  TVirtualListBoxWGetItemCountEvent OnGetItemCount;
  TVirtualListBoxWGetItemImageIndexEvent OnGetItemImageIndex;
  TVirtualListBoxWGetItemTextEvent OnGetItemText;
  TVirtualListBoxWGetItemTextWidthMaxEvent OnGetItemTextWidthMax;
  TVirtualListBoxWGetItemTextWidthEvent OnGetItemTextWidth;
  TVirtualListBoxWSelectItemEvent OnSelectItem;

 protected:
  void CreateWnd() override;

 private:
  // The left edge of the texts and images before the offset: the images'
  // width + 4 with images, else 2.
  Integer TextBase();
  void MoveTo(Integer Target, TShiftState Keys);
  // Reports the difference between Before and the selection now.
  void ReportSelection(const std::vector<Integer>& Before);

  bool _DarkModeLastSync;
  Ref<IyTextPainters> _TextPainters;
  Integer _ItemFocused = -1;
  Integer _ItemHot = -1;
  std::vector<Integer> _ItemImageIndex;
  Integer _ItemMagic = -1;
  // The selected rows, ascending, each once.
  std::vector<Integer> _ItemSelected;
  std::vector<String> _ItemText;
  std::vector<Integer> _ItemTextWidth;
  Integer _ItemTextWidthMax = 0;
  Integer _VisibleFirstIndex = 0;
  Integer _XOffset = 0;
  bool _DrawFocusRect = true;
  bool _HotTrack = false;
  TSVGIconImageList* _Images = nullptr;
  bool _MultiSelect = false;
};

// The box's own painter: every character takes the row's current colours
// and font style (the box sets them on its canvas per row).
class CyVirtualListBoxWBackgroundPainter final : public CyObject, public virtual IyTextPainter {
 public:
  explicit CyVirtualListBoxWBackgroundPainter(TVirtualListBoxW* VirtualListBoxW) : _VirtualListBoxW(VirtualListBoxW) {}
  void PaintText(StringView Text, TyArrayOfColor& BGColors, TyArrayOfColor& FGColors,
                 TyArrayOfFontStyles& Styles) override;

 private:
  TVirtualListBoxW* _VirtualListBoxW;
};

// Registers TVirtualListBoxW with its published properties.
void RegisterVirtualListBox();
