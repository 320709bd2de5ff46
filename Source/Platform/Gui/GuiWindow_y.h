// Windows with a persistent surface. A window keeps its pixels in a buffer
// of its client size: device contexts from GetDC draw into it at any time
// (outside paint events too), ReleaseDC asks for the window to be shown,
// and the window's paint event only copies the buffer to the screen. The
// buffer keeps its pixels between paints; a resize keeps the overlapping
// part and fills the rest white.
//
// This is the drawing half of the window base; the event half (input,
// focus, scrolling, the paint cycle with its handlers) builds on it.
//
// A control's window is one `QWidget` (child widgets for child controls) with a
// client surface and, when it has a non-client part, a frame picture of the
// whole window. `WM_NCCALCSIZE` decides the client rectangle (the scroll bars,
// the border of the control layer); `WM_NCPAINT` draws into the frame picture
// through `GetWindowDC`. Like the client surface, the frame is made and painted
// only when it is next shown (the paint event) or read (`GetWindowDC`): a new
// size, `RedrawWindow` with `RDW_FRAME` and a moved scroll thumb only mark it,
// so a layout that sizes a window many times paints its frame once. Controls
// see client coordinates only. `WindowFrameChanged` asks `WM_NCCALCSIZE` again.
// The mouse over a frame whose `WM_NCHITTEST` answers other than `HTCLIENT` (or
// `HTNOWHERE`) gives `WM_NCMOUSEMOVE`, each button's press and release
// (`WM_NCLBUTTONDOWN`/`UP`, `WM_NCRBUTTONDOWN`/`UP`, `WM_NCMBUTTONDOWN`/`UP`)
// (hit code, screen position) and `WM_NCMOUSELEAVE` when it leaves; a top-level
// form answers a press on `HTCAPTION` with the window manager's move and on a
// border code with its resize. A form with `OwnFrame` draws its frame itself:
// its top-level window has none from the window manager.
//
// `InvalidateRect` adds to the window's invalid region and asks Qt for a paint;
// the widget's paint event sends `WM_PAINT` (the handler's `BeginPaint` gets a
// DC clipped to the region and validates it), then copies frame and surface to
// the screen. A handler that destroys or re-creates its window (a style
// change) ends that paint at the old window, which is touched no more: the
// new window is invalid whole and paints in a later pass. `UpdateWindow`
// runs the handler at once. `WM_SETREDRAW` false
// holds the handler; invalidations collect. Only a headless run also keeps a
// copy of what each paint showed (for `WindowScreenPixel`); on a display the
// window system holds it. A form's own `WM_PAINT` erases the invalid region
// with `WM_ERASEBKGND` (its `Color`, unless the brush is clear): the surface
// starts white.
//
// The client surface takes a new size at once but makes its picture (the
// overlap kept, the rest white) only when it is next drawn, read or shown, so a
// layout that sizes a window many times makes one picture.
//
// A window DC released after drawing (`ReleaseDC`, the end of a canvas paint)
// asks Qt to copy the part it drew to the screen in the next pass of the loop,
// so a control that paints outside `WM_PAINT` (a typed character's line, a
// caret's blink) is on the screen without a further invalidation, and only the
// changed pixels travel; a DC that drew nothing asks for nothing.
#pragma once

#include <functional>

#include "Platform/Gui/Gdi_y.h"

// A top-level window of the given client size, not shown. Nil when no GUI
// application runs.
HWND CreateBufferedWindow(StringView Title, Integer Width, Integer Height);
void DestroyBufferedWindow(HWND Window);
BOOL ShowWindowNow(HWND Window, bool Show);
BOOL SetClientSize(HWND Window, Integer Width, Integer Height);
BOOL GetClientRect(HWND Window, TRect* Rect);

// Runs Then once, from the event loop, right after the next paint of a
// window (any shown window or child) has reached the screen (for work that would take
// processor time from the program's first paint); nil drops a routine that
// has not run.
void AfterNextWindowPaint(std::function<void()> Then);

// The device context of the window's surface; every GetDC needs its
// ReleaseDC, which schedules a repaint of the window.
HDC GetDC(HWND Window);
int ReleaseDC(HWND Window, HDC DC);
// Whether DC draws on Window's client surface (one of its GetDC or paint
// device contexts, not its frame's or another window's).
bool DrawsOnClientArea(HWND Window, HDC DC);

// Schedules (InvalidateRect) or runs at once (UpdateWindow) the copy of the
// surface to the screen.
BOOL InvalidateRect(HWND Window, const TRect* Rect, BOOL Erase);
BOOL UpdateWindow(HWND Window);

// How many paint events the window has had, and its on-screen pixels as
// its last paint left them (for tests; CLR_INVALID outside). The pixels are
// kept only where nothing else shows them: a headless run keeps a copy of
// each paint's pixels (KeepWindowScreens, set when the GUI starts); on a
// display the window system holds them, and a paint is not copied again.
Integer WindowPaintCount(HWND Window);
COLORREF WindowScreenPixel(HWND Window, Integer X, Integer Y);
void KeepWindowScreens(bool Keep);
// The window system's own id of the window (the X11 window of a shown
// window on the xcb platform), for tools that read the screen; 0 when the
// window has none.
uint64_t NativeWindowId(HWND Window);
// Makes the window system's window of a top-level window that has none
// yet, without showing it, so that its first show only maps it: for a
// window a key will show (the completion list), whose making would
// otherwise wait on that key for several round trips to the display
// server. Nothing for a window that has one or is no top-level window.
void MakeNativeWindow(HWND Window);
