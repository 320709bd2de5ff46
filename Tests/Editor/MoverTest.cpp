// Caret movers and selection expanders.
#include <gtest/gtest.h>

#include "Editor/Mover_xT.h"
#include "Editor/SelectionExpander_xT.h"
#include "EditorSupport.h"

namespace {

using Cmd = TxEditorCommand;

using Pos = TyPos;
// Columns and lines count from 1, and the column comes first.
Ref<IxMarkupPoint> Point(const Ref<TxEditor>& E, Pos P) {
  return E->getMarkupDocument()->CreateMarkupPoint(static_cast<Integer>(P.C), static_cast<Integer>(P.L));
}

TEST(Mover, WordTests) {
  Ref<TxEditor> E = MakeTestEditor(u"\n  ab_c-d.e\nx = 1");
  const Ref<IxMover> M = E->getMover();
  EXPECT_TRUE(M->getIsBeginOfWord(1, 1, true));
  EXPECT_FALSE(M->getIsBeginOfWord(1, 1, false)) << "an empty line answers WhitespaceOK";
  EXPECT_TRUE(M->getIsEndOfWord(1, 1));
  EXPECT_FALSE(M->getIsBeginOfWord(1, 2, false)) << "a blank head is no begin without WhitespaceOK";
  EXPECT_TRUE(M->getIsBeginOfWord(1, 2, true));
  EXPECT_TRUE(M->getIsBeginOfWord(3, 2, false));
  EXPECT_FALSE(M->getIsBeginOfWord(5, 2, true)) << "underscores and hyphens join a word";
  EXPECT_TRUE(M->getIsBeginOfWord(9, 2, true)) << "a dot stands alone";
  // Column 10 lies between the dot and "e", so the dot's end and the begin of "e" share one
  // position.
  EXPECT_TRUE(M->getIsEndOfWord(10, 2));
  EXPECT_FALSE(M->getIsBeginOfWord(0, 2, true));
  EXPECT_FALSE(M->getIsEndOfWord(12, 2)) << "beyond the tail";
}

TEST(Mover, FindStepsAtLeastOnceAndStopsAtLineEnds) {
  Ref<TxEditor> E = MakeTestEditor(u"alpha beta\nx = 1\nz");
  const Ref<IxMover> M = E->getMover();
  Integer C = 1, L = 2;
  std::vector<Pos> Stops;
  for (int I = 0; I < 4; ++I) {
    EXPECT_TRUE(M->FindBeginOfWord(C, L, 1, false));
    Stops.push_back({C, L});
  }
  EXPECT_EQ(Stops, (std::vector<Pos>{{3, 2}, {5, 2}, {6, 2}, {1, 3}}));
  C = 1, L = 2;
  M->FindBeginOfWord(C, L, -1, false);
  EXPECT_EQ((Pos{C, L}), (Pos{11, 1})) << "back from a head ends at the tail above";
  M->FindBeginOfWord(C, L, -1, false);
  EXPECT_EQ((Pos{C, L}), (Pos{7, 1}));
  // At the document's start a step back still answers true, though the position stays where it is.
  C = 1, L = 1;
  EXPECT_TRUE(M->FindBeginOfWord(C, L, -1, false));
  EXPECT_EQ((Pos{C, L}), (Pos{1, 1}));
  C = 2, L = 1;
  M->FindEndOfWord(C, L, 1);
  EXPECT_EQ((Pos{C, L}), (Pos{6, 1}));
  // The end of a line is the head of the next one, so the line break is included. The last line
  // has no next one and ends at its tail.
  C = 3, L = 2;
  M->FindEndOfLine(C, L);
  EXPECT_EQ((Pos{C, L}), (Pos{1, 3}));
  C = 1, L = 3;
  M->FindEndOfLine(C, L);
  EXPECT_EQ((Pos{C, L}), (Pos{2, 3})) << "the last line's tail";
}

// A step back from a line's head goes to the tail of the line above, in
// one step: from column 1 a word back and a word's end back both stop there.
TEST(Mover, BackFromALinesHeadStopsAtTheTailAbove) {
  Ref<TxEditor> E = MakeTestEditor(u"alpha beta\n\nx = 1\nz");
  const Ref<IxMover> M = E->getMover();
  const struct {
    Integer Line;
    Pos Begin, End;
  } Cases[] = {{2, {11, 1}, {11, 1}}, {3, {1, 2}, {1, 2}}, {4, {6, 3}, {6, 3}}};
  for (const auto& C : Cases) {
    Integer BC = 1, BL = C.Line, EC = 1, EL = C.Line;
    EXPECT_TRUE(M->FindBeginOfWord(BC, BL, -1, false));
    EXPECT_EQ((Pos{BC, BL}), C.Begin) << "begin, line " << C.Line;
    EXPECT_TRUE(M->FindEndOfWord(EC, EL, -1));
    EXPECT_EQ((Pos{EC, EL}), C.End) << "end, line " << C.Line;
  }
}

TEST(Mover, SelectLineAndWord) {
  Ref<TxEditor> E = MakeTestEditor(u"one.two  three\nlast");
  // The caret goes to the line's head and the sidekick to the head of the next line, which takes
  // in the line break.
  E->Exec(NewEditorCMD(Cmd::cmdSelectLine, {Int64(1)}));
  EXPECT_EQ(CaretPos(E), (Pos{1, 1}));
  EXPECT_EQ(SidekickPos(E), (Pos{1, 2}));
  E->Exec(NewEditorCMD(Cmd::cmdSelectLine, {Int64(2)}));
  EXPECT_EQ(SidekickPos(E), (Pos{5, 2})) << "the last line has no line break";

  // The character to the right of the caret decides. Column 4 lies between "one" and the dot and
  // gives the dot; column 9 is the second of two blanks and gives the whole run of them.
  const std::vector<std::pair<Pos, std::u16string>> Words = {
      {{4, 1}, u"."}, {{2, 1}, u"one"}, {{6, 1}, u"two"}, {{9, 1}, u"  "}, {{10, 1}, u"three"}};
  for (const auto& [At, Word] : Words) {
    SelectPos(E, At, At);
    E->Exec(NewEditorCMD(Cmd::cmdSelectWord));
    EXPECT_EQ(E->getSelectedText(), Word) << At;
  }
  // Column 15 is the tail, with no character to its right.
  SelectPos(E, {15, 1}, {15, 1});
  E->Exec(NewEditorCMD(Cmd::cmdSelectWord));
  EXPECT_TRUE(E->getSelectedTextIsEmpty()) << "nothing at a line's end";
  E->Exec(NewEditorCMD(Cmd::cmdSelectDocument));
  EXPECT_EQ(CaretPos(E), (Pos{1, 1}));
  EXPECT_EQ(SidekickPos(E), (Pos{5, 2}));
}

TEST(Mover, BinaryMoverNeverMoves) {
  Ref<TxEditor> E = MakeTestEditor(u"one two");
  // The mover is replaced before any command runs, so word moves, word selection and document
  // selection all go through it and leave the caret alone.
  E->setMover(New<TxMoverBinary>(*E));
  SelectPos(E, {2, 1}, {2, 1});
  E->Exec(NewEditorCMD(Cmd::cmdMoveCaretToBeginOfNextWord, {false}));
  E->Exec(NewEditorCMD(Cmd::cmdSelectWord));
  E->Exec(NewEditorCMD(Cmd::cmdSelectDocument));
  EXPECT_EQ(CaretPos(E), (Pos{2, 1}));
  EXPECT_TRUE(E->getSelectedTextIsEmpty());
  Integer C = 2, L = 1;
  // It answers false and leaves C and L unchanged, unlike the other mover, which answers true even
  // where it can't step.
  EXPECT_FALSE(E->getMover()->FindBeginOfWord(C, L, 1, true));
  EXPECT_EQ((Pos{C, L}), (Pos{2, 1}));
}

TEST(SelectionExpander, CharactersKeepTheClickedPoint) {
  Ref<TxEditor> E = MakeTestEditor(u"abcdef\nghijkl");
  // The selection is set before the expander is made, because this point is the end that stays
  // fixed in the moves below.
  SelectPos(E, {4, 1}, {4, 1});
  Ref<IxSelectionExpander> X = New<TxSelectionExpanderCharacter>(*E);
  X->MoveCaret(Point(E, {2, 1}));
  EXPECT_EQ(CaretPos(E), (Pos{2, 1}));
  EXPECT_EQ(SidekickPos(E), (Pos{4, 1}));
  X->MoveCaret(Point(E, {3, 2}));
  EXPECT_EQ(CaretPos(E), (Pos{3, 2}));
  EXPECT_EQ(SidekickPos(E), (Pos{4, 1}));
  X->MoveCaret(Point(E, {4, 1}));
  EXPECT_EQ(CaretPos(E), (Pos{4, 1}));
  EXPECT_TRUE(E->getSelectedTextIsEmpty());
}

TEST(SelectionExpander, WordsAndLines) {
  Ref<TxEditor> E = MakeTestEditor(u"one two three\nfour five\nsix\nseven\neight");
  SelectPos(E, {5, 1}, {5, 1});
  // "two" covers columns 5 to 8 and is the area that must stay selected, whichever way the mouse
  // goes.
  E->Exec(NewEditorCMD(Cmd::cmdSelectWord));
  Ref<IxSelectionExpander> W = New<TxSelectionExpanderWord>(*E);
  W->MoveCaret(Point(E, {3, 2}));
  EXPECT_EQ(SidekickPos(E), (Pos{5, 1}));
  EXPECT_EQ(CaretPos(E), (Pos{5, 2})) << "a word end on the mouse's line";
  // Moving to before the word swaps the fixed end: the sidekick jumps from 5 to 8, so that "two"
  // stays inside, and the caret takes the begin of "one".
  W->MoveCaret(Point(E, {2, 1}));
  EXPECT_EQ(CaretPos(E), (Pos{1, 1}));
  EXPECT_EQ(SidekickPos(E), (Pos{8, 1}));
  W->MoveCaret(Point(E, {6, 1}));
  EXPECT_EQ(E->getSelectedText(), u"two") << "back inside the word restores it";

  E->Exec(NewEditorCMD(Cmd::cmdSelectLine, {Int64(4)}));
  Ref<IxSelectionExpander> L = New<TxSelectionExpanderLine>(*E);
  L->MoveCaret(Point(E, {3, 2}));
  EXPECT_EQ(CaretPos(E), (Pos{1, 2}));
  EXPECT_EQ(SidekickPos(E), (Pos{1, 5})) << "lines 2 to 4 with the line break after 4";
  L->MoveCaret(Point(E, {2, 5}));
  EXPECT_EQ(CaretPos(E), (Pos{6, 5})) << "the last line's tail";
  EXPECT_EQ(SidekickPos(E), (Pos{1, 4}));
}

// A drag that comes back onto either end of the clicked area keeps that
// area as it was selected: the caret at its start, the other end at its end
// (not the area widened by the word or line next to it).
TEST(SelectionExpander, BackOnTheAreasEndsKeepsTheArea) {
  Ref<TxEditor> E = MakeTestEditor(u"one two three\nfour five\nsix\nseven\neight");
  struct {
    bool Word;
    Pos Back;
  } Cases[] = {{true, {5, 1}}, {true, {8, 1}}, {true, {6, 1}}, {false, {1, 4}}, {false, {1, 5}}, {false, {3, 4}}};
  for (const auto& C : Cases) {
    Ref<IxSelectionExpander> X;
    if (C.Word) {
      SelectPos(E, {6, 1}, {6, 1});
      E->Exec(NewEditorCMD(Cmd::cmdSelectWord));
      X = New<TxSelectionExpanderWord>(*E);
    } else {
      E->Exec(NewEditorCMD(Cmd::cmdSelectLine, {Int64(4)}));
      X = New<TxSelectionExpanderLine>(*E);
    }
    // This first move leaves the area and widens the selection, so the second one has something to
    // take back.
    X->MoveCaret(Point(E, {2, 2}));
    X->MoveCaret(Point(E, C.Back));
    EXPECT_EQ(CaretPos(E), (C.Word ? Pos{5, 1} : Pos{1, 4})) << C.Back;
    EXPECT_EQ(SidekickPos(E), (C.Word ? Pos{8, 1} : Pos{1, 5})) << C.Back;
  }
}

}  // namespace
