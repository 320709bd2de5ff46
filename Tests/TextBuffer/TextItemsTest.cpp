#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "System/Exceptions_y.h"
#include "TextBuffer/TextItems_xT.h"

namespace {

Ref<TxTextItems> ItemsOf(std::initializer_list<StringView> Lines) {
  Ref<TxTextItems> Items = New<TxTextItems>();
  for (StringView L : Lines) Items->InsertAtEnd()->TextUTF16.New(L);
  return Items;
}

String TextOf(const Ref<IyFIFO>& F) {
  return String(reinterpret_cast<const Char*>(F->getReaderP()), static_cast<size_t>(F->getReaderCount() / 2));
}

}  // namespace

TEST(TextUTF16, OwnedTextGrowsShrinksAndCutsByPosition) {
  TyTextUTF16 T{};
  EXPECT_EQ(T.getAsString(), u"");
  EXPECT_EQ(T.getAsText()[0], 0);
  T.New(u"abc");
  T.Add(u"de");
  EXPECT_EQ(T.getAsString(), u"abcde");
  EXPECT_EQ(T.P[T.Count], 0);
  // The run may lie inside the text it replaces or extends.
  T.Replace(T.P + 1, 3);
  EXPECT_EQ(T.getAsString(), u"bcd");
  T.Add(T.P, T.Count);
  EXPECT_EQ(T.getAsString(), u"bcdbcd");
  EXPECT_EQ(T.getHeadOfText(3), u"bc");
  EXPECT_EQ(T.getMiddOfText(5, 10), u"cd");  // clipped
  EXPECT_EQ(T.getMiddOfText(2, -1), u"");
  EXPECT_EQ(T.getTailOfText(7), u"");
  EXPECT_EQ(T.getTailOfText(5), u"cd");
  for (Integer Bad : {0, 8}) EXPECT_THROW(T.getTailOfText(Bad), EAssertionFailed) << Bad;
  T.Free();
  EXPECT_EQ(T.P, nullptr);
  EXPECT_EQ(T.Count, 0);
}

TEST(TextUTF16, SharedTextHoldsItsBlockUntilFreedOrReplaced) {
  Ref<CyData> Block = New<CyData>(8);
  Char* P = reinterpret_cast<Char*>(Block->getP());
  P[0] = u'x', P[1] = 0, P[2] = u'y', P[3] = 0;
  TyTextUTF16 A{}, B{};
  A.New(Block, P, 1);
  B.New(Block, P + 2, 1);
  // The table of shared blocks holds one reference and counts the records.
  EXPECT_EQ(A.Data(), Block.get());
  EXPECT_EQ(A.Block, B.Block);
  EXPECT_EQ(TyTextBlocks::Records(Block.get()), 2);
  EXPECT_EQ(Block.get()->RefCount(), 2);
  A.Replace(u"owned");
  EXPECT_EQ(A.Data(), nullptr);
  EXPECT_EQ(TyTextBlocks::Records(Block.get()), 1);
  EXPECT_EQ(B.getAsString(), u"y");
  B.Free();
  EXPECT_EQ(TyTextBlocks::Records(Block.get()), 0);
  EXPECT_EQ(Block.get()->RefCount(), 1);
  A.Free();
}

// Lines taken and freed in batches count exactly once each on their block, whatever the order of blocks and owned
// texts: a run of one block, a change of block and back, an owned text between. Removing lines in parallel ranges (more
// lines than one task takes) gives back just theirs, and the last holder frees the block.
TEST(TextItems, BatchesCountOneReferencePerSharingLine) {
  Ref<CyData> A = New<CyData>(8), B = New<CyData>(8);
  for (const Ref<CyData>& D : {A, B}) std::memset(D->getP(), 0, 8);
  Char* PA = reinterpret_cast<Char*>(A->getP());
  Char* PB = reinterpret_cast<Char*>(B->getP());
  PA[0] = u'a';
  PB[0] = u'b';
  // 10,000 lines: A A B A <owned> repeated.
  const Integer N = 10000;
  Ref<TxTextItems> Items = New<TxTextItems>();
  PxItem R = Items->InsertBefore(1, N);
  {
    TyShareBatch Batch;
    for (Integer I = 0; I < N; ++I) {
      switch (I % 5) {
        case 2:
          Batch.Share(R[I].TextUTF16, B.get(), PB, 1);
          break;
        case 4:
          R[I].TextUTF16.New(u"own");
          break;
        default:
          Batch.Share(R[I].TextUTF16, A.get(), PA, 1);
      }
    }
  }
  EXPECT_EQ(TyTextBlocks::Records(A.get()), N / 5 * 3);
  EXPECT_EQ(TyTextBlocks::Records(B.get()), N / 5);
  EXPECT_EQ(A.get()->RefCount(), 2);
  EXPECT_EQ(Items->getItems(3)->TextUTF16.getAsString(), u"b");
  EXPECT_EQ(Items->getItems(5)->TextUTF16.getAsString(), u"own");
  // Lines 2 .. 9,001 go (1,800 lines of each group of five).
  Items->Remove(2, 9000);
  EXPECT_EQ(TyTextBlocks::Records(A.get()), N / 5 * 3 - 5400);
  EXPECT_EQ(TyTextBlocks::Records(B.get()), N / 5 - 1800);
  EXPECT_EQ(Items->getItems(1)->TextUTF16.getAsString(), u"a");
  // Lines that are the last holders of a block free it in one release (the
  // leak check sees a block left behind).
  {
    Ref<CyData> C = New<CyData>(4);
    reinterpret_cast<Char*>(C->getP())[0] = 0;
    Ref<TxTextItems> Other = New<TxTextItems>();
    PxItem Q = Other->InsertBefore(1, 3);
    TyShareBatch Batch;
    for (Integer I = 0; I < 3; ++I) Batch.Share(Q[I].TextUTF16, C.get(), reinterpret_cast<Char*>(C->getP()), 0);
    Batch.Flush();
    EXPECT_EQ(TyTextBlocks::Records(C.get()), 3);
    EXPECT_EQ(C.get()->RefCount(), 2);
    C = nullptr;
    Other->Trim(3);
  }
  Items->Clear();
  EXPECT_EQ(TyTextBlocks::Records(A.get()), 0);
  EXPECT_EQ(A.get()->RefCount(), 1);
  EXPECT_EQ(B.get()->RefCount(), 1);
}

TEST(TextItems, InsertedAndVacatedRecordsAreZero) {
  Ref<TxTextItems> Items = ItemsOf({u"a", u"b", u"c"});
  EXPECT_EQ(Items->InsertBefore(2, 0), nullptr);
  EXPECT_EQ(Items->getCount(), 3);
  PxItem P = Items->InsertBefore(2, 2);
  ASSERT_EQ(Items->getCount(), 5);
  EXPECT_EQ(P, Items->getItems(2));
  for (Integer I : {2, 3}) {
    const TxItem& R = *Items->getItems(I);
    EXPECT_EQ(R.TextUTF16.Count, 0);
    EXPECT_EQ(R.RowCount, 0);
    EXPECT_EQ(R.UniqueID, 0);
  }
  EXPECT_EQ(Items->getItems(4)->TextUTF16.getAsString(), u"b");
  // Removing the last lines zeroes them before the store shrinks, so growth
  // later starts from zeroed records.
  Items->getLastItem()->RowCount = 7;
  Items->Remove(4, 2);
  ASSERT_EQ(Items->getCount(), 3);
  Items->InsertAtEnd(2);
  EXPECT_EQ(Items->getItems(5)->RowCount, 0);
  EXPECT_EQ(Items->getItems(5)->TextUTF16.P, nullptr);
  // Trimmed lines give their texts back (the leak check sees it).
  Items->getItems(4)->TextUTF16.New(u"owned");
  Items->Trim(2);
  EXPECT_EQ(Items->getCount(), 3);
  Items->Clear();
  EXPECT_EQ(Items->getCount(), 0);
}

TEST(TextItems, WrongLineNumbersRaiseBeforeTouchingRecords) {
  Ref<TxTextItems> Items = ItemsOf({u"a", u"b"});
  EXPECT_THROW(Items->getItems(0), EAssertionFailed);
  EXPECT_THROW(Items->getItems(3), EAssertionFailed);
  EXPECT_THROW(Items->InsertBefore(4, 1), EAssertionFailed);
  EXPECT_THROW(Items->Remove(2, 2), EAssertionFailed);
  EXPECT_THROW(Items->Trim(3), EAssertionFailed);
  EXPECT_THROW(Items->CalcDelta(1, 3), EAssertionFailed);
  EXPECT_THROW(Items->getFIFOUTF16LE(false, u"\n", 0, 1), EAssertionFailed);
  Int64 Offset = 0;
  EXPECT_THROW(Items->ConvertLineLineposToOffset(u"\n", 3, 1, Offset), EAssertionFailed);
  EXPECT_EQ(Items->getCount(), 2);
  EXPECT_EQ(Items->getItems(2)->TextUTF16.getAsString(), u"b");
  Ref<TxTextItems> Empty = New<TxTextItems>();
  EXPECT_THROW(Empty->getLastItem(), EAssertionFailed);
  Integer Line, Linepos;
  EXPECT_THROW(Empty->ConvertOffsetToLineLinepos(u"\n", 0, Line, Linepos), EAssertionFailed);
}

TEST(TextItems, SumsOverRangesAndEmptyRanges) {
  Ref<TxTextItems> Items = ItemsOf({u"ab", u"c", u""});
  for (Integer I = 1; I <= 3; ++I) {
    TxItem& R = *Items->getItems(I);
    R.Delta = I;
    R.Panic = static_cast<uint8_t>(10 * I);
    R.RowCount = 100 * I;
  }
  EXPECT_EQ(Items->CalcDelta(2, 3), 5);
  EXPECT_EQ(Items->CalcPanic(1, 2), 30);
  EXPECT_EQ(Items->CalcRowCount(1, 3), 600);
  EXPECT_EQ(Items->getTextCount(1, 2), 7);
  EXPECT_EQ(Items->CalcDelta(3, 2) + Items->CalcPanic(3, 2) + Items->CalcRowCount(3, 2) + Items->getTextCount(3, 2), 0);
  EXPECT_TRUE(Items->getDelta(3, 2));
  EXPECT_TRUE(Items->getDelta(1, 3));
  Items->getItems(2)->DeltaMin = -1;
  EXPECT_FALSE(Items->getDelta(1, 3));
  EXPECT_TRUE(Items->getDelta(3, 3));
  Integer D = -1;
  Int64 R = -1;
  Items->CalcDeltaAndRowCount(3, 2, D, R);
  EXPECT_EQ(D + R, 0);
  EXPECT_THROW(Items->CalcDeltaAndRowCount(2, 4, D, R), EAssertionFailed);
}

// The one-pass sums equal the separate ones, also over ranges long enough
// to be summed in parts by the workers, whose 32-bit nesting sum wraps.
TEST(TextItems, DeltaAndRowCountSumInOnePass) {
  const Integer N = (1 << 20) + 1000;
  Ref<TxTextItems> Items = New<TxTextItems>();
  Items->InsertAtEnd(N);
  for (Integer I = 1; I <= N; ++I) {
    TxItem& R = *Items->getItems(I);
    R.Delta = I % 3 == 0 ? 0x7FFF0000 : -(I % 7);
    R.RowCount = 1 + I % 5;
  }
  for (const auto& [First, Last] : {std::pair{1, 10}, std::pair{500, N - 700}, std::pair{1, N}}) {
    Integer D = 0;
    Int64 R = 0;
    Items->CalcDeltaAndRowCount(First, Last, D, R);
    EXPECT_EQ(D, Items->CalcDelta(First, Last)) << First << " " << Last;
    EXPECT_EQ(R, Items->CalcRowCount(First, Last)) << First << " " << Last;
  }
}

TEST(TextItems, OffsetsCountTheNewlineAfterEveryLine) {
  Ref<TxTextItems> Items = ItemsOf({u"ab", u"c"});
  Int64 Offset = -1;
  Items->ConvertLineLineposToOffset(u"\r\n", 2, 1, Offset);
  EXPECT_EQ(Offset, 4);
  struct Case {
    Int64 Offset;
    Integer Line, Linepos;
  };
  // Offsets on the newline give positions past the line's end.
  for (const Case& C : {Case{4, 2, 1}, Case{2, 1, 3}, Case{3, 1, 4}, Case{0, 1, 1}, Case{100, 2, 2}}) {
    Integer Line = 0, Linepos = 0;
    Items->ConvertOffsetToLineLinepos(u"\r\n", C.Offset, Line, Linepos);
    EXPECT_EQ(Line, C.Line) << C.Offset;
    EXPECT_EQ(Linepos, C.Linepos) << C.Offset;
  }
}

TEST(TextItems, FIFOJoinsLinesWithoutATrailingNewline) {
  Ref<TxTextItems> Items = ItemsOf({u"ab", u"c"});
  EXPECT_EQ(TextOf(Items->getFIFOUTF16LE(false, u"\n", 1, 2)), u"ab\nc");
  EXPECT_EQ(Items->getFIFOUTF16LE(false, u"\n", 1, 2)->getReaderCount(), 8);
  EXPECT_EQ(TextOf(Items->getFIFOUTF16LE(false, u"\r\n", 1, 2)), u"ab\r\nc");
  EXPECT_EQ(TextOf(Items->getFIFOUTF16LE(false, u"", 1, 2)), u"abc");
  const Ref<IyFIFO> WithBOM = Items->getFIFOUTF16LE(true, u"\n", 2, 2);
  ASSERT_EQ(WithBOM->getReaderCount(), 4);
  EXPECT_EQ(WithBOM->getReaderP()[0], 0xFF);
  EXPECT_EQ(WithBOM->getReaderP()[1], 0xFE);
  EXPECT_EQ(Items->getFIFOUTF16LE(true, u"\n", 2, 1)->getReaderCount(), 2);
  // Any other newline writes nothing but the mark.
  EXPECT_EQ(Items->getFIFOUTF16LE(false, u"\n\r", 1, 2)->getReaderCount(), 0);
}

TEST(TextItemsCrusher, SubRangesGrowTowardsTheEndAndEveryTaskRuns) {
  EXPECT_EQ(CyTextItemsCrusher::SubRangeSizes(10, 4), (std::vector<Int64>{2, 2, 3, 3}));
  EXPECT_EQ(CyTextItemsCrusher::SubRangeSizes(3, 4), (std::vector<Int64>{0, 1, 1, 1}));
  // The lines between are freed, those around stay.
  Ref<TxTextItems> Items = ItemsOf({u"a", u"b", u"c", u"d", u"e"});
  CyTextItemsCrusher::Crush__PARALLEL__(Ref<IxTextItems>(Items), 2, 3, 4);
  EXPECT_EQ(Items->getItems(1)->TextUTF16.getAsString(), u"a");
  for (Integer I : {2, 3, 4}) EXPECT_EQ(Items->getItems(I)->TextUTF16.P, nullptr);
  EXPECT_EQ(Items->getItems(5)->TextUTF16.getAsString(), u"e");
}

TEST(MemoryBlockWithZero, GrowthIsZeroAndShrinkKeepsTheFront) {
  Ref<CyMemoryBlockWithZero> M = New<CyMemoryBlockWithZero>(3);
  EXPECT_EQ(M->AllocateExtraBlocks(5), 5);
  static_cast<uint8_t*>(M->getP())[0] = 7;
  EXPECT_EQ(M->AllocateExtraBlocks(-4), 1);
  EXPECT_EQ(M->AllocateExtraBlocks(2), 3);
  const uint8_t* P = static_cast<const uint8_t*>(M->getP());
  EXPECT_EQ(P[0], 7);
  for (int I = 3; I < 9; ++I) EXPECT_EQ(P[I], 0) << I;
}

// A small block that grows large moves into fresh zeroed memory: the front
// comes along, every other byte is zero, also where the large block held
// bytes before it shrank.
TEST(MemoryBlockWithZero, ASmallBlockGrowingLargeKeepsItsFrontAndZeroesTheRest) {
  Ref<CyMemoryBlockWithZero> M = New<CyMemoryBlockWithZero>(80);
  const Int64 Large = 100000;
  for (int Round = 0; Round < 2; ++Round) {
    SCOPED_TRACE(Round);
    ASSERT_EQ(M->AllocateExtraBlocks(Large - M->getBlockCount()), Large);
    uint8_t* P = static_cast<uint8_t*>(M->getP());
    EXPECT_EQ(P[0], Round ? 7 : 0);
    EXPECT_EQ(P[159], Round ? 9 : 0);
    for (Int64 I = 160; I < Large * 80; I += 4093) ASSERT_EQ(P[I], 0) << I;
    EXPECT_EQ(P[Large * 80 - 1], 0);
    // Every byte written, then all but two blocks dropped.
    std::memset(P, 0xAB, static_cast<size_t>(Large * 80));
    P[0] = 7;
    P[159] = 9;
    ASSERT_EQ(M->AllocateExtraBlocks(2 - Large), 2);
  }
}

// getHasBookmarks keeps what it found between calls: after every kind of
// change of the records it answers what a pass over all lines finds.
TEST(TextItems, HasBookmarksFollowsInsertRemoveReplaceAndTrim) {
  Ref<TxTextItems> Items = ItemsOf({u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8"});
  auto Scan = [&] {
    for (Int64 L = 1; L <= Items->getCount(); ++L)
      if (Items->getItems(static_cast<Integer>(L))->Bookmark != 0) return true;
    return false;
  };
  // Inserted records may be filled with copies that carry a bookmark.
  auto InsertMarked = [&](Integer Index, Integer Count, Integer Marked) {
    Items->InsertBefore(Index, Count)[Marked].Bookmark = 4;
  };
  // A load's runs: contiguous runs from First to Last (lines a load filled).
  auto LoadedRuns = [&](Int64 First, Int64 Last) {
    std::vector<TyLoadedRun> Runs;
    for (Int64 L = First; L <= Last; L += 2) Runs.push_back(TyLoadedRun{L, std::min(L + 1, Last), nullptr, nullptr});
    Items->setLoadedRuns(std::move(Runs));
  };
  const std::vector<std::pair<const char*, std::function<void()>>> Steps = {
      {"none", [] {}},
      {"set line 5", [&] { Items->setBookmark(5, 1); }},
      {"insert before it", [&] { Items->InsertBefore(2, 3); }},
      {"remove lines before it", [&] { Items->Remove(1, 2); }},
      {"clear it in place", [&] { Items->getItems(6)->Bookmark = 0; }},
      {"set line 2", [&] { Items->setBookmark(2, 2); }},
      {"remove a range around it", [&] { Items->Remove(1, 3); }},
      {"insert marked copies in the middle", [&] { InsertMarked(3, 4, 2); }},
      {"replace a range holding it by more", [&] { Items->Replace(4, 3, 5); }},
      {"insert marked copies after a scan", [&] { InsertMarked(2, 2, 1); }},
      {"insert before the marked ones", [&] { Items->InsertBefore(1, 1); }},
      {"replace before them by fewer", [&] { Items->Replace(1, 2, 1); }},
      {"trim the end", [&] { Items->Trim(Items->getCount() > 4 ? 4 : 0); }},
      {"append marked", [&] { Items->InsertAtEnd()->Bookmark = 9; }},
      {"clear all in place",
       [&] {
         for (Int64 L = 1; L <= Items->getCount(); ++L) Items->getItems(static_cast<Integer>(L))->Bookmark = 0;
       }},
      {"set the last line", [&] { Items->setBookmark(static_cast<Integer>(Items->getCount()), 3); }},
      {"trim it", [&] { Items->Trim(1); }},
      {"set line 1", [&] { Items->setBookmark(1, 6); }},
      // Runs that leave a line inserted with a bookmark outside them, or
      // that have a gap, tell nothing; runs over every line a load filled
      // (all records fresh) spare the pass and answer none.
      {"insert marked copies, runs after them",
       [&] {
         InsertMarked(1, 3, 0);
         LoadedRuns(2, Items->getCount());
       }},
      {"runs with a gap",
       [&] {
         InsertMarked(3, 2, 1);
         Items->setLoadedRuns(
             {TyLoadedRun{1, 3, nullptr, nullptr}, TyLoadedRun{5, Items->getCount(), nullptr, nullptr}});
       }},
      {"a load's fresh records and runs",
       [&] {
         Items->Clear();
         Items->InsertAtEnd(7);
         LoadedRuns(1, 7);
       }},
      {"set line 3 after the load", [&] { Items->setBookmark(3, 1); }},
      {"clear", [&] { Items->Clear(); }},
  };
  int Found = 0;
  for (const auto& [Name, Step] : Steps) {
    Step();
    const bool Expected = Scan();
    Found += Expected;
    EXPECT_EQ(Expected, Items->getHasBookmarks()) << Name;
    EXPECT_EQ(Expected, Items->getHasBookmarks()) << Name << " (asked again)";
  }
  EXPECT_GE(Found, 6);                                       // the table exercises both answers
  EXPECT_THROW(Items->setBookmark(1, 1), EAssertionFailed);  // no line 1 after Clear
}

// Fields at the edges of their ranges survive every move of their record
// (records inserted before them, removed before them, an exchange of the
// whole store) without touching their neighbours in the packed record: the
// identity beside the bookmark and the panic flag, a shared text's block
// index beside its count.
TEST(TextItems, EdgeValuesOfEveryFieldSurviveMovesAndExchange) {
  struct TyCase {
    const char* Name;
    Integer Delta, DeltaMin, DeltaMax, FoldCount, FoldLeftover, RowCount;
    Int64 UniqueID;
    uint8_t Bookmark, Panic;
    bool Shared;
  };
  constexpr Integer Big = std::numeric_limits<Integer>::max();
  const std::vector<TyCase> Cases = {
      {"a line opening 100,000 elements", 100000, 0, 100000, 0, 0, 1, 1, 0, 0, true},
      {"a line closing two million", -2000000, -2000000, 0, 0, 0, 1, 2, 0, 0, true},
      {"the head of a fold over every line", 0, 0, 1, Big - 1, 70000, 3, 3, 0, 0, true},
      {"a line wrapped into 50 million rows", 0, -1, 1, 0, 0, 50000000, 4, 0, 1, false},
      {"the largest identity, a bookmark and panic on a shared line", 1, 0, 1, 0, 0, 1, TxItem::MaxUniqueID, 255, 1,
       true},
      {"a negative identity beside a bookmark", 0, 0, 0, 0, 0, 0, -1, 1, 0, false},
      {"an owned line from an edit", -1, -1, 0, 2, 1, 2, TxItem::MaxUniqueID - 1, 9, 0, false},
  };
  Ref<CyData> Block = New<CyData>(64);
  std::memset(Block->getP(), 0, 64);
  Char* P = reinterpret_cast<Char*>(Block->getP());
  Ref<TxTextItems> Items = New<TxTextItems>();
  PxItem R = Items->InsertBefore(1, Integer(Cases.size()));
  {
    TyShareBatch Batch;
    for (size_t K = 0; K < Cases.size(); ++K) {
      const TyCase& C = Cases[K];
      TxItem& I = R[K];
      P[2 * K] = Char(u'a' + K);
      if (C.Shared) Batch.Share(I.TextUTF16, Block.get(), P + 2 * K, 1);
      else I.TextUTF16.New(String(1, Char(u'a' + K)) + u"!");
      I.StackG = -1;
      I.StackS = std::numeric_limits<Int64>::min();
      I.UniqueID = C.UniqueID;
      I.Delta = C.Delta, I.DeltaMin = C.DeltaMin, I.DeltaMax = C.DeltaMax;
      I.FoldCount = C.FoldCount, I.FoldLeftover = C.FoldLeftover, I.RowCount = C.RowCount;
      I.Panic = C.Panic;
    }
  }
  for (size_t K = 0; K < Cases.size(); ++K)
    if (Cases[K].Bookmark) Items->setBookmark(Integer(K + 1), Cases[K].Bookmark);
  // The edit: an owned text replaces its line's characters in place.
  Items->getItems(Integer(Cases.size()))->TextUTF16.Replace(u"edited");

  auto Check = [&](TxTextItems& S, Integer First, const char* Step) {
    Int64 Rows = 0;
    Integer Delta = 0;
    for (size_t K = 0; K < Cases.size(); ++K) {
      const TyCase& C = Cases[K];
      const TxItem& I = *S.getItems(First + Integer(K));
      SCOPED_TRACE(std::string(Step) + ": " + C.Name);
      EXPECT_EQ(I.StackG, -1);
      EXPECT_EQ(I.StackS, std::numeric_limits<Int64>::min());
      EXPECT_EQ(I.UniqueID, C.UniqueID);
      EXPECT_EQ(I.Bookmark, C.Bookmark);
      EXPECT_EQ(I.Panic, C.Panic);
      EXPECT_EQ(I.Delta, C.Delta);
      EXPECT_EQ(I.DeltaMin, C.DeltaMin);
      EXPECT_EQ(I.DeltaMax, C.DeltaMax);
      EXPECT_EQ(I.FoldCount, C.FoldCount);
      EXPECT_EQ(I.FoldLeftover, C.FoldLeftover);
      EXPECT_EQ(I.RowCount, C.RowCount);
      EXPECT_EQ(I.TextUTF16.Data(), C.Shared ? Block.get() : nullptr);
      const String Want = K + 1 == Cases.size() ? String(u"edited")
                          : C.Shared            ? String(1, Char(u'a' + K))
                                                : String(1, Char(u'a' + K)) + u"!";
      EXPECT_EQ(I.TextUTF16.getAsString(), Want);
      Rows += C.RowCount;
      Delta += C.Delta;
    }
    Integer SumDelta = 0;
    Int64 SumRows = 0;
    const Integer Last = First + Integer(Cases.size()) - 1;
    S.CalcDeltaAndRowCount(First, Last, SumDelta, SumRows);
    EXPECT_EQ(SumRows, Rows) << Step;
    EXPECT_EQ(S.CalcRowCount(First, Last), Rows) << Step;
    EXPECT_EQ(SumDelta, Delta) << Step;
    EXPECT_EQ(S.CalcPanic(First, Last), 2) << Step;
    EXPECT_TRUE(S.getHasBookmarks()) << Step;
  };
  Check(*Items, 1, "as set");
  Items->InsertBefore(1, 3)->TextUTF16.New(u"new");
  Check(*Items, 4, "after three records before them");
  Items->Remove(1, 2);
  Check(*Items, 2, "after two of those removed");
  Ref<TxTextItems> Other = New<TxTextItems>();
  Other->InsertAtEnd()->TextUTF16.New(u"other");
  Items->ExchangeLines(*Other);
  Check(*Other, 2, "moved by an exchange");
  EXPECT_EQ(Items->getItems(1)->TextUTF16.getAsString(), u"other");
  EXPECT_FALSE(Items->getHasBookmarks());
  // Shared lines count on their block until the last of them goes.
  EXPECT_EQ(TyTextBlocks::Records(Block.get()), 4);
  Other->Clear();
  EXPECT_EQ(TyTextBlocks::Records(Block.get()), 0);
  EXPECT_EQ(Block.get()->RefCount(), 1);
}
