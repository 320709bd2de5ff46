/*
 * Checks how raw scanner tokens become steps with a settled role, both through the parser and with
 * the tokenizer driven by hand. The tokenizer keeps an array of steps with a current position and
 * looks two steps ahead, while the parser supplies a rule context for what it consumes. Such a
 * context, written as token[rule], decides what a following name may mean, so the last two tests
 * pin down the sets of contexts that allow a name, a function call, a named function reference, a
 * function test or an NCName. The remaining tests cover spans, walking past the end and the moment
 * a scanner error is raised.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "XPath31/XPath31TokenizerFollowers_y.h"
#include "XPath31TestUtil.h"

namespace {
using namespace XPath31Test;

// The role of every name as the parser's rule contexts settle it.
TEST(XPath31Tokenizer, RolesOfNames) {
  // Words are reserved by position only: in "div div div" the outer two stand where an operand is
  // expected and are names, while the middle one is the operator. The suffix tells uses of one
  // word or sign apart. X_EQName_ALT_1 is a variable's name after "$", ALT_2 a function after
  // "=>", ALT_3 a function before "(" and ALT_4 one before "#". Likewise "?" is plain in a lookup,
  // ALT_1 as an argument placeholder and ALT_2 after a type. Telling map(*) from map(xs:string,
  // item()) takes a look past the parenthesis.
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
  // A row must also parse to its end without an error, so a wrong role that breaks the grammar
  // fails here with the parser's message.
  ExpectParsedAs(Cases, TokenNames);
}

// A name before "::" that is no axis becomes an X_ERROR step of its own text.
TEST(XPath31Tokenizer, NameBeforeColonColonThatIsNoAxis) {
  TyParsed P = Parse(u"foo::a");
  EXPECT_EQ(u"Unexpected \"foo\".", P.Error);
  // The scanner delivers "foo" as an ordinary name. Only the token of the step is changed, and its
  // text is kept, so the message can quote the word.
  const TyXPath31Step Error = P.Parser->getXPath31ErrorStep();
  EXPECT_EQ(X_ERROR, Error.XPath31Token);
  EXPECT_EQ(u"foo", Error.XPath31TokenText);
}

// Driven without a parser, with empty rule contexts.
TEST(XPath31Tokenizer, WalkingWithoutAParser) {
  // The constructor already fills the look-ahead: three X_BOF steps, then the number and the plus,
  // five in all. The leading X_BOF steps mean that the two previous steps exist even at the very
  // start.
  Ref<CyXPath31Tokenizer> T = New<CyXPath31Tokenizer>(u"1 +", false);
  ASSERT_EQ(5u, T->getXPath31Steps().size());
  for (int I = 0; I < 3; ++I) EXPECT_EQ(X_BOF, T->getXPath31Steps()[size_t(I)].XPath31Token);
  // The third X_BOF is the current step, which leaves the two real tokens as the next and
  // next-next steps.
  EXPECT_EQ(X_BOF, T->getCurrentStep()->XPath31Token);
  EXPECT_EQ(X_NumericLiteral, T->getNextStep()->XPath31Token);
  EXPECT_EQ(X_Plus, T->getNextNextStep()->XPath31Token);
  // Three moves lead from X_BOF to the number, to the plus and to X_EOF. The check before each
  // move shows that the tokenizer does not report the end while the plus is still current.
  for (int I = 0; I < 3; ++I) {
    EXPECT_FALSE(T->getIsDone());
    T->Next({}, xtError);
  }
  EXPECT_TRUE(T->getIsDone());
  EXPECT_EQ(X_Plus, T->getPreviousStep()->XPath31Token);
  EXPECT_EQ(X_NumericLiteral, T->getPreviousPreviousStep()->XPath31Token);
  // The argument of getStep is relative to the current step, so -1 is the one just left.
  EXPECT_EQ(T->getStep(-1), T->getPreviousStep());
  // Past the end further X_EOF steps follow at the end of the text.
  T->Next({}, xtError);
  EXPECT_TRUE(T->getIsDone());
  // The text "1 +" has three units, so the added X_EOF step starts at offset 3, just like the
  // first one.
  EXPECT_EQ(3, T->getCurrentStep()->PHead);
  // Only Next makes the array grow; asking for a step beyond the look-ahead fails an assertion
  // instead of scanning further.
  EXPECT_THROW(T->getStep(10), EAssertionFailed);
}

// Steps hold offsets and 1-based indexes into the text, whatever the array
// does while it grows.
TEST(XPath31Tokenizer, StepSpansAreOffsets) {
  // The units count as follows: two blanks, "ab" at 2 to 4, "+" at 5 to 6, the comment at 7 to 12,
  // a blank, and the string with its quotes at 13 to 16.
  TyParsed P = Parse(u"  ab + (:c:) 'x'");
  ASSERT_TRUE(P.Ok()) << CharToUTF8Lenient(P.Error);
  const std::vector<TyXPath31Step> Steps = TokenSteps(P);
  // The comment leaves no step behind; it shows only as the gap between the second tail, 6, and
  // the third head, 13.
  ASSERT_EQ(3u, Steps.size());
  const Integer Heads[] = {2, 5, 13}, Tails[] = {4, 6, 16};
  for (size_t I = 0; I < 3; ++I) {
    EXPECT_EQ(Heads[I], Steps[I].PHead);
    EXPECT_EQ(Tails[I], Steps[I].PTail);
    // The index is the head counted from 1, so "ab" at offset 2 has index 3.
    EXPECT_EQ(Heads[I] + 1, Steps[I].XPath31TokenIndex);
  }
  // The rule in brackets is the one that consumed the token, not the outermost one: the name was
  // taken by NameTest although the parse began with Expr. The follower sets hold strings of this
  // same form.
  EXPECT_EQ(u"X_EQName[NameTest]", Steps[0].RuleContext);
  EXPECT_EQ(u"X_Plus[AdditiveExpr]", Steps[1].RuleContext);
  EXPECT_EQ(u"X_StringLiteral[Literal]", Steps[2].RuleContext);
}

// A scanner error surfaces only when the parser reaches it.
TEST(XPath31Tokenizer, ScannerErrorRaisesWhenItBecomesCurrent) {
  // The look-ahead meets "%" during construction. The failure is stored as an X_ERROR step instead
  // of being thrown, so the tokens before it can still be used.
  Ref<CyXPath31Tokenizer> T = New<CyXPath31Tokenizer>(u"a %", false);
  EXPECT_EQ(X_ERROR, T->getNextNextStep()->XPath31Token);
  // This move makes "a" current and must not throw, although the error is now the next step.
  T->Next({}, xtError);
  try {
    // Now the error step becomes current, and the stored message is raised.
    T->Next({}, xtError);
    FAIL() << "no error";
  } catch (const QuillException& E) {
    EXPECT_EQ(u"Invalid character \"%\".", E.Message());
  }
  // The position has moved on despite the exception, so a caller can read the failing span, here
  // [2,3) for "%", from the current step.
  EXPECT_EQ(X_ERROR, T->getCurrentStep()->XPath31Token);
  EXPECT_EQ(2, T->getCurrentStep()->PHead);
  EXPECT_EQ(3, T->getCurrentStep()->PTail);
}

TEST(XPath31Tokenizer, FollowerSets) {
  // Each row pairs a set with its size, one context inside it, one outside it and the matching
  // membership function.
  struct TySet {
    std::vector<StringView> Members;
    size_t Count;
    StringView Member;
    StringView NonMember;
    // Since C++17 noexcept is part of a function's type, so a membership function that loses it no
    // longer compiles here.
    bool (*Contains)(StringView) noexcept;
  };
  // The contexts outside a set mark borders of the grammar. After X_EQName[NameTest] an operator
  // is due, not another name. A pattern may begin with a call such as key('k', $v), but not with a
  // named function reference, so X_BOF[Pattern30] is in the second set and not in the third. After
  // the "?" of a lookup an NCName follows, but after the "?" of an occurrence indicator it does
  // not.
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
    // The order is by code unit, so capitals come before small letters and X_BOF[...] stands ahead
    // of X_Bang[...].
    EXPECT_TRUE(std::is_sorted(S.Members.begin(), S.Members.end()));
    // is_sorted accepts equal neighbours, so duplicates need this second check; comparing
    // neighbours is enough because the list is sorted.
    EXPECT_TRUE(std::adjacent_find(S.Members.begin(), S.Members.end()) == S.Members.end());
    for (StringView M : S.Members) EXPECT_TRUE(S.Contains(M)) << CharToUTF8Lenient(String(M));
    EXPECT_TRUE(S.Contains(S.Member));
    // Without a negative case a function that returns true for everything would pass.
    EXPECT_FALSE(S.Contains(S.NonMember));
  }
}

// Each set holds exactly its contexts (a member dropped or added changes
// what a name means after it), and FlagsOf answers the five memberships.
TEST(XPath31Tokenizer, FollowerSetsHoldExactlyTheirMembers) {
  // The members of the EQName, FunctionCall, NamedFunctionRef, FunctionTest
  // and NCName sets, each in its sorted order, separated by blanks.
  const StringView Lists[] = {
      u"X_And[AndExpr] X_As[CastExpr] X_As[CastableExpr] X_As[InlineFunctionExpr] X_As[TreatExpr] "
      u"X_As[TypeDeclaration] X_As[TypedFunctionTest] X_Asterisk[MultiplicativeExpr] X_At[AbbrevForwardStep] "
      u"X_BOF[AbbrevForwardStep] X_BOF[AdditiveExpr] X_BOF[AndExpr] X_BOF[Argument] X_BOF[ArrowExpr] "
      u"X_BOF[AtomicOrUnionType] X_BOF[AttribNameOrWildcard] X_BOF[AttributeDeclaration] X_BOF[AttributeName] "
      u"X_BOF[AxisStepP] X_BOF[AxisStep] X_BOF[CastExpr] X_BOF[CastableExpr] X_BOF[ComparisonExpr] "
      u"X_BOF[ElementDeclaration] X_BOF[ElementNameOrWildcard] X_BOF[ElementName] X_BOF[ExprSingle] X_BOF[Expr] "
      u"X_BOF[ForwardStepP] X_BOF[ForwardStep] X_BOF[InstanceofExpr] X_BOF[IntersectExceptExprP] "
      u"X_BOF[IntersectExceptExpr] X_BOF[ItemType] X_BOF[MapConstructorEntry] X_BOF[MapKeyExpr] X_BOF[MapValueExpr] "
      u"X_BOF[MultiplicativeExpr] X_BOF[NameTest] X_BOF[NodeTest] X_BOF[OrExpr] X_BOF[PathExprP] X_BOF[PathExpr] "
      u"X_BOF[Pattern30] X_BOF[RangeExpr] X_BOF[RelativePathExprP] X_BOF[RelativePathExpr] X_BOF[SequenceType] "
      u"X_BOF[SimpleMapExpr] X_BOF[SimpleTypeName] X_BOF[SingleType] X_BOF[StepExprP] X_BOF[StepExpr] "
      u"X_BOF[StringConcatExpr] X_BOF[TreatExpr] X_BOF[TypeName] X_BOF[UnaryExpr] X_BOF[UnionExprP] X_BOF[UnionExpr] "
      u"X_BOF[ValueExpr] X_BOF[XPath] X_Bang[SimpleMapExpr] X_ColonColon[ForwardAxisP] X_ColonColon[ForwardAxis] "
      u"X_ColonColon[ReverseAxis] X_ColonEqual[SimpleLetBinding] X_Colon[MapConstructorEntry] X_Comma[ArgumentList] "
      u"X_Comma[AttributeTest] X_Comma[ElementTest] X_Comma[Expr] X_Comma[MapConstructor] "
      u"X_Comma[SquareArrayConstructor] X_Comma[TypedFunctionTest] X_Comma[TypedMapTest] X_Div[MultiplicativeExpr] "
      u"X_Else[IfExpr] X_Equal[GeneralComp] X_Except[IntersectExceptExprP] X_Except[IntersectExceptExpr] "
      u"X_FortranEq[ValueComp] X_FortranGe[ValueComp] X_FortranGt[ValueComp] X_FortranLe[ValueComp] "
      u"X_FortranLt[ValueComp] X_FortranNe[ValueComp] X_GtEqual[GeneralComp] X_GtGt[NodeComp] X_Gt[GeneralComp] "
      u"X_IDiv[MultiplicativeExpr] X_In[QuantifiedExpr] X_In[SimpleForBinding] X_Intersect[IntersectExceptExprP] "
      u"X_Intersect[IntersectExceptExpr] X_Is[NodeComp] X_LCurlyBracket[AVT] X_LCurlyBracket[EnclosedExpr] "
      u"X_LCurlyBracket[MapConstructor] X_LParenthesis[ArgumentList] X_LParenthesis[AttributeTest] "
      u"X_LParenthesis[ElementTest] X_LParenthesis[IfExpr] X_LParenthesis[ParenthesizedExprP] "
      u"X_LParenthesis[ParenthesizedExpr] X_LParenthesis[ParenthesizedItemType] X_LParenthesis[SchemaAttributeTest] "
      u"X_LParenthesis[SchemaElementTest] X_LParenthesis[TypedArrayTest] X_LParenthesis[TypedFunctionTest] "
      u"X_LParenthesis[TypedMapTest] X_LSquareBracket[Predicate] X_LSquareBracket[SquareArrayConstructor] "
      u"X_LtEqual[GeneralComp] X_LtLt[NodeComp] X_Lt[GeneralComp] X_Minus[AdditiveExpr] X_Minus[UnaryExpr] "
      u"X_Mod[MultiplicativeExpr] X_NotEqual[GeneralComp] X_Of[InstanceofExpr] X_Or[OrExpr] X_Plus[AdditiveExpr] "
      u"X_Plus[UnaryExpr] X_Return[ForExpr] X_Return[LetExpr] X_Satisfies[QuantifiedExpr] X_SlashSlash[PathExprP] "
      u"X_SlashSlash[PathExpr] X_SlashSlash[RelativePathExprP] X_SlashSlash[RelativePathExpr] X_SlashSlash[RootedPath] "
      u"X_Slash[PathExprP] X_Slash[PathExpr] X_Slash[RelativePathExprP] X_Slash[RelativePathExpr] X_Slash[RootedPath] "
      u"X_Then[IfExpr] X_To[RangeExpr] X_Union[UnionExprP] X_Union[UnionExpr] X_VBarVBar[StringConcatExpr] "
      u"X_VBar[UnionExprP] X_VBar[UnionExpr]",
      u"X_And[AndExpr] X_Asterisk[MultiplicativeExpr] X_BOF[AdditiveExpr] X_BOF[AndExpr] X_BOF[Argument] "
      u"X_BOF[ArrowExpr] X_BOF[CastExpr] X_BOF[CastableExpr] X_BOF[ComparisonExpr] X_BOF[ExprSingle] X_BOF[Expr] "
      u"X_BOF[FunctionCallP] X_BOF[FunctionCall] X_BOF[InstanceofExpr] X_BOF[IntersectExceptExprP] "
      u"X_BOF[IntersectExceptExpr] X_BOF[MapConstructorEntry] X_BOF[MapKeyExpr] X_BOF[MapValueExpr] "
      u"X_BOF[MultiplicativeExpr] X_BOF[OrExpr] X_BOF[OuterFunctionName] X_BOF[PathExprP] X_BOF[PathExpr] "
      u"X_BOF[Pattern30] X_BOF[PostfixExpr] X_BOF[PrimaryExpr] X_BOF[RangeExpr] X_BOF[RelativePathExpr] "
      u"X_BOF[RootedPath] X_BOF[SimpleMapExpr] X_BOF[StepExpr] X_BOF[StringConcatExpr] X_BOF[TreatExpr] "
      u"X_BOF[UnaryExpr] X_BOF[UnionExprP] X_BOF[UnionExpr] X_BOF[ValueExpr] X_BOF[XPath] X_Bang[SimpleMapExpr] "
      u"X_ColonEqual[SimpleLetBinding] X_Colon[MapConstructorEntry] X_Comma[ArgumentList] X_Comma[Expr] "
      u"X_Comma[MapConstructor] X_Comma[SquareArrayConstructor] X_Div[MultiplicativeExpr] X_Else[IfExpr] "
      u"X_Equal[GeneralComp] X_Except[IntersectExceptExprP] X_Except[IntersectExceptExpr] X_FortranEq[ValueComp] "
      u"X_FortranGe[ValueComp] X_FortranGt[ValueComp] X_FortranLe[ValueComp] X_FortranLt[ValueComp] "
      u"X_FortranNe[ValueComp] X_GtEqual[GeneralComp] X_GtGt[NodeComp] X_Gt[GeneralComp] X_IDiv[MultiplicativeExpr] "
      u"X_In[QuantifiedExpr] X_In[SimpleForBinding] X_Intersect[IntersectExceptExprP] X_Intersect[IntersectExceptExpr] "
      u"X_Is[NodeComp] X_LCurlyBracket[AVT] X_LCurlyBracket[EnclosedExpr] X_LCurlyBracket[MapConstructor] "
      u"X_LParenthesis[ArgumentList] X_LParenthesis[IfExpr] X_LParenthesis[ParenthesizedExprP] "
      u"X_LParenthesis[ParenthesizedExpr] X_LSquareBracket[Predicate] X_LSquareBracket[SquareArrayConstructor] "
      u"X_LtEqual[GeneralComp] X_LtLt[NodeComp] X_Lt[GeneralComp] X_Minus[AdditiveExpr] X_Minus[UnaryExpr] "
      u"X_Mod[MultiplicativeExpr] X_NotEqual[GeneralComp] X_Or[OrExpr] X_Plus[AdditiveExpr] X_Plus[UnaryExpr] "
      u"X_Return[ForExpr] X_Return[LetExpr] X_Satisfies[QuantifiedExpr] X_SlashSlash[PathExpr] "
      u"X_SlashSlash[RelativePathExpr] X_Slash[PathExpr] X_Slash[RelativePathExpr] X_Then[IfExpr] X_To[RangeExpr] "
      u"X_Union[UnionExprP] X_Union[UnionExpr] X_VBarVBar[StringConcatExpr] X_VBar[UnionExprP] X_VBar[UnionExpr]",
      u"X_And[AndExpr] X_Asterisk[MultiplicativeExpr] X_BOF[AdditiveExpr] X_BOF[AndExpr] X_BOF[Argument] "
      u"X_BOF[ArrowExpr] X_BOF[CastExpr] X_BOF[CastableExpr] X_BOF[ComparisonExpr] X_BOF[ExprSingle] X_BOF[Expr] "
      u"X_BOF[FunctionItemExpr] X_BOF[InstanceofExpr] X_BOF[IntersectExceptExpr] X_BOF[MapConstructorEntry] "
      u"X_BOF[MapKeyExpr] X_BOF[MapValueExpr] X_BOF[MultiplicativeExpr] X_BOF[NamedFunctionRef] X_BOF[OrExpr] "
      u"X_BOF[PathExpr] X_BOF[PostfixExpr] X_BOF[PrimaryExpr] X_BOF[RangeExpr] X_BOF[RelativePathExpr] "
      u"X_BOF[SimpleMapExpr] X_BOF[StepExpr] X_BOF[StringConcatExpr] X_BOF[TreatExpr] X_BOF[UnaryExpr] "
      u"X_BOF[UnionExpr] X_BOF[ValueExpr] X_BOF[XPath] X_Bang[SimpleMapExpr] X_ColonEqual[SimpleLetBinding] "
      u"X_Colon[MapConstructorEntry] X_Comma[ArgumentList] X_Comma[Expr] X_Comma[MapConstructor] "
      u"X_Comma[SquareArrayConstructor] X_Div[MultiplicativeExpr] X_Else[IfExpr] X_Equal[GeneralComp] "
      u"X_Except[IntersectExceptExpr] X_FortranEq[ValueComp] X_FortranGe[ValueComp] X_FortranGt[ValueComp] "
      u"X_FortranLe[ValueComp] X_FortranLt[ValueComp] X_FortranNe[ValueComp] X_GtEqual[GeneralComp] X_GtGt[NodeComp] "
      u"X_Gt[GeneralComp] X_IDiv[MultiplicativeExpr] X_In[QuantifiedExpr] X_In[SimpleForBinding] "
      u"X_Intersect[IntersectExceptExpr] X_Is[NodeComp] X_LCurlyBracket[AVT] X_LCurlyBracket[EnclosedExpr] "
      u"X_LCurlyBracket[MapConstructor] X_LParenthesis[ArgumentList] X_LParenthesis[IfExpr] "
      u"X_LParenthesis[ParenthesizedExpr] X_LSquareBracket[Predicate] X_LSquareBracket[SquareArrayConstructor] "
      u"X_LtEqual[GeneralComp] X_LtLt[NodeComp] X_Lt[GeneralComp] X_Minus[AdditiveExpr] X_Minus[UnaryExpr] "
      u"X_Mod[MultiplicativeExpr] X_NotEqual[GeneralComp] X_Or[OrExpr] X_Plus[AdditiveExpr] X_Plus[UnaryExpr] "
      u"X_Return[ForExpr] X_Return[LetExpr] X_Satisfies[QuantifiedExpr] X_SlashSlash[PathExpr] "
      u"X_SlashSlash[RelativePathExpr] X_Slash[PathExpr] X_Slash[RelativePathExpr] X_Then[IfExpr] X_To[RangeExpr] "
      u"X_Union[UnionExpr] X_VBarVBar[StringConcatExpr] X_VBar[UnionExpr]",
      u"X_As[InlineFunctionExpr] X_As[TreatExpr] X_As[TypeDeclaration] X_As[TypedFunctionTest] X_BOF[FunctionTest] "
      u"X_BOF[ItemType] X_BOF[SequenceType] X_BOF[TypedFunctionTest] X_Comma[TypedFunctionTest] X_Comma[TypedMapTest] "
      u"X_LParenthesis[ParenthesizedItemType] X_LParenthesis[TypedArrayTest] X_LParenthesis[TypedFunctionTest] "
      u"X_Of[InstanceofExpr]",
      u"X_BOF[KeySpecifier] X_LParenthesis[PITest] X_QMark[Lookup] X_QMark[UnaryLookup]"};
  // One index runs through Lists, Expected, Actual and Flags, so the five sets must stand in the
  // same order in all of them.
  std::vector<StringView> Expected[5];
  for (size_t I = 0; I < 5; ++I)
    for (size_t P = 0; P < Lists[I].size();) {
      // The last member has no blank after it, so find gives npos and min cuts it down to the
      // list's size. With "ab cd" the pieces are [0,2) and [3,5), and P ends at 6, which stops the
      // loop before substr could be called out of range.
      const size_t E = std::min(Lists[I].find(u' ', P), Lists[I].size());
      // The pieces are views into string literals, which live as long as the program, so they can
      // be kept and used as map keys without a copy.
      Expected[I].push_back(Lists[I].substr(P, E - P));
      // Exactly one blank is skipped, so a doubled blank in a list would produce an empty member
      // and fail the comparison.
      P = E + 1;
    }
  const std::vector<StringView> Actual[] = {
      XPath31Followers::FollowedByEQName(), XPath31Followers::FollowedByFunctionCall(),
      XPath31Followers::FollowedByNamedFunctionRef(), XPath31Followers::FollowedByFunctionTest(),
      XPath31Followers::FollowedByNCName()};
  const unsigned Flags[] = {XPath31Followers::ffEQName, XPath31Followers::ffFunctionCall,
                            XPath31Followers::ffNamedFunctionRef, XPath31Followers::ffFunctionTest,
                            XPath31Followers::ffNCName};
  // Gathers for each context the flags of all the sets that hold it. X_BOF[Pattern30] stands in
  // the first two lists only and ends up as ffEQName | ffFunctionCall.
  std::map<StringView, unsigned> Memberships;
  for (size_t I = 0; I < 5; ++I) {
    // Comparing whole vectors checks the order as well as the members, so a new member must be put
    // at its sorted place in the list.
    EXPECT_EQ(Actual[I], Expected[I]) << "set " << I;
    // A context seen for the first time starts at zero in the map, so adding flags with |= needs
    // no separate insert.
    for (StringView M : Expected[I]) Memberships[M] |= Flags[I];
  }
  // Here the full set of flags is compared, so a bit too many fails just as a missing one does.
  for (const auto& [Context, Bits] : Memberships)
    EXPECT_EQ(XPath31Followers::FlagsOf(Context), Bits) << CharToUTF8Lenient(String(Context));
  // A well-formed context that belongs to none of the sets gives no flags.
  EXPECT_EQ(XPath31Followers::FlagsOf(u"X_BOF[Nothing]"), 0u);
}
}  // namespace
