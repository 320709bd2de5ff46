/*
 * Drives the encoding output streams into a memory target and checks which bytes arrive and when.
 * A Unicode mark goes out at construction and UTF-16LE text at once, while text for the other code
 * pages tested waits for Finish. Conversion errors therefore surface at Finish.
 */
#include <gtest/gtest.h>

#include "Text/Encodings_y.h"
#include "Text/EncodingStreams_y.h"
#include "Text/TextTestSupport.h"

namespace {

// Keeps what it got; the test reads it while the stream under test lives.
class CyTarget : public CyObject, public virtual IyOutputStream {
 public:
  void Write(const void* P, Int64 Count) override {
    All.append(static_cast<const char*>(P), static_cast<size_t>(Count));
  }
  std::string All;
};

// Write counts bytes, two for each UTF-16 unit.
void WriteText(const Ref<IyOutputStream>& S, StringView Text) { S->Write(Text.data(), 2 * Int64(Text.size())); }

TEST(CodePageOutputStream, WritesTheMarkOnlyForUnicode) {
  auto T = New<CyTarget>();
  auto S = New<CyCodePageOutputStream>(true, 1252, Ref<IyOutputStream>(T));
  WriteText(S, u"caf\u00E9");
  EXPECT_EQ("", T->All);
  S->Finish();
  EXPECT_EQ(Bytes({0x63, 0x61, 0x66, 0xE9}), T->All);

  auto T8 = New<CyTarget>();
  auto S8 = New<CyCodePageOutputStream>(true, 65001, Ref<IyOutputStream>(T8));
  EXPECT_EQ(Bytes({0xEF, 0xBB, 0xBF}), T8->All);
  WriteText(S8, u"\u00E9");
  // Still only the three bytes of the mark; the text is held back.
  EXPECT_EQ(3u, T8->All.size());
  S8->Finish();
  EXPECT_EQ(Bytes({0xEF, 0xBB, 0xBF, 0xC3, 0xA9}), T8->All);

  // Nothing written: the mark and no text.
  auto TE = New<CyTarget>();
  New<CyCodePageOutputStream>(true, 1200, Ref<IyOutputStream>(TE))->Finish();
  EXPECT_EQ(Bytes({0xFF, 0xFE}), TE->All);
}

TEST(CodePageOutputStream, UTF16PassesOrWaits) {
  auto LE = New<CyTarget>();
  auto SL = New<CyOutputStreamEncoder>(1200, Ref<IyOutputStream>(LE));
  WriteText(SL, u"A");
  EXPECT_EQ(Bytes({0x41, 0x00}), LE->All);  // at once

  auto BE = New<CyTarget>();
  auto SB = New<CyCodePageOutputStream>(true, 1201, Ref<IyOutputStream>(BE));
  WriteText(SB, u"AB");
  EXPECT_EQ(Bytes({0xFE, 0xFF}), BE->All);  // the mark only, until finished
  SB->Finish();
  EXPECT_EQ(Bytes({0xFE, 0xFF, 0x00, 0x41, 0x00, 0x42}), BE->All);
}

TEST(CodePageOutputStream, UnencodableTextRaisesAtFinishAndWritesNothing) {
  auto T = New<CyTarget>();
  auto S = New<CyCodePageOutputStream>(true, 28591, Ref<IyOutputStream>(T));
  WriteText(S, u"one\r\ntwo\r\nth\u0101ree");
  EXPECT_EQ(
      u"Invalid characters were found for encoding \"ISO-8859-1\".\r\nThe offending character is: \u0101 "
      u"(U+0101) @ 3:3.",
      MessageOf<QuillReasonException>([&] { S->Finish(); }));
  EXPECT_EQ("", T->All);
  // The failed Finish still counts, so this call neither throws nor writes.
  S->Finish();  // finished once: nothing more happens
  EXPECT_EQ("", T->All);
}

TEST(CodePageOutputStream, UnknownCodePageRaisesAtFinishAfterTheMark) {
  auto T = New<CyTarget>();
  auto S = New<CyOutputStreamEncoder>(12345, Ref<IyOutputStream>(T));
  WriteText(S, u"x");
  // The constructor accepts an unknown code page; the error waits until the text has to be
  // converted.
  EXPECT_EQ(u"Unsupported code page: 12345.", MessageOf<QuillEncodingException>([&] { S->Finish(); }));
  EXPECT_EQ("", T->All);
}

TEST(TextOutputStream, WritesThroughACodePage) {
  auto T = New<CyTarget>();
  auto W = New<CyTextOutputStream>(Ref<IyOutputStream>(T), true, 65001, u"\n");
  W->WriteLineEnter(u"<a>");
  W->WriteLine(u"\u00E9");
  W->WriteLineLeave(u"</a>");
  EXPECT_EQ(Bytes({0xEF, 0xBB, 0xBF}), T->All);
  W->Finish();
  EXPECT_EQ(Bytes({0xEF, 0xBB, 0xBF}) + "<a>\n    \xC3\xA9\n</a>\n", T->All);
  // Counts UTF-16 units, without the mark: "<a>" and its break, four blanks of indent, one unit
  // for U+00E9 though it takes two bytes, its break, then "</a>" and its break, 15 in all.
  EXPECT_EQ(3 + 1 + 4 + 1 + 1 + 4 + 1, W->getCount());
}

}  // namespace
