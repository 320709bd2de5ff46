// The menu tests' helpers: a memory canvas of W × H pixels (the drawing
// calls land on a bitmap whose pixels the test reads back), a bar placed on
// a form and bound to a manager, and a captioned action of a manager.
#pragma once

#include <memory>

#include "Controls/Menus/ActionManagerW_y.h"
#include "Platform/Gui/Gdi_y.h"
#include "Platform/Gui/Graphics_y.h"

template <class TyBar>
TyBar* NewBarOn(TWinControl* Form, TActionManager* Manager) {
  auto* Bar = new TyBar(Form);
  Bar->SetParent(Form);
  Bar->SetActionManager(Manager);
  return Bar;
}

inline TActionW* NewCaptionedAction(TActionManagerW& Manager, StringView Caption) {
  auto A = std::make_unique<TActionW>();
  A->SetCaption(Caption);
  return Manager.AddAction(std::move(A));
}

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
