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

#include "Platform/Gui/Theme_y.h"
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

// Fills the replacement tables for a theme handle just opened for
// ClassList (the list as opened): every entry of the handle goes first
// (handle values are reused once a theme is closed); then the class set of
// the first test that holds adds its five replacements: the list is
// "HEADER" or ends with "::HEADER"; "TASKDIALOG" or "::TASKDIALOG";
// "TASKDIALOGSTYLE" or "::TASKDIALOGSTYLE"; "TRACKBAR" or "::TRACKBAR".
// Other lists get none. The same in both looks; the palette is read at each
// call, so a switch of look shows at once.
//
// The sets ("fill": the rectangle filled with that colour; "nothing": no
// drawing, S_OK; "system": the renderer's own function; red 0x0000FF and
// green mark parts the program never expects to be asked for):
//   header: DrawThemeBackground of the item in its normal state (1, 1)
//     fills palette 0, other states system; DrawThemeText nothing; the Ex
//     functions and GetThemeColor system.
//   task dialog: DrawThemeBackground, DrawThemeText, DrawThemeTextEx nothing;
//     DrawThemeBackgroundEx by part: 1 and 8 fill palette 0, 2, 4, 6, 12,
//     14, 15, 18 fill red, 13 and 17 system, others nothing; GetThemeColor
//     part 1 system, part 4 palette 10, others red.
//   task dialog style: drawing nothing; GetThemeColor part 4 palette 10,
//     others red.
//   track bar: DrawThemeBackground of the channel (part 1) fills palette 0,
//     other parts system; the other drawing nothing; GetThemeColor palette
//     10 for every part.
void RegisterThemeHandleHooks(StringView ClassList, HTHEME Theme);

// Installs the hooks into the window layer's theme stand-in: system
// colours, class lists and the per-handle replacements (every theme the
// stand-in opens is registered); RemoveThemeHooks restores the stand-in's
// own answers and empties the tables.
void InstallThemeHooks();
void RemoveThemeHooks() noexcept;
