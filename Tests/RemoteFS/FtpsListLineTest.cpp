// Lines of an FTP server's Unix-style listing as the FTPS client reads them.
#include <gtest/gtest.h>

#include <ctime>

#include "Platform/Net/Ftps.h"

namespace {

std::time_t FtpsListUTC(int Year, int Month, int Day, int Hour, int Minute) {
  std::tm T{};
  T.tm_year = Year - 1900;
  T.tm_mon = Month - 1;
  T.tm_mday = Day;
  T.tm_hour = Hour;
  T.tm_min = Minute;
  return timegm(&T);
}

// A date without a year is of this year, or of last year when it would lie
// more than a day ahead; a date with a year keeps it.
TEST(FtpsListLine, ADateWithoutAYearInTheFutureIsOfLastYear) {
  const std::time_t Now = FtpsListUTC(2026, 3, 10, 12, 0);
  const struct {
    const char* Line;
    std::time_t Time;
  } Cases[] = {
      {"-rw-r--r--    1 1000     1000          42 Mar 01 09:30 a.xml", FtpsListUTC(2026, 3, 1, 9, 30)},
      {"-rw-r--r--    1 1000     1000          42 Mar 11 09:30 b.xml", FtpsListUTC(2026, 3, 11, 9, 30)},
      {"-rw-r--r--    1 1000     1000          42 Dec 24 18:00 c.xml", FtpsListUTC(2025, 12, 24, 18, 0)},
      {"-rw-r--r--    1 1000     1000          42 Jul 04  2024 d.xml", FtpsListUTC(2024, 7, 4, 0, 0)},
  };
  for (const auto& C : Cases) {
    TyFtpsEntry E;
    ASSERT_EQ(ParseFtpsListLine(C.Line, E, Now), TyFtpsListLine::Entry) << C.Line;
    EXPECT_EQ(E.Time, C.Time) << C.Line;
    EXPECT_EQ(E.Size, 42);
  }
  TyFtpsEntry E;
  EXPECT_EQ(ParseFtpsListLine("drwxr-xr-x    2 0 0 4096 Mar 01 09:30 ..", E, Now), TyFtpsListLine::LeftOut);
  EXPECT_EQ(ParseFtpsListLine("total 8", E, Now), TyFtpsListLine::NoEntry);
}

}  // namespace
