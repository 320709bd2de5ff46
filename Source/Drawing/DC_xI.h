// Display coordinates with 64-bit range and the device-context abstraction
// of the drawing layer.
#pragma once

#include "Platform/Gui/Gdi_y.h"
#include "System/Object_xI.h"

struct IxDisplayPoint : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{8C1E5F02-3B6A-4D9E-A7C4-2F61D08B93E5}");
  // A new point at (X + dX, Y + dY).
  virtual Ref<IxDisplayPoint> getDisplayPoint(Int64 dX, Int64 dY) = 0;
  // X and Y cut to their low 32 bits.
  virtual TPoint getPoint() = 0;
  virtual TPoint64 getPoint64() = 0;
  virtual Int64 getX() = 0;
  virtual Int64 getY() = 0;
};

// A rectangle: Left and Top inclusive, Right and Bottom exclusive.
struct IxDisplayRect : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{3D7A9B14-6E2F-4C81-B5D0-97E4A1C62F38}");
  // OverlapRect always becomes the rectangle spanned by the larger
  // left/top and the smaller right/bottom of the two (the gap between them
  // when they do not overlap); true when that is not empty.
  virtual bool Overlap(const Ref<IxDisplayRect>& DisplayRect, Ref<IxDisplayRect>& OverlapRect) = 0;
  virtual TRect getRect32() = 0;
  virtual TRect64 getRect64() = 0;
  virtual Ref<IxDisplayPoint> getLT() = 0;
  virtual Ref<IxDisplayPoint> getRB() = 0;
  virtual Int64 getWidth() = 0;
  virtual Int64 getHeight() = 0;
  virtual Int64 getLeft() = 0;
  virtual void setLeft(Int64 Value) = 0;
  virtual Int64 getTop() = 0;
  virtual void setTop(Int64 Value) = 0;
  virtual Int64 getRight() = 0;
  virtual void setRight(Int64 Value) = 0;
  virtual Int64 getBottom() = 0;
  virtual void setBottom(Int64 Value) = 0;
};

// A device to draw on. BeginPaint/EndPaint come in pairs with equal
// arguments (Paint false: the device is only measured); PushDC/PopDC in
// pairs. getDC is valid between BeginPaint and EndPaint.
struct IxDC : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{B4F0C7D9-1A25-4E63-8D9B-5C3E7F20A416}");
  virtual void BeginPaint(bool Paint, HDC DC) = 0;
  virtual void EndPaint(bool Paint, HDC DC) = 0;
  virtual void PushDC(HDC DC) = 0;
  virtual void PopDC() = 0;
  virtual HDC getDC() = 0;
  virtual Ref<IxDisplayRect> getClipExtent() = 0;
  virtual Integer getClientWidth() = 0;
  virtual Integer getClientHeight() = 0;
  virtual bool getVisible() = 0;
  virtual void setVisible(bool Visible) = 0;
};
