// A parser listener that answers, for one caret position, which call-like
// construct (function call, constructor, kind test, for/let/if/quantified
// expression ...) innermost contains the caret, the span of that construct
// and how many parameters (arguments, entries, members) it has in all.
//
// The answers go to three variables that the caller owns; all three start at
// -1 and change at most once, when the parser leaves the innermost
// registered construct whose span holds the caret. The span runs from the
// construct's first token up to, not including, the position just after its
// last matched token. A parse that fails before such a construct is complete
// leaves them at -1. One listener serves one parse on one thread.
#pragma once

#include <initializer_list>
#include <set>
#include <vector>

#include "XPath31/XPath31Parser_y.h"

// One registered construct: its rule and the rules that count as one
// parameter each when completed directly inside it.
struct IyXPath31ParserListenerRulesItem : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{0B7E5A61-9C3D-4E2F-8A14-6D5C2B9E7F01}");
  virtual void Enter(StringView Rule) = 0;
  // Sets RuleArity to the parameter count when Rule is this construct and
  // Hit is true.
  virtual void Leave(StringView Rule, bool Hit, Integer& RuleArity) = 0;
};
Y_REGISTER_INTERFACE(IyXPath31ParserListenerRulesItem);

class CyXPath31ParserListenerRulesItem final : public CyObject, public virtual IyXPath31ParserListenerRulesItem {
 public:
  CyXPath31ParserListenerRulesItem(StringView Rule, const std::vector<String>& ParameterRules);
  void Enter(StringView Rule) override;
  void Leave(StringView Rule, bool Hit, Integer& RuleArity) override;

 private:
  String _Rule;
  std::set<String, std::less<>> _ParameterRules;
  // Per entered occurrence of the rule (true) or of a parameter rule (false).
  std::vector<bool> _StackRules{false};
  // Per open occurrence of the rule, the parameters completed directly in it.
  std::vector<Integer> _StackParameters;
};

class CyXPath31ParserListenerRules final : public CyObject, public virtual IyXPath31ParserListener {
 public:
  // Index is the caret, a 1-based position in the text. With RegisterDefault
  // the fourteen call-like constructs are registered; otherwise the creator
  // registers its own with Add before the parse.
  CyXPath31ParserListenerRules(Integer Index, Integer& RuleArity, Integer& RuleHeadIndex, Integer& RuleTailIndex,
                               bool RegisterDefault = true);
  void Add(TyXPath31ParserRule Rule, std::initializer_list<TyXPath31ParserRule> ParameterRules);

  void EnterRule(StringView Rule, Integer XPath31TokenIndex) override;
  void LeaveRule(StringView Rule, Integer XPath31TokenIndex) override;
  void Match(PyXPath31Step PreviousPreviousStep, PyXPath31Step PreviousStep, PyXPath31Step Step) override;

 private:
  Integer _Index;
  std::vector<Ref<IyXPath31ParserListenerRulesItem>> _Items;
  Integer _MatchTailIndex = -1;
  Integer* _RuleArityP;
  Integer* _RuleHeadIndexP;
  Integer* _RuleTailIndexP;
  std::vector<Integer> _StackTokenIndex;
};
