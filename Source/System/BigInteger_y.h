// CyBigInteger: a signed integer of unlimited size, held as base-256 digits
// (least significant first) and a sign. It offers what the big decimals need:
// addition and subtraction, multiplication and division by one byte,
// negation, and conversion from and to decimal text and 64-bit integers.
#pragma once

#include <vector>

#include "System/Exceptions_y.h"
#include "System/Object_y.h"
#include "System/Values_y.h"

enum class TySign : uint8_t { sNegative = 0, sPositive = 1 };

// The value: the sum of Data[i] * 256^i, negated for sNegative. Normal form:
// no zero digit at the most significant end; zero is the empty Data with
// sPositive.
struct TyBigIntegerData {
  TySign Sign = TySign::sPositive;
  std::vector<uint8_t> Data;
};

// The run time's error for a division by zero.
class EDivByZero : public Exception {
 public:
  using Exception::Exception;
};

struct IyBigInteger : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{C82157DE-120F-41CB-B587-B8186D002323}");

  virtual Ref<IyBigInteger> Clone() = 0;
  // The operand is copied before anything changes: a.Add(a) doubles a.
  virtual void Add(const Ref<IyBigInteger>& BigInteger) = 0;
  virtual void Add(Int64 I) = 0;
  virtual void Sub(const Ref<IyBigInteger>& BigInteger) = 0;
  virtual void Sub(Int64 I) = 0;
  // Quotient truncated toward zero; Frac the remainder of the magnitude.
  // Raises EDivByZero "Division by zero" for a non-zero value and Byte2 0.
  virtual void Divide(uint8_t Byte2, Int64& Frac) = 0;
  virtual void Multiply(uint8_t Byte2) = 0;
  virtual void Negate() = 0;
  virtual void ReadFromInt64(Int64 I) = 0;
  // Raises EConvertError "'%s' is not a valid integer value" outside 64 bits.
  virtual Int64 WriteToInt64() = 0;
  // An optional sign and decimal digits; "+INF", "-INF" and "INF" fail with
  // their own messages, any other character with an empty message.
  virtual void ReadFromString(StringView S) = 0;
  virtual String WriteToString() = 0;
  virtual TyBigIntegerData getBigIntegerData() = 0;
  virtual bool getIsNegative() = 0;
  virtual bool getIsPositive() = 0;
  virtual bool getIsZero() = 0;
};
Y_REGISTER_INTERFACE(IyBigInteger);

class CyBigInteger : public CyObject, public virtual IyBigInteger {
 public:
  CyBigInteger() = default;
  explicit CyBigInteger(const TyBigIntegerData& BigIntegerData) : _BigIntegerData(BigIntegerData) {}
  explicit CyBigInteger(Int64 I) { ReadFromInt64(I); }
  explicit CyBigInteger(StringView S) { ReadFromString(S); }

  Ref<IyBigInteger> Clone() override;
  void Add(const Ref<IyBigInteger>& BigInteger) override;
  void Add(Int64 I) override;
  void Sub(const Ref<IyBigInteger>& BigInteger) override;
  void Sub(Int64 I) override;
  void Divide(uint8_t Byte2, Int64& Frac) override;
  void Multiply(uint8_t Byte2) override;
  void Negate() override;
  void ReadFromInt64(Int64 I) override;
  Int64 WriteToInt64() override;
  void ReadFromString(StringView S) override;
  String WriteToString() override;
  TyBigIntegerData getBigIntegerData() override { return _BigIntegerData; }
  bool getIsNegative() override { return _BigIntegerData.Sign == TySign::sNegative; }
  bool getIsPositive() override { return _BigIntegerData.Sign == TySign::sPositive; }
  bool getIsZero() override { return _BigIntegerData.Data.empty(); }

  // The record's own digits, for the big decimals' size checks.
  size_t DigitCount() const { return _BigIntegerData.Data.size(); }

 private:
  void AddData(TyBigIntegerData C);
  TyBigIntegerData _BigIntegerData;
};
