// The editor window's scroll bars with 64-bit ranges.
//
// The editor scrolls in pixels over documents taller than a 32-bit scroll
// bar holds. Callers see a logical view: nMax is the largest position (the
// largest first visible pixel). The window view, which the bar stores, has
// nMax = the last pixel of the content and nPage = the visible extent; the
// two differ by extent - 1, the extent being the client width (horizontal
// bar) or height (vertical bar) of the text area.
//
// TxScrollBar keeps its values in the window's scroll bar (through
// GetScrollInfo64/SetScrollInfo64, which shift every value by 2^31 - 22 so
// that -22 … 4294967273 survive the 32-bit bar); TxNoScrollBar keeps the same
// values in memory for a direction without a bar, clamping as a bar would.
// Every write moves the control's canvas offset to the new position and is
// reported through the control's scroll handler.
//
// Main thread only.
#pragma once

#include <functional>

#include "Drawing/Canvas_xI.h"
#include "System/Object_xT.h"
#include "System/Wrappers64_y.h"

constexpr uint32_t SIF_RANGE_64 = 1;
constexpr uint32_t SIF_PAGE_64 = 2;
constexpr uint32_t SIF_POS_64 = 4;
constexpr uint32_t SIF_TRACKPOS_64 = 0x10;
constexpr uint32_t SIF_ALL_64 = SIF_RANGE_64 | SIF_PAGE_64 | SIF_POS_64 | SIF_TRACKPOS_64;
constexpr Integer SB_HORZ_64 = 0;
constexpr Integer SB_VERT_64 = 1;

struct IxScrollbar;

// What a scroll bar needs of its control: the window (nil while it has
// none), the extents of the text area, the gutters, the canvas it scrolls
// and the scroll handler.
struct IxScrollBarControl {
  virtual ~IxScrollBarControl() = default;
  virtual TyWindowHandle getScrollWindow() = 0;
  virtual Integer getClientWidth() = 0;
  virtual Integer getClientHeight() = 0;
  virtual Integer getXGutter() = 0;
  virtual Integer getYGutter() = 0;
  virtual Ref<IxCanvas> getCanvas() = 0;
  // Called after every write with the window view (Max is the window nMax).
  virtual void ScrollInfo64Event(IxScrollbar* Sender, Int64 Min, Int64 Max, Int64 Pos, uint32_t Page) = 0;
};

struct IxScrollbar : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{E7A3C5D1-2B94-4F60-8C1E-5D97A0B3F426}");
  // The logical view.
  virtual TScrollInfo64 getScrollInfo64() = 0;
  virtual void setScrollInfo64(const TScrollInfo64& ScrollInfo64) = 0;
  virtual Int64 getMin() = 0;
  virtual Int64 getMax() = 0;
  virtual uint32_t getPage() = 0;
  virtual Int64 getPos() = 0;
  virtual Int64 getTrack() = 0;
};
Y_REGISTER_INTERFACE(IxScrollbar);

class TxScrollBar : public TxObject, public virtual IxScrollbar {
 public:
  // ScrollBar: SB_HORZ_64 or SB_VERT_64. The control outlives the bar.
  TxScrollBar(IxScrollBarControl& Control, Integer ScrollBar);
  void Construct();
  IxScrollBarControl& getControl() { return _Control; }
  TScrollInfo64 getScrollInfo64() override;
  void setScrollInfo64(const TScrollInfo64& ScrollInfo64) override;
  Int64 getMin() override { return getScrollInfo64().nMin; }
  Int64 getMax() override { return getScrollInfo64().nMax; }
  uint32_t getPage() override { return getScrollInfo64().nPage; }
  Int64 getPos() override { return getScrollInfo64().nPos; }
  Int64 getTrack() override { return getScrollInfo64().nTrackPos; }
  // The window view.
  virtual TScrollInfo64 getWindowsScrollInfo64();
  virtual void setWindowsScrollInfo64(const TScrollInfo64& ScrollInfo64);

 protected:
  Integer Extent();
  IxScrollBarControl& _Control;
  const Integer _ScrollBar;
};

class TxNoScrollBar final : public TxScrollBar {
 public:
  using TxScrollBar::TxScrollBar;
  TScrollInfo64 getWindowsScrollInfo64() override;
  void setWindowsScrollInfo64(const TScrollInfo64& ScrollInfo64) override;

 private:
  TScrollInfo64 _ScrollInfo64{};
};

// A scroll bar after its first write (page 0, position 0): a window bar when
// HasBar, else one kept in memory.
Ref<TxScrollBar> MakeEditorScrollBar(IxScrollBarControl& Control, Integer ScrollBar, bool HasBar);
