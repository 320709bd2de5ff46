// The "~" escape of settings texts: the encoding table at its edges, the
// decoding of odd digits, the end of the text and a short escape.
#include <gtest/gtest.h>

#include "Settings/MSXMLHexCoder_y.h"

namespace {

// A text of the given code units (lone surrogates included).
String Units(std::initializer_list<char16_t> L) { return String(L); }

struct TyCase {
  String Decoded, Encoded;
};

TEST(HexEscape, EncodesTheTableEdgesAndRoundTrips) {
  const TyCase Cases[] = {
      {u"", u""},
      {u"a b~c", u"a~0020b~007Ec"},
      {u"\u0001\u001F\u0020\u0021", u"~0001~001F~0020!"},
      {u"}\u007F\uD7FF", u"}\u007F\uD7FF"},
      // A supplementary character: the high surrogate escaped, the low kept.
      {u"\U0001F600", u"~D83D" + Units({0xDE00})},
      {Units({0xDBFF, 0xDC00, 0xFFFD}), u"~DBFF" + Units({0xDC00, 0xFFFD})},
      {Units({0xDC00}), Units({0xDC00})},
      {u"\uFFFE\uFFFF", u"~FFFE~FFFF"},
      {u"line\nfeed\ttab", u"line~000Afeed~0009tab"},
  };
  for (const TyCase& C : Cases) {
    EXPECT_EQ(CyMSXMLHexEncoder::Encode(C.Decoded), C.Encoded);
    EXPECT_EQ(CyMSXMLHexDecoder::Decode(C.Encoded), C.Decoded);
  }
}

TEST(HexEscape, ZeroEndsTheText) {
  EXPECT_EQ(CyMSXMLHexEncoder::Encode(String(u"a\0b", 3)), u"a");
  EXPECT_EQ(CyMSXMLHexDecoder::Decode(String(u"a\0~0020", 7)), u"a");
  // A zero inside an escape ends the text there: no digit after it is read.
  EXPECT_EQ(CyMSXMLHexDecoder::Decode(String(u"x~00\0"
                                             u"41",
                                             7)),
            u"x~00");
}

TEST(HexEscape, DecodesOddDigitsAsZeroAndKeepsAShortEscape) {
  EXPECT_EQ(CyMSXMLHexDecoder::Decode(u"~00e9"), u"\u0009");  // lower-case e counts as 0
  EXPECT_EQ(CyMSXMLHexDecoder::Decode(u"~zz41"), u"A");
  EXPECT_EQ(CyMSXMLHexDecoder::Decode(u"ab~12"), u"ab~12");
  EXPECT_EQ(CyMSXMLHexDecoder::Decode(u"~"), u"~");
  EXPECT_EQ(CyMSXMLHexDecoder::Decode(u"~0041~"), u"A~");
}

TEST(HexEscape, ArraysWorkElementByElement) {
  EXPECT_EQ(CyMSXMLHexEncoder::EncodeArray({u"a b", u"", u"~"}), (std::vector<String>{u"a~0020b", u"", u"~007E"}));
  EXPECT_EQ(CyMSXMLHexDecoder::DecodeArray({u"a~0020b", u"~007E"}), (std::vector<String>{u"a b", u"~"}));
}

}  // namespace
