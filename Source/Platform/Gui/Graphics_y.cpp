// The class library's font, brush, pen and canvas.
#include "Platform/Gui/Graphics_y.h"

#include <cmath>

#include "Platform/Gui/Theme_y.h"

// Keeps font, brush and pen properties beside a GDI handle that getHandle makes on first use and
// Changed deletes, so a property change costs nothing until the next draw. The canvas owns one of
// each. Its Require selects their handles into the device context before an operation that depends
// on them and remembers what they displaced, and Deselect puts that back when the context is
// replaced or the canvas ends. Colours pass through ColorToRGB on their way to GDI.
COLORREF ColorToRGB(TColor Color) {
  const uint32_t V = static_cast<uint32_t>(Color);
  if ((V & 0xFF000000u) == 0xFF000000u) return V == 0xFF000000u ? 0 : GetSysColor(static_cast<int>(V & 0xFF));
  if (Color == NoneColorValue || Color == DefaultColorValue) return 0;
  return V & 0xFFFFFF;
}

// Multiplies in double, so A * B cannot overflow an int; halves round away from zero, and a zero
// divisor gives -1.
static int MulDivRound(int A, int B, int C) {
  return C == 0 ? -1 : static_cast<int>(std::lround(static_cast<double>(A) * B / C));
}

// ---------------------------------------------------------------- TFont

TFont::TFont() = default;
// _Handle is not copied and starts null: each font deletes its own handle, so a shared one would
// be deleted twice.
TFont::TFont(const TFont& Other)
    : _Name(Other._Name),
      _Height(Other._Height),
      _PixelsPerInch(Other._PixelsPerInch),
      _Style(Other._Style),
      _Quality(Other._Quality),
      _Color(Other._Color) {}
TFont& TFont::operator=(const TFont& Other) {
  if (this != &Other) {
    _Name = Other._Name, _Height = Other._Height, _PixelsPerInch = Other._PixelsPerInch, _Style = Other._Style;
    _Quality = Other._Quality, _Color = Other._Color;
    Changed();
  }
  return *this;
}
TFont::~TFont() noexcept { Changed(); }

void TFont::Changed() noexcept {
  // A handle still selected somewhere goes when that context lets it go.
  if (_Handle) DeleteObject(_Handle);
  _Handle = nullptr;
}

void TFont::setName(StringView Name) {
  if (_Name != Name) _Name = String(Name), Changed();
}
void TFont::setHeight(Integer Height) {
  if (_Height != Height) _Height = Height, Changed();
}
Integer TFont::getSize() const { return -MulDivRound(_Height, 72, _PixelsPerInch); }
// Size 8 at 96 pixels per inch: 8 × 96 / 72 = 10.67, rounded to 11, so the height becomes -11;
// getSize turns that into 8.25 and returns 8.
void TFont::setSize(Integer Size) { setHeight(-MulDivRound(Size, _PixelsPerInch, 72)); }
// Height and handle stay as they are; only the conversion between size and height changes.
// Ignoring values of zero or less keeps the divisor in getSize valid.
void TFont::setPixelsPerInch(Integer PPI) {
  if (PPI > 0) _PixelsPerInch = PPI;
}
void TFont::setStyle(TFontStyles Style) {
  if (_Style != Style) _Style = Style, Changed();
}
void TFont::setQuality(TFontQuality Quality) {
  if (_Quality != Quality) _Quality = Quality, Changed();
}

TLogFont TFont::LogFont() const {
  TLogFont L;
  L.lfHeight = _Height;
  L.lfWeight = (_Style & fsBold) ? FW_BOLD : FW_NORMAL;
  L.lfItalic = (_Style & fsItalic) ? 1 : 0;
  L.lfUnderline = (_Style & fsUnderline) ? 1 : 0;
  L.lfStrikeOut = (_Style & fsStrikeOut) ? 1 : 0;
  L.lfQuality = static_cast<uint8_t>(_Quality);
  L.lfFaceName = _Name;
  return L;
}

HFONT TFont::getHandle() const {
  if (!_Handle) _Handle = CreateFontIndirectW(LogFont());
  return _Handle;
}

// ---------------------------------------------------------------- TBrush, TPen

TBrush::~TBrush() noexcept { Changed(); }
void TBrush::Changed() noexcept {
  if (_Handle) DeleteObject(_Handle);
  _Handle = nullptr;
}
// The colour is part of the brush handle, so changing it drops the handle, unlike a font's colour,
// which Require sets on the context.
void TBrush::setColor(TColor Color) {
  if (_Color != Color) _Color = Color, Changed();
}
void TBrush::setStyle(TBrushStyle Style) {
  if (_Style != Style) _Style = Style, Changed();
}
HBRUSH TBrush::getHandle() const {
  if (!_Handle) {
    switch (_Style) {
      case TBrushStyle::bsSolid:
        _Handle = CreateSolidBrush(ColorToRGB(_Color));
        break;
      case TBrushStyle::bsClear:
        // Returned without being stored in _Handle, so Changed never deletes the stock brush.
        return GetStockObject(NULL_BRUSH);
      default:
        // Hatch styles start at bsHorizontal, which is 2, while GDI's hatch numbers start at 0:
        // bsDiagCross, 7, becomes 5.
        _Handle = CreateHatchBrush(static_cast<int>(_Style) - 2, ColorToRGB(_Color));
        break;
    }
  }
  return _Handle;
}

TPen::~TPen() noexcept { Changed(); }
void TPen::Changed() noexcept {
  if (_Handle) DeleteObject(_Handle);
  _Handle = nullptr;
}
void TPen::setColor(TColor Color) {
  if (_Color != Color) _Color = Color, Changed();
}
void TPen::setStyle(TPenStyle Style) {
  if (_Style != Style) _Style = Style, Changed();
}
void TPen::setWidth(Integer Width) {
  if (_Width != Width) _Width = Width, Changed();
}
HPEN TPen::getHandle() const {
  // The cast relies on TPenStyle keeping the order of GDI's PS_ values, from 0 for solid to 6 for
  // inside frame.
  if (!_Handle) _Handle = CreatePen(static_cast<int>(_Style), _Width, ColorToRGB(_Color));
  return _Handle;
}

// ---------------------------------------------------------------- TCanvas

TCanvas::~TCanvas() noexcept { Deselect(); }

// The destructor runs this before the font, brush and pen members are destroyed, so their handles
// leave the context before they are deleted.
void TCanvas::Deselect() noexcept {
  if (!_DC) return;
  if (_OldFont) SelectObject(_DC, _OldFont);
  if (_OldBrush) SelectObject(_DC, _OldBrush);
  if (_OldPen) SelectObject(_DC, _OldPen);
  _OldFont = _OldBrush = _OldPen = nullptr;
}

void TCanvas::setHandle(HDC DC) {
  if (DC == _DC) return;
  Deselect();
  _DC = DC;
}

// Selects fresh handles each time: a property changed since the last call
// has made a new one.
void TCanvas::Require(bool Font, bool Brush, bool Pen) {
  if (!_DC) return;
  if (Font) {
    HGDIOBJ Old = SelectObject(_DC, _Font.getHandle());
    // Only the first displaced object is the context's own; later calls displace this canvas's
    // earlier handle, which must not be saved.
    if (!_OldFont) _OldFont = Old;
    SetTextColor(_DC, ColorToRGB(_Font.getColor()));
  }
  if (Brush) {
    HGDIOBJ Old = SelectObject(_DC, _Brush.getHandle());
    if (!_OldBrush) _OldBrush = Old;
    SetBkColor(_DC, ColorToRGB(_Brush.getColor()));
    SetBkMode(_DC, _Brush.getStyle() == TBrushStyle::bsClear ? TRANSPARENT : OPAQUE);
  }
  if (Pen) {
    HGDIOBJ Old = SelectObject(_DC, _Pen.getHandle());
    if (!_OldPen) _OldPen = Old;
  }
}

void TCanvas::FillRect(const TRect& Rect) {
  Require(false, true, false);
  ::FillRect(_DC, &Rect, _Brush.getHandle());
}

void TCanvas::FrameRect(const TRect& Rect) {
  Require(false, true, false);
  ::FrameRect(_DC, &Rect, _Brush.getHandle());
}

void TCanvas::Rectangle(Integer Left, Integer Top, Integer Right, Integer Bottom) {
  Require(false, true, true);
  ::Rectangle(_DC, Left, Top, Right, Bottom);
}

void TCanvas::MoveTo(Integer X, Integer Y) { MoveToEx(_DC, X, Y, nullptr); }

void TCanvas::LineTo(Integer X, Integer Y) {
  Require(false, true, true);
  ::LineTo(_DC, X, Y);
}

void TCanvas::TextOut(Integer X, Integer Y, StringView Text) {
  Require(true, true, false);
  TextOutW(_DC, X, Y, Text.data(), static_cast<int>(Text.size()));
}

void TCanvas::TextRect(const TRect& Rect, Integer X, Integer Y, StringView Text) {
  Require(true, true, false);
  UINT Options = ETO_CLIPPED;
  // Fills the whole of Rect with the background colour Require took from the brush; a clear brush
  // leaves what is already there.
  if (_Brush.getStyle() != TBrushStyle::bsClear) Options |= ETO_OPAQUE;
  ExtTextOutW(_DC, X, Y, Options, &Rect, Text.data(), static_cast<int>(Text.size()), nullptr);
}

// Only the font is selected, since the extent depends on it and nothing is drawn.
TSize TCanvas::TextExtent(StringView Text) {
  Require(true, false, false);
  TSize S;
  GetTextExtentPoint32W(_DC, Text.data(), static_cast<int>(Text.size()), &S);
  return S;
}

TColor TCanvas::getPixels(Integer X, Integer Y) { return static_cast<TColor>(GetPixel(_DC, X, Y)); }

void TCanvas::setPixels(Integer X, Integer Y, TColor Color) { SetPixel(_DC, X, Y, ColorToRGB(Color)); }

// This is the bounding box of the clipping region, so a region of several parts can cover less
// than the result.
TRect TCanvas::getClipRect() {
  TRect R;
  GetClipBox(_DC, &R);
  return R;
}
