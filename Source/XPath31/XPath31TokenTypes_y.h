// The token types that the parser gives the tokens it matches; they drive the
// colouring of XPath text and the choice of completions. A step that the
// parser has not matched has xtError.
#pragma once

#include <cstdint>

#include "System/Types_y.h"

// clang-format off
#define XPATH31_TOKEN_TYPES(T)                                                                                    \
  T(xtAVT)                                                                                                        \
  T(xtAxis) T(xtBracket) T(xtConstructor) T(xtContextItem) T(xtError) T(xtFunctionCall) T(xtItemType)             \
      T(xtKeySpecifier) T(xtKeyword) T(xtNameTest) T(xtNameTestNoScope) T(xtNumber) T(xtOccurrence) T(xtOperator) \
          T(xtSchemaAtomicOrUnionType) T(xtSchemaSimpleTypeName) T(xtSchemaTypeName) T(xtSlash) T(xtString)       \
              T(xtSymbol) T(xtVariable) T(xtVariableRef)
// clang-format on

enum TyXPath31TokenType : std::uint8_t {
#define XPATH31_TOKEN_TYPE_ENUM(N) N,
  XPATH31_TOKEN_TYPES(XPATH31_TOKEN_TYPE_ENUM)
#undef XPATH31_TOKEN_TYPE_ENUM
};

constexpr int XPath31TokenTypeCount = 23;
static_assert(xtVariableRef == XPath31TokenTypeCount - 1);

// The member name of a token type, such as u"xtNameTest".
StringView XPath31TokenTypeToStr(TyXPath31TokenType TokenType);
