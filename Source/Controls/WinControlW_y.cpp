/*
 * Turns window messages into virtual events and matching event properties for self-painted
 * controls. WndProc is the hub: many cases return without the base handler, and in most the
 * virtual method runs before the property's handler. Drawing goes through a canvas made on demand
 * and kept with the font metrics measured on it; changes of window, parent, size, font or enabled
 * state drop it. A control with exactly one child acts as a shell that passes focus, tab stop and
 * enabled state to that child. Style setters recreate the window, with its text carried across.
 */
#include "Controls/WinControlW_y.h"

#include <climits>

#include "Controls/NoFlicker_y.h"
#include "Drawing/Canvas_xT.h"
#include "Drawing/DC_xT.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "Platform/Gui/Input_y.h"
#include "Platform/Gui/Theme_y.h"
#include "System/Exceptions_y.h"

TWinControlW::TWinControlW(TWinControl* Owner) : TWinControlVirtual(Owner) {
  // Virtual calls in a constructor reach this class's setters, not those of a subclass.
  setBorderStyle(bsNone);
  setParentColor(false);
  setParentCtl3D(true);
  setParentFont(true);
  setParentShowHint(true);
  SetTabStop(true);
}

TWinControlW::~TWinControlW() noexcept {
  // A pending drag may hold the mouse capture; it is given up only if this window still owns it.
  if (_OLEActiveDragDrop.getPending() && HandleAllocated() && GetCapture() == Handle()) ReleaseCapture();
  BestEffort([&] {
    // The window goes while the control still answers its messages, so the
    // drop target is revoked.
    DestroyHandle();
  });
  RevokeDropTarget();
}

void TWinControlW::BeginNoPaint() { BeginNoRedraw(this); }
void TWinControlW::EndNoPaint() { EndNoRedraw(this); }

void TWinControlW::CreateParams(TCreateParams& Params) {
  TWinControlVirtual::CreateParams(Params);
  // ssBoth passes both tests and gets both bars. The styles are fixed when the window is created,
  // which is why setScrollBars recreates it.
  if (_ScrollBars == ssHorizontal || _ScrollBars == ssBoth) Params.Style |= WS_HSCROLL;
  if (_ScrollBars == ssVertical || _ScrollBars == ssBoth) Params.Style |= WS_VSCROLL;
}

void TWinControlW::CreateWnd() {
  TWinControlVirtual::CreateWnd();
  // Registration happens only here, so a handler has to be in place when the window is made;
  // setOnDragDropEvent recreates the window for that reason.
  if (OnDragDropEvent) {
    auto Target = New<CyDropTarget>(this);
    Target->setOnDragDrop([this](IyDropTarget* Sender, IyDragDropEvent* Event, bool& Accept) {
      DropTargetDragDropEvent(Sender, Event, Accept);
    });
    CheckHResult(RegisterDragDrop(Handle(), Target.get()));
    // Set after the registration: if CheckHResult throws, the field stays empty and WM_NCDESTROY
    // has nothing to revoke.
    _DropTarget = Target;
  }
  InvalidateCanvas();
  // Puts back the text that DestroyWnd saved in _RecreateText, so a recreated window shows what it
  // showed before.
  RestoreWindowText(this, _RecreateText);
}

void TWinControlW::DestroyWnd() {
  // The text belongs to the window and has to be taken out before the base call destroys it.
  TakeWindowText(this, _RecreateText);
  // The canvas draws on the window's device context: it goes with it.
  InvalidateCanvas();
  if (TWinControl* P = Parent()) {
    // The parent is kept from flickering while the child window goes; the matching End runs on the
    // throwing path too.
    __WinControl__::BeginNoFlicker(P);
    try {
      TWinControlVirtual::DestroyWnd();
    } catch (...) {
      __WinControl__::EndNoFlicker(P);
      throw;
    }
    __WinControl__::EndNoFlicker(P);
  } else {
    TWinControlVirtual::DestroyWnd();
  }
}

void TWinControlW::RevokeDropTarget() noexcept {
  if (!_DropTarget) return;
  // The window is gone: forget whatever registration is left.
  _DropTarget = nullptr;
}

// Zero children or several give null, and the control then answers for itself.
TWinControl* TWinControlW::SingleWindowedChild() { return ControlCount() == 1 ? Controls(0) : nullptr; }

void TWinControlW::SetParent(TWinControl* NewParent) {
  TWinControlVirtual::SetParent(NewParent);
  // The canvas is bound to a window's device context, so it is not carried over to a new parent.
  InvalidateCanvas();
}

void TWinControlW::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  // Unchanged bounds end here, which saves the base call and whatever messages and repaints it
  // causes.
  if (ALeft == Left() && ATop == Top() && AWidth == Width() && AHeight == Height()) return;
  TWinControlVirtual::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TWinControlW::SetFocus() {
  try {
    if (TWinControl* Child = SingleWindowedChild()) Child->SetFocus();
    else TWinControlVirtual::SetFocus();
  } catch (...) {
    // Focusing a hidden or disabled control is not an error of the caller.
  }
}

// A shell refuses the focus itself; SetFocus and Focused turn to the child instead.
bool TWinControlW::CanFocus() { return SingleWindowedChild() ? false : TWinControlVirtual::CanFocus(); }

bool TWinControlW::Focused() {
  if (TWinControl* Child = SingleWindowedChild()) return Child->Focused();
  return TWinControlVirtual::Focused();
}

bool TWinControlW::getTabStop() {
  if (TWinControl* Child = SingleWindowedChild()) {
    if (auto* V = dynamic_cast<TWinControlVirtual*>(Child)) return V->getTabStop();
    return Child->TabStop();
  }
  return TabStop();
}

void TWinControlW::setTabStop(bool Value) {
  if (TWinControl* Child = SingleWindowedChild()) {
    if (auto* V = dynamic_cast<TWinControlVirtual*>(Child)) V->setTabStop(Value);
    else Child->SetTabStop(Value);
    return;
  }
  SetTabStop(Value);
}

void TWinControlW::setColor(TColor Value) {
  if (Value != Color()) SetColor(Value);
}

void TWinControlW::setCtl3D(bool Value) {
  if (Value == Ctl3D()) return;
  SetCtl3D(Value);
  RecreateWnd();
}

void TWinControlW::setHideSelection(bool Value) {
  if (Value == _HideSelection) return;
  _HideSelection = Value;
  RecreateWnd();
}

void TWinControlW::setScrollBars(TScrollStyle Value) {
  if (Value == _ScrollBars) return;
  _ScrollBars = Value;
  RecreateWnd();
}

void TWinControlW::setUseThemes(bool Value) {
  if (Value == _UseThemes) return;
  _UseThemes = Value;
  RecreateWnd();
}

void TWinControlW::setOnDragDropEvent(TWinControlWDragDropEvent Value) {
  // There is no test for an unchanged value, so each call costs a new window, also one that clears
  // the handler.
  OnDragDropEvent = std::move(Value);
  RecreateWnd();
}

// Events with a default

void TWinControlW::LeftButtonDownEvent(Integer, Integer, TShiftState) {
  if (GetEnabled()) SetFocus();
}

void TWinControlW::MiddleButtonDownEvent(Integer, Integer, TShiftState) { SetFocus(); }

void TWinControlW::PopupMenuEvent(Integer X, Integer Y) {
  if (TPopupMenu* Menu = PopupMenu()) {
    // The qualified name is needed: the TPoint64 version in TWinControlVirtual hides the base's
    // TPoint version.
    const TPoint P = TWinControl::ClientToScreen(TPoint{X, Y});
    Menu->Popup(P.X, P.Y);
  }
}

void TWinControlW::DropTargetDragDropEvent(IyDropTarget*, IyDragDropEvent* DragDropEvent, bool& Accept) {
  if (OnDragDropEvent) OnDragDropEvent(this, DragDropEvent, Accept);
}

void TWinControlW::CollectOLEActiveDragDropClipData(Integer X, Integer Y, IyClipData* ClipData) {
  if (OnDragOLECollectClipData) OnDragOLECollectClipData(this, X, Y, ClipData);
}

void TWinControlW::StartOLEActiveDragDrop(Integer X, Integer Y, IyClipData* ClipData) {
  if (OnDragOLEStart) OnDragOLEStart(this, X, Y, ClipData);
}

void TWinControlW::EndOLEActiveDragDrop(Integer X, Integer Y, IyClipData* ClipData, TyDragDropActionType Action) {
  if (OnDragOLEEnd) OnDragOLEEnd(this, X, Y, ClipData, Action);
}

// Drag start

void TWinControlW::StartOLEActiveDragDropPending(Integer X, Integer Y) {
  // A left or middle press arms the drag here, each real mouse move asks Check whether it begins,
  // and the button's release ends the wait.
  _OLEActiveDragDrop.StartPending(Handle(), X, Y,
                                  [&](IyClipData* Data) { CollectOLEActiveDragDropClipData(X, Y, Data); });
}

bool TWinControlW::CheckOLEActiveDragDropPending(Integer X, Integer Y) {
  // A true result makes WM_MOUSEMOVE stop without a move event, so a move is either a drag or a
  // plain move, not both.
  return _OLEActiveDragDrop.Check(
      X, Y, _Life, [this](Integer AX, Integer AY, IyClipData* Data) { StartOLEActiveDragDrop(AX, AY, Data); },
      [this](Integer AX, Integer AY, IyClipData* Data, TyDragDropActionType Action) {
        EndOLEActiveDragDrop(AX, AY, Data, Action);
      },
      [this](Integer AX, Integer AY) { EndOLEActiveDragDropPending(AX, AY); });
}

void TWinControlW::EndOLEActiveDragDropPending(Integer, Integer) { _OLEActiveDragDrop.EndPending(); }

// Painting

Ref<IxCanvas> TWinControlW::getCanvas() {
  if (!_Canvas) {
    Ref<IxCanvas> C = New<TxCanvas>(New<TxWindowDC>(Handle()));
    C->getFont()->setFont(Font());
    // The character metrics are measured together with the making of the canvas, so they are valid
    // exactly as long as it is. The metric getters call getCanvas first for this side effect.
    C->FontExtent(_CharHeight, _CharHeightAscent, _CharHeightDescent, _CharWidth, _CharWidthFixed);
    _CharHeight += getCanvasCharHeightExtra();
    // Assigned last: if a step above throws, _Canvas stays empty and the next call starts over.
    _Canvas = C;
  }
  return _Canvas;
}

Integer TWinControlW::getCanvasCharHeight() {
  getCanvas();
  return _CharHeight;
}

Integer TWinControlW::getCanvasCharHeightExtra() {
  switch (getColorGroup()) {
    case colGroupA:
      return 0;
    case colGroupB:
      return AdjustDPIValue(2);
  }
  // Reached only by a value outside the two groups; the switch has no default.
  throw CyShouldNeverHappenException();
}

Integer TWinControlW::getCanvasCharWidth() {
  getCanvas();
  return _CharWidth;
}

bool TWinControlW::getCanvasCharWidthFixed() {
  getCanvas();
  return _CharWidthFixed;
}

void TWinControlW::PaintBGEvent() {
  Ref<IxCanvas> C = getCanvas();
  if (getIsTransparent()) {
    HDC DC = C->getDC();
    const int Saved = SaveDC(DC);
    // Shifts the origin so that the parent's drawing lines up with this control. With Left = 30
    // and Top = 20, the parent's point (30, 20) falls on (0, 0) here. RestoreDC takes the shift
    // back before the foreground is painted.
    OffsetViewportOrgEx(DC, -Left(), -Top(), nullptr);
    if (TWinControl* P = Parent()) {
      P->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
      // The device context travels in WParam. A TWinControlW parent merely acknowledges the erase
      // and draws its background in WM_PAINT, so both messages are sent.
      P->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    }
    RestoreDC(DC, Saved);
    return;
  }
  const TColor Colour = GetEnabled() ? getColor() : SystemColor(COLOR_BTNFACE);
  C->getBrush()->setColor(Colour);
  // The pen gets the brush's colour, otherwise the rectangle would show an outline.
  C->getPen()->setColor(Colour);
  C->DrawRect(C->Window2Canvas(ClientRect()));
}

void TWinControlW::Paint(HDC DC) {
  Ref<IxCanvas> C = getCanvas();
  // The background comes before the foreground, and each virtual method before its event.
  // Exceptions end in the empty handler, so EndPaint is reached; getCanvas stands outside the try,
  // and its failure is caught in WM_PAINT.
  C->BeginPaint(0, true, DC);
  try {
    PaintBGEvent();
    if (OnPaintBG) OnPaintBG(this);
    PaintFGEvent();
    if (OnPaintFG) OnPaintFG(this);
  } catch (...) {
    // One failing paint must not stop the message loop.
  }
  C->EndPaint(true, DC);
}

// Mouse position queries

static bool CursorInClient(TWinControlW* C, TPoint& P) {
  if (!C->HandleAllocated() || !GetCursorPos(&P)) return false;
  // Another window on top, a child included, makes this false even though the point lies within
  // the bounds.
  if (WindowFromPoint(P) != C->Handle()) return false;
  P = C->TWinControl::ScreenToClient(P);
  return true;
}

bool TWinControlW::getMouseIsWithinRect(const TRect& R) {
  TPoint P;
  // Right and bottom edges are outside: with Left = 0 and Right = 10, X = 9 is a hit and X = 10 is
  // not.
  return CursorInClient(this, P) && P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
}

bool TWinControlW::getMouseIsWithinControl() { return getMouseIsWithinRect(ClientRect()); }

bool TWinControlW::getMouseIsWithinNonClientControl() { return getMouseIsWithinRect(TRect{0, 0, Width(), Height()}); }

bool TWinControlW::getMouseIsWithinChildren() {
  for (Integer I = 0; I < ControlCount(); ++I) {
    try {
      // Looks at direct children only, and of those only at TWinControlW ones; other classes are
      // passed over.
      if (auto* W = dynamic_cast<TWinControlW*>(Controls(I)); W && W->getMouseIsWithinControl()) return true;
    } catch (...) {
      // A child that cannot answer does not hold the mouse.
    }
  }
  return false;
}

Integer TWinControlW::getMouseHorzHit() {
  TPoint P;
  if (!HandleAllocated() || !GetCursorPos(&P)) return 0;
  P = TWinControl::ScreenToClient(P);
  // Tells the side on which the pointer left: with Width 100, X = -1 gives -1, X = 99 gives 0 and
  // X = 100 gives 1. An unknown position also gives 0. The window under the pointer is not tested,
  // as the answer matters mostly outside the control.
  return P.X < 0 ? -1 : P.X >= Width() ? 1 : 0;
}

Integer TWinControlW::getMouseVertHit() {
  TPoint P;
  if (!HandleAllocated() || !GetCursorPos(&P)) return 0;
  P = TWinControl::ScreenToClient(P);
  return P.Y < 0 ? -1 : P.Y >= Height() ? 1 : 0;
}

// Messages

void TWinControlW::DeliverText(const String& Text) {
  KeyPressEvent(Text);
  if (OnKeyPress) OnKeyPress(this, Text);
}

// Whether the children's bounds together cover the whole client area.
static bool ChildrenCover(TWinControl* C) {
  // Without children the control has to paint itself.
  if (C->ControlCount() == 0) return false;
  const TRect Client = C->ClientRect();
  // Every pixel of the client area must lie in one child: test the corners
  // of the grid the children's edges make.
  std::vector<Integer> Xs{Client.Left}, Ys{Client.Top};
  for (Integer I = 0; I < C->ControlCount(); ++I) {
    const TRect B = C->Controls(I)->BoundsRect();
    Xs.push_back(B.Left), Xs.push_back(B.Right), Ys.push_back(B.Top), Ys.push_back(B.Bottom);
  }
  // Any gap shows at a grid corner, since a child owns its left and top edges but not its right
  // and bottom ones. In a 100 by 50 client area, children spanning x 0 to 60 and 60 to 100 at full
  // height pass; if the second starts at 70, the point (60, 0) lies in neither and the result is
  // false.
  for (Integer X : Xs)
    for (Integer Y : Ys) {
      // Corners outside the client area, or on its right or bottom edge, are no pixels of it and
      // prove nothing.
      if (X < Client.Left || X >= Client.Right || Y < Client.Top || Y >= Client.Bottom) continue;
      bool In = false;
      for (Integer I = 0; I < C->ControlCount() && !In; ++I) {
        const TRect B = C->Controls(I)->BoundsRect();
        In = X >= B.Left && X < B.Right && Y >= B.Top && Y < B.Bottom;
      }
      if (!In) return false;
    }
  return true;
}

void TWinControlW::WndProc(TMessage& M) {
  // Split out for all messages, though only those that carry a position use it. The halves are
  // signed because a captured mouse can report points left of or above the control: 0xFFFF reads
  // as -1.
  const auto X = static_cast<Integer>(SignedLo(static_cast<uint64_t>(M.LParam)));
  const auto Y = static_cast<Integer>(SignedHi(static_cast<uint64_t>(M.LParam)));
  // The virtual event, then the event property.
  auto Fire = [this](void (TWinControlW::*Event)(), const TWinControlWNotifyEvent& On) {
    (this->*Event)();
    if (On) On(this);
  };
  auto FireMouse = [&](void (TWinControlW::*Event)(Integer, Integer, TShiftState), const TWinControlWMouseEvent& On) {
    // Read once, so the virtual method and the handler see the same keys.
    const TShiftState S = KeyboardStateToShiftState();
    (this->*Event)(X, Y, S);
    if (On) On(this, X, Y, S);
  };
  switch (M.Msg) {
    case WM_SETFOCUS:
      // The caret exists before EnterEvent and, on losing the focus, still exists during
      // LeaveEvent, so both overrides can work with it.
      CreateAndShowCaret();
      EnterEvent();
      if (OnEnter) OnEnter(this);
      Invalidate();
      return;
    case WM_KILLFOCUS:
      LeaveEvent();
      HideAndDestroyCaret();
      if (OnLeave) OnLeave(this);
      Invalidate();
      return;
    case WM_GETDLGCODE:
      // Claims arrows and characters that a dialog would otherwise use for navigation; Tab is
      // claimed only when getWantTabs says so.
      M.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | (getWantTabs() ? DLGC_WANTTAB : 0);
      return;
    case WM_KEYDOWN:
      KeyDownEvent(static_cast<WORD>(M.WParam), KeyboardStateToShiftState());
      if (OnKeyDown) OnKeyDown(this, static_cast<WORD>(M.WParam), KeyboardStateToShiftState());
      return;
    case WM_KEYUP:
      KeyUpEvent(static_cast<WORD>(M.WParam), KeyboardStateToShiftState());
      if (OnKeyUp) OnKeyUp(this, static_cast<WORD>(M.WParam), KeyboardStateToShiftState());
      return;
    case WM_CHAR:
    case WM_UNICHAR: {
      // This WM_UNICHAR value is no character but a query whether the window accepts the message;
      // 1 answers yes.
      if (M.Msg == WM_UNICHAR && M.WParam == 0xFFFF) {
        M.Result = 1;
        return;
      }
      // Backspace and Escape are not delivered as text; controls handle them through WM_KEYDOWN.
      if (M.WParam == 8 || M.WParam == 27) return;
      const TShiftState S = KeyboardStateToShiftState();
      // Alt or Ctrl alone means a shortcut, not text. Both together are let through, because AltGr
      // reports itself that way and produces ordinary characters.
      if (((S & ssAlt) != 0) != ((S & ssCtrl) != 0)) return;
      const uint32_t Code = static_cast<uint32_t>(M.WParam);
      String Text;
      // Code points beyond 16 bits become a surrogate pair. For 0x1F600 the remainder is 0xF600,
      // whose upper part 0x3D gives 0xD83D and whose lower ten bits 0x200 give 0xDC00 + 0x200 =
      // 0xDE00.
      if (Code >= 0x10000 && Code <= 0x10FFFF) {
        Text.push_back(static_cast<Char>(0xD800 + ((Code - 0x10000) >> 10)));
        Text.push_back(static_cast<Char>(0xDC00 + ((Code - 0x10000) & 0x3FF)));
      } else {
        Text.push_back(static_cast<Char>(Code));
      }
      DeliverText(Text);
      return;
    }
    case WM_SYSKEYDOWN:
      TWinControlVirtual::WndProc(M);
      SysKeyDownEvent(static_cast<WORD>(M.WParam), KeyboardStateToShiftState());
      if (OnSysKeyDown) OnSysKeyDown(this, static_cast<WORD>(M.WParam), KeyboardStateToShiftState());
      return;
    case WM_SYSKEYUP:
      TWinControlVirtual::WndProc(M);
      SysKeyUpEvent(static_cast<WORD>(M.WParam), KeyboardStateToShiftState());
      if (OnSysKeyUp) OnSysKeyUp(this, static_cast<WORD>(M.WParam), KeyboardStateToShiftState());
      return;
    case CM_CHILDKEY:
    case CM_DIALOGCHAR:
    case CM_DIALOGKEY: {
      bool Hit = false;
      TShiftState S = KeyboardStateToShiftState();
      // The two dialog messages carry the Alt state in bit 29 of LParam; it replaces the one read
      // from the keyboard.
      if (M.Msg != CM_CHILDKEY) S = (M.LParam & (1 << 29)) ? S | ssAlt : S & ~ssAlt;
      if (M.Msg == CM_CHILDKEY) ChildKeyEvent(static_cast<WORD>(M.WParam), S, Hit);
      else if (M.Msg == CM_DIALOGCHAR) DialogCharEvent(static_cast<WORD>(M.WParam), S, Hit);
      else DialogKeyEvent(static_cast<WORD>(M.WParam), S, Hit);
      // A handled key stops here with result 1; otherwise the base handler may pass it on.
      if (Hit) M.Result = 1;
      else TWinControlVirtual::WndProc(M);
      return;
    }
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      if (Dragging()) return;
      if (M.Msg == CM_MOUSEENTER) {
        MouseEnterEvent();
        if (OnMouseEnter) OnMouseEnter(this);
      } else {
        MouseLeaveEvent();
        if (OnMouseLeave) OnMouseLeave(this);
      }
      return;
    case WM_MOUSEMOVE:
      // Windows also sends this message when the pointer has not moved; such repeats must neither
      // start a drag nor raise move events.
      if (X == _XMouse && Y == _YMouse) return;
      _XMouse = X, _YMouse = Y;
      if (CheckOLEActiveDragDropPending(X, Y)) return;
      MouseMoveEvent(X, Y, KeyboardStateToShiftState());
      if (OnMouseMove) OnMouseMove(this, X, Y, KeyboardStateToShiftState());
      return;
    case CM_MOUSEWHEEL: {
      TWinControlVirtual::WndProc(M);
      // With children present, the wheel is left to the base handler.
      if (ControlCount() > 0) return;
      const Integer Lines = WheelScrollLines();
      const Integer Delta = SignedHi(M.WParam);
      Integer Count;
      // Lines of -1 means scrolling by a page, marked by the largest count. The negative side is
      // -INT_MAX rather than INT_MIN, so that negating it cannot overflow.
      if (Lines == -1) Count = Delta > 0 ? INT_MAX : Delta < 0 ? -INT_MAX : 0;
      else Count = static_cast<Integer>(static_cast<int64_t>(Lines) * Delta / 120);
      const TShiftState S = KeyboardStateToShiftState();
      // Here the handler runs before the virtual method, the reverse of most other cases.
      if (OnMouseWheel) OnMouseWheel(this, X, Y, S, Count);
      MouseWheelEvent(X, Y, S, Count);
      M.Result = 1;
      return;
    }
    case WM_LBUTTONDBLCLK:
      if (GetEnabled()) Fire(&TWinControlW::LeftButtonDoubleClickEvent, OnLeftButtonDoubleClick);
      return;
    case WM_MBUTTONDBLCLK:
      if (GetEnabled()) Fire(&TWinControlW::MiddleButtonDoubleClickEvent, OnMiddleButtonDoubleClick);
      return;
    case WM_RBUTTONDBLCLK:
      if (GetEnabled()) Fire(&TWinControlW::RightButtonDoubleClickEvent, OnRightButtonDoubleClick);
      return;
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (!GetEnabled()) return;
      if (M.Msg == WM_LBUTTONDOWN) FireMouse(&TWinControlW::LeftButtonDownEvent, OnLeftButtonDown);
      else FireMouse(&TWinControlW::MiddleButtonDownEvent, OnMiddleButtonDown);
      StartOLEActiveDragDropPending(X, Y);
      return;
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
      // Stands before the enabled test, so a control disabled during the press still drops its
      // pending drag.
      EndOLEActiveDragDropPending(X, Y);
      if (!GetEnabled()) return;
      if (M.Msg == WM_LBUTTONUP) FireMouse(&TWinControlW::LeftButtonUpEvent, OnLeftButtonUp);
      else FireMouse(&TWinControlW::MiddleButtonUpEvent, OnMiddleButtonUp);
      return;
    case WM_RBUTTONDOWN:
      if (GetEnabled()) FireMouse(&TWinControlW::RightButtonDownEvent, OnRightButtonDown);
      return;
    case WM_RBUTTONUP:
      if (!GetEnabled()) return;
      SetFocus();
      FireMouse(&TWinControlW::RightButtonUpEvent, OnRightButtonUp);
      // The base handler is not called: the default treatment of this message sends
      // WM_CONTEXTMENU, which would open the menu a second time.
      PopupMenuEvent(X, Y);
      if (OnPopupMenu) OnPopupMenu(this, X, Y);
      return;
    case WM_CONTEXTMENU: {
      TWinControlVirtual::WndProc(M);
      // The message carries a screen position; a keyboard request (-1, -1)
      // opens the menu at the control's top-left corner.
      TPoint P{0, 0};
      if (!(X == -1 && Y == -1)) P = TWinControl::ScreenToClient(TPoint{X, Y});
      PopupMenuEvent(P.X, P.Y);
      if (OnPopupMenu) OnPopupMenu(this, P.X, P.Y);
      return;
    }
    case WM_COPY:
      CopyToClipboardEvent();
      if (OnCopy) OnCopy(this);
      return;
    case WM_CUT:
      CutToClipboardEvent();
      if (OnCut) OnCut(this);
      return;
    case WM_PASTE:
      PasteFromClipboardEvent();
      if (OnPaste) OnPaste(this);
      return;
    case WM_IME_STARTCOMPOSITION:
      TWinControlVirtual::WndProc(M);
      PlaceCompositionWindow(Handle());
      IMEStartCompositionEvent();
      return;
    case WM_IME_COMPOSITION:
      TWinControlVirtual::DefaultHandler(M);
      // LParam is read as a pointer to the composition text; null brings no event and leaves the
      // composition window where it is.
      if (const auto* Text = reinterpret_cast<const String*>(M.LParam)) {
        IMECompositionEvent(*Text);
        PlaceCompositionWindow(Handle());
      }
      return;
    case WM_IME_ENDCOMPOSITION:
      TWinControlVirtual::WndProc(M);
      IMEEndCompositionEvent();
      return;
    case WM_IME_CHAR:
      // Swallowed, because the default handling would turn it into character messages.
      return;
    case CN_COMMAND:
      TWinControlVirtual::DefaultHandler(M);
      CommandEvent(HiWord(M.WParam));
      if (OnCommand) OnCommand(this, HiWord(M.WParam));
      return;
    case CM_CONTROLLISTCHANGE:
      // A nonzero LParam means an insertion. This message reports the start of an insertion and
      // the end of a removal, while CM_CONTROLCHANGE reports the other two moments. The repaint
      // follows the finished change, since it can alter whether the children cover the client
      // area.
      if (M.LParam) {
        InsertingControlEvent(reinterpret_cast<TWinControl*>(M.WParam));
      } else {
        RemovedControlEvent(reinterpret_cast<TWinControl*>(M.WParam));
        Invalidate();
      }
      return;
    case CM_CONTROLCHANGE:
      if (M.LParam) {
        InsertedControlEvent(reinterpret_cast<TWinControl*>(M.WParam));
        Invalidate();
      } else {
        RemovingControlEvent(reinterpret_cast<TWinControl*>(M.WParam));
      }
      return;
    case CM_DESIGNHITTEST: {
      bool Hit = false;
      DesignHitTestEvent(X, Y, KeyboardStateToShiftState(), Hit);
      M.Result = Hit ? 1 : 0;
      return;
    }
    case CM_HINTSHOW: {
      auto* Info = reinterpret_cast<THintInfo*>(M.LParam);
      if (!Info) return;
      Info->HideTimeout = -1;
      // HintShowEvent may change position, text and rectangle through its references, so the
      // values go out as locals and are written back afterwards.
      Integer HX = Info->CursorPos.X, HY = Info->CursorPos.Y;
      String Tooltip;
      TRect R = Info->CursorRect;
      HintShowEvent(HX, HY, Tooltip, R);
      Info->CursorPos = TPoint{HX, HY};
      Info->CursorRect = R;
      Info->HintStr = Tooltip;
      Info->HintData = nullptr;
      // An empty text gives 1, which suppresses the hint.
      M.Result = Tooltip.empty() ? 1 : 0;
      return;
    }
    case CM_ENABLEDCHANGED:
      TWinControlVirtual::WndProc(M);
      if (TWinControl* Child = SingleWindowedChild()) {
        // A shell only hands the state on; its own repaint and events are skipped.
        Child->SetEnabled(GetEnabled());
        return;
      }
      Invalidate();
      InvalidateCanvas();
      EnabledChangedEvent();
      if (OnEnabledChanged) OnEnabledChanged(this);
      return;
    case CM_FOCUSCHANGED:
      TWinControlVirtual::WndProc(M);
      // RDW_FRAME includes the non-client border, which Invalidate alone would leave as it was.
      if (HandleAllocated()) RedrawWindow(Handle(), nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
      FocusChangedEvent();
      if (OnFocusChanged) OnFocusChanged(this);
      return;
    case CM_FONTCHANGED:
      TWinControlVirtual::WndProc(M);
      Invalidate();
      // Dropped before FontChangedEvent, so an override that asks for character sizes gets them
      // for the new font.
      InvalidateCanvas();
      FontChangedEvent();
      if (OnFontChanged) OnFontChanged(this);
      return;
    case CM_TABSTOPCHANGED:
      TWinControlVirtual::DefaultHandler(M);
      TabStopChangedEvent();
      if (OnTabStopChanged) OnTabStopChanged(this);
      return;
    case CM_VISIBLECHANGED:
      TWinControlVirtual::WndProc(M);
      VisibleChangedEvent();
      if (OnVisibleChanged) OnVisibleChanged(this);
      return;
    case WM_THEMECHANGED:
      TWinControlVirtual::DefaultHandler(M);
      ThemeChangedEvent();
      if (OnThemeChanged) OnThemeChanged(this);
      return;
    case WM_UPDATEUISTATE:
      TWinControlVirtual::DefaultHandler(M);
      Invalidate();
      UIStateUpdateEvent();
      if (OnUIStateUpdate) OnUIStateUpdate(this);
      return;
    case WM_ERASEBKGND:
      // No erase takes place: the background is drawn in the same paint as the foreground, which
      // avoids flicker.
      M.Result = 1;
      return;
    case WM_PAINT: {
      TPaintStruct PS;
      // Called even if WParam supplies another device context, such as one from a transparent
      // child's PaintBGEvent.
      HDC Own = BeginPaint(Handle(), PS);
      HDC DC = M.WParam ? reinterpret_cast<HDC>(M.WParam) : Own;
      try {
        if (!ChildrenCover(this)) Paint(DC);
      } catch (...) {
        // The canvas could not be made: the paint is lost, the loop goes on.
      }
      EndPaint(Handle(), PS);
      return;
    }
    case WM_PRINTCLIENT: {
      Ref<IxCanvas> C = getCanvas();
      HDC DC = reinterpret_cast<HDC>(M.WParam);
      C->BeginPaint(0, true, DC);
      try {
        PaintBGEvent();
        if (OnPaintBG) OnPaintBG(this);
        PaintFGEvent();
        if (OnPaintFG) OnPaintFG(this);
      } catch (...) {
        C->EndPaint(true, DC);
        // Unlike Paint, printing passes the exception on to the sender once the canvas paint is
        // closed.
        throw;
      }
      C->EndPaint(true, DC);
      return;
    }
    case WM_HSCROLL:
    case WM_VSCROLL: {
      TScrollInfo Info;
      // The track position is queried because the message itself holds just 16 bits of it.
      Info.fMask = SIF_TRACKPOS;
      GetScrollInfo(Handle(), M.Msg == WM_HSCROLL ? SB_HORZ : SB_VERT, Info);
      const WORD Code = LoWord(M.WParam);
      const auto Track = static_cast<UINT>(Info.nTrackPos);
      if (M.Msg == WM_HSCROLL) {
        HorzScrollEvent(Track, Code);
        // The virtual method got the full position, the handler gets the low 16 bits: 70000
        // arrives there as 4464.
        if (OnHorzScroll) OnHorzScroll(this, static_cast<WORD>(Track & 0xFFFF), Code);
      } else {
        VertScrollEvent(Track, Code);
        if (OnVertScroll) OnVertScroll(this, static_cast<WORD>(Track & 0xFFFF), Code);
      }
      return;
    }
    case WM_SIZE:
      TWinControlVirtual::WndProc(M);
      InvalidateCanvas();
      // The children are laid out before SizeEvent, so an override sees their new bounds.
      Realign();
      SizeEvent();
      if (OnSize) OnSize(this);
      return;
    case WM_NCDESTROY:
      // The handle is still valid here, the last point at which the drop target can be revoked;
      // the base handler follows.
      if (_DropTarget && HandleAllocated()) {
        // Teardown never raises: a target the platform has already dropped
        // is forgotten here as well.
        RevokeDragDrop(Handle());
        _DropTarget = nullptr;
      }
      TWinControlVirtual::WndProc(M);
      return;
    default:
      TWinControlVirtual::WndProc(M);
  }
}
