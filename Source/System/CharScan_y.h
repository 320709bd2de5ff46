// Block scans over runs of UTF-16 code units: the inner loops of the string
// search and the ordinal comparisons. Eight code units are tested at a time
// where the processor has SSE2, and long runs go 32 at a time through AVX2
// when the processor has it (checked once at start-up); every load stays
// inside the run.
//
// SSE2 blocks run inline; AVX2 takes runs of 64 code units or more when the
// processor has it (checked once at start-up). Bench/StringBench.cpp measures
// the scans beside u16string_view::find/rfind, memcmp and a plain case-table
// loop.
#pragma once

#include <cstring>

#include "System/Types_y.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace CharScan {

// True when the AVX2 scans may run; false until start-up has checked.
extern bool WideBlocks;
// Runs at least this long take the AVX2 scans.
constexpr Int64 WideRun = 64;
// The AVX2 scans, with the meaning of FindChar, FindEitherChar and
// FirstDifference below.
Int64 FindCharWide(const Char* P, Int64 From, Int64 To, Char C);
Int64 FindEitherCharWide(const Char* P, Int64 From, Int64 To, Char C1, Char C2);
Int64 FirstDifferenceWide(const Char* P1, const Char* P2, Int64 N);

#if defined(__SSE2__)
inline __m128i Load(const Char* P) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(P)); }
// One bit per code unit of the block whose test came out true.
inline unsigned Mask(__m128i EqualWords) {
  // movemask gives two bits per 16-bit lane; keep the even ones.
  return static_cast<unsigned>(_mm_movemask_epi8(EqualWords)) & 0x5555u;
}
inline Int64 FirstLane(unsigned M) { return __builtin_ctz(M) >> 1; }
inline Int64 LastLane(unsigned M) { return (31 - __builtin_clz(M)) >> 1; }
#endif

// The first index I in [From, To) with P[I] == C, or -1.
inline Int64 FindChar(const Char* P, Int64 From, Int64 To, Char C) {
  if (To - From >= WideRun && WideBlocks) return FindCharWide(P, From, To, C);
  Int64 I = From;
#if defined(__SSE2__)
  const __m128i Needle = _mm_set1_epi16(static_cast<short>(C));
  // Four blocks a round while the run is long, then block by block.
  for (; I + 32 <= To; I += 32) {
    const __m128i E0 = _mm_cmpeq_epi16(Load(P + I), Needle), E1 = _mm_cmpeq_epi16(Load(P + I + 8), Needle);
    const __m128i E2 = _mm_cmpeq_epi16(Load(P + I + 16), Needle), E3 = _mm_cmpeq_epi16(Load(P + I + 24), Needle);
    if (!_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(E0, E1), _mm_or_si128(E2, E3)))) continue;
    if (unsigned M = Mask(E0)) return I + FirstLane(M);
    if (unsigned M = Mask(E1)) return I + 8 + FirstLane(M);
    if (unsigned M = Mask(E2)) return I + 16 + FirstLane(M);
    return I + 24 + FirstLane(Mask(E3));
  }
  for (; I + 8 <= To; I += 8) {
    unsigned M = Mask(_mm_cmpeq_epi16(Load(P + I), Needle));
    if (M) return I + FirstLane(M);
  }
#endif
  for (; I < To; ++I)
    if (P[I] == C) return I;
  return -1;
}

// The last index I in [From, To) with P[I] == C, or -1.
inline Int64 FindCharBackward(const Char* P, Int64 From, Int64 To, Char C) {
  Int64 I = To;
#if defined(__SSE2__)
  const __m128i Needle = _mm_set1_epi16(static_cast<short>(C));
  for (; I - 8 >= From; I -= 8) {
    unsigned M = Mask(_mm_cmpeq_epi16(Load(P + I - 8), Needle));
    if (M) return I - 8 + LastLane(M);
  }
#endif
  while (I > From)
    if (P[--I] == C) return I;
  return -1;
}

// The first index I in [From, To) with P[I] == C1 or P[I] == C2, or -1.
inline Int64 FindEitherChar(const Char* P, Int64 From, Int64 To, Char C1, Char C2) {
  if (To - From >= WideRun && WideBlocks) return FindEitherCharWide(P, From, To, C1, C2);
  Int64 I = From;
#if defined(__SSE2__)
  const __m128i N1 = _mm_set1_epi16(static_cast<short>(C1));
  const __m128i N2 = _mm_set1_epi16(static_cast<short>(C2));
  for (; I + 8 <= To; I += 8) {
    __m128i B = Load(P + I);
    unsigned M = Mask(_mm_or_si128(_mm_cmpeq_epi16(B, N1), _mm_cmpeq_epi16(B, N2)));
    if (M) return I + FirstLane(M);
  }
#endif
  for (; I < To; ++I)
    if (P[I] == C1 || P[I] == C2) return I;
  return -1;
}

// The first index I below N where P1[I] != P2[I], or N when the runs agree.
inline Int64 FirstDifference(const Char* P1, const Char* P2, Int64 N) {
  if (N >= WideRun && WideBlocks) return FirstDifferenceWide(P1, P2, N);
  Int64 I = 0;
#if defined(__SSE2__)
  for (; I + 32 <= N; I += 32) {
    const __m128i E0 = _mm_cmpeq_epi16(Load(P1 + I), Load(P2 + I));
    const __m128i E1 = _mm_cmpeq_epi16(Load(P1 + I + 8), Load(P2 + I + 8));
    const __m128i E2 = _mm_cmpeq_epi16(Load(P1 + I + 16), Load(P2 + I + 16));
    const __m128i E3 = _mm_cmpeq_epi16(Load(P1 + I + 24), Load(P2 + I + 24));
    if (_mm_movemask_epi8(_mm_and_si128(_mm_and_si128(E0, E1), _mm_and_si128(E2, E3))) == 0xFFFF) continue;
    break;  // the block loop below finds the code unit
  }
  for (; I + 8 <= N; I += 8) {
    unsigned M = Mask(_mm_cmpeq_epi16(Load(P1 + I), Load(P2 + I))) ^ 0x5555u;
    if (M) return I + FirstLane(M);
  }
#endif
  for (; I < N; ++I)
    if (P1[I] != P2[I]) return I;
  return N;
}

// True when the N code units at P1 and P2 agree.
inline bool SameChars(const Char* P1, const Char* P2, Int64 N) {
  return N <= 0 || std::memcmp(P1, P2, static_cast<size_t>(N) * sizeof(Char)) == 0;
}

}  // namespace CharScan
