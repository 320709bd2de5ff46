#include "System/Format_y.h"

#include <cmath>
#include <cstdio>

#include "System/Exceptions_y.h"

namespace {

// The process-wide format settings.
constexpr Char DecimalSeparator = u'.';
constexpr Char ThousandSeparator = u',';
constexpr StringView CurrencyString = u"$";
constexpr int CurrencyDecimals = 2;

String UnsignedText(NativeUInt V, int Base) {
  if (V == 0) return u"0";
  String R;
  while (V) {
    int D = static_cast<int>(V % Base);
    R.insert(R.begin(), static_cast<Char>(D < 10 ? u'0' + D : u'A' + D - 10));
    V /= Base;
  }
  return R;
}

// The decimal digits of a finite |V|: at most 18 significant digits without
// leading zeros, |V| = 0.D1D2D3... * 10^Point. Zero has no digits.
struct TyDecimal {
  String Digits;
  int Point = 0;
};

TyDecimal DecimalOf(double V) {
  TyDecimal R;
  if (V == 0) return R;
  char Buf[48];
  std::snprintf(Buf, sizeof Buf, "%.17e", std::fabs(V));
  const char* P = Buf;
  for (; *P && *P != 'e'; ++P)
    if (*P >= '0' && *P <= '9') R.Digits.push_back(static_cast<Char>(*P));
  R.Point = (*P == 'e' ? std::atoi(P + 1) : 0) + 1;
  while (!R.Digits.empty() && R.Digits.back() == u'0') R.Digits.pop_back();
  return R;
}

// Keeps the first Keep digits, rounding half away from zero on the decimal
// digits (0.125 to two places is 0.13).
void RoundDigits(TyDecimal& D, int Keep) {
  if (Keep < 0) {
    D.Digits.clear();
    return;
  }
  if (static_cast<size_t>(Keep) >= D.Digits.size()) return;
  const bool Up = D.Digits[static_cast<size_t>(Keep)] >= u'5';
  D.Digits.resize(static_cast<size_t>(Keep));
  if (Up) {
    int I = Keep - 1;
    while (I >= 0 && D.Digits[static_cast<size_t>(I)] == u'9') D.Digits[static_cast<size_t>(I--)] = u'0';
    if (I >= 0) {
      ++D.Digits[static_cast<size_t>(I)];
    } else {
      D.Digits.insert(D.Digits.begin(), u'1');
      ++D.Point;
    }
  }
  while (!D.Digits.empty() && D.Digits.back() == u'0') D.Digits.pop_back();
}

// The digit at decimal position K (0 = the first digit before the point).
Char DigitAt(const TyDecimal& D, int K) {
  return K >= 0 && static_cast<size_t>(K) < D.Digits.size() ? D.Digits[static_cast<size_t>(K)] : u'0';
}

String NotFinite(double V) { return std::isnan(V) ? u"NAN" : (V > 0 ? u"INF" : u"-INF"); }

// Fixed notation with Decimals digits after the separator, thousands grouped
// when asked.
String FixedText(double V, int Decimals, bool Group) {
  if (Decimals > 18) Decimals = 18;
  if (!std::isfinite(V)) return NotFinite(V);
  TyDecimal D = DecimalOf(V);
  RoundDigits(D, D.Point + Decimals);
  String Int;
  if (D.Point <= 0 || D.Digits.empty()) {
    Int = u"0";
  } else {
    for (int K = 0; K < D.Point; ++K) Int.push_back(DigitAt(D, K));
  }
  if (Group)
    for (size_t I = Int.size(); I > 3; I -= 3) Int.insert(I - 3, 1, ThousandSeparator);
  String R = V < 0 && !D.Digits.empty() ? u"-" : u"";
  R += Int;
  if (Decimals > 0) {
    R.push_back(DecimalSeparator);
    for (int K = 0; K < Decimals; ++K) R.push_back(D.Digits.empty() ? u'0' : DigitAt(D, D.Point + K));
  }
  return R;
}

// "-d.ddd...E+ddd" with Precision significant digits.
String ScientificText(double V, int Precision) {
  if (Precision <= 0 || Precision > 18) Precision = 15;
  if (!std::isfinite(V)) return NotFinite(V);
  TyDecimal D = DecimalOf(V);
  RoundDigits(D, Precision);
  const int Exp = D.Digits.empty() ? 0 : D.Point - 1;
  String R = V < 0 && !D.Digits.empty() ? u"-" : u"";
  R.push_back(DigitAt(D, 0));
  if (Precision > 1) {
    R.push_back(DecimalSeparator);
    for (int K = 1; K < Precision; ++K) R.push_back(DigitAt(D, K));
  }
  R.push_back(u'E');
  R.push_back(Exp < 0 ? u'-' : u'+');
  String E = UnsignedText(static_cast<NativeUInt>(Exp < 0 ? -Exp : Exp), 10);
  while (E.size() < 3) E.insert(E.begin(), u'0');
  return R + E;
}

// The shortest of fixed and scientific notation with Precision significant
// digits: fixed while the integer digits fit the precision and the value is
// at least 0.00001; trailing zeros dropped.
String GeneralText(double V, int Precision) {
  if (Precision <= 0 || Precision > 18) Precision = 15;
  if (!std::isfinite(V)) return NotFinite(V);
  TyDecimal D = DecimalOf(V);
  RoundDigits(D, Precision);
  if (D.Digits.empty()) return u"0";
  const String& M = D.Digits;
  String R = V < 0 ? u"-" : u"";
  if (D.Point <= Precision && D.Point >= -4) {
    if (D.Point <= 0) {
      R += u"0";
      R.push_back(DecimalSeparator);
      R.append(static_cast<size_t>(-D.Point), u'0');
      R += M;
    } else if (M.size() <= static_cast<size_t>(D.Point)) {
      R += M;
      R.append(static_cast<size_t>(D.Point) - M.size(), u'0');
    } else {
      R.append(M, 0, static_cast<size_t>(D.Point));
      R.push_back(DecimalSeparator);
      R.append(M, static_cast<size_t>(D.Point));
    }
    return R;
  }
  const int Exp = D.Point - 1;
  R.push_back(M[0]);
  if (M.size() > 1) {
    R.push_back(DecimalSeparator);
    R.append(M, 1);
  }
  R.push_back(u'E');
  if (Exp < 0) R.push_back(u'-');
  R += UnsignedText(static_cast<NativeUInt>(Exp < 0 ? -Exp : Exp), 10);
  return R;
}

String MoneyText(double V, int Decimals) {
  String Digits = FixedText(std::fabs(V), Decimals, true);
  if (V < 0 && Digits != FixedText(0, Decimals, true)) return u"(" + String(CurrencyString) + Digits + u")";
  return String(CurrencyString) + Digits;
}

[[noreturn]] void Fail(StringView FormatStr, size_t End, bool NoArgument) {
  String Shown(FormatStr.substr(0, std::min<size_t>(End, 31)));
  if (NoArgument) throw EConvertError(FormatText(u"No argument for format '%s'", {Shown}));
  throw EConvertError(FormatText(u"Format '%s' invalid or incompatible with argument", {Shown}));
}

}  // namespace

String FormatText(StringView FormatStr, TyFormatArgs Args) { return FormatText(FormatStr, Args.begin(), Args.size()); }

namespace {
// One conversion "%[index:][-][width][.precision]type" as read.
struct TyFormatSpec {
  bool Left = false;
  Int64 Width = -1, Precision = -1;
  Char Type = 0;  // upper case
};

// Reads a format text's conversions and hands out their arguments; every
// failure names the format up to the position reached.
class TyFormatReader {
 public:
  TyFormatReader(StringView F, const TyFormatArg* Args, size_t Count) : _F(F), _Args(Args), _Count(Count) {}

  bool AtEnd() const { return _I >= _F.size(); }
  Char Peek() const { return _F[_I]; }
  void Skip() { ++_I; }
  [[noreturn]] void Fail(bool NoArgument) const { ::Fail(_F, _I, NoArgument); }

  // The conversion after its "%".
  TyFormatSpec ReadSpec() {
    TyFormatSpec S;
    ReadIndex();
    if (!AtEnd() && Peek() == u'-') {
      S.Left = true;
      Skip();
    }
    ReadNumber(S.Width);
    if (!AtEnd() && Peek() == u'.') {
      Skip();
      if (!ReadNumber(S.Precision)) S.Precision = 0;
    }
    if (AtEnd()) Fail(false);
    S.Type = Peek() >= u'a' && Peek() <= u'z' ? static_cast<Char>(Peek() - 32) : Peek();
    Skip();
    return S;
  }

  const TyFormatArg& NextArgument() {
    if (_Next >= _Count) Fail(true);
    return _Args[_Next++];
  }

 private:
  // A decimal number or "*" (the next argument, an integer).
  bool ReadNumber(Int64& Out) {
    if (!AtEnd() && Peek() == u'*') {
      Skip();
      const TyFormatArg& A = NextArgument();
      if (A.Kind() != TyFormatArg::TyKind::Integer && A.Kind() != TyFormatArg::TyKind::Int64) Fail(false);
      Out = A.AsInt64();
      return true;
    }
    if (AtEnd() || Peek() < u'0' || Peek() > u'9') return false;
    Out = 0;
    while (!AtEnd() && Peek() >= u'0' && Peek() <= u'9') {
      Out = Out * 10 + (Peek() - u'0');
      if (Out > 0x7FFFFFFF) {
        Skip();
        Fail(false);
      }
      Skip();
    }
    return true;
  }

  // An index is a number or "*" followed by ":"; without the ":" the number
  // is the width, and a "*" read for it gives its argument back.
  void ReadIndex() {
    const size_t Mark = _I, MarkNext = _Next;
    Int64 Index;
    if (ReadNumber(Index) && !AtEnd() && Peek() == u':') {
      Skip();
      if (Index < 0) Fail(false);
      _Next = static_cast<size_t>(Index);
    } else {
      _I = Mark;
      _Next = MarkNext;
    }
  }

  StringView _F;
  const TyFormatArg* _Args;
  size_t _Count;
  size_t _I = 0;
  size_t _Next = 0;
};

using K = TyFormatArg::TyKind;

// "%d", "%u" and "%x": the digits, zero-filled to the precision.
String IntegerPiece(const TyFormatReader& Reader, const TyFormatArg& A, const TyFormatSpec& S) {
  if (A.Kind() != K::Integer && A.Kind() != K::Int64 && A.Kind() != K::UInt64) Reader.Fail(false);
  bool Negative = false;
  NativeUInt Magnitude;
  if (A.Kind() == K::UInt64) {
    Magnitude = A.AsUInt64();
  } else if (S.Type == u'D') {
    Int64 V = A.AsInt64();
    Negative = V < 0;
    Magnitude = Negative ? 0 - static_cast<NativeUInt>(V) : static_cast<NativeUInt>(V);
  } else if (A.Kind() == K::Integer) {
    Magnitude = static_cast<uint32_t>(static_cast<int32_t>(A.AsInt64()));
  } else {
    Magnitude = static_cast<NativeUInt>(A.AsInt64());
  }
  String Piece = UnsignedText(Magnitude, S.Type == u'X' ? 16 : 10);
  if (S.Precision > 0 && static_cast<Int64>(Piece.size()) < S.Precision)
    Piece.insert(0, static_cast<size_t>(S.Precision) - Piece.size(), u'0');
  if (Negative) Piece.insert(Piece.begin(), u'-');
  return Piece;
}

// "%e", "%f", "%g", "%n" and "%m" of a floating-point argument.
String FloatPiece(const TyFormatReader& Reader, const TyFormatArg& A, const TyFormatSpec& S) {
  if (A.Kind() != K::Float) Reader.Fail(false);
  const double V = A.AsFloat();
  auto Or = [&S](int Default) { return static_cast<int>(S.Precision < 0 ? Default : S.Precision); };
  switch (S.Type) {
    case u'E':
      return ScientificText(V, Or(15));
    case u'F':
      return FixedText(V, Or(2), false);
    case u'N':
      return FixedText(V, Or(2), true);
    case u'G':
      return GeneralText(V, Or(15));
    default:
      return MoneyText(V, Or(CurrencyDecimals));
  }
}

// "%p": sixteen hexadecimal digits.
String PointerPiece(const TyFormatReader& Reader, const TyFormatArg& A) {
  if (A.Kind() != K::Pointer) Reader.Fail(false);
  String Piece = UnsignedText(A.AsUInt64(), 16);
  Piece.insert(0, 16 - Piece.size(), u'0');
  return Piece;
}

// "%s" of a text or a character, cut to the precision.
String TextPiece(const TyFormatReader& Reader, const TyFormatArg& A, const TyFormatSpec& S) {
  String Piece;
  if (A.Kind() == K::Text) Piece = String(A.AsText());
  else if (A.Kind() == K::Char) Piece = String(1, static_cast<Char>(A.AsInt64()));
  else Reader.Fail(false);
  if (S.Precision >= 0 && static_cast<Int64>(Piece.size()) > S.Precision)
    Piece.resize(static_cast<size_t>(S.Precision));
  return Piece;
}

String ConvertedPiece(TyFormatReader& Reader, const TyFormatSpec& S) {
  const TyFormatArg& A = Reader.NextArgument();
  switch (S.Type) {
    case u'D':
    case u'U':
    case u'X':
      return IntegerPiece(Reader, A, S);
    case u'E':
    case u'F':
    case u'G':
    case u'N':
    case u'M':
      return FloatPiece(Reader, A, S);
    case u'P':
      return PointerPiece(Reader, A);
    case u'S':
      return TextPiece(Reader, A, S);
    default:
      Reader.Fail(false);
  }
}

// The piece padded with spaces to the width, on the left or the right.
void AppendPadded(String& R, String Piece, const TyFormatSpec& S) {
  if (S.Width > static_cast<Int64>(Piece.size())) {
    const size_t Pad = static_cast<size_t>(S.Width) - Piece.size();
    if (S.Left) Piece.append(Pad, u' ');
    else Piece.insert(0, Pad, u' ');
  }
  R += Piece;
}
}  // namespace

String FormatText(StringView F, const TyFormatArg* Args, size_t Count) {
  String R;
  R.reserve(F.size() + 16);
  TyFormatReader Reader(F, Args, Count);
  while (!Reader.AtEnd()) {
    const Char C = Reader.Peek();
    Reader.Skip();
    if (C != u'%') {
      R.push_back(C);
    } else if (!Reader.AtEnd() && Reader.Peek() == u'%') {
      R.push_back(u'%');
      Reader.Skip();
    } else {
      const TyFormatSpec S = Reader.ReadSpec();
      AppendPadded(R, ConvertedPiece(Reader, S), S);
    }
  }
  return R;
}
