// The scanner states owned by the line store: every edit lowers the mark to
// the line before the first changed one, and bringing the states up again
// gives exactly what a full scan of the edited text gives.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Collections/Fast/FastList_y.h"
#include "TextBuffer/TextItems_xT.h"
#include "TextBuffer/TextList_xT.h"
#include "XML/XMLParser_xT.h"

namespace {

// Multi-line comment, CDATA and attribute value: the start states differ
// from line to line.
const String Doc = u"<?xml version=\"1.0\"?>\n<r a=\"1\n2\">\n<!-- one\ntwo -->\n<b><![CDATA[x\ny]]></b>\n\n<c/>\n</r>";

Ref<TxTextList> Load(StringView Text) {
  Ref<TxTextList> L = New<TxTextList>();
  String NL;
  L->LoadFromText__PARALLEL__(Text, NL);
  return L;
}

// "" when every record of A carries the states and counts of the same line
// of B, else the first line that differs.
std::string Differences(const Ref<TxTextList>& A, const Ref<TxTextList>& B) {
  if (A->getCount() != B->getCount()) return "line counts differ";
  for (Integer L = 1; L <= A->getCount(); ++L) {
    const TxItem &X = *A->getItems(L), &Y = *B->getItems(L);
    if (X.StackG != Y.StackG || X.StackS != Y.StackS || X.Delta != Y.Delta || X.DeltaMin != Y.DeltaMin ||
        X.DeltaMax != Y.DeltaMax)
      return "line " + std::to_string(L);
  }
  return "";
}

TEST(ScanStates, ScanUpToALineLeavesTheRestAndFinishesLikeAFullScan) {
  Ref<TxTextList> Part = Load(Doc), Full = Load(Doc);
  Ref<IxXMLParser> Parser = New<TxXMLParser>();
  EXPECT_EQ(Part->getScannedLine(), 0);
  Part->ScanStatesUpTo(4, Parser);
  EXPECT_EQ(Part->getScannedLine(), 4);
  EXPECT_EQ(Part->getItems(5)->StackG, 0) << "line 5 is not scanned yet";
  Part->ScanStatesUpTo(2, Parser);  // below the mark: nothing to do
  EXPECT_EQ(Part->getScannedLine(), 4);
  Part->ScanStatesUpTo(1000, Parser);  // clamped to the text
  EXPECT_EQ(Part->getScannedLine(), Part->getCount());
  Full->ScanStatesUpTo(static_cast<Integer>(Full->getCount()), Parser);
  EXPECT_EQ(Differences(Part, Full), "");
  // The comment's second line starts inside the comment.
  EXPECT_NE(Full->getItems(5)->StackG, Full->getItems(4)->StackG);
}

TEST(ScanStates, EditsLowerTheMarkAndARescanEqualsAFullScan) {
  struct TyCase {
    const char* Name;
    std::function<void(TxTextList&)> Edit;
    Integer Mark;  // expected mark after the edit (the text has 10 lines)
  };
  const TyCase Cases[] = {
      {"insert in the middle opens a comment", [](TxTextList& L) { L.InsertBefore(6, u"<!--"); }, 5},
      {"remove in the middle", [](TxTextList& L) { L.Remove(4, 2); }, 3},
      {"append after the last line", [](TxTextList& L) { L.InsertAtEnd(u"<!-- x"); }, 9},
      {"remove the last line", [](TxTextList& L) { L.RemoveAtEnd(); }, 8},
      {"merge two lines", [](TxTextList& L) { L.Merge(3); }, 2},
      {"split a line", [](TxTextList& L) { L.Split(7, 4); }, 6},
      {"dent changes two lines",
       [](TxTextList& L) {
         Ref<IyFastStringList> S = New<CyFastStringList>(), T = New<CyFastStringList>();
         S->InsertAtEnd(u"");
         S->InsertAtEnd(u"");
         T->InsertAtEnd(u"");
         T->InsertAtEnd(u"  ");
         L.Dent(8, S, T);
       },
       8},
      {"text changed in its record",
       [](TxTextList& L) {
         L.LowerScannedLine(2);
         L.getItems(2)->TextUTF16.Replace(u"<r a=\"1");
       },
       1},
      {"clear", [](TxTextList& L) { L.Clear(); }, 0},
      {"new text", [](TxTextList& L) { L.setText(u"<a>\r\n</a>"); }, 0},
  };
  Ref<IxXMLParser> Parser = New<TxXMLParser>();
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Ref<TxTextList> L = Load(Doc);
    ASSERT_EQ(L->getCount(), 10);
    L->ScanStatesUpTo(10, Parser);
    C.Edit(*L);
    EXPECT_EQ(L->getScannedLine(), C.Mark);
    L->ScanStatesUpTo(static_cast<Integer>(L->getCount()), Parser);
    if (L->getCount() == 0) continue;  // a load always has a line
    Ref<TxTextList> Fresh = Load(L->getText());
    Fresh->ScanStatesUpTo(static_cast<Integer>(Fresh->getCount()), Parser);
    EXPECT_EQ(Differences(L, Fresh), "");
  }
}

// A document of many lines, nesting sum blocks and all: Count elements in
// a root, one a line, a comment over lines 5 .. 6.
String LongDoc(Integer Count) {
  String R = u"<r>\n<!-- a\nb -->\n";
  for (Integer I = 0; I < Count; ++I) R += u"<e>x</e>\n";
  return R + u"</r>";
}

// Scans lines First .. Last from the end state of line First - 1, then on
// while a line's stored start state differs (as the editor's recolouring
// does); raises the mark to the last rescanned line, answered.
Integer Rescan(TxTextList& L, Integer First, Integer Last, const Ref<IxXMLParser>& Parser) {
  NativeUInt G = XMLParserStartStackG, S = XMLParserStartStackS;
  const Integer Count = static_cast<Integer>(L.getCount());
  if (First > 1) {
    const TxItem& P = *L.getItems(First - 1);
    G = static_cast<NativeUInt>(P.StackG), S = static_cast<NativeUInt>(P.StackS);
    Integer D = 0, Min = 0, Max = 0;
    Parser->ScanUntilEOL(P.TextUTF16.P ? P.TextUTF16.P : u"", First - 1 == Count, D, Min, Max, G, S);
  }
  Integer Line = First;
  for (; Line <= Count; ++Line) {
    TxItem& I = *L.getItems(Line);
    if (Line > Last && I.StackG == Int64(G) && I.StackS == Int64(S)) break;
    I.StackG = Int64(G), I.StackS = Int64(S);
    Parser->ScanUntilEOL(I.TextUTF16.P ? I.TextUTF16.P : u"", Line == Count, I.Delta, I.DeltaMin, I.DeltaMax, G, S);
  }
  if (L.getScannedLine() >= First - 1) L.getTextItems()->RaiseScannedLine(Line - 1);
  return Line - 1;
}

std::vector<std::pair<Int64, Int64>> Blocks(const Ref<TxTextList>& L) {
  auto* Items = dynamic_cast<TxTextItems*>(L->getTextItems().get());
  std::vector<std::pair<Int64, Int64>> R;
  const Int64 N = Items->NestingBlocksUpTo(L->getCount());
  for (Int64 B = 0; B < N; ++B) R.emplace_back(Items->NestingBlock(B).Sum, Items->NestingBlock(B).DownMin);
  return R;
}

// The mark goes back up after an edit whose rescan stopped at an unchanged
// start state: to where it was, moved by a change of the line count; the
// states and the nesting sums then equal a full scan's (the edits change
// the nesting of their lines, never the scanner's state after them). A
// lowering outside the changed lines, or no hold, keeps the mark down.
TEST(ScanStates, ResumeAfterARescanKeepsTheStatesAfterTheEdit) {
  struct TyCase {
    const char* Name;
    std::function<void(TxTextList&)> Edit;
    Integer First, Last;  // the changed lines after the edit
    bool Hold, Resumed;
  };
  const auto Retype = [](Integer Line, const char16_t* Text) {
    return [Line, Text](TxTextList& L) {
      L.LowerScannedLine(Line);
      L.MarkEdited(Line, Line);
      L.getItems(Line)->TextUTF16.Replace(Text);
    };
  };
  const TyCase Cases[] = {
      {"a line's text retyped", Retype(300, u"<e>"), 300, 300, true, true},
      {"two lines inserted",
       [](TxTextList& L) {
         L.InsertBefore(300, u"<g>");
         L.InsertBefore(300, u"<f>");
       },
       300, 301, true, true},
      {"three lines removed", [](TxTextList& L) { L.Remove(300, 3); }, 300, 300, true, true},
      {"a line merged with the next", [](TxTextList& L) { L.Merge(300); }, 300, 300, true, true},
      {"a second change after the changed lines",
       [&](TxTextList& L) {
         Retype(300, u"<e>")(L);
         Retype(700, u"</e>")(L);
       },
       300, 300, true, false},
      {"no hold", Retype(300, u"<e>"), 300, 300, false, false},
  };
  Ref<IxXMLParser> Parser = New<TxXMLParser>();
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Ref<TxTextList> L = Load(LongDoc(1000));
    L->ScanStatesUpTo(static_cast<Integer>(L->getCount()), Parser);
    ASSERT_FALSE(Blocks(L).empty());
    if (C.Hold) L->getTextItems()->HoldScannedLine();
    C.Edit(*L);
    const Integer Rescanned = Rescan(*L, C.First, C.Last, Parser);
    EXPECT_LT(Rescanned, 310) << "the rescan stops after the changed lines";
    L->getTextItems()->ResumeScannedLine(C.Last, Rescanned);
    EXPECT_EQ(L->getScannedLine(), C.Resumed ? Integer(L->getCount()) : Rescanned);
    L->ScanStatesUpTo(static_cast<Integer>(L->getCount()), Parser);
    Ref<TxTextList> Fresh = Load(L->getText());
    Fresh->ScanStatesUpTo(static_cast<Integer>(Fresh->getCount()), Parser);
    EXPECT_EQ(Differences(L, Fresh), "");
    EXPECT_EQ(Blocks(L), Blocks(Fresh));
  }
}

// The summaries of the whole blocks after the rescanned lines come back
// with the mark when the line count stayed, so a walk does not sum them
// again; with another count they are summed again. A record of block 2
// changed behind the store's back shows which: a kept summary does not
// see it.
TEST(ScanStates, ResumeKeepsTheNestingSumsOfUntouchedBlocksOnlyForTheSameCount) {
  struct TyCase {
    const char* Name;
    std::function<void(TxTextList&)> Edit;
    bool Kept;
  };
  const TyCase Cases[] = {
      {"a line retyped",
       [](TxTextList& L) {
         L.LowerScannedLine(300);
         L.MarkEdited(300, 300);
         L.getItems(300)->TextUTF16.Replace(u"<e>");
       },
       true},
      {"a line inserted", [](TxTextList& L) { L.InsertBefore(300, u"<f/>"); }, false},
  };
  Ref<IxXMLParser> Parser = New<TxXMLParser>();
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Ref<TxTextList> L = Load(LongDoc(1000));
    L->ScanStatesUpTo(static_cast<Integer>(L->getCount()), Parser);
    const auto Before = Blocks(L);
    ASSERT_EQ(Before.size(), 3u);
    L->getItems(600)->Delta += 5;
    L->getTextItems()->HoldScannedLine();
    C.Edit(*L);
    const Integer Rescanned = Rescan(*L, 300, 300, Parser);
    L->getTextItems()->ResumeScannedLine(300, Rescanned);
    const auto After = Blocks(L);
    ASSERT_EQ(After.size(), 3u);
    EXPECT_EQ(After[0], Before[0]);
    EXPECT_EQ(After[2].first, Before[2].first + (C.Kept ? 0 : 5));
  }
}

// The second level: the groups of blocks hold their summaries as the blocks
// do. After a retyped line the groups wholly after the rescanned lines come
// back with the mark (a record of group 3 changed behind the store's back
// stays unseen), the edited group is summed again (the retyped line opens
// one node more) and those before it are kept; after an inserted line every
// group from the edited one on is summed again. Without a hold the mark
// stays at the rescanned lines and only the group before them holds.
TEST(ScanStates, GroupSumsFollowTheBlocksThroughEditsAndResumes) {
  constexpr Integer GL = TxTextItems::NestingGroupLines;
  const auto Groups = [](const Ref<TxTextList>& L) {
    auto* Items = dynamic_cast<TxTextItems*>(L->getTextItems().get());
    Int64 N = 0;
    Items->NestingBlocksUpTo(L->getCount(), N);
    std::vector<std::pair<Int64, Int64>> R;
    for (Int64 G = 0; G < N; ++G) R.emplace_back(Items->NestingGroup(G).Sum, Items->NestingGroup(G).DownMin);
    return R;
  };
  struct TyCase {
    const char* Name;
    std::function<void(TxTextList&)> Edit;
    bool Hold;
    size_t Held;   // groups that hold right after the resume
    Int64 Tamper;  // what group 3 shows of the record changed behind the store's back
  };
  const auto Retype = [&](TxTextList& L) {
    L.LowerScannedLine(GL + 100);
    L.MarkEdited(GL + 100, GL + 100);
    L.getItems(GL + 100)->TextUTF16.Replace(u"<e>");
  };
  const TyCase Cases[] = {
      {"a line retyped", Retype, true, 4, 0},
      {"a line inserted", [&](TxTextList& L) { L.InsertBefore(GL + 100, u"<e>"); }, true, 4, 5},
      {"a line retyped without a hold", Retype, false, 1, 0},
  };
  Ref<IxXMLParser> Parser = New<TxXMLParser>();
  const String Text = LongDoc(4 * GL + 3000);
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Ref<TxTextList> L = Load(Text);
    L->ScanStatesUpTo(static_cast<Integer>(L->getCount()), Parser);
    const auto Before = Groups(L);
    ASSERT_EQ(Before.size(), 4u);
    L->getItems(3 * GL + 50)->Delta += 5;
    if (C.Hold) L->getTextItems()->HoldScannedLine();
    C.Edit(*L);
    const Integer Rescanned = Rescan(*L, GL + 100, GL + 100, Parser);
    L->getTextItems()->ResumeScannedLine(GL + 100, Rescanned);
    auto After = Groups(L);
    ASSERT_EQ(After.size(), C.Held);
    EXPECT_EQ(After[0], Before[0]);
    // The rest of the text scanned (the scan rewrites the records after
    // the mark, the changed one with them).
    L->ScanStatesUpTo(static_cast<Integer>(L->getCount()), Parser);
    After = Groups(L);
    ASSERT_EQ(After.size(), 4u);
    EXPECT_EQ(After[1].first, Before[1].first + 1);
    EXPECT_EQ(After[2], Before[2]);
    EXPECT_EQ(After[3].first, Before[3].first + C.Tamper);
  }
}

}  // namespace
