#include "Drawing/DC_xT.h"

#include <algorithm>

#include "Collections/ObjectList18_xT.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "System/Exceptions_y.h"

Ref<IxDisplayPoint> TxDisplayPoint::getDisplayPoint(Int64 dX, Int64 dY) {
  return New<TxDisplayPoint>(_X + dX, _Y + dY);
}

TPoint TxDisplayPoint::getPoint() { return TPoint{static_cast<Integer>(_X), static_cast<Integer>(_Y)}; }

TxDisplayRect::TxDisplayRect(Int64 Left, Int64 Top, Int64 Right, Int64 Bottom)
    : _Left(std::min(Left, Right)),
      _Top(std::min(Top, Bottom)),
      _Right(std::max(Left, Right)),
      _Bottom(std::max(Top, Bottom)) {}

TxDisplayRect::TxDisplayRect(const Ref<IxDisplayPoint>& DisplayPoint1, const Ref<IxDisplayPoint>& DisplayPoint2)
    : TxDisplayRect(DisplayPoint1->getX(), DisplayPoint1->getY(), DisplayPoint2->getX(), DisplayPoint2->getY()) {}

bool TxDisplayRect::Overlap(const Ref<IxDisplayRect>& DisplayRect, Ref<IxDisplayRect>& OverlapRect) {
  const Ref<IxDisplayPoint> LT =
      New<TxDisplayPoint>(std::max(_Left, DisplayRect->getLeft()), std::max(_Top, DisplayRect->getTop()));
  const Ref<IxDisplayPoint> RB =
      New<TxDisplayPoint>(std::min(_Right, DisplayRect->getRight()), std::min(_Bottom, DisplayRect->getBottom()));
  OverlapRect = New<TxDisplayRect>(LT, RB);
  return LT->getX() < RB->getX() && LT->getY() < RB->getY();
}

TRect TxDisplayRect::getRect32() {
  return TRect{static_cast<Integer>(_Left), static_cast<Integer>(_Top), static_cast<Integer>(_Right),
               static_cast<Integer>(_Bottom)};
}

Ref<IxDisplayPoint> TxDisplayRect::getLT() { return New<TxDisplayPoint>(_Left, _Top); }
Ref<IxDisplayPoint> TxDisplayRect::getRB() { return New<TxDisplayPoint>(_Right, _Bottom); }

// ---------------------------------------------------------------- TxDC, TxPrinterDC

Ref<IxDisplayRect> TxDC::getClipExtent() { ShouldNeverHappen(); }

TxPrinterDC::TxPrinterDC(StringView PrinterName, const TDeviceMode* DeviceMode)
    : _PrinterDC(CreateDCW(u"WINSPOOL", PrinterName, nullptr, DeviceMode)) {
  if (!_PrinterDC) throw QuillException(u"Cannot create WINSPOOL");
}

TxPrinterDC::~TxPrinterDC() noexcept { DeleteDC(_PrinterDC); }

void TxPrinterDC::PushDC(HDC) { ShouldNeverHappen(); }
void TxPrinterDC::PopDC() { ShouldNeverHappen(); }
Ref<IxDisplayRect> TxPrinterDC::getClipExtent() { ShouldNeverHappen(); }

// ---------------------------------------------------------------- TxWindowDC

// Widens Into to hold R (an empty Into takes R).
static void UnionBounds(TRect& Into, const TRect& R) {
  if (Into.Right <= Into.Left || Into.Bottom <= Into.Top) {
    Into = R;
    return;
  }
  Into = TRect{std::min(Into.Left, R.Left), std::min(Into.Top, R.Top), std::max(Into.Right, R.Right),
               std::max(Into.Bottom, R.Bottom)};
}

TxWindowDC::TxWindowDC(HWND Window) : _Window(Window), _Clips(New<TxObjectStack18<IxDisplayRect>>()) {}

TxWindowDC::~TxWindowDC() noexcept {
  if (_NewBMP) DeleteObject(_NewBMP);
}

static TRect ClientRect(HWND Window) {
  TRect R;
  if (!GetClientRect(Window, &R)) R = TRect{};
  return R;
}

Integer TxWindowDC::getClientWidth() {
  const TRect R = ClientRect(_Window);
  return R.Right - R.Left;
}

Integer TxWindowDC::getClientHeight() {
  const TRect R = ClientRect(_Window);
  return R.Bottom - R.Top;
}

void TxWindowDC::BeginPaint(bool Paint, HDC DC) {
  _WinDC = GetDC(_Window);
  if (!Paint) {
    // Measuring works on the window's own device context.
    _MemDC = _WinDC;
    return;
  }
  const Integer Width = getClientWidth(), Height = getClientHeight();
  // A new size asks for the whole window again (the window keeps only the
  // overlap of its former picture).
  const bool Resized =
      (_PaintedWidth != 0 || _PaintedHeight != 0) && (_PaintedWidth != Width || _PaintedHeight != Height);
  _PaintedWidth = Width, _PaintedHeight = Height;
  // The window's surface is itself a back buffer (the screen takes it in the
  // window's paint event, after this paint), so a shown window's own paint
  // draws straight on it: no second picture to copy at the end. So does a
  // window that has never been painted (a page being made, before the first
  // paint): the whole of it waits for that paint, which draws over whatever
  // is drawn before it, and nothing of it has been shown.
  _Direct = (_Visible || WindowPaintCount(_Window) == 0) && (!DC || DrawsOnClientArea(_Window, DC));
  if (_Direct) {
    if (_NewBMP) {
      // What was drawn while hidden shows now; the picture is no longer needed.
      if (_Unshown.Right > _Unshown.Left && !Resized) {
        HDC Buffer = CreateCompatibleDC(_WinDC);
        const HGDIOBJ Old = SelectObject(Buffer, _NewBMP);
        BitBlt(_WinDC, _Unshown.Left, _Unshown.Top, _Unshown.Right - _Unshown.Left, _Unshown.Bottom - _Unshown.Top,
               Buffer, _Unshown.Left, _Unshown.Top, SRCCOPY);
        SelectObject(Buffer, Old);
        DeleteDC(Buffer);
      }
      DeleteObject(_NewBMP);
      _NewBMP = nullptr;
      _Unshown = TRect{};
    }
    _MemDC = _WinDC;
    _OldMode = SetBkMode(_MemDC, TRANSPARENT);
    if (Resized) InvalidateRect(_Window, nullptr, 0);
    return;
  }
  _MemDC = CreateCompatibleDC(_WinDC);
  _OldMode = SetBkMode(_MemDC, TRANSPARENT);
  if (_NewBMP && _NewBMPWidth == Width && _NewBMPHeight == Height) {
    _OldBMP = SelectObject(_MemDC, _NewBMP);
    if (Resized) InvalidateRect(_Window, nullptr, 0);
    return;
  }
  if (_NewBMP) DeleteObject(_NewBMP);
  // The picture starts as the window shows it.
  _NewBMP = CreateCompatibleBitmap(_WinDC, Width, Height);
  _NewBMPWidth = Width, _NewBMPHeight = Height;
  _OldBMP = SelectObject(_MemDC, _NewBMP);
  BitBlt(_MemDC, 0, 0, Width, Height, _WinDC, 0, 0, SRCCOPY);
  _Unshown = TRect{};
  if (Resized) InvalidateRect(_Window, nullptr, 0);
}

void TxWindowDC::EndPaint(bool Paint, HDC DC) {
  if (!Paint || _Direct) {
    // Drawn on the window itself: releasing the device context shows what
    // was drawn.
    if (Paint) SetBkMode(_MemDC, _OldMode);
    _Direct = false;
    _MemDC = nullptr;
    ReleaseDC(_Window, _WinDC);
    _WinDC = nullptr;
    return;
  }
  // Only what this paint drew goes to the window (with what was drawn
  // while the device was hidden); a paint for another device context shows
  // the whole picture through that device context's clip.
  // The drawn pixels come as a few boxes (a guide column and a typed line
  // are two strips), each copied by itself.
  GetDrawnRects(_MemDC, _Drawn, DCB_RESET);
  if (_Visible && DC) {
    BitBlt(DC, 0, 0, getClientWidth(), getClientHeight(), _MemDC, 0, 0, SRCCOPY);
  } else if (_Visible) {
    if (_Unshown.Right > _Unshown.Left) _Drawn.push_back(_Unshown);
    for (const TRect& R : _Drawn)
      if (R.Right > R.Left && R.Bottom > R.Top)
        BitBlt(_WinDC, R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top, _MemDC, R.Left, R.Top, SRCCOPY);
  } else {
    for (const TRect& R : _Drawn) UnionBounds(_Unshown, R);
  }
  if (_Visible) _Unshown = TRect{};
  SelectObject(_MemDC, _OldBMP);
  SetBkMode(_MemDC, _OldMode);
  DeleteDC(_MemDC);
  _MemDC = nullptr;
  ReleaseDC(_Window, _WinDC);
  _WinDC = nullptr;
}

void TxWindowDC::PushDC(HDC DC) {
  TRect Box;
  GetClipBox(DC, &Box);
  _Clips->Push(New<TxDisplayRect>(Box));
}

void TxWindowDC::PopDC() { _Clips->Pop(); }

Ref<IxDisplayRect> TxWindowDC::getClipExtent() {
  if (_Clips->getCount() > 0) return _Clips->Peek(0);
  return New<TxDisplayRect>(ClientRect(_Window));
}

// ---------------------------------------------------------------- TxDoubleBufferedCanvas

TxDoubleBufferedCanvas::TxDoubleBufferedCanvas(TCanvas& Canvas) : _Canvas(Canvas) {
  _DC = CreateCompatibleDC(_Canvas.getHandle());
  setHandle(_DC);
  const TRect Clip = _Canvas.getClipRect();
  _BitmapNew = CreateCompatibleBitmap(_Canvas.getHandle(), Clip.Right, Clip.Bottom);
  _BitmapOld = SelectObject(_DC, _BitmapNew);
  BitBlt(_DC, 0, 0, Clip.Right, Clip.Bottom, _Canvas.getHandle(), 0, 0, SRCCOPY);
}

TxDoubleBufferedCanvas::~TxDoubleBufferedCanvas() noexcept {
  const TRect Clip = _Canvas.getClipRect();
  BitBlt(_Canvas.getHandle(), 0, 0, Clip.Right, Clip.Bottom, _DC, 0, 0, SRCCOPY);
  SelectObject(_DC, _BitmapOld);
  setHandle(nullptr);
  DeleteObject(_BitmapNew);
  DeleteDC(_DC);
}
