/*
 * Writes integers as decimal text, filling a buffer from its end.
 */
#include "System/Values_y.h"

namespace {
String Decimal(NativeUInt Magnitude, bool Negative) {
  Char Buf[24];
  int I = 24;
  do {
    Buf[--I] = static_cast<Char>(u'0' + Magnitude % 10);
    Magnitude /= 10;
  } while (Magnitude);
  if (Negative) Buf[--I] = u'-';
  return String(Buf + I, Buf + 24);
}
}  // namespace

String yInteger::ToStr(Integer V) { return yInt64::ToStr(V); }

String yInt64::ToStr(Int64 V) {
  // Negated as unsigned because -2^63 has no positive Int64; the magnitude 2^63 still fits.
  return Decimal(V < 0 ? 0 - static_cast<NativeUInt>(V) : static_cast<NativeUInt>(V), V < 0);
}

String yNativeUInt::ToStr(NativeUInt V) { return Decimal(V, false); }
