// Windows with a persistent surface. A window keeps its pixels in a buffer
// of its client size: device contexts from GetDC draw into it at any time
// (outside paint events too), ReleaseDC asks for the window to be shown,
// and the window's paint event only copies the buffer to the screen. The
// buffer keeps its pixels between paints; a resize keeps the overlapping
// part and fills the rest white.
//
// This is the drawing half of the window base; the event half (input,
// focus, scrolling, the paint cycle with its handlers) builds on it.
#pragma once

#include "Platform/Gui/Gdi_y.h"

// A top-level window of the given client size, not shown. Nil when no GUI
// application runs.
HWND CreateBufferedWindow(StringView Title, Integer Width, Integer Height);
void DestroyBufferedWindow(HWND Window);
BOOL ShowWindowNow(HWND Window, bool Show);
BOOL SetClientSize(HWND Window, Integer Width, Integer Height);
BOOL GetClientRect(HWND Window, TRect* Rect);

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
