// The tokens of the JSON scanner and their names as messages show them.
#pragma once

#include <vector>

#include "System/Types_y.h"

enum TyJSONToken : uint8_t {
  jsonBOI,
  jsonEOI,
  jsonError,
  jsonColon,
  jsonComma,
  jsonLeftCurlyBracket,
  jsonLeftSquareBracket,
  jsonRightCurlyBracket,
  jsonRightSquareBracket,
  jsonLiteralFalse,
  jsonLiteralNull,
  jsonLiteralTrue,
  jsonNumber,
  jsonString,
  jsonWhitespace
};

// The three literal texts, shared by the scanner and the literal nodes of
// the JSON tree: one array each in the whole program, so their addresses
// are the same everywhere.
inline constexpr Char JSONLiteralFalseChars[] = u"false";
inline constexpr Char JSONLiteralNullChars[] = u"null";
inline constexpr Char JSONLiteralTrueChars[] = u"true";
inline constexpr StringView JSONLiteralFalseText{JSONLiteralFalseChars, 5};
inline constexpr StringView JSONLiteralNullText{JSONLiteralNullChars, 4};
inline constexpr StringView JSONLiteralTrueText{JSONLiteralTrueChars, 4};

// "begin-of-input", "','", "number", ...; a value outside the enumeration
// ends the process as a state that must never occur.
String JSONTokenToStr(TyJSONToken Token);
// One name; two or more joined by ", " with " or " before the last; the
// empty text for none.
String JSONTokensToStr(const std::vector<TyJSONToken>& Tokens);
// The joining rule of JSONTokensToStr over any names.
String JSONJoinNames(const std::vector<String>& Names);
