/*
 * Mixes colours channel by channel and paints the results through GDI. System colours are resolved
 * first, then one weighted average serves both the percent and the 255 scale. The corner functions
 * pass three pixels to the pixel blend, which reads the device context, mixes and writes back, so
 * softening the same corner twice moves it further toward the colour. The gradient works out a
 * colour for each row and merges equal neighbours into one fill.
 */
#include "Drawing/Colors_y.h"

#include <algorithm>
#include <cmath>

#include "Platform/Gui/Graphics_y.h"
#include "Platform/Gui/Theme_y.h"

TColor SysColorToRGB(TColor Color) { return Color < 0 ? static_cast<TColor>(GetSysColor(Color & 0xFF)) : Color; }

// Integer arithmetic with rounding. A grey keeps the preset hue 160 and saturation 0, which also
// avoids dividing by a zero Diff. Pure red gives luminance 61455 / 510 = 120, saturation 240 and
// hue 0.
void ColorRGBToHLS(TColor RGB, uint16_t& Hue, uint16_t& Luminance, uint16_t& Saturation) {
  constexpr int HLSMax = 240, RGBMax = 255;
  const int R = RGB & 0xFF, G = (RGB >> 8) & 0xFF, B = (RGB >> 16) & 0xFF;
  const int Max = std::max({R, G, B}), Min = std::min({R, G, B});
  const int L = ((Max + Min) * HLSMax + RGBMax) / (2 * RGBMax);
  int H = HLSMax * 2 / 3, S = 0;
  if (Max != Min) {
    const int Sum = Max + Min, Diff = Max - Min;
    S = L <= HLSMax / 2 ? (Diff * HLSMax + Sum / 2) / Sum
                        : (Diff * HLSMax + (2 * RGBMax - Sum) / 2) / (2 * RGBMax - Sum);
    const int RD = ((Max - R) * (HLSMax / 6) + Diff / 2) / Diff;
    const int GD = ((Max - G) * (HLSMax / 6) + Diff / 2) / Diff;
    const int BD = ((Max - B) * (HLSMax / 6) + Diff / 2) / Diff;
    H = R == Max ? BD - GD : G == Max ? HLSMax / 3 + RD - BD : 2 * HLSMax / 3 + GD - RD;
    // Hue is a circle: red 255, green 0, blue 128 gives 20 - 40 = -20, which becomes 220.
    if (H < 0) H += HLSMax;
    if (H > HLSMax) H -= HLSMax;
  }
  Hue = static_cast<uint16_t>(H), Luminance = static_cast<uint16_t>(L), Saturation = static_cast<uint16_t>(S);
}

bool IsDarkColor(TColor Color) {
  uint16_t H, L, S;
  ColorRGBToHLS(static_cast<TColor>(ColorToRGB(Color)), H, L, S);
  // Grey 126 has luminance 119 and counts as dark; grey 127 has 120 and does not.
  return L < 120;
}

static TColor Blend(TColor A, TColor B, int64_t Weight, int64_t Scale) {
  TColor Result = 0;
  for (int Shift = 0; Shift < 24; Shift += 8) {
    const int64_t CA = (A >> Shift) & 0xFF, CB = (B >> Shift) & 0xFF;
    // Weight is A's share and the division drops the fraction: 33 of 100 with 255 over 0 gives
    // 8415 / 100 = 84. 64 bits hold the product even for a full-range Weight.
    const int64_t Channel = (Weight * CA + (Scale - Weight) * CB) / Scale;
    Result |= static_cast<TColor>((Channel & 0xFF) << Shift);
  }
  return Result;
}

TColor BlendColors(TColor ColorA, TColor ColorB, Integer Percent) {
  return Blend(SysColorToRGB(ColorA), SysColorToRGB(ColorB), static_cast<uint8_t>(Percent), 100);
}

TColor BlendColors255(TColor ColorA, TColor ColorB, Integer Weight) {
  return Blend(SysColorToRGB(ColorA), SysColorToRGB(ColorB), static_cast<uint8_t>(Weight), 255);
}

TColor BlendColorsRGB255(TColor ColorA, TColor ColorB, Integer Weight) {
  return Blend(SysColorToRGB(ColorA), SysColorToRGB(ColorB), Weight, 255);
}

void BlendPixel(HDC DC, Integer X, Integer Y, TColor Color, Integer Percent) {
  const COLORREF Pixel = GetPixel(DC, X, Y);
  // CLR_INVALID is negative as a TColor, so without this return the blend would take it for a
  // system colour.
  if (Pixel == CLR_INVALID) return;
  SetPixel(DC, X, Y, static_cast<COLORREF>(BlendColors(static_cast<TColor>(Pixel), Color, Percent)));
}

// The corner pixel at (X, Y) and its neighbours one step along DX and DY.
static void Corner(HDC DC, Integer X, Integer Y, Integer DX, Integer DY, TColor Color) {
  BlendPixel(DC, X, Y, Color, 33);
  BlendPixel(DC, X + DX, Y, Color, 66);
  BlendPixel(DC, X, Y + DY, Color, 66);
}

// The steps point into the rectangle. Right and Bottom are exclusive, so the other corners start
// one pixel before them.
void RoundCornerTopLeft(HDC DC, const TRect& R, TColor Color) { Corner(DC, R.Left, R.Top, 1, 1, Color); }
void RoundCornerTopRight(HDC DC, const TRect& R, TColor Color) { Corner(DC, R.Right - 1, R.Top, -1, 1, Color); }
void RoundCornerBottomLeft(HDC DC, const TRect& R, TColor Color) { Corner(DC, R.Left, R.Bottom - 1, 1, -1, Color); }
void RoundCornerBottomRight(HDC DC, const TRect& R, TColor Color) {
  Corner(DC, R.Right - 1, R.Bottom - 1, -1, -1, Color);
}

static void FillBand(HDC DC, const TRect& R, TColor Color) {
  HBRUSH Brush = CreateSolidBrush(static_cast<COLORREF>(Color) & 0xFFFFFF);
  HGDIOBJ Old = SelectObject(DC, Brush);
  FillRect(DC, &R, Brush);
  // The former brush goes back first, because GDI does not delete an object that is still
  // selected.
  SelectObject(DC, Old);
  DeleteObject(Brush);
}

void GradientFillRect(HDC DC, const TRect& Rect, TColor FromColor, TColor ToColor) {
  // Besides skipping empty rectangles, this keeps the height below from being a zero divisor.
  if (Rect.Top >= Rect.Bottom) return;
  const TColor From = SysColorToRGB(FromColor), To = SysColorToRGB(ToColor);
  double Step[3];
  int Start[3];
  for (int C = 0; C < 3; ++C) {
    Start[C] = (From >> (8 * C)) & 0xFF;
    // The divisor is the full height, so the last row stops one step short of To: 0 to 100 over 4
    // rows gives 0, 25, 50, 75.
    Step[C] = static_cast<double>(((To >> (8 * C)) & 0xFF) - Start[C]) / (Rect.Bottom - Rect.Top);
  }
  auto RowColour = [&](Integer Row) {
    TColor Colour = 0;
    for (int C = 0; C < 3; ++C) {
      const int V = Start[C] + static_cast<int>(std::trunc(Step[C] * (Row - Rect.Top)));
      Colour |= static_cast<TColor>((V & 0xFF) << (8 * C));
    }
    return Colour;
  };
  Integer BandTop = Rect.Top;
  // Masked like the row colours, so that high bits in From cannot make equal rows look different.
  TColor BandColour = From & 0xFFFFFF;
  for (Integer Row = Rect.Top + 1; Row < Rect.Bottom; ++Row) {
    const TColor Colour = RowColour(Row);
    if (Colour != BandColour) {
      FillBand(DC, TRect{Rect.Left, BandTop, Rect.Right, Row}, BandColour);
      BandTop = Row, BandColour = Colour;
    }
  }
  // The loop fills a band when the next colour begins, which leaves the last one to fill here.
  if (BandTop != Rect.Bottom) FillBand(DC, TRect{Rect.Left, BandTop, Rect.Right, Rect.Bottom}, BandColour);
}
