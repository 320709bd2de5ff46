// The token kinds of XPath 3.1 texts, XSLT 3.0 patterns and attribute value
// templates. Ordinals matter: tokens are compared by ordinal, kept in integer
// lists and tested in bit sets over 0 .. 116.
//
//   0-8     names and the wildcards that hold a name (the _ALT_ names are
//           chosen by the tokenizer from the name's role)
//   9-74    keywords, alphabetical by member name (made by the tokenizer)
//   75-77   literals
//   78-112  symbols, alphabetical by member name
//   113     X_AVT, literal text of an attribute value template
//   114-116 X_BOF, X_EOF, X_ERROR
#pragma once

#include <cstdint>

#include "System/Types_y.h"

// clang-format off
#define XPATH31_TOKENS(T)                                                                                              \
  T(X_AsteriskColonNCName)                                                                                             \
  T(X_BracedURILiteralAsterisk) T(X_EQName) T(X_EQName_ALT_1) T(X_EQName_ALT_2) T(X_EQName_ALT_3) T(X_EQName_ALT_4) T( \
      X_NCName) T(X_NCNameColonAsterisk) T(X_Ancestor) T(X_AncestorOrSelf) T(X_And) T(X_Array_ALT_1) T(X_Array_ALT_2)  \
      T(X_Array_ALT_3) T(X_As) T(X_Attribute_ALT_1) T(X_Attribute_ALT_2) T(X_Cast) T(X_Castable) T(X_Child)            \
          T(X_Comment) T(X_Descendant) T(X_DescendantOrSelf) T(X_Div) T(X_DocumentNode) T(X_Element) T(X_Else)         \
              T(X_EmptySequence) T(X_Every) T(X_Except) T(X_Following) T(X_FollowingSibling) T(X_For) T(X_FortranEq)   \
                  T(X_FortranGe) T(X_FortranGt) T(X_FortranLe) T(X_FortranLt) T(X_FortranNe) T(X_Function_ALT_1)       \
                      T(X_Function_ALT_2) T(X_Function_ALT_3) T(X_IDiv) T(X_If) T(X_In) T(X_Instance) T(X_Intersect)   \
                          T(X_Is) T(X_Item) T(X_Let) T(X_Map_ALT_1) T(X_Map_ALT_2) T(X_Map_ALT_3) T(X_Mod)             \
                              T(X_Namespace) T(X_NamespaceNode) T(X_Node) T(X_Of) T(X_Or) T(X_Parent) T(X_Preceding)   \
                                  T(X_PrecedingSibling) T(X_ProcessingInstruction) T(X_Return) T(X_Satisfies)          \
                                      T(X_SchemaAttribute) T(X_SchemaElement) T(X_Self) T(X_Some) T(X_Text) T(X_Then)  \
                                          T(X_To) T(X_Treat) T(X_Union) T(X_IntegerLiteral) T(X_NumericLiteral)        \
                                              T(X_StringLiteral) T(X_Arrow) T(X_Asterisk) T(X_At) T(X_Bang) T(X_Colon) \
                                                  T(X_ColonColon) T(X_ColonEqual) T(X_Comma) T(X_Dollar) T(X_Dot)      \
                                                      T(X_DotDot) T(X_Equal) T(X_Gt) T(X_GtEqual) T(X_GtGt) T(X_Hash)  \
                                                          T(X_LCurlyBracket) T(X_LParenthesis) T(X_LSquareBracket)     \
                                                              T(X_Lt) T(X_LtEqual) T(X_LtLt) T(X_Minus) T(X_NotEqual)  \
                                                                  T(X_Plus) T(X_QMark) T(X_QMark_ALT_1)                \
                                                                      T(X_QMark_ALT_2) T(X_RCurlyBracket)              \
                                                                          T(X_RParenthesis) T(X_RSquareBracket)        \
                                                                              T(X_Slash) T(X_SlashSlash) T(X_VBar)     \
                                                                                  T(X_VBarVBar) T(X_AVT) T(X_BOF)      \
                                                                                      T(X_EOF) T(X_ERROR)
// clang-format on

enum TyXPath31Token : std::uint8_t {
#define XPATH31_TOKEN_ENUM(N) N,
  XPATH31_TOKENS(XPATH31_TOKEN_ENUM)
#undef XPATH31_TOKEN_ENUM
};

constexpr int XPath31TokenCount = 117;
static_assert(X_ERROR == XPath31TokenCount - 1);

// The member name of a token, such as u"X_Comma".
StringView XPath31TokenToStr(TyXPath31Token Token);
