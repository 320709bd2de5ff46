/*
 * Checks how tooltips are stored and found again, either by exact signature, by a key made of name
 * and argument count, or through the list of one token kind. The parts of a tooltip are joined
 * with line breaks, and an empty first part keeps its break.
 */
#include <gtest/gtest.h>

#include "XPath31/XPath31Paper_y.h"

TEST(XPath31Paper, FreshCollectionIsEmpty) {
  auto Paper = New<CyXPath31Paper>();
  for (int T = 0; T < XPath31TokenCount; ++T) EXPECT_TRUE(Paper->getListByXPath31Token(TyXPath31Token(T)).empty());
  // Addresses are compared, so the general list must be the X_ERROR list itself and not an equal
  // copy.
  EXPECT_EQ(&Paper->getList(), &Paper->getListByXPath31Token(X_ERROR));
  EXPECT_EQ(Paper->getTooltipByArity(u"#0"), u"");
  EXPECT_EQ(Paper->getTooltipBySignature(u""), u"");
}

// The key is the text before the parenthesis, then "#" and the number of "#" marks. Without a
// parenthesis the name part stays empty, so "odd#" gives "#1".
TEST(XPath31Paper, ArityKeys) {
  const std::pair<const char16_t*, const char16_t*> Cases[] = {
      {u"fn:concat(#, #, #)", u"fn:concat#3"},
      {u"abs(#)", u"abs#1"},
      {u"fn:root()", u"fn:root#0"},
      {u"plain", u"#0"},
      {u"odd#", u"#1"},
  };
  for (auto [Signature, Key] : Cases) EXPECT_EQ(XPath31ArityKey(Signature), Key);
}

TEST(XPath31Paper, AddsAndLooksUpExactly) {
  auto Paper = New<CyXPath31Paper>();
  Paper->Add(u"fn:abs(#)", u"first");
  Paper->Add(u"fn:abs(#x)", u"H", u"second");  // same name and count: replaces by arity
  Paper->Add(u"abs(#)", u"", u"A", u"D");
  Paper->Add(X_Element, u"element()", u"H", u"kind");
  // Both fn:abs entries stay in the list; the second takes over only the shared key fn:abs#1.
  ASSERT_EQ(Paper->getList().size(), 3u);
  EXPECT_EQ(Paper->getList()[0]->getSignature(), u"fn:abs(#)");
  EXPECT_EQ(Paper->getTooltipByArity(u"fn:abs#1"), u"H\r\nsecond");
  EXPECT_EQ(Paper->getTooltipBySignature(u"fn:abs(#)"), u"first");
  EXPECT_EQ(Paper->getTooltipByArity(u"abs#1"), u"\r\nA\r\nD");
  EXPECT_EQ(Paper->getTooltipByArity(u"ABS#1"), u"");
  EXPECT_EQ(Paper->getTooltipByArity(u"fn:abs#2"), u"");
  // By token kind: its own list, its name, no arity key, not in the general list.
  ASSERT_EQ(Paper->getListByXPath31Token(X_Element).size(), 1u);
  EXPECT_EQ(Paper->getTooltipBySignature(u"element()"), u"H\r\nkind");
  EXPECT_EQ(Paper->getTooltipByArity(u"element#0"), u"");
  EXPECT_EQ(Paper->getList().size(), 3u);
}
