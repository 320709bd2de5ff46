#include <gtest/gtest.h>

#include "JSONTestSupport.h"
#include "System/Utf_y.h"
#include "XML/XMLAddress_y.h"

bool ValidateJSONBytes(const AnsiString& Bytes, StringView URL, Ref<IyXMLErrs>& XMLErrs) {
  Ref<IyEncoding> Encoding = UTF8Encoding();
  bool BOM = true;
  if (Bytes.starts_with("\xFF\xFE")) Encoding = UTF16LEEncoding();
  else if (Bytes.starts_with("\xFE\xFF")) Encoding = UTF16BEEncoding();
  else BOM = Bytes.starts_with("\xEF\xBB\xBF");
  auto Filetype = New<CyFiletype>(New<CyURL>(URL), true, idJSON, BOM, Encoding);
  auto Input = New<CyXMLInputDataFromRewindableInputStream>(
      Filetype, New<CyMemoryInputStream>(Bytes.data(), Int64(Bytes.size())));
  return JSONProcessorInstance()->ValidateJSONDocument(Input, XMLErrs);
}

namespace {

std::string Describe(const Ref<IyXMLErrs>& Errs) {
  EXPECT_EQ(Errs->getCount(), 1);
  Ref<IyXMLErr> E = Errs->getXMLErr(0);
  Ref<IyXMLLocation> L = E->getLocation();
  EXPECT_EQ(E->getProcessorInfo()->getName(), u"JSON Processor");
  EXPECT_EQ(E->getReasonDoc(), CyJSONProcessor::ReasonDoc);
  EXPECT_EQ(L->getURL(), u"file:///data/a.json");
  EXPECT_EQ(L->getLine2(), -1);
  return std::to_string(L->getLine()) + ":" + std::to_string(L->getLinepos()) + " " +
         CharToUTF8Lenient(E->getReasonID()) + " " + (E->getSeverity() == errFatal ? "fatal " : "error ") +
         CharToUTF8Lenient(E->getReason());
}

TEST(JSONProcessorTest, WellFormedDocumentsLeaveTheListAlone) {
  Ref<IyXMLErrs> Errs = New<CyXMLErrs>();
  Ref<IyXMLErrs> Before = Errs;
  EXPECT_TRUE(ValidateJSONBytes("{\"a\": [1, 2.5, \"\xC3\xA4\"]}", u"file:///data/a.json", Errs));
  EXPECT_TRUE(Errs == Before);
  // The mark is skipped, not read as a character.
  EXPECT_TRUE(ValidateJSONBytes("\xEF\xBB\xBF[]", u"file:///data/a.json", Errs));
  EXPECT_TRUE(ValidateJSONBytes(AnsiString("\xFF\xFE[\0]\0", 6), u"file:///data/a.json", Errs));
}

TEST(JSONProcessorTest, TheFirstErrorBecomesOneMessage) {
  const std::pair<AnsiString, std::string> Cases[] = {
      {"",
       "1:1 UnspecifiedError error Expected value (array, object, number, string, true, false or null), "
       "found end-of-input."},
      {"[1,\n 2,]",
       "2:4 UnspecifiedError error Expected value (array, object, number, string, true, false or "
       "null), found ']'."},
      {"{\"a\":1} // c", "1:9 UnspecifiedError error Unexpected character '/' (Unicode character \\u002F)."},
      // An undecodable byte is fatal, at the place of its character.
      {"[\"\xC3\xA4\",\n \"\xE2\x82\xAC\", \"x\xC3\"]",
       "2:9 InvalidCharInStream fatal Invalid characters were found for encoding \"UTF-8\"."},
      {"\xED\xA0\x80", "1:1 InvalidCharInStream fatal Invalid characters were found for encoding \"UTF-8\"."},
  };
  for (const auto& [Bytes, Expected] : Cases) {
    Ref<IyXMLErrs> Errs;
    EXPECT_FALSE(ValidateJSONBytes(Bytes, u"file:///data/a.json", Errs));
    ASSERT_TRUE(Errs);
    EXPECT_EQ(Describe(Errs), Expected);
  }
}

// A UTF-8 text of several MiB is checked piece by piece: its errors come
// at the line and column the whole text gives, whether the error is in
// the first piece, at the start of the next or far on, after blank lines,
// CR LF and LF breaks and lines of non-ASCII text that the pieces end
// between.
TEST(JSONProcessorTest, ALargeTextIsCheckedPieceByPiece) {
  std::string Text = "[\n";
  for (int I = 0; I < 60000; ++I)
    Text += std::string(I % 3 ? "  " : "\t") + "{\"k\": \"\xCE\xB4\xCE\xAD\xCE\xBB\xCF\x84\xCE\xB1 \xE6\x9D\xB1 " +
            std::to_string(I) + "\"}," + (I % 2 ? "\r\n" : "\n") + (I % 7 ? "" : "   \n");
  Ref<IyXMLErrs> Errs;
  EXPECT_TRUE(ValidateJSONBytes(Text + "0]\n", u"file:///data/a.json", Errs));
  // Far on, and on the first line of the second piece (the first ends at
  // the last line feed of the first MiB read).
  const size_t SecondPiece = Text.rfind('\n', (size_t(1) << 20) - 4) + 1;
  for (const size_t At : {size_t(40), SecondPiece, Text.size() / 2, Text.size() - 80}) {
    std::string Bad = Text + "0]\n";
    Bad.insert(Bad.find('{', At), "tru ");
    // The whole text's parse, the expected message.
    Integer Line, Linepos;
    String Reason;
    ASSERT_FALSE(
        New<CyJSONParser>(New<CyJSONScanner>(New<CyJSONMemory>(UTF8ToCharStrict(Bad))), New<CyJSONParserListenerNIL>())
            ->Parse(Line, Linepos, Reason));
    EXPECT_FALSE(ValidateJSONBytes(Bad, u"file:///data/a.json", Errs));
    ASSERT_TRUE(Errs);
    EXPECT_EQ(Describe(Errs), std::to_string(Line) + ":" + std::to_string(Linepos) + " UnspecifiedError error " +
                                  CharToUTF8Lenient(Reason))
        << At;
  }
}

TEST(JSONProcessorTest, FindInvalidUTF8CountsLikeTheScanner) {
  Integer Line, Linepos;
  EXPECT_FALSE(FindInvalidUTF8("a\r\nb\xF0\x9F\x98\x80", Line, Linepos));
  ASSERT_TRUE(FindInvalidUTF8("a\r\nb\rc\xF0\x9F\x98\x80\xC0\xAF", Line, Linepos));
  EXPECT_EQ(Line, 3);
  EXPECT_EQ(Linepos, 4);
  for (const char* Bad : {"\x80", "\xC1\xBF", "\xE0\x9F\xBF", "\xF4\x90\x80\x80", "\xF5", "\xE2\x82"}) {
    EXPECT_TRUE(FindInvalidUTF8(Bad, Line, Linepos)) << Bad;
    EXPECT_EQ(Linepos, 1);
  }
}

TEST(JSONProcessorTest, ExtensionsItCanValidate) {
  auto Can = [](StringView URL) {
    return JSONProcessorInstance()->CanValidateJSONDocument(
        New<CyFiletype>(New<CyURL>(URL), true, idJSON, false, UTF8Encoding()));
  };
  for (StringView URL : {u"file:///a/b.json", u"file:///a/B.JSON", u"file:///c.json5", u"file:///x.sublime_session",
                         u"file:///x.Sublime-Theme"})
    EXPECT_TRUE(Can(URL)) << CharToUTF8Lenient(URL);
  for (StringView URL : {u"file:///a/b.js", u"file:///a/json", u"file:///a.json.txt"})
    EXPECT_FALSE(Can(URL)) << CharToUTF8Lenient(URL);
}

TEST(JSONProcessorTest, OneInstanceForEveryThread) {
  EXPECT_TRUE(JSONProcessorInstance() == JSONProcessorInstance());
  EXPECT_EQ(JSONProcessorInstance()->getProcessorInfo()->getNameWithVersion(), u"JSON Processor");
}

}  // namespace
