// CyBigFloat: an exact decimal number of unlimited precision, a big integer
// (the mantissa) times a power of ten. Addition and subtraction align the
// exponents; multiplication and division are by 10 (and division by 2), so
// no digit is ever lost.
//
// The work is bounded: a mantissa never grows beyond BigFloatMaxDigits
// decimal digits and a plain text never beyond twice that. An operation that
// would cross the bound (adding 1E2000000000 and 1, writing it in the plain
// form, halving a number again and again) raises EConvertError and leaves
// the value as it was, so a schema facet cannot hang the program or exhaust
// its memory.
//
// Work is bounded by BigFloatMaxDigits (10,000 digits): an alignment, halving,
// Trunc or plain text that would pass it raises EConvertError and leaves the
// value unchanged.
#pragma once

#include "System/BigInteger_y.h"

constexpr Int64 BigFloatMaxDigits = 10000;

// The value Mantissa * 10^Exponent. No normal form: 1.50 is (150, -2).
struct TyBigFloatData {
  Ref<IyBigInteger> Mantissa;
  Int64 Exponent = 0;
};

struct IyBigFloat : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{D9D52AA0-7803-4BD9-965E-8C865EE1D280}");

  virtual Ref<IyBigFloat> Clone() = 0;
  virtual void Add(const Ref<IyBigFloat>& BigFloat) = 0;
  virtual void Add(double E) = 0;
  virtual void Sub(const Ref<IyBigFloat>& BigFloat) = 0;
  virtual void Sub(double E) = 0;
  // Byte2 must be 10 or 2; any other factor ends the process.
  virtual void Divide(uint8_t Byte2) = 0;
  // Byte2 must be 10; any other factor ends the process.
  virtual void Multiply(uint8_t Byte2) = 0;
  virtual void Ceil() = 0;
  virtual void Floor() = 0;
  virtual void Negate() = 0;
  // The nearest integer, halves away from zero, with exponent 0.
  virtual void Round() = 0;
  // The integer part, cut toward zero.
  virtual Ref<IyBigInteger> Trunc() = 0;
  // The fractional part of the magnitude, 0 or positive.
  virtual Ref<IyBigFloat> Frac() = 0;
  // E rounded to 15 significant digits.
  virtual void ReadFromExtended(double E) = 0;
  virtual double WriteToExtended() = 0;
  virtual void ReadFromString(StringView S) = 0;
  virtual String WriteToString(bool ShowExponent) = 0;
  // The object's own mantissa (shared) and its exponent.
  virtual TyBigFloatData getBigFloatData() = 0;
  virtual bool getIsNegative() = 0;
  virtual bool getIsPositive() = 0;
  virtual bool getIsZero() = 0;
};
Y_REGISTER_INTERFACE(IyBigFloat);

class CyBigFloat : public CyObject, public virtual IyBigFloat {
 public:
  CyBigFloat();
  explicit CyBigFloat(const TyBigFloatData& BigFloatData);
  explicit CyBigFloat(double E);
  explicit CyBigFloat(StringView S);
  // A text literal is a text, not a pointer to be read as a Boolean.
  explicit CyBigFloat(const char16_t* S) : CyBigFloat(StringView(S)) {}

  Ref<IyBigFloat> Clone() override;
  void Add(const Ref<IyBigFloat>& BigFloat) override;
  void Add(double E) override;
  void Sub(const Ref<IyBigFloat>& BigFloat) override;
  void Sub(double E) override;
  void Divide(uint8_t Byte2) override;
  void Multiply(uint8_t Byte2) override;
  void Ceil() override;
  void Floor() override;
  void Negate() override;
  void Round() override;
  Ref<IyBigInteger> Trunc() override;
  Ref<IyBigFloat> Frac() override;
  void ReadFromExtended(double E) override;
  double WriteToExtended() override;
  void ReadFromString(StringView S) override;
  String WriteToString(bool ShowExponent) override;
  TyBigFloatData getBigFloatData() override { return _BigFloatData; }
  bool getIsNegative() override { return _BigFloatData.Mantissa->getIsNegative(); }
  bool getIsPositive() override { return _BigFloatData.Mantissa->getIsPositive(); }
  bool getIsZero() override { return _BigFloatData.Mantissa->getIsZero(); }

 private:
  void AddData(const TyBigFloatData& O);
  TyBigFloatData _BigFloatData;
};
