// The tooltip for a mouse position in an XPath text: finds the token under
// the position and composes its text (XPath31Tooltips_y).
#pragma once

#include "XPath31/XPath31Parser_y.h"
#include "XPath31/XPath31Tooltips_y.h"

// Line and Linepos: the mouse; XPathLine and XPathLinepos: where the XPath
// text begins, in the same coordinates; XPath's lines are joined by CR LF.
// True when a token lies under the position (Head and Tail its 1-based span
// in the text, Tooltip possibly empty); false when none does (Tooltip empty).
// A text that does not parse still has tooltips for the tokens before the
// error; the token at the error shows the parser's message.
bool GetXPath31Tooltip(const TyXPath31TooltipDocument& Document, Integer Line, Integer Linepos, Integer XPathLine,
                       Integer XPathLinepos, StringView XPath, Integer& Head, Integer& Tail, String& Tooltip);

// Parses XPath as Rule (with Listener, which may be nil) and hands over the
// steps either way; false and the parser's message when it does not parse.
bool ParseXPath31Steps(StringView XPath, TyXPath31ParserRule Rule, const Ref<IyXPath31ParserListener>& Listener,
                       TyXPath31Steps& Steps, String& Error);
// The steps of such a parse that stand for tokens of the text run from
// index 3 to this one: the last token before the end when the text parsed,
// else the step at which the parser stopped.
inline Integer XPath31LastTokenStep(const TyXPath31Steps& Steps, bool Parsed) {
  return Integer(Steps.size()) - (Parsed ? 5 : 3);
}

// The 1-based position in XPath of the document position (Line, Linepos).
Integer XPath31PositionOf(StringView XPath, Integer Line, Integer Linepos, Integer XPathLine, Integer XPathLinepos);
