// Windowed controls and their windows.
#include "Platform/Gui/Controls_y.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QWindow>

#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/GdiInternal_y.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "Platform/Gui/Input_y.h"
#include "Platform/Gui/WindowInternal_y.h"
#include "System/Exceptions_y.h"
#include "System/MainThreadDispatcher_y.h"

// Builds windowed controls on Qt widgets and runs them by messages. A message sent to a window is
// first checked against the list of live windows, then goes through the control's Perform to its
// window procedure, WndProc and at last DefaultHandler; a window without a control hands it to its
// own method. Handles are made on demand and can be destroyed and made again, while the control
// keeps its text, bounds and widget. One process-wide focus pointer is shared by all forms, and
// property setters notify through CM_ messages that carry inherited values down the tree. The last
// part describes the screens, with their work areas and resolutions.
uint64_t NextWindowSerial() {
  static uint64_t Serial = 0;
  return ++Serial;
}

namespace {
// The control that has the focus, across all forms. It stays set while the form's window is
// inactive; the window's FocusWithheld flag then records that the control has been told it lost
// the focus.
TWinControl* Focus = nullptr;
// Windows that exist, to answer IsWindow for stale handles.
std::vector<TyNativeWindow*>& LiveWindows() {
  // Never destroyed: a window freed by a static object at exit (a
  // process-wide manager's message window) still finds the list.
  static auto* W = new std::vector<TyNativeWindow*>;
  return *W;
}
}  // namespace

// Works in 64 bits so that the product of two Integers cannot overflow, and rounds the magnitudes
// before putting the sign back. MulDiv(17, 144, 96) is 2448 / 96 = 25.5 and gives 26; MulDiv(-11,
// 144, 96) gives -17. A zero denominator gives -1.
Integer MulDiv(Integer Number, Integer Numerator, Integer Denominator) {
  if (Denominator == 0) return -1;
  const int64_t P = static_cast<int64_t>(Number) * Numerator;
  // Nearest integer, halves away from zero.
  const int64_t D = Denominator;
  // Doubling both sides adds half a divisor without losing it for odd divisors: for 2448 / 96 this
  // is (4896 + 96) / 192 = 26.
  const int64_t Q = (std::llabs(P) * 2 + std::llabs(D)) / (std::llabs(D) * 2);
  return static_cast<Integer>((P < 0) != (D < 0) ? -Q : Q);
}

// Metrics are kept for 96 DPI and scaled at the end, so a scroll bar of 17 becomes 26 at 144. The
// border and the screen size return early because they must not be scaled; an unknown index gives
// 0.
Integer GetSystemMetricsForDpi(Integer Index, Integer Dpi) {
  Integer V = 0;
  switch (Index) {
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
      V = 17;
      break;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;  // the platform does not scale the thin border
    case SM_CXEDGE:
    case SM_CYEDGE:
      V = 2;
      break;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
      V = 4;
      break;
    case SM_CXDRAG:
    case SM_CYDRAG:
      V = 4;
      break;
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
      const QScreen* S = QGuiApplication::primaryScreen();
      if (!S) return 0;
      return Index == SM_CXSCREEN ? S->geometry().width() : S->geometry().height();
    }
    default:
      return 0;
  }
  return MulDiv(V, Dpi, 96);
}

// Delivers at once and returns the handler's result. It reads the window without checking that it
// still exists, so callers with a handle that may be stale go through SendMessageW.
LRESULT SendToWindow(HWND Window, UINT Msg, WPARAM W, LPARAM L) {
  if (!Window) return 0;
  if (Window->Control) return Window->Control->Perform(Msg, W, L);
  if (Window->Method) {
    TMessage M{Msg, W, L, 0};
    Window->Method(M);
    return M.Result;
  }
  return 0;
}

LRESULT SendMessageW(HWND Window, UINT Msg, WPARAM W, LPARAM L) {
  if (!IsWindow(Window)) return 0;
  return SendToWindow(Window, Msg, W, L);
}

// Queues the message for the main thread and returns before it is handled. The result only says
// that the window existed when the message was posted.
BOOL PostMessageW(HWND Window, UINT Msg, WPARAM W, LPARAM L) {
  if (!IsWindow(Window)) return 0;
  // The serial is taken now because a later window can be allocated at the same address: IsWindow
  // alone would then let the message reach a window it was not meant for. IsWindow comes first, so
  // a freed window is not read.
  PostToMainThread([Window, Serial = Window->Serial, Msg, W, L] {
    if (IsWindow(Window) && Window->Serial == Serial) SendToWindow(Window, Msg, W, L);
  });
  return 1;
}

// Compares addresses only and never reads through the pointer, which is why it may be asked about
// a handle whose window is already gone.
BOOL IsWindow(HWND Window) {
  if (!Window) return 0;
  auto& L = LiveWindows();
  return std::find(L.begin(), L.end(), Window) != L.end() ? 1 : 0;
}

BOOL IsWindowVisible(HWND Window) { return IsWindow(Window) && Window->Widget && Window->Widget->isVisible(); }

// Gives the outer rectangle in screen coordinates, with Right and Bottom just past the last pixel.
// Fails for a window without a widget, such as a message window.
BOOL GetWindowRect(HWND Window, TRect* Rect) {
  if (!IsWindow(Window) || !Window->Widget || !Rect) return 0;
  const QPoint P = Window->Widget->mapToGlobal(QPoint(0, 0));
  *Rect = TRect{P.x(), P.y(), P.x() + Window->Widget->width(), P.y() + Window->Widget->height()};
  return 1;
}

BOOL RedrawWindow(HWND Window, const TRect* Rect, UINT Flags) {
  if (!IsWindow(Window)) return 0;
  // A frame is painted again when it is next shown or read; a window
  // without one hears WM_NCPAINT at once (its handler draws on the client).
  if (Flags & RDW_FRAME && Window->Control && !InvalidateFrame(Window)) Window->Control->Perform(WM_NCPAINT, 1, 0);
  if (Flags & RDW_INVALIDATE) InvalidateRect(Window, Rect, (Flags & RDW_ERASE) != 0);
  // The children are redrawn whole, with a null rectangle, because Rect is in this window's
  // coordinates. With RDW_UPDATENOW each child updates before its parent does.
  if (Flags & RDW_ALLCHILDREN && Window->Control) {
    TWinControl* C = Window->Control;
    for (Integer I = 0; I < C->ControlCount(); ++I)
      if (C->Controls(I)->HandleAllocated()) RedrawWindow(C->Controls(I)->Handle(), nullptr, Flags);
  }
  if (Flags & RDW_UPDATENOW) UpdateWindow(Window);
  return 1;
}

// Only widgets that stand for a control's window give a handle. A widget whose window was
// destroyed has a null Owner and so gives null as well.
HWND WindowFromPoint(TPoint ScreenPos) {
  QWidget* W = QApplication::widgetAt(QPoint(ScreenPos.X, ScreenPos.Y));
  auto* T = dynamic_cast<TyWindowWidget*>(W);
  return T ? T->Owner : nullptr;
}

// Null for a stale handle and also for a message window, which has no control.
TWinControl* FindControl(HWND Window) { return IsWindow(Window) ? Window->Control : nullptr; }

TWinControl* FindVCLWindow(TPoint ScreenPos) { return FindControl(WindowFromPoint(ScreenPos)); }

TWinControl* FocusedControl() { return Focus; }
HWND GetFocus() { return Focus && Focus->HandleAllocated() ? Focus->Handle() : nullptr; }

static void MoveFocus(TWinControl* New);

// Returns the window that had the focus before the call. Null clears the focus; a handle without a
// control leaves it where it is.
HWND SetFocus(HWND Window) {
  HWND Old = GetFocus();
  TWinControl* New = Window ? FindControl(Window) : nullptr;
  if (Window && !New) return Old;
  MoveFocus(New);
  return Old;
}

// Makes a window with no widget and no control, which only receives messages. It stays in the live
// list until DestroyMessageWindow frees it.
HWND CreateMessageWindow(std::function<void(TMessage&)> Method) {
  auto* W = new TyNativeWindow;
  W->Method = std::move(Method);
  LiveWindows().push_back(W);
  return W;
}

// Ignores stale handles and the windows of controls, which are freed by DestroyWnd. The two
// farewell messages go out while the window is still live, so its method can still use the handle.
void DestroyMessageWindow(HWND Window) {
  if (!IsWindow(Window) || Window->Control) return;
  SendToWindow(Window, WM_DESTROY, 0, 0);
  SendToWindow(Window, WM_NCDESTROY, 0, 0);
  std::erase(LiveWindows(), Window);
  ForgetInputWindow(Window);
  delete Window;
}

// True while the control's form window is inactive and holds its focus
// back (FormWindowActivation): the control has heard WM_KILLFOCUS already,
// or hears WM_SETFOCUS once the window is active again.
static bool FocusWithheldFrom(TWinControl* C) {
  TForm* F = C->ParentForm();
  return F && F->HandleAllocated() && F->Handle()->FocusWithheld;
}

void SendToMessageWindows(UINT Msg, WPARAM WP, LPARAM LP) {
  // Works on a copy, since a handler may create or destroy windows. The IsWindow test then skips
  // those that were destroyed by an earlier handler.
  const std::vector<TyNativeWindow*> Windows = LiveWindows();
  for (TyNativeWindow* W : Windows)
    if (IsWindow(W) && !W->Control) SendMessageW(W, Msg, WP, LP);
}

// Focus moves.
static std::function<void()>& ActiveControlChangeHook() {
  static std::function<void()> Hook;
  return Hook;
}

// Installs the function called at the end of each focus move and returns the former one, so that
// the caller can chain to it or put it back.
std::function<void()> SetActiveControlChangeHook(std::function<void()> Hook) {
  std::function<void()> Old = std::move(ActiveControlChangeHook());
  ActiveControlChangeHook() = std::move(Hook);
  return Old;
}

// The one path by which the focus moves between controls. The order is: the old control loses it,
// the widget takes Qt's focus, the new control gains it, then both control trees and the hook are
// told. Moving to the control that already has the focus does nothing.
static void MoveFocus(TWinControl* New) {
  TWinControl* Old = Focus;
  if (Old == New) return;
  // Set before any handler runs, so that code called from WM_KILLFOCUS or OnExit already sees the
  // new control in FocusedControl.
  Focus = New;
  if (Old && Old->HandleAllocated()) {
    // In an inactive form the old control heard WM_KILLFOCUS when the window was deactivated and
    // must not hear it twice; OnExit still runs, because the form's active control does change.
    if (!FocusWithheldFrom(Old)) Old->Perform(WM_KILLFOCUS, 0, 0);
    if (Old->OnExit) Old->OnExit(Old);
  }
  if (New && New->HandleAllocated()) {
    if (auto* W = static_cast<TyWindowWidget*>(New->Handle()->Widget)) {
      // Qt's focus is only asked for when the top-level window is on the screen.
      if (W->window()->isVisible()) W->setFocus(Qt::OtherFocusReason);
    }
    if (!FocusWithheldFrom(New)) New->Perform(WM_SETFOCUS, 0, 0);
    if (New->OnEnter) New->OnEnter(New);
  }
  // Every control of the forms involved hears of the move.
  auto TopOf = [](TWinControl* C) {
    while (C && C->Parent()) C = C->Parent();
    return C;
  };
  std::function<void(TWinControl*)> Tell = [&](TWinControl* X) {
    X->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(New));
    for (Integer I = 0; I < X->ControlCount(); ++I) Tell(X->Controls(I));
  };
  TWinControl* A = TopOf(Old);
  TWinControl* B = TopOf(New);
  if (A) Tell(A);
  // When both controls are in the same tree it is told once, not twice.
  if (B && B != A) Tell(B);
  // Called through a copy, so the hook may install another one while it runs.
  if (const std::function<void()> Hook = ActiveControlChangeHook()) Hook();
}

// TWinControl

TWinControl::TWinControl(TWinControl* Owner) : _Owner(Owner) {
  if (Owner) Owner->_Owned.push_back(this);
  _Font.setHeight(-11);
}

// Takes down the children, then the owned controls, then the window, then the links to parent and
// owner, and the widget last, since DestroyWnd still hides it. The _Destroying flag keeps Handle,
// Realign and UpdateShowing from working on a control that is half gone.
TWinControl::~TWinControl() noexcept {
  _Destroying = true;
  if (Focus == this) Focus = nullptr;
  while (!_Controls.empty()) {
    TWinControl* C = _Controls.back();
    // A child that this control also owns is only detached here, because the next loop deletes it.
    // Other children are deleted at once, and their destructors take them off _Controls, which is
    // what ends this loop.
    if (std::find(_Owned.begin(), _Owned.end(), C) != _Owned.end()) {
      C->SetParent(nullptr);
    } else {
      delete C;
    }
  }
  while (!_Owned.empty()) {
    TWinControl* C = _Owned.back();
    _Owned.pop_back();
    // Already off the list, the child must not look for its owner again when its own destructor
    // runs.
    C->_Owner = nullptr;
    delete C;
  }
  try {
    DestroyHandle();
  } catch (...) {
    // Teardown never raises.
  }
  if (_Parent) {
    std::erase(_Parent->_Controls, this);
    _Parent = nullptr;
  }
  if (_Owner) std::erase(_Owner->_Owned, this);
  delete static_cast<TyWindowWidget*>(_Widget);
  // Cleared a second time because handlers run during the teardown can have set the focus again.
  if (Focus == this) Focus = nullptr;
}

// Takes the topmost ancestor, so a form placed inside another form's tree gives the outer one.
// Null when the topmost control is not a form.
TForm* TWinControl::ParentForm() const {
  const TWinControl* C = this;
  while (C->_Parent) C = C->_Parent;
  return dynamic_cast<TForm*>(const_cast<TWinControl*>(C));
}

// CM_CONTROLLISTCHANGE goes out before the child is in the list and CM_CONTROLCHANGE after it has
// its parent. Remove mirrors this, so at CM_CONTROLCHANGE the child is a member in both
// directions.
void TWinControl::Insert(TWinControl* Child) {
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(Child), 1);
  _Controls.push_back(Child);
  Child->_Parent = this;
  Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(Child), 1);
}

void TWinControl::Remove(TWinControl* Child) {
  Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(Child), 0);
  std::erase(_Controls, Child);
  Child->_Parent = nullptr;
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(Child), 0);
}

// Moves the control with its window. The handle made under the old parent is destroyed first and a
// new one is made only if the new parent has one; otherwise it waits until the handle is needed.
void TWinControl::SetParent(TWinControl* NewParent) {
  if (NewParent == _Parent) return;
  // The focus leaves when it is on this control or anywhere below it, while the windows still
  // exist to hear WM_KILLFOCUS.
  if (Focus && (Focus == this || [&] {
        for (TWinControl* C = Focus; C; C = C->_Parent)
          if (C == this) return true;
        return false;
      }()))
    MoveFocus(nullptr);
  if (_Parent) {
    if (HandleAllocated()) DestroyHandle();
    _Parent->Remove(this);
  }
  if (NewParent) {
    NewParent->Insert(this);
    if (_ParentFont) _Font = NewParent->_Font;
    if (_ParentColor) _Color = NewParent->_Color;
    if (NewParent->HandleAllocated()) HandleNeeded();
  } else if (_Widget) {
    // Qt deletes child widgets with their parent, so a control without a parent takes its widget
    // out of the old one.
    static_cast<TyWindowWidget*>(_Widget)->setParent(nullptr);
  }
  UpdateShowing();
}

// Scales everything below this control from the form's CurrentPPI to NewPPI; without a form the
// old value counts as 96.
void TWinControl::ScaleControlsForDpi(Integer NewPPI) {
  const TForm* F = ParentForm();
  ScaleChildren(NewPPI, F ? F->CurrentPPI : 96);
}

void TWinControl::ScaleChildren(Integer M, Integer D) {
  for (TWinControl* X : std::vector<TWinControl*>(_Controls)) {
    X->SetBounds(MulDiv(X->Left(), M, D), MulDiv(X->Top(), M, D), MulDiv(X->Width(), M, D), MulDiv(X->Height(), M, D));
    // Only fonts of their own are scaled here. A font taken from the parent changes when the
    // parent's does.
    if (!X->ParentFont()) {
      X->Font().setHeight(MulDiv(X->Font().getHeight(), M, D));
      X->FontChanged();
    }
    // This reads the form's CurrentPPI again for the next level, so the form must keep the old
    // value until the whole tree has been walked.
    X->ScaleControlsForDpi(M);
  }
}

// A control is showing when it is visible, has a handle and its parent is showing; at the top the
// widget's own visibility decides. The children are asked even when nothing changed here, as their
// own handle or Visible may have.
void TWinControl::UpdateShowing() {
  if (_Destroying) return;
  const bool Now =
      _Visible && _Handle && (_Parent ? _Parent->Showing() : _Handle->Widget && _Handle->Widget->isVisible());
  if (Now != _Showing) {
    _Showing = Now;
    Perform(CM_SHOWINGCHANGED, 0, 0);
  }
  for (TWinControl* C : std::vector<TWinControl*>(_Controls)) C->UpdateShowing();
}

TRect TWinControl::ClientRect() {
  if (HandleAllocated()) {
    TRect R;
    GetClientRect(_Handle, &R);
    return R;
  }
  return TRect{0, 0, _Width, _Height};
}

// The screen position of the client area's top left corner. Without a window it is added up from
// Left and Top along the parents, so frames and scroll bars do not count then.
TPoint TWinControl::ClientOrigin() {
  if (HandleAllocated() && _Handle->Widget) {
    const QPoint P = _Handle->Widget->mapToGlobal(QPoint(_Handle->Insets.Left, _Handle->Insets.Top));
    return TPoint{P.x(), P.y()};
  }
  if (!_Parent) return TPoint{_Left, _Top};
  const TPoint O = _Parent->ClientOrigin();
  return TPoint{O.X + _Left, O.Y + _Top};
}

// Raises only the widget. The order in _Controls, and with it the tab order, stays.
void TWinControl::BringToFront() {
  if (HandleAllocated() && _Handle->Widget) _Handle->Widget->raise();
}

void TWinControl::PlaceWidget() {
  if (!HandleAllocated() || !_Handle->Widget) return;
  QWidget* W = _Handle->Widget;
  Integer X = _Left, Y = _Top;
  // Left and Top count from the parent's client area, but Qt places a child from the corner of the
  // parent's widget, so the parent's insets are added.
  if (_Parent && _Parent->HandleAllocated()) X += _Parent->_Handle->Insets.Left, Y += _Parent->_Handle->Insets.Top;
  const QRect G(X, Y, std::max(0, _Width), std::max(0, _Height));
  // A window that already has this geometry (the form following what the
  // window system gave it) asks the window system for nothing.
  if (W->isWindow() && W->geometry() == G) return;
  // A fixed size is a minimum and maximum to Qt, which would hold setGeometry to the old size
  // unless the limits are moved first.
  if (W->isWindow() && W->property(FixedSizeWindowProperty).toBool()) W->setFixedSize(G.size());
  W->setGeometry(G);
}

// Stores the new bounds, moves the window, then lays out what is inside and last lets the parent
// lay out its aligned children. Unchanged bounds end it at once, which also stops layout passes
// from calling each other forever.
void TWinControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  const Integer OldW = _Width, OldH = _Height;
  const bool Moved = ALeft != _Left || ATop != _Top;
  const bool Sized = AWidth != _Width || AHeight != _Height;
  if (!Moved && !Sized) return;
  _Left = ALeft, _Top = ATop, _Width = AWidth, _Height = AHeight;
  // Remembered only while unaligned, so the bounds that an alignment imposes do not overwrite
  // those the control was given.
  if (_Align == alNone) _Explicit = BoundsRect();
  if (HandleAllocated()) {
    PlaceWidget();
    if (Moved) Perform(WM_MOVE, 0, MakeLParam(_Left, _Top));
    if (Sized) UpdateNonClient(_Handle);
  }
  if (Sized) {
    // Anchored children are moved before aligned ones are laid out. The window was updated above,
    // so ClientRect already gives the new size here.
    for (TWinControl* C : std::vector<TWinControl*>(_Controls)) C->ParentResized(OldW, OldH);
    Realign();
    if (OnResize) OnResize(this);
  }
  if (_Parent && _Align != alNone) _Parent->Realign();
}

// Moves or stretches an anchored child by the change of the parent's client size. Anchored to both
// sides it grows, anchored only right or bottom it moves, otherwise it stays. Aligned children are
// left to AlignControls.
void TWinControl::ParentResized(Integer OldWidth, Integer OldHeight) {
  if (_Align != alNone || !_Parent) return;
  const TRect PC = _Parent->ClientRect();
  // The old client width is the old width less the space that scroll bars and frame take now. A
  // parent growing from 200 to 250 with a 17 pixel bar has a client width of 233, before it 200 -
  // 17 = 183, so DW is 50.
  const Integer DW = PC.Right - (OldWidth - (_Parent->_Width - PC.Right));
  const Integer DH = PC.Bottom - (OldHeight - (_Parent->_Height - PC.Bottom));
  Integer L = _Left, T = _Top, W = _Width, H = _Height;
  if (_Anchors & akRight) {
    if (_Anchors & akLeft) W += DW;
    else L += DW;
  }
  if (_Anchors & akBottom) {
    if (_Anchors & akTop) H += DH;
    else T += DH;
  }
  if (L != _Left || T != _Top || W != _Width || H != _Height) SetBounds(L, T, W, H);
}

void TWinControl::SetAlign(TAlign Value) {
  if (Value == _Align) return;
  _Align = Value;
  if (_Parent) _Parent->Realign();
}

// Takes off one hold on the layout. Only the last one brings the layout up to date, in a single
// pass.
void TWinControl::EnableAlign() {
  if (--_AlignLevel == 0) Realign();
}

void TWinControl::Realign() {
  if (_AlignLevel > 0 || _Destroying) return;
  TRect R = ClientRect();
  // Each SetBounds on an aligned child asks this control to realign; the raised level makes those
  // nested calls return at once.
  ++_AlignLevel;
  AlignControls(R);
  --_AlignLevel;
}

// Each aligned child takes its strip off R, and the next gets what is left. In a client area of
// 200 x 100 a top child 20 high takes the full width, a left child 50 wide then gets 80 of height,
// and a client child gets 150 x 80 at (50, 20). Hidden children take no room.
void TWinControl::AlignControls(TRect& R) {
  for (TAlign A : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (TWinControl* C : std::vector<TWinControl*>(_Controls)) {
      if (C->_Align != A || !C->_Visible) continue;
      switch (A) {
        case alTop:
          C->SetBounds(R.Left, R.Top, R.Right - R.Left, C->_Height);
          // The height is read back after SetBounds, so a control that settled on another height
          // still takes exactly its own strip.
          R.Top += C->_Height;
          break;
        case alBottom:
          C->SetBounds(R.Left, R.Bottom - C->_Height, R.Right - R.Left, C->_Height);
          R.Bottom -= C->_Height;
          break;
        case alLeft:
          C->SetBounds(R.Left, R.Top, C->_Width, R.Bottom - R.Top);
          R.Left += C->_Width;
          break;
        case alRight:
          C->SetBounds(R.Right - C->_Width, R.Top, C->_Width, R.Bottom - R.Top);
          R.Right -= C->_Width;
          break;
        default:
          // R is not reduced, so several client-aligned children all get the same rectangle.
          C->SetBounds(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
          break;
      }
    }
  }
}

void TWinControl::SetVisible(bool Value) {
  if (Value == _Visible) return;
  _Visible = Value;
  // Done before the widget is hidden, so that the focus does not stay on a control nobody can see.
  if (!Value && ContainsFocus()) MoveFocus(nullptr);
  if (HandleAllocated() && _Handle->Widget) {
    // Without a parent only a form is put on the screen; any other control waits until it has one.
    const bool Mapped = Value && (_Parent || dynamic_cast<TForm*>(this));
    if (Mapped && !_Parent && !_Handle->Widget->isVisible()) BeforeMap();
    _Handle->Widget->setVisible(Mapped);
  }
  Perform(CM_VISIBLECHANGED, Value, 0);
  UpdateShowing();
  if (_Parent && _Align != alNone) _Parent->Realign();
}

void TWinControl::SetEnabled(bool Value) {
  if (Value == _Enabled) return;
  _Enabled = Value;
  if (!Value && ContainsFocus()) MoveFocus(nullptr);
  Perform(CM_ENABLEDCHANGED, 0, 0);
}

// Hands a changed value to the children that follow their parent. Each one is notified and passes
// it on in turn from its own WndProc; a child with its own value stops the spread at its branch.
void TWinControl::PropagateParentProperty(UINT Notification) {
  for (TWinControl* C : _Controls) {
    bool Follow = false;
    if (Notification == CM_COLORCHANGED && C->_ParentColor) C->_Color = _Color, Follow = true;
    if (Notification == CM_CTL3DCHANGED && C->_ParentCtl3D) C->_Ctl3D = _Ctl3D, Follow = true;
    if (Notification == CM_FONTCHANGED && C->_ParentFont) C->_Font = _Font, Follow = true;
    if (Notification == CM_SHOWHINTCHANGED && C->_ParentShowHint) C->_ShowHint = _ShowHint, Follow = true;
    if (Follow) C->Perform(Notification, 0, 0);
  }
}

void TWinControl::SetColor(TColor Value) {
  // Setting the colour the control already has still matters while it follows the parent: it cuts
  // that tie, so later changes of the parent do not reach it.
  if (Value == _Color && !_ParentColor) return;
  _Color = Value;
  _ParentColor = false;
  Perform(CM_COLORCHANGED, 0, 0);
}

// Following again takes over the parent's colour at once. Without a parent only the wish is
// stored, and SetParent copies the colour later.
void TWinControl::SetParentColor(bool Value) {
  if (Value == _ParentColor) return;
  _ParentColor = Value;
  if (Value && _Parent) {
    _Color = _Parent->_Color;
    Perform(CM_COLORCHANGED, 0, 0);
  }
}

void TWinControl::SetCtl3D(bool Value) {
  if (Value == _Ctl3D && !_ParentCtl3D) return;
  _Ctl3D = Value;
  _ParentCtl3D = false;
  Perform(CM_CTL3DCHANGED, 0, 0);
}

void TWinControl::SetParentCtl3D(bool Value) {
  if (Value == _ParentCtl3D) return;
  _ParentCtl3D = Value;
  if (Value && _Parent) {
    _Ctl3D = _Parent->_Ctl3D;
    Perform(CM_CTL3DCHANGED, 0, 0);
  }
}

void TWinControl::SetFont(const TFont& Value) {
  _Font = Value;
  _ParentFont = false;
  Perform(CM_FONTCHANGED, 0, 0);
}

// To be called after the object from Font() was changed in place. Like SetFont, it ends following
// the parent's font.
void TWinControl::FontChanged() {
  _ParentFont = false;
  Perform(CM_FONTCHANGED, 0, 0);
}

void TWinControl::SetParentFont(bool Value) {
  if (Value == _ParentFont) return;
  _ParentFont = Value;
  if (Value && _Parent) {
    _Font = _Parent->_Font;
    Perform(CM_FONTCHANGED, 0, 0);
  }
}

void TWinControl::SetShowHint(bool Value) {
  if (Value == _ShowHint && !_ParentShowHint) return;
  _ShowHint = Value;
  _ParentShowHint = false;
  Perform(CM_SHOWHINTCHANGED, 0, 0);
}

void TWinControl::SetParentShowHint(bool Value) {
  if (Value == _ParentShowHint) return;
  _ParentShowHint = Value;
  if (Value && _Parent) {
    _ShowHint = _Parent->_ShowHint;
    Perform(CM_SHOWHINTCHANGED, 0, 0);
  }
}

void TWinControl::SetTabStop(bool Value) {
  if (Value == _TabStop) return;
  _TabStop = Value;
  Perform(CM_TABSTOPCHANGED, 0, 0);
}

// The tab order is the position in the parent's list of children, -1 without a parent.
TTabOrder TWinControl::GetTabOrder() const {
  if (!_Parent) return -1;
  const auto& L = _Parent->_Controls;
  return static_cast<TTabOrder>(std::find(L.begin(), L.end(), this) - L.begin());
}

void TWinControl::SetTabOrder(TTabOrder Value) {
  if (!_Parent) return;
  auto& L = _Parent->_Controls;
  std::erase(L, this);
  // Counted without this control and held to the list: among three siblings 10 puts it last and -5
  // puts it first. Aligned siblings are laid out in the same order, so a new tab order also counts
  // in the next layout.
  const size_t At = std::min(static_cast<size_t>(std::max<TTabOrder>(Value, 0)), L.size());
  L.insert(L.begin() + static_cast<std::ptrdiff_t>(At), this);
}

// With a window the text is asked for by messages, so a control that handles them itself answers
// with its own text. Without one the stored copy is returned.
String TWinControl::Text() {
  if (!HandleAllocated()) return _Text;
  const auto N = Perform(WM_GETTEXTLENGTH, 0, 0);
  String S(static_cast<size_t>(std::max<LRESULT>(N, 0)), u'\0');
  if (N > 0) {
    // The size passed includes the closing zero, which lands on the string's own terminator. The
    // handler may deliver less than it announced, so the string is cut to what came.
    const auto Got = Perform(WM_GETTEXT, static_cast<WPARAM>(N + 1), reinterpret_cast<LPARAM>(S.data()));
    S.resize(static_cast<size_t>(std::clamp<LRESULT>(Got, 0, N)));
  }
  return S;
}

void TWinControl::SetText(StringView Value) {
  _Text = String(Value);
  if (HandleAllocated()) {
    // WM_SETTEXT carries a pointer to zero-terminated text, and a view need not end with a zero.
    const String Copy(Value);
    Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Copy.c_str()));
  }
}

// Makes the window when there is none. During destruction it returns null instead, so late calls
// do not bring a window back. If CreateWnd throws, the creating flag is taken off and the
// exception passes on.
HWND TWinControl::Handle() {
  if (!_Handle) {
    if (_Destroying) return nullptr;
    if (_Parent) _Parent->HandleNeeded();
    _State |= csCreatingHandle;
    try {
      CreateWnd();
    } catch (...) {
      _State &= ~csCreatingHandle;
      throw;
    }
    _State &= ~csCreatingHandle;
    for (TWinControl* C : std::vector<TWinControl*>(_Controls)) C->HandleNeeded();
    UpdateShowing();
  }
  return _Handle;
}

// Describes the window from the stored properties. CreateWnd takes the caption and the scroll bar
// styles from the result; position and size it takes from the control itself.
void TWinControl::CreateParams(TCreateParams& Params) {
  Params = TCreateParams{};
  Params.Caption = _Text;
  Params.Style = _Parent ? WS_CHILD : WS_POPUP;
  if (_TabStop) Params.Style |= WS_TABSTOP;
  Params.X = _Left, Params.Y = _Top, Params.Width = _Width, Params.Height = _Height;
  Params.Parent = _Parent;
}

// Makes the native window and ties it to the widget. The widget outlives the handle, so after a
// DestroyWnd the same one is used again with a new window behind it.
void TWinControl::CreateWnd() {
  TCreateParams P;
  CreateParams(P);
  _Params = P;
  // Widgets need a QApplication; a plain core or GUI application object is not enough.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    throw QuillException(u"The window cannot be made without the GUI application");
  InstallInputFilter();
  auto* Widget = static_cast<TyWindowWidget*>(_Widget);
  QWidget* ParentWidget = _Parent && _Parent->HandleAllocated() ? _Parent->_Handle->Widget : nullptr;
  if (!Widget) {
    Widget = new TyWindowWidget(ParentWidget);
    _Widget = Widget;
  } else if (Widget->parentWidget() != ParentWidget) {
    // A top-level window made anew as a child (a form docked into a site)
    // gives up the window system's window it had (asked for before its
    // map): as a native child it would keep its own window on the server,
    // whose moves leave its old pixels in the parent's picture and take the
    // pointer where it stood, where every other child is drawn and hit-tested
    // with its parent.
    if (ParentWidget && Widget->isWindow()) Widget->setAttribute(Qt::WA_NativeWindow, false);
    Widget->setParent(ParentWidget);
  }
  auto* W = new TyNativeWindow;
  W->Widget = Widget;
  W->Control = this;
  W->Text = P.Caption;
  W->Bars[SB_HORZ].Styled = (P.Style & WS_HSCROLL) != 0;
  W->Bars[SB_VERT].Styled = (P.Style & WS_VSCROLL) != 0;
  // Widget, live list and _Handle are all linked before sizing starts, so messages sent from there
  // on find a complete window.
  Widget->Owner = W;
  LiveWindows().push_back(W);
  _Handle = W;
  ResizeSurface(W, _Width, _Height);
  PlaceWidget();
  UpdateNonClient(W, true);
  // A child follows Visible at once. A top-level window stays hidden until SetVisible or
  // RecreateWnd shows it.
  Widget->setVisible(_Visible && (_Parent != nullptr));
  // Everything counts as unpainted, so the first paint covers the whole surface.
  W->Invalid = QRegion(SurfaceRect(W));
}

// Saves the text, takes down the children's windows, gives up focus, capture and timers, and sends
// the farewell messages while the handle still works. Only then is the window unlinked and freed.
// The widget is kept hidden for the next CreateWnd.
void TWinControl::DestroyWnd() {
  if (!_Handle) return;
  TyNativeWindow* W = _Handle;
  W->Destroying = true;
  // The window's text would go with it; saved here it is the caption when the window is made
  // again.
  _Text = W->Text;
  for (TWinControl* C : _Controls)
    if (C->HandleAllocated()) C->DestroyHandle();
  if (Focus == this) MoveFocus(nullptr);
  if (GetCapture() == W) ReleaseCapture();
  KillTimer(W, 0);  // every timer of the window
  try {
    Perform(WM_DESTROY, 0, 0);
    Perform(WM_NCDESTROY, 0, 0);
  } catch (...) {
    std::erase(LiveWindows(), W);
    ForgetInputWindow(W);
    _Handle = nullptr;
    if (W->Widget) W->Widget->Owner = nullptr;
    for (TyDC* DC : W->DCs) FreeDCState(DC), delete DC;
    delete W;
    throw;
  }
  std::erase(LiveWindows(), W);
  ForgetInputWindow(W);
  _Handle = nullptr;
  if (W->Widget) {
    // The widget stays behind, so it must no longer point at the window that is about to be freed.
    W->Widget->Owner = nullptr;
    W->Widget->hide();
  }
  for (TyDC* DC : W->DCs) {
    FreeDCState(DC);
    delete DC;
  }
  delete W;
}

void TWinControl::DestroyHandle() {
  if (!_Handle) return;
  _State |= csDestroyingHandle;
  try {
    DestroyWnd();
  } catch (...) {
    _State &= ~csDestroyingHandle;
    throw;
  }
  _State &= ~csDestroyingHandle;
}

// Replaces the window, for instance to apply new creation styles. A control without a handle needs
// nothing, as its next window is made from the current properties anyway.
void TWinControl::RecreateWnd() {
  if (!_Handle) return;
  // Read now, because destroying the window gives the focus away.
  const bool HadFocus = Focus == this;
  // A new child window follows Visible, but a top-level window is shown by
  // whoever showed it, who does not know its handle was replaced: one that
  // was on the screen comes back on it (a popup list gaining a scroll bar).
  const bool ShownTopLevel = !_Parent && _Handle->Widget && _Handle->Widget->isVisible();
  DestroyHandle();
  HandleNeeded();
  if (ShownTopLevel && _Handle && _Handle->Widget) {
    // Mapped as a show maps it: a maximised form's new window is maximised
    // by the window manager too (a frame change for full screen).
    BeforeMap();
    _Handle->Widget->setVisible(true);
    Remapped();
  }
  if (HadFocus) SetFocus();
}

// Returns the installed procedure, or a call to WndProc when there is none, so that a replacement
// can pass on what it does not handle. The returned function refers to this control and must not
// outlive it.
TWinControl::TWndMethod TWinControl::GetWindowProc() {
  if (_WindowProc) return _WindowProc;
  return [this](TMessage& M) { WndProc(M); };
}

// Handles a message at once, past any queue. It needs no window, so notifications also work before
// the handle is made.
LRESULT TWinControl::Perform(UINT Msg, WPARAM W, LPARAM L) {
  TMessage M{Msg, W, L, 0};
  if (_WindowProc) {
    // A copy: the procedure may replace itself while it runs.
    const TWndMethod Proc = _WindowProc;
    Proc(M);
  } else {
    WndProc(M);
  }
  return M.Result;
}

// Sends to the direct children in order. With StopOnResult the first nonzero answer ends it and is
// returned; otherwise the result is the last child's.
LRESULT TWinControl::Broadcast(UINT Msg, WPARAM W, LPARAM L, bool StopOnResult) {
  LRESULT R = 0;
  for (TWinControl* C : std::vector<TWinControl*>(_Controls)) {
    R = C->Perform(Msg, W, L);
    if (StopOnResult && R != 0) return R;
  }
  return R;
}

// Handles the library's own notifications and leaves the window messages to DefaultHandler. Those
// that end in a bare return have no default action and exist for other code to handle.
void TWinControl::WndProc(TMessage& M) {
  switch (M.Msg) {
    case CM_ENABLEDCHANGED:
      if (HandleAllocated() && _Handle->Widget) _Handle->Widget->setEnabled(_Enabled);
      Invalidate();
      return;
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
    case CM_CTL3DCHANGED:
    case CM_SHOWHINTCHANGED:
      // A changed hint setting shows nowhere in the picture, so it is passed on without a repaint.
      if (M.Msg != CM_SHOWHINTCHANGED) Invalidate();
      PropagateParentProperty(M.Msg);
      return;
    case CM_VISIBLECHANGED:
    case CM_TABSTOPCHANGED:
    case CM_FOCUSCHANGED:
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
    case CM_CONTROLLISTCHANGE:
    case CM_CONTROLCHANGE:
    case CM_DESIGNHITTEST:
    case CM_HINTSHOW:
    case CM_SYSFONTCHANGED:
    case CM_SYSFONTSALLCHANGED:
    case CM_MOUSEWHEEL:
      return;
    case CM_CHILDKEY:
      // Passes the same message record up, so a result set by an ancestor reaches the sender.
      if (_Parent) _Parent->WndProc(M);
      return;
    case CM_DIALOGKEY:
    case CM_DIALOGCHAR:
      // The key is offered from child to child until one answers nonzero, meaning it took the key.
      M.Result = Broadcast(M.Msg, M.WParam, M.LParam, true);
      return;
    case WM_MOUSEWHEEL:
      // The form gets the wheel first and decides where it goes; only a control outside any form
      // handles it directly.
      if (TForm* F = ParentForm()) {
        F->MouseWheelHandler(M);
        return;
      }
      M.Result = Perform(CM_MOUSEWHEEL, M.WParam, M.LParam);
      return;
    case WM_CONTEXTMENU:
      // The class library's context menu: the controls' own handlers pop
      // their menus up.
      return;
    default:
      DefaultHandler(M);
  }
}

void TWinControl::DefaultHandler(TMessage& M) {
  TyNativeWindow* W = _Handle;
  switch (M.Msg) {
    case WM_GETTEXTLENGTH:
      M.Result = W ? static_cast<LRESULT>(W->Text.size()) : static_cast<LRESULT>(_Text.size());
      return;
    case WM_GETTEXT: {
      const String& T = W ? W->Text : _Text;
      if (M.WParam == 0 || !M.LParam) return;
      // WParam is the buffer's size with the closing zero. For a text of 5 units and a size of 4,
      // 3 are copied, the zero follows and the result is 3.
      const size_t N = std::min(T.size(), static_cast<size_t>(M.WParam - 1));
      auto* Out = reinterpret_cast<Char*>(M.LParam);
      std::copy_n(T.data(), N, Out);
      Out[N] = 0;
      M.Result = static_cast<LRESULT>(N);
      return;
    }
    case WM_SETTEXT: {
      const auto* In = reinterpret_cast<const Char*>(M.LParam);
      String T = In ? String(In) : String();
      if (W) {
        W->Text = T;
        if (!_Parent && W->Widget) W->Widget->setWindowTitle(ToQ(T));
      }
      _Text = std::move(T);
      M.Result = 1;
      return;
    }
    case WM_SETREDRAW:
      if (W) {
        W->Redraw = M.WParam != 0;
        // What became invalid while drawing was off has been collected in Invalid; switching
        // drawing on asks for one paint of it.
        if (W->Redraw && !W->Invalid.isEmpty() && W->Widget) W->Widget->update();
      }
      return;
    case WM_ERASEBKGND:
      // A clear brush leaves the background as it is. The result is 1 all the same, so the message
      // counts as handled.
      if (W && M.WParam && _Brush.getStyle() != TBrushStyle::bsClear) {
        HDC DC = reinterpret_cast<HDC>(M.WParam);
        HBRUSH B = CreateSolidBrush(ColorToRGB(_Color));
        const TRect R = ClientRect();
        FillRect(DC, &R, B);
        DeleteObject(B);
      }
      M.Result = 1;
      return;
    case WM_PAINT:
      if (W) {
        TPaintStruct PS;
        BeginPaint(W, PS);
        EndPaint(W, PS);
      }
      return;
    case WM_NCCALCSIZE:
      if (W && M.LParam) {
        auto* R = reinterpret_cast<TRect*>(M.LParam);
        const Integer Dpi = ParentForm() ? ParentForm()->CurrentPPI : 96;
        // Each shown scroll bar takes its width off the right or bottom edge, and what remains is
        // the client area: at 144 DPI a vertical bar takes 26 pixels.
        if (W->Bars[SB_VERT].Shown) R->Right -= GetSystemMetricsForDpi(SM_CXVSCROLL, Dpi);
        if (W->Bars[SB_HORZ].Shown) R->Bottom -= GetSystemMetricsForDpi(SM_CYHSCROLL, Dpi);
      }
      return;
    case WM_NCPAINT:
      if (W && HasFrame(W)) {
        HDC DC = GetWindowDC(W);
        PaintScrollBars(W, DC);
        ReleaseDC(W, DC);
      }
      return;
    case WM_CHANGEUISTATE: {
      // Goes to the top-level window, which applies it to itself and tells
      // every descendant.
      if (_Parent) {
        _Parent->Perform(M.Msg, M.WParam, M.LParam);
        return;
      }
      Perform(WM_UPDATEUISTATE, M.WParam, M.LParam);
      return;
    }
    case WM_UPDATEUISTATE: {
      if (W) {
        const WORD Action = LoWord(M.WParam), Flags = HiWord(M.WParam);
        // The flags say what is hidden, so UIS_SET hides cues and UIS_CLEAR shows them.
        // UIS_INITIALIZE shows all after keyboard input and hides focus marks and accelerators
        // after the mouse.
        if (Action == UIS_SET) W->UIState |= Flags;
        else if (Action == UIS_CLEAR) W->UIState &= static_cast<WORD>(~Flags);
        else if (Action == UIS_INITIALIZE)
          W->UIState = LastInputWasKeyboard() ? 0 : static_cast<WORD>(UISF_HIDEFOCUS | UISF_HIDEACCEL);
      }
      Broadcast(WM_UPDATEUISTATE, M.WParam, M.LParam, false);
      return;
    }
    case WM_QUERYUISTATE:
      M.Result = W ? W->UIState : 0;
      return;
    case WM_RBUTTONUP: {
      // The message has client coordinates, which may be negative, hence the signed halves;
      // WM_CONTEXTMENU takes screen coordinates.
      const TPoint P = ClientToScreen(TPoint{SignedLo(M.LParam), SignedHi(M.LParam)});
      Perform(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(W), MakeLParam(P.X, P.Y));
      return;
    }
    case WM_CLOSE:
      if (TForm* F = dynamic_cast<TForm*>(this)) F->Close();
      return;
    default:
      return;
  }
}

void TWinControl::Invalidate() {
  if (HandleAllocated()) InvalidateRect(_Handle, nullptr, 1);
}

void TWinControl::Update() {
  if (HandleAllocated()) UpdateWindow(_Handle);
}

// Every control from this one up to the form must be visible and enabled; the form itself is not
// tested. Without a form the answer is no.
bool TWinControl::CanFocus() {
  TForm* F = ParentForm();
  if (!F) return false;
  for (TWinControl* C = this; C && C != F; C = C->_Parent)
    if (!C->_Visible || !C->GetEnabled()) return false;
  return true;
}

bool TWinControl::Focused() { return Focus == this; }

void TWinControl::SetFocus() {
  if (!CanFocus() && !dynamic_cast<TForm*>(this)) throw QuillException(u"Cannot focus a disabled or invisible window");
  HandleNeeded();
  // Remembered before the move, so that FormWindowActivation can return to this control when the
  // form's window becomes active later.
  if (TForm* F = ParentForm(); F && F != this) F->RememberActiveControl(this);
  MoveFocus(this);
}

// Keeps WM_KILLFOCUS and WM_SETFOCUS in step with the window's activation while Focus itself
// stays. Leaving the window withholds the focus, and coming back gives it to whichever control of
// the form holds Focus by then.
void FormWindowActivation(TyNativeWindow* W, bool Active) {
  auto* F = dynamic_cast<TForm*>(W ? W->Control : nullptr);
  if (!F) return;
  TWinControl* C = Focus && Focus->HandleAllocated() && Focus->ParentForm() == F ? Focus : nullptr;
  if (!Active) {
    if (W->FocusWithheld || !C) return;
    // Set before the message, so that a focus move made by its handler does not send WM_KILLFOCUS
    // again.
    W->FocusWithheld = true;
    RunGuarded([C] { C->Perform(WM_KILLFOCUS, 0, 0); });
    return;
  }
  if (W->FocusWithheld) {
    W->FocusWithheld = false;
    if (C) RunGuarded([C] { C->Perform(WM_SETFOCUS, 0, 0); });
    return;
  }
  if (C || !Focus) return;
  // The focus is in another form's window. A modal form keeps it: the
  // windows below it take no keys.
  if (const QWidget* Modal = QApplication::activeModalWidget(); Modal && Modal != W->Widget) return;
  TWinControl* Last = F->ActiveControl();
  // The remembered control may have left the form, so it is looked up in the tree by address
  // before anything is called on it.
  if (Last && Last != F && HoldsControl(F, Last) && Last->CanFocus()) RunGuarded([Last] { Last->SetFocus(); });
}

// Control is only compared, never read, so a pointer to a control that no longer exists can be
// asked about.
bool HoldsControl(const TWinControl* Parent, const TWinControl* Control) {
  if (Parent == Control) return true;
  for (Integer I = 0; I < Parent->ControlCount(); ++I)
    if (HoldsControl(Parent->Controls(I), Control)) return true;
  return false;
}

bool TWinControl::ContainsFocus() {
  for (TWinControl* C = Focus; C; C = C->_Parent)
    if (C == this) return true;
  return false;
}

// Monitors

// Work areas that the offscreen platform's screens file gives
// ("workArea": {"x", "y", "width", "height"} beside a screen's "name").
static std::map<QString, QRect> ConfiguredWorkAreas() {
  std::map<QString, QRect> Areas;
  const QString Platform = qEnvironmentVariable("QT_QPA_PLATFORM");
  const int At = Platform.indexOf(QStringLiteral("configfile="));
  if (!Platform.startsWith(QStringLiteral("offscreen")) || At < 0) return Areas;
  QString Path = Platform.mid(At + 11);
  // The path ends at the next colon, where another platform option may follow:
  // "offscreen:configfile=/tmp/s.json:more" gives "/tmp/s.json".
  Path = Path.left(Path.indexOf(QLatin1Char(':')) < 0 ? Path.size() : Path.indexOf(QLatin1Char(':')));
  QFile File(Path);
  if (!File.open(QIODevice::ReadOnly) || File.size() > (1 << 20)) return Areas;
  const QJsonArray Screens =
      QJsonDocument::fromJson(File.readAll()).object().value(QStringLiteral("screens")).toArray();
  for (const QJsonValue& V : Screens) {
    const QJsonObject S = V.toObject();
    const QJsonObject A = S.value(QStringLiteral("workArea")).toObject();
    if (A.isEmpty()) continue;
    Areas[S.value(QStringLiteral("name")).toString()] =
        QRect(A.value(QStringLiteral("x")).toInt(), A.value(QStringLiteral("y")).toInt(),
              A.value(QStringLiteral("width")).toInt(), A.value(QStringLiteral("height")).toInt());
  }
  return Areas;
}

// The factors of SetScreenScaleFactors: by screen name, and in screen
// order for entries without a name.
static std::map<QString, double>& NamedScreenFactors() {
  static std::map<QString, double> Factors;
  return Factors;
}
static std::vector<double>& OrderedScreenFactors() {
  static std::vector<double> Factors;
  return Factors;
}

// Takes entries separated by semicolons: "A=1.5;2" gives screen A the factor 1.5 and the first
// screen 2, unless that one is named. A factor that is no number or not positive counts as 1 and
// still keeps its place, so the entries after it do not shift.
void SetScreenScaleFactors(const QString& Factors) {
  NamedScreenFactors().clear();
  OrderedScreenFactors().clear();
  for (const QString& Entry : Factors.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const qsizetype Equals = Entry.indexOf(QLatin1Char('='));
    bool Ok = false;
    const double Factor = (Equals < 0 ? Entry : Entry.mid(Equals + 1)).trimmed().toDouble(&Ok);
    const double Kept = Ok && Factor > 0 ? Factor : 1;
    if (Equals < 0) OrderedScreenFactors().push_back(Kept);
    else NamedScreenFactors()[Entry.left(Equals).trimmed()] = Kept;
  }
}

// The screen's logical resolution times its factor, rounded: 96 with 1.5 gives 144. A factor by
// name wins over one by position; a null screen counts as 96.
Integer ScreenPixelsPerInch(const QScreen* S) {
  if (!S) return 96;
  double Factor = 1;
  if (const auto Named = NamedScreenFactors().find(S->name()); Named != NamedScreenFactors().end()) {
    Factor = Named->second;
  } else {
    const auto Order = QGuiApplication::screens().indexOf(const_cast<QScreen*>(S));
    if (Order >= 0 && Order < static_cast<qsizetype>(OrderedScreenFactors().size()))
      Factor = OrderedScreenFactors()[static_cast<size_t>(Order)];
  }
  return static_cast<Integer>(std::lround(S->logicalDotsPerInch() * Factor));
}

std::vector<TMonitor> Monitors() {
  // Read once and kept for the life of the process; later changes to the file are not seen.
  static const std::map<QString, QRect> WorkAreas = ConfiguredWorkAreas();
  std::vector<TMonitor> Result;
  const QScreen* Primary = QGuiApplication::primaryScreen();
  for (QScreen* S : QGuiApplication::screens()) {
    TMonitor M;
    M.Name = FromQ(S->name());
    const QRect G = S->geometry();
    const auto Configured = WorkAreas.find(S->name());
    const QRect A = Configured != WorkAreas.end() ? Configured->second : S->availableGeometry();
    // Built from position and size because QRect's right and bottom name the last pixel inside,
    // while TRect's lie just past it.
    M.BoundsRect = TRect{G.left(), G.top(), G.left() + G.width(), G.top() + G.height()};
    M.WorkareaRect = TRect{A.left(), A.top(), A.left() + A.width(), A.top() + A.height()};
    M.PixelsPerInch = ScreenPixelsPerInch(S);
    M.Primary = S == Primary;
    Result.push_back(M);
  }
  return Result;
}

// Finds the monitor that holds the point or, failing that, the nearest by straight distance; on a
// tie the first listed wins. Without any screen it returns a primary one of 1024 x 768 at 96 DPI,
// so callers need no empty case.
TMonitor MonitorFromPoint(TPoint P) {
  const auto All = Monitors();
  if (All.empty()) return TMonitor{u"", TRect{0, 0, 1024, 768}, TRect{0, 0, 1024, 768}, 96, true};
  const TMonitor* Best = nullptr;
  int64_t BestDistance = -1;
  for (const TMonitor& M : All) {
    // Zero inside the monitor. Right is already outside, hence the 1: for a monitor from 0 to 1920
    // the point 1920 is 1 away. The squares below are made in 64 bits so that far points do not
    // overflow.
    const int64_t DX = P.X < M.BoundsRect.Left     ? M.BoundsRect.Left - P.X
                       : P.X >= M.BoundsRect.Right ? P.X - M.BoundsRect.Right + 1
                                                   : 0;
    const int64_t DY = P.Y < M.BoundsRect.Top       ? M.BoundsRect.Top - P.Y
                       : P.Y >= M.BoundsRect.Bottom ? P.Y - M.BoundsRect.Bottom + 1
                                                    : 0;
    const int64_t D = DX * DX + DY * DY;
    if (BestDistance < 0 || D < BestDistance) Best = &M, BestDistance = D;
  }
  return *Best;
}
