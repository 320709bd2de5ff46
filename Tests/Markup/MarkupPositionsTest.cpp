/*
 * Pins down how positions in a markup document behave: stepping, line edges, clamping, and the
 * text, slices and areas between two points. Most checks use tiny literal documents, so a column
 * can be counted by hand; the tail of a line is one past its last character. A point may hold a
 * position outside the text, and Adjust is what brings it back inside. Argument order differs
 * between calls, some taking the line first and others the column, so check it before copying a
 * call.
 */
#include "Markup/MarkupTestSupport.h"
#include "System/Exceptions_y.h"

using V = std::vector<String>;

TEST(MarkupPositions, StepsAcrossLineEnds) {
  const Ref<IxMarkupDocument> D = NewDocument(u"ab\ncde\n\nf");
  EXPECT_FALSE(At(D, 1, 1)->getPrev());
  EXPECT_EQ("1,3", Pos(At(D, 2, 1)->getPrev()));
  EXPECT_EQ("2,2", Pos(At(D, 2, 3)->getPrev()));
  EXPECT_EQ("3,1", Pos(At(D, 2, 4)->getNext()));
  EXPECT_EQ("4,1", Pos(At(D, 3, 1)->getNext()));
  EXPECT_FALSE(At(D, 4, 2)->getNext());
  // The offsets are column first, then line, and the result is not clamped: column 0 comes back as
  // it is.
  EXPECT_EQ("1,0", Pos(At(D, 1, 1)->getMarkupPoint(-1, 0)));
  EXPECT_EQ(D.get(), dynamic_cast<IxMarkupDocument*>(At(D, 1, 1)->Clone()->getMarkupDocument().get()));
  EXPECT_EQ("3,7", Pos(D->CreateMarkupPoint11(3, 7)));
}

TEST(MarkupPositions, LineEdgesAndNonWhitespace) {
  const Ref<IxMarkupDocument> D = NewDocument(u"  \tx y \t\n   \nz");
  // Two blanks and a tab put the x in column 4; the y is in column 6, so the tail of the text is
  // 7.
  EXPECT_EQ(4, D->getHeadOfNonWhitespace(1));
  EXPECT_EQ(7, D->getTailOfNonWhitespace(1));
  EXPECT_EQ(4, D->getHeadOfNonWhitespace(2));  // blanks only: the tail
  EXPECT_EQ(1, D->getTailOfNonWhitespace(2));
  EXPECT_EQ(9, D->getTailOfLine(1));
  EXPECT_TRUE(D->getIsEndOfDocument(2, 3));
  EXPECT_FALSE(D->getIsEndOfDocument(1, 3));
  EXPECT_EQ("3,2", Pos(D->getEndOfDocument()));
  const Ref<IxMarkupArea> A = D->getLinesExtent(3, 1);
  EXPECT_EQ("1,1", Pos(A->getMPMin()));
  EXPECT_EQ("3,2", Pos(A->getMPMax()));
}

TEST(MarkupPositions, TextBetweenPoints) {
  const Ref<IxMarkupDocument> D = NewDocument(u"abcd\nef\nghi");
  for (auto [P1, P2] : {std::pair{At(D, 1, 3), At(D, 3, 2)}, std::pair{At(D, 3, 2), At(D, 1, 3)}}) {
    const Ref<IxTextListRD> T = D->getTextInterval(P1, P2);
    ASSERT_EQ(3, T->getCount());
    EXPECT_EQ(u"cd", T->getItems(1)->TextUTF16.getAsString());
    EXPECT_EQ(u"ef", T->getItems(2)->TextUTF16.getAsString());
    EXPECT_EQ(u"g", T->getItems(3)->TextUTF16.getAsString());
    // The lines handed out for an interval carry no line ID of the document.
    EXPECT_EQ(0, T->getItems(2)->UniqueID);
  }
  // Lines are joined by CR LF whatever the document's newline is.
  EXPECT_EQ(u"cd\r\nef\r\ng", D->getText(At(D, 1, 3), At(D, 3, 2)));
  // Within one line, either way round, empty, and up to the line's end.
  EXPECT_EQ(u"bc", D->getText(At(D, 1, 2), At(D, 1, 4)));
  EXPECT_EQ(u"bc", D->getText(At(D, 1, 4), At(D, 1, 2)));
  EXPECT_EQ(u"", D->getText(At(D, 2, 2), At(D, 2, 2)));
  EXPECT_EQ(u"hi", D->getText(At(D, 3, 2), At(D, 3, 4)));
  const Ref<IyFIFO> F = D->getFIFO(At(D, 1, 3), At(D, 3, 2));
  // The count is in bytes: cd, ef and g with two CR LF pairs make 9 UTF-16 units of two bytes
  // each.
  EXPECT_EQ(2 * 9, F->getReaderCount());
  EXPECT_EQ(2 * 1, D->getFIFO(At(D, 1, 1), At(D, 1, 2))->getReaderCount());
  EXPECT_FALSE(D->getIsWhitespace(At(D, 1, 1), At(D, 1, 2)));
  const Ref<IxMarkupDocument> W = NewDocument(u"a \n\t\n b");
  EXPECT_TRUE(W->getIsWhitespace(At(W, 1, 2), At(W, 3, 2)));
  // An empty range counts as whitespace.
  EXPECT_TRUE(W->getIsWhitespace(At(W, 2, 1), At(W, 2, 1)));
}

TEST(MarkupPositions, Adjust) {
  const Ref<IxMarkupDocument> D = NewDocument(u"abc\nde\nfghi");
  struct {
    Integer L, C;
    bool Wrap;
    std::string Expected;
  } Cases[] = {
      {1, 5, true, "2,1"},   // just past the tail wraps to the next head
      {1, 5, false, "1,4"},  // without wrapping it is clamped
      {3, 6, true, "3,5"},   // the last line has no next line
      {2, 0, true, "1,4"},   // before the head wraps to the previous tail
      {1, 9, true, "3,2"},   // over two line breaks
      {9, 2, false, "3,2"},  // the line is clamped first
      {0, -3, true, "1,1"},
  };
  // With wrapping, each line break uses up one column. From 1,9 the tail 1,4 is five steps back:
  // 2,1, 2,2, 2,3, 3,1 and then 3,2.
  for (const auto& K : Cases) {
    SCOPED_TRACE(K.Expected);
    EXPECT_EQ(K.Expected, Pos(D->Adjust(At(D, K.L, K.C), K.Wrap, false)));
  }
  // A line that is not shown: the nearest shown line above (its tail), or
  // below (its head) when the adjusted point lies after the given one.
  D->getTextList()->getItems(2)->RowCount = 0;
  D->getTextList()->getItems(1)->RowCount = 1;
  D->getTextList()->getItems(3)->RowCount = 1;
  EXPECT_EQ("1,4", Pos(D->Adjust(At(D, 2, 9), false, true)));
  EXPECT_EQ("3,1", Pos(D->Adjust(At(D, 2, -4), false, true)));
}

TEST(MarkupPositions, Slices) {
  const Ref<IxMarkupDocument> D = NewDocument(u"aaaaaa\nbbbbbb\ncccccc\ndddddd\ne\nf");
  // Given in reverse on purpose: the slices must treat 2,5 as the start and 4,3 as the end.
  const Ref<IxMarkupPoint> P1 = At(D, 4, 3), P2 = At(D, 2, 5);
  struct {
    Integer L;
    std::string Min, Max;
    bool NewLine, Empty;
  } Cases[] = {
      {3, "3,1", "3,7", true, false},
      {2, "2,5", "2,7", true, false},
      {4, "4,1", "4,3", false, false},
      {6, "6,1", "6,1", false, true},
  };
  for (const auto& K : Cases) {
    SCOPED_TRACE(K.L);
    // Starts as the opposite of the expected value, so the check fails if Slice leaves it
    // unwritten.
    bool NewLine = !K.NewLine;
    const Ref<IxMarkupArea> A = D->Slice(P1, P2, K.L, NewLine);
    EXPECT_EQ(K.Min, Pos(A->getMPMin()));
    EXPECT_EQ(K.Max, Pos(A->getMPMax()));
    EXPECT_EQ(K.NewLine, NewLine);
    EXPECT_EQ(K.Empty, D->SliceIsEmpty(P1, P2, K.L));
  }
  EXPECT_TRUE(D->SliceIsEmpty(At(D, 2, 7), At(D, 4, 1), 2));
  EXPECT_TRUE(D->SliceIsEmpty(At(D, 2, 7), At(D, 4, 1), 4));
  EXPECT_FALSE(D->SliceIsEmpty(At(D, 2, 7), At(D, 4, 1), 3));
}

TEST(MarkupPositions, Areas) {
  const Ref<IxMarkupDocument> D = NewDocument(u"x");
  // Column before line in each pair, so these are 9,2 and 3,7. The area sorts them, and neither is
  // checked against the one-line text.
  const Ref<IxMarkupArea> A = D->CreateMarkupArea(2, 9, 7, 3);
  EXPECT_EQ("3,7", Pos(A->getMPMin()));
  EXPECT_EQ("9,2", Pos(A->getMPMax()));
  EXPECT_FALSE(A->getIsEmpty());
  const Ref<IxMarkupPoint> P = At(D, 1, 1), Q = At(D, 1, 1);
  const Ref<IxMarkupArea> E = D->CreateMarkupArea(P, Q);
  EXPECT_TRUE(E->getIsEmpty());
  // An area made from points keeps the very objects it was given, and equal points stay in the
  // order passed.
  EXPECT_EQ(P.get(), E->getMPMin().get());
  EXPECT_EQ(Q.get(), E->getMPMax().get());
}
