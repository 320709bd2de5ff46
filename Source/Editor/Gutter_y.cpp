/*
 * Lays out, paints and hit-tests the strip of columns left of the text. Painting and hit testing
 * both walk the item list from window X 0, skip inactive columns and add up widths, so the two
 * must stay in step or clicks land on the wrong column. Paint turns the clip rectangle into lines,
 * and PaintLine fills the background before the columns draw over it. Update hands the summed
 * width to the editor, and the background fill uses that stored width, not a fresh sum.
 */
#include "Editor/Gutter_y.h"

#include <algorithm>
#include <string>

#include "Drawing/GlyphRenderer_y.h"
#include "Editor/Editor_xT.h"
#include "Editor/FoldingService_y.h"
#include "Editor/LineMapper_y.h"
#include "Editor/LinePainting_y.h"
#include "Platform/Gui/Gdi_y.h"

namespace {

Integer GutterI32(Int64 V) { return static_cast<Integer>(V); }

// Digits and the minus sign are ASCII, so widening each char gives correct UTF-16.
String GutterDecimal(Integer N) {
  const std::string S = std::to_string(N);
  return String(S.begin(), S.end());
}

// Focused look: the editor has the focus or always shows focused colours.
bool GutterFocusedLook(TxEditor& Editor) { return Editor.getFocused() || Editor.getAlwaysUseFocusedSelectionColor(); }

// In a binary document no line counts as the caret line, so every line gets the plain number
// colours.
bool GutterIsCaretLine(TxEditor& Editor, Integer L) { return !Editor.getIsBinary() && Editor.getLine() == L; }

}  // namespace

// The set has eight bits, hence the limit on FiletypeID. All required option bits must be present:
// a column needing 0101 is active with 0111 but not with 0011, and a requirement of 0 is met by
// any options.
bool TxGutterItem::getActive(TyFiletypeID FiletypeID, uint8_t MarginOptions, uint8_t TextOptions) {
  return FiletypeID < 8 && (_FiletypeIDs & FiletypeIDBit(FiletypeID)) &&
         (MarginOptions & _MarginOptions) == _MarginOptions && (TextOptions & _TextOptions) == _TextOptions;
}

// --- Line numbers -------------------------------------------------------------

Integer TxGutterLineNumberItem::getWidth() {
  Integer Digits = 0;
  // Counts decimal digits by dividing: 1234 lines give 4, and an empty list gives 0, which the
  // minimum below raises to 3. The column therefore first widens when the count goes from 999 to
  // 1000.
  for (Int64 N = _Editor.TextListHeld().getCount(); N > 0; N /= 10) ++Digits;
  Digits = std::max<Integer>(Digits, 3);
  const Ref<IxCanvas> C = _Editor.getCanvas();
  // Without a canvas nothing can be measured, so the editor's character width stands in and the
  // stored measurement stays as it is.
  if (!C) return Digits * _Editor.getCharWidth() + 6;
  // The width is asked after every edit; a digit is measured again only
  // on another canvas (a font change makes one) or with other metrics.
  if (_Editor.getCanvasChanges() != _DigitCanvas || _Editor.getCharWidth() != _DigitCharWidth ||
      _Editor.getCharHeight() != _DigitCharHeight) {
    // PaintLine draws the numbers with style 0 too; measuring in a style left over from other
    // drawing could give another width.
    C->getFont()->setStyle(0);
    TSize Size{};
    C->TextSize(u"0", 1, true, Size);
    _DigitCanvas = _Editor.getCanvasChanges(), _DigitWidth = Size.cx;
    _DigitCharWidth = _Editor.getCharWidth(), _DigitCharHeight = _Editor.getCharHeight();
  }
  return Digits * _DigitWidth + 6;
}

void TxGutterLineNumberItem::Click(Integer L) {
  _Editor.Exec(NewEditorCMD(TxEditorCommand::cmdSelectLine, {TyVariant(L)}));
}

void TxGutterLineNumberItem::PaintLine(Integer L, uint8_t Bookmark, Integer X0, Integer X1, Integer Y0, Integer Y1,
                                       bool) {
  const Ref<IxCanvas> C = _Editor.getCanvas();
  const Ref<IyEditorColoring> EC = _Editor.getEditorColoring();
  const bool Focused = GutterFocusedLook(_Editor);
  String Text;
  // A bookmark number replaces the line number and fills its own cell, while a plain number relies
  // on the background already painted for the line.
  if (Bookmark != 0) {
    Text = GutterDecimal(Bookmark);
    const Ref<IyColoringManagerItemMarkup> I = Focused ? EC->getValidationError() : EC->getValidationErrorUnfocused();
    FillCanvasRect(C, I->getBackgroundColor(), TRect{X0, Y0, X1, Y1});
    C->getFont()->setColor(I->getForegroundColor());
  } else {
    Text = GutterDecimal(L);
    const bool Caret = GutterIsCaretLine(_Editor, L);
    const Ref<IyColoringManagerItemMarkup> I =
        Caret ? (Focused ? EC->getLineNumberActive() : EC->getLineNumberActiveUnfocused())
              : (Focused ? EC->getLineNumber() : EC->getLineNumberUnfocused());
    C->getFont()->setColor(I->getForegroundColor());
  }
  C->getFont()->setStyle(0);
  // Right-aligned, so that numbers of different length line up at their last digit. Four digits of
  // 8 pixels make a column of 38: the text covers 3 to 35, leaving 3 pixels on each side.
  C->DrawText(TPoint{X1 - 3, Y0 + 1}, Text.data(), Integer(Text.size()), TA_RIGHT | TA_TOP);
}

// --- Validation bar -------------------------------------------------------------

void TxGutterLineValidationIndicatorItem::PaintLine(Integer L, uint8_t, Integer X0, Integer X1, Integer Y0, Integer Y1,
                                                    bool) {
  const Ref<IyEditorColoring> EC = _Editor.getEditorColoring();
  const Ref<IxMarkupMarkers> Markers = _Editor.getMarkupMarkers();
  const Ref<IxMarkupDocument> D = _Editor.getMarkupDocument();
  // Markers are indexed from 1. Hidden ones and those covering nothing on L are passed over, so
  // the search goes on to the next.
  for (Integer I = 1; I <= Markers->getCount(); ++I) {
    const Ref<IxMarkupMarker> M = Markers->getMarkersByIndex(I);
    if (!M->getVisible() || D->SliceIsEmpty(M->getMarkupPoint1(), M->getMarkupPoint2(), L)) continue;
    // The first marker on the line decides; one without a severity to show
    // (errOk) paints no bar, like the text's underlines.
    const TFontStyles Flag = M->getXMLErr() ? MarkerSeverityFlag(M->getXMLErr()->getSeverity()) : 0;
    if (!Flag) return;
    const TColor Color = Flag == StyleErrorUnderline  ? EC->getValidationError()->getForegroundColor()
                         : Flag == StyleInfoUnderline ? EC->getValidationInfo()->getForegroundColor()
                                                      : EC->getValidationWarning()->getForegroundColor();
    FillCanvasRect(_Editor.getCanvas(), Color, TRect{X0 + 2, Y0, X1, Y1});
    return;
  }
}

// --- Fold marks -----------------------------------------------------------------

Integer TxGutterFoldingItem::getWidth() { return _Editor.getCharHeight(); }

void TxGutterFoldingItem::PaintLine(Integer L, uint8_t, Integer X0, Integer X1, Integer Y0, Integer, bool Hover) {
  if (!IsFoldable || !IsFoldable(L)) return;
  const bool Folded = IsFolded && IsFolded(L);
  // An unfolded line shows its mark only under the pointer, whereas a folded one always does, so
  // hidden text stays noticeable.
  if (!Folded && !Hover) return;
  const Ref<IxCanvas> C = _Editor.getCanvas();
  // The glyph is a square of two thirds of the column, centred across it and ending 2 pixels below
  // the baseline. With W 18 and a baseline of 14, B is 12, Left is X0 + 3, and the square runs
  // from Y0 + 4 to Y0 + 16.
  const Integer W = X1 - X0, B = 2 * W / 3;
  const Integer Left = X0 + (W - B) / 2, Bottom = Y0 + C->getFontBaseline() + 2;
  const TRect R{Left, Bottom - B, Left + B, Bottom};
  const Ref<IyEditorColoring> EC = _Editor.getEditorColoring();
  const TColor Enabled = EC->getLineNumberActive()->getForegroundColor();
  const TColor Disabled = EC->getLineNumber()->getForegroundColor();
  const bool Active = _Editor.getLine() == L;
  if (Folded) {
    GetGlyphRenderer()->getPlusButton()->Draw(C, R, Active, false, false, Enabled, Disabled);
    return;
  }
  // The minus glyph: the bar of the plus.
  C->getPen()->setColor(Active ? Enabled : Disabled);
  C->getPen()->setStyle(TPenStyle::psSolid);
  const Integer Y = (R.Top + R.Bottom) / 2;
  C->DrawLine(TPoint{R.Left + 1, Y}, TPoint{R.Right - 1, Y});
}

// --- The gutter -------------------------------------------------------------------

bool TxGutter::Active(const Ref<TxGutterItem>& Item) {
  return Item->getActive(_FiletypeID, _Editor.getMarginOptions(), _Editor.getTextOptions());
}

Integer TxGutter::CalcWidth() {
  if (!(_Editor.getMarginOptions() & MarginOptionBit(TxMarginOption::moMarginVisible))) return 0;
  // These 5 pixels belong to no column: HitTest finds nothing there, so a click is ignored and the
  // cursor is the default one.
  Integer W = 5;
  for (const Ref<TxGutterItem>& I : _Items)
    if (Active(I)) W += I->getWidth();
  return W;
}

void TxGutter::Update() { _Editor.setXGutter(CalcWidth()); }

Ref<TxGutterItem> TxGutter::HitTest(Int64 CanvasX) {
  Int64 Start = _Editor.getCanvas()->WindowX2CanvasX(0);
  for (const Ref<TxGutterItem>& I : _Items) {
    if (!Active(I)) continue;
    const Integer W = I->getWidth();
    // The range is half-open, so a shared border belongs to the right-hand column: after a first
    // column of 38 pixels, offset 37 hits it and offset 38 the next.
    if (Start <= CanvasX && CanvasX < Start + W) return I;
    Start += W;
  }
  return nullptr;
}

void TxGutter::Click(Integer X, Integer Y) {
  const Ref<IxCanvas> C = _Editor.getCanvas();
  const TPoint P = C->Window2Canvas(TPoint{X, Y});
  // Only X picks the column; the line is worked out afterwards, and not at all when no column was
  // hit.
  const Ref<TxGutterItem> Item = HitTest(P.X);
  if (!Item) return;
  const Ref<IyLineRowOffset> LRO = _Editor.MapXY2LineRowOffsetByRounding(MakeXY(P.X, P.Y));
  const Ref<IxMarkupPoint> MP = _Editor.getLineMapper()->LineRowOffset2MarkupPoint(LRO);
  Item->Click(GutterI32(MP->getLine()));
}

TCursor TxGutter::GetCursor(Int64 X, Int64 Y) {
  const Ref<IxCanvas> C = _Editor.getCanvas();
  const Ref<TxGutterItem> Item = HitTest(C->WindowX2CanvasX(X));
  if (!Item) return GutterCursorDefault;
  const Ref<IyLineRow> LR = _Editor.getLineMapper()->Y2LineRow(New<CyY>(C->WindowY2CanvasY(Y)));
  return Item->getCursor(GutterI32(LineOf(LR)));
}

void TxGutter::Paint() {
  const Ref<IxCanvas> C = _Editor.getCanvas();
  if (!C) return;
  C->BeginPaint(0, true, nullptr);
  try {
    const TRect64 Clip = C->getClipExtent()->getRect64();
    const Ref<IyLineMapper> M = _Editor.getLineMapper();
    const Integer L1 = GutterI32(LineOf(M->Y2LineRow(New<CyY>(Clip.Top))));
    const Integer L2 = GutterI32(LineOf(M->Y2LineRow(New<CyY>(Clip.Bottom - 1))));
    const Ref<IxTextItems> Items = _Editor.getTextItems();
    for (Integer L = L1; L <= L2; ++L) {
      // A line with no rows is hidden inside a fold and has no height to paint.
      if (Items->getItems(L)->RowCount == 0) continue;
      const Ref<IyYY> E = _Editor.getLineExtent(New<CyLine>(L));
      PaintLine(L, GutterI32(E->getT()->getY()), GutterI32(E->getB()->getY()));
    }
  } catch (...) {
    // BeginPaint must be matched by EndPaint even when a column throws, so painting is closed
    // before the exception travels on.
    C->EndPaint(true, nullptr);
    throw;
  }
  C->EndPaint(true, nullptr);
}

void TxGutter::PaintLine(Integer L, Integer Y0, Integer Y1) {
  const Ref<IxCanvas> C = _Editor.getCanvas();
  if (!(_Editor.getMarginOptions() & MarginOptionBit(TxMarginOption::moMarginVisible))) {
    FillCanvasRect(C, _Editor.getColor(), TRect{-_Editor.getXGutter(), Y0, 0, Y1});
    return;
  }
  // This has to come first, since it fills the whole strip and would wipe out anything the columns
  // had drawn.
  PaintLineBackground(L, Y0, Y1);
  Int64 Start = C->WindowX2CanvasX(0);
  // Outside the window when the editor cannot tell where the pointer is.
  const TPoint Mouse = _Editor.MouseClientPosition ? _Editor.MouseClientPosition() : TPoint{-1, -1};
  const Int64 MouseX = C->WindowX2CanvasX(Mouse.X);
  const uint8_t Bookmark = _Editor.TextItemsHeld().getItems(L)->Bookmark;
  for (const Ref<TxGutterItem>& I : _Items) {
    if (!Active(I)) continue;
    const Integer W = I->getWidth();
    // The Y test rejects the (-1, -1) placeholder and a pointer above or below the window. Y is
    // not compared with Y0 and Y1, so Hover holds for every line painted while the pointer is over
    // the column, and all foldable lines show their marks together.
    const bool Hover = Start <= MouseX && MouseX < Start + W && 0 <= Mouse.Y && Mouse.Y < _Editor.getClientHeight();
    I->PaintLine(L, Bookmark, GutterI32(Start), GutterI32(Start + W), Y0, Y1, Hover);
    Start += W;
  }
}

void TxGutter::PaintLineBackground(Integer L, Integer Y0, Integer Y1) {
  const Ref<IyEditorColoring> EC = _Editor.getEditorColoring();
  const bool Focused = GutterFocusedLook(_Editor);
  const Ref<IyColoringManagerItemMarkup> I =
      GutterIsCaretLine(_Editor, L) ? (Focused ? EC->getLineNumberActive() : EC->getLineNumberActiveUnfocused())
                                    : (Focused ? EC->getLineNumber() : EC->getLineNumberUnfocused());
  const Ref<IxCanvas> C = _Editor.getCanvas();
  if (_Editor.getMarginOptions() & MarginOptionBit(TxMarginOption::moMarginVisible)) {
    // Measured from the window's left edge, so the strip keeps its place when the text scrolls
    // sideways: a left edge of 100 and a gutter of 66 fill canvas X 34 to 100.
    const Integer Left = GutterI32(_Editor.getWindowLeft());
    FillCanvasRect(C, I->getBackgroundColor(), TRect{Left - _Editor.getXGutter(), Y0, Left, Y1});
  } else {
    FillCanvasRect(C, I->getBackgroundColor(), TRect{-_Editor.getXGutter(), Y0, 0, Y1});
  }
}

// The order of the Add calls is the order of the columns from left to right. A 0 for the margin or
// text options means that the column does not depend on that group.
void AddStandardGutterItems(TxGutter& Gutter, TxEditor& Editor) {
  const TySetOfFiletypeID AllButBinary = FiletypeIDBit(idDTD) | FiletypeIDBit(idHTML) | FiletypeIDBit(idJSON) |
                                         FiletypeIDBit(idRelaxNCSchema) | FiletypeIDBit(idText) | FiletypeIDBit(idXML);
  Gutter.Add(New<TxGutterLineNumberItem>(Editor, AllButBinary, MarginOptionBit(TxMarginOption::moLineNumbers), 0));
  Gutter.Add(New<TxGutterLineValidationIndicatorItem>(
      Editor, FiletypeIDBit(idDTD) | FiletypeIDBit(idJSON) | FiletypeIDBit(idRelaxNCSchema) | FiletypeIDBit(idXML), 0,
      TextOptionBit(TxTextOption::toXMLErrorBarVisible)));
  // The fold marks ask the editor's folding service; a line still marked
  // folded keeps its mark even when its text no longer opens an element.
  const Ref<TxGutterFoldingItem> Folding =
      New<TxGutterFoldingItem>(Editor, FiletypeIDBit(idXML), 0, TextOptionBit(TxTextOption::toFolding));
  // The callbacks hold a plain pointer, so the editor must outlive the gutter items. They fetch
  // the folding service on each call and keep no reference to it.
  TxEditor* E = &Editor;
  Folding->IsFoldable = [E](Integer L) {
    const Ref<IyFoldingService> S = E->getFoldingService();
    return S->getLineIsFoldable(L) || S->getLineIsFolded(L);
  };
  Folding->IsFolded = [E](Integer L) { return E->getFoldingService()->getLineIsFolded(L); };
  Folding->ToggleLine = [E](Integer L) { E->getFoldingService()->ToggleLine(L); };
  Gutter.Add(Folding);
}
