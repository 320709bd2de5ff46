// One UTF-16 code unit described for a scanner message.
#pragma once

#include "System/Types_y.h"

// U+0000: "end-of-input"; controls and surrogates: "character (Unicode
// character \uXXXX)"; any other: "character 'c' (Unicode character \uXXXX)".
String JSONCharToStr(Char C);
