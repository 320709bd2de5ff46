// The non-terminals of the JSON grammar as parser messages name them.
#pragma once

#include <vector>

#include "System/Types_y.h"

enum TyJSONNonTerminal : uint8_t { jsonArray, jsonObject, jsonValue };

// "array", "object", "value (array, object, number, string, true, false or
// null)"; any other value ends the process as a state that must never occur.
String JSONNonTerminalToStr(TyJSONNonTerminal NonTerminal);
// Joined as JSONTokensToStr joins token names.
String JSONNonTerminalsToStr(const std::vector<TyJSONNonTerminal>& NonTerminals);
