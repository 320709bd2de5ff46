// Hints, popup windows and the application-wide mouse filter.
//
// Hints: when the mouse rests over a control that shows a hint for the hint
// pause (500 ms), the control gets CM_HINTSHOW with the hint record (a
// non-zero answer cancels), the application's show-hint event may change or
// cancel it, and the hint window (one object of the hint window class, made
// when first needed) measures the text and shows at the hint position below
// the cursor, never taking the focus. The hint hides after the hide pause
// (5000 ms), when the cursor leaves the record's cursor rectangle, and on a
// key or click its window names (IsHintMsg). Turning the application's
// hints off frees the hint window; a window freed while it handles one of
// its own messages is released once that message is done. Times come from
// the event loop's clock (virtual in tests).
//
// Popups: drop-downs and completion lists are stay-on-top tool windows that
// never take the focus, so their host keeps the keyboard; hints are
// tool-tip windows. Every popup bypasses the window manager (override-
// redirect on X11): a tiling or rule-driven manager would otherwise place,
// frame or maximise it like a top-level window.
//
// The mouse filter stands in for thread mouse hooks: every filter sees each
// mouse message before its window does (screen position, the window it
// would reach, the message's WParam: the buttons and keys held, for
// WM_MOUSEWHEEL the wheel delta in its high word) and may consume it.
//
// Main thread only.
//
// Menus are the platform's popup windows (`pkMenu`: they take the pointer while
// shown and hide themselves on a click outside); their keys reach the key hooks
// like any other key.
//
// Hints and popups: mouse input passes the mouse filters first (a popup may
// consume the click that closes it; wheel turns pass them too, with the delta
// in the WParam's high word), then hides or schedules hints; key presses ask
// the shown hint window whether they end it. A hint window freed while it
// handles one of its own messages is deleted by a posted routine after it. A
// control (with `ShowHint` and a hint text) that had no hint where the pointer
// rested, or whose hinted part the pointer left, is asked again after the next
// rest (the editor's hints differ by the text under the pointer).
#pragma once

#include <functional>

#include "Platform/Gui/Controls_y.h"

// The class library's hint window: a top-level tool-tip window.
class THintWindow : public TWinControl {
 public:
  explicit THintWindow(TWinControl* Owner = nullptr);
  ~THintWindow() noexcept override;
  // The rectangle (at 0, 0) the hint needs; the default is the text's
  // extent in the window's font plus a margin.
  virtual TRect CalcHintRect(Integer MaxWidth, const String& Hint, void* Data);
  // Shows the hint in Rect (screen), 4 pixels taller at the bottom as the
  // class library makes it, kept inside the work area of the monitor at its
  // top left corner: a hint that would run past the bottom shows above the
  // pointer instead (Rect's top is 20 pixels below it), one past the right
  // edge moves left.
  virtual void ActivateHint(TRect Rect, const String& Hint);
  // Whether a message hides the hint: keys, clicks and wheel turns.
  virtual bool IsHintMsg(TMessage& Msg);
  // Hides the window, then tells it with WM_SHOWWINDOW (0).
  void ReleaseHint();
  String Caption;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void WndProc(TMessage& Message) override;
  // Paints the hint; the default fills and writes the caption.
  virtual void Paint(HDC DC);
};

using THintWindowClass = std::function<THintWindow*()>;
using TShowHintEvent = std::function<void(String& HintStr, bool& CanShow, THintInfo& HintInfo)>;

// The application's hint settings.
struct TyApplicationHints {
  Integer HintPause = 500;
  Integer HintHidePause = 5000;
  THintWindowClass HintWindowClass;  // nil: THintWindow
  TShowHintEvent OnShowHint;
};
TyApplicationHints& ApplicationHints();
bool ApplicationShowHint();
// False hides and frees the hint window (released after the message it
// may be handling); true allows hints again.
void SetApplicationShowHint(bool Value);
// The hint window shown now (nil when none is visible).
THintWindow* ActiveHintWindow();
// Hides a shown hint and forgets a pending one.
void CancelHint();
// Frees the hint window at once (the application's end).
void ReleaseHintWindow();

// Makes a control's window a popup: stay-on-top tool window without focus
// (drop-downs), tool-tip window (hints) or a menu popup (the platform's popup
// window: it takes the pointer while shown and hides itself on a click
// outside; its keys still reach the key hooks, KeyHooks_y.h). Call after its
// window exists.
enum TyPopupKind { pkDropDown, pkHint, pkMenu };
void MakePopupWindow(TWinControl* Control, TyPopupKind Kind);
// Shows a popup window at the control's bounds (screen), or hides it; a
// drop-down shown while a modal dialog runs belongs to that dialog until it
// hides (the pointer reaches it).
void ShowPopupWindow(TWinControl* Control, bool Show);

// Mouse filters: answer true to consume the message. They see the button
// messages, moves and WM_MOUSEWHEEL, whichever window receives them.
using TyMouseFilter = std::function<bool(UINT Msg, TPoint Screen, HWND Window)>;
using TyMouseFilterW = std::function<bool(UINT Msg, TPoint Screen, HWND Window, WPARAM WParam)>;
Integer AddMouseFilter(TyMouseFilter Filter);
Integer AddMouseFilter(TyMouseFilterW Filter);
void RemoveMouseFilter(Integer ID);
// The wheel delta of the WM_MOUSEWHEEL being filtered (multiples of 120,
// positive away from the user); 0 outside a wheel message.
Integer FilteredMouseWheelDelta();

// From the input translation: filters (true: consumed) and the hint's
// reaction to input.
bool FilterMouseMessage(UINT Msg, TPoint Screen, HWND Window, WPARAM WParam = 0);
void HintMouseMove(TWinControl* Control, TPoint Screen);
void HintInputMessage(UINT Msg, WPARAM WParam);
