#include "App/Theme/DarkThemeHooks_y.h"

#include "Drawing/ThemePalette_y.h"
#include "Platform/Gui/Theme_y.h"
#include "System/String_y.h"

namespace {

constexpr TColor ThemeMarkerGreen = 0x00FF00;

COLORREF HookedSysColor(int Index) { return static_cast<COLORREF>(ThemeSysColor(Index)); }

}  // namespace

String MapThemeClassList(StringView ClassList) {
  const String Upper = yString::ToUpper(ClassList);
  if (!GetThemeDarkMode()) return Upper;
  if (Upper == u"BUTTON" || Upper == u"BUTTON-CANCEL;BUTTON" || Upper == u"BUTTON-OK;BUTTON")
    return u"DARKMODE_EXPLORER::BUTTON";
  if (Upper == u"HEADER") return u"DARKMODE_ITEMSVIEW::HEADER";
  return Upper;
}

TColor ThemeSysColor(int Index) {
  // The palette entry of each system colour; -1 for an index the program
  // does not theme, -2 for one that names no colour.
  static constexpr int Entries[31] = {-1, -1, -1, -1, -1, 8,  9,  -1, 10, -1, -1, -1, -1, 5,  6, 0,
                                      2,  4,  3,  -1, 1,  -1, -1, -1, -1, -2, 7,  -1, -1, -1, -1};
  if (Index < 0 || Index > 30) return 0;
  const int Entry = Entries[Index];
  if (Entry == -2) return 0;
  if (Entry == -1) return ThemeMarkerGreen;
  return ThemePalette()[static_cast<size_t>(Entry)];
}

void InstallThemeHooks() {
  SetSysColorHook(HookedSysColor);
  SetThemeClassListHook(MapThemeClassList);
}

void RemoveThemeHooks() noexcept {
  SetSysColorHook(nullptr);
  SetThemeClassListHook(nullptr);
}
