// The most-recently-used lists over a settings string list.
#include <gtest/gtest.h>

#include "System/Utf_y.h"
#include "XMLViews/StringUsage_y.h"

namespace {

// Joins one column of all rows in index order, so that order, content and row count are compared
// in a single string.
std::string UsageKeys(const Ref<IyStringList>& L, Integer Column) {
  std::string S;
  for (Integer I = 0; I < L->getCount0(); ++I) S += (I ? "," : "") + CharToUTF8Lenient(L->getValueByIndex(I, Column));
  return S;
}

TEST(StringUsage, NewestFirstBoundedAndUnique) {
  const Ref<IyStringList> L = New<CyStringList>(1);
  // Each insert goes through a new CyStringUsage, so the usage must live in L and not in the
  // wrapper. Eleven keys, a to k, meet a limit of 10, and a drops out.
  for (Integer I = 0; I < 11; ++I) New<CyStringUsage>(10, L, 0)->Insert({String(1, static_cast<Char>(u'a' + I))});
  EXPECT_EQ(UsageKeys(L, 0), "k,j,i,h,g,f,e,d,c,b") << "the oldest falls off";
  New<CyStringUsage>(10, L, 0)->Insert({String(u"i")});
  EXPECT_EQ(UsageKeys(L, 0), "i,k,j,h,g,f,e,d,c,b") << "the third moves to the front";
  New<CyStringUsage>(10, L, 0)->Insert({String(u"I")});
  EXPECT_EQ(UsageKeys(L, 0), "I,i,k,j,h,g,f,e,d,c") << "case makes another key";
  Integer Where = -1;
  EXPECT_TRUE(New<CyStringUsage>(10, L, 0)->Find(u"k", Where));
  EXPECT_EQ(Where, 2);
  EXPECT_FALSE(New<CyStringUsage>(10, L, 0)->Find(u"K"));
  New<CyStringUsage>(10, L, 0)->Clear();
  EXPECT_EQ(L->getCount0(), 0);
}

TEST(StringUsage, KeyColumnTwoAndRename) {
  // The closed documents: scroll bar, selection, URL (the key), image.
  const Ref<IyStringList> L = New<CyStringList>(4);
  const Ref<CyStringUsage> U = New<CyStringUsage>(15, L, 2);
  U->Insert({String(u"1"), String(u"s1"), String(u"file:///a.xml"), String(u"3")});
  U->Insert({String(u"2"), String(u"s2"), String(u"file:///b.xml"), String(u"3")});
  // The key in column 2 already exists, so its old row gives way to this one at the front and the
  // count stays at two.
  U->Insert({String(u"9"), String(u"s9"), String(u"file:///a.xml"), String(u"4")});
  EXPECT_EQ(UsageKeys(L, 2), "file:///a.xml,file:///b.xml");
  EXPECT_EQ(U->getValue(0, 0), u"9") << "a re-inserted key comes with its new columns";
  EXPECT_EQ(U->getCount1(), 4);

  // Rename writes the key column, not column 0.
  U->Rename(u"file:///b.xml", u"file:///c.xml");
  EXPECT_EQ(UsageKeys(L, 2), "file:///a.xml,file:///c.xml");
  EXPECT_EQ(L->getValueByIndex(1, 0), u"2");
  // Renaming an absent key must neither add a row nor touch an existing one.
  U->Rename(u"file:///none.xml", u"x");
  EXPECT_EQ(UsageKeys(L, 2), "file:///a.xml,file:///c.xml");
  EXPECT_EQ(UsageKeys(L, 0), "9,2");
}

}  // namespace
