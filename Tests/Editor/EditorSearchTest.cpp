#include <gtest/gtest.h>

#include "Editor/EditorSearch_xT.h"
#include "Editor/WrapValues_y.h"
#include "EditorSupport.h"
#include "System/CaseTables_y.h"
#include "System/Utf_y.h"

namespace {

// An editor whose editing interpreter moves the selection as the search
// commands ask (point 1, the caret, at the match's end).
struct TySearchEditor {
  explicit TySearchEditor(StringView Text) : E(MakeTestEditor(Text)) {
    Mover = New<TyRecordingInterpreter>("ED", Log);
    Mover->Handles = TxEditorCommand::cmdMoveSelectionToWithScroll;
    Mover->Action = [this](const Ref<IxEditorCMD>& C) {
      const auto I = [&](Integer N) { return static_cast<Integer>(VariantToInt64(C->getParams(N))); };
      Select(I(4), I(3), I(2), I(1));
      ++Moves;
    };
    E->setEditorCMDInterpreterED(Mover);
  }
  void Select(Integer L1, Integer P1, Integer L2, Integer P2) {
    const Ref<IxMarkupDocument> D = E->getMarkupDocument();
    E->getMarkupSelection()->MoveTo(D->CreateMarkupPoint11(L1, P1), D->CreateMarkupPoint11(L2, P2));
  }
  // "(LineMin,LineposMin)-(LineMax,LineposMax)".
  std::string Selection() {
    const Ref<IxMarkupPoint> A = E->getMarkupSelection()->getMPMin(), B = E->getMarkupSelection()->getMPMax();
    return "(" + std::to_string(A->getLine()) + "," + std::to_string(A->getLinepos()) + ")-(" +
           std::to_string(B->getLine()) + "," + std::to_string(B->getLinepos()) + ")";
  }
  String Text() {
    const Ref<IyFIFO> F = E->CreateFIFOForceNL(u"\n");
    return String(reinterpret_cast<const Char*>(F->getReaderP()), size_t(F->getReaderCount() / 2));
  }
  Ref<TxEditor> E;
  std::vector<std::string> Log;
  Ref<TyRecordingInterpreter> Mover;
  int Moves = 0;
};

constexpr TxSearchOptions Fwd = soForward | soCaseSensitive;
constexpr TxSearchOptions Back = soCaseSensitive;

TEST(EditorSearch, SearchesBothWaysWithAndWithoutWrapping) {
  //                   1234567890123
  const String Text = u"cat dog cat\nbird cat\nend";
  const struct {
    Integer L1, P1, L2, P2;
    TxSearchOptions Options;
    const char* Expected;  // "" when nothing is found
    bool Wrapped;
  } Cases[] = {
      {1, 5, 1, 5, Fwd, "(1,9)-(1,12)", false},
      {1, 1, 1, 4, Fwd, "(1,9)-(1,12)", false},               // the selected match is passed
      {2, 7, 2, 7, Fwd | soWrapAround, "(1,1)-(1,4)", true},  // the match before the caret needs the wrap
      {3, 1, 3, 1, Fwd | soWrapAround, "(1,1)-(1,4)", true},
      {3, 1, 3, 1, Fwd, "", false},
      {1, 9, 1, 12, Back, "(1,1)-(1,4)", false},    // not the selection itself
      {1, 10, 1, 10, Back, "(1,9)-(1,12)", false},  // a match overlapping the limit counts
      {1, 1, 1, 1, Back | soWrapAround, "(2,6)-(2,9)", true},
      {1, 1, 1, 1, Back, "", false},
      {2, 1, 2, 1, Back, "(1,9)-(1,12)", false},
  };
  for (const auto& C : Cases) {
    TySearchEditor S(Text);
    S.Select(C.L1, C.P1, C.L2, C.P2);
    const std::string Before = S.Selection();
    TxEditorSearchReport R;
    const bool Found = S.E->Search(u"cat", C.Options, R);
    EXPECT_EQ(*C.Expected != 0, Found) << C.L1 << "," << C.P1;
    EXPECT_EQ(*C.Expected ? std::string(C.Expected) : Before, S.Selection()) << C.L1 << "," << C.P1;
    EXPECT_EQ(C.Wrapped, R.WrappedAround) << C.L1 << "," << C.P1;
    EXPECT_TRUE(R.SearchWhatErrorMessage.empty());
  }
}

// The only match lies on the caret's own line, before the caret (after it,
// searching back): the wrap comes back to that line and finds it.
TEST(EditorSearch, WrapAroundFindsAMatchOnTheCaretsOwnLine) {
  for (const auto& [Options, Caret] : {std::pair{Fwd | soWrapAround, 8}, std::pair{Back | soWrapAround, 2}}) {
    TySearchEditor S(u"x cat y z\nnone\nnothing");
    S.Select(1, Caret, 1, Caret);
    TxEditorSearchReport R;
    EXPECT_TRUE(S.E->Search(u"cat", Options, R)) << Caret;
    EXPECT_EQ("(1,3)-(1,6)", S.Selection()) << Caret;
    EXPECT_TRUE(R.WrappedAround) << Caret;
  }
}

TEST(EditorSearch, FailedLineSearchAnswersMinusOne) {
  TySearchEditor S(u"abc\nabc");
  Ref<IxEuroSearcher40> Euro = New<TxEuroSearcher40>(S.E.get());
  Integer A = 0, B = 0, C = 0, D = 0;
  bool Wrapped = true;
  EXPECT_FALSE(Euro->Search(2, 4, 2, 4, u"b", Fwd, A, B, C, D, Wrapped));
  EXPECT_EQ((std::vector<Integer>{-1, -1, -1, -1}), (std::vector<Integer>{A, B, C, D}));
  EXPECT_FALSE(Wrapped);
  EXPECT_EQ(0, S.Moves);
}

TEST(EditorSearch, TextsWithLineBreaksSearchBlocksOfLines) {
  TySearchEditor S(u"xa\nb\na\nbz\na");
  TxEditorSearchReport R;
  S.Select(1, 1, 1, 1);
  ASSERT_TRUE(S.E->Search(u"a\\nb", Fwd, R));
  EXPECT_EQ("(1,2)-(2,2)", S.Selection());
  ASSERT_TRUE(S.E->Search(u"a\\nb", Fwd, R));
  EXPECT_EQ("(3,1)-(4,2)", S.Selection());
  // The "a" of the last line has no line after it.
  EXPECT_FALSE(S.E->Search(u"a\\nb", Fwd, R));
  ASSERT_TRUE(S.E->Search(u"a\\nb", Back, R));
  EXPECT_EQ("(1,2)-(2,2)", S.Selection());
  // A regular expression spans lines only through "\n".
  S.Select(1, 1, 1, 1);
  EXPECT_FALSE(S.E->Search(u"a\\Rb", Fwd | soRegExpr | soWrapAround, R));
  EXPECT_FALSE(S.E->Search(u"a\\x0Ab", Fwd | soRegExpr | soWrapAround, R));
  ASSERT_TRUE(S.E->Search(u"(a)\\n(b)", Fwd | soRegExpr, R));
  EXPECT_EQ("(1,2)-(2,2)", S.Selection());
  // Replace translates the groups of the block it matched.
  ASSERT_TRUE(S.E->Replace(u"(a)\\n(b)", u"$2$1", Fwd | soRegExpr, R));
  EXPECT_EQ(u"xba\na\nbz\na", S.Text());
}

// A hit over lines ends right after its last character: at the end of a
// line it ends on, at the head of the next line when it takes the line
// break, on the last line too, and with either line break.
TEST(EditorSearch, AHitOverLinesEndsRightAfterItsLastCharacter) {
  const struct {
    const char16_t *Text, *What;
    const char* Expected;
  } Cases[] = {
      {u"xa\nb\nc", u"a\\nb", "(1,2)-(2,2)"},     {u"xa\nb\nc", u"a\\n", "(1,2)-(2,1)"},
      {u"xa\nb\nc", u"b\\nc", "(2,1)-(3,2)"},     {u"xa\nbc\nd", u"a\\nbc\\n", "(1,2)-(3,1)"},
      {u"xa\r\nb\r\nc", u"a\\nb", "(1,2)-(2,2)"}, {u"xa\r\nb\r\nc", u"a\\n", "(1,2)-(2,1)"},
  };
  for (const auto& C : Cases) {
    TySearchEditor S(C.Text);
    S.Select(1, 1, 1, 1);
    TxEditorSearchReport R;
    EXPECT_TRUE(S.E->Search(C.What, Fwd, R)) << CharToUTF8Lenient(C.What);
    EXPECT_EQ(C.Expected, S.Selection()) << CharToUTF8Lenient(C.What);
  }
}

TEST(EditorSearch, EmptyMatchesAreSteppedPast) {
  TySearchEditor S(u"ab\ncd");
  TxEditorSearchReport R;
  S.Select(1, 2, 1, 2);
  ASSERT_TRUE(S.E->Search(u"^", Fwd | soRegExpr | soWrapAround, R));
  EXPECT_EQ("(2,1)-(2,1)", S.Selection());
  S.Select(1, 3, 1, 3);
  ASSERT_TRUE(S.E->Search(u"x*", Fwd | soRegExpr, R));
  EXPECT_EQ("(1,3)-(1,3)", S.Selection());
  S.Select(2, 3, 2, 3);
  ASSERT_TRUE(S.E->Search(u"x*", Back | soRegExpr, R));
  EXPECT_EQ("(2,2)-(2,2)", S.Selection());
  // An empty plain search text finds the empty text at the caret.
  S.Select(1, 2, 1, 2);
  EXPECT_TRUE(S.E->Search(u"", Fwd | soWrapAround, R));
  EXPECT_EQ("(1,2)-(1,2)", S.Selection());
}

TEST(EditorSearch, ReplaceReplacesOnlyAMatchThenMovesOn) {
  TySearchEditor S(u"one two one two");
  TxEditorSearchReport R;
  S.Select(1, 1, 1, 1);
  // Not a match: only moves to the next one.
  ASSERT_TRUE(S.E->Replace(u"two", u"2", Fwd, R));
  EXPECT_EQ(u"one two one two", S.Text());
  EXPECT_EQ("(1,5)-(1,8)", S.Selection());
  ASSERT_TRUE(S.E->Replace(u"two", u"2", Fwd, R));
  EXPECT_EQ(u"one 2 one two", S.Text());
  EXPECT_EQ("(1,11)-(1,14)", S.Selection());
  // The last one replaced; nothing left to move to.
  EXPECT_FALSE(S.E->Replace(u"two", u"2", Fwd, R));
  EXPECT_EQ(u"one 2 one 2", S.Text());
}

// A selection that only starts a match ("tw" of "two") is no match: nothing
// is replaced, the selection moves to a whole match.
TEST(EditorSearch, ReplaceWithASelectionThatOnlyStartsAMatch) {
  TySearchEditor S(u"one two one two");
  TxEditorSearchReport R;
  S.Select(1, 5, 1, 7);
  ASSERT_TRUE(S.E->Replace(u"two", u"2", Fwd, R));
  EXPECT_EQ(u"one two one two", S.Text());
  EXPECT_EQ("(1,13)-(1,16)", S.Selection());
}

TEST(EditorSearch, ReplaceAllIsOneChangeAndMovesTheSelection) {
  TySearchEditor S(u"ab ab\nxab\nab");
  // The selection from inside the second "ab" to the end of "xab".
  S.Select(1, 5, 2, 4);
  // The change is told as a typed key's is (background validation starts
  // on it), once.
  int Told = 0;
  S.E->OnTextChanged = [&Told](TxEditor*) { ++Told; };
  TxEditorReplaceReport R;
  ASSERT_TRUE(S.E->ReplaceAll(u"ab", u"long", Fwd, R));
  EXPECT_EQ(Told, 1);
  S.E->OnTextChanged = nullptr;
  EXPECT_EQ(4, R.ReplaceCount);
  EXPECT_EQ(u"long long\nxlong\nlong", S.Text());
  // A selection end inside a match moves to the end of the replacement.
  EXPECT_EQ("(1,10)-(2,6)", S.Selection());
  S.E->getMarkupSelection()->Undo(true);
  EXPECT_EQ(u"ab ab\nxab\nab", S.Text());

  // The first fully visible line stays where it was (the caret is in
  // view).
  String Long;
  for (int I = 0; I < 40; ++I) Long += u"line ab\n";
  TySearchEditor T(Long);
  T.E->setFirstFullyVisibleLineRow(MakeLineRow(12, 0));
  T.Select(15, 1, 15, 1);
  ASSERT_EQ(12, T.E->getFirstFullyVisibleLineRow()->getLine()->getLine());
  ASSERT_TRUE(T.E->ReplaceAll(u"ab", u"x", Fwd, R));
  EXPECT_EQ(40, R.ReplaceCount);
  EXPECT_EQ(12, T.E->getFirstFullyVisibleLineRow()->getLine()->getLine());

  // Replace rest backward: from the start of the document to the end of
  // the selection; forward: from its start to the end.
  TySearchEditor B(u"ab ab\nab\nab");
  B.Select(2, 1, 2, 3);
  ASSERT_TRUE(B.E->ReplaceRest(u"ab", u"-", Back, R));
  EXPECT_EQ(3, R.ReplaceCount);
  EXPECT_EQ(u"- -\n-\nab", B.Text());
  TySearchEditor F(u"ab ab\nab\nab");
  F.Select(2, 1, 2, 3);
  ASSERT_TRUE(F.E->ReplaceRest(u"ab", u"-", Fwd, R));
  EXPECT_EQ(u"ab ab\n-\n-", F.Text());
  // Regular expressions replace across lines in the whole text.
  ASSERT_TRUE(F.E->ReplaceAll(u"-\\x0A-", u"+", Fwd | soRegExpr, R));
  EXPECT_EQ(u"ab ab\n+", F.Text());
}

// A Replace All that keeps every line break edits the lines it touches in
// place: every line keeps its record (its bookmark and identity), undo and
// redo bring each text back. One that joins lines replaces the text whole.
TEST(EditorSearch, ReplaceAllThatKeepsTheLinesEditsThemInPlace) {
  TySearchEditor S(u"one ab\ntwo\nab ab three\nfour");
  const Ref<IxTextItems> Items = S.E->getTextItems();
  Items->setBookmark(2, 1);
  Items->setBookmark(3, 2);
  std::vector<Int64> IDs;
  for (Integer L = 1; L <= 4; ++L) IDs.push_back(Items->getItems(L)->UniqueID);
  TxEditorReplaceReport R;
  ASSERT_TRUE(S.E->ReplaceAll(u"ab", u"xyz", Fwd, R));
  EXPECT_EQ(3, R.ReplaceCount);
  EXPECT_EQ(u"one xyz\ntwo\nxyz xyz three\nfour", S.Text());
  EXPECT_EQ(1, Items->getItems(2)->Bookmark);
  EXPECT_EQ(2, Items->getItems(3)->Bookmark);
  // Untouched lines keep their identity; the touched ones get new ones.
  EXPECT_EQ(IDs[1], Items->getItems(2)->UniqueID);
  EXPECT_EQ(IDs[3], Items->getItems(4)->UniqueID);
  EXPECT_NE(IDs[0], Items->getItems(1)->UniqueID);
  S.E->getMarkupSelection()->Undo(true);
  EXPECT_EQ(u"one ab\ntwo\nab ab three\nfour", S.Text());
  EXPECT_EQ(IDs[0], Items->getItems(1)->UniqueID);
  S.E->getMarkupSelection()->Redo(true);
  EXPECT_EQ(u"one xyz\ntwo\nxyz xyz three\nfour", S.Text());
  EXPECT_EQ(2, Items->getItems(3)->Bookmark);
  // A line break moved within the same count of lines: still in place.
  ASSERT_TRUE(S.E->ReplaceAll(u"two\\x0Axyz", u"two xyz\\n", Fwd | soRegExpr, R));
  EXPECT_EQ(u"one xyz\ntwo xyz\n xyz three\nfour", S.Text());
  EXPECT_EQ(IDs[3], Items->getItems(4)->UniqueID);
  // Fewer lines: the whole text.
  ASSERT_TRUE(S.E->ReplaceAll(u"\\x0Afour", u"", Fwd | soRegExpr, R));
  EXPECT_EQ(u"one xyz\ntwo xyz\n xyz three", S.Text());
  S.E->getMarkupSelection()->Undo(true);
  EXPECT_EQ(u"one xyz\ntwo xyz\n xyz three\nfour", S.Text());
}

// A read-only editor takes no replacement, whichever way it is reached: no
// change, no count of replacements that did not happen.
TEST(EditorSearch, AReadOnlyEditorReplacesNothingAndCountsNothing) {
  TySearchEditor S(u"ab ab\nab");
  S.E->setIsReadOnly(true);
  ASSERT_TRUE(S.E->getIsReadOnly());
  TxEditorReplaceReport R;
  EXPECT_FALSE(S.E->ReplaceAll(u"ab", u"x", Fwd, R));
  EXPECT_EQ(0, R.ReplaceCount);
  S.Select(1, 1, 1, 1);
  EXPECT_FALSE(S.E->ReplaceRest(u"ab", u"x", Fwd, R));
  EXPECT_EQ(0, R.ReplaceCount);
  // Replace on a selected match only moves on to the next one.
  S.Select(1, 1, 1, 3);
  TxEditorSearchReport F;
  EXPECT_TRUE(S.E->Replace(u"ab", u"x", Fwd, F));
  EXPECT_EQ(u"ab ab\nab", S.Text());
}

TEST(EditorSearch, ErrorsGoToTheReportsAndChangeNothing) {
  TySearchEditor S(u"abc abc");
  TxEditorSearchReport R;
  EXPECT_FALSE(S.E->Search(u"a(b", Fwd | soRegExpr, R));
  EXPECT_EQ(3, R.SearchWhatErrorOffset);
  ASSERT_FALSE(R.SearchWhatErrorMessage.empty());
  EXPECT_EQ(u'.', R.SearchWhatErrorMessage.back());
  EXPECT_EQ(R.SearchWhatErrorMessage[0], CaseUpper(R.SearchWhatErrorMessage[0]));

  TxEditorReplaceReport P;
  EXPECT_FALSE(S.E->ReplaceAll(u"(b)", u"x$2", Fwd | soRegExpr, P));
  EXPECT_EQ(u"Subpattern does not exist: $2.", P.ReplaceWithErrorMessage);
  EXPECT_EQ(1, P.ReplaceWithErrorOffset);
  EXPECT_EQ(-1, P.SearchWhatErrorOffset);
  EXPECT_TRUE(P.SearchWhatErrorMessage.empty());
  EXPECT_EQ(0, P.ReplaceCount);
  EXPECT_EQ(u"abc abc", S.Text());
  EXPECT_EQ("Subpattern does not exist: $2.",
            CharToUTF8Lenient(NormalizeSearchError(u"subpattern does not exist: $2")));
}

}  // namespace
