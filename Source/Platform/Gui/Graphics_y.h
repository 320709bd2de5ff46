// The class library's graphics objects over device contexts: a font with
// its name, height, size, pixels per inch, style, quality and colour; a
// brush; a pen; and a canvas that selects them into a device context when
// it draws. Colours are class-library colours (TColor: 0x00BBGGRR, or a
// system colour 0xFF0000nn).
#pragma once

#include <cstdint>

#include "Platform/Gui/Gdi_y.h"
#include "System/Color_xT.h"

// A class-library colour as a plain colour: system colours from the
// system-colour table, the no-colour values as black.
COLORREF ColorToRGB(TColor Color);

constexpr uint8_t fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8;
using TFontStyles = uint8_t;
enum class TFontQuality : uint8_t {
  fqDefault,
  fqDraft,
  fqProof,
  fqNonAntialiased,
  fqAntialiased,
  fqClearType,
  fqClearTypeNatural
};
enum class TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

// Height < 0 is the em height in pixels, > 0 the cell height; Size is in
// points at PixelsPerInch (Size = −Height × 72 / PixelsPerInch, rounded).
// The handle is made on first use and remade after a change.
class TFont {
 public:
  TFont();
  TFont(const TFont& Other);
  TFont& operator=(const TFont& Other);
  ~TFont() noexcept;
  void Assign(const TFont& Other) { *this = Other; }

  const String& getName() const { return _Name; }
  void setName(StringView Name);
  Integer getHeight() const { return _Height; }
  void setHeight(Integer Height);
  Integer getSize() const;
  void setSize(Integer Size);
  Integer getPixelsPerInch() const { return _PixelsPerInch; }
  void setPixelsPerInch(Integer PPI);
  TFontStyles getStyle() const { return _Style; }
  void setStyle(TFontStyles Style);
  TFontQuality getQuality() const { return _Quality; }
  void setQuality(TFontQuality Quality);
  TColor getColor() const { return _Color; }
  void setColor(TColor Color) { _Color = Color; }
  HFONT getHandle() const;
  TLogFont LogFont() const;

 private:
  void Changed() noexcept;
  String _Name = u"DejaVu Sans";
  Integer _Height = -11;
  Integer _PixelsPerInch = 96;
  TFontStyles _Style = 0;
  TFontQuality _Quality = TFontQuality::fqDefault;
  TColor _Color = 0;
  mutable HFONT _Handle = nullptr;
};

class TBrush {
 public:
  TBrush() = default;
  TBrush(const TBrush&) = delete;
  TBrush& operator=(const TBrush&) = delete;
  ~TBrush() noexcept;
  TColor getColor() const { return _Color; }
  void setColor(TColor Color);
  TBrushStyle getStyle() const { return _Style; }
  void setStyle(TBrushStyle Style);
  HBRUSH getHandle() const;

 private:
  void Changed() noexcept;
  TColor _Color = 0xFFFFFF;
  TBrushStyle _Style = TBrushStyle::bsSolid;
  mutable HBRUSH _Handle = nullptr;
};

class TPen {
 public:
  TPen() = default;
  TPen(const TPen&) = delete;
  TPen& operator=(const TPen&) = delete;
  ~TPen() noexcept;
  TColor getColor() const { return _Color; }
  void setColor(TColor Color);
  TPenStyle getStyle() const { return _Style; }
  void setStyle(TPenStyle Style);
  Integer getWidth() const { return _Width; }
  void setWidth(Integer Width);
  HPEN getHandle() const;

 private:
  void Changed() noexcept;
  TColor _Color = 0;
  TPenStyle _Style = TPenStyle::psSolid;
  Integer _Width = 1;
  mutable HPEN _Handle = nullptr;
};

// A canvas over a device context it does not own. Each drawing call selects
// the canvas's font, brush and pen as it needs them; a new handle (or the
// canvas's end) selects the context's own objects back.
class TCanvas {
 public:
  TCanvas() = default;
  explicit TCanvas(HDC DC) { setHandle(DC); }
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;
  virtual ~TCanvas() noexcept;

  HDC getHandle() const { return _DC; }
  void setHandle(HDC DC);
  TFont& Font() { return _Font; }
  TBrush& Brush() { return _Brush; }
  TPen& Pen() { return _Pen; }

  void FillRect(const TRect& Rect);
  void FrameRect(const TRect& Rect);
  void Rectangle(Integer Left, Integer Top, Integer Right, Integer Bottom);
  void MoveTo(Integer X, Integer Y);
  void LineTo(Integer X, Integer Y);
  void TextOut(Integer X, Integer Y, StringView Text);
  // Text at (X, Y) clipped to Rect.
  void TextRect(const TRect& Rect, Integer X, Integer Y, StringView Text);
  TSize TextExtent(StringView Text);
  Integer TextWidth(StringView Text) { return TextExtent(Text).cx; }
  Integer TextHeight(StringView Text) { return TextExtent(Text).cy; }
  TColor getPixels(Integer X, Integer Y);
  void setPixels(Integer X, Integer Y, TColor Color);
  TRect getClipRect();

 private:
  void Require(bool Font, bool Brush, bool Pen);
  void Deselect() noexcept;
  HDC _DC = nullptr;
  TFont _Font;
  TBrush _Brush;
  TPen _Pen;
  HGDIOBJ _OldFont = nullptr, _OldBrush = nullptr, _OldPen = nullptr;
};
