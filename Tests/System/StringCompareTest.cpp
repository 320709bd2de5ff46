#include <gtest/gtest.h>

#include <string>

#include "System/Quill_y.h"

namespace {

TEST(StringCompare, OrdinalForms) {
  EXPECT_EQ(1, CyStringCompare::CompareCaseSensitive(u"a", u"B"));
  EXPECT_EQ(-1, CyStringCompare::CompareIgnoreCase(u"a", u"B"));
  EXPECT_EQ(-1, CyStringCompare::CompareCaseSensitive(u"ab", u"abc"));
  EXPECT_EQ(0, CyStringCompare::CompareCaseSensitive(u"", u""));
  EXPECT_FALSE(CyStringCompare::SameTextIgnoreCase(u"Stra\u00dfe", u"STRASSE"));  // no linguistic folding
  EXPECT_TRUE(CyStringCompare::SameTextIgnoreCase(u"\u00c4", u"\u00e4"));
  EXPECT_FALSE(CyStringCompare::SameTextCaseSensitive(u"\u00c4", u"\u00e4"));

  // Prefix tests: case-sensitive, ignoring case, and both "but not same".
  const struct {
    StringView S, Sub;
    bool Case, NoCase, LongerCase, LongerNoCase;
  } Prefixes[] = {
      {u"abc", u"", true, true, true, true},       {u"abc", u"AB", false, true, false, true},
      {u"ab", u"abc", false, false, false, false}, {u"ABC", u"abc", false, true, false, false},
      {u"ABCD", u"abc", false, true, false, true}, {u"abc", u"abc", true, true, false, false},
  };
  for (const auto& C : Prefixes) {
    SCOPED_TRACE(CharToUTF8Lenient(C.S) + " / " + CharToUTF8Lenient(C.Sub));
    EXPECT_EQ(C.Case, CyStringCompare::StartsWithCaseSensitive(C.S, C.Sub));
    EXPECT_EQ(C.NoCase, CyStringCompare::StartsWithIgnoreCase(C.S, C.Sub));
    EXPECT_EQ(C.LongerCase, CyStringCompare::StartsWithButNotSameCaseSensitive(C.S, C.Sub));
    EXPECT_EQ(C.LongerNoCase, CyStringCompare::StartsWithButNotSameIgnoreCase(C.S, C.Sub));
  }
}

// Pairs that differ only in the case bit 0x20 are one letter only from "A"
// to "Z": "[" and "{", "@" and "`" stay apart at every place of the
// vectorised blocks and of the rest after them.
TEST(StringCompare, OnlyLettersMeetAcrossTheCaseBit) {
  const struct {
    Char A, B;
    Integer Order;
  } Pairs[] = {{u'[', u'{', -1}, {u'@', u'`', -1}, {u'^', u'~', -1}, {u'z', u'Z', 0}, {u'a', u'A', 0}};
  for (const auto& P : Pairs) {
    for (size_t At = 0; At < 19; ++At) {
      SCOPED_TRACE(std::to_string(P.A) + " at " + std::to_string(At));
      String S1(19, u'q'), S2(19, u'Q');
      S1[At] = P.A;
      S2[At] = P.B;
      EXPECT_EQ(CyStringCompare::SameTextIgnoreCase(S1, S2), P.Order == 0);
      EXPECT_EQ(CyStringCompare::CompareIgnoreCase(S1, S2), P.Order);
      EXPECT_EQ(CyStringCompare::CompareIgnoreCase(S2, S1), -P.Order);
    }
  }
}

TEST(StringCompare, DisplayOrderFollowsTheLocale) {
  // The test runner pins the display locale.
  EXPECT_EQ(-1, CyStringCompareUserInterfaceOnly::CompareCaseSensitive(u"apple", u"Banana"));
  EXPECT_EQ(1, CyStringCompare::CompareCaseSensitive(u"apple", u"Banana"));
  EXPECT_EQ(0, CyStringCompareUserInterfaceOnly::CompareIgnoreCase(u"apple", u"APPLE"));
  EXPECT_NE(0, CyStringCompareUserInterfaceOnly::CompareCaseSensitive(u"apple", u"APPLE"));
  EXPECT_TRUE(CyStringCompareUserInterfaceOnly::SameTextIgnoreCase(u"Apple", u"aPPLE"));
  EXPECT_FALSE(CyStringCompareUserInterfaceOnly::SameTextCaseSensitive(u"Apple", u"aPPLE"));
  EXPECT_TRUE(CyStringCompareUserInterfaceOnly::StartsWithIgnoreCase(u"Banana", u"BAN"));
  EXPECT_FALSE(CyStringCompareUserInterfaceOnly::StartsWithCaseSensitive(u"Banana", u"BAN"));
  EXPECT_FALSE(CyStringCompareUserInterfaceOnly::StartsWithIgnoreCase(u"Ba", u"Ban"));
}

// The C and POSIX locales order for display as the root collation does:
// case ignored where asked, letters by the alphabet, not by code point.
TEST(StringCompare, ThePosixLocaleOrdersAsTheRootCollation) {
  CyStringCompareUserInterfaceOnly::SetLocale("en_US_POSIX");
  EXPECT_EQ(0, CyStringCompareUserInterfaceOnly::CompareIgnoreCase(u"apple", u"APPLE"));
  EXPECT_EQ(-1, CyStringCompareUserInterfaceOnly::CompareCaseSensitive(u"apple", u"Banana"));
  const StringView Order[] = {u"_x.txt", u"a.txt", u"Ab.txt", u"alpha.txt", u"Zeta.txt"};
  std::string Previous;
  for (size_t I = 0; I < std::size(Order); ++I) {
    std::string Key;
    ASSERT_TRUE(CyStringCompareUserInterfaceOnly::SortKeyIgnoreCase(Order[I], Key));
    if (I > 0) {
      EXPECT_EQ(-1, CyStringCompareUserInterfaceOnly::CompareIgnoreCase(Order[I - 1], Order[I])) << I;
      EXPECT_LT(Previous, Key) << I;
    }
    Previous = Key;
  }
  CyStringCompareUserInterfaceOnly::SetLocale("en_US");
}

// Keys order as CompareIgnoreCase for texts of every key size: short ones,
// ligatures that expand to many weights (a key longer than the room a text
// of that length usually needs), and texts longer than the thread's kept
// scratch; a key made after a longer one holds only its own bytes.
TEST(StringCompare, SortKeysOfEverySizeOrderAsTheComparison) {
  const String Expanding(40, u'\uFDFA'), Long(40000, u'l');
  const std::vector<std::pair<String, String>> Pairs = {{u"a.txt", u"B.txt"},     {Expanding, Expanding + u"a"},
                                                        {u"a" + Expanding, u"b"}, {Long + u"-1.xsd", Long + u"-2.xsd"},
                                                        {Long, Long + u"a"},      {u"file-9.xml", Long}};
  for (const auto& [Less, More] : Pairs) {
    SCOPED_TRACE(CharToUTF8Lenient(Less.substr(0, 8)) + " / " + CharToUTF8Lenient(More.substr(0, 8)));
    std::string A, B, Again;
    ASSERT_TRUE(CyStringCompareUserInterfaceOnly::SortKeyIgnoreCase(Less, A));
    ASSERT_TRUE(CyStringCompareUserInterfaceOnly::SortKeyIgnoreCase(More, B));
    EXPECT_EQ(-1, CyStringCompareUserInterfaceOnly::CompareIgnoreCase(Less, More));
    EXPECT_LT(A, B);
    ASSERT_TRUE(CyStringCompareUserInterfaceOnly::SortKeyIgnoreCase(Less, Again));
    EXPECT_EQ(A, Again);
  }
}

TEST(StringCompare, StringPos) {
  const String WithNul(u"a\0c", 3);
  EXPECT_EQ(2, StringPos(u"b", u"abc"));
  EXPECT_EQ(0, StringPos(u"", u"abc"));
  EXPECT_EQ(0, StringPos(u"x", u""));
  EXPECT_EQ(0, StringPos(u"c", WithNul));
  EXPECT_EQ(1, StringPos(String(1, u'\0'), String(1, u'\0')));
  EXPECT_EQ(0, StringPos(String(1, u'\0'), WithNul));
  EXPECT_EQ(1, StringPos(String(u"\0x", 2), u"abc"));
}

}  // namespace
