// The theme palette: 93 numbered chrome colours in a light and a dark
// edition. Menus, toolbars, tabs, captions, own controls and colour group A
// read entries by number; `ThemePalette` answers the dark edition while dark
// mode is on and the light one otherwise, so switching the mode switches
// every answer at once.
//
// Entries 0 to 6 and 8 to 10 stand for the system colours button face,
// button highlight, button shadow, button text, grey text, highlight,
// highlight text, window, window frame and window text. Entries 12 to 15
// are system-colour values (button face, window text) in both editions,
// resolved when drawn. Entries 7, 63 and 77 are read by nobody.
//
// Both editions are constant tables. The dark-mode flag belongs to the
// theme renderer: it sets the flag when it is made and whenever the active
// colour scheme's darkness changes; until then the look is light. The flag
// is atomic; everything that paints reads it on the main thread.
//
// The dark-mode flag (SetThemeDarkMode/GetThemeDarkMode) is light until set;
// the theme renderer owns it and sets it from the colour scheme.
#pragma once

#include <array>

#include "System/Color_xT.h"

constexpr int ThemePaletteCount = 93;
using TyThemePalette = std::array<TColor, ThemePaletteCount>;

const TyThemePalette& ThemePaletteLight();
const TyThemePalette& ThemePaletteDark();
// The edition of the current look.
const TyThemePalette& ThemePalette();

bool GetThemeDarkMode();
void SetThemeDarkMode(bool DarkMode);
