/*
 * Signed integer arithmetic on base-256 digits, least significant first. Sums and differences meet
 * in AddData, which works in two's complement and turns the result back into sign and magnitude.
 * Decimal text is read by multiplying by 10 and written by dividing by 10. MultiplyData,
 * DivideData and AddData end in Normalize, so a zero result has no digits and a positive sign,
 * which the tests for empty Data rely on.
 */
#include "System/BigInteger_y.h"

#include "System/String_y.h"

namespace {

void Normalize(TyBigIntegerData& D) {
  while (!D.Data.empty() && D.Data.back() == 0) D.Data.pop_back();
  // Keeps a negative zero from arising when a result shrinks to nothing.
  if (D.Data.empty()) D.Sign = TySign::sPositive;
}

// Replaces the digits by their two's complement over their own length.
void TwosComplement(std::vector<uint8_t>& Data) {
  // Inverts each byte and adds 1: the single byte 5 becomes 251. A second pass restores the
  // magnitude.
  unsigned Carry = 1;
  for (auto& D : Data) {
    unsigned S = (255u - D) + Carry;
    D = static_cast<uint8_t>(S & 0xFF);
    Carry = S >> 8;
  }
}

void MultiplyData(TyBigIntegerData& D, uint8_t Byte2) {
  // The product can be one byte longer, and the added zero byte takes the last carry: 200 * 10
  // gives the bytes 208 and 7.
  D.Data.push_back(0);
  unsigned Carry = 0;
  for (auto& Digit : D.Data) {
    unsigned T = Digit * unsigned(Byte2) + Carry;
    Digit = static_cast<uint8_t>(T & 0xFF);
    Carry = T >> 8;
  }
  Normalize(D);
}

// Divides the magnitude by Byte2 (not 0) and answers the remainder.
unsigned DivideData(TyBigIntegerData& D, uint8_t Byte2) {
  unsigned R = 0;
  // Runs from the most significant byte down. R stays below Byte2, so each quotient fits a byte:
  // 208, 7 divided by 10 gives 200 and remainder 0.
  for (size_t I = D.Data.size(); I-- > 0;) {
    R = R * 256 + D.Data[I];
    D.Data[I] = static_cast<uint8_t>(R / Byte2);
    R %= Byte2;
  }
  Normalize(D);
  return R;
}

}  // namespace

Ref<IyBigInteger> CyBigInteger::Clone() { return New<CyBigInteger>(_BigIntegerData); }

// C is passed by value because it serves as scratch space and may be complemented here.
void CyBigInteger::AddData(TyBigIntegerData C) {
  auto& V = _BigIntegerData;
  // The byte that stands for the digits beyond an operand's end: 255 for a negative number, 0
  // otherwise.
  const unsigned EV = V.Sign == TySign::sNegative ? 255 : 0;
  const unsigned EC = C.Sign == TySign::sNegative ? 255 : 0;
  if (EV) TwosComplement(V.Data);
  if (EC) TwosComplement(C.Data);
  const size_t NV = V.Data.size(), NC = C.Data.size(), L = std::max(NV, NC);
  // The extra byte holds an overflow of the longest operand; NV keeps the old length, so the loop
  // does not take the padding for digits.
  V.Data.resize(L + 1, 0);
  unsigned Carry = 0;
  for (size_t I = 0; I < L; ++I) {
    unsigned S = (I < NV ? V.Data[I] : EV) + (I < NC ? C.Data[I] : EC) + Carry;
    V.Data[I] = static_cast<uint8_t>(S & 0xFF);
    Carry = S >> 8;
  }
  unsigned S = EV + EC + Carry;
  V.Data[L] = static_cast<uint8_t>(S & 0xFF);
  // Works out the byte after the last one, which shows the sign. For 3 + (-5) the bytes are 254
  // and 255 and this is 255, so the result is complemented back to 2 and marked negative.
  const bool Negative = (((S >> 8) + EV + EC) & 0xFF) != 0;
  if (Negative) {
    V.Sign = TySign::sNegative;
    TwosComplement(V.Data);
  } else {
    V.Sign = TySign::sPositive;
  }
  Normalize(V);
}

void CyBigInteger::Add(const Ref<IyBigInteger>& BigInteger) { AddData(BigInteger->getBigIntegerData()); }

void CyBigInteger::Add(Int64 I) {
  CyBigInteger T;
  T.ReadFromInt64(I);
  AddData(T._BigIntegerData);
}

void CyBigInteger::Sub(const Ref<IyBigInteger>& BigInteger) {
  TyBigIntegerData C = BigInteger->getBigIntegerData();
  // Zero must stay positive: marked negative, its missing digits would count as 255 in AddData and
  // it would act as -1.
  if (!C.Data.empty()) C.Sign = C.Sign == TySign::sNegative ? TySign::sPositive : TySign::sNegative;
  AddData(std::move(C));
}

void CyBigInteger::Sub(Int64 I) {
  CyBigInteger T;
  T.ReadFromInt64(I);
  T.Negate();
  AddData(T._BigIntegerData);
}

void CyBigInteger::Divide(uint8_t Byte2, Int64& Frac) {
  // Zero divided by zero does not raise; it stays zero with Frac 0.
  if (Byte2 == 0 && !_BigIntegerData.Data.empty()) throw EDivByZero(u"Division by zero");
  // Only the magnitude is divided and the sign stays: -7 by 2 leaves -3 and Frac 1.
  Frac = Byte2 == 0 ? 0 : DivideData(_BigIntegerData, Byte2);
}

void CyBigInteger::Multiply(uint8_t Byte2) { MultiplyData(_BigIntegerData, Byte2); }

void CyBigInteger::Negate() {
  // Zero keeps its positive sign, for the reason given in Sub.
  if (_BigIntegerData.Data.empty()) return;
  _BigIntegerData.Sign = _BigIntegerData.Sign == TySign::sNegative ? TySign::sPositive : TySign::sNegative;
}

void CyBigInteger::ReadFromInt64(Int64 I) { ReadFromString(yInt64::ToStr(I)); }

// The platform's 64-bit integer parse of the decimal text: outside the
// signed range it raises "'%s' is not a valid integer value".
Int64 CyBigInteger::WriteToInt64() { return yString::ToInt64(WriteToString()); }

void CyBigInteger::ReadFromString(StringView S) {
  if (S == u"+INF") throw Exception(u"+INF not supported");
  if (S == u"-INF") throw Exception(u"-INF not supported");
  if (S == u"INF") throw Exception(u"INF not supported");
  size_t I = 0;
  TySign Sign = TySign::sPositive;
  if (!S.empty() && S[0] == u'+') {
    I = 1;
  } else if (!S.empty() && S[0] == u'-') {
    I = 1;
    Sign = TySign::sNegative;
  }
  auto& V = _BigIntegerData;
  V.Data.clear();
  V.Sign = TySign::sPositive;
  // Each pass multiplies by 10 and adds a digit: "25" goes through 2 to 25. A zero character ends
  // the text early.
  for (; I < S.size() && S[I] != 0; ++I) {
    MultiplyData(V, 10);
    Char C = S[I];
    if (C < u'0' || C > u'9') throw Exception();
    // Adding one positive digit to a non-negative value: a plain carry.
    unsigned Carry = C - u'0';
    for (size_t K = 0; Carry && K < V.Data.size(); ++K) {
      unsigned T = V.Data[K] + Carry;
      V.Data[K] = static_cast<uint8_t>(T & 0xFF);
      Carry = T >> 8;
    }
    // While the value is zero, Data is empty and the loop above does not run; the digit becomes
    // the first byte. Leading zeros add nothing.
    if (Carry) V.Data.push_back(static_cast<uint8_t>(Carry));
  }
  // The sign is set after the digits, because the carry loop expects a non-negative value;
  // Normalize then turns "-0" into plain zero.
  V.Sign = Sign;
  Normalize(V);
}

String CyBigInteger::WriteToString() {
  if (_BigIntegerData.Data.empty()) return u"0";
  // The division uses up its operand, so it works on a copy. The remainders arrive last digit
  // first, so -25 is collected as "52-" and reversed at the end.
  TyBigIntegerData C = _BigIntegerData;
  String R;
  while (!C.Data.empty()) R.push_back(static_cast<Char>(u'0' + DivideData(C, 10)));
  if (_BigIntegerData.Sign == TySign::sNegative) R.push_back(u'-');
  return String(R.rbegin(), R.rend());
}
