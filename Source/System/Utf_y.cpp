#include "System/Utf_y.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#include <immintrin.h>
#endif

#include "System/Exceptions_y.h"

namespace {
inline bool IsContinuation(uint8_t B) { return (B & 0xC0) == 0x80; }
inline bool IsHighSurrogate(uint32_t C) { return C >= 0xD800 && C <= 0xDBFF; }
inline bool IsLowSurrogate(uint32_t C) { return C >= 0xDC00 && C <= 0xDFFF; }

// The running position of one DecodeUTF8Block call.
struct TyDecode {
  const uint8_t* S;
  const uint8_t* SE;
  Char* D;
  Char* DE;
  Int64 Repairs;
  bool Repair;
};

// Decodes the one character at X.S (bytes and room remain). False when
// decoding stops there: an undecodable sequence without repair, or a
// four-byte form with one unit of room.
inline bool DecodeOne(TyDecode& X) {
  const uint8_t* S = X.S;
  const uint8_t B0 = *S;
  const Int64 Left = X.SE - S;
  if (B0 < 0x80) {
    *X.D++ = B0;
    ++X.S;
    return true;
  }
  if (B0 >= 0xC0 && B0 <= 0xDF && Left >= 2 && IsContinuation(S[1])) {
    const uint32_t V = (uint32_t(B0 & 0x1F) << 6) | (S[1] & 0x3F);
    if (V >= 0x80) {
      *X.D++ = static_cast<Char>(V);
      X.S += 2;
      return true;
    }
  } else if (B0 >= 0xE0 && B0 <= 0xEF && Left >= 3 && IsContinuation(S[1]) && IsContinuation(S[2])) {
    const uint32_t V = (uint32_t(B0 & 0x0F) << 12) | (uint32_t(S[1] & 0x3F) << 6) | (S[2] & 0x3F);
    if (V >= 0x800 && (V < 0xD800 || V > 0xDFFF)) {
      *X.D++ = static_cast<Char>(V);
      X.S += 3;
      return true;
    }
  } else if (B0 >= 0xF0 && B0 <= 0xF7 && Left >= 4 && IsContinuation(S[1]) && IsContinuation(S[2]) &&
             IsContinuation(S[3])) {
    const uint32_t V =
        (uint32_t(B0 & 0x07) << 18) | (uint32_t(S[1] & 0x3F) << 12) | (uint32_t(S[2] & 0x3F) << 6) | (S[3] & 0x3F);
    if (V >= 0x10000 && V <= 0x10FFFF) {
      if (X.DE - X.D < 2) return false;  // no room for the pair: not an error
      X.D[0] = static_cast<Char>(0xD800 + ((V - 0x10000) >> 10));
      X.D[1] = static_cast<Char>(0xDC00 + ((V - 0x10000) & 0x3FF));
      X.D += 2;
      X.S += 4;
      return true;
    }
  }
  // Undecodable at this byte.
  if (!X.Repair) return false;
  *X.D++ = 0xFFFD;
  ++X.S;
  ++X.Repairs;
  return true;
}

// The portable loop: sixteen ASCII bytes at a time through SSE2 where the
// build has it, every other character one at a time.
void DecodePlain(TyDecode& X) {
  while (X.S < X.SE && X.D < X.DE) {
#if defined(__SSE2__)
    // A block with a non-ASCII byte is widened whole and the position
    // advanced to that byte; the units stored after it lie inside the room
    // and are overwritten by what follows.
    const __m128i Zero = _mm_setzero_si128();
    while (X.SE - X.S >= 16 && X.DE - X.D >= 16) {
      const __m128i V = _mm_loadu_si128(reinterpret_cast<const __m128i*>(X.S));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(X.D), _mm_unpacklo_epi8(V, Zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(X.D + 8), _mm_unpackhi_epi8(V, Zero));
      const unsigned Mask = static_cast<unsigned>(_mm_movemask_epi8(V));
      if (Mask != 0) {
        const unsigned N = static_cast<unsigned>(__builtin_ctz(Mask));
        X.S += N;
        X.D += N;
        break;
      }
      X.S += 16;
      X.D += 16;
    }
    if (X.S == X.SE || X.D == X.DE) break;
#endif
    if (!DecodeOne(X)) break;
  }
}

#if defined(__x86_64__) && defined(__SSE2__)
// For each 8-bit set of kept lanes, the byte shuffle that moves the kept
// 16-bit lanes of a block to its front in order.
struct TyPackTable {
  alignas(16) uint8_t Shuffle[256][16];
};
constexpr TyPackTable MakePackTable() {
  TyPackTable T{};
  for (unsigned M = 0; M < 256; ++M) {
    unsigned Out = 0;
    for (unsigned Lane = 0; Lane < 8; ++Lane)
      if (M & (1u << Lane)) {
        T.Shuffle[M][2 * Out] = static_cast<uint8_t>(2 * Lane);
        T.Shuffle[M][2 * Out + 1] = static_cast<uint8_t>(2 * Lane + 1);
        ++Out;
      }
    for (; Out < 8; ++Out) T.Shuffle[M][2 * Out] = T.Shuffle[M][2 * Out + 1] = 0x80;
  }
  return T;
}
constexpr TyPackTable PackTable = MakePackTable();

// The region between Y_TARGET_PUSH(T) and Y_TARGET_POP() is compiled for
// the instruction sets T names (the loops are chosen at run time by the
// CPU's features). GCC takes the instruction set from a target pragma;
// clang (the fuzzing build) from an attribute applied to every function of
// the region, lambdas included.
#define Y_PRAGMA(X) _Pragma(#X)
#if defined(__clang__)
#define Y_TARGET_PUSH(T) Y_PRAGMA(clang attribute push(__attribute__((target(T))), apply_to = function))
#define Y_TARGET_POP() Y_PRAGMA(clang attribute pop)
#else
#define Y_TARGET_PUSH(T) Y_PRAGMA(GCC push_options) Y_PRAGMA(GCC target(T))
#define Y_TARGET_POP() Y_PRAGMA(GCC pop_options)
#endif

// The vector loops, compiled once for SSSE3 and once for AVX2.
Y_TARGET_PUSH("ssse3,popcnt")
#define Y_UTF8_KERNEL DecodeSSSE3
#include "System/Utf8DecodeKernel_y.inc"
#undef Y_UTF8_KERNEL
Y_TARGET_POP()

Y_TARGET_PUSH("avx2,bmi,bmi2,popcnt")
#define Y_UTF8_KERNEL DecodeAVX2
#define Y_UTF8_WIDE
#include "System/Utf8DecodeKernel_y.inc"
#undef Y_UTF8_WIDE
#undef Y_UTF8_KERNEL
Y_TARGET_POP()

using TyDecodeLoop = void (*)(TyDecode&);

// The loop a test asked for (UTF8DecodeLoops / UTF8EncodeLoops), never one
// the processor cannot run: SSSE3 falls back to the plain loop where Best is
// the plain one.
template <class TyKind, class TyLoop>
TyLoop LoopOfKind(TyKind Kind, TyLoop Best, TyLoop SSSE3, TyLoop Plain) {
  if (Kind == TyKind::Best) return Best;
  if (Kind == TyKind::SSSE3) return Best == Plain ? Plain : SSSE3;
  return Plain;
}

// The loop this processor runs best, chosen on the first call.
TyDecodeLoop ChooseDecodeLoop() {
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt"))
    return DecodeAVX2;
  if (__builtin_cpu_supports("ssse3") && __builtin_cpu_supports("popcnt")) return DecodeSSSE3;
  return DecodePlain;
}
#endif
}  // namespace

namespace UTF8DecodeLoops {
TyDecodeLoopKind Current = TyDecodeLoopKind::Best;
}

void DecodeUTF8Block(const void* Src, Int64 SrcCount, Int64& SrcUsed, Char* Dst, Int64 DstCount, Int64& DstUsed,
                     bool Repair, Int64& RepairCount) {
  const auto* const S0 = static_cast<const uint8_t*>(Src);
  TyDecode X{S0, S0 + (SrcCount > 0 ? SrcCount : 0), Dst, Dst + (DstCount > 0 ? DstCount : 0), 0, Repair};
#if defined(__x86_64__) && defined(__SSE2__)
  static const TyDecodeLoop Best = ChooseDecodeLoop();
  LoopOfKind(UTF8DecodeLoops::Current, Best, DecodeSSSE3, DecodePlain)(X);
#else
  DecodePlain(X);
#endif
  SrcUsed = X.S - S0;
  DstUsed = X.D - Dst;
  RepairCount = X.Repairs;
}

void DecodeUTF8Block(const void* Src, Int64 SrcCount, Int64& SrcUsed, Char* Dst, Int64 DstCount, Int64& DstUsed) {
  Int64 Repairs;
  DecodeUTF8Block(Src, SrcCount, SrcUsed, Dst, DstCount, DstUsed, false, Repairs);
}

Int64 UTF16ToUTF8Count(const Char* Str, Int64 StrCount) {
  Int64 R = 0;
  for (Int64 I = 0; I < StrCount; ++I) {
    const uint32_t C = Str[I];
    if (C < 0x80) {
      R += 1;
    } else if (C < 0x800) {
      R += 2;
    } else if (IsHighSurrogate(C) && I + 1 < StrCount && IsLowSurrogate(Str[I + 1])) {
      R += 4;
      ++I;
    } else {
      R += 3;  // the BMP, and a lone surrogate counted as U+FFFD
    }
  }
  return R;
}

namespace {
// The running position of one encode: units S .. SE into the room O .. OE.
// A lone surrogate fails when Strict and becomes U+FFFD otherwise.
struct TyEncode {
  const Char* S;
  const Char* SE;
  uint8_t* O;
  uint8_t* OE;
  bool Strict;
};

// Encodes the one character at X.S (a surrogate pair as one). False when
// encoding stops there: a lone surrogate when Strict, or too little room.
inline bool EncodeOne(TyEncode& X) {
  uint32_t C = *X.S;
  if (C < 0x80) {
    if (X.O == X.OE) return false;
    *X.O++ = static_cast<uint8_t>(C);
    ++X.S;
    return true;
  }
  Int64 Units = 1;
  if (IsHighSurrogate(C) && X.SE - X.S >= 2 && IsLowSurrogate(X.S[1])) {
    C = 0x10000 + ((C - 0xD800) << 10) + (X.S[1] - 0xDC00u);
    Units = 2;
  } else if (C >= 0xD800 && C <= 0xDFFF) {
    if (X.Strict) return false;
    C = 0xFFFD;
  }
  uint8_t* O = X.O;
  if (C < 0x800) {
    if (X.OE - O < 2) return false;
    O[0] = static_cast<uint8_t>(0xC0 | (C >> 6));
    O[1] = static_cast<uint8_t>(0x80 | (C & 0x3F));
    O += 2;
  } else if (C < 0x10000) {
    if (X.OE - O < 3) return false;
    O[0] = static_cast<uint8_t>(0xE0 | (C >> 12));
    O[1] = static_cast<uint8_t>(0x80 | ((C >> 6) & 0x3F));
    O[2] = static_cast<uint8_t>(0x80 | (C & 0x3F));
    O += 3;
  } else {
    if (X.OE - O < 4) return false;
    O[0] = static_cast<uint8_t>(0xF0 | (C >> 18));
    O[1] = static_cast<uint8_t>(0x80 | ((C >> 12) & 0x3F));
    O[2] = static_cast<uint8_t>(0x80 | ((C >> 6) & 0x3F));
    O[3] = static_cast<uint8_t>(0x80 | (C & 0x3F));
    O += 4;
  }
  X.O = O;
  X.S += Units;
  return true;
}

// The portable loop: with SSE2 blocks of eight units at once, all ASCII
// (eight bytes at once) or all below U+0800 (one or two bytes each, without
// a branch per unit); every other character one at a time.
bool EncodePlain(TyEncode& X) {
  while (X.S < X.SE) {
#if defined(__SSE2__)
    while (X.SE - X.S >= 8 && X.OE - X.O >= 16) {
      const __m128i V = _mm_loadu_si128(reinterpret_cast<const __m128i*>(X.S));
      const __m128i Zero = _mm_setzero_si128();
      if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(V, _mm_set1_epi16(static_cast<short>(0xFF80))), Zero)) ==
          0xFFFF) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(X.O), _mm_packus_epi16(V, V));
        X.O += 8;
        X.S += 8;
        continue;
      }
      if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(V, _mm_set1_epi16(static_cast<short>(0xF800))), Zero)) !=
          0xFFFF)
        break;
      uint8_t* O = X.O;
      for (int K = 0; K < 8; ++K) {
        const uint32_t C = X.S[K];
        const bool Two = C >= 0x80;
        O[0] = static_cast<uint8_t>(Two ? 0xC0 | (C >> 6) : C);
        O[1] = static_cast<uint8_t>(0x80 | (C & 0x3F));
        O += 1 + Two;
      }
      X.O = O;
      X.S += 8;
    }
    if (X.S == X.SE) break;
#endif
    if (!EncodeOne(X)) return false;
  }
  return true;
}

#if defined(__x86_64__) && defined(__SSE2__)
// The byte shuffles that pack a block's encoded lanes to the front, and the
// bytes they keep. Pack12Table: eight 16-bit lanes, bit k of the index set
// when lane k holds a two-byte character (its lead byte high, so the high
// byte goes first), else its low byte alone. Pack123Table: four 32-bit
// lanes, bits 0-3 of the index set when lane k takes more than one byte,
// bits 4-7 when it takes three.
struct TyEncodePackTable {
  alignas(16) uint8_t Shuffle[256][16];
  uint8_t Length[256];
};
constexpr TyEncodePackTable MakePack12Table() {
  TyEncodePackTable T{};
  for (unsigned M = 0; M < 256; ++M) {
    unsigned Out = 0;
    for (unsigned Lane = 0; Lane < 8; ++Lane) {
      if (M & (1u << Lane)) T.Shuffle[M][Out++] = static_cast<uint8_t>(2 * Lane + 1);
      T.Shuffle[M][Out++] = static_cast<uint8_t>(2 * Lane);
    }
    T.Length[M] = static_cast<uint8_t>(Out);
    for (; Out < 16; ++Out) T.Shuffle[M][Out] = 0x80;
  }
  return T;
}
constexpr TyEncodePackTable MakePack123Table() {
  TyEncodePackTable T{};
  for (unsigned M = 0; M < 256; ++M) {
    unsigned Out = 0;
    for (unsigned Lane = 0; Lane < 4; ++Lane) {
      const unsigned Bytes = 1 + ((M >> Lane) & 1) + ((M >> (Lane + 4)) & 1);
      for (unsigned B = 0; B < Bytes; ++B) T.Shuffle[M][Out++] = static_cast<uint8_t>(4 * Lane + B);
    }
    T.Length[M] = static_cast<uint8_t>(Out);
    for (; Out < 16; ++Out) T.Shuffle[M][Out] = 0x80;
  }
  return T;
}
// The byte shuffle at ShiftDown.Bytes + 2 * Back moves the lanes of a block
// Back lanes down, zeros shifted in at the top.
struct TyShiftDown {
  alignas(16) uint8_t Bytes[32];
};
constexpr TyShiftDown MakeShiftDown() {
  TyShiftDown T{};
  for (unsigned I = 0; I < 32; ++I) T.Bytes[I] = static_cast<uint8_t>(I < 16 ? I : 0x80);
  return T;
}
constexpr TyShiftDown ShiftDown = MakeShiftDown();
constexpr TyEncodePackTable Pack12Table = MakePack12Table();
constexpr TyEncodePackTable Pack123Table = MakePack123Table();

Y_TARGET_PUSH("ssse3")
#define Y_UTF8_ENCODE_KERNEL EncodeSSSE3
#include "System/Utf8EncodeKernel_y.inc"
#undef Y_UTF8_ENCODE_KERNEL
Y_TARGET_POP()

Y_TARGET_PUSH("avx2")
#define Y_UTF8_ENCODE_KERNEL EncodeAVX2
#define Y_UTF8_WIDE
#include "System/Utf8EncodeKernel_y.inc"
#undef Y_UTF8_WIDE
#undef Y_UTF8_ENCODE_KERNEL
Y_TARGET_POP()

using TyEncodeLoop = bool (*)(TyEncode&);

// The loop this processor runs best, chosen on the first call.
TyEncodeLoop ChooseEncodeLoop() {
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return EncodeAVX2;
  if (__builtin_cpu_supports("ssse3")) return EncodeSSSE3;
  return EncodePlain;
}
#endif

// Encodes Str as UTF-8 into Out (room Capacity). A lone surrogate fails when
// Strict and becomes U+FFFD otherwise. Answers the bytes written, or -1 on
// failure or when the room runs out.
Int64 EncodeUTF8(const Char* Str, Int64 StrCount, uint8_t* Out, Int64 Capacity, bool Strict) {
  TyEncode X{Str, Str + (StrCount > 0 ? StrCount : 0), Out, Out + (Capacity > 0 ? Capacity : 0), Strict};
  bool Done;
#if defined(__x86_64__) && defined(__SSE2__)
  static const TyEncodeLoop Best = ChooseEncodeLoop();
  Done = LoopOfKind(UTF8EncodeLoops::Current, Best, EncodeSSSE3, EncodePlain)(X);
#else
  Done = EncodePlain(X);
#endif
  return Done ? X.O - Out : -1;
}
}  // namespace

namespace UTF8EncodeLoops {
TyEncodeLoopKind Current = TyEncodeLoopKind::Best;
}

Int64 UTF16ToUTF8(const Char* Str, Int64 StrCount, void* Bytes, Int64 ByteCount) {
  if (StrCount <= 0 || ByteCount <= 0) return 0;
  const Int64 R = EncodeUTF8(Str, StrCount, static_cast<uint8_t*>(Bytes), ByteCount, true);
  return R < 0 ? 0 : R;
}

std::string CharToUTF8Lenient(StringView Text) {
  const auto N = static_cast<Int64>(Text.size());
  std::string R(static_cast<size_t>(UTF16ToUTF8Count(Text.data(), N)), '\0');
  EncodeUTF8(Text.data(), N, reinterpret_cast<uint8_t*>(R.data()), static_cast<Int64>(R.size()), false);
  return R;
}

namespace {
String Decode(std::string_view Bytes, bool Lenient) {
  String R(Bytes.size(), u'\0');
  Int64 Used, Units, Repairs;
  DecodeUTF8Block(Bytes.data(), static_cast<Int64>(Bytes.size()), Used, R.data(), static_cast<Int64>(R.size()), Units,
                  Lenient, Repairs);
  if (Used < static_cast<Int64>(Bytes.size()))
    throw EConvertError(FormatText(u"Invalid UTF-8 at byte %d.", {Used + 1}));
  R.resize(static_cast<size_t>(Units));
  return R;
}
}  // namespace

String UTF8ToCharStrict(std::string_view Bytes) { return Decode(Bytes, false); }

String UTF8ToCharLenient(std::string_view Bytes) { return Decode(Bytes, true); }

String Latin1ToChar(std::string_view Bytes) {
  String R(Bytes.size(), u'\0');
  for (size_t I = 0; I < Bytes.size(); ++I) R[I] = static_cast<unsigned char>(Bytes[I]);
  return R;
}
