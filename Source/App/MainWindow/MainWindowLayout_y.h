// The window steps of the program's start-up and end: the main window's
// class, the window groups and windows of the workbench registered with the
// window manager (WindowRegistration_y's table), the layout of the last run
// read from "Windows.xml" (which makes and shows the main window and docks
// the editor groups and tool windows into it), and every window freed after
// the loop. Main thread only.
#pragma once

void RegisterProgramWindows();
// False (nothing read) while the main window's class cannot be made.
bool ReadProgramWindowLayout();
// Frees every window of the registry, the docked ones before the window
// that holds them and the main window last; before the GUI stops.
void ReleaseRegisteredWindows();
