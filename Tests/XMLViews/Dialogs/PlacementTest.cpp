// Dialog places on two screens: "Main" (primary, 144 PPI, work area
// 0,0-1536,1100) and "Side" (96 PPI, work area 1536,40-2560,640).
#include <gtest/gtest.h>

#include "Controls/Form_y.h"
#include "Controls/Placement_y.h"

TEST(DialogPlacement, MonitorsByName) {
  TMonitor M;
  ASSERT_TRUE(PrimaryMonitor(M));
  EXPECT_EQ(MonitorDeviceName(M), u"Main");
  EXPECT_EQ(PrimaryMonitorPixelsPerInch(), 144);
  ASSERT_TRUE(FindMonitorByName(u"Side", M));
  EXPECT_EQ(M.PixelsPerInch, 96);
  EXPECT_FALSE(FindMonitorByName(u"side", M));
  EXPECT_FALSE(FindMonitorByName(u"", M));
}

TEST(DialogPlacement, PlacesAreReadBackClampedOrCentred) {
  TyForm Form(nullptr);
  // Sizes at the primary 144 PPI: 600 x 300 appear as 400 x 200 on Side.
  Form.SetBounds(1536 + 100, 40 + 50, 600, 300);
  TyDialogPlace P = GetDialogPlacement(&Form);
  EXPECT_EQ(P.MonitorName, u"Side");
  EXPECT_EQ(P.Left, 100);
  EXPECT_EQ(P.Top, 50);
  EXPECT_EQ(P.Width, 900);  // 600 converted from 96 to 144 PPI
  EXPECT_EQ(P.Height, 450);

  struct Case {
    TyDialogPlace Place;
    Integer Left, Top;
  };
  const Case Cases[] = {
      // Inside the work area: as remembered.
      {{u"Side", 100, 50, 600, 300}, 1536 + 100, 40 + 50},
      // Past the right and bottom edges (work area shrunk): pulled back by
      // the scaled size 400 x 200.
      {{u"Side", 900, 500, 600, 300}, 2560 - 400, 640 - 200},
      // Larger than the work area: left and top edges win.
      {{u"Side", 10, 10, 3000, 1200}, 1536, 40},
      // Before the left edge.
      {{u"Side", -50, -20, 600, 300}, 1536, 40},
      // On the primary: no conversion.
      {{u"Main", 1400, 20, 600, 300}, 1536 - 600, 20},
      // A monitor that is gone: centred on the primary (no other form).
      {{u"Gone", 5, 5, 600, 300}, (1536 - 600) / 2, (1100 - 300) / 2},
  };
  for (size_t I = 0; I < std::size(Cases); ++I) {
    SetDialogPlacement(&Form, Cases[I].Place);
    EXPECT_EQ(Form.Left(), Cases[I].Left) << I;
    EXPECT_EQ(Form.Top(), Cases[I].Top) << I;
    EXPECT_EQ(Form.Width(), Cases[I].Place.Width) << I;
    EXPECT_EQ(Form.Height(), Cases[I].Place.Height) << I;
  }
}

TEST(DialogPlacement, CentresOnTheMainFormsMonitorAtItsPPI) {
  TForm Main(nullptr);
  Main.SetBounds(1536 + 10, 60, 500, 400);
  TyForm Dialog(nullptr);
  Dialog.SetBounds(0, 0, 600, 300);
  CenterOnMainFormMonitor(&Dialog);
  // Side: 600 x 300 at 144 PPI are 400 x 200 there.
  EXPECT_EQ(Dialog.Left(), 1536 + (1024 - 400) / 2);
  EXPECT_EQ(Dialog.Top(), 40 + (600 - 200) / 2);
  EXPECT_EQ(Dialog.Width(), 600);
  // A remembered monitor that is gone centres on the main form's monitor.
  SetDialogPlacement(&Dialog, TyDialogPlace{u"Gone", 0, 0, 600, 300});
  EXPECT_EQ(Dialog.Left(), 1536 + (1024 - 400) / 2);
}

TEST(DialogPlacement, ClampsAWindowIntoAWorkArea) {
  TMonitor Side;
  ASSERT_TRUE(FindMonitorByName(u"Side", Side));
  TForm Window(nullptr);
  struct Case {
    TRect Bounds;
    Integer Left, Top;
  };
  const Case Cases[] = {
      {{1600, 100, 1600 + 300, 100 + 200}, 1600, 100},
      {{2400, 500, 2400 + 300, 500 + 200}, 2560 - 300, 640 - 200},
      {{1000, 0, 1000 + 300, 0 + 200}, 1536, 40},
      {{1600, 100, 1600 + 1200, 100 + 700}, 1536, 40},
  };
  for (size_t I = 0; I < std::size(Cases); ++I) {
    const TRect& B = Cases[I].Bounds;
    Window.SetBounds(B.Left, B.Top, B.Right - B.Left, B.Bottom - B.Top);
    ClampFormToWorkArea(&Window, Side);
    EXPECT_EQ(Window.Left(), Cases[I].Left) << I;
    EXPECT_EQ(Window.Top(), Cases[I].Top) << I;
    EXPECT_EQ(Window.Width(), B.Right - B.Left) << I;
  }
}

// Window placements are relative to the whole monitor ("Side" starts at
// 1536,0; its work area at 1536,40) and keep the state and the restored
// rectangle.
TEST(FormPlacement, ReadsStateAndRestoredRectangle) {
  TForm Window(nullptr);
  Window.SetBounds(1536 + 100, 50, 400, 300);
  TyFormPlace P = GetFormPlacement(&Window);
  EXPECT_EQ(P.MonitorName, u"Side");
  EXPECT_EQ(P.State, u"Normal");
  EXPECT_EQ(P.Left, 100);
  EXPECT_EQ(P.Top, 50);
  EXPECT_EQ(P.Width, 400);
  EXPECT_EQ(P.Height, 300);

  Window.SetWindowState(wsMaximized);
  EXPECT_EQ(Window.BoundsRect(), (TRect{1536, 40, 2560, 640}));  // the work area
  P = GetFormPlacement(&Window);
  EXPECT_EQ(P.State, u"Maximized");
  EXPECT_EQ(P.Left, 100);
  EXPECT_EQ(P.Width, 400);

  // Maximised to minimised keeps the first restored rectangle.
  Window.SetWindowState(wsMinimized);
  P = GetFormPlacement(&Window);
  EXPECT_EQ(P.State, u"Minimized");
  EXPECT_EQ(P.Left, 100);
  EXPECT_EQ(P.Height, 300);

  Window.SetWindowState(wsNormal);
  EXPECT_EQ(Window.BoundsRect(), (TRect{1636, 50, 2036, 350}));
}

TEST(FormPlacement, RestoresOnItsMonitorInItsState) {
  struct Case {
    TyFormPlace Place;
    TRect Start;         // where the window is before
    TWindowState State;  // afterwards
    TRect Normal;        // the normal-position rectangle afterwards
  };
  const Case Cases[] = {
      // On the same PPI: as saved, pulled into the work area (top 40).
      {{u"Side", u"Normal", 100, 10, 400, 300}, {1600, 100, 1700, 200}, wsNormal, {1636, 40, 2036, 340}},
      // Saved maximised: maximised again, the saved size restorable.
      {{u"Side", u"Maximized", 100, 60, 400, 300}, {1600, 100, 1700, 200}, wsMaximized, {1636, 60, 2036, 360}},
      // Saved on the 96-PPI monitor, now on the 144-PPI one: 1920 wide
      // becomes 2880 before the move; wider than the work area, the left
      // edge wins.
      {{u"Side", u"Normal", 0, 100, 1920, 200}, {10, 10, 110, 110}, wsNormal, {1536, 100, 1536 + 2880, 400}},
      // Saved on the 144-PPI monitor, now on the 96-PPI one.
      {{u"Main", u"Minimized", 30, 40, 900, 600}, {1600, 100, 1700, 200}, wsMinimized, {30, 40, 630, 440}},
      // A monitor that is gone: maximised on the primary, kept in its work area.
      {{u"Gone", u"Normal", 100, 100, 400, 300}, {1600, 100, 1700, 200}, wsMaximized, {1436, 100, 1536, 200}},
  };
  for (size_t I = 0; I < std::size(Cases); ++I) {
    TForm Window(nullptr);
    const TRect& S = Cases[I].Start;
    Window.SetBounds(S.Left, S.Top, S.Right - S.Left, S.Bottom - S.Top);
    SetFormPlacement(&Window, Cases[I].Place);
    EXPECT_EQ(Window.WindowState(), Cases[I].State) << I;
    EXPECT_EQ(Window.NormalBounds(), Cases[I].Normal) << I;
  }
  // Another state text leaves the state alone.
  TForm Window(nullptr);
  Window.SetWindowState(wsMaximized);
  SetFormPlacement(&Window, TyFormPlace{u"Side", u"maximized", 0, 0, 300, 200});
  EXPECT_EQ(Window.WindowState(), wsMaximized);
}

// A shown window takes its state to the window system and back.
TEST(FormPlacement, ShownWindowKeepsItsState) {
  TForm Window(nullptr);
  Window.SetBounds(100, 100, 300, 200);
  Window.SetWindowState(wsMaximized);
  Window.Show();
  EXPECT_EQ(Window.WindowState(), wsMaximized);
  EXPECT_EQ(Window.NormalBounds(), (TRect{100, 100, 400, 300}));
  TyFormPlace P = GetFormPlacement(&Window);
  EXPECT_EQ(P.State, u"Maximized");
  EXPECT_EQ(P.Width, 300);
  Window.SetWindowState(wsNormal);
  EXPECT_EQ(Window.BoundsRect(), (TRect{100, 100, 400, 300}));
  Window.Hide();
}
