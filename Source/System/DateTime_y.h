// Points in time as immutable value objects: CyLocalDateTime (the machine's
// local time) and CyUTCDateTime (Coordinated Universal Time). Each holds its
// instant in three forms, computed when it is made:
//
//   TDateTime   days since 1899-12-30 with the time of day as fraction;
//               before that day the whole part is negative and the fraction
//               counts the time of day away from zero (-1.25 is 1899-12-29
//               06:00)
//   FILETIME    100-nanosecond ticks since 1601-01-01 00:00:00
//   SYSTEMTIME  year, month, day of week, day, hour, minute, second, ms
//
// The form given to the constructor is kept as it is; the other two are
// derived from it with millisecond precision. The null value of every form
// (0.0, 0, all zero) stands for "no time".
//
// TDateTime counts days since 1899-12-30. All conversions are exact to the
// millisecond over the whole range (no two-second packing). Local/UTC
// conversion goes through mktime/localtime_r under the process's TZ; the
// display text uses ICU's short date and time formats of the display locale
// (SetDateTimeDisplayLocale; tests pin it).
#pragma once

#include "System/Object_y.h"

using TDateTime = double;

// Ticks since 1601-01-01 as two 32-bit halves, low half first.
struct FILETIME {
  uint32_t dwLowDateTime = 0;
  uint32_t dwHighDateTime = 0;
  friend bool operator==(const FILETIME&, const FILETIME&) = default;
};

struct SYSTEMTIME {
  uint16_t wYear = 0;
  uint16_t wMonth = 0;      // 1 to 12
  uint16_t wDayOfWeek = 0;  // 0 is Sunday
  uint16_t wDay = 0;
  uint16_t wHour = 0;
  uint16_t wMinute = 0;
  uint16_t wSecond = 0;
  uint16_t wMilliseconds = 0;
  friend bool operator==(const SYSTEMTIME&, const SYSTEMTIME&) = default;
};

inline uint64_t FileTimeTicks(const FILETIME& F) { return uint64_t(F.dwHighDateTime) << 32 | F.dwLowDateTime; }
inline FILETIME MakeFileTime(uint64_t Ticks) {
  return FILETIME{static_cast<uint32_t>(Ticks), static_cast<uint32_t>(Ticks >> 32)};
}

bool IsNullDateTime(TDateTime D);
bool IsNullFileTime(const FILETIME& F);
bool IsNullSystemTime(const SYSTEMTIME& S);

// The calendar, without null tests. EncodeDate raises EConvertError
// "Invalid argument to date encode" outside 0001-01-01 to 9999-12-31,
// EncodeTime "Invalid argument to time encode" outside 00:00:00.000 to
// 23:59:59.999.
TDateTime EncodeDate(Integer Year, Integer Month, Integer Day);
TDateTime EncodeTime(Integer Hour, Integer Minute, Integer Second, Integer MilliSecond);
// Date plus time with the convention for days before 1899-12-30.
TDateTime EncodeDateTime(const SYSTEMTIME& S);
// The calendar date, day of week and time of day (to the nearest
// millisecond) of D. Raises EConvertError for a NaN or a day number outside
// the years 1 to 65535.
SYSTEMTIME DecodeDateTime(TDateTime D);
// Days in Month of Year in the Gregorian calendar.
Integer DaysInMonth(Integer Year, Integer Month);
// The time-of-day convention undone and redone: a day number whose fraction
// always counts forward (1899-12-29 06:00 is -0.75), so that durations can
// be added across 1899-12-30.
double DateTimeToLinear(TDateTime D);
TDateTime LinearToDateTime(double L);

// Conversions between the forms; each gives the null value of its target
// for the null value of its source.
SYSTEMTIME SystemTimeFromDateTime(TDateTime D);
FILETIME FileTimeFromDateTime(TDateTime D);
// Validates the date and time of day as EncodeDate and EncodeTime do; the
// day of week is ignored.
TDateTime DateTimeFromSystemTime(const SYSTEMTIME& S);
// As DateTimeFromSystemTime, then the ticks; a date before 1601-01-01
// raises EConvertError, since it has no file time.
FILETIME FileTimeFromSystemTime(const SYSTEMTIME& S);
// Exact for every FILETIME: the ticks below a millisecond are dropped, the
// day of week is filled in.
SYSTEMTIME SystemTimeFromFileTime(const FILETIME& F);
// The instant of the FILETIME to the millisecond, as its SYSTEMTIME.
TDateTime DateTimeFromFileTime(const FILETIME& F);

// Moves a FILETIME between local time and UTC by the current time zone of
// the system, with the daylight-saving rule of that date. Null stays null.
FILETIME LocalFileTimeToUTC(const FILETIME& F);
FILETIME UTCFileTimeToLocal(const FILETIME& F);

// The short date, a blank and the time without seconds in the display
// locale, or " " for the null SYSTEMTIME.
String SystemTimeToText(const SYSTEMTIME& S);
// The ICU locale whose formats SystemTimeToText uses (such as "en_US"); by
// default the user's locale from the environment. Tests pin it.
void SetDateTimeDisplayLocale(const char* LocaleName);

struct IyUTCDateTime;

struct IyLocalDateTime : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{6DF2A595-2E93-4038-914F-7EDF89DF8E58}");
  // Whole milliseconds from LocalDateTime to this instant, for one that is
  // not later (a later one wraps around, unsigned).
  virtual Int64 DiffInMSec(const Ref<IyLocalDateTime>& LocalDateTime) = 0;
  virtual Ref<IyUTCDateTime> ToUTCDateTime() = 0;
  virtual TDateTime getAsDateTime() = 0;
  virtual FILETIME getAsFileTime() = 0;
  virtual SYSTEMTIME getAsSystemTime() = 0;
};
Y_REGISTER_INTERFACE(IyLocalDateTime);

struct IyUTCDateTime : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{BB758797-6AEF-4D90-89B4-D6986014D2EE}");
  virtual Int64 DiffInMSec(const Ref<IyUTCDateTime>& UTCDateTime) = 0;
  virtual Ref<IyLocalDateTime> ToLocalDateTime() = 0;
  virtual TDateTime getAsDateTime() = 0;
  virtual FILETIME getAsFileTime() = 0;
  virtual SYSTEMTIME getAsSystemTime() = 0;
  // The XML Schema dateTime text ("Z"), or the date alone at midnight.
  virtual String getAsXMLDateTime() = 0;
};
Y_REGISTER_INTERFACE(IyUTCDateTime);

class CyLocalDateTime : public CyObject, public virtual IyLocalDateTime {
 public:
  CyLocalDateTime() = default;
  explicit CyLocalDateTime(TDateTime LocalDateTime);
  explicit CyLocalDateTime(const FILETIME& LocalFileTime);
  explicit CyLocalDateTime(const SYSTEMTIME& LocalSystemTime);

  // Order of the instants to the millisecond; raises "Interface not
  // supported" for anything but a local date-time.
  Int64 CompareToObject(const Ref<IyObject>& O) override;
  String getToStr() override;
  Int64 DiffInMSec(const Ref<IyLocalDateTime>& LocalDateTime) override;
  Ref<IyUTCDateTime> ToUTCDateTime() override;
  TDateTime getAsDateTime() override { return _LocalDateTime; }
  FILETIME getAsFileTime() override { return _LocalFileTime; }
  SYSTEMTIME getAsSystemTime() override { return _LocalSystemTime; }

 private:
  TDateTime _LocalDateTime = 0;
  FILETIME _LocalFileTime;
  SYSTEMTIME _LocalSystemTime;
};

class CyUTCDateTime : public CyObject, public virtual IyUTCDateTime {
 public:
  CyUTCDateTime() = default;
  explicit CyUTCDateTime(TDateTime UTCDateTime);
  explicit CyUTCDateTime(const FILETIME& UTCFileTime);
  explicit CyUTCDateTime(const SYSTEMTIME& UTCSystemTime);
  // An XML Schema dateTime text, moved to UTC by its zone.
  explicit CyUTCDateTime(StringView UTCXMLDateTime);
  explicit CyUTCDateTime(const char16_t* UTCXMLDateTime) : CyUTCDateTime(StringView(UTCXMLDateTime)) {}

  Int64 CompareToObject(const Ref<IyObject>& O) override;
  String getToStr() override;
  Int64 DiffInMSec(const Ref<IyUTCDateTime>& UTCDateTime) override;
  Ref<IyLocalDateTime> ToLocalDateTime() override;
  TDateTime getAsDateTime() override { return _UTCDateTime; }
  FILETIME getAsFileTime() override { return _UTCFileTime; }
  SYSTEMTIME getAsSystemTime() override { return _UTCSystemTime; }
  String getAsXMLDateTime() override;

 private:
  TDateTime _UTCDateTime = 0;
  FILETIME _UTCFileTime;
  SYSTEMTIME _UTCSystemTime;
};

// The current time from the system clock, to the millisecond.
Ref<IyLocalDateTime> LocalDateTimeNow();
Ref<IyUTCDateTime> UTCDateTimeNow();
