// The text forms of the XML Schema date and time types, over TDateTime
// values in UTC, and the value pairs (number to text, text to number) with
// which the sample value generator computes between the bounds of a type's
// facets. A zone suffix is applied while reading; every written text that
// carries a zone carries "Z".
//
// The numbers of the value pairs: dateTime, date and time the TDateTime (a
// time on 2000-01-01); gYearMonth year * 12 + month - 1; gYear the year;
// gMonthDay the 0-based day of a leap year; gMonth month - 1; gDay day - 1.
//
// Texts are read over TDateTime in UTC. Durations are added on the forward-
// counting day number, so zones move instants before 1899-12-30 the right way.
#pragma once

#include "System/BigFloat_y.h"
#include "System/DateTime_y.h"

// The month lengths of a leap year.
extern const Integer LeapYearMonthDays[12];

struct TyXMLDateTimeParts {
  String Year, Month, Day, Hour, Minute, Second;  // Second as "ss.zzz"
};

// "CCYY-MM-DDThh:mm:ss[.zzz]Z", or the date alone at midnight.
String XMLDateTimeToText(TDateTime D);
// "hh:mm:ss[.zzz]Z".
String XMLTimeToText(TDateTime D);
TyXMLDateTimeParts XMLDateTimeParts(TDateTime D);
// Date, time and zone of a dateTime text; the zone keeps its "Z" or sign.
// Raises an assertion failure for a text without "T".
void SplitXMLDateTimeText(StringView Text, String& Date, String& Time, String& Zone);
// The instant in UTC. Raises an assertion failure for a text without "T",
// a date without three fields, a time without three fields or a zone
// without hours and minutes; EConvertError for a field that is no number
// and for a date outside the calendar.
TDateTime XMLDateTimeFromText(StringView Text);
TDateTime XMLPartsToDateTime(StringView Year, StringView Month, StringView Day, StringView Hour, StringView Minute,
                             StringView Second, StringView Zone);
// Adds or subtracts hours, minutes and (fractional) seconds; the parts are
// not limited to their ranges, so the time may run into another day.
void AddXMLTimeParts(TDateTime& D, StringView Hours, StringView Minutes, StringView Seconds);
void SubtractXMLTimeParts(TDateTime& D, StringView Hours, StringView Minutes, StringView Seconds);
// The first Pattern.size() characters of Text split at every "-".
TyArrayOfString SplitXMLDateFields(StringView Text, StringView Pattern);

// The value pairs. A from-text routine raises EConvertError for a text
// with too few fields.
String XMLDateTimeValueToText(const Ref<IyBigFloat>& Number);
Ref<IyBigFloat> XMLDateTimeValueFromText(StringView Text);
String XMLDateValueToText(const Ref<IyBigFloat>& Number);
Ref<IyBigFloat> XMLDateValueFromText(StringView Text);
String XMLTimeValueToText(const Ref<IyBigFloat>& Number);
Ref<IyBigFloat> XMLTimeValueFromText(StringView Text);
String XMLGYearMonthToText(const Ref<IyBigFloat>& Number);
Ref<IyBigFloat> XMLGYearMonthFromText(StringView Text);
String XMLGYearToText(const Ref<IyBigFloat>& Number);
Ref<IyBigFloat> XMLGYearFromText(StringView Text);
// Numbers 0 to 365 only; others raise EConvertError.
String XMLGMonthDayToText(const Ref<IyBigFloat>& Number);
// Months 1 to 12 only; others raise EConvertError.
Ref<IyBigFloat> XMLGMonthDayFromText(StringView Text);
String XMLGMonthToText(const Ref<IyBigFloat>& Number);
Ref<IyBigFloat> XMLGMonthFromText(StringView Text);
String XMLGDayToText(const Ref<IyBigFloat>& Number);
Ref<IyBigFloat> XMLGDayFromText(StringView Text);
