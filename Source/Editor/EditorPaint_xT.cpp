// TxEditor: line painting and X/Y mapping, the gutter, the reactions to
// text changes, selection moves and marker changes, and the window events.
#include <algorithm>
#include <limits>

#include "Coloring/LineColorings_y.h"
#include "Controls/ThemeRenderer_y.h"
#include "Editor/EditorBlockGuard_y.h"
#include "Editor/EditorPrivate_xT.h"
#include "Editor/FoldingPainters_y.h"
#include "Editor/Gutter_y.h"
#include "Editor/LinePainting_y.h"
#include "Grammars/GrammarSources_y.h"
#include "Platform/Gui/Controls_y.h"
#include "Platform/Gui/Gdi_y.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "Platform/Gui/Recording_y.h"
#include "Platform/Gui/Theme_y.h"
#include "System/Exceptions_y.h"
#include "System/Log_y.h"
#include "Text/Markup_xT.h"
#include "TextBuffer/TextList_xI.h"
#include "XML/XMLFootprint_y.h"
#include "XML/XMLSchemas_y.h"
#include "XMLFront/XMLFront12_y.h"

namespace {

using EditorPaintBU = TxEditorBlockUpdate;
constexpr UINT EditorPaintPreloadMessage = 0x0400 + 123;

Integer EditorPaintI32(Int64 V) { return static_cast<Integer>(V); }

bool EditorPaintWrapped(TxTextOptions Options) { return (Options & TextOptionBit(TxTextOption::toTextWrap)) != 0; }

// Opens the canvas for painting and closes it on every path.
using TyEditorPaintBracket = TyCanvasPaintGuard;

// Holds the glyphs drawn on a device context while it lives and draws those
// of one colour together at its end (the same pixels in fewer painter
// calls; the device keeps glyphs whose pixels meet in their order).
struct TyEditorTextBatch {
  HDC DC;
  explicit TyEditorTextBatch(HDC D) : DC(D) { BeginTextBatch(DC); }
  ~TyEditorTextBatch() { EndTextBatch(DC); }
  TyEditorTextBatch(const TyEditorTextBatch&) = delete;
  TyEditorTextBatch& operator=(const TyEditorTextBatch&) = delete;
};

// The line arrays of the gutter and guide keys a pass replaced, taken by the
// next key formed: a pass runs at every typed character and caret move, and
// growing a fresh array for the window's lines each time cost more than
// comparing them.
thread_local std::vector<Int64> EditorPaintSpareGutterLines;
thread_local std::vector<Integer> EditorPaintSpareGuideWidths;

}  // namespace

// --- Colours, options, the gutter -------------------------------------------------

Ref<IyEditorColoring> TxEditor::getEditorColoring() {
  if (_Private->_EditorColoring) return _Private->_EditorColoring;
  return (_Private->_HighlightingOptions & hoHighlightText) ? GetEditorColoring() : GetEditorColoringWindows();
}

void TxEditor::setEnabled(bool Enabled) {
  if (Enabled == _Private->_Enabled) return;
  _Private->_Enabled = Enabled;
  EnabledChangedEvent();
}

TxGutter& TxEditor::getGutter() {
  if (!_Private->_Gutter) {
    _Private->_Gutter = New<TxGutter>(*this);
    AddStandardGutterItems(*_Private->_Gutter, *this);
  }
  return *_Private->_Gutter;
}

void TxEditor::setXGutter(Int64 XGutter) {
  if (XGutter == _XGutter) return;
  _XGutter = XGutter;
  if (_Canvas) _Canvas->setXOffset(getWindowLeft() - _XGutter);
  SizeEvent();
  Invalidate();
}

void TxEditor::UpdateNonVisualGutter() { getGutter().Update(); }

TxEditor::TyGutterKey TxEditor::GutterKey(Int64 L1, Int64 L2) {
  TyGutterKey K;
  K.Canvas = _Canvas.get();
  K.Coloring = getEditorColoring().get();
  K.XOffset = _Canvas->getXOffset(), K.YOffset = _Canvas->getYOffset(), K.XGutter = _XGutter;
  K.FirstY = _Private->_LineMapper->LineRowY(L1, 0);
  K.Caret = getLine();
  K.LineCount = _Private->_TextList->getCount();
  K.RowCount = _Private->_TextList->getTotalRowCount();
  K.Invalidations = _Private->_InvalidateCount;
  K.Markers = _Private->_MarkupMarkers->getCount();
  K.Filetype = getGutter().getFiletypeID();
  K.Mouse = MouseClientPosition ? MouseClientPosition() : TPoint{-1, -1};
  K.Margin = _Private->_MarginOptions, K.Text = static_cast<uint8_t>(_Private->_TextOptions);
  K.Focused = _Private->_Focused || _Private->_AlwaysUseFocusedSelectionColor;
  K.Binary = getIsBinary();
  // A fold mark reads the next line's scanner state too.
  K.First = L1;
  const Int64 Last = std::min<Int64>(L2 + 1, K.LineCount);
  const Ref<IxTextItems>& Items = _Private->_TextItems;
  K.Lines = std::move(EditorPaintSpareGutterLines);
  K.Lines.clear();
  K.Lines.reserve(size_t(std::max<Int64>(Last - L1 + 1, 0)) * 3);
  for (Int64 L = L1; L <= Last; ++L) {
    const PxItem I = Items->getItems(EditorPaintI32(L));
    K.Lines.push_back(Int64(I->Bookmark) << 40 | Int64(uint32_t(I->FoldCount)));
    K.Lines.push_back(Int64(I->Delta) << 32 | Int64(uint32_t(I->DeltaMin)));
    K.Lines.push_back(I->StackG);
  }
  return K;
}

void TxEditor::UpdateVisualGutter() {
  if (!_Canvas || !_Private->_Enabled || _Private->_UpdateText != 0) return;
  const TRect64 Clip = _Canvas->getClipExtent()->getRect64();
  const Int64 L1 = _Private->_LineMapper->Y2Line(Clip.Top);
  const Int64 L2 = _Private->_LineMapper->Y2Line(Clip.Bottom - 1);
  TyGutterKey Key = GutterKey(L1, L2);
  // A caret gone to another line changes the cells of its old and new line.
  Int64 OldCaret = -1;
  bool Same = _Private->_GutterKeyValid && Key == _Private->_GutterKey;
  if (_Private->_GutterKeyValid && !Same && Key.Caret != _Private->_GutterKey.Caret) {
    const Int64 NewCaret = Key.Caret;
    Key.Caret = _Private->_GutterKey.Caret;
    Same = Key == _Private->_GutterKey;
    Key.Caret = NewCaret;
    if (Same) OldCaret = _Private->_GutterKey.Caret;
  }
  // The cells of the lines painted since, as they are now: a line painted
  // while the caret (or anything the key holds) was elsewhere shows it as
  // it was then.
  std::vector<Int64> Lines;
  if (Same) {
    for (Int64 L = std::max(L1, _Private->_GutterDirtyFirst);
         _Private->_GutterDirtyFirst >= 0 && L <= std::min(L2, _Private->_GutterDirtyLast); ++L)
      Lines.push_back(L);
    for (const Int64 L : {OldCaret, Key.Caret})
      if (OldCaret >= 0 && L >= L1 && L <= L2 && std::find(Lines.begin(), Lines.end(), L) == Lines.end())
        Lines.push_back(L);
  }
  _Private->_GutterDirtyFirst = _Private->_GutterDirtyLast = -1;
  _Private->_GutterKeyValid = false;
  if (!Same) {
    getGutter().Paint();
    _Private->_GutterLinesDrawn += std::max<Int64>(L2 - L1 + 1, 0);
  } else if (!Lines.empty()) {
    TyCanvasPaintGuard Bracket(_Canvas);
    for (const Int64 L : Lines) {
      if (_Private->_TextItems->getItems(EditorPaintI32(L))->RowCount == 0) continue;
      const Ref<IyYY> E = getLineExtent(New<CyLine>(L));
      getGutter().PaintLine(EditorPaintI32(L), EditorPaintI32(E->getT()->getY()), EditorPaintI32(E->getB()->getY()));
    }
    _Private->_GutterLinesDrawn += Int64(Lines.size());
  }
  EditorPaintSpareGutterLines = std::move(_Private->_GutterKey.Lines);
  _Private->_GutterKey = std::move(Key);
  _Private->_GutterKeyValid = true;
}

void TxEditor::Invalidate() {
  ++_Private->_InvalidateCount;
  _Private->_CellKeyValid = false;
  if (InputHooks.Invalidate) InputHooks.Invalidate();
  if (OnInvalidate) OnInvalidate();
  else if (_Private->_Window) InvalidateRect(static_cast<HWND>(_Private->_Window), nullptr, false);
}

// --- Painting lines -----------------------------------------------------------

void TxEditor::PaintLines(const Ref<IyLine>& Line1, const Ref<IyLine>& Line2) {
  if (_Private->_UpdateText > 0 || !_Canvas) return;
  _Canvas->setVisible(true);
  const Int64 First = getFirstPartiallyVisibleLine(), Last = getLastPartiallyVisibleLine();
  const Int64 L1 = std::max(Line1 ? Line1->getLine() : First, First);
  if (L1 > Last) return;
  const Int64 L2 = std::min(Line2 ? Line2->getLine() : Last, Last);
  if (L2 < First) return;
  if (OnPaintLines) OnPaintLines(this, EditorPaintI32(L1), EditorPaintI32(L2));
  EnsureScanned(EditorPaintI32(L2));
  BeginBlockUpdate(BlockUpdates({EditorPaintBU::BlockUpdateCanvas}), u"");
  const bool WasPaintingRange = _Private->_PaintingLineRange;
  _Private->_PaintingLineRange = WasPaintingRange || L2 > L1;
  try {
    // The lines' glyphs, line numbers among them, are held over the whole
    // pass: a colour is drawn in a few painter calls for the window, not a
    // few per row.
    TyEditorPaintBracket Bracket(_Canvas);
    TyEditorTextBatch Batch(_Canvas->getDC());
    for (Int64 L = L1; L <= L2; ++L) PaintLine(EditorPaintI32(L));
    UpdateVisualGuideLines();
  } catch (...) {
    _Private->_PaintingLineRange = WasPaintingRange;
    EndBlockUpdate(BlockUpdates({EditorPaintBU::BlockUpdateCanvas}));
    throw;
  }
  _Private->_PaintingLineRange = WasPaintingRange;
  EndBlockUpdate(BlockUpdates({EditorPaintBU::BlockUpdateCanvas}));
}

void TxEditor::PaintLines(const Ref<IxMarkupPoint>& MarkupPoint1, const Ref<IxMarkupPoint>& MarkupPoint2) {
  if (_Private->_UpdateText > 0) return;
  const Int64 A = MarkupPoint1->getLine(), B = MarkupPoint2->getLine();
  if (A == B) {
    PaintLine(EditorPaintI32(A));
    return;
  }
  PaintLines(New<CyLine>(std::min(A, B)), New<CyLine>(std::max(A, B)));
}

void TxEditor::PaintLine(Integer L) {
  if (InputHooks.PaintLine) InputHooks.PaintLine(L);
  if (!_Private->_Enabled || _Private->_UpdateText >= 1 || !_Canvas) return;
  EnsureScanned(L);
  const Ref<IxTextItems>& Items = _Private->_TextItems;
  const PxItem Item = Items->getItems(L);
  if (Item->RowCount == 0) return;
  const Int64 FirstLine = getFirstPartiallyVisibleLine();
  if (L < FirstLine || L > getLastPartiallyVisibleLine()) return;
  TyEditorPaintBracket Bracket(_Canvas);
  const Integer H = _Private->_CharHeight;
  // The line's band (what getLineExtent answers).
  const Integer T = EditorPaintI32(_Private->_LineMapper->LineRowY(L, 0));
  const Integer B = EditorPaintI32(T + Int64(Item->RowCount) * _Private->_CharHeight);
  const Integer WindowTop = EditorPaintI32(getWindowTop()), WindowBottom = EditorPaintI32(getWindowBottom());
  TxGutter& Gutter = getGutter();
  // The bands above the first and below the last line belong to them.
  if (L == FirstLine) {
    const TRect64 Clip = _Canvas->getClipExtent()->getRect64();
    const Integer Top = WindowTop - getYGutter();
    FillCanvasRect(_Canvas, getColor(), TRect{EditorPaintI32(Clip.Left), Top, EditorPaintI32(Clip.Right), WindowTop});
    Gutter.PaintLineBackground(L, Top, WindowTop);
  }
  // The band below the last line covers its gutter cell too.
  const bool CellCovered = B / H == _Private->_TextList->getTotalRowCount();
  if (CellCovered) {
    FillCanvasRect(_Canvas, getColor(),
                   TRect{EditorPaintI32(getWindowLeft()), T + H, EditorPaintI32(getWindowRight()), WindowBottom});
    Gutter.PaintLineBackground(L, T, B);
    Gutter.PaintLineBackground(L + 1, B, WindowBottom);
  }
  if (OnPaintLine) OnPaintLine(this, L);
  // The line's background covers its guides: the next pass draws them;
  // its gutter cell is painted below, as things stand now.
  auto Note = [L](Int64& First, Int64& Last) {
    if (First < 0) First = Last = L;
    else First = std::min<Int64>(First, L), Last = std::max<Int64>(Last, L);
  };
  Note(_Private->_GuideDirtyFirst, _Private->_GuideDirtyLast);
  Note(_Private->_GutterDirtyFirst, _Private->_GutterDirtyLast);
  const Ref<IyWrapInfo> W = LineWrapInfo(L);
  Integer First = 1, Last = Item->TextUTF16.Count + 1;
  if (!EditorPaintWrapped(_Private->_TextOptions)) {
    // The cells at the window's left and right edge (one row per line).
    First = _Private->_LineMapper->RowOffsetAt(0, W, getWindowLeft()) + 1;
    Last = _Private->_LineMapper->RowOffsetAt(0, W, getWindowRight() - 1) + 1;
  }
  const Integer Count = EditorPaintI32(_Private->_TextList->getCount());
  const Ref<TxLineCanvas> LC =
      New<TxLineCanvas>(*this, L == Count, L, Items, Item->StackG, Item->StackS, W, T, First, Last);
  const Ref<IyEditorColoring> EC = getEditorColoring();
  LC->Paint(New<TxLinePainterHighlighter>(*this, EC, getLineColoring()));
  // An empty selection colours no cell: its painter (which slices the
  // selection by the line) is left out.
  if ((_Private->_Focused || !_Private->_HideSelection) && !_Private->_MarkupSelection->getIsEmpty()) {
    const Ref<IyColoringManagerItemMarkup> S = _Private->_Focused || _Private->_AlwaysUseFocusedSelectionColor
                                                   ? EC->getSelection()
                                                   : EC->getSelectionUnfocused();
    LC->Paint(New<TxLinePainterSelection>(_Private->_MarkupSelection, L, S->getBackgroundColor(),
                                          S->getForegroundColor(), 0,
                                          !(_Private->_HighlightingOptions & hoHighlightText)));
  }
  // The hyperlink painter joins here while hyperlinks are shown.
  if (_Private->_IsHyperlinksVisible) LC->Paint(New<TxLinePainterHyperlink>(*this, L));
  LC->Paint(New<TxLinePainterMarkers>(_Private->_MarkupMarkers, L));
  // A line painted by itself whose whole row is in view, on a canvas that
  // keeps its pixels, redraws from its first changed cell only when its
  // row still shows its own last paint (ForgetPaintedRow).
  const bool KeepRow = !_Private->_PaintingLineRange && !EditorPaintWrapped(_Private->_TextOptions) &&
                       Item->RowCount == 1 && Item->FoldCount == 0 && L != FirstLine && !CellCovered &&
                       T >= WindowTop && B <= WindowBottom && !IsRecordingDC(_Canvas->getDC());
  Integer From = 0;
  TRect Part{};
  if (KeepRow) {
    TyPaintedRow& Now = _Private->_SpareRow;
    Now.Valid = true;
    Now.Canvas = _Canvas.get(), Now.Coloring = EC.get();
    Now.XOffset = _Canvas->getXOffset(), Now.YOffset = _Canvas->getYOffset();
    Now.Line = L, Now.Top = T, Now.First = First, Now.Last = Last, Now.Count = Item->TextUTF16.Count;
    Now.XTail = W->getXTails()[0], Now.ClientWidth = getClientWidth(), Now.CharHeight = H;
    Now.Invalidations = _Private->_InvalidateCount;
    Now.Margin = LC->getMarginColor();
    Now.HotLine = _Private->_MarkupSelection->getIsEmpty() && !_Private->_HideHotHighlight && getLine() == L;
    Now.Whitespace = _Canvas->getIsWhitespaceVisible();
    const Char* Text = Item->TextUTF16.getAsText();
    Now.Units.clear(), Now.BG.clear(), Now.FG.clear(), Now.Styles.clear(), Now.Xs.clear(), Now.dXs.clear();
    for (Integer K = First; K <= Last; ++K) {
      Now.Units.push_back(K <= Now.Count ? Text[K - 1] : Char(0));
      Now.BG.push_back(LC->getBGColors()[size_t(K)]), Now.FG.push_back(LC->getFGColors()[size_t(K)]);
      Now.Styles.push_back(LC->getStyles()[size_t(K)]);
      Now.Xs.push_back(W->getXs()[size_t(K - 1)]), Now.dXs.push_back(W->getdXs()[size_t(K)]);
    }
    const TyPaintedRow& Was = _Private->_PaintedRow;
    if (Was.Valid && Was.Canvas == Now.Canvas && Was.Coloring == Now.Coloring && Was.XOffset == Now.XOffset &&
        Was.YOffset == Now.YOffset && Was.Line == L && Was.Top == T && Was.First == First &&
        Was.ClientWidth == Now.ClientWidth && Was.CharHeight == H && Was.Invalidations == Now.Invalidations &&
        Was.Margin == Now.Margin && Was.HotLine == Now.HotLine && Was.Whitespace == Now.Whitespace) {
      // The first cell that differs in unit, colour, style or place.
      size_t D = 0;
      const size_t N = std::min(Was.Units.size(), Now.Units.size());
      while (D < N && Was.Units[D] == Now.Units[D] && Was.BG[D] == Now.BG[D] && Was.FG[D] == Now.FG[D] &&
             Was.Styles[D] == Now.Styles[D] && Was.Xs[D] == Now.Xs[D] && Was.dXs[D] == Now.dXs[D])
        ++D;
      // From an em left of that cell to an em past the further end: a glyph
      // may reach into its neighbours' cells, so the cells that start
      // within an em left of the part are drawn again under its clip.
      const Integer MarginLeft = EditorPaintI32(_Canvas->WindowX2CanvasX(_XGutter));
      const Integer Left = std::max(D < Now.Xs.size() ? Now.Xs[D] : Now.XTail, Now.Xs.empty() ? 0 : Now.Xs[0]) - H;
      const Integer Right = std::min(std::max(Was.XTail, Now.XTail) + H, MarginLeft + Now.ClientWidth);
      Part = TRect{std::max(Left, MarginLeft), T, Right, B};
      From = First;
      while (From < Last && Now.Xs[size_t(From - First)] + Now.dXs[size_t(From - First)] <= Left - H) ++From;
      // A row that shows all of it already is left as it is.
      if (D == N && Was.Units.size() == Now.Units.size() && Was.XTail == Now.XTail) Part = TRect{};
      ++_Private->_RowsPaintedInPart;
    }
  }
  _Private->_PaintedRow.Valid = false;
  const bool InPart = From > 0;
  const Ref<TxLineIterator> It = LC->CreateLineIterator(From);
  const Integer U = (WindowTop - T) / H, V = (WindowBottom - T - 1) / H;
  auto PaintRows = [&] {
    // The runs of a row hold their glyphs back and draw those of one colour
    // together.
    TyEditorTextBatch Batch(_Canvas->getDC());
    for (It->First(); !It->getIsDone(); It->Next()) {
      const Integer I = It->getRow();
      if (I < U || I > V) continue;
      const Integer Y = T + I * H;
      for (const Ref<IxLineIteratorPainter>& P :
           {It->CreateBackgroundPainter(I), It->CreateMarginPainter(I), It->CreateHotLinePainter(I),
            It->CreateTextPainter(I), It->CreateTextStylesPainter(I)})
        RunRowPainter(P, _Canvas, Y, Y + H);
    }
  };
  if (!InPart) {
    PaintRows();
  } else if (Part.Right > Part.Left) {
    // The part is drawn under a clip of its own.
    HDC DC = _Canvas->getDC();
    const TyClipState Clip = SaveClip(DC);
    const TRect R = _Canvas->Canvas2Window(Part);
    IntersectClipRect(DC, R.Left, R.Top, R.Right, R.Bottom);
    try {
      PaintRows();
    } catch (...) {
      RestoreClip(DC, Clip);
      throw;
    }
    RestoreClip(DC, Clip);
  }
  if (KeepRow) std::swap(_Private->_PaintedRow, _Private->_SpareRow);
  // A folded line's marker text, right of its end-of-line mark.
  if (Item->FoldCount > 0) New<CyFoldingPainter>(_Canvas, *this)->Paint(L, T, B, W->getXs()[W->getXs().size() - 2]);
  // A line painted by itself leaves its gutter cell alone when the cell
  // shows what it showed at the line's last paint (a typed character changes
  // the text, not the number). Anything that could change the cell is in
  // the key; a paint of the window forgets it, and a paint of many lines
  // draws every cell without forming keys.
  if (_Private->_PaintingLineRange) {
    _Private->_CellKeyValid = false;
    Gutter.PaintLine(L, T, B);
    ++_Private->_GutterCellsDrawn;
    return;
  }
  TyGutterKey Cell = GutterKey(L, L);
  if (CellCovered || !_Private->_CellKeyValid || !(Cell == _Private->_CellKey)) {
    _Private->_CellKeyValid = false;
    Gutter.PaintLine(L, T, B);
    ++_Private->_GutterCellsDrawn;
    EditorPaintSpareGutterLines = std::move(_Private->_CellKey.Lines);
    _Private->_CellKey = std::move(Cell);
    _Private->_CellKeyValid = true;
  } else {
    EditorPaintSpareGutterLines = std::move(Cell.Lines);
  }
}

TxEditor::TyGuideKey TxEditor::GuideKey(Int64 L1, Int64 L2, const Ref<IyEditorColoring>& Coloring, Integer Pixels) {
  TyGuideKey K;
  _Private->_GuideNewIDs.clear();
  K.Canvas = _Canvas.get();
  K.XOffset = _Canvas->getXOffset(), K.YOffset = _Canvas->getYOffset();
  K.FirstY = _Private->_LineMapper->LineRowY(L1, 0);
  K.Caret = getLine();
  K.LineCount = _Private->_TextList->getCount();
  K.RowCount = _Private->_TextList->getTotalRowCount();
  K.Pixels = Pixels, K.CharHeight = _Private->_CharHeight;
  K.Normal = Coloring->getIndentGuide()->getForegroundColor();
  K.Active = Coloring->getIndentGuideActive()->getForegroundColor();
  K.SelectionEmpty = _Private->_MarkupSelection->getIsEmpty();
  if (!(_Private->_MarginOptions & MarginOptionBit(TxMarginOption::moIndentGuides)) || Pixels <= 0) return K;
  // The widths of leading blanks follow from those of a space and a tab,
  // measured again only when what they depend on changes (measuring
  // outside a paint opens a device context).
  TyBlankWidths& BW = _Private->_BlankWidths;
  const TFontStyles Style = _Canvas->getFont()->getStyle();
  if (BW.Canvas != _Private->_CanvasChanges || BW.CharWidth != _Private->_CharWidth ||
      BW.CharHeight != _Private->_CharHeight || BW.TabWidth != _Private->_TabWidth || BW.Style != Style) {
    static thread_local TyArrayOfInteger dXs, Xs;
    _Canvas->TextExtent(u" \t", 2, _Private->_TabWidth, dXs, Xs);
    BW = TyBlankWidths{_Private->_CanvasChanges,
                       _Private->_CharWidth,
                       _Private->_CharHeight,
                       _Private->_TabWidth,
                       Style,
                       Xs[1],
                       Xs[2]};
  }
  K.Space = BW.Space, K.Tab = BW.Tab;
  if (_Private->_GuideWidthCacheCanvas != K.Canvas || _Private->_GuideWidthCacheSpace != K.Space ||
      _Private->_GuideWidthCacheTab != K.Tab || _Private->_GuideWidthCache.empty()) {
    _Private->_GuideWidthCache.assign(GuideWidthSlots, TyGuideWidthSlot{});
    _Private->_GuideWidthCacheCanvas = K.Canvas, _Private->_GuideWidthCacheSpace = K.Space,
    _Private->_GuideWidthCacheTab = K.Tab;
  }
  // The active guide of a line within reach of the caret depends on every
  // line between the two.
  const Int64 Reach = TxLineIteratorTextIndentationPainter::ActiveGuideReach;
  K.First = L1;
  Int64 Last = L2;
  if (K.Caret >= L1 - Reach && K.Caret <= L2 + Reach) K.First = std::min(L1, K.Caret), Last = std::max(L2, K.Caret);
  const Ref<IxTextItems>& Items = _Private->_TextItems;
  K.Widths = std::move(EditorPaintSpareGuideWidths);
  K.Widths.clear();
  K.Widths.reserve(size_t(Last - K.First + 1));
  // A line whose record is the one the last key saw there keeps its width
  // (most of a pass); the others are looked up by record, or measured.
  const bool Reuse = _Private->_GuideKey.Canvas == K.Canvas && _Private->_GuideKey.Space == K.Space &&
                     _Private->_GuideKey.Tab == K.Tab &&
                     _Private->_GuideIDs.size() == _Private->_GuideKey.Widths.size();
  for (Int64 L = K.First; L <= Last; ++L) {
    const Int64 ID = Items->getItems(EditorPaintI32(L))->UniqueID;
    _Private->_GuideNewIDs.push_back(ID);
    const Int64 At = L - _Private->_GuideKey.First;
    if (Reuse && At >= 0 && At < Int64(_Private->_GuideIDs.size()) && _Private->_GuideIDs[size_t(At)] == ID) {
      K.Widths.push_back(_Private->_GuideKey.Widths[size_t(At)]);
      continue;
    }
    TyGuideWidthSlot& Slot = _Private->_GuideWidthCache[size_t(ID) % GuideWidthSlots];
    if (Slot.ID != ID) {
      Slot.Width = TxLineIteratorTextIndentationPainter::MeasureIndentation(_Canvas, *Items, _Private->_TabWidth,
                                                                            EditorPaintI32(L));
      Slot.ID = ID;
    }
    K.Widths.push_back(Slot.Width);
  }
  return K;
}

void TxEditor::UpdateVisualGuideLines() {
  if (_Private->_UpdateCanvas > 0 || !_Canvas || !_Private->_Enabled) return;
  const TRect64 Clip = _Canvas->getClipExtent()->getRect64();
  const Int64 L1 = _Private->_LineMapper->Y2Line(Clip.Top);
  const Int64 L2 = _Private->_LineMapper->Y2Line(Clip.Bottom - 1);
  const Ref<IyEditorColoring> Coloring = getEditorColoring();
  const Integer Pixels = getIndentationInPixels();
  TyGuideKey Key = GuideKey(L1, L2, Coloring, Pixels);
  Int64 A = L1, B = L2;
  const bool Same = _Private->_GuideKeyValid && Key == _Private->_GuideKey;
  if (Same) {
    // Only the lines painted since cover their guides.
    A = std::max(A, _Private->_GuideDirtyFirst),
    B = _Private->_GuideDirtyFirst < 0 ? -1 : std::min(B, _Private->_GuideDirtyLast);
  }
  _Private->_GuideDirtyFirst = _Private->_GuideDirtyLast = -1;
  TyGuideWidths Widths;
  Widths.First = Key.First, Widths.Known = &Key.Widths;
  _Private->_GuideWidths = &Widths;
  // A failed pass leaves nothing to trust: the next draws every line.
  _Private->_GuideKeyValid = false;
  try {
    if (A <= B) {
      // One paint for the pass: its lines reach the window together.
      TyEditorPaintBracket Bracket(_Canvas);
      const Ref<TxLineIteratorTextIndentationPainter> Painter =
          New<TxLineIteratorTextIndentationPainter>(*this, Coloring, Pixels, MakeLineRow(A, 0));
      const Ref<IxTextItems>& Items = _Private->_TextItems;
      for (Int64 L = A; L <= B; ++L) {
        if (Items->getItems(EditorPaintI32(L))->RowCount == 0) continue;
        const Integer T = EditorPaintI32(_Private->_LineMapper->LineRowY(L, 0));
        Painter->PaintLine(_Canvas, EditorPaintI32(L), T, T + _Private->_CharHeight);
      }
    }
  } catch (...) {
    _Private->_GuideWidths = nullptr;
    throw;
  }
  _Private->_GuideWidths = nullptr;
  _Private->_GuideLinesDrawn += std::max<Int64>(B - A + 1, 0);
  EditorPaintSpareGuideWidths = std::move(_Private->_GuideKey.Widths);
  _Private->_GuideKey = std::move(Key);
  std::swap(_Private->_GuideIDs, _Private->_GuideNewIDs);
  _Private->_GuideKeyValid = true;
}

Integer TxEditor::TyGuideWidths::Find(Integer L) const {
  if (Known && L >= First && L - First < Int64(Known->size())) return (*Known)[size_t(L - First)];
  for (const auto& [Line, Width] : More)
    if (Line == L) return Width;
  return -1;
}

void TxEditor::UpdateVisualGuideLine(Integer L) {
  if (_Canvas) PaintGuideLine(L, getEditorColoring(), getIndentationInPixels());
}

void TxEditor::PaintGuideLine(Integer L, const Ref<IyEditorColoring>& Coloring, Integer Pixels) {
  if (_Private->_TextItems->getItems(L)->RowCount == 0) return;
  const Integer T = EditorPaintI32(_Private->_LineMapper->LineRowY(L, 0));
  New<TxLineIteratorTextIndentationPainter>(*this, Coloring, Pixels, MakeLineRow(L, 0))
      ->Paint(_Canvas, T, T + _Private->_CharHeight);
}

// --- X/Y mapping -------------------------------------------------------------------

Ref<IyLineRowOffset> TxEditor::MapXY2LineRowOffset(const Ref<IyXY>& XY) {
  const Ref<IyLineRow> LR = _Private->_LineMapper->Y2LineRow(XY->getY());
  const Int64 X = XY->getX()->getX();
  if (RowOf(LR) == 0 && X == 0) return New<CyLineRowOffset>(LR, New<CyOffset>(0));
  return New<CyLineRowOffset>(LR, MapX2Offset(LR, X));
}

Ref<IyOffset> TxEditor::MapX2OffsetByRounding(const Ref<IyLineRow>& LineRow, Int64 X) {
  if (RowOf(LineRow) == 0 && X == 0) return New<CyOffset>(0);
  Int64 O = MapX2Offset(LineRow, X)->getOffset();
  const Ref<IyWrapInfo> W = LineWrapInfo(LineOf(LineRow));
  const size_t Row = size_t(RowOf(LineRow));
  const Int64 Head = W->getOffsetHeads()[Row], Tail = W->getOffsetTails()[Row];
  // The row's last position has no right half to round into.
  if (O + Head == Tail) return New<CyOffset>(O);
  const Int64 Left = W->getXs()[size_t(O + Head)], Right = Left + W->getdXs()[size_t(O + Head + 1)];
  if (X >= Left && X < Right) O += (2 * (X - Left) >= Right - Left) ? 1 : 0;
  return New<CyOffset>(O);
}

Ref<IyLineRowOffset> TxEditor::MapXY2LineRowOffsetByRounding(const Ref<IyXY>& XY) {
  const Ref<IyLineRow> LR = _Private->_LineMapper->Y2LineRow(XY->getY());
  return New<CyLineRowOffset>(LR, MapX2OffsetByRounding(LR, XY->getX()->getX()));
}

Integer TxEditor::TextExtentWidth(StringView Text) {
  if (!_Canvas) return Integer(Text.size()) * _Private->_CharWidth;
  TyArrayOfInteger dXs, Xs;
  _Canvas->TextExtent(Text.data(), Integer(Text.size()), _Private->_TabWidth, dXs, Xs);
  return Xs[Text.size()];
}

// --- Text, move and marker notifications ---------------------------------------

void TxEditor::ConnectTextEvents() {
  _Private->_MarkupSelection->setOnBeforeText(
      [this](IxObject*, const Ref<IxMarkupPoint>& MPMin, const Ref<IxMarkupPoint>& MPMax) {
        BeforeTextEvent(MPMin, MPMax);
      });
  _Private->_MarkupSelection->setOnText(
      [this](IxObject*, const Ref<IxMarkupPoint>& MPMin, const Ref<IxMarkupPoint>& OldMPMax,
             const Ref<IxMarkupPoint>& NewMPMax,
             Int64 OldRowCount) { TextEvent(MPMin, OldMPMax, NewMPMax, OldRowCount); });
  _Private->_MarkupSelection->setOnMoveTo([this](IxObject*, const Ref<IxMarkupPoint>& O1, const Ref<IxMarkupPoint>& O2,
                                                 const Ref<IxMarkupPoint>& N1,
                                                 const Ref<IxMarkupPoint>& N2) { MoveToEvent(O1, O2, N1, N2); });
  _Private->_MarkupMarkers->setOnChange([this](IxObject*) { MarkersChangeEvent(); });
}

void TxEditor::DisconnectTextEvents() {
  _Private->_MarkupSelection->setOnBeforeText(nullptr);
  _Private->_MarkupSelection->setOnText(nullptr);
  _Private->_MarkupSelection->setOnMoveTo(nullptr);
  _Private->_MarkupMarkers->setOnChange(nullptr);
}

void TxEditor::BeforeTextEvent(const Ref<IxMarkupPoint>& MPMin, const Ref<IxMarkupPoint>& MPMax) {
  // No text disappears inside a fold: the folds around the selection open.
  getFoldingService()->UnfoldLinesContainingSelection(true);
  // The scanned-line mark before the edit, resumed after its recolouring.
  const Ref<IxTextItems>& Items = _Private->_TextItems;
  Items->HoldScannedLine();
  _Private->_ScanHeldMark = Items->getScannedLine();
  _Private->_ScanHeldCount = Items->getCount();
  if (OnTextBefore) OnTextBefore(this, MPMin, MPMax);
}

void TxEditor::TextEvent(const Ref<IxMarkupPoint>& MPMin, const Ref<IxMarkupPoint>& OldMPMax,
                         const Ref<IxMarkupPoint>& NewMPMax, Int64 OldRowCount) {
  _Private->_GhostCaretX = -1;
  const TyCaretExtentHold Hold(*this);
  // Folds that the edit left closed follow its change of the line count.
  getFoldingService()->LinesReplaced(EditorPaintI32(MPMin->getLine()), EditorPaintI32(OldMPMax->getLine()),
                                     EditorPaintI32(NewMPMax->getLine()));
  if (OnText) OnText(this, MPMin, OldMPMax, NewMPMax);
  const Integer LMin = EditorPaintI32(MPMin->getLine()), LMax = EditorPaintI32(NewMPMax->getLine());
  CheckFiletypeAfterText(LMin);
  Integer ActualLMin = 0, ActualLMax = 0;
  // While recolouring is held nothing says which lines changed: the whole
  // control is repainted later.
  const bool Recoloured = UpdateNonVisualHighlighter(LMin, LMax, ActualLMin, ActualLMax);
  UpdateNonVisualGutter();
  if (OnTextAfter) OnTextAfter(this, MPMin, OldMPMax, NewMPMax);
  if (!Recoloured || ActualLMin != ActualLMax || OldMPMax->getLine() != MPMin->getLine() ||
      NewMPMax->getLine() != MPMin->getLine() || EditorPaintWrapped(_Private->_TextOptions)) {
    Invalidate();
    return;
  }
  if (!_Canvas) return;
  if (_Private->_UpdateText > 0) {
    // Painted when the outermost text block ends (PaintNotedText).
    NoteTextPaint(ActualLMin, OldRowCount == _Private->_TextItems->CalcRowCount(LMin, LMax) ? ActualLMax : -2);
    return;
  }
  // One device for the typed line's layout (the scroll bars measure it) and
  // its paint.
  TyEditorPaintBracket Bracket(_Canvas);
  const Int64 X = _Canvas->getXOffset(), Y = _Canvas->getYOffset();
  UpdateVisualScrollBars(nullptr);
  if (X != _Canvas->getXOffset() || Y != _Canvas->getYOffset()) {
    Invalidate();
    return;
  }
  if (OldRowCount == _Private->_TextItems->CalcRowCount(LMin, LMax))
    PaintLines(New<CyLine>(ActualLMin), New<CyLine>(ActualLMax));
  else PaintLines(New<CyLine>(ActualLMin), nullptr);
}

void TxEditor::NoteTextPaint(Int64 First, Int64 Last) {
  // Line numbers of earlier ranges stay right: an edit that moves the lines
  // below it changes the row count, and its range runs to the window's end.
  constexpr size_t MaxRanges = 8;
  std::vector<std::pair<Int64, Int64>>& R = _Private->_TextPaintRanges;
  R.emplace_back(First, Last);
  if (R.size() <= MaxRanges) return;
  Int64 A = R[0].first, B = R[0].second;
  for (const auto& [F, L] : R) {
    A = std::min(A, F);
    if (B != -2) B = L == -2 ? -2 : std::max(B, L);
  }
  R.assign(1, {A, B});
}

void TxEditor::PaintNotedText() {
  std::vector<std::pair<Int64, Int64>> Ranges = std::move(_Private->_TextPaintRanges);
  _Private->_TextPaintRanges.clear();
  if (!_Canvas || !_Private->_Enabled) return;
  // The caret's line always, with the lines the block's edits changed; the
  // ranges that meet or touch are painted as one.
  Ranges.emplace_back(getLine(), getLine());
  constexpr Int64 ToEnd = std::numeric_limits<Int64>::max();
  for (auto& [F, L] : Ranges)
    if (L == -2) L = ToEnd;
  std::sort(Ranges.begin(), Ranges.end());
  size_t N = 0;
  for (const auto& Range : Ranges) {
    if (N > 0 && Range.first <= Ranges[N - 1].second + 1)
      Ranges[N - 1].second = std::max(Ranges[N - 1].second, Range.second);
    else Ranges[N++] = Range;
  }
  Ranges.resize(N);
  for (const auto& [F, L] : Ranges) PaintLines(New<CyLine>(F), L == ToEnd ? nullptr : New<CyLine>(L));
}

void TxEditor::MoveToEvent(const Ref<IxMarkupPoint>& OldMarkupPoint1, const Ref<IxMarkupPoint>& OldMarkupPoint2,
                           const Ref<IxMarkupPoint>& NewMarkupPoint1, const Ref<IxMarkupPoint>& NewMarkupPoint2) {
  _Private->_GhostCaretX = -1;
  if (_Private->_UpdateText > 0) return;
  if (OnMoveToEx) OnMoveToEx(this, OldMarkupPoint1, OldMarkupPoint2, NewMarkupPoint1, NewMarkupPoint2);
  UpdateVisualGuideLines();
  UpdateVisualGutter();
  // A caret moved into hidden lines opens the folds around it.
  getFoldingService()->UnfoldLinesContainingSelection(false);
  if (OnMoveTo) OnMoveTo(this, OldMarkupPoint1, OldMarkupPoint2, NewMarkupPoint1, NewMarkupPoint2);
  const bool Moved1 = TxMarkupPoint::CompareSignOnly(OldMarkupPoint1.get(), NewMarkupPoint1.get()) != 0;
  const bool Moved2 = TxMarkupPoint::CompareSignOnly(OldMarkupPoint2.get(), NewMarkupPoint2.get()) != 0;
  if (!Moved1 && !Moved2) return;
  if (!Moved1) {
    PaintLines(OldMarkupPoint2, NewMarkupPoint2);
    return;
  }
  if (!Moved2) {
    PaintLines(OldMarkupPoint1, NewMarkupPoint1);
    return;
  }
  const bool OldEmpty = TxMarkupPoint::CompareSignOnly(OldMarkupPoint1.get(), OldMarkupPoint2.get()) == 0;
  const bool NewEmpty = TxMarkupPoint::CompareSignOnly(NewMarkupPoint1.get(), NewMarkupPoint2.get()) == 0;
  // Only the caret moved within a line: the caret paints itself.
  if (OldEmpty && NewEmpty && OldMarkupPoint1->getLine() == NewMarkupPoint1->getLine()) return;
  const Int64 A1 = std::min(OldMarkupPoint1->getLine(), OldMarkupPoint2->getLine());
  const Int64 B1 = std::max(OldMarkupPoint1->getLine(), OldMarkupPoint2->getLine());
  const Int64 A2 = std::min(NewMarkupPoint1->getLine(), NewMarkupPoint2->getLine());
  const Int64 B2 = std::max(NewMarkupPoint1->getLine(), NewMarkupPoint2->getLine());
  if (A1 == A2 || B1 == B2) {
    PaintLines(New<CyLine>(std::min(A1, A2)), New<CyLine>(std::max(B1, B2)));
  } else {
    PaintLines(New<CyLine>(A1), New<CyLine>(B1));
    PaintLines(New<CyLine>(A2), New<CyLine>(B2));
  }
}

void TxEditor::MarkersChangeEvent() { Invalidate(); }

void TxEditor::CollectOLEActiveDragDropClipData(Integer X, Integer Y, IyClipData* ClipData) {
  if (getIsReadOnly() || !_Canvas || !ClipData) return;
  const TPoint P = _Canvas->Window2Canvas(TPoint{X, Y});
  const Ref<IxMarkupPoint> MP =
      _Private->_LineMapper->LineRowOffset2MarkupPoint(MapXY2LineRowOffsetByRounding(MakeXY(P.X, P.Y)));
  if (!_Private->_MarkupSelection->Contains(MP, true)) return;
  ClipData->Clear();
  ClipData->AddText(_Private->_MarkupSelection->getText());
}

void TxEditor::EndOLEActiveDragDropPending(Integer X, Integer Y, bool DragNeverStarted) {
  // A drag that ended without a result (its loop failed) closes its undo group.
  EndTextDragWithoutResult();
  TxControl::EndOLEActiveDragDropPending(X, Y, DragNeverStarted);
  if (!DragNeverStarted || !_Canvas) return;
  const TPoint P = _Canvas->Window2Canvas(TPoint{X, Y});
  const Ref<IxMarkupPoint> MP =
      _Private->_LineMapper->LineRowOffset2MarkupPoint(MapXY2LineRowOffsetByRounding(MakeXY(P.X, P.Y)));
  Exec(NewEditorCMD(TxEditorCommand::cmdMoveCaretTo,
                    {TyVariant(EditorPaintI32(MP->getLinepos())), TyVariant(EditorPaintI32(MP->getLine())),
                     TyVariant(false), TyVariant(false)}));
}

// --- Window events ---------------------------------------------------------------

void TxEditor::EnterEvent() {
  _Private->_Focused = true;
  if (getIsBinary() || (getIsReadOnly() && getFullTextIsEmpty())) return;
  TyEditorPaintBracket Bracket(_Canvas);
  UpdateVisualCaret();
  _Private->_IsHyperlinksVisible = false;
  Invalidate();
  if (_Private->_Caret)
    _Private->_Caret->Enter(_Canvas, getEditorColoring()->getCaretColor(), static_cast<HWND>(_Private->_Window));
  if (_Private->_PreloadSyntax && _Private->_Window)
    PostMessageW(static_cast<HWND>(_Private->_Window), EditorPaintPreloadMessage, 0, 0);
}

void TxEditor::LeaveEvent() {
  _Private->_Focused = false;
  if (getIsBinary() || (getIsReadOnly() && getFullTextIsEmpty())) return;
  TyEditorPaintBracket Bracket(_Canvas);
  if (_Private->_Caret) _Private->_Caret->Leave();
  _Private->_IsHyperlinksVisible = false;
  _Private->_EditorCMDInterpreterCC->Exec(NewEditorCMD(TxEditorCommand::cmdHideCodeCompletion));
  Invalidate();
}

void TxEditor::PaintEvent() {
  if (!_Canvas) return;
  // The window asks for its pixels again: every cell is drawn.
  _Private->_CellKeyValid = false;
  if (_Private->_Enabled) {
    const TRect64 Clip = _Canvas->getClipExtent()->getRect64();
    // The window's region to paint may cover part of a row: even a single
    // line is painted as one of a range (whole, keeping no row).
    const bool WasPaintingRange = _Private->_PaintingLineRange;
    _Private->_PaintingLineRange = true;
    try {
      PaintLines(_Private->_LineMapper->Y2LineRow(New<CyY>(Clip.Top))->getLine(),
                 _Private->_LineMapper->Y2LineRow(New<CyY>(Clip.Bottom - 1))->getLine());
    } catch (...) {
      _Private->_PaintingLineRange = WasPaintingRange;
      throw;
    }
    _Private->_PaintingLineRange = WasPaintingRange;
    // The rest of a pending scan follows the first screen.
    PostScanStep();
    return;
  }
  // Disabled: the button face over the whole window, gutter included.
  _Canvas->setVisible(true);
  FillCanvasRect(
      _Canvas, static_cast<TColor>(GetSysColor(COLOR_BTNFACE)),
      _Canvas->Window2Canvas(TRect{0, 0, static_cast<Integer>(_XGutter + getClientWidth()), getClientHeight()}));
}

void TxEditor::SizeEvent() {
  _Private->_GhostCaretX = -1;
  _Private->_WrapInfoCache->Clear();
  if (_Private->_UpdatingTextOptions > 0) return;
  Ref<IyXY> XY;
  if (EditorPaintWrapped(_Private->_TextOptions)) XY = CalcAllRowCount(!_Private->_UpdatingVisualScrollBars, false);
  if (_Private->_UpdatingVisualScrollBars) return;
  UpdateVisualScrollBars(XY);
  UpdateVisualCaret();
}

void TxEditor::FontChangedEvent() {
  _Private->_GhostCaretX = -1;
  _Private->_WrapInfoCache->Clear();
  // The window base drops its canvas on a font change; the metrics come from
  // the next one, made now, so that the rows take the new font's height
  // before the first paint.
  const Ref<IxCanvas> Canvas = getCanvas();
  if (!Canvas) return;
  Integer Height = 0, Ascent = 0, Descent = 0, Width = 0;
  bool Fixed = false;
  Canvas->FontExtent(Height, Ascent, Descent, Width, Fixed);
  // Two pixels of line spacing.
  _Private->_CharHeight = std::max<Integer>(Height + 2, 1);
  _Private->_CharWidth = std::max<Integer>(Width, 1);
  _Private->_LineMapper = New<CyLineMapper>(*this, _Private->_TextList, _Private->_CharHeight);
  UpdateNonVisualGutter();
  UpdateVisualScrollBars(CalcAllRowCount(true, false));
  UpdateVisualCaret();
}

void TxEditor::ScrollInfo64Event(IxScrollbar* Sender, Int64, Int64, Int64 Pos, uint32_t) {
  TxEditorPrivate::TyShownScrollPos* Slot = _Private->_ShownScrollPos[0].Bar == Sender   ? &_Private->_ShownScrollPos[0]
                                            : _Private->_ShownScrollPos[1].Bar == Sender ? &_Private->_ShownScrollPos[1]
                                                                                         : nullptr;
  if (!Slot) {
    // A new bar comes with a new canvas, which is painted whole anyway.
    _Private->_ShownScrollPos[1] = _Private->_ShownScrollPos[0];
    _Private->_ShownScrollPos[0] = TxEditorPrivate::TyShownScrollPos{Sender, Pos};
    return;
  }
  if (Slot->Pos == Pos) return;
  Slot->Pos = Pos;
  Invalidate();
}

void TxEditor::CMFontChanged(const std::function<void()>& Inherited) {
  if (SuspendRedraw) SuspendRedraw(true);
  const Ref<IyLineRow> Top = getFirstFullyVisibleLineRow();
  try {
    if (Inherited) Inherited();
    else FontChangedEvent();
  } catch (...) {
    setFirstFullyVisibleLineRow(Top);
    if (SuspendRedraw) SuspendRedraw(false);
    throw;
  }
  setFirstFullyVisibleLineRow(Top);
  if (SuspendRedraw) SuspendRedraw(false);
}

void TxEditor::HintShowEvent(TRect& CursorRect, TPoint& HintPos, String& HintText) {
  HintText = HintAnnotation ? HintAnnotation(*this, CursorRect) : String();
  Integer Line = 0, Linepos = 0;
  if (_Canvas && GetMousePosition(Line, Linepos)) {
    const Ref<IyXYXY> Cell = getLineRowOffsetExtent(
        _Private->_LineMapper->MarkupPoint2LineRowOffset(_Private->_MarkupDocument->CreateMarkupPoint(Linepos, Line)));
    TPoint P = _Canvas->Canvas2Window(Cell->getRB()->getPoint());
    if (TWinControl* Control = _Private->_Window ? FindControl(static_cast<HWND>(_Private->_Window)) : nullptr)
      P = Control->ClientToScreen(P);
    HintPos.Y = P.Y;
  }
}

Ref<IyThemeRendererThemeDetails> TxEditor::getNCThemeDetails() {
  const TThemedEdit Part = !_Private->_Enabled  ? teEditBorderNoScrollDisabled
                           : _Private->_Focused ? teEditBorderNoScrollFocused
                                                : teEditBorderNoScrollNormal;
  return GetThemeRenderer()->GetDetails(Part);
}

// --- Grammar preloading and XML locations of the caret ----------------------------

void PreloadXMLSyntax(IySyntaxPreloadManager& Manager, const Ref<IyFiletype>& Filetype, bool LearnStructure,
                      Int64 LineCount) {
  if (Filetype->getID() == idXML && Filetype->getIDNamespace() == idnXMLFile &&
      Filetype->getIDSchema() == idsXMLFileWithoutSchema) {
    if (LearnStructure && LineCount < PreloadLearnLineLimit) Manager.OpenXMLSyntax_smBuildIfNeeded_False(Filetype);
    else Manager.OpenXMLSyntax_smBuildNever_False(Filetype);
    return;
  }
  Manager.OpenXMLSyntax_smBuildIfNeeded_False(Filetype);
  const Ref<IyXMLFootprint> X = Filetype->getAsXML();
  if (!X) return;
  const String Root = X->getRootElementSchemaURL();
  // Each schema the footprint names is read under the grammars' rule, as
  // the root element's own is by the syntax manager.
  const String Document = Filetype->getURL() ? Filetype->getURL()->getToStr() : String();
  const auto Wanted = [&](const String& S) { return !S.empty() && S != Root && MayReadGrammarPart(Document, S); };
  if (const Ref<IyRelaxNGSchemas> R = X->getRelaxNGSchemas())
    for (Integer I = 0; I < R->getCount(); ++I) {
      const String S = R->getSchemaURLs(I);
      if (Wanted(S)) Manager.OpenRelaxNGSchema_smBuildIfNeeded_False(R->getNamespaceURIs(I), S);
    }
  if (const Ref<IyXMLSchemas> XS = X->getXMLSchemas())
    for (Integer I = 0; I < XS->getCount(); ++I) {
      const String S = XS->getSchemaURLs(I);
      if (Wanted(S)) Manager.OpenXMLSchema_smBuildIfNeeded_False(S);
    }
}

void TxEditor::WMPreloadXMLSyntax() {
  const Ref<IyFiletype> F = _Private->_MarkupDocument->getFiletype();
  const Ref<IySyntaxPreloadManager> M = EditorSyntaxPreloadManager(*this);
  if (!F || !M) return;
  // coLearnStructure
  constexpr uint16_t LearnStructure = 1u << 5;
  // Preloading only spares the user a wait at the first completion: a
  // grammar that cannot be opened is reported when completion asks for it,
  // not by a box on every focus change.
  try {
    PreloadXMLSyntax(*M, F, (_Private->_XMLCompletionOptions & LearnStructure) != 0, _Private->_TextList->getCount());
  } catch (const Exception& E) {
    Log::Write(u"The grammars of the document could not be preloaded: %s", {E.Message()});
  }
}

Ref<IyXMLMoodyLocation> TxEditor::getXMLMoodyLocation() {
  Ref<IyXMLFrontPosition11> Head, Tail;
  TxXMLType Kind{};
  New<CyXMLFront12>(getTextItems())->GetHeadInfo(New<CyXMLFrontPosition11>(getLine(), getLinepos()), Head, Tail, Kind);
  return Head ? Ref<IyXMLMoodyLocation>(New<CyXMLMoodyLocation>(Head->getLine(), Head->getLinepos())) : nullptr;
}

Ref<IyXMLMoodyLocationNoText> TxEditor::getXMLMoodyLocationNoText() {
  const Ref<IyXMLFrontPosition11> Head =
      New<CyXMLFront11>(getTextItems())->GetHeadOfNodeNoText(New<CyXMLFrontPosition11>(getLine(), getLinepos()));
  return Head ? Ref<IyXMLMoodyLocationNoText>(New<CyXMLMoodyLocationNoText>(Head->getLine(), Head->getLinepos()))
              : nullptr;
}

Ref<IyXMLMoodyPint> TxEditor::getXMLMoodyPint() {
  Ref<IyXMLMoodyPint> Pint;
  EditorGetXMLMoodyPint(getTextItems(), getXMLMoodyLocation(), Pint);
  return Pint;
}
