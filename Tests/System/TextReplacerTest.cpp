#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "System/PCRE2Escaper_y.h"
#include "System/Quill_y.h"
#include "System/StringReplace_y.h"
#include "System/TextReplacer_y.h"

namespace {

struct TyOutcome {
  bool Replaced = false;
  String Text;
  Int64 Count = -1;
  TyArrayOfInt64 Markers;
};

TyOutcome RunReplace(StringView Text, Int64 Head, Int64 Tail, StringView What, StringView With,
                     bool CaseSensitive = true, bool WholeWord = false, TyArrayOfInt64 Markers = {}) {
  Ref<IyReplacer> R = New<CyTextReplacer>(What, With, CaseSensitive, WholeWord);
  Ref<IyFIFO> FIFO;
  TyOutcome O;
  O.Markers = std::move(Markers);
  O.Replaced = R->Replace(Text.data(), static_cast<Int64>(Text.size()), Head, Tail, FIFO, O.Markers, O.Count);
  EXPECT_EQ(O.Replaced, FIFO != nullptr);
  if (FIFO) {
    EXPECT_EQ(0, FIFO->getReaderCount() % 2);
    O.Text.assign(reinterpret_cast<const Char*>(FIFO->getReaderP()), FIFO->getReaderCount() / 2);
  }
  return O;
}

TEST(TextReplacer, ReplacesOnlyInsideTheInterval) {
  //                       0123456789
  TyOutcome O = RunReplace(u"ab ab ab ab", 2, 9, u"ab", u"XYZ");
  EXPECT_TRUE(O.Replaced);
  EXPECT_EQ(2, O.Count);
  EXPECT_EQ(u"ab XYZ XYZ ab", O.Text);

  // A match that crosses the tail is not inside.
  O = RunReplace(u"ab ab", 0, 4, u"ab", u"-");
  EXPECT_EQ(1, O.Count);
  EXPECT_EQ(u"- ab", O.Text);
  // Matches never overlap: the search goes on after each one.
  EXPECT_EQ(u"aa", RunReplace(u"aaaa", 0, 4, u"aa", u"a").Text);
}

TEST(TextReplacer, AnswersFalseForBadIntervalsAndNoMatch) {
  const struct { Int64 Head, Tail; } Bad[] = {{-1, 3}, {6, 6}, {3, 2}, {0, 6}, {3, 5}, {0, 2}};
  for (const auto& B : Bad) {
    TyOutcome O = RunReplace(u"xxaxx", B.Head, B.Tail, u"a", u"b");
    EXPECT_FALSE(O.Replaced) << B.Head << ".." << B.Tail;
    EXPECT_EQ(-1, O.Count);
  }
  EXPECT_FALSE(RunReplace(u"", 0, 0, u"a", u"b").Replaced);
  // An empty search text matches only emptily: nothing is replaced.
  EXPECT_FALSE(RunReplace(u"abc", 0, 3, u"", u"b").Replaced);
}

TEST(TextReplacer, CountingPassReportsTheDeltas) {
  Ref<IyReplacer> R = New<CyTextReplacer>(u"aa", u"a", true, false);
  const String T = u"aaaa";
  TyArrayOfInt64 Markers{0, 1, 2, 3, 4};
  Int64 Delta = 9, MaxDelta = 9, Count = 9;
  ASSERT_TRUE(R->Replace(T.data(), 4, 0, 4, Markers, Delta, MaxDelta, Count));
  EXPECT_EQ(-2, Delta);
  EXPECT_EQ(0, MaxDelta);
  EXPECT_EQ(2, Count);
  // At a match's start a marker stays; inside or at its end it goes to the
  // end of the replacement.
  EXPECT_EQ((TyArrayOfInt64{0, 1, 1, 2, 2}), Markers);
}

TEST(TextReplacer, WholeWordsSeeTheContextOutsideTheInterval) {
  EXPECT_EQ(u"x x concat x_cat x", RunReplace(u"cat cat concat x_cat cat", 0, 24, u"cat", u"x", true, true).Text);
  // The interval starts inside the word "concat": its "cat" is no word.
  TyOutcome O = RunReplace(u"concat cat", 3, 10, u"CAT", u"dog", false, true);
  EXPECT_EQ(u"concat dog", O.Text);
  EXPECT_EQ(1, O.Count);
  // Letters beyond ASCII are word characters.
  EXPECT_FALSE(RunReplace(u"\u00e9cat", 0, 4, u"cat", u"x", true, true).Replaced);
  // A text beginning with a non-word character needs a word character
  // before it to start at a boundary.
  EXPECT_EQ(u"a* -x", RunReplace(u"a-x -x", 0, 6, u"-x", u"*", true, true).Text);

  // The same rules for a search too long for the library.
  String Long(40000, u'w');
  String Text = u"a" + Long + u" " + Long + u"." + Long + u"_";
  TyOutcome L = RunReplace(Text, 0, static_cast<Int64>(Text.size()), Long, u"x", false, true);
  EXPECT_EQ(1, L.Count);
  EXPECT_EQ(u"a" + Long + u" x." + Long + u"_", L.Text);
}

TEST(TextReplacer, ASearchTooLongForTheLibraryPairsCaseVariantsBeyondASCII) {
  // The Kelvin sign, "K" and "k" are one letter when case is ignored.
  const String Long(40000, u'w');
  const String Text = Long + u"k." + Long + u"K." + Long + u"\u212A.";
  const auto Size = static_cast<Int64>(Text.size());
  for (const String& What : {Long + u"\u212A", Long + u"k"}) {
    TyOutcome O = RunReplace(Text, 0, Size, What, u"x", false, false);
    EXPECT_EQ(3, O.Count);
    EXPECT_EQ(u"x.x.x.", O.Text);
  }
  EXPECT_EQ(1, RunReplace(Text, 0, Size, Long + u"\u212A", u"x", true, false).Count);
}

TEST(TextReplacer, MarkersMoveWithTheText) {
  //  text:  a b c X X d e X X f     (0..10), "XX" -> "yyy"
  //  new:   a b c y y y d e y y y f
  TyOutcome O = RunReplace(u"abcXXdeXXf", 0, 10, u"XX", u"yyy", true, false, {0, 3, 4, 5, 7, 8, 9, 10, -1});
  EXPECT_EQ(u"abcyyydeyyyf", O.Text);
  EXPECT_EQ((TyArrayOfInt64{0, 3, 6, 6, 8, 11, 11, 12, -1}), O.Markers);

  // A shorter replacement: markers inside go to its end.
  O = RunReplace(u"aLONGb", 0, 6, u"LONG", u"s", true, false, {1, 2, 4, 5, 6});
  EXPECT_EQ(u"asb", O.Text);
  EXPECT_EQ((TyArrayOfInt64{1, 2, 2, 2, 3}), O.Markers);
}

TEST(TextReplacer, TextsHoldingTheNullCharacterAreSearchedWhole) {
  // "a", U+0000, "b" is one search text, not "a".
  const String What(u"a\0b", 3), Text(u"a a\0b ab", 8);
  TyOutcome O = RunReplace(Text, 0, 8, What, u"X");
  EXPECT_EQ(1, O.Count);
  EXPECT_EQ(u"a X ab", O.Text);
  EXPECT_EQ(u"a X ab", ReplaceAllText(Text, What, u"X", false));
  EXPECT_EQ(u"a X ab", ReplaceAllText(Text, What, u"X", true));
}

String UnescapeNewline(StringView Escaped, StringView NL) {
  String R;
  for (size_t I = 0; I < Escaped.size(); ++I) {
    if (Escaped[I] == u'\\' && I + 1 < Escaped.size() && Escaped[I + 1] == u'n') {
      R += NL;
      ++I;
    } else {
      R += Escaped[I];
    }
  }
  return R;
}

TEST(TextReplacer, EachMatchCountsWithItsOwnLength) {
  // The escaped "\n" matches CR LF as well as LF: the text after each match
  // moves by that match's length, not by the search text's.
  Ref<IyReplacer> R = New<CyTextReplacer>(u"a\\nb", u"<\\n>", true, u"\n", false, &UnescapeNewline);
  const String T = u"a\r\nb-a\nb-";
  TyArrayOfInt64 Markers{5, 8, 9};
  Ref<IyFIFO> FIFO;
  Int64 Count = 0;
  ASSERT_TRUE(R->Replace(T.data(), Int64(T.size()), 0, Int64(T.size()), FIFO, Markers, Count));
  EXPECT_EQ(2, Count);
  EXPECT_EQ(u"<\n>-<\n>-", String(reinterpret_cast<const Char*>(FIFO->getReaderP()), FIFO->getReaderCount() / 2));
  EXPECT_EQ((TyArrayOfInt64{4, 7, 8}), Markers);
}

TEST(TextReplacer, LiteralSearchesShareCompiledCode) {
  TyPCRE2Code::ClearCache();
  auto Code = [](StringView What, bool CaseSensitive, bool WholeWord, bool UseCache = true) {
    return New<CyTextSearcher>(What, CaseSensitive, StringView(), WholeWord, nullptr, UseCache)->getCode();
  };
  Ref<CyTextSearcher> A = New<CyTextSearcher>(u"a+b", true, StringView(), false);
  EXPECT_EQ(A->getCode(), Code(u"a+b", true, false));
  EXPECT_NE(A->getCode(), Code(u"a+b", false, false));
  EXPECT_NE(A->getCode(), Code(u"a+b", true, true));
  EXPECT_NE(A->getCode(), Code(u"a+b", true, false, false));
  for (int I = 0; I < 40; ++I) Code(u"x" + String(I, u'y'), true, false);
  EXPECT_NE(A->getCode(), Code(u"a+b", true, false));  // evicted, compiled anew
  EXPECT_TRUE(A->IsCompiledToMachineCode());

  Int64 Head = -1, Count = -1;
  StringView T = u"aab a+b";
  EXPECT_TRUE(A->SearchForward(T.data(), 7, 0, 7, Head, Count));
  EXPECT_EQ(4, Head);
  EXPECT_EQ(3, Count);
}

TEST(TextReplacer, ThreadsReplaceAtTheSameTime) {
  std::vector<std::thread> Threads;
  std::vector<int> Wrong(8, 0);
  for (int T = 0; T < 8; ++T)
    Threads.emplace_back([T, &Wrong] {
      String What = T % 2 ? u"even" : u"odd";
      for (int I = 0; I < 300; ++I) {
        String Text = u"odd even ODD EVEN " + What;
        String Got = RunReplace(Text, 0, static_cast<Int64>(Text.size()), What, u"*", false).Text;
        if (Got != (T % 2 ? u"odd * ODD * *" : u"* even * EVEN *")) ++Wrong[T];
        if (I % 50 == 0) TyPCRE2Code::ClearCache();
      }
    });
  for (auto& Th : Threads) Th.join();
  EXPECT_EQ(std::vector<int>(8, 0), Wrong);
}

}  // namespace
