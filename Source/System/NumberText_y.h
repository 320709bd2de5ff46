// Numbers read from texts the way the run time reads them: integers with an
// optional sign, decimal or hexadecimal ("$", "0x" or "x" before the digits),
// and floating values with "." as the decimal separator, whatever the user's
// locale. Failures raise EConvertError with the run time's messages
// "'%s' is not a valid integer value" and "'%s' is not a valid floating point
// value".
#pragma once

#include "System/Types_y.h"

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
