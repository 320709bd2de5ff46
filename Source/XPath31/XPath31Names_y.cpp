// Member names of the three enumerations, taken from the same lists as the
// enumerations themselves.
#include "XPath31/XPath31ParserRules_y.h"
#include "XPath31/XPath31Tokens_y.h"
#include "XPath31/XPath31TokenTypes_y.h"

namespace {
// Joining u"" to the stringized name gives a UTF-16 literal, so xprExpr becomes u"xprExpr". The
// names stand in list order, so an enumerator's value is the index of its name.
#define XPATH31_NAME(N) u"" #N,
constexpr StringView TokenNames[] = {XPATH31_TOKENS(XPATH31_NAME)};
constexpr StringView TokenTypeNames[] = {XPATH31_TOKEN_TYPES(XPATH31_NAME)};
constexpr StringView RuleNames[] = {XPATH31_PARSER_RULES(XPATH31_NAME)};
#undef XPATH31_NAME
static_assert(std::size(TokenNames) == XPath31TokenCount);
static_assert(std::size(TokenTypeNames) == XPath31TokenTypeCount);
static_assert(std::size(RuleNames) == XPath31ParserRuleCount);
}  // namespace

StringView XPath31TokenToStr(TyXPath31Token Token) {
  return Token < XPath31TokenCount ? TokenNames[Token] : StringView();
}

StringView XPath31TokenTypeToStr(TyXPath31TokenType TokenType) {
  return TokenType < XPath31TokenTypeCount ? TokenTypeNames[TokenType] : StringView();
}

// Drops the three letters "xpr" that begin each name in the list: xprAVT gives "AVT". A value from
// 128 up gives the empty view.
StringView XPath31ParserRuleToStr(TyXPath31ParserRule Rule) {
  return Rule < XPath31ParserRuleCount ? RuleNames[Rule].substr(3) : StringView();
}
