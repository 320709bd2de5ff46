// A memory canvas of W × H pixels for the menu tests: the drawing calls
// land on a bitmap whose pixels the test reads back.
#pragma once

#include "Platform/Gui/Gdi_y.h"
#include "Platform/Gui/Graphics_y.h"

struct TyMenuCanvas {
  TyMenuCanvas(Integer W, Integer H) : DC(CreateCompatibleDC(nullptr)), Bitmap(CreateCompatibleBitmap(DC, W, H)) {
    Old = SelectObject(DC, Bitmap);
    Canvas.setHandle(DC);
  }
  ~TyMenuCanvas() {
    Canvas.setHandle(nullptr);
    SelectObject(DC, Old);
    DeleteObject(Bitmap);
    DeleteDC(DC);
  }
  TyMenuCanvas(const TyMenuCanvas&) = delete;
  TyMenuCanvas& operator=(const TyMenuCanvas&) = delete;
  COLORREF Pixel(Integer X, Integer Y) { return GetPixel(DC, X, Y); }
  HDC DC;
  HBITMAP Bitmap;
  HGDIOBJ Old;
  TCanvas Canvas;
};
