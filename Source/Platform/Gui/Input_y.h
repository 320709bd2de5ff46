// Keyboard and mouse input: the input record ("the state at handling time":
// modifier keys and buttons held, the cursor position, the last input kind),
// mouse capture, and the translation of the platform's input events into
// the window messages of the controls.
//
// Keys: a key press becomes CM_CHILDKEY (up the parents), CM_DIALOGKEY to
// the form for Tab, Enter, Escape and arrows the control's dialog code does
// not claim, else WM_KEYDOWN (WM_SYSKEYDOWN for F10 and Alt without Ctrl);
// then one WM_CHAR per UTF-16 unit where the platform sends characters
// (character keys, Space, Enter, Tab, Backspace, Escape, Ctrl+letter codes;
// not Delete, navigation or function keys), Alt+character as CM_DIALOGCHAR.
// Auto-repeat releases are dropped, repeat presses repeat everything. The
// virtual key of letters and digits comes from the hardware key where the
// layout is not Latin, so Ctrl+C works on any layout. The Menu key and
// Shift+F10 ask for the context menu at (-1, -1).
//
// Mouse: presses are classed as clicks or double clicks by the platform's
// rule (same button, within the double-click time and rectangle, reset after
// a pair); right-button release drives the context menu; the wheel counts
// 120 per notch and goes to the window under the pointer.
#pragma once

#include "Platform/Gui/Controls_y.h"

// The virtual key held state (GetKeyState's high bit: down).
int16_t GetKeyState(Integer VirtualKey);
// The shift state of the keys and buttons held now.
TShiftState KeyboardStateToShiftState();
// Sets the modifier keys held (tests).
void SetInputShiftState(TShiftState State);
BOOL GetCursorPos(TPoint* Point);
// Sets the cursor position of the input record (tests).
void SetInputCursorPos(TPoint Point);
// True when the last input came from the keyboard.
bool LastInputWasKeyboard();

// The pointer shape over a window, by the class library's cursor numbers:
// crDefault (the arrow), crArrow, crIBeam, crHandPoint, crSizeNS, crSizeWE
// (the two resize arrows); any other number
// shows the arrow. GetWindowCursor answers crDefault for the arrow; a
// window that is gone is ignored (answers crDefault).
constexpr Integer crDefault = 0, crArrow = -2, crIBeam = -4, crSizeNS = -7, crSizeWE = -9, crHandPoint = -21;
void SetWindowCursor(HWND Window, Integer Cursor);
Integer GetWindowCursor(HWND Window);

HWND SetCapture(HWND Window);
BOOL ReleaseCapture();
HWND GetCapture();

// A key event as the translator receives it.
struct TyKeyInput {
  Integer QtKey = 0;       // the platform's key code
  uint32_t Modifiers = 0;  // the platform's modifier flags
  String Text;             // the characters the key produced
  bool Press = true;
  bool AutoRepeat = false;
  uint32_t NativeScanCode = 0;  // the hardware key code (X11 key code)
};
// The virtual key of a key event.
WORD VirtualKeyOf(const TyKeyInput& Key);
// Feeds a key event to the focused control (as the platform's key events do).
void InjectKey(const TyKeyInput& Key);

// The input method. While it composes (its composition text is not empty)
// every key reaches the key hooks and the windows as VK_PROCESSKEY, without
// characters, as the desktop delivers the keys its input method takes; the
// shift state and GetKeyState still follow the real keys. ImmGetVirtualKey
// answers the real key of the last key delivered so (VK_PROCESSKEY before
// any); the window is not asked, as the input method serves the focused
// window and the menus that hold the keyboard alike.
bool InputMethodComposing();
// Set by the platform's composition events; tests set it directly.
void SetInputMethodComposing(bool Composing);
WORD ImmGetVirtualKey(HWND Window);

// Mouse injection in a control's client coordinates. Kind: 0 press,
// 1 release, 2 move. Button: 1 left, 2 right, 4 middle. Time in ms of the
// current clock (0: now).
void InjectMouse(TWinControl* Control, Integer Kind, Integer Button, TPoint ClientPos, uint64_t Time = 0);
void InjectWheel(TWinControl* Control, Integer Delta, TPoint ClientPos);

// The caret. No system caret is drawn (the controls draw their own on their
// back buffer); the stand-in keeps the caret's window, size and position,
// where the input method places its composition window.
BOOL CreateCaret(HWND Window, Integer Width, Integer Height);
BOOL DestroyCaret();
BOOL SetCaretPos(Integer X, Integer Y);
BOOL GetCaretPos(TPoint* Point);
// Moves the input method's composition window to the caret of Window.
void PlaceCompositionWindow(HWND Window);
// Half the platform's cursor flash time; 0 means no blinking (the caret
// stays shown).
UINT GetCaretBlinkTime();
