/*
 * Both painters share one routine that lays the comment colours over the whole text and then
 * writes each matched token's colours on top. The attribute painter drops the error this routine
 * answers; the text painter uses it to strike out the error range. The arrays get the text's
 * length first, and every later index is clamped to it.
 */
#include "Coloring/XPath31Painters_y.h"

#include <algorithm>

#include "Coloring/TokenColorings_y.h"
#include "XPath31/XPath31CheckerWithCache_y.h"

namespace {

// Paints XPath31 and answers the checker's error (nil when valid).
Ref<IyXMLErr> Paint(StringView XPath31, TyXPath31ParserRule Rule, TyArrayOfColor& BGColors, TyArrayOfColor& FGColors,
                    TyArrayOfFontStyles& Styles) {
  const size_t Size = XPath31.size();
  const TyColorItem Comment = GetXPathColoring()->getComment();
  BGColors.assign(Size, Comment->getBackgroundColor());
  FGColors.assign(Size, Comment->getForegroundColor());
  Styles.assign(Size, 0);
  Ref<IyXMLErr> Err;
  // An empty text never reaches the checker, so it yields empty arrays and no error.
  if (Size == 0) return Err;
  TyXPath31Steps Steps;
  GetXPath31CheckerWithCache()->Check(u"", u"", XPath31, Rule, Err, Steps);
  const std::vector<TyColorItem> Items = GetXPath31TokenizerColoring()->GetMarkup(Steps);
  // Items[I] belongs to Steps[I]; where steps overlap, the later one wins.
  for (size_t I = 0; I < Steps.size(); ++I) {
    const TyXPath31Step& Step = Steps[I];
    if (Step.XPath31TokenType == xtError) continue;
    // Token indexes count from 1: index 3 with PTail - PHead of 4 gives From 2 and To 6, colouring
    // entries 2 to 5.
    const Int64 From = std::max<Int64>(Step.XPath31TokenIndex - 1, 0);
    const Int64 To = std::min<Int64>(From + std::max(Step.PTail - Step.PHead, 0), static_cast<Int64>(Size));
    const TColor BG = Items[I]->getBackgroundColor(), FG = Items[I]->getForegroundColor();
    for (Int64 K = From; K < To; ++K) {
      BGColors[static_cast<size_t>(K)] = BG;
      FGColors[static_cast<size_t>(K)] = FG;
      Styles[static_cast<size_t>(K)] = 0;
    }
  }
  return Err;
}

}  // namespace

void CyXPath31Painter::PaintXPath31(StringView XPath31, TyXPath31ParserRule XPath31ParserRule, TyArrayOfColor& BGColors,
                                    TyArrayOfColor& FGColors, TyArrayOfFontStyles& Styles) {
  Paint(XPath31, XPath31ParserRule, BGColors, FGColors, Styles);
}

void CyXPath31TextPainter::PaintText(StringView Text, TyArrayOfColor& BGColors, TyArrayOfColor& FGColors,
                                     TyArrayOfFontStyles& Styles) {
  const Ref<IyXMLErr> Err = Paint(Text, xprExpr, BGColors, FGColors, Styles);
  if (!_ShowErrors || !Err || !Err->getLocation()) return;
  // The error's columns are 1-based, the second one just after the range;
  // a location of -1 or beyond the text marks only what lies inside it.
  const Ref<IyXMLLocation> Location = Err->getLocation();
  // Columns 3 and 5 strike out entries 2 and 3; two columns of -1 give From 0 and To -2, so
  // nothing.
  const Int64 From = std::max<Int64>(Location->getLinepos() - 1, 0);
  const Int64 To = std::min<Int64>(Location->getLinepos2() - 1, static_cast<Int64>(Styles.size()));
  for (Int64 K = From; K < To; ++K) Styles[static_cast<size_t>(K)] |= fsStrikeOut;
}
