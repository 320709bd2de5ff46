/*
 * Turns the parser's enter, leave and match callbacks into text positions. The template finder
 * counts nested ExprSingle productions and writes the end through a pointer when the one that held
 * the head token closes. The focus listener keeps two stacks, the heads of open simple maps and
 * the tails of open steps, and at a name, axis or operator it joins the text between each head and
 * its tail into one path. Both stacks must be equally deep when a path is collected, so the order
 * of push, collect and pop matters.
 */
#include "Completion/XPath31ParserListenerXMLFocus_y.h"

#include <algorithm>

#include "System/Exceptions_y.h"

namespace {
constexpr StringView ListenerUnit = u"Completion/XPath31ParserListenerXMLFocus_y.cpp";

// The 1-based position just after the token: a token of three characters at 5 gives 8.
Integer StepEnd(PyXPath31Step Step) { return Step->XPath31TokenIndex + Integer(Step->XPath31TokenText.size()); }
}  // namespace

CyXPath31ParserListenerTemplateFinder::CyXPath31ParserListenerTemplateFinder(StringView XPath31,
                                                                             Integer XPath31TemplateHead,
                                                                             Integer& XPath31TemplateTail)
    : _XPath31TemplateHead(XPath31TemplateHead), _XPath31TemplateTailP(&XPath31TemplateTail) {
  XPath31TemplateTail = Integer(XPath31.size()) + 1;
}

void CyXPath31ParserListenerTemplateFinder::EnterRule(StringView Rule, Integer) {
  if (Rule == u"ExprSingle") ++_Level;
}

void CyXPath31ParserListenerTemplateFinder::LeaveRule(StringView Rule, Integer XPath31TokenIndex) {
  if (Rule != u"ExprSingle") return;
  // Compared before the decrement, because the recorded level counts the production now closing.
  // With the head matched at level 2, inner expressions rise to 3 and fall back without a hit. The
  // reset keeps a later sibling at level 2 from overwriting the tail.
  if (_LevelHit != -1 && _LevelHit == _Level) {
    _LevelHit = -1;
    *_XPath31TemplateTailP = XPath31TokenIndex;
  }
  --_Level;
}

void CyXPath31ParserListenerTemplateFinder::Match(PyXPath31Step, PyXPath31Step, PyXPath31Step Step) {
  // The head is recognised by position alone, whatever the token is.
  if (Step->XPath31TokenIndex == _XPath31TemplateHead) _LevelHit = _Level;
}

Integer FindXPath31TemplateTail(StringView XPath31, Integer XPath31TemplateHead) {
  Integer Tail = 0;
  const auto Finder = New<CyXPath31ParserListenerTemplateFinder>(XPath31, XPath31TemplateHead, Tail);
  const auto Parser = New<CyXPath31Parser>(String(XPath31), xprExpr, Finder);
  try {
    Parser->Parse();
  } catch (const Exception&) {
    // The tail keeps its last written value.
  }
  return Tail;
}

CyXPath31ParserListenerXMLFocus::CyXPath31ParserListenerXMLFocus(StringView XPath31Left,
                                                                 Ref<IyFastStringList> XPath31Fors)
    : _Heads(New<CyFastIntegerList>()),
      _Tails(New<CyFastIntegerList>()),
      _XPath31Fors(std::move(XPath31Fors)),
      _XPath31Left(XPath31Left) {}

void CyXPath31ParserListenerXMLFocus::EnterRule(StringView Rule, Integer XPath31TokenIndex) {
  // Moves the enclosing step's tail past the "[", so that the cut ends with the bracket and the
  // paths inside the predicate continue from that step.
  if (Rule == u"Predicate" && _Tails->getCount() > 0) _Tails->setValues(_Tails->getCount() - 1, XPath31TokenIndex + 1);
  if (Rule == u"SimpleMapExpr") _Heads->InsertAtEnd(XPath31TokenIndex);
  // A new step starts with its tail at its own start, so until a name or axis is matched it adds
  // nothing of itself.
  if (Rule == u"StepExpr") _Tails->InsertAtEnd(XPath31TokenIndex);
}

void CyXPath31ParserListenerXMLFocus::LeaveRule(StringView Rule, Integer) {
  if (Rule == u"SimpleMapExpr" && _Heads->getCount() > 0) _Heads->RemoveAtEnd();
  if (Rule == u"StepExpr" && _Tails->getCount() > 0) _Tails->RemoveAtEnd();
}

void CyXPath31ParserListenerXMLFocus::Match(PyXPath31Step, PyXPath31Step, PyXPath31Step Step) {
  const TyXPath31Token Token = Step->XPath31Token;
  const TyXPath31TokenType Type = Step->XPath31TokenType;
  const bool AtName = (Token == X_EQName && Type == xtNameTest) || (Token == X_ColonColon && Type == xtAxis);
  const bool AtOperator =
      (Token == X_Bang && Type == xtOperator) || ((Token == X_Slash || Token == X_SlashSlash) && Type == xtSlash);
  if (AtName) {
    constexpr Integer AssertBalanced = 74;
    yAssert(_Heads->getCount() == _Tails->getCount() && _Tails->getCount() > 0, ListenerUnit, AssertBalanced);
    // The tail moves before the path is collected, so the path includes the name or "::" just
    // read.
    _Tails->setValues(_Tails->getCount() - 1, StepEnd(Step));
    _XPath31Fors->InsertAtEnd(CollectXPath31For());
  } else if (AtOperator) {
    constexpr Integer AssertOneHeadMore = 78;
    // At an operator the step before it has been left and its tail is gone. A temporary tail just
    // after the operator evens the stacks: in "a/b" the slash gives tail 3 and the path "a/". It
    // is removed again because the next step brings its own.
    yAssert(_Heads->getCount() == _Tails->getCount() + 1, ListenerUnit, AssertOneHeadMore);
    _Tails->InsertAtEnd(StepEnd(Step));
    _XPath31Fors->InsertAtEnd(CollectXPath31For());
    _Tails->RemoveAtEnd();
  }
}

String CyXPath31ParserListenerXMLFocus::CollectXPath31For() {
  constexpr Integer AssertBalanced = 86;
  yAssert(_Heads->getCount() == _Tails->getCount(), ListenerUnit, AssertBalanced);
  const Integer Length = Integer(_XPath31Left.size());
  String Result;
  for (Integer I = 0; I < _Heads->getCount(); ++I) {
    // 1-based positions; the cut runs from the head up to before the tail,
    // held inside the text.
    const Integer From = std::clamp<Integer>(_Heads->getValues(I) - 1, 0, Length);
    // From is the lower bound, so a tail before its head gives an empty cut and no negative
    // length.
    const Integer To = std::clamp<Integer>(_Tails->getValues(I) - 1, From, Length);
    String Cut = _XPath31Left.substr(size_t(From), size_t(To - From));
    if (!Cut.empty() && Cut.back() == u'[') Cut.back() = u'/';
    // For "a[b" the cuts are "a[", turned into "a/", and "b", giving "a/b". For "a[/b" the second
    // cut "/b" replaces what was gathered.
    if (!Cut.empty() && Cut.front() == u'/') Result = std::move(Cut);
    else Result += Cut;
  }
  return Result;
}
