// The colours of an XPath expression for controls that paint text
// themselves (grid cells, edit painters), without the painter interfaces:
// one entry per code unit of Text, as the XPath line colouring paints it;
// with ShowErrors the characters of the checker's error range carry
// fsStrikeOut, which the edit's painters draw as the error underline.
#pragma once

#include <vector>

#include "Platform/Gui/Graphics_y.h"
#include "System/Types_y.h"

void PaintXPath31Text(StringView Text, bool ShowErrors, std::vector<TColor>& BGColors, std::vector<TColor>& FGColors,
                      std::vector<TFontStyles>& Styles);
