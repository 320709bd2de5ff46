#include <gtest/gtest.h>

#include <set>

#include "XPath31/XPath31Grammar_y.h"
#include "XPath31TestUtil.h"

// A named namespace: the using-directive must not reach the other test
// files of the unity batch (XML/XMLFootprint_y.h has a TyNode of its own).
namespace GrammarTest {
using namespace XPath31Grammar;

// The sizes of first-token sets that completion relies on.
TEST(XPath31Grammar, FirstTokenSets) {
  const struct {
    TyXPath31ParserRule Rule;
    size_t Count;
  } Cases[] = {
      {xprOrExpr, 46},
      {xprExprSingle, 51},
      {xprArgument, 52},
      {xprRelativePathExpr, 42},
      {xprRelativePathExprP, 23},
      {xprPathExprP, 27},
      {xprPattern30, 28},
      {xprItemType, 19},
      {xprSequenceType, 20},
      {xprKindTest, 10},
      {xprAVT, 2},
      {xprPrimaryExpr, 12},
  };
  for (const auto& C : Cases) {
    const auto First = FirstTokens(C.Rule);
    std::set<TyXPath31Token> Tokens;
    for (const auto& [Token, Type] : First) Tokens.insert(Token);
    EXPECT_EQ(C.Count, Tokens.size()) << CharToUTF8Lenient(String(XPath31ParserRuleToStr(C.Rule)));
    // One type per token.
    EXPECT_EQ(Tokens.size(), First.size()) << CharToUTF8Lenient(String(XPath31ParserRuleToStr(C.Rule)));
  }
  const auto Or = FirstTokens(xprOrExpr);
  for (const auto& Pair : {std::pair{X_EQName, xtNameTest}, std::pair{X_EQName_ALT_3, xtFunctionCall},
                           std::pair{X_Dollar, xtVariableRef}, std::pair{X_Minus, xtNumber},
                           std::pair{X_Plus, xtNumber}, std::pair{X_QMark, xtOperator}, std::pair{X_Slash, xtSlash}})
    EXPECT_NE(std::find(Or.begin(), Or.end(), Pair), Or.end())
        << CharToUTF8Lenient(String(XPath31TokenToStr(Pair.first)));
}

// Every rule has a right-hand side, and within one decision no token is
// expected with two token types, so each choice is made by the current token.
TEST(XPath31Grammar, DecisionsAreDeterministic) {
  const TyGrammar& G = Grammar();
  for (int R = 0; R < xprERROR; ++R) EXPECT_GE(G.RuleBody[R], 0) << R;
  EXPECT_EQ(-1, G.RuleBody[xprERROR]);
  for (const XPath31Grammar::TyNode& N : G.Nodes) {
    TyXPath31TokenMask Seen;
    for (const TyTypedMask& T : N.FirstTypes) {
      EXPECT_EQ(0u, (Seen.Words[0] & T.Mask.Words[0]) | (Seen.Words[1] & T.Mask.Words[1]));
      Seen.Add(T.Mask);
    }
    if (N.Kind != TyKind::Alt) continue;
    TyXPath31TokenMask Union;
    for (int Kid : N.Kids) {
      const TyXPath31TokenMask& F = G.Nodes[size_t(Kid)].First;
      EXPECT_EQ(0u, (Union.Words[0] & F.Words[0]) | (Union.Words[1] & F.Words[1])) << "alternatives overlap";
      Union.Add(F);
    }
  }
}
}  // namespace GrammarTest
