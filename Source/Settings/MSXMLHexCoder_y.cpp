/*
 * Escapes and unescapes settings texts in two stateless passes, so that decoding an encoded text
 * gives back the part before its first U+0000.
 */
#include "Settings/MSXMLHexCoder_y.h"

#include <algorithm>

namespace {

bool IsEscaped(Char C) {
  return (C >= 0x0001 && C <= 0x0020) || C == u'~' || (C >= 0xD800 && C <= 0xDBFF) || C == 0xFFFE || C == 0xFFFF;
}

Integer HexValue(Char C) {
  if (C >= u'0' && C <= u'9') return C - u'0';
  if (C >= u'A' && C <= u'F') return C - u'A' + 10;
  return 0;
}

}  // namespace

String CyMSXMLHexEncoder::Encode(StringView Decoded) {
  static constexpr char16_t Digits[] = u"0123456789ABCDEF";
  String Result;
  Result.reserve(Decoded.size());
  for (Char C : Decoded) {
    if (C == 0) break;
    if (!IsEscaped(C)) {
      Result += C;
      continue;
    }
    // The digits come from the highest four bits down: a space, 0x0020, becomes "~0020", and "~"
    // itself becomes "~007E", so a plain tilde cannot be mistaken for an escape.
    Result += u'~';
    for (int Shift = 12; Shift >= 0; Shift -= 4) Result += Digits[(C >> Shift) & 0xF];
  }
  return Result;
}

std::vector<String> CyMSXMLHexEncoder::EncodeArray(const std::vector<String>& DecodedArray) {
  std::vector<String> Result;
  Result.reserve(DecodedArray.size());
  for (const String& S : DecodedArray) Result.push_back(Encode(S));
  return Result;
}

String CyMSXMLHexDecoder::Decode(StringView Encoded) {
  String Result;
  Result.reserve(Encoded.size());
  // The text ends at its first U+0000.
  const size_t N = std::min(Encoded.find(Char(0)), Encoded.size());
  for (size_t I = 0; I < N; ++I) {
    const Char C = Encoded[I];
    // N - I - 1 counts the characters after the tilde: "~0041" has four and gives "A", while
    // "~004" has three and stays as it is.
    if (C != u'~' || N - I - 1 < 4) {
      Result += C;
      continue;
    }
    Integer Value = 0;
    for (size_t K = 1; K <= 4; ++K) Value = Value * 16 + HexValue(Encoded[I + K]);
    Result += static_cast<Char>(Value);
    // Skips the four digits; the loop's own step passes the tilde.
    I += 4;
  }
  return Result;
}

std::vector<String> CyMSXMLHexDecoder::DecodeArray(const std::vector<String>& EncodedArray) {
  std::vector<String> Result;
  Result.reserve(EncodedArray.size());
  for (const String& S : EncodedArray) Result.push_back(Decode(S));
  return Result;
}
