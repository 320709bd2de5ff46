/*
 * Checks local and UTC time values in their four forms: day number, FILETIME, SYSTEMTIME and XML
 * text. A day number counts days from 1899-12-30 with the time of day as its fraction, while a
 * FILETIME counts 100-nanosecond ticks from 1601, so the tests concentrate on what is rounded, cut
 * or refused between the two. Later tests cover zone offsets and the mapping between XML date
 * fragments and plain numbers. Time zone and display locale are process-wide settings, so tests
 * that change them set them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "System/DateTime_y.h"
#include "System/Exceptions_y.h"
#include "System/Utf_y.h"
#include "System/XMLDateTime_y.h"

namespace {

// The day of week is not filled in. Tests that check it read it from a record that a conversion
// has computed.
SYSTEMTIME ST(uint16_t Y, uint16_t M, uint16_t D, uint16_t H = 0, uint16_t Mi = 0, uint16_t S = 0, uint16_t Ms = 0) {
  SYSTEMTIME T;
  T.wYear = Y;
  T.wMonth = M;
  T.wDay = D;
  T.wHour = H;
  T.wMinute = Mi;
  T.wSecond = S;
  T.wMilliseconds = Ms;
  return T;
}

// The fields without the day of week, as "Y-M-D h:m:s.ms".
std::string Fields(const SYSTEMTIME& S) {
  char B[64];
  std::snprintf(B, sizeof B, "%d-%d-%d %d:%d:%d.%d", S.wYear, S.wMonth, S.wDay, S.wHour, S.wMinute, S.wSecond,
                S.wMilliseconds);
  return B;
}

// Runs the body in a fixed time zone and restores the test's own.
class ZoneGuard {
 public:
  // Changing TZ alone is not enough; tzset makes the C library read it again.
  explicit ZoneGuard(const char* Zone) {
    setenv("TZ", Zone, 1);
    tzset();
  }
  // Goes back to UTC and not to a remembered value, so tests outside the guard are expected to run
  // in UTC.
  ~ZoneGuard() {
    setenv("TZ", "UTC", 1);
    tzset();
  }
};

// 10000 ticks make one millisecond, and this value is a whole number of them. The tests below add
// small tick counts to it to move within a millisecond or across its border.
constexpr uint64_t Ticks20060531_045131_250 = 127935246912500000ull;

TEST(DateTime, NullInEveryForm) {
  // A null value can be made in four ways, and each must read as null in all the other forms, not
  // as the first day of some calendar.
  Ref<IyLocalDateTime> Locals[] = {New<CyLocalDateTime>(), New<CyLocalDateTime>(0.0), New<CyLocalDateTime>(FILETIME{}),
                                   New<CyLocalDateTime>(SYSTEMTIME{})};
  for (auto& L : Locals) {
    EXPECT_EQ(0.0, L->getAsDateTime());
    EXPECT_TRUE(IsNullFileTime(L->getAsFileTime()));
    EXPECT_TRUE(IsNullSystemTime(L->getAsSystemTime()));
    EXPECT_EQ(u" ", L->getToStr());
    // Null is passed through the zone conversion unchanged; adding an offset would turn it into a
    // real time.
    EXPECT_TRUE(IsNullFileTime(L->ToUTCDateTime()->getAsFileTime()));
  }
  Ref<IyUTCDateTime> U = New<CyUTCDateTime>(FILETIME{});
  EXPECT_EQ(0.0, U->ToLocalDateTime()->getAsDateTime());
  EXPECT_EQ(0, U->CompareToObject(New<CyUTCDateTime>()));
  // Null orders before even the first millisecond that a FILETIME can express.
  EXPECT_EQ(-1, U->CompareToObject(New<CyUTCDateTime>(MakeFileTime(10000))));  // 1601-01-01 00:00:00.001
}

TEST(DateTime, FromFileTimeIsExactToTheMillisecond) {
  auto U = New<CyUTCDateTime>(MakeFileTime(Ticks20060531_045131_250));
  EXPECT_EQ(Ticks20060531_045131_250, FileTimeTicks(U->getAsFileTime()));
  SYSTEMTIME S = U->getAsSystemTime();
  EXPECT_EQ("2006-5-31 4:51:31.250", Fields(S));
  // Days of the week count from Sunday as 0, so 3 is Wednesday.
  EXPECT_EQ(3, S.wDayOfWeek);
  // The day number keeps the odd second and the milliseconds.
  EXPECT_NEAR(38868.20244502315, U->getAsDateTime(), 1e-9);
  EXPECT_EQ(u"2006-05-31T04:51:31.250Z", U->getAsXMLDateTime());
  // Far outside 1980 to 2107 as well.
  auto Early = New<CyUTCDateTime>(MakeFileTime(10000));
  EXPECT_EQ("1601-1-1 0:0:0.1", Fields(Early->getAsSystemTime()));
  EXPECT_EQ(u"1601-01-01T00:00:00.001Z", Early->getAsXMLDateTime());
  auto Late = New<CyUTCDateTime>(FileTimeFromSystemTime(ST(2500, 12, 31, 23, 59, 59, 999)));
  EXPECT_EQ(u"2500-12-31T23:59:59.999Z", Late->getAsXMLDateTime());
}

TEST(DateTime, FromDateTimeAndSystemTime) {
  auto U = New<CyUTCDateTime>(38868.5);
  EXPECT_EQ("2006-5-31 12:0:0.0", Fields(U->getAsSystemTime()));
  EXPECT_EQ(FileTimeFromSystemTime(ST(2006, 5, 31, 12)), U->getAsFileTime());
  EXPECT_EQ(u"2006-05-31T12:00:00Z", U->getAsXMLDateTime());

  auto L = New<CyLocalDateTime>(ST(2006, 5, 31, 4, 51, 31, 250));
  EXPECT_EQ(Ticks20060531_045131_250, FileTimeTicks(L->getAsFileTime()));
  EXPECT_EQ(3, SystemTimeFromDateTime(L->getAsDateTime()).wDayOfWeek);

  // Before 1899-12-30 the fraction counts the time of day away from zero.
  EXPECT_EQ("1899-12-29 6:0:0.0", Fields(SystemTimeFromDateTime(-1.25)));
  EXPECT_EQ(-1.25, DateTimeFromSystemTime(ST(1899, 12, 29, 6)));

  // Date and time fields are validated separately, each with its own message. The time rows are
  // one past the limit: hour 24, second 60 and millisecond 1000.
  struct Bad {
    SYSTEMTIME S;
    StringView Message;
  } Bads[] = {{ST(2006, 2, 30), u"Invalid argument to date encode"},
              {ST(0, 1, 1), u"Invalid argument to date encode"},
              {ST(2006, 13, 1), u"Invalid argument to date encode"},
              {ST(2006, 1, 1, 24), u"Invalid argument to time encode"},
              {ST(2006, 1, 1, 0, 0, 60), u"Invalid argument to time encode"},
              {ST(2006, 1, 1, 0, 0, 0, 1000), u"Invalid argument to time encode"}};
  for (auto& B : Bads) {
    try {
      New<CyUTCDateTime>(B.S);
      // Reached only if the constructor accepts the fields. A recorded failure is no exception, so
      // the catch below does not swallow it.
      ADD_FAILURE() << Fields(B.S);
    } catch (const EConvertError& E) {
      EXPECT_EQ(B.Message, E.Message()) << Fields(B.S);
    }
  }
  // Leap days: 2000 is a leap year (divisible by 400), 1900 is not.
  EXPECT_EQ("2000-2-29 0:0:0.0", Fields(New<CyUTCDateTime>(ST(2000, 2, 29))->getAsSystemTime()));
  // 2000-01-01 is day 36526, and February 29 comes 59 days later.
  EXPECT_EQ(36585.0, DateTimeFromSystemTime(ST(2000, 2, 29)));
  EXPECT_EQ(29, DaysInMonth(2000, 2));
  EXPECT_EQ(28, DaysInMonth(1900, 2));
  try {
    DateTimeFromSystemTime(ST(1900, 2, 29));
    ADD_FAILURE();
  } catch (const EConvertError& E) {
    EXPECT_EQ(u"Invalid argument to date encode", E.Message());
  }
  // A date without a file time fails instead of wrapping around.
  EXPECT_THROW(New<CyUTCDateTime>(ST(1500, 1, 1)), EConvertError);
}

TEST(DateTime, CompareAndDiffByMilliseconds) {
  const uint64_t Base = Ticks20060531_045131_250;
  auto At = [](uint64_t T) { return New<CyUTCDateTime>(MakeFileTime(T)); };
  // Comparison ignores ticks below a millisecond: Base + 1 and Base + 9999 fall into the same one
  // and are equal, while Base - 1 belongs to the one before.
  EXPECT_EQ(0, At(Base + 1)->CompareToObject(At(Base + 9999)));
  EXPECT_EQ(-1, At(Base - 1)->CompareToObject(At(Base + 1)));
  EXPECT_EQ(1, At(Base + 1)->CompareToObject(At(Base - 1)));
  EXPECT_TRUE(At(Base + 5)->IsSameAsObject(At(Base + 6)));
  EXPECT_EQ(1000, At(Base + 10000000)->DiffInMSec(At(Base)));
  EXPECT_EQ(1, At(Base + 19999)->DiffInMSec(At(Base)));
  // From a base that is no whole millisecond, the ticks are subtracted
  // before they are cut: 9999 ticks are 0 ms, 10001 are 1 ms.
  EXPECT_EQ(0, At(Base + 14999)->DiffInMSec(At(Base + 5000)));
  EXPECT_EQ(1, At(Base + 15001)->DiffInMSec(At(Base + 5000)));
  auto LocalAt = [](uint64_t T) { return New<CyLocalDateTime>(MakeFileTime(T)); };
  EXPECT_EQ(0, LocalAt(Base + 14999)->DiffInMSec(LocalAt(Base + 5000)));

  Ref<IyObject> Local = New<CyLocalDateTime>(38868.5);
  // Local and UTC times do not compare with each other, since the result would depend on the zone.
  // Null is refused as well, unlike in the boxed types, where an object orders after it.
  EXPECT_THROW(At(Base)->CompareToObject(Local), EIntfCastError);
  EXPECT_THROW(New<CyLocalDateTime>(38868.5)->CompareToObject(At(Base)), EIntfCastError);
  EXPECT_THROW(At(Base)->CompareToObject(nullptr), EIntfCastError);
}

TEST(DateTime, TimeZoneConversion) {
  // In a POSIX zone text the sign is reversed: CET-1 is one hour east of Greenwich. Summer time
  // runs from the last Sunday of March to the last Sunday of October.
  ZoneGuard Zone("CET-1CEST,M3.5.0,M10.5.0/3");
  // Summer: two hours ahead of UTC; winter: one.
  auto Summer = New<CyLocalDateTime>(ST(2006, 5, 31, 6, 51, 31, 250));
  auto U = Summer->ToUTCDateTime();
  EXPECT_EQ("2006-5-31 4:51:31.250", Fields(U->getAsSystemTime()));
  auto Winter = New<CyLocalDateTime>(ST(2006, 1, 15, 12));
  EXPECT_EQ("2006-1-15 11:0:0.0", Fields(Winter->ToUTCDateTime()->getAsSystemTime()));
  // There and back: the local FILETIME cut to whole milliseconds.
  auto Fine = New<CyLocalDateTime>(MakeFileTime(Ticks20060531_045131_250 + 1234));
  EXPECT_EQ(Ticks20060531_045131_250, FileTimeTicks(Fine->ToUTCDateTime()->ToLocalDateTime()->getAsFileTime()));
}

TEST(DateTime, DisplayTextInTheLocale) {
  SetDateTimeDisplayLocale("en_US");
  String S = New<CyUTCDateTime>(ST(2006, 5, 31, 16, 51, 31))->getToStr();
  // Locale data may put a narrow or an ordinary no-break space before PM. Both are turned into a
  // blank, so the test does not depend on which one is used.
  for (auto& C : S)
    if (C == u'\u202F' || C == u'\u00A0') C = u' ';
  EXPECT_EQ(u"5/31/06 4:51 PM", S);
  SetDateTimeDisplayLocale("de_DE");
  EXPECT_EQ(u"31.05.06 16:51", New<CyUTCDateTime>(ST(2006, 5, 31, 16, 51, 31))->getToStr());
  // The chosen locale would otherwise carry over into later tests.
  SetDateTimeDisplayLocale(nullptr);
}

TEST(DateTime, NowReadsTheClock) {
  // The same clock as the one read: time() reads a coarse clock that may
  // still show the previous second.
  auto Seconds = [] {
    timespec T{};
    clock_gettime(CLOCK_REALTIME, &T);
    return T.tv_sec;
  };
  const time_t Before = Seconds();
  auto U = UTCDateTimeNow();
  const time_t After = Seconds();
  // Day 25569 is 1970-01-01, so this gives seconds since the Unix epoch.
  const double Unix = (U->getAsDateTime() - 25569) * 86400;
  // Before and After have lost their fractions, so the value read between them may lie almost a
  // second past After.
  EXPECT_GE(Unix, static_cast<double>(Before) - 1);
  EXPECT_LE(Unix, static_cast<double>(After) + 1);
  // The second reading is taken later than the first, so the two may differ by the time that
  // passes between them.
  EXPECT_LE(std::llabs(LocalDateTimeNow()->ToUTCDateTime()->DiffInMSec(U)), 5000);
}

TEST(XMLDateTime, WritesDateTimeTexts) {
  // The time part is left out at exactly midnight, and milliseconds are written only when they are
  // not zero. XMLTimeToText always writes the time, even 00:00:00.
  EXPECT_EQ(u"2006-05-31T04:51:00Z", XMLDateTimeToText(38868 + (4 * 3600 + 51 * 60) / 86400.0));
  EXPECT_EQ(u"2006-05-31", XMLDateTimeToText(38868.0));
  EXPECT_EQ(u"2006-05-31T00:00:00.250Z", XMLDateTimeToText(38868 + 0.25 / 86400));
  EXPECT_EQ(u"00:00:00Z", XMLTimeToText(38868.0));
  EXPECT_EQ(u"04:51:00.250Z", XMLTimeToText(38868 + (4 * 3600 + 51 * 60 + 0.25) / 86400));
  // The parts keep the milliseconds even when they are zero; shortening them is left to the
  // functions that write the text.
  TyXMLDateTimeParts P = XMLDateTimeParts(38868.0);
  EXPECT_EQ(u"2006", P.Year);
  EXPECT_EQ(u"00.000", P.Second);
}

TEST(XMLDateTime, ReadsDateTimeTexts) {
  const double Instant = 38868 + (4 * 3600 + 51 * 60) / 86400.0;
  // Four spellings of one instant: 06:51 at +02:00, 23:21 of the day before at -05:30, and a text
  // without a zone, which is read as UTC.
  for (StringView S :
       {u"2006-05-31T04:51:00Z", u"2006-05-31T06:51:00+02:00", u"2006-05-30T23:21:00-05:30", u"2006-05-31T04:51:00"})
    EXPECT_NEAR(Instant, XMLDateTimeFromText(S), 1e-9) << CharToUTF8Lenient(S);
  EXPECT_NEAR(Instant + 0.5 / 86400, XMLDateTimeFromText(u"2006-05-31T04:51:00.5-00:00"), 1e-9);
  // The hours of this offset are zero, so its minus sign must come from the text and not from the
  // parsed hours. Half an hour, 1/48 of a day, is added.
  EXPECT_NEAR(Instant + 0.5 / 86400 + 1.0 / 48, XMLDateTimeFromText(u"2006-05-31T04:51:00.5-00:30"), 1e-9);
  // Hour 24 and second 60 are accepted in texts and carry into the next day, although a SYSTEMTIME
  // with such fields is refused.
  EXPECT_EQ(38869.0, XMLDateTimeFromText(u"2006-05-31T24:00:00Z"));
  EXPECT_EQ(38869.0, XMLDateTimeFromText(u"2006-05-31T23:59:60Z"));
  EXPECT_EQ(u"2006-05-31T04:51:00.500Z", XMLDateTimeToText(XMLDateTimeFromText(u"2006-05-31T04:51:00.5Z")));
  EXPECT_EQ(u"2006-05-31T04:51:00Z", New<CyUTCDateTime>(u"2006-05-31T06:51:00+02:00")->getAsXMLDateTime());

  // These texts have the wrong shape and fail an assertion. Texts of the right shape with bad
  // values, further down, throw EConvertError instead.
  for (StringView S : {u"2006-05-31", u"2006-05-31T04:51Z", u"-2006-05-31T04:51:00Z", u"2006-05-31T04:51:00+0200"})
    EXPECT_THROW(XMLDateTimeFromText(S), EAssertionFailed) << CharToUTF8Lenient(S);
  try {
    XMLDateTimeFromText(u"2006-05-31");
  } catch (const EAssertionFailed& E) {
    // The message goes on with a line number that changes with the source, so only its beginning
    // is compared.
    EXPECT_EQ(0u, E.Message().find(u"Assertion failure (Source\\System\\XMLDateTime_y, line "));
  }
  // A lowercase z is not taken as a zone, so it stays attached to the seconds and spoils that
  // number. The second field of the last row contains the letter O instead of a zero.
  struct Bad {
    StringView Text, Message;
  } Bads[] = {{u"2006-02-30T00:00:00Z", u"Invalid argument to date encode"},
              {u"2006-05-31T04:51:00z", u"'00z' is not a valid floating point value"},
              {u"2006-O5-31T04:51:00Z", u"'O5' is not a valid integer value"}};
  for (auto& B : Bads) {
    try {
      New<CyUTCDateTime>(B.Text);
      ADD_FAILURE() << CharToUTF8Lenient(B.Text);
    } catch (const EConvertError& E) {
      EXPECT_EQ(B.Message, E.Message());
    }
  }
  // Before 1899-12-30 a zone still moves the instant the right way.
  EXPECT_EQ(u"1800-01-01T22:00:00Z", XMLDateTimeToText(XMLDateTimeFromText(u"1800-01-02T00:00:00+02:00")));
  EXPECT_EQ(u"1800-01-02T02:00:00Z", XMLDateTimeToText(XMLDateTimeFromText(u"1800-01-01T23:00:00-03:00")));
}

TEST(XMLDateTime, ValuePairs) {
  using ToText = String (*)(const Ref<IyBigFloat>&);
  using FromText = Ref<IyBigFloat> (*)(StringView);
  // Each row is checked in both directions. Month and day count from 0 in a leap year, so 59 is
  // February 29 and 365 is December 31. Year and month become year * 12 + month - 1: 2006 * 12 + 4
  // = 24076. Single months and days also count from 0, while a year stands for itself.
  struct Pair {
    ToText To;
    FromText From;
    StringView Number, Text;
  } Pairs[] = {
      {XMLGMonthDayToText, XMLGMonthDayFromText, u"0", u"--01-01"},
      {XMLGMonthDayToText, XMLGMonthDayFromText, u"59", u"--02-29"},
      {XMLGMonthDayToText, XMLGMonthDayFromText, u"60", u"--03-01"},
      {XMLGMonthDayToText, XMLGMonthDayFromText, u"151", u"--05-31"},
      {XMLGMonthDayToText, XMLGMonthDayFromText, u"365", u"--12-31"},
      {XMLGYearMonthToText, XMLGYearMonthFromText, u"24076", u"2006-05"},
      {XMLGYearMonthToText, XMLGYearMonthFromText, u"1", u"0000-02"},
      {XMLGYearToText, XMLGYearFromText, u"2006", u"2006"},
      {XMLGYearToText, XMLGYearFromText, u"1", u"0001"},
      {XMLGMonthToText, XMLGMonthFromText, u"0", u"--01"},
      {XMLGMonthToText, XMLGMonthFromText, u"1", u"--02"},
      {XMLGDayToText, XMLGDayFromText, u"0", u"---01"},
      {XMLGDayToText, XMLGDayFromText, u"30", u"---31"},
      {XMLDateValueToText, XMLDateValueFromText, u"38868", u"2006-05-31"},
      {XMLDateValueToText, XMLDateValueFromText, u"1", u"1899-12-31"},
  };
  for (auto& P : Pairs) {
    EXPECT_EQ(P.Text, P.To(New<CyBigFloat>(P.Number))) << CharToUTF8Lenient(P.Number);
    EXPECT_EQ(P.Number, P.From(P.Text)->WriteToString(false)) << CharToUTF8Lenient(P.Text);
  }
  EXPECT_EQ(u"--02-01", XMLGMonthDayToText(New<CyBigFloat>(StringView(u"31"))));
  EXPECT_EQ(u"0033", XMLGYearToText(New<CyBigFloat>(StringView(u"33"))));
  // The zone of a pure date is accepted but does not move the day.
  EXPECT_EQ(u"38868", XMLDateValueFromText(u"2006-05-31+02:00")->WriteToString(false));

  // Times without a date are placed on 2000-01-01, which is day 36526.
  const double Time = 36526 + (4 * 3600 + 51 * 60) / 86400.0;
  EXPECT_EQ(u"04:51:00.000", XMLTimeValueToText(New<CyBigFloat>(Time)));
  EXPECT_NEAR(Time, XMLTimeValueFromText(u"04:51:00")->WriteToExtended(), 1e-9);
  // 01:00 at +02:00 is 23:00 UTC of the day before, so the value falls back into 1999.
  EXPECT_EQ(u"1999-12-31T23:00:00Z", XMLDateTimeToText(XMLTimeValueFromText(u"01:00:00+02:00")->WriteToExtended()));
  EXPECT_EQ(u"2006-05-31T04:51:00Z", XMLDateTimeValueToText(XMLDateTimeValueFromText(u"2006-05-31T04:51:00Z")));

  // Texts that lack fields, and numbers or months outside the table.
  for (StringView S : {u"2006-05", u"2006"}) EXPECT_THROW(XMLDateValueFromText(S), EConvertError);
  EXPECT_THROW(XMLGYearMonthFromText(u"2006"), EConvertError);
  EXPECT_THROW(XMLGMonthDayFromText(u"--05"), EConvertError);
  EXPECT_THROW(XMLGMonthDayFromText(u"--13-01"), EConvertError);
  // The number of leading dashes tells the fragments apart: a month needs two and a day three, so
  // these two texts do not match.
  EXPECT_THROW(XMLGMonthFromText(u"05"), EConvertError);
  EXPECT_THROW(XMLGDayFromText(u"--05"), EConvertError);
  // The table covers 0 to 365; 366 and -1 are the first numbers outside it on either side.
  EXPECT_THROW(XMLGMonthDayToText(New<CyBigFloat>(StringView(u"366"))), EConvertError);
  EXPECT_THROW(XMLGMonthDayToText(New<CyBigFloat>(StringView(u"-1"))), EConvertError);
}

}  // namespace
