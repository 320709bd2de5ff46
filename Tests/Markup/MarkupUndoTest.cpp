#include <algorithm>
#include <memory>

#include "Markup/MarkupTestSupport.h"
#include "Support/TempFolder.h"
#include "System/Utf_y.h"

using V = std::vector<String>;

TEST(MarkupUndo, FrameOfOneChangeAndRedoHistory) {
  const Ref<IxMarkupDocument> D = NewDocument(u"abc");
  const Ref<IxMarkupSnapshots> T = D->getMarkupSnapshots();
  EXPECT_FALSE(T->CanExec(edUndo));
  EXPECT_FALSE(T->CanExec(edRedo));
  EXPECT_EQ(0, T->getUniqueID());
  EXPECT_EQ(edNormal, T->getDirection());
  const Ref<IxMarkupSelection> S1 = D->CreateMarkupSelection(), S2 = D->CreateMarkupSelection();
  D->setText(At(D, 1, 2), At(D, 1, 2), u"x");
  EXPECT_EQ(5 + 2 * 2, T->getCount(edUndo));
  const Int64 After = T->getUniqueID();
  T->Exec(edUndo);
  EXPECT_EQ(0, T->getCount(edUndo));
  EXPECT_EQ(9, T->getCount(edRedo));
  EXPECT_EQ(0, T->getUniqueID());
  EXPECT_EQ(V{u"abc"}, Lines(D));
  T->Exec(edRedo);
  EXPECT_EQ(V{u"axbc"}, Lines(D));
  EXPECT_EQ(After, T->getUniqueID());
  T->Exec(edUndo);
  D->setText(At(D, 1, 1), At(D, 1, 1), u"y");  // a stored push ends redo
  EXPECT_FALSE(T->CanExec(edRedo));
}

TEST(MarkupUndo, BlocksKeepOnlyChangesAndUndoAsOne) {
  const Ref<IxMarkupDocument> D = NewDocument(u"abc\ndef");
  const Ref<IxMarkupSnapshots> T = D->getMarkupSnapshots();
  const Ref<IxMarkupSelection> S = D->CreateMarkupSelection(At(D, 1, 4), At(D, 1, 4));
  D->BeginDoBlock(u"Paste");
  const Integer Opened = T->getCount(edUndo);
  EXPECT_EQ(4, Opened);  // two separators, a block ID, one selection
  S->setText(u"1");
  S->setText(u"2\r\n");
  S->setText(u"3");
  EXPECT_EQ(Opened + 3, T->getCount(edUndo));
  EXPECT_FALSE(T->Push(nullptr));
  EXPECT_EQ(Opened + 3, T->getCount(edUndo));
  EXPECT_EQ(lcChangedAndNotSavedAndCurrentBlock, D->getIsLineDirty(1));
  D->EndDoBlock();
  EXPECT_EQ((V{u"abc12", u"3", u"def"}), Lines(D));
  EXPECT_TRUE(S->UndoIsBlock());
  S->Undo(false);
  EXPECT_EQ((V{u"abc", u"def"}), Lines(D));
  EXPECT_EQ("1,4", Pos(S->getMarkupPoint1()));
  EXPECT_FALSE(D->getIsDirty());
  EXPECT_TRUE(S->RedoIsBlock());
  S->Redo(false);
  EXPECT_EQ((V{u"abc12", u"3", u"def"}), Lines(D));
  EXPECT_EQ("2,2", Pos(S->getMarkupPoint1()));
}

TEST(MarkupUndo, GroupedTypingStopsAtAnotherLineOrName) {
  const Ref<IxMarkupDocument> D = NewDocument(u"l1\nl2\nl3\nl4\nl5");
  const Ref<IxMarkupSelection> S = D->CreateMarkupSelection(At(D, 4, 3), At(D, 4, 3));
  auto Type = [&](const char16_t* Name, const char16_t* Text) {
    D->BeginDoBlock(Name);
    S->setText(Text);
    D->EndDoBlock();
  };
  Type(u"Typing", u"a");
  Type(u"Typing", u"b");
  Type(u"Typing", u"c");
  S->MoveTo(At(D, 5, 3), At(D, 5, 3));
  Type(u"Typing", u"d");
  S->MoveTo(At(D, 5, 1), At(D, 5, 1));
  Type(u"Other", u"e");
  EXPECT_EQ((V{u"l1", u"l2", u"l3", u"l4abc", u"el5d"}), Lines(D));
  S->Undo(true);  // "Other" does not group with "Typing"
  EXPECT_EQ(u"l5d", Lines(D)[4]);
  S->Undo(true);  // the line-5 block only
  EXPECT_EQ(u"l5", Lines(D)[4]);
  EXPECT_EQ(u"l4abc", Lines(D)[3]);
  S->Undo(true);  // the three line-4 blocks
  EXPECT_EQ(u"l4", Lines(D)[3]);
  EXPECT_FALSE(S->CanUndo());
  S->Redo(true);
  EXPECT_EQ(u"l4abc", Lines(D)[3]);
  EXPECT_EQ(u"l5", Lines(D)[4]);
  // Changes made outside a block never group.
  D->setText(At(D, 1, 1), At(D, 1, 1), u"p");
  D->setText(At(D, 1, 1), At(D, 1, 1), u"q");
  S->Undo(true);
  EXPECT_EQ(u"pl1", Lines(D)[0]);
}

TEST(MarkupUndo, LineStatesThroughEditsSavesAndUndo) {
  TyTempFolder Dir;
  const Ref<IxMarkupDocument> D = NewDocument(u"a\nb\nc");
  const Ref<IxMarkupSelection> S = D->CreateMarkupSelection();
  D->setText(At(D, 2, 1), At(D, 2, 1), u"x");
  EXPECT_EQ(lcChangedAndNotSavedAndCurrentBlock, D->getIsLineDirty(2));
  D->setText(At(D, 3, 1), At(D, 3, 1), u"y");
  EXPECT_EQ(lcChangedAndNotSaved, D->getIsLineDirty(2));
  EXPECT_EQ(lcNotChanged, D->getIsLineDirty(1));
  String Error;
  ASSERT_TRUE(D->SaveAs(New<CyURL>(UTF8ToCharStrict("file://" + (Dir / "s.txt").string())), false, UTF8Encoding(),
                        u"\n", Error))
      << CharToUTF8Lenient(Error);
  EXPECT_FALSE(D->getIsDirty());
  EXPECT_EQ(lcChangedAndSaved, D->getIsLineDirty(2));
  S->Undo(false);  // undo past the save: modified again
  EXPECT_TRUE(D->getIsDirty());
  EXPECT_EQ(lcNotChanged, D->getIsLineDirty(3));
  S->Redo(false);  // back at the saved state
  EXPECT_FALSE(D->getIsDirty());
  EXPECT_EQ(lcChangedAndSaved, D->getIsLineDirty(3));
}

TEST(MarkupUndo, Indentation) {
  const Ref<IxMarkupDocument> D = NewDocument(u"a\n  b\nc\n  d");
  const Ref<IxMarkupSnapshots> T = D->getMarkupSnapshots();
  const Ref<IxMarkupSelection> S = D->CreateMarkupSelection(At(D, 2, 4), At(D, 2, 4));
  D->IncreaseIndent(3, 2, u"  ");
  EXPECT_FALSE(T->CanExec(edUndo));
  D->DecreaseIndent(1, 1, u"  ");  // no line starts with it
  EXPECT_FALSE(T->CanExec(edUndo));
  D->DecreaseIndent(1, 4, u"  ");
  EXPECT_EQ((V{u"a", u"b", u"c", u"d"}), Lines(D));
  EXPECT_EQ("2,2", Pos(S->getMarkupPoint1()));
  EXPECT_EQ(lcNotChanged, D->getIsLineDirty(1));
  D->IncreaseIndent(1, 2, u"\t");
  EXPECT_EQ((V{u"\ta", u"\tb", u"c", u"d"}), Lines(D));
  S->Undo(false);
  EXPECT_EQ((V{u"a", u"b", u"c", u"d"}), Lines(D));
  S->Undo(false);
  EXPECT_EQ((V{u"a", u"  b", u"c", u"  d"}), Lines(D));
  EXPECT_EQ(lcNotChanged, D->getIsLineDirty(2));
  EXPECT_FALSE(D->getIsDirty());
  S->Redo(false);
  EXPECT_EQ((V{u"a", u"b", u"c", u"d"}), Lines(D));
}

TEST(MarkupUndo, ReplaceOnLineIsOneStep) {
  const Ref<IxMarkupDocument> D = NewDocument(u"0123456789abcdefghij");
  const Ref<IxMarkupSelection> S = D->CreateMarkupSelection(At(D, 1, 15), At(D, 1, 15));
  const String A = u"AAA", B = u"";
  D->ReplaceOnLine(1, {{1, 2, A.data(), 3}, {10, 3, B.data(), 0}});
  EXPECT_EQ(u"AAA2345678cdefghij", Lines(D)[0]);
  EXPECT_EQ("1,13", Pos(S->getMarkupPoint1()));
  EXPECT_THROW(D->ReplaceOnLine(1, {{30, 1, B.data(), 0}}), EAssertionFailed);
  S->Undo(false);
  EXPECT_EQ(u"0123456789abcdefghij", Lines(D)[0]);
  EXPECT_FALSE(D->getIsDirty());
}

// Each marker moves the selections at its place in the text written so
// far, not at its offset in the old line: a point inside the second
// replaced run lands at the start of what replaced it.
TEST(MarkupUndo, ReplaceOnLineMovesSelectionsWhereItWrites) {
  const Ref<IxMarkupDocument> D = NewDocument(u"0123456789abcdefghij");
  const Ref<IxMarkupSelection> S = D->CreateMarkupSelection(At(D, 1, 5), At(D, 1, 11));
  const String A = u"AAA", B = u"";
  D->ReplaceOnLine(1, {{1, 2, A.data(), 3}, {10, 3, B.data(), 0}});
  EXPECT_EQ(u"AAA2345678cdefghij", Lines(D)[0]);
  EXPECT_EQ("1,6", Pos(S->getMarkupPoint1()));
  EXPECT_EQ("1,11", Pos(S->getMarkupPoint2()));
}

// Replacements on several lines are one edit and one undo step: the
// selections move as each piece writes (also backwards in undo), every
// changed line and only those count as changed, and undo and redo bring
// back the texts and the lines' change states exactly.
TEST(MarkupUndo, ReplaceOnLinesIsOneStepBothWays) {
  const Ref<IxMarkupDocument> D = NewDocument(u"<a><b>x</b></a>\nkeep\n<b/>\n<b>y</b>");
  const Ref<IxMarkupSelection> S = D->CreateMarkupSelection(At(D, 1, 12), At(D, 4, 6));
  const Ref<IxMarkupSelection> Caret = D->CreateMarkupSelection(At(D, 3, 2), At(D, 3, 2));
  auto Rename = [] {
    const auto R = std::make_shared<TyLineReplacements>();
    R->BeginLine(1);
    R->Add(5, 1, u"bee");
    R->Add(10, 1, u"bee");
    R->BeginLine(2);  // no pieces: dropped
    R->BeginLine(3);
    R->Add(2, 1, u"");
    R->BeginLine(4);
    R->Add(2, 1, u"bee");
    R->Add(7, 1, u"bee");
    R->EndLines();
    return R;
  };
  const V Before{u"<a><b>x</b></a>", u"keep", u"<b/>", u"<b>y</b>"};
  const V After{u"<a><bee>x</bee></a>", u"keep", u"</>", u"<bee>y</bee>"};
  int Events = 0;
  S->setOnText([&](auto&&...) { ++Events; });
  D->ReplaceOnLines(Rename());
  EXPECT_EQ(After, Lines(D));
  EXPECT_EQ(1, Events);
  EXPECT_EQ("1,16", Pos(S->getMarkupPoint1()));
  EXPECT_EQ("4,8", Pos(S->getMarkupPoint2()));
  EXPECT_EQ("3,2", Pos(Caret->getMarkupPoint1()));
  EXPECT_EQ(lcNotChanged, D->getIsLineDirty(2));
  for (Integer L : {1, 3, 4}) EXPECT_EQ(lcChangedAndNotSavedAndCurrentBlock, D->getIsLineDirty(L)) << L;
  // A marker in a line's new text moves back where its old text was.
  const Ref<IxMarkupSelection> Inside = D->CreateMarkupSelection(At(D, 4, 13), At(D, 4, 13));
  S->Undo(false);
  EXPECT_EQ(Before, Lines(D));
  EXPECT_EQ("4,9", Pos(Inside->getMarkupPoint1()));
  EXPECT_FALSE(D->getIsDirty());
  for (Integer L = 1; L <= 4; ++L) EXPECT_EQ(lcNotChanged, D->getIsLineDirty(L)) << L;
  EXPECT_FALSE(S->CanUndo());
  S->Redo(false);
  EXPECT_EQ(After, Lines(D));
  EXPECT_EQ(lcChangedAndNotSavedAndCurrentBlock, D->getIsLineDirty(4));
  EXPECT_EQ(lcNotChanged, D->getIsLineDirty(2));
  S->Undo(false);
  EXPECT_EQ(Before, Lines(D));
}

// Bad replacements raise before any line changes.
TEST(MarkupUndo, ReplaceOnLinesChecksEveryLineFirst) {
  const Ref<IxMarkupDocument> D = NewDocument(u"abc\ndef\nghi");
  struct TyBad {
    const char* Name;
    std::vector<std::pair<Integer, std::vector<std::pair<Integer, Integer>>>> Lines;  // line: (offset, count)
  };
  const TyBad Cases[] = {
      {"a piece past its line's end", {{1, {{1, 1}}}, {2, {{3, 2}}}}},
      {"overlapping pieces", {{1, {{1, 2}, {2, 1}}}}},
      {"lines out of order", {{2, {{1, 1}}}, {1, {{1, 1}}}}},
      {"a line after the last", {{1, {{1, 1}}}, {4, {{1, 0}}}}},
  };
  for (const TyBad& C : Cases) {
    SCOPED_TRACE(C.Name);
    const auto R = std::make_shared<TyLineReplacements>();
    for (const auto& [Line, Pieces] : C.Lines) {
      R->BeginLine(Line);
      for (const auto& [Offset, Count] : Pieces) R->Add(Offset, Count, u"X");
    }
    R->EndLines();
    EXPECT_THROW(D->ReplaceOnLines(R), EAssertionFailed);
    EXPECT_EQ((V{u"abc", u"def", u"ghi"}), Lines(D));
    EXPECT_FALSE(D->getMarkupSnapshots()->CanExec(edUndo));
  }
}

TEST(MarkupUndo, ReadOnlyDocumentIgnoresEdits) {
  const Ref<IxMarkupDocument> D = NewDocument(u"  a\nb");
  D->setIsReadOnly(true);
  const Ref<IxMarkupSelection> S = D->CreateMarkupSelection();
  int Events = 0;
  S->setOnBeforeText([&](auto&&...) { ++Events; });
  const String X = u"x";
  D->setText(At(D, 1, 1), At(D, 2, 1), u"x");
  S->setText(u"y");
  D->ReplaceOnLine(1, {{1, 1, X.data(), 1}});
  D->IncreaseIndent(1, 2, u" ");
  D->DecreaseIndent(1, 2, u"  ");
  EXPECT_EQ((V{u"  a", u"b"}), Lines(D));
  EXPECT_EQ(0, Events);
  EXPECT_FALSE(S->CanUndo());
}

// A large insertion keeps its owned lines in one packed block that its
// lines share: each line still reads as its own text through edits of
// single lines, copies of the range, undo and redo.
TEST(MarkupUndo, ReplacingEveryLineOfALargeTextAndUndoingIt) {
  String Old;
  for (int I = 1; I <= 40; ++I) Old += u"old " + String(size_t(I % 5), u'o') + u"\n";
  const Ref<IxMarkupDocument> D = NewDocument(Old);
  const V Before = Lines(D);
  const Ref<TxTextList> New = ::New<TxTextList>();
  V Replaced;
  for (int I = 1; I <= 5000; ++I) {
    // Owned texts of several lengths, an empty one among them.
    const String T = I == 7 ? String() : u"<r n='" + String(size_t(I % 4), u'x') + u"'/>";
    New->InsertAtEnd(T);
    Replaced.push_back(T);
  }
  ASSERT_EQ(New->getCount(), 5000);
  const Ref<IxMarkupSelection> S = D->CreateMarkupSelection();
  D->setTextInterval(D->getBeginOfDocument(), D->getEndOfDocument(), Ref<IxTextListRD>(New));
  ASSERT_EQ(Lines(D), Replaced);
  const Ref<IxTextListRD> L = D->getTextList();
  EXPECT_NE(L->getItems(2)->TextUTF16.Data(), nullptr) << "the lines share one packed block";
  EXPECT_EQ(L->getItems(2)->TextUTF16.Data(), L->getItems(40)->TextUTF16.Data());
  EXPECT_NE(L->getItems(1)->TextUTF16.Data(), L->getItems(4097)->TextUTF16.Data()) << "a block holds 4,096 lines";
  EXPECT_EQ(L->getItems(4097)->TextUTF16.Data(), L->getItems(5000)->TextUTF16.Data());
  // Typing into one packed line leaves its neighbours as they are.
  D->setText(At(D, 3, 3), At(D, 3, 3), u"typed");
  V Typed = Replaced;
  Typed[2].insert(2, u"typed");
  EXPECT_EQ(Lines(D), Typed);
  // A copy of the range shares the block and reads the same texts.
  const Ref<IxTextListRD> Copy = D->getTextInterval(At(D, 1, 1), At(D, 5000, 1));
  for (Integer I = 1; I <= 4999; ++I) EXPECT_EQ(Copy->getItems(I)->TextUTF16.getAsString(), Typed[size_t(I - 1)]);
  S->Undo(false);
  EXPECT_EQ(Lines(D), Replaced);
  S->Undo(false);
  EXPECT_EQ(Lines(D), Before);
  EXPECT_FALSE(D->getIsDirty());
  S->Redo(false);
  EXPECT_EQ(Lines(D), Replaced);
  S->Redo(false);
  EXPECT_EQ(Lines(D), Typed);
}

// A replacement of every line of a document large enough to be filled by
// several tasks, and its undo and redo: every line reads as it was, and the
// owned lines are packed by 4,096 whichever task packed them.
TEST(MarkupUndo, ReplacingEveryLineOfAHugeTextAndUndoingIt) {
  String Old;
  for (int I = 0; I < 90000; ++I) Old += u"<o n='" + String(size_t(I % 7), u'o') + u"'/>\n";
  const Ref<IxMarkupDocument> D = NewDocument(Old);
  const V Before = Lines(D);
  const Ref<TxTextList> New = ::New<TxTextList>();
  V Replaced;
  for (int I = 1; I <= 70000; ++I) {
    // Owned texts of several lengths, an empty one now and then.
    const String T = I % 1000 == 7 ? String() : u"<r n='" + String(size_t(I % 5), u'x') + u"'/>";
    New->InsertAtEnd(T);
    Replaced.push_back(T);
  }
  const Ref<IxMarkupSelection> S = D->CreateMarkupSelection();
  D->setTextInterval(D->getBeginOfDocument(), D->getEndOfDocument(), Ref<IxTextListRD>(New));
  ASSERT_EQ(Lines(D), Replaced);
  const Ref<IxTextListRD> L = D->getTextList();
  for (Integer B = 1; B * 4096 < 70000; ++B) {
    EXPECT_NE(L->getItems(B * 4096)->TextUTF16.Data(), nullptr) << B;
    EXPECT_EQ(L->getItems(B * 4096 - 4095)->TextUTF16.Data(), L->getItems(B * 4096)->TextUTF16.Data()) << B;
    EXPECT_NE(L->getItems(B * 4096)->TextUTF16.Data(), L->getItems(B * 4096 + 1)->TextUTF16.Data()) << B;
  }
  S->Undo(false);
  EXPECT_EQ(Lines(D), Before);
  EXPECT_FALSE(D->getIsDirty());
  S->Redo(false);
  EXPECT_EQ(Lines(D), Replaced);
  S->Undo(false);
  EXPECT_EQ(Lines(D), Before);
}

// A replacement of every line by a list handed over moves the records
// instead of copying them: the new lines are the list's own records, the
// list is left empty, and undo and redo move the old and the new records
// back and forth (the same text pointers each time), with their IDs, line
// states and the old lines' bookmarks. A replacement of part of the text
// still copies and leaves the list as it was.
TEST(MarkupUndo, ReplacingEveryLineByAHandedOverListMovesItsRecords) {
  const Ref<IxMarkupDocument> D = NewDocument(u"one\ntwo\nthree\nfour");
  const Ref<IxTextListRD> L = D->getTextList();
  auto Pointers = [&L] {
    std::vector<const Char*> R;
    for (Integer I = 1; I <= L->getCount(); ++I) R.push_back(L->getItems(I)->TextUTF16.P);
    return R;
  };
  auto IDs = [&L] {
    std::vector<Int64> R;
    for (Integer I = 1; I <= L->getCount(); ++I) R.push_back(L->getItems(I)->UniqueID);
    return R;
  };
  L->getTextItems()->setBookmark(3, 2);
  const std::vector<const Char*> OldP = Pointers();
  const std::vector<Int64> OldIDs = IDs();
  const Ref<TxTextList> New = ::New<TxTextList>();
  String NL;
  New->LoadFromText__PARALLEL__(u"<a>\n  <b/>\n</a>", NL);
  std::vector<const Char*> NewP;
  for (Integer I = 1; I <= 3; ++I) NewP.push_back(New->getItems(I)->TextUTF16.P);
  const Ref<IxMarkupSelection> S = D->CreateMarkupSelection();

  D->setTextIntervalTaking(D->getBeginOfDocument(), D->getEndOfDocument(), Ref<IxTextListRD>(New));
  const V Replaced{u"<a>", u"  <b/>", u"</a>"};
  ASSERT_EQ(Lines(D), Replaced);
  EXPECT_EQ(New->getCount(), 0) << "the list's records moved into the document";
  EXPECT_EQ(Pointers(), NewP);
  const std::vector<Int64> NewIDs = IDs();
  for (Integer I = 1; I <= 3; ++I) {
    EXPECT_EQ(D->getIsLineDirty(I), lcChangedAndNotSavedAndCurrentBlock) << I;
    EXPECT_GT(NewIDs[size_t(I - 1)], OldIDs.back()) << "fresh IDs";
  }
  EXPECT_EQ(L->getItems(3)->Bookmark, 0);
  EXPECT_TRUE(D->getIsDirty());

  for (int Round = 0; Round < 2; ++Round) {
    SCOPED_TRACE(Round);
    S->Undo(false);
    ASSERT_EQ(Lines(D), (V{u"one", u"two", u"three", u"four"}));
    EXPECT_EQ(Pointers(), OldP) << "the old records came back";
    EXPECT_EQ(IDs(), OldIDs);
    for (Integer I = 1; I <= 4; ++I) EXPECT_EQ(D->getIsLineDirty(I), lcNotChanged) << I;
    EXPECT_EQ(L->getItems(3)->Bookmark, 2);
    EXPECT_FALSE(D->getIsDirty());
    S->Redo(false);
    ASSERT_EQ(Lines(D), Replaced);
    EXPECT_EQ(Pointers(), NewP) << "the new records came back";
    EXPECT_EQ(IDs(), NewIDs);
  }
  // Edits after it undo on their own, down to the old text.
  D->setText(At(D, 2, 3), At(D, 2, 3), u"x");
  S->Undo(false);
  EXPECT_EQ(Lines(D), Replaced);
  S->Undo(false);
  EXPECT_EQ(Lines(D), (V{u"one", u"two", u"three", u"four"}));
  S->Redo(false);
  S->Redo(false);
  EXPECT_EQ(Lines(D), (V{u"<a>", u"  x<b/>", u"</a>"}));

  // Part of the text: the list is copied and stays as it was.
  const Ref<TxTextList> Part = ::New<TxTextList>();
  Part->LoadFromText__PARALLEL__(u"p\nq", NL);
  D->setTextIntervalTaking(At(D, 2, 1), D->getEndOfDocument(), Ref<IxTextListRD>(Part));
  EXPECT_EQ(Lines(D), (V{u"<a>", u"p", u"q"}));
  EXPECT_EQ(Part->getCount(), 2);
  S->Undo(false);
  EXPECT_EQ(Lines(D), (V{u"<a>", u"  x<b/>", u"</a>"}));
}

// A selection's text handed over for every line (a format's replacement)
// gives the new lines IDs of the document's own: distinct, above every ID
// before it and below every ID after it, also when the text is long enough
// for several load tasks; undo and redo bring each line's ID back.
TEST(MarkupUndo, TextHandedOverForEveryLineGetsTheDocumentsIDs) {
  for (const int Count : {3, 40000}) {
    SCOPED_TRACE(Count);
    const Ref<IxMarkupDocument> D = NewDocument(u"one\ntwo\nthree");
    const Ref<IxTextListRD> L = D->getTextList();
    auto IDs = [&L] {
      std::vector<Int64> R;
      for (Integer I = 1; I <= L->getCount(); ++I) R.push_back(L->getItems(I)->UniqueID);
      return R;
    };
    const std::vector<Int64> OldIDs = IDs();
    const Int64 Highest = *std::max_element(OldIDs.begin(), OldIDs.end());
    String Text;
    V Expected;
    for (int I = 0; I < Count; ++I) {
      Expected.push_back(u"  <l n='" + String(size_t(I % 9), u'n') + u"'/>");
      Text += Expected.back() + u"\n";
    }
    Expected.push_back(String());
    const Ref<IxMarkupSelection> S = D->CreateMarkupSelection(D->getBeginOfDocument(), D->getEndOfDocument());
    S->setTextTaking(std::move(Text));
    ASSERT_EQ(Lines(D), Expected);
    std::vector<Int64> NewIDs = IDs();
    std::vector<Int64> Sorted = NewIDs;
    std::sort(Sorted.begin(), Sorted.end());
    EXPECT_EQ(std::adjacent_find(Sorted.begin(), Sorted.end()), Sorted.end()) << "distinct IDs";
    EXPECT_GT(Sorted.front(), Highest) << "above the old lines' IDs";
    // An edit after it numbers its line above all of them.
    D->setText(At(D, 1, 1), At(D, 1, 1), u"x");
    EXPECT_GT(L->getItems(1)->UniqueID, Sorted.back());
    S->Undo(false);
    EXPECT_EQ(IDs(), NewIDs);
    S->Undo(false);
    EXPECT_EQ(IDs(), OldIDs);
    S->Redo(false);
    EXPECT_EQ(IDs(), NewIDs);
  }
}
