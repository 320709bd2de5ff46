// Folding of XML elements: which lines fold and where their folds end, the
// rows of folding and unfolding (nested blocks, fold all, unfold all, fold
// and unfold current), the selection and the edits that open folds, the
// folded line's marker text, and a closing line edited under its fold.
#include <gtest/gtest.h>

#include "Drawing/EditorColoring_y.h"
#include "Editor/EditorSupport.h"
#include "Editor/FoldingServices_y.h"
#include "Editor/Gutter_y.h"
#include "TextBuffer/TextList_xI.h"

namespace {

using Cmd = TxEditorCommand;

// Line numbers on the left are for the reader.
const char16_t* const FoldDoc =
    u"<?xml version=\"1.0\"?>\n"  // 1
    u"<root>\n"                   // 2
    u"  <a>\n"                    // 3
    u"    <b>\n"                  // 4
    u"      <x/>\n"               // 5
    u"    </b>\n"                 // 6
    u"    <c>y</c>\n"             // 7
    u"  </a> <!-- a -->\n"        // 8
    u"  <d>text\n"                // 9
    u"  more</d>\n"               // 10
    u"  <e><f>\n"                 // 11
    u"  </f>\n"                   // 12
    u"  </e>\n"                   // 13
    u"</root>";                   // 14

struct TyFoldFixture {
  Ref<TxEditor> E;
  Ref<TyRecordingDevice> D;
  Ref<IyFoldingService> S;
  explicit TyFoldFixture(StringView Text = FoldDoc) {
    E = MakeTestEditor(Text, 400, 400, &D);
    E->setTextOptions(TextOptionBit(TxTextOption::toFolding));
    S = E->getFoldingService();
  }
  Ref<IxTextListRD> T() { return E->getMarkupDocument()->getTextList(); }
  // The row count of every line, from line 1.
  std::vector<Integer> Rows() {
    std::vector<Integer> R;
    for (Integer L = 1; L <= T()->getCount(); ++L) R.push_back(T()->getItems(L)->RowCount);
    return R;
  }
  // The totals agree with the lines' rows.
  void ExpectTotals() {
    Int64 Sum = 0, Above = 0;
    for (Integer L = 1; L <= T()->getCount(); ++L) {
      Sum += T()->getItems(L)->RowCount;
      if (L < T()->getAnchorLine()) Above += T()->getItems(L)->RowCount;
    }
    EXPECT_EQ(T()->getTotalRowCount(), Sum);
    EXPECT_EQ(T()->getAnchorRowCount(), Above);
  }
  Ref<IxMarkupPoint> Point(Integer C, Integer L) { return E->CreateMarkupPoint(C, L); }
  void Exec(Cmd C, TyArrayOfVariant P = {}) { E->Exec(NewEditorCMD(C, std::move(P))); }
};

std::vector<Integer> Visible(std::initializer_list<Integer> Hidden, Integer Count) {
  std::vector<Integer> R(size_t(Count), 1);
  for (Integer L : Hidden) R[size_t(L - 1)] = 0;
  return R;
}

// Foldable lines and their fold ends: one element over several lines folds
// to its closing line; a line that only opens and closes on itself does
// not fold; an element whose text runs on to the next line folds (the open
// text run counts as a level of its own); a line that opens two elements
// folds; the last line never folds.
TEST(Folding, FoldableLinesAndTheirEnds) {
  TyFoldFixture F;
  ASSERT_EQ(F.E->getFiletypeID(), idXML);
  struct Case {
    Integer L;
    bool Foldable;
    Integer End;
  };
  for (const Case C : {Case{1, false, -1}, Case{2, true, 14}, Case{3, true, 8}, Case{4, true, 6}, Case{5, false, -1},
                       Case{6, false, -1}, Case{7, false, -1}, Case{8, false, -1}, Case{9, true, 10},
                       Case{11, true, 13}, Case{12, false, -1}, Case{14, false, -1}, Case{15, false, -1}}) {
    SCOPED_TRACE(C.L);
    EXPECT_EQ(F.S->getLineIsFoldable(C.L), C.Foldable);
    EXPECT_EQ(F.S->GetFoldEnd(C.L), C.End);
  }
  String Leftover;
  EXPECT_TRUE(F.S->GetFoldLeftover(3, Leftover));
  EXPECT_EQ(Leftover, u"</a> <!-- a -->");
  EXPECT_TRUE(F.S->GetFoldLeftover(9, Leftover));
  EXPECT_EQ(Leftover, u"</d>");
  EXPECT_TRUE(F.S->GetFoldLeftover(11, Leftover));
  EXPECT_EQ(Leftover, u"</e>");
  // The root closes on the last line, which the fold-end search does not
  // examine: no leftover, yet the fold reaches the last line.
  EXPECT_FALSE(F.S->GetFoldLeftover(2, Leftover));
  EXPECT_EQ(Leftover, u"");
  EXPECT_FALSE(F.S->GetFoldLeftover(5, Leftover));
}

// '</b><c>' closes one element and opens another: it folds, to the first
// later line that closes below its own level.
TEST(Folding, CloseThenOpenOnOneLine) {
  TyFoldFixture F(u"<r>\n<b>\n</b><c>\n<x/>\n</c>\n</r>");
  EXPECT_TRUE(F.S->getLineIsFoldable(3));
  EXPECT_EQ(F.S->GetFoldEnd(3), 5);
  // A line that leaves only a text run open, continued on the next line,
  // does not fold.
  TyFoldFixture Text(u"<r>\n<b>\n</b>tail\nmore\n</r>");
  EXPECT_FALSE(Text.S->getLineIsFoldable(3));
  EXPECT_EQ(Text.S->GetFoldEnd(3), -1);
  // An element that never closes folds to the last line.
  TyFoldFixture Open(u"<r>\n<a>\n<x/>\n<y/>");
  EXPECT_EQ(Open.S->GetFoldEnd(2), 4);
  Open.S->FoldLine(2);
  EXPECT_EQ(Open.Rows(), Visible({3, 4}, 4));
  Open.ExpectTotals();
}

// Folding hides the lines up to and including the closing line; unfolding
// the outer block keeps a folded inner block hidden; toggling alternates.
TEST(Folding, FoldUnfoldAndNestedBlocks) {
  TyFoldFixture F;
  F.S->FoldLine(4);
  EXPECT_EQ(F.Rows(), Visible({5, 6}, 14));
  EXPECT_TRUE(F.S->getLineIsFolded(4));
  EXPECT_FALSE(F.S->getLineIsVisible(5));
  EXPECT_TRUE(F.E->getRowMode());
  F.S->FoldLine(3);
  EXPECT_EQ(F.Rows(), Visible({4, 5, 6, 7, 8}, 14));
  F.ExpectTotals();
  F.S->FoldLine(3);  // already folded: nothing
  EXPECT_EQ(F.Rows(), Visible({4, 5, 6, 7, 8}, 14));
  F.S->UnfoldLine(3);
  EXPECT_EQ(F.Rows(), Visible({5, 6}, 14)) << "the inner fold stays";
  EXPECT_TRUE(F.S->getLineIsFolded(4));
  F.ExpectTotals();
  F.S->ToggleLine(4);
  EXPECT_EQ(F.Rows(), Visible({}, 14));
  F.S->ToggleLine(4);
  EXPECT_EQ(F.Rows(), Visible({5, 6}, 14));
  // Not foldable lines do nothing.
  F.S->FoldLine(5);
  F.S->FoldLine(14);
  EXPECT_EQ(F.Rows(), Visible({5, 6}, 14));
  F.ExpectTotals();
}

// The scroll anchor (the line at the top of the view) inside a block that
// folds: the rows above it lose the hidden lines above the anchor only, and
// get them back when the block opens.
TEST(Folding, AFoldHoldingTheScrollAnchor) {
  TyFoldFixture F;
  const Ref<IxTextList> T = QueryOrRaise<IxTextList>(F.E->getMarkupDocument()->getTextList());
  T->setAnchorLine(6);
  T->setAnchorRowCount(5);
  F.S->FoldLine(4);
  EXPECT_EQ(F.Rows(), Visible({5, 6}, 14));
  EXPECT_EQ(T->getAnchorRowCount(), 4);
  F.ExpectTotals();
  F.S->FoldLine(3);  // the fold around it as well: lines 7 and 8 lie below
  EXPECT_EQ(T->getAnchorRowCount(), 3);
  F.ExpectTotals();
  F.S->UnfoldLine(3);
  F.S->UnfoldLine(4);
  EXPECT_EQ(F.Rows(), Visible({}, 14));
  EXPECT_EQ(T->getAnchorRowCount(), 5);
  F.ExpectTotals();
}

// Fold all leaves the root's line open and folds everything inside it,
// nested blocks included; unfold all restores every row.
TEST(Folding, FoldAllAndUnfoldAll) {
  TyFoldFixture F;
  F.S->Execute(TyFoldingOperation::foFoldDeep, TyFoldingSelection::fsAll, nullptr);
  EXPECT_EQ(F.Rows(), Visible({4, 5, 6, 7, 8, 10, 12, 13}, 14));
  EXPECT_FALSE(F.S->getLineIsFolded(2));
  for (Integer L : {3, 4, 9, 11}) EXPECT_TRUE(F.S->getLineIsFolded(L)) << L;
  EXPECT_EQ(F.T()->getAnchorLine(), 1);
  F.ExpectTotals();
  F.S->Execute(TyFoldingOperation::foUnfoldDeep, TyFoldingSelection::fsAll, nullptr);
  EXPECT_EQ(F.Rows(), Visible({}, 14));
  for (Integer L = 1; L <= 14; ++L) EXPECT_FALSE(F.S->getLineIsFolded(L)) << L;
  EXPECT_EQ(F.T()->getTotalRowCount(), 14);
  F.ExpectTotals();
  // A document whose only element sits on line 1: nothing is foldable, and
  // fold all changes nothing.
  TyFoldFixture One(u"<r/>\n");
  One.S->Execute(TyFoldingOperation::foFoldDeep, TyFoldingSelection::fsAll, nullptr);
  EXPECT_EQ(One.Rows(), Visible({}, 2));
}

// Fold current folds the innermost foldable element at the caret with all
// its nested elements; unfold current opens them all again.
TEST(Folding, FoldAndUnfoldCurrent) {
  TyFoldFixture F;
  const Ref<IxMarkupPoint> P = F.Point(6, 4);  // in "<b>"
  const Ref<IyFastIntegerClub> Lines = F.S->GetFoldLines(P);
  ASSERT_NE(Lines, nullptr);
  ASSERT_EQ(Lines->getCount(), 3);
  for (Integer I = 0; I < 3; ++I) EXPECT_EQ(Lines->getValues(I), I + 2);
  Integer Begin = 0, End = 0;
  EXPECT_TRUE(F.S->GetFoldCurrent(Lines, true, Begin, End));
  EXPECT_EQ(std::make_pair(Begin, End), std::make_pair(4, 6));
  // On the head line of <a>: <a> and <b> fold.
  const Ref<IxMarkupPoint> A = F.Point(4, 3);
  EXPECT_TRUE(F.S->getCanExecute(TyFoldingOperation::foFoldDeep, TyFoldingSelection::fsCurrent, A));
  EXPECT_FALSE(F.S->getCanExecute(TyFoldingOperation::foUnfoldDeep, TyFoldingSelection::fsCurrent, A));
  F.S->Execute(TyFoldingOperation::foFoldDeep, TyFoldingSelection::fsCurrent, A);
  EXPECT_TRUE(F.S->getLineIsFolded(3));
  EXPECT_TRUE(F.S->getLineIsFolded(4));
  EXPECT_EQ(F.Rows(), Visible({4, 5, 6, 7, 8}, 14));
  F.S->Execute(TyFoldingOperation::foUnfoldDeep, TyFoldingSelection::fsCurrent, F.Point(4, 3));
  EXPECT_EQ(F.Rows(), Visible({}, 14)) << "the inner block opens too";
  EXPECT_FALSE(F.S->getLineIsFolded(4));
  F.ExpectTotals();
  // A line inside no foldable element: nothing to do.
  EXPECT_FALSE(F.S->getCanExecute(TyFoldingOperation::foFoldDeep, TyFoldingSelection::fsCurrent, F.Point(1, 1)));
}

// The fold commands are for XML only; folds made through the gutter in
// another kind of document survive Stop.
TEST(Folding, CommandsOnlyForXML) {
  TyFoldFixture F(u"{\n  \"a\": [\n    1\n  ]\n}");
  ASSERT_NE(F.E->getFiletypeID(), idXML);
  for (const TyFoldingOperation O : {TyFoldingOperation::foFoldDeep, TyFoldingOperation::foUnfoldDeep})
    EXPECT_FALSE(F.S->getCanExecute(O, TyFoldingSelection::fsAll, nullptr));
  Ref<TxEditor> Plain = New<TxEditor>();
  EXPECT_FALSE(
      Plain->getFoldingService()->getCanExecute(TyFoldingOperation::foFoldDeep, TyFoldingSelection::fsAll, nullptr))
      << "no file type";
  // A hand-made fold in the text document stays through Stop.
  const Ref<IxTextList> T = QueryOrRaise<IxTextList>(F.T());
  T->getItems(1)->Delta = 1;
  T->getItems(1)->DeltaMin = 0;
  T->getItems(2)->StackG = XMLParserGroup::NEUTRAL;
  F.S->FoldLine(1);
  ASSERT_TRUE(F.S->getLineIsFolded(1));
  F.S->Stop();
  EXPECT_TRUE(F.S->getLineIsFolded(1));
  F.S->UnfoldLine(1);
  EXPECT_EQ(F.Rows(), Visible({}, 5));
}

// A caret inside a block that folds moves to the end of the fold's first
// line; a caret moved into hidden lines opens the folds around it; a caret
// moved onto a folded line leaves it folded, typing there unfolds it, and
// undo brings the text back.
TEST(Folding, SelectionAndEditsOpenFolds) {
  TyFoldFixture F;
  SelectPos(F.E, {5, 5}, {3, 2});
  F.S->FoldLine(4);
  EXPECT_EQ(CaretPos(F.E), (TyPos{8, 4}));
  EXPECT_EQ(SidekickPos(F.E), (TyPos{3, 2}));
  // Outer and inner folds hold line 5; a sibling folded above stays.
  F.S->FoldLine(11);
  F.S->FoldLine(3);
  SelectPos(F.E, {1, 5}, {1, 5});
  EXPECT_EQ(F.Rows(), Visible({12, 13}, 14));
  EXPECT_FALSE(F.S->getLineIsFolded(3));
  EXPECT_FALSE(F.S->getLineIsFolded(4));
  EXPECT_TRUE(F.S->getLineIsFolded(11));
  F.ExpectTotals();
  // A folded sibling passed on the way up stays folded.
  F.S->FoldLine(4);
  F.S->FoldLine(3);
  SelectPos(F.E, {1, 7}, {1, 7});
  EXPECT_FALSE(F.S->getLineIsFolded(3));
  EXPECT_TRUE(F.S->getLineIsFolded(4));
  F.S->UnfoldLine(4);
  // Onto the folded line: still folded.
  SelectPos(F.E, {5, 11}, {5, 11});
  EXPECT_TRUE(F.S->getLineIsFolded(11));
  // Typing there unfolds it; undo restores the text and keeps it open.
  F.Exec(Cmd::cmdText, {String(u"z")});
  EXPECT_FALSE(F.S->getLineIsFolded(11));
  EXPECT_EQ(LineText(F.E, 11), u"  <ez><f>");
  EXPECT_EQ(F.Rows(), Visible({}, 14));
  F.Exec(Cmd::cmdUndo);
  EXPECT_EQ(LineText(F.E, 11), u"  <e><f>");
  F.ExpectTotals();
  // Deleting a selection that ends inside a fold opens it first.
  F.S->FoldLine(4);
  SelectPos(F.E, {1, 6}, {1, 4});
  EXPECT_FALSE(F.S->getLineIsFolded(4));
  F.S->FoldLine(4);
  EXPECT_EQ(CaretPos(F.E), (TyPos{8, 4}));
  EXPECT_EQ(SidekickPos(F.E), (TyPos{1, 4}));
  F.Exec(Cmd::cmdText, {String(u"")});
  EXPECT_EQ(F.Rows(), Visible({}, 14));
  F.ExpectTotals();
}

// The closing line of a fold changed under it without unfolding (an indent
// or a refactoring of hidden lines): the leftover follows the line's
// present text, shorter text shows less, and a line that went away shows
// none; the fold still opens.
TEST(Folding, ClosingLineEditedUnderTheFold) {
  TyFoldFixture F;
  F.S->FoldLine(3);
  EXPECT_EQ(FoldedLeftoverText(*F.E, 3), u"</a> <!-- a -->");
  const Ref<IxMarkupDocument> D = F.E->getMarkupDocument();
  // The caret stays on line 1: the edit unfolds nothing. The leftover keeps
  // its line and position.
  D->setText(F.Point(1, 8), F.Point(3, 8), u"\t\t\t\t\t\t\t\t\t\t\t\t");
  EXPECT_TRUE(F.S->getLineIsFolded(3));
  EXPECT_EQ(FoldedLeftoverText(*F.E, 3), String(10, u'\t') + u"</a> <!-- a -->");
  D->setText(F.Point(1, 8), F.Point(Integer(LineText(F.E, 8).size()) + 1, 8), u"x");
  EXPECT_EQ(FoldedLeftoverText(*F.E, 3), u"");
  // The hidden lines go away: the fold reaches past the text.
  D->setText(F.Point(1, 4), F.Point(1, 14), u"");
  EXPECT_EQ(FoldedLeftoverText(*F.E, 3), u"");
  F.S->UnfoldLine(3);
  EXPECT_FALSE(F.S->getLineIsFolded(3));
  EXPECT_EQ(F.Rows(), Visible({}, Integer(F.T()->getCount())));
  F.ExpectTotals();
  // A line inserted under a fold is hidden with the fold's other lines
  // and the fold grows by it. A folded line whose own text no longer opens
  // an element still opens.
  TyFoldFixture G;
  G.S->FoldLine(3);
  const Ref<IxMarkupDocument> GD = G.E->getMarkupDocument();
  GD->setText(G.Point(1, 5), G.Point(1, 5), u"<y/>\n");
  EXPECT_EQ(G.Rows(), Visible({4, 5, 6, 7, 8, 9}, 15));
  EXPECT_EQ(FoldedLeftoverText(*G.E, 3), u"</a> <!-- a -->");
  G.ExpectTotals();
  GD->setText(G.Point(5, 3), G.Point(6, 3), u"/>");
  ASSERT_EQ(LineText(G.E, 3), u"  <a/>");
  EXPECT_FALSE(G.S->getLineIsFoldable(3));
  EXPECT_TRUE(G.S->getLineIsFolded(3));
  G.S->UnfoldLine(3);
  EXPECT_EQ(G.Rows(), Visible({}, 15));
  G.ExpectTotals();
  // An edit that removes a folded line without opening it shows the lines
  // its fold hid.
  TyFoldFixture K;
  K.S->FoldLine(4);
  K.E->getMarkupDocument()->setText(K.Point(1, 3), K.Point(1, 5), u"");
  ASSERT_EQ(LineText(K.E, 3), u"      <x/>");
  EXPECT_EQ(K.Rows(), Visible({}, 12));
  K.ExpectTotals();
}

// An edit under a fold that ends on the fold's last line: lines it adds
// there stay outside the fold (its closing line stays where it was), lines
// it removes take the fold's end up with them; the leftover of the
// replaced line goes.
TEST(Folding, AnEditEndingOnTheFoldsLastLine) {
  TyFoldFixture F;
  F.S->FoldLine(3);
  const Ref<IxMarkupDocument> D = F.E->getMarkupDocument();
  D->setText(F.Point(7, 8), F.Point(7, 8), u"\n");
  ASSERT_EQ(LineText(F.E, 8), u"  </a>");
  EXPECT_TRUE(F.S->getLineIsFolded(3));
  EXPECT_EQ(F.Rows(), Visible({4, 5, 6, 7, 8}, 15));
  EXPECT_EQ(FoldedLeftoverText(*F.E, 3), u"");
  F.ExpectTotals();

  TyFoldFixture G;
  G.S->FoldLine(3);
  G.E->getMarkupDocument()->setText(G.Point(1, 6), G.Point(1, 8), u"");
  ASSERT_EQ(LineText(G.E, 6), u"  </a> <!-- a -->");
  EXPECT_EQ(G.Rows(), Visible({4, 5, 6}, 12));
  G.ExpectTotals();
  G.S->UnfoldLine(3);
  EXPECT_EQ(G.Rows(), Visible({}, 12));
  G.ExpectTotals();
}

// The folded line shows " ", a framed " ... ", " " and the leftover after
// its own text, faded; the gutter's fold column toggles the line.
TEST(Folding, MarkerTextAndGutterToggle) {
  TyFoldFixture F;
  F.S->FoldLine(3);
  TyDC* DC = static_cast<TyDC*>(F.D->getDC());
  ClearRecordingLog(DC);
  F.E->PaintLine(3);
  const std::vector<TyRecord>& R = RecordingLog(DC);
  // The texts from the first marker on (the line's own runs lie left of it).
  Integer Dots = -1;
  for (const TyRecord& X : R)
    if (X.Kind == TyRecordKind::Text && X.Text == u" ... ") Dots = X.From.X;
  ASSERT_GE(Dots, 0);
  const Integer Space = F.E->TextExtentWidth(u" ");
  std::vector<std::pair<String, Integer>> Texts;
  for (const TyRecord& X : R)
    if (X.Kind == TyRecordKind::Text && X.From.X >= Dots - Space) Texts.push_back({X.Text, X.From.X});
  using TV = std::vector<std::pair<String, Integer>>;
  const Integer W = F.E->TextExtentWidth(u" ... ");
  EXPECT_EQ(Texts,
            (TV{{u" ", Dots - Space}, {u" ... ", Dots}, {u" ", Dots + W}, {u"</a> <!-- a -->", Dots + W + Space}}));
  // Right of "  <a>" (5 characters) and its end-of-line mark.
  EXPECT_GE(Dots - Space, 5 * 8);
  Integer FrameLines = 0;
  const TColor Faded = F.E->getEditorColoring()->FadeForegroundAgainstBackground(50);
  for (const TyRecord& X : R)
    if (X.Kind == TyRecordKind::Line && X.Color == uint32_t(Faded)) ++FrameLines;
  EXPECT_EQ(FrameLines, 4);
  // A hidden line paints nothing; an unfolded line no marker.
  ClearRecordingLog(DC);
  F.E->PaintLine(5);
  EXPECT_TRUE(RecordingLog(DC).empty());
  F.S->UnfoldLine(3);
  ClearRecordingLog(DC);
  F.E->PaintLine(3);
  for (const TyRecord& X : RecordingLog(DC)) EXPECT_NE(X.Text, u" ... ");
  // The gutter's fold column.
  F.E->setMarginOptions(MarginOptionBit(TxMarginOption::moMarginVisible));
  Ref<TxGutterItem> Fold;
  for (const Ref<TxGutterItem>& I : F.E->getGutter().getItems())
    if (dynamic_cast<TxGutterFoldingItem*>(I.get())) Fold = I;
  ASSERT_NE(Fold, nullptr);
  EXPECT_EQ(Fold->getCursor(3), GutterCursorHandPoint);
  EXPECT_EQ(Fold->getCursor(5), GutterCursorArrow);
  Fold->Click(3);
  EXPECT_TRUE(F.S->getLineIsFolded(3));
  Fold->Click(3);
  EXPECT_FALSE(F.S->getLineIsFolded(3));
}

// Switching folding off, or hiding the margin, opens every fold.
TEST(Folding, OptionsOpenAllFolds) {
  TyFoldFixture F;
  F.E->setMarginOptions(MarginOptionBit(TxMarginOption::moMarginVisible));
  F.S->FoldLine(3);
  F.E->setMarginOptions(MarginOptionBit(TxMarginOption::moMarginVisible) |
                        MarginOptionBit(TxMarginOption::moLineNumbers));
  EXPECT_TRUE(F.S->getLineIsFolded(3)) << "line numbers alone keep folds";
  F.E->setMarginOptions(0);
  EXPECT_FALSE(F.S->getLineIsFolded(3));
  F.S->FoldLine(3);
  F.E->setTextOptions(0);
  EXPECT_FALSE(F.S->getLineIsFolded(3));
  EXPECT_EQ(F.Rows(), Visible({}, 14));
  F.ExpectTotals();
}

}  // namespace
