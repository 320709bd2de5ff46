/*
 * Checks the JSON scanner and the memory blocks it reads, from token places and error messages to
 * texts decoded from streams. Scan runs a well-formed text to its end and yields tokens as plain
 * numbers that compare and print; ScanError runs a text until the scanner raises and folds place
 * and message into one string. Several tests are tables fed through these two, while others call
 * Next by hand or build the memory from streams and look at its units and byte count. Lines and
 * columns start at 1, and columns count UTF-16 units.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "System/Utf_y.h"
#include "Text/StreamWrappers_y.h"
#include "XMLProcessor/JSONCharacters_y.h"
#include "XMLProcessor/JSONMemoryEx_y.h"
#include "XMLProcessor/JSONScanner_y.h"

namespace {

// The head is the place of the token's first unit and the tail the place just after its last, so a
// one-unit token at column 1 has the tail column 2. The defaulted comparison lets whole vectors be
// compared.
struct TyTok {
  TyJSONToken Token;
  Integer HeadLine, HeadCol, TailLine, TailCol;
  bool operator==(const TyTok&) const = default;
};

std::ostream& operator<<(std::ostream& S, const TyTok& T) {
  return S << int(T.Token) << " " << T.HeadLine << ":" << T.HeadCol << "-" << T.TailLine << ":" << T.TailCol;
}

// Only for texts without errors: a JSONException is not caught here and would end the calling
// test.
std::vector<TyTok> Scan(StringView Text) {
  Ref<IyJSONScanner> S = New<CyJSONScanner>(New<CyJSONMemory>(Text));
  std::vector<TyTok> Result;
  // The test comes after the step, so the end token is recorded too and even an empty text gives
  // one entry.
  do {
    S->Next();
    // The places are stored as numbers right away, because the scanner's head and tail describe
    // the current token and move with the next call of Next.
    Result.push_back({S->getToken(), S->getHead()->Line, JSONLinepos(*S->getHead()), S->getTail()->Line,
                      JSONLinepos(*S->getTail())});
  } while (!S->getIsDone());
  return Result;
}

// Scans to the end and answers the error as "line:column message".
std::string ScanError(StringView Text) {
  Ref<IyJSONScanner> S = New<CyJSONScanner>(New<CyJSONMemory>(Text));
  try {
    while (!S->getIsDone()) S->Next();
  } catch (const JSONException& E) {
    // The scanner has to stand on the error token after raising, which is checked here for every
    // failing text.
    EXPECT_EQ(S->getToken(), jsonError);
    return std::to_string(E.getLine()) + ":" + std::to_string(E.getLinepos()) + " " + E.what();
  }
  // Reached when the whole text scans; a table entry that should have failed then shows up as a
  // plain mismatch of strings.
  return "no error";
}

TEST(JSONScannerTest, TokensAndTheirPositions) {
  // CR LF, CR and LF each count one line; a character outside the BMP
  // counts two columns; whitespace is a token of its own.
  const std::vector<TyTok> Expected = {
      {jsonLeftSquareBracket, 1, 1, 1, 2},
      {jsonWhitespace, 1, 2, 2, 2},
      {jsonString, 2, 2, 2, 6},
      {jsonComma, 2, 6, 2, 7},
      {jsonWhitespace, 2, 7, 3, 1},
      {jsonNumber, 3, 1, 3, 9},
      {jsonColon, 3, 9, 3, 10},
      {jsonWhitespace, 3, 10, 4, 1},
      {jsonLiteralTrue, 4, 1, 4, 5},
      {jsonLiteralFalse, 4, 5, 4, 10},
      {jsonLiteralNull, 4, 10, 4, 14},
      {jsonLeftCurlyBracket, 4, 14, 4, 15},
      {jsonRightCurlyBracket, 4, 15, 4, 16},
      {jsonRightSquareBracket, 4, 16, 4, 17},
      {jsonEOI, 4, 17, 4, 17},
  };
  // The string is four units long, two quotes and a surrogate pair, and so runs from column 2 to
  // 6; the number has eight units and runs from 1 to 9. One token's tail is the next one's head,
  // with no gap, and the three literals are told apart without a separator.
  EXPECT_EQ(Scan(u"[\r\n \"\U0001F600\",\r-12.5e+3:\ntruefalsenull{}]"), Expected);
}

TEST(JSONScannerTest, EmptyAndBlankTextsAndTheEnd) {
  EXPECT_EQ(Scan(u""), (std::vector<TyTok>{{jsonEOI, 1, 1, 1, 1}}));
  EXPECT_EQ(Scan(u" \t\n"), (std::vector<TyTok>{{jsonWhitespace, 1, 1, 2, 1}, {jsonEOI, 2, 1, 2, 1}}));
  Ref<IyJSONScanner> S = New<CyJSONScanner>(New<CyJSONMemory>(u"1"));
  // Before the first Next the scanner stands on a token of its own kind for the beginning, not on
  // the first token of the text.
  EXPECT_EQ(S->getToken(), jsonBOI);
  S->Next();
  S->Next();
  // The first call gives the number and the second the end; this third one must change nothing, so
  // the column stays at 2.
  S->Next();
  EXPECT_TRUE(S->getIsDone());
  EXPECT_EQ(JSONLinepos(*S->getHead()), 2);
}

TEST(JSONScannerTest, NumbersAndStringsThatAreOneToken) {
  for (StringView Text : {u"0", u"-0", u"0.5", u"-12.5e+3", u"1E9", u"\"\\uD800\"", u"\"\xD800\"",
                          u"\"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00aF\""}) {
    auto Tokens = Scan(Text);
    // One token for the value and one for the end. The assertion stops the test before the element
    // access below, and the length identifies the text in the failure output.
    ASSERT_EQ(Tokens.size(), 2u) << std::u16string(Text).size();
    EXPECT_EQ(Tokens[0].TailCol, Integer(Text.size()) + 1);
  }
  // The literal stands without looking behind it; the next token fails.
  EXPECT_EQ(ScanError(u"truex"), "1:5 Unexpected character 'x' (Unicode character \\u0078).");
  EXPECT_EQ(ScanError(u"1.5x"), "1:4 Unexpected character 'x' (Unicode character \\u0078).");
}

TEST(JSONScannerTest, ErrorsPointAtTheOffendingCharacter) {
  const std::pair<StringView, const char*> Cases[] = {
      {u"01", "1:2 Leading zeros are not allowed in numbers."},
      {u"-", "1:2 Unexpected end-of-input in number."},
      {u"-a", "1:2 Unexpected character 'a' (Unicode character \\u0061) in number."},
      {u"1.", "1:3 Decimal point ('.') must be followed by one or more digits."},
      {u"1.e5", "1:3 Decimal point ('.') must be followed by one or more digits."},
      {u"1e", "1:3 Exponent indicator ('e' or 'E') must be followed by one or more digits."},
      {u"1e+", "1:4 Exponent sign ('+' or '-') must be followed by one or more digits."},
      {u"tru", "1:4 Expected \"true\"."},
      {u"nul", "1:4 Expected \"null\"."},
      {u"\"a\tb\"", "1:3 Unexpected character (Unicode character \\u0009) in string."},
      {u"[\n\"a\nb\"]", "2:3 Newlines are not allowed inside strings. Use '\\n' to specify a newline."},
      {u"\"ab", "1:4 Unexpected end-of-input in string."},
      {u"\"\\x\"",
       "1:3 Unexpected character 'x' (Unicode character \\u0078). Allowed character escapes are "
       "'\\\"', '\\\\', '\\/', '\\b', '\\f', '\\n', '\\r' and '\\t'. Characters '\"' and '\\' must be "
       "escaped ('\\\"' and '\\\\')."},
      {u"\"\\u12G4\"",
       "1:6 Unexpected character 'G' (Unicode character \\u0047) in Unicode character escape "
       "sequence. Use '\\uhhhh' to specify a Unicode character, where hhhh is a four-digit "
       "hexadecimal number."},
      {u"\xFEFF[]", "1:1 Unexpected character '\xEF\xBB\xBF' (Unicode character \\uFEFF)."},
      {u"+1", "1:1 Unexpected character '+' (Unicode character \\u002B)."},
      {u"[/*c*/]", "1:2 Unexpected character '/' (Unicode character \\u002F)."},
      {u"\f", "1:1 Unexpected character (Unicode character \\u000C)."},
      {u"\"\U0001F600\x01\"", "1:4 Unexpected character (Unicode character \\u0001) in string."},
      // The last control raw in a string; a lone surrogate is named by its
      // code only, the first character after the surrogates quoted.
      {u"\"a\x1F\"", "1:3 Unexpected character (Unicode character \\u001F) in string."},
      {u"\xDFFF", "1:1 Unexpected character (Unicode character \\uDFFF)."},
      {u"\xE000", "1:1 Unexpected character '\xEE\x80\x80' (Unicode character \\uE000)."},
  };
  for (const auto& [Text, Message] : Cases) EXPECT_EQ(ScanError(Text), Message);
}

TEST(JSONScannerTest, AZeroCodeUnitInsideTheTextIsNotItsEnd) {
  const Char Text[] = u"[1]\0[2]";
  // The length is passed because the text holds a zero at index 3, where a search for the
  // terminator would stop.
  Ref<IyJSONMemory> M = New<CyJSONMemory>(Text, 7);
  // The count is in bytes and includes the closing zero: (7 + 1) * 2 = 16.
  EXPECT_EQ(M->getDataCount(), 16);
  Ref<IyJSONScanner> S = New<CyJSONScanner>(M);
  // These three calls take the opening bracket, the number and the closing bracket, so the next
  // one meets the zero at column 4.
  S->Next();
  S->Next();
  S->Next();
  EXPECT_THROW(
      try { S->Next(); } catch (const JSONException& E) {
        EXPECT_EQ(E.getLinepos(), 4);
        EXPECT_EQ(E.getReason(), u"Unexpected character (Unicode character \\u0000).");
        // EXPECT_THROW needs to see the exception itself, so it is raised again after its fields
        // were checked.
        throw;
      },
      JSONException);
  EXPECT_EQ(ScanError(StringView(u"\"a\0b\"", 5)), "1:3 Unexpected character (Unicode character \\u0000) in string.");
}

TEST(JSONScannerTest, MemoryExScansTheCallersTextInPlace) {
  const Char Line[] = u"{\"a\": 1}";
  Ref<IyJSONScanner> S = New<CyJSONScanner>(New<CyJSONMemoryEx>(Line, 8));
  S->Next();
  S->Next();
  // Equal addresses, not just equal texts, show that nothing was copied; the caller's array must
  // therefore outlive the scanner.
  EXPECT_EQ(S->getHead()->P, Line + 1);
  EXPECT_EQ(S->getTail()->P, Line + 4);
}

TEST(JSONScannerTest, MemoryDecodesAStream) {
  const AnsiString Bytes = "[\"\xC3\xA4\"]";
  Ref<IyJSONMemory> M = New<CyJSONMemory>(UTF8Encoding(), New<CyMemoryInputStream>(Bytes.data(), Int64(Bytes.size())),
                                          New<CyUTF8ToCharErrorHandler>(dbFail));
  // The view is made from the pointer alone and so relies on the zero that the memory puts behind
  // the text.
  EXPECT_EQ(StringView(M->getData()), u"[\"\u00E4\"]");
  EXPECT_EQ(M->getDataCount(), 12);
  const AnsiString Bad = "[\"\xC3\"]";
  // The lead byte C3 is followed by a quote instead of a continuation byte. With dbFail the
  // constructor itself raises, so no memory with a partial text comes about.
  EXPECT_THROW(New<CyJSONMemory>(UTF8Encoding(), New<CyMemoryInputStream>(Bad.data(), Int64(Bad.size())),
                                 New<CyUTF8ToCharErrorHandler>(dbFail)),
               QuillInvalidCharInStreamException);
}

// A stream of unknown size that hands out at most 1000 bytes a read.
class TyTrickleStream : public CyObject, public virtual IyInputStream {
 public:
  explicit TyTrickleStream(std::string Bytes) : _Bytes(std::move(Bytes)) {}
  Int64 Read(void* P, Int64 Count) override {
    // The third bound is what remains of the bytes, so the copy cannot run past them.
    const Int64 N = std::min<Int64>({Count, 1000, Int64(_Bytes.size()) - _Where});
    // Zero tells the reader that the stream is at its end; it also keeps a negative count from
    // reaching memcpy as a huge size.
    if (N <= 0) return 0;
    std::memcpy(P, _Bytes.data() + _Where, size_t(N));
    _Where += N;
    return N;
  }

 private:
  std::string _Bytes;
  Int64 _Where = 0;
};

// The bytes are taken whole from every kind of stream: read in place from
// the memory streams (from where they stand), read into a growing block
// from a stream of unknown size; a two-byte character sits across the 1 MiB
// read step.
TEST(JSONScannerTest, MemoryTakesTheWholeStreamOfEveryKind) {
  std::string Bytes = "xx[\"" + std::string((1 << 20) - 4, 'a');
  Bytes += "\xC3\xA4";
  Bytes += std::string(1 << 20, 'b') + "\"]";
  const String Expected = UTF8ToCharStrict(Bytes.substr(2));
  auto Shared = std::shared_ptr<uint8_t[]>(new uint8_t[Bytes.size()]);
  std::memcpy(Shared.get(), Bytes.data(), Bytes.size());
  const Ref<CyMemoryInputStream> Memory = New<CyMemoryInputStream>(Bytes.data(), Int64(Bytes.size()));
  const Ref<CyMemoryInputStream2> Memory2 = New<CyMemoryInputStream2>(Shared, Int64(Bytes.size()));
  // Both memory streams are moved past the two x, which must not appear in the result; the
  // trickling stream gets its bytes without them instead.
  Memory->Seek(2);
  Memory2->Seek(2);
  const Ref<IyInputStream> Trickle = New<TyTrickleStream>(Bytes.substr(2));
  for (const Ref<IyInputStream>& In : {Ref<IyInputStream>(Memory), Ref<IyInputStream>(Memory2), Trickle}) {
    Ref<IyJSONMemory> M = New<CyJSONMemory>(UTF8Encoding(), In, New<CyUTF8ToCharErrorHandler>(dbFail));
    ASSERT_EQ(M->getDataCount(), Int64(Expected.size() + 1) * 2);
    EXPECT_TRUE(StringView(M->getData(), Expected.size()) == Expected);
    EXPECT_EQ(M->getData()[Expected.size()], 0);
    EXPECT_EQ(In->Read(Shared.get(), 1), 0);  // left at its end
  }
  // A UTF-8 stream is decoded read by read: sequences of two, three and
  // four bytes cut by the 1000-byte reads come out whole, and a sequence cut
  // short is still refused.
  std::string Cut = "[\"" + std::string(997, 'a') + "\xE6\x9D\xB1" + std::string(997, 'b') + "\xF0\x9F\x98\x80" +
                    std::string(997, 'c') + "\xC3\xA4\"]";
  // The three-byte sequence starts at byte 999 and the four-byte one at 1999, so reads of 1000
  // bytes end after the first byte of either. Well-formed bytes need no error handler, hence the
  // nullptr.
  Ref<IyJSONMemory> M = New<CyJSONMemory>(UTF8Encoding(), New<TyTrickleStream>(Cut), nullptr);
  EXPECT_TRUE(StringView(M->getData()) == UTF8ToCharStrict(Cut));
  EXPECT_EQ(M->getDataCount(), Int64(UTF8ToCharStrict(Cut).size() + 1) * 2);
  // The two bytes land in front of the four-byte sequence, whose lead byte F0 then stands where
  // the third byte of the broken one is due.
  Cut.insert(1999, "\xE6\x9D");
  EXPECT_THROW(New<CyJSONMemory>(UTF8Encoding(), New<TyTrickleStream>(Cut), New<CyUTF8ToCharErrorHandler>(dbFail)),
               QuillInvalidCharInStreamException);
}

TEST(JSONScannerTest, NamesForMessages) {
  // The last two names are joined by "or" and earlier ones by commas; a single name gets neither
  // and an empty list gives an empty text.
  EXPECT_EQ(JSONTokensToStr({jsonComma, jsonRightSquareBracket}), u"',' or ']'");
  EXPECT_EQ(JSONTokensToStr({jsonComma, jsonColon, jsonString}), u"',', ':' or string");
  EXPECT_EQ(JSONTokensToStr({jsonNumber}), u"number");
  EXPECT_EQ(JSONTokensToStr({}), u"");
  EXPECT_EQ(JSONCharToStr(0), u"end-of-input");
  EXPECT_EQ(JSONCharToStr(u'\t'), u"character (Unicode character \\u0009)");
  EXPECT_EQ(JSONCharToStr(0xDC00), u"character (Unicode character \\uDC00)");
  EXPECT_EQ(JSONCharToStr(u'x'), u"character 'x' (Unicode character \\u0078)");
}

}  // namespace
