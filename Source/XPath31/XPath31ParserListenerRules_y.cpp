/*
 * Finds the construct around a caret by following the parser's events. EnterRule stacks the token
 * position where each rule begins, Match keeps the end of the last consumed token, and LeaveRule
 * joins the two into a span and tests the caret against it. Each event also goes to every
 * registered item, which counts its own parameters on two stacks. Inner rules are left before
 * outer ones, so the first registered construct that holds the caret is the innermost, and its
 * answer stops later ones.
 */
#include "XPath31/XPath31ParserListenerRules_y.h"

CyXPath31ParserListenerRulesItem::CyXPath31ParserListenerRulesItem(StringView Rule,
                                                                   const std::vector<String>& ParameterRules)
    : _Rule(Rule), _ParameterRules(ParameterRules.begin(), ParameterRules.end()) {}

// For f(a, g(b)) the function call item holds counts [1, 0] on entering g; leaving g removes its
// count, and leaving the second argument then raises f's count to 2.
void CyXPath31ParserListenerRulesItem::Enter(StringView Rule) {
  if (Rule == _Rule) {
    _StackRules.push_back(true);
    _StackParameters.push_back(0);
  }
  if (_ParameterRules.count(Rule) != 0) _StackRules.push_back(false);
}

void CyXPath31ParserListenerRulesItem::Leave(StringView Rule, bool Hit, Integer& RuleArity) {
  if (Rule == _Rule && !_StackParameters.empty()) {
    if (Hit) RuleArity = _StackParameters.back();
    _StackRules.pop_back();
    _StackParameters.pop_back();
  }
  // The size test keeps the initial false at the bottom, so back() below has an element to read.
  if (_ParameterRules.count(Rule) != 0 && _StackRules.size() > 1) {
    _StackRules.pop_back();
    // Counted only when the parameter stood directly inside an occurrence
    // of the rule, not inside another parameter.
    if (_StackRules.back() && !_StackParameters.empty()) ++_StackParameters.back();
  }
}

CyXPath31ParserListenerRules::CyXPath31ParserListenerRules(Integer Index, Integer& RuleArity, Integer& RuleHeadIndex,
                                                           Integer& RuleTailIndex, bool RegisterDefault)
    : _Index(Index), _RuleArityP(&RuleArity), _RuleHeadIndexP(&RuleHeadIndex), _RuleTailIndexP(&RuleTailIndex) {
  RuleArity = -1;
  RuleHeadIndex = -1;
  RuleTailIndex = -1;
  if (!RegisterDefault) return;
  Add(xprAttributeTest, {xprAttribNameOrWildcard});
  Add(xprCurlyArrayConstructor, {xprExprSingle});
  Add(xprDocumentTest, {xprElementTest, xprSchemaElementTest});
  Add(xprElementTest, {xprElementNameOrWildcard});
  // With no parameter rules, a hit reports arity 0, which still differs from the -1 for no answer.
  Add(xprForExpr, {});
  Add(xprFunctionCall, {xprArgument});
  Add(xprFunctionCallP, {xprArgumentP});
  Add(xprIfExpr, {});
  Add(xprInlineFunctionExpr, {xprParam});
  Add(xprLetExpr, {});
  Add(xprMapConstructor, {xprMapConstructorEntry});
  Add(xprQuantifiedExpr, {});
  Add(xprSquareArrayConstructor, {xprExprSingle});
  Add(xprTypedFunctionTest, {xprSequenceType});
}

void CyXPath31ParserListenerRules::Add(TyXPath31ParserRule Rule,
                                       std::initializer_list<TyXPath31ParserRule> ParameterRules) {
  std::vector<String> Names;
  for (TyXPath31ParserRule P : ParameterRules) Names.emplace_back(XPath31ParserRuleToStr(P));
  _Items.push_back(New<CyXPath31ParserListenerRulesItem>(XPath31ParserRuleToStr(Rule), Names));
}

void CyXPath31ParserListenerRules::EnterRule(StringView Rule, Integer XPath31TokenIndex) {
  _StackTokenIndex.push_back(XPath31TokenIndex);
  for (auto& Item : _Items) Item->Enter(Rule);
}

void CyXPath31ParserListenerRules::LeaveRule(StringView Rule, Integer) {
  if (_StackTokenIndex.empty()) return;
  const Integer Head = _StackTokenIndex.back();
  // The end is exclusive: with Head 1 and a last token of one character at 6, the tail is 7 and
  // carets 1 to 6 hit.
  const bool Hit = *_RuleHeadIndexP == -1 && *_RuleTailIndexP == -1 && _Index >= Head && _Index < _MatchTailIndex;
  for (auto& Item : _Items) {
    Item->Leave(Rule, Hit, *_RuleArityP);
    // A hit on a rule that no item registers leaves the arity at -1, so the span stays open for an
    // enclosing construct.
    if (Hit && *_RuleArityP != -1) {
      *_RuleHeadIndexP = Head;
      *_RuleTailIndexP = _MatchTailIndex;
    }
  }
  _StackTokenIndex.pop_back();
}

void CyXPath31ParserListenerRules::Match(PyXPath31Step, PyXPath31Step, PyXPath31Step Step) {
  _MatchTailIndex = Step->XPath31TokenIndex + Integer(Step->XPath31TokenText.size());
}
