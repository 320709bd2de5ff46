#include <gtest/gtest.h>

#include <algorithm>

#include "XPath31/XPath31TokenizerFollowers_y.h"
#include "XPath31TestUtil.h"

namespace {
using namespace XPath31Test;

// The role of every name as the parser's rule contexts settle it.
TEST(XPath31Tokenizer, RolesOfNames) {
  const TyParseCase Cases[] = {
      {xprExpr, u"for $x in 1 to 3 return $x",
       "X_For X_Dollar X_EQName_ALT_1 X_In X_NumericLiteral X_To X_NumericLiteral X_Return X_Dollar X_EQName_ALT_1"},
      {xprExpr, u"/and", "X_Slash X_EQName"},
      {xprExpr, u"1 and 2", "X_NumericLiteral X_And X_NumericLiteral"},
      {xprExpr, u"div div div", "X_EQName X_Div X_EQName"},
      {xprExpr, u"count(.)", "X_EQName_ALT_3 X_LParenthesis X_Dot X_RParenthesis"},
      {xprExpr, u"concat#3", "X_EQName_ALT_4 X_Hash X_IntegerLiteral"},
      {xprExpr, u"child::a", "X_Child X_ColonColon X_EQName"},
      {xprExpr, u"attribute::a/@attribute", "X_Attribute_ALT_2 X_ColonColon X_EQName X_Slash X_At X_EQName"},
      {xprItemType, u"map(*)", "X_Map_ALT_3 X_LParenthesis X_Asterisk X_RParenthesis"},
      {xprExpr, u"map{}", "X_Map_ALT_1 X_LCurlyBracket X_RCurlyBracket"},
      {xprItemType, u"map(xs:string, item())",
       "X_Map_ALT_2 X_LParenthesis X_EQName X_Comma X_Item X_LParenthesis X_RParenthesis X_RParenthesis"},
      {xprExpr, u"array{1}?*", "X_Array_ALT_1 X_LCurlyBracket X_NumericLiteral X_RCurlyBracket X_QMark X_Asterisk"},
      {xprExpr, u"f(?, 1)", "X_EQName_ALT_3 X_LParenthesis X_QMark_ALT_1 X_Comma X_NumericLiteral X_RParenthesis"},
      {xprExpr, u"$x cast as xs:int?", "X_Dollar X_EQName_ALT_1 X_Cast X_As X_EQName X_QMark_ALT_2"},
      {xprExpr, u"$x castable as xs:int? and 1",
       "X_Dollar X_EQName_ALT_1 X_Castable X_As X_EQName X_QMark_ALT_2 X_And X_NumericLiteral"},
      {xprExpr, u"$m?a", "X_Dollar X_EQName_ALT_1 X_QMark X_NCName"},
      {xprExpr, u"$m?and", "X_Dollar X_EQName_ALT_1 X_QMark X_NCName"},
      {xprExpr, u"$a => sum()", "X_Dollar X_EQName_ALT_1 X_Arrow X_EQName_ALT_2 X_LParenthesis X_RParenthesis"},
      {xprExpr, u"function($a) {$a}",
       "X_Function_ALT_1 X_LParenthesis X_Dollar X_EQName_ALT_1 X_RParenthesis X_LCurlyBracket X_Dollar "
       "X_EQName_ALT_1 X_RCurlyBracket"},
      {xprExpr, u"$f instance of function(xs:int) as xs:int",
       "X_Dollar X_EQName_ALT_1 X_Instance X_Of X_Function_ALT_2 X_LParenthesis X_EQName X_RParenthesis X_As "
       "X_EQName"},
      {xprExpr, u"if (a) then b else c", "X_If X_LParenthesis X_EQName X_RParenthesis X_Then X_EQName X_Else X_EQName"},
      {xprExpr, u"processing-instruction(if)", "X_ProcessingInstruction X_LParenthesis X_NCName X_RParenthesis"},
      {xprPattern30, u"key('k', $v)//a",
       "X_EQName_ALT_3 X_LParenthesis X_StringLiteral X_Comma X_Dollar X_EQName_ALT_1 X_RParenthesis X_SlashSlash "
       "X_EQName"},
  };
  ExpectParsedAs(Cases, TokenNames);
}

// A name before "::" that is no axis becomes an X_ERROR step of its own text.
TEST(XPath31Tokenizer, NameBeforeColonColonThatIsNoAxis) {
  TyParsed P = Parse(u"foo::a");
  EXPECT_EQ(u"Unexpected \"foo\".", P.Error);
  const TyXPath31Step Error = P.Parser->getXPath31ErrorStep();
  EXPECT_EQ(X_ERROR, Error.XPath31Token);
  EXPECT_EQ(u"foo", Error.XPath31TokenText);
}

// Driven without a parser, with empty rule contexts.
TEST(XPath31Tokenizer, WalkingWithoutAParser) {
  Ref<CyXPath31Tokenizer> T = New<CyXPath31Tokenizer>(u"1 +", false);
  ASSERT_EQ(5u, T->getXPath31Steps().size());
  for (int I = 0; I < 3; ++I) EXPECT_EQ(X_BOF, T->getXPath31Steps()[size_t(I)].XPath31Token);
  EXPECT_EQ(X_BOF, T->getCurrentStep()->XPath31Token);
  EXPECT_EQ(X_NumericLiteral, T->getNextStep()->XPath31Token);
  EXPECT_EQ(X_Plus, T->getNextNextStep()->XPath31Token);
  for (int I = 0; I < 3; ++I) {
    EXPECT_FALSE(T->getIsDone());
    T->Next({}, xtError);
  }
  EXPECT_TRUE(T->getIsDone());
  EXPECT_EQ(X_Plus, T->getPreviousStep()->XPath31Token);
  EXPECT_EQ(X_NumericLiteral, T->getPreviousPreviousStep()->XPath31Token);
  EXPECT_EQ(T->getStep(-1), T->getPreviousStep());
  // Past the end further X_EOF steps follow at the end of the text.
  T->Next({}, xtError);
  EXPECT_TRUE(T->getIsDone());
  EXPECT_EQ(3, T->getCurrentStep()->PHead);
  EXPECT_THROW(T->getStep(10), EAssertionFailed);
}

// Steps hold offsets and 1-based indexes into the text, whatever the array
// does while it grows.
TEST(XPath31Tokenizer, StepSpansAreOffsets) {
  TyParsed P = Parse(u"  ab + (:c:) 'x'");
  ASSERT_TRUE(P.Ok()) << CharToUTF8Lenient(P.Error);
  const std::vector<TyXPath31Step> Steps = TokenSteps(P);
  ASSERT_EQ(3u, Steps.size());
  const Integer Heads[] = {2, 5, 13}, Tails[] = {4, 6, 16};
  for (size_t I = 0; I < 3; ++I) {
    EXPECT_EQ(Heads[I], Steps[I].PHead);
    EXPECT_EQ(Tails[I], Steps[I].PTail);
    EXPECT_EQ(Heads[I] + 1, Steps[I].XPath31TokenIndex);
  }
  EXPECT_EQ(u"X_EQName[NameTest]", Steps[0].RuleContext);
  EXPECT_EQ(u"X_Plus[AdditiveExpr]", Steps[1].RuleContext);
  EXPECT_EQ(u"X_StringLiteral[Literal]", Steps[2].RuleContext);
}

// A scanner error surfaces only when the parser reaches it.
TEST(XPath31Tokenizer, ScannerErrorRaisesWhenItBecomesCurrent) {
  Ref<CyXPath31Tokenizer> T = New<CyXPath31Tokenizer>(u"a %", false);
  EXPECT_EQ(X_ERROR, T->getNextNextStep()->XPath31Token);
  T->Next({}, xtError);
  try {
    T->Next({}, xtError);
    FAIL() << "no error";
  } catch (const QuillException& E) {
    EXPECT_EQ(u"Invalid character \"%\".", E.Message());
  }
  EXPECT_EQ(X_ERROR, T->getCurrentStep()->XPath31Token);
  EXPECT_EQ(2, T->getCurrentStep()->PHead);
  EXPECT_EQ(3, T->getCurrentStep()->PTail);
}

TEST(XPath31Tokenizer, FollowerSets) {
  struct TySet {
    std::vector<StringView> Members;
    size_t Count;
    StringView Member;
    StringView NonMember;
    bool (*Contains)(StringView) noexcept;
  };
  const TySet Sets[] = {
      {XPath31Followers::FollowedByEQName(), 143, u"X_Slash[PathExpr]", u"X_EQName[NameTest]",
       XPath31Followers::IsFollowedByEQName},
      {XPath31Followers::FollowedByFunctionCall(), 99, u"X_BOF[Pattern30]", u"X_At[AbbrevForwardStep]",
       XPath31Followers::IsFollowedByFunctionCall},
      {XPath31Followers::FollowedByNamedFunctionRef(), 88, u"X_Comma[ArgumentList]", u"X_BOF[Pattern30]",
       XPath31Followers::IsFollowedByNamedFunctionRef},
      {XPath31Followers::FollowedByFunctionTest(), 14, u"X_Of[InstanceofExpr]", u"X_BOF[Expr]",
       XPath31Followers::IsFollowedByFunctionTest},
      {XPath31Followers::FollowedByNCName(), 4, u"X_QMark[Lookup]", u"X_QMark[OccurrenceIndicator]",
       XPath31Followers::IsFollowedByNCName},
  };
  for (const TySet& S : Sets) {
    EXPECT_EQ(S.Count, S.Members.size());
    EXPECT_TRUE(std::is_sorted(S.Members.begin(), S.Members.end()));
    EXPECT_TRUE(std::adjacent_find(S.Members.begin(), S.Members.end()) == S.Members.end());
    for (StringView M : S.Members) EXPECT_TRUE(S.Contains(M)) << CharToUTF8Lenient(String(M));
    EXPECT_TRUE(S.Contains(S.Member));
    EXPECT_FALSE(S.Contains(S.NonMember));
  }
}
}  // namespace
