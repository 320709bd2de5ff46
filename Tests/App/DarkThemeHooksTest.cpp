// The dark-theme hooks: system colours from the theme palette, following a
// switch of theme at once, and the class lists themes open.
#include <gtest/gtest.h>

#include "App/Theme/DarkThemeHooks_y.h"
#include "Drawing/ThemePalette_y.h"
#include "Platform/Gui/Theme_y.h"

namespace {

// A memory bitmap of 4 x 4 pixels filled with a colour no part has.
class TyThemeProbeDC {
 public:
  static constexpr COLORREF Blank = 0x123456;
  TyThemeProbeDC() : DC(CreateCompatibleDC(nullptr)), _Bitmap(CreateCompatibleBitmap(DC, 4, 4)) {
    _Old = SelectObject(DC, _Bitmap);
    Clear();
  }
  ~TyThemeProbeDC() {
    SelectObject(DC, _Old);
    DeleteObject(_Bitmap);
    DeleteDC(DC);
  }
  void Clear() {
    HBRUSH B = CreateSolidBrush(Blank);
    FillRect(DC, &Rect, B);
    DeleteObject(B);
  }
  COLORREF Pixel() { return GetPixel(DC, 1, 1); }
  HDC DC;
  const TRect Rect{0, 0, 4, 4};

 private:
  HBITMAP _Bitmap;
  HGDIOBJ _Old;
};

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

TEST_F(DarkThemeHooks, HeaderTaskDialogAndTrackBarThemesGetTheirReplacements) {
  constexpr COLORREF Red = 0x0000FF, Blank = TyThemeProbeDC::Blank;
  // What a call does: Blank for no drawing, -1 for the renderer's own
  // (checked apart), else the colour it fills.
  constexpr int64_t System = -1;
  struct Draw {
    const char16_t* Class;
    bool Ex;
    int Part, State;
    int64_t Result;  // a COLORREF, Blank, System or a palette entry as -100 - entry
  };
  constexpr auto Entry = [](int E) { return -100 - static_cast<int64_t>(E); };
  const Draw Draws[] = {
      {u"header", false, HP_HEADERITEM, HIS_NORMAL, Entry(0)},
      {u"header", false, HP_HEADERITEM, HIS_HOT, System},
      {u"header", true, HP_HEADERITEM, HIS_NORMAL, System},
      {u"TaskDialog", false, TDLG_PRIMARYPANEL, 0, Blank},
      {u"TaskDialog", true, TDLG_PRIMARYPANEL, 0, Entry(0)},
      {u"TaskDialog", true, TDLG_SECONDARYPANEL, 0, Entry(0)},
      {u"TaskDialog", true, TDLG_MAININSTRUCTIONPANE, 0, Red},
      {u"TaskDialog", true, 18, 0, Red},
      {u"TaskDialog", true, TDLG_MAINICON, 0, Blank},
      {u"TaskDialog", true, 19, 0, Blank},
      {u"TASKDIALOGSTYLE", false, TDLG_CONTENTPANE, 0, Blank},
      {u"TASKDIALOGSTYLE", true, TDLG_CONTENTPANE, 0, Blank},
      {u"trackbar", false, TKP_TRACK, TRS_NORMAL, Entry(0)},
      {u"trackbar", false, TKP_THUMB, TUS_HOT, System},
      {u"trackbar", true, TKP_TRACK, TRS_NORMAL, Blank},
      // Only whole names or "::" endings are the classes.
      {u"Explorer::TrackBar", false, TKP_TRACK, TRS_NORMAL, Entry(0)},
  };
  TyThemeProbeDC Probe;
  for (bool Dark : {false, true}) {
    SetThemeDarkMode(Dark);
    for (const Draw& D : Draws) {
      HTHEME Theme = OpenThemeData(nullptr, D.Class);
      ASSERT_TRUE(Theme) << "class #" << (&D - Draws);
      Probe.Clear();
      HRESULT R = D.Ex ? DrawThemeBackgroundEx(Theme, Probe.DC, D.Part, D.State, &Probe.Rect, nullptr)
                       : DrawThemeBackground(Theme, Probe.DC, D.Part, D.State, &Probe.Rect, nullptr);
      const COLORREF Drawn = Probe.Pixel();
      COLORREF Expected;
      if (D.Result == System) {
        Probe.Clear();
        SystemDrawThemeBackground(Theme, Probe.DC, D.Part, D.State, &Probe.Rect, nullptr);
        Expected = Probe.Pixel();
        EXPECT_NE(Expected, static_cast<COLORREF>(ThemePalette()[0]));
      } else if (D.Result <= -100) {
        Expected = static_cast<COLORREF>(ThemePalette()[static_cast<size_t>(-100 - D.Result)]);
        EXPECT_EQ(R, S_OK);
      } else {
        Expected = static_cast<COLORREF>(D.Result);
        EXPECT_EQ(R, S_OK);
      }
      EXPECT_EQ(Drawn, Expected) << (Dark ? "dark " : "light ") << (D.Ex ? "Ex " : "") << "part " << D.Part << " state "
                                 << D.State << " of case #" << (&D - Draws);
      CloseThemeData(Theme);
    }
  }

  // Texts: not drawn by the header's DrawThemeText, nor by any of the task
  // dialog's or the track bar's.
  SetThemeDarkMode(true);
  for (const char16_t* Class : {u"HEADER", u"TASKDIALOG", u"TRACKBAR"}) {
    HTHEME Theme = OpenThemeData(nullptr, Class);
    Probe.Clear();
    TRect R = Probe.Rect;
    EXPECT_EQ(DrawThemeText(Theme, Probe.DC, 1, 1, u"\u2588\u2588", 2, 0, 0, &R), S_OK);
    EXPECT_EQ(Probe.Pixel(), Blank) << (Class[1] == u'E' ? "header" : Class[1] == u'A' ? "task dialog" : "track bar");
    CloseThemeData(Theme);
  }

  // Colours: the task dialog's content pane and every track-bar part in
  // palette 10, other task-dialog parts red, the primary panel the
  // renderer's; the header's the renderer's.
  struct Colour {
    const char16_t* Class;
    int Part;
    int64_t Result;
  };
  const Colour Colours[] = {
      {u"TASKDIALOG", TDLG_CONTENTPANE, Entry(10)},
      {u"TASKDIALOG", TDLG_MAININSTRUCTIONPANE, Red},
      {u"TASKDIALOG", TDLG_PRIMARYPANEL, System},
      {u"TASKDIALOGSTYLE", TDLG_CONTENTPANE, Entry(10)},
      {u"TASKDIALOGSTYLE", 1, Red},
      {u"TRACKBAR", TKP_TICS, Entry(10)},
      {u"TRACKBAR", 77, Entry(10)},
      {u"HEADER", HP_HEADERITEM, System},
  };
  for (bool Dark : {false, true}) {
    SetThemeDarkMode(Dark);
    for (const Colour& C : Colours) {
      HTHEME Theme = OpenThemeData(nullptr, C.Class);
      COLORREF Got = Blank, Own = Blank;
      const HRESULT R = GetThemeColor(Theme, C.Part, 1, TMT_TEXTCOLOR, &Got);
      if (C.Result == System) {
        EXPECT_EQ(R, SystemGetThemeColor(Theme, C.Part, 1, TMT_TEXTCOLOR, &Own));
        EXPECT_EQ(Got, Own);
      } else {
        EXPECT_EQ(R, S_OK);
        EXPECT_EQ(Got,
                  C.Result == Red ? Red : static_cast<COLORREF>(ThemePalette()[static_cast<size_t>(-100 - C.Result)]))
            << "part " << C.Part << " of entry #" << (&C - Colours) << (Dark ? " dark" : " light");
      }
      CloseThemeData(Theme);
    }
  }
}

TEST_F(DarkThemeHooks, AReusedHandleTakesItsNewClass) {
  TyThemeProbeDC Probe;
  HTHEME Theme = OpenThemeData(nullptr, u"TRACKBAR");
  ASSERT_TRUE(Theme);
  // The handle is opened again for a class without replacements (as a
  // handle value comes back after closing): the track bar's are gone.
  RegisterThemeHandleHooks(u"EDIT", Theme);
  COLORREF C = 0, Own = 0;
  SystemGetThemeColor(Theme, TKP_TICS, 1, TMT_COLOR, &Own);
  GetThemeColor(Theme, TKP_TICS, 1, TMT_COLOR, &C);
  EXPECT_EQ(C, Own);
  EXPECT_NE(C, static_cast<COLORREF>(ThemePalette()[10]));
  DrawThemeBackground(Theme, Probe.DC, TKP_TRACK, 1, &Probe.Rect, nullptr);
  EXPECT_NE(Probe.Pixel(), static_cast<COLORREF>(ThemePalette()[0]));
  // And registered as a header: the header's set.
  RegisterThemeHandleHooks(u"DARKMODE_ITEMSVIEW::HEADER", Theme);
  Probe.Clear();
  DrawThemeBackground(Theme, Probe.DC, HP_HEADERITEM, HIS_NORMAL, &Probe.Rect, nullptr);
  EXPECT_EQ(Probe.Pixel(), static_cast<COLORREF>(ThemePalette()[0]));
  CloseThemeData(Theme);
  // Removed, the renderer draws every class itself.
  RemoveThemeHooks();
  Theme = OpenThemeData(nullptr, u"TRACKBAR");
  C = 0;
  GetThemeColor(Theme, TKP_TICS, 1, TMT_COLOR, &C);
  SystemGetThemeColor(Theme, TKP_TICS, 1, TMT_COLOR, &Own);
  EXPECT_EQ(C, Own);
  CloseThemeData(Theme);
}

}  // namespace
