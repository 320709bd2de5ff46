// Colour arithmetic shared by the drawing code: system-colour resolution,
// the dark-colour test, blends, pixel blends for softened corners, and
// vertical gradients drawn band by band.
//
// Colours are 0x00BBGGRR; a value negative as a signed 32-bit integer names
// a system colour by its low byte. The transparent value 0x1FFFFFFF blends
// like white.
#pragma once

#include "Platform/Gui/Gdi_y.h"
#include "System/Color_xT.h"

// The current system colour for a negative Color, else Color unchanged.
TColor SysColorToRGB(TColor Color);
// Hue, luminance and saturation on the scale 0 to 240 (the shell's rule).
void ColorRGBToHLS(TColor RGB, uint16_t& Hue, uint16_t& Luminance, uint16_t& Saturation);
// True when Color's luminance is below 120 of 240.
bool IsDarkColor(TColor Color);
// Per channel (Percent × a + (100 − Percent) × b) / 100; Percent as a byte.
TColor BlendColors(TColor ColorA, TColor ColorB, Integer Percent);
// The same on 255; Weight as a byte.
TColor BlendColors255(TColor ColorA, TColor ColorB, Integer Weight);
// The same on 255 with Weight a full integer.
TColor BlendColorsRGB255(TColor ColorA, TColor ColorB, Integer Weight);
// Blends the pixel at (X, Y) toward Color, the pixel keeping Percent;
// nothing outside the device context's clip or bitmap.
void BlendPixel(HDC DC, Integer X, Integer Y, TColor Color, Integer Percent);
// Soften one corner of Rect: the corner pixel keeps 33 %, its two
// neighbours along the edges 66 %.
void RoundCornerTopLeft(HDC DC, const TRect& Rect, TColor Color);
void RoundCornerTopRight(HDC DC, const TRect& Rect, TColor Color);
void RoundCornerBottomLeft(HDC DC, const TRect& Rect, TColor Color);
void RoundCornerBottomRight(HDC DC, const TRect& Rect, TColor Color);
// Fills Rect top to bottom from FromColor to ToColor, one solid fill per
// band of rows of one colour.
void GradientFillRect(HDC DC, const TRect& Rect, TColor FromColor, TColor ToColor);
