// The window and arrow renderers: process-wide painters of small window
// parts. The window renderer draws the close, modified-close, dock, float
// and scroll glyphs (through the glyph renderer, in palette colours 16 to
// 23) and the small right arrow, and tells their sizes (the menu font's
// small glyph size G: squares of G, the arrow 3 × G, at 96 DPI). The arrow
// renderer holds one filled-triangle painter per direction.
//
// Each painter has two forms: one on a class-library canvas (coordinates of
// the window) and one on a drawing-layer canvas. The arrows on a drawing-
// layer canvas open a paint on it and draw through a `TCanvasAdapter`; that
// canvas must have no origin offsets (an assertion failure otherwise, the
// paint ended first). The scroll glyphs on a drawing-layer canvas take the
// rectangle in canvas coordinates (the glyph renderer moves it by the
// offsets).
#pragma once

#include "Drawing/Canvas_xI.h"
#include "Platform/Gui/Graphics_y.h"
#include "System/Object_y.h"

enum TScrollDirection { sdLeft, sdRight, sdUp, sdDown };

struct IyArrowRendererArrow : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{47B1C3E2-9D05-4A76-B8F1-0E2D6C5A9371}");
  // The triangle of the direction for the point (X, Y - 1) and Size, filled
  // and outlined in Color; the canvas's pen colour is kept.
  virtual void Draw(TCanvas& Canvas, Integer X, Integer Y, Integer Size, TColor Color) = 0;
  virtual void Draw(const Ref<IxCanvas>& Canvas, Integer X, Integer Y, Integer Size, TColor Color) = 0;
  virtual TScrollDirection getScrollDirection() = 0;
};
Y_REGISTER_INTERFACE(IyArrowRendererArrow);

struct IyArrowRenderer : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{C05E8A19-3F62-4D7B-91A4-6B2E0D8F5C43}");
  virtual Ref<IyArrowRendererArrow> getLeftArrow() = 0;
  virtual Ref<IyArrowRendererArrow> getUpArrow() = 0;
  virtual Ref<IyArrowRendererArrow> getRightArrow() = 0;
  virtual Ref<IyArrowRendererArrow> getDownArrow() = 0;
};
Y_REGISTER_INTERFACE(IyArrowRenderer);

struct IyWindowRenderer : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{8D2F6B40-71A3-4E95-A0C8-5F3B19E2D764}");
  virtual void PaintRightArrow(const Ref<IxCanvas>& Canvas, Integer X, Integer Y, Integer Size, TColor Color) = 0;
  virtual void PaintRightArrow(TCanvas& Canvas, Integer X, Integer Y, Integer Size, TColor Color) = 0;
  virtual void PaintCloseButton(TCanvas& Canvas, const TRect& Rect, bool IsActive, bool IsHot, bool IsPressed) = 0;
  virtual void PaintCloseButtonDirty(TCanvas& Canvas, const TRect& Rect, bool IsActive, bool IsHot, bool IsPressed) = 0;
  virtual void PaintDockButton(TCanvas& Canvas, const TRect& Rect, bool IsActive, bool IsHot, bool IsPressed) = 0;
  virtual void PaintFloatButton(TCanvas& Canvas, const TRect& Rect, bool IsActive, bool IsHot, bool IsPressed) = 0;
  virtual void PaintLeftScrollButton(const Ref<IxCanvas>& Canvas, const TRect& Rect, bool IsActive) = 0;
  virtual void PaintLeftScrollButton(TCanvas& Canvas, const TRect& Rect, bool IsActive) = 0;
  virtual void PaintRightScrollButton(const Ref<IxCanvas>& Canvas, const TRect& Rect, bool IsActive) = 0;
  virtual void PaintRightScrollButton(TCanvas& Canvas, const TRect& Rect, bool IsActive) = 0;
  virtual TSize GetRightArrowSize() = 0;
  virtual TSize GetCloseButtonSize() = 0;
  virtual TSize GetDockButtonSize() = 0;
  virtual TSize GetFloatButtonSize() = 0;
  virtual TSize GetLeftScrollButtonSize() = 0;
  virtual TSize GetRightScrollButtonSize() = 0;
};
Y_REGISTER_INTERFACE(IyWindowRenderer);

Ref<IyArrowRenderer> ArrowRenderer();
Ref<IyWindowRenderer> WindowRenderer();
void ReleaseWindowRenderers();
