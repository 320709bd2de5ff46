// The five sets of rule contexts after which a scanned name plays a certain
// role. Each list is kept in ordinal order, so a lookup is a bisection.
// Some members are contexts that the parser never produces; they never match.
#include "XPath31/XPath31TokenizerFollowers_y.h"

#include <algorithm>
#include <iterator>

namespace {
// Order here is by UTF-16 code unit, where capitals, "[" and "]" come before small letters. So
// "X_As[CastExpr]" precedes "X_As[CastableExpr]" ("E" before "a"), and "X_BOF[AxisStepP]" precedes
// "X_BOF[AxisStep]" ("P" before "]"). An entry put in the wrong place can make itself or others
// impossible to find. The tokenizer uses this set after its "(" and "#" cases: with
// "X_Comma[ArgumentList]" the word "div" stays a name, while in a context outside the set it
// becomes X_Div.
constexpr StringView FollowedByEQNameList[] = {
    u"X_And[AndExpr]", u"X_As[CastExpr]", u"X_As[CastableExpr]", u"X_As[InlineFunctionExpr]",
    u"X_As[TreatExpr]", u"X_As[TypeDeclaration]", u"X_As[TypedFunctionTest]",
    u"X_Asterisk[MultiplicativeExpr]", u"X_At[AbbrevForwardStep]", u"X_BOF[AbbrevForwardStep]",
    u"X_BOF[AdditiveExpr]", u"X_BOF[AndExpr]", u"X_BOF[Argument]", u"X_BOF[ArrowExpr]",
    u"X_BOF[AtomicOrUnionType]", u"X_BOF[AttribNameOrWildcard]", u"X_BOF[AttributeDeclaration]",
    u"X_BOF[AttributeName]", u"X_BOF[AxisStepP]", u"X_BOF[AxisStep]", u"X_BOF[CastExpr]",
    u"X_BOF[CastableExpr]", u"X_BOF[ComparisonExpr]", u"X_BOF[ElementDeclaration]",
    u"X_BOF[ElementNameOrWildcard]", u"X_BOF[ElementName]", u"X_BOF[ExprSingle]", u"X_BOF[Expr]",
    u"X_BOF[ForwardStepP]", u"X_BOF[ForwardStep]", u"X_BOF[InstanceofExpr]",
    u"X_BOF[IntersectExceptExprP]", u"X_BOF[IntersectExceptExpr]", u"X_BOF[ItemType]",
    u"X_BOF[MapConstructorEntry]", u"X_BOF[MapKeyExpr]", u"X_BOF[MapValueExpr]",
    u"X_BOF[MultiplicativeExpr]", u"X_BOF[NameTest]", u"X_BOF[NodeTest]", u"X_BOF[OrExpr]",
    u"X_BOF[PathExprP]", u"X_BOF[PathExpr]", u"X_BOF[Pattern30]", u"X_BOF[RangeExpr]",
    u"X_BOF[RelativePathExprP]", u"X_BOF[RelativePathExpr]", u"X_BOF[SequenceType]",
    u"X_BOF[SimpleMapExpr]", u"X_BOF[SimpleTypeName]", u"X_BOF[SingleType]", u"X_BOF[StepExprP]",
    u"X_BOF[StepExpr]", u"X_BOF[StringConcatExpr]", u"X_BOF[TreatExpr]", u"X_BOF[TypeName]",
    u"X_BOF[UnaryExpr]", u"X_BOF[UnionExprP]", u"X_BOF[UnionExpr]", u"X_BOF[ValueExpr]",
    u"X_BOF[XPath]", u"X_Bang[SimpleMapExpr]", u"X_ColonColon[ForwardAxisP]",
    u"X_ColonColon[ForwardAxis]", u"X_ColonColon[ReverseAxis]", u"X_ColonEqual[SimpleLetBinding]",
    u"X_Colon[MapConstructorEntry]", u"X_Comma[ArgumentList]", u"X_Comma[AttributeTest]",
    u"X_Comma[ElementTest]", u"X_Comma[Expr]", u"X_Comma[MapConstructor]",
    u"X_Comma[SquareArrayConstructor]", u"X_Comma[TypedFunctionTest]", u"X_Comma[TypedMapTest]",
    u"X_Div[MultiplicativeExpr]", u"X_Else[IfExpr]", u"X_Equal[GeneralComp]",
    u"X_Except[IntersectExceptExprP]", u"X_Except[IntersectExceptExpr]", u"X_FortranEq[ValueComp]",
    u"X_FortranGe[ValueComp]", u"X_FortranGt[ValueComp]", u"X_FortranLe[ValueComp]",
    u"X_FortranLt[ValueComp]", u"X_FortranNe[ValueComp]", u"X_GtEqual[GeneralComp]",
    u"X_GtGt[NodeComp]", u"X_Gt[GeneralComp]", u"X_IDiv[MultiplicativeExpr]",
    u"X_In[QuantifiedExpr]", u"X_In[SimpleForBinding]", u"X_Intersect[IntersectExceptExprP]",
    u"X_Intersect[IntersectExceptExpr]", u"X_Is[NodeComp]", u"X_LCurlyBracket[AVT]",
    u"X_LCurlyBracket[EnclosedExpr]", u"X_LCurlyBracket[MapConstructor]",
    u"X_LParenthesis[ArgumentList]", u"X_LParenthesis[AttributeTest]",
    u"X_LParenthesis[ElementTest]", u"X_LParenthesis[IfExpr]",
    u"X_LParenthesis[ParenthesizedExprP]", u"X_LParenthesis[ParenthesizedExpr]",
    u"X_LParenthesis[ParenthesizedItemType]", u"X_LParenthesis[SchemaAttributeTest]",
    u"X_LParenthesis[SchemaElementTest]", u"X_LParenthesis[TypedArrayTest]",
    u"X_LParenthesis[TypedFunctionTest]", u"X_LParenthesis[TypedMapTest]",
    u"X_LSquareBracket[Predicate]", u"X_LSquareBracket[SquareArrayConstructor]",
    u"X_LtEqual[GeneralComp]", u"X_LtLt[NodeComp]", u"X_Lt[GeneralComp]", u"X_Minus[AdditiveExpr]",
    u"X_Minus[UnaryExpr]", u"X_Mod[MultiplicativeExpr]", u"X_NotEqual[GeneralComp]",
    u"X_Of[InstanceofExpr]", u"X_Or[OrExpr]", u"X_Plus[AdditiveExpr]", u"X_Plus[UnaryExpr]",
    u"X_Return[ForExpr]", u"X_Return[LetExpr]", u"X_Satisfies[QuantifiedExpr]",
    u"X_SlashSlash[PathExprP]", u"X_SlashSlash[PathExpr]", u"X_SlashSlash[RelativePathExprP]",
    u"X_SlashSlash[RelativePathExpr]", u"X_SlashSlash[RootedPath]", u"X_Slash[PathExprP]",
    u"X_Slash[PathExpr]", u"X_Slash[RelativePathExprP]", u"X_Slash[RelativePathExpr]",
    u"X_Slash[RootedPath]", u"X_Then[IfExpr]", u"X_To[RangeExpr]", u"X_Union[UnionExprP]",
    u"X_Union[UnionExpr]", u"X_VBarVBar[StringConcatExpr]", u"X_VBar[UnionExprP]",
    u"X_VBar[UnionExpr]",
};
// Adding or removing an entry must change this count as well, or the build stops. The count says
// nothing about the order, which has to be kept by hand when the list is edited.
static_assert(std::size(FollowedByEQNameList) == 143);

// Matters only for a name that stands before "(". The contexts after "@", "::", "as" and "of" are
// absent, so a name there is not taken for a call even with "(" behind it. This is no subset of
// the name list: "X_BOF[PrimaryExpr]" is here and not there, "X_Slash[RootedPath]" is there and
// not here.
constexpr StringView FollowedByFunctionCallList[] = {
    u"X_And[AndExpr]", u"X_Asterisk[MultiplicativeExpr]", u"X_BOF[AdditiveExpr]", u"X_BOF[AndExpr]",
    u"X_BOF[Argument]", u"X_BOF[ArrowExpr]", u"X_BOF[CastExpr]", u"X_BOF[CastableExpr]",
    u"X_BOF[ComparisonExpr]", u"X_BOF[ExprSingle]", u"X_BOF[Expr]", u"X_BOF[FunctionCallP]",
    u"X_BOF[FunctionCall]", u"X_BOF[InstanceofExpr]", u"X_BOF[IntersectExceptExprP]",
    u"X_BOF[IntersectExceptExpr]", u"X_BOF[MapConstructorEntry]", u"X_BOF[MapKeyExpr]",
    u"X_BOF[MapValueExpr]", u"X_BOF[MultiplicativeExpr]", u"X_BOF[OrExpr]",
    u"X_BOF[OuterFunctionName]", u"X_BOF[PathExprP]", u"X_BOF[PathExpr]", u"X_BOF[Pattern30]",
    u"X_BOF[PostfixExpr]", u"X_BOF[PrimaryExpr]", u"X_BOF[RangeExpr]", u"X_BOF[RelativePathExpr]",
    u"X_BOF[RootedPath]", u"X_BOF[SimpleMapExpr]", u"X_BOF[StepExpr]", u"X_BOF[StringConcatExpr]",
    u"X_BOF[TreatExpr]", u"X_BOF[UnaryExpr]", u"X_BOF[UnionExprP]", u"X_BOF[UnionExpr]",
    u"X_BOF[ValueExpr]", u"X_BOF[XPath]", u"X_Bang[SimpleMapExpr]",
    u"X_ColonEqual[SimpleLetBinding]", u"X_Colon[MapConstructorEntry]", u"X_Comma[ArgumentList]",
    u"X_Comma[Expr]", u"X_Comma[MapConstructor]", u"X_Comma[SquareArrayConstructor]",
    u"X_Div[MultiplicativeExpr]", u"X_Else[IfExpr]", u"X_Equal[GeneralComp]",
    u"X_Except[IntersectExceptExprP]", u"X_Except[IntersectExceptExpr]", u"X_FortranEq[ValueComp]",
    u"X_FortranGe[ValueComp]", u"X_FortranGt[ValueComp]", u"X_FortranLe[ValueComp]",
    u"X_FortranLt[ValueComp]", u"X_FortranNe[ValueComp]", u"X_GtEqual[GeneralComp]",
    u"X_GtGt[NodeComp]", u"X_Gt[GeneralComp]", u"X_IDiv[MultiplicativeExpr]",
    u"X_In[QuantifiedExpr]", u"X_In[SimpleForBinding]", u"X_Intersect[IntersectExceptExprP]",
    u"X_Intersect[IntersectExceptExpr]", u"X_Is[NodeComp]", u"X_LCurlyBracket[AVT]",
    u"X_LCurlyBracket[EnclosedExpr]", u"X_LCurlyBracket[MapConstructor]",
    u"X_LParenthesis[ArgumentList]", u"X_LParenthesis[IfExpr]",
    u"X_LParenthesis[ParenthesizedExprP]", u"X_LParenthesis[ParenthesizedExpr]",
    u"X_LSquareBracket[Predicate]", u"X_LSquareBracket[SquareArrayConstructor]",
    u"X_LtEqual[GeneralComp]", u"X_LtLt[NodeComp]", u"X_Lt[GeneralComp]", u"X_Minus[AdditiveExpr]",
    u"X_Minus[UnaryExpr]", u"X_Mod[MultiplicativeExpr]", u"X_NotEqual[GeneralComp]",
    u"X_Or[OrExpr]", u"X_Plus[AdditiveExpr]", u"X_Plus[UnaryExpr]", u"X_Return[ForExpr]",
    u"X_Return[LetExpr]", u"X_Satisfies[QuantifiedExpr]", u"X_SlashSlash[PathExpr]",
    u"X_SlashSlash[RelativePathExpr]", u"X_Slash[PathExpr]", u"X_Slash[RelativePathExpr]",
    u"X_Then[IfExpr]", u"X_To[RangeExpr]", u"X_Union[UnionExprP]", u"X_Union[UnionExpr]",
    u"X_VBarVBar[StringConcatExpr]", u"X_VBar[UnionExprP]", u"X_VBar[UnionExpr]",
};
static_assert(std::size(FollowedByFunctionCallList) == 99);

// Matters only for a name that stands before "#". No rule name ending in "P" is here, nor
// "X_BOF[Pattern30]", although the function call list has both kinds. In "X_VBar[UnionExprP]" a
// name before "#" therefore falls through to the plain name test.
constexpr StringView FollowedByNamedFunctionRefList[] = {
    u"X_And[AndExpr]", u"X_Asterisk[MultiplicativeExpr]", u"X_BOF[AdditiveExpr]", u"X_BOF[AndExpr]",
    u"X_BOF[Argument]", u"X_BOF[ArrowExpr]", u"X_BOF[CastExpr]", u"X_BOF[CastableExpr]",
    u"X_BOF[ComparisonExpr]", u"X_BOF[ExprSingle]", u"X_BOF[Expr]", u"X_BOF[FunctionItemExpr]",
    u"X_BOF[InstanceofExpr]", u"X_BOF[IntersectExceptExpr]", u"X_BOF[MapConstructorEntry]",
    u"X_BOF[MapKeyExpr]", u"X_BOF[MapValueExpr]", u"X_BOF[MultiplicativeExpr]",
    u"X_BOF[NamedFunctionRef]", u"X_BOF[OrExpr]", u"X_BOF[PathExpr]", u"X_BOF[PostfixExpr]",
    u"X_BOF[PrimaryExpr]", u"X_BOF[RangeExpr]", u"X_BOF[RelativePathExpr]", u"X_BOF[SimpleMapExpr]",
    u"X_BOF[StepExpr]", u"X_BOF[StringConcatExpr]", u"X_BOF[TreatExpr]", u"X_BOF[UnaryExpr]",
    u"X_BOF[UnionExpr]", u"X_BOF[ValueExpr]", u"X_BOF[XPath]", u"X_Bang[SimpleMapExpr]",
    u"X_ColonEqual[SimpleLetBinding]", u"X_Colon[MapConstructorEntry]", u"X_Comma[ArgumentList]",
    u"X_Comma[Expr]", u"X_Comma[MapConstructor]", u"X_Comma[SquareArrayConstructor]",
    u"X_Div[MultiplicativeExpr]", u"X_Else[IfExpr]", u"X_Equal[GeneralComp]",
    u"X_Except[IntersectExceptExpr]", u"X_FortranEq[ValueComp]", u"X_FortranGe[ValueComp]",
    u"X_FortranGt[ValueComp]", u"X_FortranLe[ValueComp]", u"X_FortranLt[ValueComp]",
    u"X_FortranNe[ValueComp]", u"X_GtEqual[GeneralComp]", u"X_GtGt[NodeComp]", u"X_Gt[GeneralComp]",
    u"X_IDiv[MultiplicativeExpr]", u"X_In[QuantifiedExpr]", u"X_In[SimpleForBinding]",
    u"X_Intersect[IntersectExceptExpr]", u"X_Is[NodeComp]", u"X_LCurlyBracket[AVT]",
    u"X_LCurlyBracket[EnclosedExpr]", u"X_LCurlyBracket[MapConstructor]",
    u"X_LParenthesis[ArgumentList]", u"X_LParenthesis[IfExpr]",
    u"X_LParenthesis[ParenthesizedExpr]", u"X_LSquareBracket[Predicate]",
    u"X_LSquareBracket[SquareArrayConstructor]", u"X_LtEqual[GeneralComp]", u"X_LtLt[NodeComp]",
    u"X_Lt[GeneralComp]", u"X_Minus[AdditiveExpr]", u"X_Minus[UnaryExpr]",
    u"X_Mod[MultiplicativeExpr]", u"X_NotEqual[GeneralComp]", u"X_Or[OrExpr]",
    u"X_Plus[AdditiveExpr]", u"X_Plus[UnaryExpr]", u"X_Return[ForExpr]", u"X_Return[LetExpr]",
    u"X_Satisfies[QuantifiedExpr]", u"X_SlashSlash[PathExpr]", u"X_SlashSlash[RelativePathExpr]",
    u"X_Slash[PathExpr]", u"X_Slash[RelativePathExpr]", u"X_Then[IfExpr]", u"X_To[RangeExpr]",
    u"X_Union[UnionExpr]", u"X_VBarVBar[StringConcatExpr]", u"X_VBar[UnionExpr]",
};
static_assert(std::size(FollowedByNamedFunctionRefList) == 88);

// Serves one keyword, "function" before "(", and only when the token after that is not "*". The
// contexts are those where an item type may begin. "X_As[CastExpr]" and "X_As[CastableExpr]" are
// absent because a cast names a simple type. Of the typed map test only the comma is here: the key
// type before it is atomic, the value type after it may be a function test.
constexpr StringView FollowedByFunctionTestList[] = {
    u"X_As[InlineFunctionExpr]", u"X_As[TreatExpr]", u"X_As[TypeDeclaration]",
    u"X_As[TypedFunctionTest]", u"X_BOF[FunctionTest]", u"X_BOF[ItemType]", u"X_BOF[SequenceType]",
    u"X_BOF[TypedFunctionTest]", u"X_Comma[TypedFunctionTest]", u"X_Comma[TypedMapTest]",
    u"X_LParenthesis[ParenthesizedItemType]", u"X_LParenthesis[TypedArrayTest]",
    u"X_LParenthesis[TypedFunctionTest]", u"X_Of[InstanceofExpr]",
};
static_assert(std::size(FollowedByFunctionTestList) == 14);

// Asked for tokens that arrive as X_NCName. In "?div" the context "X_QMark[UnaryLookup]" keeps the
// key a name; an X_NCName in a context outside this list goes on to the operator words like any
// other name.
constexpr StringView FollowedByNCNameList[] = {
    u"X_BOF[KeySpecifier]", u"X_LParenthesis[PITest]", u"X_QMark[Lookup]", u"X_QMark[UnaryLookup]",
};
static_assert(std::size(FollowedByNCNameList) == 4);

// Compares the whole context text, letter case included, so a label that differs in one character
// is simply not found. An empty context sorts before every entry and gives false. The longest
// list, 143 entries, takes about eight halvings, and nothing is allocated, which suits the
// noexcept callers.
template <size_t N>
bool Contains(const StringView (&List)[N], StringView RuleContext) noexcept {
  return std::binary_search(std::begin(List), std::end(List), RuleContext);
}

// Copies the views and not the characters. They point into string literals, which live as long as
// the program, so a caller may keep the vector or single members of it. Building the vector can
// throw, hence no noexcept here.
template <size_t N>
std::vector<StringView> Members(const StringView (&List)[N]) {
  return std::vector<StringView>(std::begin(List), std::end(List));
}
}  // namespace

// Also true in many contexts where a name before "(" is a call, such as "X_Comma[Expr]". A caller
// that wants to tell these apart has to ask for the call and the function reference first.
bool XPath31Followers::IsFollowedByEQName(StringView RuleContext) noexcept {
  return Contains(FollowedByEQNameList, RuleContext);
}
// Judges the context alone; the caller must itself have seen the "(". For
// "X_At[AbbrevForwardStep]" this is false while IsFollowedByEQName is true, so the name after "@"
// stays a name.
bool XPath31Followers::IsFollowedByFunctionCall(StringView RuleContext) noexcept {
  return Contains(FollowedByFunctionCallList, RuleContext);
}
// The "#" is likewise the caller's to check. "X_VBar[UnionExpr]" gives true, "X_VBar[UnionExprP]"
// gives false.
bool XPath31Followers::IsFollowedByNamedFunctionRef(StringView RuleContext) noexcept {
  return Contains(FollowedByNamedFunctionRefList, RuleContext);
}
// "X_Of[InstanceofExpr]" gives true, so "instance of function(" begins a type.
// "X_ColonEqual[SimpleLetBinding]" gives false, so "let $f := function(" begins an inline
// function.
bool XPath31Followers::IsFollowedByFunctionTest(StringView RuleContext) noexcept {
  return Contains(FollowedByFunctionTestList, RuleContext);
}
// The four contexts of this set occur in none of the other sets, so a true answer here means that
// the other four tests are false.
bool XPath31Followers::IsFollowedByNCName(StringView RuleContext) noexcept {
  return Contains(FollowedByNCNameList, RuleContext);
}

// Costs five bisections, which is why the tokenizer remembers the result for each context.
// "X_Comma[ArgumentList]" gives 1 + 2 + 4 = 7, "X_As[TreatExpr]" gives 1 + 8 = 9 and
// "X_QMark[Lookup]" gives 16. An empty or unknown context gives 0, which leaves operator words
// free to become operators.
unsigned XPath31Followers::FlagsOf(StringView RuleContext) noexcept {
  return (IsFollowedByEQName(RuleContext) ? ffEQName : 0) | (IsFollowedByFunctionCall(RuleContext) ? ffFunctionCall : 0) |
         (IsFollowedByNamedFunctionRef(RuleContext) ? ffNamedFunctionRef : 0) |
         (IsFollowedByFunctionTest(RuleContext) ? ffFunctionTest : 0) | (IsFollowedByNCName(RuleContext) ? ffNCName : 0);
}

// Builds a new vector on each call, here with 143 views. For a single membership question
// IsFollowedByEQName does the work without allocating.
std::vector<StringView> XPath31Followers::FollowedByEQName() { return Members(FollowedByEQNameList); }
std::vector<StringView> XPath31Followers::FollowedByFunctionCall() { return Members(FollowedByFunctionCallList); }
std::vector<StringView> XPath31Followers::FollowedByNamedFunctionRef() {
  return Members(FollowedByNamedFunctionRefList);
}
std::vector<StringView> XPath31Followers::FollowedByFunctionTest() { return Members(FollowedByFunctionTestList); }
std::vector<StringView> XPath31Followers::FollowedByNCName() { return Members(FollowedByNCNameList); }
