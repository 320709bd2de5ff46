// The track bar: its position by keys and the mouse, kept inside its range,
// and its parts drawn by the theme renderer's track-bar class.
#include <gtest/gtest.h>

#include "Platform/Gui/GuiWindow_y.h"
#include "Platform/Gui/Theme_y.h"
#include "Platform/Gui/TrackBar_y.h"
#include "WindowTestSupport.h"

namespace {

// Drives a real track bar on a shown form by key messages and injected mouse input, then checks
// its position, its change notifications and its painted pixels. Each test builds its own fixture,
// so it starts from range 0 to 10, position 5, with the bar asked to take the focus. Mouse points
// and sampled pixels are derived from the rectangles the bar reports, so the tests do not repeat
// its layout in numbers.
struct TyTrackBarForm {
  TForm Form{nullptr};
  TTrackBar* Bar;
  int Changes = 0;
  TyTrackBarForm() {
    Form.SetBounds(50, 50, 300, 100);
    Bar = new TTrackBar(&Form);
    Bar->SetParent(&Form);
    Bar->SetBounds(10, 10, 200, 45);
    Bar->SetRange(0, 10);
    Bar->SetPosition(5);
    // Connected after the range and position are set, so the setup does not count as a change.
    Bar->OnChange = [this](TWinControl*) { ++Changes; };
    Form.Show();
    Bar->SetFocus();
  }
};

TEST(TrackBar, KeysStepInsideTheRange) {
  TyTrackBarForm F;
  const struct {
    WORD Key;
    Integer Position;
  } Steps[] = {{VK_RIGHT, 6}, {VK_LEFT, 5},   {VK_DOWN, 6},  {VK_UP, 5},   {VK_NEXT, 7}, {VK_PRIOR, 5},
               {VK_END, 10},  {VK_RIGHT, 10}, {VK_NEXT, 10}, {VK_HOME, 0}, {VK_LEFT, 0}, {VK_PRIOR, 0}};
  // Last starts at the fixture's position. A step counts only if its position differs from the one
  // before: VK_RIGHT at 10 adds nothing, and the twelve steps make 8 changes.
  int Expected = 0, Last = 5;
  for (const auto& S : Steps) {
    F.Bar->Perform(WM_KEYDOWN, S.Key, 0);
    EXPECT_EQ(F.Bar->Position(), S.Position) << "key " << S.Key;
    Expected += S.Position != Last;
    Last = S.Position;
  }
  EXPECT_EQ(F.Changes, Expected) << "OnChange only for real changes";
  EXPECT_EQ(F.Bar->Perform(WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
  // A narrower range takes the position with it; a reversed one is empty.
  F.Bar->SetPosition(9);
  F.Bar->SetRange(2, 4);
  EXPECT_EQ(F.Bar->Position(), 4);
  // The minimum wins over a smaller maximum: 3 and 1 give a maximum of 3, and the position goes
  // from 4 to 3.
  F.Bar->SetRange(3, 1);
  EXPECT_EQ(F.Bar->Max(), 3);
  EXPECT_EQ(F.Bar->Position(), 3);
}

TEST(TrackBar, TheMousePagesAndDragsTheThumb) {
  TyTrackBarForm F;
  const TRect Thumb = F.Bar->ThumbRect();
  const TRect Channel = F.Bar->ChannelRect();
  const Integer Y = (Thumb.Top + Thumb.Bottom) / 2;
  // Right of the thumb: one page up; left of it: one page down.
  InjectMouse(F.Bar, 0, 1, TPoint{Channel.Right - 2, Y});
  InjectMouse(F.Bar, 1, 1, TPoint{Channel.Right - 2, Y});
  EXPECT_EQ(F.Bar->Position(), 7);
  InjectMouse(F.Bar, 0, 1, TPoint{Channel.Left + 1, Y});
  InjectMouse(F.Bar, 1, 1, TPoint{Channel.Left + 1, Y});
  EXPECT_EQ(F.Bar->Position(), 5);
  // The thumb dragged follows the pointer, past the ends to the ends.
  const TRect T = F.Bar->ThumbRect();
  const Integer X = (T.Left + T.Right) / 2;
  InjectMouse(F.Bar, 0, 1, TPoint{X, Y});
  // Three tenths along the channel, which is position 3 on the range 0 to 10.
  const Integer Quarter = Channel.Left + (Channel.Right - Channel.Left) * 3 / 10;
  InjectMouse(F.Bar, 2, 1, TPoint{Quarter, Y});
  EXPECT_EQ(F.Bar->Position(), 3);
  InjectMouse(F.Bar, 2, 1, TPoint{Channel.Right + 40, Y});
  EXPECT_EQ(F.Bar->Position(), 10);
  InjectMouse(F.Bar, 1, 1, TPoint{Channel.Right + 40, Y});
  // No button is held here. A drag still active would take the position to 0.
  InjectMouse(F.Bar, 2, 0, TPoint{Channel.Left, Y});
  EXPECT_EQ(F.Bar->Position(), 10) << "released: moves no longer drag";
}

TEST(TrackBar, PartsAreDrawnByTheTrackBarClass) {
  TyTrackBarForm F;
  F.Bar->Frequency = 5;
  // At 0 the thumb is clear of the middle, where the channel's own colour is sampled.
  F.Bar->SetPosition(0);
  F.Bar->Invalidate();
  UpdateWindow(F.Bar->Handle());
  HTHEME Theme = OpenThemeData(nullptr, u"TRACKBAR");
  ASSERT_TRUE(Theme);
  COLORREF Track = 0, ThumbFill = 0, Tic = 0;
  GetThemeColor(Theme, TKP_TRACK, TRS_NORMAL, TMT_FILLCOLOR, &Track);
  // The focused state is asked for because the fixture gave the bar the focus.
  GetThemeColor(Theme, TKP_THUMB, TUS_FOCUSED, TMT_FILLCOLOR, &ThumbFill);
  GetThemeColor(Theme, TKP_TICS, TSS_NORMAL, TMT_COLOR, &Tic);
  CloseThemeData(Theme);
  const TRect Channel = F.Bar->ChannelRect(), Thumb = F.Bar->ThumbRect();
  HWND W = F.Bar->Handle();
  // With range 0 to 10 and a frequency of 5, the middle of the channel is where the tic of 5
  // stands. Samples at Middle + 3 step aside from it.
  const Integer Middle = (Channel.Left + Channel.Right) / 2;
  EXPECT_EQ(WindowScreenPixel(W, Middle + 3, (Channel.Top + Channel.Bottom) / 2), Track) << "the channel";
  EXPECT_EQ(WindowScreenPixel(W, (Thumb.Left + Thumb.Right) / 2, Thumb.Top + 3), ThumbFill) << "the thumb at 0";
  EXPECT_EQ(WindowScreenPixel(W, Middle, Thumb.Bottom + 3), Tic) << "the tic of 5";
  EXPECT_EQ(WindowScreenPixel(W, Middle + 3, Thumb.Bottom + 3), GetSysColor(COLOR_BTNFACE)) << "between tics";
  EXPECT_EQ(WindowScreenPixel(W, Channel.Right, Thumb.Bottom + 3), Tic) << "the tic of 10";
}

}  // namespace
