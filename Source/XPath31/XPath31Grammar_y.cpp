/*
 * Builds, on first use, one constant grammar in table form for XPath expressions, XSLT patterns
 * and attribute value templates, and answers which tokens can begin a rule. Define writes every
 * rule as a small tree of nodes through TyBuilder; the trees refer to one another by rule number,
 * so together they form a graph kept in one vector and linked by index. Later passes read that
 * graph and add first-token sets, one flat operation per node, a summary per rule, and the chains
 * of rules that are entered without reading a token. These passes use the results of earlier ones,
 * so their order in Build matters.
 */
#include "XPath31/XPath31Grammar_y.h"

#include <array>
#include <initializer_list>

#include "System/Exceptions_y.h"

namespace XPath31Grammar {
namespace {
// Appends nodes to the grammar and hands back their indexes, which serve as child links. Arguments
// are evaluated before the call that takes them, so children have lower indexes than their parent,
// and a braced list numbers its elements from left to right. The builder holds only a reference,
// so the grammar must outlive it.
class TyBuilder {
 public:
  // -1 marks a rule without a right-hand side; MakeRuleInfo skips such rules, and Build asserts
  // that none is left before xprERROR.
  explicit TyBuilder(TyGrammar& G) : _G(G) {
    for (int& Body : _G.RuleBody) Body = -1;
  }

  // Starts the right-hand side of Rule: terminals made until the next Rule
  // belong to it.
  void Rule(TyXPath31ParserRule R) { _Rule = R; }
  // Files the root node under the rule named by the last Rule call. Rule has to be a separate
  // statement before this one, because the terminals in the argument are made, and stamped with
  // the current rule, before Body itself runs.
  void Body(int Node) { _G.RuleBody[_Rule] = Node; }

  // Makes a terminal. The type belongs to this use of the token and not to the token itself, so
  // one token can be an operator in one rule and a number sign in another. Text is omitted where
  // the spelling varies, as for names and literals.
  int T(TyXPath31Token Token, TyXPath31TokenType Type, StringView Text = {}) {
    TyNode N;
    N.Kind = TyKind::Term;
    N.Token = Token;
    N.Type = Type;
    N.Rule = _Rule;
    N.Text = Text;
    // The token's name followed by the rule's name in square brackets. It is not unique per node:
    // the two "in" terminals of xprQuantifiedExpr get the same string.
    N.Context = String(XPath31TokenToStr(Token)) + u"[" + String(XPath31ParserRuleToStr(_Rule)) + u"]";
    return Add(std::move(N));
  }
  // Refers to a rule by number, not by the index of its body, so a rule can be used before it is
  // defined and can contain itself. Here N.Rule is the rule referred to, whereas in a terminal it
  // is the rule the terminal stands in.
  int R(TyXPath31ParserRule Rule) {
    TyNode N;
    N.Kind = TyKind::Rule;
    N.Rule = Rule;
    return Add(std::move(N));
  }
  int Seq(std::initializer_list<int> Kids) { return Composite(TyKind::Seq, Kids); }
  int Alt(std::initializer_list<int> Kids) { return Composite(TyKind::Alt, Kids); }
  int Opt(int Kid) { return Composite(TyKind::Opt, {Kid}); }
  int Star(int Kid) { return Composite(TyKind::Star, {Kid}); }
  // A (Separator A)*.
  int List(TyXPath31ParserRule A, TyXPath31Token Separator, TyXPath31TokenType Type, StringView Text) {
    // For xprParamList, the first rule defined, this makes node 0 for the first xprParam, 1 for
    // the comma, 2 for the repeated xprParam, 3 for the inner sequence, 4 for the repetition and 5
    // for the whole, so the body of xprParamList is 5. At least one A is required; callers that
    // accept an empty list wrap the result in Opt.
    return Seq({R(A), Star(Seq({T(Separator, Type, Text), R(A)}))});
  }

 private:
  int Composite(TyKind Kind, std::initializer_list<int> Kids) {
    TyNode N;
    N.Kind = Kind;
    N.Kids.assign(Kids.begin(), Kids.end());
    return Add(std::move(N));
  }
  // Returns an index because the vector may move its nodes as it grows, which would break pointers
  // to them.
  int Add(TyNode&& N) {
    _G.Nodes.push_back(std::move(N));
    return int(_G.Nodes.size()) - 1;
  }

  TyGrammar& _G;
  TyXPath31ParserRule _Rule = xprERROR;
};

// Writes the right-hand side of every rule. Words that are spelt alike but mean different things
// have separate tokens, so that the first token can settle a choice: X_EQName_ALT_3 begins a
// function call, X_EQName_ALT_4 a named function reference and X_EQName a name test. Alternatives
// are listed in order of preference, since MakeOps takes the first one that fits a token.
void Define(TyBuilder& B) {
  // Short names for the token types.
  constexpr auto Axis = xtAxis, Bracket = xtBracket, Ctor = xtConstructor, Fn = xtFunctionCall, Item = xtItemType,
                 Kw = xtKeyword, Op = xtOperator, Sym = xtSymbol, Slash = xtSlash, NoScope = xtNameTestNoScope,
                 Var = xtVariable, VarRef = xtVariableRef;
  // An axis name and "::".
  auto AxisOf = [&B](TyXPath31Token Name, StringView Text) {
    // The terminals belong to whichever rule is current when the helper is called, so
    // xprForwardAxis and xprForwardAxisP each get their own "child" nodes with their own context
    // strings.
    return B.Seq({B.T(Name, Axis, Text), B.T(X_ColonColon, Axis, u"::")});
  };

  B.Rule(xprParamList);
  B.Body(B.List(xprParam, X_Comma, Sym, u","));
  B.Rule(xprParam);
  B.Body(B.Seq({B.T(X_Dollar, Var, u"$"), B.T(X_EQName_ALT_1, Var), B.Opt(B.R(xprTypeDeclaration))}));
  B.Rule(xprFunctionBody);
  B.Body(B.R(xprEnclosedExpr));
  B.Rule(xprEnclosedExpr);
  // The expression is optional, so "{}" is accepted as a function body and after "array".
  B.Body(B.Seq({B.T(X_LCurlyBracket, Ctor, u"{"), B.Opt(B.R(xprExpr)), B.T(X_RCurlyBracket, Ctor, u"}")}));
  B.Rule(xprExpr);
  B.Body(B.List(xprExprSingle, X_Comma, Op, u","));
  B.Rule(xprExprSingle);
  B.Body(B.Alt({B.R(xprForExpr), B.R(xprLetExpr), B.R(xprQuantifiedExpr), B.R(xprIfExpr), B.R(xprOrExpr)}));
  B.Rule(xprForExpr);
  B.Body(B.Seq({B.R(xprSimpleForClause), B.T(X_Return, Kw, u"return"), B.R(xprExprSingle)}));
  B.Rule(xprSimpleForClause);
  B.Body(B.Seq({B.T(X_For, Kw, u"for"), B.List(xprSimpleForBinding, X_Comma, Sym, u",")}));
  B.Rule(xprSimpleForBinding);
  B.Body(B.Seq({B.T(X_Dollar, Var, u"$"), B.R(xprVarName), B.T(X_In, Kw, u"in"), B.R(xprExprSingle)}));
  B.Rule(xprLetExpr);
  B.Body(B.Seq({B.R(xprSimpleLetClause), B.T(X_Return, Kw, u"return"), B.R(xprExprSingle)}));
  B.Rule(xprSimpleLetClause);
  B.Body(B.Seq({B.T(X_Let, Kw, u"let"), B.List(xprSimpleLetBinding, X_Comma, Sym, u",")}));
  B.Rule(xprSimpleLetBinding);
  B.Body(B.Seq({B.T(X_Dollar, Var, u"$"), B.R(xprVarName), B.T(X_ColonEqual, Sym, u":="), B.R(xprExprSingle)}));
  B.Rule(xprQuantifiedExpr);
  B.Body(B.Seq({B.Alt({B.T(X_Some, Kw, u"some"), B.T(X_Every, Kw, u"every")}), B.T(X_Dollar, Var, u"$"),
                B.R(xprVarName), B.T(X_In, Kw, u"in"), B.R(xprExprSingle),
                B.Star(B.Seq({B.T(X_Comma, Sym, u","), B.T(X_Dollar, Var, u"$"), B.R(xprVarName), B.T(X_In, Kw, u"in"),
                              B.R(xprExprSingle)})),
                B.T(X_Satisfies, Kw, u"satisfies"), B.R(xprExprSingle)}));
  B.Rule(xprIfExpr);
  B.Body(
      B.Seq({B.T(X_If, Kw, u"if"), B.T(X_LParenthesis, Bracket, u"("), B.R(xprExpr), B.T(X_RParenthesis, Bracket, u")"),
             B.T(X_Then, Kw, u"then"), B.R(xprExprSingle), B.T(X_Else, Kw, u"else"), B.R(xprExprSingle)}));
  B.Rule(xprOrExpr);
  // From here down to xprUnaryExpr each rule holds operands of the next tighter level, which is
  // what gives the operators their precedence. In "1 + 2 * 3", xprAdditiveExpr has the operands
  // "1" and "2 * 3", because "*" is consumed one level further down.
  B.Body(B.List(xprAndExpr, X_Or, Op, u"or"));
  B.Rule(xprAndExpr);
  B.Body(B.List(xprComparisonExpr, X_And, Op, u"and"));
  B.Rule(xprComparisonExpr);
  // Opt and not Star: a comparison takes at most one operator, so "a = b = c" does not match
  // without parentheses, whereas "a or b or c" matches through the repetition in List. The range,
  // "instance of", "treat as", "castable as" and "cast as" rules are limited in the same way.
  B.Body(B.Seq(
      {B.R(xprStringConcatExpr),
       B.Opt(B.Seq({B.Alt({B.R(xprValueComp), B.R(xprGeneralComp), B.R(xprNodeComp)}), B.R(xprStringConcatExpr)}))}));
  B.Rule(xprStringConcatExpr);
  B.Body(B.List(xprRangeExpr, X_VBarVBar, Op, u"||"));
  B.Rule(xprRangeExpr);
  B.Body(B.Seq({B.R(xprAdditiveExpr), B.Opt(B.Seq({B.T(X_To, Op, u"to"), B.R(xprAdditiveExpr)}))}));
  B.Rule(xprAdditiveExpr);
  B.Body(B.Seq({B.R(xprMultiplicativeExpr),
                B.Star(B.Seq({B.Alt({B.T(X_Plus, Op, u"+"), B.T(X_Minus, Op, u"-")}), B.R(xprMultiplicativeExpr)}))}));
  B.Rule(xprMultiplicativeExpr);
  B.Body(B.Seq({B.R(xprUnionExpr), B.Star(B.Seq({B.Alt({B.T(X_Asterisk, Op, u"*"), B.T(X_Div, Op, u"div"),
                                                        B.T(X_IDiv, Op, u"idiv"), B.T(X_Mod, Op, u"mod")}),
                                                 B.R(xprUnionExpr)}))}));
  B.Rule(xprUnionExpr);
  B.Body(B.Seq({B.R(xprIntersectExceptExpr), B.Star(B.Seq({B.Alt({B.T(X_Union, Op, u"union"), B.T(X_VBar, Op, u"|")}),
                                                           B.R(xprIntersectExceptExpr)}))}));
  B.Rule(xprIntersectExceptExpr);
  B.Body(B.Seq(
      {B.R(xprInstanceofExpr), B.Star(B.Seq({B.Alt({B.T(X_Intersect, Op, u"intersect"), B.T(X_Except, Op, u"except")}),
                                             B.R(xprInstanceofExpr)}))}));
  B.Rule(xprInstanceofExpr);
  B.Body(B.Seq({B.R(xprTreatExpr),
                B.Opt(B.Seq({B.T(X_Instance, Op, u"instance"), B.T(X_Of, Op, u"of"), B.R(xprSequenceType)}))}));
  B.Rule(xprTreatExpr);
  B.Body(B.Seq(
      {B.R(xprCastableExpr), B.Opt(B.Seq({B.T(X_Treat, Op, u"treat"), B.T(X_As, Op, u"as"), B.R(xprSequenceType)}))}));
  B.Rule(xprCastableExpr);
  B.Body(B.Seq(
      {B.R(xprCastExpr), B.Opt(B.Seq({B.T(X_Castable, Op, u"castable"), B.T(X_As, Op, u"as"), B.R(xprSingleType)}))}));
  B.Rule(xprCastExpr);
  B.Body(
      B.Seq({B.R(xprArrowExpr), B.Opt(B.Seq({B.T(X_Cast, Op, u"cast"), B.T(X_As, Op, u"as"), B.R(xprSingleType)}))}));
  B.Rule(xprArrowExpr);
  B.Body(B.Seq({B.R(xprUnaryExpr),
                B.Star(B.Seq({B.T(X_Arrow, Op, u"=>"), B.R(xprArrowFunctionSpecifier), B.R(xprArgumentList)}))}));
  B.Rule(xprUnaryExpr);
  // A sign in front of a value is typed as part of a number, while the same tokens between two
  // operands in xprAdditiveExpr are operators. Since this body starts with a repetition and not
  // with a rule, MakeRuleInfo gives it no inner rule, and the chains that come down from xprOrExpr
  // stop here.
  B.Body(B.Seq({B.Star(B.Alt({B.T(X_Minus, xtNumber, u"-"), B.T(X_Plus, xtNumber, u"+")})), B.R(xprValueExpr)}));
  B.Rule(xprValueExpr);
  B.Body(B.R(xprSimpleMapExpr));
  B.Rule(xprGeneralComp);
  B.Body(B.Alt({B.T(X_Equal, Op, u"="), B.T(X_NotEqual, Op, u"!="), B.T(X_Lt, Op, u"<"), B.T(X_LtEqual, Op, u"<="),
                B.T(X_Gt, Op, u">"), B.T(X_GtEqual, Op, u">=")}));
  B.Rule(xprValueComp);
  B.Body(B.Alt({B.T(X_FortranEq, Op, u"eq"), B.T(X_FortranNe, Op, u"ne"), B.T(X_FortranLt, Op, u"lt"),
                B.T(X_FortranLe, Op, u"le"), B.T(X_FortranGt, Op, u"gt"), B.T(X_FortranGe, Op, u"ge")}));
  B.Rule(xprNodeComp);
  B.Body(B.Alt({B.T(X_Is, Op, u"is"), B.T(X_LtLt, Op, u"<<"), B.T(X_GtGt, Op, u">>")}));
  B.Rule(xprSimpleMapExpr);
  B.Body(B.List(xprPathExpr, X_Bang, Op, u"!"));
  B.Rule(xprPathExpr);
  // A lone "/" is a complete path, but "//" must be followed by a step.
  B.Body(B.Alt({B.Seq({B.T(X_Slash, Slash, u"/"), B.Opt(B.R(xprRelativePathExpr))}),
                B.Seq({B.T(X_SlashSlash, Slash, u"//"), B.R(xprRelativePathExpr)}), B.R(xprRelativePathExpr)}));
  B.Rule(xprRelativePathExpr);
  B.Body(B.Seq({B.R(xprStepExpr), B.Star(B.Seq({B.Alt({B.T(X_Slash, Slash, u"/"), B.T(X_SlashSlash, Slash, u"//")}),
                                                B.R(xprStepExpr)}))}));
  B.Rule(xprStepExpr);
  B.Body(B.Alt({B.R(xprPostfixExpr), B.R(xprAxisStep)}));
  B.Rule(xprAxisStep);
  // xprPredicateList can match nothing, so a step without predicates needs no alternative of its
  // own.
  B.Body(B.Seq({B.Alt({B.R(xprReverseStep), B.R(xprForwardStep)}), B.R(xprPredicateList)}));
  B.Rule(xprForwardStep);
  B.Body(B.Alt({B.Seq({B.R(xprForwardAxis), B.R(xprNodeTest)}), B.R(xprAbbrevForwardStep)}));
  B.Rule(xprForwardAxis);
  B.Body(B.Alt({AxisOf(X_Child, u"child"), AxisOf(X_Descendant, u"descendant"), AxisOf(X_Attribute_ALT_2, u"attribute"),
                AxisOf(X_Self, u"self"), AxisOf(X_DescendantOrSelf, u"descendant-or-self"),
                AxisOf(X_FollowingSibling, u"following-sibling"), AxisOf(X_Following, u"following"),
                AxisOf(X_Namespace, u"namespace")}));
  B.Rule(xprAbbrevForwardStep);
  // Because "@" is optional, the tokens that begin this rule are "@" and also everything that
  // begins a node test.
  B.Body(B.Seq({B.Opt(B.T(X_At, Axis, u"@")), B.R(xprNodeTest)}));
  B.Rule(xprReverseStep);
  B.Body(B.Alt({B.Seq({B.R(xprReverseAxis), B.R(xprNodeTest)}), B.R(xprAbbrevReverseStep)}));
  B.Rule(xprReverseAxis);
  B.Body(B.Alt({AxisOf(X_Parent, u"parent"), AxisOf(X_Ancestor, u"ancestor"),
                AxisOf(X_PrecedingSibling, u"preceding-sibling"), AxisOf(X_Preceding, u"preceding"),
                AxisOf(X_AncestorOrSelf, u"ancestor-or-self")}));
  B.Rule(xprAbbrevReverseStep);
  B.Body(B.T(X_DotDot, Axis, u".."));
  B.Rule(xprNodeTest);
  B.Body(B.Alt({B.R(xprKindTest), B.R(xprNameTest)}));
  B.Rule(xprNameTest);
  B.Body(B.Alt({B.T(X_EQName, xtNameTest), B.R(xprWildcard)}));
  B.Rule(xprWildcard);
  B.Body(B.Alt({B.T(X_Asterisk, xtNameTest, u"*"), B.T(X_NCNameColonAsterisk, xtNameTest),
                B.T(X_AsteriskColonNCName, xtNameTest), B.T(X_BracedURILiteralAsterisk, xtNameTest)}));
  B.Rule(xprPostfixExpr);
  // Predicates, argument lists and lookups may follow in any mixture and number, as in
  // "$f(1)[2]?name".
  B.Body(B.Seq({B.R(xprPrimaryExpr), B.Star(B.Alt({B.R(xprPredicate), B.R(xprArgumentList), B.R(xprLookup)}))}));
  B.Rule(xprArgumentList);
  B.Body(B.Seq(
      {B.T(X_LParenthesis, Fn, u"("), B.Opt(B.List(xprArgument, X_Comma, Sym, u",")), B.T(X_RParenthesis, Fn, u")")}));
  B.Rule(xprPredicateList);
  B.Body(B.Star(B.R(xprPredicate)));
  B.Rule(xprPredicate);
  // The brackets are operators here but plain brackets in xprSquareArrayConstructor, although the
  // tokens are the same; only the rule tells the two uses apart.
  B.Body(B.Seq({B.T(X_LSquareBracket, Op, u"["), B.R(xprExpr), B.T(X_RSquareBracket, Op, u"]")}));
  B.Rule(xprLookup);
  B.Body(B.Seq({B.T(X_QMark, Op, u"?"), B.R(xprKeySpecifier)}));
  B.Rule(xprKeySpecifier);
  B.Body(B.Alt({B.T(X_NCName, xtKeySpecifier), B.T(X_IntegerLiteral, xtKeySpecifier), B.R(xprParenthesizedExpr),
                B.T(X_Asterisk, xtKeySpecifier, u"*")}));
  B.Rule(xprArrowFunctionSpecifier);
  B.Body(B.Alt({B.T(X_EQName_ALT_2, Fn), B.R(xprVarRef), B.R(xprParenthesizedExpr)}));
  B.Rule(xprPrimaryExpr);
  B.Body(
      B.Alt({B.R(xprLiteral), B.R(xprVarRef), B.R(xprParenthesizedExpr), B.R(xprContextItemExpr), B.R(xprFunctionCall),
             B.R(xprFunctionItemExpr), B.R(xprMapConstructor), B.R(xprArrayConstructor), B.R(xprUnaryLookup)}));
  B.Rule(xprLiteral);
  B.Body(B.Alt({B.T(X_NumericLiteral, xtNumber), B.T(X_StringLiteral, xtString)}));
  B.Rule(xprVarRef);
  B.Body(B.Seq({B.T(X_Dollar, VarRef, u"$"), B.T(X_EQName_ALT_1, VarRef)}));
  B.Rule(xprVarName);
  B.Body(B.T(X_EQName_ALT_1, Var));
  B.Rule(xprParenthesizedExpr);
  B.Body(B.Seq({B.T(X_LParenthesis, Bracket, u"("), B.Opt(B.R(xprExpr)), B.T(X_RParenthesis, Bracket, u")")}));
  B.Rule(xprContextItemExpr);
  B.Body(B.T(X_Dot, xtContextItem, u"."));
  B.Rule(xprFunctionCall);
  B.Body(B.Seq({B.T(X_EQName_ALT_3, Fn), B.R(xprArgumentList)}));
  B.Rule(xprArgument);
  // An argument expression can itself begin with "?" through xprUnaryLookup, which uses X_QMark.
  // The placeholder therefore has its own token, X_QMark_ALT_1, without which the first token
  // could not decide between the two.
  B.Body(B.Alt({B.R(xprExprSingle), B.R(xprArgumentPlaceholder)}));
  B.Rule(xprArgumentPlaceholder);
  B.Body(B.T(X_QMark_ALT_1, Fn, u"?"));
  B.Rule(xprFunctionItemExpr);
  B.Body(B.Alt({B.R(xprNamedFunctionRef), B.R(xprInlineFunctionExpr)}));
  B.Rule(xprNamedFunctionRef);
  B.Body(B.Seq({B.T(X_EQName_ALT_4, Ctor), B.T(X_Hash, Ctor, u"#"), B.T(X_IntegerLiteral, xtNumber)}));
  B.Rule(xprInlineFunctionExpr);
  B.Body(B.Seq({B.T(X_Function_ALT_1, Ctor, u"function"), B.T(X_LParenthesis, Ctor, u"("), B.Opt(B.R(xprParamList)),
                B.T(X_RParenthesis, Ctor, u")"), B.Opt(B.Seq({B.T(X_As, Kw, u"as"), B.R(xprSequenceType)})),
                B.R(xprFunctionBody)}));
  B.Rule(xprMapConstructor);
  B.Body(B.Seq({B.T(X_Map_ALT_1, Ctor, u"map"), B.T(X_LCurlyBracket, Ctor, u"{"),
                B.Opt(B.List(xprMapConstructorEntry, X_Comma, Sym, u",")), B.T(X_RCurlyBracket, Ctor, u"}")}));
  B.Rule(xprMapConstructorEntry);
  B.Body(B.Seq({B.R(xprMapKeyExpr), B.T(X_Colon, Sym, u":"), B.R(xprMapValueExpr)}));
  B.Rule(xprMapKeyExpr);
  B.Body(B.R(xprExprSingle));
  B.Rule(xprMapValueExpr);
  B.Body(B.R(xprExprSingle));
  B.Rule(xprArrayConstructor);
  B.Body(B.Alt({B.R(xprSquareArrayConstructor), B.R(xprCurlyArrayConstructor)}));
  B.Rule(xprSquareArrayConstructor);
  B.Body(B.Seq({B.T(X_LSquareBracket, Bracket, u"["), B.Opt(B.List(xprExprSingle, X_Comma, Sym, u",")),
                B.T(X_RSquareBracket, Bracket, u"]")}));
  B.Rule(xprCurlyArrayConstructor);
  B.Body(B.Seq({B.T(X_Array_ALT_1, Ctor, u"array"), B.R(xprEnclosedExpr)}));
  B.Rule(xprUnaryLookup);
  B.Body(B.Seq({B.T(X_QMark, Op, u"?"), B.R(xprKeySpecifier)}));
  B.Rule(xprSingleType);
  B.Body(B.Seq({B.R(xprSimpleTypeName), B.Opt(B.T(X_QMark_ALT_2, xtSchemaSimpleTypeName, u"?"))}));
  B.Rule(xprTypeDeclaration);
  B.Body(B.Seq({B.T(X_As, Kw, u"as"), B.R(xprSequenceType)}));
  B.Rule(xprSequenceType);
  // The occurrence indicator belongs to the second alternative only, so "empty-sequence()" cannot
  // be followed by "?", "*" or "+".
  B.Body(B.Alt({B.Seq({B.T(X_EmptySequence, Item, u"empty-sequence"), B.T(X_LParenthesis, Item, u"("),
                       B.T(X_RParenthesis, Item, u")")}),
                B.Seq({B.R(xprItemType), B.Opt(B.R(xprOccurrenceIndicator))})}));
  B.Rule(xprOccurrenceIndicator);
  B.Body(
      B.Alt({B.T(X_QMark, xtOccurrence, u"?"), B.T(X_Asterisk, xtOccurrence, u"*"), B.T(X_Plus, xtOccurrence, u"+")}));
  B.Rule(xprItemType);
  B.Body(B.Alt({B.R(xprKindTest),
                B.Seq({B.T(X_Item, Item, u"item"), B.T(X_LParenthesis, Item, u"("), B.T(X_RParenthesis, Item, u")")}),
                B.R(xprFunctionTest), B.R(xprMapTest), B.R(xprArrayTest), B.R(xprAtomicOrUnionType),
                B.R(xprParenthesizedItemType)}));
  B.Rule(xprAtomicOrUnionType);
  B.Body(B.T(X_EQName, xtSchemaAtomicOrUnionType));
  B.Rule(xprKindTest);
  B.Body(B.Alt({B.R(xprDocumentTest), B.R(xprElementTest), B.R(xprAttributeTest), B.R(xprSchemaElementTest),
                B.R(xprSchemaAttributeTest), B.R(xprPITest), B.R(xprCommentTest), B.R(xprTextTest),
                B.R(xprNamespaceNodeTest), B.R(xprAnyKindTest)}));
  // "word" "(" ")" with every token an item type.
  auto Empty = [&B](TyXPath31Token Word, StringView Text) {
    // Takes the current rule at the time of the call, as AxisOf does, so each test that uses it
    // owns its three terminals.
    return B.Seq({B.T(Word, Item, Text), B.T(X_LParenthesis, Item, u"("), B.T(X_RParenthesis, Item, u")")});
  };
  B.Rule(xprAnyKindTest);
  B.Body(Empty(X_Node, u"node"));
  B.Rule(xprDocumentTest);
  B.Body(B.Seq({B.T(X_DocumentNode, Item, u"document-node"), B.T(X_LParenthesis, Item, u"("),
                B.Opt(B.Alt({B.R(xprElementTest), B.R(xprSchemaElementTest)})), B.T(X_RParenthesis, Item, u")")}));
  B.Rule(xprTextTest);
  B.Body(Empty(X_Text, u"text"));
  B.Rule(xprCommentTest);
  B.Body(Empty(X_Comment, u"comment"));
  B.Rule(xprNamespaceNodeTest);
  B.Body(Empty(X_NamespaceNode, u"namespace-node"));
  B.Rule(xprPITest);
  B.Body(B.Seq({B.T(X_ProcessingInstruction, Item, u"processing-instruction"), B.T(X_LParenthesis, Item, u"("),
                B.Opt(B.Alt({B.T(X_NCName, Item), B.T(X_StringLiteral, Item)})), B.T(X_RParenthesis, Item, u")")}));
  B.Rule(xprAttributeTest);
  // The type name can appear only after a name or "*". Unlike xprElementTest, this rule has no "?"
  // after the type name.
  B.Body(B.Seq({B.T(X_Attribute_ALT_1, Item, u"attribute"), B.T(X_LParenthesis, Item, u"("),
                B.Opt(B.Seq({B.R(xprAttribNameOrWildcard), B.Opt(B.Seq({B.T(X_Comma, Sym, u","), B.R(xprTypeName)}))})),
                B.T(X_RParenthesis, Item, u")")}));
  B.Rule(xprAttribNameOrWildcard);
  B.Body(B.Alt({B.R(xprAttributeName), B.T(X_Asterisk, NoScope, u"*")}));
  B.Rule(xprSchemaAttributeTest);
  B.Body(B.Seq({B.T(X_SchemaAttribute, Item, u"schema-attribute"), B.T(X_LParenthesis, Item, u"("),
                B.R(xprAttributeDeclaration), B.T(X_RParenthesis, Item, u")")}));
  B.Rule(xprAttributeDeclaration);
  B.Body(B.R(xprAttributeName));
  B.Rule(xprElementTest);
  B.Body(
      B.Seq({B.T(X_Element, Item, u"element"), B.T(X_LParenthesis, Item, u"("),
             B.Opt(B.Seq({B.R(xprElementNameOrWildcard), B.Opt(B.Seq({B.T(X_Comma, Sym, u","), B.R(xprTypeName),
                                                                      B.Opt(B.T(X_QMark, xtSchemaTypeName, u"?"))}))})),
             B.T(X_RParenthesis, Item, u")")}));
  B.Rule(xprElementNameOrWildcard);
  B.Body(B.Alt({B.R(xprElementName), B.T(X_Asterisk, NoScope, u"*")}));
  B.Rule(xprSchemaElementTest);
  B.Body(B.Seq({B.T(X_SchemaElement, Item, u"schema-element"), B.T(X_LParenthesis, Item, u"("),
                B.R(xprElementDeclaration), B.T(X_RParenthesis, Item, u")")}));
  B.Rule(xprElementDeclaration);
  B.Body(B.R(xprElementName));
  B.Rule(xprAttributeName);
  B.Body(B.T(X_EQName, NoScope));
  B.Rule(xprElementName);
  B.Body(B.T(X_EQName, NoScope));
  B.Rule(xprSimpleTypeName);
  B.Body(B.T(X_EQName, xtSchemaSimpleTypeName));
  B.Rule(xprTypeName);
  B.Body(B.T(X_EQName, xtSchemaTypeName));
  B.Rule(xprFunctionTest);
  B.Body(B.Alt({B.R(xprAnyFunctionTest), B.R(xprTypedFunctionTest)}));
  // "word" "(" "*" ")" with every token an item type.
  auto Any = [&B](TyXPath31Token Word, StringView Text) {
    return B.Seq({B.T(Word, Item, Text), B.T(X_LParenthesis, Item, u"("), B.T(X_Asterisk, Item, u"*"),
                  B.T(X_RParenthesis, Item, u")")});
  };
  B.Rule(xprAnyFunctionTest);
  // "function(*)" and "function(item()) as item()" begin with the same word, so the word has one
  // token for each form, and xprFunctionTest can choose before the parenthesis is read. The map
  // and array tests are split in the same way.
  B.Body(Any(X_Function_ALT_3, u"function"));
  B.Rule(xprTypedFunctionTest);
  B.Body(B.Seq({B.T(X_Function_ALT_2, Item, u"function"), B.T(X_LParenthesis, Item, u"("),
                B.Opt(B.List(xprSequenceType, X_Comma, Sym, u",")), B.T(X_RParenthesis, Item, u")"),
                B.T(X_As, Kw, u"as"), B.R(xprSequenceType)}));
  B.Rule(xprMapTest);
  B.Body(B.Alt({B.R(xprAnyMapTest), B.R(xprTypedMapTest)}));
  B.Rule(xprAnyMapTest);
  B.Body(Any(X_Map_ALT_3, u"map"));
  B.Rule(xprTypedMapTest);
  B.Body(B.Seq({B.T(X_Map_ALT_2, Item, u"map"), B.T(X_LParenthesis, Item, u"("), B.R(xprAtomicOrUnionType),
                B.T(X_Comma, Sym, u","), B.R(xprSequenceType), B.T(X_RParenthesis, Item, u")")}));
  B.Rule(xprArrayTest);
  B.Body(B.Alt({B.R(xprAnyArrayTest), B.R(xprTypedArrayTest)}));
  B.Rule(xprAnyArrayTest);
  B.Body(Any(X_Array_ALT_3, u"array"));
  B.Rule(xprTypedArrayTest);
  B.Body(B.Seq({B.T(X_Array_ALT_2, Item, u"array"), B.T(X_LParenthesis, Item, u"("), B.R(xprSequenceType),
                B.T(X_RParenthesis, Item, u")")}));
  B.Rule(xprParenthesizedItemType);
  B.Body(B.Seq({B.T(X_LParenthesis, Bracket, u"("), B.R(xprItemType), B.T(X_RParenthesis, Bracket, u")")}));

  // XSLT 3.0 patterns.
  B.Rule(xprPattern30);
  // Only a predicate pattern begins with ".", so this choice too is settled by the first token.
  B.Body(B.Alt({B.R(xprPredicatePattern), B.R(xprUnionExprP)}));
  B.Rule(xprPredicatePattern);
  B.Body(B.Seq({B.T(X_Dot, xtContextItem, u"."), B.R(xprPredicateList)}));
  B.Rule(xprUnionExprP);
  B.Body(B.Seq({B.R(xprIntersectExceptExprP), B.Star(B.Seq({B.Alt({B.T(X_Union, Op, u"union"), B.T(X_VBar, Op, u"|")}),
                                                            B.R(xprIntersectExceptExprP)}))}));
  B.Rule(xprIntersectExceptExprP);
  B.Body(B.Seq(
      {B.R(xprPathExprP),
       B.Star(B.Seq({B.Alt({B.T(X_Intersect, Op, u"intersect"), B.T(X_Except, Op, u"except")}), B.R(xprPathExprP)}))}));
  B.Rule(xprPathExprP);
  // A variable reference or function call can stand only at the start of a pattern path, through
  // xprRootedPath; later steps come from xprStepExprP, which has neither. As in xprPathExpr, "/"
  // may stand alone and "//" may not.
  B.Body(B.Alt({B.R(xprRootedPath), B.Seq({B.T(X_Slash, Slash, u"/"), B.Opt(B.R(xprRelativePathExprP))}),
                B.Seq({B.T(X_SlashSlash, Slash, u"//"), B.R(xprRelativePathExprP)}), B.R(xprRelativePathExprP)}));
  B.Rule(xprRootedPath);
  B.Body(B.Seq({B.Alt({B.R(xprVarRef), B.R(xprFunctionCallP)}), B.R(xprPredicateList),
                B.Opt(B.Seq({B.Alt({B.T(X_Slash, Slash, u"/"), B.T(X_SlashSlash, Slash, u"//")}),
                             B.R(xprRelativePathExprP)}))}));
  B.Rule(xprFunctionCallP);
  B.Body(B.Seq({B.R(xprOuterFunctionName), B.R(xprArgumentListP)}));
  B.Rule(xprOuterFunctionName);
  B.Body(B.T(X_EQName_ALT_3, Fn));
  B.Rule(xprArgumentListP);
  B.Body(B.Seq({B.T(X_LParenthesis, Ctor, u"("), B.Opt(B.List(xprArgumentP, X_Comma, Sym, u",")),
                B.T(X_RParenthesis, Ctor, u")")}));
  B.Rule(xprArgumentP);
  B.Body(B.Alt({B.R(xprVarRef), B.R(xprLiteral)}));
  B.Rule(xprRelativePathExprP);
  B.Body(B.Seq({B.R(xprStepExprP), B.Star(B.Seq({B.Alt({B.T(X_Slash, Slash, u"/"), B.T(X_SlashSlash, Slash, u"//")}),
                                                 B.R(xprStepExprP)}))}));
  B.Rule(xprStepExprP);
  B.Body(B.Alt({B.R(xprPostfixExprP), B.R(xprAxisStepP)}));
  B.Rule(xprPostfixExprP);
  B.Body(B.Seq({B.R(xprParenthesizedExprP), B.R(xprPredicateList)}));
  B.Rule(xprParenthesizedExprP);
  B.Body(B.Seq({B.T(X_LParenthesis, Ctor, u"("), B.R(xprUnionExprP), B.T(X_RParenthesis, Ctor, u")")}));
  B.Rule(xprAxisStepP);
  B.Body(B.Seq({B.R(xprForwardStepP), B.R(xprPredicateList)}));
  B.Rule(xprForwardStepP);
  // The abbreviated step and the node test are shared with expressions, so their terminals carry
  // the rule names of the expression grammar even inside a pattern.
  B.Body(B.Alt({B.Seq({B.R(xprForwardAxisP), B.R(xprNodeTest)}), B.R(xprAbbrevForwardStep)}));
  B.Rule(xprForwardAxisP);
  // Fewer axes than xprForwardAxis: "following" and "following-sibling" are left out, and patterns
  // have no reverse axes.
  B.Body(B.Alt({AxisOf(X_Child, u"child"), AxisOf(X_Descendant, u"descendant"), AxisOf(X_Attribute_ALT_2, u"attribute"),
                AxisOf(X_Self, u"self"), AxisOf(X_DescendantOrSelf, u"descendant-or-self"),
                AxisOf(X_Namespace, u"namespace")}));

  // Attribute value templates: (X_AVT | "{" Expr? "}")*.
  B.Rule(xprAVT);
  // The braces have the same type as the literal text, while what stands between them is an
  // ordinary xprExpr with its own types. The outer repetition lets an empty template match, and
  // each part starts with a token, as Build requires of a repeated part.
  B.Body(B.Star(B.Alt({B.T(X_AVT, xtAVT), B.Seq({B.T(X_LCurlyBracket, xtAVT, u"{"), B.Opt(B.R(xprExpr)),
                                                 B.T(X_RCurlyBracket, xtAVT, u"}")})})));
}

// First-token sets and nullability by iteration to a fixed point; the sets
// are kept per token type while they grow.
void ComputeFirstSets(TyGrammar& G) {
  const size_t Count = G.Nodes.size();
  std::vector<std::array<TyXPath31TokenMask, XPath31TokenTypeCount>> Typed(Count);
  std::vector<bool> Nullable(Count, false);
  auto Union = [](std::array<TyXPath31TokenMask, XPath31TokenTypeCount>& To,
                  const std::array<TyXPath31TokenMask, XPath31TokenTypeCount>& From) {
    bool Changed = false;
    for (int T = 0; T < XPath31TokenTypeCount; ++T) {
      const TyXPath31TokenMask Before = To[T];
      To[T].Add(From[T]);
      // Accumulates over all types, so growth in any one of them makes the outer loop run again.
      Changed |= Before.Words[0] != To[T].Words[0] || Before.Words[1] != To[T].Words[1];
    }
    return Changed;
  };
  for (bool Changed = true; Changed;) {
    Changed = false;
    for (size_t I = 0; I < Count; ++I) {
      const TyNode& N = G.Nodes[I];
      bool Null = false;
      switch (N.Kind) {
        case TyKind::Term:
          if (!Typed[I][N.Type].Has(N.Token)) {
            Typed[I][N.Type].Add(N.Token);
            Changed = true;
          }
          break;
        case TyKind::Rule: {
          const int Body = G.RuleBody[N.Rule];
          Changed |= Union(Typed[I], Typed[size_t(Body)]);
          Null = Nullable[size_t(Body)];
          break;
        }
        case TyKind::Seq:
          Null = true;
          for (int K : N.Kids) {
            Changed |= Union(Typed[I], Typed[size_t(K)]);
            // A part that must match something hides the parts after it. In xprEnclosedExpr only
            // "{" can come first; in xprAbbrevForwardStep the optional "@" lets the scan go on to
            // the node test. A sequence is nullable only if the scan passes every part.
            if (!Nullable[size_t(K)]) {
              Null = false;
              break;
            }
          }
          break;
        case TyKind::Alt:
          for (int K : N.Kids) {
            Changed |= Union(Typed[I], Typed[size_t(K)]);
            Null = Null || Nullable[size_t(K)];
          }
          break;
        case TyKind::Opt:
        case TyKind::Star:
          Changed |= Union(Typed[I], Typed[size_t(N.Kids[0])]);
          Null = true;
          break;
      }
      // Setting the flag counts as a change, because a sequence visited earlier may now have to
      // look at its next part.
      if (Null && !Nullable[I]) {
        Nullable[I] = true;
        Changed = true;
      }
    }
  }
  // Copies the results into the nodes: First joins all types, and FirstTypes keeps one mask per
  // type, in type order, with empty ones left out. The body of xprLiteral gets two entries,
  // X_NumericLiteral under xtNumber and X_StringLiteral under xtString.
  for (size_t I = 0; I < Count; ++I) {
    TyNode& N = G.Nodes[I];
    N.Nullable = Nullable[I];
    for (int T = 0; T < XPath31TokenTypeCount; ++T) {
      if (Typed[I][T].Empty()) continue;
      N.First.Add(Typed[I][T]);
      N.FirstTypes.push_back({TyXPath31TokenType(T), Typed[I][T]});
    }
  }
}

// Makes one operation per node at the same index, so node indexes also address Ops. The meaning of
// A, B and C depends on the kind: a terminal keeps its own node index in A, a rule its body, an
// option or repetition its single child, and a sequence or alternative the start and count of its
// children in the shared Kids array. The first-token sets must be complete, as they are copied and
// consulted here.
void MakeOps(TyGrammar& G) {
  for (size_t I = 0; I < G.Nodes.size(); ++I) {
    const TyNode& N = G.Nodes[I];
    TyOp Op{N.Kind, N.Token, N.Type, N.Rule, 0, 0, -1, N.First};
    switch (N.Kind) {
      case TyKind::Term:
        Op.A = std::int32_t(I);
        break;
      case TyKind::Rule:
        Op.A = G.RuleBody[N.Rule];
        break;
      case TyKind::Seq:
      case TyKind::Alt:
        Op.A = std::int32_t(G.Kids.size());
        Op.B = std::int32_t(N.Kids.size());
        G.Kids.insert(G.Kids.end(), N.Kids.begin(), N.Kids.end());
        if (N.Kind == TyKind::Alt) {
          Op.C = std::int32_t(G.Choices.size());
          // Each alternative node owns a block of XPath31TokenCount slots starting at C, so a
          // choice is one lookup at C plus the token number. For xprValueComp the slot of
          // X_FortranLt holds the node of the third alternative. A token that no alternative can
          // begin with keeps -1, even if one of them could match nothing.
          G.Choices.resize(G.Choices.size() + XPath31TokenCount, -1);
          // The first alternative that can begin with the token.
          for (int Token = 0; Token < XPath31TokenCount; ++Token)
            for (int Kid : N.Kids)
              if (G.Nodes[size_t(Kid)].First.Has(TyXPath31Token(Token))) {
                G.Choices[size_t(Op.C + Token)] = Kid;
                break;
              }
        }
        break;
      case TyKind::Opt:
      case TyKind::Star:
        Op.A = N.Kids[0];
        break;
    }
    G.Ops.push_back(Op);
  }
}

// Records how a rule is entered: through one inner rule, through a choice, or otherwise. For an
// inner rule, Rest tells what follows it: -1 for nothing, a node index for a single Opt or Star,
// and -2 for anything else. Thus xprExpr has the inner rule xprExprSingle with a repetition as
// Rest, while xprForExpr gets -2 because "return" must follow its clause.
void MakeRuleInfo(TyGrammar& G) {
  for (int R = 0; R < XPath31ParserRuleCount; ++R) {
    TyRuleInfo& Info = G.Rules[R];
    Info = {TyEntry::Other, xprERROR, G.RuleBody[R], -1};
    if (Info.Body < 0) continue;
    const TyNode& Body = G.Nodes[size_t(Info.Body)];
    if (Body.Kind == TyKind::Rule) {
      Info.Entry = TyEntry::Inner;
      Info.Inner = Body.Rule;
    } else if (Body.Kind == TyKind::Seq && G.Nodes[size_t(Body.Kids[0])].Kind == TyKind::Rule) {
      Info.Entry = TyEntry::Inner;
      Info.Inner = G.Nodes[size_t(Body.Kids[0])].Rule;
      // Only the kind of the second node counts, not whether it can match nothing. In
      // xprPostfixExprP the predicate list is a rule reference, so it gives -2 although it is
      // nullable.
      if (Body.Kids.size() == 2 &&
          (G.Nodes[size_t(Body.Kids[1])].Kind == TyKind::Opt || G.Nodes[size_t(Body.Kids[1])].Kind == TyKind::Star))
        Info.Rest = Body.Kids[1];
      else if (Body.Kids.size() > 1) Info.Rest = -2;
    } else if (Body.Kind == TyKind::Alt) {
      Info.Entry = TyEntry::Alt;
    }
  }
}

// Follows the inner rules from each rule until one is reached that is not entered that way. From
// xprOrExpr this gives 14 frames, xprOrExpr to xprArrowExpr, and ends at xprUnaryExpr; from
// xprExpr it gives one frame and ends at xprExprSingle. A rule without an inner rule has an empty
// chain that ends at itself. The frames of one chain are contiguous, and ChainFrames and
// ChainSkips grow together, so one index serves both.
void MakeChains(TyGrammar& G) {
  for (int R = 0; R < XPath31ParserRuleCount; ++R) {
    TyChain& Chain = G.Chains[R];
    Chain = {std::int32_t(G.ChainFrames.size()), 0, TyXPath31ParserRule(R)};
    // A grammar is not left-recursive, so every chain ends.
    while (G.Rules[Chain.ChainEnd].Entry == TyEntry::Inner) {
      const std::int32_t Index = std::int32_t(G.ChainFrames.size());
      const std::int32_t Rest = G.Rules[Chain.ChainEnd].Rest;
      G.ChainFrames.push_back({Chain.ChainEnd, Rest, Index});
      // Each skip entry sums up its chain from the first frame to this one, so it starts from the
      // previous entry, or from a blank one that notes the index of the first frame. For
      // xprValueExpr the first entry has an empty mask, as nothing follows xprSimpleMapExpr there;
      // the second holds X_Bang and has AnyRest set.
      TyChainSkip Skip = Chain.ChainLength == 0 ? TyChainSkip{{}, Index, false, false} : G.ChainSkips.back();
      // Barrier stays set for all later frames of the chain once a frame has a Rest of -2, whose
      // tokens are not added to the mask.
      if (Rest == -2) Skip.Barrier = true;
      if (Rest >= 0) {
        Skip.Mask.Add(G.Nodes[size_t(Rest)].First);
        Skip.AnyRest = true;
      }
      G.ChainSkips.push_back(Skip);
      ++Chain.ChainLength;
      Chain.ChainEnd = G.Rules[Chain.ChainEnd].Inner;
      constexpr Integer AssertChainLength = 510;
      // A chain without repeats cannot have as many frames as there are rules, so reaching that
      // number means the rules go round in a circle. The check stops what would otherwise be an
      // endless loop.
      yAssert(Chain.ChainLength < XPath31ParserRuleCount, u"Source\\XPath31\\XPath31Grammar_y", AssertChainLength);
    }
  }
}

// Ops and chains need the first-token sets, and chains also need the rule summaries, so the calls
// cannot be reordered freely. The checks come last because the nullable flags they read are set by
// ComputeFirstSets.
TyGrammar Build() {
  TyGrammar G;
  TyBuilder B(G);
  Define(B);
  ComputeFirstSets(G);
  MakeOps(G);
  MakeRuleInfo(G);
  MakeChains(G);
  // Every rule but xprERROR has a right-hand side; a repetition whose part
  // could match nothing would never end.
  constexpr Integer AssertRuleBody = 526;
  constexpr Integer AssertStarNotNullable = 528;
  // Stops one short of the rule count, which relies on xprERROR being the last rule; FirstTokens
  // relies on the same.
  for (int R = 0; R < XPath31ParserRuleCount - 1; ++R)
    yAssert(G.RuleBody[R] >= 0, u"Source\\XPath31\\XPath31Grammar_y", AssertRuleBody);
  // A repetition directly around xprPredicateList, for example, would fail here, since that rule
  // is itself a repetition and can match nothing.
  for (const TyNode& N : G.Nodes)
    yAssert(N.Kind != TyKind::Star || !G.Nodes[size_t(N.Kids[0])].Nullable, u"Source\\XPath31\\XPath31Grammar_y",
            AssertStarNotNullable);
  return G;
}
}  // namespace

const TyGrammar& Grammar() {
  // Built by the first call; C++ makes other threads that arrive meanwhile wait until it is
  // finished. The grammar is constant afterwards, and the reference stays valid until the
  // program's static objects are destroyed.
  static const TyGrammar G = Build();
  return G;
}

// Lists the pairs in order of token number and, for one token, of type; a token that can begin the
// rule under two types appears twice. The result is empty for xprERROR, which has no body to look
// up. It does not tell whether the rule can match nothing: xprPredicateList gives only
// X_LSquareBracket, though it may also be absent.
std::vector<std::pair<TyXPath31Token, TyXPath31TokenType>> FirstTokens(TyXPath31ParserRule Rule) {
  std::vector<std::pair<TyXPath31Token, TyXPath31TokenType>> Result;
  const TyGrammar& G = Grammar();
  if (Rule >= xprERROR) return Result;
  const TyNode& Body = G.Nodes[size_t(G.RuleBody[Rule])];
  for (int Token = 0; Token < XPath31TokenCount; ++Token)
    for (const TyTypedMask& Typed : Body.FirstTypes)
      if (Typed.Mask.Has(TyXPath31Token(Token))) Result.push_back({TyXPath31Token(Token), Typed.Type});
  return Result;
}
}  // namespace XPath31Grammar
