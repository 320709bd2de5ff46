// The tooltip for a mouse position in an XPath text: finds the token under
// the position and composes its text (XPath31Tooltips_y).
#pragma once

#include "XPath31/XPath31Tooltips_y.h"

// Line and Linepos: the mouse; XPathLine and XPathLinepos: where the XPath
// text begins, in the same coordinates; XPath's lines are joined by CR LF.
// True when a token lies under the position (Head and Tail its 1-based span
// in the text, Tooltip possibly empty); false when none does (Tooltip empty).
// A text that does not parse still has tooltips for the tokens before the
// error; the token at the error shows the parser's message.
bool GetXPath31Tooltip(const TyXPath31TooltipDocument& Document, Integer Line, Integer Linepos, Integer XPathLine,
                       Integer XPathLinepos, StringView XPath, Integer& Head, Integer& Tail, String& Tooltip);

// The 1-based position in XPath of the document position (Line, Linepos).
Integer XPath31PositionOf(StringView XPath, Integer Line, Integer Linepos, Integer XPathLine, Integer XPathLinepos);
