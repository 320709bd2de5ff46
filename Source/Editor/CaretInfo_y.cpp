/*
 * Paints and blinks a bar on a window, driven by a show count and a blink phase. Painting first
 * copies the pixels under the bar into a memory bitmap, and restoring copies them back at the
 * shared position. That position must therefore stay put while this bar is on screen.
 */
#include "Editor/CaretInfo_y.h"

#include "Controls/Caret_y.h"
#include "Platform/Gui/Graphics_y.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "Platform/Gui/Input_y.h"
#include "Platform/Gui/Theme_y.h"
#include "System/Color_xT.h"

namespace {

// One drop-caret position for the whole process, like the platform's
// caret (main thread only).
TPoint& CaretInfoSharedPos() {
  static TPoint Pos{0, 0};
  return Pos;
}

}  // namespace

CyCaretInfo::CyCaretInfo(HWND Window, HBITMAP Bitmap, Integer Width, Integer Height)
    : _Color(SystemColor(COLOR_WINDOWTEXT)), _Size{Width, Height}, _Window(Window) {
  if (Bitmap) {
    HDC Probe = CreateCompatibleDC(nullptr);
    HGDIOBJ Old = SelectObject(Probe, Bitmap);
    _Color = static_cast<TColor>(GetPixel(Probe, 0, 0));
    SelectObject(Probe, Old);
    DeleteDC(Probe);
    _Size = GetBitmapSize(Bitmap);
  }
  // The width follows from the height alone, replacing both the Width argument and the bitmap's
  // own width.
  _Size.cx = CaretWidth(_Size.cy);
  _DC = GetDC(_Window);
  _DCMem = CreateCompatibleDC(_DC);
  _DCMemBitmap = CreateCompatibleBitmap(_DC, _Size.cx, std::max<Integer>(_Size.cy, 0));
  _DCMemBitmapREM = SelectObject(_DCMem, _DCMemBitmap);
}

CyCaretInfo::~CyCaretInfo() noexcept {
  try {
    // Comes before the cleanup below, because putting the pixels back still needs both device
    // contexts.
    Hide(_Window);
  } catch (...) {
    // Teardown never raises: the caret goes with its window.
  }
  SelectObject(_DCMem, _DCMemBitmapREM);
  DeleteObject(_DCMemBitmap);
  ReleaseDC(_Window, _DC);
  DeleteDC(_DCMem);
}

void CyCaretInfo::StartBlinking() {
  _BlinkVisible = true;
  const UINT Interval = GetCaretBlinkTime();
  // A caret that does not blink stays shown: no timer.
  if (Interval == 0) return;
  const Ref<CyTimer> Timer = New<CyTimer>();
  Timer->setInterval(Interval);
  Timer->setOnTimeOut([this](IyTimer* Sender) { TimeOutEvent(Sender); });
  Timer->setEnabled(true);
  _BlinkTimer = Timer;
}

bool CyCaretInfo::Show(HWND Window) {
  if (Window && Window != _Window) return false;
  if (_Visible == 0) {
    StartBlinking();
    PaintCaret();
  }
  // The count stops at 1 but has no lower limit: from -1 a show gives 0, still hidden, and the
  // next one paints and gives 1.
  _Visible = std::min<Integer>(_Visible + 1, 1);
  return true;
}

bool CyCaretInfo::Hide(HWND Window) {
  if (Window && Window != _Window) return false;
  if (_Visible == 1) {
    _BlinkTimer = nullptr;
    // In the blink's off phase the background is already back, and the saved pixels may be out of
    // date.
    if (_BlinkVisible) PaintCaretBackground();
    _BlinkVisible = false;
  }
  --_Visible;
  return true;
}

TPoint CyCaretInfo::getPos() { return CaretInfoSharedPos(); }

void CyCaretInfo::setPos(const TPoint& Point) {
  if (Point == CaretInfoSharedPos()) return;
  if (_Visible == 1) {
    // Hiding comes before the move because the restore reads the shared position; the other order
    // would put the old pixels in the new place.
    Hide(_Window);
    CaretInfoSharedPos() = Point;
    Show(_Window);
  } else {
    CaretInfoSharedPos() = Point;
  }
}

void CyCaretInfo::SaveAndPaintOn(HDC DC) {
  const TPoint P = CaretInfoSharedPos();
  BitBlt(_DCMem, 0, 0, _Size.cx, _Size.cy, DC, P.X, P.Y, SRCCOPY);
  HBRUSH Brush = CreateSolidBrush(ColorToRGB(_Color));
  const TRect R{P.X, P.Y, P.X + _Size.cx, P.Y + _Size.cy};
  FillRect(DC, &R, Brush);
  DeleteObject(Brush);
}

void CyCaretInfo::RestoreOn(HDC DC) {
  const TPoint P = CaretInfoSharedPos();
  BitBlt(DC, P.X, P.Y, _Size.cx, _Size.cy, _DCMem, 0, 0, SRCCOPY);
}

void CyCaretInfo::PaintCaretDC(HDC DC) {
  // Saves the pixels afresh from DC, so a later restore brings back what the painter has just
  // drawn.
  if (_BlinkVisible) SaveAndPaintOn(DC);
}

void CyCaretInfo::PaintCaretBackgroundDC(HDC DC) {
  if (_BlinkVisible) RestoreOn(DC);
}

void CyCaretInfo::TimeOutEvent(IyTimer*) {
  _BlinkVisible = !_BlinkVisible;
  if (_BlinkVisible) PaintCaret();
  else PaintCaretBackground();
}
