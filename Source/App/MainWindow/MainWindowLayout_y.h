// The window steps of the program's start-up and end: the window groups and
// windows registered with the window manager, the layout of the last run
// read from "Windows.xml" (which makes the main window and docks the editor
// groups and tool windows into it), and every window freed after the loop.
//
// `WindowLayoutSteps()` is the seam for the unit that owns the workbench's
// group table: until it is filled, `RegisterProgramWindows` registers the
// table of MainWindowLayout_y.cpp (the main window, the three nesting boxes, the eight
// side tool windows, the editor groups, Errors and Output, with their size
// rules) and `ReadProgramWindowLayout` reads the layout file through the
// window registry (its default copy when the user has none). Main thread
// only.
#pragma once

#include <functional>

struct TyWindowLayoutSteps {
  std::function<void()> RegisterDefaultWindows;
  std::function<bool()> ReadWindowLayout;
};
TyWindowLayoutSteps& WindowLayoutSteps();

// The steps through the seam (or their defaults).
void RegisterProgramWindows();
bool ReadProgramWindowLayout();
// Frees every window of the registry, the docked ones before the window
// that holds them and the main window last; before the GUI stops.
void ReleaseRegisteredWindows();
