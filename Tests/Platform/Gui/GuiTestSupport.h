// Helpers of the GUI tests: a memory device context over a white bitmap and
// pixel rows as texts ("X" where a pixel has the colour asked for, "." elsewhere).
#pragma once

#include <string>

#include "Platform/Gui/Gdi_y.h"

// Owns a memory device context with a bitmap selected into it, so a test can draw with
// device-context calls and then read the pixels back. Row, Column and Count treat the end
// coordinate as excluded: Count over 1 to 12 in both directions looks at 11 by 11, or 121, pixels.
class TyBitmapDC {
 public:
  TyBitmapDC(int Width, int Height)
      : DC(CreateCompatibleDC(nullptr)), Bitmap(CreateCompatibleBitmap(DC, Width, Height)) {
    Old = SelectObject(DC, Bitmap);
  }
  ~TyBitmapDC() {
    // By the GDI rule a bitmap must not be deleted while selected, so the former object goes back
    // first.
    SelectObject(DC, Old);
    DeleteObject(Bitmap);
    DeleteDC(DC);
  }
  // A copy would release the same handles twice.
  TyBitmapDC(const TyBitmapDC&) = delete;
  TyBitmapDC& operator=(const TyBitmapDC&) = delete;

  std::string Row(int Y, int X0, int X1, COLORREF Colour) const {
    std::string S;
    for (int X = X0; X < X1; ++X) S += GetPixel(DC, X, Y) == Colour ? 'X' : '.';
    return S;
  }
  std::string Column(int X, int Y0, int Y1, COLORREF Colour) const {
    std::string S;
    for (int Y = Y0; Y < Y1; ++Y) S += GetPixel(DC, X, Y) == Colour ? 'X' : '.';
    return S;
  }
  int Count(int X0, int Y0, int X1, int Y1, COLORREF Colour) const {
    int N = 0;
    for (int Y = Y0; Y < Y1; ++Y)
      for (int X = X0; X < X1; ++X) N += GetPixel(DC, X, Y) == Colour;
    return N;
  }
  void Clear(COLORREF Colour = RGB(255, 255, 255)) {
    HBRUSH B = CreateSolidBrush(Colour);
    const TSize S = GetBitmapSize(Bitmap);
    const TRect R{0, 0, S.cx, S.cy};
    FillRect(DC, &R, B);
    DeleteObject(B);
  }

  // Must stay declared before Bitmap: members initialise in declaration order and Bitmap's
  // initialiser reads DC.
  HDC DC;
  HBITMAP Bitmap;
  HGDIOBJ Old;
};

constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);
