/*
 * Pins the value helpers at the edges of their ranges: rounding, ordering, narrowing and text
 * forms. The calls are static and share no state, so the checks can stand in any order.
 * Conversions that a type doesn't support end the process and are therefore run in a child.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "Support/RecordingUIHost.h"
#include "System/Quill_y.h"

namespace {

TEST(Values, IntegerCapacityIntervalAndSign) {
  // Capacity rounds up to a power of two and never goes below 1: 3 gives 4, 1024 stays, and both 0
  // and -5 give 1.
  const struct {
    Integer Count, Expected;
  } Capacities[] = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {1000, 1024}, {1024, 1024}, {-5, 1}, {1 << 30, 1 << 30}};
  for (const auto& C : Capacities) EXPECT_EQ(C.Expected, yInteger::Capacity(C.Count)) << C.Count;
  // Beyond the largest power of two the answer stays there instead of
  // wrapping to 0 and doubling for ever.
  EXPECT_EQ(1 << 30, yInteger::Capacity(INT32_MAX));
  EXPECT_EQ(Int64(1) << 62, yInt64::Capacity(INT64_MAX));
  // One above 2^32 must give 2^33, which fails if any step is done in 32 bits.
  EXPECT_EQ(Int64(1) << 33, yInt64::Capacity((Int64(1) << 32) + 1));

  EXPECT_EQ(3, yInteger::Interval(5, 0, 3));
  EXPECT_EQ(0, yInteger::Interval(-1, 0, 3));
  EXPECT_EQ(1, yInteger::Interval(2, 5, 1));  // V1 above V2: always V2
  EXPECT_EQ(7, yInt64::Interval(7, 0, 9));
  EXPECT_EQ(-1, yInteger::Sign(-7));
  EXPECT_EQ(0, yInt64::Sign(0));
  EXPECT_EQ(1, yInt64::Sign(INT64_MAX));
  EXPECT_EQ(4, yInteger::Max(4, -9));
  EXPECT_EQ(-9, yInteger::Min(4, -9));
  EXPECT_EQ(INT64_MIN, yInt64::Min(INT64_MIN, 0));
}

TEST(Values, CompareTo) {
  EXPECT_EQ(-7, yInteger::CompareTo(3, 10));
  // The result is the difference itself, widened to 64 bits; in 32 bits this one would wrap to 1
  // and turn the order round.
  EXPECT_EQ(-4294967295LL, yInteger::CompareTo(INT32_MIN, INT32_MAX));
  EXPECT_EQ(-1, yNativeUInt::CompareTo(0, UINT64_MAX));
  // Here only the sign is given: the difference, UINT64_MAX - 1, would read as -2 in a signed
  // result.
  EXPECT_EQ(1, yNativeUInt::CompareTo(UINT64_MAX, 1));
  EXPECT_EQ(-2, yChar::CompareTo(u'a', u'c'));
  EXPECT_EQ(-1, yBoolean::CompareTo(false, true));
  EXPECT_EQ(0, yBoolean::CompareTo(true, true));
  EXPECT_EQ(5, yInt64::CompareTo(7, 2));
  // Differences beyond 64 bits still give the order.
  EXPECT_LT(yInt64::CompareTo(INT64_MIN, 1), 0);
  EXPECT_GT(yInt64::CompareTo(INT64_MAX, -1), 0);
  EXPECT_TRUE(yInteger::IsSameAs(-3, -3));
  EXPECT_FALSE(yNativeUInt::IsSameAs(0, UINT64_MAX));
}

TEST(Values, ConversionsAndConstants) {
  // Widening keeps the sign bits, while narrowing keeps just the low bits: -1 becomes 0xFFFF as a
  // character, and 2^32 + 5 becomes 5.
  EXPECT_EQ(UINT64_MAX, yInteger::ToNativeUInt(-1));
  EXPECT_EQ(Char(0xFFFF), yInteger::ToChar(-1));
  EXPECT_EQ(-1, yNativeUInt::ToInteger(4294967295u));
  EXPECT_EQ(Char(5), yNativeUInt::ToChar((NativeUInt(1) << 32) + 5));
  EXPECT_EQ(u"18446744073709551615", yNativeUInt::ToStr(UINT64_MAX));
  // The smallest value has no positive counterpart in its type, so negating it before printing
  // would overflow.
  EXPECT_EQ(u"-2147483648", yInteger::ToStr(INT32_MIN));
  EXPECT_EQ(u"-9223372036854775808", yInt64::ToStr(INT64_MIN));
  EXPECT_EQ(u"0", yInt64::ToStr(0));
  EXPECT_EQ(u"true", yBoolean::ToStr(true));
  EXPECT_EQ(u"false", yBoolean::ToStr(false));
  EXPECT_EQ(1, yBoolean::ToInteger(true));
  EXPECT_EQ(65535, yChar::ToInteger(u'\xFFFF'));
  EXPECT_EQ(u'a', yChar::ToLower(u'A'));
  EXPECT_EQ(u'\u00c9', yChar::ToUpper(u'\u00e9'));
  for (Char C : {u'\t', u'\n', u'\r', u' '}) EXPECT_TRUE(yChar::IsWhitespace(C));
  // Vertical tab, form feed and the no-break space don't count, unlike in broader definitions of
  // whitespace.
  for (Char C : {u'\x0B', u'\x0C', u'\x00A0', u'\0'}) EXPECT_FALSE(yChar::IsWhitespace(C));
  EXPECT_EQ(-1, yInteger::DEFAULT());
  EXPECT_EQ(-1, yInt64::DEFAULT());
  EXPECT_EQ(1, yInteger::TRUE_VALUE());
  EXPECT_FALSE(yBoolean::DEFAULT());
  EXPECT_EQ(u"", yString::DEFAULT());
  EXPECT_EQ(7, yInteger::IFF(true, 7, 8));
  EXPECT_EQ(u'y', yChar::IFF(false, u'x', u'y'));
}

TEST(ValuesDeath, UnsupportedConversionsEndTheProcess) {
  EXPECT_EXIT(yChar::DEFAULT(), ::testing::ExitedWithCode(TerminatorExitCode), "Assertion Failed");
  // The host answers a box with 1, so nobody has to press a button; the empty pattern leaves just
  // the exit code to check.
  EXPECT_EXIT(
      {
        RecordingUIHost Host;
        Host.Answer = 1;
        yInt64::ToChar(1);
      },
      ::testing::ExitedWithCode(TerminatorExitCode), "");
  EXPECT_EXIT(
      {
        RecordingUIHost Host;
        Host.Answer = 1;
        yBoolean::ToChar(true);
      },
      ::testing::ExitedWithCode(TerminatorExitCode), "");
}

}  // namespace
