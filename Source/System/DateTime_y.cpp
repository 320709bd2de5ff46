/*
 * Converts points in time between TDateTime, FILETIME and SYSTEMTIME, moves them between local
 * time and UTC, and formats them for display. Day counts since 1970-01-01 are the common ground:
 * DaysFromCivil and CivilFromDays translate between them and calendar dates, and two epoch offsets
 * shift them to the other forms. The date-time classes run these conversions once, in their
 * constructors, and afterwards only read the stored results. The display locale is shared between
 * threads under a lock, with a generation counter telling each thread when its own ICU formats are
 * stale.
 */
#include "System/DateTime_y.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>

#include "System/Exceptions_y.h"
#include "System/XMLDateTime_y.h"

namespace {

constexpr Int64 MSecsPerDay = 86400000;
constexpr uint64_t TicksPerMSec = 10000;
constexpr uint64_t TicksPerDay = uint64_t(MSecsPerDay) * TicksPerMSec;
// Days from 1970-01-01 back to 1899-12-30 and to 1601-01-01.
constexpr Int64 DateTimeEpochDay = -25569;
constexpr Int64 FileTimeEpochDay = -134774;

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
Int64 DaysFromCivil(Int64 Y, Int64 M, Int64 D) {
  // Years are counted from March here, so that a leap day falls at the end of its year. 1970-01-01
  // becomes year 1969, day of year 306, era 4 and day of era 135080; 4 * 146097 + 135080 - 719468
  // gives 0.
  Y -= M <= 2;
  // Subtracting 399 first makes the division round down for negative years, which keeps YearOfEra
  // within 0 to 399.
  const Int64 Era = (Y >= 0 ? Y : Y - 399) / 400;
  const Int64 YearOfEra = Y - Era * 400;
  const Int64 DayOfYear = (153 * (M + (M > 2 ? -3 : 9)) + 2) / 5 + D - 1;
  const Int64 DayOfEra = YearOfEra * 365 + YearOfEra / 4 - YearOfEra / 100 + DayOfYear;
  return Era * 146097 + DayOfEra - 719468;
}

// The inverse of DaysFromCivil, by way of the same March-based year. Day 0 gives era 4, year of
// era 369 and day of year 306, hence MP 10, which is January; the last line then adds 1 to the
// year, for 1970.
void CivilFromDays(Int64 Z, Int64& Y, Int64& M, Int64& D) {
  Z += 719468;
  const Int64 Era = (Z >= 0 ? Z : Z - 146096) / 146097;
  const Int64 DayOfEra = Z - Era * 146097;
  const Int64 YearOfEra = (DayOfEra - DayOfEra / 1460 + DayOfEra / 36524 - DayOfEra / 146096) / 365;
  const Int64 DayOfYear = DayOfEra - (365 * YearOfEra + YearOfEra / 4 - YearOfEra / 100);
  const Int64 MP = (5 * DayOfYear + 2) / 153;
  D = DayOfYear - (153 * MP + 2) / 5 + 1;
  M = MP < 10 ? MP + 3 : MP - 9;
  Y = YearOfEra + Era * 400 + (M <= 2);
}

// The SYSTEMTIME of a day (since 1970-01-01) and a time of day in ms.
SYSTEMTIME SystemTimeOfDay(Int64 UnixDay, Int64 MSec) {
  Int64 Y, M, D;
  CivilFromDays(UnixDay, Y, M, D);
  SYSTEMTIME S;
  S.wYear = static_cast<uint16_t>(Y);
  S.wMonth = static_cast<uint16_t>(M);
  S.wDay = static_cast<uint16_t>(D);
  // The remainder is negative for days before 1970, so 7 is added before the last modulo: day -1
  // gives (-1 + 7 + 4) % 7 = 3, a Wednesday.
  S.wDayOfWeek = static_cast<uint16_t>(((UnixDay % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
  S.wHour = static_cast<uint16_t>(MSec / 3600000);
  S.wMinute = static_cast<uint16_t>(MSec / 60000 % 60);
  S.wSecond = static_cast<uint16_t>(MSec / 1000 % 60);
  S.wMilliseconds = static_cast<uint16_t>(MSec % 1000);
  return S;
}

Int64 MSecOfDay(const SYSTEMTIME& S) {
  return S.wHour * Int64(3600000) + S.wMinute * Int64(60000) + S.wSecond * Int64(1000) + S.wMilliseconds;
}

// Date plus time of day without range checks.
TDateTime CombineDateTime(Int64 DateTimeDay, Int64 MSec) {
  // Before day 0 the time is subtracted, as TDateTime wants it: day -1 with 21600000 ms gives
  // -1.25.
  const double Date = static_cast<double>(DateTimeDay), Time = static_cast<double>(MSec) / MSecsPerDay;
  return Date < 0 ? Date - Time : Date + Time;
}

// Called only for the exceptions of the two encoders; their results are dropped. The day of week
// is not looked at.
void CheckSystemTime(const SYSTEMTIME& S) {
  EncodeDate(S.wYear, S.wMonth, S.wDay);
  EncodeTime(S.wHour, S.wMinute, S.wSecond, S.wMilliseconds);
}

[[noreturn]] void RaiseBefore1601() { throw EConvertError(u"A date before 1601-01-01 has no file time."); }

uint64_t TicksOfSystemTime(const SYSTEMTIME& S) {
  const Int64 Day = DaysFromCivil(S.wYear, S.wMonth, S.wDay) - FileTimeEpochDay;
  // This must come before the cast to unsigned, where a negative day would turn into a huge tick
  // count.
  if (Day < 0) RaiseBefore1601();
  return uint64_t(Day) * TicksPerDay + uint64_t(MSecOfDay(S)) * TicksPerMSec;
}

std::tm TmOfSystemTime(const SYSTEMTIME& S) {
  std::tm T{};
  T.tm_year = S.wYear - 1900;
  T.tm_mon = S.wMonth - 1;
  T.tm_mday = S.wDay;
  T.tm_hour = S.wHour;
  T.tm_min = S.wMinute;
  T.tm_sec = S.wSecond;
  // A negative value lets mktime work out itself whether daylight-saving time applies on that
  // date.
  T.tm_isdst = -1;
  return T;
}

SYSTEMTIME SystemTimeOfTm(const std::tm& T, Int64 MSec) {
  const Int64 Day = DaysFromCivil(T.tm_year + Int64(1900), T.tm_mon + 1, T.tm_mday);
  return SystemTimeOfDay(Day, T.tm_hour * Int64(3600000) + T.tm_min * Int64(60000) + T.tm_sec * Int64(1000) + MSec);
}

FILETIME FileTimeOfUnixTime(Int64 Seconds, Int64 MSec) {
  // FileTimeEpochDay is negative, so the subtraction adds the 11644473600 seconds between 1601 and
  // 1970.
  const Int64 Ticks = (Seconds - FileTimeEpochDay * 86400) * 10000000 + MSec * Int64(TicksPerMSec);
  if (Ticks < 0) RaiseBefore1601();
  return MakeFileTime(static_cast<uint64_t>(Ticks));
}

// Rounds the ticks down to a whole millisecond, so that comparisons ignore what lies below: 10000
// and 19999 ticks both give 10000.
Int64 MSecTicks(const FILETIME& F) { return static_cast<Int64>(FileTimeTicks(F) - FileTimeTicks(F) % TicksPerMSec); }

// The display locale and, per thread, its two formats.
std::mutex LocaleLock;
std::string DisplayLocale;
std::atomic<int> LocaleGeneration{0};

struct TyDisplayFormats {
  // Differs from the counter's starting value 0, so a thread's first use builds its formats.
  int Generation = -1;
  std::unique_ptr<icu::DateFormat> Date, Time;
};

TyDisplayFormats& DisplayFormats() {
  thread_local TyDisplayFormats F;
  // The generation is read before the name. If the locale changes in between, the new name is
  // stored under the old number and the next call merely rebuilds; the other order could keep an
  // outdated locale under the new number.
  const int G = LocaleGeneration.load();
  if (F.Generation != G || !F.Date || !F.Time) {
    std::string Name;
    {
      std::lock_guard<std::mutex> L(LocaleLock);
      Name = DisplayLocale;
    }
    icu::Locale Loc = Name.empty() ? icu::Locale::getDefault() : icu::Locale(Name.c_str());
    F.Date.reset(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, Loc));
    F.Time.reset(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, Loc));
    // The fields are shown as they are: the formats must not move them.
    if (F.Date) F.Date->setTimeZone(*icu::TimeZone::getGMT());
    if (F.Time) F.Time->setTimeZone(*icu::TimeZone::getGMT());
    F.Generation = G;
  }
  return F;
}

String ToString(const icu::UnicodeString& U) {
  // The length is passed along because the ICU buffer need not end in a zero.
  return String(reinterpret_cast<const Char*>(U.getBuffer()), U.length());
}

}  // namespace

bool IsNullDateTime(TDateTime D) { return D == 0.0; }
bool IsNullFileTime(const FILETIME& F) { return F.dwLowDateTime == 0 && F.dwHighDateTime == 0; }
bool IsNullSystemTime(const SYSTEMTIME& S) { return S == SYSTEMTIME{}; }

// Month must be 1 to 12, since it indexes the table unchecked. A century year is a leap year only
// when 400 divides it: February has 28 days in 1900 and 29 in 2000.
Integer DaysInMonth(Integer Year, Integer Month) {
  static const Integer Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool Leap = Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0);
  return Month == 2 && Leap ? 29 : Days[Month - 1];
}

TDateTime EncodeDate(Integer Year, Integer Month, Integer Day) {
  // The order matters: the month is tested before DaysInMonth uses it as an index.
  if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 || Day > DaysInMonth(Year, Month))
    throw EConvertError(u"Invalid argument to date encode");
  // 1899-12-30 itself encodes to 0.0, the same value that stands for no time.
  return static_cast<double>(DaysFromCivil(Year, Month, Day) - DateTimeEpochDay);
}

TDateTime EncodeTime(Integer Hour, Integer Minute, Integer Second, Integer MilliSecond) {
  if (Hour < 0 || Hour > 23 || Minute < 0 || Minute > 59 || Second < 0 || Second > 59 || MilliSecond < 0 ||
      MilliSecond > 999)
    throw EConvertError(u"Invalid argument to time encode");
  return (Hour * 3600000.0 + Minute * 60000.0 + Second * 1000.0 + MilliSecond) / MSecsPerDay;
}

TDateTime EncodeDateTime(const SYSTEMTIME& S) {
  const TDateTime Date = EncodeDate(S.wYear, S.wMonth, S.wDay);
  const TDateTime Time = EncodeTime(S.wHour, S.wMinute, S.wSecond, S.wMilliseconds);
  return Date < 0 ? Date - Time : Date + Time;
}

SYSTEMTIME DecodeDateTime(TDateTime D) {
  // 65535-12-31 lies about 2.33e7 days after 1899-12-30.
  if (!std::isfinite(D) || D < -693594 || D >= 2.34e7)
    throw EConvertError(FormatText(u"'%g' is not a valid date and time", {D}));
  // Truncation goes toward zero, so the fraction's size is the time of day on both sides of day 0:
  // -1.25 splits into day -1 and 21600000 ms.
  Int64 Day = static_cast<Int64>(std::trunc(D));
  Int64 MSec = static_cast<Int64>(std::nearbyint(std::fabs(D - static_cast<double>(Day)) * MSecsPerDay));
  if (MSec >= MSecsPerDay) {
    MSec -= MSecsPerDay;
    Day += D < 0 ? -1 : 1;
  }
  const Int64 UnixDay = Day + DateTimeEpochDay;
  Int64 Y, M, Dd;
  CivilFromDays(UnixDay, Y, M, Dd);
  // The first range test is only coarse: -693594 passes it but is the last day of year 0. This one
  // is exact and keeps the year within the 16 bits of wYear.
  if (Y < 1 || Y > 65535) throw EConvertError(FormatText(u"'%g' is not a valid date and time", {D}));
  return SystemTimeOfDay(UnixDay, MSec);
}

// For negative values the fraction's sign is turned round: -1.25 has day -1 and time 0.25, giving
// -0.75. Values from 0 up are the same in both conventions.
double DateTimeToLinear(TDateTime D) {
  if (D >= 0) return D;
  const double Day = std::trunc(D);
  return Day + std::fabs(D - Day);
}

TDateTime LinearToDateTime(double L) {
  if (L >= 0) return L;
  // Floor, not truncation, finds the day whose time counts forward: -0.75 gives day -1 and time
  // 0.25, hence -1.25.
  const double Day = std::floor(L), Time = L - Day;
  return Day - Time;
}

SYSTEMTIME SystemTimeFromDateTime(TDateTime D) { return IsNullDateTime(D) ? SYSTEMTIME{} : DecodeDateTime(D); }

// Goes through SYSTEMTIME, so the result is rounded to the millisecond and the limits of
// FileTimeFromSystemTime apply: years 1601 to 9999, else EConvertError.
FILETIME FileTimeFromDateTime(TDateTime D) {
  return IsNullDateTime(D) ? FILETIME{} : FileTimeFromSystemTime(SystemTimeFromDateTime(D));
}

TDateTime DateTimeFromSystemTime(const SYSTEMTIME& S) { return IsNullSystemTime(S) ? 0.0 : EncodeDateTime(S); }

FILETIME FileTimeFromSystemTime(const SYSTEMTIME& S) {
  if (IsNullSystemTime(S)) return FILETIME{};
  CheckSystemTime(S);
  return MakeFileTime(TicksOfSystemTime(S));
}

SYSTEMTIME SystemTimeFromFileTime(const FILETIME& F) {
  // Zero ticks would otherwise read as midnight of 1601-01-01.
  if (IsNullFileTime(F)) return SYSTEMTIME{};
  const uint64_t Ticks = FileTimeTicks(F);
  return SystemTimeOfDay(static_cast<Int64>(Ticks / TicksPerDay) + FileTimeEpochDay,
                         static_cast<Int64>(Ticks % TicksPerDay / TicksPerMSec));
}

TDateTime DateTimeFromFileTime(const FILETIME& F) {
  if (IsNullFileTime(F)) return 0.0;
  const uint64_t Ticks = FileTimeTicks(F);
  // CombineDateTime is used instead of EncodeDateTime because a FILETIME can reach years beyond
  // 9999, which the encoder refuses.
  return CombineDateTime(static_cast<Int64>(Ticks / TicksPerDay) + FileTimeEpochDay - DateTimeEpochDay,
                         static_cast<Int64>(Ticks % TicksPerDay / TicksPerMSec));
}

FILETIME LocalFileTimeToUTC(const FILETIME& F) {
  if (IsNullFileTime(F)) return FILETIME{};
  const SYSTEMTIME S = SystemTimeFromFileTime(F);
  std::tm T = TmOfSystemTime(S);
  // mktime answers -1 both for a failure and for the last second before 1970 UTC. Clearing errno
  // first lets the test below tell them apart.
  errno = 0;
  const time_t Seconds = mktime(&T);
  if (Seconds == static_cast<time_t>(-1) && errno != 0)
    throw EConvertError(u"The local time cannot be converted to UTC.");
  // std::tm holds whole seconds only, so the milliseconds are carried past mktime; ticks below a
  // millisecond are lost.
  return FileTimeOfUnixTime(Seconds, S.wMilliseconds);
}

FILETIME UTCFileTimeToLocal(const FILETIME& F) {
  if (IsNullFileTime(F)) return FILETIME{};
  const uint64_t Ticks = FileTimeTicks(F);
  const time_t Seconds = static_cast<time_t>(Ticks / 10000000) + FileTimeEpochDay * 86400;
  const Int64 MSec = static_cast<Int64>(Ticks % 10000000 / TicksPerMSec);
  std::tm T{};
  if (!localtime_r(&Seconds, &T)) throw EConvertError(u"The UTC time cannot be converted to local time.");
  return FileTimeFromSystemTime(SystemTimeOfTm(T, MSec));
}

void SetDateTimeDisplayLocale(const char* LocaleName) {
  std::lock_guard<std::mutex> L(LocaleLock);
  DisplayLocale = LocaleName ? LocaleName : "";
  // Raised while the lock is still held; each thread notices the new number at its next
  // DisplayFormats call and rebuilds.
  ++LocaleGeneration;
}

String SystemTimeToText(const SYSTEMTIME& S) {
  if (IsNullSystemTime(S)) return u" ";
  // The fields are counted as if they were UTC, whatever zone they belong to, which matches the
  // GMT setting of the formats.
  const double Seconds = static_cast<double>(DaysFromCivil(S.wYear, S.wMonth, S.wDay)) * 86400.0;
  const UDate When = Seconds * 1000.0 + static_cast<double>(MSecOfDay(S));
  TyDisplayFormats& F = DisplayFormats();
  icu::UnicodeString Date, Time;
  if (F.Date) F.Date->format(When, Date);
  if (F.Time) F.Time->format(When, Time);
  return ToString(Date) + u" " + ToString(Time);
}

// The local date-time.

CyLocalDateTime::CyLocalDateTime(TDateTime LocalDateTime)
    : _LocalDateTime(LocalDateTime),
      _LocalFileTime(FileTimeFromDateTime(LocalDateTime)),
      _LocalSystemTime(SystemTimeFromDateTime(LocalDateTime)) {}

// Accepts every tick count without raising. The given ticks stay whole, including those below a
// millisecond that the other two forms drop.
CyLocalDateTime::CyLocalDateTime(const FILETIME& LocalFileTime)
    : _LocalDateTime(DateTimeFromFileTime(LocalFileTime)),
      _LocalFileTime(LocalFileTime),
      _LocalSystemTime(SystemTimeFromFileTime(LocalFileTime)) {}

// Initialising the first member validates the fields, so a bad date raises before the object
// exists. The caller's day of week is stored unchecked.
CyLocalDateTime::CyLocalDateTime(const SYSTEMTIME& LocalSystemTime)
    : _LocalDateTime(DateTimeFromSystemTime(LocalSystemTime)),
      _LocalFileTime(FileTimeFromSystemTime(LocalSystemTime)),
      _LocalSystemTime(LocalSystemTime) {}

Int64 CyLocalDateTime::CompareToObject(const Ref<IyObject>& O) {
  const Int64 A = MSecTicks(_LocalFileTime), B = MSecTicks(QueryOrRaise<IyLocalDateTime>(O)->getAsFileTime());
  // Compared as unsigned numbers, so ticks with the top bit set still sort as later.
  return yNativeUInt::CompareTo(static_cast<NativeUInt>(A), static_cast<NativeUInt>(B));
}

String CyLocalDateTime::getToStr() {
  return IsNullDateTime(_LocalDateTime) ? u" " : SystemTimeToText(_LocalSystemTime);
}

Int64 CyLocalDateTime::DiffInMSec(const Ref<IyLocalDateTime>& LocalDateTime) {
  // Divides the raw tick difference, unlike CompareToObject, which rounds each side first: 10000
  // against 9999 ticks compares as later, yet differs by 0 ms.
  return static_cast<Int64>((FileTimeTicks(_LocalFileTime) - FileTimeTicks(LocalDateTime->getAsFileTime())) /
                            TicksPerMSec);
}

Ref<IyUTCDateTime> CyLocalDateTime::ToUTCDateTime() { return New<CyUTCDateTime>(LocalFileTimeToUTC(_LocalFileTime)); }

// The UTC date-time.

CyUTCDateTime::CyUTCDateTime(TDateTime UTCDateTime)
    : _UTCDateTime(UTCDateTime),
      _UTCFileTime(FileTimeFromDateTime(UTCDateTime)),
      _UTCSystemTime(SystemTimeFromDateTime(UTCDateTime)) {}

// As with the local class, the ticks are kept exactly and the other two forms are derived from
// them.
CyUTCDateTime::CyUTCDateTime(const FILETIME& UTCFileTime)
    : _UTCDateTime(DateTimeFromFileTime(UTCFileTime)),
      _UTCFileTime(UTCFileTime),
      _UTCSystemTime(SystemTimeFromFileTime(UTCFileTime)) {}

CyUTCDateTime::CyUTCDateTime(const SYSTEMTIME& UTCSystemTime)
    : _UTCDateTime(DateTimeFromSystemTime(UTCSystemTime)),
      _UTCFileTime(FileTimeFromSystemTime(UTCSystemTime)),
      _UTCSystemTime(UTCSystemTime) {}

CyUTCDateTime::CyUTCDateTime(StringView UTCXMLDateTime) : CyUTCDateTime(XMLDateTimeFromText(UTCXMLDateTime)) {}

Int64 CyUTCDateTime::CompareToObject(const Ref<IyObject>& O) {
  const Int64 A = MSecTicks(_UTCFileTime), B = MSecTicks(QueryOrRaise<IyUTCDateTime>(O)->getAsFileTime());
  return yNativeUInt::CompareTo(static_cast<NativeUInt>(A), static_cast<NativeUInt>(B));
}

String CyUTCDateTime::getToStr() { return IsNullDateTime(_UTCDateTime) ? u" " : SystemTimeToText(_UTCSystemTime); }

Int64 CyUTCDateTime::DiffInMSec(const Ref<IyUTCDateTime>& UTCDateTime) {
  return static_cast<Int64>((FileTimeTicks(_UTCFileTime) - FileTimeTicks(UTCDateTime->getAsFileTime())) / TicksPerMSec);
}

// Starts from the stored ticks, so a null time stays null; the daylight-saving rule is that of the
// stored date.
Ref<IyLocalDateTime> CyUTCDateTime::ToLocalDateTime() { return New<CyLocalDateTime>(UTCFileTimeToLocal(_UTCFileTime)); }

String CyUTCDateTime::getAsXMLDateTime() { return XMLDateTimeToText(_UTCDateTime); }

Ref<IyLocalDateTime> LocalDateTimeNow() {
  timespec Now{};
  clock_gettime(CLOCK_REALTIME, &Now);
  std::tm T{};
  localtime_r(&Now.tv_sec, &T);
  // The division cuts the nanoseconds down to whole milliseconds: 1999999 ns gives 1 ms.
  return New<CyLocalDateTime>(SystemTimeOfTm(T, Now.tv_nsec / 1000000));
}

Ref<IyUTCDateTime> UTCDateTimeNow() {
  timespec Now{};
  clock_gettime(CLOCK_REALTIME, &Now);
  std::tm T{};
  // gmtime_r applies no time zone, so the result does not depend on the TZ setting, unlike
  // LocalDateTimeNow.
  gmtime_r(&Now.tv_sec, &T);
  return New<CyUTCDateTime>(SystemTimeOfTm(T, Now.tv_nsec / 1000000));
}
