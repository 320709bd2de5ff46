#include <gtest/gtest.h>

#include "System/PCRE2Escaper_y.h"
#include "System/RegExprReplacer_y.h"
#include "System/TextSearcher_y.h"

namespace {

String UnescapeLF(StringView Escaped, StringView NL) {
  // Enough of the one-line escaping for these tests: "\n" and "\t".
  String R;
  for (size_t I = 0; I < Escaped.size(); ++I) {
    if (Escaped[I] == u'\\' && I + 1 < Escaped.size() && (Escaped[I + 1] == u'n' || Escaped[I + 1] == u't')) {
      R += Escaped[++I] == u'n' ? String(NL) : String(u"\t");
    } else {
      R += Escaped[I];
    }
  }
  return R;
}

TEST(PCRE2Escaper, TheReferenceConversionsHold) {
  EXPECT_NO_THROW(CyPCRE2Escaper::CheckExamples());
  // A backslash and a full stop stay exactly that.
  EXPECT_EQ(u"\\\\\\.", CyPCRE2Escaper::EscapeActiveNewlineTab(u"\\."));
  EXPECT_EQ(u"\u00ff\u0100\\\u00fe\\\u0080", CyPCRE2Escaper::EscapePassiveNewlineTab(u"\u00ff\u0100\u00fe\u0080"));
}

TEST(TextSearcher, ActiveLineBreaksMatchAnyBreakPassiveOnesThemselves) {
  Ref<IySearcher> Active = New<CyTextSearcher>(u"a\\nb", true, u"\r\n", false);
  Ref<IySearcher> Passive = New<CyTextSearcher>(u"a\\nb", true, StringView(), false);
  Int64 Off = 0, Count = 0;
  for (StringView T : {StringView(u"xa\nb"), StringView(u"xa\rb"), StringView(u"xa\r\nb")}) {
    EXPECT_TRUE(Active->SearchForward(T.data(), Int64(T.size()), 0, Int64(T.size()), Off, Count));
    EXPECT_EQ(1, Off);
    EXPECT_EQ(Int64(T.size()) - 1, Count);
    EXPECT_FALSE(Passive->SearchForward(T.data(), Int64(T.size()), 0, Int64(T.size()), Off, Count));
  }
  StringView L = u"a\\nb";
  EXPECT_TRUE(Passive->SearchForward(L.data(), 4, 0, 4, Off, Count));
  EXPECT_EQ(4, Count);
  // Translate unescapes with the searcher's newline.
  EXPECT_EQ(u"x\r\ny", New<CyTextSearcher>(u"a", true, u"\r\n", false, &UnescapeLF)->Translate(u"x\\ny"));
  EXPECT_EQ(u"x\\ny", New<CyTextSearcher>(u"a", true, StringView(), false)->Translate(u"x\\ny"));
}

TEST(TextSearcher, SearchesFollowTheContract) {
  Ref<IySearcher> S = New<CyTextSearcher>(u"ab", false, StringView(), false);
  const String T = u"xAB ab ab";
  const Int64 N = Int64(T.size());
  Int64 Off = 7, Count = 7;
  // Bad intervals leave the outputs alone.
  EXPECT_FALSE(S->SearchForward(T.data(), N, 5, 4, Off, Count));
  EXPECT_FALSE(S->SearchForward(T.data(), N, -1, 4, Off, Count));
  EXPECT_FALSE(S->SearchBackward(T.data(), N, 0, N + 1, Off, Count));
  EXPECT_EQ(7, Off);
  // A match ending past the tail is found but not accepted.
  EXPECT_FALSE(S->SearchForward(T.data(), N, 2, 5, Off, Count));
  EXPECT_EQ(4, Off);
  EXPECT_TRUE(S->SearchForward(T.data(), N, 2, 6, Off, Count));
  EXPECT_FALSE(S->SearchForward(T.data(), N, 8, N, Off, Count));
  EXPECT_EQ(-1, Off);
  EXPECT_EQ(-1, Count);
  // Backward keeps the last match of the interval.
  EXPECT_TRUE(S->SearchBackward(T.data(), N, 0, 6, Off, Count));
  EXPECT_EQ(4, Off);
  // With an offset: no checks, an offset outside the subject finds nothing.
  EXPECT_TRUE(S->SearchWithOffset(T.data(), N, 5, Off, Count));
  EXPECT_EQ(7, Off);
  EXPECT_FALSE(S->SearchWithOffset(T.data(), N, N + 3, Off, Count));
  // Partial matching of a subject that ends inside the text.
  StringView Tail = u"xxa";
  EXPECT_EQ(smPartial, S->SearchPartial(Tail.data(), 3));
  EXPECT_EQ(smNoMatch, S->SearchPartial(Tail.data(), 2));
  EXPECT_EQ(smMatch, S->SearchPartial(T.data(), N));
}

TEST(RegExprSearcher, EmptyMatchesCountOnlyWithAnOffset) {
  Ref<IySearcher> S = New<CyRegExprSearcher>(u"x*", true, u"\n");
  StringView T = u"abx";
  Int64 Off = 0, Count = 0;
  EXPECT_FALSE(S->SearchForward(T.data(), 3, 0, 3, Off, Count));
  EXPECT_EQ(0, Off);
  EXPECT_EQ(0, Count);
  EXPECT_TRUE(S->SearchWithOffset(T.data(), 3, 1, Off, Count));
  EXPECT_EQ(1, Off);
  EXPECT_EQ(0, Count);
}

TEST(RegExprSearcher, NewlineEscapesBecomeLineBreaksKeepingPositions) {
  const struct {
    const char16_t* Pattern;
    const char16_t* Translated;
  } Cases[] = {
      {u"\\xA-", u"$\\R-"},     {u"\\x0A", u"$$\\R"},   {u"\\x{000d}\\x{000a}", u"$$$$$$$$$$$$$$\\R"},
      {u"\\r\\n", u"$$\\R"},    {u"\\n\\r", u"\\R\\R"}, {u"\\\\xA", u"\\\\xA"},  // an escaped backslash
      {u"\\xAB", u"\\xAB"},                                                      // one character U+00AB
      {u"\\x{1A}", u"\\x{1A}"}, {u"\\R", u"\\R"},
  };
  for (const auto& C : Cases) {
    String Got = CyRegExprSearcherHelper::EscapePatterns(C.Pattern);
    EXPECT_EQ(C.Translated, Got) << String(C.Pattern).size();
    EXPECT_EQ(String(C.Pattern).size(), Got.size());
  }
  // A rejected pattern reports the same offset either way, a position in
  // the text as written.
  Integer A = -1, B = -2;
  try {
    New<CyRegExprSearcher>(u"a)\\n", true, u"\n");
  } catch (const SearchWhatException& E) {
    A = E.getOffset();
  }
  try {
    New<CyRegExprSearcher>(u"a)\\x0A", true, u"\n");
  } catch (const SearchWhatException& E) {
    B = E.getOffset();
  }
  EXPECT_EQ(1, A);
  EXPECT_EQ(1, B);
}

TEST(RegExprSearcher, AFailingMatchRaisesInsteadOfMatching) {
  // Backtracking past the library's match limit, and a recursion deeper
  // than the JIT stack.
  const struct {
    const char16_t* Pattern;
    String Text;
  } Cases[] = {{u"(\\w+\\s?)*$", String(30, u'a') + u"!"}, {u"(?:(a)|b)*$", String(200000, u'a')}};
  for (const auto& C : Cases) {
    Ref<IySearcher> S = New<CyRegExprSearcher>(C.Pattern, true, u"\n");
    const Int64 N = Int64(C.Text.size());
    Int64 Off = 5, Count = 5;
    EXPECT_THROW(S->SearchForward(C.Text.data(), N, 0, N, Off, Count), SearchWhatException);
    EXPECT_THROW(S->SearchWithOffset(C.Text.data(), N, 0, Off, Count), SearchWhatException);
    // Nothing was replaced either.
    Ref<IyReplacer> R = New<CyRegExprReplacer>(C.Pattern, u"x", true, u"\n");
    Ref<IyFIFO> FIFO;
    TyArrayOfInt64 Markers{3};
    EXPECT_THROW(R->Replace(C.Text.data(), N, 0, N, FIFO, Markers, Count), SearchWhatException);
    EXPECT_EQ(nullptr, FIFO);
    EXPECT_EQ((TyArrayOfInt64{3}), Markers);
  }
}

TEST(RegExprSearcher, GroupsComeFromTheLastMatch) {
  Ref<IySearcher> S = New<CyRegExprSearcher>(u"(?<first>\\w+) (x)?(\\w+)", true, u"\n");
  StringView T = u"-- hello world";
  Int64 Off = 0, Count = 0;
  ASSERT_TRUE(S->SearchWithOffset(T.data(), Int64(T.size()), 0, Off, Count));
  EXPECT_EQ(3, S->GetSubStringCount());
  EXPECT_EQ(1, S->GetNamedSubStringIndex(u"first"));
  EXPECT_GT(0, S->GetNamedSubStringIndex(u"none"));
  EXPECT_EQ(u"hello", S->GetSubString(1));
  EXPECT_EQ(u"", S->GetSubString(2));  // took no part
  EXPECT_EQ(u"world", S->GetSubString(3));
  EXPECT_EQ(u"", S->GetSubString(9));
  EXPECT_EQ(u"world-hello\n", S->Translate(u"$3-${first}\\n"));
}

}  // namespace
