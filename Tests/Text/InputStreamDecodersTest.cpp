#include <gtest/gtest.h>

#include "Support/RecordingUIHost.h"
#include "System/Utf_y.h"
#include "Text/InputStreamDecoders_y.h"
#include "Text/Streams_y.h"
#include "Text/TextTestSupport.h"

namespace {

// Reads the stream to its end in reads of Step bytes.
String ReadAll(const Ref<IyInputStream>& S, Int64 Step = 4) {
  String R;
  std::vector<Char> Buf(static_cast<size_t>(Step / 2 + 1));
  for (;;) {
    const Int64 N = S->Read(Buf.data(), Step);
    if (N == 0) return R;
    R.append(Buf.data(), static_cast<size_t>(N / 2));
  }
}

Ref<IyInputStream> Source(const std::string& B) { return New<CyMemoryInputStream>(B.data(), Int64(B.size())); }

Ref<IyInputStream> DecoderOf(const Ref<IyEncoding>& E, const std::string& B, TyBehavior Behavior,
                             TyUTF8InputStreamDecoderSize Size = sSmall) {
  return New<CyInputStreamDecoder>(E, Source(B), Size, New<CyUTF8ToCharErrorHandler>(Behavior));
}

}  // namespace

TEST(InputStreamDecoders, EachCodePageReadsAsUTF16) {
  EXPECT_EQ(ReadAll(DecoderOf(UTF16LEEncoding(), Bytes({0x41, 0, 0xE9, 0}), dbFail)), u"A\u00E9");
  EXPECT_EQ(ReadAll(DecoderOf(UTF16BEEncoding(), Bytes({0, 0x41, 0xD8, 0x3D, 0xDE, 0}), dbFail)), u"A\U0001F600");
  EXPECT_EQ(ReadAll(DecoderOf(UTF8Encoding(), "A\xC3\xA9\xF0\x9F\x98\x80", dbFail)), u"A\u00E9\U0001F600");
  EXPECT_EQ(ReadAll(DecoderOf(Encodings()->getEncodingByCodePage(1252), "caf\xE9 \x80", dbFail)), u"caf\u00E9 \u20AC");
}

TEST(InputStreamDecoders, UTF8SequencesCutByTheBufferAreCompletedOnTheNextRead) {
  // 99 ASCII bytes, then a three-byte character across the 100-byte buffer.
  const std::string B = std::string(99, 'a') + "\xE2\x82\xAC" + std::string(150, 'b') + "\xF0\x9F\x98\x80";
  const String Expected = String(99, u'a') + u"\u20AC" + String(150, u'b') + u"\U0001F600";
  for (Int64 Step : {4, 6, 64, 1000}) EXPECT_EQ(ReadAll(DecoderOf(UTF8Encoding(), B, dbFail), Step), Expected) << Step;
  EXPECT_EQ(ReadAll(DecoderOf(UTF8Encoding(), B, dbFail, sLarge), 1 << 20), Expected);
  // A repairing handler must not take a sequence cut by a refilled buffer
  // (the second 100 bytes here) for a damaged one: sequences of two, three
  // and four bytes cut after each of their bytes.
  for (const std::string Form : {"\xD0\xB6", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"})
    for (size_t Cut = 1; Cut < Form.size(); ++Cut) {
      const std::string Text = std::string(200 - Cut, 'a') + Form + "b";
      const String Want = String(200 - Cut, u'a') + UTF8ToCharLenient(Form) + u"b";
      for (Int64 Step : {6, 1000}) {
        EXPECT_EQ(ReadAll(DecoderOf(UTF8Encoding(), Text, dbDontAsk), Step), Want) << Form.size() << " " << Cut;
      }
    }
  // The same across the large buffer, read in one request as whole-file readers do.
  const std::string Large = std::string(1999999, 'a') + "\xD0\xB6" + std::string(10, 'b');
  const String LargeText = ReadAll(DecoderOf(UTF8Encoding(), Large, dbDontAsk, sLarge), 4 << 20);
  EXPECT_EQ(LargeText.substr(1999990), String(9, u'a') + u"\u0436" + String(10, u'b'));
}

TEST(InputStreamDecoders, UndecodableUTF8FollowsTheHandler) {
  const std::string B =
      "A\x80"
      "B";
  // Repairs are asked about once, at the end.
  {
    RecordingUIHost Host;
    Host.QuestionAnswer = MessageResultYes;
    EXPECT_EQ(ReadAll(DecoderOf(UTF8Encoding(), B, dbAsk)), u"A\uFFFDB");
    EXPECT_EQ(Host.Questions.size(), 1u);
  }
  {
    RecordingUIHost Host;
    Host.QuestionAnswer = MessageResultNo;
    EXPECT_THROW(ReadAll(DecoderOf(UTF8Encoding(), B, dbAsk)), QuillInvalidCharInStreamException);
  }
  EXPECT_EQ(ReadAll(DecoderOf(UTF8Encoding(), B, dbDontAsk)), u"A\uFFFDB");
  EXPECT_THROW(ReadAll(DecoderOf(UTF8Encoding(), B, dbFail)), QuillInvalidCharInStreamException);
  // Quitting ends the text before the offending byte, for good.
  Ref<IyInputStream> Q = DecoderOf(UTF8Encoding(), B, dbQuit);
  EXPECT_EQ(ReadAll(Q), u"A");
  Char Buf[4];
  EXPECT_EQ(Q->Read(Buf, 8), 0);
  // A truncated sequence at the very end of the source.
  EXPECT_EQ(ReadAll(DecoderOf(UTF8Encoding(), "ab\xE2\x82", dbQuit)), u"ab");
}
