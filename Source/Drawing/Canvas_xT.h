// TxCanvas: the canvas over one device, its brush, font and pen, and
// TCanvasAdapter, a class-library canvas drawing on a canvas's device
// context. Only the outermost BeginPaint/EndPaint pair reaches the device;
// brush, font and pen are made when first needed in a paint and released
// at its outermost end. Main thread only.
#pragma once

#include "Drawing/Canvas_xI.h"
#include "Drawing/CharWidths_y.h"
#include "System/Object_xT.h"

class TxCanvas;

// Colour and style stay in this object from one paint to the next, while the GDI handle comes and
// goes. The getters therefore just read fields and also answer outside a paint.
class TxBrush : public TxObject, public virtual IxBrush {
 public:
  explicit TxBrush(IxCanvas* Canvas) : _Canvas(Canvas) {}
  ~TxBrush() noexcept override;
  void Realize() override;
  void Unrealize() override;
  TColor getColor() override { return _Color; }
  // A GDI brush has its colour fixed when it is created, so a change in the middle of a paint
  // needs a new handle; storing the value alone would leave the old colour in the device context.
  void setColor(TColor Color) override;
  TBrushStyle getStyle() override { return _Style; }
  void setStyle(TBrushStyle Style) override;

 private:
  IxCanvas* _Canvas;  // the owner; not counted
  HBRUSH _NewBrush = nullptr;
  // Typed as the generic handle because that is what SelectObject returns. The earlier object has
  // to go back into the context before the new brush may be deleted.
  HGDIOBJ _OldBrush = nullptr;
  TColor _Color = 0xFFFFFF;
  TBrushStyle _Style = TBrushStyle::bsSolid;
};

class TxPen : public TxObject, public virtual IxPen {
 public:
  explicit TxPen(IxCanvas* Canvas) : _Canvas(Canvas) {}
  ~TxPen() noexcept override;
  void Realize() override;
  void Unrealize() override;
  TColor getColor() override { return _Color; }
  void setColor(TColor Color) override;
  TPenStyle getStyle() override { return _Style; }
  void setStyle(TPenStyle Style) override;
  Integer getThickness() override { return _Thickness; }
  void setThickness(Integer Thickness) override;

 private:
  // The canvas holds its pen counted, so a counted reference back would form a cycle that frees
  // neither. Keeping a pen does not keep its canvas alive.
  IxCanvas* _Canvas;
  HPEN _NewPen = nullptr;
  HGDIOBJ _OldPen = nullptr;
  TColor _Color = 0xFFFFFF;
  TPenStyle _Style = TPenStyle::psSolid;
  Integer _Thickness = 1;
};

class TxFont : public TxObject, public virtual IxFont {
 public:
  explicit TxFont(IxCanvas* Canvas) : _Canvas(Canvas) {}
  void Realize() override;
  void Unrealize() override;
  // Hands out the font itself, not a copy: a change made through the reference goes past setFont
  // and the other setters.
  TFont& getFont() override { return _Font; }
  void setFont(const TFont& Font) override;
  TColor getColor() override { return _Font.getColor(); }
  void setColor(TColor Color) override;
  Integer getHeight() override { return _Font.getHeight(); }
  void setHeight(Integer Height) override;
  String getName() override { return _Font.getName(); }
  void setName(StringView Name) override;
  Integer getPixelsPerInch() override { return _Font.getPixelsPerInch(); }
  void setPixelsPerInch(Integer PPI) override;
  TFontQuality getQuality() override { return _Font.getQuality(); }
  void setQuality(TFontQuality Quality) override;
  TFontStyles getStyle() override { return _Font.getStyle(); }
  void setStyle(TFontStyles Style) override;

 private:
  IxCanvas* _Canvas;
  // Text colour is an attribute of the device context and not of a GDI font, so the former colour
  // is saved beside the former font handle, although TFont carries both.
  COLORREF _OldColor = 0;
  HGDIOBJ _OldFont = nullptr;
  TFont _Font;
};

class TxCanvas : public TxObject, public virtual IxCanvas {
 public:
  explicit TxCanvas(const Ref<IxDC>& DC);
  ~TxCanvas() noexcept override;

  // Calls must balance. In Begin, Begin, End, End only the first and the last reach the device,
  // and the brush, font and pen survive the inner End. A missing End leaves the paint open and
  // those objects unreleased.
  void BeginPaint(TxGDIs GDIs, bool Paint, HDC DC) override;
  void EndPaint(bool Paint, HDC DC) override;
  void Realize(TxGDIs GDIs) override;
  void Unrealize(TxGDIs GDIs) override;
  void FontExtent(Integer& DefaultCharHeight, Integer& DefaultCharHeightAscent, Integer& DefaultCharHeightDescent,
                  Integer& DefaultCharWidth, bool& DefaultCharWidthFixed) override;
  void TextExtent(const Char* Text, Integer Count, Integer TabWidth, std::vector<Integer>& dXs,
                  std::vector<Integer>& Xs) override;
  void TextExtent__Uniscribe__(const Char* Text, Integer Count, Integer TabWidth, std::vector<Integer>& dXs,
                               std::vector<Integer>& Xs) override;
  void TextMetrics(TTextMetric& TextMetric) override;
  void TextSize(const Char* Text, Integer Count, bool WhitespaceAdjustment, TSize& Size) override;
  void DrawFocusRect(const TRect& Rect) override;
  void DrawIcon(TSVGIconImageList& ImageList, Integer X, Integer Y, Integer Index, bool Enabled) override;
  void DrawIcon(TSVGIconImageList& ImageList, Integer X, Integer Y, Integer Index) override;
  void DrawIconWithOverlay(TSVGIconImageList& ImageList, Integer X, Integer Y, Integer Index, Integer OverlayIndex,
                           bool Enabled) override;
  void DrawLine(const TPoint& Point1, const TPoint& Point2) override;
  void DrawPoint(const TPoint& Point) override;
  void DrawRect(const TRect& Rect) override;
  void DrawRect(const TRect& Rect, TColor Color) override;
  void DrawSVGIcon(TySVGImageList& ImageList, Integer X, Integer Y, Integer Index, bool Enabled) override;
  void DrawText(const TPoint& Point, const Char* Text, Integer Count, Integer* Tabs, Integer TabsCount) override;
  // Passing nullptr for both arrays picks this overload and not the one with tab stops, since
  // nullptr does not convert to the Integer that TabsCount needs.
  void DrawText(const TPoint& Point, const Char* Text, Integer Count, const Integer* dXs, const Integer* Xs) override;
  void DrawText__Uniscribe__(const TPoint& Point, const Char* Text, Integer Count, const Integer* dXs,
                             const Integer* Xs) override;
  void DrawText(const TPoint& Point, const Char* Text, Integer Count, UINT Align) override;
  void DrawText(const TRect& Rect, const Char* Text, Integer Count) override;
  void DrawTextWithBackground(const TPoint& Point, const Char* Text, Integer Count, TColor BackgroundColor) override;
  void DrawDottedUnderline(const TPoint& Point, Integer dX) override;
  void DrawSolidUnderline(const TPoint& Point, Integer dX) override;
  void DrawWavyUnderline(const TPoint& Point, Integer dX) override;
  void CalcTextWithAccelerator(const Char* Text, Integer Count, bool ShowAccelChar, bool UseAccelChar,
                               TSize& Size) override;
  void DrawTextWithAccelerator(const TRect& Rect, const Char* Text, Integer Count, bool ShowAccelChar,
                               bool UseAccelChar, TxCanvasHorzAlign HorzAlign, TxCanvasVertAlign VertAlign) override;
  void CalcTextWithEllipsis(const Char* Text, Integer Count, bool WhitespaceAdjustment, TSize& Size) override;
  void DrawTextWithEllipsis(const TRect& Rect, const Char* Text, Integer Count, TxCanvasHorzAlign HorzAlign,
                            TxCanvasVertAlign VertAlign, Integer LeftFactor, Integer RightFactor) override;
  void CalcWrappedText(const Char* Text, Integer Count, bool BreatheExtraParagraph, Integer MaxWidth,
                       TSize& Size) override;
  void DrawWrappedText(const TRect& Rect, const Char* Text, Integer Count, bool BreatheExtraParagraph) override;
  // The offset is the canvas position shown at the window's left edge. With an offset of 100,
  // canvas x 130 is window x 30 and canvas x 40 is -60, left of the window; WindowX2CanvasX turns
  // 30 back into 130.
  Int64 CanvasX2WindowX(Int64 X) override { return X - _XOffset; }
  Int64 CanvasY2WindowY(Int64 Y) override { return Y - _YOffset; }
  TPoint Canvas2Window(const TPoint& P) override;
  TPoint64 Canvas2Window(const TPoint64& P) override;
  TRect Canvas2Window(const TRect& R) override;
  TRect64 Canvas2Window(const TRect64& R) override;
  Int64 WindowX2CanvasX(Int64 X) override { return X + _XOffset; }
  Int64 WindowY2CanvasY(Int64 Y) override { return Y + _YOffset; }
  // The offsets are 64-bit but a TPoint is not, so this form suits only positions whose sum with
  // the offset fits 32 bits; further out, the TPoint64 form is the one to use.
  TPoint Window2Canvas(const TPoint& P) override;
  TPoint64 Window2Canvas(const TPoint64& P) override;
  TRect Window2Canvas(const TRect& R) override;
  TRect64 Window2Canvas(const TRect64& R) override;
  const Char* AdjustWhitespace(const Char* Text, Integer Count) override;
  HDC getDC() override { return _DC->getDC(); }
  Ref<IxBrush> getBrush() override { return _Brush; }
  Ref<IxFont> getFont() override { return _Font; }
  Ref<IxPen> getPen() override { return _Pen; }
  Ref<IxDisplayRect> getClipExtent() override;
  TColor getPixels(Integer X, Integer Y) override;
  void setPixels(Integer X, Integer Y, TColor Color) override;
  bool getIsWhitespaceVisible() override { return _IsWhitespaceVisible; }
  void setIsWhitespaceVisible(bool Visible) override { _IsWhitespaceVisible = Visible; }
  Int64 getXOffset() override { return _XOffset; }
  // Only stores the value: nothing is redrawn, and the conversions use it from the next call on.
  // Positions converted before and after a change must not be mixed.
  void setXOffset(Int64 Offset) override { _XOffset = Offset; }
  Int64 getYOffset() override { return _YOffset; }
  void setYOffset(Int64 Offset) override { _YOffset = Offset; }
  Integer getFontBaseline() override;
  Integer getFontHeight() override;
  Integer getFontWidth() override;
  bool getVisible() override { return _DC->getVisible(); }
  // Visibility belongs to the device, so every canvas made over the same device sees the change.
  void setVisible(bool Visible) override { _DC->setVisible(Visible); }

  // The width cache of the realised font (nil while it is not realised).
  const Ref<IyCharWidths>& CharWidths() const { return _CharWidths; }

 private:
  Ref<IxDC> _DC;
  Integer _DCCount = 0;
  Ref<IyCharWidths> _CharWidths;
  // The width table of the font last realised and what it was made for:
  // realising the same font on the same device again takes it back
  // instead of reading the font's metrics anew (every paint and every
  // measure outside one realises the font).
  Ref<IyCharWidths> _KeptCharWidths;
  // A plain pointer, as it only identifies the device. A CyCharWidths holds its device counted, so
  // while such a table is kept this address cannot pass to another device.
  IxDC* _KeptDC = nullptr;
  // Name, height, resolution, style and quality can all alter measured widths, so they identify
  // the kept table together with the device. Colour is left out because it changes no width. A new
  // font property that affects widths has to join these fields, or a stale table would be taken
  // back.
  String _KeptName;
  Integer _KeptHeight = 0, _KeptPixelsPerInch = 0;
  TFontStyles _KeptStyle = 0;
  TFontQuality _KeptQuality = TFontQuality::fqDefault;
  TxGDIs _GDIs = 0;
  Ref<IxBrush> _Brush;
  Ref<IxFont> _Font;
  Ref<IxPen> _Pen;
  bool _IsWhitespaceVisible = false;
  String _Text;
  Int64 _XOffset = 0;
  Int64 _YOffset = 0;
  Integer _Painting = 0;
};

// A class-library canvas on the device context of an IxCanvas: the caller
// opens a paint on the canvas before making the adapter and ends it after.
class TCanvasAdapter : public TCanvas {
 public:
  // A local adapter needs a block of its own inside the paint, so that its destructor runs before
  // the caller's EndPaint.
  explicit TCanvasAdapter(const Ref<IxCanvas>& Canvas);
  ~TCanvasAdapter() noexcept override;

 private:
  Ref<IxCanvas> _Canvas;
};
