// Input: the input record, capture and the translation of key and mouse
// events into window messages.
#include "Platform/Gui/Input_y.h"
#include "Platform/Gui/KeyHooks_y.h"

#include "Platform/Gui/Hints_y.h"

#include <chrono>
#include <cstdlib>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QPointer>
#include <QStyleHints>

#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/WindowInternal_y.h"
#include "System/MainThreadDispatcher_y.h"
#include "System/NoPeekMessageW_y.h"

namespace {

struct TyInputRecord {
  TShiftState Modifiers = 0;  // ssShift, ssAlt, ssCtrl
  TShiftState Buttons = 0;    // ssLeft, ssRight, ssMiddle
  bool HasCursor = false;
  TPoint Cursor;
  bool Keyboard = false;
  bool Composing = false;           // the input method shows a composition
  WORD ProcessKey = VK_PROCESSKEY;  // the real key of the last VK_PROCESSKEY
};
TyInputRecord Input;
HWND Capture = nullptr;
// The window the pointer is over (for enter and leave).
HWND Hover = nullptr;

// The last click, for the double-click rule.
struct TyClick {
  Integer Button = 0;
  uint64_t Time = 0;
  TPoint Pos;
  HWND Window = nullptr;
  bool Pair = false;  // the last press completed a double click
};
TyClick LastClick;

TShiftState ModifiersOf(Qt::KeyboardModifiers M) {
  TShiftState S = 0;
  if (M & Qt::ShiftModifier) S |= ssShift;
  if (M & Qt::ControlModifier) S |= ssCtrl;
  if (M & Qt::AltModifier) S |= ssAlt;
  return S;
}

}  // namespace

int16_t GetKeyState(Integer VirtualKey) {
  bool Down = false;
  switch (VirtualKey) {
    case VK_SHIFT:
      Down = Input.Modifiers & ssShift;
      break;
    case VK_CONTROL:
      Down = Input.Modifiers & ssCtrl;
      break;
    case VK_MENU:
      Down = Input.Modifiers & ssAlt;
      break;
    case VK_LBUTTON:
      Down = Input.Buttons & ssLeft;
      break;
    case VK_RBUTTON:
      Down = Input.Buttons & ssRight;
      break;
    case VK_MBUTTON:
      Down = Input.Buttons & ssMiddle;
      break;
    default:
      break;
  }
  return Down ? static_cast<int16_t>(0x8000) : 0;
}

TShiftState KeyboardStateToShiftState() { return Input.Modifiers | Input.Buttons; }

void SetInputShiftState(TShiftState State) {
  Input.Modifiers = State & (ssShift | ssAlt | ssCtrl);
  Input.Buttons = State & (ssLeft | ssRight | ssMiddle);
}

// Events the application has delivered so far (counted by the input
// filter): an answer of the X server about the pointer stays good while the
// same event is handled, as the program learns of no movement before its
// next event.
namespace {
uint64_t DeliveredEvents = 0;

// The pointer's last position from the server, with the event it was asked
// in and when: a paint asks once for all its lines (the gutter's hover marks
// ask per line), not once per line. An answer is reused only within one
// event and for at most a frame, so runs without the input filter (no events
// counted) see the pointer move too.
struct TyPointerAnswer {
  bool Valid = false;
  uint64_t Event = 0;
  std::chrono::steady_clock::time_point At;
  TPoint Position;
};
thread_local TyPointerAnswer PointerAnswer;
constexpr std::chrono::milliseconds PointerAnswerLife{16};
}  // namespace

BOOL GetCursorPos(TPoint* Point) {
  if (!Point) return 0;
  if (Input.HasCursor) {
    *Point = Input.Cursor;
    return 1;
  }
  if (!QCoreApplication::instance()) return 0;
  TyPointerAnswer& A = PointerAnswer;
  const auto Now = std::chrono::steady_clock::now();
  if (!A.Valid || A.Event != DeliveredEvents || Now - A.At > PointerAnswerLife || Now < A.At) {
    const QPoint P = QCursor::pos();
    A = TyPointerAnswer{true, DeliveredEvents, Now, TPoint{P.x(), P.y()}};
  }
  *Point = A.Position;
  return 1;
}

void SetInputCursorPos(TPoint Point) {
  Input.HasCursor = true;
  Input.Cursor = Point;
}

bool LastInputWasKeyboard() { return Input.Keyboard; }

void SetWindowCursor(HWND Window, Integer Cursor) {
  if (!IsWindow(Window) || !Window->Widget) return;
  Qt::CursorShape Shape = Qt::ArrowCursor;
  if (Cursor == crIBeam) Shape = Qt::IBeamCursor;
  else if (Cursor == crHandPoint) Shape = Qt::PointingHandCursor;
  else if (Cursor == crSizeNS) Shape = Qt::SizeVerCursor;
  else if (Cursor == crSizeWE) Shape = Qt::SizeHorCursor;
  // Setting the same shape again would make Qt send the server a new
  // cursor on every mouse move.
  if (Window->Widget->cursor().shape() != Shape) Window->Widget->setCursor(QCursor(Shape));
}

Integer GetWindowCursor(HWND Window) {
  if (!IsWindow(Window) || !Window->Widget) return crDefault;
  switch (Window->Widget->cursor().shape()) {
    case Qt::IBeamCursor:
      return crIBeam;
    case Qt::PointingHandCursor:
      return crHandPoint;
    case Qt::SizeVerCursor:
      return crSizeNS;
    case Qt::SizeHorCursor:
      return crSizeWE;
    default:
      return crDefault;
  }
}

HWND SetCapture(HWND Window) {
  HWND Old = Capture;
  Capture = IsWindow(Window) ? Window : nullptr;
  // Qt grabs the mouse implicitly while a button is held; an explicit grab
  // is needed only when capture starts with no button down.
  if (Capture && Capture->Widget && Input.Buttons == 0 && Capture->Widget->isVisible()) Capture->Widget->grabMouse();
  return Old;
}

BOOL ReleaseCapture() {
  if (Capture && IsWindow(Capture) && Capture->Widget && QWidget::mouseGrabber() == Capture->Widget)
    Capture->Widget->releaseMouse();
  Capture = nullptr;
  return 1;
}

HWND GetCapture() { return IsWindow(Capture) ? Capture : nullptr; }

// Keys

WORD VirtualKeyOf(const TyKeyInput& K) {
  const int Q = K.QtKey;
  if (Q >= Qt::Key_A && Q <= Qt::Key_Z) return static_cast<WORD>('A' + (Q - Qt::Key_A));
  if (Q >= Qt::Key_0 && Q <= Qt::Key_9)
    return (K.Modifiers & Qt::KeypadModifier) ? static_cast<WORD>(VK_NUMPAD0 + (Q - Qt::Key_0))
                                              : static_cast<WORD>('0' + (Q - Qt::Key_0));
  if (Q >= Qt::Key_F1 && Q <= Qt::Key_F24) return static_cast<WORD>(VK_F1 + (Q - Qt::Key_F1));
  switch (Q) {
    case Qt::Key_Backspace:
      return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Shift:
      return VK_SHIFT;
    case Qt::Key_Control:
      return VK_CONTROL;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
      return VK_MENU;
    case Qt::Key_Pause:
      return VK_PAUSE;
    case Qt::Key_CapsLock:
      return VK_CAPITAL;
    case Qt::Key_Escape:
      return VK_ESCAPE;
    case Qt::Key_Space:
      return VK_SPACE;
    case Qt::Key_PageUp:
      return VK_PRIOR;
    case Qt::Key_PageDown:
      return VK_NEXT;
    case Qt::Key_End:
      return VK_END;
    case Qt::Key_Home:
      return VK_HOME;
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Down:
      return VK_DOWN;
    case Qt::Key_Insert:
      return VK_INSERT;
    case Qt::Key_Delete:
      return VK_DELETE;
    case Qt::Key_Menu:
      return VK_APPS;
    case Qt::Key_NumLock:
      return VK_NUMLOCK;
    case Qt::Key_ScrollLock:
      return VK_SCROLL;
    case Qt::Key_Asterisk:
      if (K.Modifiers & Qt::KeypadModifier) return VK_MULTIPLY;
      break;
    case Qt::Key_Plus:
      return (K.Modifiers & Qt::KeypadModifier) ? VK_ADD : VK_OEM_PLUS;
    case Qt::Key_Minus:
      return (K.Modifiers & Qt::KeypadModifier) ? VK_SUBTRACT : VK_OEM_MINUS;
    case Qt::Key_Comma:
      return VK_OEM_COMMA;
    case Qt::Key_Period:
      return (K.Modifiers & Qt::KeypadModifier) ? VK_DECIMAL : VK_OEM_PERIOD;
    case Qt::Key_Slash:
      return (K.Modifiers & Qt::KeypadModifier) ? VK_DIVIDE : VK_OEM_2;
    case Qt::Key_Semicolon:
      return VK_OEM_1;
    case Qt::Key_QuoteLeft:
      return VK_OEM_3;
    case Qt::Key_BracketLeft:
      return VK_OEM_4;
    case Qt::Key_Backslash:
      return VK_OEM_5;
    case Qt::Key_BracketRight:
      return VK_OEM_6;
    case Qt::Key_Apostrophe:
      return VK_OEM_7;
    default:
      break;
  }
  // Letters and digits of other layouts: the hardware key (X11 key codes of
  // the standard keyboard) decides, so shortcuts work on any layout.
  static const char* const Rows[] = {"1234567890", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static const uint32_t Starts[] = {10, 24, 38, 52};
  for (int R = 0; R < 4; ++R) {
    const uint32_t N = static_cast<uint32_t>(std::strlen(Rows[R]));
    if (K.NativeScanCode >= Starts[R] && K.NativeScanCode < Starts[R] + N)
      return static_cast<WORD>(Rows[R][K.NativeScanCode - Starts[R]]);
  }
  // A character without a key of its own (an input method, a compose
  // sequence) comes as the packet key.
  return K.Text.empty() ? 0 : VK_PACKET;
}

// Whether the platform sends characters for the key.
static bool SendsCharacters(WORD VK) {
  switch (VK) {
    case VK_DELETE:
    case VK_INSERT:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
    case VK_PAUSE:
    case VK_APPS:
      return false;
    default:
      return !(VK >= VK_F1 && VK <= VK_F24);
  }
}

// The dialog code bit that claims a dialog key; 0 for keys that are not.
static LRESULT DialogClaim(WORD VK) {
  switch (VK) {
    case VK_TAB:
      return DLGC_WANTTAB;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      return DLGC_WANTARROWS;
    case VK_RETURN:
    case VK_ESCAPE:
      return DLGC_WANTALLKEYS;
    default:
      return 0;
  }
}

static LPARAM KeyData(const TyKeyInput& K, bool Down) {
  LPARAM D = 1 | (static_cast<LPARAM>(K.NativeScanCode & 0xFF) << 16);
  if (K.Modifiers & Qt::AltModifier) D |= 1 << 29;
  if (K.AutoRepeat && Down) D |= static_cast<LPARAM>(1) << 30;
  if (!Down) D |= (static_cast<LPARAM>(1) << 30) | (static_cast<LPARAM>(1) << 31);
  return D;
}

// A key that reaches a window while no control has the focus (a modal box
// has just gone and its owner's activation is still on its way) gives the
// focus back to the control its form last had focused, as a window the
// keyboard goes to does; the key then goes there instead of being lost.
static void FocusFormOfKeyWindow(TyWindowWidget* Widget) {
  if (FocusedControl()) return;
  TyNativeWindow* W = Widget->Owner;
  if (!W || !IsWindow(W) || !W->Control) return;
  TForm* Form = W->Control->ParentForm();
  if (!Form) return;
  TWinControl* C = Form->ActiveControl();
  if (C && C != Form && HoldsControl(Form, C) && C->CanFocus()) C->SetFocus();
}

static void DispatchKey(const TyKeyInput& K) {
  // X11 repeats send a release before each repeated press: drop it.
  if (!K.Press && K.AutoRepeat) return;
  Input.Keyboard = true;
  Input.Modifiers = ModifiersOf(Qt::KeyboardModifiers(K.Modifiers));
  const WORD Real = VirtualKeyOf(K);
  if (Real == VK_SHIFT) Input.Modifiers = K.Press ? Input.Modifiers | ssShift : Input.Modifiers & ~ssShift;
  if (Real == VK_CONTROL) Input.Modifiers = K.Press ? Input.Modifiers | ssCtrl : Input.Modifiers & ~ssCtrl;
  if (Real == VK_MENU && K.QtKey == Qt::Key_Alt)
    Input.Modifiers = K.Press ? Input.Modifiers | ssAlt : Input.Modifiers & ~ssAlt;
  // A key the composing input method takes: the windows see the process
  // key; its characters become part of the composition.
  if (Input.Composing) Input.ProcessKey = Real;
  const WORD VK = Input.Composing ? VK_PROCESSKEY : Real;
  if (K.Press) HintInputMessage(WM_KEYDOWN, VK);
  // Shortcuts and menu loops first (KeyHooks_y.h).
  if (RunKeyHooks(TyKeyHookEvent{VK, Input.Modifiers, K.Press, K.AutoRepeat, K.Text})) return;
  TWinControl* Target = FocusedControl();
  if (!Target || !Target->HandleAllocated()) return;
  const bool Alt = Input.Modifiers & ssAlt, Ctrl = Input.Modifiers & ssCtrl;
  const bool Sys = VK == VK_F10 || (Alt && !Ctrl);
  const WPARAM Code = VK;
  if (!K.Press) {
    Target->Perform(Sys ? WM_SYSKEYUP : WM_KEYUP, Code, KeyData(K, false));
    return;
  }
  // The class library's order: the parents may take the key, then the form
  // takes dialog keys the control does not claim, else the control gets it.
  if (Target->Perform(CM_CHILDKEY, Code, reinterpret_cast<LPARAM>(Target)) != 0) return;
  if (FocusedControl() != Target) return;
  const LRESULT Claim = DialogClaim(VK);
  if (Claim && !Alt && !(Target->Perform(WM_GETDLGCODE, 0, 0) & (Claim | DLGC_WANTALLKEYS))) {
    TWinControl* Form = Target->ParentForm();
    if (Form && Form->Perform(CM_DIALOGKEY, Code, KeyData(K, true)) != 0) return;
  }
  Target->Perform(Sys ? WM_SYSKEYDOWN : WM_KEYDOWN, Code, KeyData(K, true));
  if ((VK == VK_APPS && !Alt) || (VK == VK_F10 && (Input.Modifiers & ssShift) && !Ctrl && !Alt)) {
    if (Target->HandleAllocated())
      Target->Perform(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Target->Handle()), MakeLParam(-1, -1));
    return;
  }
  if (VK == VK_PROCESSKEY || !SendsCharacters(VK) || K.Text.empty()) return;
  for (Char C : K.Text) {
    if (!Target->HandleAllocated()) return;
    if (Alt && !Ctrl) {
      // Alt+character: the form's accelerators.
      if (TWinControl* Form = Target->ParentForm()) Form->Perform(CM_DIALOGCHAR, C, KeyData(K, true));
      continue;
    }
    Target->Perform(WM_CHAR, C, KeyData(K, true));
  }
}

bool InputMethodComposing() { return Input.Composing; }
void SetInputMethodComposing(bool Composing) { Input.Composing = Composing; }
WORD ImmGetVirtualKey(HWND) { return Input.ProcessKey; }

void InjectKey(const TyKeyInput& Key) {
  RunGuarded([&] { DispatchKey(Key); });
}

namespace {
// Routes the platform's key events of every window to the focused control,
// so the platform's focus chain and shortcuts never see them.
class TyInputFilter : public QObject {
 protected:
  bool eventFilter(QObject* Object, QEvent* Event) override {
    ++DeliveredEvents;
    const auto T = Event->type();
    if (T == QEvent::ApplicationFontChange && Object == QCoreApplication::instance()) {
      // The desktop's fonts changed: message windows hear the platform's
      // setting change (the font manager re-reads the system fonts).
      RunGuarded([] { SendToMessageWindows(WM_SETTINGCHANGE, 0, 0); });
      return false;
    }
    if (T == QEvent::KeyPress || T == QEvent::KeyRelease || T == QEvent::ShortcutOverride) {
      if (!dynamic_cast<TyWindowWidget*>(Object)) return false;
      if (T == QEvent::ShortcutOverride) {
        Event->accept();
        return true;
      }
      auto* E = static_cast<QKeyEvent*>(Event);
      TyKeyInput K;
      K.QtKey = E->key();
      K.Modifiers = static_cast<uint32_t>(E->modifiers());
      K.Text = FromQ(E->text());
      K.Press = T == QEvent::KeyPress;
      K.AutoRepeat = E->isAutoRepeat();
      K.NativeScanCode = E->nativeScanCode();
      if (K.Press) RunGuarded([&] { FocusFormOfKeyWindow(static_cast<TyWindowWidget*>(Object)); });
      InjectKey(K);
      return true;
    }
    return false;
  }
};
}  // namespace

void InstallInputFilter() {
  // Forgets the filter when its application goes, so a new application
  // gets one of its own.
  static QPointer<TyInputFilter> Filter;
  if (Filter || !QCoreApplication::instance()) return;
  Filter = new TyInputFilter;
  Filter->setParent(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(Filter);
}

// Mouse

static WPARAM MouseKeys() {
  WPARAM K = 0;
  if (Input.Buttons & ssLeft) K |= MK_LBUTTON;
  if (Input.Buttons & ssRight) K |= MK_RBUTTON;
  if (Input.Buttons & ssMiddle) K |= MK_MBUTTON;
  if (Input.Modifiers & ssShift) K |= MK_SHIFT;
  if (Input.Modifiers & ssCtrl) K |= MK_CONTROL;
  return K;
}

// Delivers one mouse event of the window at client position P (screen
// position G); Kind 0 press, 1 release, 2 move; Button ssLeft/ssRight/ssMiddle.
static void DeliverMouse(TyNativeWindow* W, Integer Kind, TShiftState Button, TPoint P, TPoint G, uint64_t Time) {
  Input.Keyboard = Kind == 2 ? Input.Keyboard : false;
  Input.HasCursor = false;
  Input.Cursor = G;
  if (Kind == 0) Input.Buttons |= Button;
  if (Kind == 1) Input.Buttons &= ~Button;
  // The mouse filters (hooks of popups) see the message first.
  const int Which = Button == ssLeft ? 0 : Button == ssRight ? 1 : 2;
  static const UINT Filtered[3][3] = {{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE},
                                      {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MOUSEMOVE},
                                      {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MOUSEMOVE}};
  const UINT Msg = Filtered[Which][Kind];
  if (FilterMouseMessage(Msg, G, W, MouseKeys())) return;
  HintInputMessage(Msg, MouseKeys());
  // Capture retargets to the capturing window.
  if (HWND C = GetCapture(); C && C != W && C->Control) {
    const TPoint O = C->Control->ClientOrigin();
    P = TPoint{G.X - O.X, G.Y - O.Y};
    W = C;
  }
  if (!W->Control) return;
  TWinControl* Control = W->Control;
  const LPARAM Pos = MakeLParam(P.X, P.Y);
  if (Kind == 2) {
    const uint64_t Serial = W->Serial;
    Control->Perform(WM_MOUSEMOVE, MouseKeys(), Pos);
    // The move may have run a nested loop (a drag) in which the control went.
    if (IsWindow(W) && W->Serial == Serial && W->Control == Control) HintMouseMove(Control, G);
    return;
  }
  const int Index = Button == ssLeft ? 0 : Button == ssRight ? 1 : 2;
  static const UINT Down[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  static const UINT Dbl[] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
  static const UINT Up[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
  if (Kind == 1) {
    Control->Perform(Up[Index], MouseKeys(), Pos);
    return;
  }
  // The platform's double-click rule.
  const Integer Dpi = Control->ParentForm() ? Control->ParentForm()->CurrentPPI : 96;
  const Integer HalfW = GetSystemMetricsForDpi(SM_CXDOUBLECLK, Dpi) / 2;
  const Integer HalfH = GetSystemMetricsForDpi(SM_CYDOUBLECLK, Dpi) / 2;
  const bool Double = !LastClick.Pair && LastClick.Button == Button && LastClick.Window == W &&
                      Time - LastClick.Time <= GetDoubleClickTime() && std::abs(G.X - LastClick.Pos.X) <= HalfW &&
                      std::abs(G.Y - LastClick.Pos.Y) <= HalfH;
  LastClick = TyClick{Button, Time, G, W, Double};
  Control->Perform(Double && Control->WantsDoubleClicks() ? Dbl[Index] : Down[Index], MouseKeys(), Pos);
}

// The window whose frame the mouse is over (its serial: the window may go).
static TyNativeWindow* NCHover = nullptr;
static uint64_t NCHoverSerial = 0;

static void LeaveNonClient() {
  TyNativeWindow* W = NCHover;
  NCHover = nullptr;
  if (W && IsWindow(W) && W->Serial == NCHoverSerial && W->Control) W->Control->Perform(WM_NCMOUSELEAVE, 0, 0);
}

// The mouse over a window's own frame: a window with a non-client part that
// answers WM_NCHITTEST with other than HTCLIENT (or HTNOWHERE) at the point
// gets WM_NCMOUSEMOVE and each button's press and release
// (WM_NCLBUTTONDOWN/UP, WM_NCRBUTTONDOWN/UP, WM_NCMBUTTONDOWN/UP); leaving
// the frame sends WM_NCMOUSELEAVE. False: the point is the client's.
static bool NonClientMouse(TyNativeWindow* W, int Kind, Qt::MouseButton Button, QPoint GlobalPos) {
  const TPoint G{GlobalPos.x(), GlobalPos.y()};
  LRESULT Hit = HTCLIENT;
  if (W->Control && HasFrame(W) && !GetCapture()) Hit = W->Control->Perform(WM_NCHITTEST, 0, MakeLParam(G.X, G.Y));
  if (Hit == HTCLIENT || Hit == HTNOWHERE) {
    LeaveNonClient();
    return false;
  }
  if (NCHover != W) LeaveNonClient();
  NCHover = W;
  NCHoverSerial = W->Serial;
  Input.HasCursor = false;
  Input.Cursor = G;
  const UINT Msg = Kind == 2                    ? WM_NCMOUSEMOVE
                   : Button == Qt::LeftButton   ? (Kind == 0 ? WM_NCLBUTTONDOWN : WM_NCLBUTTONUP)
                   : Button == Qt::RightButton  ? (Kind == 0 ? WM_NCRBUTTONDOWN : WM_NCRBUTTONUP)
                   : Button == Qt::MiddleButton ? (Kind == 0 ? WM_NCMBUTTONDOWN : WM_NCMBUTTONUP)
                                                : 0;
  if (Msg && !FilterMouseMessage(Msg, G, W, 0) && IsWindow(W) && W->Control)
    W->Control->Perform(Msg, static_cast<WPARAM>(Hit), MakeLParam(G.X, G.Y));
  return true;
}

void MouseInput(TyNativeWindow* W, int Kind, Qt::MouseButton Button, QPoint WindowPos, QPoint GlobalPos,
                Qt::KeyboardModifiers Mods) {
  if (CyNoPeekMessageW::IsNoPeekMessageW()) return;
  Input.Modifiers = ModifiersOf(Mods);
  if (ScrollBarMouse(W, Kind, WindowPos)) return;
  bool NonClient = false;
  RunGuarded([&] { NonClient = NonClientMouse(W, Kind, Button, GlobalPos); });
  if (NonClient) return;
  const TShiftState B = Button == Qt::LeftButton     ? ssLeft
                        : Button == Qt::RightButton  ? ssRight
                        : Button == Qt::MiddleButton ? ssMiddle
                                                     : 0;
  if (Kind != 2 && B == 0) return;
  const TPoint P{WindowPos.x() - W->Insets.Left, WindowPos.y() - W->Insets.Top};
  RunGuarded([&] { DeliverMouse(W, Kind, B, P, TPoint{GlobalPos.x(), GlobalPos.y()}, GetTickCount64()); });
}

void WheelInput(TyNativeWindow* W, int Delta, QPoint GlobalPos, Qt::KeyboardModifiers Mods) {
  if (CyNoPeekMessageW::IsNoPeekMessageW() || !W->Control || Delta == 0) return;
  Input.Modifiers = ModifiersOf(Mods);
  Input.Cursor = TPoint{GlobalPos.x(), GlobalPos.y()};
  const WPARAM WP = (static_cast<WPARAM>(static_cast<uint16_t>(static_cast<int16_t>(Delta))) << 16) | MouseKeys();
  RunGuarded([&] {
    // The mouse filters (hooks of popups) see the wheel first.
    if (FilterMouseMessage(WM_MOUSEWHEEL, Input.Cursor, W, WP) || !IsWindow(W) || !W->Control) return;
    W->Control->Perform(WM_MOUSEWHEEL, WP, MakeLParam(GlobalPos.x(), GlobalPos.y()));
  });
}

void ForgetInputWindow(TyNativeWindow* W) {
  if (Hover == W) Hover = nullptr;
  if (NCHover == W) NCHover = nullptr;
}

void EnterLeaveInput(TyNativeWindow* W, bool Enter) {
  if (!Enter && NCHover == W) RunGuarded([] { LeaveNonClient(); });
  if (!W->Control) return;
  RunGuarded([&] {
    if (Enter) {
      if (Hover && Hover != W && IsWindow(Hover) && Hover->Control) Hover->Control->Perform(CM_MOUSELEAVE, 0, 0);
      Hover = W;
      W->Control->Perform(CM_MOUSEENTER, 0, 0);
    } else if (Hover == W) {
      Hover = nullptr;
      W->Control->Perform(CM_MOUSELEAVE, 0, 0);
    }
  });
}

void InjectMouse(TWinControl* Control, Integer Kind, Integer Button, TPoint ClientPos, uint64_t Time) {
  if (!Control) return;
  HWND W = Control->Handle();
  const TPoint G = Control->ClientToScreen(ClientPos);
  const TShiftState B = Button == 1 ? ssLeft : Button == 2 ? ssRight : Button == 4 ? ssMiddle : 0;
  RunGuarded([&] { DeliverMouse(W, Kind, B, ClientPos, G, Time ? Time : GetTickCount64()); });
}

void InjectWheel(TWinControl* Control, Integer Delta, TPoint ClientPos) {
  if (!Control) return;
  const TPoint G = Control->ClientToScreen(ClientPos);
  const WPARAM WP = (static_cast<WPARAM>(static_cast<uint16_t>(static_cast<int16_t>(Delta))) << 16) | MouseKeys();
  HWND W = Control->Handle();
  RunGuarded([&] {
    if (FilterMouseMessage(WM_MOUSEWHEEL, G, W, WP) || !IsWindow(W)) return;
    Control->Perform(WM_MOUSEWHEEL, WP, MakeLParam(G.X, G.Y));
  });
}

// Caret

namespace {
struct TyCaret {
  HWND Window = nullptr;
  uint64_t Serial = 0;
  TRect Rect;
};
TyCaret Caret;

bool CaretAlive() { return Caret.Window && IsWindow(Caret.Window) && Caret.Window->Serial == Caret.Serial; }
}  // namespace

BOOL CreateCaret(HWND Window, Integer Width, Integer Height) {
  if (!IsWindow(Window)) return 0;
  Caret = TyCaret{Window, Window->Serial, TRect{0, 0, Width, Height}};
  return 1;
}

BOOL DestroyCaret() {
  const bool Had = CaretAlive();
  Caret = TyCaret{};
  return Had ? 1 : 0;
}

BOOL SetCaretPos(Integer X, Integer Y) {
  if (!CaretAlive()) return 0;
  const Integer W = Caret.Rect.Right - Caret.Rect.Left, H = Caret.Rect.Bottom - Caret.Rect.Top;
  Caret.Rect = TRect{X, Y, X + W, Y + H};
  PlaceCompositionWindow(Caret.Window);
  return 1;
}

BOOL GetCaretPos(TPoint* Point) {
  if (!Point || !CaretAlive()) return 0;
  *Point = TPoint{Caret.Rect.Left, Caret.Rect.Top};
  return 1;
}

void PlaceCompositionWindow(HWND Window) {
  if (!CaretAlive() || Caret.Window != Window || !Window->Widget || !Window->Widget->hasFocus()) return;
  QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

UINT GetCaretBlinkTime() {
  if (!QCoreApplication::instance()) return 530;
  // Asked at every showing of a caret (each typed character): the theme is
  // asked once, and again when it says the time changed.
  static QPointer<QStyleHints> Watched;
  static int Flash = 0;
  QStyleHints* Hints = QGuiApplication::styleHints();
  if (Watched != Hints) {
    Watched = Hints;
    Flash = Hints->cursorFlashTime();
    QObject::connect(Hints, &QStyleHints::cursorFlashTimeChanged, Hints, [](int Time) { Flash = Time; });
  }
  return Flash > 0 ? static_cast<UINT>(Flash / 2) : 0;
}

QVariant TyWindowWidget::inputMethodQuery(Qt::InputMethodQuery Query) const {
  if (Query == Qt::ImCursorRectangle && Owner && CaretAlive() && Caret.Window == Owner) {
    const TRect& R = Caret.Rect;
    return QRect(R.Left + Owner->Insets.Left, R.Top + Owner->Insets.Top, R.Right - R.Left, R.Bottom - R.Top);
  }
  if (Query == Qt::ImEnabled) return true;
  return QWidget::inputMethodQuery(Query);
}
