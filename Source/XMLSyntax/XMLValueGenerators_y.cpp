/*
 * Supplies sample values for the XML Schema datatypes. GetXMLValueGenerator finds a generator by
 * datatype name in a table that is built once and shared by all callers. A generator with a
 * pattern function asks it first, then turns to the bounds, digits or lengths its kind knows, and
 * finally to a default text. ID values are recorded in the caller's list, from which the reference
 * generators take theirs. Facets that cannot be met by a pattern or within the length limit give
 * an explanatory text in place of a value, not an exception.
 */
#include "XMLSyntax/XMLValueGenerators_y.h"

#include <algorithm>
#include <map>

#include "System/String_y.h"
#include "System/XMLDateTime_y.h"
#include "XMLSyntax/XMLValueGeneratorByPattern_y.h"

// The lines named in this unit's assertion texts, fixed so that the
// texts users report stay the same when the file changes.
constexpr Integer XMLValueGeneratorsAssertLine1 = 69;
constexpr Integer XMLValueGeneratorsAssertLine2 = 100;
constexpr Integer XMLValueGeneratorsAssertLine3 = 169;

namespace {

constexpr const Char* XMLValueGeneratorsUnit = u"Source\\XMLSyntax\\XMLValueGenerators_y";
// Marks the place in a sample text that may be stretched: GenerateValue puts dashes there to reach
// a length, and GetDefaultValue removes it.
constexpr StringView FillPoint = u"{#}";

// The three length facets of a type, read once (-1: absent), each counted
// Factor times.
struct TyLengthFacets {
  // Wider than the facets themselves, because multiplying by Factor could overflow an Integer.
  Int64 Length, MinLength, MaxLength;
  TyLengthFacets(Integer Factor, const Ref<IySimpleTypeDatatypeRef>& Ref_)
      : Length(Scaled(Factor, Ref_->getLengthValue())),
        MinLength(Scaled(Factor, Ref_->getMinLengthValue())),
        MaxLength(Scaled(Factor, Ref_->getMaxLengthValue())) {}
  // The sign is tested before multiplying, so an absent facet stays -1 under any factor.
  static Int64 Scaled(Integer Factor, Integer Value) { return Value < 0 ? -1 : Int64(Factor) * Value; }
  // Negative too short, 0 fitting, positive too long.
  Integer Compare(Int64 Size) const {
    // An exact length decides alone; the minimum and maximum are then not looked at.
    if (Length >= 0) return Size < Length ? -1 : Size > Length ? 1 : 0;
    if (MinLength >= 0 && Size < MinLength) return -1;
    if (MaxLength >= 0 && Size > MaxLength) return 1;
    return 0;
  }
  // The length asked for at least: the exact length, else the minimum.
  Int64 Needed() const { return Length >= 0 ? Length : std::max<Int64>(MinLength, 0); }
  // A length facet beyond MaxSampleValueLength makes the type too complex.
  bool TooMuch() const { return Needed() > MaxSampleValueLength; }
};

String CannotGenerate(StringView Message) { return String(CannotGenerateSampleValueText) + String(Message); }

// Cuts the text while it is too long.
void CutToFit(String& Result, const TyLengthFacets& Facets) {
  while (!Result.empty() && Facets.Compare(Int64(Result.size())) > 0) Result.pop_back();
}

// Appends Separator and Value while the text is too short, then cuts it
// while it is too long. The caller has checked that the length needed is
// within MaxSampleValueLength.
String FitByRepeating(String Result, StringView Value, StringView Separator, const TyLengthFacets& Facets) {
  // Separator and Value must not both be empty, or the text would never grow. "Hello Paris" has 11
  // characters; with a space as separator and a minimum of 20, one pass gives 23, and a maximum of
  // 22 then removes the last character.
  while (Facets.Compare(Int64(Result.size())) < 0) {
    Result.append(Separator);
    Result.append(Value);
  }
  CutToFit(Result, Facets);
  return Result;
}

// On failure Value keeps what it held before. Errors other than a failed conversion pass through.
bool TryToInteger(StringView Text, Integer& Value) {
  try {
    Value = yString::ToInteger(Text);
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

// The nearest integer; a fraction of exactly one half goes towards zero.
Ref<IyBigFloat> RoundHalfTowardsZero(const Ref<IyBigFloat>& X) {
  const Ref<IyBigFloat> Half = X->Frac();
  Half->Sub(0.5);
  // Zero is left only when the fraction was exactly one half: 2.5 becomes 2 here, while 2.6 goes
  // on to Round and becomes 3.
  if (Half->getIsZero()) return New<CyBigFloat>(TyBigFloatData{X->Trunc(), 0});
  // Works on X itself, whereas the branch above returns a new number, so callers must use the
  // returned reference.
  X->Round();
  return X;
}

// X times or divided by a factor from 0 to 255.
void MultiplyBy(const Ref<IyBigFloat>& X, Integer Factor) {
  yAssert(Factor >= 0 && Factor <= 255, XMLValueGeneratorsUnit, XMLValueGeneratorsAssertLine1);
  // The copy keeps the original value while X is set to zero and built up again. Factor 3 gives 0
  // + X + X + X, and factor 0 leaves zero.
  const Ref<IyBigFloat> Once = X->Clone();
  X->Sub(Once);
  for (Integer I = 0; I < Factor; ++I) X->Add(Once);
}

void DivideBy(const Ref<IyBigFloat>& X, Integer Factor) {
  // Only these two divisors are accepted; any other factor raises before X is touched.
  if (Factor != 2 && Factor != 10) throw EConvertError(FormatText(u"Cannot divide by %d", {Factor}));
  X->Divide(static_cast<uint8_t>(Factor));
}

}  // namespace

// ---- Big numbers -------------------------------------------------------------

CyXMLBigFloatValueGenerator::CyXMLBigFloatValueGenerator(TGenerateValueByPatterns GenerateValueByPatterns,
                                                         StringView DefaultValue, TBigFloat2WS BigFloat2WS,
                                                         TWS2BigFloat WS2BigFloat,
                                                         TGenerateDecimalValueByDigits GenerateDecimalValueByDigits,
                                                         bool FractionDigitsAllowed, StringView MinValue,
                                                         StringView MaxValue, StringView Multiply, StringView Step)
    : _DefaultValue(DefaultValue),
      _BigFloat2WS(BigFloat2WS),
      _WS2BigFloat(WS2BigFloat),
      _GenerateDecimalValueByDigits(GenerateDecimalValueByDigits),
      _GenerateValueByPatterns(GenerateValueByPatterns),
      _FractionDigitsAllowed(FractionDigitsAllowed),
      _MinValue(MinValue),
      _MaxValue(MaxValue),
      _Multiply(Multiply),
      _Step(Step) {
  // Exactly one of the two must be given, since it is what moves a value off an exclusive bound. A
  // generator without both converters is exempt.
  if (BigFloat2WS && WS2BigFloat)
    yAssert(_Multiply.empty() != _Step.empty(), XMLValueGeneratorsUnit, XMLValueGeneratorsAssertLine2);
}

String CyXMLBigFloatValueGenerator::GenerateValue(StringView, const Ref<IySimpleTypeDatatypeRef>& Ref_,
                                                  const Ref<IyFastStringList>&) {
  String Value;
  // The answer of the pattern function is final, even when it is the text saying that no value can
  // be generated.
  if (_GenerateValueByPatterns && _GenerateValueByPatterns(Ref_, Value)) return Value;
  const String MinExclusive = Ref_->getMinExclusive(), MaxExclusive = Ref_->getMaxExclusive();
  String MinInclusive = Ref_->getMinInclusive(), MaxInclusive = Ref_->getMaxInclusive();
  // The datatype's own limit steps in only where the type sets no bound on that side. A byte with
  // a minExclusive of 10 thus gets the maximum 127 and returns it.
  if (MinExclusive.empty() && MinInclusive.empty()) MinInclusive = _MinValue;
  if (MaxExclusive.empty() && MaxInclusive.empty()) MaxInclusive = _MaxValue;
  // Calls alternate between the two ends, the first giving the minimum. The count lives in the
  // generator, which the table shares, so the alternation runs on across all types based on the
  // same datatype.
  if (!MinInclusive.empty() && !MaxInclusive.empty()) return _Count++ % 2 == 0 ? MinInclusive : MaxInclusive;
  if (!MinInclusive.empty()) return MinInclusive;
  if (!MaxInclusive.empty()) return MaxInclusive;
  // Both ends are excluded, so the middle is taken: 1 and 4 give 2.5, or 2 where fractions are not
  // allowed.
  if (!MinExclusive.empty() && !MaxExclusive.empty()) {
    Ref<IyBigFloat> X = _WS2BigFloat(MinExclusive);
    X->Add(_WS2BigFloat(MaxExclusive));
    X->Divide(2);
    if (!_FractionDigitsAllowed) X = RoundHalfTowardsZero(X);
    return _BigFloat2WS(X);
  }
  // Just one exclusive bound is left at this point. The value moves away from it into the
  // permitted range: with a step of 1, a minExclusive of 5 gives 6 and a maxExclusive of 5 gives
  // 4.
  if (!MinExclusive.empty() || !MaxExclusive.empty()) {
    const bool Above = !MinExclusive.empty();
    const Ref<IyBigFloat> X = _WS2BigFloat(Above ? MinExclusive : MaxExclusive);
    if (!_Multiply.empty()) {
      const Integer Factor = yString::ToInteger(_Multiply);
      if (Above) MultiplyBy(X, Factor);
      else DivideBy(X, Factor);
    } else if (!_Step.empty()) {
      // The step is text in the datatype's own notation, so it is read by the same converter as
      // the bounds.
      if (Above) X->Add(_WS2BigFloat(_Step));
      else X->Sub(_WS2BigFloat(_Step));
    }
    return _BigFloat2WS(X);
  }
  // Reached only without any bound, so digit facets do not influence a value taken from a bound.
  if (_GenerateDecimalValueByDigits && _GenerateDecimalValueByDigits(_FractionDigitsAllowed, Ref_, Value)) return Value;
  return _DefaultValue;
}

// ---- IDs ---------------------------------------------------------------------

String CyXMLIDGenerator::GenerateValue(StringView, const Ref<IySimpleTypeDatatypeRef>& Ref_,
                                       const Ref<IyFastStringList>& IDs) {
  const TyLengthFacets Facets(1, Ref_);
  // Returns before anything is recorded, so a refused type uses up no number.
  if (Facets.TooMuch()) return CannotGenerate(TooComplexMessage(Ref_));
  const String Number = FormatText(u"%d", {IDs->getCount() + 1});
  // The 3 is the length of "ID-". With two IDs recorded and a minimum length of 8, the number is 3
  // and four zeros are needed, which gives "ID-00003".
  const Int64 Zeros = std::max<Int64>(0, Facets.Needed() - 3 - Int64(Number.size()));
  const String Candidate = u"ID-" + String(static_cast<size_t>(Zeros), u'0') + Number;
  // Recording the ID raises the count from which the next number is made, and lets the reference
  // generators find it.
  IDs->InsertAtEnd(Candidate);
  return Candidate;
}

// Knows no facets, so the number is not padded, but the ID is recorded all the same.
String CyXMLIDGenerator::GetDefaultValue(StringView, const Ref<IyFastStringList>& IDs) {
  const String Candidate = FormatText(u"ID-%d", {IDs->getCount() + 1});
  IDs->InsertAtEnd(Candidate);
  return Candidate;
}

String CyXMLIDREFGenerator::GetDefaultValue(StringView, const Ref<IyFastStringList>& IDs) {
  // Points to the first ID already given out. Without one it names "ID-1", the default that the ID
  // generator gives for an empty list.
  return IDs->getCount() > 0 ? IDs->getValues(0) : String(u"ID-1");
}

String CyXMLIDREFSGenerator::GetDefaultValue(StringView, const Ref<IyFastStringList>& IDs) {
  // Once an ID exists, the list consists of that single reference.
  return IDs->getCount() > 0 ? IDs->getValues(0) : String(u"ID-1 ID-2 ID-3");
}

// ---- Texts -------------------------------------------------------------------

CyXMLFixedValueGenerator::CyXMLFixedValueGenerator(TGenerateValueByPatterns GenerateValueByPatterns,
                                                   StringView DefaultValue)
    : _GenerateValueByPatterns(GenerateValueByPatterns), _DefaultValue(DefaultValue) {
  // The default is the only text this generator has when no pattern answers, so it must not be
  // empty.
  yAssert(!_DefaultValue.empty(), XMLValueGeneratorsUnit, XMLValueGeneratorsAssertLine3);
}

String CyXMLFixedValueGenerator::GenerateValue(StringView, const Ref<IySimpleTypeDatatypeRef>& Ref_,
                                               const Ref<IyFastStringList>&) {
  String Value;
  // The pattern function may be null, in which case patterns on the type are passed over.
  if (_GenerateValueByPatterns && _GenerateValueByPatterns(Ref_, Value)) return Value;
  return _DefaultValue;
}

String CyXMLLocalNameGenerator::GenerateValue(StringView LocalName, const Ref<IySimpleTypeDatatypeRef>& Ref_,
                                              const Ref<IyFastStringList>&) {
  String Value;
  if (_GenerateValueByPatterns && _GenerateValueByPatterns(Ref_, Value)) return Value;
  const TyLengthFacets Facets(1, Ref_);
  if (Facets.TooMuch()) return CannotGenerate(TooComplexMessage(Ref_));
  // For the name City, a minimum of 10 and a maximum of 12, the text grows from "City" to
  // "City-City" and "City-City-City", then is cut to "City-City-Ci".
  return FitByRepeating(String(LocalName), LocalName, u"-", Facets);
}

CyXMLStringValueGenerator::CyXMLStringValueGenerator(TGenerateValueByPatterns GenerateValueByPatterns, StringView Value,
                                                     StringView Separator, Integer LengthFactor)
    : _GenerateValueByPatterns(GenerateValueByPatterns),
      _LengthFactor(LengthFactor),
      _Separator(Separator),
      _Value(Value) {}

String CyXMLStringValueGenerator::GenerateValue(StringView, const Ref<IySimpleTypeDatatypeRef>& Ref_,
                                                const Ref<IyFastStringList>&) {
  String Value;
  if (_GenerateValueByPatterns && _GenerateValueByPatterns(Ref_, Value)) return Value;
  // A factor of 0 switches the length facets off, and the text is returned unchanged.
  if (_LengthFactor == 0) return _Value;
  const TyLengthFacets Facets(_LengthFactor, Ref_);
  if (Facets.TooMuch()) return CannotGenerate(TooComplexMessage(Ref_));
  // A text without a fill point is lengthened by repetition. An empty text cannot grow that way,
  // so it is returned as it is.
  if (_Value.find(FillPoint) == String::npos)
    return _Value.empty() ? _Value : FitByRepeating(_Value, _Value, _Separator, Facets);
  // The shortest run of "-" at every fill point that reaches the length
  // needed, then cut while too long.
  Int64 Points = 0;
  // Continues behind each mark found. At least one exists here, so the division below has a
  // divisor above zero.
  for (size_t P = _Value.find(FillPoint); P != String::npos; P = _Value.find(FillPoint, P + FillPoint.size())) ++Points;
  const Int64 Base = Int64(_Value.size()) - Points * Int64(FillPoint.size());
  const Int64 Short = Facets.Needed() - Base;
  // Rounds up, as all marks get the same run: 5 missing characters over two marks give 3 dashes
  // each, one more than needed.
  const Int64 Fill = Short > 0 ? (Short + Points - 1) / Points : 0;
  String Result = yString::Replace(_Value, FillPoint, String(static_cast<size_t>(Fill), u'-'), true);
  // Any surplus from rounding, or from a base text already too long, is then cut from the end.
  CutToFit(Result, Facets);
  return Result;
}

String CyXMLStringValueGenerator::GetDefaultValue(StringView, const Ref<IyFastStringList>&) {
  return yString::Replace(_Value, FillPoint, u"", true);
}

// ---- Facet steps ---------------------------------------------------------------

Integer CompareLengthToFacets(StringView S, Integer Factor, const Ref<IySimpleTypeDatatypeRef>& Ref_) {
  return TyLengthFacets(Factor, Ref_).Compare(Int64(S.size()));
}

String TooComplexMessage(const Ref<IySimpleTypeDatatypeRef>& Ref_) {
  if (!Ref_->getQName().empty()) return FormatText(u"DATATYPE %s IS TOO COMPLEX", {Ref_->getUName()});
  return u"DATATYPE IS TOO COMPLEX";
}

// True means that Value holds the final answer, be it a sample or an explanation; false is
// returned only when the type has no patterns.
bool GenerateValueByPatternFacets(const Ref<IySimpleTypeDatatypeRef>& Ref_, String& Value) {
  const Ref<IyPatterns> Patterns = Ref_->getPatterns();
  if (!Patterns) return false;
  try {
    // A value made from patterns is not steered by bounds, so a type that has both is refused
    // instead of getting a sample that may lie outside them.
    if (Ref_->getMinExclusiveValue() != -1 || Ref_->getMaxExclusiveValue() != -1 ||
        Ref_->getMinInclusiveValue() != -1 || Ref_->getMaxInclusiveValue() != -1)
      throw QuillException(TooComplexMessage(Ref_));
    Value = GenerateValueFromPatterns(Patterns);
    const Int64 Length = Int64(Value.size());
    const Integer L = Ref_->getLengthValue(), Min = Ref_->getMinLengthValue(), Max = Ref_->getMaxLengthValue();
    // The length is only checked, not adjusted: cutting or lengthening the text could break the
    // pattern it was made from.
    if ((L != -1 && L != Length) || (Min != -1 && Min > Length) || (Max != -1 && Max < Length))
      throw QuillException(TooComplexMessage(Ref_));
  } catch (const Exception& E) {
    // Patterns that do not parse end up here too, so the error's message becomes the sample text.
    Value = CannotGenerate(E.Message());
  }
  return true;
}

namespace {

// The text of the type's only pattern, or false.
bool OnlyPattern(const Ref<IySimpleTypeDatatypeRef>& Ref_, String& Text) {
  const Ref<IyPatterns> Patterns = Ref_->getPatterns();
  // Several patterns must hold together, so recognising the text of one would not be enough.
  if (!Patterns || Patterns->getCount() != 1) return false;
  Text = Patterns->getPatterns(0)->getValue();
  return true;
}

}  // namespace

bool GenerateDateValueByPatterns(const Ref<IySimpleTypeDatatypeRef>& Ref_, String& Value) {
  Value.clear();
  String Text;
  if (!OnlyPattern(Ref_, Text)) return false;
  // The pattern is compared as text and not interpreted. The same rule written with [0-9] is not
  // recognised, and the generator goes on to the bounds and its default.
  if (Text == u"\\d\\d\\d\\d-\\d\\d-\\d\\d") Value = u"2006-05-31";
  else if (Text == u"\\d\\d\\d\\d-\\d\\d-\\d\\d(Z|(\\+|-)\\d\\d:\\d\\d)") Value = u"2006-05-31Z";
  return !Value.empty();
}

bool GenerateDateTimeValueByPatterns(const Ref<IySimpleTypeDatatypeRef>& Ref_, String& Value) {
  Value.clear();
  String Text;
  if (!OnlyPattern(Ref_, Text)) return false;
  // This pattern demands a time zone, which the default for dateTime lacks; hence the value ending
  // in Z.
  if (Text == u"\\d\\d\\d\\d-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d(Z|(\\+|-)\\d\\d:\\d\\d)")
    Value = u"2006-05-31T04:51:00Z";
  return !Value.empty();
}

// No pattern is recognised for times, so the generator goes on to the bounds and its default.
bool GenerateTimeValueByPatterns(const Ref<IySimpleTypeDatatypeRef>&, String& Value) {
  Value.clear();
  return false;
}

bool GenerateValueByDigitFacets(bool FractionDigitsAllowed, const Ref<IySimpleTypeDatatypeRef>& Ref_,
                                String& DecimalValue) {
  try {
    const String FractionText = Ref_->getFractionDigits(), TotalText = Ref_->getTotalDigits();
    if (FractionText.empty() && TotalText.empty()) return false;
    Integer F = 0;
    // A facet that is missing, unreadable or negative counts as no fraction digits. Where
    // fractions are not allowed, the facet is not read at all.
    if (FractionDigitsAllowed && (!TryToInteger(FractionText, F) || F < 0)) F = 0;
    Integer T = 0;
    // Without a usable total, one digit is placed before the point: two fraction digits give a
    // total of 3 and the text "1.23".
    if (!TryToInteger(TotalText, T) || T <= 0) T = F + 1;
    // A number of more digits than the big numbers carry is no sample.
    if (T > BigFloatMaxDigits || T <= 0) return false;
    String Digits;
    // Two more than the digits, for the point and a leading zero.
    Digits.reserve(static_cast<size_t>(T) + 2);
    // The digits run from 1 to 9 and start over, so a total of 11 gives "12345678912".
    for (Integer I = 0; I < T; ++I) Digits.push_back(static_cast<Char>(u'1' + I % 9));
    if (F > 0) {
      // A total of 5 with 2 fraction digits puts the point after the third digit, giving "123.45".
      const Integer Before = std::max(T - F, 0);
      Digits.insert(static_cast<size_t>(Before), 1, u'.');
      // When all digits are fraction digits the point comes first, and ".12" is completed to
      // "0.12".
      if (F == T) Digits.insert(0, 1, u'0');
    }
    DecimalValue = Digits;
    return true;
  } catch (const Exception&) {
    return false;
  }
}

// ---- Converters -----------------------------------------------------------------

String BigFloatToXMLBoolean(const Ref<IyBigFloat>& BigFloat) {
  return BigFloat->WriteToExtended() == 0 ? u"false" : u"true";
}
Ref<IyBigFloat> XMLBooleanToBigFloat(StringView S) { return New<CyBigFloat>(S == u"false" ? 0.0 : 1.0); }
String BigFloatToXMLDecimal(const Ref<IyBigFloat>& BigFloat) { return BigFloat->WriteToString(false); }
Ref<IyBigFloat> XMLDecimalToBigFloat(StringView S) { return New<CyBigFloat>(S); }
String BigFloatToXMLFloat(const Ref<IyBigFloat>& BigFloat) { return BigFloat->WriteToString(true); }
Ref<IyBigFloat> XMLFloatToBigFloat(StringView S) { return New<CyBigFloat>(S); }

// ---- The table -------------------------------------------------------------------

namespace {

using TyGeneratorTable = std::map<String, Ref<IyXMLValueGenerator>, std::less<>>;

// Each generator is made once and serves all types derived from its datatype, so anything it
// remembers is shared between them.
TyGeneratorTable RegisterXMLValueGenerators() {
  TyGeneratorTable T;
  // Multiply is passed empty, so each entry must supply a Step to satisfy the constructor's
  // assertion. Digits decides whether totalDigits and fractionDigits are taken into account.
  auto Number = [&T](StringView Name, TGenerateValueByPatterns Patterns, StringView Default, TBigFloat2WS ToText,
                     TWS2BigFloat FromText, bool Digits, bool Fraction, StringView Min, StringView Max,
                     StringView Step) {
    T[String(Name)] =
        New<CyXMLBigFloatValueGenerator>(Patterns, Default, ToText, FromText,
                                         Digits ? &GenerateValueByDigitFacets : nullptr, Fraction, Min, Max, u"", Step);
  };
  const auto General = &GenerateValueByPatternFacets;
  const auto Dec = &BigFloatToXMLDecimal;
  const auto DecR = &XMLDecimalToBigFloat;
  // The step "true" is read by the boolean converter as 1.
  Number(u"boolean", General, u"false", &BigFloatToXMLBoolean, &XMLBooleanToBigFloat, false, false, u"", u"", u"true");
  // With limits on both sides GenerateValue answers from a bound or a midpoint: an unrestricted
  // byte alternates between -128 and 127 and does not get as far as the digits or the default.
  Number(u"byte", General, u"64", Dec, DecR, true, false, u"-128", u"127", u"1");
  // The date types bring their own pattern functions, which know a few pattern texts by heart, and
  // they ignore the digit facets.
  Number(u"date", &GenerateDateValueByPatterns, u"2006-05-31", &XMLDateValueToText, &XMLDateValueFromText, false, true,
         u"", u"", u"1899-12-31");
  Number(u"dateTime", &GenerateDateTimeValueByPatterns, u"2006-05-31T04:51:00", &XMLDateTimeValueToText,
         &XMLDateTimeValueFromText, false, true, u"", u"", u"1899-12-31T00:00:00Z");
  // No limits are given, so the digit facets and the default come into play when the type sets no
  // bounds.
  Number(u"decimal", General, u"3.1415926535", Dec, DecR, true, true, u"", u"", u"1");
  Number(u"double", General, u"2.7182818284", &BigFloatToXMLFloat, &XMLFloatToBigFloat, false, true, u"", u"", u"1");
  Number(u"float", General, u"-7446.445E5", &BigFloatToXMLFloat, &XMLFloatToBigFloat, false, true, u"", u"", u"1");
  struct {
    StringView Name, Default;
    TBigFloat2WS ToText;
    TWS2BigFloat FromText;
  } const Calendar[] = {
      {u"gDay", u"---31", &XMLGDayToText, &XMLGDayFromText},
      {u"gMonth", u"--05", &XMLGMonthToText, &XMLGMonthFromText},
      {u"gMonthDay", u"--05-31", &XMLGMonthDayToText, &XMLGMonthDayFromText},
      {u"gYear", u"2006", &XMLGYearToText, &XMLGYearFromText},
      {u"gYearMonth", u"2006-05", &XMLGYearMonthToText, &XMLGYearMonthFromText},
  };
  // The step is the number 1 written by the type's own converter, so that GenerateValue can read
  // it back in the same notation.
  for (const auto& C : Calendar)
    Number(C.Name, General, C.Default, C.ToText, C.FromText, false, true, u"", u"", C.ToText(New<CyBigFloat>(1.0)));
  Number(u"int", General, u"42", Dec, DecR, true, false, u"-2147483648", u"2147483647", u"1");
  Number(u"integer", General, u"10002", Dec, DecR, true, false, u"", u"", u"1");
  Number(u"long", General, u"1066", Dec, DecR, true, false, u"-9223372036854775808", u"9223372036854775807", u"1");
  // With a limit on one side only, an unrestricted type gives that limit every time, here -1.
  Number(u"negativeInteger", General, u"-100", Dec, DecR, true, false, u"", u"-1", u"1");
  Number(u"nonNegativeInteger", General, u"+99", Dec, DecR, true, false, u"0", u"", u"1");
  Number(u"nonPositiveInteger", General, u"-99", Dec, DecR, true, false, u"", u"0", u"1");
  Number(u"positiveInteger", General, u"+100", Dec, DecR, true, false, u"1", u"", u"1");
  Number(u"short", General, u"+32767", Dec, DecR, true, false, u"-32768", u"32767", u"1");
  Number(u"time", &GenerateTimeValueByPatterns, u"04:51:00", &XMLTimeValueToText, &XMLTimeValueFromText, false, true,
         u"", u"", u"00:00:01");
  Number(u"unsignedByte", General, u"64", Dec, DecR, true, false, u"0", u"255", u"1");
  Number(u"unsignedInt", General, u"32334", Dec, DecR, true, false, u"0", u"4294967295", u"1");
  // Limits are passed as text, so one beyond the signed 64-bit range needs no special treatment.
  Number(u"unsignedLong", General, u"123456789", Dec, DecR, true, false, u"0", u"18446744073709551615", u"1");
  Number(u"unsignedShort", General, u"65535", Dec, DecR, true, false, u"0", u"65535", u"1");

  auto Fixed = [&T](StringView Name, TGenerateValueByPatterns Patterns, StringView Text) {
    T[String(Name)] = New<CyXMLFixedValueGenerator>(Patterns, Text);
  };
  // Factor is the number of characters that one unit of the length facets stands for.
  auto Text = [&T](StringView Name, StringView Value, StringView Separator, Integer Factor) {
    T[String(Name)] = New<CyXMLStringValueGenerator>(&GenerateValueByPatternFacets, Value, Separator, Factor);
  };
  auto LocalName = [&T](StringView Name) {
    T[String(Name)] = New<CyXMLLocalNameGenerator>(&GenerateValueByPatternFacets);
  };
  LocalName(u"anySimpleType");
  // The mark sits inside the host name, so added dashes leave the scheme and the ending in place.
  Text(u"anyURI", u"http://www.example{#}.com/", u"", 1);
  Fixed(u"base64Binary", General, u"cnRjbGNyZW9scg==");
  Fixed(u"duration", General, u"P1Y2M3DT10H30M");
  // A null pattern function: patterns on this list type are passed over and the fixed list is
  // returned.
  Fixed(u"ENTITIES", nullptr, u"ENTITY-1 ENTITY-2 ENTITY-3");
  Fixed(u"ENTITY", General, u"ENTITY");
  // Lengths of hexBinary count bytes, each written as two digits. A length of 3 asks for 6
  // characters: "0FB7" is doubled to 8 and cut to "0FB70F".
  Text(u"hexBinary", u"0FB7", u"", 2);
  // The three ID generators keep no list of their own; the caller passes the same one to each, so
  // that references match the IDs given out before.
  T[u"ID"] = New<CyXMLIDGenerator>();
  T[u"IDREF"] = New<CyXMLIDREFGenerator>();
  T[u"IDREFS"] = New<CyXMLIDREFSGenerator>();
  Fixed(u"language", General, u"en-US");
  LocalName(u"Name");
  LocalName(u"NCName");
  Text(u"NMTOKEN", u"NMTOKEN{#}", u"", 1);
  Fixed(u"NMTOKENS", nullptr, u"NMTOKEN-1 NMTOKEN-2 NMTOKEN-3");
  // The space separates the repetitions when a minimum length asks for more than one.
  Text(u"normalizedString", u"Hello Paris", u" ", 1);
  Fixed(u"QName", General, u"QName");
  LocalName(u"string");
  LocalName(u"token");
  return T;
}

}  // namespace

Ref<IyXMLValueGenerator> GetXMLValueGenerator(StringView DatatypeLocalName) {
  // Built on the first call and kept until the program ends; the language guarantees a single
  // initialisation even when threads arrive together.
  static const TyGeneratorTable Table = RegisterXMLValueGenerators();
  // Serves names that the table lacks, so the result is not nil. Having no pattern function, it
  // builds its value from the local name and the length facets alone.
  static const Ref<IyXMLValueGenerator> Unregistered = New<CyXMLLocalNameGenerator>(nullptr);
  // Names are matched exactly, including case. The table's transparent comparison lets the view be
  // looked up without making a String of it.
  const auto It = Table.find(DatatypeLocalName);
  return It != Table.end() ? It->second : Unregistered;
}
