/*
 * Handles the window messages of a control and turns them into optional On handlers and event
 * methods. WndProc usually lets the base class act first, so the events see the new state. Drawing
 * goes through a canvas that getCanvas makes on demand and InvalidateCanvas drops when the window
 * or font changes; gutters, zoom and the whitespace flag are kept in fields so the next canvas can
 * be set up from them. Button presses pass a click counter, and a single left press outside the
 * gutter also starts a pending drag, which mouse moves check and a release ends.
 */
#include "Controls/Control_xT.h"

#include <climits>
#include <cmath>
#include <cstdlib>

#include "Drawing/Canvas_xT.h"
#include "Drawing/DC_xT.h"
#include "Drawing/ThemePalette_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "Platform/Gui/Input_y.h"
#include "Platform/Gui/Theme_y.h"

namespace {

// The scroll count of a wheel turn: lines per notch × delta ÷ 120, or a
// whole page per notch (the largest count, signed) when the system says so.
Integer ControlWheelScrollCount(Integer Lines, Integer Delta) {
  if (Lines == -1) return Delta > 0 ? INT_MAX : Delta < 0 ? -INT_MAX : 0;
  // Multiplied in 64 bits so that a large line setting cannot overflow. Three lines with a delta
  // of -240 give -6; the division truncates towards zero, so a delta of 30 gives 90 / 120 = 0.
  return static_cast<Integer>(static_cast<int64_t>(Lines) * Delta / 120);
}

}  // namespace

// --- Click counting ------------------------------------------------------

void TxDoubleClickExpert::ButtonDown(const TPoint& Point, uint64_t Time, Integer& ClickCount) {
  // The count test keeps the very first press from being measured against a time that was never
  // recorded.
  const bool Quick = _Count > 0 && Time - _Time < GetDoubleClickTime();
  const bool Near = std::abs(Point.X - _Point.X) < GetSystemMetricsForDpi(SM_CXDOUBLECLK, 96) &&
                    std::abs(Point.Y - _Point.Y) < GetSystemMetricsForDpi(SM_CYDOUBLECLK, 96);
  // Time and distance are measured from the previous press, not from the first of the series. With
  // a limit of 500 ms, presses on one spot at 1000, 1300 and 1700 count 1, 2, 3, and one at 2300
  // starts again at 1.
  _Count = Quick && Near ? _Count + 1 : 1;
  _Point = Point;
  _Time = Time;
  ClickCount = static_cast<Integer>(_Count);
}

// --- The control ---------------------------------------------------------

TxControl::TxControl(TWinControl* Owner)
    : TWinControlVirtual(Owner),
      _DoubleClickExperts{New<TxDoubleClickExpert>(), New<TxDoubleClickExpert>(), New<TxDoubleClickExpert>()} {}

// The window is destroyed here, while TxControl's overrides such as DestroyWnd are still in force;
// in the base destructor virtual calls would no longer reach them. Capture is released first, and
// only when this window holds it for a pending drag.
TxControl::~TxControl() noexcept {
  if (_OLEActiveDragDrop.getPending() && HandleAllocated() && GetCapture() == Handle()) ReleaseCapture();
  try {
    DestroyHandle();
  } catch (...) {
    // Teardown never raises.
  }
}

// Scroll bars are window styles fixed at creation, which is why setScrollBars recreates the window
// instead of changing it in place.
void TxControl::CreateParams(TCreateParams& Params) {
  TWinControlVirtual::CreateParams(Params);
  if (_ScrollBars == TxControlScrollBars::ssHorizontal || _ScrollBars == TxControlScrollBars::ssBoth)
    Params.Style |= WS_HSCROLL;
  if (_ScrollBars == TxControlScrollBars::ssVertical || _ScrollBars == TxControlScrollBars::ssBoth)
    Params.Style |= WS_VSCROLL;
  // Clicks are counted here, so the window never gets double clicks.
  Params.DoubleClicks = false;
}

// The base call comes first because the messages below need the new handle. CM_FONTCHANGED drops a
// stale canvas and tells the handlers about the font.
void TxControl::CreateWnd() {
  TWinControlVirtual::CreateWnd();
  Perform(CM_FONTCHANGED, 0, 0);
  // The window theme is applied once for every new window.
  _DarkModeLastSync = !GetThemeDarkMode();
  // The flag was just set to the opposite of the current mode, so SyncDarkMode, reached through
  // this message, finds a difference and does not return early.
  Perform(WM_THEMECHANGED, 0, 0);
}

// The canvas draws on a device context of this window, so it goes before the window does.
void TxControl::DestroyWnd() {
  InvalidateCanvas();
  TWinControlVirtual::DestroyWnd();
}

void TxControl::InvalidateCanvas() {
  if (!_Canvas) return;
  // The canvas is the holder of this setting while it exists, so it is saved before the canvas
  // goes and handed to the next one by getCanvas.
  _CanvasWhitespaceVisibleREM = _Canvas->getIsWhitespaceVisible();
  _Canvas = nullptr;
  CanvasChanged(nullptr);
}

Ref<IxCanvas> TxControl::getCanvas() {
  // Without a window the result is null, so callers must test it. Asking for the canvas does not
  // create the window.
  if (_Canvas || !HandleAllocated()) return _Canvas;
  const Ref<IxCanvas> C = New<TxCanvas>(New<TxWindowDC>(Handle()));
  C->setIsWhitespaceVisible(_CanvasWhitespaceVisibleREM);
  C->setVisible(false);
  C->setXOffset(-_XGutter);
  C->setYOffset(-_YGutter);
  // The zoom is applied to a copy, so the control's own font keeps its unzoomed height and zooming
  // never compounds.
  TFont Zoomed(Font());
  Zoomed.setHeight(getFontZoomHeight(_FontZoom));
  C->getFont()->setFont(Zoomed);
  // Stored only after the setup is complete, so a step that raises leaves no half-configured
  // canvas. It is stored before CanvasChanged, so a handler that calls getCanvas gets this one
  // instead of making another.
  _Canvas = C;
  CanvasChanged(C);
  return _Canvas;
}

void TxControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  // Unchanged bounds stop here and cause no work in the base class.
  if (ALeft == Left() && ATop == Top() && AWidth == Width() && AHeight == Height()) return;
  TWinControlVirtual::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TxControl::setScrollBars(TxControlScrollBars ScrollBars) {
  if (ScrollBars == _ScrollBars) return;
  _ScrollBars = ScrollBars;
  RecreateWnd();
}

void TxControl::setXGutter(Int64 XGutter) {
  if (XGutter == _XGutter) return;
  _XGutter = XGutter;
  if (_Canvas) _Canvas->setXOffset(-_XGutter);
  // The gutter takes its width out of the client area, so the event runs as for a resize although
  // the window keeps its size. Only the method is called, not OnSize.
  SizeEvent();
}

void TxControl::setYGutter(Int64 YGutter) {
  if (YGutter == _YGutter) return;
  _YGutter = YGutter;
  if (_Canvas) _Canvas->setYOffset(-_YGutter);
  SizeEvent();
}

// The width to the right of the gutter: 100 pixels with a gutter of 30 give 70. A gutter wider
// than the window gives 0 and not a negative width.
Integer TxControl::getClientWidth() { return static_cast<Integer>(std::max<Int64>(0, ClientRect().Right - _XGutter)); }

Integer TxControl::getClientHeight() {
  return static_cast<Integer>(std::max<Int64>(0, ClientRect().Bottom - _YGutter));
}

Int64 TxControl::getWindowLeft() {
  // The canvas position of the first column right of the gutter. Without a canvas there is nothing
  // to convert with, and the gutter width itself is returned.
  const Ref<IxCanvas> C = getCanvas();
  return C ? C->WindowX2CanvasX(_XGutter) : _XGutter;
}

Int64 TxControl::getWindowTop() {
  const Ref<IxCanvas> C = getCanvas();
  return C ? C->WindowY2CanvasY(_YGutter) : _YGutter;
}

void TxControl::InvalidateDisplayRect(const TRect& CanvasRect) {
  if (!HandleAllocated()) return;
  const Ref<IxCanvas> C = getCanvas();
  // The rectangle comes in canvas coordinates, while the system expects window pixels.
  const TRect R = C ? C->Canvas2Window(CanvasRect) : CanvasRect;
  InvalidateRect(Handle(), &R, 0);
}

bool TxControl::getIsObscured() {
  if (!HandleAllocated()) return true;
  const TPoint A = TWinControl::ClientToScreen(TPoint{0, 0});
  const TPoint B = TWinControl::ClientToScreen(TPoint{getClientWidth(), getClientHeight()});
  // Only the monitor under the top left corner counts, so a control that reaches onto a second
  // monitor answers true. Windows lying on top of the control are not looked at.
  const TRect Work = MonitorFromPoint(A).WorkareaRect;
  return A.X < Work.Left || A.Y < Work.Top || B.X > Work.Right || B.Y > Work.Bottom;
}

// --- Pointer queries -----------------------------------------------------

namespace {

// The cursor in the control's client coordinates, when the cursor can be
// read and lies over this control's window (AnyWindow: over any window).
bool ControlCursorPoint(TxControl* C, TPoint& P, bool AnyWindow) {
  // P is usable only when the result is true; on a false return it may be unset or still in screen
  // coordinates.
  if (!C->HandleAllocated() || !GetCursorPos(&P)) return false;
  if (!AnyWindow && WindowFromPoint(P) != C->Handle()) return false;
  P = C->TWinControl::ScreenToClient(P);
  return true;
}

}  // namespace

Integer TxControl::getMouseHorzHit() {
  TPoint P;
  // AnyWindow is true because a cursor beside the control is normally over some other window, and
  // those are the positions to report. With a width of 200, x = 199 gives 0 and x = 200 gives 1;
  // an unreadable cursor also gives 0.
  if (!ControlCursorPoint(this, P, true)) return 0;
  return P.X < 0 ? -1 : P.X >= Width() ? 1 : 0;
}

Integer TxControl::getMouseVertHit() {
  TPoint P;
  if (!ControlCursorPoint(this, P, true)) return 0;
  return P.Y < 0 ? -1 : P.Y >= Height() ? 1 : 0;
}

bool TxControl::getMouseIsWithinRect(const TRect& R) {
  TPoint P;
  // Left and top edges belong to the rectangle, right and bottom do not. A cursor over another
  // window that covers the control is not within it.
  return ControlCursorPoint(this, P, false) && P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
}

// --- Font zoom -----------------------------------------------------------

// The zoom scales the height's size and keeps its sign (a negative height
// is the em height in pixels, the usual form): scaling the signed value
// would clamp every em height to a 1-pixel font.
Integer TxControl::getFontZoomHeight(Integer FontZoom) {
  const Integer H = Font().getHeight();
  // Each zoom step is a quarter of the original size, rounded to the nearest pixel: a height of
  // -16 at zoom 1 gives 16 × 1.25 + 0.5 = 20.5, cut to 20, and returns -20. The clamp keeps the
  // size within 1 to 200, as zero would ask the system for a default height.
  const double Zoomed = std::trunc(std::abs(H) * (1 + FontZoom * 0.25) + 0.5);
  const Integer Size = static_cast<Integer>(std::clamp(Zoomed, 1.0, 200.0));
  return H < 0 ? -Size : Size;
}

Integer TxControl::getFontZoomMin() {
  Integer Z = 0;
  while (getFontZoomHeight(Z - 1) < getFontZoomHeight(Z)) --Z;
  return Z;
}

void TxControl::setFontZoom(Integer FontZoom) {
  _FontZoom = std::clamp(FontZoom, getFontZoomMin(), getFontZoomMax());
  // The zoom takes effect through this message: its handler drops the canvas, and getCanvas builds
  // the next one with the new height.
  Perform(CM_FONTCHANGED, 0, 0);
}

// --- Pending drag --------------------------------------------------------

void TxControl::StartOLEActiveDragDropPending(Integer X, Integer Y) {
  // The collector captures X and Y by reference, so it is valid only while this call runs.
  _OLEActiveDragDrop.StartPending(Handle(), X, Y,
                                  [&](IyClipData* Data) { CollectOLEActiveDragDropClipData(X, Y, Data); });
}

bool TxControl::CheckOLEActiveDragDropPending(Integer X, Integer Y) {
  // A true result tells the mouse move handler that the drag has used up the move. These callbacks
  // get their coordinates as arguments and capture only this.
  return _OLEActiveDragDrop.Check(
      X, Y, _Life, [this](Integer AX, Integer AY, IyClipData* Data) { StartOLEActiveDragDrop(AX, AY, Data); },
      [this](Integer AX, Integer AY, IyClipData* Data, TyDragDropActionType Action) {
        EndOLEActiveDragDrop(AX, AY, Data, Action);
      },
      [this](Integer AX, Integer AY) { EndOLEActiveDragDropPending(AX, AY, false); });
}

void TxControl::EndOLEActiveDragDropPending(Integer, Integer, bool) { _OLEActiveDragDrop.EndPending(); }

// --- Default events ------------------------------------------------------

void TxControl::MouseMoveEvent(bool, Integer, Integer, TShiftState) {}
// The message code calls the event methods without a test, unlike the On handlers, so the defaults
// need a body even when there is nothing to do.
void TxControl::MouseWheelEvent(bool, Integer, Integer, TShiftState, Integer) {}
void TxControl::LeftButtonDoubleClickEvent(bool, Integer, Integer, TShiftState, Integer) {}
void TxControl::LeftButtonDownEvent(bool, Integer, Integer, TShiftState) {}
void TxControl::LeftButtonUpEvent(bool, Integer, Integer, TShiftState) {}
void TxControl::MiddleButtonDoubleClickEvent(bool, Integer, Integer, TShiftState, Integer) {}
void TxControl::MiddleButtonDownEvent(bool, Integer, Integer, TShiftState) {}
void TxControl::MiddleButtonUpEvent(bool, Integer, Integer, TShiftState) {}
void TxControl::RightButtonDoubleClickEvent(bool, Integer, Integer, TShiftState, Integer) {}
void TxControl::RightButtonDownEvent(bool, Integer, Integer, TShiftState) {}
void TxControl::RightButtonUpEvent(bool, Integer, Integer, TShiftState) {}

void TxControl::PaintEvent() {
  const Ref<IxCanvas> C = getCanvas();
  if (!C) return;
  C->getBrush()->setColor(0xFF0000);
  C->getPen()->setColor(0xFF0000);
  const Integer XG = getXGutter(), YG = getYGutter();
  // The two rectangles are the top and left gutters. With gutters of 30 by 20 and a client area of
  // 200 by 100 they are {0, 0, 230, 20} and {0, 0, 30, 120}, sharing the corner.
  C->DrawRect(C->Window2Canvas(TRect{0, 0, XG + getClientWidth(), YG}));
  C->DrawRect(C->Window2Canvas(TRect{0, 0, XG, YG + getClientHeight()}));
}

void TxControl::Paint(HDC DC) {
  const Ref<IxCanvas> C = getCanvas();
  if (!C) return;
  // Stands outside the try block, so a failure here leaves Paint and is caught in the WM_PAINT
  // case. Past this point EndPaint runs even when a handler raises.
  C->BeginPaint(0, true, DC);
  try {
    if (OnPaint) OnPaint(this);
    PaintEvent();
  } catch (...) {
    // A failing paint must not stop the message loop.
  }
  C->EndPaint(true, DC);
}

void TxControl::SyncDarkMode() {
  const bool Dark = GetThemeDarkMode();
  if (Dark == _DarkModeLastSync) return;
  // Recorded before the call below because SetWindowTheme sends the window another
  // WM_THEMECHANGED; the nested call then finds the modes equal and returns.
  _DarkModeLastSync = Dark;
  SetWindowTheme(Handle(), Dark ? u"DARKMODE_EXPLORER" : u"EXPLORER", nullptr);
}

// --- Messages ------------------------------------------------------------

void TxControl::HandleChar(TMessage& M, Char Ch) {
  (void)M;
  // Backspace and Escape come only as key-down events; Ctrl alone or Alt
  // alone makes a shortcut, not a character (both together is AltGr).
  if (Ch == 8 || Ch == 27) return;
  const TShiftState S = KeyboardStateToShiftState();
  // True when exactly one of the two keys is down. Ctrl+A has Ctrl alone and is dropped; AltGr
  // reports both, the sides are equal and the character passes.
  if (((S & ssAlt) != 0) != ((S & ssCtrl) != 0)) return;
  if (OnKeyPress) OnKeyPress(this, Ch, S);
  KeyPressEvent(Ch, S);
  // The state is read again because the handlers above may have run for a while, and keys may have
  // changed since.
  if (OnKeyPressAfter) OnKeyPressAfter(this, Ch, KeyboardStateToShiftState());
}

namespace {

// What each mouse button raises: its handlers and events, and its click
// counter.
struct TyControlButton {
  // Pointers to members, so one pair of methods serves the three buttons. A handler field may be
  // empty and is tested before its call; the event methods always exist.
  TxControlMouseEvent TxControl::*OnDown;
  void (TxControl::*Down)(bool, Integer, Integer, TShiftState);
  TxControlClickEvent TxControl::*OnDoubleClick;
  void (TxControl::*DoubleClick)(bool, Integer, Integer, TShiftState, Integer);
  TxControlMouseEvent TxControl::*OnUp;
  void (TxControl::*Up)(bool, Integer, Integer, TShiftState);
};

// The value of Button is the row number, so the rows must follow the enumeration. The same index
// picks the click counter in _DoubleClickExperts.
const TyControlButton& ControlButton(TxControlButton Button) {
  static const TyControlButton Buttons[] = {
      {&TxControl::OnLeftButtonDown, &TxControl::LeftButtonDownEvent, &TxControl::OnLeftButtonDoubleClick,
       &TxControl::LeftButtonDoubleClickEvent, &TxControl::OnLeftButtonUp, &TxControl::LeftButtonUpEvent},
      {&TxControl::OnMiddleButtonDown, &TxControl::MiddleButtonDownEvent, &TxControl::OnMiddleButtonDoubleClick,
       &TxControl::MiddleButtonDoubleClickEvent, &TxControl::OnMiddleButtonUp, &TxControl::MiddleButtonUpEvent},
      {&TxControl::OnRightButtonDown, &TxControl::RightButtonDownEvent, &TxControl::OnRightButtonDoubleClick,
       &TxControl::RightButtonDoubleClickEvent, &TxControl::OnRightButtonUp, &TxControl::RightButtonUpEvent},
  };
  return Buttons[static_cast<size_t>(Button)];
}

}  // namespace

void TxControl::HandleButtonDown(TMessage& M, TxControlButton Button) {
  // Read as signed halves because a captured mouse can report positions left of or above the
  // window.
  const Integer X = SignedLo(static_cast<uint64_t>(M.LParam)), Y = SignedHi(static_cast<uint64_t>(M.LParam));
  const bool InGutter = IsInGutter(X, Y);
  // Focus moves before the events, so their handlers already run in the focused control. The right
  // button takes focus on release instead.
  if (Button == TxControlButton::Left && CanFocus()) SetFocus();
  Integer Count = 1;
  _DoubleClickExperts[static_cast<size_t>(Button)]->ButtonDown(TPoint{X, Y}, GetTickCount64(), Count);
  const TShiftState S = KeyboardStateToShiftState();
  const TyControlButton& B = ControlButton(Button);
  // The second and later presses raise only the double-click event, with the count telling a
  // double from a triple click. They raise no down event and start no pending drag.
  if (Count > 1) {
    if (const TxControlClickEvent& On = this->*B.OnDoubleClick) On(this, InGutter, X, Y, S, Count);
    (this->*B.DoubleClick)(InGutter, X, Y, S, Count);
    return;
  }
  if (const TxControlMouseEvent& On = this->*B.OnDown) On(this, InGutter, X, Y, S);
  (this->*B.Down)(InGutter, X, Y, S);
  // Starts after the down events, so the collected clip data reflects whatever those handlers
  // changed.
  if (Button == TxControlButton::Left && !InGutter) StartOLEActiveDragDropPending(X, Y);
}

void TxControl::HandleButtonUp(TMessage& M, TxControlButton Button) {
  const Integer X = SignedLo(static_cast<uint64_t>(M.LParam)), Y = SignedHi(static_cast<uint64_t>(M.LParam));
  const bool InGutter = IsInGutter(X, Y);
  if (Button == TxControlButton::Right) {
    // The platform follows the release with WM_CONTEXTMENU itself.
    if (CanFocus()) SetFocus();
  } else {
    // A release before the drag began makes the press a plain click; the pending state ends before
    // the up events run.
    EndOLEActiveDragDropPending(X, Y, getIsPendingOLEActiveDragDrop());
  }
  const TShiftState S = KeyboardStateToShiftState();
  const TyControlButton& B = ControlButton(Button);
  if (const TxControlMouseEvent& On = this->*B.OnUp) On(this, InGutter, X, Y, S);
  (this->*B.Up)(InGutter, X, Y, S);
}

void TxControl::WndProc(TMessage& M) {
  // Decoded for every message but meaningful only in the mouse cases; elsewhere LParam may hold a
  // pointer.
  const Integer X = SignedLo(static_cast<uint64_t>(M.LParam)), Y = SignedHi(static_cast<uint64_t>(M.LParam));
  // Handler first, then method. The focus and IME composition cases call the method first and so
  // do not use it.
  auto Notify = [this](const TxControlNotifyEvent& On, void (TxControl::*Event)()) {
    if (On) On(this);
    (this->*Event)();
  };
  switch (M.Msg) {
    case CM_CTL3DCHANGED:
      TWinControlVirtual::WndProc(M);
      RecreateWnd();
      return;
    case WM_ERASEBKGND:
      // Claims the background as erased, so the system does not fill it before WM_PAINT and the
      // control does not flicker.
      M.Result = 1;
      return;
    case WM_GETDLGCODE:
      // Keeps dialog navigation from taking arrows, Tab and the other keys, which then arrive as
      // ordinary key messages.
      M.Result = DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTCHARS;
      return;
    case WM_CANCELMODE:
      DefaultHandler(M);
      if (OnCancelMode) OnCancelMode(this);
      CancelModeEvent(this);
      return;
    case CM_ENABLEDCHANGED:
      TWinControlVirtual::WndProc(M);
      Notify(OnEnabledChanged, &TxControl::EnabledChangedEvent);
      return;
    case CM_FOCUSCHANGED:
      TWinControlVirtual::WndProc(M);
      if (HandleAllocated()) RedrawWindow(Handle(), nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
      Notify(OnFocusChanged, &TxControl::FocusChangedEvent);
      return;
    case CM_FONTCHANGED:
      TWinControlVirtual::WndProc(M);
      Invalidate();
      // Dropped before the handlers run, so one that asks for the canvas gets it with the new
      // font.
      InvalidateCanvas();
      Notify(OnFontChanged, &TxControl::FontChangedEvent);
      return;
    case WM_SIZE:
      TWinControlVirtual::WndProc(M);
      Notify(OnSize, &TxControl::SizeEvent);
      return;
    case WM_THEMECHANGED:
      DefaultHandler(M);
      SyncDarkMode();
      Invalidate();
      Notify(OnThemeChanged, &TxControl::ThemeChangedEvent);
      return;
    case CM_HINTSHOW: {
      auto* Info = reinterpret_cast<THintInfo*>(M.LParam);
      if (!Info) return;
      Info->HideTimeout = -1;
      HintShowEvent(*Info);
      // An empty hint text sets a nonzero result, which declines the hint.
      M.Result = Info->HintStr.empty() ? 1 : 0;
      return;
    }
    case WM_IME_STARTCOMPOSITION:
      TWinControlVirtual::WndProc(M);
      PlaceCompositionWindow(Handle());
      Notify(OnIMEStartComposition, &TxControl::IMEStartCompositionEvent);
      return;
    case WM_IME_ENDCOMPOSITION:
      TWinControlVirtual::WndProc(M);
      Notify(OnIMEEndComposition, &TxControl::IMEEndCompositionEvent);
      return;
    case WM_IME_COMPOSITION:
      DefaultHandler(M);
      // LParam carries a pointer to the composed text; null means there is none and no event is
      // raised.
      if (const auto* Text = reinterpret_cast<const String*>(M.LParam)) {
        IMECompositionEvent(*Text);
        if (OnIMEComposition) OnIMEComposition(this, *Text);
        PlaceCompositionWindow(Handle());
      }
      return;
    case WM_IME_CHAR:
      // Composed text arrives through IMECompositionEvent only.
      return;
    case WM_SETFOCUS:
      TWinControlVirtual::WndProc(M);
      EnterEvent();
      if (OnEnter) OnEnter(this);
      Invalidate();
      return;
    case WM_KILLFOCUS:
      TWinControlVirtual::WndProc(M);
      LeaveEvent();
      if (OnLeave) OnLeave(this);
      Invalidate();
      return;
    case WM_COPY:
      DefaultHandler(M);
      Notify(OnCopyToClipboard, &TxControl::CopyToClipboardEvent);
      return;
    case WM_CUT:
      DefaultHandler(M);
      Notify(OnCutToClipboard, &TxControl::CutToClipboardEvent);
      return;
    case WM_PASTE:
      DefaultHandler(M);
      Notify(OnPasteFromClipboard, &TxControl::PasteFromClipboardEvent);
      return;
    case WM_KEYDOWN:
    case WM_KEYUP: {
      TWinControlVirtual::WndProc(M);
      const WORD Key = LoWord(M.WParam);
      const bool Down = M.Msg == WM_KEYDOWN;
      // Both arms are fields of one type, so the reference binds to the field without copying the
      // handler. The order is handler, method, After handler, with the key state read anew for
      // each.
      if (const TxControlKeyEvent& On = Down ? OnKeyDown : OnKeyUp) On(this, Key, KeyboardStateToShiftState());
      if (Down) KeyDownEvent(Key, KeyboardStateToShiftState());
      else KeyUpEvent(Key, KeyboardStateToShiftState());
      if (const TxControlKeyEvent& On = Down ? OnKeyDownAfter : OnKeyUpAfter)
        On(this, Key, KeyboardStateToShiftState());
      return;
    }
    case WM_CHAR:
      HandleChar(M, static_cast<Char>(M.WParam));
      return;
    case WM_UNICHAR:
      // 0xFFFF is UNICODE_NOCHAR, a question whether the window takes WM_UNICHAR; 1 says yes and
      // no character follows.
      if (M.WParam == 0xFFFF) {
        M.Result = 1;
        return;
      }
      HandleChar(M, static_cast<Char>(M.WParam));
      return;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      if (Dragging()) return;
      if (M.Msg == CM_MOUSEENTER) Notify(OnMouseEnter, &TxControl::MouseEnterEvent);
      else Notify(OnMouseLeave, &TxControl::MouseLeaveEvent);
      return;
    case WM_MOUSEMOVE: {
      // The system also sends mouse moves when the pointer has not moved, for instance after
      // windows change; these are dropped here.
      if (X == _XMouse && Y == _YMouse) return;
      _XMouse = X, _YMouse = Y;
      if (CheckOLEActiveDragDropPending(X, Y)) return;
      const TShiftState S = KeyboardStateToShiftState();
      const bool InGutter = IsInGutter(X, Y);
      if (OnMouseMove) OnMouseMove(this, InGutter, X, Y, S);
      MouseMoveEvent(InGutter, X, Y, S);
      return;
    }
    case CM_MOUSEWHEEL: {
      TWinControlVirtual::WndProc(M);
      // With child controls the message is left as the base class handled it, and the result is
      // not changed.
      if (ControlCount() > 0) return;
      const Integer Count = ControlWheelScrollCount(WheelScrollLines(), SignedHi(M.WParam));
      const TShiftState S = KeyboardStateToShiftState();
      const bool InGutter = IsInGutter(X, Y);
      if (OnMouseWheel) OnMouseWheel(this, InGutter, X, Y, S, Count);
      MouseWheelEvent(InGutter, X, Y, S, Count);
      M.Result = 1;
      return;
    }
    case WM_LBUTTONDOWN:
      HandleButtonDown(M, TxControlButton::Left);
      return;
    case WM_RBUTTONDOWN:
      HandleButtonDown(M, TxControlButton::Right);
      return;
    case WM_MBUTTONDOWN:
      HandleButtonDown(M, TxControlButton::Middle);
      return;
    case WM_LBUTTONUP:
      HandleButtonUp(M, TxControlButton::Left);
      return;
    case WM_RBUTTONUP:
      HandleButtonUp(M, TxControlButton::Right);
      return;
    case WM_MBUTTONUP:
      HandleButtonUp(M, TxControlButton::Middle);
      return;
    case WM_PAINT: {
      TPaintStruct PS;
      // The update region is validated by BeginPaint; without that the system would keep sending
      // WM_PAINT. The pair therefore runs even when WParam supplies another device context to draw
      // on.
      HDC Own = BeginPaint(Handle(), PS);
      HDC DC = M.WParam ? reinterpret_cast<HDC>(M.WParam) : Own;
      try {
        Paint(DC);
      } catch (...) {
        // The canvas could not be made: the paint is lost, the loop goes on.
      }
      EndPaint(Handle(), PS);
      return;
    }
    case WM_HSCROLL:
    case WM_VSCROLL: {
      TWinControlVirtual::WndProc(M);
      const bool Horz = M.Msg == WM_HSCROLL;
      TScrollInfo Info;
      Info.fMask = SIF_TRACKPOS;
      uint32_t Thumb = HiWord(M.WParam);
      // The message carries only 16 bits of the thumb position: 70000 would arrive as 4464. The
      // scroll information has all 32 bits, and the short value serves only when it cannot be
      // read.
      if (HandleAllocated() && GetScrollInfo(Handle(), Horz ? SB_HORZ : SB_VERT, Info))
        Thumb = static_cast<uint32_t>(Info.nTrackPos);
      const WORD Code = LoWord(M.WParam);
      if (Horz) {
        if (OnHorzScroll) OnHorzScroll(this, Thumb, Code);
        HorzScrollEvent(Thumb, Code);
      } else {
        if (OnVertScroll) OnVertScroll(this, Thumb, Code);
        VertScrollEvent(Thumb, Code);
      }
      return;
    }
    default:
      TWinControlVirtual::WndProc(M);
  }
}
