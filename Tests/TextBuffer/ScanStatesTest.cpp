// The scanner states owned by the line store: every edit lowers the mark to
// the line before the first changed one, and bringing the states up again
// gives exactly what a full scan of the edited text gives.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Collections/Fast/FastList_y.h"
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

}  // namespace
