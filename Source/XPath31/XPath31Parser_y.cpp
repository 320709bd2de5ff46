/*
 * Parses by walking the shared grammar tables, choosing each branch from the current token alone
 * and never going back. Parse matches the begin marker, applies the start rule and matches the end
 * marker; in between, rules, sequences, options and choices call each other until a terminal
 * reaches Match, which advances the tokenizer and informs the listener. Before each decision the
 * node at hand is noted as an expectation, and a match discards the notes. They become token sets
 * only when a getter asks, so after a failure they tell what could have stood at that place.
 */
#include "XPath31/XPath31Parser_y.h"

#include <pthread.h>

#include <algorithm>
#include <bit>

#include "System/Format_y.h"
#include "XPath31/XPath31Grammar_y.h"

namespace {
constexpr StringView MsgExpectedFound = u"Expected \"%s\", found \"%s\".";
constexpr StringView MsgExpected = u"Expected \"%s\".";
constexpr StringView MsgUnexpected = u"Unexpected \"%s\".";
constexpr StringView MsgUnexpectedEnd = u"Unexpected end.";
constexpr StringView MsgTooDeeplyNested = u"Expression too deeply nested.";

// How much of its thread's stack a parse may use at most, and how much it
// leaves free below that whatever the thread's size.
constexpr std::size_t StackBudget = std::size_t(2) << 20;
// With 2 MiB of budget and 256 KiB of reserve, a thread with an 8 MiB stack is normally held by
// the budget, while one with 1 MiB is held by the reserve and leaves a parse at most 768 KiB.
constexpr std::size_t StackReserve = std::size_t(256) << 10;

// The lowest address that a parse on this thread may reach, found once per
// thread from the thread's stack bounds.
const char* StackFloor(const char* Here) {
  thread_local const char* Floor = nullptr;
  if (Floor == nullptr) {
    const char* Lowest = nullptr;
    pthread_attr_t Attr;
    if (pthread_getattr_np(pthread_self(), &Attr) == 0) {
      void* Address = nullptr;
      std::size_t Size = 0;
      // On a stack no larger than the reserve, the sum would lie at or above its top and refuse
      // every parse; such a thread takes the fallback below.
      if (pthread_attr_getstack(&Attr, &Address, &Size) == 0 && Size > StackReserve)
        Lowest = static_cast<const char*>(Address) + StackReserve;
      pthread_attr_destroy(&Attr);
    }
    // Without known bounds the floor is 512 KiB (a quarter of the budget) below the first caller's
    // frame, and it stays there for the thread's later parses.
    Floor = Lowest != nullptr ? Lowest : Here - StackBudget / 4;
  }
  return Floor;
}

// Not a grammar rule: the name of the event pair that encloses the whole parse.
const StringView RuleParse = u"Parse";
}  // namespace

Integer TyXPath31TokenMask::Count() const noexcept {
  return Integer(std::popcount(Words[0]) + std::popcount(Words[1]));
}

void CyXPath31ParserExpectedTokens::Expect(const std::vector<TyXPath31Token>& XPath31Tokens) {
  for (TyXPath31Token Token : XPath31Tokens)
    if (Token < XPath31TokenCount) _Tokens.Add(Token);
}

bool CyXPath31ParserExpectedTokens::Find(TyXPath31Token XPath31Token) {
  return XPath31Token < XPath31TokenCount && _Tokens.Has(XPath31Token);
}

// With the set {3, 10, 70}, token 70 gives Where 2 and true; token 20 also gives 2, the place
// where it would go, and false. A value out of range gives the number of members and false.
bool CyXPath31ParserExpectedTokens::Find(TyXPath31Token XPath31Token, Integer& Where) {
  // The place in ascending order is the number of members below the token.
  const unsigned Token = XPath31Token < XPath31TokenCount ? XPath31Token : XPath31TokenCount;
  // The cases at 64 and 128 keep each shift below 64, since shifting a 64-bit value by its full
  // width is undefined.
  const std::uint64_t Low = Token >= 64 ? _Tokens.Words[0] : _Tokens.Words[0] & ((std::uint64_t(1) << Token) - 1);
  const std::uint64_t High = Token < 64     ? 0
                             : Token >= 128 ? _Tokens.Words[1]
                                            : _Tokens.Words[1] & ((std::uint64_t(1) << (Token - 64)) - 1);
  Where = Integer(std::popcount(Low) + std::popcount(High));
  return Find(XPath31Token);
}

// The reverse of Find's Where: index 2 of {3, 10, 70} passes over the two members of the first
// word and finds bit 6 of the second, 64 + 6 = 70.
TyXPath31Token CyXPath31ParserExpectedTokens::getXPath31Tokens(Integer Index) {
  constexpr Integer AssertIndex = 69;
  yAssert(Index >= 0 && Index < getCount(), u"Source\\XPath31\\XPath31Parser_y", AssertIndex);
  for (int Word = 0; Word < 2; ++Word) {
    std::uint64_t Bits = _Tokens.Words[Word];
    const Integer InWord = Integer(std::popcount(Bits));
    if (Index >= InWord) {
      Index -= InWord;
      continue;
    }
    // Each turn clears the lowest set bit, that is, drops one smaller member.
    for (; Index > 0; --Index) Bits &= Bits - 1;
    return TyXPath31Token(Word * 64 + std::countr_zero(Bits));
  }
  return X_ERROR;  // not reached: the index was checked
}

void CyXPath31ParserExpectedTokenTypes::Expect(const std::vector<TyXPath31Token>& XPath31Tokens,
                                               const std::vector<TyXPath31TokenType>& XPath31TokenTypes) {
  constexpr Integer AssertTokenTypes = 85;
  yAssert(XPath31Tokens.size() == XPath31TokenTypes.size(), u"Source\\XPath31\\XPath31Parser_y", AssertTokenTypes);
  for (size_t I = 0; I < XPath31Tokens.size(); ++I)
    if (XPath31Tokens[I] < XPath31TokenCount && XPath31TokenTypes[I] < XPath31TokenTypeCount)
      _Cells[XPath31TokenTypes[I]].Add(XPath31Tokens[I]);
}

bool CyXPath31ParserExpectedTokenTypes::Find(TyXPath31Token XPath31Token, TyXPath31TokenType XPath31TokenType) {
  return XPath31Token < XPath31TokenCount && XPath31TokenType < XPath31TokenTypeCount &&
         _Cells[XPath31TokenType].Has(XPath31Token);
}

// Listeners are told in the order of the container. An exception from one ends the loop, so those
// after it miss the event, and the parse ends with it.
void CyXPath31ParserListeners::EnterRule(StringView Rule, Integer XPath31TokenIndex) {
  for (const auto& L : _Listeners) L->EnterRule(Rule, XPath31TokenIndex);
}

void CyXPath31ParserListeners::LeaveRule(StringView Rule, Integer XPath31TokenIndex) {
  for (const auto& L : _Listeners) L->LeaveRule(Rule, XPath31TokenIndex);
}

void CyXPath31ParserListeners::Match(PyXPath31Step PreviousPreviousStep, PyXPath31Step PreviousStep,
                                     PyXPath31Step Step) {
  for (const auto& L : _Listeners) L->Match(PreviousPreviousStep, PreviousStep, Step);
}

CyXPath31Parser::CyXPath31Parser(String XPath31, TyXPath31ParserRule XPath31ParserRule,
                                 Ref<IyXPath31ParserListener> Listener)
    : _Listener(std::move(Listener)), _XPath31ParserRule(XPath31ParserRule), _Grammar(&XPath31Grammar::Grammar()) {
  // The tokenizer is told at creation whether the text is an attribute value template, so the
  // start rule must be known by then.
  _Tokenizer = New<CyXPath31Tokenizer>(std::move(XPath31), XPath31ParserRule == xprAVT);
}

void CyXPath31Parser::Parse() {
  const char* Base = static_cast<const char*>(__builtin_frame_address(0));
  // The stack grows towards lower addresses, so the larger of the two limits is the stricter one.
  _StackLimit = std::max(StackFloor(Base), Base - StackBudget);
  if (_Listener) _Listener->EnterRule(RuleParse, getCurrentXPath31TokenIndex());
  StringView First, Last;
  switch (_XPath31ParserRule) {
    case xprExpr:
      First = u"X_BOF[Expr]", Last = u"X_EOF[Expr]";
      break;
    case xprSequenceType:
      First = u"X_BOF[SequenceType]", Last = u"X_EOF[SequenceType]";
      break;
    case xprItemType:
      First = u"X_BOF[ItemType]", Last = u"X_EOF[ItemType]";
      break;
    case xprPattern30:
      First = u"X_BOF[Pattern30]", Last = u"X_EOF[Pattern30]";
      break;
    case xprUnionExprP:
      First = u"X_BOF[UnionExprP]", Last = u"X_EOF[UnionExprP]";
      break;
    case xprAVT:
      First = u"X_BOF[AVT]", Last = u"X_EOF[AVT]";
      break;
    default:
      ShouldNeverHappen();
  }
  // The markers are matched directly, without noting an expectation. Their texts show up in
  // messages: "1 2" parsed as xprExpr fails with Expected "X_EOF[Expr]", found "2".
  Match(X_BOF, xtError, {}, First);
  ApplyRule(_XPath31ParserRule);
  Match(X_EOF, xtError, {}, Last);
  // Not reached when the parse throws, so a listener cannot count on a leave event for each enter
  // event.
  if (_Listener) _Listener->LeaveRule(RuleParse, getCurrentXPath31TokenIndex());
}

template <bool Listening>
void CyXPath31Parser::ApplyRuleT(TyXPath31ParserRule Rule) {
  using XPath31Grammar::TyEntry;
  using XPath31Grammar::TyKind;
  // Deep nesting raises a clear error before the stack could run out.
  const char* Here = static_cast<const char*>(__builtin_frame_address(0));
  if (Here < _StackLimit) throw QuillException(MsgTooDeeplyNested);
  // A rule whose right-hand side begins with another rule (a sequence that
  // starts with a rule, a rule alone, a choice that picks a rule) is entered
  // here and its inner rule taken next, in a loop rather than by recursion;
  // what remains of each such sequence runs afterwards, innermost first.
  // The events and expectations come in the same order as by recursion.
  using TyFrame = XPath31Grammar::TyChainFrame;
  constexpr int MaxFrames = 64;
  TyFrame Frames[MaxFrames];
  int Top = 0;
  const XPath31Grammar::TyGrammar& G = *_Grammar;
  const Integer Base = _Depth;
  // Frames run out either way: at the array's end, or where the nesting
  // reaches its limit.
  const int Limit = int(std::min<Integer>(MaxFrames, MaxRuleDepth - Base));
  for (;;) {
    // When only the array is full, the body runs through Apply, whose nested ApplyRule calls have
    // frames of their own. Only the depth limit throws.
    if (Top >= Limit) {
      if (Base + Top >= MaxRuleDepth) throw QuillException(MsgTooDeeplyNested);
      if (Listening) _Listener->EnterRule(XPath31ParserRuleToStr(Rule), getCurrentXPath31TokenIndex());
      // A nested call takes this as its Base, so the frames held here count towards the depth
      // limit: Base 0 with 64 frames gives 65.
      _Depth = Base + Top + 1;
      Apply(G.Rules[Rule].Body);
      break;
    }
    if (!Listening) {
      // Without events a whole chain of rules is entered at once.
      const XPath31Grammar::TyChain& Chain = G.Chains[Rule];
      // A chain is taken whole or not at all; one that does not fit is entered rule by rule below,
      // up to the limit.
      if (Chain.ChainLength > 0 && Top + Chain.ChainLength <= Limit) {
        std::copy_n(G.ChainFrames.data() + Chain.ChainStart, Chain.ChainLength, Frames + Top);
        Top += Chain.ChainLength;
        Rule = Chain.ChainEnd;
        continue;
      }
    }
    if (Listening) _Listener->EnterRule(XPath31ParserRuleToStr(Rule), getCurrentXPath31TokenIndex());
    const XPath31Grammar::TyRuleInfo& Info = G.Rules[Rule];
    if (Info.Entry == TyEntry::Inner) {
      Frames[Top++] = {Rule, Info.Rest, -1};
      Rule = Info.Inner;
      continue;
    }
    _Depth = Base + Top + 1;
    if (Info.Entry == TyEntry::Alt) {
      // Noted before the choice, so that a token which fits no alternative still leaves all of
      // them on record.
      ExpectFirst(Info.Body);
      const std::int32_t Kid = G.Choices[size_t(G.Ops[size_t(Info.Body)].C + _Tokenizer->CurrentToken())];
      if (Kid < 0) ERROR();
      const XPath31Grammar::TyOp& Chosen = G.Ops[size_t(Kid)];
      if (Chosen.Kind == TyKind::Rule) {
        // Nothing of a choice remains after the chosen rule, but the frame is needed for the leave
        // event and for the depth.
        Frames[Top++] = {Rule, -1, -1};
        Rule = Chosen.Rule;
        continue;
      }
      if (Chosen.Kind == TyKind::Term) ApplyTerm(Kid);
      else Apply(Kid);
      break;
    }
    Apply(Info.Body);
    break;
  }
  for (;;) {
    if (Listening) _Listener->LeaveRule(XPath31ParserRuleToStr(Rule), getCurrentXPath31TokenIndex());
    if (Top == 0) break;
    if (!Listening && Frames[Top - 1].Index >= 0) {
      // Frames of one chain whose remaining parts cannot begin with the
      // current token: left together, their expectations kept as one entry.
      const std::int32_t Index = Frames[Top - 1].Index;
      const XPath31Grammar::TyChainSkip& Skip = G.ChainSkips[size_t(Index)];
      // A barrier frame still has required parts to run, and a token in the mask would start one
      // of the optional parts, so either case goes frame by frame.
      if (!Skip.Barrier && !Skip.Mask.Has(_Tokenizer->CurrentToken())) {
        // Chain entries are coded as negative numbers to keep them apart from node indexes: frame
        // 0 is -1, frame 9 is -10. ExpectInto reverses this.
        if (Skip.AnyRest) ExpectFirst(-1 - Index);
        // With Begin 5 and Index 9, five frames go at once. Rule is left as it was, which does no
        // harm because only the events for a listener read it.
        Top -= Index - Skip.Begin + 1;
        continue;
      }
    }
    const TyFrame& F = Frames[--Top];
    Rule = F.Rule;
    if (F.Rest == -1) continue;
    _Depth = Base + Top + 1;
    // Part 0 was the inner rule, which has already run, so the sequence goes on from part 1.
    if (F.Rest == -2) RunSeq(G.Rules[Rule].Body, 1);
    else RunPart(F.Rest);
  }
  _Depth = Base;
}

// Two cases: when the sets have already been built since the last match, the node goes straight
// into them; otherwise the list of notes is full and doubles.
void CyXPath31Parser::ExpectSlow(int Node) {
  if (_ExpectedTokens != nullptr) {
    ExpectInto(Node);
    return;
  }
  // Only the first growth copies the notes from the initial buffer; later ones find them in the
  // heap vector. The resize may move that vector, so _Pending is set again after it.
  if (_PendingHeap.empty()) _PendingHeap.assign(_Pending, _Pending + _PendingCount);
  _PendingHeap.resize(size_t(_PendingCapacity) * 2);
  _Pending = _PendingHeap.data();
  _PendingCapacity = Integer(_PendingHeap.size());
  _Pending[_PendingCount++] = Node;
}

void CyXPath31Parser::ExpectInto(int Node) noexcept {
  if (Node < 0) {
    // The remaining parts of the chain frames Begin .. Index.
    const std::int32_t Index = -1 - Node;
    // Frames with nothing left to run add nothing. The others name a real node, so the recursion
    // goes one level deep.
    for (std::int32_t I = _Grammar->ChainSkips[size_t(Index)].Begin; I <= Index; ++I)
      if (_Grammar->ChainFrames[size_t(I)].Rest >= 0) ExpectInto(_Grammar->ChainFrames[size_t(I)].Rest);
    return;
  }
  const XPath31Grammar::TyNode& N = _Grammar->Nodes[size_t(Node)];
  _ExpectedTokens->ExpectMask(N.First);
  for (const XPath31Grammar::TyTypedMask& Typed : N.FirstTypes) _ExpectedTokenTypes->ExpectMask(Typed.Type, Typed.Mask);
}

void CyXPath31Parser::Apply(int Node) {
  using XPath31Grammar::TyKind;
  const XPath31Grammar::TyOp* Ops = _Grammar->Ops.data();
  const XPath31Grammar::TyOp& N = Ops[Node];
  switch (N.Kind) {
    case TyKind::Term:
      ApplyTerm(Node);
      return;
    case TyKind::Rule:
      ApplyRule(N.Rule);
      return;
    case TyKind::Seq:
      RunSeq(Node, 0);
      return;
    case TyKind::Alt: {
      ExpectFirst(Node);
      const std::int32_t Kid = _Grammar->Choices[size_t(N.C + _Tokenizer->CurrentToken())];
      if (Kid < 0) ERROR();
      Apply(Kid);
      return;
    }
    case TyKind::Opt:
    case TyKind::Star:
      RunPart(Node);
      return;
  }
}

// A terminal: its expectation, then its match.
inline void CyXPath31Parser::ApplyTerm(int Node) {
  const XPath31Grammar::TyOp& N = _Grammar->Ops[size_t(Node)];
  const XPath31Grammar::TyNode& T = _Grammar->Nodes[size_t(N.A)];
  // Must come before Match: a successful match discards the notes, while a failed one throws and
  // leaves this terminal among them.
  ExpectFirst(Node);
  Match(N.Token, N.Type, T.Text, T.Context);
}

// An option or a repetition: expected first tokens, then the part as long
// as the current token can begin it (once for an option).
inline void CyXPath31Parser::RunPart(int Node) {
  const XPath31Grammar::TyOp& N = _Grammar->Ops[size_t(Node)];
  for (;;) {
    // Repeated on each turn, because the matches inside the part discard the earlier note. When
    // the part is not taken, the note stays beside those of whatever follows, so both count as
    // possible here.
    ExpectFirst(Node);
    if (!N.First.Has(_Tokenizer->CurrentToken())) return;
    Apply(N.A);
    if (N.Kind == XPath31Grammar::TyKind::Opt) return;
  }
}

// Runs the parts From to B - 1. ApplyRuleT passes 1 when the first part has already run; an empty
// sequence does nothing.
void CyXPath31Parser::RunSeq(int Node, int From) {
  using XPath31Grammar::TyKind;
  const XPath31Grammar::TyOp* Ops = _Grammar->Ops.data();
  const XPath31Grammar::TyOp& N = Ops[Node];
  // The parts of a sequence are mostly rules, options and repetitions: run
  // here without a call of their own.
  const std::int32_t* Kids = _Grammar->Kids.data() + N.A;
  for (std::int32_t I = From; I < N.B; ++I) {
    const std::int32_t K = Kids[I];
    const XPath31Grammar::TyOp& Kid = Ops[K];
    switch (Kid.Kind) {
      case TyKind::Rule:
        ApplyRule(Kid.Rule);
        break;
      case TyKind::Opt:
      case TyKind::Star:
        RunPart(K);
        break;
      case TyKind::Term:
        ApplyTerm(K);
        break;
      default:
        Apply(K);
        break;
    }
  }
}

// Checks the current token, then advances. For an expected ")" the message is Expected ")", found
// "]". or, when the found token has no text, Expected ")". Without an expected text it is
// Unexpected "]". or Unexpected end.
void CyXPath31Parser::Match(TyXPath31Token Token, TyXPath31TokenType TokenType, StringView ExpectedText,
                            StringView RuleContext) {
  const TyXPath31Step& Current = _Tokenizer->CurrentStep();
  if (Current.XPath31Token != Token) {
    const StringView Found = Current.XPath31TokenText;
    if (!ExpectedText.empty()) {
      if (Found.empty()) throw QuillException(MsgExpected, {ExpectedText});
      throw QuillException(MsgExpectedFound, {ExpectedText, Found});
    }
    if (Found.empty()) throw QuillException(MsgUnexpectedEnd);
    throw QuillException(MsgUnexpected, {Found});
  }
  // The end marker keeps the notes, so after a complete parse the getters can still tell what
  // could have continued the text. Otherwise the sets are let go rather than emptied, and a set
  // handed out earlier keeps its content.
  if (Token != X_EOF) {
    _PendingCount = 0;
    if (_ExpectedTokens != nullptr) {
      _ExpectedTokens = nullptr;
      _ExpectedTokenTypes = nullptr;
    }
  }
  // Advancing reads further text and may throw there, although the current token did match. The
  // listener hears of that match first, then the error goes on.
  try {
    _Tokenizer->NextInterned(RuleContext, TokenType);
  } catch (...) {
    TellMatch();
    throw;
  }
  if (_Listener) TellMatch();
}

// To be called after the advance: by then the token just matched is the previous step, and it goes
// last, as the listener's Step.
void CyXPath31Parser::TellMatch() {
  if (_Listener)
    _Listener->Match(_Tokenizer->getPreviousPreviousPreviousStep(), _Tokenizer->getPreviousPreviousStep(),
                     _Tokenizer->getPreviousStep());
}

// Throws on either path, so callers go on only with a valid alternative.
void CyXPath31Parser::ERROR() {
  const String& Found = _Tokenizer->getCurrentStep()->XPath31TokenText;
  if (Found.empty()) throw QuillException(MsgUnexpectedEnd);
  throw QuillException(MsgUnexpected, {Found});
}

// Builds both sets together, whichever getter asks first. Nodes noted twice merge, and the notes
// are cleared because the sets now hold them.
void CyXPath31Parser::MakeExpectedSets() {
  if (_ExpectedTokens != nullptr) return;
  _ExpectedTokens = New<CyXPath31ParserExpectedTokens>();
  _ExpectedTokenTypes = New<CyXPath31ParserExpectedTokenTypes>();
  for (Integer I = 0; I < _PendingCount; ++I) ExpectInto(_Pending[I]);
  _PendingCount = 0;
}

Ref<IyXPath31ParserExpectedTokens> CyXPath31Parser::getXPath31ExpectedTokens() {
  MakeExpectedSets();
  return _ExpectedTokens;
}

Ref<IyXPath31ParserExpectedTokenTypes> CyXPath31Parser::getXPath31ExpectedTokenTypes() {
  MakeExpectedSets();
  return _ExpectedTokenTypes;
}

// The first step from index 3 on whose type is still xtError, or the last step if there is none.
// The result is kept, so it must first be asked for after the parse has ended.
Integer CyXPath31Parser::ErrorStepIndex() {
  if (_ErrorStepIndex < 0) {
    const TyXPath31Steps& Steps = _Tokenizer->getXPath31Steps();
    // The two look-ahead steps are never consumed, so the scan always finds one.
    Integer I = 3;
    while (size_t(I) < Steps.size() - 1 && Steps[size_t(I)].XPath31TokenType != xtError) ++I;
    _ErrorStepIndex = I;
  }
  return _ErrorStepIndex;
}

TyXPath31Step CyXPath31Parser::getXPath31ErrorStep() { return _Tokenizer->getXPath31Steps()[size_t(ErrorStepIndex())]; }

// The error index is at least 3, so the step before it exists.
TyXPath31Step CyXPath31Parser::getXPath31LastStepBeforeError() {
  return _Tokenizer->getXPath31Steps()[size_t(ErrorStepIndex()) - 1];
}
