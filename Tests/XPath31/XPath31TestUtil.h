// Helpers of the XPath 3.1 tests: parsing a text and reading its steps.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "System/Exceptions_y.h"
#include "System/Utf_y.h"
#include "XPath31/XPath31Parser_y.h"

namespace XPath31Test {

inline String U(const std::string& Text) { return UTF8ToCharStrict(Text); }

// The outcome of one parse: the exception's message (empty on success) and
// the parser, for its steps and expected sets.
struct TyParsed {
  Ref<CyXPath31Parser> Parser;
  String Error;
  bool Ok() const { return Error.empty(); }
};

inline TyParsed Parse(StringView Text, TyXPath31ParserRule Rule = xprExpr,
                      Ref<IyXPath31ParserListener> Listener = nullptr) {
  TyParsed Result;
  Result.Parser = New<CyXPath31Parser>(String(Text), Rule, Listener);
  try {
    Result.Parser->Parse();
  } catch (const QuillException& E) {
    Result.Error = E.Message();
    if (Result.Error.empty()) Result.Error = u"(empty message)";
  }
  return Result;
}

// The consumed token steps of a parse (from step 3 up to the error step).
inline std::vector<TyXPath31Step> TokenSteps(TyParsed& P) {
  const TyXPath31Steps& Steps = P.Parser->getXPath31Steps();
  std::vector<TyXPath31Step> Result;
  for (size_t I = 3; I < Steps.size() && !Steps[I].RuleContext.empty() && Steps[I].XPath31Token != X_EOF; ++I)
    Result.push_back(Steps[I]);
  return Result;
}

// "X_For X_Dollar X_EQName_ALT_1 ..." for the consumed steps.
inline std::string TokenNames(TyParsed& P) {
  std::string Out;
  for (const TyXPath31Step& S : TokenSteps(P)) {
    if (!Out.empty()) Out += ' ';
    Out += CharToUTF8Lenient(String(XPath31TokenToStr(S.XPath31Token)));
  }
  return Out;
}

// "text:xtType ..." for the consumed steps.
inline std::string TokenTypes(TyParsed& P) {
  std::string Out;
  for (const TyXPath31Step& S : TokenSteps(P)) {
    if (!Out.empty()) Out += ' ';
    Out += CharToUTF8Lenient(S.XPath31TokenText) + ":" +
           CharToUTF8Lenient(String(XPath31TokenTypeToStr(S.XPath31TokenType)));
  }
  return Out;
}

// A text that parses with its rule, and what Show makes of its steps.
struct TyParseCase {
  TyXPath31ParserRule Rule;
  const char16_t* Text;
  const char* Expected;
};

template <size_t N>
void ExpectParsedAs(const TyParseCase (&Cases)[N], std::string (*Show)(TyParsed&)) {
  for (const TyParseCase& C : Cases) {
    TyParsed P = Parse(C.Text, C.Rule);
    EXPECT_TRUE(P.Ok()) << CharToUTF8Lenient(C.Text) << ": " << CharToUTF8Lenient(P.Error);
    EXPECT_EQ(C.Expected, Show(P)) << CharToUTF8Lenient(C.Text);
  }
}

}  // namespace XPath31Test
