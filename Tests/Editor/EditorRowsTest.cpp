// Row counts against recomputed sums, the mapping between rows, pixels and
// markup points through an editor, captured rows, scroll-bar ranges and
// the positions and geometry of the caret and the window.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Editor/LineMapper_y.h"
#include "Editor/WrapValues_y.h"
#include "EditorSupport.h"
#include "System/Exceptions_y.h"
#include "System/Random_y.h"

namespace {

constexpr TxTextOptions Wrap = TextOptionBit(TxTextOption::toTextWrap);

// Every invariant of the row bookkeeping, against counts made afresh.
void ExpectRowsConsistent(TxEditor& E) {
  const Ref<IxTextListRD> T = E.getMarkupDocument()->getTextList();
  const Ref<IyLineWrapper> W = New<CyLineWrapper>();
  Int64 Total = 0, Above = 0;
  for (Integer L = 1; L <= T->getCount(); ++L) {
    const PxItem I = T->getItems(L);
    const Integer Fresh = W->GetRowCount(true, E.getCanvas(), E.getCharHeight(), E.getTabWidth(), E.getClientWidth(),
                                         I->TextUTF16.getAsText(), I->TextUTF16.Count, L);
    EXPECT_EQ(I->RowCount, Fresh) << "line " << L;
    Total += I->RowCount;
    if (L < T->getAnchorLine()) Above += I->RowCount;
  }
  EXPECT_EQ(T->getTotalRowCount(), Total);
  EXPECT_EQ(T->getAnchorRowCount(), Above);
}

String Words(Integer N) {
  String S;
  for (Integer I = 0; I < N; ++I) S += I % 3 ? u"word " : u"x\t";
  return S;
}

// A load sums each line as one row and marks the lines long enough to
// panic, however many runs the load made; a line of the panic length is
// found even though the sums of short loaded lines are known without a pass.
TEST(EditorRows, ALoadSumsItsRowsAndPanicMarks) {
  String Many;
  for (int I = 0; I < 20000; ++I) Many += u"<x a='1'>line</x>\n";
  const String Long = u"<a>" + String(10'000'000, u'w') + u"</a>";
  const struct {
    const char* Name;
    String Text;
    Integer Panic;
  } Rows[] = {
      {"three lines", u"<a>\n  <b/>\n</a>", 0},
      {"many runs", Many, 0},
      {"a line of the panic length among short ones", u"<r>\n" + Long + u"\n</r>", 1},
  };
  for (const auto& R : Rows) {
    Ref<TxEditor> E = MakeTestEditor(u"old\nold");
    E->getMarkupDocument()->LoadText__PARALLEL__(PlaceholderFileURL(), false, R.Text);
    const Ref<IxTextListRD> T = E->getMarkupDocument()->getTextList();
    Integer Panic = 0;
    for (Integer L = 1; L <= T->getCount(); ++L) Panic += T->getItems(L)->Panic;
    EXPECT_EQ(T->getTotalRowCount(), T->getCount()) << R.Name;
    EXPECT_EQ(T->getAnchorRowCount(), T->getAnchorLine() - 1) << R.Name;
    EXPECT_EQ(T->getTotalPanic(), R.Panic) << R.Name;
    EXPECT_EQ(Panic, R.Panic) << R.Name;
    EXPECT_EQ(E->getPanic(), R.Panic > 0) << R.Name;
  }
}

TEST(EditorRows, RandomEditsKeepTheSumsAndTheAnchor) {
  // 80 pixels: 10 characters of 8 pixels a row.
  Ref<TxEditor> E = MakeTestEditor(Words(9) + u"\n" + Words(2) + u"\n\n" + Words(30), 80, 100);
  E->setTextOptions(Wrap);
  ExpectRowsConsistent(*E);
  const Ref<IxMarkupDocument> D = E->getMarkupDocument();
  setRandSeed(4711);
  for (Integer Round = 0; Round < 60; ++Round) {
    const Integer Lines = D->getLastLine();
    const Integer L1 = 1 + Random(Lines), L2 = L1 + Random(Lines - L1 + 1);
    const Integer C1 = 1 + Random(D->getCharCount(L1) + 1), C2 = 1 + Random(D->getCharCount(L2) + 1);
    String Text = Words(Random(6));
    if (Random(2)) Text += u"\n" + Words(Random(12));
    const Ref<IxMarkupPoint> P1 = D->CreateMarkupPoint(C1, L1);
    const Ref<IxMarkupPoint> P2 = D->CreateMarkupPoint(L2 == L1 ? std::max(C1, C2) : C2, L2);
    D->setText(P1, P2, Text);
    // The lines the edit left: the first changed one to its new last.
    const Integer NewLast = L1 + static_cast<Integer>(std::count(Text.begin(), Text.end(), u'\n'));
    E->CalcRowCount__1__ONLY_WRAP__(L1, NewLast);
    if (Round % 7 == 0) {
      E->ScrollVertTo(Random(static_cast<Integer>(D->getTextList()->getTotalRowCount()) * 20));
      E->UpdateAnchor();
    }
    ExpectRowsConsistent(*E);
    if (HasFailure()) break;
  }
}

TEST(EditorRows, RowsAndPixelsMapBothWaysAroundTheAnchor) {
  Ref<TxEditor> E = MakeTestEditor(Words(9) + u"\n" + Words(2) + u"\n\n" + Words(30) + u"\nend", 80, 100);
  E->setTextOptions(Wrap);
  const Ref<IyLineMapper> M = E->getLineMapper();
  // The plain-number forms the visible-line passes use.
  auto* C = dynamic_cast<CyLineMapper*>(M.get());
  ASSERT_NE(C, nullptr);
  const Ref<IxTextListRD> T = E->getMarkupDocument()->getTextList();
  for (Int64 Anchor : {1, 3, 5}) {
    QueryOrRaise<IxTextList>(T)->setAnchorLine(Anchor);
    QueryOrRaise<IxTextList>(T)->setAnchorRowCount(Anchor == 1 ? 0 : T->getTextItems()->CalcRowCount(1, Anchor - 1));
    Int64 Y = 0;
    for (Integer L = 1; L <= T->getCount(); ++L)
      for (Integer R = 0; R < T->getItems(L)->RowCount; ++R, Y += 20) {
        EXPECT_EQ(M->LineRow2Y(MakeLineRow(L, R))->getY(), Y);
        EXPECT_EQ(C->LineRowY(L, R), Y);
        const Ref<IyLineRow> Back = M->Y2LineRow(New<CyY>(Y + 19));
        EXPECT_EQ(Back->getToStr(), MakeLineRow(L, R)->getToStr()) << "anchor " << Anchor;
        EXPECT_EQ(C->Y2Line(Y + 10), L) << "anchor " << Anchor;
      }
    // Below the text: the last row; above it: the first.
    EXPECT_EQ(M->Y2LineRow(New<CyY>(Y + 1000))->getToStr(), E->getLastUnfoldedLineRow()->getToStr());
    EXPECT_EQ(M->Y2LineRow(New<CyY>(-50))->getToStr(), u"1:0");
    EXPECT_EQ(C->Y2Line(Y + 1000), LineOf(E->getLastUnfoldedLineRow()));
    EXPECT_EQ(C->Y2Line(-50), 1);
  }
  EXPECT_EQ(M->AddRow(MakeLineRow(1, 0), -1)->getToStr(), u"1:0");
  EXPECT_EQ(M->AddRow(E->getLastUnfoldedLineRow(), 1)->getToStr(), E->getLastUnfoldedLineRow()->getToStr());
  EXPECT_EQ(M->DiffRow(MakeLineRow(1, 0), MakeLineRow(2, 0)), T->getItems(1)->RowCount);
  EXPECT_THROW(M->LineRow2Y(MakeLineRow(2, 5)), EAssertionFailed);
  EXPECT_THROW(M->LineRow2Y(MakeLineRow(99, 0)), EAssertionFailed);
  // Unwrapped, a line is a row: the line at a pixel, clamped to the text.
  E->setTextOptions(0);
  const Ref<IyLineMapper> Plain = E->getLineMapper();
  auto* P = dynamic_cast<CyLineMapper*>(Plain.get());
  ASSERT_NE(P, nullptr);
  for (const auto& [Y, L] :
       std::vector<std::pair<Int64, Int64>>{{-50, 1}, {0, 1}, {19, 1}, {20, 2}, {65, 4}, {99, 5}, {5000, 5}}) {
    EXPECT_EQ(P->Y2Line(Y), L) << Y;
    EXPECT_EQ(P->Y2Line(Y), LineOf(Plain->Y2LineRow(New<CyY>(Y)))) << Y;
  }
  EXPECT_EQ(P->LineRowY(4, 0), 60);
}

TEST(EditorRows, MarkupPointsAndRowOffsetsRoundTrip) {
  Ref<TxEditor> E = MakeTestEditor(u"aaa bbb ccc ddd", 80, 100);  // rows: "aaa bbb ", "ccc ddd"
  E->setTextOptions(Wrap);
  const Ref<IyLineMapper> M = E->getLineMapper();
  const Ref<IxMarkupDocument> D = E->getMarkupDocument();
  ASSERT_EQ(D->getTextList()->getItems(1)->RowCount, 2);
  EXPECT_EQ(M->MarkupPoint2LineRowOffset(D->CreateMarkupPoint(9, 1))->getToStr(), u"1:1:0");
  EXPECT_EQ(M->MarkupPoint2LineRowOffset(D->CreateMarkupPoint(8, 1))->getToStr(), u"1:0:7");
  for (Integer C = 1; C <= 16; ++C) {
    const Ref<IxMarkupPoint> P = M->LineRowOffset2MarkupPoint(M->MarkupPoint2LineRowOffset(D->CreateMarkupPoint(C, 1)));
    EXPECT_EQ(P->getLinepos(), C);
  }
  // Cells: left of the row is offset 0, past the end the end of the line.
  const Ref<IyWrapInfo> W = E->LineWrapInfo(1);
  EXPECT_EQ(M->X2Offset(New<CyRow>(1), W, New<CyX>(-5))->getOffset(), 0);
  EXPECT_EQ(M->X2Offset(New<CyRow>(1), W, New<CyX>(17))->getOffset(), 2);
  EXPECT_EQ(M->X2Offset(New<CyRow>(1), W, New<CyX>(900))->getOffset(), 7);
  EXPECT_EQ(M->Offset2X(New<CyRow>(1), W, New<CyOffset>(2))->getX(), 16);
  // Without wrapping one row per line and columns map straight.
  E->setTextOptions(0);
  EXPECT_EQ(M->MarkupPoint2LineRowOffset(D->CreateMarkupPoint(9, 1))->getToStr(), u"1:0:8");
}

TEST(EditorRows, CapturedRowsExist) {
  Ref<TxEditor> E = MakeTestEditor(u"aaa bbb ccc ddd\nx\ny\nz", 80, 100);
  E->setTextOptions(Wrap | TextOptionBit(TxTextOption::toFolding));
  EXPECT_EQ(E->CaptureLineRow(MakeLineRow(0, 5))->getToStr(), u"1:0");
  EXPECT_EQ(E->CaptureLineRow(MakeLineRow(1, 9))->getToStr(), u"1:1");
  EXPECT_EQ(E->CaptureLineRow(MakeLineRow(40, 0))->getToStr(), u"4:0");
  // Past the end of a last line that wraps: its last row.
  Ref<TxEditor> W = MakeTestEditor(u"x\naaa bbb ccc ddd", 80, 100);
  W->setTextOptions(Wrap);
  ASSERT_EQ(W->getMarkupDocument()->getTextList()->getItems(2)->RowCount, 2);
  EXPECT_EQ(W->CaptureLineRow(MakeLineRow(40, 0))->getToStr(), u"2:1");
  // Folding hides lines 2 and 4: their rows are 0 and the sums follow.
  const Ref<IxTextList> T = QueryOrRaise<IxTextList>(E->getMarkupDocument()->getTextList());
  T->getItems(2)->RowCount = 0;
  T->getItems(4)->RowCount = 0;
  T->setTotalRowCount(T->getTotalRowCount() - 2);
  EXPECT_EQ(E->CaptureLineRow(MakeLineRow(2, 0))->getToStr(), u"3:0");  // the next visible line
  EXPECT_EQ(E->CaptureLineRow(MakeLineRow(4, 0))->getToStr(), u"3:0");  // none below: the last visible
  EXPECT_EQ(E->getLastUnfoldedLineRow()->getToStr(), u"3:0");
  // A recount keeps hidden lines hidden.
  E->CalcAllRowCount(false, true);
  EXPECT_EQ(T->getItems(2)->RowCount, 0);
  EXPECT_EQ(T->getTotalRowCount(), 3);
}

TEST(EditorRows, ANewTabWidthRecountsWrappedRows) {
  Ref<TxEditor> E = MakeTestEditor(u"\t\t\tab", 100, 100);
  E->setTextOptions(Wrap);
  const Integer Before = E->getMarkupDocument()->getTextList()->getItems(1)->RowCount;
  E->setTabWidth(8);  // each tab 64 pixels now
  const Integer After = E->getMarkupDocument()->getTextList()->getItems(1)->RowCount;
  EXPECT_GT(After, Before);
  ExpectRowsConsistent(*E);
  // The caret at the end of the line lies on a row the mapper accepts.
  E->getMarkupSelection()->MoveTo(E->getMarkupDocument()->CreateMarkupPoint(6, 1), false, false, false);
  const Ref<IyLineRowOffset> Caret = E->getSelectionCaret();
  EXPECT_EQ(RowOf(Caret->getLineRow()), After - 1);
  EXPECT_NO_THROW(E->getLineMapper()->LineRow2Y(Caret->getLineRow()));
}

TEST(EditorRows, TheLastPageIsReachedFromTheNearerEnd) {
  String Text;
  for (Integer I = 0; I < 300; ++I) Text += Words(I % 7) + u"\n";
  Ref<TxEditor> E = MakeTestEditor(Text, 80, 100);
  E->setTextOptions(Wrap);
  const Ref<IxTextListRD> T = E->getMarkupDocument()->getTextList();
  E->ScrollToLastPage();
  EXPECT_EQ(LineOf(E->getLastFullyVisibleLineRow()), T->getCount());
  EXPECT_EQ(E->getVertScrollBar()->getPos(), (T->getTotalRowCount() - 5) * 20);
  ExpectRowsConsistent(*E);
  E->setFirstFullyVisibleLineRow(MakeLineRow(1, 0));
  EXPECT_EQ(E->getVertScrollBar()->getPos(), 0);
  EXPECT_EQ(T->getAnchorLine(), 1);
  ExpectRowsConsistent(*E);
}

TEST(EditorRows, ShowingWhitespaceRecountsWrappedRows) {
  // Nine characters fill 72 of 79 pixels: the 1-pixel end of line fits,
  // the 8-pixel mark shown with whitespace does not.
  Ref<TxEditor> E = MakeTestEditor(u"abcdefghi\nx", 79, 100);
  E->setTextOptions(Wrap);
  const Ref<IxTextListRD> T = E->getMarkupDocument()->getTextList();
  EXPECT_EQ(T->getItems(1)->RowCount, 1);
  E->setTextOptions(Wrap | TextOptionBit(TxTextOption::toWhitespaceVisible));
  EXPECT_EQ(T->getItems(1)->RowCount, 2);
  ExpectRowsConsistent(*E);
  EXPECT_NO_THROW(E->getLineMapper()->LineRow2Y(MakeLineRow(1, 1)));
}

TEST(EditorRows, ScrollBarRanges) {
  String Text;
  for (Integer I = 0; I < 50; ++I) Text += u"line\n";
  Ref<TxEditor> E = MakeTestEditor(Text, 200, 100);
  E->UpdateVisualScrollBars(nullptr);
  EXPECT_EQ(E->getHorzScrollBar()->getMax(), 8 * 10000);
  EXPECT_EQ(E->getVertScrollBar()->getMax(), 50 * 20);  // 51 rows
  E->UpdateVisualScrollBars(MakeXY(-1, 250));
  EXPECT_EQ(E->getHorzScrollBar()->getPos(), 0);
  EXPECT_EQ(E->getVertScrollBar()->getPos(), 250);
  EXPECT_EQ(E->getCanvas()->getYOffset(), 250);
  E->setTextOptions(Wrap);
  EXPECT_EQ(E->getHorzScrollBar()->getMax(), 0);
  Ref<TxEditor> One = MakeTestEditor(u"x", 200, 100);
  One->UpdateVisualScrollBars(nullptr);
  EXPECT_EQ(One->getVertScrollBar()->getMax(), 0);
}

TEST(EditorPositions, CaretCodesCellsAndVisibleRows) {
  String Text = u"A\u00e9\n";
  for (Integer I = 0; I < 30; ++I) Text += u"row\n";
  Ref<TxEditor> E = MakeTestEditor(Text, 200, 95);
  const Ref<IxMarkupDocument> D = E->getMarkupDocument();
  EXPECT_EQ(E->getLine(), 1);
  EXPECT_EQ(E->getCharOffset(), 1);
  EXPECT_EQ(E->getCharacterCodeUnderCursor(), u"U+0041");
  E->getMarkupSelection()->MoveTo(D->CreateMarkupPoint(2, 1), false, false, false);
  EXPECT_EQ(E->getCharacterCodeUnderCursor(), u"U+00e9");
  E->getMarkupSelection()->MoveTo(D->CreateMarkupPoint(3, 1), false, false, false);
  EXPECT_EQ(E->getCharacterCodeUnderCursor(), u"U+0000");
  const TRect R = E->getDCaret();
  EXPECT_EQ(R.Left, R.Right);
  EXPECT_EQ(R.Left, 16);
  EXPECT_EQ(R.Bottom - R.Top, 20);
  // The first cell of a line is the end-of-line mark's width, others a character's.
  EXPECT_EQ(E->getLineRowOffsetExtent(MakeLineRowOffset(2, 0, 0))->getRB()->getX()->getX(), 1);
  EXPECT_EQ(E->getLineRowOffsetExtent(MakeLineRowOffset(2, 0, 1))->getRB()->getX()->getX(), 16);

  E->setCharMetrics(18, 8);
  EXPECT_EQ(E->getAverageFullyVisibleLineCountRow(), 5);
  E->setCharMetrics(20, 8);
  E->ScrollVertTo(10);  // the top cuts row 1 in half
  EXPECT_EQ(E->getFirstPartiallyVisibleLineRow()->getToStr(), u"1:0");
  EXPECT_EQ(E->getFirstFullyVisibleLineRow()->getToStr(), u"2:0");
  EXPECT_EQ(E->getLastPartiallyVisibleLineRow()->getToStr(), u"6:0");  // y 104
  EXPECT_EQ(E->getLastFullyVisibleLineRow()->getToStr(), u"5:0");
  E->setLastFullyVisibleLineRow(E->getLastFullyVisibleLineRow());
  EXPECT_EQ(E->getFirstFullyVisibleLineRow()->getToStr(), u"2:0");
  // Making the caret's row visible scrolls to it.
  E->getMarkupSelection()->MoveTo(D->CreateMarkupPoint(2, 20), false, false, false);
  E->EnsureCaretIsVisible();
  EXPECT_EQ(E->getLastFullyVisibleLineRow()->getToStr(), u"20:0");
  E->getMarkupSelection()->MoveTo(D->CreateMarkupPoint(1, 3), false, false, false);
  E->EnsureCaretIsVisible();
  EXPECT_EQ(E->getFirstFullyVisibleLineRow()->getToStr(), u"3:0");
}

// A minified line of half a megabyte: a character typed in its middle moves
// the end's x by exactly that character's width, and every x maps back to
// the cell holding it (wide, narrow and surrogate-pair cells alike).
TEST(EditorPositions, ALongLineKeepsItsCellsAcrossAnEdit) {
  String Line = u"<r>";
  while (Line.size() < 500'000) Line += u"<a>iW</a><b>\U0001D11E</b>";
  Ref<TxEditor> E = MakeTestEditor(Line + u"\n");
  const Ref<IxMarkupDocument> D = E->getMarkupDocument();
  const auto Cell = [&](Integer Offset) { return E->getLineRowOffsetExtent(MakeLineRowOffset(1, 0, Offset)); };
  const auto Left = [&](Integer Offset) { return Cell(Offset)->getLT()->getX()->getX(); };
  const Integer Count = static_cast<Integer>(Line.size()), Mid = Count / 2;
  const Int64 End = Left(Count);
  ASSERT_GT(End, Int64(Count) * 2);
  E->getMarkupSelection()->MoveTo(D->CreateMarkupPoint(Mid + 1, 1), false, false, false);
  E->getMarkupSelection()->Replace(u"W", false);
  ASSERT_EQ(E->getTextItems()->getItems(1)->TextUTF16.Count, Count + 1);
  const Int64 Width = Cell(Mid)->getRB()->getX()->getX() - Left(Mid);
  ASSERT_GT(Width, 0);
  EXPECT_EQ(Left(Count + 1), End + Width);
  EXPECT_EQ(Left(Mid + 1), Left(Mid) + Width);
  // x to offset: the left edge and the last pixel of cells along the line,
  // before the start and past the end.
  const Ref<IyLineRow> Row = MakeLineRow(1, 0);
  for (Integer Offset = 0; Offset <= Count; Offset += 977) {
    const Int64 L = Left(Offset), R = Left(Offset + 1);
    if (R == L) continue;  // the low half of a pair takes no room
    SCOPED_TRACE(Offset);
    EXPECT_EQ(E->MapX2Offset(Row, L)->getOffset(), Offset);
    EXPECT_EQ(E->MapX2Offset(Row, R - 1)->getOffset(), Offset);
  }
  EXPECT_EQ(E->MapX2Offset(Row, -5)->getOffset(), 0);
  EXPECT_EQ(E->MapX2Offset(Row, End + Width + 10'000)->getOffset(), Count + 1);
}

TEST(EditorPositions, BeforeAnyLoadTheEditorIsAnEmptyPlainText) {
  Ref<TxEditor> E = New<TxEditor>();
  EXPECT_EQ(E->getFiletypeID(), idText);
  EXPECT_EQ(E->getPath(), u"");
  EXPECT_FALSE(E->getPanic());
  EXPECT_EQ(E->getLastUnfoldedLineRow()->getToStr(), u"1:0");
  EXPECT_NE(E->getGUID(), New<TxEditor>()->getGUID());
}

}  // namespace

// The recolouring of a whole document recounts the rows and panic marks of
// every line, split among the workers for a long text: hidden lines keep 0
// rows, rows left from wrapping become 1, stale panic marks go, and the sums
// hold on each side of an anchor that lies inside a later part.
TEST(EditorRows, AWholeRecolouringRecountsRowsAndPanicMarksOfEveryPart) {
  constexpr Integer Lines = 300'000;
  String Text;
  for (Integer L = 1; L <= Lines; ++L) Text += L % 7 ? u"<a>x</a>\n" : u"text\n";
  Ref<TxEditor> E = MakeTestEditor(Text.substr(0, Text.size() - 1));
  const Ref<IxTextList> T = QueryOrRaise<IxTextList>(E->getMarkupDocument()->getTextList());
  ASSERT_EQ(T->getCount(), Lines);
  const Integer Hidden[] = {2, 70'000, 199'999, Lines};
  for (Integer L : Hidden) T->getItems(L)->RowCount = 0;
  for (Integer L : {1, 65'537, 250'000}) T->getItems(L)->RowCount = 3;
  for (Integer L : {5, 140'000}) T->getItems(L)->Panic = 1;
  T->setTotalPanic(2);
  T->setAnchorLine(200'001);
  E->UpdateNonVisualHighlighter();
  EXPECT_EQ(T->getTotalRowCount(), Lines - 4);
  EXPECT_EQ(T->getAnchorLine(), 200'001);
  EXPECT_EQ(T->getAnchorRowCount(), 200'000 - 3);
  EXPECT_EQ(T->getTotalPanic(), 0);
  EXPECT_FALSE(E->getPanic());
  for (Integer L : Hidden) EXPECT_EQ(T->getItems(L)->RowCount, 0) << L;
  for (Integer L : {1, 65'537, 250'000, 3}) EXPECT_EQ(T->getItems(L)->RowCount, 1) << L;
  for (Integer L : {5, 140'000}) EXPECT_EQ(T->getItems(L)->Panic, 0) << L;
}

// The recolouring after an edit sets the rows and panic marks of the lines
// the edit changed in the same pass: unwrapped, rows left from wrapping
// become 1 and hidden lines keep 0, on each side of the anchor; the panic
// marks of the changed lines follow their texts, and the total counts the
// marks left elsewhere (an edit of every line sums them afresh).
TEST(EditorRows, AnEditsRecolouringSetsTheChangedLinesRowsAndPanicMarks) {
  constexpr Integer Lines = 1000;
  String Text;
  for (Integer L = 1; L <= Lines; ++L) Text += u"{\"a\": 1}\n";
  const struct {
    const char* Name;
    Integer LMin, LMax;
    Integer Panic;
  } Cases[] = {
      {"every line", 1, Lines, 0},
      {"some lines", 400, 600, 1},
  };
  for (const auto& C : Cases) {
    Ref<TxEditor> E = MakeTestEditorAt(u"file:///test/rows.json", Text.substr(0, Text.size() - 1));
    const Ref<IxTextList> T = QueryOrRaise<IxTextList>(E->getMarkupDocument()->getTextList());
    ASSERT_EQ(T->getCount(), Lines) << C.Name;
    for (Integer L : {450, 700}) T->getItems(L)->RowCount = 0;
    for (Integer L : {420, 520}) T->getItems(L)->RowCount = 3;
    // Stale marks on short lines, one inside the edit of some lines and
    // one outside it.
    for (Integer L : {500, 900}) T->getItems(L)->Panic = 1;
    T->setTotalPanic(2);
    T->setAnchorLine(501);
    T->setAnchorRowCount(T->getTextItems()->CalcRowCount(1, 500));
    T->setTotalRowCount(T->getTextItems()->CalcRowCount(1, Lines));
    Integer First = 0, Last = 0;
    ASSERT_TRUE(E->UpdateNonVisualHighlighter(C.LMin, C.LMax, First, Last)) << C.Name;
    EXPECT_EQ(T->getTotalPanic(), C.Panic) << C.Name;
    EXPECT_EQ(T->getItems(500)->Panic, 0) << C.Name;
    for (Integer L : {450, 700}) EXPECT_EQ(T->getItems(L)->RowCount, 0) << C.Name << " " << L;
    for (Integer L : {420, 520}) EXPECT_EQ(T->getItems(L)->RowCount, 1) << C.Name << " " << L;
    EXPECT_EQ(T->getAnchorRowCount(), T->getTextItems()->CalcRowCount(1, 500)) << C.Name;
    EXPECT_EQ(T->getTotalRowCount(), T->getTextItems()->CalcRowCount(1, Lines)) << C.Name;
  }
}
