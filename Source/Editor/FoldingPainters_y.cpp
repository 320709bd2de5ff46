/*
 * Draws a folded line's marker boxes from left to right, with X carrying each box's right edge to
 * the next and the leftover read afresh from the line records.
 */
#include "Editor/FoldingPainters_y.h"

#include <array>

#include "Drawing/EditorColoring_y.h"
#include "Editor/Editor_xT.h"
#include "Editor/FoldingServices_y.h"

void CyFoldingPainter::Paint(Integer L, Integer, Integer Y1, Integer X) {
  if (!_Canvas || !_Editor.getFoldingService()->getLineIsFolded(L)) return;
  const String Leftover = FoldedLeftoverText(_Editor, L);
  // The views point into Leftover, which therefore has to stay alive and unchanged until the loop
  // ends.
  const std::array<StringView, 4> Texts{u" ", u" ... ", u" ", Leftover};
  const TColor Color = _Editor.getEditorColoring()->FadeForegroundAgainstBackground(50);
  const Integer Top = Y1 - _Canvas->getFontHeight();
  _Canvas->getFont()->setColor(Color);
  for (size_t I = 0; I < Texts.size(); ++I) {
    const StringView T = Texts[I];
    if (T.empty()) continue;
    const Integer W = _Editor.TextExtentWidth(T);
    _Canvas->DrawText(TPoint{X, Top}, T.data(), Integer(T.size()), UINT(0));
    // Index 1 is the " ... " entry, so reordering Texts would move the frame.
    if (I == 1) {
      // The frame alone: four lines in the text's colour, nothing filled.
      const Ref<IxPen> Pen = _Canvas->getPen();
      Pen->setColor(Color);
      Pen->setStyle(TPenStyle::psSolid);
      // With X 100 and W 30 the frame's right side is at 129, and the next box starts at 130.
      const Integer R = X + W - 1, B = Y1 - 1;
      _Canvas->DrawLine(TPoint{X, Top}, TPoint{R, Top});
      _Canvas->DrawLine(TPoint{R, Top}, TPoint{R, B});
      _Canvas->DrawLine(TPoint{R, B}, TPoint{X, B});
      _Canvas->DrawLine(TPoint{X, B}, TPoint{X, Top});
    }
    X += W;
  }
}
