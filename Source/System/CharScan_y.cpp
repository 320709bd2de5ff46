/*
 * Scans long runs with AVX2 on x86-64 and supplies stubs elsewhere. CheckWideBlocks sets
 * WideBlocks during start-up, and the inline scans of the header read that flag before they call
 * in here. Each AVX2 scan takes whole blocks first and finishes the remaining code units one by
 * one, so no load reaches past the run.
 */
#include "System/CharScan_y.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define CHARSCAN_WIDE 1
#endif

namespace CharScan {

#if CHARSCAN_WIDE

namespace {
bool CheckWideBlocks() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}
}  // namespace

bool WideBlocks = CheckWideBlocks();

// Allows AVX2 in the marked functions alone; calling one on a processor without it can stop the
// process with an illegal instruction.
#define WIDE __attribute__((target("avx2")))

namespace {
WIDE inline __m256i Load256(const Char* P) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(P)); }
// The lane (code unit) of the lowest set bit pair of a byte mask.
inline Int64 Lane(unsigned M) { return __builtin_ctz(M) >> 1; }
}  // namespace

WIDE Int64 FindCharWide(const Char* P, Int64 From, Int64 To, Char C) {
  const __m256i N = _mm256_set1_epi16(static_cast<short>(C));
  Int64 I = From;
  for (; I + 32 <= To; I += 32) {
    const __m256i E0 = _mm256_cmpeq_epi16(Load256(P + I), N), E1 = _mm256_cmpeq_epi16(Load256(P + I + 16), N);
    if (_mm256_testz_si256(_mm256_or_si256(E0, E1), _mm256_or_si256(E0, E1))) continue;
    // E0 covers the lower 16 code units, so it must be tested before E1 to return the first match.
    // A match in lane 3 sets mask bits 6 and 7, and Lane gives 6 >> 1 = 3.
    if (unsigned M = static_cast<unsigned>(_mm256_movemask_epi8(E0))) return I + Lane(M);
    return I + 16 + Lane(static_cast<unsigned>(_mm256_movemask_epi8(E1)));
  }
  for (; I + 16 <= To; I += 16)
    if (unsigned M = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi16(Load256(P + I), N))))
      return I + Lane(M);
  for (; I < To; ++I)
    if (P[I] == C) return I;
  return -1;
}

WIDE Int64 FindEitherCharWide(const Char* P, Int64 From, Int64 To, Char C1, Char C2) {
  const __m256i N1 = _mm256_set1_epi16(static_cast<short>(C1)), N2 = _mm256_set1_epi16(static_cast<short>(C2));
  Int64 I = From;
  for (; I + 16 <= To; I += 16) {
    const __m256i B = Load256(P + I);
    const __m256i E = _mm256_or_si256(_mm256_cmpeq_epi16(B, N1), _mm256_cmpeq_epi16(B, N2));
    if (unsigned M = static_cast<unsigned>(_mm256_movemask_epi8(E))) return I + Lane(M);
  }
  for (; I < To; ++I)
    if (P[I] == C1 || P[I] == C2) return I;
  return -1;
}

WIDE Int64 FirstDifferenceWide(const Char* P1, const Char* P2, Int64 N) {
  Int64 I = 0;
  for (; I + 32 <= N; I += 32) {
    const __m256i X0 = _mm256_xor_si256(Load256(P1 + I), Load256(P2 + I));
    const __m256i X1 = _mm256_xor_si256(Load256(P1 + I + 16), Load256(P2 + I + 16));
    if (_mm256_testz_si256(_mm256_or_si256(X0, X1), _mm256_or_si256(X0, X1))) continue;
    break;
  }
  for (; I + 16 <= N; I += 16) {
    const __m256i E = _mm256_cmpeq_epi16(Load256(P1 + I), Load256(P2 + I));
    // Equal lanes give ones, so the inverted mask marks the differences and is 0 when all 16
    // agree.
    if (unsigned M = ~static_cast<unsigned>(_mm256_movemask_epi8(E))) return I + Lane(M);
  }
  for (; I < N; ++I)
    if (P1[I] != P2[I]) return I;
  return N;
}

#else

bool WideBlocks = false;

// With WideBlocks false the inline scans do not call these stubs, which return without reading the
// run.
Int64 FindCharWide(const Char*, Int64, Int64, Char) { return -1; }
Int64 FindEitherCharWide(const Char*, Int64, Int64, Char, Char) { return -1; }
Int64 FirstDifferenceWide(const Char*, const Char*, Int64 N) { return N; }

#endif

}  // namespace CharScan
