// Sample values of the built-in XML Schema datatypes, and of built-in
// datatypes restricted by facets.
//
// One process-wide table maps each datatype's local name to one shared
// generator; GetXMLValueGenerator builds it on first use. A generator
// returns plain text (escaping is the writer's business). GetDefaultValue
// gives the datatype's fixed sample; GenerateValue bends a sample to the
// facets of a restricted type: bounds, length facets, digit counts and
// patterns.
//
// What cannot be satisfied is written, never raised: pattern errors and
// refusals become "CANNOT GENERATE SAMPLE VALUE: " and the message, and a
// length facet asks for at most MaxSampleValueLength characters (beyond it
// the type is too complex), so a facet can neither hang generation nor
// exhaust memory. Errors of the number converters (an exclusive bound that
// is not a number of the datatype) reach the caller.
//
// The number generators count their calls per datatype (the alternation
// between both inclusive bounds) for the life of the process. Everything
// runs on the main thread; nothing is locked.
//
// The 44 generators are built on first use. The number generators alternate
// between both inclusive bounds for the life of the process.
#pragma once

#include "Collections/Fast/FastList_y.h"
#include "System/BigFloat_y.h"
#include "XMLSyntax/XMLSyntaxItems_y.h"

// The longest text a length facet makes a generator write.
constexpr Integer MaxSampleValueLength = 100000;

inline constexpr StringView CannotGenerateSampleValueText = u"CANNOT GENERATE SAMPLE VALUE: ";

struct IyXMLValueGenerator : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{A3F61C92-0E57-4B8D-9C24-71D5E8B0F3A6}");
  // A sample for the restricted type; LocalName names the receiving element
  // or attribute, IDs holds the ID values of the run.
  virtual String GenerateValue(StringView LocalName, const Ref<IySimpleTypeDatatypeRef>& SimpleTypeDatatypeRef,
                               const Ref<IyFastStringList>& IDs) = 0;
  virtual String GetDefaultValue(StringView LocalName, const Ref<IyFastStringList>& IDs) = 0;
};
Y_REGISTER_INTERFACE(IyXMLValueGenerator);

// The pattern step: true when Value was set from the type's patterns.
using TGenerateValueByPatterns = bool (*)(const Ref<IySimpleTypeDatatypeRef>& SimpleTypeDatatypeRef, String& Value);
using TBigFloat2WS = String (*)(const Ref<IyBigFloat>& BigFloat);
// Raises on a text it cannot read.
using TWS2BigFloat = Ref<IyBigFloat> (*)(StringView S);
// The digits step: true when DecimalValue was set from the digit facets.
using TGenerateDecimalValueByDigits = bool (*)(bool FractionDigitsAllowed,
                                               const Ref<IySimpleTypeDatatypeRef>& SimpleTypeDatatypeRef,
                                               String& DecimalValue);

// Numbers, booleans and the calendar types: bounds, then digits, then the
// default. Exactly one of Multiply and Step is given.
class CyXMLBigFloatValueGenerator : public CyObject, public virtual IyXMLValueGenerator {
 public:
  CyXMLBigFloatValueGenerator(TGenerateValueByPatterns GenerateValueByPatterns, StringView DefaultValue,
                              TBigFloat2WS BigFloat2WS, TWS2BigFloat WS2BigFloat,
                              TGenerateDecimalValueByDigits GenerateDecimalValueByDigits, bool FractionDigitsAllowed,
                              StringView MinValue, StringView MaxValue, StringView Multiply, StringView Step);
  String GenerateValue(StringView LocalName, const Ref<IySimpleTypeDatatypeRef>& SimpleTypeDatatypeRef,
                       const Ref<IyFastStringList>& IDs) override;
  String GetDefaultValue(StringView, const Ref<IyFastStringList>&) override { return _DefaultValue; }

 private:
  String _DefaultValue;
  TBigFloat2WS _BigFloat2WS;
  TWS2BigFloat _WS2BigFloat;
  TGenerateDecimalValueByDigits _GenerateDecimalValueByDigits;
  TGenerateValueByPatterns _GenerateValueByPatterns;
  Integer _Count = 0;
  bool _FractionDigitsAllowed;
  String _MinValue, _MaxValue, _Multiply, _Step;
};

// "ID-1", "ID-2", ... numbered by the run's ID list, which it extends;
// zeros after "ID-" meet a minimum length.
class CyXMLIDGenerator : public CyObject, public virtual IyXMLValueGenerator {
 public:
  String GenerateValue(StringView LocalName, const Ref<IySimpleTypeDatatypeRef>& SimpleTypeDatatypeRef,
                       const Ref<IyFastStringList>& IDs) override;
  String GetDefaultValue(StringView LocalName, const Ref<IyFastStringList>& IDs) override;
};

// The run's first ID, or "ID-1" before any.
class CyXMLIDREFGenerator : public CyObject, public virtual IyXMLValueGenerator {
 public:
  String GenerateValue(StringView, const Ref<IySimpleTypeDatatypeRef>&, const Ref<IyFastStringList>& IDs) override {
    return GetDefaultValue(u"", IDs);
  }
  String GetDefaultValue(StringView LocalName, const Ref<IyFastStringList>& IDs) override;
};

// The run's first ID, or "ID-1 ID-2 ID-3" before any.
class CyXMLIDREFSGenerator : public CyObject, public virtual IyXMLValueGenerator {
 public:
  String GenerateValue(StringView, const Ref<IySimpleTypeDatatypeRef>&, const Ref<IyFastStringList>& IDs) override {
    return GetDefaultValue(u"", IDs);
  }
  String GetDefaultValue(StringView LocalName, const Ref<IyFastStringList>& IDs) override;
};

// A fixed text, unless the pattern step gives one.
class CyXMLFixedValueGenerator : public CyObject, public virtual IyXMLValueGenerator {
 public:
  CyXMLFixedValueGenerator(TGenerateValueByPatterns GenerateValueByPatterns, StringView DefaultValue);
  String GenerateValue(StringView LocalName, const Ref<IySimpleTypeDatatypeRef>& SimpleTypeDatatypeRef,
                       const Ref<IyFastStringList>& IDs) override;
  String GetDefaultValue(StringView, const Ref<IyFastStringList>&) override { return _DefaultValue; }

 private:
  TGenerateValueByPatterns _GenerateValueByPatterns;
  String _DefaultValue;
};

// The receiving node's local name, repeated or cut to the length facets.
class CyXMLLocalNameGenerator : public CyObject, public virtual IyXMLValueGenerator {
 public:
  explicit CyXMLLocalNameGenerator(TGenerateValueByPatterns GenerateValueByPatterns)
      : _GenerateValueByPatterns(GenerateValueByPatterns) {}
  String GenerateValue(StringView LocalName, const Ref<IySimpleTypeDatatypeRef>& SimpleTypeDatatypeRef,
                       const Ref<IyFastStringList>& IDs) override;
  String GetDefaultValue(StringView LocalName, const Ref<IyFastStringList>&) override { return String(LocalName); }

 private:
  TGenerateValueByPatterns _GenerateValueByPatterns;
};

// A text fitted to the length facets (each counted LengthFactor times): a
// text with the fill point "{#}" gets "-" runs there, any other is repeated
// with Separator between copies; both are cut when too long.
class CyXMLStringValueGenerator : public CyObject, public virtual IyXMLValueGenerator {
 public:
  CyXMLStringValueGenerator(TGenerateValueByPatterns GenerateValueByPatterns, StringView Value, StringView Separator,
                            Integer LengthFactor);
  String GenerateValue(StringView LocalName, const Ref<IySimpleTypeDatatypeRef>& SimpleTypeDatatypeRef,
                       const Ref<IyFastStringList>& IDs) override;
  String GetDefaultValue(StringView LocalName, const Ref<IyFastStringList>& IDs) override;

 private:
  TGenerateValueByPatterns _GenerateValueByPatterns;
  Integer _LengthFactor;
  String _Separator;
  String _Value;
};

// The shared generator of a datatype by its local name. A name outside the
// table (the grammar syntax also knows "NOTATION" and "anyType") gets the
// local-name generator without pattern step.
Ref<IyXMLValueGenerator> GetXMLValueGenerator(StringView DatatypeLocalName);

// Length of S against the length facets times Factor: negative too short,
// 0 fitting, positive too long.
Integer CompareLengthToFacets(StringView S, Integer Factor, const Ref<IySimpleTypeDatatypeRef>& SimpleTypeDatatypeRef);
// "DATATYPE <name> IS TOO COMPLEX", or "DATATYPE IS TOO COMPLEX" without a
// qualified name.
String TooComplexMessage(const Ref<IySimpleTypeDatatypeRef>& SimpleTypeDatatypeRef);

// The pattern steps and the digits step.
bool GenerateValueByPatternFacets(const Ref<IySimpleTypeDatatypeRef>& SimpleTypeDatatypeRef, String& Value);
bool GenerateDateValueByPatterns(const Ref<IySimpleTypeDatatypeRef>& SimpleTypeDatatypeRef, String& Value);
bool GenerateDateTimeValueByPatterns(const Ref<IySimpleTypeDatatypeRef>& SimpleTypeDatatypeRef, String& Value);
// Declines always: no time pattern text is recognised.
bool GenerateTimeValueByPatterns(const Ref<IySimpleTypeDatatypeRef>& SimpleTypeDatatypeRef, String& Value);
bool GenerateValueByDigitFacets(bool FractionDigitsAllowed, const Ref<IySimpleTypeDatatypeRef>& SimpleTypeDatatypeRef,
                                String& DecimalValue);

// The number converters of boolean, decimal and the floating-point types.
String BigFloatToXMLBoolean(const Ref<IyBigFloat>& BigFloat);
Ref<IyBigFloat> XMLBooleanToBigFloat(StringView S);
String BigFloatToXMLDecimal(const Ref<IyBigFloat>& BigFloat);
Ref<IyBigFloat> XMLDecimalToBigFloat(StringView S);
String BigFloatToXMLFloat(const Ref<IyBigFloat>& BigFloat);
Ref<IyBigFloat> XMLFloatToBigFloat(StringView S);
