// Suppressing flicker while windows are rebuilt.
//
// Each no-flicker class has a Begin and an End; pairs nest per target and
// are made on the main thread. An End without its Begin fails an assertion.
// - `__Canvas__`: a back buffer for a canvas; the picture is copied back in
//   one transfer at the last End.
// - `__WinControl__`: the control's brush turns clear (no background erase);
//   the last End restores its colour and invalidates the control.
// - `__ShowWindow__`, `__UpdateWindow__`: switches with one process-wide
//   depth that the stand-in's showing and immediate painting honour: while
//   on, showing a window and updating it at once do nothing.
// - `__SetWindowPos2__`, `__SetWindowPos3__`: switches without depth (each
//   Begin ended before the next) over moving and sizing windows; they only
//   record their state, since window moves here never copy bits or show
//   the application window.
//
// `BeginNoRedraw`/`EndNoRedraw` hold a control's painting (WM_SETREDRAW) and
// redraw it with frame and children at the outer End; a control without a
// window is counted but gets no message.
#pragma once

#include "Platform/Gui/Controls_y.h"

struct __Canvas__ {
  static void BeginNoFlicker(TCanvas& Canvas);
  static void EndNoFlicker(TCanvas& Canvas);
};
struct __WinControl__ {
  static void BeginNoFlicker(TWinControl* WinControl);
  static void EndNoFlicker(TWinControl* WinControl);
};
struct __SetWindowPos2__ {
  static void BeginNoFlicker();
  static void EndNoFlicker();
  static bool Active();
};
struct __SetWindowPos3__ {
  static void BeginNoFlicker();
  static void EndNoFlicker();
  static bool Active();
};
struct __ShowWindow__ {
  static void BeginNoFlicker();
  static void EndNoFlicker();
  static bool Active();
};
struct __UpdateWindow__ {
  static void BeginNoFlicker();
  static void EndNoFlicker();
  static bool Active();
};

void BeginNoRedraw(TWinControl* Control);
void EndNoRedraw(TWinControl* Control);
// The depth of a control's no-redraw bracket (0 when none).
Integer NoRedrawDepth(TWinControl* Control);
void DisableAlignOf(TWinControl* Control);
void EnableAlignOf(TWinControl* Control);

// The window calls the switches govern.
void ShowWindowNoFlicker(TWinControl* Control, bool Show);
void UpdateWindowNoFlicker(TWinControl* Control);
