/*
 * Checks how the two points of a selection follow edits of their document, and how a selection in
 * turn edits, reads, moves, sets bookmarks and raises events. The tests load a small document,
 * create selections at line and linepos positions counted from 1, change the text through the
 * document or the selection, and compare the points and lines with expected ones. Steps within a
 * test mostly build on one another, so an edit added in the middle shifts the positions expected
 * later. Lifetime matters too: the document's list drops a selection when its last reference goes.
 */
#include <functional>

#include "Markup/MarkupSelection_xT.h"
#include "Markup/MarkupTestSupport.h"
#include "System/Exceptions_y.h"
#include "System/Utf_y.h"

using V = std::vector<String>;

TEST(MarkupSelection, FollowsEditsBeforeInsideAndAfter) {
  const Ref<IxMarkupDocument> D = NewDocument(u"0123456789\nabcdefghij\nKLMNOPQRST");
  const Ref<IxMarkupSelection> S = D->CreateMarkupSelection(At(D, 2, 4), At(D, 2, 7));
  D->setText(At(D, 1, 2), At(D, 1, 2), u"x\ny");  // a line break above
  EXPECT_EQ("3,4", Pos(S->getMarkupPoint1()));
  D->setText(At(D, 3, 1), At(D, 3, 1), u"--");  // earlier on the same line
  EXPECT_EQ("3,6", Pos(S->getMarkupPoint1()));
  EXPECT_EQ("3,9", Pos(S->getMarkupPoint2()));
  // With "--" in front the line has 12 characters, so linepos 12 is just before the "j" and behind
  // the selection's end at 9.
  D->setText(At(D, 3, 12), At(D, 3, 12), u"!");  // after it
  EXPECT_EQ("3,9", Pos(S->getMarkupPoint2()));
  // Deleting lines that hold the whole selection leaves it at the start.
  D->setText(At(D, 2, 1), At(D, 4, 3), u"");
  EXPECT_EQ("2,1", Pos(S->getMarkupPoint1()));
  EXPECT_EQ("2,1", Pos(S->getMarkupPoint2()));
  EXPECT_TRUE(S->getIsEmpty());
  // Undo puts the selection back where it was before each step.
  S->Undo(false);
  EXPECT_EQ("3,6", Pos(S->getMarkupPoint1()));
  EXPECT_EQ("3,9", Pos(S->getMarkupPoint2()));
  // Three more steps take back the "!", the "--" and the line break, in that order, which leads to
  // the first positions again.
  S->Undo(false);
  S->Undo(false);
  S->Undo(false);
  EXPECT_EQ("2,4", Pos(S->getMarkupPoint1()));
  EXPECT_EQ(u"def", S->getText());
  S->Redo(false);
  EXPECT_EQ("3,4", Pos(S->getMarkupPoint1()));
}

TEST(MarkupSelection, TypingAtTheCaretAndReplace) {
  const Ref<IxMarkupDocument> D = NewDocument(u"hello world");
  const Ref<IxMarkupSelection> S = D->CreateMarkupSelection(At(D, 1, 7), At(D, 1, 7));
  // An insertion at an empty selection leaves the caret behind the new text: 7 plus the 4
  // characters of "big " is 11.
  S->setText(u"big ");
  EXPECT_EQ(u"hello big world", Lines(D)[0]);
  EXPECT_EQ("1,11", Pos(S->getMarkupPoint1()));
  S->MoveTo(At(D, 1, 1), At(D, 1, 6));
  // With true the new text stays selected, from 1 to 6 for five characters. The next call replaces
  // exactly that range, and its false leaves an empty selection behind the "X".
  S->Replace(u"howdy", true);
  EXPECT_EQ(u"howdy big world", Lines(D)[0]);
  EXPECT_EQ("1,1", Pos(S->getMPMin()));
  EXPECT_EQ("1,6", Pos(S->getMPMax()));
  S->Replace(u"X", false);
  EXPECT_EQ("1,2", Pos(S->getMarkupPoint1()));
  EXPECT_TRUE(S->getIsEmpty());
  // In a document of a single line the text is cut at its first line break: of "a\r\nb" just the
  // "a" arrives, at the caret behind the "X".
  D->setIsSingleLineOnly(true);
  S->setText(u"a\r\nb");
  EXPECT_EQ((V{u"Xa big world"}), Lines(D));
}

// A text with no line break is the one line inserted; each kind of line
// break still splits; undo brings the line back; a zero unit is refused
// and changes nothing.
TEST(MarkupSelection, SetTextLineBreaksAndUndo) {
  // Caret is the position expected after the insertion at 1,3. It also labels the failures,
  // although the three "a", break, "b" cases share one label.
  struct {
    StringView Text;
    V Expected;
    const char* Caret;
  } Cases[] = {{u"x", {u"hexllo"}, "1,4"},
               {u"", {u"hello"}, "1,3"},
               {u"a\rb", {u"hea", u"bllo"}, "2,2"},
               {u"a\nb", {u"hea", u"bllo"}, "2,2"},
               {u"a\r\nb", {u"hea", u"bllo"}, "2,2"},
               {u"\n", {u"he", u"llo"}, "2,1"}};
  for (const auto& K : Cases) {
    const Ref<IxMarkupDocument> D = NewDocument(u"hello");
    const Ref<IxMarkupSelection> S = D->CreateMarkupSelection(At(D, 1, 3), At(D, 1, 3));
    S->setText(K.Text);
    EXPECT_EQ(K.Expected, Lines(D)) << K.Caret;
    EXPECT_EQ(K.Caret, Pos(S->getMarkupPoint1()));
    S->Undo(false);
    EXPECT_EQ((V{u"hello"}), Lines(D)) << K.Caret;
    EXPECT_EQ("1,3", Pos(S->getMarkupPoint1()));
    S->Redo(false);
    EXPECT_EQ(K.Expected, Lines(D)) << K.Caret;
  }
  const Ref<IxMarkupDocument> D = NewDocument(u"hello");
  const Ref<IxMarkupSelection> S = D->CreateMarkupSelection(At(D, 1, 3), At(D, 1, 3));
  // The length is given explicitly, since a view made from the bare literal would end at the zero
  // unit and the call would see a plain "a".
  EXPECT_ANY_THROW(S->setText(StringView(u"a\0b", 3)));
  EXPECT_EQ((V{u"hello"}), Lines(D));
}

TEST(MarkupSelection, WipeWithinOneLine) {
  const Ref<IxMarkupDocument> D = NewDocument(u"0123456789abcdef");
  struct {
    Integer C, Expected;
  } Cases[] = {{7, 6}, {9, 7}, {12, 10}, {3, 3}};
  for (const auto& K : Cases) {
    const Ref<IxMarkupSelection> S = D->CreateMarkupSelection(At(D, 1, K.C), At(D, 1, 1));
    S->Wipe(1, 5, 9, 7);
    EXPECT_EQ(K.Expected, S->getMarkupPoint1()->getC()) << K.C;
  }
  const Ref<IxMarkupSelection> Caret = D->CreateMarkupSelection(At(D, 1, 5), At(D, 1, 5));
  // An empty range at the caret grows to 8. Point 1 stays at the start while point 2 goes to the
  // new end, so the caret spreads over the range.
  Caret->Wipe(1, 5, 5, 8);
  EXPECT_EQ("1,5", Pos(Caret->getMarkupPoint1()));
  EXPECT_EQ("1,8", Pos(Caret->getMarkupPoint2()));
  // An indentation change: 3 characters become 7.
  const Ref<IyFastStringList> Src = New<CyFastStringList>(), Tgt = New<CyFastStringList>();
  Src->InsertAtEnd(String(u"abc"));
  Tgt->InsertAtEnd(String(u"    abc"));
  // The range from 1 to 4 becomes 1 to 8. Linepos 4 is its end and goes to 8; linepos 2 is inside
  // and gives 1 + 1 * 7 / 3 = 3 in whole numbers.
  const Ref<IxMarkupSelection> I = D->CreateMarkupSelection(At(D, 1, 4), At(D, 1, 2));
  I->Wipe(1, Src, Tgt);
  EXPECT_EQ(8, I->getMarkupPoint1()->getC());
  EXPECT_EQ(3, I->getMarkupPoint2()->getC());
  // Now one source line faces two target lines. The lists are matched line by line, so differing
  // counts are refused.
  Tgt->InsertAtEnd(String());
  EXPECT_THROW(I->Wipe(1, Src, Tgt), EAssertionFailed);
}

// An indentation change moves a position at the old indentation's end to
// the new one's end, a position after it by the change and one inside the
// old indentation in proportion.
TEST(MarkupSelection, AnIndentChangeMovesAPositionAtTheIndentationsEnd) {
  // Line is the whole text, Old and New are its indentations, and C and Expected the linepos
  // before and after. In the last case four spaces become two, so 3 gives 1 + 2 * 2 / 4 = 2.
  const struct {
    const char16_t *Line, *Old, *New;
    Integer C, Expected;
  } Cases[] = {
      {u"abc", u"", u"  ", 1, 3},  // an empty indentation ends at the line's head
      {u"abc", u"", u"  ", 2, 4},         {u"  abc", u"  ", u"", 3, 1},       {u"  abc", u"  ", u"", 4, 2},
      {u"  abc", u"  ", u"", 2, 1},       {u"\tabc", u"\t", u"    ", 2, 5},   {u"\tabc", u"\t", u"    ", 1, 1},
      {u"    abc", u"    ", u"\t", 5, 2}, {u"    abc", u"    ", u"  ", 3, 2},
  };
  for (const auto& K : Cases) {
    const Ref<IxMarkupDocument> D = NewDocument(K.Line);
    const Ref<IxMarkupSelection> S = D->CreateMarkupSelection(At(D, 1, K.C), At(D, 1, K.C));
    const Ref<IyFastStringList> Src = New<CyFastStringList>(), Tgt = New<CyFastStringList>();
    Src->InsertAtEnd(String(K.Old));
    Tgt->InsertAtEnd(String(K.New));
    D->ChangeIndent__2__(1, Src, Tgt);
    EXPECT_EQ(K.Expected, S->getMarkupPoint1()->getC()) << CharToUTF8Lenient(K.Line) << " at " << K.C;
  }
}

TEST(MarkupSelection, ReadingTheRange) {
  const Ref<IxMarkupDocument> D = NewDocument(u"0123456789\nabcdefghij\nxyz");
  // The first point lies behind the second here; count and text below must come out the same as
  // for a forward range.
  const Ref<IxMarkupSelection> S = D->CreateMarkupSelection(At(D, 2, 4), At(D, 1, 3));
  EXPECT_EQ(8 + 2 + 3, S->getTextCount());
  EXPECT_EQ(2, S->getLineCount());
  EXPECT_FALSE(S->getIsSingleLine());
  EXPECT_EQ(u"23456789\r\nabc", S->getText());
  const Ref<IxMarkupSelection> All = D->CreateMarkupSelection(At(D, 1, 3), At(D, 3, 2));
  EXPECT_EQ(8 + 2 + 12 + 1, All->getTextCount());
  const Ref<IxMarkupSelection> One = D->CreateMarkupSelection(At(D, 2, 2), At(D, 2, 3));
  EXPECT_TRUE(One->getIsChar(u'b'));
  EXPECT_FALSE(One->getIsChar(u'c'));
  EXPECT_FALSE(D->CreateMarkupSelection(At(D, 2, 2), At(D, 2, 2))->getIsChar(u'b'));
  // The start belongs to the selection and the end does not, so an empty selection contains no
  // position, not even its own.
  EXPECT_TRUE(One->Contains(At(D, 2, 2), false));
  EXPECT_FALSE(One->Contains(At(D, 2, 3), false));
  EXPECT_TRUE(S->Contains(At(D, 1, 11), true) == false);
  EXPECT_TRUE(S->Contains(At(D, 1, 5), true));
  const Ref<IxMarkupSelection> E = D->CreateMarkupSelection();
  EXPECT_FALSE(E->Contains(At(D, 1, 1), false));
  EXPECT_EQ("1,1", Pos(E->getMarkupPoint2()));
}

TEST(MarkupSelection, MovesAnnounceOnlyRealMoves) {
  const Ref<IxMarkupDocument> D = NewDocument(u"abc\ndef");
  const Ref<IxMarkupSelection> S = D->CreateMarkupSelection();
  std::vector<std::string> Moves;
  S->setOnMoveTo([&](IxObject*, const Ref<IxMarkupPoint>& O1, const Ref<IxMarkupPoint>&, const Ref<IxMarkupPoint>& N1,
                     const Ref<IxMarkupPoint>&) { Moves.push_back(Pos(O1) + ">" + Pos(N1)); });
  S->MoveTo(At(D, 1, 1), At(D, 1, 1));
  EXPECT_TRUE(Moves.empty());
  // "abc" has positions 1 to 4, and the line break takes one step: 5 would be 2,1 and 6 is 2,2.
  // The handler gets the wrapped position, not the one asked for.
  S->MoveTo(At(D, 1, 6), false, true, false);  // wraps into line 2
  EXPECT_EQ((std::vector<std::string>{"1,1>2,2"}), Moves);
  // The first flag keeps point 2 at 2,2 and moves point 1 alone, which selects backwards across
  // the break.
  S->MoveTo(At(D, 1, 2), true, false, false);  // the anchor stays
  EXPECT_EQ("2,2", Pos(S->getMarkupPoint2()));
  EXPECT_EQ(u"bc\r\nd", S->getText());
}

TEST(MarkupSelection, Bookmarks) {
  const Ref<IxMarkupDocument> D = NewDocument(u"a\nb\nc\nd");
  const Ref<IxMarkupSelection> S = D->CreateMarkupSelection(At(D, 2, 1), At(D, 2, 1));
  EXPECT_FALSE(S->CanClearAllBookmarks());
  S->CreateBookmark(3);
  EXPECT_EQ(3, D->getTextList()->getItems(2)->Bookmark);
  S->MoveTo(At(D, 4, 1), At(D, 4, 1));
  S->CreateBookmark(3);  // moves the 3
  EXPECT_EQ(0, D->getTextList()->getItems(2)->Bookmark);
  EXPECT_EQ(3, D->getTextList()->getItems(4)->Bookmark);
  S->CreateBookmark(3);  // toggles it off
  EXPECT_FALSE(S->CanGoToBookmark(3));
  D->getTextList()->getTextItems()->setBookmark(1, 5);
  S->MoveTo(At(D, 1, 2), At(D, 1, 2));
  S->CreateBookmark(3);  // replaces the 5
  EXPECT_EQ(3, D->getTextList()->getItems(1)->Bookmark);
  S->MoveTo(At(D, 3, 2), At(D, 3, 2));
  // No line carries a 7, so the selection stays where it is. An existing bookmark leads to linepos
  // 1 of its line, as the 3 shows next.
  S->GoToBookmark(7);
  EXPECT_EQ("3,2", Pos(S->getMarkupPoint1()));
  S->GoToBookmark(3);
  EXPECT_EQ("1,1", Pos(S->getMarkupPoint1()));
  // The bookmark stays on the line where an edit starts and moves with it.
  D->setText(At(D, 1, 2), At(D, 1, 2), u"\r\nnew\r\n");
  EXPECT_EQ(3, D->getTextList()->getItems(1)->Bookmark);
  EXPECT_EQ(0, D->getTextList()->getItems(2)->Bookmark);
  EXPECT_EQ(0, D->getTextList()->getItems(3)->Bookmark);
  D->setText(At(D, 1, 1), At(D, 1, 1), u"\r\n");
  EXPECT_TRUE(S->CanGoToBookmark(3));
  EXPECT_TRUE(S->CanClearAllBookmarks());
  S->ClearAllBookmarks();
  EXPECT_FALSE(S->CanClearAllBookmarks());
}

// The answer kept between idle questions follows every kind of edit: it is
// what a pass over all lines finds, also when undo and redo bring back the
// records of a bookmarked line.
TEST(MarkupSelection, BookmarkAnswerFollowsEditsUndoAndRedo) {
  const Ref<IxMarkupDocument> D = NewDocument(u"a\nb\nc\nd\ne");
  const Ref<IxMarkupSnapshots> T = D->getMarkupSnapshots();
  const Ref<IxMarkupSelection> S = D->CreateMarkupSelection(At(D, 4, 1), At(D, 4, 1));
  // The reference answer: a fresh look at every line, with nothing kept from earlier calls.
  auto Scan = [&] {
    for (Integer L = 1; L <= D->getTextList()->getCount(); ++L)
      if (D->getTextList()->getItems(L)->Bookmark != 0) return true;
    return false;
  };
  // Asked before the bookmark exists, so that an answer is already kept which the next call must
  // replace.
  EXPECT_FALSE(S->CanClearAllBookmarks());
  S->CreateBookmark(2);
  const std::vector<std::function<void()>> Steps = {
      [&] { D->setText(At(D, 1, 1), At(D, 1, 1), u"x\r\ny\r\n"); },  // lines before it
      [&] { D->setText(At(D, 5, 1), At(D, 7, 1), u""); },            // its line removed
      [&] { T->Exec(edUndo); },
      [&] { T->Exec(edRedo); },
      [&] { T->Exec(edUndo); },
      [&] { D->setText(At(D, 6, 1), At(D, 6, 1), u"typed"); },  // typing in its line
      [&] { S->ClearAllBookmarks(); },
      [&] { T->Exec(edUndo); },
  };
  for (size_t K = 0; K < Steps.size(); ++K) {
    Steps[K]();
    // Bookmark 2 is the only one set in this test, so one scan answers both questions.
    EXPECT_EQ(Scan(), S->CanClearAllBookmarks()) << K;
    EXPECT_EQ(Scan(), S->CanGoToBookmark(2)) << K;
  }
}

TEST(MarkupSelection, ListAnnouncesToEverySelectionOnce) {
  const Ref<IxMarkupDocument> D = NewDocument(u"abc");
  const Ref<IxMarkupSelections> List = D->getMarkupSelections();
  Ref<IxMarkupSelection> A = D->CreateMarkupSelection(At(D, 1, 3), At(D, 1, 3));
  Ref<IxMarkupSelection> B = D->CreateMarkupSelection();
  Ref<IxMarkupSelection> C = D->CreateMarkupSelection();
  EXPECT_EQ(3, List->getCount());
  // Taken while the selection still exists; the ID outlives it and serves below to ask for a
  // selection that is gone.
  const Ref<IyGUID> BGUID = B->getGUID();
  // Releasing the last reference takes the selection out of the list, which therefore holds no
  // owning reference itself.
  B = nullptr;
  EXPECT_EQ(2, List->getCount());
  EXPECT_FALSE(List->getSelections(BGUID));
  EXPECT_EQ(A.get(), List->getSelections(A->getGUID()).get());
  Integer Where = 0;
  // A selection attaches itself when it is created, so a second Attach is refused; otherwise it
  // would hear each event twice.
  EXPECT_THROW(List->Attach(A.get()), EAssertionFailed);
  EXPECT_TRUE(List->Find(A.get(), Where));
  int Texts = 0, Loads = 0;
  IxObject* Sender = nullptr;
  for (const auto& S : {A, C}) {
    S->setOnText([&](IxObject* X, auto&&...) {
      ++Texts;
      Sender = X;
    });
    S->setOnLoadText([&](IxObject* X) {
      ++Loads;
      // Loads put the selection at the beginning before the handler runs.
      EXPECT_EQ("1,1", Pos(dynamic_cast<IxMarkupSelection*>(X)->getMarkupPoint1()));
    });
  }
  D->setText(At(D, 1, 1), At(D, 1, 1), u"x");
  EXPECT_EQ(2, Texts);
  // The sender is the selection whose handler runs, not the document. Which of the two comes last
  // is left open.
  EXPECT_TRUE(Sender == A.get() || Sender == C.get());
  EXPECT_TRUE(D->LoadText__PARALLEL__(nullptr, false, u"new\ntext"));
  EXPECT_EQ(2, Loads);
  // A restore for a selection that is gone changes nothing.
  List->setSnapshots(BGUID, A->getSnapshot());
}
