#include "XPath31/XPath31Tooltip_y.h"

#include "XPath31/XPath31ParserListenerRules_y.h"

Integer XPath31PositionOf(StringView XPath, Integer Line, Integer Linepos, Integer XPathLine, Integer XPathLinepos) {
  if (Line <= XPathLine) return Linepos - XPathLinepos + 1;
  // Whole lines of the text before the mouse's line, each with its CR LF.
  Integer Position = Linepos;
  size_t From = 0;
  for (Integer L = XPathLine; L < Line; ++L) {
    const size_t Break = XPath.find(u"\r\n", From);
    const size_t End = Break == StringView::npos ? XPath.size() : Break;
    Position += Integer(End - From) + 2;
    if (Break == StringView::npos) break;
    From = Break + 2;
  }
  return Position;
}

bool ParseXPath31Steps(StringView XPath, TyXPath31ParserRule Rule, const Ref<IyXPath31ParserListener>& Listener,
                       TyXPath31Steps& Steps, String& Error) {
  Ref<IyXPath31Parser> Parser = New<CyXPath31Parser>(String(XPath), Rule, Listener);
  bool Parsed = true;
  try {
    Parser->Parse();
  } catch (const Exception& E) {
    Parsed = false;
    Error = E.Message();
  }
  Steps = Parser->getXPath31Steps();
  return Parsed;
}

namespace {

struct TyParse {
  TyXPath31Steps Steps;
  String Error;
  bool Ok = true;
};

TyParse Run(StringView XPath, TyXPath31ParserRule Rule, const Ref<IyXPath31ParserListener>& Listener) {
  TyParse Result;
  Result.Ok = ParseXPath31Steps(XPath, Rule, Listener, Result.Steps, Result.Error);
  return Result;
}

// The number of arguments written in the argument list that starts at the
// 1-based position Head: the arrow's own list after a name that follows
// "=>" (whose first argument, left of the arrow, is not written).
Integer ArgumentListArity(StringView XPath, TyXPath31ParserRule Rule, Integer Head) {
  Integer Arity, RuleHead, RuleTail;
  auto Listener = New<CyXPath31ParserListenerRules>(Head, Arity, RuleHead, RuleTail, false);
  Listener->Add(xprArgumentList, {xprArgument});
  Run(XPath, Rule, Listener);
  return Arity;
}

}  // namespace

bool GetXPath31Tooltip(const TyXPath31TooltipDocument& Document, Integer Line, Integer Linepos, Integer XPathLine,
                       Integer XPathLinepos, StringView XPath, Integer& Head, Integer& Tail, String& Tooltip) {
  Tooltip.clear();
  const Integer Position = XPath31PositionOf(XPath, Line, Linepos, XPathLine, XPathLinepos);
  Integer RuleArity, RuleHeadIndex, RuleTailIndex;
  auto Listener = New<CyXPath31ParserListenerRules>(Position, RuleArity, RuleHeadIndex, RuleTailIndex);
  const TyParse Parsed = Run(XPath, Document.XPath31ParserRule, Listener);
  const TyXPath31Steps& Steps = Parsed.Steps;
  // Every token of the text; after a failure up to the step at which the
  // parse stopped.
  const Integer Last = XPath31LastTokenStep(Steps, Parsed.Ok);
  for (Integer I = 3; I <= Last; ++I) {
    const TyXPath31Step& Step = Steps[I];
    Head = 1 + Step.PHead;
    Tail = 1 + Step.PTail;
    if (Head <= Position && Position < Tail) {
      if (Step.XPath31TokenType == xtError) {
        Tooltip = Parsed.Error;
        return true;
      }
      Integer Arity = RuleArity;
      if (Step.XPath31Token == X_EQName_ALT_2)
        Arity = I + 1 < Integer(Steps.size()) && Steps[I + 1].XPath31Token == X_LParenthesis
                    ? ArgumentListArity(XPath, Document.XPath31ParserRule, Steps[I + 1].XPath31TokenIndex)
                    : -1;
      String RuleText;
      if (RuleHeadIndex != -1 && RuleTailIndex != -1)
        RuleText = String(XPath.substr(size_t(RuleHeadIndex - 1), size_t(RuleTailIndex - RuleHeadIndex)));
      Tooltip = GetXPath31TokenTooltip(Document, Steps[I - 1].XPath31Token, Step.XPath31Token, Step.XPath31TokenType,
                                       Step.XPath31TokenText, Arity, RuleText);
      return true;
    }
  }
  return false;
}
