#include "Coloring/RawXMLParser_y.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The running depth of one line and its extremes.
struct TyDepth {
  Integer D = 0, Min = 0, Max = 0;
  void Raise() noexcept {
    if (++D > Max) Max = D;
  }
  void Drop() noexcept {
    if (--D < Min) Min = D;
  }
};

// Control characters (below U+0020, the zero included) other than the tab:
// a line holding one is left to the full scanner's error handling, and the
// zero ends the line.
inline bool IsStopControl(Char C) noexcept { return C < 0x20 && C != u'\t'; }

// Where a line ends that is not terminated in place yet: its zero, CR or LF.
inline bool IsLineEnd(Char C) noexcept { return C == 0 || C == 10 || C == 13; }

bool IsBlank(Char C) noexcept { return C == u' ' || C == u'\t'; }

// The units the parser may read in blocks: [Lo, Hi). A loader's piece
// gives its own units, so that no block reaches into the units of a
// neighbouring piece that another worker overwrites meanwhile.
struct TyBounds {
  uintptr_t Lo = 0, Hi = UINTPTR_MAX;
};

// The first code unit at or after P that is A, B or a control character
// other than the tab (the line's zero is one). Runs are searched eight code
// units at a time in aligned 16-byte blocks; a block never crosses a page
// boundary, so reading the block that holds the zero is safe although it
// may extend a little before P or after the zero. A block that would leave
// the bounds is read unit by unit instead (the line's end lies inside them,
// or on the zero just after them).
#if defined(__SSE2__)
// The block reads run uninstrumented under the address checker: an inlined
// function takes its caller's instrumentation, so there each is a call of
// its own that keeps the checker off.
#if defined(__SANITIZE_ADDRESS__)
#define TAVRIX_BLOCK_READ __attribute__((no_sanitize_address, noinline))
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVRIX_BLOCK_READ __attribute__((no_sanitize_address, noinline))
#endif
#endif
#ifndef TAVRIX_BLOCK_READ
#define TAVRIX_BLOCK_READ __attribute__((always_inline)) inline
#endif

// The mask of the units of the aligned block at Block that are A, B or a
// control character other than the tab, two bits a unit.
TAVRIX_BLOCK_READ unsigned StopsInBlock(uintptr_t Block, Char A, Char B) noexcept {
  const __m128i V = _mm_load_si128(reinterpret_cast<const __m128i*>(Block));
  const __m128i VA = _mm_set1_epi16(static_cast<short>(A));
  const __m128i VB = _mm_set1_epi16(static_cast<short>(B));
  const __m128i VTab = _mm_set1_epi16(u'\t');
  const __m128i VLast = _mm_set1_epi16(0x1F);
  const __m128i VZ = _mm_setzero_si128();
  // A unit at most 0x1F saturates to zero.
  const __m128i Control = _mm_andnot_si128(_mm_cmpeq_epi16(V, VTab), _mm_cmpeq_epi16(_mm_subs_epu16(V, VLast), VZ));
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(V, VA), _mm_cmpeq_epi16(V, VB)), Control)));
}

// The first unit at or after Q that is A, B or a control character other
// than the tab, read one by one.
__attribute__((always_inline)) inline const Char* FindStopUnitByUnit(const Char* Q, Char A, Char B) noexcept {
  while (*Q != A && *Q != B && !IsStopControl(*Q)) ++Q;
  return Q;
}

// Plain calls and expressions only, no lambdas: a large caller (the run of
// lines) inlines this whole, where it left a lambda as a call per block.
__attribute__((always_inline)) inline const Char* FindStopOrControl(const Char* P, Char A, Char B,
                                                                    const TyBounds& Bounds) noexcept {
  const uintptr_t Address = reinterpret_cast<uintptr_t>(P);
  uintptr_t Block = Address & ~uintptr_t(15);
  if (Block < Bounds.Lo || Block + 16 > Bounds.Hi) {
    // The block begins before the bounds (a piece's first line) or leaves
    // them: its units from P on are read one by one, up to the next block.
    const Char* const Next = reinterpret_cast<const Char*>(Block + 16);
    for (; P < Next; ++P)
      if (*P == A || *P == B || IsStopControl(*P)) return P;
    Block += 16;
    if (Block + 16 > Bounds.Hi) return FindStopUnitByUnit(P, A, B);
  } else if (const unsigned First = StopsInBlock(Block, A, B) & (0xFFFFu << (Address & 15))) {
    return reinterpret_cast<const Char*>(Block + __builtin_ctz(First));
  } else {
    Block += 16;
    if (Block + 16 > Bounds.Hi) return FindStopUnitByUnit(reinterpret_cast<const Char*>(Block), A, B);
  }
  unsigned Mask;
  while (!(Mask = StopsInBlock(Block, A, B))) {
    Block += 16;
    if (Block + 16 > Bounds.Hi) return FindStopUnitByUnit(reinterpret_cast<const Char*>(Block), A, B);
  }
  return reinterpret_cast<const Char*>(Block + __builtin_ctz(Mask));
}
#else
inline const Char* FindStopOrControl(const Char* P, Char A, Char B, const TyBounds&) noexcept {
  while (*P != A && *P != B && !IsStopControl(*P)) ++P;
  return P;
}
#endif

// The units that end a name in a tag: control characters (the zero and the
// tab included), the blank, quotes, "/", "<", "=" and ">".
constexpr uint64_t NameEnds = 0xFFFFFFFFull | (1ull << u' ') | (1ull << u'"') | (1ull << u'\'') | (1ull << u'/') |
                              (1ull << u'<') | (1ull << u'=') | (1ull << u'>');

inline bool IsNameEnd(Char C) noexcept { return C < 64 && ((NameEnds >> C) & 1); }

// Just after the run of name units at P (P itself when none is there).
inline const Char* SkipName(const Char* P) noexcept {
  while (!IsNameEnd(*P)) ++P;
  return P;
}

// The length of the predefined reference at P ("&amp;" and the like), or 0.
size_t PredefinedReference(const Char* P) noexcept {
  static constexpr StringView Names[] = {u"&amp;", u"&apos;", u"&gt;", u"&lt;", u"&quot;"};
  for (StringView Name : Names) {
    size_t I = 0;
    while (I < Name.size() && P[I] == Name[I]) ++I;
    if (I == Name.size()) return I;
  }
  return 0;
}

}  // namespace

namespace {

// Inlined into each caller: the run of lines parses without a call per line.
__attribute__((always_inline)) inline const Char* ParseBounded(const Char* P, const TyBounds& Bounds, Integer& Delta,
                                                               Integer& DeltaMin, Integer& DeltaMax) noexcept {
  // One pass over the line: every loop below stops at a control character
  // (line ends included), so a line that holds one anywhere before its end
  // is declined.
  TyDepth Depth;
  const Char* Q = P;
  const Char* Last = P;  // just after the last markup
  // An XML declaration (its pseudo-attributes and their errors) is left to the
  // full scanner, like every other declaration and instruction.
  for (;;) {
    const Char C = *Q;
    if (IsLineEnd(C)) break;
    if (C != u'<') {
      // Character data up to the next markup or reference; the line must not
      // end inside it.
      // Blanks first: most lines begin with their indentation.
      while (*Q == u' ') ++Q;
      if (*Q != u'<') Q = FindStopOrControl(Q, u'<', u'&', Bounds);
      if (*Q == u'&') {
        const size_t N = PredefinedReference(Q);
        if (N == 0 || IsLineEnd(Q[N])) return nullptr;
        Q += N;
      } else if (*Q != u'<') {
        return nullptr;
      }
      continue;
    }
    // A tag begins with its name: "<" or "</" before a blank, a delimiter or
    // a control character, and declarations and instructions ("<!", "<?"),
    // are left to the full scanner.
    const Char N = Q[1];
    if (N == u'/' ? IsNameEnd(Q[2]) : (IsNameEnd(N) || N == u'!' || N == u'?')) return nullptr;
    if (N == u'/') {
      if (Q > Last) {
        Depth.Raise();
        Depth.Drop();
      }
      Q += 2;
      for (;;) {
        while (*Q > u'>') ++Q;
        const Char E = *Q;
        if (IsStopControl(E) || E == u'/' || E == u'<') return nullptr;
        if (E == u'>') break;
        ++Q;
      }
      Depth.Drop();
      Last = ++Q;
      continue;
    }
    // A start tag or an empty-element tag: the name, then plain attributes
    // only (blanks, a name, "=", a quoted value, then a blank or the tag's
    // end); anything else (an attribute without a value, blanks around "=")
    // is left to the full scanner, whose error handling the fast parser does
    // not repeat.
    Depth.Raise();
    Q = SkipName(Q + 1);
    for (;;) {
      Char E = *Q;
      if (E == u'>') {
        ++Q;
        break;
      }
      if (E == u'/') {
        if (Q[1] != u'>') return nullptr;
        Depth.Drop();
        Q += 2;
        break;
      }
      if (!IsBlank(E)) return nullptr;
      do ++Q;
      while (IsBlank(*Q));
      E = *Q;
      if (E == u'>' || E == u'/') continue;
      const Char* const Name = Q;
      Q = SkipName(Q);
      if (Q == Name || *Q != u'=') return nullptr;
      const Char Quote = Q[1];
      if (Quote != u'"' && Quote != u'\'') return nullptr;
      Q = FindStopOrControl(Q + 2, Quote, Quote, Bounds);
      if (*Q != Quote) return nullptr;
      ++Q;
    }
    Last = Q;
  }
  Delta = Depth.D;
  DeltaMin = Depth.Min;
  DeltaMax = Depth.Max;
  return Q;
}

}  // namespace

const Char* CyRawXMLParser::ParseLine(const Char* P, Integer& Delta, Integer& DeltaMin, Integer& DeltaMax) noexcept {
  return ParseBounded(P, TyBounds{}, Delta, DeltaMin, DeltaMax);
}

const Char* CyRawXMLParser::ParseLine(const Char* P, const Char* Begin, const Char* End, Integer& Delta,
                                      Integer& DeltaMin, Integer& DeltaMax) noexcept {
  return ParseBounded(P, TyBounds{reinterpret_cast<uintptr_t>(Begin), reinterpret_cast<uintptr_t>(End)}, Delta,
                      DeltaMin, DeltaMax);
}

Int64 CyRawXMLParser::ParseLines(const Char* P, const Char* Begin, const Char* End, TyRunLine* Lines,
                                 Int64 Count) noexcept {
  const TyBounds Bounds{reinterpret_cast<uintptr_t>(Begin), reinterpret_cast<uintptr_t>(End)};
  Int64 N = 0;
  while (N < Count && P < End) {
    TyRunLine& Line = Lines[N];
    const Char* const E = ParseBounded(P, Bounds, Line.Delta, Line.DeltaMin, Line.DeltaMax);
    if (!E) break;
    Line.End = E;
    ++N;
    if (E == End) break;
    P = E + 1;
    if (*E == 13 && P < End && *P == 10) ++P;
  }
  return N;
}

bool CyRawXMLParser::ParseXML(const Char* P, Integer& Delta, Integer& DeltaMin, Integer& DeltaMax) noexcept {
  const Char* const End = ParseLine(P, Delta, DeltaMin, DeltaMax);
  return End && *End == 0;
}
