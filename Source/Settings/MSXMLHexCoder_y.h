// The "~" escape of settings texts.
//
// Encoding works on UTF-16 code units: U+0001 to U+0020, "~" (U+007E), the
// high surrogates U+D800 to U+DBFF, U+FFFE and U+FFFF become "~" and four
// upper-case hex digits; every other unit stands as itself, so a
// supplementary character keeps its low surrogate unescaped. U+0000 ends the
// text: the rest is dropped, as it is when decoding.
//
// Decoding turns "~" and the four characters after it into one code unit,
// counting "0"-"9" and "A"-"F" and taking any other character (lower-case
// digits included) as 0. A "~" followed by fewer than four characters keeps
// itself and the rest as they are.
#pragma once

#include <vector>

#include "System/Types_y.h"

class CyMSXMLHexEncoder {
 public:
  CyMSXMLHexEncoder() = delete;
  static String Encode(StringView Decoded);
  static std::vector<String> EncodeArray(const std::vector<String>& DecodedArray);
};

class CyMSXMLHexDecoder {
 public:
  CyMSXMLHexDecoder() = delete;
  static String Decode(StringView Encoded);
  static std::vector<String> DecodeArray(const std::vector<String>& EncodedArray);
};
