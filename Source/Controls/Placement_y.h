// Where forms appear on a desktop of several monitors, perhaps of different
// pixels per inch (PPI). Monitors are known by their names (the screens'
// names), so a remembered place finds its monitor again when the order of
// the monitors changes. None of the routines keeps state.
//
// Dialog places are relative to the top-left corner of the monitor's work
// area, with the size converted to the primary monitor's PPI; the form's
// own size is taken as a size at the primary PPI, and the platform's
// per-monitor scaling brings it to the monitor's when the form shows.
//
// The main form is the application's first live form other than the one
// being placed; with none, the primary monitor stands for its monitor.
// Main thread only.
#pragma once

#include "Platform/Gui/Controls_y.h"

// A dialog's remembered place.
struct TyDialogPlace {
  String MonitorName;
  Integer Left = 0, Top = 0, Width = 0, Height = 0;
};

// The first monitor flagged primary; false when none is.
bool PrimaryMonitor(TMonitor& Monitor);
// PPI of the primary monitor (96 without one).
Integer PrimaryMonitorPixelsPerInch();
String MonitorDeviceName(const TMonitor& Monitor);
// The first monitor whose name equals Name exactly.
bool FindMonitorByName(StringView Name, TMonitor& Monitor);
// The monitor of the main form (see above) for placing Form.
TMonitor MainFormMonitor(const TForm* Form);

// Centres Form on the main form's monitor's work area; the offsets use the
// size converted to that monitor's PPI, the bounds keep the size as it is.
void CenterOnMainFormMonitor(TForm* Form);
TyDialogPlace GetDialogPlacement(TForm* Form);
// Puts Form at the place on the named monitor, pulled back inside its work
// area (right and bottom edges first, then left and top); centred on the
// main form's monitor when no monitor has that name any more.
void SetDialogPlacement(TForm* Form, const TyDialogPlace& Place);
// A window's placement for the saved window layout: its position relative
// to the top-left corner of its monitor (the whole monitor, not the work
// area), its size in that monitor's pixels and its state text ("Normal",
// "Minimized" or "Maximized"); a minimised or maximised window gives its
// restored (normal-position) rectangle.
struct TyFormPlace {
  String MonitorName;
  String State;
  Integer Left = 0, Top = 0, Width = 0, Height = 0;
};
TyFormPlace GetFormPlacement(TForm* Window);
// Puts Window back: on the named monitor with the size converted from that
// monitor's PPI to the PPI of the monitor the window is on now, pulled inside
// the work area, then in the state the text names (any other text leaves
// the state alone). A monitor that is gone: the window is pulled inside the
// primary monitor's work area and maximised.
void SetFormPlacement(TForm* Window, const TyFormPlace& Place);
// Moves Window inside the monitor's work area; the left and top edges win
// when the window is larger than the work area.
void ClampFormToWorkArea(TWinControl* Window, const TMonitor& Monitor);
