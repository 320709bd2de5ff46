#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Collections/Fast/FastList_y.h"
#include "System/ObjectCrusher_y.h"
#include "System/WorkerPool_y.h"
#include "TextBuffer/TextBufferTestSupport.h"
#include "TextBuffer/TextList_xT.h"

namespace {

class TextListTest : public ::testing::Test {
 protected:
  void SetUp() override { L->setOnCreateUniqueID(TxCreateUniqueIDEvent::Of<&TyIDSource::Create>(&IDs)); }
  Ref<TxTextList> ListOf(std::initializer_list<StringView> Lines) {
    for (StringView S : Lines) L->InsertAtEnd(S);
    return L;
  }
  TyIDSource IDs;
  Ref<TxTextList> L = New<TxTextList>();
};

Ref<IyFastStringList> StringsOf(std::initializer_list<String> Values) {
  Ref<IyFastStringList> R = New<CyFastStringList>();
  for (const String& V : Values) R->InsertAtEnd(V);
  return R;
}

TEST_F(TextListTest, InsertedLinesGetTheListsValuesAndFreshIDs) {
  ListOf({u"a", u"c"});
  L->InsertAfter(1, u"b");
  EXPECT_EQ(LinesOf(L), (std::vector<String>{u"a", u"b", u"c"}));
  const TxItem& B = *L->getItems(2);
  EXPECT_EQ(B.UniqueID, 3);
  EXPECT_EQ(B.DeltaMin, 99);
  EXPECT_EQ(B.DeltaMax, 99);
  EXPECT_EQ(B.StackG, 99);
  EXPECT_EQ(B.RowCount, 1);
  // A list may insert a range of itself.
  L->getTextItems()->setBookmark(1, 5);
  L->InsertAtEnd(Ref<IxTextListRD>(L), 1, 2);
  EXPECT_EQ(LinesOf(L), (std::vector<String>{u"a", u"b", u"c", u"a", u"b"}));
  EXPECT_EQ(L->getItems(4)->Bookmark, 5);
  EXPECT_EQ(L->getItems(4)->UniqueID, 4);
  EXPECT_NE(L->getItems(4)->TextUTF16.P, L->getItems(1)->TextUTF16.P);
  L->Replace(2, 3, Ref<IxTextListRD>(L));
  EXPECT_EQ(LinesOf(L), (std::vector<String>{u"a", u"a", u"b", u"c", u"a", u"b", u"b"}));
  L->RemoveAtBegin();
  L->RemoveAtEnd();
  L->Remove(2, 3);
  EXPECT_EQ(LinesOf(L), (std::vector<String>{u"a", u"b"}));
  EXPECT_THROW(L->Remove(2, 2), EAssertionFailed);
  EXPECT_THROW(L->InsertBefore(4, u"x"), EAssertionFailed);
  EXPECT_EQ(LinesOf(L), (std::vector<String>{u"a", u"b"}));
}

TEST_F(TextListTest, SplitAtTheEndsKeepsTheIDAndBetweenMakesTwoNewLines) {
  ListOf({u"abc"});
  const Int64 ID = L->getItems(1)->UniqueID;
  L->Split(1, 1);
  EXPECT_EQ(LinesOf(L), (std::vector<String>{u"", u"abc"}));
  EXPECT_EQ(L->getItems(2)->UniqueID, ID);
  L->Split(2, 4);
  EXPECT_EQ(LinesOf(L), (std::vector<String>{u"", u"abc", u""}));
  EXPECT_EQ(L->getItems(2)->UniqueID, ID);
  L->Split(2, 2);
  EXPECT_EQ(LinesOf(L), (std::vector<String>{u"", u"a", u"bc", u""}));
  EXPECT_NE(L->getItems(2)->UniqueID, ID);
  EXPECT_NE(L->getItems(3)->UniqueID, L->getItems(2)->UniqueID);
  EXPECT_THROW(L->Split(3, 4), EAssertionFailed);
}

TEST_F(TextListTest, MergeJoinsAndDropsTheBookmark) {
  ListOf({u"ab", u"cd", u"e"});
  L->getItems(1)->Bookmark = 3;
  L->getItems(1)->RowCount = 4;
  L->Merge(1);
  EXPECT_EQ(LinesOf(L), (std::vector<String>{u"abcd", u"e"}));
  EXPECT_EQ(L->getItems(1)->Bookmark, 0);
  EXPECT_EQ(L->getItems(1)->RowCount, 1);
  EXPECT_EQ(L->getItems(1)->UniqueID, 4);
  EXPECT_THROW(L->Merge(2), EAssertionFailed);
}

TEST_F(TextListTest, DentCountsOnlyLinesThatChange) {
  ListOf({u"  x", u"\tx", u"y"});
  const Int64 ID3 = L->getItems(3)->UniqueID;
  // The leading part is not checked against Source: line 2 loses its "x".
  EXPECT_EQ(L->Dent(1, StringsOf({u"  ", u"  "}), StringsOf({u"\t", u"\t"})), 2);
  EXPECT_EQ(LinesOf(L), (std::vector<String>{u"\tx", u"\t", u"y"}));
  const Int64 ID1 = L->getItems(1)->UniqueID;
  EXPECT_EQ(L->Dent(1, StringsOf({u"\t"}), StringsOf({u"\t"})), 0);
  EXPECT_EQ(L->getItems(1)->UniqueID, ID1);
  EXPECT_EQ(L->getItems(3)->UniqueID, ID3);
  // A source longer than the line takes the whole line, nothing beyond it.
  EXPECT_EQ(L->Dent(3, StringsOf({u"1234"}), StringsOf({u"z"})), 1);
  EXPECT_EQ(L->getItems(3)->TextUTF16.getAsString(), u"z");
}

TEST_F(TextListTest, IDsAreZeroWithoutASource) {
  Ref<TxTextList> Plain = New<TxTextList>();
  EXPECT_EQ(Plain->CreateUniqueID(), 0);
  Plain->InsertAtEnd(u"a");
  Plain->InsertAtEnd(Ref<IxTextListRD>(Plain), 1, 1);
  EXPECT_EQ(Plain->getItems(1)->UniqueID, 0);
  EXPECT_EQ(Plain->getItems(2)->UniqueID, 0);
}

// Identities up to the largest the record holds are handed out; one past it
// raises before any line is inserted.
TEST_F(TextListTest, IdentitiesStopAtTheLargestTheRecordHolds) {
  IDs.Next = TxItem::MaxUniqueID - 2;
  ListOf({u"a", u"b"});
  EXPECT_EQ(L->getItems(2)->UniqueID, TxItem::MaxUniqueID - 1);
  EXPECT_THROW(L->InsertAtEnd(Ref<IxTextListRD>(L), 1, 2), EAssertionFailed);
  EXPECT_EQ(LinesOf(L), (std::vector<String>{u"a", u"b"}));
}

TEST_F(TextListTest, TotalsAreCachedUntilInsertOrRemove) {
  ListOf({u"a", u"b"});
  EXPECT_EQ(L->getTotalRowCount(), 2);
  L->setTotalRowCount(42);
  EXPECT_EQ(L->getTotalRowCount(), 42);
  L->setAnchorLine(7);
  L->Dent(1, StringsOf({u""}), StringsOf({u"x"}));
  EXPECT_EQ(L->getTotalRowCount(), 42);
  EXPECT_EQ(L->getAnchorLine(), 7);
  L->InsertAtEnd(u"c");
  EXPECT_EQ(L->getTotalRowCount(), 3);
  EXPECT_EQ(L->getAnchorLine(), 1);
  L->getItems(1)->Delta = 2;
  L->setTotalDelta(5);
  L->Remove(3);
  EXPECT_EQ(L->getTotalDelta(), 2);
  EXPECT_EQ(L->getTotalPanic(), 0);
  // The read side answers the same.
  Ref<IxTextListRD> RD = L;
  EXPECT_EQ(RD->getTotalDelta(), 2);
  EXPECT_EQ(RD->getText(), u"xa\r\nb");
}

// The panic total stays valid across line inserts and removes and always
// equals the sum of the marks: lines removed with or without a mark, lines
// copied in with their marks (from this list too), fresh lines, a split.
TEST_F(TextListTest, PanicTotalFollowsLineEditsWithoutASum) {
  ListOf({u"a", u"b", u"c", u"d"});
  const auto Sum = [&] {
    Integer S = 0;
    for (Integer I = 1; I <= static_cast<Integer>(L->getCount()); ++I) S += L->getItems(I)->Panic;
    return S;
  };
  L->getItems(2)->Panic = 1;
  L->getItems(4)->Panic = 1;
  L->setTotalPanic(2);
  L->Remove(3);  // no mark
  EXPECT_EQ(L->getTotalPanic(), 2);
  L->InsertBefore(1, Ref<IxTextListRD>(L), 1, 3);  // a, b (marked), d (marked) again
  EXPECT_EQ(L->getTotalPanic(), 4);
  L->Remove(2, 2);  // b (marked) and d (marked)
  EXPECT_EQ(L->getTotalPanic(), 2);
  L->InsertBefore(2, u"fresh");
  L->Split(1, 1);
  EXPECT_EQ(L->getTotalPanic(), 2);
  EXPECT_EQ(L->getTotalPanic(), Sum());
  L->Remove(static_cast<Integer>(L->getCount()));  // the marked d at the end
  EXPECT_EQ(L->getTotalPanic(), 1);
  EXPECT_EQ(L->getTotalPanic(), Sum());
  // A removal outside the list changes nothing and leaves a sound total.
  EXPECT_ANY_THROW(L->Remove(99, 2));
  EXPECT_EQ(L->getTotalPanic(), Sum());
}

TEST_F(TextListTest, ObsoleteFIFOLoadLetsLFWinAndOwnsItsLines) {
  const String Text = u"a\rb\nc\n";
  Ref<IyFIFO> F = New<CyFIFO>();
  F->Write(Text.data(), Int64(Text.size()) * 2);
  String NL;
  L->LoadFromFIFODecoded__NOT_PARALLEL__OBSOLETE__(F, NL);
  EXPECT_EQ(NL, u"\n");
  EXPECT_EQ(LinesOf(L), (std::vector<String>{u"a", u"b", u"c", u""}));
  EXPECT_EQ(L->getItems(1)->TextUTF16.Data(), nullptr);
  EXPECT_EQ(L->getItems(4)->UniqueID, 4);
  const String Binary(u"a\0b", 3);
  Ref<IyFIFO> B = New<CyFIFO>();
  B->Write(Binary.data(), 6);
  EXPECT_THROW(L->LoadFromFIFODecoded__NOT_PARALLEL__OBSOLETE__(B, NL), QuillException);
  EXPECT_EQ(L->getCount(), 4);
}

// A text handed over becomes the lines' storage: the same lines and
// newline as a load of a copy, each line read from the string's own buffer,
// the string left empty; a zero unit still refuses the load and leaves the
// lines as they were.
TEST_F(TextListTest, AHandedOverTextIsLoadedInItsOwnBuffer) {
  String Text;
  for (int I = 0; I < 50000; ++I) Text += u"<line n='" + String(size_t(I % 7), u'x') + u"'/>\r\n";
  const Ref<TxTextList> Copy = New<TxTextList>();
  String NL, CopyNL;
  Copy->LoadFromText__PARALLEL__(Text, CopyNL);
  const Char* const Begin = Text.data();
  const Char* const End = Begin + Text.size();
  L->LoadFromString__PARALLEL__(std::move(Text), NL);
  EXPECT_TRUE(Text.empty());
  EXPECT_EQ(NL, CopyNL);
  ASSERT_EQ(LinesOf(L), LinesOf(Copy));
  for (Integer I : {1, 2, 25000, 50000}) {
    const Char* P = L->getItems(I)->TextUTF16.P;
    EXPECT_TRUE(P >= Begin && P < End) << "line " << I << " lies in the string's buffer";
  }
  String Binary(u"a\nb\0c\n", 6);
  EXPECT_THROW(L->LoadFromString__PARALLEL__(std::move(Binary), NL), QuillException);
  EXPECT_EQ(L->getCount(), 50001);
}

// The lines joined by the newline, read in pieces of every size: each piece
// fills its buffer across line and newline ends, the last one gives the
// rest, then 0; Rewind starts over.
TEST_F(TextListTest, RewindableStreamReadsAcrossLineEnds) {
  auto ReadAll = [](const Ref<IyRewindableInputStream>& S, Int64 Piece) {
    std::string Bytes;
    uint8_t Buf[64];
    for (Int64 N; (N = S->Read(Buf, Piece)) > 0;) {
      EXPECT_TRUE(N == Piece || S->Read(Buf, Piece) == 0) << "a short read before the end, piece " << Piece;
      Bytes.append(reinterpret_cast<const char*>(Buf), size_t(N));
    }
    return Bytes;
  };
  auto UTF16 = [](std::string_view A) {
    std::string B;
    for (char C : A) B += C, B += '\0';
    return B;
  };
  struct Case {
    std::vector<StringView> Lines;
    StringView Newline;
    std::string_view Joined;
  };
  for (const Case& K : {Case{{u"a", u"b"}, u"\r\n", "a\r\nb"}, Case{{u"ab", u"", u"cde"}, u"\n", "ab\n\ncde"},
                        Case{{u"a", u"", u"b"}, u"", "ab"}, Case{{u"", u""}, u"", ""}, Case{{u"xyz"}, u"\n", "xyz"}}) {
    const Ref<TxTextList> List = New<TxTextList>();
    for (StringView T : K.Lines) List->InsertAtEnd(T);
    const Ref<IyRewindableInputStream> S = New<CyTextItemsRewindableInputStream>(List->getTextItems(), K.Newline);
    for (Int64 Piece : {1, 2, 3, 5, 64}) {
      EXPECT_EQ(ReadAll(S, Piece), UTF16(K.Joined)) << K.Joined << ", piece " << Piece;
      S->Rewind();
    }
  }
}

TEST_F(TextListTest, ReleasingAListHandsItsLinesToTheCrusher) {
  Ref<CyData> Block = New<CyData>(4);
  std::memset(Block->getP(), 0, 4);
  Block->getP()[0] = 'x';
  {
    Ref<TxTextList> Doomed = New<TxTextList>();
    Doomed->InsertAtEnd(u"");
    Doomed->getItems(1)->TextUTF16.Free();
    Doomed->getItems(1)->TextUTF16.New(Block, reinterpret_cast<Char*>(Block->getP()), 1);
  }
  // The lines wait on the crusher; stopping it releases them.
  EXPECT_EQ(Block.get()->RefCount(), 2);
  StopObjectCrusher();
  EXPECT_EQ(Block.get()->RefCount(), 1);
  StartObjectCrusher();
}

// --- Saving --------------------------------------------------------------------

class TextListSaveTest : public ::testing::Test {
 protected:
  void TearDown() override {
    TestFileSystem().FailAfter = -1;
    TestFileSystem().setAtomicSave(true);
    TyPosixFileOutputStream::TakesLengths = false;
  }
  TyTempFolder Temp;
};

TEST_F(TextListSaveTest, MarksNewlinesAndEncodings) {
  Ref<TxTextList> L = New<TxTextList>();
  struct Case {
    Ref<IyEncoding> Encoding;
    bool BOM;
    StringView NL;
    std::string Bytes;
  };
  L->InsertAtEnd(u"a\u00E9");
  L->InsertAtEnd(u"b");
  const Case Cases[] = {
      {UTF8Encoding(), false, u"\n", "a\xC3\xA9\nb"},
      {UTF8Encoding(), true, u"\r\n",
       "\xEF\xBB\xBF"
       "a\xC3\xA9\r\nb"},
      {UTF16LEEncoding(), false, u"\r",
       std::string("\xFF\xFE"
                   "a\0\xE9\0\r\0b\0",
                   10)},
      {UTF16BEEncoding(), false, u"\n", std::string("\xFE\xFF\0a\0\xE9\0\n\0b", 10)},
  };
  for (const Case& C : Cases) {
    L->SaveToURL(Temp.URL("s.txt"), C.BOM, C.Encoding, C.NL);
    EXPECT_EQ(ReadFileBytes(Temp.Path("s.txt")), C.Bytes) << C.Encoding->getCodePage();
  }
  // A stream that takes a length ahead (an upload) is told exactly the
  // bytes that follow, mark included; others are not measured for.
  EXPECT_EQ(TyPosixFileOutputStream::Announced, -1);
  TyPosixFileOutputStream::TakesLengths = true;
  L->InsertAtEnd(u"");
  L->InsertAtEnd(u"\U0001F600 c");
  for (const Case& C : Cases) {
    TyPosixFileOutputStream::Announced = -1;
    L->SaveToURL(Temp.URL("s.txt"), C.BOM, C.Encoding, C.NL);
    EXPECT_EQ(TyPosixFileOutputStream::Announced, Int64(ReadFileBytes(Temp.Path("s.txt")).size()))
        << C.Encoding->getCodePage();
  }
  TyPosixFileOutputStream::TakesLengths = false;
  // An empty list writes only a mark that is always written.
  Ref<TxTextList> Empty = New<TxTextList>();
  Empty->SaveToURL(Temp.URL("e.txt"), false, UTF16LEEncoding(), u"\r\n");
  EXPECT_EQ(ReadFileBytes(Temp.Path("e.txt")), "\xFF\xFE");
  Empty->SaveToURL(Temp.URL("e.txt"), false, UTF8Encoding(), u"\r\n");
  EXPECT_EQ(ReadFileBytes(Temp.Path("e.txt")), "");
  EXPECT_EQ(CountFiles(Temp.Folder()), 2u);
}

TEST_F(TextListSaveTest, UnencodableTextNeverTouchesTheTarget) {
  WriteFileBytes(Temp.Path("t.txt"), "before");
  for (const Ref<IyEncoding>& E : {UTF8Encoding(), USASCIIEncoding()}) {
    Ref<TxTextList> L = New<TxTextList>();
    L->InsertAtEnd(u"fine");
    // A lone surrogate has no UTF-8 form; "\u20AC" none in US-ASCII.
    L->InsertAtEnd(E->getCodePage() == 65001 ? String(1, Char(0xD800)) : String(u"\u20AC"));
    EXPECT_THROW(L->SaveToURL(Temp.URL("t.txt"), false, E, u"\n"), QuillReasonException);
    EXPECT_EQ(ReadFileBytes(Temp.Path("t.txt")), "before");
    EXPECT_EQ(CountFiles(Temp.Folder()), 1u);
  }
  // A lone surrogate of either half deep inside a long line (found in the
  // line's wide blocks), and a pair split across two lines, are refused
  // too, before anything is opened; a whole pair is written.
  const std::vector<std::vector<String>> Bad{
      {String(u"0123456789") + Char(0xD800) + u"abcdefgh"},
      {String(u"0123456789") + Char(0xDC00) + u"abcdefghij"},
      {String(u"0123456789abcdef") + Char(0xDBFF), String(1, Char(0xDC00))},
      // In the last units of a line of eight or more, after its wide blocks.
      {String(u"0123456789") + Char(0xD800)},
      {String(u"0123456789abcdefxyz") + Char(0xDC00) + u"ab"},
      {String(u"01234567") + Char(0xDBFF)},
  };
  // (With several workers; one worker checks while it writes, below.)
  SetParallelWorkerCount(2);
  for (const std::vector<String>& Lines : Bad) {
    Ref<TxTextList> L = New<TxTextList>();
    for (const String& Line : Lines) L->InsertAtEnd(Line);
    const int Opens = TestFileSystem().OutputOpens;
    EXPECT_THROW(L->SaveToURL(Temp.URL("t.txt"), false, UTF8Encoding(), u"\n"), QuillReasonException);
    EXPECT_EQ(ReadFileBytes(Temp.Path("t.txt")), "before");
    EXPECT_EQ(TestFileSystem().OutputOpens, Opens) << "refused before anything was opened";
  }
  SetParallelWorkerCount(0);
  // A save told no encoding is refused as well, and touches nothing.
  Ref<TxTextList> NoEncoding = New<TxTextList>();
  NoEncoding->InsertAtEnd(u"fine");
  EXPECT_THROW(NoEncoding->SaveToURL(Temp.URL("t.txt"), false, nullptr, u"\n"), QuillException);
  EXPECT_EQ(ReadFileBytes(Temp.Path("t.txt")), "before");
  Ref<TxTextList> Pair = New<TxTextList>();
  Pair->InsertAtEnd(String(u"0123456789abcdef") + u"\U0001F600");
  Pair->SaveToURL(Temp.URL("t.txt"), false, UTF8Encoding(), u"\n");
  EXPECT_EQ(ReadFileBytes(Temp.Path("t.txt")), "0123456789abcdef\xF0\x9F\x98\x80");
}

// One worker finds a lone surrogate while it encodes and writes: the save
// fails with the error the check of several workers gives (every character
// listed, in order), over an existing file that stays as it was with no
// temporary file left; valid documents give the same bytes either way.
TEST_F(TextListSaveTest, OneWorkerChecksWhileItWrites) {
  const Char High = 0xD83D, Low = 0xDE00;
  const Integer Buffer = Integer(CyTextListIterator::SerialWriteBytes);
  // A line of more bytes than the serial writer's buffer.
  const String Long = String(Buffer / 2, u'\u00E9');
  // Lines ending in a pair, of lengths that put a pair at every place
  // around the buffer's end.
  std::vector<String> Edge;
  for (Integer K = 0; K < 1100; ++K) Edge.push_back(String(997 + K % 7, u'x') + u"\U0001F600");
  struct Case {
    const char* Name;
    std::vector<String> Lines;
    bool Valid;
  };
  const std::vector<Case> Cases{
      {"high in the first line", {String(u"a") + High + u"b", u"c", u"d"}, false},
      {"low in a middle line", {u"a", String(u"b") + Low, u"c"}, false},
      {"high at the end of the last line", {u"a", u"b", String(u"c") + High}, false},
      {"in a line longer than the buffer", {u"a", Long + Low + Long, u"c"}, false},
      {"two, listed in order", {String(1, Low), u"b", Long + High}, false},
      {"a pair split across two lines", {String(u"a") + High, String(1, Low)}, false},
      {"pairs at the buffer's edge", Edge, true},
      {"pairs in a line longer than the buffer", {u"a", Long + u"\U0001F600" + Long + u"\U0001F600", u"c"}, true},
  };
  for (const Case& C : Cases) {
    Ref<TxTextList> L = New<TxTextList>();
    for (const String& Line : C.Lines) L->InsertAtEnd(Line);
    // What several workers write, or the error they raise.
    std::string Bytes;
    String Message, Reason;
    for (Integer Workers : {3, 1}) {
      SetParallelWorkerCount(Workers);
      WriteFileBytes(Temp.Path("t.xml"), "before");
      if (C.Valid) {
        L->SaveToURL(Temp.URL("t.xml"), false, UTF8Encoding(), u"\r\n");
        if (Workers == 3) Bytes = ReadFileBytes(Temp.Path("t.xml"));
        else EXPECT_EQ(ReadFileBytes(Temp.Path("t.xml")), Bytes) << C.Name;
      } else {
        try {
          L->SaveToURL(Temp.URL("t.xml"), false, UTF8Encoding(), u"\r\n");
          ADD_FAILURE() << C.Name << ": saved";
        } catch (const QuillReasonException& E) {
          if (Workers == 3) {
            Message = E.Message();
            Reason = E.getReason();
            EXPECT_NE(Message.find(u"U+"), String::npos) << E.what();
          } else {
            EXPECT_EQ(E.Message(), Message) << C.Name;
            EXPECT_EQ(E.getReason(), Reason) << C.Name;
          }
        }
        EXPECT_EQ(ReadFileBytes(Temp.Path("t.xml")), "before") << C.Name << ", " << Workers;
      }
      EXPECT_EQ(CountFiles(Temp.Folder()), 1u) << C.Name << ", " << Workers;
    }
  }
  // A file system that writes in place is refused before anything is
  // opened, one worker or several.
  TestFileSystem().setAtomicSave(false);
  WriteFileBytes(Temp.Path("t.xml"), "before");
  Ref<TxTextList> L = New<TxTextList>();
  L->InsertAtEnd(String(u"a") + High);
  const int Opens = TestFileSystem().OutputOpens;
  EXPECT_THROW(L->SaveToURL(Temp.URL("t.xml"), false, UTF8Encoding(), u"\n"), QuillReasonException);
  EXPECT_EQ(TestFileSystem().OutputOpens, Opens);
  EXPECT_EQ(ReadFileBytes(Temp.Path("t.xml")), "before");
  TestFileSystem().setAtomicSave(true);
  SetParallelWorkerCount(0);
}

TEST_F(TextListSaveTest, AFailedWriteLeavesTheFileAsItWas) {
  const std::string Old(3 << 20, 'o');
  WriteFileBytes(Temp.Path("big.xml"), Old);
  Ref<TxTextList> L = New<TxTextList>();
  L->setText(String(2 << 20, u'n') + u"\n" + String(2 << 20, u'n'));
  TestFileSystem().FailAfter = 1 << 20;
  EXPECT_THROW(L->SaveToURL(Temp.URL("big.xml"), false, UTF8Encoding(), u"\n"), QuillException);
  EXPECT_EQ(ReadFileBytes(Temp.Path("big.xml")), Old);
  EXPECT_EQ(CountFiles(Temp.Folder()), 1u);  // no backup left behind
  // A new file that cannot be written is not left half-written.
  EXPECT_THROW(L->SaveToURL(Temp.URL("new.xml"), false, UTF8Encoding(), u"\n"), QuillException);
  EXPECT_FALSE(std::filesystem::exists(Temp.Path("new.xml")));
  // Many short lines, encoded in several waves while earlier ones are
  // written: a write that fails in the middle stops the save the same way.
  Ref<TxTextList> Many = New<TxTextList>();
  String Text;
  for (int I = 0; I < 300000; ++I) Text += u"<line>\u0434\u00E9\u65E5</line>\n";
  Many->setText(Text);
  for (Integer Workers : {1, 2}) {
    SetParallelWorkerCount(Workers);
    TestFileSystem().FailAfter = 3 << 20;
    EXPECT_THROW(Many->SaveToURL(Temp.URL("big.xml"), false, UTF8Encoding(), u"\n"), QuillException);
    EXPECT_EQ(ReadFileBytes(Temp.Path("big.xml")), Old);
  }
  SetParallelWorkerCount(0);
  TestFileSystem().FailAfter = -1;
  L->SaveToURL(Temp.URL("big.xml"), false, UTF8Encoding(), u"\n");
  EXPECT_EQ(ReadFileBytes(Temp.Path("big.xml")).size(), size_t(4 << 20) + 1);
  EXPECT_EQ(CountFiles(Temp.Folder()), 1u);
}

// A load gives the pages of the bytes it decoded back as it goes: a file of
// several pieces, each longer than one release step, with characters of
// every UTF-8 length across page and piece borders, still comes back byte
// for byte.
TEST_F(TextListSaveTest, AFileLargerThanTheReleaseStepsRoundTrips) {
  std::string Original;
  const char* Words[] = {"a", "\xC3\xA9", "\xE6\x97\xA5", "\xF0\x9F\x98\x80", "<x y=\"1\"/>"};
  for (unsigned N = 0; Original.size() < (24u << 20); ++N) {
    for (unsigned W = 0; W < N % 97; ++W) Original += Words[(N + W) % 5];
    Original += "\n";
  }
  // A line of more bytes than a save's write buffer holds.
  for (int K = 0; K < 400000; ++K) Original += Words[2];
  Original += "\n";
  WriteFileBytes(Temp.Path("big.txt"), Original);
  for (Integer Workers : {1, 3}) {
    SetParallelWorkerCount(Workers);
    Ref<TxTextList> L = New<TxTextList>();
    bool BOM = false, Fixed = false;
    Ref<IyEncoding> Encoding;
    String MIME, NL;
    L->LoadFromURL__PARALLEL__(Temp.URL("big.txt"), nullptr, BOM, Encoding, Fixed, MIME, NL);
    EXPECT_EQ(L->getItems(2)->TextUTF16.getAsString(), u"\u00E9");
    EXPECT_EQ(L->getItems(3)->TextUTF16.getAsString(), u"\u65E5\U0001F600");
    L->SaveToURL(Temp.URL("copy.txt"), BOM, Encoding, NL);
    EXPECT_TRUE(ReadFileBytes(Temp.Path("copy.txt")) == Original) << Workers;
  }
  SetParallelWorkerCount(0);
}

// A file of a binary extension is read as UTF-16LE units: saved back with
// that encoding it is the same bytes, an odd last byte (which no unit
// holds) included; a save in another encoding leaves that byte out.
TEST_F(TextListSaveTest, ABinaryFileSavedBackIsTheSameBytes) {
  for (const std::string& Original :
       {std::string("<r>hello</r>"), std::string("<r>hello</r>\n"), std::string("<p>a</p>\r\n<q/>\xff\xfe!")}) {
    SCOPED_TRACE(Original);
    WriteFileBytes(Temp.Path("page.html.db"), Original);
    Ref<TxTextList> L = New<TxTextList>();
    bool BOM = false, Fixed = false;
    Ref<IyEncoding> Encoding;
    String MIME, NL;
    L->LoadFromURL__PARALLEL__(Temp.URL("page.html.db"), nullptr, BOM, Encoding, Fixed, MIME, NL);
    ASSERT_EQ(Encoding->getCodePage(), CodePageBinary);
    L->SaveToURL(Temp.URL("copy.db"), BOM, Encoding, NL);
    EXPECT_TRUE(ReadFileBytes(Temp.Path("copy.db")) == Original);
    L->SaveToURL(Temp.URL("copy.txt"), false, UTF16LEEncoding(), NL);
    EXPECT_EQ(ReadFileBytes(Temp.Path("copy.txt")).size(), Original.size() / 2 * 2 + 2);  // the mark, no odd byte
  }
}

TEST_F(TextListSaveTest, ARealFileRoundTripsByteForByte) {
  const std::string Source = std::string(TAVRIX_SHARED_TESTDATA) + "/xpath31/qt3-parse.tsv";
  if (!std::filesystem::exists(Source)) GTEST_SKIP() << "shared test data missing: " << Source;
  const std::string Original = ReadFileBytes(Source);
  WriteFileBytes(Temp.Path("qt3.tsv"), Original);
  for (Integer Workers : {1, 4}) {
    SetParallelWorkerCount(Workers);
    Ref<TxTextList> L = New<TxTextList>();
    bool BOM = false, Fixed = false;
    Ref<IyEncoding> Encoding;
    String MIME, NL;
    L->LoadFromURL__PARALLEL__(Temp.URL("qt3.tsv"), nullptr, BOM, Encoding, Fixed, MIME, NL);
    EXPECT_GT(L->getCount(), 10000);
    L->SaveToURL(Temp.URL("copy.tsv"), BOM, Encoding, NL);
    EXPECT_TRUE(ReadFileBytes(Temp.Path("copy.tsv")) == Original) << Workers;
  }
  SetParallelWorkerCount(0);
}

}  // namespace
