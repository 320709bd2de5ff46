// Plain value types shared by every unit: the integer kinds, GUIDs, counted
// arrays and 64-bit geometry records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using Integer = int32_t;
using Int64 = int64_t;
using NativeUInt = uint64_t;
using NativeInt = int64_t;
using Cardinal = uint32_t;
using Char = char16_t;
using HRESULT = int32_t;

// Texts are UTF-16 code units; byte strings are std::string.
using String = std::u16string;
using StringView = std::u16string_view;
using AnsiString = std::string;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);

// A 128-bit globally unique identifier, laid out as Windows' record.
struct TGUID {
  uint32_t D1 = 0;
  uint16_t D2 = 0;
  uint16_t D3 = 0;
  uint8_t D4[8] = {};

  friend constexpr bool operator==(const TGUID& A, const TGUID& B) {
    if (A.D1 != B.D1 || A.D2 != B.D2 || A.D3 != B.D3) return false;
    for (int I = 0; I < 8; ++I)
      if (A.D4[I] != B.D4[I]) return false;
    return true;
  }
};

namespace GUIDDetail {
constexpr int HexDigit(char C) {
  return (C >= '0' && C <= '9')   ? C - '0'
         : (C >= 'A' && C <= 'F') ? C - 'A' + 10
         : (C >= 'a' && C <= 'f') ? C - 'a' + 10
                                  : throw "bad hexadecimal digit in GUID";
}
constexpr uint64_t Hex(const char* S, int Count) {
  uint64_t V = 0;
  for (int I = 0; I < Count; ++I) V = V * 16 + HexDigit(S[I]);
  return V;
}
}  // namespace GUIDDetail

// Parses the 38-character braced form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
// at compile time.
constexpr TGUID MakeGUID(const char (&S)[39]) {
  using namespace GUIDDetail;
  if (S[0] != '{' || S[9] != '-' || S[14] != '-' || S[19] != '-' || S[24] != '-' || S[37] != '}')
    throw "malformed GUID text";
  TGUID G;
  G.D1 = static_cast<uint32_t>(Hex(S + 1, 8));
  G.D2 = static_cast<uint16_t>(Hex(S + 10, 4));
  G.D3 = static_cast<uint16_t>(Hex(S + 15, 4));
  G.D4[0] = static_cast<uint8_t>(Hex(S + 20, 2));
  G.D4[1] = static_cast<uint8_t>(Hex(S + 22, 2));
  for (int I = 0; I < 6; ++I) G.D4[2 + I] = static_cast<uint8_t>(Hex(S + 25 + 2 * I, 2));
  return G;
}

// Counted dynamic arrays, indexed from 0.
using TyArrayOfBoolean = std::vector<bool>;
using TyArrayOfInteger = std::vector<Integer>;
using TyArrayOfInt64 = std::vector<Int64>;
using TyArrayOfNativeUInt = std::vector<NativeUInt>;
using TyArrayOfChar = std::vector<Char>;
using TyArrayOfString = std::vector<String>;
using TyArrayOfByte = std::vector<uint8_t>;

// Point and rectangle records with signed 64-bit coordinates.
struct TPoint64 {
  Int64 X = 0;
  Int64 Y = 0;
  friend bool operator==(const TPoint64&, const TPoint64&) = default;
};

struct TRect64 {
  Int64 Left = 0;
  Int64 Top = 0;
  Int64 Right = 0;
  Int64 Bottom = 0;
  friend bool operator==(const TRect64&, const TRect64&) = default;
};

// Windows' 32-bit point and rectangle records.
struct TPoint {
  Integer X = 0;
  Integer Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
  Integer Left = 0;
  Integer Top = 0;
  Integer Right = 0;
  Integer Bottom = 0;
  friend bool operator==(const TRect&, const TRect&) = default;
};
