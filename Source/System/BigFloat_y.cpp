/*
 * Calculates with decimals held as a big integer mantissa and a power of ten. Text enters through
 * ReadFromString, which the double conversion uses as well, and leaves through WriteToString. All
 * additions and subtractions meet in AddData, which brings both operands to the smaller exponent.
 * Ceil and Floor are built on Trunc and Frac, and Round picks one of the two. AddData, Divide and
 * Trunc test the digit bound before they enlarge a mantissa.
 */
#include "System/BigFloat_y.h"

#include <cmath>
#include <cstdio>

#include "System/NumberText_y.h"
#include "System/String_y.h"

namespace {

[[noreturn]] void RaiseTooManyDigits() {
  throw EConvertError(FormatText(u"A decimal number of more than %d digits is not supported.",
                                 {static_cast<Int64>(BigFloatMaxDigits)}));
}

// getBigIntegerData returns the record by value and so copies the digits; asking the class itself
// avoids that where the cast succeeds.
size_t ByteCount(const Ref<IyBigInteger>& M) {
  if (auto* C = dynamic_cast<CyBigInteger*>(M.get())) return C->DigitCount();
  return M->getBigIntegerData().Data.size();
}

// An upper bound of the decimal digits of a mantissa (log10(256) < 2.41).
Int64 DecimalDigitsBound(const Ref<IyBigInteger>& M) { return (static_cast<Int64>(ByteCount(M)) * 241 + 99) / 100 + 1; }

// Multiplies M by 10^K, K within the bound already checked.
void MultiplyByPowerOfTen(const Ref<IyBigInteger>& M, Int64 K) {
  // Callers skip the bound check for a zero mantissa, so K may be huge here. Leaving at once keeps
  // the loop from running that long for nothing.
  if (M->getIsZero()) return;
  // 100 is the largest power of ten that fits the one-byte factor. K = 5 takes two steps of 100
  // and one of 10.
  for (; K >= 2; K -= 2) M->Multiply(100);
  if (K == 1) M->Multiply(10);
}

void StripTrailing(String& S, Char C) {
  while (!S.empty() && S.back() == C) S.pop_back();
}

[[noreturn]] void RaiseNotADecimal(StringView S) {
  // The quoted text is cut to 64 characters so that a huge input does not make a huge message.
  throw EConvertError(FormatText(u"'%s' is not a valid decimal value", {S.substr(0, 64)}));
}

}  // namespace

CyBigFloat::CyBigFloat() { ReadFromExtended(0); }

CyBigFloat::CyBigFloat(const TyBigFloatData& BigFloatData) {
  // getBigFloatData hands out a shared mantissa, and operations change mantissas in place. Without
  // the clone, a change to this object would also change the one it was built from.
  _BigFloatData.Mantissa = BigFloatData.Mantissa->Clone();
  _BigFloatData.Exponent = BigFloatData.Exponent;
}

CyBigFloat::CyBigFloat(double E) { ReadFromExtended(E); }

CyBigFloat::CyBigFloat(StringView S) { ReadFromString(S); }

Ref<IyBigFloat> CyBigFloat::Clone() { return New<CyBigFloat>(_BigFloatData); }

// Aligns to the smaller exponent, then adds the mantissas: 1.5 + 2 is (15, -1) and (2, 0), so 2
// becomes 20 and the sum is (35, -1).
void CyBigFloat::AddData(const TyBigFloatData& O) {
  auto& V = _BigFloatData;
  const Int64 M = std::min(V.Exponent, O.Exponent);
  const Int64 KV = V.Exponent - M, KC = O.Exponent - M;
  // Check both alignments before anything changes.
  if (!V.Mantissa->getIsZero() && DecimalDigitsBound(V.Mantissa) + KV > BigFloatMaxDigits) RaiseTooManyDigits();
  if (!O.Mantissa->getIsZero() && DecimalDigitsBound(O.Mantissa) + KC > BigFloatMaxDigits) RaiseTooManyDigits();
  // The scaling below works in place, so the operand is cloned to keep its own mantissa unchanged.
  Ref<IyBigInteger> C = O.Mantissa->Clone();
  MultiplyByPowerOfTen(V.Mantissa, KV);
  MultiplyByPowerOfTen(C, KC);
  V.Mantissa->Add(C);
  V.Exponent = M;
}

void CyBigFloat::Add(const Ref<IyBigFloat>& BigFloat) { AddData(BigFloat->getBigFloatData()); }

void CyBigFloat::Add(double E) {
  CyBigFloat T(E);
  AddData(T._BigFloatData);
}

void CyBigFloat::Sub(const Ref<IyBigFloat>& BigFloat) {
  TyBigFloatData O = BigFloat->getBigFloatData();
  // O still shares the operand's mantissa here; negating it without the clone would flip the
  // operand's sign.
  O.Mantissa = O.Mantissa->Clone();
  O.Mantissa->Negate();
  AddData(O);
}

void CyBigFloat::Sub(double E) {
  CyBigFloat T(E);
  T.Negate();
  AddData(T._BigFloatData);
}

void CyBigFloat::Divide(uint8_t Byte2) {
  if (Byte2 == 10) {
    // Only the exponent moves, so dividing by 10 is exact and needs no size check.
    _BigFloatData.Exponent -= 1;
  } else if (Byte2 == 2) {
    // Halving is times 5, then divided by 10: (3, 0) becomes (15, -1), which is 1.5. The factor 5
    // adds at most one digit, hence the + 1.
    if (DecimalDigitsBound(_BigFloatData.Mantissa) + 1 > BigFloatMaxDigits) RaiseTooManyDigits();
    _BigFloatData.Mantissa->Multiply(5);
    _BigFloatData.Exponent -= 1;
  } else {
    ShouldNeverHappen();
  }
}

void CyBigFloat::Multiply(uint8_t Byte2) {
  if (Byte2 != 10) ShouldNeverHappen();
  _BigFloatData.Exponent += 1;
}

void CyBigFloat::Negate() { _BigFloatData.Mantissa->Negate(); }

Ref<IyBigInteger> CyBigFloat::Trunc() {
  const auto& V = _BigFloatData;
  if (V.Exponent >= 0) {
    if (!V.Mantissa->getIsZero() && DecimalDigitsBound(V.Mantissa) + V.Exponent > BigFloatMaxDigits)
      RaiseTooManyDigits();
    Ref<IyBigInteger> R = V.Mantissa->Clone();
    MultiplyByPowerOfTen(R, V.Exponent);
    return R;
  }
  // The digits before the point of the plain form, sign included.
  String S = V.Mantissa->WriteToString();
  const bool Negative = !S.empty() && S[0] == u'-';
  StringView Digits = StringView(S).substr(Negative ? 1 : 0);
  // K is the number of digits after the point: (-1234, -2) has the digits "1234" and K = 2, which
  // leaves "-12".
  const Int64 K = -V.Exponent;
  // With no digit before the point the magnitude is below 1, so the integer part is zero, as for
  // (12, -2).
  if (K >= static_cast<Int64>(Digits.size())) return New<CyBigInteger>();
  String Whole = Negative ? u"-" : u"";
  Whole.append(Digits.substr(0, Digits.size() - static_cast<size_t>(K)));
  return New<CyBigInteger>(StringView(Whole));
}

// Takes the last K digits of the mantissa without its sign. For -1.250, held as (-1250, -3), the
// piece "250" is stripped to "25" and the exponent rises to -2, giving 0.25.
Ref<IyBigFloat> CyBigFloat::Frac() {
  const auto& V = _BigFloatData;
  if (V.Exponent >= 0) return New<CyBigFloat>(0.0);
  String S = V.Mantissa->WriteToString();
  StringView Digits = StringView(S).substr(!S.empty() && S[0] == u'-' ? 1 : 0);
  const Int64 K = -V.Exponent;
  // When K reaches the digit count, the whole mantissa lies after the point: (5, -3) stays 0.005.
  String Piece(K >= static_cast<Int64>(Digits.size()) ? Digits : Digits.substr(Digits.size() - static_cast<size_t>(K)));
  const size_t Before = Piece.size();
  StripTrailing(Piece, u'0');
  // Nothing but zeros stood after the point, as in 2.00.
  if (Piece.empty()) return New<CyBigFloat>(0.0);
  TyBigFloatData R;
  R.Mantissa = New<CyBigInteger>(StringView(Piece));
  R.Exponent = V.Exponent + static_cast<Int64>(Before - Piece.size());
  return New<CyBigFloat>(R);
}

void CyBigFloat::Ceil() {
  // Sign and fraction must be read first, because the assignments below discard them. Trunc cuts
  // toward zero, so only a positive value with a fraction needs the step up: 1.2 becomes 1, then
  // 2, while -1.2 is done at -1.
  const bool Positive = getIsPositive();
  const bool Integral = Frac()->getIsZero();
  _BigFloatData.Mantissa = Trunc();
  _BigFloatData.Exponent = 0;
  if (Positive && !Integral) Add(1.0);
}

void CyBigFloat::Floor() {
  // The mirror of Ceil: -1.2 is cut to -1 and then lowered to -2, while 1.2 is done at 1.
  const bool Negative = getIsNegative();
  const bool Integral = Frac()->getIsZero();
  _BigFloatData.Mantissa = Trunc();
  _BigFloatData.Exponent = 0;
  if (Negative && !Integral) Sub(1.0);
}

void CyBigFloat::Round() {
  // The fractional part less 0.5 is zero or positive exactly when the first
  // digit after the point is 5 or more; reading that digit spares aligning
  // 0.5 with a fraction of a far smaller exponent.
  bool Up = false;
  if (_BigFloatData.Exponent < 0) {
    String S = _BigFloatData.Mantissa->WriteToString();
    StringView Digits = StringView(S).substr(!S.empty() && S[0] == u'-' ? 1 : 0);
    const Int64 K = -_BigFloatData.Exponent, N = static_cast<Int64>(Digits.size());
    // N - K is the index of the first digit after the point. When K is greater than N, that digit
    // is a zero not held in the mantissa, so the value rounds toward zero.
    Up = K <= N && Digits[static_cast<size_t>(N - K)] >= u'5';
  }
  // Up means away from zero, which is Ceil for positive and Floor for negative values: 2.5 gives
  // 3, 2.4 gives 2, -2.5 gives -3 and -2.4 gives -2.
  if (getIsPositive() == Up) Ceil();
  else Floor();
}

void CyBigFloat::ReadFromExtended(double E) {
  String Text;
  if (std::isnan(E)) {
    // This text and the infinities below are not decimals; the big integer's parse raises on them
    // at the end.
    Text = u"NAN";
  } else if (std::isinf(E)) {
    Text = E > 0 ? u"INF" : u"-INF";
  } else if (E == 0) {
    Text = u"0";
  } else {
    // The general format with 15 significant digits: the digits, their
    // decimal exponent, then the fixed or the exponent form.
    char Buffer[40];
    // One digit before the point and 14 after it make 15. fabs keeps the sign out, so the digits
    // start at a fixed place: 1234.5 gives the digits "12345" and X = 3.
    std::snprintf(Buffer, sizeof Buffer, "%.14e", std::fabs(E));
    std::string Mant(Buffer, 1);
    const char* P = Buffer + 2;
    while (*P != 'e') Mant.push_back(*P++);
    const int X = std::atoi(P + 1);
    while (Mant.size() > 1 && Mant.back() == '0') Mant.pop_back();
    std::string A = E < 0 ? "-" : "";
    const int K = static_cast<int>(Mant.size());
    if (X >= 15 || X < -4) {
      A += Mant.substr(0, 1);
      if (K > 1) A += "." + Mant.substr(1);
      A += "E" + std::to_string(X);
    } else if (X >= 0) {
      // The digits end at or before the units place, so zeros fill the gap: "12" with X = 3 gives
      // "1200". Otherwise the point goes after digit X + 1.
      if (K - 1 <= X) A += Mant + std::string(static_cast<size_t>(X - (K - 1)), '0');
      else A += Mant.substr(0, static_cast<size_t>(X + 1)) + "." + Mant.substr(static_cast<size_t>(X + 1));
    } else {
      // 0.05 has the digits "5" and X = -2, so one zero follows the point.
      A += "0." + std::string(static_cast<size_t>(-X - 1), '0') + Mant;
    }
    Text.assign(A.begin(), A.end());
  }
  ReadFromString(Text);
}

// Uses the exponent form because the plain form raises beyond its length bound, as 1E30000 would.
double CyBigFloat::WriteToExtended() { return TextToFloat(WriteToString(true)); }

// Joins the digits around the point and counts those after it: "12.50E3" gives the digits "1250"
// and the exponent -2 + 3 = 1. The fields are assigned last, so a text that fails leaves the old
// value in place.
void CyBigFloat::ReadFromString(StringView S) {
  TyArrayOfString Pieces = yString::Split2(S, u"E");
  if (Pieces.size() == 1) Pieces = yString::Split2(S, u"e");
  // Two or more exponent marks, or two or more points, make no decimal.
  if (Pieces.size() > 2) RaiseNotADecimal(S);
  TyArrayOfString Parts = yString::Split2(Pieces[0], u".");
  if (Parts.size() > 2) RaiseNotADecimal(S);
  String Digits = Parts[0];
  Int64 Exponent = 0;
  if (Parts.size() == 2) {
    Digits.append(Parts[1]);
    Exponent = -static_cast<Int64>(Parts[1].size());
  }
  if (Pieces.size() == 2) Exponent += yString::ToInteger(Pieces[1]);
  // Digits may begin with a sign, for which the + 1 leaves room.
  if (static_cast<Int64>(Digits.size()) > BigFloatMaxDigits + 1) RaiseTooManyDigits();
  Ref<IyBigInteger> M = New<CyBigInteger>(StringView(Digits));
  _BigFloatData.Mantissa = M;
  _BigFloatData.Exponent = Exponent;
}

String CyBigFloat::WriteToString(bool ShowExponent) {
  const auto& V = _BigFloatData;
  if (V.Mantissa->getIsNegative()) {
    // The sign is taken off a copy, so the code below sees digits only and this object keeps its
    // value.
    CyBigFloat Magnitude(V);
    Magnitude.Negate();
    return u"-" + Magnitude.WriteToString(ShowExponent);
  }
  String S = V.Mantissa->WriteToString();
  const Int64 N = static_cast<Int64>(S.size());
  if (ShowExponent) {
    // The exponent once the point stands after the first digit: (125, 2) gives 2 + 3 - 1 = 4 and
    // "1.25E4".
    const Int64 E = V.Exponent + N - 1;
    String R = S.substr(0, 1) + u"." + S.substr(1);
    StripTrailing(R, u'0');
    StripTrailing(R, u'.');
    if (E != 0) R += u"E" + yInt64::ToStr(E);
    return R;
  }
  // The length is worked out before any text is built, so a huge exponent raises instead of
  // filling memory. The cases are appended zeros, "0." with leading zeros, and one added point.
  const Int64 Length = V.Exponent > 0 ? N + V.Exponent : V.Exponent < -N ? 2 - V.Exponent : N + 1;
  if (Length > 2 * BigFloatMaxDigits) RaiseTooManyDigits();
  if (V.Exponent > 0) return S + String(static_cast<size_t>(V.Exponent), u'0');
  if (V.Exponent == 0) return S;
  String R;
  const Int64 K = -V.Exponent;
  // (1250, -3) splits into "1" and "250"; (5, -3) takes the other branch and becomes "0.005".
  if (K < N) R = S.substr(0, static_cast<size_t>(N - K)) + u"." + S.substr(static_cast<size_t>(N - K));
  else R = u"0." + String(static_cast<size_t>(K - N), u'0') + S;
  // Zeros go before the point does, and the point shields the zeros of the whole part: "10.0"
  // becomes "10." and then "10".
  StripTrailing(R, u'0');
  StripTrailing(R, u'.');
  return R;
}
