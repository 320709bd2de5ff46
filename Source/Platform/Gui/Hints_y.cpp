#include "Platform/Gui/Hints_y.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <map>
#include <memory>

#include "Platform/Gui/Controls_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Gdi_y.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "Platform/Gui/Input_y.h"
#include "Platform/Gui/WindowInternal_y.h"
#include "System/MainThreadDispatcher_y.h"

// --- Popups ----------------------------------------------------------------------

void MakePopupWindow(TWinControl* Control, TyPopupKind Kind) {
  QWidget* W = Control->Handle()->Widget;
  const bool Visible = W->isVisible();
  W->setWindowFlags(Kind == pkHint   ? (Qt::ToolTip | Qt::FramelessWindowHint)
                    : Kind == pkMenu ? (Qt::Popup | Qt::FramelessWindowHint)
                                     : (Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                        Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint));
  W->setAttribute(Qt::WA_ShowWithoutActivating);
  W->setFocusPolicy(Qt::NoFocus);
  W->setVisible(Visible);
}

void ShowPopupWindow(TWinControl* Control, bool Show) {
  if (!Control->HandleAllocated() || !Control->Handle()->Widget) return;
  QWidget* W = Control->Handle()->Widget;
  // While a modal dialog runs, the platform blocks the pointer to every
  // window outside it: a drop-down list shown over the dialog belongs to
  // the dialog while it shows (else its lines take no click), and to no
  // window once hidden, so that the dialog's end never takes it along.
  // Menus and hints take no clicks of their own through this.
  const Qt::WindowType Type = W->windowType();
  if (Type != Qt::Popup && Type != Qt::ToolTip) {
    QWidget* Owner = Show ? QApplication::activeModalWidget() : nullptr;
    if (Owner == W) Owner = nullptr;
    if (W->parentWidget() != Owner) W->setParent(Owner, W->windowFlags());
  }
  if (Show) W->setGeometry(Control->Left(), Control->Top(), Control->Width(), Control->Height());
  W->setVisible(Show);
}

// --- Mouse filters -----------------------------------------------------------------

namespace {
std::map<Integer, TyMouseFilterW> Filters;
Integer NextFilter = 0;
Integer WheelDeltaNow = 0;
}  // namespace

Integer FilteredMouseWheelDelta() { return WheelDeltaNow; }

Integer AddMouseFilter(TyMouseFilter Filter) {
  return AddMouseFilter(TyMouseFilterW(
      [F = std::move(Filter)](UINT Msg, TPoint Screen, HWND Window, WPARAM) { return F(Msg, Screen, Window); }));
}

Integer AddMouseFilter(TyMouseFilterW Filter) {
  Filters[++NextFilter] = std::move(Filter);
  return NextFilter;
}

void RemoveMouseFilter(Integer ID) { Filters.erase(ID); }

bool FilterMouseMessage(UINT Msg, TPoint Screen, HWND Window, WPARAM WParam) {
  // A copy: a filter may remove itself (a drop-down closing).
  const auto Current = Filters;
  // The delta of this message only; a filter may run a nested loop that
  // filters another message.
  struct TyWheelScope {
    Integer Saved;
    explicit TyWheelScope(Integer D) : Saved(WheelDeltaNow) { WheelDeltaNow = D; }
    ~TyWheelScope() { WheelDeltaNow = Saved; }
  } Scope(Msg == WM_MOUSEWHEEL ? static_cast<int16_t>(static_cast<uint16_t>(WParam >> 16)) : 0);
  for (const auto& [ID, F] : Current)
    if (Filters.count(ID) && F(Msg, Screen, Window, WParam)) return true;
  return false;
}

// --- The hint window -------------------------------------------------------------------

THintWindow::THintWindow(TWinControl* Owner) : TWinControl(Owner) { SetVisible(false); }

THintWindow::~THintWindow() noexcept {
  try {
    DestroyHandle();
  } catch (...) {
    // The hint goes with its owner whether or not its window could.
  }
}

void THintWindow::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  Params.Style = WS_POPUP;
}

void THintWindow::CreateWnd() {
  TWinControl::CreateWnd();
  MakePopupWindow(this, pkHint);
}

TRect THintWindow::CalcHintRect(Integer, const String& Hint, void*) {
  HDC DC = GetDC(Handle());
  HGDIOBJ Old = SelectObject(DC, Font().getHandle());
  TSize S{0, 0};
  GetTextExtentPoint32W(DC, Hint.data(), static_cast<int>(Hint.size()), &S);
  SelectObject(DC, Old);
  ReleaseDC(Handle(), DC);
  return TRect{0, 0, S.cx + 6, S.cy + 2};
}

void THintWindow::ActivateHint(TRect Rect, const String& Hint) {
  Caption = Hint;
  Rect.Bottom += 4;
  // A hint below an error bar or a status bar at the foot of the screen
  // would show only in part, or not at all.
  const TRect Work = MonitorFromPoint(TPoint{Rect.Left, Rect.Top}).WorkareaRect;
  const Integer Width = Rect.Right - Rect.Left, Height = Rect.Bottom - Rect.Top;
  if (Rect.Bottom > Work.Bottom) Rect.Top = std::max(Work.Top, Rect.Top - 24 - Height);
  if (Rect.Left + Width > Work.Right) Rect.Left = Work.Right - Width;
  Rect.Left = std::max(Rect.Left, Work.Left);
  Rect.Right = Rect.Left + Width;
  Rect.Bottom = Rect.Top + Height;
  SetBounds(Rect.Left, Rect.Top, Rect.Right - Rect.Left, Rect.Bottom - Rect.Top);
  HandleNeeded();
  QWidget* W = Handle()->Widget;
  W->setGeometry(Rect.Left, Rect.Top, Rect.Right - Rect.Left, Rect.Bottom - Rect.Top);
  SetVisible(true);
  W->setVisible(true);
  Perform(WM_SHOWWINDOW, 1, 0);
  Invalidate();
}

void THintWindow::ReleaseHint() {
  if (!Visible()) return;
  SetVisible(false);
  if (HandleAllocated() && Handle()->Widget) Handle()->Widget->setVisible(false);
  Perform(WM_SHOWWINDOW, 0, 0);
}

bool THintWindow::IsHintMsg(TMessage& Msg) {
  switch (Msg.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_MOUSEWHEEL:
      return true;
    default:
      return false;
  }
}

void THintWindow::Paint(HDC DC) {
  const TRect R = ClientRect();
  HBRUSH B = CreateSolidBrush(0x00E1FFFF);  // the info background
  FillRect(DC, &R, B);
  DeleteObject(B);
  HGDIOBJ Old = SelectObject(DC, Font().getHandle());
  SetBkMode(DC, TRANSPARENT);
  TextOutW(DC, 2, 1, Caption.data(), static_cast<int>(Caption.size()));
  SelectObject(DC, Old);
}

void THintWindow::WndProc(TMessage& Message) {
  if (Message.Msg == WM_PAINT && HandleAllocated()) {
    TPaintStruct PS;
    HDC DC = BeginPaint(Handle(), PS);
    Paint(DC);
    EndPaint(Handle(), PS);
    return;
  }
  TWinControl::WndProc(Message);
}

// --- The application's hints ---------------------------------------------------------

namespace {

// A control known by its window, so that a control destroyed meanwhile is
// seen as gone.
struct TyControlRef {
  HWND Window = nullptr;
  uint64_t Serial = 0;
  TyControlRef() = default;
  TyControlRef(TWinControl* C) {
    if (C && C->HandleAllocated()) Window = C->Handle(), Serial = Window->Serial;
  }
  TWinControl* get() const {
    return Window && IsWindow(Window) && Window->Serial == Serial ? Window->Control : nullptr;
  }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(TWinControl* C) const { return get() == C; }
};

struct TyHintState {
  bool ShowHint = true;
  std::unique_ptr<THintWindow> Window;
  // The control the mouse rests over and the control of the hint shown.
  TyControlRef Pending;
  TyControlRef Shown;
  TRect CursorRect;  // screen
  TPoint Cursor;
  UINT PauseTimer = 0, HideTimer = 0;
  // The pending control was asked and had no hint there: it is asked again
  // once the pointer rests elsewhere over it.
  bool Unanswered = false;
  // Messages the hint window is handling now (its release waits for 0).
  Integer Handling = 0;
};
TyHintState Hints;

void StopTimer(UINT& ID) {
  if (ID) KillTimer(nullptr, ID);
  ID = 0;
}

void HideHint() {
  StopTimer(Hints.HideTimer);
  Hints.Shown = TyControlRef();
  if (Hints.Window && Hints.Window->Visible()) {
    ++Hints.Handling;
    try {
      Hints.Window->ReleaseHint();
    } catch (...) {
      --Hints.Handling;
      throw;
    }
    --Hints.Handling;
  }
}

// Releases the hint window; while one of its own messages runs, the
// object goes only after that message is done.
void ReleaseWindow() {
  std::unique_ptr<THintWindow> Old = std::move(Hints.Window);
  if (!Old) return;
  if (Hints.Handling > 0) {
    auto* Raw = Old.release();
    PostToMainThread([Raw] { delete Raw; });
    return;
  }
  Old.reset();
}

bool HintControlOf(TWinControl* C) { return C && C->ShowHint() && !C->HintText().empty(); }

void ShowHintNow() {
  StopTimer(Hints.PauseTimer);
  TWinControl* C = Hints.Pending.get();
  if (!Hints.ShowHint || !C) return;
  Hints.Unanswered = true;
  THintInfo Info;
  Info.HintControl = C;
  Info.CursorPos = C->ScreenToClient(Hints.Cursor);
  Info.HintPos = TPoint{Hints.Cursor.X, Hints.Cursor.Y + 20};
  // As wide as the monitor's work area at most, as the class library sets
  // it (the screen's width).
  const TRect Work = MonitorFromPoint(Hints.Cursor).WorkareaRect;
  Info.HintMaxWidth = std::max<Integer>(1, Work.Right - Work.Left);
  Info.CursorRect = C->ClientRect();
  Info.HideTimeout = ApplicationHints().HintHidePause;
  Info.HintStr = C->HintText();
  if (C->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&Info)) != 0) return;
  bool CanShow = true;
  String Text = Info.HintStr;
  if (ApplicationHints().OnShowHint) ApplicationHints().OnShowHint(Text, CanShow, Info);
  if (!CanShow || Text.empty()) return;
  if (!Hints.Window) {
    const THintWindowClass& Make = ApplicationHints().HintWindowClass;
    Hints.Window.reset(Make ? Make() : new THintWindow(nullptr));
  }
  ++Hints.Handling;
  try {
    TRect R = Hints.Window->CalcHintRect(Info.HintMaxWidth, Text, Info.HintData);
    R = TRect{R.Left + Info.HintPos.X, R.Top + Info.HintPos.Y, R.Right + Info.HintPos.X, R.Bottom + Info.HintPos.Y};
    Hints.Window->ActivateHint(R, Text);
  } catch (...) {
    --Hints.Handling;
    throw;
  }
  --Hints.Handling;
  Hints.Unanswered = false;
  Hints.Shown = C;
  const TPoint O = C->ClientToScreen(TPoint{Info.CursorRect.Left, Info.CursorRect.Top});
  Hints.CursorRect = TRect{O.X, O.Y, O.X + Info.CursorRect.Right - Info.CursorRect.Left,
                           O.Y + Info.CursorRect.Bottom - Info.CursorRect.Top};
  if (Info.HideTimeout > 0)
    Hints.HideTimer = SetTimer(nullptr, 0, static_cast<UINT>(Info.HideTimeout), [](UINT) {
      RunGuarded([] {
        HideHint();
        // The mouse must move on before the same control hints again.
        Hints.Pending = TyControlRef();
      });
    });
}

bool Inside(const TRect& R, TPoint P) { return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom; }

}  // namespace

TyApplicationHints& ApplicationHints() {
  static TyApplicationHints Settings;
  return Settings;
}

bool ApplicationShowHint() { return Hints.ShowHint; }

void SetApplicationShowHint(bool Value) {
  if (Value == Hints.ShowHint) return;
  Hints.ShowHint = Value;
  if (Value) return;
  StopTimer(Hints.PauseTimer);
  HideHint();
  Hints.Pending = TyControlRef();
  ReleaseWindow();
}

THintWindow* ActiveHintWindow() { return Hints.Window && Hints.Window->Visible() ? Hints.Window.get() : nullptr; }

void ReleaseHintWindow() {
  CancelHint();
  Hints.Window.reset();
}

void CancelHint() {
  StopTimer(Hints.PauseTimer);
  HideHint();
  Hints.Pending = TyControlRef();
}

void HintMouseMove(TWinControl* Control, TPoint Screen) {
  if (!Hints.ShowHint) return;
  Hints.Cursor = Screen;
  if (Hints.Shown) {
    if (Hints.Shown == Control && Inside(Hints.CursorRect, Screen)) return;
    HideHint();
    // The pointer left the part the hint explained: after the pause the
    // control is asked again (another part of it may have a hint of its own).
    Hints.Pending = TyControlRef();
  }
  TWinControl* C = HintControlOf(Control) ? Control : nullptr;
  if (Hints.Pending.get() == C && !(C && Hints.Unanswered)) return;
  Hints.Unanswered = false;
  StopTimer(Hints.PauseTimer);
  Hints.Pending = C;
  if (!C) return;
  Hints.PauseTimer =
      SetTimer(nullptr, 0, static_cast<UINT>(ApplicationHints().HintPause), [](UINT) { RunGuarded(ShowHintNow); });
}

void HintInputMessage(UINT Msg, WPARAM WParam) {
  THintWindow* W = ActiveHintWindow();
  if (!W) {
    // A click or key before the pause is over cancels the pending hint.
    if (Msg != WM_MOUSEMOVE) StopTimer(Hints.PauseTimer);
    return;
  }
  TMessage M{Msg, WParam, 0, 0};
  ++Hints.Handling;
  bool Hide;
  try {
    Hide = W->IsHintMsg(M);
  } catch (...) {
    --Hints.Handling;
    throw;
  }
  --Hints.Handling;
  if (Hide) CancelHint();
}
