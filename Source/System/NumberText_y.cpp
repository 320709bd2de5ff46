#include "System/NumberText_y.h"

#include <charconv>
#include <cmath>
#include <string>

#include "System/Exceptions_y.h"

namespace {

bool ParseInteger(StringView S, unsigned Bits, Int64& Value) {
  size_t I = 0;
  while (I < S.size() && S[I] == u' ') ++I;
  bool Negative = false;
  if (I < S.size() && (S[I] == u'+' || S[I] == u'-')) Negative = S[I++] == u'-';
  bool Hex = false;
  if (I < S.size() && S[I] == u'$') {
    Hex = true;
    ++I;
  } else if (I < S.size() && (S[I] == u'x' || S[I] == u'X')) {
    Hex = true;
    ++I;
  } else if (I + 1 < S.size() && S[I] == u'0' && (S[I + 1] == u'x' || S[I + 1] == u'X')) {
    Hex = true;
    I += 2;
  }
  if (I >= S.size()) return false;
  const uint64_t Limit = Hex ? (Bits == 64 ? ~uint64_t(0) : (uint64_t(1) << Bits) - 1)
                             : (uint64_t(1) << (Bits - 1)) - (Negative ? 0 : 1);
  const uint64_t Base = Hex ? 16 : 10;
  uint64_t V = 0;
  for (; I < S.size(); ++I) {
    Char C = S[I];
    const int Digit = HexDigitValue(C);
    if (Digit < 0 || (!Hex && Digit > 9)) return false;
    const auto D = static_cast<uint64_t>(Digit);
    if (V > (Limit - D) / Base) return false;
    V = V * Base + D;
  }
  if (Hex && Bits < 64 && (V >> (Bits - 1)) != 0) V |= ~((uint64_t(1) << Bits) - 1);  // wrap into the signed range
  Value = Negative ? static_cast<Int64>(0 - V) : static_cast<Int64>(V);
  return true;
}

[[noreturn]] void RaiseNotInteger(StringView S) {
  throw EConvertError(FormatText(u"'%s' is not a valid integer value", {S}));
}

}  // namespace

bool TryTextToInteger(StringView S, Integer& Value) {
  Int64 V;
  if (!ParseInteger(S, 32, V)) return false;
  Value = static_cast<Integer>(V);
  return true;
}

bool TryTextToInt64(StringView S, Int64& Value) { return ParseInteger(S, 64, Value); }

Integer TextToInteger(StringView S) {
  Integer V;
  if (!TryTextToInteger(S, V)) RaiseNotInteger(S);
  return V;
}

Int64 TextToInt64(StringView S) {
  Int64 V;
  if (!TryTextToInt64(S, V)) RaiseNotInteger(S);
  return V;
}

bool TryTextToFloat(StringView S, double& Value) {
  size_t I = 0, N = S.size();
  while (I < N && S[I] == u' ') ++I;
  while (N > I && S[N - 1] == u' ') --N;
  std::string A;
  A.reserve(N - I);
  bool Negative = false;
  if (I < N && (S[I] == u'+' || S[I] == u'-')) Negative = S[I++] == u'-';
  int Digits = 0;
  bool Dot = false;
  for (; I < N; ++I) {
    Char C = S[I];
    if (C >= u'0' && C <= u'9') {
      ++Digits;
      A.push_back(static_cast<char>(C));
    } else if (C == u'.' && !Dot) {
      Dot = true;
      A.push_back('.');
    } else {
      break;
    }
  }
  if (Digits == 0) return false;
  bool NegativeExponent = false;
  if (I < N && (S[I] == u'E' || S[I] == u'e')) {
    A.push_back('e');
    ++I;
    if (I < N && (S[I] == u'+' || S[I] == u'-')) {
      NegativeExponent = S[I] == u'-';
      if (NegativeExponent) A.push_back('-');
      ++I;
    }
    size_t First = I;
    for (; I < N && S[I] >= u'0' && S[I] <= u'9'; ++I) A.push_back(static_cast<char>(S[I]));
    if (I == First) return false;
  }
  if (I != N) return false;
  double V = 0;
  auto [End, Error] = std::from_chars(A.data(), A.data() + A.size(), V);
  if (End != A.data() + A.size()) return false;
  if (Error == std::errc::result_out_of_range) {
    if (!NegativeExponent) return false;  // too large for a double
    V = 0;                                // too small: underflows to zero
  } else if (Error != std::errc()) {
    return false;
  }
  if (!std::isfinite(V)) return false;
  Value = Negative ? -V : V;
  return true;
}

std::vector<String> SplitNumberText(StringView S, Char Separator) {
  std::vector<String> R;
  size_t Start = 0;
  for (size_t I = 0; I <= S.size(); ++I)
    if (I == S.size() || S[I] == Separator) {
      R.emplace_back(S.substr(Start, I - Start));
      Start = I + 1;
    }
  return R;
}

double TextToFloat(StringView S) {
  double V;
  if (!TryTextToFloat(S, V)) throw EConvertError(FormatText(u"'%s' is not a valid floating point value", {S}));
  return V;
}
