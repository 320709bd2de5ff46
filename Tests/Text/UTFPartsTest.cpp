/*
 * Pins down how folder and file name parts are escaped, unescaped, split, joined and moved between
 * UTF-8 and UTF-16. The first tests cover percent escapes on their own, in a byte form and a
 * UTF-16 form that treat non-ASCII text differently. Later ones go through classes that fix the
 * encoding and escaping by type, then through CyUTFUnknown, which takes both as arguments and
 * carries UTF-8 bytes in UTF-16 strings. Failures are compared by their full message, so wording
 * and positions are part of what is tested.
 */
#include <gtest/gtest.h>

#include "Support/RecordingUIHost.h"
#include "System/RFC2396_y.h"
#include "System/Terminator_y.h"
#include "Text/Encodings_y.h"
#include "Text/TextTestSupport.h"
#include "Text/UTFUnknown_y.h"

namespace {

TEST(RFC2396, EscapesBytesAndASCIIOnly) {
  // In the byte form both bytes of U+00E9 are escaped, while the marks from - to ) stay as they
  // are. The percent sign itself becomes %25, so unescaping restores the input.
  EXPECT_EQ("caf%C3%A9%20%2F%3A%25-_.!~*'()", CyRFC2396::Escape(std::string_view("caf\xC3\xA9 /:%-_.!~*'()")));
  // Here units above ASCII pass through; only the space and the slash are escaped.
  EXPECT_EQ(u"caf\u00E9%20%2F\u4E2D", CyRFC2396::Escape(StringView(u"caf\u00E9 /\u4E2D")));
}

TEST(RFC2396, Unescapes) {
  EXPECT_EQ("AB", CyRFC2396::Unescape(std::string_view("%41%42")));
  // Unescaping is a single pass: %25 yields a percent sign, which is not joined with the following
  // 41 to make an A.
  EXPECT_EQ("%41", CyRFC2396::Unescape(std::string_view("%2541")));
  // One escape gives one raw byte, even where that byte alone is not valid UTF-8; the UTF-16 form
  // below gives one unit, U+00E9.
  EXPECT_EQ("\xE9z", CyRFC2396::Unescape(std::string_view("%e9z")));
  EXPECT_EQ(u"\u00E9\u4E2D", CyRFC2396::Unescape(StringView(u"%E9\u4E2D")));
  struct Row {
    String Escaped, Message;
  };
  // The message quotes the text with its earlier escapes already decoded, and the position counts
  // from 1 in that text. In %41%4 the first escape has become A, so the bad percent sign is
  // reported at 2, not 4.
  const Row Rows[] = {
      {u"100%", u"Cannot unescape \"100%\" at position 4."},
      {u"%41%4", u"Cannot unescape \"A%4\" at position 2."},
      {u"%41x%zz", u"Cannot unescape \"Ax%zz\" at position 3."},
      {u"%", u"Cannot unescape \"%\" at position 1."},
  };
  for (const auto& R : Rows) {
    EXPECT_EQ(R.Message, MessageOf<QuillException>([&] { CyRFC2396::Unescape(StringView(R.Escaped)); }));
    EXPECT_EQ(R.Message,
              MessageOf<QuillException>([&] { CyRFC2396::Unescape(std::string_view(CharToASCII(R.Escaped))); }));
  }
}

TEST(RFC2396, ValidEscapes) {
  EXPECT_TRUE(CyRFC2396::IsValidEscape(std::string_view("a%20b%c3%A9")));
  // Valid means fully escaped as one part: a raw slash or colon fails, as do a cut-off escape and,
  // in bytes, anything above ASCII.
  EXPECT_FALSE(CyRFC2396::IsValidEscape(std::string_view("a/b")));
  EXPECT_FALSE(CyRFC2396::IsValidEscape(std::string_view("a:b")));
  EXPECT_FALSE(CyRFC2396::IsValidEscape(std::string_view("a%2")));
  EXPECT_FALSE(CyRFC2396::IsValidEscape(std::string_view("caf\xC3\xA9")));
  EXPECT_TRUE(CyRFC2396::IsValidEscape(StringView(u"caf\u00E9%20")));
  EXPECT_FALSE(CyRFC2396::IsValidEscape(StringView(u"a b")));
  EXPECT_FALSE(CyRFC2396::IsValidEscape(StringView(u"%G0")));
}

TEST(Folders, SplitBuildAndSimplify) {
  using V = TyArrayOfUTF16LE;
  // A path is expected to start and end with the separator. Text after the last separator is
  // dropped, so /a/b gives only a, and a/b/ comes out as if its first unit were the leading
  // separator.
  EXPECT_EQ((V{u"a", u"b"}), CyUTF16LEEncoded::SplitFolders(u"/a/b/", u"/"));
  EXPECT_EQ((V{u"a", u"", u"b"}), CyUTF16LEEncoded::SplitFolders(u"/a//b/", u"/"));
  EXPECT_EQ(V{}, CyUTF16LEEncoded::SplitFolders(u"/", u"/"));
  EXPECT_EQ(V{}, CyUTF16LEEncoded::SplitFolders(u"", u"/"));
  EXPECT_EQ(V{u"a"}, CyUTF16LEEncoded::SplitFolders(u"/a/b", u"/"));
  EXPECT_EQ((V{u"", u"b"}), CyUTF16LEEncoded::SplitFolders(u"a/b/", u"/"));
  // No folders still build a lone separator, which SplitFolders turns back into an empty list.
  EXPECT_EQ(u"/", CyUTF16LEEncoded::BuildFolders({}, u"/"));
  EXPECT_EQ(u"\\a\\b\\", CyUTF16LEEncoded::BuildFolders({u"a", u"b"}, u"\\"));
  EXPECT_EQ((TyArrayOfUTF8{"a", "b"}), CyUTF8Encoded::SplitFolders("/a/b/", "/"));
  EXPECT_EQ("/a/b/", CyUTF8Encoded::BuildFolders({"a", "b"}, "/"));

  // The .. removes b, the folder before it, and the single dot vanishes. With nothing before it,
  // as in the next case, .. is simply dropped.
  EXPECT_EQ((V{u"a", u"c"}), CyUTFUnknown::SimplifyFolders({u"a", u".", u"b", u"..", u"c"}, enUTF16LEEncoding));
  EXPECT_EQ((V{u"a"}), CyUTFUnknown::SimplifyFolders({u"..", u"a"}, enUTF8Encoding));
  EXPECT_EQ((V{u"a", u"b"}), CyUTFUnknown::SimplifyFolders({u"a", u"", u"b"}, enUTF8Encoding));
}

TEST(ChangeOfEncoding, BetweenEscapedForms) {
  // Only the non-ASCII escapes are decoded and joined into a character; %20 stays escaped because
  // the result is still an escaped part.
  EXPECT_EQ(u"\u00E9%20", CyUTF8EncodedEscaped::ChangeEncodingToUTF16LE__SINGLE_PART_ONLY__("%C3%A9%20"));
  EXPECT_EQ("%C3%A9", CyUTF16LEEncodedEscaped::ChangeEncodingToUTF8__SINGLE_PART_ONLY__(u"\u00E9"));
  // In a UTF-16 part %E9 names the unit U+00E9, not a byte, so it becomes the two UTF-8 bytes C3
  // A9.
  EXPECT_EQ("%C3%A9", CyUTF16LEEncodedEscaped::ChangeEncodingToUTF8__SINGLE_PART_ONLY__(u"%E9"));
  EXPECT_EQ(u"Invalid characters were found for encoding \"UTF-8\".", MessageOf<QuillInvalidCharInStreamException>([] {
              CyUTF8EncodedEscaped::ChangeEncodingToUTF16LE__SINGLE_PART_ONLY__("%FF");
            }));
  EXPECT_EQ((TyArrayOfUTF8{"a%20b", "%E4%B8%AD"}),
            CyUTF16LEEncodedEscaped::ChangeEncodingToUTF8__FOLDERS_ONLY__({u"a%20b", u"\u4E2D"}));
  EXPECT_EQ(u"\U0001F600", CyUTF8EncodedUnescaped::ChangeEncodingToUTF16LE__SINGLE_PART_ONLY__("\xF0\x9F\x98\x80"));
  EXPECT_EQ("\xF0\x9F\x98\x80", CyUTF16LEEncodedUnescaped::ChangeEncodingToUTF8__SINGLE_PART_ONLY__(u"\U0001F600"));
}

TEST(ChangeOfEncoding, UnknownEncodingDispatches) {
  // A UTF-8 part in a UTF-16 string: one byte per unit.
  const String UTF8Escaped = u"caf%C3%A9";
  // Widening byte by byte makes the last letter two units, 00C3 and 00A9, rather than the single
  // U+00E9.
  const String UTF8Unescaped = ASCIIToChar("caf\xC3\xA9");
  EXPECT_EQ(UTF8Unescaped, CyUTFUnknown::Unescape__SINGLE_PART_ONLY__(UTF8Escaped, enUTF8Encoding));
  EXPECT_EQ(UTF8Escaped, CyUTFUnknown::Escape__SINGLE_PART_ONLY__(UTF8Unescaped, enUTF8Encoding));
  EXPECT_EQ(u"caf\u00E9", CyUTFUnknown::Escape__SINGLE_PART_ONLY__(u"caf\u00E9", enUTF16LEEncoding));
  EXPECT_EQ(UTF8Unescaped,
            CyUTFUnknown::ChangeScaping__SINGLE_PART_ONLY__(utfUnescaped, UTF8Escaped, enUTF8Encoding, utfEscaped));
  EXPECT_EQ(UTF8Escaped,
            CyUTFUnknown::ChangeScaping__SINGLE_PART_ONLY__(utfEscaped, UTF8Escaped, enUTF8Encoding, utfEscaped));

  struct Row {
    TyUTFEncoding EncOut;
    TyUTFScaping ScOut;
    String In;
    TyUTFEncoding EncIn;
    TyUTFScaping ScIn;
    String Out;
  };
  // Output encoding and escaping come first, then the input and its own pair. The fourth row
  // expects the two units left after caf is cut off, and the last changes only the escaping.
  const Row Rows[] = {
      {enUTF16LEEncoding, utfUnescaped, UTF8Escaped, enUTF8Encoding, utfEscaped, u"caf\u00E9"},
      {enUTF16LEEncoding, utfEscaped, u"a%20%C3%A9", enUTF8Encoding, utfEscaped, u"a%20\u00E9"},
      {enUTF8Encoding, utfEscaped, u"a b\u00E9", enUTF16LEEncoding, utfUnescaped, u"a%20b%C3%A9"},
      {enUTF8Encoding, utfUnescaped, u"\u00E9", enUTF16LEEncoding, utfUnescaped, UTF8Unescaped.substr(3)},
      {enUTF16LEEncoding, utfEscaped, u"a b", enUTF16LEEncoding, utfUnescaped, u"a%20b"},
  };
  for (const auto& R : Rows)
    EXPECT_EQ(R.Out,
              CyUTFUnknown::ChangeEncodingAndScaping__SINGLE_PART_ONLY__(R.EncOut, R.ScOut, R.In, R.EncIn, R.ScIn));

  EXPECT_EQ(UTF8Escaped,
            CyUTFUnknownEscaped::ChangeEncoding__SINGLE_PART_ONLY__(enUTF8Encoding, u"caf\u00E9", enUTF16LEEncoding));
  EXPECT_EQ(u"caf\u00E9",
            CyUTFUnknownEscaped::ChangeEncoding__SINGLE_PART_ONLY__(enUTF16LEEncoding, UTF8Escaped, enUTF8Encoding));
  EXPECT_EQ(u"caf\u00E9", CyUTFUnknownUnescaped::ChangeEncoding__SINGLE_PART_ONLY__(enUTF16LEEncoding, UTF8Unescaped,
                                                                                    enUTF8Encoding));
  EXPECT_EQ((TyArrayOfUTFUnknown{u"a", u"b"}), CyUTFUnknown::SplitFolders(u"/a/b/", enUTF8Encoding, u"/"));
  EXPECT_EQ(u"/a/b/", CyUTFUnknown::BuildFolders({u"a", u"b"}, enUTF8Encoding, u"/"));
  EXPECT_EQ(
      (TyArrayOfUTFUnknown{u"a b", u"\u00E9"}),
      CyUTFUnknown::ChangeScaping__FOLDERS_ONLY__(utfUnescaped, {u"a%20b", u"%E9"}, enUTF16LEEncoding, utfEscaped));
  EXPECT_EQ(u"Cannot unescape \"a%g\" at position 2.",
            MessageOf<QuillException>([] { CyUTFUnknown::Unescape__SINGLE_PART_ONLY__(u"a%g", enUTF8Encoding); }));
}

TEST(UTFPartsDeathTest, UnknownScapingEndsTheProcess) {
  // The statement runs in a child process, so the exit does not end the test run. The host is
  // created inside it and exists only there.
  EXPECT_EXIT(
      {
        RecordingUIHost Host;
        CyUTF16LEEncoded::ChangeScaping__SINGLE_PART_ONLY__(static_cast<TyUTFScaping>(7), u"x", utfEscaped);
      },
      ::testing::ExitedWithCode(TerminatorExitCode), "");
}

}  // namespace
