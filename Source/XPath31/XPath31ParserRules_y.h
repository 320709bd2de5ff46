// The rules of the XPath 3.1 grammar (0-108), the XSLT 3.0 pattern grammar
// (109-125), the attribute value template (126) and xprERROR, no rule at all
// (127). Callers parse with one of the start rules xprExpr, xprAVT,
// xprItemType, xprPattern30, xprSequenceType and xprUnionExprP.
#pragma once

#include <cstdint>

#include "System/Types_y.h"

// clang-format off
#define XPATH31_PARSER_RULES(T)                                                                                        \
  T(xprParamList)                                                                                                      \
  T(xprParam) T(xprFunctionBody) T(xprEnclosedExpr) T(xprExpr) T(xprExprSingle) T(xprForExpr) T(xprSimpleForClause) T( \
      xprSimpleForBinding) T(xprLetExpr) T(xprSimpleLetClause) T(xprSimpleLetBinding) T(xprQuantifiedExpr)             \
      T(xprIfExpr) T(xprOrExpr) T(xprAndExpr) T(xprComparisonExpr) T(xprStringConcatExpr) T(xprRangeExpr) T(           \
          xprAdditiveExpr) T(xprMultiplicativeExpr) T(xprUnionExpr) T(xprIntersectExceptExpr) T(xprInstanceofExpr)     \
          T(xprTreatExpr) T(xprCastableExpr) T(xprCastExpr) T(xprArrowExpr) T(xprUnaryExpr) T(xprValueExpr) T(         \
              xprGeneralComp) T(xprValueComp) T(xprNodeComp) T(xprSimpleMapExpr) T(xprPathExpr) T(xprRelativePathExpr) \
              T(xprStepExpr) T(xprAxisStep) T(xprForwardStep) T(xprForwardAxis) T(xprAbbrevForwardStep) T(             \
                  xprReverseStep) T(xprReverseAxis) T(xprAbbrevReverseStep) T(xprNodeTest) T(xprNameTest)              \
                  T(xprWildcard) T(xprPostfixExpr) T(xprArgumentList) T(xprPredicateList) T(xprPredicate) T(           \
                      xprLookup) T(xprKeySpecifier) T(xprArrowFunctionSpecifier) T(xprPrimaryExpr) T(xprLiteral)       \
                      T(xprVarRef) T(xprVarName) T(xprParenthesizedExpr) T(xprContextItemExpr) T(xprFunctionCall) T(   \
                          xprArgument) T(xprArgumentPlaceholder) T(xprFunctionItemExpr) T(xprNamedFunctionRef)         \
                          T(xprInlineFunctionExpr) T(xprMapConstructor) T(xprMapConstructorEntry) T(xprMapKeyExpr) T(  \
                              xprMapValueExpr) T(xprArrayConstructor) T(xprSquareArrayConstructor)                     \
                              T(xprCurlyArrayConstructor) T(xprUnaryLookup) T(xprSingleType) T(xprTypeDeclaration) T(  \
                                  xprSequenceType) T(xprOccurrenceIndicator) T(xprItemType) T(xprAtomicOrUnionType)    \
                                  T(xprKindTest) T(xprAnyKindTest) T(                                                  \
                                      xprDocumentTest) T(xprTextTest) T(xprCommentTest) T(xprNamespaceNodeTest)        \
                                      T(xprPITest) T(xprAttributeTest) T(xprAttribNameOrWildcard) T(                   \
                                          xprSchemaAttributeTest) T(xprAttributeDeclaration)                           \
                                          T(xprElementTest) T(xprElementNameOrWildcard) T(xprSchemaElementTest) T(     \
                                              xprElementDeclaration) T(xprAttributeName)                               \
                                              T(xprElementName) T(xprSimpleTypeName) T(xprTypeName) T(                 \
                                                  xprFunctionTest) T(xprAnyFunctionTest) T(xprTypedFunctionTest)       \
                                                  T(xprMapTest) T(xprAnyMapTest) T(xprTypedMapTest) T(xprArrayTest) T( \
                                                      xprAnyArrayTest)                                                 \
                                                      T(xprTypedArrayTest) T(xprParenthesizedItemType) T(xprPattern30) \
                                                          T(xprPredicatePattern) T(xprUnionExprP)                      \
                                                              T(xprIntersectExceptExprP) T(xprPathExprP)               \
                                                                  T(xprRootedPath) T(xprFunctionCallP) T(              \
                                                                      xprOuterFunctionName) T(xprArgumentListP)        \
                                                                      T(xprArgumentP) T(xprRelativePathExprP)          \
                                                                          T(xprStepExprP) T(xprPostfixExprP)           \
                                                                              T(xprParenthesizedExprP) T(xprAxisStepP) \
                                                                                  T(xprForwardStepP)                   \
                                                                                      T(xprForwardAxisP) T(xprAVT)     \
                                                                                          T(xprERROR)
// clang-format on

enum TyXPath31ParserRule : std::uint8_t {
// Makes each name of the list an enumerator whose value is its place there: xprParamList is 0,
// xprParam 1, xprFunctionBody 2, xprEnclosedExpr 3, xprExpr 4. XPath31Names_y.cpp expands the same
// list into strings, which keeps value and name in step whatever the order. A name put in, taken
// out or moved shifts the values of the rules after it. Code that uses the enumerators follows
// when rebuilt, but a rule number stored elsewhere would then mean another rule, and the ranges
// given at the top would no longer hold.
#define XPATH31_RULE_ENUM(N) N,
  XPATH31_PARSER_RULES(XPATH31_RULE_ENUM)
#undef XPATH31_RULE_ENUM
};

// The number of enumerators with xprERROR counted, so the values run from 0 to 127 and 127 of them
// are real rules. The grammar's Rules, Chains and RuleBody arrays have this length and are indexed
// by the rule itself, and XPath31ParserRuleToStr compares with it before reading its name table.
// It is written by hand: one more rule in the list means 129 here. The one-byte type of the
// enumeration has room for values up to 255.
constexpr int XPath31ParserRuleCount = 128;
// Holds while xprERROR has the value 127. One more rule before it moves it to 128 and stops the
// build until the count is raised; one rule fewer moves it to 126 with the same effect. A name
// added after xprERROR would pass here, since xprERROR stays at 127, but the size check on the
// name table in XPath31Names_y.cpp would then fail with 129 names against 128.
static_assert(xprERROR == XPath31ParserRuleCount - 1);

// The text form of a rule: its member name without "xpr" ("Expr", "AVT",
// "ERROR"). Listeners receive rule names in this form.
StringView XPath31ParserRuleToStr(TyXPath31ParserRule Rule);
