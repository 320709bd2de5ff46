/*
 * Translates between the logical scroll range callers use and the window range the bar stores, and
 * keeps the canvas offset in step. A logical write is widened by the extent, stored through the
 * virtual window-view setter, read back, then passed to the canvas and the control's handler. The
 * in-memory variant replaces just the two window-view accessors, so the translation is shared.
 */
#include "Editor/ScrollBar_xT.h"

#include <algorithm>

TxScrollBar::TxScrollBar(IxScrollBarControl& Control, Integer ScrollBar) : _Control(Control), _ScrollBar(ScrollBar) {}

// The first write cannot be a virtual call in the constructor.
void TxScrollBar::Construct() {
  TScrollInfo64 Info{};
  Info.cbSize = sizeof(TScrollInfo64);
  Info.fMask = SIF_PAGE_64 | SIF_POS_64;
  // Goes straight to the window view, so neither the canvas nor the scroll handler is touched
  // during setup.
  setWindowsScrollInfo64(Info);
}

Integer TxScrollBar::Extent() {
  return _ScrollBar == SB_HORZ_64 ? _Control.getClientWidth() : _Control.getClientHeight();
}

TScrollInfo64 TxScrollBar::getWindowsScrollInfo64() {
  TScrollInfo64 Info{};
  Info.cbSize = sizeof(TScrollInfo64);
  Info.fMask = SIF_ALL_64;
  GetScrollInfo64(_Control.getScrollWindow(), _ScrollBar, Info);
  return Info;
}

void TxScrollBar::setWindowsScrollInfo64(const TScrollInfo64& ScrollInfo64) {
  SetScrollInfo64(_Control.getScrollWindow(), _ScrollBar, ScrollInfo64, true);
}

TScrollInfo64 TxScrollBar::getScrollInfo64() {
  TScrollInfo64 Info = getWindowsScrollInfo64();
  Info.nMax -= Extent() - 1;
  return Info;
}

void TxScrollBar::setScrollInfo64(const TScrollInfo64& ScrollInfo64) {
  const Integer E = Extent();
  TScrollInfo64 Info = ScrollInfo64;
  Info.cbSize = sizeof(TScrollInfo64);
  Info.fMask = SIF_ALL_64;
  Info.nPage = static_cast<uint32_t>(std::max<Integer>(E, 0));
  // With an extent of 100, a logical nMax of 500 is stored as 599 with page 100; the last position
  // is then 599 - 100 + 1 = 500 again.
  Info.nMax += E - 1;
  if (!(getWindowsScrollInfo64() == Info)) {
    // Read back because the bar may clamp the position, and the canvas must follow the position
    // actually held.
    setWindowsScrollInfo64(Info);
    Info = getWindowsScrollInfo64();
  }
  // The canvas follows the position also when nothing was written, so a
  // caller can re-sync an offset the canvas lost when it was rebuilt.
  if (Ref<IxCanvas> Canvas = _Control.getCanvas()) {
    // The gutter is subtracted: position 0 with a gutter of 40 gives offset -40.
    if (_ScrollBar == SB_HORZ_64) Canvas->setXOffset(Info.nPos - _Control.getXGutter());
    else Canvas->setYOffset(Info.nPos - _Control.getYGutter());
  }
  _Control.ScrollInfo64Event(this, Info.nMin, Info.nMax, Info.nPos, Info.nPage);
}

TScrollInfo64 TxNoScrollBar::getWindowsScrollInfo64() { return _ScrollInfo64; }

void TxNoScrollBar::setWindowsScrollInfo64(const TScrollInfo64& ScrollInfo64) {
  TScrollInfo64& S = _ScrollInfo64;
  // Order matters: the page is limited by the range, and the position by both.
  if (ScrollInfo64.fMask & SIF_RANGE_64) {
    S.nMin = ScrollInfo64.nMin;
    S.nMax = ScrollInfo64.nMax;
  }
  // Raise to the lower bound first, then lower to the upper one: an empty
  // range answers the upper bound.
  if (ScrollInfo64.fMask & SIF_PAGE_64) {
    Int64 Page = std::max<Int64>(static_cast<Int64>(ScrollInfo64.nPage), 0);
    Page = std::min<Int64>(Page, S.nMax - S.nMin + 1);
    S.nPage = static_cast<uint32_t>(std::max<Int64>(Page, 0));
  }
  if (ScrollInfo64.fMask & SIF_POS_64) {
    Int64 Pos = std::max(ScrollInfo64.nPos, S.nMin);
    S.nPos = std::min<Int64>(Pos, S.nMax - static_cast<Int64>(S.nPage) + 1);
  }
  if (ScrollInfo64.fMask & SIF_TRACKPOS_64) S.nTrackPos = ScrollInfo64.nTrackPos;
}

Ref<TxScrollBar> MakeEditorScrollBar(IxScrollBarControl& Control, Integer ScrollBar, bool HasBar) {
  Ref<TxScrollBar> Bar =
      HasBar ? New<TxScrollBar>(Control, ScrollBar) : Ref<TxScrollBar>(New<TxNoScrollBar>(Control, ScrollBar));
  Bar->Construct();
  return Bar;
}
