/*
 * Chooses a code unit's wording by its range.
 */
#include "XMLProcessor/JSONCharacters_y.h"

#include "System/Format_y.h"
#include "XMLProcessor/JSONTokens_y.h"

String JSONCharToStr(Char C) {
  if (C == 0) return JSONTokenToStr(jsonEOI);
  if (C < 0x20 || (C >= 0xD800 && C <= 0xDFFF)) return FormatText(u"character (Unicode character \\u%.4X)", {int(C)});
  return FormatText(u"character '%s' (Unicode character \\u%.4X)", {StringView(&C, 1), int(C)});
}
