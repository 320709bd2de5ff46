#include "Editor/EditorXMLExpert_xT.h"

#include <algorithm>

#include "Coloring/ColorCategories_y.h"
#include "Editor/EditorPrivate_xT.h"
#include "Editor/XMLCompletion_xI.h"
#include "XML/XMLNode_xI.h"
#include "XMLFront/XMLUAEditor_y.h"
#include "XMLFront/XMLUAEditorElementParser_y.h"

namespace {

bool XMLExpertSamePlace(const Ref<IxMarkupPoint>& A, const Ref<IxMarkupPoint>& B) {
  return A->getLine() == B->getLine() && A->getLinepos() == B->getLinepos();
}

bool XMLExpertIsSet(const TPoint& P) { return P.X != -1 || P.Y != -1; }

// Whether the caret before position Linepos of line Line is surely on no
// tag name, so the element around it need not be found. A name is reached
// from its tag's "<" over the name (and blanks) alone: a ">" nearer to the
// caret on its line puts it in content; a nearer start tag's own name,
// read from that tag alone, says whether the caret is on it. Anything else
// (no "<" on the line before the caret, an end tag, a "<" that starts no
// element) is left to the search.
bool XMLExpertOffTagName(const Ref<IxTextItems>& Items, const Ref<IxXMLParser>& Parser, Integer Line, Integer Linepos) {
  const TyTextUTF16& T = Items->getItems(Line)->TextUTF16;
  Integer Open = 0;
  for (Integer I = std::min(Linepos - 1, T.Count); I >= 1 && Open == 0; --I) {
    if (T.P[I - 1] == u'>') return true;
    if (T.P[I - 1] == u'<') Open = I;
  }
  if (Open == 0) return false;
  Integer K = Open + 1;
  while (K <= T.Count && (T.P[K - 1] == u' ' || T.P[K - 1] == u'\t')) ++K;
  if (K <= T.Count && T.P[K - 1] == u'/') return false;
  // A blank after the first character of a start tag's name and before the
  // caret ends the name before the caret (no name holds a blank).
  if (K <= T.Count && T.P[K - 1] != u'!' && T.P[K - 1] != u'?')
    for (Integer I = K + 1; I < Linepos && I <= T.Count; ++I)
      if (T.P[I - 1] == u' ' || T.P[I - 1] == u'\t') return true;
  Ref<IxXMLNode> Node;
  New<CyXMLUAEditorElementOpenParser>(Items, Parser)->Parse(Line, Open, false, Node);
  if (!Node) return false;
  const TPoint Head = Node->getIDHead(hitStructureOpenTag), Tail = Node->getIDTail(hitStructureOpenTag);
  if (Head.Y != Tail.Y) return false;
  return Head.Y != Line || Linepos < Head.X || Linepos > Tail.X;
}

}  // namespace

void TxEditorXMLExpert::Show(Integer Line, Integer Linepos) {
  if (_Editor.getFiletypeID() != idXML || Linepos <= 1) return;
  const Ref<IxTextItems> Items = _Editor.getTextItems();
  if (Line < 1 || Line > Items->getCount()) return;
  const Ref<IxXMLParser> Parser = _Editor.getXMLParser();
  if (!Parser) return;
  // The caret off any tag name (most typing) is the cheapest answer, asked
  // first while the caret's line is short.
  const bool Short = Items->getItems(Line)->TextUTF16.Count <= MaxVisibleLineLength;
  if (Short && XMLExpertOffTagName(Items, Parser, Line, Linepos)) return;
  const auto First = static_cast<Integer>(_Editor.getFirstPartiallyVisibleLine());
  const auto Last = static_cast<Integer>(_Editor.getLastPartiallyVisibleLine());
  for (Integer L = First; L <= Last; ++L)
    if (Items->getItems(L)->TextUTF16.Count > MaxVisibleLineLength) return;
  if (!Short && XMLExpertOffTagName(Items, Parser, Line, Linepos)) return;
  // A pair of names the smart completion keeps in step (the caret in one
  // of them) needs no walk: the names are where it keeps them, and each is
  // shown as the walk over the visible lines would find it, a start tag
  // from the first visible line on, an end tag up to the last.
  IxXMLSmartCompletion::TyKeptNames K;
  if (Line >= First && Line <= Last && _Editor.getXMLSmartCompletion()->FindKeptNames(Line, Linepos, K)) {
    const bool OtherShown = K.StartTag ? K.PartnerLine <= Last : K.PartnerLine >= First;
    const TPoint Own1{K.Head, K.Line}, Own2{K.Tail, K.Line};
    const TPoint Other1 = OtherShown ? TPoint{K.PartnerHead, K.PartnerLine} : TPoint{-1, -1};
    const TPoint Other2 = OtherShown ? TPoint{K.PartnerTail, K.PartnerLine} : TPoint{-1, -1};
    const StringView Name =
        Items->getItems(Line)->TextUTF16.getAsView().substr(size_t(K.Head - 1), size_t(K.Tail - K.Head));
    if (K.StartTag) ShowNames(Name, Own1, Own2, Other1, Other2, Line);
    else ShowNames(Name, Other1, Other2, Own1, Own2, Line);
    return;
  }
  Ref<IxXMLNode> Node;
  New<CyXMLUAEditorFront>(Parser, Items, Linepos, Line)
      ->GetAxisCurrent(false, hiDetailed, tiDetailed, First, Last, Node);
  if (!Node) return;
  Ref<IxXMLNode> Attribute;
  const TxXMLPart Part = Node->Analyse(Linepos, Line, Attribute);
  if (Part != xmlOpenTagName && Part != xmlCloseTagName) return;
  ShowNames(Node->getName(), Node->getIDHead(hitStructureOpenTag), Node->getIDTail(hitStructureOpenTag),
            Node->getIDHead(hitStructureCloseTag), Node->getIDTail(hitStructureCloseTag), Line);
}

void TxEditorXMLExpert::ShowNames(StringView Name, const TPoint& OpenHead, const TPoint& OpenTail,
                                  const TPoint& CloseHead, const TPoint& CloseTail, Integer CaretLine) {
  const Ref<IyXMLColoring> XC = GetXMLColoring();
  _ColorForeground =
      (Name.find(u':') != StringView::npos ? XC->getStartTagNameWithPrefix() : XC->getStartTagNameWithoutPrefix())
          ->getForegroundColor();
  _ColorBackground = _Editor.getEditorColoring()->getTextNormal()->getBackgroundColor();
  ShowName(OpenHead, OpenTail, CaretLine, _HeadPoint1, _HeadPoint2, _WavyAllow1);
  ShowName(CloseHead, CloseTail, CaretLine, _TailPoint1, _TailPoint2, _WavyAllow2);
}

void TxEditorXMLExpert::ShowName(const TPoint& Head, const TPoint& Tail, Integer CaretLine, TPoint& Point1,
                                 TPoint& Point2, bool& WavyAllow) {
  if (Head.X < 1 || Head.Y < 1 || Tail.X < 1 || Tail.Y < 1) return;
  const Ref<IxTextItems> Items = _Editor.getTextItems();
  if (Items->getItems(Head.Y)->RowCount == 0 || Items->getItems(Tail.Y)->RowCount == 0) return;
  const Ref<IxMarkupPoint> MP1 = _Editor.CreateMarkupPoint(Head.X, Head.Y);
  const Ref<IxMarkupPoint> MP2 = _Editor.CreateMarkupPoint(Tail.X, Tail.Y);
  auto At = [&](const Ref<IxMarkupPoint>& MP) {
    const Ref<IyXYXY> E = _Editor.getLineRowOffsetExtent(_Editor.getLineMapper()->MarkupPoint2LineRowOffset(MP));
    return TPoint{static_cast<Integer>(E->getLT()->getX()->getX()),
                  static_cast<Integer>(E->getRB()->getY()->getY()) - 2};
  };
  Point1 = At(MP1);
  Point2 = At(MP2);
  WavyAllow = GetWavyAllow(MP1, MP2);
  // The other tag's line is painted afresh before its name is underlined.
  if (Head.Y != CaretLine && _Editor.getCanvas()) {
    _Editor.PaintLine(Head.Y);
    _Editor.UpdateVisualGuideLine(Head.Y);
  }
  if (WavyAllow) Draw(Point1, Point2, _ColorForeground);
}

void TxEditorXMLExpert::Hide() {
  if (XMLExpertIsSet(_HeadPoint1) && XMLExpertIsSet(_HeadPoint2) && _WavyAllow1)
    Draw(_HeadPoint1, _HeadPoint2, _ColorBackground);
  if (XMLExpertIsSet(_TailPoint1) && XMLExpertIsSet(_TailPoint2) && _WavyAllow2)
    Draw(_TailPoint1, _TailPoint2, _ColorBackground);
  _ColorBackground = _ColorForeground = 0;
  _HeadPoint1 = _HeadPoint2 = _TailPoint1 = _TailPoint2 = TPoint{-1, -1};
  _WavyAllow1 = _WavyAllow2 = false;
}

void TxEditorXMLExpert::MoveTo(Integer Line, Integer Linepos) {
  Hide();
  Show(Line, Linepos);
}

bool TxEditorXMLExpert::GetWavyAllow(const Ref<IxMarkupPoint>& MarkupPoint1, const Ref<IxMarkupPoint>& MarkupPoint2) {
  const Ref<IxMarkupMarkers> Markers = _Editor.getMarkupMarkers();
  if (!Markers) return true;
  for (Integer I = 1; I <= Markers->getCount(); ++I) {
    const Ref<IxMarkupMarker> M = Markers->getMarkersByIndex(I);
    if (M->getVisible() && XMLExpertSamePlace(M->getMPMin(), MarkupPoint1) &&
        XMLExpertSamePlace(M->getMPMax(), MarkupPoint2))
      return false;
  }
  return true;
}

void TxEditorXMLExpert::Draw(const TPoint& Point1, const TPoint& Point2, TColor Color) {
  const Ref<IxCanvas> Canvas = _Editor.getCanvas();
  if (!Canvas) return;
  // The underline lies over a row the editor may redraw only in part.
  _Editor.ForgetPaintedRow();
  Canvas->BeginPaint(0, true, nullptr);
  try {
    Canvas->getPen()->setColor(Color);
    Canvas->DrawDottedUnderline(Point1, Point2.X - Point1.X);
  } catch (...) {
    Canvas->EndPaint(true, nullptr);
    throw;
  }
  Canvas->EndPaint(true, nullptr);
}

Ref<IxEditorXMLExpert> TxEditor::getXMLExpert() {
  if (!_Private->_XMLExpert) _Private->_XMLExpert = New<TxEditorXMLExpert>(*this);
  return _Private->_XMLExpert;
}
