/*
 * Draws a strip of tabs and shows one page at a time beside it. The pages are child windows
 * filling the page area; each one that is not active holds one no-paint level, taken away on
 * activation and given back on hiding. Tab positions are kept on the pages in strip coordinates,
 * with -1 for stale; the control refills them together on the next request, and the scroll offset
 * turns them into client coordinates. Bulk updates hold back tab layout, page sizing and the
 * strip's repaint until the outermost one ends. Clicks look up the tab under the pointer and go
 * through setActivePage, which also feeds the page history.
 */
#include "Controls/Widgets/PageControlW_y.h"

#include <algorithm>

#include "Controls/ClassRegistry_y.h"
#include "Controls/Menus/FontManager_y.h"
#include "Controls/Widgets/WindowRenderer_y.h"
#include "Drawing/Canvas_xT.h"
#include "Drawing/Colors_y.h"
#include "Drawing/SVGImageList_y.h"
#include "Drawing/ThemePalette_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "Platform/Gui/Input_y.h"
#include "System/Exceptions_y.h"
#include "System/GUID_y.h"

namespace {

constexpr StringView PageControlUnit = u"PageControlW_y";
// Assertion lines of the unit.
constexpr Integer AssertCanvasOrigin = 1, AssertBulkUpdateEnd = 2;
constexpr TColor PageLime = 0x0000FF00;
constexpr TColor PageButtonText = 0xFF000012;  // clBtnText
constexpr TColor MarkerFill = 0x0000CC00;      // RGB(0, 204, 0)
constexpr TColor MarkerFrame = 0x00808080;
constexpr UINT LeftScrollTimer = 0, RightScrollTimer = 1;
// Captions of a control with more than one page are measured by this many
// characters at most.
constexpr Integer CaptionMeasureLength = 40;

// Right and bottom edges lie outside, so touching rectangles never share a point and an empty or
// inverted one contains none. Hidden tabs and absent close buttons are therefore never hit.
bool PointIn(const TRect& R, Integer X, Integer Y) { return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom; }

// Unscaled, like the width below: callers pass both through AdjustDPIValue.
Integer SmallGlyph() { return FontManager()->getSmallGlyphSizes(MenuFontID); }
Integer CloseGlyphWidth() { return WindowRenderer()->GetCloseButtonSize().cx; }

// The page's window is drawn once it is shown: a page whose first child
// fills it paints nothing of its own.
bool FirstChildFills(TWinControl* Page) { return Page->ControlCount() > 0 && Page->Controls(0)->Align() == alClient; }

// A view of one tab's close button, made anew by getCloseButtons and storing nothing but the
// control and a page index. It refers to whatever page has that index now, so it must not be kept
// across an insertion, removal or move of pages.
class CyCloseButton : public CyObject, public virtual IyCloseButton {
 public:
  CyCloseButton(TPageControlW* C, Integer PageIndex) : _PageControlW(C), _PageIndex(PageIndex) {}
  TPageW* Page() { return _PageControlW->getPages(_PageIndex); }
  TRect getRect() override { return Page()->getArea(patTabCloseButton); }
  bool getIsActive() override { return Page()->getIsActivePage(); }
  bool getIsDirty() override { return Page()->getIsDirty(); }
  bool getIsCaptured() override { return _PageIndex == _PageControlW->CapturedPageIndex(); }
  // Pressed follows the pointer: while the control has the mouse capture, moving off the button
  // ends the pressed look and moving back restores it, without any stored flag.
  bool getIsPressed() override {
    return _PageControlW->HandleAllocated() && GetCapture() == _PageControlW->Handle() &&
           _PageControlW->getMouseIsWithinRect(getRect());
  }
  bool getIsHot() override {
    return !_PageControlW->getPageDragDrop() && !getIsPressed() && _PageControlW->getMouseIsWithinRect(getRect());
  }
  void Paint() override {
    Ref<IxCanvas> C = _PageControlW->getCanvas();
    // The button's rectangle is in the control's client coordinates, so a canvas with a shifted
    // origin would put it in the wrong place.
    yAssert(C->getXOffset() == 0 && C->getYOffset() == 0, PageControlUnit, AssertCanvasOrigin);
    const bool Focused = _PageControlW->getIsFocusedControlOrAncestorOfFocusedControl();
    C->BeginPaint(0, true, nullptr);
    try {
      // The adapter lives inside the try block, so it is gone before EndPaint runs on either path.
      TCanvasAdapter A(C);
      // A dirty page has its mark painted whatever the focus. A page that is not dirty gets a
      // button only in a focused control, and there only while it is active, hot or pressed.
      if (getIsDirty()) {
        WindowRenderer()->PaintCloseButtonDirty(A, getRect(), Focused && getIsActive(), getIsHot(), getIsPressed());
      } else if (Focused && (getIsActive() || Page()->getIsHotPage() || getIsPressed())) {
        WindowRenderer()->PaintCloseButton(A, getRect(), getIsActive(), getIsHot(), getIsPressed());
      }
    } catch (...) {
      C->EndPaint(true, nullptr);
      throw;
    }
    C->EndPaint(true, nullptr);
  }

 private:
  TPageControlW* _PageControlW;
  Integer _PageIndex;
};

// A view of one scroll button, computed from the control on every call. It has no timer or pressed
// state; repeating is done by the control's TimerEvent.
class CyScrollButton : public CyObject, public virtual IyScrollButton {
 public:
  CyScrollButton(TPageControlW* C, TScrollButtontype Type) : _PageControlW(C), _ScrollButtontype(Type) {}
  TRect getRect() override {
    const TRect Client = _PageControlW->ClientRect();
    const Integer W = _PageControlW->getScrollButtonWidth(), TH = _PageControlW->getTabsHeight();
    TRect R;
    R.Left = _ScrollButtontype == btLeftScrollButton ? 0 : Client.Right - W;
    R.Right = R.Left + W;
    R.Top = _PageControlW->getTabPosition() == tpTop ? 0 : Client.Bottom - TH;
    R.Bottom = R.Top + TH;
    return R;
  }
  // Keeps the button's full width and centres the glyph's scaled height: a strip 28 high with a
  // glyph of 10 gives an image from 9 to 19 below the button's top.
  TRect getImageRect() override {
    TRect R = getRect();
    const TSize S = _ScrollButtontype == btLeftScrollButton ? WindowRenderer()->GetLeftScrollButtonSize()
                                                            : WindowRenderer()->GetRightScrollButtonSize();
    const Integer G = _PageControlW->AdjustDPIValue(S.cy);
    R.Top = R.Top + (R.Bottom - R.Top - G) / 2;
    R.Bottom = R.Top + G;
    return R;
  }
  // A direction is enabled while tabs are cut off on that side: the first page's tab starts left
  // of the strip, or the last one's ends right of it. ScrollStep and the repeat timer stop on this
  // answer.
  bool getIsEnabled() override {
    const Integer N = _PageControlW->getPageCount();
    if (N == 0) return false;
    const TRect S = _PageControlW->getArea(pcatTabs);
    if (_ScrollButtontype == btLeftScrollButton) return _PageControlW->getPages(0)->getArea(patTab).Left < S.Left;
    return _PageControlW->getPages(N - 1)->getArea(patTab).Right > S.Right;
  }
  bool getIsHot() override {
    return !_PageControlW->getPageDragDrop() && getIsEnabled() && _PageControlW->getMouseIsWithinRect(getRect());
  }
  void Paint() override {
    const TRect R = getRect();
    _PageControlW->PaintTabBackground(R, false, false, getIsHot());
    Ref<IxCanvas> C = _PageControlW->getCanvas();
    yAssert(C->getXOffset() == 0 && C->getYOffset() == 0, PageControlUnit, AssertCanvasOrigin);
    C->BeginPaint(0, true, nullptr);
    try {
      TCanvasAdapter A(C);
      if (_ScrollButtontype == btLeftScrollButton)
        WindowRenderer()->PaintLeftScrollButton(A, getImageRect(), getIsEnabled());
      else WindowRenderer()->PaintRightScrollButton(A, getImageRect(), getIsEnabled());
    } catch (...) {
      C->EndPaint(true, nullptr);
      throw;
    }
    C->EndPaint(true, nullptr);
  }

 private:
  TPageControlW* _PageControlW;
  TScrollButtontype _ScrollButtontype;
};

// Swaps a control's history for the time of one activation.
struct TyHistorySwap {
  // setActivePage records each activation in the control's history. During a step through that
  // history the record goes into a throwaway one instead, so the step does not add an entry of its
  // own.
  TyHistorySwap(Ref<IyPageHistory>& Slot) : _Slot(Slot), _Own(Slot) { _Slot = New<CyPageHistory>(); }
  // Runs on an exception too, so the real history comes back even when an event handler throws.
  ~TyHistorySwap() { _Slot = _Own; }
  Ref<IyPageHistory>& _Slot;
  Ref<IyPageHistory> _Own;
};

}  // namespace

// ---------------------------------------------------------------------------
// Positions and drop markers

TPageW* CyPageIndex_GLOBAL_::getPageW() {
  // A position may be one past the last page, which is where an append goes: index 3 among 3 pages
  // is a valid drop position but has no page, so the answer is nil.
  if (!_PageControlW || !_PageIndex_LOCAL_) return nullptr;
  const Integer I = _PageIndex_LOCAL_->getPRAXO();
  return I >= 0 && I < _PageControlW->getPageCount() ? _PageControlW->getPages(I) : nullptr;
}

// Computes the drop markers once, for the tabs displayed when the drag enters. Without visible
// tabs the list stays empty, and FindPage then answers with an append.
CyPageDragDrop::CyPageDragDrop(TPageControlW* PageControlW) : _PageControlW(PageControlW) {
  TPageControlW* C = PageControlW;
  if (!C->getTabsVisible() || C->getVisiblePageCount() == 0) return;
  TPageW* First = C->getFirstDisplayedPage();
  TPageW* Last = C->getLastDisplayedPage();
  // Pages but no displayed tab (a strip too narrow for any): no markers.
  if (!First || !Last) return;
  const Integer F = First->getPageIndex(), L = Last->getPageIndex();
  // One marker before each page of the range and one after the last: pages 2 to 4 give 4 markers.
  // Hidden pages inside the range count as well, so that first index plus marker number stays a
  // page index.
  const Integer N = L - F + 2;
  _Markers.resize(static_cast<size_t>(N));
  // The end markers are drawn in by the half width that PaintActiveMarker adds, so they stay
  // within the tabs. Unscaled, a tab from 0 to 80 has its left marker at 3, painted 0 to 7, and
  // its right one at 76, painted 73 to 80.
  _Markers[0] = C->getPages(F)->getArea(patTab).Left + C->AdjustDPIValue(3);
  for (Integer I = 1; I <= N - 2; ++I)
    _Markers[static_cast<size_t>(I)] =
        (C->getPages(F + I - 1)->getArea(patTab).Right + C->getPages(F + I)->getArea(patTab).Left) / 2;
  _Markers[static_cast<size_t>(N - 1)] = C->getPages(F + N - 2)->getArea(patTab).Right - C->AdjustDPIValue(3) - 1;
}

// Clearing the marker asks the control for a repaint of the strip, so the control must still be
// alive here. The destructor is noexcept, hence the guarded call.
CyPageDragDrop::~CyPageDragDrop() noexcept {
  BestEffort([&] { setActiveMarker(-1); });
}

// The caller's handler runs first and decides through Accept. Only an accepted drag-over moves the
// marker; other event kinds are just passed on to the handler.
void CyPageDragDrop::DragDrop(IyDragDropEvent* Event, bool& Accept) {
  if (_PageControlW->OnDragDropEvent) _PageControlW->OnDragDropEvent(_PageControlW, Event, Accept);
  if (!Accept || Event->getEventType() != ddDragOverURLs) return;
  if (auto* Over = dynamic_cast<IyDragOverURLsEvent*>(Event)) {
    Integer M = -1;
    FindMarker(Over->getX(), Over->getY(), M);
    setActiveMarker(M);
  }
}

// Nearest marker by X alone. The markers ascend, so the first one that is nearer than its right
// neighbour wins; a tie goes to the right. With markers 10 and 20, X = 14 gives 0 and X = 15 gives
// 1. An empty list gives -1, and the result is true in every case.
bool CyPageDragDrop::FindMarker(Integer X, Integer, Integer& MarkerIndex) {
  const auto K = static_cast<Integer>(_Markers.size());
  for (Integer I = 0; I <= K - 2; ++I) {
    if (X - _Markers[static_cast<size_t>(I)] < _Markers[static_cast<size_t>(I + 1)] - X) {
      MarkerIndex = I;
      return true;
    }
  }
  MarkerIndex = K - 1;
  return true;
}

// Gives an insertion position rather than the page under the pointer: with page 2 displayed first,
// marker 3 means position 5, that is, behind page 4. MovePage expects positions counted this way.
bool CyPageDragDrop::FindPage(Integer X, Integer Y, Integer& PageIndex) {
  if (_PageControlW->getPageCount() == 0) {
    PageIndex = 0;
    return true;
  }
  TPageW* First = _PageControlW->getFirstDisplayedPage();
  if (_Markers.empty() || !First) {
    // No displayed tab to drop between: the drop appends.
    PageIndex = _PageControlW->getPageCount();
    return true;
  }
  Integer M = 0;
  FindMarker(X, Y, M);
  PageIndex = First->getPageIndex() + M;
  return true;
}

void CyPageDragDrop::setActiveMarker(Integer Index) {
  // Drag-over events come with every pointer move; without this test each would repaint the strip.
  if (Index == _ActiveMarker) return;
  _ActiveMarker = Index;
  _PageControlW->RepaintTabsAndScrollButtons(false);
}

void CyPageDragDrop::PaintActiveMarker() {
  // -1 stands for no marker.
  if (_ActiveMarker < 0 || _ActiveMarker >= static_cast<Integer>(_Markers.size())) return;
  TPageControlW* C = _PageControlW;
  const Integer M = _Markers[static_cast<size_t>(_ActiveMarker)];
  const TRect Client = C->ClientRect();
  const Integer TH = C->getTabsHeight();
  TRect R{M - C->AdjustDPIValue(3), 0, M + C->AdjustDPIValue(3) + 1, TH};
  if (C->getTabPosition() == tpBottom) R.Top = Client.Bottom - TH, R.Bottom = Client.Bottom;
  Ref<IxCanvas> Canvas = C->getCanvas();
  Canvas->getBrush()->setColor(MarkerFill);
  Canvas->getPen()->setColor(MarkerFrame);
  Canvas->DrawRect(R);
}

// ---------------------------------------------------------------------------
// Pages

TPageW::TPageW(TWinControl* Owner) : TWinControlW(Owner), _GUID(NewGUIDString()) {}

// This has to happen in this destructor: the control casts the leaving child to TPageW, and that
// cast would yield nil once only the base part is left.
TPageW::~TPageW() noexcept {
  BestEffort([&] {
    // Leaving the control first lets it pick the following page while this
    // one is still whole.
    if (getPageControl()) SetParent(nullptr);
  });
}

// Nil while the page has no parent or one of another class. The page's methods test for this,
// since a page can exist on its own before it joins a control and after it leaves.
TPageControlW* TPageW::getPageControl() { return dynamic_cast<TPageControlW*>(Parent()); }

// The left and right edges depend on the tabs before this one and are dropped on every call. The
// width depends on this page alone and is kept unless asked for, which saves measuring its caption
// again.
void TPageW::InvalidateTabAreaCache(bool InvalidateTabWidth) {
  _TabAreaCacheLeft = _TabAreaCacheRight = -1;
  if (InvalidateTabWidth) _TabAreaCacheWidth = -1;
  if (TPageControlW* C = getPageControl()) C->_TotalTabWidth = -1;
}

// Looks at each other page once, to the right. With Wrap the search continues from index 0 and may
// end at this page itself, which is returned if visible; without Wrap the end of the list gives
// nil.
TPageW* TPageW::getNextVisiblePage(bool Wrap) {
  TPageControlW* C = getPageControl();
  if (!C) return nullptr;
  const Integer N = C->getPageCount(), I = getPageIndex();
  for (Integer Step = 1; Step <= N; ++Step) {
    Integer K = I + Step;
    if (K >= N) {
      if (!Wrap) return nullptr;
      K -= N;
    }
    TPageW* P = C->getPages(K);
    // Tested before the general visibility test so that a full circle ends here: a lone visible
    // page finds itself.
    if (P == this) return Visible() ? this : nullptr;
    if (P->Visible()) return P;
  }
  return nullptr;
}

TPageW* TPageW::getPrevVisiblePage(bool Wrap) {
  TPageControlW* C = getPageControl();
  if (!C) return nullptr;
  const Integer N = C->getPageCount(), I = getPageIndex();
  for (Integer Step = 1; Step <= N; ++Step) {
    Integer K = I - Step;
    if (K < 0) {
      if (!Wrap) return nullptr;
      K += N;
    }
    TPageW* P = C->getPages(K);
    if (P == this) return Visible() ? this : nullptr;
    if (P->Visible()) return P;
  }
  return nullptr;
}

// Widths include 2 units of padding on both sides of each part, scaled to the DPI. With an image
// glyph of 16, text of 50 and a close glyph of 12, unscaled, the parts are 20, 54 and 16, and the
// tab is 94 with its own padding. Parts that are absent take 0.
Integer TPageW::getAreaWidth(TPageAreaType AreaType) {
  TPageControlW* C = getPageControl();
  if (!C) return 0;
  const bool TakesRoom = Visible();
  auto Px = [C](Integer V) { return C->AdjustDPIValue(V); };
  switch (AreaType) {
    case patTabImage:
      return TakesRoom && C->getImages() && _ImageIndex != -1 ? Px(2) + Px(SmallGlyph()) + Px(2) : 0;
    case patTabText: {
      if (!TakesRoom) return 0;
      // Text is measured on the page's window; without the control's window
      // there is none yet (the caches are dropped when it is made).
      if (!C->HandleAllocated()) return Px(2) + Px(2);
      Ref<IxCanvas> Canvas = getCanvas();
      // A page joining its control measures before it takes the control's
      // font.
      Canvas->getFont()->setFont(ParentFont() ? C->Font() : Font());
      TSize S;
      // A lone page's caption is measured in full because PaintFGEvent draws it without an
      // ellipsis.
      if (C->getPageCount() == 1) {
        Canvas->TextSize(_CaptionW.data(), static_cast<Integer>(_CaptionW.size()), false, S);
      } else {
        const auto Count = std::min<Integer>(static_cast<Integer>(_CaptionW.size()), CaptionMeasureLength);
        Canvas->CalcTextWithEllipsis(_CaptionW.data(), Count, false, S);
      }
      return Px(2) + S.cx + Px(2);
    }
    case patTabCloseButton:
      return TakesRoom && C->getTabsCloseable() ? Px(2) + Px(CloseGlyphWidth()) + Px(2) : 0;
    case patTab: {
      if (_TabAreaCacheWidth != -1) return _TabAreaCacheWidth;
      const Integer W =
          Px(2) + getAreaWidth(patTabImage) + getAreaWidth(patTabText) + getAreaWidth(patTabCloseButton) + Px(2);
      // Without the control's window the text part above is mere padding. Caching that would keep
      // the tab too narrow after the window is made.
      if (C->HandleAllocated()) _TabAreaCacheWidth = W;
      return W;
    }
  }
  return 0;
}

// Gives rectangles in the control's client coordinates, unclipped: a tab scrolled away lies partly
// or wholly outside the strip. For the tab of 94 in getAreaWidth's example the image spans 4 to
// 20, the text 24 to 74 and the close button 78 to 90.
TRect TPageW::getArea(TPageAreaType AreaType) {
  TPageControlW* C = getPageControl();
  if (!C) return TRect{};
  // One refill sets the edges of every page, so asking for many tabs in a row measures at most
  // once. Cached lefts start at 0, which leaves -1 free to mean stale.
  if (C->_TotalTabWidth == -1 || _TabAreaCacheLeft == -1) C->UpdateTabCaches();
  const TRect Client = C->ClientRect();
  const Integer TH = C->getTabsHeight();
  // The client position of strip coordinate 0. With the strip starting at 20 and a page offset of
  // 100, a cached left of 150 lands at 70.
  const Integer S = C->getArea(pcatTabs).Left - C->getPageOffset();
  TRect Tab{S + _TabAreaCacheLeft, 0, S + _TabAreaCacheRight, TH};
  if (C->getTabPosition() == tpBottom) Tab.Top = Client.Bottom - TH, Tab.Bottom = Client.Bottom;
  auto Px = [C](Integer V) { return C->AdjustDPIValue(V); };
  switch (AreaType) {
    case patTab:
      return Tab;
    case patTabImage: {
      const Integer G = Px(SmallGlyph());
      TRect R;
      R.Left = Tab.Left + Px(4);
      R.Right = R.Left + getAreaWidth(patTabImage) - Px(4);
      R.Top = Tab.Top + (Tab.Bottom - Tab.Top - G) / 2;
      R.Bottom = R.Top + G;
      return R;
    }
    case patTabText: {
      TRect R = Tab;
      R.Left = Tab.Left + Px(2) + getAreaWidth(patTabImage) + Px(2);
      R.Right = R.Left + getAreaWidth(patTabText) - Px(4);
      return R;
    }
    case patTabCloseButton: {
      const Integer Cw = Px(CloseGlyphWidth());
      TRect R;
      R.Left = Tab.Left + Px(2) + getAreaWidth(patTabImage) + getAreaWidth(patTabText) + Px(2);
      // Without close buttons the width is 0 and Right falls left of Left, so the hit tests on
      // this rectangle fail without a separate check of TabsCloseable.
      R.Right = R.Left + getAreaWidth(patTabCloseButton) - Px(4);
      R.Top = Tab.Top + (Tab.Bottom - Tab.Top - Cw) / 2;
      R.Bottom = R.Top + Cw;
      return R;
    }
  }
  return Tab;
}

bool TPageW::getIsActivePage() {
  TPageControlW* C = getPageControl();
  return C && C->getActivePage() == this;
}

// Clearing the flag on the active page leaves the control with no active page; no neighbour is
// chosen.
void TPageW::setIsActivePage(bool Value) {
  TPageControlW* C = getPageControl();
  if (!C) return;
  if (Value) {
    if (!getIsActivePage()) C->setActivePage(this);
  } else if (getIsActivePage()) {
    C->setActivePage(nullptr);
  }
}

bool TPageW::getIsCapturedPage() {
  TPageControlW* C = getPageControl();
  return C && getPageIndex() == C->CapturedPageIndex();
}

// The tab's rectangle can reach under a scroll button, so a hot scroll button wins. While a drop
// is in progress no tab is hot.
bool TPageW::getIsHotPage() {
  TPageControlW* C = getPageControl();
  return C && !C->getPageDragDrop() && C->getMouseIsWithinRect(getArea(patTab)) && !C->MouseOverScrollButtonHot();
}

bool TPageW::getIsFirstVisiblePage() {
  TPageControlW* C = getPageControl();
  return C && C->getFirstVisiblePage() == this;
}

bool TPageW::getIsLastVisiblePage() {
  TPageControlW* C = getPageControl();
  return C && C->getLastVisiblePage() == this;
}

// Where the tab lies against the strip: -1 left, 0 displayed, 1 right. With Fully a partly cut tab
// counts as outside, otherwise only one that lies wholly beyond an edge. For a strip from 20 to
// 200, a tab from 10 to 60 gives -1 with Fully and 0 without. A tab cut on both sides gives -1.
Integer TPageW::getIsDisplayed(bool Fully) {
  TPageControlW* C = getPageControl();
  if (!C) return 0;
  const TRect T = getArea(patTab), S = C->getArea(pcatTabs);
  if (Fully) {
    if (T.Left < S.Left) return -1;
    if (T.Right > S.Right) return 1;
  } else {
    if (T.Right < S.Left) return -1;
    if (T.Left > S.Right) return 1;
  }
  return 0;
}

void TPageW::setCaptionW(const String& Value) {
  // An equal caption costs no measuring, layout or repaint.
  if (Value == _CaptionW) return;
  _CaptionW = Value;
  if (TPageControlW* C = getPageControl()) {
    C->InvalidateAreaCache(this);
    C->LayoutTabs(false);
    C->RepaintTabsAndScrollButtons(false);
  }
}

void TPageW::setImageIndex(Integer Value) {
  if (Value == _ImageIndex) return;
  _ImageIndex = Value;
  if (TPageControlW* C = getPageControl()) {
    C->InvalidateAreaCache(this);
    C->RepaintTabsAndScrollButtons(false);
  }
}

void TPageW::setIsDirty(bool Value) {
  if (Value == _IsDirty) return;
  _IsDirty = Value;
  if (TPageControlW* C = getPageControl()) {
    C->InvalidateAreaCache(this);
    C->RepaintTabsAndScrollButtons(false);
  }
}

// A linear search through the control's list. It gives -1 without a control, and also after
// RemovingControlEvent has taken the page from the list while the parent may still be set.
Integer TPageW::getPageIndex() {
  TPageControlW* C = getPageControl();
  if (!C) return -1;
  const auto& L = C->_Pages;
  const auto I = std::find(L.begin(), L.end(), this);
  return I == L.end() ? -1 : static_cast<Integer>(I - L.begin());
}

// Value is the index the page has afterwards, since it is taken out before it is put back: moving
// A to 2 in A B C gives B C A. Values out of range are ignored. The moved page also becomes the
// active one.
void TPageW::setPageIndex(Integer Value) {
  TPageControlW* C = getPageControl();
  if (!C || Value < 0 || Value > C->getPageCount() - 1) return;
  const Integer Old = getPageIndex();
  if (Old < 0) return;
  C->_Pages.erase(C->_Pages.begin() + Old);
  C->_Pages.insert(C->_Pages.begin() + Value, this);
  C->setActivePage(this);
  C->InvalidateAreaCache(this);
  C->RepaintTabsAndScrollButtons(false);
}

Ref<IyPageIndex_LOCAL_> TPageW::getPageIndex_LOCAL_() { return New<CyPageIndex_LOCAL_>(getPageIndex()); }

void TPageW::setPageIndex_LOCAL_(const Ref<IyPageIndex_LOCAL_>& Value) {
  if (Value) setPageIndex(Value->getPRAXO());
}

// Inside a control the requested bounds are ignored: the page takes the control's page client
// area. The lower limit of 0 matters when the control is smaller than its strip and border.
void TPageW::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  if (TPageControlW* C = getPageControl()) {
    const TRect R = C->getArea(pcatPageClient);
    TWinControlW::SetBounds(R.Left, R.Top, std::max(0, R.Right - R.Left), std::max(0, R.Bottom - R.Top));
    return;
  }
  TWinControlW::SetBounds(ALeft, ATop, AWidth, AHeight);
}

// The page passes the focus on to a child and does not take it itself.
void TPageW::SetFocus() { EnterEvent(); }

// Focuses the first direct child in tab order that can take the focus; if none can, the focus
// stays where it is. On a page that is not active the list comes back empty, so nothing happens.
void TPageW::EnterEvent() {
  TPageControlW* C = getPageControl();
  if (C && C->getBulkUpdate()) return;
  std::vector<TWinControl*> Order;
  GetTabOrderList(Order);
  for (TWinControl* W : Order) {
    if (W->Parent() != this) continue;
    try {
      if (W->CanFocus()) {
        W->SetFocus();
        return;
      }
    } catch (...) {
      return;  // a control that fails to take the focus ends the search
    }
  }
}

// Appends the direct children. A hidden page of a control adds none, which keeps its controls out
// of the tab order.
void TPageW::GetTabOrderList(std::vector<TWinControl*>& List) {
  if (!getIsActivePage() && getPageControl()) return;
  std::vector<TWinControl*> Children;
  for (Integer I = 0; I < ControlCount(); ++I) Children.push_back(Controls(I));
  // Stable, so children with equal tab orders keep the order in which the page holds them.
  std::stable_sort(Children.begin(), Children.end(),
                   [](TWinControl* A, TWinControl* B) { return A->GetTabOrder() < B->GetTabOrder(); });
  List.insert(List.end(), Children.begin(), Children.end());
}

// Ctrl+Tab and Ctrl+F6 go to the next visible page, with Shift to the previous one, wrapping at
// the ends. The key counts as handled even if a lone page leaves nothing to switch to.
void TPageW::ChildKeyEvent(WORD CharCode, TShiftState Keys, bool& Handled) {
  if (!(Keys & ssCtrl) || (CharCode != VK_TAB && CharCode != VK_F6)) return;
  TPageControlW* C = getPageControl();
  if (!C) return;
  if (Keys & ssShift) C->SelectPrevVisiblePage(true);
  else C->SelectNextVisiblePage(true);
  Handled = true;
}

void TPageW::VisibleChangedEvent() {
  if (TPageControlW* C = getPageControl()) {
    // Showing or hiding one page changes its width and shifts the tabs after it; this call drops
    // the edges of all pages.
    C->InvalidateAreaCache(this);
    C->Invalidate();
  }
}

void TPageW::PaintFGEvent() {
  if (FirstChildFills(this)) return;
  Ref<IxCanvas> C = getCanvas();
  C->getBrush()->setColor(PageLime);
  C->getPen()->setColor(PageLime);
  C->DrawRect(C->Window2Canvas(ClientRect()));
  const String Text = PropertyIntText(getPageIndex());
  C->getFont()->setFont(Font());
  C->getFont()->setColor(PageButtonText);
  C->DrawText(TPoint{10, 10}, Text.data(), static_cast<Integer>(Text.size()), nullptr, 0);
}

// ---------------------------------------------------------------------------
// The control

TPageControlW::TPageControlW(TWinControl* Owner) : TWinControlW(Owner), _PageHistory(New<CyPageHistory>()) {
  SetColor(0xFF000005);  // clWindow
}

TPageControlW::~TPageControlW() noexcept {
  // The pages outlive the control's list: their no-paint levels end here.
  for (TPageW* P : _Pages) {
    // The active page holds no level, so ending one for it would unbalance its count.
    if (P == _ActivePage) continue;
    BestEffort([&] { P->EndNoPaint(); });
  }
  // The list and the active page go before the drop helper, whose destructor calls back into this
  // control; clearing the helper here lets that happen while the control's members still exist.
  _Pages.clear();
  _ActivePage = nullptr;
  _PageDragDrop = nullptr;
}

void TPageControlW::CreateWnd() {
  TWinControlW::CreateWnd();
  // Tab edges computed before the window existed rest on captions that could not be measured yet.
  InvalidateAreaCache(nullptr);
}

// Nests by count. While it is above 0, SizeEvent, LayoutTabs, EnterEvent and the strip's repaint
// do nothing.
void TPageControlW::BeginBulkUpdate() { ++_BulkUpdateCount; }

void TPageControlW::EndBulkUpdate() {
  yAssert(_BulkUpdateCount > 0, PageControlUnit, AssertBulkUpdateEnd);
  // The last level makes up for the skipped work with one layout, which also sets the pages'
  // bounds.
  if (--_BulkUpdateCount == 0) SizeEvent();
}

// Lays the tabs out from 0 with a scaled gap of 1 between visible ones: widths 80 and 60 become 0
// to 80 and 81 to 141, unscaled.
void TPageControlW::UpdateTabCaches() {
  Integer X = 0, Total = 0;
  const Integer Gap = AdjustDPIValue(1);
  for (TPageW* P : _Pages) {
    // Asks for the width alone. TPageW::getArea calls this method when the caches are stale, so
    // asking for an area here would recurse.
    const Integer W = P->getAreaWidth(patTab);
    Total += W;
    P->_TabAreaCacheLeft = X;
    if (P->Visible()) {
      P->_TabAreaCacheRight = X + W;
      X += W + Gap;
    } else {
      // A hidden page gets an empty tab at the next one's left and adds no gap. The edges thus
      // stay in page order, which the search for displayed pages relies on.
      P->_TabAreaCacheRight = X;
    }
  }
  _TotalTabWidth = Total;
}

// Nil drops every width, for changes that touch all tabs such as font or images. With a page only
// its width is measured anew, but all edges go, since the tabs after it move.
void TPageControlW::InvalidateAreaCache(TPageW* Page) {
  _TotalTabWidth = -1;
  for (TPageW* P : _Pages) P->InvalidateTabAreaCache(Page == nullptr || P == Page);
}

Integer TPageControlW::getTotalTabWidth() {
  if (_TotalTabWidth == -1) UpdateTabCaches();
  return _TotalTabWidth;
}

// Height 0 for a hidden strip lets getArea give the page area the whole control without a special
// case.
Integer TPageControlW::getTabsHeight() { return _TabsVisible ? getCanvasCharHeight() + AdjustDPIFontHeight(12) : 0; }
Integer TPageControlW::getTabsBaseHeight() { return _TabsVisible ? AdjustDPIFontHeight(4) : 0; }
Integer TPageControlW::getScrollButtonWidth() { return AdjustDPIValue(CloseGlyphWidth()); }

// Compared with the whole client width, not with the strip that remains between the buttons: the
// strip's own size depends on this answer.
bool TPageControlW::getScrollButtonsVisible() { return _TabsScrollable && ClientRect().Right < getTotalTabWidth(); }

// Strip, base line and page area follow each other without overlap. With a strip of 28, a base of
// 4 and a height of 300, tabs at the top give 0 to 28, 28 to 32 and 32 to 300; at the bottom the
// page has 0 to 268, the base 268 to 272 and the strip 272 to 300.
TRect TPageControlW::getArea(TPageControlAreaType AreaType) {
  const TRect Client = ClientRect();
  const Integer W = Client.Right, H = Client.Bottom, TH = getTabsHeight(), BH = getTabsBaseHeight();
  const bool Top = _TabPosition == tpTop;
  switch (AreaType) {
    case pcatPage:
      return Top ? TRect{0, TH + BH, W, H} : TRect{0, 0, W, H - TH - BH};
    case pcatPageClient: {
      TRect R = getArea(pcatPage);
      // The border takes the two sides and the edge away from the tabs; the edge at the tabs
      // already has the base line.
      if (_BorderVisible) {
        R.Left += AdjustDPIValue(1), R.Right -= AdjustDPIValue(1);
        if (Top) R.Bottom -= AdjustDPIValue(1);
        else R.Top += AdjustDPIValue(1);
      }
      return R;
    }
    case pcatTabs: {
      // Both ends give way to a button and a gap: 300 wide with buttons of 12 leaves 13 to 287,
      // unscaled.
      const Integer L = getScrollButtonsVisible() ? getScrollButtonWidth() + AdjustDPIValue(1) : 0;
      return Top ? TRect{L, 0, W - L, TH} : TRect{L, H - TH, W - L, H};
    }
    case pcatTabsAndScrollButtons:
      return Top ? TRect{0, 0, W, TH} : TRect{0, H - TH, W, H};
    case pcatTabsBase:
      return Top ? TRect{0, TH, W, TH + BH} : TRect{0, H - TH - BH, W, H - TH};
  }
  return TRect{};
}

Integer TPageControlW::getAreaWidth(TPageControlAreaType AreaType) {
  const Integer W = ClientRect().Right;
  switch (AreaType) {
    case pcatPage:
    case pcatTabsAndScrollButtons:
    case pcatTabsBase:
      return W;
    case pcatPageClient:
      return _BorderVisible ? W - AdjustDPIValue(2) : W;
    case pcatTabs:
      return W - 2 * (getScrollButtonsVisible() ? getScrollButtonWidth() + AdjustDPIValue(1) : 0);
  }
  return -1;
}

Integer TPageControlW::getActivePageIndex() { return _ActivePage ? _ActivePage->getPageIndex() : -1; }

void TPageControlW::setActivePageIndex(Integer Value) {
  // An index out of range, -1 included, changes nothing; to have no active page, pass nil to
  // setActivePage.
  if (Value >= 0 && Value < getPageCount()) setActivePage(getPages(Value));
}

Integer TPageControlW::getVisiblePageCount() {
  return static_cast<Integer>(std::count_if(_Pages.begin(), _Pages.end(), [](TPageW* P) { return P->Visible(); }));
}

TPageW* TPageControlW::getFirstVisiblePage() {
  for (TPageW* P : _Pages)
    if (P->Visible()) return P;
  return nullptr;
}

TPageW* TPageControlW::getLastVisiblePage() {
  for (auto I = _Pages.rbegin(); I != _Pages.rend(); ++I)
    if ((*I)->Visible()) return *I;
  return nullptr;
}

// The tabs lie left to right in page order (a hidden page's tab is empty at
// the next one's left), so getIsDisplayed(false) runs -1 … 0 … 1 over the
// pages: the displayed ones are found by halving, not by asking every page,
// which keeps a scroll step and a pointer move as quick with 500 pages as
// with 20.
TPageW* TPageControlW::getFirstDisplayedPage() {
  const auto I =
      std::partition_point(_Pages.begin(), _Pages.end(), [](TPageW* P) { return P->getIsDisplayed(false) == -1; });
  // The page found is merely the first that is not left of the strip. It may already lie to the
  // right of it, so it is asked once more.
  return I != _Pages.end() && (*I)->getIsDisplayed(false) == 0 ? *I : nullptr;
}

TPageW* TPageControlW::getLastDisplayedPage() {
  const auto I =
      std::partition_point(_Pages.begin(), _Pages.end(), [](TPageW* P) { return P->getIsDisplayed(false) != 1; });
  // The search finds the first page right of the strip, so the candidate is the one before it, if
  // there is one and it is not left of the strip.
  return I != _Pages.begin() && (*std::prev(I))->getIsDisplayed(false) == 0 ? *std::prev(I) : nullptr;
}

Ref<IyCloseButton> TPageControlW::getCloseButtons(Integer PageIndex) { return New<CyCloseButton>(this, PageIndex); }
Ref<IyScrollButton> TPageControlW::getScrollButtons(TScrollButtontype Type) { return New<CyScrollButton>(this, Type); }

// The history stores GUIDs, which survive moves of pages, and the index is looked up now.
// RemovingControlEvent takes a leaving page's GUID out, so an entry without a page counts as an
// internal error.
Integer TPageControlW::getPageHistory(Integer Index) {
  Integer I = -1;
  if (!FindPage(_PageHistory->getPageGUIDs(Index), I)) throw CyShouldNeverHappenException();
  return I;
}

TColor TPageControlW::getTabBackgroundColor() { return ThemePalette()[66]; }

void TPageControlW::setActive(bool Value) {
  if (Value == _Active) return;
  _Active = Value;
  Invalidate();
}

void TPageControlW::setBackgroundLineVisible(bool Value) {
  if (Value == _BackgroundLineVisible) return;
  _BackgroundLineVisible = Value;
  Repaint();
}

void TPageControlW::setBorderVisible(bool Value) {
  if (Value == _BorderVisible) return;
  _BorderVisible = Value;
  Repaint();
}

void TPageControlW::setImages(TySVGImageList* Value) {
  if (Value == _Images) return;
  _Images = Value;
  InvalidateAreaCache(nullptr);
  RepaintTabsAndScrollButtons(false);
}

void TPageControlW::setTabPosition(TPageControlWTabPosition Value) {
  if (Value == _TabPosition) return;
  _TabPosition = Value;
  SizeEvent();
}

void TPageControlW::setTabsCloseable(bool Value) {
  if (Value == _TabsCloseable) return;
  _TabsCloseable = Value;
  // The close button is part of each tab's width, so every tab has to be measured again.
  InvalidateAreaCache(nullptr);
  SizeEvent();
}

void TPageControlW::setTabsScrollable(bool Value) {
  if (Value == _TabsScrollable) return;
  _TabsScrollable = Value;
  SizeEvent();
}

void TPageControlW::setTabsVisible(bool Value) {
  if (Value == _TabsVisible) return;
  _TabsVisible = Value;
  SizeEvent();
}

// Nil leaves no page shown. The order matters: the old page stops painting and OnHidePage runs
// while it is still the active one; then the strip scrolls to the new tab, and the new page is
// raised, recorded and allowed to paint before OnShowPage. The control's own painting is held
// throughout, so the steps in between do not show.
void TPageControlW::setActivePage(TPageW* P) {
  if (P == _ActivePage) return;
  // A page of another control is ignored; it has to join through MovePage or SetParent first.
  if (P && std::find(_Pages.begin(), _Pages.end(), P) == _Pages.end()) return;
  BeginNoPaint();
  try {
    // Read before the switch, because Focused() asks the active page.
    const bool WasFocused = Focused();
    if (TPageW* Old = _ActivePage) {
      Old->BeginNoPaint();
      // Takes the focus away from the page that is about to be covered; the new page gets it
      // further down.
      if (WasFocused) ::SetFocus(nullptr);
      if (OnHidePage) OnHidePage(this, Old);
    }
    _ActivePage = P;
    LayoutTabs(false);
    RepaintTabsAndScrollButtons(false);
    if (P) {
      // Raised while it still holds its no-paint level, so it starts to paint when it is already
      // on top.
      P->BringToFront();
      _PageHistory->Activate(P->getGUID());
      if (WasFocused && P->HandleAllocated()) ::SetFocus(P->Handle());
      P->EndNoPaint();
      if (OnShowPage) OnShowPage(this, P);
    }
  } catch (...) {
    // Gives the level back on failure too; otherwise the control would stay unpainted.
    EndNoPaint();
    throw;
  }
  EndNoPaint();
  Repaint();
}

// Keeps the offset between 0 and the point where the last tab ends at the strip's right edge.
// Callers rely on this limit and pass values beyond it.
void TPageControlW::setPageOffset(Integer Value) {
  if (_Pages.empty()) return;
  if (Value < 0) Value = 0;
  // With an offset of 50, the last tab ending at 260 and the strip at 200, the maximum is 110. If
  // the last tab already ends inside the strip the maximum is the present offset, so scrolling
  // back is all that remains possible.
  const Integer Max = _PageOffset + std::max(0, _Pages.back()->getArea(patTab).Right - getArea(pcatTabs).Right);
  if (Value > Max) Value = Max;
  _PageOffset = Value;
  RepaintTabsAndScrollButtons(false);
}

// Scrolls back just far enough to show the tab's left edge and tells whether it had to. With the
// strip at 20, the tab at -10 and an offset of 70, the new offset is 40. ScrollStep may pass an
// index one beyond the ends, which gives false.
bool TPageControlW::EnsureTabLeftDisplayed(Integer Index) {
  if (Index < 0 || Index >= getPageCount()) return false;
  const Integer L = getPages(Index)->getArea(patTab).Left, S = getArea(pcatTabs).Left;
  if (L >= S) return false;
  setPageOffset(_PageOffset + (L - S));
  return true;
}

bool TPageControlW::EnsureTabRightDisplayed(Integer Index) {
  if (Index < 0 || Index >= getPageCount()) return false;
  const Integer R = getPages(Index)->getArea(patTab).Right, S = getArea(pcatTabs).Right;
  if (R <= S) return false;
  setPageOffset(_PageOffset + (R - S));
  return true;
}

void TPageControlW::LayoutTabs(bool Reset) {
  if (getBulkUpdate() || !_TabsScrollable) return;
  // Closes empty room behind the last tab, as after a removal or a widening: the tab ending at 150
  // in a strip ending at 200 takes 50 off the offset.
  if (!_Pages.empty())
    setPageOffset(_PageOffset + std::min(0, _Pages.back()->getArea(patTab).Right - getArea(pcatTabs).Right));
  if (!_ActivePage) return;
  const Integer I = _ActivePage->getPageIndex();
  if (!Reset) {
    // Right before left: for a tab wider than the strip the second call wins and shows where the
    // caption begins.
    EnsureTabRightDisplayed(I);
    EnsureTabLeftDisplayed(I);
  } else {
    const TRect T = _ActivePage->getArea(patTab), S = getArea(pcatTabs);
    // Places the active tab afresh: a tab narrower than the strip ends at its right edge, a wider
    // one starts at its left. In a strip from 0 to 200, a tab at 250 to 300 gives min(250, 100),
    // so the strip scrolls by 100. A negative result is caught by setPageOffset.
    setPageOffset(_PageOffset + std::min(T.Left - S.Left, T.Right - S.Right));
  }
}

void TPageControlW::RepaintTabsAndScrollButtons(bool Now) {
  if (getBulkUpdate() || !HandleAllocated()) return;
  const TRect A = getArea(pcatTabsAndScrollButtons), B = getArea(pcatTabsBase);
  // No background erase is asked for, since PaintFGEvent fills the client area itself.
  InvalidateRect(Handle(), &A, 0);
  InvalidateRect(Handle(), &B, 0);
  if (Now) UpdateWindow(Handle());
}

void TPageControlW::EnterSizeMove() { ++_SizeMoveCount; }

void TPageControlW::ExitSizeMove() {
  // An exit without a matching enter is ignored rather than taking the count below 0.
  if (_SizeMoveCount == 0) return;
  if (--_SizeMoveCount > 0) return;
  const TRect R = getArea(pcatPageClient);
  // Catches up on the pages that SizeEvent left alone during the drag.
  for (TPageW* P : _Pages) P->SetBounds(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
}

// During an interactive resize only the active page follows the size; resizing the hidden ones on
// each step would cost time for nothing visible.
void TPageControlW::SizeEvent() {
  if (getBulkUpdate()) return;
  LayoutTabs(true);
  const TRect R = getArea(pcatPageClient);
  for (TPageW* P : _Pages)
    if (_SizeMoveCount == 0 || P == _ActivePage) P->SetBounds(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
  RepaintTabsAndScrollButtons(false);
}

void TPageControlW::FontChangedEvent() {
  InvalidateAreaCache(nullptr);
  SizeEvent();
}

// Selection

void TPageControlW::SelectFollowingActivePage() {
  // Prefers the page to the right, then the one to the left. With no other visible page the
  // control ends up with no active page.
  if (!_ActivePage) return;
  TPageW* N = _ActivePage->getNextVisiblePage(false);
  if (!N) N = _ActivePage->getPrevVisiblePage(false);
  setActivePage(N);
}

void TPageControlW::SelectPrevVisiblePage(bool Wrap) {
  setActivePage(_ActivePage ? _ActivePage->getPrevVisiblePage(Wrap) : nullptr);
}

bool TPageControlW::CanSelectPrevVisiblePage(bool Wrap) {
  if (!_ActivePage) return false;
  TPageW* P = _ActivePage->getPrevVisiblePage(Wrap);
  // With Wrap a lone visible page finds itself, which is not a page to switch to.
  return P && P != _ActivePage;
}

void TPageControlW::SelectNextVisiblePage(bool Wrap) {
  setActivePage(_ActivePage ? _ActivePage->getNextVisiblePage(Wrap) : nullptr);
}

bool TPageControlW::CanSelectNextVisiblePage(bool Wrap) {
  if (!_ActivePage) return false;
  TPageW* P = _ActivePage->getNextVisiblePage(Wrap);
  return P && P != _ActivePage;
}

void TPageControlW::SelectPrevPageInHistory() {
  // The history moves its position first and then names the page to show.
  _PageHistory->MovePrev();
  Integer I = -1;
  if (!FindPage(_PageHistory->getActivePageGUID(), I)) return;
  // Without the swap, setActivePage would record this step as a new visit in the history being
  // walked.
  TyHistorySwap Swap(_PageHistory);
  setActivePage(getPages(I));
}

bool TPageControlW::CanSelectPrevPageInHistory() { return _PageHistory->getCanMovePrev(); }

void TPageControlW::SelectNextPageInHistory() {
  _PageHistory->MoveNext();
  Integer I = -1;
  if (!FindPage(_PageHistory->getActivePageGUID(), I)) return;
  TyHistorySwap Swap(_PageHistory);
  setActivePage(getPages(I));
}

bool TPageControlW::CanSelectNextPageInHistory() { return _PageHistory->getCanMoveNext(); }

// Finding

bool TPageControlW::FindPage(StringView GUID, Integer& PageIndex) {
  // PageIndex is left untouched when nothing is found, so callers set it beforehand.
  for (size_t I = 0; I < _Pages.size(); ++I) {
    if (_Pages[I]->getGUID() == GUID) {
      PageIndex = static_cast<Integer>(I);
      return true;
    }
  }
  return false;
}

// Finds the tab under a client point. Only pages in the displayed range are tested, and a point in
// the gap between two tabs finds none.
bool TPageControlW::FindPage(Integer X, Integer Y, Integer& PageIndex) {
  if (!_TabsVisible) return false;
  TScrollButtontype B;
  // Cut-off tabs reach under the scroll buttons; the button has precedence there.
  if (FindScrollButton(X, Y, B)) return false;
  TPageW* F = getFirstDisplayedPage();
  TPageW* L = getLastDisplayedPage();
  if (!F || !L) return false;
  for (Integer I = F->getPageIndex(), E = L->getPageIndex(); I <= E; ++I) {
    if (PointIn(getPages(I)->getArea(patTab), X, Y)) {
      PageIndex = I;
      return true;
    }
  }
  return false;
}

bool TPageControlW::FindScrollButton(Integer X, Integer Y, TScrollButtontype& Buttontype) {
  if (!getScrollButtonsVisible() || !_TabsScrollable) return false;
  for (TScrollButtontype T : {btLeftScrollButton, btRightScrollButton}) {
    if (PointIn(getScrollButtons(T)->getRect(), X, Y)) {
      Buttontype = T;
      return true;
    }
  }
  return false;
}

bool TPageControlW::MouseOverScrollButtonHot() {
  if (!getScrollButtonsVisible()) return false;
  return getScrollButtons(btLeftScrollButton)->getIsHot() || getScrollButtons(btRightScrollButton)->getIsHot();
}

// Focus

void TPageControlW::SetFocus() {
  TWinControlW::SetFocus();
  EnterEvent();
}

// The control's own window having the focus does not count; the active page has to have it.
bool TPageControlW::Focused() { return _ActivePage && _ActivePage->Focused(); }

bool TPageControlW::getIsFocusedControlOrAncestorOfFocusedControl() {
  // The Active flag gives the focused look, whether or not the keyboard focus is inside.
  return _Active || TWinControlW::getIsFocusedControlOrAncestorOfFocusedControl();
}

// A click on a tab takes the focus only when it is not already in the control, and so leaves it
// with a child that has it.
bool TPageControlW::TakesFocusOnClick() { return !getIsFocusedControlOrAncestorOfFocusedControl(); }

void TPageControlW::EnterEvent() {
  if (getBulkUpdate()) return;
  if (!_ActivePage) setActivePage(getFirstVisiblePage());
  if (_ActivePage) _ActivePage->SetFocus();
}

// Pages joining and leaving

void TPageControlW::InsertingControlEvent(TWinControl* Control) {
  auto* P = dynamic_cast<TPageW*>(Control);
  if (OnInsertingPage) OnInsertingPage(this, P);
  // Refuses any child that is not a page.
  if (!P) throw CyException(u"Invalid class typecast");
}

void TPageControlW::InsertedControlEvent(TWinControl* Control) {
  auto* P = dynamic_cast<TPageW*>(Control);
  if (!P) return;
  _Pages.push_back(P);
  // A joining page starts hidden, with the one level that setActivePage ends on its first showing.
  // InsertedControlEvent does not activate it.
  P->BeginNoPaint();
  InvalidateAreaCache(nullptr);
  SizeEvent();
  // A new window lies above its siblings: the shown page goes back on top.
  if (_ActivePage) _ActivePage->BringToFront();
  if (OnInsertedPage) OnInsertedPage(this, P);
}

void TPageControlW::RemovingControlEvent(TWinControl* Control) {
  auto* P = dynamic_cast<TPageW*>(Control);
  if (!P || std::find(_Pages.begin(), _Pages.end(), P) == _Pages.end()) return;
  // A page leaves only once it is no longer the shown one, so it holds its
  // no-paint level like every hidden page.
  if (P == _ActivePage) SelectFollowingActivePage();
  // An event handler run by the switch may have made the page active again.
  if (P == _ActivePage) setActivePage(nullptr);
  if (OnRemovingPage) OnRemovingPage(this, P);
  P->EndNoPaint();
  _PageHistory->Remove(P->getGUID());
  // The captured index would point at another page once the list closes up, so a press under way
  // is given up whichever page leaves.
  if (_CapturedPageIndex != -1) {
    _CapturedPageIndex = -1;
    if (HandleAllocated() && GetCapture() == Handle()) ReleaseCapture();
  }
  // Taken out after OnRemovingPage, whose handler can still ask for the page's index.
  std::erase(_Pages, P);
  InvalidateAreaCache(nullptr);
  LayoutTabs(false);
}

void TPageControlW::RemovedControlEvent(TWinControl* Control) {
  auto* P = dynamic_cast<TPageW*>(Control);
  if (!P) return;
  if (_Pages.empty() && HandleAllocated() && IsWindowVisible(Handle())) {
    // With the last page gone the control's own window takes the focus. The base method is named
    // because the control's SetFocus would look for a page to pass it to.
    BestEffort([&] { TWinControlW::SetFocus(); });
  }
  if (OnRemovedPage) OnRemovedPage(this, P);
}

// Position is an insertion point, counted with the page still in its old place; nil means the end
// for a page from elsewhere and no move within this control. A page that comes from another
// control becomes active here.
void TPageControlW::MovePage(TPageW* Page, const Ref<IyPageIndex_LOCAL_>& Position) {
  if (!Page) return;
  const Integer T = Position ? Position->getPRAXO() : -1;
  if (Page->getPageControl() == this) {
    // Taking the page out shifts later positions down by one: moving page 1 to the point before
    // page 4 gives index 3.
    Page->setPageIndex(Page->getPageIndex() < T ? T - 1 : T);
    if (OnMovePage) OnMovePage(this, Page);
    return;
  }
  if (TPageControlW* O = Page->getPageControl()) {
    O->BeginNoPaint();
    try {
      // Moves the focus out of the page before its window changes parent.
      if (O->HandleAllocated() && IsWindowVisible(O->Handle())) O->TWinControlW::SetFocus();
      if (O->getActivePage() == Page) O->SelectFollowingActivePage();
      Page->SetParent(nullptr);
    } catch (...) {
      O->EndNoPaint();
      throw;
    }
    O->EndNoPaint();
  }
  BeginNoPaint();
  try {
    if (HandleAllocated() && IsWindowVisible(Handle())) TWinControlW::SetFocus();
    Page->SetParent(this);
    // The page is already in the list by now, so a position equal to the former page count, an
    // append, is in range.
    if (T != -1) Page->setPageIndex(T);
    setActivePage(Page);
  } catch (...) {
    EndNoPaint();
    throw;
  }
  EndNoPaint();
}

// Mouse

void TPageControlW::ScrollStep(TScrollButtontype Type) {
  if (getScrollButtons(Type)->getIsEnabled()) {
    if (Type == btLeftScrollButton) {
      if (TPageW* F = getFirstDisplayedPage()) {
        const Integer I = F->getPageIndex();
        // A partly cut tab is first shown whole; if it already is, the step goes on to the
        // neighbour. Tabs that were scrolled out thus come in one at a time.
        if (!EnsureTabLeftDisplayed(I)) EnsureTabLeftDisplayed(I - 1);
      }
    } else if (TPageW* L = getLastDisplayedPage()) {
      const Integer I = L->getPageIndex();
      if (!EnsureTabRightDisplayed(I)) EnsureTabRightDisplayed(I + 1);
    }
  }
  RepaintTabsAndScrollButtons(false);
}

void TPageControlW::TimerEvent(UINT ID) {
  // Each tick ends its timer and starts another only if the button is still held, with the pointer
  // over an enabled scroll button. GetKeyState is negative while the key is down. Releasing,
  // moving off or reaching the end therefore stops the repeat without further bookkeeping.
  KillTimer(Handle(), ID);
  TPoint P;
  if (GetKeyState(VK_LBUTTON) >= 0 || !GetCursorPos(&P)) return;
  P = TWinControl::ScreenToClient(P);
  TScrollButtontype B;
  if (!FindScrollButton(P.X, P.Y, B) || !getScrollButtons(B)->getIsEnabled()) return;
  ScrollStep(B);
  SetTimer(Handle(), B == btLeftScrollButton ? LeftScrollTimer : RightScrollTimer, 100, {});
}

void TPageControlW::WndProc(TMessage& Message) {
  // Every timer message of this window is handled here and its timer killed, whatever its ID; a
  // descendant with timers of its own has to take its messages out before calling this.
  if (Message.Msg == WM_TIMER) {
    TimerEvent(static_cast<UINT>(Message.WParam));
    return;
  }
  TWinControlW::WndProc(Message);
}

void TPageControlW::LeftButtonDownEvent(Integer X, Integer Y, TShiftState) {
  if (!_TabsVisible) return;
  if (TakesFocusOnClick()) SetFocus();
  TScrollButtontype B;
  if (FindScrollButton(X, Y, B)) {
    // Read before the step, which may itself reach the end. The first repeat comes after 500 ms,
    // the later ones after 100 ms.
    const bool Enabled = getScrollButtons(B)->getIsEnabled();
    ScrollStep(B);
    if (Enabled) SetTimer(Handle(), B == btLeftScrollButton ? LeftScrollTimer : RightScrollTimer, 500, {});
  }
  Integer I = -1;
  if (!FindPage(X, Y, I)) return;
  TPageW* P = getPages(I);
  // A press on a close button only captures the mouse and does not activate the page; the request
  // to close is made on release.
  if (_TabsCloseable && _ActivePage && PointIn(P->getArea(patTabCloseButton), X, Y) && GetCapture() == nullptr) {
    _CapturedPageIndex = I;
    SetCapture(Handle());
    RepaintTabsAndScrollButtons(false);
    return;
  }
  setActivePage(P);
}

void TPageControlW::LeftButtonUpEvent(Integer X, Integer Y, TShiftState) {
  if (!_TabsCloseable || GetCapture() != Handle()) return;
  // The press is ended completely before the request goes out, because the handler may remove the
  // page.
  _CapturedPageIndex = -1;
  ReleaseCapture();
  RepaintTabsAndScrollButtons(false);
  Integer I = -1;
  if (FindPage(X, Y, I) && PointIn(getPages(I)->getArea(patTabCloseButton), X, Y) && OnClosePageRequest)
    OnClosePageRequest(this, getPages(I));
}

void TPageControlW::LeftButtonDoubleClickEvent() {
  TPoint P;
  if (!GetCursorPos(&P)) return;
  P = TWinControl::ScreenToClient(P);
  // The second click of a double click counts as an ordinary press, so quick clicking on a scroll
  // button steps once per click. The point comes from the cursor, as the event has none.
  LeftButtonDownEvent(P.X, P.Y, KeyboardStateToShiftState());
}

void TPageControlW::MiddleButtonDownEvent(Integer X, Integer Y, TShiftState) {
  if (!_TabsVisible) return;
  if (TakesFocusOnClick()) SetFocus();
  Integer I = -1;
  if (FindPage(X, Y, I)) setActivePage(getPages(I));
}

void TPageControlW::MiddleButtonUpEvent(Integer X, Integer Y, TShiftState) {
  if (!_TabsVisible) return;
  Integer I = -1;
  // A middle click anywhere on the tab asks for closing, also when the tabs have no close button.
  if (FindPage(X, Y, I) && OnClosePageRequest) OnClosePageRequest(this, getPages(I));
}

// Activates the tab on the press, so that the tab menu opened by the click refers to the active
// page.
void TPageControlW::RightButtonDownEvent(Integer X, Integer Y, TShiftState) {
  if (!_TabsVisible) return;
  Integer I = -1;
  if (FindPage(X, Y, I)) setActivePage(getPages(I));
}

// The page area opens the control's menu, provided a page is active; a tab opens the tab menu;
// scroll buttons and the empty part of the strip open none.
void TPageControlW::PopupMenuEvent(Integer X, Integer Y) {
  const TPoint S = TWinControl::ClientToScreen(TPoint{X, Y});
  if (PointIn(getArea(pcatPage), X, Y)) {
    if (_ActivePage && PopupMenu()) PopupMenu()->Popup(S.X, S.Y);
    return;
  }
  Integer I = -1;
  if (FindPage(X, Y, I) && _TabsPopupMenu) _TabsPopupMenu->Popup(S.X, S.Y);
}

void TPageControlW::HintShowEvent(Integer& X, Integer& Y, String& Tooltip, TRect& Rect) {
  Integer I = -1;
  if (!FindPage(X, Y, I)) return;
  Tooltip = getPages(I)->getHintW();
  // The hint belongs to this one tab's rectangle.
  Rect = getPages(I)->getArea(patTab);
}

// Drops

void TPageControlW::DropTargetDragDropEvent(IyDropTarget*, IyDragDropEvent* Event, bool& Accept) {
  switch (Event->getEventType()) {
    case ddDragEnterURLs:
      _PageDragDrop = New<CyPageDragDrop>(this);
      _PageDragDrop->DragDrop(Event, Accept);
      return;
    case ddDragOverURLs:
      if (_PageDragDrop) _PageDragDrop->DragDrop(Event, Accept);
      return;
    case ddDragLeaveURLs:
    case ddDropURLs:
      if (_PageDragDrop) {
        // The extra reference keeps the helper alive through the handler's call. It is released
        // after the control's slot is empty, so the repaint asked for by the helper's destructor
        // finds no drop in progress.
        Ref<IyPageDragDrop> D = _PageDragDrop;
        D->DragDrop(Event, Accept);
        _PageDragDrop = nullptr;
      }
      return;
    default:
      return;
  }
}

// Painting

void TPageControlW::PaintTabBackground(const TRect& Rect, bool IsActive, bool IsCaptured, bool IsHot) {
  const TyThemePalette& P = ThemePalette();
  const bool Focused = getIsFocusedControlOrAncestorOfFocusedControl();
  TColor Colour;
  // Hot and captured count for inactive tabs alone. The active tab uses the same palette entries
  // as the base line in PaintFGEvent, so the two join into one shape.
  if (!IsActive && (IsHot || IsCaptured)) Colour = _TabPosition == tpTop ? (Focused ? P[55] : P[57]) : P[55];
  else if (Focused) Colour = IsActive ? P[52] : P[54];
  else Colour = IsActive ? P[53] : P[56];
  Ref<IxCanvas> C = getCanvas();
  C->getBrush()->setColor(Colour);
  C->getPen()->setColor(Colour);
  C->DrawRect(Rect);
  HDC DC = C->getDC();
  const TColor Back = getTabBackgroundColor();
  // The corners rounded are those away from the page; they are filled with the strip's background
  // colour.
  if (_TabPosition == tpTop) {
    RoundCornerTopLeft(DC, Rect, Back);
    RoundCornerTopRight(DC, Rect, Back);
  } else {
    RoundCornerBottomLeft(DC, Rect, Back);
    RoundCornerBottomRight(DC, Rect, Back);
  }
}

void TPageControlW::PaintFGEvent() {
  Ref<IxCanvas> C = getCanvas();
  const TyThemePalette& Pal = ThemePalette();
  const bool Focused = getIsFocusedControlOrAncestorOfFocusedControl();
  const TRect Client = ClientRect();
  // With no visible page the strip is left out altogether and the line is drawn only if asked for.
  if (getVisiblePageCount() == 0) {
    C->getBrush()->setColor(Pal[92]);
    C->getPen()->setColor(Pal[92]);
    C->DrawRect(Client);
    if (_BackgroundLineVisible) {
      const TColor L = Focused ? Pal[52] : Pal[53];
      C->getBrush()->setColor(L);
      C->getPen()->setColor(L);
      C->DrawRect(getArea(pcatTabsBase));
    }
    return;
  }
  C->getBrush()->setColor(getTabBackgroundColor());
  C->getPen()->setColor(getTabBackgroundColor());
  C->DrawRect(Client);
  TPageW* First = _TabsVisible ? getFirstDisplayedPage() : nullptr;
  TPageW* Last = _TabsVisible ? getLastDisplayedPage() : nullptr;
  if (First && Last) {
    const TColor L = Focused ? Pal[52] : Pal[53];
    C->getBrush()->setColor(L);
    C->getPen()->setColor(L);
    C->DrawRect(getArea(pcatTabsBase));
    if (getScrollButtonsVisible()) {
      getScrollButtons(btLeftScrollButton)->Paint();
      getScrollButtons(btRightScrollButton)->Paint();
    }
    HDC DC = C->getDC();
    const int Saved = SaveDC(DC);
    const TRect Tabs = getArea(pcatTabs);
    // The range includes tabs cut off at the strip's ends; without the clip they would paint over
    // the scroll buttons drawn just before.
    IntersectClipRect(DC, Tabs.Left, Tabs.Top, Tabs.Right, Tabs.Bottom);
    try {
      C->getFont()->setFont(Font());
      for (Integer I = First->getPageIndex(), E = Last->getPageIndex(); I <= E; ++I) {
        TPageW* P = getPages(I);
        // Hidden pages can lie between two displayed ones.
        if (!P->Visible()) continue;
        const bool IsActive = P == _ActivePage, IsHot = P->getIsHotPage();
        PaintTabBackground(P->getArea(patTab), IsActive, P->getIsCapturedPage(), IsHot);
        if (_Images && P->getImageIndex() != -1) {
          const TRect R = P->getArea(patTabImage);
          C->DrawSVGIcon(*_Images, R.Left, R.Top, P->getImageIndex(), true);
        }
        TColor Text;
        if (IsHot && !IsActive) Text = Pal[61];
        else if (Focused) Text = IsActive ? Pal[58] : Pal[60];
        else Text = IsActive ? Pal[59] : Pal[62];
        C->getFont()->setColor(Text);
        const String Caption = P->getCaptionW();
        const TRect R = P->getArea(patTabText);
        // Matches the measuring in TPageW::getAreaWidth: a lone caption whole, several with an
        // ellipsis when they exceed the measured length.
        if (getPageCount() == 1) C->DrawText(R, Caption.data(), static_cast<Integer>(Caption.size()));
        else
          C->DrawTextWithEllipsis(R, Caption.data(), static_cast<Integer>(Caption.size()), TxCanvasHorzAlign::haCenter,
                                  TxCanvasVertAlign::vaCenter, 1, 0);
        if (_TabsCloseable) getCloseButtons(I)->Paint();
      }
    } catch (...) {
      RestoreDC(DC, Saved);
      throw;
    }
    RestoreDC(DC, Saved);
  }
  // Last and outside the clip, so that the marker lies on top of the tabs it points between.
  if (_PageDragDrop) _PageDragDrop->PaintActiveMarker();
}

// ---------------------------------------------------------------------------
// Registration

void RegisterPageControlClasses() {
  // A repeated call does nothing.
  if (FindClass(u"TPageControlW")) return;
  TyClassInfo C = ControlClassInfo<TPageControlW>(u"TPageControlW", u"");
  C.Properties.push_back(BoolPropInfo<TPageControlW>(u"BackgroundLineVisible", &TPageControlW::getBackgroundLineVisible,
                                                     &TPageControlW::setBackgroundLineVisible));
  C.Properties.push_back(BoolPropInfo<TPageControlW>(u"BorderVisible", &TPageControlW::getBorderVisible,
                                                     &TPageControlW::setBorderVisible));
  {
    TyPropInfo P;
    P.Name = u"TabPosition";
    P.Kind = TTypeKind::tkEnumeration;
    P.TypeName = u"TPageControlWTabPosition";
    P.ValueNames = {u"tpBottom", u"tpTop"};
    P.Get = [](void* O) -> String {
      return static_cast<TPageControlW*>(O)->getTabPosition() == tpTop ? u"tpTop" : u"tpBottom";
    };
    P.Set = [](void* O, StringView V) {
      // Any text other than tpBottom selects tpTop.
      static_cast<TPageControlW*>(O)->setTabPosition(V == u"tpBottom" ? tpBottom : tpTop);
    };
    C.Properties.push_back(std::move(P));
  }
  C.Properties.push_back(BoolPropInfo<TPageControlW>(u"TabsCloseable", &TPageControlW::getTabsCloseable,
                                                     &TPageControlW::setTabsCloseable));
  C.Properties.push_back(BoolPropInfo<TPageControlW>(u"TabsScrollable", &TPageControlW::getTabsScrollable,
                                                     &TPageControlW::setTabsScrollable));
  C.Properties.push_back(
      BoolPropInfo<TPageControlW>(u"TabsVisible", &TPageControlW::getTabsVisible, &TPageControlW::setTabsVisible));
  RegisterClass(std::move(C));

  TyClassInfo P = ControlClassInfo<TPageW>(u"TPageW", u"");
  {
    TyPropInfo Caption;
    Caption.Name = u"CaptionW";
    Caption.Kind = TTypeKind::tkString;
    Caption.TypeName = u"string";
    Caption.Get = [](void* O) { return static_cast<TPageW*>(O)->getCaptionW(); };
    Caption.Set = [](void* O, StringView V) { static_cast<TPageW*>(O)->setCaptionW(String(V)); };
    P.Properties.push_back(std::move(Caption));
  }
  P.Properties.push_back(IntegerPropInfo<TPageW>(u"ImageIndex", &TPageW::getImageIndex, &TPageW::setImageIndex));
  P.Properties.push_back(BoolPropInfo<TPageW>(u"IsDirty", &TPageW::getIsDirty, &TPageW::setIsDirty));
  P.Properties.push_back(IntegerPropInfo<TPageW>(u"PageIndex", &TPageW::getPageIndex, &TPageW::setPageIndex));
  RegisterClass(std::move(P));
}
