/*
 * Makes a new text painter for each call and passes the caller's arrays straight through to it.
 */
#include "Coloring/XPath31TextColors_y.h"

#include "Coloring/XPath31Painters_y.h"

void PaintXPath31Text(StringView Text, bool ShowErrors, std::vector<TColor>& BGColors, std::vector<TColor>& FGColors,
                      std::vector<TFontStyles>& Styles) {
  New<CyXPath31TextPainter>(ShowErrors)->PaintText(Text, BGColors, FGColors, Styles);
}
