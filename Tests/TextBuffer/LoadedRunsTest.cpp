// Loaded runs: the lines a load filled are named in runs over their decoded
// block, and every change of the lines drops or moves the runs so that a
// run's units are always the present texts of its lines.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Collections/Fast/FastList_y.h"
#include "System/WorkerPool_y.h"
#include "TextBuffer/TextBufferTestSupport.h"
#include "TextBuffer/TextList_xT.h"

namespace {

class LoadedRunsTest : public ::testing::TestWithParam<Integer> {
 protected:
  void SetUp() override { SetParallelWorkerCount(GetParam()); }
  void TearDown() override { SetParallelWorkerCount(0); }
};

// 10,000 lines of varying length, line ends mixed; line N reads "<N> ...".
String RunsDocument() {
  String T;
  for (int L = 1; L <= 10000; ++L) {
    const std::string S = std::to_string(L) + " " + std::string(size_t(L % 13), '.') + (L % 3 ? "\n" : "\r\n");
    T += String(S.begin(), S.end());
  }
  return T;
}

// Checks every run against the records: it starts at its first line's
// units, each next line follows one or two terminator units later, and it
// ends right after its last line's units. Answers the lines in runs.
Int64 CheckRuns(const Ref<TxTextList>& List) {
  const Ref<IxTextItems> Items = List->getTextItems();
  Int64 InRuns = 0;
  for (Integer L = 1; L <= List->getCount();) {
    TyLoadedRun Run{};
    if (!Items->FindLoadedRun(L, Run)) {
      ++L;
      continue;
    }
    EXPECT_EQ(Run.FirstLine, L) << "a run is found from its first line on";
    EXPECT_LE(Run.LastLine, List->getCount());
    const Char* At = Run.Begin;
    for (Integer K = L; K <= Run.LastLine; ++K) {
      const TyTextUTF16& T = Items->getItems(K)->TextUTF16;
      TyLoadedRun Again{};
      EXPECT_TRUE(Items->FindLoadedRun(K, Again) && Again.FirstLine == Run.FirstLine) << K;
      if (K > L) {
        EXPECT_EQ(*At, 0) << "line " << K - 1 << " ends on a zero unit";
        At += At[1] == 10 && T.P == At + 2 ? 2 : 1;
      }
      EXPECT_EQ(T.P, At) << "line " << K;
      At = T.P + T.Count;
    }
    EXPECT_EQ(At, Run.End) << "the run from line " << L;
    InRuns += Run.LastLine - Run.FirstLine + 1;
    L = static_cast<Integer>(Run.LastLine + 1);
  }
  return InRuns;
}

bool InRun(const Ref<TxTextList>& List, Integer Line) {
  TyLoadedRun Run{};
  return List->getTextItems()->FindLoadedRun(Line, Run);
}

TEST_P(LoadedRunsTest, ALoadNamesEveryLineInRunsOfAFewThousand) {
  Ref<TxTextList> List = New<TxTextList>();
  String NL;
  List->LoadFromText__PARALLEL__(RunsDocument(), NL);
  ASSERT_EQ(List->getCount(), 10001);
  EXPECT_EQ(CheckRuns(List), 10001);
  for (Integer L = 1; L <= List->getCount(); ++L) {
    TyLoadedRun Run{};
    ASSERT_TRUE(List->getTextItems()->FindLoadedRun(L, Run));
    EXPECT_LE(Run.LastLine - Run.FirstLine, 4095);
    L = static_cast<Integer>(Run.LastLine);
  }
  // Short texts and the empty one.
  for (StringView Text : {StringView(u""), StringView(u"a"), StringView(u"a\r\nb\n"), StringView(u"\n\n")}) {
    List->LoadFromText__PARALLEL__(Text, NL);
    EXPECT_EQ(CheckRuns(List), List->getCount());
  }
  List->Clear();
  EXPECT_EQ(CheckRuns(List), 0);
}

TEST_P(LoadedRunsTest, EveryChangeOfTheLinesDropsOrMovesTheRuns) {
  struct Case {
    const char* Name;
    std::function<void(const Ref<TxTextList>&)> Change;
    Integer Edited;    // a line that has left the runs (0: none)
    Integer KeptLine;  // a line that stays in a run afterwards
    Int64 LinesAfter;
  };
  const auto Strings = [](std::initializer_list<StringView> Values) {
    const Ref<IyFastStringList> R = New<CyFastStringList>();
    for (StringView V : Values) R->InsertAtEnd(String(V));
    return R;
  };
  const Case Cases[] = {
      {"a line inserted inside a run", [](auto& L) { L->InsertBefore(5000, u"new"); }, 5000, 9000, 10002},
      {"a line inserted before the text", [](auto& L) { L->InsertBefore(1, u"new"); }, 1, 2, 10002},
      {"lines appended", [](auto& L) { L->InsertAtEnd(u"new"); }, 10002, 10001, 10002},
      {"lines removed", [](auto& L) { L->Remove(4000, 200); }, 4000, 9800, 9801},
      {"an indent", [&](auto& L) { L->Dent(7000, Strings({u""}), Strings({u"  "})); }, 7000, 100, 10001},
      {"two lines merged", [](auto& L) { L->Merge(9000); }, 9000, 100, 10000},
      {"a line split", [](auto& L) { L->Split(30, 2); }, 30, 31 + 4096, 10002},
      {"lines trimmed", [](auto& L) { L->Trim(10); }, 0, 100, 9991},
      {"a line marked", [](auto& L) { L->MarkEdited(2, 2); }, 2, 9000, 10001},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    Ref<TxTextList> List = New<TxTextList>();
    String NL;
    List->LoadFromText__PARALLEL__(RunsDocument(), NL);
    C.Change(List);
    ASSERT_EQ(List->getCount(), C.LinesAfter);
    const Int64 InRuns = CheckRuns(List);
    EXPECT_LT(InRuns, C.LinesAfter);
    EXPECT_GT(InRuns, C.LinesAfter - 4096 * 2 - 1) << "only the runs of the change are dropped";
    if (C.Edited) {
      EXPECT_FALSE(InRun(List, C.Edited));
    }
    EXPECT_TRUE(InRun(List, C.KeptLine));
  }
}

TEST_P(LoadedRunsTest, LinesCopiedWithinTheListLeaveTheRunsTheyLandIn) {
  Ref<TxTextList> List = New<TxTextList>();
  String NL;
  List->LoadFromText__PARALLEL__(RunsDocument(), NL);
  // Lines 100 .. 110 copied before line 3000: the copies and the run they
  // land in leave the runs, the runs behind move down by 11.
  List->InsertBefore(3000, Ref<IxTextListRD>(List), 100, 110);
  ASSERT_EQ(List->getItems(3000)->TextUTF16.getAsString(), u"100 " + String(100 % 13, u'.'));
  ASSERT_EQ(List->getItems(9011)->TextUTF16.getAsString(), u"9000 " + String(9000 % 13, u'.'));
  const Int64 InRuns = CheckRuns(List);
  EXPECT_LT(InRuns, 10001) << "the run the copies land in is dropped";
  for (Integer L = 3000; L <= 3010; ++L) EXPECT_FALSE(InRun(List, L)) << L;
  EXPECT_TRUE(InRun(List, 9011));
}

// Replacing lines in one step leaves the texts, the runs and the scanned
// mark exactly as removing them and inserting the new ones would.
TEST_P(LoadedRunsTest, ReplacingLinesInOneStepEqualsRemoveThenInsert) {
  struct Case {
    Integer Index, RemoveCount, InsertCount;
  };
  const Case Cases[] = {{5000, 10, 10},    {5000, 10, 300}, {5000, 300, 10}, {9990, 12, 5}, {9990, 12, 40},
                        {1, 10001, 10001}, {1, 10001, 3},   {4, 1, 0},       {4, 0, 2}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(::testing::Message() << C.Index << " " << C.RemoveCount << " " << C.InsertCount);
    Ref<TxTextList> Stepwise = New<TxTextList>(), OneStep = New<TxTextList>();
    String NL;
    Stepwise->LoadFromText__PARALLEL__(RunsDocument(), NL);
    OneStep->LoadFromText__PARALLEL__(RunsDocument(), NL);
    const Ref<IxTextItems> A = Stepwise->getTextItems(), B = OneStep->getTextItems();
    A->RaiseScannedLine(10001);
    B->RaiseScannedLine(10001);
    A->Remove(C.Index, C.RemoveCount);
    PxItem NewA = A->InsertBefore(C.Index, C.InsertCount);
    PxItem NewB = B->Replace(C.Index, C.RemoveCount, C.InsertCount);
    ASSERT_EQ(NewA == nullptr, NewB == nullptr);
    for (Integer K = 0; K < C.InsertCount; ++K) {
      EXPECT_EQ(NewB[K].TextUTF16.Count, 0) << "the new records are zeroed";
      NewA[K].TextUTF16.New(u"new " + String(size_t(K % 5), u'+'));
      NewB[K].TextUTF16.New(u"new " + String(size_t(K % 5), u'+'));
    }
    ASSERT_EQ(Stepwise->getCount(), OneStep->getCount());
    EXPECT_EQ(A->getScannedLine(), B->getScannedLine());
    for (Integer L = 1; L <= Stepwise->getCount(); ++L) {
      ASSERT_EQ(A->getItems(L)->TextUTF16.getAsString(), B->getItems(L)->TextUTF16.getAsString()) << L;
      ASSERT_EQ(InRun(Stepwise, L), InRun(OneStep, L)) << L;
    }
    EXPECT_EQ(CheckRuns(Stepwise), CheckRuns(OneStep));
  }
}

// Exchanging the lines of two lists moves the records (the same text
// pointers, IDs and bookmarks) with the runs that name them and the
// bookmark knowledge; each list's states are no longer current.
TEST_P(LoadedRunsTest, ExchangingLinesMovesRecordsRunsAndBookmarkKnowledge) {
  Ref<TxTextList> Loaded = New<TxTextList>(), Made = New<TxTextList>();
  String NL;
  Loaded->LoadFromText__PARALLEL__(RunsDocument(), NL);
  for (int I = 1; I <= 3; ++I) Made->InsertAtEnd(u"made " + String(size_t(I), u'm'));
  const Ref<IxTextItems> A = Loaded->getTextItems(), B = Made->getTextItems();
  B->setBookmark(2, 4);
  EXPECT_TRUE(B->getHasBookmarks());
  EXPECT_FALSE(A->getHasBookmarks());
  A->RaiseScannedLine(10001);
  B->RaiseScannedLine(3);
  const Char* const First = A->getItems(1)->TextUTF16.P;
  const Char* const Last = A->getItems(10001)->TextUTF16.P;
  const Int64 InRunsBefore = CheckRuns(Loaded);
  ASSERT_GT(InRunsBefore, 9000);

  Loaded->ExchangeLines(*Made);

  ASSERT_EQ(Loaded->getCount(), 3);
  ASSERT_EQ(Made->getCount(), 10001);
  EXPECT_EQ(LinesOf(Loaded), (std::vector<String>{u"made m", u"made mm", u"made mmm"}));
  EXPECT_EQ(Made->getItems(1)->TextUTF16.P, First) << "the records moved, not copied";
  EXPECT_EQ(Made->getItems(10001)->TextUTF16.P, Last);
  EXPECT_EQ(CheckRuns(Made), InRunsBefore) << "the runs went with their lines";
  EXPECT_EQ(CheckRuns(Loaded), 0);
  EXPECT_TRUE(A->getHasBookmarks()) << "line 2 came with its bookmark";
  EXPECT_EQ(A->getItems(2)->Bookmark, 4);
  EXPECT_FALSE(B->getHasBookmarks());
  EXPECT_EQ(A->getScannedLine(), 0);
  EXPECT_EQ(B->getScannedLine(), 0);
}

INSTANTIATE_TEST_SUITE_P(Workers, LoadedRunsTest, ::testing::Values(1, 3, 8));

}  // namespace
