// Numbers read from texts the way the run time reads them: integers with an
// optional sign, decimal or hexadecimal ("$", "0x" or "x" before the digits),
// and floating values with "." as the decimal separator, whatever the user's
// locale. Failures raise EConvertError with the run time's messages
// "'%s' is not a valid integer value" and "'%s' is not a valid floating point
// value".
#pragma once

#include <vector>

#include "System/Types_y.h"

// The value of a hexadecimal digit of either case, -1 for any other
// character.
constexpr int HexDigitValue(char32_t C) {
  return C >= u'0' && C <= u'9' ? int(C - u'0')
         : C >= u'A' && C <= u'F' ? int(C - u'A' + 10)
         : C >= u'a' && C <= u'f' ? int(C - u'a' + 10)
                                  : -1;
}

// The pieces of a number or date text between the separators; one piece
// when there is none, and an empty piece before a leading separator.
std::vector<String> SplitNumberText(StringView S, Char Separator);

// Leading blanks are skipped; a decimal number must fit the signed range of
// the result; a hexadecimal one may use all its bits and wraps (so $FFFFFFFF
// reads as -1 for a 32-bit result).
bool TryTextToInteger(StringView S, Integer& Value);
bool TryTextToInt64(StringView S, Int64& Value);
Integer TextToInteger(StringView S);
Int64 TextToInt64(StringView S);

// Blanks before and after, an optional sign, digits with at most one ".",
// and an optional exponent "E" or "e" with an optional sign. A value beyond
// the range of a double fails; one too small for it becomes 0.
bool TryTextToFloat(StringView S, double& Value);
double TextToFloat(StringView S);
