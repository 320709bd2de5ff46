// Two listeners that ride along with the XPath 3.1 parser and record where
// parts of an expression begin and end. Neither drives the parse; each serves
// one parse on one thread.
//
//   - CyXPath31ParserListenerTemplateFinder finds where the expression that
//     begins at a keyword (for, let, some, every, if) ends, so that choosing a
//     template replaces the whole existing construct.
//   - CyXPath31ParserListenerXMLFocus records, at every name test, axis
//     ("::"), path slash and simple-map operator, the path expression that
//     leads to that point, in parse order. The last entry of a parse of the
//     text before the caret with " NAMETEST" appended is the path whose
//     children are the candidate names.
//
// Positions are the parser's 1-based token positions. When a parse fails the
// productions still open are never left: the finder's tail keeps its last
// written value and the focus listener's list keeps what it recorded so far.
#pragma once

#include "Collections/Fast/FastList_y.h"
#include "XPath31/XPath31Parser_y.h"

class CyXPath31ParserListenerTemplateFinder final : public CyObject, public virtual IyXPath31ParserListener {
 public:
  // Writes the length of XPath31 + 1 to XPath31TemplateTail at once: the
  // answer when the head's expression never closes. The caller's integer
  // must outlive the listener's parse.
  CyXPath31ParserListenerTemplateFinder(StringView XPath31, Integer XPath31TemplateHead, Integer& XPath31TemplateTail);

  void EnterRule(StringView Rule, Integer XPath31TokenIndex) override;
  void LeaveRule(StringView Rule, Integer XPath31TokenIndex) override;
  void Match(PyXPath31Step PreviousPreviousStep, PyXPath31Step PreviousStep, PyXPath31Step Step) override;

 private:
  // The number of open "ExprSingle" productions.
  Integer _Level = 0;
  // _Level when the head token was consumed; -1 when not found or closed.
  Integer _LevelHit = -1;
  Integer _XPath31TemplateHead;
  Integer* _XPath31TemplateTailP;
};

// The position of the first token after the expression that begins at the
// token at XPath31TemplateHead (parsed as an expression), or the length of
// XPath31 + 1 when it never closes or no token starts there. Never raises for
// a bad text: parse errors are swallowed.
Integer FindXPath31TemplateTail(StringView XPath31, Integer XPath31TemplateHead);

class CyXPath31ParserListenerXMLFocus final : public CyObject, public virtual IyXPath31ParserListener {
 public:
  // XPath31Left is the parsed text; XPath31Fors receives one path per
  // recorded point.
  CyXPath31ParserListenerXMLFocus(StringView XPath31Left, Ref<IyFastStringList> XPath31Fors);

  void EnterRule(StringView Rule, Integer XPath31TokenIndex) override;
  void LeaveRule(StringView Rule, Integer XPath31TokenIndex) override;
  // A state the grammar never produces (unequal open heads and tails where
  // they must match) raises "Assertion failure", which ends the parse like a
  // syntax error; callers catch both.
  void Match(PyXPath31Step PreviousPreviousStep, PyXPath31Step PreviousStep, PyXPath31Step Step) override;

  // The path that leads to the current point: for each open simple-map
  // expression from the outermost, its text from its start up to where its
  // current step counts as read; a trailing "[" becomes "/", a part that
  // begins with "/" starts the path over.
  String CollectXPath31For();

 private:
  // Start positions of the open "SimpleMapExpr" productions, outermost first.
  Ref<IyFastIntegerList> _Heads;
  // For the open "StepExpr" productions, the position up to which the step
  // counts as read.
  Ref<IyFastIntegerList> _Tails;
  Ref<IyFastStringList> _XPath31Fors;
  String _XPath31Left;
};
