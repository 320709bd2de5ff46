/*
 * Checks the decoders and encoders of the text library, from raw buffers up to whole strings, data
 * blocks and FIFOs. Most calls come in two passes: one with a null output that returns the room
 * needed, and one that fills it. Decoders deal with invalid input by their handler or by raising,
 * while encoders record the characters they cannot write and report them with line and column,
 * either at once or at the end of an outer bracket. A RecordingUIHost stands in for the user
 * wherever a question may be asked. Expected messages are compared in full, so a change of wording
 * shows up here.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "Support/RecordingUIHost.h"
#include "System/Terminator_y.h"
#include "Text/Encodings_y.h"
#include "Text/TextTestSupport.h"

namespace {

const String InvalidUTF8 = u"Invalid characters were found for encoding \"UTF-8\".";

// Makes room for the largest possible result, decodes into it and cuts the string to the count
// returned. Each call uses a new decoder, and what the handler raises passes through to the
// caller.
String DecodeUTF8(const std::string& Bytes, const Ref<IyUTF8ToCharErrorHandler>& Handler) {
  auto D = UTF8Encoding()->CreateDecoder();
  String Out(static_cast<size_t>(D->GetMaxCharCount(Int64(Bytes.size()))), u'\0');
  Out.resize(static_cast<size_t>(D->Decode(Bytes.data(), Int64(Bytes.size()), Out.data(), Int64(Out.size()), Handler)));
  return Out;
}

Ref<IyUTF8ToCharErrorHandler> Handler(TyBehavior B) { return New<CyUTF8ToCharErrorHandler>(B); }

TEST(UTF8Decoder, FollowsItsHandler) {
  RecordingUIHost Host;
  // 0x80 is a continuation byte without a lead, and 0xFF never occurs in UTF-8. Each becomes one
  // U+FFFD, and the letters around them survive.
  const std::string Bad = Bytes({0x41, 0x80, 0x42, 0xFF, 0x43});
  EXPECT_EQ(u"A\uFFFDB\uFFFDC", DecodeUTF8(Bad, Handler(dbDontAsk)));
  EXPECT_TRUE(Host.Questions.empty());
  // Quitting keeps the text before the first invalid byte and raises nothing.
  EXPECT_EQ(u"A", DecodeUTF8(Bad, Handler(dbQuit)));
  // No handler, whether passed as null or left out in the short form, behaves like dbFail.
  EXPECT_EQ(InvalidUTF8, MessageOf<QuillInvalidCharInStreamException>([&] { DecodeUTF8(Bad, Handler(dbFail)); }));
  EXPECT_EQ(InvalidUTF8, MessageOf<QuillInvalidCharInStreamException>([&] { DecodeUTF8(Bad, nullptr); }));
  EXPECT_EQ(InvalidUTF8, MessageOf<QuillInvalidCharInStreamException>(
                             [&] { UTF8Encoding()->CreateDecoder()->Decode(std::string_view(Bad)); }));

  // Asking: once per decode call, and only when something was repaired.
  EXPECT_EQ(u"A\uFFFDB\uFFFDC", DecodeUTF8(Bad, Handler(dbAsk)));
  // Two bytes were repaired but one question was asked.
  ASSERT_EQ(1u, Host.Questions.size());
  EXPECT_EQ(
      u"Invalid characters were found for encoding \"UTF-8\".\r\n"
      u"These characters will be replaced by \uFFFD, the character with Unicode code U+FFFD.\r\n"
      u"You can find this character by searching for \\x{FFFD}.\r\n\r\n"
      u"Do you wish to open the file and replace the invalid characters?",
      Host.Questions[0].Text);
  EXPECT_EQ(MessageButtonYes | MessageButtonNo, Host.Questions[0].Buttons);
  EXPECT_EQ(MessageResultYes, Host.Questions[0].Default);
  // Valid text asks nothing, so the count stays at 1.
  EXPECT_EQ(u"fine", DecodeUTF8("fine", Handler(dbAsk)));
  EXPECT_EQ(1u, Host.Questions.size());
  // Answering No turns the repair into the error that dbFail raises.
  Host.QuestionAnswer = MessageResultNo;
  EXPECT_EQ(InvalidUTF8, MessageOf<QuillInvalidCharInStreamException>([&] { DecodeUTF8(Bad, Handler(dbAsk)); }));
}

TEST(UTF8Decoder, RepairsOverlongFormsAndSurrogatesInsteadOfDroppingTheRest) {
  RecordingUIHost Host;
  // C0 AF is an overlong form of "/", and ED A0 80 is the surrogate U+D800 put into UTF-8. Neither
  // is legal, and each byte is replaced by itself, giving two and three U+FFFD.
  const std::string Bad = Bytes({0x61, 0xC0, 0xAF, 0x62, 0xED, 0xA0, 0x80, 0x63});
  EXPECT_EQ(u"a\uFFFD\uFFFDb\uFFFD\uFFFD\uFFFDc", DecodeUTF8(Bad, Handler(dbDontAsk)));
  EXPECT_EQ(u"a\uFFFD\uFFFDb\uFFFD\uFFFD\uFFFDc", DecodeUTF8(Bad, Handler(dbAsk)));
  // The one question comes from the dbAsk call and covers all five replacements.
  EXPECT_EQ(1u, Host.Questions.size());
  EXPECT_EQ(u"a", DecodeUTF8(Bad, Handler(dbQuit)));
}

TEST(UTF8Decoder, AsksThroughTheHostFromAnyThread) {
  RecordingUIHost Host;
  String Result;
  // The join comes before Result and the questions are read, so the two threads never touch them
  // at once.
  std::thread([&] { Result = DecodeUTF8(Bytes({0x78, 0xFE}), Handler(dbAsk)); }).join();
  EXPECT_EQ(u"x\uFFFD", Result);
  ASSERT_EQ(1u, Host.Questions.size());
  EXPECT_FALSE(Host.Questions[0].OnMainThread);
}

TEST(UTF8Decoder, CountingPassIsTheByteCount) {
  auto D = UTF8Encoding()->CreateDecoder();
  // The count is an upper bound that needs no look at the bytes: a UTF-8 sequence never gives more
  // UTF-16 units than it has bytes (two bytes give one unit, four give two). Hence seven invalid
  // bytes count as 7 and raise nothing, even without a handler.
  EXPECT_EQ(7, D->Decode("\xFF\xFE\xFD\xFC\xFB\xFA\xF9", 7, nullptr, 0, nullptr));
  EXPECT_EQ(0, D->Decode("", 0, nullptr, 0, nullptr));
}

// Three characters do not fit into two units, and this ends the process instead of raising.
// EXPECT_EXIT runs the block in a child process, so the host is created inside it.
TEST(UTF8DecoderDeathTest, ARoomTooSmallIsTheCallersFault) {
  EXPECT_EXIT(
      {
        RecordingUIHost Host;
        Char Out[2];
        UTF8Encoding()->CreateDecoder()->Decode("abc", 3, Out, 2, nullptr);
      },
      ::testing::ExitedWithCode(TerminatorExitCode), "");
}

TEST(CodePageDecoder, FillingPassRaisesCountingPassDoesNot) {
  auto D = Encodings()->CreateDecoder(932);
  // In Shift_JIS 0x81 opens a two-byte character, and 0x20 cannot be its second byte.
  const std::string Bad = Bytes({0x41, 0x81, 0x20});
  EXPECT_GT(D->Decode(Bad.data(), 3, nullptr, 0, nullptr), 0);
  EXPECT_EQ(u"Invalid characters were found for encoding \"Shift_JIS\".",
            MessageOf<QuillInvalidCharInStreamException>([&] { D->Decode(std::string_view(Bad)); }));
  EXPECT_EQ(u"Invalid characters were found for encoding \"ASCII\".",
            MessageOf<QuillInvalidCharInStreamException>([] { ASCIIEncoding()->CreateDecoder()->Decode("\x80"); }));
  EXPECT_EQ(u"", D->Decode(""));
}

// The constructors themselves refuse, so the error comes when a codec is created and not at its
// first use.
TEST(CodePageCodecs, RefuseCodePagesWithoutConverter) {
  EXPECT_EQ(u"Unsupported code page: 1258.", MessageOf<QuillException>([] { New<CyNonUTF16Decoder>(1258, 1); }));
  EXPECT_EQ(u"Unsupported code page: 1258.", MessageOf<QuillException>([] { New<CyNonUTF16Encoder>(1258, 1); }));
  // The table records an entry whatever its code page; its codecs refuse.
  auto T = New<CyEncodings>();
  T->Insert(u"windows-1258", 1258, u"Vietnamese", 1);
  EXPECT_TRUE(T->getEncodings(0)->getSupported());
  EXPECT_EQ(u"Unsupported code page: 1258.", MessageOf<QuillException>([&] { T->CreateDecoder(1258); }));
}

TEST(CodePageCodecs, RefuseRunsBeyondThirtyTwoBitsBeforeTouchingThem) {
  // One more than a 32-bit count can hold, 2147483648. The cast comes before the addition, which
  // would overflow in int. The buffers hold a single element, so each check must come before any
  // access to them.
  const Int64 Big = Int64(INT32_MAX) + 1;
  auto D = Encodings()->CreateDecoder(1252);
  auto E = Encodings()->CreateEncoder(1252);
  char Byte = 'a';
  Char Unit = u'a';
  EXPECT_EQ(u"CyNonUTF16Decoder.Decode - ByteCount TOO LARGE 2147483648",
            MessageOf<QuillException>([&] { D->Decode(&Byte, Big, nullptr, 0, nullptr); }));
  EXPECT_EQ(u"CyNonUTF16Decoder.Decode - StrCount TOO LARGE 2147483648",
            MessageOf<QuillException>([&] { D->Decode(&Byte, 1, &Unit, Big, nullptr); }));
  EXPECT_EQ(u"CyNonUTF16Encoder.Encode - StrCount TOO LARGE 2147483648",
            MessageOf<QuillException>([&] { E->Encode(&Unit, Big, nullptr, 0); }));
  EXPECT_EQ(u"CyNonUTF16Encoder.Encode - ByteCount TOO LARGE 2147483648",
            MessageOf<QuillException>([&] { E->Encode(&Unit, 1, &Byte, Big); }));
}

TEST(ANSIToChar, DecodesWindows1252) {
  // 0x80 is the euro sign in windows-1252, unlike in ISO-8859-1, where it is a control character.
  EXPECT_EQ(u"caf\u00E9 \u20AC", ANSIToChar(Bytes({0x63, 0x61, 0x66, 0xE9, 0x20, 0x80})));
}

// --- Encoders -----------------------------------------------------------------

const String Report1 = u"Invalid characters were found for encoding \"%s\".\r\nThe offending character is: %s.";
// The plural form, for two or more entries. An entry reads "character (U+hex) @ line:column", with
// lower-case hex digits of at least four places, and both positions count from 1.
const String ReportN = u"Invalid characters were found for encoding \"%s\".\r\nThe offending characters are: %s.";

// Brackets nest, and the report waits for the outermost end. Inside a bracket each Encode call
// counts as a line of its own.
TEST(Encoder, BracketCollectsAndReportsOnce) {
  auto E = Encodings()->CreateEncoder(28591);
  E->BeginErrorHandling();
  E->BeginErrorHandling();
  E->Encode(u"ok");                       // counting and filling: line advances twice
  E->EndErrorHandling();                  // inner: no report
  // A counting pass records too: the euro sign is the third unit of the third line, hence 3:3
  // below.
  E->Encode(u"ab\u20AC", 3, nullptr, 0);  // line 3
  try {
    E->EndErrorHandling();
    FAIL() << "no report";
  } catch (const QuillReasonException& X) {
    EXPECT_EQ(FormatText(Report1, {u"ISO-8859-1", u"\u20AC (U+20ac) @ 3:3"}), X.Message());
    EXPECT_EQ(u"Wikipedia: ISO-8859-1", X.getReasonID());
    EXPECT_NE(String::npos, X.getReasonDoc().find(u"ISO-8859-1"));
  }
  // The depth is back at 0 and the records are gone: a new bracket starts
  // afresh at line 1.
  E->BeginErrorHandling();
  E->Encode(u"", 0, nullptr, 0);  // an empty line still counts
  E->Encode(u"x\u0101", 2, nullptr, 0);
  EXPECT_EQ(FormatText(Report1, {u"ISO-8859-1", u"\u0101 (U+0101) @ 2:2"}),
            MessageOf<QuillReasonException>([&] { E->EndErrorHandling(); }));
}

TEST(Encoder, ListsTenAndCountsLinesAcrossBreaks) {
  String Text = u"first\r\nsecond\rthird\n";
  for (int I = 0; I < 11; ++I) Text += u'\u20AC';
  String List;
  for (int I = 0; I < 10; ++I) List += FormatText(I ? u", \u20AC (U+20ac) @ 4:%d" : u"\u20AC (U+20ac) @ 4:%d", {I + 1});
  // Exactly ten are all listed; the eleventh is cut to ", ...".
  EXPECT_EQ(FormatText(ReportN, {u"ISO-8859-1", List}), MessageOf<QuillReasonException>([&] {
              // Dropping the last euro sign leaves exactly ten.
              Encodings()->CreateEncoder(28591)->Encode(Text.substr(0, Text.size() - 1));
            }));
  List += u", ...";
  EXPECT_EQ(FormatText(ReportN, {u"ISO-8859-1", List}),
            MessageOf<QuillReasonException>([&] { Encodings()->CreateEncoder(28591)->Encode(Text); }));
}

TEST(Encoder, SurrogatePairsAreOneCharacter) {
  // An unencodable pair is one entry with its code point.
  EXPECT_EQ(FormatText(Report1, {u"windows-1252", u"\U0001F600 (U+1f600) @ 1:2"}),
            MessageOf<QuillReasonException>([] { Encodings()->CreateEncoder(1252)->Encode(u"a\U0001F600b"); }));
  // A valid pair is never flagged; a lone surrogate is.
  auto U = UTF8Encoding()->CreateEncoder();
  const String Text = u"\U0001F600x\xDC00";
  // The pair takes four bytes, "x" one and the lone surrogate three; outside a bracket the
  // counting pass does not raise.
  EXPECT_EQ(4 + 1 + 3, U->Encode(Text.data(), Int64(Text.size()), nullptr, 0));  // counting is lenient
  // Columns count UTF-16 units: the pair fills 1 and 2, "x" is 3, the lone surrogate 4.
  EXPECT_EQ(FormatText(Report1, {u"UTF-8", String(u"\xDC00 (U+dc00) @ 1:4")}),
            MessageOf<QuillReasonException>([&] { U->Encode(Text); }));
  EXPECT_EQ(Bytes({0xF0, 0x9F, 0x98, 0x80}), U->Encode(u"\U0001F600"));
}

// These encodings switch character sets within the stream. Neither the Japanese one nor the
// simplified Chinese one can write the character it is given here.
TEST(Encoder, TheISO2022FamilyDetectsUnencodableCharacters) {
  EXPECT_EQ(FormatText(Report1, {u"ISO-2022-JP", u"\u00E9 (U+00e9) @ 1:1"}),
            MessageOf<QuillReasonException>([] { Encodings()->CreateEncoder(50220)->Encode(u"\u00E9"); }));
  EXPECT_EQ(FormatText(Report1, {u"HZ-GB-2312", u"\uD55C (U+d55c) @ 1:1"}),
            MessageOf<QuillReasonException>([] { Encodings()->CreateEncoder(52936)->Encode(u"\uD55C"); }));
}

TEST(Encoder, UTF16CodecsCopy) {
  auto E = UTF16LEEncoding()->CreateEncoder();
  E->BeginErrorHandling();
  // Even a lone surrogate is copied, low byte first, and the bracket then ends without a report.
  EXPECT_EQ(Bytes({0x00, 0xD8}), E->Encode(u"\xD800"));  // no checks
  E->EndErrorHandling();
  EXPECT_EQ(u"", E->ReportErrors(u"x", 1));
  // Two units need four bytes, so three are refused; the message is just the method's name.
  char Small[3];
  EXPECT_EQ(u"CyUTF16LEEncoder.Encode", MessageOf<QuillException>([&] { E->Encode(u"ab", 2, Small, 3); }));
}

// --- Shared UTF-8 helpers -------------------------------------------------------

TEST(UTF8ToCharAndCharToUTF8, RaiseTheCodecErrors) {
  // These helpers take no handler, so invalid input raises and is never repaired.
  EXPECT_EQ(u"\u00E9", UTF8ToChar(Bytes({0xC3, 0xA9})));
  EXPECT_EQ(InvalidUTF8, MessageOf<QuillInvalidCharInStreamException>([] { UTF8ToChar("\xFF"); }));
  EXPECT_EQ(Bytes({0xC3, 0xA9}), CharToUTF8(u"\u00E9"));
  EXPECT_EQ(FormatText(Report1, {u"UTF-8", String(u"\xD800 (U+d800) @ 1:1")}),
            MessageOf<QuillReasonException>([] { CharToUTF8(u"\xD800"); }));
}

TEST(UTF8ToCharAndCharToUTF8, ConcurrentCallsKeepTheirOwnReports) {
  // Each thread's failure lists exactly its own character: no records, line
  // counts or bracket depths are shared between callers.
  std::atomic<int> Wrong{0};
  std::vector<std::thread> Threads;
  for (int T = 0; T < 8; ++T) {
    Threads.emplace_back([T, &Wrong] {
      // T is captured by value because the loop goes on changing its own. Thread 3 gets U+DC03,
      // which follows the four letters of "line" and so stands in column 5. One decimal digit in
      // the expected text is enough for threads 0 to 7.
      const Char Lone = static_cast<Char>(0xDC00 + T);
      const String Text = u"line" + String(1, Lone);
      const String Expected = FormatText(Report1, {u"UTF-8", String(1, Lone) + FormatText(u" (U+dc0%d) @ 1:5", {T})});
      for (int I = 0; I < 200; ++I) {
        try {
          CharToUTF8(Text);
          // Reached when the lone surrogate raised nothing, which counts as wrong too.
          ++Wrong;
        } catch (const QuillReasonException& X) {
          if (X.Message() != Expected) ++Wrong;
        }
        // A good call right after the failed one shows that no record of the failure stays behind
        // in the thread.
        if (CharToUTF8(u"ok") != "ok") ++Wrong;
      }
    });
  }
  // All threads must end before Wrong is read and before it goes out of scope.
  for (auto& T : Threads) T.join();
  EXPECT_EQ(0, Wrong.load());
}

// --- Data and FIFO forms -------------------------------------------------------

std::string BytesOf(const Ref<IyData>& D) {
  // The length is passed explicitly because UTF-16 text holds zero bytes, at which a plain C
  // string would end.
  return std::string(reinterpret_cast<const char*>(D->getP()), size_t(D->getCount()));
}
// Covers the unread part alone, from the reader's position on.
std::string ReadableOf(const Ref<IyFIFO>& F) {
  return std::string(reinterpret_cast<const char*>(F->getReaderP()), size_t(F->getReaderCount()));
}

TEST(DataAndFIFOForms, DecodeAndEncodeWholeBlocks) {
  const std::string UTF8 = Bytes({0x41, 0xC3, 0xA9, 0xFF});
  Ref<IyData> In = New<CyData>(Int64(UTF8.size()));
  std::memcpy(In->getP(), UTF8.data(), UTF8.size());
  Ref<IyData> Decoded = UTF8Encoding()->CreateDecoder()->Decode(In, Handler(dbDontAsk));
  // Text in a data block is UTF-16 with the low byte first, so the U+FFFD that replaced 0xFF is FD
  // FF.
  EXPECT_EQ(Bytes({0x41, 0, 0xE9, 0, 0xFD, 0xFF}), BytesOf(Decoded));
  // Reads one byte past the count on purpose, so this holds just as long as the block keeps that
  // padding.
  EXPECT_EQ(0, Decoded->getP()[Decoded->getCount()]);  // zero padding after the text
  EXPECT_EQ(InvalidUTF8, MessageOf<QuillInvalidCharInStreamException>(
                             [&] { UTF8Encoding()->CreateDecoder()->Decode(In, nullptr); }));

  EXPECT_EQ(
      u"Invalid characters were found for encoding \"windows-1252\".\r\nThe offending character is: \uFFFD "
      u"(U+fffd) @ 1:3.",
      MessageOf<QuillReasonException>([&] { Encodings()->CreateEncoder(1252)->Encode(Decoded, AnsiString()); }));
  // The mark goes in front of the text. U+FFFD is an ordinary character for UTF-8 and is written
  // as EF BF BD without a report.
  Ref<IyData> WithMark = UTF8Encoding()->CreateEncoder()->Encode(Decoded, UTF8Encoding()->getBOMBytes());
  EXPECT_EQ(Bytes({0xEF, 0xBB, 0xBF, 0x41, 0xC3, 0xA9, 0xEF, 0xBF, 0xBD}), BytesOf(WithMark));

  Ref<IyFIFO> Source = New<CyFIFO>();
  Source->Write("x", 1);
  Source->SkipReader(1);  // a consumed header is not part of the text
  Source->Write(Bytes({0xE2, 0x82, 0xAC}).data(), 3);
  Ref<IyFIFO> Text = UTF8Encoding()->CreateDecoder()->Decode(Source);
  EXPECT_EQ(Bytes({0xAC, 0x20}), ReadableOf(Text));
  EXPECT_EQ(3, Source->getReaderCount());  // not consumed
  // The euro sign, U+20AC, is now written high byte first, after the mark FE FF.
  Ref<IyFIFO> Back = UTF16BEEncoding()->CreateEncoder()->Encode(Text, UTF16BEEncoding()->getBOMBytes());
  EXPECT_EQ(Bytes({0xFE, 0xFF, 0x20, 0xAC}), ReadableOf(Back));
  EXPECT_EQ(2, Text->getReaderCount());
  // An empty source gives an empty FIFO, not null.
  EXPECT_EQ(0, UTF8Encoding()->CreateDecoder()->Decode(Ref<IyFIFO>(New<CyFIFO>()))->getReaderCount());
}

TEST(NewlineNames, AreFixed) {
  EXPECT_EQ(u"Mac (CR)", NewlineMacText());
  EXPECT_EQ(u"Unix (LF)", NewlineUnixText());
  EXPECT_EQ(u"Windows (CR+LF)", NewlineWindowsText());
}

TEST(UTF16Decoders, CopyWholeUnitsAndRaiseWithoutRoom) {
  // Read low byte first the units are U+0041 and U+AC20, read high byte first U+4100 and U+20AC.
  // The fifth byte is dropped in both.
  const std::string In = Bytes({0x41, 0x00, 0x20, 0xAC, 0x42});  // two whole units and a stray byte
  struct Case {
    Ref<IyEncoding> Encoding;
    String Whole;
    const char16_t* Name;
  };
  for (const Case& C : {Case{UTF16LEEncoding(), u"A\uAC20", u"CyUTF16LEDecoder.Decode"},
                        Case{UTF16BEEncoding(), u"\u4100\u20AC", u"CyUTF16BEDecoder.Decode"}}) {
    auto D = C.Encoding->CreateDecoder();
    EXPECT_EQ(2, D->Decode(In.data(), 5, nullptr, 0, nullptr));  // the count the bytes give
    EXPECT_EQ(0, D->Decode(In.data(), 0, nullptr, 0, nullptr));
    Char Out[3] = {u'-', u'-', u'-'};
    ASSERT_EQ(2, D->Decode(In.data(), 5, Out, 3, nullptr));
    EXPECT_EQ(C.Whole, String(Out, 2));
    // The spare third unit keeps its filler, so nothing was written past the count returned.
    EXPECT_EQ(u'-', Out[2]);
    // Room for one unit of two: the rest would be lost without a word.
    EXPECT_EQ(C.Name, MessageOf<QuillException>([&] { D->Decode(In.data(), 5, Out, 1, nullptr); }));
  }
}

// Each pair of bytes is swapped in place, and an odd last byte stays where it is.
TEST(SwapByteOrder, SwapsWholeUnitsOnly) {
  std::string B = Bytes({1, 2, 3, 4, 5});
  CyUTF16BE::SwapByteOrder(B.data(), 5);
  EXPECT_EQ(Bytes({2, 1, 4, 3, 5}), B);
}

}  // namespace
