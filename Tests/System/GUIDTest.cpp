/*
 * Checks the GUID object: strict parsing of its text form, a comparison that follows the order of
 * that text, and the making of new random values. Most tests go through a helper that parses a
 * text, so they rely on the parser as well.
 */
#include <gtest/gtest.h>

#include <set>

#include "System/Exceptions_y.h"
#include "System/GUID_y.h"
#include "System/Utf_y.h"

namespace {

Ref<IyGUID> G(StringView S) { return New<CyGUID>(S); }

TEST(GUID, TextForm) {
  // Lower-case digits are accepted, but the text always comes back in upper case.
  EXPECT_EQ(u"{F9094399-D8CB-4005-B38D-45FA98AFCC81}", G(u"{f9094399-d8cb-4005-b38d-45fa98afcc81}")->getToStr());
  TGUID Value = G(u"{F9094399-D8CB-4005-B38D-45FA98AFCC81}")->getGUID();
  EXPECT_EQ(IyGUID::IID, Value);
  // Braces, hyphens and length must fit exactly: missing or round brackets, a blank for a digit or
  // hyphen, a trailing blank, a G and an empty text are all refused.
  for (StringView S : {u"F9094399-D8CB-4005-B38D-45FA98AFCC81", u"(F9094399-D8CB-4005-B38D-45FA98AFCC81)",
                       u"{F9094399-D8CB-4005-B38D-45FA98AFCC8 }", u"{F9094399 D8CB-4005-B38D-45FA98AFCC81}",
                       u"{F9094399-D8CB-4005-B38D-45FA98AFCC81} ", u"{G9094399-D8CB-4005-B38D-45FA98AFCC81}", u""}) {
    try {
      G(S);
      ADD_FAILURE() << CharToUTF8Lenient(S);
    } catch (const EConvertError& E) {
      EXPECT_EQ(u"'" + String(S) + u"' is not a valid GUID value", E.Message());
    }
  }
}

TEST(GUID, OrderFollowsTheText) {
  // The fields compare as unsigned numbers, so 80000000 ranks above 7FFFFFFF although it would be
  // negative if signed.
  EXPECT_EQ(
      1, G(u"{80000000-0000-0000-0000-000000000000}")->CompareToObject(G(u"{7FFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}")));
  EXPECT_EQ(
      1, G(u"{00000001-0000-0000-0000-000000000002}")->CompareToObject(G(u"{00000001-0000-0000-0000-000000000001}")));
  EXPECT_EQ(
      -1, G(u"{00000001-0000-8000-0000-000000000000}")->CompareToObject(G(u"{00000001-0001-0000-0000-000000000000}")));
  EXPECT_EQ(
      0, G(u"{00000001-0000-0000-0000-000000000001}")->CompareToObject(G(u"{00000001-0000-0000-0000-000000000001}")));
  EXPECT_TRUE(
      G(u"{00000001-0000-0000-0000-000000000001}")->IsSameAsObject(G(u"{00000001-0000-0000-0000-000000000001}")));
  // Another kind of object: identity order, no error.
  Ref<IyObject> Other = New<CyObject>();
  const Int64 R = G(u"{00000001-0000-0000-0000-000000000001}")->CompareToObject(Other);
  // Identity order may fall either way from run to run, so only a result of 0 would be wrong.
  EXPECT_TRUE(R == -1 || R == 1);
  EXPECT_NE(0, G(u"{00000001-0000-0000-0000-000000000001}")->CompareToObject(nullptr));
}

TEST(GUID, NewGUIDsAreVersionFourAndDistinct) {
  std::set<String> Seen;
  for (int I = 0; I < 1000; ++I) {
    String S = NewGUIDString();
    ASSERT_EQ(38u, S.size());
    // Counting the opening brace as 0, the version digit stands at 15 and the variant digit at 20,
    // where the fixed top bits 10 leave only 8, 9, A or B.
    EXPECT_EQ(u'4', S[15]);
    EXPECT_NE(String::npos, String(u"89AB").find(S[20]));
    EXPECT_EQ(S, G(S)->getToStr());
    Seen.insert(S);
  }
  EXPECT_EQ(1000u, Seen.size());
  EXPECT_NE(New<CyGUID>()->getToStr(), New<CyGUID>()->getToStr());
}

}  // namespace
