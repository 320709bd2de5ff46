/*
 * Draws text, lines, rectangles and icons on a Windows device context with a brush, font and pen
 * that are made only when an operation needs them. An operation opens a TyPaint with the bits it
 * uses; BeginPaint hands them to Realize, which selects what is not selected yet, and the
 * outermost EndPaint takes everything out again. _GDIs records what is selected at the moment.
 * Setters go back through the canvas to drop an object whose value changes, so that the next
 * operation makes it anew. Canvas2Window subtracts the offsets from canvas coordinates before they
 * reach GDI.
 */
#include "Drawing/Canvas_xT.h"

#include <algorithm>

#include "Drawing/Colors_y.h"
#include "Drawing/DC_xT.h"
#include "Drawing/DrawText_xT.h"
#include "Drawing/SVGImageList_y.h"
#include "Drawing/Uniscribe_y.h"
#include "System/Exceptions_y.h"

namespace {

// Longest run given to one GDI text output call. The DrawText overload with dXs splits longer
// runs, so 5000 characters go out as 4096 and 904, while the overloads with Tabs, Align or a
// rectangle, and DrawTextWithBackground, draw the first 4096 only.
constexpr Integer MaxBlock = 4096;
// These must stay equal to the bits that GDIs builds from TxGDI, since callers pass masks made
// there.
constexpr TxGDIs BrushBit = 1, FontBit = 2, PenBit = 4;

// One paint opened around an operation and ended on every path.
class TyPaint {
 public:
  // Paint is kept so that EndPaint gets the value BeginPaint got. The DC is null in both calls, so
  // nothing is pushed or popped and the operation draws on the current device context.
  TyPaint(IxCanvas& Canvas, TxGDIs GDIs, bool Paint) : _Canvas(Canvas), _Paint(Paint) {
    _Canvas.BeginPaint(GDIs, Paint, nullptr);
  }
  ~TyPaint() { _Canvas.EndPaint(_Paint, nullptr); }
  TyPaint(const TyPaint&) = delete;
  TyPaint& operator=(const TyPaint&) = delete;

 private:
  IxCanvas& _Canvas;
  bool _Paint;
};

// A TColor may name a system colour, which GDI calls do not understand, so it is resolved to plain
// RGB here, at the time of use.
COLORREF Rgb(TColor C) { return ColorToRGB(C); }

// A setter of brush, font or pen: nothing when the value is unchanged,
// else the canvas drops that object (to be made again) and Apply stores it.
template <class V, class F>
void SetIfChanged(IxCanvas* Canvas, TxGDIs Bit, const V& Current, const V& Value, F Apply) {
  // The early return keeps a selected object alive when the same value is set again. Otherwise
  // Unrealize has to come before Apply: the device gives the old object back while the old value
  // still describes it. Within an open paint the object then stays out until an operation asks for
  // its bit.
  if (Current == Value) return;
  Canvas->Unrealize(Bit);
  Apply();
}

}  // namespace

// ---------------------------------------------------------------- brush, pen, font

TxBrush::~TxBrush() noexcept {
  // Unrealize clears the pointer, so there is something to delete only if the brush is destroyed
  // while still realised.
  if (_NewBrush) DeleteObject(_NewBrush);
}

void TxBrush::Realize() {
  HDC DC = _Canvas->getDC();
  switch (_Style) {
    case TBrushStyle::bsSolid:
      _NewBrush = CreateSolidBrush(Rgb(_Color));
      break;
    case TBrushStyle::bsClear:
      _NewBrush = GetStockObject(NULL_BRUSH);
      break;
    default:
      // Styles 0 and 1 are not hatches, so the ordinal is moved down by 2 to match the HS_
      // constants: style 2 becomes 0, HS_HORIZONTAL. The order of TBrushStyle matters for this.
      _NewBrush = CreateHatchBrush(static_cast<int>(_Style) - 2, Rgb(_Color));
      break;
  }
  _OldBrush = SelectObject(DC, _NewBrush);
}

void TxBrush::Unrealize() {
  // The old brush goes back first, because GDI does not delete an object that is selected into a
  // device context.
  SelectObject(_Canvas->getDC(), _OldBrush);
  DeleteObject(_NewBrush);
  _NewBrush = nullptr, _OldBrush = nullptr;
}

void TxBrush::setColor(TColor Color) {
  SetIfChanged(_Canvas, BrushBit, _Color, Color, [&] { _Color = Color; });
}

void TxBrush::setStyle(TBrushStyle Style) {
  SetIfChanged(_Canvas, BrushBit, _Style, Style, [&] { _Style = Style; });
}

TxPen::~TxPen() noexcept {
  if (_NewPen) DeleteObject(_NewPen);
}

void TxPen::Realize() {
  // The style is passed by its ordinal, so TPenStyle must follow the order of the PS_ constants.
  // Windows draws dashed and dotted styles only at a width of 1; a thicker pen comes out solid.
  _NewPen = CreatePen(static_cast<int>(_Style), _Thickness, Rgb(_Color));
  _OldPen = SelectObject(_Canvas->getDC(), _NewPen);
}

void TxPen::Unrealize() {
  SelectObject(_Canvas->getDC(), _OldPen);
  DeleteObject(_NewPen);
  _NewPen = nullptr, _OldPen = nullptr;
}

void TxPen::setColor(TColor Color) {
  SetIfChanged(_Canvas, PenBit, _Color, Color, [&] { _Color = Color; });
}

void TxPen::setStyle(TPenStyle Style) {
  SetIfChanged(_Canvas, PenBit, _Style, Style, [&] { _Style = Style; });
}

void TxPen::setThickness(Integer Thickness) {
  SetIfChanged(_Canvas, PenBit, _Thickness, Thickness, [&] { _Thickness = Thickness; });
}

void TxFont::Realize() {
  HDC DC = _Canvas->getDC();
  // Large fonts are smoothed; a negative (character) height never is.
  _Font.setQuality(_Font.getHeight() >= 50 ? TFontQuality::fqAntialiased : TFontQuality::fqDefault);
  // With a transparent background mode, text leaves the pixels between its strokes alone. A method
  // that wants a background has to fill it before the text.
  SetBkMode(DC, TRANSPARENT);
  _OldColor = SetTextColor(DC, Rgb(_Font.getColor()));
  _OldFont = SelectObject(DC, _Font.getHandle());
}

// Unlike the brush and pen, nothing is deleted: the handle belongs to _Font. Setting _OldFont to
// null also tells setColor that no font is selected, so it then only stores the colour.
void TxFont::Unrealize() {
  HDC DC = _Canvas->getDC();
  SetTextColor(DC, _OldColor);
  SelectObject(DC, _OldFont);
  _OldFont = nullptr;
}

// There is no comparison here, so even an equal font is taken out and selected again by the next
// text operation. The width table can still be reused, because Realize compares the font's values.
void TxFont::setFont(const TFont& Font) {
  _Canvas->Unrealize(FontBit);
  _Font.Assign(Font);
}

void TxFont::setColor(TColor Color) {
  if (_Font.getColor() == Color) return;
  _Font.setColor(Color);
  // The colour is the device's text colour: a selected font keeps its
  // handle and its width table (painting runs of many colours would make
  // the font again for every run).
  if (_OldFont) SetTextColor(_Canvas->getDC(), Rgb(Color));
}

// This setter and the four below change values that Realize compares before it reuses a width
// table, so a real change also costs a new table at the next text operation.
void TxFont::setHeight(Integer Height) {
  SetIfChanged(_Canvas, FontBit, _Font.getHeight(), Height, [&] { _Font.setHeight(Height); });
}

void TxFont::setName(StringView Name) {
  SetIfChanged(_Canvas, FontBit, _Font.getName(), String(Name), [&] { _Font.setName(Name); });
}

void TxFont::setPixelsPerInch(Integer PPI) {
  SetIfChanged(_Canvas, FontBit, _Font.getPixelsPerInch(), PPI, [&] { _Font.setPixelsPerInch(PPI); });
}

void TxFont::setQuality(TFontQuality Quality) {
  SetIfChanged(_Canvas, FontBit, _Font.getQuality(), Quality, [&] { _Font.setQuality(Quality); });
}

void TxFont::setStyle(TFontStyles Style) {
  SetIfChanged(_Canvas, FontBit, _Font.getStyle(), Style, [&] { _Font.setStyle(Style); });
}

// ---------------------------------------------------------------- canvas

TxCanvas::TxCanvas(const Ref<IxDC>& DC)
    : _DC(DC), _Brush(New<TxBrush>(this)), _Font(New<TxFont>(this)), _Pen(New<TxPen>(this)) {}

TxCanvas::~TxCanvas() noexcept {
  // Destroying a canvas inside a paint is a programming error that would
  // leave objects selected into a device context.
  if (_Painting != 0) ShouldNeverHappen();
}

// Calls may nest. Only the first opens the device, but each one can add objects: inside a bracket
// opened with 0, DrawLine raises _DCCount from 1 to 2 and selects the pen. Realize comes last
// because it needs the device context that the lines before it provide.
void TxCanvas::BeginPaint(TxGDIs GDIs, bool Paint, HDC DC) {
  ++_Painting;
  if (DC) _DC->PushDC(DC);
  if (_DCCount == 0) _DC->BeginPaint(Paint, DC);
  ++_DCCount;
  Realize(GDIs);
}

// Objects stay selected while an outer paint is open: when DrawLine ends inside a bracket, the
// count falls from 2 to 1 and the pen is kept for the next line. At 0 everything is taken out
// before the device ends its paint, while the device context can still be used.
void TxCanvas::EndPaint(bool Paint, HDC DC) {
  if (--_DCCount == 0) {
    Unrealize(AllGDIs);
    _DC->EndPaint(Paint, DC);
  }
  if (DC) _DC->PopDC();
  --_Painting;
}

// Asking for an object that is already selected does nothing, so nested operations can name their
// bits freely. Each bit is set only after its object has been realised.
void TxCanvas::Realize(TxGDIs GDIs) {
  if ((GDIs & BrushBit) && !(_GDIs & BrushBit)) _Brush->Realize(), _GDIs |= BrushBit;
  if ((GDIs & FontBit) && !(_GDIs & FontBit)) {
    _Font->Realize();
    _GDIs |= FontBit;
    const TFont& F = _Font->getFont();
    // The last width table is reused when device and font values all match. The colour is left out
    // of the comparison because it does not affect widths. One table is kept, so switching between
    // two fonts makes a new one at each switch.
    if (_KeptCharWidths && _KeptDC == _DC.get() && _KeptName == F.getName() && _KeptHeight == F.getHeight() &&
        _KeptPixelsPerInch == F.getPixelsPerInch() && _KeptStyle == F.getStyle() && _KeptQuality == F.getQuality()) {
      _CharWidths = _KeptCharWidths;
    } else {
      // This comes after _Font->Realize, so the table is created with its font already selected
      // into the device.
      _CharWidths = New<CyCharWidths>(_DC);
      _KeptCharWidths = _CharWidths;
      _KeptDC = _DC.get();
      _KeptName = F.getName();
      _KeptHeight = F.getHeight();
      _KeptPixelsPerInch = F.getPixelsPerInch();
      _KeptStyle = F.getStyle();
      _KeptQuality = F.getQuality();
    }
  }
  if ((GDIs & PenBit) && !(_GDIs & PenBit)) _Pen->Realize(), _GDIs |= PenBit;
}

void TxCanvas::Unrealize(TxGDIs GDIs) {
  if ((GDIs & BrushBit) && (_GDIs & BrushBit)) _Brush->Unrealize(), _GDIs &= ~BrushBit;
  if ((GDIs & FontBit) && (_GDIs & FontBit)) {
    _Font->Unrealize();
    _GDIs &= ~FontBit;
    // _CharWidths is valid only while the font is selected. The table itself lives on in
    // _KeptCharWidths for the next Realize.
    _CharWidths = nullptr;
  }
  if ((GDIs & PenBit) && (_GDIs & PenBit)) _Pen->Unrealize(), _GDIs &= ~PenBit;
}

void TxCanvas::FontExtent(Integer& DefaultCharHeight, Integer& DefaultCharHeightAscent,
                          Integer& DefaultCharHeightDescent, Integer& DefaultCharWidth, bool& DefaultCharWidthFixed) {
  // The font bit is required and not just useful: without a realised font _CharWidths is null.
  TyPaint P(*this, FontBit, false);
  DefaultCharHeight = _CharWidths->getDefaultCharHeight();
  DefaultCharHeightAscent = _CharWidths->getDefaultCharHeightAscent();
  DefaultCharHeightDescent = _CharWidths->getDefaultCharHeightDescent();
  DefaultCharWidth = _CharWidths->getDefaultCharWidth();
  DefaultCharWidthFixed = _CharWidths->getDefaultCharWidthFixed();
}

// Both measuring paths: the widths of line end, tab, space and window
// handed to the character width cache with the font realised.
template <class F>
static void MeasureRun(TxCanvas& Canvas, const Ref<IyCharWidths>& Widths, bool Visible, Integer TabWidth,
                       Integer ClientWidth, F Measure) {
  // A hidden line end counts as 1, a visible one as wide as the pilcrow that AdjustWhitespace puts
  // in its place.
  const Integer Newline = Visible ? Widths->getCharWidths(0x00B6) : 1;
  // Tabs are measured in real spaces even when whitespace is visible: a TabWidth of 4 and a space
  // 7 wide give 28.
  const Integer Tab = TabWidth * Widths->getCharWidths(u' ');
  const Integer Space = Widths->getCharWidths(Visible ? 0x00B7 : u' ');
  Measure(Newline, Tab, Space, static_cast<Integer>(Canvas.WindowX2CanvasX(ClientWidth)));
}

void TxCanvas::TextExtent(const Char* Text, Integer Count, Integer TabWidth, std::vector<Integer>& dXs,
                          std::vector<Integer>& Xs) {
  TyPaint P(*this, FontBit, false);
  MeasureRun(*this, _CharWidths, _IsWhitespaceVisible, TabWidth, _DC->getClientWidth(),
             [&](Integer Newline, Integer Tab, Integer Space, Integer Window) {
               _CharWidths->TextExtent(Text, Count, Newline, Tab, Space, Window, dXs, Xs);
             });
}

void TxCanvas::TextExtent__Uniscribe__(const Char* Text, Integer Count, Integer TabWidth, std::vector<Integer>& dXs,
                                       std::vector<Integer>& Xs) {
  TyPaint P(*this, FontBit, false);
  MeasureRun(*this, _CharWidths, _IsWhitespaceVisible, TabWidth, _DC->getClientWidth(),
             [&](Integer Newline, Integer Tab, Integer Space, Integer Window) {
               _CharWidths->TextExtent__Uniscribe__(Text, Count, Newline, Tab, Space, Window, dXs, Xs);
             });
}

void TxCanvas::TextMetrics(TTextMetric& TextMetric) {
  TyPaint P(*this, FontBit, false);
  GetTextMetricsW(getDC(), &TextMetric);
}

void TxCanvas::TextSize(const Char* Text, Integer Count, bool WhitespaceAdjustment, TSize& Size) {
  TyPaint P(*this, FontBit, false);
  // Substituted signs can differ in width from the characters they replace, so pass true when the
  // text will be drawn through AdjustWhitespace.
  const Char* T = WhitespaceAdjustment ? AdjustWhitespace(Text, Count) : Text;
  GetTextExtentPoint32W(getDC(), T, Count, &Size);
}

// Windows draws the focus rectangle by XOR, so a second call with the same rectangle removes it.
void TxCanvas::DrawFocusRect(const TRect& Rect) { ::DrawFocusRect(getDC(), &Rect); }

void TxCanvas::DrawIcon(TSVGIconImageList& ImageList, Integer X, Integer Y, Integer Index, bool Enabled) {
  HDC DC = getDC();
  // The image list draws through a temporary canvas that may select its own objects, so the state
  // is saved first and this canvas's brush, font and pen are back afterwards. The inner block ends
  // Temporary before RestoreDC, so whatever its destruction changes is undone as well.
  // DrawIconWithOverlay and DrawSVGIcon follow the same pattern.
  const int Saved = SaveDC(DC);
  {
    TCanvas Temporary(DC);
    ImageList.DoDraw(Index, Temporary, X, Y, 0, Enabled);
  }
  RestoreDC(DC, Saved);
}

void TxCanvas::DrawIcon(TSVGIconImageList& ImageList, Integer X, Integer Y, Integer Index) {
  // This overload opens a paint of its own, which the one with Enabled does not. Temporary is
  // declared after P and is therefore destroyed before the paint ends.
  TyPaint P(*this, 0, true);
  TCanvas Temporary(getDC());
  ImageList.DoDraw(Index, Temporary, X, Y, 0, true);
}

void TxCanvas::DrawIconWithOverlay(TSVGIconImageList& ImageList, Integer X, Integer Y, Integer Index,
                                   Integer OverlayIndex, bool Enabled) {
  HDC DC = getDC();
  const int Saved = SaveDC(DC);
  {
    TCanvas Temporary(DC);
    ImageList.DrawOverlay(Temporary, X, Y, Index, OverlayIndex, Enabled);
  }
  RestoreDC(DC, Saved);
}

void TxCanvas::DrawLine(const TPoint& Point1, const TPoint& Point2) {
  TyPaint P(*this, PenBit, true);
  const TPoint A = Canvas2Window(Point1), B = Canvas2Window(Point2);
  MoveToEx(getDC(), A.X, A.Y, nullptr);
  // LineTo leaves out its end point: with a pen one pixel thick, a line from X 0 to X 10 sets
  // pixels 0 to 9.
  LineTo(getDC(), B.X, B.Y);
}

void TxCanvas::DrawPoint(const TPoint& Point) {
  TyPaint P(*this, PenBit, true);
  const TPoint A = Canvas2Window(Point);
  SetPixel(getDC(), A.X, A.Y, Rgb(_Pen->getColor()));
}

void TxCanvas::DrawRect(const TRect& Rect) {
  const TRect R = Canvas2Window(Rect);
  // With equal colours a frame could not be told from the fill, so the whole rectangle is filled
  // in one call and no pen is needed.
  if (_Brush->getColor() == _Pen->getColor()) {
    TyPaint P(*this, 0, true);
    // The device's own solid brush in the fill's colour: no brush is made
    // and freed for each fill (a row's backgrounds are many of them).
    HDC DC = getDC();
    const COLORREF Old = SetDCBrushColor(DC, Rgb(_Brush->getColor()));
    FillRect(DC, &R, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    // The DC brush colour is state of the device context, so it is put back. The stock brush
    // itself is never deleted.
    SetDCBrushColor(DC, Old);
    return;
  }
  TyPaint P(*this, BrushBit, true);
  HDC DC = getDC();
  // The null pen keeps Rectangle from drawing an outline of its own; the frame is drawn line by
  // line below.
  HGDIOBJ OldPen = SelectObject(DC, GetStockObject(NULL_PEN));
  Rectangle(DC, R.Left, R.Top, R.Right, R.Bottom);
  HPEN Pen = CreatePen(static_cast<int>(_Pen->getStyle()), 1, Rgb(_Pen->getColor()));
  SelectObject(DC, Pen);
  const Integer Width = R.Right - R.Left, Height = R.Bottom - R.Top;
  const Integer Thickness = _Pen->getThickness();
  // Each pass moves one pixel inwards from both sides. For R.Left 10, R.Right 20 and a thickness
  // of 2, the columns are 10 and 19, then 11 and 18. The limit by Width keeps a thick frame from
  // running out of a narrow rectangle.
  for (Integer I = 0; I < std::min(Thickness, Width); ++I) {
    MoveToEx(DC, R.Left + I, R.Top, nullptr);
    LineTo(DC, R.Left + I, R.Bottom);
    MoveToEx(DC, R.Right - I - 1, R.Top, nullptr);
    LineTo(DC, R.Right - I - 1, R.Bottom);
  }
  for (Integer I = 0; I < std::min(Thickness, Height); ++I) {
    MoveToEx(DC, R.Left, R.Top + I, nullptr);
    LineTo(DC, R.Right, R.Top + I);
    MoveToEx(DC, R.Left, R.Bottom - I - 1, nullptr);
    LineTo(DC, R.Right, R.Bottom - I - 1);
  }
  // Selecting OldPen takes the frame pen out of the device context, which has to happen before it
  // can be deleted.
  SelectObject(DC, OldPen);
  DeleteObject(Pen);
}

void TxCanvas::DrawRect(const TRect& Rect, TColor Color) {
  TyPaint P(*this, 0, true);
  // A gradient between two equal colours is a flat fill, so the canvas's brush and pen are neither
  // used nor changed.
  GradientFillRect(getDC(), Canvas2Window(Rect), Color, Color);
}

void TxCanvas::DrawSVGIcon(TySVGImageList& ImageList, Integer X, Integer Y, Integer Index, bool Enabled) {
  HDC DC = getDC();
  const int Saved = SaveDC(DC);
  {
    TCanvas Temporary(DC);
    ImageList.Draw(Temporary, X, Y, Index, Enabled);
  }
  RestoreDC(DC, Saved);
}

void TxCanvas::DrawText(const TPoint& Point, const Char* Text, Integer Count, Integer* Tabs, Integer TabsCount) {
  if (Count == 0) return;
  Count = std::min(Count, MaxBlock);
  // The tab origin passed below is 0, so the stops do not count from the start of the text and are
  // moved by Point.X. This writes to the caller's array.
  for (Integer I = 0; I < TabsCount; ++I) Tabs[I] += Point.X;
  TyPaint P(*this, FontBit, true);
  const TPoint A = Canvas2Window(Point);
  SetTextAlign(getDC(), TA_LEFT);
  TabbedTextOutW(getDC(), A.X, A.Y, Text, Count, TabsCount, Tabs, 0);
}

void TxCanvas::DrawText(const TPoint& Point, const Char* Text, Integer Count, const Integer* dXs, const Integer* Xs) {
  if (Count == 0) return;
  TyPaint P(*this, FontBit, true);
  const TPoint A = Canvas2Window(Point);
  const Char* T = AdjustWhitespace(Text, Count);
  HDC DC = getDC();
  SetTextAlign(DC, TA_LEFT | TA_TOP);
  // Xs may start in the middle of a line, so the left edge of the first character is subtracted to
  // place it at A.X. With Xs[0] = 88 and dXs[0] = 8, X0 is A.X - 80.
  const Integer X0 = A.X - (Xs[0] - dXs[0]);
  // Each block takes its start from Xs, so the blocks join without a gap: with all widths 8 and
  // Xs[0] = 8, the second block starts at A.X + 4096 * 8 = A.X + 32768. Both arrays need Count
  // entries.
  for (Integer K = 0; K < Count; K += MaxBlock)
    ExtTextOutW(DC, X0 + Xs[K] - dXs[K], A.Y, 0, nullptr, T + K, std::min(MaxBlock, Count - K), dXs + K);
}

void TxCanvas::DrawText__Uniscribe__(const TPoint& Point, const Char* Text, Integer Count, const Integer*,
                                     const Integer*) {
  TyPaint P(*this, FontBit, true);
  TPoint A = Canvas2Window(Point);
  UniscribeTextOut(getDC(), A, Text, Count);
}

void TxCanvas::DrawText(const TPoint& Point, const Char* Text, Integer Count, UINT Align) {
  Count = std::min(Count, MaxBlock);
  TyPaint P(*this, FontBit, true);
  const TPoint A = Canvas2Window(Point);
  const Char* T = AdjustWhitespace(Text, Count);
  // The alignment remains set in the device context after the call, which is why the other
  // DrawText overloads that use GDI text output set their own first.
  SetTextAlign(getDC(), Align);
  TextOutW(getDC(), A.X, A.Y, T, Count);
}

void TxCanvas::DrawText(const TRect& Rect, const Char* Text, Integer Count) {
  if (Count == 0) return;
  Count = std::min(Count, MaxBlock);
  TyPaint P(*this, FontBit, true);
  const TRect R = Canvas2Window(Rect);
  const Char* T = AdjustWhitespace(Text, Count);
  TSize S;
  GetTextExtentPoint32W(getDC(), T, Count, &S);
  SetTextAlign(getDC(), TA_LEFT | TA_TOP);
  // Centres the text both ways: 40 wide in a rectangle of 100 starts 30 from the left. Text of 140
  // starts at -20 and sticks out equally on both sides, as nothing clips it here.
  TextOutW(getDC(), R.Left + (R.Right - R.Left - S.cx) / 2, R.Top + (R.Bottom - R.Top - S.cy) / 2, T, Count);
}

void TxCanvas::DrawTextWithBackground(const TPoint& Point, const Char* Text, Integer Count, TColor BackgroundColor) {
  if (Count == 0) return;
  Count = std::min(Count, MaxBlock);
  TyPaint P(*this, FontBit, true);
  const TPoint A = Canvas2Window(Point);
  HDC DC = getDC();
  // NoneColorValue means text without a fill. Otherwise the fill covers the measured text and two
  // more rows below: a text of 40 by 16 at (10, 5) fills from there to (50, 23).
  if (BackgroundColor != NoneColorValue) {
    TSize S;
    GetTextExtentPoint32W(DC, Text, Count, &S);
    HBRUSH B = CreateSolidBrush(Rgb(BackgroundColor));
    const TRect R{A.X, A.Y, A.X + S.cx, A.Y + S.cy + 2};
    FillRect(DC, &R, B);
    DeleteObject(B);
  }
  SetTextAlign(DC, TA_LEFT);
  TextOutW(DC, A.X, A.Y, Text, Count);
}

// Sets the pixels of row Y from X for Length pixels where Pattern (a text
// of 'X' and ' ' repeated from X) has an 'X'.
static void PatternRow(HDC DC, Integer X, Integer Y, Integer Length, StringView Pattern, COLORREF Colour) {
  for (Integer I = 0; I < Length; ++I)
    if (Pattern[I % Pattern.size()] == u'X') SetPixel(DC, X + I, Y, Colour);
}

// The dotted underline sets every other pixel of two rows from A.X (the
// pixels between keep what lies under them). Each dot is a stroke two
// pixels high with a thin solid pen of the colour: a plain store of its two
// pixels, where a pixel call would build the clip and end the kept text
// painter for each. Only the dots inside the clip box are drawn (the others
// would be clipped away): an underline off the surface, as the other tag's
// often is, costs nothing. The current position stays where it was.
void TxCanvas::DrawDottedUnderline(const TPoint& Point, Integer dX) {
  if (dX <= 0) return;
  TyPaint P(*this, PenBit, true);
  const TPoint A = Canvas2Window(Point);
  HDC DC = getDC();
  TRect Box;
  // The dots take up rows A.Y and A.Y + 1, so a clip box that starts at A.Y + 2 or ends at A.Y
  // shows none of them.
  if (GetClipBox(DC, &Box) == NULLREGION || A.Y + 2 <= Box.Top || A.Y >= Box.Bottom) return;
  // The first dot at or right of the box's left edge, on the dots' parity.
  const Integer From = A.X >= Box.Left ? A.X : A.X + (Box.Left - A.X + 1) / 2 * 2;
  const Integer To = std::min(A.X + dX, Box.Right);
  if (From >= To) return;
  HPEN Dots = CreatePen(PS_SOLID, 1, Rgb(_Pen->getColor()));
  HGDIOBJ Old = SelectObject(DC, Dots);
  TPoint Position;
  // This move is made for its last argument, which receives the current position to be restored
  // after the loop.
  MoveToEx(DC, A.X, A.Y, &Position);
  for (Integer X = From; X < To; X += 2) {
    MoveToEx(DC, X, A.Y, nullptr);
    // LineTo stops before its end point, so going to A.Y + 2 sets exactly the two rows A.Y and A.Y
    // + 1.
    LineTo(DC, X, A.Y + 2);
  }
  MoveToEx(DC, Position.X, Position.Y, nullptr);
  SelectObject(DC, Old);
  DeleteObject(Dots);
}

void TxCanvas::DrawSolidUnderline(const TPoint& Point, Integer dX) {
  TyPaint P(*this, PenBit, true);
  const TPoint A = Canvas2Window(Point);
  for (Integer Row = 0; Row < 2; ++Row) {
    MoveToEx(getDC(), A.X, A.Y + Row, nullptr);
    LineTo(getDC(), A.X + dX, A.Y + Row);
  }
}

void TxCanvas::DrawWavyUnderline(const TPoint& Point, Integer dX) {
  TyPaint P(*this, PenBit, true);
  const TPoint A = Canvas2Window(Point);
  const COLORREF C = Rgb(_Pen->getColor());
  // The two rows complement each other in a period of 8 pixels. For dX = 10 the upper row sets
  // offsets 0 to 3, 8 and 9, and the lower row 4 to 7. A dX of 0 or less sets nothing.
  PatternRow(getDC(), A.X, A.Y, dX, u"XXXX    ", C);
  PatternRow(getDC(), A.X, A.Y + 1, dX, u"    XXXX", C);
}

void TxCanvas::CalcTextWithAccelerator(const Char* Text, Integer Count, bool ShowAccelChar, bool UseAccelChar,
                                       TSize& Size) {
  TyPaint P(*this, 0, true);
  // The helper is given the font as an argument, so the paint does not ask for the font bit. The
  // drawing counterpart below works the same way.
  CalcTextWithAcceleratorDC(getDC(), _Font->getFont(), Text, Count, ShowAccelChar, UseAccelChar, Size);
}

void TxCanvas::DrawTextWithAccelerator(const TRect& Rect, const Char* Text, Integer Count, bool ShowAccelChar,
                                       bool UseAccelChar, TxCanvasHorzAlign HorzAlign, TxCanvasVertAlign VertAlign) {
  TyPaint P(*this, 0, true);
  DrawTextWithAcceleratorDC(getDC(), _Font->getFont(), Canvas2Window(Rect), Text, Count, ShowAccelChar, UseAccelChar,
                            HorzAlign, VertAlign);
}

void TxCanvas::CalcTextWithEllipsis(const Char* Text, Integer Count, bool WhitespaceAdjustment, TSize& Size) {
  // This is the size of the full text, with nothing shortened. A caller can compare it with the
  // space it has.
  TextSize(Text, Count, WhitespaceAdjustment, Size);
}

void TxCanvas::DrawTextWithEllipsis(const TRect& Rect, const Char* Text, Integer Count, TxCanvasHorzAlign HorzAlign,
                                    TxCanvasVertAlign VertAlign, Integer LeftFactor, Integer RightFactor) {
  if (Count == 0) return;
  TyPaint P(*this, FontBit, true);
  const Char* T = AdjustWhitespace(Text, Count);
  DrawTextWithEllipsisDC(getDC(), Canvas2Window(Rect), T, Count, HorzAlign, VertAlign, LeftFactor, RightFactor);
}

void TxCanvas::CalcWrappedText(const Char* Text, Integer Count, bool BreatheExtraParagraph, Integer MaxWidth,
                               TSize& Size) {
  TyPaint P(*this, 0, false);
  TRect Extent;
  // Measuring and drawing share one helper and differ in the flag before Extent: false here, true
  // in DrawWrappedText. Pass the same BreatheExtraParagraph and width to both, or the measured
  // size will not fit the drawn text.
  DrawWrappedTextDC(getDC(), _Font->getFont(), TRect{0, 0, MaxWidth, -1}, Text, Count, BreatheExtraParagraph, false,
                    Extent);
  Size = TSize{Extent.Right - Extent.Left, Extent.Bottom - Extent.Top};
}

void TxCanvas::DrawWrappedText(const TRect& Rect, const Char* Text, Integer Count, bool BreatheExtraParagraph) {
  TyPaint P(*this, 0, true);
  TRect Extent;
  DrawWrappedTextDC(getDC(), _Font->getFont(), Canvas2Window(Rect), Text, Count, BreatheExtraParagraph, true, Extent);
}

TPoint TxCanvas::Canvas2Window(const TPoint& P) {
  // The offsets are 64-bit, so the subtraction is done in 64 bits and only the result is narrowed.
  // It must fit an Integer; use the TPoint64 and TRect64 overloads for positions that may not.
  return TPoint{static_cast<Integer>(P.X - _XOffset), static_cast<Integer>(P.Y - _YOffset)};
}
TPoint64 TxCanvas::Canvas2Window(const TPoint64& P) { return TPoint64{P.X - _XOffset, P.Y - _YOffset}; }
TRect TxCanvas::Canvas2Window(const TRect& R) {
  return TRect{static_cast<Integer>(R.Left - _XOffset), static_cast<Integer>(R.Top - _YOffset),
               static_cast<Integer>(R.Right - _XOffset), static_cast<Integer>(R.Bottom - _YOffset)};
}
TRect64 TxCanvas::Canvas2Window(const TRect64& R) {
  return TRect64{R.Left - _XOffset, R.Top - _YOffset, R.Right - _XOffset, R.Bottom - _YOffset};
}
TPoint TxCanvas::Window2Canvas(const TPoint& P) {
  return TPoint{static_cast<Integer>(P.X + _XOffset), static_cast<Integer>(P.Y + _YOffset)};
}
TPoint64 TxCanvas::Window2Canvas(const TPoint64& P) { return TPoint64{P.X + _XOffset, P.Y + _YOffset}; }
TRect TxCanvas::Window2Canvas(const TRect& R) {
  return TRect{static_cast<Integer>(R.Left + _XOffset), static_cast<Integer>(R.Top + _YOffset),
               static_cast<Integer>(R.Right + _XOffset), static_cast<Integer>(R.Bottom + _YOffset)};
}
TRect64 TxCanvas::Window2Canvas(const TRect64& R) {
  return TRect64{R.Left + _XOffset, R.Top + _YOffset, R.Right + _XOffset, R.Bottom + _YOffset};
}

// Works on a copy in _Text and replaces characters one for one, so Count and measured widths still
// apply by index. A null as the last character stands for the line end: "a b" plus null becomes a,
// middle dot, b, pilcrow when whitespace is visible, and "a b" plus a space when it is not. A tab
// is replaced only when visible.
const Char* TxCanvas::AdjustWhitespace(const Char* Text, Integer Count) {
  _Text.assign(Text, Count);
  if (_IsWhitespaceVisible) {
    for (Char& C : _Text) {
      if (C == u' ') C = 0x00B7;
      else if (C == u'\t') C = 0x2192;
    }
    if (Count > 0 && _Text.back() == 0) _Text.back() = 0x00B6;
  } else if (Count > 0 && _Text.back() == 0) {
    _Text.back() = u' ';
  }
  return _Text.data();
}

Ref<IxDisplayRect> TxCanvas::getClipExtent() {
  // The device reports its clip in window coordinates; it is shifted so that callers can compare
  // it with canvas positions.
  return New<TxDisplayRect>(Window2Canvas(_DC->getClipExtent()->getRect64()));
}

TColor TxCanvas::getPixels(Integer X, Integer Y) {
  TyPaint P(*this, 0, true);
  const TPoint A = Canvas2Window(TPoint{X, Y});
  // The result is a plain RGB value, so a pixel set with a system colour does not read back as
  // that system colour.
  return static_cast<TColor>(GetPixel(getDC(), A.X, A.Y));
}

void TxCanvas::setPixels(Integer X, Integer Y, TColor Color) {
  TyPaint P(*this, 0, true);
  const TPoint A = Canvas2Window(TPoint{X, Y});
  SetPixel(getDC(), A.X, A.Y, Rgb(Color));
}

// The baseline is the ascent from FontExtent. This getter and the two below each open a paint that
// selects the font, so ask for several values with one FontExtent call.
Integer TxCanvas::getFontBaseline() {
  Integer H, A, D, W;
  bool F;
  FontExtent(H, A, D, W, F);
  return A;
}

Integer TxCanvas::getFontHeight() {
  Integer H, A, D, W;
  bool F;
  FontExtent(H, A, D, W, F);
  return H;
}

Integer TxCanvas::getFontWidth() {
  Integer H, A, D, W;
  bool F;
  FontExtent(H, A, D, W, F);
  return W;
}

// ---------------------------------------------------------------- adapter

TCanvasAdapter::TCanvasAdapter(const Ref<IxCanvas>& Canvas) : _Canvas(Canvas) {
  // The canvas takes its own objects out first, so the adapter starts with none of them selected.
  // Their bits are cleared too, and the next canvas operation selects them again.
  _Canvas->Unrealize(AllGDIs);
  setHandle(_Canvas->getDC());
}

// Only the handle is let go; the device context remains with the canvas it came from.
TCanvasAdapter::~TCanvasAdapter() noexcept { setHandle(nullptr); }
