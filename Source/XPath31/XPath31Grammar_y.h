// The grammar that the parser applies, as data: one node per construct of a
// rule's right-hand side (terminal, rule, sequence, choice, option,
// repetition), each with its first-token set paired with the token types
// that the consuming match gives. The sets are computed from the rules, so
// they always equal what the rules and their token types say.
#pragma once

#include <vector>

#include "XPath31/XPath31Parser_y.h"

namespace XPath31Grammar {
enum class TyKind : std::uint8_t { Term, Rule, Seq, Alt, Opt, Star };

// The tokens of a first-token set that the consuming match gives one type.
struct TyTypedMask {
  TyXPath31TokenType Type;
  TyXPath31TokenMask Mask;
};

struct TyNode {
  TyKind Kind = TyKind::Seq;
  // Term: the token, its type and literal text ("" for names, literals and
  // X_AVT), the rule whose right-hand side holds it and the rule context.
  TyXPath31Token Token = X_ERROR;
  TyXPath31TokenType Type = xtError;
  // Rule: the rule applied; Term: the rule that holds the terminal.
  TyXPath31ParserRule Rule = xprERROR;
  StringView Text;
  String Context;
  std::vector<int> Kids;
  bool Nullable = false;
  TyXPath31TokenMask First;
  std::vector<TyTypedMask> FirstTypes;
};

// The node as the parser runs it: small and flat, at the same index as its
// TyNode. Term: A indexes Nodes for the text and context; Rule: A is the
// rule's right-hand side; Seq and Alt: B kids from Kids[A]; Opt and Star: A
// is the kid. Alt: Choices[C + token] is the kid that the token chooses, -1
// for none.
struct TyOp {
  TyKind Kind;
  TyXPath31Token Token;
  TyXPath31TokenType Type;
  TyXPath31ParserRule Rule;
  std::int32_t A;
  std::int32_t B;
  std::int32_t C;
  TyXPath31TokenMask First;
};

// How the parser enters a rule. Inner: the right-hand side begins with the
// rule Inner (it is that rule, or a sequence that starts with it); Rest then
// tells what follows: -1 nothing, an Opt or Star op alone, or -2 the rest of
// the sequence Body from its second part. Alt: the right-hand side is a
// choice. Other: anything else.
enum class TyEntry : std::uint8_t { Other, Inner, Alt };
struct TyRuleInfo {
  TyEntry Entry;
  TyXPath31ParserRule Inner;
  std::int32_t Body;
  std::int32_t Rest;
};

// One rule entered on the way down to its inner rule, with what remains of
// its right-hand side (TyRuleInfo.Rest); Index is the frame's place in
// ChainFrames when it came from a chain, else -1.
struct TyChainFrame {
  TyXPath31ParserRule Rule;
  std::int32_t Rest;
  std::int32_t Index;
};

// For the frame ChainFrames[I] of a chain that begins at Begin: what the
// frames Begin .. I, left in a row with nothing consumed, expect (Mask), and
// whether one of them runs more than an option or repetition (Barrier).
struct TyChainSkip {
  TyXPath31TokenMask Mask;
  std::int32_t Begin;
  bool Barrier;
  bool AnyRest;
};

// The rules entered in a row from a rule of entry Inner down to the first
// rule that is not (ChainEnd): ChainLength frames from ChainFrames[ChainStart].
struct TyChain {
  std::int32_t ChainStart;
  std::int32_t ChainLength;
  TyXPath31ParserRule ChainEnd;
};

struct TyGrammar {
  TyRuleInfo Rules[XPath31ParserRuleCount];
  TyChain Chains[XPath31ParserRuleCount];
  std::vector<TyChainFrame> ChainFrames;
  std::vector<TyChainSkip> ChainSkips;
  std::vector<TyNode> Nodes;
  std::vector<TyOp> Ops;
  std::vector<std::int32_t> Kids;
  std::vector<std::int32_t> Choices;
  // The right-hand side of every rule (xprERROR has none: -1).
  int RuleBody[XPath31ParserRuleCount];
};

// The grammar, built on first use (thread-safe) and read-only afterwards.
const TyGrammar& Grammar();

// The first-token set of a rule, with the token type of each token; a token
// that two alternatives could consume with different types appears twice.
std::vector<std::pair<TyXPath31Token, TyXPath31TokenType>> FirstTokens(TyXPath31ParserRule Rule);
}  // namespace XPath31Grammar
