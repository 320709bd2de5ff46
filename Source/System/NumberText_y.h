// Floating values read from texts the way the run time reads them, with "."
// as the decimal separator whatever the user's locale; a failure raises
// EConvertError "'%s' is not a valid floating point value". Integers are
// read by yString::ToInteger and yString::ToInt64, texts are cut by
// yString::Split2 (System/String_y.h).
#pragma once

#include "System/Types_y.h"

// The value of a hexadecimal digit of either case, -1 for any other
// character.
constexpr int HexDigitValue(char32_t C) {
  return C >= u'0' && C <= u'9'   ? int(C - u'0')
         : C >= u'A' && C <= u'F' ? int(C - u'A' + 10)
         : C >= u'a' && C <= u'f' ? int(C - u'a' + 10)
                                  : -1;
}

// Blanks before and after, an optional sign, digits with at most one ".",
// and an optional exponent "E" or "e" with an optional sign. A value beyond
// the range of a double fails; one too small for it becomes 0.
bool TryTextToFloat(StringView S, double& Value);
double TextToFloat(StringView S);
