/*
 * Colours and draws one line of text in a single call. The painters run in list order over shared
 * arrays, then one measurement supplies the positions for backgrounds, text and underlines. All
 * output lies between BeginPaint and EndPaint, and the device's clip is saved and restored inside
 * that pair.
 */
#include "Drawing/TextPainters_y.h"

#include <algorithm>

#include "Drawing/EditorColoring_y.h"
#include "System/Exceptions_y.h"

namespace {
constexpr Integer AssertArrayLengthsIndex = 62;
}

void CyTextPainters::DrawText(const Ref<IxCanvas>& Canvas, Integer CanvasCharHeightNoExtra, const TPoint& TextPoint,
                              const Char* Text, Integer TextLength, Integer TextOffset, const TRect& ClipRect) {
  // A negative length counts as 0: the arrays then hold just the entry after the text, and both
  // run loops are skipped.
  TextLength = std::max<Integer>(TextLength, 0);
  const auto Entries = static_cast<size_t>(TextLength) + 1;
  TyArrayOfColor BGColors(Entries, 0), FGColors(Entries, 0);
  TyArrayOfFontStyles Styles(Entries, 0);
  BGColors.back() = FGColors.back() = TextPainterEndColor;
  // The painters see the text up to its first U+0000.
  const StringView Whole(Text, static_cast<size_t>(TextLength));
  // Without a U+0000, find returns npos and min keeps the full length. The arrays still cover all
  // of TextLength.
  const StringView Painted = Whole.substr(0, std::min(Whole.size(), Whole.find(u'\0')));
  for (const auto& P : _TextPainters) {
    P->PaintText(Painted, BGColors, FGColors, Styles);
    yAssert(BGColors.size() == Entries && FGColors.size() == Entries && Styles.size() == Entries,
            u"Source\\Drawing\\TextPainters_y", AssertArrayLengthsIndex);
  }

  std::vector<Integer> dXs, Xs;
  Canvas->TextExtent(Text, TextLength, 1, dXs, Xs);
  const Integer First = std::clamp<Integer>(TextOffset, 0, TextLength);

  Canvas->BeginPaint(0, true, nullptr);
  HDC DC = Canvas->getDC();
  const TyClipState Saved = SaveClip(DC);
  IntersectClipRect(DC, ClipRect.Left, ClipRect.Top, ClipRect.Right, ClipRect.Bottom);

  // Backgrounds, one rectangle per run of equal colour.
  for (Integer I = First, J; I < TextLength; I = J) {
    // Runs are half-open: colours A A B give 0 to 2 and 2 to 3, so Xs[J] is the run's right edge,
    // even at J = TextLength.
    for (J = I + 1; J < TextLength && BGColors[J] == BGColors[I];) ++J;
    if (BGColors[I] == NoneColorValue) continue;
    Canvas->getBrush()->setColor(BGColors[I]);
    Canvas->getPen()->setColor(BGColors[I]);
    Canvas->DrawRect(TRect{ClipRect.Left + Xs[I], ClipRect.Top, ClipRect.Left + Xs[J], ClipRect.Bottom});
  }

  // Text, one output per run of equal colour and style; error runs
  // underlined.
  const TColor ErrorColor = GetEditorColoring()->getValidationError()->getForegroundColor();
  auto Underline = [&](Integer X, Integer Length) {
    Canvas->getPen()->setColor(ErrorColor);
    Canvas->DrawSolidUnderline(TPoint{X, CanvasCharHeightNoExtra}, Length);
  };
  for (Integer I = First, J; I < TextLength; I = J) {
    for (J = I + 1; J < TextLength && FGColors[J] == FGColors[I] && Styles[J] == Styles[I];) ++J;
    Canvas->getFont()->setColor(FGColors[I]);
    Canvas->getFont()->setStyle(static_cast<TFontStyles>(Styles[I] & ~fsStrikeOut));
    // Entry I + 1 holds the advance and the end of character I, hence the shift by one: widths 7
    // and 8 give Xs = 0, 7, 15.
    Canvas->DrawText(TPoint{TextPoint.X + Xs[I], TextPoint.Y}, Text + I, J - I, &dXs[I + 1], &Xs[I + 1]);
    if (Styles[I] & fsStrikeOut) Underline(TextPoint.X + Xs[I], Xs[J] - Xs[I]);
  }
  if (Styles[TextLength] & fsStrikeOut) Underline(TextPoint.X + Xs[TextLength], ClipRect.Right - Xs[TextLength]);

  RestoreClip(DC, Saved);
  Canvas->EndPaint(true, nullptr);
}
