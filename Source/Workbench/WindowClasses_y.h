// The managed-window classes the program has, and the layout read at
// start-up.
//
// RegisterManagedWindowClasses gives the window registry a factory for each
// class by name (TyWindowBox, TyToolWindow) and the class registry their
// names (so rules naming them, such as the font manager's triggers, match);
// the groups registered later name these classes. Main thread only.
#pragma once

void RegisterManagedWindowClasses();
// Reads "Windows.xml" when window groups are registered and the main
// group's class can be made; false (nothing read) otherwise.
bool ReadWindowLayout();
