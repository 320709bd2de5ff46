// The display coordinates and the three devices: a device context the
// caller owns (TxDC), a printer (TxPrinterDC) and a window (TxWindowDC);
// and a back-buffered
// class-library canvas (TxDoubleBufferedCanvas). Main thread only.
#pragma once

#include <vector>

#include "Collections/ObjectList18_xI.h"
#include "Drawing/DC_xI.h"
#include "Platform/Gui/Graphics_y.h"
#include "Platform/Gui/Printer_y.h"
#include "System/Object_xT.h"

class TxDisplayPoint : public TxObject, public virtual IxDisplayPoint {
 public:
  TxDisplayPoint(Int64 X, Int64 Y) : _X(X), _Y(Y) {}
  explicit TxDisplayPoint(const TPoint& P) : _X(P.X), _Y(P.Y) {}
  explicit TxDisplayPoint(const TPoint64& P) : _X(P.X), _Y(P.Y) {}
  Ref<IxDisplayPoint> getDisplayPoint(Int64 dX, Int64 dY) override;
  TPoint getPoint() override;
  TPoint64 getPoint64() override { return TPoint64{_X, _Y}; }
  Int64 getX() override { return _X; }
  Int64 getY() override { return _Y; }

 private:
  Int64 _X, _Y;
};

class TxDisplayRect : public TxObject, public virtual IxDisplayRect {
 public:
  // Every constructor normalises (Left ≤ Right, Top ≤ Bottom).
  TxDisplayRect(Int64 Left, Int64 Top, Int64 Right, Int64 Bottom);
  TxDisplayRect(const Ref<IxDisplayPoint>& DisplayPoint1, const Ref<IxDisplayPoint>& DisplayPoint2);
  explicit TxDisplayRect(const TRect& R) : TxDisplayRect(R.Left, R.Top, R.Right, R.Bottom) {}
  explicit TxDisplayRect(const TRect64& R) : TxDisplayRect(R.Left, R.Top, R.Right, R.Bottom) {}

  bool Overlap(const Ref<IxDisplayRect>& DisplayRect, Ref<IxDisplayRect>& OverlapRect) override;
  TRect getRect32() override;
  TRect64 getRect64() override { return TRect64{_Left, _Top, _Right, _Bottom}; }
  Ref<IxDisplayPoint> getLT() override;
  Ref<IxDisplayPoint> getRB() override;
  Int64 getWidth() override { return _Right - _Left; }
  Int64 getHeight() override { return _Bottom - _Top; }
  // The setters store their value unchanged (no normalising).
  Int64 getLeft() override { return _Left; }
  void setLeft(Int64 Value) override { _Left = Value; }
  Int64 getTop() override { return _Top; }
  void setTop(Int64 Value) override { _Top = Value; }
  Int64 getRight() override { return _Right; }
  void setRight(Int64 Value) override { _Right = Value; }
  Int64 getBottom() override { return _Bottom; }
  void setBottom(Int64 Value) override { _Bottom = Value; }

 private:
  Int64 _Left, _Top, _Right, _Bottom;
};

// A device context the caller owns and releases.
class TxDC : public TxObject, public virtual IxDC {
 public:
  explicit TxDC(HDC DC) : _DC(DC) {}
  void BeginPaint(bool, HDC) override {}
  void EndPaint(bool, HDC) override {}
  void PushDC(HDC) override {}
  void PopDC() override {}
  HDC getDC() override { return _DC; }
  // Never asked of this device: ends the process.
  Ref<IxDisplayRect> getClipExtent() override;
  Integer getClientWidth() override { return GetDeviceCaps(_DC, HORZRES); }
  Integer getClientHeight() override { return GetDeviceCaps(_DC, VERTRES); }
  bool getVisible() override { return _Visible; }
  void setVisible(bool Visible) override { _Visible = Visible; }

 private:
  HDC _DC;
  bool _Visible = true;
};

// A printer's device context, made at construction ("WINSPOOL" with the
// printer's name and the device mode) and deleted at destruction. Raises
// QuillException "Cannot create WINSPOOL" when it cannot be made.
class TxPrinterDC : public TxObject, public virtual IxDC {
 public:
  TxPrinterDC(StringView PrinterName, const TDeviceMode* DeviceMode);
  ~TxPrinterDC() noexcept override;
  void BeginPaint(bool, HDC) override {}
  void EndPaint(bool, HDC) override {}
  // Never asked of a printer: these end the process.
  void PushDC(HDC) override;
  void PopDC() override;
  Ref<IxDisplayRect> getClipExtent() override;
  HDC getDC() override { return _PrinterDC; }
  Integer getClientWidth() override { return GetDeviceCaps(_PrinterDC, HORZRES); }
  Integer getClientHeight() override { return GetDeviceCaps(_PrinterDC, VERTRES); }
  bool getVisible() override { return _Visible; }
  void setVisible(bool Visible) override { _Visible = Visible; }

 private:
  HDC _PrinterDC = nullptr;
  bool _Visible = true;
};

// A window's device. The window's surface is a back buffer of its own (the
// screen takes it in the window's paint event), so a visible paint of the
// window itself draws straight on it, and what it drew is shown when the
// paint ends. Before the window's first paint (a page being made) a hidden
// device draws on the window's surface too: that paint draws over all of it
// and nothing of it has been shown. Else a hidden device paints on a picture of its own, made from
// the window's and kept while the client size stays; what was drawn there
// goes to the window with the next visible paint, which then drops the
// picture. A paint for another device context (a print of the client
// area) draws on that picture too and copies all of it through that
// device context's clip.
class TxWindowDC : public TxObject, public virtual IxDC {
 public:
  explicit TxWindowDC(HWND Window);
  ~TxWindowDC() noexcept override;
  void BeginPaint(bool Paint, HDC DC) override;
  void EndPaint(bool Paint, HDC DC) override;
  void PushDC(HDC DC) override;
  void PopDC() override;
  HDC getDC() override { return _MemDC; }
  Ref<IxDisplayRect> getClipExtent() override;
  Integer getClientWidth() override;
  Integer getClientHeight() override;
  bool getVisible() override { return _Visible; }
  void setVisible(bool Visible) override { _Visible = Visible; }

 private:
  HWND _Window;
  HDC _MemDC = nullptr;
  HDC _WinDC = nullptr;
  Integer _OldMode = 0;
  HBITMAP _NewBMP = nullptr;
  TRect _Unshown{};                               // drawn on the back buffer, not yet copied to the window
  bool _Direct = false;                           // this paint draws on the window's own surface
  Integer _PaintedWidth = 0, _PaintedHeight = 0;  // the client size of the last paint
  std::vector<TRect> _Drawn;
  Integer _NewBMPWidth = 0;
  Integer _NewBMPHeight = 0;
  HGDIOBJ _OldBMP = nullptr;
  Ref<IxObjectStack18<IxDisplayRect>> _Clips;
  bool _Visible = true;
};

// A class-library canvas drawing on a memory bitmap that is copied onto the
// target canvas when the object is destroyed.
class TxDoubleBufferedCanvas : public TCanvas {
 public:
  explicit TxDoubleBufferedCanvas(TCanvas& Canvas);
  ~TxDoubleBufferedCanvas() noexcept override;

 private:
  TCanvas& _Canvas;
  HDC _DC = nullptr;
  HBITMAP _BitmapNew = nullptr;
  HGDIOBJ _BitmapOld = nullptr;
};
