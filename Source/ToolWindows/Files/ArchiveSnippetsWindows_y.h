// The Archive and Snippets tool windows in the program: their classes in
// the window registry (factories by class name) and the class registry,
// and showing them by their window identifiers.
//
// Once the window group table is registered (the registry has a main
// group), ShowArchiveOrSnippetsWindow shows the window through the window
// registry, docked or floating where it was. Before that the window is the
// process's one floating window of its class, made on the first call, kept
// until ReleaseArchiveAndSnippetsWindows (shut-down) and shown again by
// later calls. Main thread only.
//
// The named commands "ShowArchiveWindow" and "ShowSnippetsWindow" reach it from
// the program.
#pragma once

#include "System/Types_y.h"

class TyToolWindow;

void RegisterArchiveAndSnippetsWindowClasses();
// Drops the floating windows made before the window group table existed.
void ReleaseArchiveAndSnippetsWindows();
// Shows the window of WindowID (ArchiveToolWindowID or
// SnippetsToolWindowID), with the keyboard focus when Focus; answers it
// (nil for another identifier).
TyToolWindow* ShowArchiveOrSnippetsWindow(StringView WindowID, bool Focus);
