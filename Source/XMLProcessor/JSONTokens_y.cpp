/*
 * Supplies the display names of tokens and joins names into lists of alternatives for error
 * messages. The joining rule stands apart from the token lookup, so lists of other names, such as
 * non-terminals, read the same way.
 */
#include "XMLProcessor/JSONTokens_y.h"

#include "System/Exceptions_y.h"

String JSONTokenToStr(TyJSONToken Token) {
  switch (Token) {
    case jsonBOI:
      return u"begin-of-input";
    case jsonEOI:
      return u"end-of-input";
    case jsonError:
      return u"error";
    case jsonColon:
      // Punctuation names carry their own quotation marks, so message formats insert them as they
      // are.
      return u"':'";
    case jsonComma:
      return u"','";
    case jsonLeftCurlyBracket:
      return u"'{'";
    case jsonLeftSquareBracket:
      return u"'['";
    case jsonRightCurlyBracket:
      return u"'}'";
    case jsonRightSquareBracket:
      return u"']'";
    case jsonLiteralFalse:
      return String(JSONLiteralFalseText);
    case jsonLiteralNull:
      return String(JSONLiteralNullText);
    case jsonLiteralTrue:
      return String(JSONLiteralTrueText);
    case jsonNumber:
      return u"number";
    case jsonString:
      return u"string";
    case jsonWhitespace:
      return u"whitespace";
  }
  throw CyShouldNeverHappenException();
}

String JSONJoinNames(const std::vector<String>& Names) {
  String Result;
  const size_t N = Names.size();
  for (size_t I = 0; I < N; ++I) {
    // With three names, I = 1 adds ", " and I = 2 adds " or ", as in "a, b or c". The test for I >
    // 0 keeps a single name, which is also the last, bare.
    if (I > 0) Result += (I + 1 == N) ? u" or " : u", ";
    Result += Names[I];
  }
  return Result;
}

String JSONTokensToStr(const std::vector<TyJSONToken>& Tokens) {
  std::vector<String> Names;
  Names.reserve(Tokens.size());
  for (TyJSONToken T : Tokens) Names.push_back(JSONTokenToStr(T));
  return JSONJoinNames(Names);
}
