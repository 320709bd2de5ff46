/*
 * Checks how a text list takes in text, from a string, a file or a stream, and that the result is
 * the same for different worker counts. The parameterised tests load small, known inputs and
 * compare the lines, the newline chosen, the encoding, the identities and the repair count with
 * fixed values. Failed loads are checked for what they leave behind: the old lines must still be
 * there. The later tests call the steps below a load directly: reading with a search for zero
 * units, splitting at line ends, and scanning for the next line end. The worker count is state of
 * the process, so a test that sets it also puts it back.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "Support/RecordingUIHost.h"
#include "System/ApplicationInfo_y.h"
#include "System/WorkerPool_y.h"
#include "TextBuffer/TextBufferTestSupport.h"
#include "TextBuffer/TextList_xT.h"
#include "TextBuffer/TextListLoader_y.h"

namespace {

// Runs the body with each worker count, and the count of the process again
// afterwards.
class TextListLoaderTest : public ::testing::TestWithParam<Integer> {
 protected:
  void SetUp() override { SetParallelWorkerCount(GetParam()); }
  void TearDown() override { SetParallelWorkerCount(0); }
};

// The exact text expected from a refused load, with the application's name taken at run time; the
// tests compare the whole message, CR LF included.
std::string BinaryMessage() {
  return CharToUTF8Lenient(GetApplicationInfo()->getName()) +
         " does not support binary files.\r\nUse another editor to edit the file.";
}

TEST_P(TextListLoaderTest, LinesNewlineAndIDsDoNotDependOnTheWorkers) {
  struct Case {
    StringView Text;
    std::vector<String> Lines;
    StringView NL;
  };
  // The expected newlines fit this order: CR if lone CRs outnumber CR LF pairs, else LF if it
  // outnumbers them, else CR LF. "a\rb\nc\r\n" has one of each and gives CR LF; "x\n\ry" has one
  // CR and no pair and gives CR. Text without a line end gives CR LF too.
  const Case Cases[] = {
      {u"", {u""}, u"\r\n"},
      {u"a\r\nb", {u"a", u"b"}, u"\r\n"},
      {u"a\nb\n", {u"a", u"b", u""}, u"\n"},
      // One lone CR beats five LF, since LF does not exceed CR LF either.
      {u"a\rb\nc\nd\ne\nf\n", {u"a", u"b", u"c", u"d", u"e", u"f", u""}, u"\r"},
      {u"a\nb\nc\nd\r\n", {u"a", u"b", u"c", u"d", u""}, u"\n"},
      {u"a\rb\nc\r\n", {u"a", u"b", u"c", u""}, u"\r\n"},
      {u"\r\r\n\n", {u"", u"", u"", u""}, u"\r\n"},
      {u"x\n\ry", {u"x", u"", u"y"}, u"\r"},
  };
  for (const Case& C : Cases) {
    Ref<TxTextList> L = New<TxTextList>();
    TyIDSource IDs;
    IDs.Next = 1000;
    L->setOnCreateUniqueID(TxCreateUniqueIDEvent::Of<&TyIDSource::Create>(&IDs));
    String NL;
    L->LoadFromText__PARALLEL__(C.Text, NL);
    EXPECT_EQ(LinesOf(L), C.Lines) << CharToUTF8Lenient(C.Text);
    EXPECT_EQ(NL, C.NL) << CharToUTF8Lenient(C.Text);
    for (Integer I = 1; I <= L->getCount(); ++I) {
      EXPECT_EQ(L->getItems(I)->UniqueID, 1000 + I - 1);
      EXPECT_EQ(L->getItems(I)->RowCount, 1);
      EXPECT_EQ(L->getItems(I)->StackG, 0);
    }
    // IDs are reserved once per piece, never per line.
    EXPECT_LE(IDs.Calls, GetParam());
  }
}

TEST_P(TextListLoaderTest, OneLongLineAndManyLinesAcrossPieces) {
  // With no line end in 300000 units there is nowhere to split, so several workers must still give
  // one line. The one character beyond ASCII keeps the text from being plain ASCII throughout.
  String Long(300000, u'x');
  Long[1234] = u'\u00E9';
  Ref<TxTextList> L = New<TxTextList>();
  String NL;
  L->LoadFromText__PARALLEL__(Long, NL);
  ASSERT_EQ(L->getCount(), 1);
  EXPECT_EQ(L->getItems(1)->TextUTF16.getAsString(), Long);
  String Many;
  // The number of dots runs from 0 to 6, so line lengths vary and borders between pieces don't
  // fall at a regular place. The final CR LF opens one more, empty line, hence 5001 lines below.
  for (int I = 0; I < 5000; ++I) Many += u"line " + String(I % 7, u'.') + u"\r\n";
  L->LoadFromText__PARALLEL__(Many, NL);
  ASSERT_EQ(L->getCount(), 5001);
  EXPECT_EQ(L->getText(), Many);
  // Each piece's lines share its decoded block, counted once a line, and
  // the table of shared blocks holds the block's one reference for them.
  std::map<IyData*, int32_t> Sharing;
  // Counts how many lines point to each block, to be held against the count the shared table keeps
  // itself.
  for (Integer I = 1; I <= L->getCount(); ++I) ++Sharing[L->getItems(I)->TextUTF16.Data()];
  ASSERT_EQ(Sharing.count(nullptr), 0u);
  for (const auto& [Data, Lines] : Sharing) {
    EXPECT_EQ(TyTextBlocks::Records(Data), Lines);
    // One reference for the block, however many lines use it: a reference taken per line would
    // show here as a larger number.
    EXPECT_EQ(dynamic_cast<TxObject*>(Data)->RefCount(), 1);
  }
}

TEST_P(TextListLoaderTest, AZeroUnitIsBinaryAndLeavesTheListAsItWas) {
  Ref<TxTextList> L = New<TxTextList>();
  // A placeholder that no load gives, so the LF checked at the end must come from the first load
  // and have survived the second.
  String NL = u"?";
  L->LoadFromText__PARALLEL__(u"keep\nme", NL);
  // The zero is added as a counted string, because a literal converted without a length would end
  // at it. It stands after two good lines, so a loader that stored lines as it went would be
  // caught.
  String Bad = String(u"line\nline\n") + String(1, u'\0') + u"\nmore";
  try {
    L->LoadFromText__PARALLEL__(Bad, NL);
    FAIL() << "no exception";
  } catch (const QuillException& E) {
    EXPECT_EQ(E.what(), BinaryMessage());
  }
  EXPECT_EQ(LinesOf(L), (std::vector<String>{u"keep", u"me"}));
  EXPECT_EQ(NL, u"\n");
}

TEST_P(TextListLoaderTest, InvalidUTF8IsRepairedAndAskedOnceForTheWholeFile) {
  TyTempFolder Temp;
  std::string Bytes;
  for (int I = 0; I < 2000; ++I) Bytes += (I % 500 == 0) ? "bad \x80 byte\n" : "good line\n";
  WriteFileBytes(Temp.Path("a.xml"), Bytes);
  for (Integer Answer : {MessageResultYes, MessageResultNo}) {
    RecordingUIHost Host;
    Host.QuestionAnswer = Answer;
    Ref<TxTextList> L = New<TxTextList>();
    L->setText(u"old");
    // Starts as true although the file has no mark, so the false expected below proves that the
    // load wrote it.
    bool BOM = true, Fixed = false;
    Ref<IyEncoding> Encoding;
    String MIME, NL;
    auto Load = [&] {
      L->LoadFromURL__PARALLEL__(Temp.URL("a.xml"), New<CyUTF8ToCharErrorHandler>(dbAsk), BOM, Encoding, Fixed, MIME,
                                 NL);
    };
    if (Answer == MessageResultYes) {
      Load();
      EXPECT_EQ(L->getCount(), 2001);
      EXPECT_EQ(L->getItems(501)->TextUTF16.getAsString(), u"bad \uFFFD byte");
      EXPECT_FALSE(BOM);
      EXPECT_EQ(Encoding->getCodePage(), 65001u);
      EXPECT_EQ(MIME, u"application/xml");
    } else {
      // Answering No makes the load throw, and the text set before it stays.
      EXPECT_THROW(Load(), QuillInvalidCharInStreamException);
      EXPECT_EQ(LinesOf(L), std::vector<String>{u"old"});
    }
    // Four bad sequences, possibly met by several workers, must lead to a single question, and it
    // must be put on the main thread.
    ASSERT_EQ(Host.Questions.size(), 1u);
    EXPECT_TRUE(Host.Questions[0].OnMainThread);
  }
}

// Every replaced sequence reaches the handler a load is given, and the list
// keeps the count even when no handler was given, so that a save can warn.
TEST_P(TextListLoaderTest, ReplacementsAreReportedAndRecordedOnTheList) {
  struct TyCountingHandler : CyObject, virtual IyUTF8ToCharErrorHandler {
    void Ask() override {}
    void Error(bool&) override {}
    // Adds up instead of assigning, so a count reported twice would come out doubled and fail the
    // comparison.
    void Ready(Int64 RepairCount) override { Reported += RepairCount; }
    bool getMustRepair() override { return true; }
    Int64 Reported = 0;
  };
  struct Case {
    const char* Name;
    std::string Bytes;
    Int64 Replaced;
  };
  // In the windows-1251 case none of the bytes has a valid UTF-8 continuation after it, so each is
  // replaced on its own: 6 before the LF and 3 after it make 9. The 7-byte UTF-16LE case is a
  // mark, two units and half a unit, and that half counts as one replacement. Lengths are given
  // because the literals contain zeros.
  const Case Cases[] = {
      {"clean UTF-8", "<a>\xC3\xA9</a>\n", 0},
      // Cyrillic in a single-byte code page without a declaration.
      {"windows-1251 as UTF-8", "\xCF\xF0\xE8\xE2\xE5\xF2\n\xEC\xE8\xF0", 9},
      {"odd last byte of UTF-16LE",
       std::string("\xFF\xFE"
                   "a\0b\0x",
                   7),
       1},
      {"even UTF-16LE",
       std::string("\xFF\xFE"
                   "a\0b\0",
                   6),
       0},
  };
  TyTempFolder Temp;
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    WriteFileBytes(Temp.Path("a.txt"), C.Bytes);
    for (const bool WithHandler : {false, true}) {
      const Ref<TyCountingHandler> Handler = New<TyCountingHandler>();
      Ref<TxTextList> L = New<TxTextList>();
      // A stale count that the load must overwrite, also with 0 when nothing was replaced.
      L->setReplacedOnLoad(99);
      bool BOM = false, Fixed = false;
      Ref<IyEncoding> Encoding;
      String MIME, NL;
      L->LoadFromURL__PARALLEL__(Temp.URL("a.txt"), WithHandler ? Ref<IyUTF8ToCharErrorHandler>(Handler) : nullptr, BOM,
                                 Encoding, Fixed, MIME, NL);
      EXPECT_EQ(L->getReplacedOnLoad(), C.Replaced);
      if (WithHandler) {
        EXPECT_EQ(Handler->Reported, C.Replaced);
      }
    }
  }
}

TEST_P(TextListLoaderTest, EveryByteOrderMarkIsFoundAndSkipped) {
  TyTempFolder Temp;
  struct Case {
    std::string Bytes;
    Cardinal CodePage;
    bool BOM;
  };
  // The marks are split from the text because a hex escape would swallow a following "a" as
  // another digit. Ten bytes are the two of the mark plus four units; the same text without a mark
  // falls back to UTF-8 and reports no mark.
  const Case Cases[] = {
      {"\xEF\xBB\xBF"
       "a\r\nb",
       65001, true},
      {std::string("\xFF\xFE"
                   "a\0\r\0\n\0b\0",
                   10),
       1200, true},
      {std::string("\xFE\xFF\0a\0\r\0\n\0b", 10), 1201, true},
      {"a\r\nb", 65001, false},
  };
  for (const Case& C : Cases) {
    WriteFileBytes(Temp.Path("b.txt"), C.Bytes);
    Ref<TxTextList> L = New<TxTextList>();
    bool BOM = false, Fixed = false;
    Ref<IyEncoding> Encoding;
    String MIME, NL;
    L->LoadFromURL__PARALLEL__(Temp.URL("b.txt"), nullptr, BOM, Encoding, Fixed, MIME, NL);
    EXPECT_EQ(LinesOf(L), (std::vector<String>{u"a", u"b"})) << C.CodePage;
    EXPECT_EQ(Encoding->getCodePage(), C.CodePage);
    EXPECT_EQ(BOM, C.BOM);
    EXPECT_EQ(NL, u"\r\n");
  }
}

// One worker covers the undivided load; eight are more than the lines of the short texts above, so
// there is not a line for each worker.
INSTANTIATE_TEST_SUITE_P(Workers, TextListLoaderTest, ::testing::Values(1, 2, 3, 8));

// A stream of Size bytes: Text, then zeros; it counts what it hands out.
class TyTextThenZerosStream : public CyObject, public virtual IyBufferedInputStream {
 public:
  // Size may be far beyond the text, since the zeros are made up on reading and take no memory.
  TyTextThenZerosStream(std::string Text, Int64 Size) : _Text(std::move(Text)), _Size(Size) {}
  Int64 Read(void* P, Int64 Count) override {
    // Becomes 0 at the end of the stream and can't go negative, because Seek keeps the position
    // within 0 and the size.
    const Int64 N = std::min(Count, _Size - _Where);
    auto* Out = static_cast<uint8_t*>(P);
    for (Int64 I = 0; I < N; ++I, ++_Where)
      Out[I] = _Where < static_cast<Int64>(_Text.size()) ? static_cast<uint8_t>(_Text[_Where]) : 0;
    Delivered += N;
    return N;
  }
  Int64 Seek(Int64 Where) override { return _Where = std::clamp<Int64>(Where, 0, _Size); }
  Int64 getCount() override { return _Size; }
  Int64 getCountToGo() override { return _Size - _Where; }
  Int64 getWhere() override { return _Where; }
  // Total over all reads; Seek doesn't reset it, so bytes read twice count twice.
  Int64 Delivered = 0;

 private:
  std::string _Text;
  Int64 _Size, _Where = 0;
};

// A zero unit is found while the file is read, in whole units of its
// encoding, whatever steps the reading takes; a text that merely holds zero
// bytes (UTF-16) or an odd last byte is not binary.
TEST(TextListRead, ZeroUnitsAreFoundInWholeUnitsAtEveryStep) {
  struct Case {
    const char* Name;
    std::string Bytes;
    Integer UnitBytes;
    bool Binary;
  };
  // "A\0\0B" has two zero bytes side by side, but they belong to different units, so a search by
  // bytes would wrongly refuse it. With steps of 1, 3 or 5 a step can end inside a unit, which
  // must not shift the pairing. A unit size of 0 switches the check off, and four zero bytes pass.
  const Case Cases[] = {
      {"UTF-8 text", "a\nb\xC3\xA9", 1, false},
      {"zero byte of UTF-8", std::string("ab\0c", 4), 1, true},
      {"zero byte last", std::string("abc\0", 4), 1, true},
      {"UTF-16 units with zero bytes", std::string("a\0b\0\n\0", 6), 2, false},
      {"zero bytes across two UTF-16 units", std::string("A\0\0B", 4), 2, false},
      {"zero UTF-16 unit", std::string("a\0\0\0b\0", 6), 2, true},
      {"zero UTF-16 unit last", std::string("a\0b\0\0\0", 6), 2, true},
      {"zero odd last byte of UTF-16", std::string("a\0\0", 3), 2, false},
      {"an encoding that cannot be decoded", std::string("\0\0\0\0", 4), 0, false},
  };
  for (const Case& C : Cases)
    for (const Int64 Step : {1, 2, 3, 5, 4096}) {
      SCOPED_TRACE(std::string(C.Name) + ", step " + std::to_string(Step));
      const Ref<TyTextThenZerosStream> Stream = New<TyTextThenZerosStream>(C.Bytes, C.Bytes.size());
      if (C.Binary) {
        EXPECT_THROW(ReadRestRefusingZeroUnits(Stream, C.UnitBytes, Step), QuillException);
      } else {
        const Ref<IyData> D = ReadRestRefusingZeroUnits(Stream, C.UnitBytes, Step);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(D->getP()), D->getCount()), C.Bytes);
      }
    }
  EXPECT_EQ(ZeroUnitBytes(UTF8Encoding()), 1);
  EXPECT_EQ(ZeroUnitBytes(Encodings()->getEncodingByCodePage(1251)), 1);
  EXPECT_EQ(ZeroUnitBytes(UTF16LEEncoding()), 2);
  EXPECT_EQ(ZeroUnitBytes(UTF16BEEncoding()), 2);
  EXPECT_EQ(ZeroUnitBytes(New<CyBinaryEncoding>()), 2);
  // 0 here is the unit size that makes the reading skip the zero check, as in the last case above.
  EXPECT_EQ(ZeroUnitBytes(UTF16Encoding()), 0);
}

// A file of gigabytes that turns into zeros stops the load one step after
// its first zero, with the binary-file error and the old lines kept.
TEST(TextListRead, AHugeFileOfZerosStopsAtItsFirstZero) {
  TyTempFolder Temp;
  // Widened before the shift, since 2 << 30 doesn't fit a 32-bit int.
  const Int64 Huge = Int64(2) << 30;
  const Ref<TyTextThenZerosStream> Stream = New<TyTextThenZerosStream>("<a>\n</a>\n", Huge);
  Ref<TxTextList> L = New<TxTextList>();
  L->setText(u"keep\nme");
  bool BOM = false, Fixed = false;
  Ref<IyEncoding> Encoding;
  String MIME, NL;
  try {
    L->LoadFromBufferedInputStreamEncoded__PARALLEL__(Temp.URL("huge.xml"), Stream, nullptr, BOM, Encoding, Fixed, MIME,
                                                      NL);
    FAIL() << "no exception";
  } catch (const QuillException& E) {
    EXPECT_EQ(E.what(), BinaryMessage());
  }
  // 8 MiB of 2 GiB, or 1/256: the load may read ahead by a step, but not go on through the zeros.
  EXPECT_LE(Stream->Delivered, Int64(8) << 20);
  EXPECT_EQ(LinesOf(L), (std::vector<String>{u"keep", u"me"}));
  // The same through a sparse file on the local file system.
  WriteFileBytes(Temp.Path("sparse.xml"), "<a>\n");
  // Extends the four-byte file without writing data; the added range reads as zeros. An ASSERT,
  // because without the extension the file would be valid text and the next check would fail
  // misleadingly.
  ASSERT_EQ(truncate(Temp.Path("sparse.xml").c_str(), Huge), 0);
  EXPECT_THROW(L->LoadFromURL__PARALLEL__(Temp.URL("sparse.xml"), nullptr, BOM, Encoding, Fixed, MIME, NL),
               QuillException);
  EXPECT_EQ(LinesOf(L), (std::vector<String>{u"keep", u"me"}));
}

TEST(TextListSplit, BordersEndAfterLineEndsAndKeepCRLFWhole) {
  // The first border would fall between CR and LF: it moves past the LF.
  const String Text = u"abc\r\nxyz";
  // Sizes are in bytes, two for each of the 8 units. Half of the text is unit 4, the LF, so the
  // border moves on to 5.
  Ref<IyData> D = New<CyData>(Int64(Text.size()) * 2);
  std::memcpy(D->getP(), Text.data(), Text.size() * 2);
  D->Trim(Int64(Text.size()) * 2);
  TyArrayOfPChar Borders;
  SplitUTF16AtNewlines(D, Borders, 2);
  const Char* P = reinterpret_cast<const Char*>(D->getP());
  ASSERT_EQ(Borders.size(), 3u);
  EXPECT_EQ(Borders[1] - P, 5);
  EXPECT_EQ(Borders[2] - P, 8);
  // Three short lines on eight tasks give at most three ranges.
  const std::string Bytes = "a\nb\nc";
  Ref<IyData> U = New<CyData>(5);
  std::memcpy(U->getP(), Bytes.data(), 5);
  U->Trim(5);
  TyArrayOfPAnsiChar ByteBorders;
  SplitUTF8AtNewlines(U, ByteBorders, 8);
  // Borders number one more than the ranges they enclose, so three ranges have four.
  EXPECT_LE(ByteBorders.size(), 4u);
  EXPECT_EQ(ByteBorders.front(), U->getP());
  EXPECT_EQ(ByteBorders.back(), U->getP() + 5);
  // Leaves out the first and last border: nothing precedes the first, and the last follows "c",
  // which has no line end.
  for (size_t I = 1; I + 1 < ByteBorders.size(); ++I) EXPECT_EQ(ByteBorders[I][-1], '\n');
  // Empty data is one empty range.
  Ref<IyData> E = New<CyData>(0);
  E->Trim(0);
  // The array still holds the borders of the previous call; a size of 2 shows that they are
  // replaced, not added to.
  SplitUTF8AtNewlines(E, ByteBorders, 4);
  EXPECT_EQ(ByteBorders.size(), 2u);
  EXPECT_EQ(ByteBorders[0], ByteBorders[1]);
}

TEST(TextListSplit, FindLineEndOrZeroSeesEveryPositionOfABlock) {
  // Long enough for a hit to fall at different places within a wide block as well as in a
  // remainder.
  String S(40, u'a');
  for (size_t At = 0; At < S.size(); ++At)
    for (Char C : {u'\0', u'\n', u'\r'}) {
      String T = S;
      T[At] = C;
      EXPECT_EQ(FindLineEndOrZero(T.data(), T.data() + T.size()) - T.data(), static_cast<ptrdiff_t>(At));
    }
  // With no hit the result is the end pointer, not null.
  EXPECT_EQ(FindLineEndOrZero(S.data(), S.data() + S.size()), S.data() + S.size());
}

TEST(TextListLoaderSteps, LongUTF8TextDecodesInStepsWithoutCuttingCharacters) {
  // Lines longer and shorter than a decoding step, multi-byte characters
  // everywhere, CR LF and lone CR, on two workers.
  TyTempFolder Temp;
  std::string Bytes;
  String Expected;
  for (int I = 0; I < 3; ++I) {
    for (int K = 0; K < 70000; ++K) {
      Bytes +=
          "\xE2\x82\xAC"
          "a";
      Expected += u"\u20ACa";
    }
    // Only the middle round uses a lone CR. That makes two CR LF, one CR and 90000 LF in all, so
    // LF is the newline reported below.
    Bytes += I == 1 ? "\r" : "\r\n";
    // CR LF whatever the file had, because getText joins the lines with it.
    Expected += u"\r\n";
    for (int K = 0; K < 30000; ++K) {
      Bytes += "\xF0\x9F\x98\x80\n";
      Expected += u"\U0001F600\r\n";
    }
  }
  WriteFileBytes(Temp.Path("long.txt"), Bytes);
  SetParallelWorkerCount(2);
  Ref<TxTextList> L = New<TxTextList>();
  bool BOM = false, Fixed = false;
  Ref<IyEncoding> Encoding;
  String MIME, NL;
  L->LoadFromURL__PARALLEL__(Temp.URL("long.txt"), nullptr, BOM, Encoding, Fixed, MIME, NL);
  // Put back before the checks, so that the process count is restored whether or not they pass.
  SetParallelWorkerCount(0);
  EXPECT_EQ(NL, u"\n");
  // Each of the 3 rounds gives one long line and 30000 short ones; the last LF adds the empty
  // line, 90004 in all.
  EXPECT_EQ(L->getCount(), 3 * 30001 + 1);
  // Compared inside EXPECT_TRUE so that a mismatch doesn't print both texts, each of hundreds of
  // thousands of units.
  EXPECT_TRUE(L->getText() == Expected);
}

}  // namespace
