/*
 * Puts the central text edit of a markup document through its shapes, from splices and joins to
 * reversed points and refused positions. Small documents are edited with setText or ReplaceOnLine
 * and their lines read back. The two shape tables then check what hangs on the text: undo and
 * redo, the dirty marks, the summed line deltas and the anchor line. Positions are line, column,
 * both counted from 1, and a range stops before the character at its end point.
 */
#include <functional>

#include "Markup/MarkupTestSupport.h"
#include "System/Exceptions_y.h"

using V = std::vector<String>;

TEST(MarkupEdit, NewDocumentHasOneEmptyLineAndCountsAsModified) {
  const Ref<IxMarkupDocument> D = New<TxMarkupDocument>();
  EXPECT_EQ(V{u""}, Lines(D));
  EXPECT_TRUE(D->getIsEmpty());
  // Dirty from the start although nothing was edited, unlike a document from NewDocument, which is
  // clean until its first edit.
  EXPECT_TRUE(D->getIsDirty());
  EXPECT_EQ(u"", D->getNL());
}

// Each shape of the central edit, with the end point it reports.
TEST(MarkupEdit, SetTextShapes) {
  // In the first case 2,2 to 2,4 takes fg out of efgh and puts XYZ in its place, so End is 2,5,
  // one column past the Z.
  struct TyCase {
    const char* Name;
    Integer L1, C1, L2, C2;
    const char16_t* Text;
    V Expected;
    std::string End;
  } Cases[] = {
      {"splice in a line", 2, 2, 2, 4, u"XYZ", {u"abcd", u"eXYZh", u"ijk"}, "2,5"},
      {"line break at a point", 2, 3, 2, 3, u"\r\n", {u"abcd", u"ef", u"gh", u"ijk"}, "3,1"},
      {"join two lines", 1, 5, 2, 1, u"", {u"abcdefgh", u"ijk"}, "1,5"},
      {"over lines, middle to middle", 1, 3, 3, 2, u"1\n2", {u"ab1", u"2jk"}, "2,2"},
      {"whole lines", 1, 1, 2, 5, u"x", {u"x", u"ijk"}, "1,2"},
      {"to the end of the last line", 2, 2, 3, 4, u"p\nq\nr", {u"abcd", u"ep", u"q", u"r"}, "4,2"},
      {"reversed points", 3, 2, 1, 3, u"-", {u"ab-jk"}, "1,4"},
  };
  for (const TyCase& K : Cases) {
    SCOPED_TRACE(K.Name);
    const Ref<IxMarkupDocument> D = NewDocument(u"abcd\nefgh\nijk");
    const Ref<IxMarkupSelection> S = D->CreateMarkupSelection();
    D->setText(At(D, K.L1, K.C1), At(D, K.L2, K.C2), K.Text);
    EXPECT_EQ(K.Expected, Lines(D));
    // A caret at the start of the range ends at the end of the new text.
    if (K.L1 == 2 && K.C1 == 2) {
      EXPECT_EQ("1,1", Pos(S->getMarkupPoint1()));
    }
    // The end point is not returned by setText, so it is read from the undo history: entry 3 must
    // be a document snapshot, and it is only asked for when an entry 4 exists. A change in the
    // number or order of entries an edit records breaks this lookup.
    const Ref<IxMarkupPoint> End =
        D->getMarkupSnapshots()->Peek(edUndo, 4)
            ? Query<IxMarkupDocumentSnapshot>(D->getMarkupSnapshots()->Peek(edUndo, 3))->getNewMPMax()
            : nullptr;
    // A null End leaves the whole test here, so the cases after it in the table do not run.
    ASSERT_TRUE(End);
    EXPECT_EQ(K.End, Pos(End));
    // Undo brings the text and the line IDs back.
    S->Undo(false);
    EXPECT_EQ((V{u"abcd", u"efgh", u"ijk"}), Lines(D));
    // One undo must reach the loaded state again, with the document flag and the mark of each line
    // both back to unchanged.
    EXPECT_FALSE(D->getIsDirty());
    for (Integer L = 1; L <= 3; ++L) EXPECT_EQ(lcNotChanged, D->getIsLineDirty(L));
    S->Redo(false);
    EXPECT_EQ(K.Expected, Lines(D));
    EXPECT_TRUE(D->getIsDirty());
  }
}

TEST(MarkupEdit, PositionsOutsideTheDocumentAreRefused) {
  const Ref<IxMarkupDocument> D = NewDocument(u"ab\ncd");
  EXPECT_THROW(D->setText(At(D, 3, 1), At(D, 3, 1), u"x"), EAssertionFailed);
  EXPECT_THROW(D->setText(At(D, 1, 1), At(D, 2, 4), u"x"), EAssertionFailed);
  EXPECT_THROW(D->setText(At(D, 1, 0), At(D, 1, 1), u"x"), EAssertionFailed);
  EXPECT_THROW(D->getText(At(D, 0, 1), At(D, 1, 1)), EAssertionFailed);
  EXPECT_THROW(D->getText(At(D, 1, 2), At(D, 1, 4)), EAssertionFailed);
  EXPECT_THROW(D->getCharCount(9), EAssertionFailed);
  EXPECT_THROW(D->getIsLineDirty(0), EAssertionFailed);
  EXPECT_EQ((V{u"ab", u"cd"}), Lines(D));
  EXPECT_FALSE(D->getIsDirty());
  // The lock was given back: a writer can enter again.
  D->setText(At(D, 1, 1), At(D, 1, 1), u"x");
  EXPECT_EQ((V{u"xab", u"cd"}), Lines(D));
}

// After every shape of edit the carried total of the nesting changes equals
// a full recount, and the anchor line comes back when the edit starts on it
// or below it (the first row a view shows does not move for such an edit).
TEST(MarkupEdit, TotalsAndAnchorFollowEveryEditShape) {
  struct Case {
    const char* Name;
    std::function<void(const Ref<IxMarkupDocument>&)> Edit;
    bool AnchorKept;
  };
  // Must outlive the table: two lambdas hold it by reference and hand its raw data pointer to
  // ReplaceOnLine.
  const String X = u"xyz";
  const Case Cases[] = {
      {"typing above the anchor", [](auto& D) { D->setText(At(D, 2, 2), At(D, 2, 2), u"x"); }, false},
      {"typing on the anchor line", [](auto& D) { D->setText(At(D, 3, 2), At(D, 3, 3), u"xy"); }, true},
      {"a line break on the anchor line", [](auto& D) { D->setText(At(D, 3, 2), At(D, 3, 2), u"\n"); }, true},
      {"joining the anchor line with the next", [](auto& D) { D->setText(At(D, 3, 6), At(D, 4, 1), u""); }, true},
      {"lines replaced across the anchor", [](auto& D) { D->setText(At(D, 2, 2), At(D, 5, 1), u"a\nb\nc"); }, false},
      {"lines replaced from the anchor line", [](auto& D) { D->setText(At(D, 3, 1), At(D, 6, 3), u"a"); }, true},
      {"lines removed below the anchor", [](auto& D) { D->setText(At(D, 4, 1), At(D, 6, 1), u""); }, true},
      {"replacements on the anchor line",
       [&X](auto& D) {
         D->ReplaceOnLine(3, {{1, 1, X.data(), 3}});
       },
       true},
      {"replacements above the anchor",
       [&X](auto& D) {
         D->ReplaceOnLine(1, {{2, 2, X.data(), 1}});
       },
       false},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    const Ref<IxMarkupDocument> D = NewDocument(u"line1\nline2\nline3\nline4\nline5\nline6");
    const Ref<IxTextList> T = QueryOrRaise<IxTextList>(D->getTextList());
    const Integer Deltas[] = {1, 2, -1, 4, -2, 3};
    // The deltas go straight into the items, behind the list's back, so InvalidateCache has to
    // follow before the total is read: 1 + 2 - 1 + 4 - 2 + 3 = 7.
    for (Integer L = 1; L <= 6; ++L) T->getItems(L)->Delta = Deltas[L - 1];
    T->InvalidateCache();
    ASSERT_EQ(T->getTotalDelta(), 7);
    T->setAnchorLine(3);
    T->setAnchorRowCount(5);
    C.Edit(D);
    EXPECT_EQ(T->getTotalDelta(), T->getTextItems()->CalcDelta(1, T->getCount()));
    EXPECT_EQ(T->getAnchorLine(), C.AnchorKept ? 3 : 1);
    EXPECT_EQ(T->getAnchorRowCount(), C.AnchorKept ? 5 : 0);
  }
}
