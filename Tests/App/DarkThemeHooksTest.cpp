// The dark-theme hooks: system colours from the theme palette, following a
// switch of theme at once, and the class lists themes open.
#include <gtest/gtest.h>

#include "App/Theme/DarkThemeHooks_y.h"
#include "Drawing/ThemePalette_y.h"
#include "Platform/Gui/Theme_y.h"

namespace {

// Installs the hooks for one test and restores the look.
class DarkThemeHooks : public ::testing::Test {
 protected:
  void SetUp() override {
    _WasDark = GetThemeDarkMode();
    InstallThemeHooks();
  }
  void TearDown() override {
    RemoveThemeHooks();
    SetThemeDarkMode(_WasDark);
  }

 private:
  bool _WasDark = false;
};

TEST_F(DarkThemeHooks, SystemColoursComeFromThePaletteOfTheTheme) {
  constexpr COLORREF Green = 0x00FF00;
  // Index, palette entry (-1: green, -2: no colour).
  const std::pair<int, int> Table[] = {{0, -1},   {1, -1},
                                       {2, -1},   {3, -1},
                                       {4, -1},   {5, 8},
                                       {6, 9},    {7, -1},
                                       {8, 10},   {9, -1},
                                       {10, -1},  {11, -1},
                                       {12, -1},  {13, 5},
                                       {14, 6},   {15, 0},
                                       {16, 2},   {17, 4},
                                       {18, 3},   {19, -1},
                                       {20, 1},   {21, -1},
                                       {22, -1},  {23, -1},
                                       {24, -1},  {25, -2},
                                       {26, 7},   {27, -1},
                                       {28, -1},  {29, -1},
                                       {30, -1},  {-1, -2},
                                       {31, -2},  {-2147483647 - 1, -2},
                                       {1000, -2}};
  for (bool Dark : {false, true}) {
    SetThemeDarkMode(Dark);
    const TyThemePalette& Palette = Dark ? ThemePaletteDark() : ThemePaletteLight();
    for (const auto& [Index, Entry] : Table) {
      const COLORREF Expected = Entry == -1 ? Green : Entry == -2 ? 0 : static_cast<COLORREF>(Palette[Entry]);
      EXPECT_EQ(Expected, GetSysColor(Index)) << "index " << Index << (Dark ? " dark" : " light");
    }
  }
  // The two editions differ where the look does: the switch shows at once.
  SetThemeDarkMode(false);
  const COLORREF Light = GetSysColor(COLOR_WINDOW);
  SetThemeDarkMode(true);
  EXPECT_NE(Light, GetSysColor(COLOR_WINDOW));
  // Removed, the stand-in answers its own colours again.
  RemoveThemeHooks();
  EXPECT_NE(Green, GetSysColor(COLOR_MENU));
}

TEST_F(DarkThemeHooks, ClassListsOpenTheDarkClassesOnlyWhileDark) {
  struct Case {
    const char16_t* Asked;
    const char16_t* Light;
    const char16_t* Dark;
  };
  const Case Cases[] = {
      {u"button", u"BUTTON", u"DARKMODE_EXPLORER::BUTTON"},
      {u"Button-OK;Button", u"BUTTON-OK;BUTTON", u"DARKMODE_EXPLORER::BUTTON"},
      {u"BUTTON-CANCEL;BUTTON", u"BUTTON-CANCEL;BUTTON", u"DARKMODE_EXPLORER::BUTTON"},
      {u"Header", u"HEADER", u"DARKMODE_ITEMSVIEW::HEADER"},
      {u"Explorer::Button", u"EXPLORER::BUTTON", u"EXPLORER::BUTTON"},  // only whole lists are mapped
      {u"BUTTON;EDIT", u"BUTTON;EDIT", u"BUTTON;EDIT"},
      {u"edit", u"EDIT", u"EDIT"},
      {u"", u"", u""},
  };
  for (const Case& C : Cases) {
    SetThemeDarkMode(false);
    EXPECT_EQ(String(C.Light), MapThemeClassList(C.Asked));
    SetThemeDarkMode(true);
    EXPECT_EQ(String(C.Dark), MapThemeClassList(C.Asked));
  }
  // Through the theme renderer: a button opened while dark draws dark; one
  // opened while light keeps its class after the switch.
  SetThemeDarkMode(false);
  HTHEME Light = OpenThemeData(nullptr, u"button");
  SetThemeDarkMode(true);
  HTHEME Dark = OpenThemeData(nullptr, u"button");
  ASSERT_TRUE(Light && Dark);
  EXPECT_FALSE(ThemeIsDark(Light));
  EXPECT_TRUE(ThemeIsDark(Dark));
  EXPECT_EQ(u"BUTTON", ThemeClassName(Dark));
  CloseThemeData(Light);
  CloseThemeData(Dark);
}

}  // namespace
