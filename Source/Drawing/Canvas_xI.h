// The drawing surface of the editor and the owner-drawn windows: a canvas
// over one device (IxDC) with its brush, font and pen.
#pragma once

#include <cstdint>
#include <vector>

#include "Drawing/DC_xI.h"
#include "Platform/Gui/Graphics_y.h"

// Both image lists are only passed by reference in the interface below, so these declarations are
// enough and their headers stay out of it.
class TySVGImageList;
class TSVGIconImageList;

enum class TxGDI : uint8_t { xBrush, xFont, xPen };
// A set of TxGDI: bit 1 brush, 2 font, 4 pen.
using TxGDIs = uint8_t;
// For example, {xBrush, xPen} gives 1 | 4 = 5. A repeated item sets the same bit again, and an
// empty list gives 0, which selects nothing.
constexpr TxGDIs GDIs(std::initializer_list<TxGDI> Items) {
  TxGDIs S = 0;
  for (TxGDI I : Items) S |= static_cast<TxGDIs>(1u << static_cast<int>(I));
  return S;
}
constexpr TxGDIs AllGDIs = 7;
enum class TxCanvasHorzAlign { haLeft, haCenter, haRight };
enum class TxCanvasVertAlign { vaTop, vaCenter, vaBottom };

// Brush, font and pen are made on demand. The canvas calls Realize to select the object into its
// device context and Unrealize to put the previous one back, and it keeps a bit for each. Calling
// these two directly would leave that bit wrong, so go through the canvas methods of the same
// names.
struct IxBrush : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{61B8E3A4-0C5D-4F2E-9A71-D83C4E05B297}");
  virtual void Realize() = 0;
  virtual void Unrealize() = 0;
  virtual TColor getColor() = 0;
  virtual void setColor(TColor Color) = 0;
  virtual TBrushStyle getStyle() = 0;
  virtual void setStyle(TBrushStyle Style) = 0;
};

// A change made through the reference from getFont bypasses the setters, which otherwise take care
// of a font that is still selected into the device.
struct IxFont : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{0A4F7C92-58E1-4B36-8D0C-E7F19B2A6C54}");
  virtual void Realize() = 0;
  virtual void Unrealize() = 0;
  virtual TFont& getFont() = 0;
  virtual void setFont(const TFont& Font) = 0;
  virtual TColor getColor() = 0;
  virtual void setColor(TColor Color) = 0;
  virtual Integer getHeight() = 0;
  virtual void setHeight(Integer Height) = 0;
  virtual String getName() = 0;
  virtual void setName(StringView Name) = 0;
  virtual Integer getPixelsPerInch() = 0;
  virtual void setPixelsPerInch(Integer PPI) = 0;
  virtual TFontQuality getQuality() = 0;
  virtual void setQuality(TFontQuality Quality) = 0;
  virtual TFontStyles getStyle() = 0;
  virtual void setStyle(TFontStyles Style) = 0;
};

// Drawing code also reads the pen's values without the selected object: DrawRect takes the
// thickness as the number of one-pixel lines in its frame, and DrawPoint needs only the colour.
struct IxPen : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{C93D15E8-2B7F-4A60-B4E2-5F08D1A97C3B}");
  virtual void Realize() = 0;
  virtual void Unrealize() = 0;
  virtual TColor getColor() = 0;
  virtual void setColor(TColor Color) = 0;
  virtual TPenStyle getStyle() = 0;
  virtual void setStyle(TPenStyle Style) = 0;
  virtual Integer getThickness() = 0;
  virtual void setThickness(Integer Thickness) = 0;
};

struct IxCanvas : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{7E2C09B5-D46A-4F18-A3E7-91B5C06D2F84}");
  // Pairs nest, and only the outermost reaches the device's own BeginPaint and EndPaint. Give
  // EndPaint the same DC as its BeginPaint, because a non-null one was pushed and has to be
  // popped.
  virtual void BeginPaint(TxGDIs GDIs, bool Paint, HDC DC) = 0;
  virtual void EndPaint(bool Paint, HDC DC) = 0;
  virtual void Realize(TxGDIs GDIs) = 0;
  virtual void Unrealize(TxGDIs GDIs) = 0;
  virtual void FontExtent(Integer& DefaultCharHeight, Integer& DefaultCharHeightAscent,
                          Integer& DefaultCharHeightDescent, Integer& DefaultCharWidth,
                          bool& DefaultCharWidthFixed) = 0;
  // The two arrays feed the DrawText overload that takes dXs and Xs. There Xs[K] - dXs[K] is the
  // left edge of character K, so widths of 8, 8 and 10 from a start at 0 go with Xs of 8, 16 and
  // 26.
  virtual void TextExtent(const Char* Text, Integer Count, Integer TabWidth, std::vector<Integer>& dXs,
                          std::vector<Integer>& Xs) = 0;
  virtual void TextExtent__Uniscribe__(const Char* Text, Integer Count, Integer TabWidth, std::vector<Integer>& dXs,
                                       std::vector<Integer>& Xs) = 0;
  virtual void TextMetrics(TTextMetric& TextMetric) = 0;
  virtual void TextSize(const Char* Text, Integer Count, bool WhitespaceAdjustment, TSize& Size) = 0;
  // TxCanvas passes this rectangle, and the X and Y of the icon methods, to the device unshifted,
  // while lines, rectangles and text are given in canvas coordinates.
  virtual void DrawFocusRect(const TRect& Rect) = 0;
  virtual void DrawIcon(TSVGIconImageList& ImageList, Integer X, Integer Y, Integer Index, bool Enabled) = 0;
  virtual void DrawIcon(TSVGIconImageList& ImageList, Integer X, Integer Y, Integer Index) = 0;
  virtual void DrawIconWithOverlay(TSVGIconImageList& ImageList, Integer X, Integer Y, Integer Index,
                                   Integer OverlayIndex, bool Enabled) = 0;
  virtual void DrawLine(const TPoint& Point1, const TPoint& Point2) = 0;
  virtual void DrawPoint(const TPoint& Point) = 0;
  virtual void DrawRect(const TRect& Rect) = 0;
  virtual void DrawRect(const TRect& Rect, TColor Color) = 0;
  virtual void DrawSVGIcon(TySVGImageList& ImageList, Integer X, Integer Y, Integer Index, bool Enabled) = 0;
  virtual void DrawText(const TPoint& Point, const Char* Text, Integer Count, Integer* Tabs, Integer TabsCount) = 0;
  virtual void DrawText(const TPoint& Point, const Char* Text, Integer Count, const Integer* dXs,
                        const Integer* Xs) = 0;
  virtual void DrawText__Uniscribe__(const TPoint& Point, const Char* Text, Integer Count, const Integer* dXs,
                                     const Integer* Xs) = 0;
  virtual void DrawText(const TPoint& Point, const Char* Text, Integer Count, UINT Align) = 0;
  virtual void DrawText(const TRect& Rect, const Char* Text, Integer Count) = 0;
  virtual void DrawTextWithBackground(const TPoint& Point, const Char* Text, Integer Count, TColor BackgroundColor) = 0;
  virtual void DrawDottedUnderline(const TPoint& Point, Integer dX) = 0;
  virtual void DrawSolidUnderline(const TPoint& Point, Integer dX) = 0;
  virtual void DrawWavyUnderline(const TPoint& Point, Integer dX) = 0;
  virtual void CalcTextWithAccelerator(const Char* Text, Integer Count, bool ShowAccelChar, bool UseAccelChar,
                                       TSize& Size) = 0;
  virtual void DrawTextWithAccelerator(const TRect& Rect, const Char* Text, Integer Count, bool ShowAccelChar,
                                       bool UseAccelChar, TxCanvasHorzAlign HorzAlign, TxCanvasVertAlign VertAlign) = 0;
  virtual void CalcTextWithEllipsis(const Char* Text, Integer Count, bool WhitespaceAdjustment, TSize& Size) = 0;
  virtual void DrawTextWithEllipsis(const TRect& Rect, const Char* Text, Integer Count, TxCanvasHorzAlign HorzAlign,
                                    TxCanvasVertAlign VertAlign, Integer LeftFactor, Integer RightFactor) = 0;
  virtual void CalcWrappedText(const Char* Text, Integer Count, bool BreatheExtraParagraph, Integer MaxWidth,
                               TSize& Size) = 0;
  virtual void DrawWrappedText(const TRect& Rect, const Char* Text, Integer Count, bool BreatheExtraParagraph) = 0;
  // Window coordinates are canvas coordinates minus the offset. With an X offset of 300, canvas X
  // 320 is window X 20, and the way back adds 300 again.
  virtual Int64 CanvasX2WindowX(Int64 X) = 0;
  virtual Int64 CanvasY2WindowY(Int64 Y) = 0;
  virtual TPoint Canvas2Window(const TPoint& P) = 0;
  virtual TPoint64 Canvas2Window(const TPoint64& P) = 0;
  virtual TRect Canvas2Window(const TRect& R) = 0;
  virtual TRect64 Canvas2Window(const TRect64& R) = 0;
  virtual Int64 WindowX2CanvasX(Int64 X) = 0;
  virtual Int64 WindowY2CanvasY(Int64 Y) = 0;
  virtual TPoint Window2Canvas(const TPoint& P) = 0;
  virtual TPoint64 Window2Canvas(const TPoint64& P) = 0;
  virtual TRect Window2Canvas(const TRect& R) = 0;
  virtual TRect64 Window2Canvas(const TRect64& R) = 0;
  // The result points into a buffer of the canvas that the next call overwrites. Text drawing
  // calls this internally, so use the pointer at once.
  virtual const Char* AdjustWhitespace(const Char* Text, Integer Count) = 0;
  virtual HDC getDC() = 0;
  virtual Ref<IxBrush> getBrush() = 0;
  virtual Ref<IxFont> getFont() = 0;
  virtual Ref<IxPen> getPen() = 0;
  virtual Ref<IxDisplayRect> getClipExtent() = 0;
  virtual TColor getPixels(Integer X, Integer Y) = 0;
  virtual void setPixels(Integer X, Integer Y, TColor Color) = 0;
  // Measuring and drawing both depend on this flag: TextExtent counts a line end as 1 when it is
  // hidden and as wide as its sign when visible. Measure again after a change.
  virtual bool getIsWhitespaceVisible() = 0;
  virtual void setIsWhitespaceVisible(bool Visible) = 0;
  virtual Int64 getXOffset() = 0;
  virtual void setXOffset(Int64 Offset) = 0;
  virtual Int64 getYOffset() = 0;
  virtual void setYOffset(Int64 Offset) = 0;
  virtual Integer getFontBaseline() = 0;
  virtual Integer getFontHeight() = 0;
  virtual Integer getFontWidth() = 0;
  virtual bool getVisible() = 0;
  virtual void setVisible(bool Visible) = 0;
};

// A painting bracket of a canvas that closes on every path (an error of
// the closing paint is dropped: it runs while another may be unwinding).
class TyCanvasPaintBracket {
 public:
  explicit TyCanvasPaintBracket(const Ref<IxCanvas>& Canvas) : _Canvas(Canvas) {
    // No object is asked for here. Operations inside bring in their own, and these stay selected
    // until the bracket closes, so a row of DrawLine calls makes the pen once.
    _Canvas->BeginPaint(0, true, nullptr);
  }
  ~TyCanvasPaintBracket() {
    try {
      _Canvas->EndPaint(true, nullptr);
    } catch (...) {
      // Teardown never raises: the paint ends with the bracket.
    }
  }
  TyCanvasPaintBracket(const TyCanvasPaintBracket&) = delete;
  TyCanvasPaintBracket& operator=(const TyCanvasPaintBracket&) = delete;

 private:
  // This refers to the caller's Ref and holds no count of its own, so that Ref must outlive the
  // bracket and still name the same canvas when it closes.
  const Ref<IxCanvas>& _Canvas;
};
