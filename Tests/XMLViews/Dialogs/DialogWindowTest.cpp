// The designed dialogs' base form on the two offscreen screens: centred on
// the main form's monitor at the first show only, and its background
// following the theme.
#include <gtest/gtest.h>

#include "Drawing/ThemePalette_y.h"
#include "Platform/Gui/Messages_y.h"
#include "System/MainThreadDispatcher_y.h"
#include "XMLViews/Dialogs/Dialog_y.h"
#include "XMLViews/Dialogs/DialogWindow_y.h"

TEST(DialogWindow, TheFirstShowCentresLaterShowsKeepWhereTheUserLeftIt) {
  TForm Main(nullptr);
  Main.SetBounds(1536 + 10, 60, 500, 400);
  Main.Show();
  TyDialogWindow Dialog(nullptr);
  Dialog.SetBounds(0, 0, 300, 150);
  EXPECT_TRUE(Dialog.getFirstTime());
  Dialog.Show();
  EXPECT_FALSE(Dialog.getFirstTime());
  // Centred in Side's work area (1536,40 - 2560,640), the size taken at the
  // primary 144 PPI: 200 x 100 there.
  EXPECT_EQ(Dialog.Left(), 1536 + (1024 - 200) / 2);
  EXPECT_EQ(Dialog.Top(), 40 + (600 - 100) / 2);
  Dialog.Hide();
  // The user moved it; a modal show finds it there.
  Dialog.SetBounds(1536 + 30, 70, Dialog.Width(), Dialog.Height());
  const Integer Left = Dialog.Left(), Top = Dialog.Top();
  PostToMainThread([&] { Dialog.SetModalResult(mrCancel); });
  EXPECT_EQ(Dialog.ShowModal(), mrCancel);
  EXPECT_EQ(Dialog.Left(), Left);
  EXPECT_EQ(Dialog.Top(), Top);
}

TEST(DialogWindow, AThemeSwitchRepaintsDesignedDialogsButNotLayoutDialogs) {
  const bool Dark = GetThemeDarkMode();
  SetThemeDarkMode(false);
  TyDialogWindow Designed(nullptr);
  TyDialogForm Layout(nullptr);
  EXPECT_EQ(Designed.Color(), ThemePaletteLight()[0]);
  SetThemeDarkMode(true);
  Designed.Perform(WM_THEMECHANGED, 0, 0);
  Layout.Perform(WM_THEMECHANGED, 0, 0);
  EXPECT_EQ(Designed.Color(), ThemePaletteDark()[0]);
  EXPECT_EQ(Layout.Color(), ThemePaletteLight()[0]) << "a layout dialog keeps the colour it was made with";
  SetThemeDarkMode(Dark);
}
