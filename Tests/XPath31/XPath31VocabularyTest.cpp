// The ordinals of tokens, token types and rules are shared with colouring,
// completion and tooltips: they are pinned here by name and position.
#include <gtest/gtest.h>

#include <sstream>

#include "XPath31TestUtil.h"

namespace {
using namespace XPath31Test;

std::vector<std::string> Words(const std::string& Text) {
  std::istringstream In(Text);
  std::vector<std::string> Out;
  for (std::string W; In >> W;) Out.push_back(W);
  return Out;
}

TEST(XPath31Vocabulary, TokensInOrdinalOrder) {
  const std::vector<std::string> Expected = Words(
      "X_AsteriskColonNCName X_BracedURILiteralAsterisk X_EQName X_EQName_ALT_1 X_EQName_ALT_2 X_EQName_ALT_3 "
      "X_EQName_ALT_4 X_NCName X_NCNameColonAsterisk X_Ancestor X_AncestorOrSelf X_And X_Array_ALT_1 X_Array_ALT_2 "
      "X_Array_ALT_3 X_As X_Attribute_ALT_1 X_Attribute_ALT_2 X_Cast X_Castable X_Child X_Comment X_Descendant "
      "X_DescendantOrSelf X_Div X_DocumentNode X_Element X_Else X_EmptySequence X_Every X_Except X_Following "
      "X_FollowingSibling X_For X_FortranEq X_FortranGe X_FortranGt X_FortranLe X_FortranLt X_FortranNe "
      "X_Function_ALT_1 X_Function_ALT_2 X_Function_ALT_3 X_IDiv X_If X_In X_Instance X_Intersect X_Is X_Item X_Let "
      "X_Map_ALT_1 X_Map_ALT_2 X_Map_ALT_3 X_Mod X_Namespace X_NamespaceNode X_Node X_Of X_Or X_Parent X_Preceding "
      "X_PrecedingSibling X_ProcessingInstruction X_Return X_Satisfies X_SchemaAttribute X_SchemaElement X_Self "
      "X_Some X_Text X_Then X_To X_Treat X_Union X_IntegerLiteral X_NumericLiteral X_StringLiteral X_Arrow "
      "X_Asterisk X_At X_Bang X_Colon X_ColonColon X_ColonEqual X_Comma X_Dollar X_Dot X_DotDot X_Equal X_Gt "
      "X_GtEqual X_GtGt X_Hash X_LCurlyBracket X_LParenthesis X_LSquareBracket X_Lt X_LtEqual X_LtLt X_Minus "
      "X_NotEqual X_Plus X_QMark X_QMark_ALT_1 X_QMark_ALT_2 X_RCurlyBracket X_RParenthesis X_RSquareBracket "
      "X_Slash X_SlashSlash X_VBar X_VBarVBar X_AVT X_BOF X_EOF X_ERROR");
  ASSERT_EQ(Expected.size(), size_t(XPath31TokenCount));
  for (int I = 0; I < XPath31TokenCount; ++I)
    EXPECT_EQ(Expected[size_t(I)], CharToUTF8Lenient(String(XPath31TokenToStr(TyXPath31Token(I))))) << I;
  EXPECT_EQ(116, int(X_ERROR));
  EXPECT_EQ(113, int(X_AVT));
  EXPECT_EQ(75, int(X_IntegerLiteral));
  EXPECT_EQ(78, int(X_Arrow));
}

TEST(XPath31Vocabulary, TokenTypesInOrdinalOrder) {
  const std::vector<std::string> Expected = Words(
      "xtAVT xtAxis xtBracket xtConstructor xtContextItem xtError xtFunctionCall xtItemType xtKeySpecifier "
      "xtKeyword xtNameTest xtNameTestNoScope xtNumber xtOccurrence xtOperator xtSchemaAtomicOrUnionType "
      "xtSchemaSimpleTypeName xtSchemaTypeName xtSlash xtString xtSymbol xtVariable xtVariableRef");
  ASSERT_EQ(Expected.size(), size_t(XPath31TokenTypeCount));
  for (int I = 0; I < XPath31TokenTypeCount; ++I)
    EXPECT_EQ(Expected[size_t(I)], CharToUTF8Lenient(String(XPath31TokenTypeToStr(TyXPath31TokenType(I))))) << I;
}

TEST(XPath31Vocabulary, RulesInOrdinalOrderAndTheirTextForms) {
  const std::vector<std::string> Expected = Words(
      "ParamList Param FunctionBody EnclosedExpr Expr ExprSingle ForExpr SimpleForClause SimpleForBinding LetExpr "
      "SimpleLetClause SimpleLetBinding QuantifiedExpr IfExpr OrExpr AndExpr ComparisonExpr StringConcatExpr "
      "RangeExpr AdditiveExpr MultiplicativeExpr UnionExpr IntersectExceptExpr InstanceofExpr TreatExpr "
      "CastableExpr CastExpr ArrowExpr UnaryExpr ValueExpr GeneralComp ValueComp NodeComp SimpleMapExpr PathExpr "
      "RelativePathExpr StepExpr AxisStep ForwardStep ForwardAxis AbbrevForwardStep ReverseStep ReverseAxis "
      "AbbrevReverseStep NodeTest NameTest Wildcard PostfixExpr ArgumentList PredicateList Predicate Lookup "
      "KeySpecifier ArrowFunctionSpecifier PrimaryExpr Literal VarRef VarName ParenthesizedExpr ContextItemExpr "
      "FunctionCall Argument ArgumentPlaceholder FunctionItemExpr NamedFunctionRef InlineFunctionExpr "
      "MapConstructor MapConstructorEntry MapKeyExpr MapValueExpr ArrayConstructor SquareArrayConstructor "
      "CurlyArrayConstructor UnaryLookup SingleType TypeDeclaration SequenceType OccurrenceIndicator ItemType "
      "AtomicOrUnionType KindTest AnyKindTest DocumentTest TextTest CommentTest NamespaceNodeTest PITest "
      "AttributeTest AttribNameOrWildcard SchemaAttributeTest AttributeDeclaration ElementTest "
      "ElementNameOrWildcard SchemaElementTest ElementDeclaration AttributeName ElementName SimpleTypeName "
      "TypeName FunctionTest AnyFunctionTest TypedFunctionTest MapTest AnyMapTest TypedMapTest ArrayTest "
      "AnyArrayTest TypedArrayTest ParenthesizedItemType Pattern30 PredicatePattern UnionExprP "
      "IntersectExceptExprP PathExprP RootedPath FunctionCallP OuterFunctionName ArgumentListP ArgumentP "
      "RelativePathExprP StepExprP PostfixExprP ParenthesizedExprP AxisStepP ForwardStepP ForwardAxisP AVT ERROR");
  ASSERT_EQ(Expected.size(), size_t(XPath31ParserRuleCount));
  for (int I = 0; I < XPath31ParserRuleCount; ++I)
    EXPECT_EQ(Expected[size_t(I)], CharToUTF8Lenient(String(XPath31ParserRuleToStr(TyXPath31ParserRule(I))))) << I;
  EXPECT_EQ(u"ParamList", XPath31ParserRuleToStr(xprParamList));
  EXPECT_EQ(u"AVT", XPath31ParserRuleToStr(xprAVT));
  EXPECT_EQ(126, int(xprAVT));
  EXPECT_EQ(127, int(xprERROR));
}

TEST(XPath31Vocabulary, AStepBeforeTheFirstToken) {
  const TyXPath31Step Step;
  EXPECT_EQ(X_BOF, Step.XPath31Token);
  EXPECT_EQ(1, Step.XPath31TokenIndex);
  EXPECT_TRUE(Step.XPath31TokenText.empty());
  EXPECT_TRUE(Step.RuleContext.empty());
  EXPECT_EQ(xtError, Step.XPath31TokenType);
}
}  // namespace
