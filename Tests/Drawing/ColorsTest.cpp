// Colour arithmetic: blends, the dark test, corners and gradient bands.
#include <gtest/gtest.h>

#include "Drawing/Colors_y.h"
#include "GuiTestSupport.h"
#include "Platform/Gui/Recording_y.h"
#include "Platform/Gui/Theme_y.h"

namespace {

TEST(Colors, BlendsAndTheDarkTest) {
  // Colours are laid out 0xBBGGRR and the first colour takes the percentage: 255 × 50 / 100 is
  // 127.5, cut to 0x7F in both channels.
  EXPECT_EQ(BlendColors(0x0000FF, 0xFF0000, 50), 0x7F007F);
  EXPECT_EQ(BlendColors255(0xFFFFFF, 0x000000, 255), 0xFFFFFF);
  EXPECT_EQ(BlendColors255(0xFFFFFF, 0x000000, 0), 0x000000);
  EXPECT_EQ(BlendColors255(0xFFFFFF, 0x000000, 256), 0x000000);  // the weight is a byte
  EXPECT_EQ(BlendColorsRGB255(0x0000FF, 0, 51), 0x000033);
  // System colours are resolved first; the transparent value blends as white.
  SetSysColorOverride(COLOR_WINDOW, 0x203040);
  EXPECT_EQ(BlendColors(SystemColor(COLOR_WINDOW), 0, 100), 0x203040);
  // The override would otherwise reach the later IsDarkColor check, where 0x203040 counts as dark.
  ClearSysColorOverrides();
  EXPECT_EQ(BlendColors(NoneColorValue, 0, 100), 0xFFFFFF);
  EXPECT_TRUE(IsDarkColor(0x777777));   // luminance 112
  EXPECT_FALSE(IsDarkColor(0x808080));  // luminance 120
  EXPECT_FALSE(IsDarkColor(SystemColor(COLOR_WINDOW)));
  uint16_t H, L, S;
  // Hue, luminance and saturation run from 0 to 240, so full saturation is 240 and blue's hue is
  // two thirds of the circle, 160.
  ColorRGBToHLS(0x0000FF, H, L, S);  // pure red
  EXPECT_EQ(H, 0);
  EXPECT_EQ(L, 120);
  EXPECT_EQ(S, 240);
  ColorRGBToHLS(0xFF0000, H, L, S);  // pure blue
  EXPECT_EQ(H, 160);
}

TEST(Colors, CornersBlendThreePixels) {
  TyBitmapDC B(6, 6);
  // Right and bottom are exclusive, so the bottom right corner pixel is (4, 4), not (5, 5).
  const TRect R{1, 1, 5, 5};
  RoundCornerTopLeft(B.DC, R, 0);
  RoundCornerBottomRight(B.DC, R, 0);
  EXPECT_EQ(GetPixel(B.DC, 1, 1), RGB(84, 84, 84));  // 255 × 33 / 100
  EXPECT_EQ(GetPixel(B.DC, 2, 1), RGB(168, 168, 168));
  EXPECT_EQ(GetPixel(B.DC, 1, 2), RGB(168, 168, 168));
  EXPECT_EQ(GetPixel(B.DC, 4, 4), RGB(84, 84, 84));
  EXPECT_EQ(GetPixel(B.DC, 3, 4), RGB(168, 168, 168));
  EXPECT_EQ(GetPixel(B.DC, 4, 3), RGB(168, 168, 168));
  // Two corners of three pixels change 6 of the 36, which also shows that nothing else was
  // touched.
  EXPECT_EQ(B.Count(0, 0, 6, 6, White), 30);
  // A pixel outside the clip is left alone.
  IntersectClipRect(B.DC, 0, 0, 1, 1);
  BlendPixel(B.DC, 3, 3, 0, 0);
  // GetPixel gives CLR_INVALID outside the clip, so the clip must go before the pixel can be read.
  SelectClipRect(B.DC, nullptr);
  EXPECT_EQ(GetPixel(B.DC, 3, 3), White);
}

TEST(Colors, GradientBands) {
  HDC DC = CreateRecordingDC(20, 20);
  auto Fills = [&] {
    std::vector<TyRecord> F;
    for (const TyRecord& R : RecordingLog(DC))
      if (R.Kind == TyRecordKind::FillRect) F.push_back(R);
    // Emptying the log makes each call return only the fills since the one before.
    ClearRecordingLog(DC);
    return F;
  };
  GradientFillRect(DC, TRect{0, 5, 10, 5}, 0, 0xFFFFFF);
  EXPECT_TRUE(Fills().empty());
  // Equal end colours need no steps, so one fill covers the whole rectangle.
  GradientFillRect(DC, TRect{0, 0, 10, 8}, 0x123456, 0x123456);
  std::vector<TyRecord> F = Fills();
  ASSERT_EQ(F.size(), 1u);
  EXPECT_EQ(F[0].Rect, (TRect{0, 0, 10, 8}));
  GradientFillRect(DC, TRect{2, 0, 12, 10}, 0, 0x0A0A0A);
  F = Fills();
  ASSERT_EQ(F.size(), 10u);
  for (int I = 0; I < 10; ++I) {
    EXPECT_EQ(F[I].Rect, (TRect{2, I, 12, I + 1}));
    // The bands start at the first colour and stop one step short of the second: the last is 9,
    // not 10.
    EXPECT_EQ(F[I].Color, RGB(I, I, I));
  }
  // Two rows per step: five bands of two rows.
  GradientFillRect(DC, TRect{0, 0, 1, 10}, 0, 0x050505);
  F = Fills();
  ASSERT_EQ(F.size(), 5u);
  EXPECT_EQ(F[4].Rect, (TRect{0, 8, 1, 10}));
  EXPECT_EQ(F[4].Color, RGB(4, 4, 4));
  DeleteDC(DC);
}

}  // namespace
