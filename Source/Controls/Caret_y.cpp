/*
 * Draws the caret bar into the canvas and later puts back the pixels it covered. Show rebuilds the
 * two memory bitmaps if colour or height changed, saves the background, paints and starts the
 * timer, whose ticks then alternate between restoring and painting. Hide undoes the lit phase and
 * forgets the position. CyCaret swaps between a painting and a do-nothing caret as focus comes and
 * goes.
 */
#include "Controls/Caret_y.h"

#include <algorithm>

#include "Platform/Gui/Gdi_y.h"
#include "Platform/Gui/Graphics_y.h"
#include "Platform/Gui/Input_y.h"
#include "System/Exceptions_y.h"

namespace {

constexpr StringView Unit = u"Windows/Editor/Caret_y.cpp";
constexpr Integer AssertShowShown = 60;

}  // namespace

UINT CaretBlinkInterval() { return GetCaretBlinkTime(); }

CySimpleCaret::CySimpleCaret(const Ref<IxCanvas>& Canvas, TColor Color, HWND Window)
    : _Canvas(Canvas), _Color(ColorToRGB(Color)), _Window(Window) {
  // No height is known yet: _Size is -1 by -1, which Build clamps to 0. The first Show with a real
  // height replaces these bitmaps.
  BuildBitmaps();
}

CySimpleCaret::~CySimpleCaret() noexcept {
  // Must precede FreeBitmaps, since Restore copies from the background bitmap.
  BestEffort([&] {
    if (_Visible) Hide();
  });
  FreeBitmaps();
}

void TyCaretBitmaps::Build(HDC Screen, Integer Width, Integer Height, COLORREF Color) {
  const Integer W = std::max<Integer>(Width, 0), H = std::max<Integer>(Height, 0);
  Background = CreateCompatibleDC(Screen);
  BackgroundBitmap = CreateCompatibleBitmap(Screen, W, H);
  // The previously selected bitmap is kept because GDI does not delete a bitmap that is still
  // selected into a context; Free selects it back first.
  BackgroundBitmapREM = SelectObject(Background, BackgroundBitmap);
  Caret = CreateCompatibleDC(Screen);
  CaretBitmap = CreateCompatibleBitmap(Screen, W, H);
  CaretBitmapREM = SelectObject(Caret, CaretBitmap);
  if (W > 0 && H > 0) {
    HBRUSH Brush = CreateSolidBrush(Color);
    const TRect R{0, 0, W, H};
    FillRect(Caret, &R, Brush);
    DeleteObject(Brush);
  }
}

void TyCaretBitmaps::Free() noexcept {
  if (Background) {
    SelectObject(Background, BackgroundBitmapREM);
    DeleteObject(BackgroundBitmap);
    DeleteDC(Background);
  }
  if (Caret) {
    SelectObject(Caret, CaretBitmapREM);
    DeleteObject(CaretBitmap);
    DeleteDC(Caret);
  }
  *this = TyCaretBitmaps{};
}

void CySimpleCaret::BuildBitmaps() {
  _Bitmaps.Build(_Canvas->getDC(), _Size.cx, _Size.cy, _Color);
  ++_BitmapBuilds;
}

void CySimpleCaret::FreeBitmaps() noexcept { _Bitmaps.Free(); }

void CySimpleCaret::SaveAndPaint() {
  TyCanvasPaintBracket Bracket(_Canvas);
  const TPoint P = _Canvas->Canvas2Window(_Pos);
  HDC DC = _Canvas->getDC();
  // Saving comes before painting, otherwise the bar itself would be stored as background.
  BitBlt(_Bitmaps.Background, 0, 0, _Size.cx, _Size.cy, DC, P.X, P.Y, SRCCOPY);
  BitBlt(DC, P.X, P.Y, _Size.cx, _Size.cy, _Bitmaps.Caret, 0, 0, SRCCOPY);
}

void CySimpleCaret::Restore() {
  TyCanvasPaintBracket Bracket(_Canvas);
  const TPoint P = _Canvas->Canvas2Window(_Pos);
  BitBlt(_Canvas->getDC(), P.X, P.Y, _Size.cx, _Size.cy, _Bitmaps.Background, 0, 0, SRCCOPY);
}

void CySimpleCaret::Show(TColor Color, const TPoint& Pos, Integer SizeY) {
  const COLORREF RGB = ColorToRGB(Color);
  // The width follows from the height (25 gives 2, 9 gives 1), so comparing the height covers
  // both.
  if (RGB != _Color || SizeY != _Size.cy) {
    FreeBitmaps();
    _Color = RGB;
    _Pos = Pos;
    _Size = TSize{CaretWidth(SizeY), SizeY};
    BuildBitmaps();
  } else {
    _Pos = Pos;
    _Size = TSize{CaretWidth(SizeY), SizeY};
  }
  if (Pos.X == -1 || Pos.Y == -1) return;
  // A second Show without a Hide between would save the lit bar as background.
  yAssert(!_Visible, Unit, AssertShowShown);
  _Visible = true;
  if (!_Canvas->getVisible()) return;
  SaveAndPaint();
  const UINT Interval = CaretBlinkInterval();
  _BlinkVisible = true;
  if (Interval > 0) {
    // One blink timer for the caret's life, started afresh at each show (a
    // typed character hides and shows the caret: making a timer each time
    // was a good part of moving it).
    if (!_BlinkTimer) {
      // Created disabled, so that it cannot tick before its handler and interval are set.
      const Ref<CyTimer> Timer = New<CyTimer>();
      Timer->setEnabled(false);
      Timer->setOnTimeOut([this](IyTimer* Sender) { TimeOutEvent(Sender); });
      _BlinkTimer = Timer;
    }
    if (_BlinkTimer->getInterval() != Interval) {
      _BlinkTimer->setEnabled(false);
      _BlinkTimer->setInterval(Interval);
    }
    // (Re)started: the caret stays lit a whole interval after each show.
    _BlinkTimer->setEnabled(true);
  }
}

// A caret that is not shown has nothing to put back; on a canvas that is
// not visible a hidden caret keeps its position, so a second hide is
// quietly nothing rather than a failed check.
void CySimpleCaret::Hide() {
  if (_Pos.X == -1 || _Pos.Y == -1 || !_Visible) return;
  _Visible = false;
  if (!_Canvas->getVisible()) return;
  // In the dark phase the last tick has already put the pixels back.
  if (_BlinkVisible) Restore();
  if (_BlinkTimer) _BlinkTimer->setEnabled(false);
  _BlinkVisible = false;
  // Cleared only after Restore, which reads it to find the bar.
  _Pos = TPoint{-1, -1};
}

void CySimpleCaret::MoveTo(TColor Color, const TPoint& Pos, Integer SizeY) {
  TyCanvasPaintBracket Bracket(_Canvas);
  // Show overwrites both the position and the saved pixels, so the old bar has to be removed
  // first.
  Hide();
  Show(Color, Pos, SizeY);
}

void CySimpleCaret::TimeOutEvent(IyTimer*) {
  _BlinkVisible = !_BlinkVisible;
  if (_Pos.X == -1 || _Pos.Y == -1) return;
  // Each lit phase saves afresh, so text drawn during the dark phase is what the next Restore
  // brings back.
  if (_BlinkVisible) SaveAndPaint();
  else Restore();
}

CyCaret::CyCaret(const Ref<IxCanvas>& Canvas, TColor Color, bool Focused, HWND Window)
    : _SimpleCaret(Focused ? Ref<IySimpleCaret>(New<CySimpleCaret>(Canvas, Color, Window))
                           : Ref<IySimpleCaret>(New<CySimpleCaretNil>())) {}

void CyCaret::Enter(const Ref<IxCanvas>& Canvas, TColor Color, HWND Window) {
  _SimpleCaret = New<CySimpleCaret>(Canvas, Color, Window);
}

// Releasing the last reference to a painting caret runs its destructor, which hides it.
void CyCaret::Leave() { _SimpleCaret = New<CySimpleCaretNil>(); }
