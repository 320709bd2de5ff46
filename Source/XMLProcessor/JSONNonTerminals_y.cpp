/*
 * Turns grammar non-terminals into the words that parser error messages show, singly or as a
 * joined list of alternatives.
 */
#include "XMLProcessor/JSONNonTerminals_y.h"

#include "System/Exceptions_y.h"
#include "System/Format_y.h"
#include "XMLProcessor/JSONTokens_y.h"

String JSONNonTerminalToStr(TyJSONNonTerminal NonTerminal) {
  switch (NonTerminal) {
    case jsonArray:
      return u"array";
    case jsonObject:
      return u"object";
    case jsonValue:
      // The array and object names come from calls back into this function. Those cases return
      // plain text, so the recursion stops after one level.
      return FormatText(u"value (%s, %s, %s, %s, %s, %s or %s)",
                        {JSONNonTerminalToStr(jsonArray), JSONNonTerminalToStr(jsonObject), JSONTokenToStr(jsonNumber),
                         JSONTokenToStr(jsonString), JSONTokenToStr(jsonLiteralTrue), JSONTokenToStr(jsonLiteralFalse),
                         JSONTokenToStr(jsonLiteralNull)});
  }
  throw CyShouldNeverHappenException();
}

String JSONNonTerminalsToStr(const std::vector<TyJSONNonTerminal>& NonTerminals) {
  std::vector<String> Names;
  Names.reserve(NonTerminals.size());
  for (TyJSONNonTerminal N : NonTerminals) Names.push_back(JSONNonTerminalToStr(N));
  // Order and duplicates are kept as given; an empty list yields an empty text.
  return JSONJoinNames(Names);
}
