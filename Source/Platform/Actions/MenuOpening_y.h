// Menus whose items come from outside data (the recent projects, read from
// their files) fill them when their menu is about to open: the popup tells
// the hook before it makes its item controls and takes its size, so the
// menu opens laid out for what it shows, and the data is read once per
// opening instead of on every idle cycle. One hook for the process (the
// main window sets it while its menus exist); main thread only.
#pragma once

#include <functional>

class TActionClientItem;

// Menu: the item whose sub-items the popup shows.
using TyMenuOpeningHook = std::function<void(TActionClientItem* Menu)>;
void SetMenuOpeningHook(TyMenuOpeningHook Hook);
// Runs the hook for Menu, if one is set (the popups call it as they show).
void MenuOpening(TActionClientItem* Menu);
