// The dark-theme hooks: the system colours and the classes of the theme
// renderer follow the program's light and dark themes.
//
// Installed, every system colour the window layer asks for
// (GetSysColor) is answered from the theme palette (ThemePalette: the dark
// edition while the theme renderer is dark), so a switch of theme changes
// every answer at once; an index that names no colour the program themes
// answers pure green, the marker of an unthemed use. The class list a theme
// is opened for is upper-cased, and while dark the plain button and header
// lists open the dark classes.
#pragma once

#include "System/Color_xT.h"
#include "System/Types_y.h"

// The class list a theme opens for ClassList: upper case; while dark
// "BUTTON", "BUTTON-CANCEL;BUTTON" and "BUTTON-OK;BUTTON" open
// "DARKMODE_EXPLORER::BUTTON", and "HEADER" opens
// "DARKMODE_ITEMSVIEW::HEADER".
String MapThemeClassList(StringView ClassList);

// The system colour of Index from the theme palette: 5 window (palette 8),
// 6 window frame (9), 8 window text (10), 13 highlight (5), 14 highlight
// text (6), 15 button face (0), 16 button shadow (2), 17 grey text (4),
// 18 button text (3), 20 button highlight (1), 26 hot-tracking (7); green
// (0x00FF00) for the other indexes 0 to 30 but 25; 0 for 25, a negative
// index or one above 30, which name no system colour.
TColor ThemeSysColor(int Index);

// Installs both into the window layer's theme stand-in; RemoveThemeHooks
// restores its own answers.
void InstallThemeHooks();
void RemoveThemeHooks() noexcept;
