#include <gtest/gtest.h>

#include "Support/TextPrinting.h"
#include "System/Quill_y.h"

namespace {

TEST(StringCompare, OrdinalForms) {
  EXPECT_EQ(1, CyStringCompare::CompareCaseSensitive(u"a", u"B"));
  EXPECT_EQ(-1, CyStringCompare::CompareIgnoreCase(u"a", u"B"));
  EXPECT_EQ(-1, CyStringCompare::CompareCaseSensitive(u"ab", u"abc"));
  EXPECT_EQ(0, CyStringCompare::CompareCaseSensitive(u"", u""));
  EXPECT_FALSE(CyStringCompare::SameTextIgnoreCase(u"Stra\u00dfe", u"STRASSE"));
  EXPECT_TRUE(CyStringCompare::SameTextIgnoreCase(u"\u00c4", u"\u00e4"));
  EXPECT_FALSE(CyStringCompare::SameTextCaseSensitive(u"\u00c4", u"\u00e4"));
  EXPECT_TRUE(CyStringCompare::StartsWithCaseSensitive(u"abc", u""));
  EXPECT_FALSE(CyStringCompare::StartsWithCaseSensitive(u"abc", u"AB"));
  EXPECT_TRUE(CyStringCompare::StartsWithIgnoreCase(u"abc", u"AB"));
  EXPECT_FALSE(CyStringCompare::StartsWithIgnoreCase(u"ab", u"abc"));
  EXPECT_FALSE(CyStringCompare::StartsWithButNotSameIgnoreCase(u"ABC", u"abc"));
  EXPECT_TRUE(CyStringCompare::StartsWithButNotSameIgnoreCase(u"ABCD", u"abc"));
  EXPECT_FALSE(CyStringCompare::StartsWithButNotSameCaseSensitive(u"ABCD", u"abc"));
  EXPECT_TRUE(CyStringCompare::StartsWithButNotSameCaseSensitive(u"abcd", 4, u"abc", 3));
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
