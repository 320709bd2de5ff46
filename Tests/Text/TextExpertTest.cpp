/*
 * Checks how text is split into units: a run of word characters, a run of blanks, or a single
 * other character. Indexes are 1-based and a unit spans Begin up to but not including End, so the
 * tail, one past the last character, is a valid stop but holds no word.
 */
#include <gtest/gtest.h>

#include <string>

#include "System/Utf_y.h"
#include "Text/TextExpert_y.h"

namespace {

TEST(TextExpert, FindWordGivesTheWordAroundTheIndex) {
  struct TyCase {
    String Text;
    Integer Index;
    bool Found;
    Integer Begin, End;
  };
  const TyCase Cases[] = {
      {u"abc def", 2, true, 1, 4},
      {u"abc def", 4, true, 4, 5},  // the blank alone
      {u"abc def", 7, true, 5, 8},
      {u"abc def", 8, false, 0, 0},  // the tail
      {u"a<<b", 2, true, 2, 3},      // each "other" alone
      {u"", 1, false, 0, 0},
      {u"   ", 1, true, 1, 4},  // a blank run is one unit
      {u"xml-model", 5, true, 1, 10},
      {u"a.b", 2, true, 2, 3},                // "-" is a word character
      {u"x_1 \u00e9t\u00e9", 6, true, 5, 8},  // letters beyond ASCII
      {u"abc", 0, false, 0, 0},
      {u"abc", 9, false, 0, 0},  // outside the text
  };
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(CharToUTF8Lenient(C.Text) + " @" + std::to_string(C.Index));
    // Fresh zeros for each row, so that an End written on failure is noticed below.
    Integer Begin = 0, End = 0;
    EXPECT_EQ(CyTextExpert::FindWord(C.Text, C.Index, Begin, End), C.Found);
    if (C.Found) {
      EXPECT_EQ(Begin, C.Begin);
      EXPECT_EQ(End, C.End);
    } else {
      EXPECT_EQ(End, 0) << "the end is not written";
    }
  }
}

TEST(TextExpert, BeginOfWordAndItsSearchHonourWhitespace) {
  // Index 1 is a blank, which begins a unit only when the last argument allows whitespace. The
  // tail, index 3 of "ab", follows the same rule, while 4 lies outside and fails even so.
  EXPECT_FALSE(CyTextExpert::IsBeginOfWord(u" a", 1, false));
  EXPECT_TRUE(CyTextExpert::IsBeginOfWord(u" a", 1, true));
  EXPECT_FALSE(CyTextExpert::IsBeginOfWord(u"ab", 3, false));
  EXPECT_TRUE(CyTextExpert::IsBeginOfWord(u"ab", 3, true));
  EXPECT_FALSE(CyTextExpert::IsBeginOfWord(u"ab", 4, true));
  // Ctrl+Right over "ab  cd": skips the blanks without WhitespaceOK.
  Integer I = 1;
  CyTextExpert::FindBeginOfWord(u"ab  cd", I, 1, false);
  EXPECT_EQ(I, 5);
  CyTextExpert::FindBeginOfWord(u"ab  cd", I, 1, false);
  EXPECT_EQ(I, 7) << "stops at the tail";
  CyTextExpert::FindBeginOfWord(u"ab  cd", I, -1, true);
  EXPECT_EQ(I, 5);
  CyTextExpert::FindBeginOfWord(u"ab  cd", I, -1, true);
  EXPECT_EQ(I, 3) << "the blank run begins a unit";
  CyTextExpert::FindBeginOfWord(u"ab  cd", I, 0, true);
  EXPECT_EQ(I, 3) << "no direction, no move";
  I = 1;
  CyTextExpert::FindEndOfWord(u"ab  cd", I, 1);
  // The end is one past the "b" at 2.
  EXPECT_EQ(I, 3);
  I = -4;  // outside: brought to the head, never a run-away loop
  CyTextExpert::FindBeginOfWord(u"ab", I, -1, true);
  EXPECT_EQ(I, 1);
}

TEST(TextExpert, TransitionTable) {
  // whitespace, word and other characters in each order.
  EXPECT_FALSE(CyTextExpert::IsTransition(u' ', u'\t', true));
  EXPECT_TRUE(CyTextExpert::IsTransition(u' ', u'a', true));
  EXPECT_TRUE(CyTextExpert::IsTransition(u'a', u' ', true));
  // Entering blanks from a word counts only when whitespace is allowed.
  EXPECT_FALSE(CyTextExpert::IsTransition(u'a', u' ', false));
  EXPECT_FALSE(CyTextExpert::IsTransition(u'a', u'9', true));
  EXPECT_TRUE(CyTextExpert::IsTransition(u'a', u'<', true));
  // Two equal "other" characters still split, which is why "a<<b" yields one "<" at a time.
  EXPECT_TRUE(CyTextExpert::IsTransition(u'<', u'<', true));
  EXPECT_FALSE(CyTextExpert::IsTransition(u'\u4e2d', u'\u6587', true));
}

}  // namespace
