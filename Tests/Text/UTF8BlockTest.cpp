#include <gtest/gtest.h>

#include <vector>

#include "System/Utf_y.h"
#include "Text/TextTestSupport.h"

namespace {

struct BlockResult {
  Int64 Used = -1, Units = -1, Repairs = -1;
  String Text;
};

BlockResult Decode(const std::string& Bytes, bool Repair, Int64 Room = -1) {
  BlockResult R;
  String Out(Room < 0 ? Bytes.size() + 1 : static_cast<size_t>(Room), u'\0');
  DecodeUTF8Block(Bytes.data(), Int64(Bytes.size()), R.Used, Out.data(), Int64(Out.size()), R.Units, Repair,
                  R.Repairs);
  R.Text = Out.substr(0, static_cast<size_t>(R.Units));
  return R;
}

struct BlockCase {
  const char* Name;
  std::string Bytes;
  bool Repair;
  Int64 Used, Repairs;
  String Text;
};

TEST(DecodeUTF8Block, DecodesStopsAndRepairs) {
  const std::string Long(40, 'x');
  const BlockCase Cases[] = {
      {"ascii and two-byte", Bytes({0x41, 0xC3, 0xA9}), false, 3, 0, u"A\u00E9"},
      {"four-byte pair", Bytes({0xF0, 0x9F, 0x98, 0x80}), false, 4, 0, u"\U0001F600"},
      {"three-byte", Bytes({0xE2, 0x82, 0xAC, 0x41}), false, 4, 0, u"\u20ACA"},
      {"lone continuation stops", Bytes({0x41, 0x80, 0x42}), false, 1, 0, u"A"},
      {"lone continuation repaired", Bytes({0x41, 0x80, 0x42}), true, 3, 1, u"A\uFFFDB"},
      {"five-byte form each byte", Bytes({0xF8, 0x88, 0x80, 0x80, 0x80}), true, 5, 5, u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"cut-off three-byte stops", Bytes({0x41, 0xE2, 0x82}), false, 1, 0, u"A"},
      {"overlong two-byte stops", Bytes({0xC0, 0x80, 0x41}), false, 0, 0, u""},
      {"encoded surrogate stops", Bytes({0x41, 0xED, 0xA0, 0x80}), false, 1, 0, u"A"},
      {"above U+10FFFF stops", Bytes({0xF4, 0x90, 0x80, 0x80}), false, 0, 0, u""},
      {"overlong three-byte stops", Bytes({0xE0, 0x80, 0xAF}), false, 0, 0, u""},
      // Repairing never drops what follows a damaged spot: every byte of an
      // undecodable sequence becomes U+FFFD and decoding goes on.
      {"overlong repaired", Bytes({0xC0, 0x80, 0x41}), true, 3, 2, u"\uFFFD\uFFFDA"},
      {"encoded surrogate repaired", Bytes({0x41, 0xED, 0xA0, 0x80, 0x42}), true, 5, 3, u"A\uFFFD\uFFFD\uFFFDB"},
      {"above U+10FFFF repaired", Bytes({0xF4, 0x90, 0x80, 0x80, 0x43}), true, 5, 4, u"\uFFFD\uFFFD\uFFFD\uFFFDC"},
      {"overlong four-byte repaired", Bytes({0xF0, 0x8F, 0xBF, 0xBF, 0x44}), true, 5, 4, u"\uFFFD\uFFFD\uFFFD\uFFFDD"},
      // The vector path: a non-ASCII byte inside and after a run of sixteen.
      {"long ascii then two-byte", Long + Bytes({0xC3, 0xA9}) + Long, false, 82, 0,
       String(40, u'x') + u"\u00E9" + String(40, u'x')},
      {"long ascii with bad byte repaired", Long + Bytes({0xFF}) + Long, true, 81, 1,
       String(40, u'x') + u"\uFFFD" + String(40, u'x')},
      {"long ascii with bad byte stops", Long + Bytes({0xFF}) + Long, false, 40, 0, String(40, u'x')},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    const BlockResult R = Decode(C.Bytes, C.Repair);
    EXPECT_EQ(C.Used, R.Used);
    EXPECT_EQ(C.Repairs, R.Repairs);
    EXPECT_EQ(C.Text, R.Text);
  }
}

TEST(DecodeUTF8Block, StopsForRoomNotForErrors) {
  // One unit of room and a four-byte form next: nothing stored, nothing used.
  BlockResult R = Decode(Bytes({0xF0, 0x9F, 0x98, 0x80}), true, 1);
  EXPECT_EQ(0, R.Used);
  EXPECT_EQ(0, R.Units);
  EXPECT_EQ(0, R.Repairs);
  // The room ends inside an ASCII run: exactly the room is filled.
  R = Decode(std::string(50, 'a'), false, 20);
  EXPECT_EQ(20, R.Used);
  EXPECT_EQ(String(20, u'a'), R.Text);
}

TEST(DecodeUTF8Block, LeavesUnitsBeyondTheRoomAlone) {
  // The vector path may store beyond the units it reports, but never beyond
  // the room it was given.
  std::vector<Char> Out(40, u'#');
  const std::string In(32, 'z');
  Int64 Used, Units, Repairs;
  DecodeUTF8Block(In.data(), Int64(In.size()), Used, Out.data() + 4, 17, Units, false, Repairs);
  EXPECT_EQ(17, Units);
  for (int I = 0; I < 4; ++I) EXPECT_EQ(u'#', Out[I]);
  for (int I = 21; I < 40; ++I) EXPECT_EQ(u'#', Out[I]);
}

TEST(UTF16ToUTF8, StrictFillsAndCountsPairsAsOneCharacter) {
  const String Text = u"a\u00E9\u20AC\U0001F600";
  ASSERT_EQ(1 + 2 + 3 + 4, UTF16ToUTF8Count(Text.data(), Int64(Text.size())));
  std::string Out(10, '\0');
  EXPECT_EQ(10, UTF16ToUTF8(Text.data(), Int64(Text.size()), Out.data(), 10));
  EXPECT_EQ(Bytes({0x61, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80}), Out);
  // Too little room and a lone surrogate both fail with 0.
  EXPECT_EQ(0, UTF16ToUTF8(Text.data(), Int64(Text.size()), Out.data(), 9));
  const String Lone = u"a\xD800z";
  EXPECT_EQ(5, UTF16ToUTF8Count(Lone.data(), Int64(Lone.size())));
  EXPECT_EQ(0, UTF16ToUTF8(Lone.data(), Int64(Lone.size()), Out.data(), 10));
}

TEST(BoundaryHelpers, KeepTheirBehaviour) {
  EXPECT_EQ(Bytes({0x61, 0xEF, 0xBF, 0xBD, 0xF0, 0x9F, 0x98, 0x80}), CharToUTF8Lenient(u"a\xDC00\U0001F600"));
  EXPECT_EQ(u"A\u00E9", UTF8ToCharStrict(Bytes({0x41, 0xC3, 0xA9})));
  EXPECT_EQ(u"Invalid UTF-8 at byte 2.", MessageOf<EConvertError>([] { UTF8ToCharStrict(Bytes({0x41, 0xC0, 0x80})); }));
  EXPECT_EQ(u"Invalid UTF-8 at byte 3.", MessageOf<EConvertError>([] { UTF8ToCharStrict(Bytes({0x41, 0x42, 0xE2})); }));
  EXPECT_EQ(u"A\uFFFD\uFFFDB", UTF8ToCharLenient(Bytes({0x41, 0xC0, 0x80, 0x42})));
}

}  // namespace
