// The XPath 3.1 parser: a recursive-descent recognizer of one text for one
// start rule (an expression, a sequence type, an item type, an XSLT 3.0
// pattern, a UnionExprP pattern or an attribute value template). It builds no
// tree; what it leaves behind is
//   - the tokenizer's steps, each consumed step with the token type and rule
//     context the grammar gave it;
//   - the tokens (and token types) that would have been accepted where it
//     stopped;
//   - the error step (the first step not consumed) and the step before it;
//   - listener events: a rule entered, a rule left, a token matched.
// It stops at the first error by raising QuillException out of Parse with
// one of the messages "Expected "%s", found "%s".", "Expected "%s".",
// "Unexpected "%s"." and "Unexpected end.", the scanner's message, or
// "Expression too deeply nested." where the nesting would exhaust the stack.
//
// Calling order: construct, Parse once, then the getters.
#pragma once

#include <cstdint>
#include <vector>

#include "System/Object_y.h"
#include "XPath31/XPath31ParserRules_y.h"
#include "XPath31/XPath31Tokenizer_y.h"

// The tokens expected at one place, each at most once, in ascending ordinal.
struct IyXPath31ParserExpectedTokens : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{6A0F3B1E-2C47-4D59-9E8A-31F05B7C2D03}");
  // Adds each token that is not yet in the set.
  virtual void Expect(const std::vector<TyXPath31Token>& XPath31Tokens) = 0;
  virtual bool Find(TyXPath31Token XPath31Token) = 0;
  // Where receives the 0-based place of the token, or where it would go.
  virtual bool Find(TyXPath31Token XPath31Token, Integer& Where) = 0;
  virtual Integer getCount() = 0;
  // The token at the 0-based place Index; outside 0 .. getCount - 1 raises an
  // assertion failure.
  virtual TyXPath31Token getXPath31Tokens(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyXPath31ParserExpectedTokens);

// The (token, token type) pairs expected at one place.
struct IyXPath31ParserExpectedTokenTypes : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{6A0F3B1E-2C47-4D59-9E8A-31F05B7C2D04}");
  // Marks each pair of equal index; the arrays have the same length.
  virtual void Expect(const std::vector<TyXPath31Token>& XPath31Tokens,
                      const std::vector<TyXPath31TokenType>& XPath31TokenTypes) = 0;
  virtual bool Find(TyXPath31Token XPath31Token, TyXPath31TokenType XPath31TokenType) = 0;
};
Y_REGISTER_INTERFACE(IyXPath31ParserExpectedTokenTypes);

// The parser's events. Rule names are the rules' text forms ("ParamList"),
// "Parse" for the outermost call; indexes are the 1-based positions of the
// current step. The steps of Match are valid during the call only.
struct IyXPath31ParserListener : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{6A0F3B1E-2C47-4D59-9E8A-31F05B7C2D05}");
  virtual void EnterRule(StringView Rule, Integer XPath31TokenIndex) = 0;
  virtual void LeaveRule(StringView Rule, Integer XPath31TokenIndex) = 0;
  virtual void Match(PyXPath31Step PreviousPreviousStep, PyXPath31Step PreviousStep, PyXPath31Step Step) = 0;
};
Y_REGISTER_INTERFACE(IyXPath31ParserListener);

struct IyXPath31Parser : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{6A0F3B1E-2C47-4D59-9E8A-31F05B7C2D06}");
  // Parses the whole text as the start rule; raises when it is not a
  // complete sentence of that rule.
  virtual void Parse() = 0;
  virtual PyXPath31Step getPreviousPreviousXPath31Step() = 0;
  virtual PyXPath31Step getPreviousXPath31Step() = 0;
  virtual PyXPath31Step getCurrentXPath31Step() = 0;
  virtual TyXPath31Token getPreviousXPath31Token() = 0;
  virtual Integer getPreviousXPath31TokenIndex() = 0;
  virtual String getPreviousXPath31TokenText() = 0;
  virtual TyXPath31Token getCurrentXPath31Token() = 0;
  virtual Integer getCurrentXPath31TokenIndex() = 0;
  virtual String getCurrentXPath31TokenText() = 0;
  // The current expected sets; an object obtained earlier keeps its contents
  // when the parser moves on to a new set.
  virtual Ref<IyXPath31ParserExpectedTokens> getXPath31ExpectedTokens() = 0;
  virtual Ref<IyXPath31ParserExpectedTokenTypes> getXPath31ExpectedTokenTypes() = 0;
  virtual const TyXPath31Steps& getXPath31Steps() = 0;
  // Copies of the first step that the parser did not consume (from step 3
  // on) and of the step before it.
  virtual TyXPath31Step getXPath31ErrorStep() = 0;
  virtual TyXPath31Step getXPath31LastStepBeforeError() = 0;
};
Y_REGISTER_INTERFACE(IyXPath31Parser);

// A set of tokens as a 128-bit mask: the form in which the grammar's
// first-token sets are added, one OR per word.
struct TyXPath31TokenMask {
  std::uint64_t Words[2] = {0, 0};
  bool Has(TyXPath31Token Token) const noexcept { return (Words[Token >> 6] >> (Token & 63)) & 1; }
  void Add(TyXPath31Token Token) noexcept { Words[Token >> 6] |= std::uint64_t(1) << (Token & 63); }
  void Add(const TyXPath31TokenMask& Other) noexcept {
    Words[0] |= Other.Words[0];
    Words[1] |= Other.Words[1];
  }
  bool Empty() const noexcept { return (Words[0] | Words[1]) == 0; }
  Integer Count() const noexcept;
};

class CyXPath31ParserExpectedTokens : public CyObject, public virtual IyXPath31ParserExpectedTokens {
 public:
  void Expect(const std::vector<TyXPath31Token>& XPath31Tokens) override;
  bool Find(TyXPath31Token XPath31Token) override;
  bool Find(TyXPath31Token XPath31Token, Integer& Where) override;
  Integer getCount() override { return _Tokens.Count(); }
  TyXPath31Token getXPath31Tokens(Integer Index) override;

  void ExpectMask(const TyXPath31TokenMask& Mask) noexcept { _Tokens.Add(Mask); }

 private:
  TyXPath31TokenMask _Tokens;
};

class CyXPath31ParserExpectedTokenTypes : public CyObject, public virtual IyXPath31ParserExpectedTokenTypes {
 public:
  void Expect(const std::vector<TyXPath31Token>& XPath31Tokens,
              const std::vector<TyXPath31TokenType>& XPath31TokenTypes) override;
  bool Find(TyXPath31Token XPath31Token, TyXPath31TokenType XPath31TokenType) override;

  void ExpectMask(TyXPath31TokenType Type, const TyXPath31TokenMask& Mask) noexcept { _Cells[Type].Add(Mask); }

 private:
  // One token mask per token type.
  TyXPath31TokenMask _Cells[XPath31TokenTypeCount];
};

// A fan-out listener: every event goes to every listener, first to last.
class CyXPath31ParserListeners : public CyObject, public virtual IyXPath31ParserListener {
 public:
  explicit CyXPath31ParserListeners(std::vector<Ref<IyXPath31ParserListener>> Listeners = {})
      : _Listeners(std::move(Listeners)) {}
  void EnterRule(StringView Rule, Integer XPath31TokenIndex) override;
  void LeaveRule(StringView Rule, Integer XPath31TokenIndex) override;
  void Match(PyXPath31Step PreviousPreviousStep, PyXPath31Step PreviousStep, PyXPath31Step Step) override;
  bool IsEmpty() const noexcept { return _Listeners.empty(); }

 private:
  std::vector<Ref<IyXPath31ParserListener>> _Listeners;
};

namespace XPath31Grammar {
struct TyGrammar;
}

class CyXPath31Parser : public CyObject, public virtual IyXPath31Parser {
 public:
  // Listener may be nil. The start rule must be one of xprExpr,
  // xprSequenceType, xprItemType, xprPattern30, xprUnionExprP and xprAVT;
  // Parse ends the process as a state that must never occur for any other.
  CyXPath31Parser(String XPath31, TyXPath31ParserRule XPath31ParserRule,
                  Ref<IyXPath31ParserListener> Listener = nullptr);

  void Parse() override;
  PyXPath31Step getPreviousPreviousXPath31Step() override { return _Tokenizer->getPreviousPreviousStep(); }
  PyXPath31Step getPreviousXPath31Step() override { return _Tokenizer->getPreviousStep(); }
  PyXPath31Step getCurrentXPath31Step() override { return _Tokenizer->getCurrentStep(); }
  TyXPath31Token getPreviousXPath31Token() override { return getPreviousXPath31Step()->XPath31Token; }
  Integer getPreviousXPath31TokenIndex() override { return getPreviousXPath31Step()->XPath31TokenIndex; }
  String getPreviousXPath31TokenText() override { return getPreviousXPath31Step()->XPath31TokenText; }
  TyXPath31Token getCurrentXPath31Token() override { return getCurrentXPath31Step()->XPath31Token; }
  Integer getCurrentXPath31TokenIndex() override { return getCurrentXPath31Step()->XPath31TokenIndex; }
  String getCurrentXPath31TokenText() override { return getCurrentXPath31Step()->XPath31TokenText; }
  Ref<IyXPath31ParserExpectedTokens> getXPath31ExpectedTokens() override;
  Ref<IyXPath31ParserExpectedTokenTypes> getXPath31ExpectedTokenTypes() override;
  const TyXPath31Steps& getXPath31Steps() override { return _Tokenizer->getXPath31Steps(); }
  TyXPath31Step getXPath31ErrorStep() override;
  TyXPath31Step getXPath31LastStepBeforeError() override;

  // The deepest nesting of rules that a parse may reach before it raises
  // "Expression too deeply nested.".
  static constexpr Integer MaxRuleDepth = 4000;

 private:
  friend struct XPath31GrammarRunner;
  void Apply(int Node);
  void RunSeq(int Node, int From);
  void RunPart(int Node);
  void ApplyTerm(int Node);
  void ApplyRule(TyXPath31ParserRule Rule) {
    if (_Listener) ApplyRuleT<true>(Rule);
    else ApplyRuleT<false>(Rule);
  }
  template <bool Listening>
  void ApplyRuleT(TyXPath31ParserRule Rule);
  // Adds the first-token set of Node to the expected sets (a negative Node
  // stands for the remaining parts of a run of chain frames).
  void ExpectFirst(int Node) {
    if (_ExpectedTokens == nullptr && _PendingCount < _PendingCapacity) _Pending[_PendingCount++] = Node;
    else ExpectSlow(Node);
  }
  void ExpectSlow(int Node);
  void Match(TyXPath31Token Token, TyXPath31TokenType TokenType, StringView ExpectedText, StringView RuleContext);
  [[noreturn]] void ERROR();
  void MakeExpectedSets();
  void ExpectInto(int Node) noexcept;
  void TellMatch();
  Integer ErrorStepIndex();

  // Nil when the creator passed none: then no events are sent.
  Ref<IyXPath31ParserListener> _Listener;
  Ref<CyXPath31Tokenizer> _Tokenizer;
  TyXPath31ParserRule _XPath31ParserRule;
  // The expected sets since the last consumed token. They are made only
  // when a caller asks for them: until then every expectation is kept as
  // the grammar node whose first-token set it adds (one store each), and
  // from then on it goes into the objects. A match drops them, so objects
  // that callers hold keep what they held.
  int* _Pending = _PendingInline;
  Integer _PendingCount = 0;
  Integer _PendingCapacity = PendingInline;
  static constexpr Integer PendingInline = 96;
  int _PendingInline[PendingInline];
  std::vector<int> _PendingHeap;
  Ref<CyXPath31ParserExpectedTokens> _ExpectedTokens;
  Ref<CyXPath31ParserExpectedTokenTypes> _ExpectedTokenTypes;
  Integer _ErrorStepIndex = -1;
  Integer _Depth = 0;
  // Rule methods below this address raise "too deeply nested".
  const char* _StackLimit = nullptr;
  const XPath31Grammar::TyGrammar* _Grammar;
};
