// The Errors and Output tool windows in the program: their classes in the
// window registry (factories by class name) and the class registry, and
// the window manager as the tools reach it (ToolsWindowManager: Show by the
// window's identifier). The window group table names the classes and
// registers the two window identifiers (ErrorsToolWindowID,
// OutputToolWindowID).
//
// UnregisterErrorsToolWindows withdraws the tools' window-manager slot.
// Main thread only.
#pragma once

void RegisterErrorsToolWindows();
void UnregisterErrorsToolWindows();
