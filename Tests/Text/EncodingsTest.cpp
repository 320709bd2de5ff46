/*
 * Pins down the table of character encodings: its entries and their order, the lookups by code
 * page, name and mark, and the exact error texts. It then runs the codecs themselves, with round
 * trips for the supported entries and fixed byte sequences for a few. Lookup by name does not fail
 * for an unknown name but returns an unsupported placeholder, and the error comes only when a
 * codec is requested from it. Several tests rely on the table being one shared object whose
 * entries can be compared by identity.
 */
#include <gtest/gtest.h>

#include <map>

#include "System/Utf_y.h"
#include "Text/Encodings_y.h"
#include "Text/EncodingStreams_y.h"
#include "Text/TextTestSupport.h"

namespace {

// The order is part of what is tested, because code pages 936 and 20127 occur twice and a lookup
// by code page returns the earlier entry.
TEST(EncodingsTable, HoldsItsEntriesInOrder) {
  struct Row {
    const char16_t* Name;
    Cardinal CodePage;
    const char16_t* Group;
    // Bytes needed per UTF-16 unit, at most and at least. UTF-8 has 3 and not 4 because its
    // four-byte sequences encode characters that take two units.
    Int64 Max, Min;
    // A plain C string is enough, since none of these marks contains a zero byte.
    const char* BOM;
    bool Supported;
  };
  const Row Rows[] = {
      {u"Big5", 950, u"Chinese", 2, 1, "", true},
      {u"DOS-720", 720, u"Arabic", 1, 1, "", true},
      {u"DOS-862", 862, u"Hebrew", 1, 1, "", true},
      {u"EUC-JP", 51932, u"Japanese", 3, 1, "", true},
      {u"EUC-KR", 51949, u"Korean", 2, 1, "", true},
      {u"GBK", 936, u"Chinese", 2, 1, "", true},
      {u"GB2312", 936, u"Chinese", 2, 1, "", true},
      {u"GB18030", 54936, u"Chinese", 4, 1, "", true},
      {u"HZ-GB-2312", 52936, u"Chinese", 4, 1, "", true},
      {u"IBM437", 437, u"Romance Languages", 1, 1, "", true},
      {u"IBM852", 852, u"Romance Languages", 1, 1, "", true},
      {u"IBM866", 866, u"Cyrillic", 1, 1, "", true},
      {u"ISO-2022-JP", 50220, u"Japanese", 9, 1, "", true},
      {u"ISO-2022-KR", 50225, u"Korean", 7, 1, "", true},
      {u"ISO-8859-1", 28591, u"Romance Languages", 1, 1, "", true},
      {u"ISO-8859-2", 28592, u"Romance Languages", 1, 1, "", true},
      {u"ISO-8859-3", 28593, u"Romance Languages", 1, 1, "", true},
      {u"ISO-8859-4", 28594, u"Baltic Languages", 1, 1, "", true},
      {u"ISO-8859-5", 28595, u"Cyrillic", 1, 1, "", true},
      {u"ISO-8859-6", 28596, u"Arabic", 1, 1, "", true},
      {u"ISO-8859-7", 28597, u"Greek", 1, 1, "", true},
      {u"ISO-8859-8", 28598, u"Hebrew", 1, 1, "", true},
      {u"ISO-8859-8-I", 38598, u"Hebrew", 1, 1, "", true},
      {u"ISO-8859-9", 28599, u"Turkish", 1, 1, "", true},
      {u"ISO-8859-15", 28605, u"Romance Languages", 1, 1, "", true},
      {u"KOI8-R", 20866, u"Cyrillic", 1, 1, "", true},
      {u"KOI8-U", 21866, u"Cyrillic", 1, 1, "", true},
      {u"KS_C_5601-1987", 949, u"Korean", 2, 1, "", true},
      {u"Shift_JIS", 932, u"Japanese", 2, 1, "", true},
      {u"windows-874", 874, u"Thai", 1, 1, "", true},
      {u"windows-1250", 1250, u"Romance Languages", 1, 1, "", true},
      {u"windows-1251", 1251, u"Cyrillic", 1, 1, "", true},
      {u"windows-1252", 1252, u"Romance Languages", 1, 1, "", true},
      {u"windows-1253", 1253, u"Greek", 1, 1, "", true},
      {u"windows-1254", 1254, u"Turkish", 1, 1, "", true},
      {u"windows-1255", 1255, u"Hebrew", 1, 1, "", true},
      {u"windows-1256", 1256, u"Arabic", 1, 1, "", true},
      {u"windows-1257", 1257, u"Baltic Languages", 1, 1, "", true},
      {u"ASCII", 20127, u"ASCII", 1, 1, "", true},
      {u"US-ASCII", 20127, u"ASCII", 1, 1, "", true},
      {u"UTF-8", 65001, u"Unicode", 3, 1, "\xEF\xBB\xBF", true},
      {u"UTF-16", 1301, u"Unicode", 2, 2, "", false},
      {u"UTF-16BE", 1201, u"Unicode", 2, 2, "\xFE\xFF", true},
      {u"UTF-16LE", 1200, u"Unicode", 2, 2, "\xFF\xFE", true},
  };
  auto T = Encodings();
  // Stops the test on a wrong count, before the loop indexes the table and Rows side by side.
  ASSERT_EQ(44, T->getCount());
  for (Integer I = 0; I < 44; ++I) {
    const Row& R = Rows[I];
    Ref<IyEncoding> E = T->getEncodings(I);
    SCOPED_TRACE(CharToUTF8Lenient(R.Name));
    EXPECT_EQ(String(R.Name), E->getName());
    EXPECT_EQ(R.CodePage, E->getCodePage());
    EXPECT_EQ(String(R.Group), E->getGroup());
    EXPECT_EQ(R.Max, E->getEncodingMax());
    EXPECT_EQ(R.Min, E->getEncodingMin());
    EXPECT_EQ(std::string(R.BOM), E->getBOMBytes());
    EXPECT_EQ(R.Supported, E->getSupported());
  }
  // The largest value in the table, which comes from ISO-2022-JP.
  EXPECT_EQ(9, T->getEncodingMax());
  EXPECT_EQ(1, T->getEncodingMin());
  // The accessor functions must return the table's own entries, so the numbers here and below have
  // to be adapted if a row is inserted before them.
  EXPECT_TRUE(T->getEncodings(40) == UTF8Encoding());
  EXPECT_TRUE(T->getEncodings(38) == ASCIIEncoding());
  EXPECT_TRUE(T->getEncodings(39) == USASCIIEncoding());
  EXPECT_TRUE(T->getEncodings(43) == UTF16LEEncoding());
  EXPECT_TRUE(Encodings() == T);
  // Data blocks are padded for the widest character of the table.
  EXPECT_EQ(9, EncodingMaxBytesPerChar());
}

TEST(EncodingsTable, LooksUpByCodePageNameAndMark) {
  auto T = Encodings();
  // GBK and GB2312 share code page 936, and GBK stands first in the table. ASCII comes before
  // US-ASCII for the same reason.
  EXPECT_EQ(u"GBK", T->getEncodingByCodePage(936)->getName());
  EXPECT_EQ(u"ASCII", T->getEncodingByCodePage(20127)->getName());
  EXPECT_EQ(u"Shift_JIS", EncodingNameOfCodePage(932));

  // Case is ignored, and the entry found keeps its own spelling. Asking by name reaches GB2312,
  // which the lookup by code page cannot return.
  auto GB = T->getEncodingByName(u"gb2312");
  EXPECT_EQ(u"GB2312", GB->getName());
  EXPECT_EQ(936u, GB->getCodePage());
  EXPECT_EQ(u"Chinese", GB->getGroup());
  EXPECT_TRUE(T->getEncodingByName(u"utf-8") == UTF8Encoding());

  // An unknown name gives a placeholder with code page 1303 that keeps the name as it was asked
  // for, so that a later error can quote it.
  auto Latin = T->getEncodingByName(u"latin-1");
  EXPECT_EQ(u"latin-1", Latin->getName());
  EXPECT_EQ(1303u, Latin->getCodePage());
  EXPECT_EQ(u"Unsupported", Latin->getGroup());
  EXPECT_EQ(1, Latin->getEncodingMin());
  EXPECT_EQ(1, Latin->getEncodingMax());
  EXPECT_EQ("", Latin->getBOMBytes());
  EXPECT_FALSE(Latin->getSupported());
  EXPECT_EQ(u"", T->getEncodingByName(u"")->getName());

  EXPECT_TRUE(T->getEncodingByName(u"UTF-16LE") == UTF16LEEncoding());
  // This lookup treats the UTF-16 names, in any case, like unknown ones and returns the
  // placeholder for them, while other names resolve as usual.
  EXPECT_EQ(1303u, T->getEncodingByNameWithoutUTF16(u"UTF-16LE")->getCodePage());
  EXPECT_EQ(1303u, T->getEncodingByNameWithoutUTF16(u"utf-16")->getCodePage());
  EXPECT_EQ(1303u, T->getEncodingByNameWithoutUTF16(u"Utf-16be")->getCodePage());
  EXPECT_EQ(u"Utf-16be", T->getEncodingByNameWithoutUTF16(u"Utf-16be")->getName());
  EXPECT_EQ(20127u, T->getEncodingByNameWithoutUTF16(u"us-ascii")->getCodePage());
  EXPECT_EQ(65001u, T->getEncodingByNameWithoutUTF16(u"UTF-8")->getCodePage());

  EXPECT_TRUE(T->getEncodingByBOMBytes(Bytes({0xFF, 0xFE})) == UTF16LEEncoding());
  EXPECT_TRUE(T->getEncodingByBOMBytes(Bytes({0xFE, 0xFF})) == UTF16BEEncoding());
  EXPECT_TRUE(T->getEncodingByBOMBytes(Bytes({0xEF, 0xBB, 0xBF})) == UTF8Encoding());
}

TEST(EncodingsTable, LookupFailuresNameWhatWasAsked) {
  auto T = Encodings();
  // The message shows the rejected bytes in lower-case hexadecimal. The first two bytes of the
  // UTF-8 mark are not accepted for the whole.
  EXPECT_EQ(u"Unsupported BOM: efbb.", MessageOf<QuillEncodingException>([&] {
              T->getEncodingByBOMBytes(Bytes({0xEF, 0xBB}));
            }));
  EXPECT_EQ(u"Unsupported BOM: .", MessageOf<QuillEncodingException>([&] { T->getEncodingByBOMBytes(""); }));
  // 1302 and 1303 are reported by the binary encoding and the placeholder, but the table creates
  // no decoder for them.
  for (Cardinal CP : {0u, 1302u, 1303u, 4294967295u})
    EXPECT_EQ(FormatText(u"Unsupported code page: %d.", {CP}),
              MessageOf<QuillEncodingException>([&] { T->CreateDecoder(CP); }));
  EXPECT_EQ(u"Unsupported code page: 0.", MessageOf<QuillEncodingException>([] { EncodingNameOfCodePage(0); }));

  // Plain UTF-16 is an entry of the table, yet it names no byte order and offers neither decoder
  // nor encoder.
  auto U16 = UTF16Encoding();
  EXPECT_FALSE(U16->getSupported());
  EXPECT_EQ(u"Unsupported code page: 1301.", MessageOf<QuillException>([&] { U16->CreateDecoder(); }));
  EXPECT_EQ(u"Unsupported code page: 1301.", MessageOf<QuillException>([&] { U16->CreateEncoder(); }));

  auto Latin = T->getEncodingByName(u"latin-1");
  // For a placeholder the message quotes the name and then, after an empty line, adds the whole
  // list of supported encodings.
  const String Expected = u"Unsupported character encoding: \"latin-1\".\r\n\r\n" + T->getSupportedEncodings();
  EXPECT_EQ(Expected, MessageOf<QuillEncodingException>([&] { Latin->CreateDecoder(); }));
  EXPECT_EQ(Expected, MessageOf<QuillEncodingException>([&] { Latin->CreateEncoder(); }));
}

// Unicode and ASCII lead, and the other groups follow in alphabetical order. Names within those
// groups are sorted as text, which puts ISO-8859-15 before ISO-8859-2. The Unicode group keeps its
// table order, uses a single blank after the comma, and shows UTF-16 without parentheses although
// that entry is unsupported.
TEST(EncodingsTable, SupportedEncodingsText) {
  EXPECT_EQ(
      u"Tavrix supports the following character encodings:\r\n"
      u"Unicode: UTF-8, UTF-16, UTF-16BE, UTF-16LE.\r\n"
      u"ASCII: ASCII,  US-ASCII.\r\n"
      u"Arabic: DOS-720,  ISO-8859-6,  windows-1256.\r\n"
      u"Baltic Languages: ISO-8859-4,  windows-1257.\r\n"
      u"Chinese: Big5,  GB18030,  GB2312,  GBK,  HZ-GB-2312.\r\n"
      u"Cyrillic: IBM866,  ISO-8859-5,  KOI8-R,  KOI8-U,  windows-1251.\r\n"
      u"Greek: ISO-8859-7,  windows-1253.\r\n"
      u"Hebrew: DOS-862,  ISO-8859-8,  ISO-8859-8-I,  windows-1255.\r\n"
      u"Japanese: EUC-JP,  ISO-2022-JP,  Shift_JIS.\r\n"
      u"Korean: EUC-KR,  ISO-2022-KR,  KS_C_5601-1987.\r\n"
      u"Romance Languages: IBM437,  IBM852,  ISO-8859-1,  ISO-8859-15,  ISO-8859-2,  ISO-8859-3,  windows-1250,  "
      u"windows-1252.\r\n"
      u"Thai: windows-874.\r\n"
      u"Turkish: ISO-8859-9,  windows-1254.\r\n",
      Encodings()->getSupportedEncodings());

  // An unsupported entry is listed in parentheses.
  auto T = New<CyEncodings>();
  // A table of its own is used here, because the one from Encodings() is shared and an insertion
  // would show up in the other tests.
  T->Insert(Ref<IyEncoding>(New<CyUnsupportedEncoding>(u"x-odd")));
  T->Insert(u"windows-1252", 1252, u"Romance Languages", 1);
  const String S = T->getSupportedEncodings();
  EXPECT_NE(String::npos, S.find(u"Unsupported: (x-odd).\r\n"));
  EXPECT_NE(String::npos, S.find(u"Romance Languages: windows-1252.\r\n"));
}

// Entries added either way are found by name in any case, each the object
// inserted, the first of two with one name winning.
TEST(EncodingsTable, ByNameFindsTheFirstInsertedEntryOfTheName) {
  auto T = New<CyEncodings>();
  const Ref<IyEncoding> Odd = New<CyUnsupportedEncoding>(u"x-odd");
  T->Insert(Odd);
  T->Insert(u"windows-1252", 1252, u"Romance Languages", 1);
  const Ref<IyEncoding> Second = New<CyUnsupportedEncoding>(u"X-ODD");
  T->Insert(Second);
  // The names of Odd and Second differ only in case, so they count as the same name and the
  // earlier object is returned.
  EXPECT_TRUE(T->getEncodingByName(u"X-Odd") == Odd);
  // Index 1 is the entry that Insert built from the separate values, between the two inserted as
  // objects.
  EXPECT_TRUE(T->getEncodingByName(u"WINDOWS-1252") == T->getEncodings(1));
  EXPECT_EQ(1252u, T->getEncodingByName(u"windows-1252")->getCodePage());
  const Ref<IyEncoding> Unknown = T->getEncodingByName(u"x-none");
  // An unknown name must not fall back to one of the unsupported entries already in the table.
  EXPECT_FALSE(Unknown == Odd || Unknown == Second);
  EXPECT_EQ(u"x-none", Unknown->getName());
}

TEST(EncodingsTable, BinaryAndUTF16PassUnitsThrough) {
  auto Bin = New<CyBinaryEncoding>();
  EXPECT_EQ(1302u, Bin->getCodePage());
  EXPECT_FALSE(Bin->getSupported());
  // The length is given because the text contains zero bytes. Five bytes hold two little-endian
  // units, and the odd one at the end is dropped.
  EXPECT_EQ(u"AB", Bin->CreateDecoder()->Decode(std::string_view("A\0B\0C", 5)));
  EXPECT_TRUE(Bin->CreateDecoder() == Bin->CreateDecoder());  // one shared codec
  // Seven bytes hold three whole units.
  EXPECT_EQ(3, UTF16LEEncoding()->CreateDecoder()->GetMaxCharCount(7));
  EXPECT_EQ(u"A", UTF16BEEncoding()->CreateDecoder()->Decode(Bytes({0x00, 0x41})));
  // U+1F600 lies outside the basic plane and becomes the surrogate pair D83D DE00, written with
  // the high byte first.
  EXPECT_EQ(Bytes({0x00, 0x41, 0xD8, 0x3D, 0xDE, 0x00}), UTF16BEEncoding()->CreateEncoder()->Encode(u"A\U0001F600"));
  // Ten units at the table's maximum of 9 bytes each.
  EXPECT_EQ(90, Encodings()->getEncodingByName(u"ISO-2022-JP")->CreateEncoder()->GetMaxByteCount(10));
}

// A text each supported entry can represent, beyond ASCII where it can.
String SampleFor(Cardinal CodePage) {
  // Keyed by code page, so entries that share one, such as GBK and GB2312, also share the sample.
  static const std::map<Cardinal, String> Samples = {
      {950, u"\u4E2D\u6587"},
      {720, u"\u0639\u0631\u0628\u064A"},
      {862, u"\u05E2\u05D1\u05E8\u05D9\u05EA"},
      {51932, u"\u65E5\u672C\u8A9E"},
      {51949, u"\uD55C\uAD6D\uC5B4"},
      {936, u"\u4E2D\u6587"},
      {54936, u"\u4E2D\u6587\U0001F600"},
      {52936, u"\u4E2D\u6587"},
      {437, u"caf\u00E9 \u00F1"},
      {852, u"\u0141\u00F3d\u017A"},
      {866, u"\u041F\u0440\u0438\u0432\u0435\u0442"},
      {50220, u"\u65E5\u672C\u8A9E"},
      {50225, u"\uD55C\uAD6D\uC5B4"},
      {28591, u"caf\u00E9"},
      {28592, u"\u0141\u00F3d\u017A"},
      {28593, u"\u0126\u0121"},
      {28594, u"\u0101\u0113"},
      {28595, u"\u041F\u0440\u0438"},
      {28596, u"\u0639\u0631\u0628"},
      {28597, u"\u0395\u03BB\u03BB"},
      {28598, u"\u05E2\u05D1"},
      {38598, u"\u05E2\u05D1"},
      {28599, u"\u011F\u0131\u015F"},
      {28605, u"\u20AC caf\u00E9"},
      {20866, u"\u041F\u0440\u0438"},
      {21866, u"\u041F\u0440\u0456"},
      {949, u"\uD55C\uAD6D\uC5B4"},
      {932, u"\u65E5\u672C\u8A9E"},
      {874, u"\u0E44\u0E17\u0E22"},
      {1250, u"\u0141\u00F3d\u017A"},
      {1251, u"\u041F\u0440\u0438"},
      {1252, u"caf\u00E9 \u20AC"},
      {1253, u"\u0395\u03BB\u03BB"},
      {1254, u"\u011F\u0131\u015F"},
      {1255, u"\u05E2\u05D1"},
      {1256, u"\u0639\u0631\u0628"},
      {1257, u"\u0101\u0113\u0105"},
      {20127, u"plain"},
      {65001, u"caf\u00E9 \u4E2D \U0001F600"},
      {1200, u"caf\u00E9 \U0001F600"},
      {1201, u"caf\u00E9 \U0001F600"},
  };
  // Throws for a code page without a sample, so a supported entry added to the table needs one
  // here as well.
  return Samples.at(CodePage);
}

TEST(EncodingsTable, EveryEntryRoundTrips) {
  auto T = Encodings();
  for (Integer I = 0; I < T->getCount(); ++I) {
    auto E = T->getEncodings(I);
    SCOPED_TRACE(CharToUTF8Lenient(E->getName()));
    // Plain UTF-16 is the only entry that may be skipped. Any other that lost its support fails
    // here instead of passing unnoticed.
    if (!E->getSupported()) {
      EXPECT_EQ(1301u, E->getCodePage());
      continue;
    }
    // The ASCII text on both sides makes encodings that switch character sets by escape sequences,
    // such as ISO-2022-JP, change over and back again.
    const String Text = u"<a x=\"1\">\r\n" + SampleFor(E->getCodePage()) + u"\r\n</a>";
    const AnsiString Encoded = E->CreateEncoder()->Encode(Text);
    EXPECT_EQ(Text, E->CreateDecoder()->Decode(Encoded));

    // The same through the encoding output stream, with its mark.
    AnsiString Streamed;
    // The target fills Streamed, which is therefore compared only after both streams are finished.
    auto Target = New<CyAnsiStringOutputStream>(Streamed);
    auto S = New<CyCodePageOutputStream>(true, E->getCodePage(), Ref<IyOutputStream>(Target));
    S->Write(Text.data(), 2 * Int64(Text.size()));
    // The encoding stream has to finish first, since it may only now pass its held-back text on to
    // the target.
    S->Finish();
    Target->Finish();
    // The mark is empty outside Unicode, so one expression covers all entries.
    EXPECT_EQ(E->getBOMBytes() + Encoded, Streamed);
  }
}

// A round trip would also succeed if encoder and decoder shared the same mistake, so these rows
// fix the actual bytes for both directions.
TEST(EncodingsTable, KnownBytes) {
  struct Row {
    Cardinal CodePage;
    String Text;
    std::string Encoded;
  };
  // The euro sign is 80 in windows-1252 but A4 in ISO-8859-15. In ISO-2022-JP the character takes
  // the two bytes 46 7C, between the escape sequence that selects the Japanese set and the one
  // that returns to ASCII, eight bytes in all.
  const Row Rows[] = {
      {1252, u"\u00E9\u20AC", Bytes({0xE9, 0x80})},
      {28605, u"\u20AC", Bytes({0xA4})},
      {932, u"\u65E5", Bytes({0x93, 0xFA})},
      {65001, u"\u00E9", Bytes({0xC3, 0xA9})},
      {1200, u"A", Bytes({0x41, 0x00})},
      {20866, u"\u0416", Bytes({0xF6})},
      {50220, u"\u65E5", Bytes({0x1B, 0x24, 0x42, 0x46, 0x7C, 0x1B, 0x28, 0x42})},
  };
  for (const auto& R : Rows) {
    EXPECT_EQ(R.Encoded, Encodings()->CreateEncoder(R.CodePage)->Encode(R.Text)) << R.CodePage;
    EXPECT_EQ(R.Text, Encodings()->CreateDecoder(R.CodePage)->Decode(R.Encoded)) << R.CodePage;
  }
}

}  // namespace
