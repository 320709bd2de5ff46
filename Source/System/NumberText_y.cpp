/*
 * Reads a decimal number by checking its syntax by hand while copying the accepted characters into
 * a narrow buffer, which std::from_chars then converts. For example, " -1.5E+2 " becomes "1.5e2"
 * with the sign kept aside, and gives -150.
 */
#include "System/NumberText_y.h"

#include <charconv>
#include <cmath>
#include <string>

#include "System/Exceptions_y.h"

bool TryTextToFloat(StringView S, double& Value) {
  size_t I = 0, N = S.size();
  while (I < N && S[I] == u' ') ++I;
  while (N > I && S[N - 1] == u' ') --N;
  std::string A;
  A.reserve(N - I);
  bool Negative = false;
  // The sign stays out of the buffer because from_chars accepts no leading plus.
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
      // A second dot ends the digits too, so "1.2.3" stops here and fails the end check below.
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
    // An exponent needs at least one digit: "1e" and "1e+" fail.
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
  // Value is written only on success; a failed call leaves it untouched.
  Value = Negative ? -V : V;
  return true;
}

double TextToFloat(StringView S) {
  double V;
  if (!TryTextToFloat(S, V)) throw EConvertError(FormatText(u"'%s' is not a valid floating point value", {S}));
  return V;
}
