/*
 * Turns date and time values into XML text and back. A dateTime text is cut into date, time and
 * zone, split into fields, and combined by XMLPartsToDateTime, which encodes the day, adds the
 * time and then takes the zone offset off; the date and time value readers end in that same
 * routine. The partial forms (year and month, month and day, month, day) skip TDateTime and use
 * integer or big-number arithmetic on the split fields. A dateTime text with the wrong structure
 * fails an assertion, while a partial form with too few fields raises EConvertError. The routines
 * share only constants.
 */
#include "System/XMLDateTime_y.h"

#include "System/Exceptions_y.h"
#include "System/NumberText_y.h"
#include "System/String_y.h"

// The lines this unit's assertion failures name. They are fixed here, so
// the text a user reports does not change with unrelated edits of the file.
constexpr Integer AssertTimeSeparator = 71;
constexpr Integer AssertDateParts = 90;
constexpr Integer AssertTimeParts = 92;
constexpr Integer AssertZoneParts = 102;

namespace {

constexpr StringView XMLDateTimeUnitPath = u"Source\\System\\XMLDateTime_y";

// Pads with leading zeros to Width and never cuts: 7 at width 2 gives "07", 2024 at width 2 stays
// "2024".
String Digits(Int64 V, int Width) { return FormatText(u"%.*d", {Width, V}); }

double DurationInDays(StringView Hours, StringView Minutes, StringView Seconds) {
  // Hours and minutes must be whole numbers; only the seconds may have a fraction. For 1, 30 and
  // "0" the result is 5400 / 86400 = 0.0625 days.
  const Int64 H = yString::ToInteger(Hours), M = yString::ToInteger(Minutes);
  const double S = TextToFloat(Seconds);
  return (static_cast<double>(H) * 3600 + static_cast<double>(M) * 60 + S) / 86400;
}

// Fields of Text for Pattern; fewer than Needed fields is no value of Type.
TyArrayOfString Fields(StringView Text, StringView Pattern, size_t Needed, StringView Type) {
  TyArrayOfString F = SplitXMLDateFields(Text, Pattern);
  // This check lets callers index the fields up to Needed - 1 without testing the size again.
  if (F.size() < Needed) throw EConvertError(FormatText(u"'%s' is not a valid %s value", {Text, Type}));
  return F;
}

Int64 WholeNumber(const Ref<IyBigFloat>& Number) { return Number->Trunc()->WriteToInt64(); }

Ref<IyBigFloat> NumberOf(Int64 V) { return New<CyBigFloat>(StringView(yInt64::ToStr(V))); }

Ref<IyBigFloat> NumberLessOne(StringView Text) {
  Ref<IyBigFloat> N = New<CyBigFloat>(Text);
  N->Sub(1.0);
  return N;
}

}  // namespace

// The lengths add up to 366, so February 29 has a number of its own (31 + 28 = 59) and March 1 is
// 60.
const Integer LeapYearMonthDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

TyXMLDateTimeParts XMLDateTimeParts(TDateTime D) {
  const SYSTEMTIME S = DecodeDateTime(D);
  return {Digits(S.wYear, 4), Digits(S.wMonth, 2),  Digits(S.wDay, 2),
          Digits(S.wHour, 2), Digits(S.wMinute, 2), Digits(S.wSecond, 2) + u"." + Digits(S.wMilliseconds, 3)};
}

namespace {
// Time and fraction (".zzz", empty for ".000") of D.
void TimeAndFraction(TDateTime D, String& Date, String& Time, String& Fraction) {
  const SYSTEMTIME S = DecodeDateTime(D);
  Date = Digits(S.wYear, 4) + u"-" + Digits(S.wMonth, 2) + u"-" + Digits(S.wDay, 2);
  Time = Digits(S.wHour, 2) + u":" + Digits(S.wMinute, 2) + u":" + Digits(S.wSecond, 2);
  Fraction = S.wMilliseconds ? u"." + Digits(S.wMilliseconds, 3) : String();
}
}  // namespace

String XMLDateTimeToText(TDateTime D) {
  String Date, Time, Fraction;
  TimeAndFraction(D, Date, Time, Fraction);
  // Both tests are needed: half a second past midnight has the time 00:00:00 but a fraction, and
  // is written in full.
  if (Time == u"00:00:00" && Fraction.empty()) return Date;
  return Date + u"T" + Time + Fraction + u"Z";
}

String XMLTimeToText(TDateTime D) {
  String Date, Time, Fraction;
  TimeAndFraction(D, Date, Time, Fraction);
  return Time + Fraction + u"Z";
}

void SplitXMLDateTimeText(StringView Text, String& Date, String& Time, String& Zone) {
  const size_t T = Text.find(u'T');
  yAssert(T != StringView::npos, XMLDateTimeUnitPath, AssertTimeSeparator);
  Date = String(Text.substr(0, T));
  const StringView Rest = Text.substr(T + 1);
  // The zone is looked for only behind the "T", so the hyphens of the date are not mistaken for a
  // zone sign. "2024-05-06T10:00:00-05:00" gives the time "10:00:00" and the zone "-05:00".
  size_t P = Rest.rfind(u'Z');
  if (P == StringView::npos) P = Rest.rfind(u'+');
  if (P == StringView::npos) P = Rest.rfind(u'-');
  if (P == StringView::npos) {
    Time = String(Rest);
    Zone.clear();
  } else {
    Time = String(Rest.substr(0, P));
    Zone = String(Rest.substr(P));
  }
}

TDateTime XMLDateTimeFromText(StringView Text) {
  String Date, Time, Zone;
  SplitXMLDateTimeText(Text, Date, Time, Zone);
  const auto D = yString::Split2(Date, u"-");
  yAssert(D.size() == 3, XMLDateTimeUnitPath, AssertDateParts);
  const auto T = yString::Split2(Time, u":");
  yAssert(T.size() == 3, XMLDateTimeUnitPath, AssertTimeParts);
  return XMLPartsToDateTime(D[0], D[1], D[2], T[0], T[1], T[2], Zone);
}

TDateTime XMLPartsToDateTime(StringView Year, StringView Month, StringView Day, StringView Hour, StringView Minute,
                             StringView Second, StringView Zone) {
  TDateTime R = EncodeDate(yString::ToInteger(Year), yString::ToInteger(Month), yString::ToInteger(Day));
  AddXMLTimeParts(R, Hour, Minute, Second);
  // An empty zone counts as UTC, just like "Z".
  if (!Zone.empty() && Zone != u"Z") {
    const auto Z = yString::Split2(Zone, u":");
    yAssert(Z.size() == 2, XMLDateTimeUnitPath, AssertZoneParts);
    // The hours field carries the zone's sign; both are read without it.
    const Int64 Hours = yString::ToInteger(StringView(Z[0]).substr(1));
    const Int64 Minutes = yString::ToInteger(Z[1]);
    Int64 Offset = Hours * 60 + Minutes;
    // A zone ahead of UTC is subtracted: 10:00 at +02:00 has offset 120 and becomes 08:00. For
    // -05:30 the offset is -330, so subtracting it moves the time forward.
    if (Zone[0] == u'-') Offset = -Offset;
    SubtractXMLTimeParts(R, u"0", yInt64::ToStr(Offset), u"0");
  }
  return R;
}

// Durations are added to the day number whose fraction always counts
// forward, so that instants before 1899-12-30 move the right way.
void AddXMLTimeParts(TDateTime& D, StringView Hours, StringView Minutes, StringView Seconds) {
  // Before day 0 a TDateTime's fraction counts away from zero: -1.25 is 1899-12-29 06:00, which is
  // -0.75 on the linear scale. Adding 12 hours there gives -0.25, or -1.75 as TDateTime, which is
  // 18:00 of the same day.
  D = LinearToDateTime(DateTimeToLinear(D) + DurationInDays(Hours, Minutes, Seconds));
}

void SubtractXMLTimeParts(TDateTime& D, StringView Hours, StringView Minutes, StringView Seconds) {
  D = LinearToDateTime(DateTimeToLinear(D) - DurationInDays(Hours, Minutes, Seconds));
}

TyArrayOfString SplitXMLDateFields(StringView Text, StringView Pattern) {
  // Only the length of Pattern matters, not its letters. The cut keeps a zone's hyphen from adding
  // a field: "2024-05-06-05:00" still gives three. Leading hyphens yield empty fields, so
  // "--05-06" has its month at index 2.
  return yString::Split2(Text.substr(0, std::min(Text.size(), Pattern.size())), u"-");
}

String XMLDateTimeValueToText(const Ref<IyBigFloat>& Number) { return XMLDateTimeToText(Number->WriteToExtended()); }

Ref<IyBigFloat> XMLDateTimeValueFromText(StringView Text) { return New<CyBigFloat>(XMLDateTimeFromText(Text)); }

String XMLDateValueToText(const Ref<IyBigFloat>& Number) {
  const TyXMLDateTimeParts P = XMLDateTimeParts(Number->WriteToExtended());
  return P.Year + u"-" + P.Month + u"-" + P.Day;
}

Ref<IyBigFloat> XMLDateValueFromText(StringView Text) {
  const auto F = Fields(Text, u"CCYY-MM-DD", 3, u"date");
  return New<CyBigFloat>(XMLPartsToDateTime(F[0], F[1], F[2], u"00", u"00", u"00", u""));
}

String XMLTimeValueToText(const Ref<IyBigFloat>& Number) {
  const TyXMLDateTimeParts P = XMLDateTimeParts(Number->WriteToExtended());
  // Second already holds the milliseconds, so a whole second is written as "10:00:00.000".
  return P.Hour + u":" + P.Minute + u":" + P.Second;
}

Ref<IyBigFloat> XMLTimeValueFromText(StringView Text) {
  // A zone can move the value off 2000-01-01: "01:00:00+02:00" becomes 23:00 on 1999-12-31.
  return New<CyBigFloat>(XMLDateTimeFromText(u"2000-01-01T" + String(Text)));
}

String XMLGYearMonthToText(const Ref<IyBigFloat>& Number) {
  const Int64 N = WholeNumber(Number);
  // 24292 gives year 2024 with remainder 4, written "2024-05".
  return Digits(N / 12, 4) + u"-" + Digits(N % 12 + 1, 2);
}

Ref<IyBigFloat> XMLGYearMonthFromText(StringView Text) {
  const auto F = Fields(Text, u"CCYY-MM", 2, u"gYearMonth");
  return NumberOf(static_cast<Int64>(yString::ToInteger(F[0])) * 12 + yString::ToInteger(F[1]) - 1);
}

String XMLGYearToText(const Ref<IyBigFloat>& Number) { return Digits(WholeNumber(Number), 4); }

Ref<IyBigFloat> XMLGYearFromText(StringView Text) { return New<CyBigFloat>(Text); }

String XMLGMonthDayToText(const Ref<IyBigFloat>& Number) {
  Int64 D = WholeNumber(Number);
  // The range check also keeps the loop below inside the twelve table entries.
  if (D < 0 || D > 365)
    throw EConvertError(FormatText(u"'%s' is not a valid gMonthDay value", {Number->WriteToString(false)}));
  // Each full month is taken off until the rest fits: 60 - 31 - 29 leaves 0 in the third month,
  // "--03-01".
  int Month = 0;
  while (D >= LeapYearMonthDays[Month]) D -= LeapYearMonthDays[Month++];
  return u"--" + Digits(Month + 1, 2) + u"-" + Digits(D + 1, 2);
}

Ref<IyBigFloat> XMLGMonthDayFromText(StringView Text) {
  const auto F = Fields(Text, u"--MM-DD", 4, u"gMonthDay");
  const Integer Month = yString::ToInteger(F[2]), Day = yString::ToInteger(F[3]);
  // The month must be checked before the loop, which uses it to index the table.
  if (Month < 1 || Month > 12) throw EConvertError(FormatText(u"'%s' is not a valid gMonthDay value", {Text}));
  Int64 N = Day - 1;
  for (int M = 0; M < Month - 1; ++M) N += LeapYearMonthDays[M];
  return NumberOf(N);
}

String XMLGMonthToText(const Ref<IyBigFloat>& Number) { return u"--" + Digits(WholeNumber(Number) + 1, 2); }

// The two leading hyphens make two empty fields, so the month is the third: "--05" gives 4.
Ref<IyBigFloat> XMLGMonthFromText(StringView Text) { return NumberLessOne(Fields(Text, u"--MM", 3, u"gMonth")[2]); }

String XMLGDayToText(const Ref<IyBigFloat>& Number) { return u"---" + Digits(WholeNumber(Number) + 1, 2); }

// Three hyphens come first here, so the day is the fourth field: "---17" gives 16.
Ref<IyBigFloat> XMLGDayFromText(StringView Text) { return NumberLessOne(Fields(Text, u"---DD", 4, u"gDay")[3]); }
