#include "Drawing/ThemePalette_y.h"

#include <atomic>

#include "Platform/Gui/Theme_y.h"

namespace {

// A colour written as 0xRRGGBB, in the colour layout 0x00BBGGRR.
constexpr TColor ThemePaletteRgb(uint32_t RRGGBB) {
  return static_cast<TColor>(((RRGGBB & 0xFF) << 16) | (RRGGBB & 0xFF00) | ((RRGGBB >> 16) & 0xFF));
}

struct TyPaletteEntry {
  TColor Dark, Light;
};

// Entry by entry: the dark and the light colour, and what is painted with it.
constexpr TyPaletteEntry Entries[] = {
    // clang-format off
    {ThemePaletteRgb(0x383838), ThemePaletteRgb(0xF8F8F8)},  // 0 button face (stands for COLOR_BTNFACE)
    {ThemePaletteRgb(0x2B2B2B), ThemePaletteRgb(0xFFFFFF)},  // 1 button highlight (COLOR_BTNHIGHLIGHT)
    {ThemePaletteRgb(0x7A7A7A), ThemePaletteRgb(0xA0A0A0)},  // 2 button shadow (COLOR_BTNSHADOW)
    {ThemePaletteRgb(0xCFCFCF), ThemePaletteRgb(0x000000)},  // 3 button text (COLOR_BTNTEXT)
    {ThemePaletteRgb(0x6D6D6D), ThemePaletteRgb(0x6D6D6D)},  // 4 grey text (COLOR_GRAYTEXT)
    {ThemePaletteRgb(0x0078D7), ThemePaletteRgb(0x0078D7)},  // 5 highlight (COLOR_HIGHLIGHT)
    {ThemePaletteRgb(0xCFCFCF), ThemePaletteRgb(0xFFFFFF)},  // 6 highlight text (COLOR_HIGHLIGHTTEXT)
    {ThemePaletteRgb(0x0078D4), ThemePaletteRgb(0x0078D4)},  // 7 read by nobody
    {ThemePaletteRgb(0x2C2C2C), ThemePaletteRgb(0xFFFFFF)},  // 8 window (COLOR_WINDOW)
    {ThemePaletteRgb(0x535353), ThemePaletteRgb(0xD9D9D9)},  // 9 window frame (COLOR_WINDOWFRAME)
    {ThemePaletteRgb(0xCFCFCF), ThemePaletteRgb(0x000000)},  // 10 window text (COLOR_WINDOWTEXT)
    {ThemePaletteRgb(0x383838), ThemePaletteRgb(0xFFFFFF)},  // 11 background answered by group A `getXXXBackgroundColor`
    {SystemColor(COLOR_BTNFACE), SystemColor(COLOR_BTNFACE)},  // 12 error bar background
    {SystemColor(COLOR_WINDOWTEXT), SystemColor(COLOR_WINDOWTEXT)},  // 13 error bar foreground
    {SystemColor(COLOR_BTNFACE), SystemColor(COLOR_BTNFACE)},  // 14 error label background
    {SystemColor(COLOR_WINDOWTEXT), SystemColor(COLOR_WINDOWTEXT)},  // 15 error label text
    {ThemePaletteRgb(0xFFFFFF), ThemePaletteRgb(0xFFFFFF)},  // 16 close-button glyph, enabled colour
    {ThemePaletteRgb(0xCFCFCF), ThemePaletteRgb(0x606060)},  // 17 close-button glyph, disabled colour
    {ThemePaletteRgb(0xFFFFFF), ThemePaletteRgb(0xFFFFFF)},  // 18 dock-button glyph, enabled colour
    {ThemePaletteRgb(0xCFCFCF), ThemePaletteRgb(0x606060)},  // 19 dock-button glyph, disabled colour
    {ThemePaletteRgb(0xFFFFFF), ThemePaletteRgb(0xFFFFFF)},  // 20 float-button glyph, enabled colour
    {ThemePaletteRgb(0xCFCFCF), ThemePaletteRgb(0x606060)},  // 21 float-button glyph, disabled colour
    {ThemePaletteRgb(0xCFCFCF), ThemePaletteRgb(0x606060)},  // 22 scroll-arrow glyphs, enabled colour
    {ThemePaletteRgb(0x7A7A7A), ThemePaletteRgb(0xA0A0A0)},  // 23 scroll-arrow glyphs, disabled colour
    {ThemePaletteRgb(0x7A7A7A), ThemePaletteRgb(0xA0A0A0)},  // 24 second colour given to SVG image lists of the first recoloured kind
    {ThemePaletteRgb(0xCFCFCF), ThemePaletteRgb(0x606060)},  // 25 first colour given to SVG image lists of the first recoloured kind
    {ThemePaletteRgb(0x7A7A7A), ThemePaletteRgb(0xA0A0A0)},  // 26 second colour given to SVG image lists of the second recoloured kind
    {ThemePaletteRgb(0xCFCFCF), ThemePaletteRgb(0x4A4A4A)},  // 27 first colour given to SVG image lists of the second recoloured kind
    {ThemePaletteRgb(0x2C2C2C), ThemePaletteRgb(0xFFFFFF)},  // 28 background of the main menu bar and the toolbars
    {ThemePaletteRgb(0x4C4C4C), ThemePaletteRgb(0xE6E6E6)},  // 29 menu-bar button background, pressed
    {ThemePaletteRgb(0x4C4C4C), ThemePaletteRgb(0xE6E6E6)},  // 30 menu-bar button background, hot
    {ThemePaletteRgb(0x2C2C2C), ThemePaletteRgb(0xFFFFFF)},  // 31 menu-bar button background, normal
    {ThemePaletteRgb(0xCFCFCF), ThemePaletteRgb(0x4A4A4A)},  // 32 menu-bar button text, pressed
    {ThemePaletteRgb(0xCFCFCF), ThemePaletteRgb(0x4A4A4A)},  // 33 menu-bar button text, hot
    {ThemePaletteRgb(0xCFCFCF), ThemePaletteRgb(0x4A4A4A)},  // 34 menu-bar button text, normal
    {ThemePaletteRgb(0xD9282D), ThemePaletteRgb(0xAA1F23)},  // 35 error notification background
    {ThemePaletteRgb(0xD9282D), ThemePaletteRgb(0xAA1F23)},  // 36 error notification text
    {ThemePaletteRgb(0x89B23F), ThemePaletteRgb(0x89B23F)},  // 37 success notification background
    {ThemePaletteRgb(0xCFCFCF), ThemePaletteRgb(0x000000)},  // 38 success notification text
    {ThemePaletteRgb(0x2C2C2C), ThemePaletteRgb(0xFAFAFA)},  // 39 popup-menu background (items and separators)
    {ThemePaletteRgb(0x2C2C2C), ThemePaletteRgb(0xFAFAFA)},  // 40 popup-menu selection background, item state 0
    {ThemePaletteRgb(0x4C4C4C), ThemePaletteRgb(0xE6E6E6)},  // 41 popup-menu selection background, item state 1
    {ThemePaletteRgb(0x2C2C2C), ThemePaletteRgb(0xFAFAFA)},  // 42 popup-menu selection background, item state 2
    {ThemePaletteRgb(0x7A7A7A), ThemePaletteRgb(0xA0A0A0)},  // 43 popup-menu caption text, item state 0
    {ThemePaletteRgb(0xCFCFCF), ThemePaletteRgb(0x4A4A4A)},  // 44 popup-menu caption text, item state 1
    {ThemePaletteRgb(0xCFCFCF), ThemePaletteRgb(0x4A4A4A)},  // 45 popup-menu caption text, item state 2
    {ThemePaletteRgb(0x7A7A7A), ThemePaletteRgb(0xA0A0A0)},  // 46 popup-menu shortcut text, item state 0
    {ThemePaletteRgb(0x7A7A7A), ThemePaletteRgb(0xA0A0A0)},  // 47 popup-menu shortcut text, item state 1
    {ThemePaletteRgb(0x7A7A7A), ThemePaletteRgb(0xA0A0A0)},  // 48 popup-menu shortcut text, item state 2
    {ThemePaletteRgb(0x4D4D4D), ThemePaletteRgb(0xC9C9C9)},  // 49 popup-menu separator line
    {ThemePaletteRgb(0x474747), ThemePaletteRgb(0xE0E0E0)},  // 50 status-bar background and border
    {ThemePaletteRgb(0xCFCFCF), ThemePaletteRgb(0x4A4A4A)},  // 51 status-bar text
    {ThemePaletteRgb(0xF7921E), ThemePaletteRgb(0xF7921E)},  // 52 page-control tab background: active tab, control focused
    {ThemePaletteRgb(0x474747), ThemePaletteRgb(0xD0D0D0)},  // 53 page-control tab background: active tab, control not focused
    {ThemePaletteRgb(0x474747), ThemePaletteRgb(0xE0E0E0)},  // 54 page-control tab background: inactive tab, control focused
    {ThemePaletteRgb(0x706D6D), ThemePaletteRgb(0xD0D0D0)},  // 55 page-control tab background: hot or captured inactive tab
    {ThemePaletteRgb(0x474747), ThemePaletteRgb(0xE0E0E0)},  // 56 page-control tab background: inactive tab, control not focused
    {ThemePaletteRgb(0x706D6D), ThemePaletteRgb(0xD0D0D0)},  // 57 page-control tab background: hot inactive tab of a control not focused
    {ThemePaletteRgb(0xFFFFFF), ThemePaletteRgb(0xFFFFFF)},  // 58 page-control tab text: active tab, control focused
    {ThemePaletteRgb(0xCFCFCF), ThemePaletteRgb(0x4A4A4A)},  // 59 page-control tab text: active tab, control not focused
    {ThemePaletteRgb(0xCFCFCF), ThemePaletteRgb(0x4A4A4A)},  // 60 page-control tab text: inactive tab, control focused
    {ThemePaletteRgb(0xCFCFCF), ThemePaletteRgb(0x4A4A4A)},  // 61 page-control tab text: hot inactive tab
    {ThemePaletteRgb(0xCFCFCF), ThemePaletteRgb(0x4A4A4A)},  // 62 page-control tab text: inactive tab, control not focused
    {ThemePaletteRgb(0xCFCFCF), ThemePaletteRgb(0x4A4A4A)},  // 63 read by nobody
    {ThemePaletteRgb(0x383838), ThemePaletteRgb(0xFFFFFF)},  // 64 window caption colour given to the desktop window manager
    {ThemePaletteRgb(0xCFCFCF), ThemePaletteRgb(0x000000)},  // 65 window caption text colour given to the desktop window manager
    {ThemePaletteRgb(0x2C2C2C), ThemePaletteRgb(0xFFFFFF)},  // 66 page-control tab-area background
    {ThemePaletteRgb(0x2C2C2C), ThemePaletteRgb(0xFFFFFF)},  // 67 toolbar button background, checked
    {ThemePaletteRgb(0x2C2C2C), ThemePaletteRgb(0xFFFFFF)},  // 68 toolbar button background, disabled
    {ThemePaletteRgb(0x2C2C2C), ThemePaletteRgb(0xFFFFFF)},  // 69 toolbar button background, pressed
    {ThemePaletteRgb(0x4C4C4C), ThemePaletteRgb(0xE6E6E6)},  // 70 toolbar button background, hot
    {ThemePaletteRgb(0x2C2C2C), ThemePaletteRgb(0xFFFFFF)},  // 71 toolbar button background, normal
    {ThemePaletteRgb(0xFBB061), ThemePaletteRgb(0xF7921E)},  // 72 toolbar button frame, checked
    {ThemePaletteRgb(0x2C2C2C), ThemePaletteRgb(0xFFFFFF)},  // 73 toolbar button frame, disabled
    {ThemePaletteRgb(0xF7921E), ThemePaletteRgb(0xFBB061)},  // 74 toolbar button frame, pressed
    {ThemePaletteRgb(0x2C2C2C), ThemePaletteRgb(0xFFFFFF)},  // 75 toolbar button frame, hot
    {ThemePaletteRgb(0x2C2C2C), ThemePaletteRgb(0xFFFFFF)},  // 76 toolbar button frame, normal
    {ThemePaletteRgb(0xCFCFCF), ThemePaletteRgb(0xFFFFFF)},  // 77 read by nobody
    {ThemePaletteRgb(0x706D6D), ThemePaletteRgb(0x706D6D)},  // 78 toolbar button text shadow
    {ThemePaletteRgb(0xFFFFFF), ThemePaletteRgb(0x4A4A4A)},  // 79 toolbar button text, pressed
    {ThemePaletteRgb(0xFFFFFF), ThemePaletteRgb(0x4A4A4A)},  // 80 toolbar button text, hot
    {ThemePaletteRgb(0xCFCFCF), ThemePaletteRgb(0x4A4A4A)},  // 81 toolbar button text, normal
    {ThemePaletteRgb(0xF7921E), ThemePaletteRgb(0xF7921E)},  // 82 tool-window and dock caption background, active
    {ThemePaletteRgb(0x706D6D), ThemePaletteRgb(0xD0D0D0)},  // 83 tool-window and dock caption background, hot
    {ThemePaletteRgb(0x474747), ThemePaletteRgb(0xE0E0E0)},  // 84 tool-window and dock caption background, normal
    {ThemePaletteRgb(0xFFFFFF), ThemePaletteRgb(0xFFFFFF)},  // 85 tool-window and dock caption text, active
    {ThemePaletteRgb(0xCFCFCF), ThemePaletteRgb(0x4A4A4A)},  // 86 tool-window and dock caption text, hot
    {ThemePaletteRgb(0xCFCFCF), ThemePaletteRgb(0x4A4A4A)},  // 87 tool-window and dock caption text, normal
    {ThemePaletteRgb(0x4D4D4D), ThemePaletteRgb(0xE5F3FF)},  // 88 explorer-style item background, hot
    {ThemePaletteRgb(0x626262), ThemePaletteRgb(0xCCE8FF)},  // 89 explorer-style item background, pressed
    {ThemePaletteRgb(0xCFCFCF), ThemePaletteRgb(0x000000)},  // 90 explorer-style item text, hot
    {ThemePaletteRgb(0xCFCFCF), ThemePaletteRgb(0x000000)},  // 91 explorer-style item text, pressed
    {ThemePaletteRgb(0x2C2C2C), ThemePaletteRgb(0xFFFFFF)},  // 92 frame colour: tool-window borders, dock sites, caption corners
    // clang-format on
};
static_assert(std::size(Entries) == ThemePaletteCount);

constexpr TyThemePalette Edition(bool Dark) {
  TyThemePalette P{};
  for (int I = 0; I < ThemePaletteCount; ++I) P[I] = Dark ? Entries[I].Dark : Entries[I].Light;
  return P;
}

constexpr TyThemePalette DarkEdition = Edition(true);
constexpr TyThemePalette LightEdition = Edition(false);

std::atomic<bool> DarkMode{false};

}  // namespace

const TyThemePalette& ThemePaletteLight() { return LightEdition; }
const TyThemePalette& ThemePaletteDark() { return DarkEdition; }
const TyThemePalette& ThemePalette() { return GetThemeDarkMode() ? DarkEdition : LightEdition; }

bool GetThemeDarkMode() { return DarkMode.load(std::memory_order_relaxed); }
void SetThemeDarkMode(bool Dark) { DarkMode.store(Dark, std::memory_order_relaxed); }
