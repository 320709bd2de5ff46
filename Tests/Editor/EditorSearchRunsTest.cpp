// A forward search passes over runs of loaded lines that cannot hold a
// match: lines edited after loading keep their text elsewhere while the
// loaded block still holds the old one, so the runs must end at them.
#include <gtest/gtest.h>

#include <string>

#include "Editor/EditorSearch_xT.h"
#include "Editor/EditorSupport.h"

namespace {

// "line N" on 300 lines; lines 50 and 150 hold "needle" as loaded.
String RunsText() {
  String T;
  for (Integer L = 1; L <= 300; ++L) {
    const std::string S = "line " + std::to_string(L) + (L == 50 || L == 150 ? " needle" : "") + "\n";
    T += String(S.begin(), S.end());
  }
  return T;
}

// The line of the first match after (Linepos, Line), or -1; Wrapped tells
// whether the search went round.
Integer FindFrom(const Ref<TxEditor>& E, StringView What, TxSearchOptions Options, Integer Line, Integer Linepos,
                 bool& Wrapped) {
  Integer L1 = 0, P1 = 0, L2 = 0, P2 = 0;
  if (!New<TxEuroSearcher40>(E.get())->Search(Line, Linepos, Line, Linepos, What, Options, L1, P1, L2, P2, Wrapped))
    return -1;
  return L1;
}

TEST(EditorSearchRuns, EditedLinesInsideALoadedBlockAreSearchedByTheirPresentText) {
  const Ref<TxEditor> E = MakeTestEditor(RunsText());
  const Ref<IxMarkupDocument> D = E->getMarkupDocument();
  ASSERT_NE(E->getTextItems()->getItems(100)->TextUTF16.Data(), nullptr) << "the lines share a loaded block";
  // Line 50 loses its match, line 100 gains one; both now live outside
  // the block, which still holds their old texts.
  D->setText(D->CreateMarkupPoint(9, 50), D->CreateMarkupPoint(15, 50), u"x");
  D->setText(D->CreateMarkupPoint(9, 100), D->CreateMarkupPoint(9, 100), u" needle");
  ASSERT_EQ(LineText(E, 50), u"line 50 x");
  ASSERT_EQ(LineText(E, 100), u"line 100 needle");
  bool Wrapped = false;
  struct Case {
    TxSearchOptions Options;
    Integer Line, Expected;
    bool Wrapped;
  };
  const TxSearchOptions F = soForward | soCaseSensitive;
  for (const Case C : {Case{F, 1, 100, false}, Case{F, 101, 150, false}, Case{F, 151, -1, false},
                       Case{TxSearchOptions(F | soWrapAround), 151, 100, true},
                       // Ignoring case: both cases of the first unit count.
                       Case{soForward, 1, 100, false}, Case{TxSearchOptions(soForward | soRegExpr), 101, 150, false}}) {
    SCOPED_TRACE(C.Line);
    EXPECT_EQ(FindFrom(E, C.Options & soCaseSensitive ? u"needle" : u"NEEDLE", C.Options, C.Line, 1, Wrapped),
              C.Expected);
    if (C.Expected > 0) {
      EXPECT_EQ(Wrapped, C.Wrapped);
    }
  }
  // A unit in the last line of the text, and an empty document.
  D->setText(D->CreateMarkupPoint(1, 301), D->CreateMarkupPoint(1, 301), u"needle");
  EXPECT_EQ(FindFrom(E, u"needle", F, 151, 1, Wrapped), 301);
  EXPECT_EQ(FindFrom(MakeTestEditor(u""), u"needle", F | soWrapAround, 1, 1, Wrapped), -1);
}

// "line N" on 12,000 lines (the store's loaded runs hold a few thousand
// each); lines 2000, 6000 and 11000 hold "needle" as loaded.
String ManyRunsText() {
  String T;
  for (Integer L = 1; L <= 12000; ++L) {
    const std::string S = "line " + std::to_string(L) + (L == 2000 || L == 6000 || L == 11000 ? " needle" : "") + "\n";
    T += String(S.begin(), S.end());
  }
  return T;
}

TEST(EditorSearchRuns, SearchesAcrossLoadedRunsSeeEditsAndMovedLines) {
  const Ref<TxEditor> E = MakeTestEditor(ManyRunsText());
  const Ref<IxMarkupDocument> D = E->getMarkupDocument();
  const TxSearchOptions F = soForward | soCaseSensitive;
  bool Wrapped = false;
  ASSERT_EQ(FindFrom(E, u"needle", F, 1, 1, Wrapped), 2000);
  ASSERT_EQ(FindFrom(E, u"needle", F, 2001, 1, Wrapped), 6000);
  // The needle of line 2000 typed away, one typed into line 4000, and two
  // lines inserted before line 5000: the later lines move down by two.
  D->setText(D->CreateMarkupPoint(11, 2000), D->CreateMarkupPoint(17, 2000), u"x");
  D->setText(D->CreateMarkupPoint(10, 4000), D->CreateMarkupPoint(10, 4000), u" needle");
  D->setText(D->CreateMarkupPoint(1, 5000), D->CreateMarkupPoint(1, 5000), u"new\nnew\n");
  ASSERT_EQ(LineText(E, 2000), u"line 2000 x");
  ASSERT_EQ(LineText(E, 6002), u"line 6000 needle");
  struct Case {
    TxSearchOptions Options;
    Integer Line, Expected;
  };
  for (const Case C : {Case{F, 1, 4000}, Case{F, 4001, 6002}, Case{F, 6003, 11002}, Case{F, 11003, -1},
                       Case{TxSearchOptions(F | soRegExpr), 4001, 6002}, Case{soForward, 6003, 11002}}) {
    SCOPED_TRACE(C.Line);
    EXPECT_EQ(FindFrom(E, C.Options & soCaseSensitive ? u"needle" : u"NEEDLE", C.Options, C.Line, 1, Wrapped),
              C.Expected);
  }
  // A whole block of lines removed: the needles behind it move up.
  D->setText(D->CreateMarkupPoint(1, 7000), D->CreateMarkupPoint(1, 9000), u"");
  EXPECT_EQ(FindFrom(E, u"needle", F, 6003, 1, Wrapped), 9002);
  EXPECT_EQ(LineText(E, 9002), u"line 11000 needle");
  // Undo brings the lines back where they were.
  D->CreateMarkupSelection()->Undo(false);
  EXPECT_EQ(FindFrom(E, u"needle", F, 6003, 1, Wrapped), 11002);
}

}  // namespace
