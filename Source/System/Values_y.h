// Static helpers for plain values: yBoolean, yChar, yInteger, yInt64 and
// yNativeUInt. They share the operation names CompareTo, IsSameAs, IFF, the
// To... conversions and the constants, so that the root object can dispatch
// by kind. A conversion that makes no sense for a kind exists all the same
// and ends the process as a state that must never occur.
#pragma once

#include "System/CaseTables_y.h"
#include "System/Types_y.h"

[[noreturn]] void ShouldNeverHappen();

struct yBoolean {
  static Int64 CompareTo(bool V1, bool V2) { return Int64(V1) - Int64(V2); }
  static bool IsSameAs(bool V1, bool V2) { return CompareTo(V1, V2) == 0; }
  static bool IFF(bool Test, bool V1, bool V2) { return Test ? V1 : V2; }
  static bool ToBoolean(bool V) { return V; }
  [[noreturn]] static Char ToChar(bool) { ShouldNeverHappen(); }
  static Integer ToInteger(bool V) { return V ? 1 : 0; }
  static Int64 ToInt64(bool V) { return V ? 1 : 0; }
  static NativeUInt ToNativeUInt(bool V) { return V ? 1 : 0; }
  static String ToStr(bool V) { return V ? u"true" : u"false"; }
  static constexpr bool DEFAULT() { return false; }
  static constexpr bool FALSE_VALUE() { return false; }
  static constexpr bool TRUE_VALUE() { return true; }
};

struct yChar {
  static Int64 CompareTo(Char V1, Char V2) { return Int64(V1) - Int64(V2); }
  static bool IsSameAs(Char V1, Char V2) { return V1 == V2; }
  static Char IFF(bool Test, Char V1, Char V2) { return Test ? V1 : V2; }
  static Char ToLower(Char V) { return CaseLower(V); }
  static Char ToUpper(Char V) { return CaseUpper(V); }
  // Exactly tab, line feed, carriage return and space.
  static bool IsWhitespace(Char V) { return V == u'\t' || V == u'\n' || V == u'\r' || V == u' '; }
  [[noreturn]] static bool ToBoolean(Char) { ShouldNeverHappen(); }
  static Char ToChar(Char V) { return V; }
  static Integer ToInteger(Char V) { return V; }
  static Int64 ToInt64(Char V) { return V; }
  static NativeUInt ToNativeUInt(Char V) { return V; }
  [[noreturn]] static String ToStr(Char) { ShouldNeverHappen(); }
  [[noreturn]] static Char DEFAULT() { ShouldNeverHappen(); }
  [[noreturn]] static Char FALSE_VALUE() { ShouldNeverHappen(); }
  [[noreturn]] static Char TRUE_VALUE() { ShouldNeverHappen(); }
};

struct yInteger {
  // The plain difference, not reduced to -1, 0 or 1; any two Integers fit.
  static Int64 CompareTo(Int64 V1, Int64 V2) { return V1 - V2; }
  static bool IsSameAs(Integer V1, Integer V2) { return V1 == V2; }
  static Integer IFF(bool Test, Integer V1, Integer V2) { return Test ? V1 : V2; }
  // The smallest power of two not below Count; 1 for a Count of 1 or less.
  // Above 2^30 no such Integer exists: the answer stays 2^30 (doubling on
  // would wrap to 0 and never end).
  static Integer Capacity(Integer Count) {
    Integer R = 1;
    while (R < Count && R < (Integer(1) << 30)) R *= 2;
    return R;
  }
  static Integer Interval(Integer V, Integer V1, Integer V2) {
    if (V < V1) V = V1;
    return V2 < V ? V2 : V;
  }
  static Integer Max(Integer V1, Integer V2) { return IFF(V2 < V1, V1, V2); }
  static Integer Min(Integer V1, Integer V2) { return IFF(V1 < V2, V1, V2); }
  static Integer Sign(Integer V) { return V < 0 ? -1 : V > 0 ? 1 : 0; }
  [[noreturn]] static bool ToBoolean(Integer) { ShouldNeverHappen(); }
  static Char ToChar(Integer V) { return static_cast<Char>(V & 0xFFFF); }
  static Integer ToInteger(Integer V) { return V; }
  static Int64 ToInt64(Integer V) { return V; }
  static NativeUInt ToNativeUInt(Integer V) { return static_cast<NativeUInt>(static_cast<Int64>(V)); }
  static String ToStr(Integer V);
  static constexpr Integer DEFAULT() { return -1; }
  static constexpr Integer FALSE_VALUE() { return 0; }
  static constexpr Integer TRUE_VALUE() { return 1; }
};

struct yInt64 {
  // The difference when it fits in 64 bits; otherwise -1 or 1, so that the
  // sign gives the order for every pair of values.
  static Int64 CompareTo(Int64 V1, Int64 V2) {
    Int64 D;
    if (__builtin_sub_overflow(V1, V2, &D)) return V1 < V2 ? -1 : 1;
    return D;
  }
  static bool IsSameAs(Int64 V1, Int64 V2) { return V1 == V2; }
  static Int64 IFF(bool Test, Int64 V1, Int64 V2) { return Test ? V1 : V2; }
  // As yInteger::Capacity; above 2^62 the answer stays 2^62.
  static Int64 Capacity(Int64 Count) {
    Int64 R = 1;
    while (R < Count && R < (Int64(1) << 62)) R *= 2;
    return R;
  }
  static Int64 Interval(Int64 V, Int64 V1, Int64 V2) {
    if (V < V1) V = V1;
    return V2 < V ? V2 : V;
  }
  static Int64 Max(Int64 V1, Int64 V2) { return IFF(V2 < V1, V1, V2); }
  static Int64 Min(Int64 V1, Int64 V2) { return IFF(V1 < V2, V1, V2); }
  static Int64 Sign(Int64 V) { return V < 0 ? -1 : V > 0 ? 1 : 0; }
  [[noreturn]] static bool ToBoolean(Int64) { ShouldNeverHappen(); }
  [[noreturn]] static Char ToChar(Int64) { ShouldNeverHappen(); }
  static Int64 ToInt64(Int64 V) { return V; }
  static String ToStr(Int64 V);
  static constexpr Int64 DEFAULT() { return -1; }
  static constexpr Int64 FALSE_VALUE() { return 0; }
  static constexpr Int64 TRUE_VALUE() { return 1; }
};

struct yNativeUInt {
  static Int64 CompareTo(NativeUInt V1, NativeUInt V2) { return V1 < V2 ? -1 : V1 > V2 ? 1 : 0; }
  static bool IsSameAs(NativeUInt V1, NativeUInt V2) { return V1 == V2; }
  static NativeUInt IFF(bool Test, NativeUInt V1, NativeUInt V2) { return Test ? V1 : V2; }
  [[noreturn]] static bool ToBoolean(NativeUInt) { ShouldNeverHappen(); }
  static Char ToChar(NativeUInt V) { return static_cast<Char>(V & 0xFFFF); }
  static Integer ToInteger(NativeUInt V) { return static_cast<Integer>(static_cast<uint32_t>(V)); }
  static Int64 ToInt64(Int64 V) { return V; }
  static NativeUInt ToNativeUInt(NativeUInt V) { return V; }
  static String ToStr(NativeUInt V);
};
