/*
 * Paints text lines in two stages. A TxLineCanvas holds a background colour, a text colour and a
 * style for each column, counted from 1, and line painters fill these arrays one after another,
 * later ones writing over or adding to earlier ones. The TxLineIterator it then creates makes
 * painters for a single row; those for background, text and underlines join neighbouring columns
 * into runs and draw each run with one call, while the others draw once per row. RunRowPainter
 * drives them all through the same First, Paint and Next cycle.
 */
#include "Editor/LinePainting_y.h"

#include <algorithm>

#include "Editor/Editor_xT.h"
#include "System/Exceptions_y.h"

namespace {

constexpr StringView LinePaintingUnit = u"Windows/Editor/LinePainting_y.cpp";
constexpr Integer AssertMarkerSeverity = 30;

Integer LinePaintingI32(Int64 V) { return static_cast<Integer>(V); }

}  // namespace

// Leaves the brush and the pen changed, so code that draws with the pen afterwards has to set its
// colour again, as the underline and guide painters do.
void FillCanvasRect(const Ref<IxCanvas>& Canvas, TColor Color, const TRect& Rect) {
  const Ref<IxBrush> Brush = Canvas->getBrush();
  Brush->setColor(Color);
  Brush->setStyle(TBrushStyle::bsSolid);
  Canvas->getPen()->setColor(Color);
  Canvas->DrawRect(Rect);
}

void RunRowPainter(const Ref<IxLineIteratorPainter>& Painter, const Ref<IxCanvas>& Canvas, Integer Y0, Integer Y1) {
  for (Painter->First(); !Painter->getIsDone(); Painter->Next()) Painter->Paint(Canvas, Y0, Y1);
}

// --- Run painters -----------------------------------------------------------

TyLineIteratorRunPainter::TyLineIteratorRunPainter(bool IsTextWrapped, Integer Row, const Char* TextUTF16,
                                                   const Ref<IyWrapInfo>& WrapInfo,
                                                   Integer FirstPartiallyVisibleCharOffset,
                                                   Integer LastPartiallyVisibleCharOffset)
    : _Row(Row),
      _TextUTF16(TextUTF16),
      _WrapInfo(WrapInfo),
      _FirstPartiallyVisibleCharOffset(FirstPartiallyVisibleCharOffset),
      _LastPartiallyVisibleCharOffset(LastPartiallyVisibleCharOffset) {
  // A wrapped row is painted whole, so its own bounds replace the visible range passed in. Heads
  // and tails count from 0 and columns from 1: a row with head 3 and tail 5 covers columns 4 to 6.
  if (IsTextWrapped) {
    _FirstPartiallyVisibleCharOffset = WrapInfo->getOffsetHeads()[size_t(Row)] + 1;
    _LastPartiallyVisibleCharOffset = WrapInfo->getOffsetTails()[size_t(Row)] + 1;
  }
}

void TyLineIteratorRunPainter::First() {
  // An empty run just before the first column; Next then extends it to the first real one.
  _Head = _Tail = _FirstPartiallyVisibleCharOffset;
  Next();
}

void TyLineIteratorRunPainter::Next() {
  // A run covers the columns from _Head up to but not including _Tail. If columns 1 to 3 match and
  // 4 to 5 differ from them, the runs are 1 to 4 and 4 to 6; after the last run both stand past
  // the visible range.
  _Head = _Tail;
  while (_Tail <= _LastPartiallyVisibleCharOffset && SameKey(_Tail, _Head)) ++_Tail;
}

// Column _Head has its left edge at index _Head - 1, relative to the start of its row.
Integer TyLineIteratorRunPainter::RunLeft() { return _WrapInfo->getXs()[size_t(_Head - 1)]; }

Integer TyLineIteratorRunPainter::RunWidth() {
  // The run's last column is _Tail - 1: its left edge is at index _Tail - 2 and its width at _Tail
  // - 1. For columns 1 to 3 at 10 pixels each this is 20 + 10 - 0 = 30. The run must not be empty.
  return _WrapInfo->getXs()[size_t(_Tail - 2)] + _WrapInfo->getdXs()[size_t(_Tail - 1)] - RunLeft();
}

void TxLineIteratorBackgroundPainter::Paint(const Ref<IxCanvas>& Canvas, Integer Y0, Integer Y1) {
  const Integer L = RunLeft();
  FillCanvasRect(Canvas, _BGColors[size_t(_Head)], TRect{L, Y0, L + RunWidth(), Y1});
}

void TxLineIteratorTextPainter::Paint(const Ref<IxCanvas>& Canvas, Integer Y0, Integer) {
  // Underline flags are no font style here; TxLineIteratorTextStylesPainter draws them. Removing
  // them first also lets underlined blanks take the shortcut below without losing their underline.
  const TFontStyles Style = static_cast<TFontStyles>(_Styles[size_t(_Head)] & ~StyleUnderlineFlags);
  // A run of blanks in a plain style sets no pixel while blanks are not
  // shown (the indentation, the space between attributes): it is not drawn.
  if (Style == 0 && !Canvas->getIsWhitespaceVisible()) {
    Integer K = _Head;
    while (K < _Tail && (_TextUTF16[K - 1] == u' ' || _TextUTF16[K - 1] == u'\t' || _TextUTF16[K - 1] == 0)) ++K;
    if (K == _Tail) return;
  }
  const Ref<IxFont> Font = Canvas->getFont();
  Font->setColor(_FGColors[size_t(_Head)]);
  Font->setStyle(Style);
  // The cell after the last character is the text's terminating zero: the
  // canvas shows it as the pilcrow or a space.
  Canvas->DrawText(TPoint{RunLeft(), Y0}, _TextUTF16 + _Head - 1, _Tail - _Head, _WrapInfo->getdXs().data() + _Head,
                   _WrapInfo->getXs().data() + _Head);
}

void TxLineIteratorTextStylesPainter::Paint(const Ref<IxCanvas>& Canvas, Integer, Integer Y1) {
  const TFontStyles S = _Styles[size_t(_Head)];
  if (!(S & StyleUnderlineFlags)) return;
  TColor Color = 0;
  if (S & StyleErrorUnderline) Color = _EditorColoring->getValidationError()->getForegroundColor();
  if (S & StyleInfoUnderline) Color = _EditorColoring->getValidationInfo()->getForegroundColor();
  if (S & StyleWarningUnderline) Color = _EditorColoring->getValidationWarning()->getForegroundColor();
  if (S & StyleHyperlinkUnderline) Color = _EditorColoring->getValidationWarning()->getForegroundColor();
  // Set each time, since a rectangle filled earlier leaves the pen in its own colour.
  Canvas->getPen()->setColor(Color);
  Canvas->getPen()->setStyle(TPenStyle::psSolid);
  Canvas->DrawSolidUnderline(TPoint{RunLeft(), Y1 - 2}, RunWidth());
}

// --- Once-per-row painters ------------------------------------------------

void TxLineIteratorMarginPainter::Paint(const Ref<IxCanvas>& Canvas, Integer Y0, Integer Y1) {
  // Fills only what the row's text leaves free. With a margin from 50 to 800, a row 300 wide is
  // filled from 300 to 800, and one 900 wide not at all.
  const Int64 Left = std::max<Int64>(_WrapInfo->getXTails()[size_t(_Row)], _MarginLeft);
  if (Left >= _MarginRight) return;
  FillCanvasRect(Canvas, _MarginColor, TRect{LinePaintingI32(Left), Y0, LinePaintingI32(_MarginRight), Y1});
}

TxLineIteratorHighlightLinePainter::TxLineIteratorHighlightLinePainter(TxEditor& Editor, Integer Line, Integer Row)
    : _Editor(Editor), _EditorColoring(Editor.getEditorColoring()), _Line(Line), _Row(Row) {}

void TxLineIteratorHighlightLinePainter::Paint(const Ref<IxCanvas>& Canvas, Integer Y0, Integer Y1) {
  // A selection takes the place of the highlight: the caret's row is marked only while nothing is
  // selected.
  if (!_Editor.getMarkupSelection()->getIsEmpty() || _Editor.getHideHotHighlight()) return;
  const Ref<IyLineRow> Caret = _Editor.getSelectionCaret()->getLineRow();
  // On a wrapped line only the row holding the caret is marked, not the whole line.
  if (LineOf(Caret) != _Line || RowOf(Caret) != _Row) return;
  // The band spans the window's full client width at the current scroll position, however short
  // the text is.
  const Integer Left = LinePaintingI32(_Editor.getWindowLeft()), Right = Left + _Editor.getClientWidth();
  const Ref<IyColoringManagerItemMarkup> Hot = _EditorColoring->getLineHighlight();
  const TColor Normal = _EditorColoring->getTextNormal()->getBackgroundColor();
  // A highlight colour equal to the normal background counts as unset; the fill and the two border
  // lines are decided separately.
  if (Hot->getBackgroundColor() != Normal)
    FillCanvasRect(Canvas, Hot->getBackgroundColor(), TRect{Left, Y0, Right, Y1});
  if (Hot->getForegroundColor() != Normal) {
    // The borders thicken with the row height: 1 pixel at a height of 20, 2 at 40, 3 at 80.
    const Integer T = _Editor.getCharHeight() / 40 + 1;
    FillCanvasRect(Canvas, Hot->getForegroundColor(), TRect{Left, Y0, Right, Y0 + T});
    FillCanvasRect(Canvas, Hot->getForegroundColor(), TRect{Left, Y1 - 2 - T, Right, Y1 - 2});
  }
}

TxLineIteratorTextIndentationPainter::TxLineIteratorTextIndentationPainter(TxEditor& Editor,
                                                                           const Ref<IyEditorColoring>& EditorColoring,
                                                                           Integer IndentationInPixels,
                                                                           const Ref<IyLineRow>& LineRow)
    : _Editor(Editor),
      _EditorColoring(EditorColoring),
      _IndentationInPixels(IndentationInPixels),
      _LineRow(LineRow),
      _TextItems(Editor.getTextItems()) {}

Integer TxLineIteratorTextIndentationPainter::IndentationWidth(const Ref<IxCanvas>& Canvas, Integer L) {
  TxEditor::TyGuideWidths* Memo = _Editor.getGuideWidths();
  if (Memo) {
    // Zero is a real answer (a line without indentation), so only a negative result means the line
    // is not in the memo yet.
    if (const Integer Known = Memo->Find(L); Known >= 0) return Known;
  }
  const Integer W = MeasureIndentation(Canvas, *_TextItems, _Editor.getTabWidth(), L);
  // PaintLine asks for the caret line's width again for each line it paints; keeping it here saves
  // measuring that text every time.
  if (Memo) Memo->More.emplace_back(L, W);
  return W;
}

Integer TxLineIteratorTextIndentationPainter::MeasureIndentation(const Ref<IxCanvas>& Canvas, IxTextItems& Items,
                                                                 Integer TabWidth, Integer L) {
  const PxItem Item = Items.getItems(L);
  const Char* Text = Item->TextUTF16.getAsText();
  Integer N = 0;
  while (N < Item->TextUTF16.Count && (Text[N] == u'\t' || Text[N] == u' ')) ++N;
  if (N == 0) return 0;
  // Kept from call to call: every typed character measures its line's
  // indentation again (the line's new content is a new cache key).
  static thread_local TyArrayOfInteger dXs, Xs;
  Canvas->TextExtent(Text, N, TabWidth, dXs, Xs);
  // The left edge of the first character after the blanks, which is the width of all N of them.
  return Xs[size_t(N)];
}

void TxLineIteratorTextIndentationPainter::Paint(const Ref<IxCanvas>& Canvas, Integer Y0, Integer Y1) {
  // The indentation stands on a line's first row only; continuation rows get no guides.
  if (RowOf(_LineRow) != 0) return;
  PaintLine(Canvas, LinePaintingI32(LineOf(_LineRow)), Y0, Y1);
}

void TxLineIteratorTextIndentationPainter::PaintLine(const Ref<IxCanvas>& Canvas, Integer L, Integer Y0, Integer Y1) {
  if (!(_Editor.getMarginOptions() & MarginOptionBit(TxMarginOption::moIndentGuides))) return;
  // An indentation width of 0 pixels has no levels to draw.
  const Integer P = _IndentationInPixels;
  // Also keeps the division in Levels from dividing by zero.
  if (P <= 0) return;
  // Rounds up, so a partly filled level counts. With P = 16, a width of 40 gives 3 guides at 0, 16
  // and 32, while 32 gives 2, with none at the text's own edge.
  auto Levels = [P](Integer W) { return (W + P - 1) / P; };
  Canvas->getPen()->setStyle(TPenStyle::psSolid);
  Canvas->getPen()->setColor(_EditorColoring->getIndentGuide()->getForegroundColor());
  const Integer N = Levels(IndentationWidth(Canvas, L));
  for (Integer A = 0; A < N; ++A) Canvas->DrawLine(TPoint{A * P, Y0}, TPoint{A * P, Y1});
  if (!_Editor.getMarkupSelection()->getIsEmpty()) return;
  const Integer K = _Editor.getLine();
  const Integer Active = IndentationWidth(Canvas, K);
  // The limit also bounds the walk below, which may have to measure every line between L and the
  // caret line.
  if (Active == 0 || L < K - ActiveGuideReach || L > K + ActiveGuideReach) return;
  const Integer Step = L < K ? 1 : -1;
  for (Integer F = L; F != K; F += Step)
    if (IndentationWidth(Canvas, F) < Active) return;
  // The caret line's innermost guide: 2 levels of 16 pixels put it at x = 16, over the ordinary
  // guide already drawn there.
  const Integer X = (Levels(Active) - 1) * P;
  Canvas->getPen()->setColor(_EditorColoring->getIndentGuideActive()->getForegroundColor());
  Canvas->DrawLine(TPoint{X, Y0}, TPoint{X, Y1});
}

// --- Line painters ----------------------------------------------------------

void TxLinePainterHighlighter::Paint(Integer Line, const Ref<IxTextItems>& TextItems, bool EndOfFile, Int64 StackG,
                                     Int64 StackS, Integer FirstVisibleCharOffset, Integer LastVisibleCharOffset,
                                     TColor& MarginColor, TyArrayOfColor& BGColors, TyArrayOfColor& FGColors,
                                     TyArrayOfFontStyles& Styles) {
  // Set before anything else, so the margin has its colour on the early returns as well.
  MarginColor = _EditorColoring->getTextNormal()->getBackgroundColor();
  _LineColoring->First(Line, EndOfFile, StackG, StackS);
  // Callers may pass a last column beyond the arrays; this limit keeps the direct writes below
  // inside them.
  const Integer Last = std::min<Integer>(LastVisibleCharOffset, Integer(BGColors.size()) - 1);
  if (_LineColoring->getIsDone()) {
    // No colouring knows this line: red on white, underlined.
    for (Integer K = 1; K < Last; ++K) {
      BGColors[size_t(K)] = 0xFFFFFF;
      // TColor keeps red in its lowest byte, so this value is red and not blue.
      FGColors[size_t(K)] = 0x0000FF;
      Styles[size_t(K)] = StyleWarningUnderline;
    }
    return;
  }
  const bool Wrapped = (_Editor.getTextOptions() & TextOptionBit(TxTextOption::toTextWrap)) != 0;
  for (; !_LineColoring->getIsDone(); _LineColoring->Next()) {
    const Integer Pos = _LineColoring->getItemLinepos(), Count = _LineColoring->getItemTextCount();
    // Embedded content writes its own colours from column Pos on, so the item's single colour is
    // not applied over it.
    if (const Ref<IyEmbeddedLineColoring> E = _LineColoring->CreateEmbeddedLineColoring()) {
      E->Dump(Line, Pos, BGColors, FGColors, Styles);
      continue;
    }
    const TColor BG = _LineColoring->getItemBackgroundColor(), FG = _LineColoring->getItemForegroundColor();
    const TFontStyles S = _LineColoring->getItemStyles();
    // An item with Pos 5 and Count 3 ends at column 7 and is skipped when column 8 is the first
    // visible one. With wrapping, rows to be painted may begin anywhere in the line, so nothing is
    // skipped.
    if (!Wrapped && Pos + Count - 1 < FirstVisibleCharOffset) continue;
    for (Integer K = Pos; K < Pos + Count; ++K) {
      if (K > Last) {
        // Beyond the visible part: nothing further on this line is shown.
        if (!Wrapped) return;
        // Leaves this item only; the items after it are still visited.
        break;
      }
      BGColors[size_t(K)] = BG;
      FGColors[size_t(K)] = FG;
      Styles[size_t(K)] = S;
    }
  }
  const Integer Count = TextItems->getItems(Line)->TextUTF16.Count;
  // The cell after the last character lies past the text, so it gets the normal colours here,
  // provided it is within the visible part.
  if (Count < LastVisibleCharOffset && Count + 1 <= Last) {
    const Ref<IyColoringManagerItemMarkup> Normal = _Editor.getEditorColoring()->getTextNormal();
    BGColors[size_t(Count + 1)] = Normal->getBackgroundColor();
    FGColors[size_t(Count + 1)] = Normal->getForegroundColor();
    Styles[size_t(Count + 1)] = 0;
  }
}

TxLinePainterSelection::TxLinePainterSelection(const Ref<IxMarkupSelection>& MarkupSelection, Integer Line,
                                               TColor BGColor, TColor FGColor, TFontStyles Styles,
                                               bool UseSelectionTextColor)
    : _BGColor(BGColor), _FGColor(FGColor), _Styles(Styles), _UseSelectionTextColor(UseSelectionTextColor) {
  // Slice answers an empty part at column 1 for a line outside the range.
  bool NewLine = false;
  const Ref<IxMarkupArea> Part = MarkupSelection->getMarkupDocument()->Slice(
      MarkupSelection->getMarkupPoint1(), MarkupSelection->getMarkupPoint2(), Line, NewLine);
  // _CMin is the first selected column and _CMax the one after the last.
  _CMin = LinePaintingI32(Part->getMPMin()->getLinepos());
  _CMax = LinePaintingI32(Part->getMPMax()->getLinepos());
  // A selection that runs on past the line break also covers the cell after the text: five
  // selected characters give 1 to 6, which becomes 1 to 7, so columns 1 to 6 are painted.
  if (NewLine) ++_CMax;
}

void TxLinePainterSelection::Paint(Integer, const Ref<IxTextItems>&, bool, Int64, Int64, Integer,
                                   Integer LastVisibleCharOffset, TColor&, TyArrayOfColor& BGColors,
                                   TyArrayOfColor& FGColors, TyArrayOfFontStyles& Styles) {
  // For a line outside the selection both bounds are 1, so Last is at most 0 and the loop does
  // nothing.
  const Integer Last = std::min({_CMax - 1, LastVisibleCharOffset, Integer(BGColors.size()) - 1});
  for (Integer K = std::max(_CMin, 1); K <= Last; ++K) {
    BGColors[size_t(K)] = _BGColor;
    // Replaces the style instead of adding to it, so underline flags set before this painter ran
    // are lost in the selected columns.
    Styles[size_t(K)] = _Styles;
    // Without a selection text colour the characters keep the colours the earlier painter gave
    // them.
    if (_UseSelectionTextColor) FGColors[size_t(K)] = _FGColor;
  }
}

TFontStyles MarkerSeverityFlag(TyXMLErrSeverity Severity) {
  switch (Severity) {
    case errError:
    case errFatal:
    case errTermination:
      return StyleErrorUnderline;
    case errInfo:
      return StyleInfoUnderline;
    case errWarning:
      return StyleWarningUnderline;
    case errOk:
      // Zero tells the marker painter that there is nothing to underline.
      return 0;
  }
  // The switch has no default; only a value outside the listed severities gets here.
  yAssert(false, LinePaintingUnit, AssertMarkerSeverity);
  return 0;
}

// Adds underline flags to whatever style a column already has, so overlapping markers combine and
// font styles survive. The colour arrays are left alone; the underline's colour is chosen from the
// flags when it is drawn.
void TxLinePainterMarkers::Paint(Integer, const Ref<IxTextItems>&, bool, Int64, Int64, Integer,
                                 Integer LastVisibleCharOffset, TColor&, TyArrayOfColor& BGColors, TyArrayOfColor&,
                                 TyArrayOfFontStyles& Styles) {
  const Ref<IxMarkupDocument> D = _MarkupMarkers->getMarkupDocument();
  const Integer Last = std::min<Integer>(LastVisibleCharOffset, Integer(BGColors.size()) - 1);
  for (Integer I = 1; I <= _MarkupMarkers->getCount(); ++I) {
    const Ref<IxMarkupMarker> M = _MarkupMarkers->getMarkersByIndex(I);
    if (!M->getVisible()) continue;
    // A marker without an error record gets no flag and is passed over like one of severity errOk.
    const TFontStyles Flag = M->getXMLErr() ? MarkerSeverityFlag(M->getXMLErr()->getSeverity()) : 0;
    if (!Flag) continue;
    bool NewLine = false;
    const Ref<IxMarkupArea> Part = D->Slice(M->getMarkupPoint1(), M->getMarkupPoint2(), _Line, NewLine);
    // A marker that does not reach this line yields an empty part.
    if (Part->getIsEmpty()) continue;
    // The part's end is exclusive: from column 4 to 9 the flags go on 4 to 8. NewLine is not used,
    // so a marker running past the line break does not extend to the cell after the text.
    const Integer CMax = std::min<Integer>(LinePaintingI32(Part->getMPMax()->getLinepos()) - 1, Last);
    for (Integer K = std::max<Integer>(LinePaintingI32(Part->getMPMin()->getLinepos()), 1); K <= CMax; ++K)
      Styles[size_t(K)] |= Flag;
  }
}

// --- Line canvas and iterator -------------------------------------------------

TxLineCanvas::TxLineCanvas(TxEditor& Editor, bool EndOfFile, Integer Line, const Ref<IxTextItems>& TextItems,
                           Int64 StackG, Int64 StackS, const Ref<IyWrapInfo>& WrapInfo, Int64 Y,
                           Integer FirstPartiallyVisibleCharOffset, Integer LastPartiallyVisibleCharOffset)
    : _Editor(Editor),
      _EOF(EndOfFile),
      _Line(Line),
      _TextItems(TextItems),
      _StackG(StackG),
      _StackS(StackS),
      _WrapInfo(WrapInfo),
      _Y(Y),
      _FirstPartiallyVisibleCharOffset(FirstPartiallyVisibleCharOffset),
      _LastPartiallyVisibleCharOffset(std::max<Integer>(LastPartiallyVisibleCharOffset, 1)) {
  // Columns serve directly as indexes, so entry 0 is spare and the last column needs one entry
  // more: a last column of 10 takes 11 entries. The minimum of 1 applied above gives even an empty
  // line its end cell.
  const size_t N = size_t(_LastPartiallyVisibleCharOffset) + 1;
  _BGColors.assign(N, 0);
  _FGColors.assign(N, 0);
  _Styles.assign(N, 0);
  // The last column starts with usable colours in case no line painter reaches it.
  _BGColors[N - 1] = Editor.getColor();
  _FGColors[N - 1] = GetEditorColoring()->getTextNormal()->getForegroundColor();
}

// All painters work on the same arrays, so the order of these calls decides which colours and
// styles remain.
void TxLineCanvas::Paint(const Ref<IxLinePainter>& LinePainter) {
  LinePainter->Paint(_Line, _TextItems, _EOF, _StackG, _StackS, _FirstPartiallyVisibleCharOffset,
                     _LastPartiallyVisibleCharOffset, _MarginColor, _BGColors, _FGColors, _Styles);
}

// Call this after the line painters: the margin colour is passed on by value, so a later change to
// it would not reach the iterator. From can only move the start to the right, never before the
// first visible column.
Ref<TxLineIterator> TxLineCanvas::CreateLineIterator(Integer From) {
  const Ref<IxCanvas> C = _Editor.getCanvas();
  // The gutter's right edge in canvas coordinates, so that the margin fill follows horizontal
  // scrolling.
  const Int64 Left = C->WindowX2CanvasX(_Editor.getXGutter());
  return New<TxLineIterator>(_Editor, _Line, _MarginColor, Left, Left + _Editor.getClientWidth(),
                             _Editor.getTextItems(), _WrapInfo, _BGColors, _FGColors, _Styles,
                             std::max(From, _FirstPartiallyVisibleCharOffset), _LastPartiallyVisibleCharOffset);
}

TxLineIterator::TxLineIterator(TxEditor& Editor, Integer Line, TColor MarginColor, Int64 MarginLeft, Int64 MarginRight,
                               const Ref<IxTextItems>& TextItems, const Ref<IyWrapInfo>& WrapInfo,
                               const TyArrayOfColor& BGColors, const TyArrayOfColor& FGColors,
                               const TyArrayOfFontStyles& Styles, Integer FirstPartiallyVisibleCharOffset,
                               Integer LastPartiallyVisibleCharOffset)
    : _Editor(Editor),
      _EditorColoring(Editor.getEditorColoring()),
      _IsTextWrapped((Editor.getTextOptions() & TextOptionBit(TxTextOption::toTextWrap)) != 0),
      _Line(Line),
      _MarginColor(MarginColor),
      _MarginLeft(MarginLeft),
      _MarginRight(MarginRight),
      _TextItems(TextItems),
      _WrapInfo(WrapInfo),
      _BGColors(BGColors),
      _FGColors(FGColors),
      _Styles(Styles),
      _FirstPartiallyVisibleCharOffset(FirstPartiallyVisibleCharOffset),
      _LastPartiallyVisibleCharOffset(LastPartiallyVisibleCharOffset) {}

const Char* TxLineIterator::Text() { return _TextItems->getItems(_Line)->TextUTF16.getAsText(); }

// Its rectangles are solid, so for a given row it has to run before the text and underline
// painters or it would cover them.
Ref<IxLineIteratorPainter> TxLineIterator::CreateBackgroundPainter(Integer Row) {
  return New<TxLineIteratorBackgroundPainter>(_IsTextWrapped, Row, Text(), _WrapInfo, _BGColors,
                                              _FirstPartiallyVisibleCharOffset, _LastPartiallyVisibleCharOffset);
}

// Takes no column range, since the band it draws does not depend on the text.
Ref<IxLineIteratorPainter> TxLineIterator::CreateHotLinePainter(Integer Row) {
  return New<TxLineIteratorHighlightLinePainter>(_Editor, _Line, Row);
}

Ref<IxLineIteratorPainter> TxLineIterator::CreateMarginPainter(Integer Row) {
  return New<TxLineIteratorMarginPainter>(_MarginColor, _MarginLeft, _MarginRight, Row, _WrapInfo);
}

// Gets no background colours, so a change of background alone does not split a piece of text into
// two draw calls.
Ref<IxLineIteratorPainter> TxLineIterator::CreateTextPainter(Integer Row) {
  return New<TxLineIteratorTextPainter>(_IsTextWrapped, Row, Text(), _WrapInfo, _FGColors, _Styles,
                                        _FirstPartiallyVisibleCharOffset, _LastPartiallyVisibleCharOffset);
}

// Needs the styles alone to form its runs; the colouring is passed along for the underline
// colours.
Ref<IxLineIteratorPainter> TxLineIterator::CreateTextStylesPainter(Integer Row) {
  return New<TxLineIteratorTextStylesPainter>(_EditorColoring, _IsTextWrapped, Row, Text(), _WrapInfo, _Styles,
                                              _FirstPartiallyVisibleCharOffset, _LastPartiallyVisibleCharOffset);
}
