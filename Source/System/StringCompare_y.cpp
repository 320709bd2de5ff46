#include "System/StringCompare_y.h"

#include <unicode/ucol.h>
#include <unicode/uloc.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "System/CaseTables_y.h"
#include "System/CharScan_y.h"

namespace {
// Ordinal order: the first differing code unit decides, else the length.
Integer OrdinalCase(const Char* P1, Integer N1, const Char* P2, Integer N2) {
  const Integer N = N1 < N2 ? N1 : N2;
  const Int64 I = N > 0 ? CharScan::FirstDifference(P1, P2, N) : 0;
  if (I < N) return P1[I] < P2[I] ? -1 : 1;
  return N1 < N2 ? -1 : N1 > N2 ? 1 : 0;
}

// Ordinal order of the upper-cased code units. Stretches of equal code
// units are skipped by the block scan; in a differing block, code units that
// are equal or the two cases of one ASCII or basic Cyrillic letter are
// settled in registers.
// A block that needs the table (other letters that differ in case) is
// settled through the table from its first such code unit on, together with
// the next blocks up to TableRun code units: text in another script that
// differs in case then goes at the speed of the plain table loop instead of
// being tested block by block first.
Integer OrdinalNoCase(const Char* P1, Integer N1, const Char* P2, Integer N2) {
  constexpr Integer TableRun = 256;
  const Char* Up = CaseTables().Upper;
  const Integer N = N1 < N2 ? N1 : N2;
  Integer I = 0;
#if defined(__SSE2__)
  const __m128i Zero = _mm_setzero_si128();
  const __m128i CaseBit = _mm_set1_epi16(0x20), SmallA = _mm_set1_epi16(u'a'), Letters = _mm_set1_epi16(25);
  const __m128i Cyr20 = _mm_set1_epi16(0x20), Cyr50 = _mm_set1_epi16(0x50);
  const __m128i Cyr410 = _mm_set1_epi16(0x410), Cyr400 = _mm_set1_epi16(0x400);
  const __m128i Span20 = _mm_set1_epi16(0x1F), Span50 = _mm_set1_epi16(0x0F);
  // Settles [From, From + TableRun) through the table; false when it found
  // the order.
  Integer Order = 0;
  const auto TableRunFrom = [&](Integer From) {
    const Integer To = From + TableRun < N ? From + TableRun : N;
    const Char *Q1 = P1 + From, *Q2 = P2 + From;
    const Char* const QE = P1 + To;
    // Four code units a round with one test, then one at a time.
    for (; QE - Q1 >= 4; Q1 += 4, Q2 += 4)
      if ((Up[Q1[0]] ^ Up[Q2[0]]) | (Up[Q1[1]] ^ Up[Q2[1]]) | (Up[Q1[2]] ^ Up[Q2[2]]) | (Up[Q1[3]] ^ Up[Q2[3]])) break;
    for (; Q1 < QE; ++Q1, ++Q2) {
      const Char C1 = Up[*Q1], C2 = Up[*Q2];
      if (C1 != C2) {
        Order = C1 < C2 ? -1 : 1;
        return false;
      }
    }
    I = To;
    return true;
  };
  while (I + 8 <= N) {
    // (Text that differs in case differs at once: no skip to call.)
    if (P1[I] == P2[I]) I += static_cast<Integer>(CharScan::FirstDifference(P1 + I, P2 + I, N - I));
    for (; I + 8 <= N; I += 8) {
      const __m128i A = CharScan::Load(P1 + I), B = CharScan::Load(P2 + I);
      const __m128i X = _mm_xor_si128(A, B);
      const __m128i Same = _mm_cmpeq_epi16(X, Zero);
      if (CharScan::Mask(Same) == 0x5555u) break;  // back to the skip
      // A | 0x20 is a small ASCII letter and B differs from A in that bit only.
      const __m128i Small = _mm_sub_epi16(_mm_or_si128(A, CaseBit), SmallA);
      const __m128i Letter = _mm_cmpeq_epi16(_mm_subs_epu16(Small, Letters), Zero);
      const __m128i Settled = _mm_or_si128(Same, _mm_and_si128(_mm_cmpeq_epi16(X, CaseBit), Letter));
      unsigned Open = CharScan::Mask(Settled) ^ 0x5555u;
      if (!Open) continue;
      // The two cases of a basic Cyrillic letter: U+0410-042F and the small
      // letters 0x20 above them, U+0400-040F and those 0x50 above them.
      const __m128i D = _mm_sub_epi16(A, B);
      const __m128i Up20 = _mm_cmpeq_epi16(D, Cyr20), Down20 = _mm_cmpeq_epi16(D, _mm_sub_epi16(Zero, Cyr20));
      const __m128i Up50 = _mm_cmpeq_epi16(D, Cyr50), Down50 = _mm_cmpeq_epi16(D, _mm_sub_epi16(Zero, Cyr50));
      const __m128i Capital =
          _mm_or_si128(_mm_and_si128(_mm_or_si128(Up20, Up50), B), _mm_and_si128(_mm_or_si128(Down20, Down50), A));
      const __m128i In20 = _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(Capital, Cyr410), Span20), Zero);
      const __m128i In50 = _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(Capital, Cyr400), Span50), Zero);
      const __m128i Cyrillic = _mm_or_si128(_mm_and_si128(_mm_or_si128(Up20, Down20), In20),
                                            _mm_and_si128(_mm_or_si128(Up50, Down50), In50));
      Open &= ~CharScan::Mask(Cyrillic);
      if (!Open) continue;
      if (!TableRunFrom(I + static_cast<Integer>(CharScan::FirstLane(Open)))) return Order;
      break;
    }
  }
#endif
  for (; I < N; ++I) {
    const Char X = Up[P1[I]], Y = Up[P2[I]];
    if (X != Y) return X < Y ? -1 : 1;
  }
  return N1 < N2 ? -1 : N1 > N2 ? 1 : 0;
}

inline Integer Len(StringView S) { return static_cast<Integer>(S.size()); }
}  // namespace

Integer CyStringCompare::CompareCaseSensitive(const Char* P1, Integer C1, const Char* P2, Integer C2) {
  return OrdinalCase(P1, C1, P2, C2);
}
Integer CyStringCompare::CompareIgnoreCase(const Char* P1, Integer C1, const Char* P2, Integer C2) {
  return OrdinalNoCase(P1, C1, P2, C2);
}
bool CyStringCompare::SameTextCaseSensitive(const Char* P1, Integer C1, const Char* P2, Integer C2) {
  return C1 == C2 && (C1 <= 0 || std::memcmp(P1, P2, static_cast<size_t>(C1) * sizeof(Char)) == 0);
}
bool CyStringCompare::SameTextIgnoreCase(const Char* P1, Integer C1, const Char* P2, Integer C2) {
  return C1 == C2 && OrdinalNoCase(P1, C1, P2, C2) == 0;
}
bool CyStringCompare::StartsWithCaseSensitive(const Char* P, Integer C, const Char* S, Integer SC) {
  return C >= SC && OrdinalCase(P, SC, S, SC) == 0;
}
bool CyStringCompare::StartsWithIgnoreCase(const Char* P, Integer C, const Char* S, Integer SC) {
  return C >= SC && OrdinalNoCase(P, SC, S, SC) == 0;
}
bool CyStringCompare::StartsWithButNotSameCaseSensitive(const Char* P, Integer C, const Char* S, Integer SC) {
  return SC < C && OrdinalCase(P, SC, S, SC) == 0;
}
bool CyStringCompare::StartsWithButNotSameIgnoreCase(const Char* P, Integer C, const Char* S, Integer SC) {
  return SC < C && OrdinalNoCase(P, SC, S, SC) == 0;
}

Integer CyStringCompare::CompareCaseSensitive(StringView A, StringView B) {
  return CompareCaseSensitive(A.data(), Len(A), B.data(), Len(B));
}
Integer CyStringCompare::CompareIgnoreCase(StringView A, StringView B) {
  return CompareIgnoreCase(A.data(), Len(A), B.data(), Len(B));
}
bool CyStringCompare::SameTextCaseSensitive(StringView A, StringView B) { return A == B; }
bool CyStringCompare::SameTextIgnoreCase(StringView A, StringView B) {
  return SameTextIgnoreCase(A.data(), Len(A), B.data(), Len(B));
}
bool CyStringCompare::StartsWithCaseSensitive(StringView S, StringView Sub) {
  return StartsWithCaseSensitive(S.data(), Len(S), Sub.data(), Len(Sub));
}
bool CyStringCompare::StartsWithIgnoreCase(StringView S, StringView Sub) {
  return StartsWithIgnoreCase(S.data(), Len(S), Sub.data(), Len(Sub));
}
bool CyStringCompare::StartsWithButNotSameCaseSensitive(StringView S, StringView Sub) {
  return StartsWithButNotSameCaseSensitive(S.data(), Len(S), Sub.data(), Len(Sub));
}
bool CyStringCompare::StartsWithButNotSameIgnoreCase(StringView S, StringView Sub) {
  return StartsWithButNotSameIgnoreCase(S.data(), Len(S), Sub.data(), Len(Sub));
}

// --- Linguistic comparison ---------------------------------------------------

TyDisplayCollator::TyDisplayCollator(const std::string& LocaleName, bool IgnoreCase) {
  UErrorCode Err = U_ZERO_ERROR;
  // The C and POSIX locales come as "en_US_POSIX", whose collation orders
  // ASCII by code point with the cases apart at the first level ("Zeta"
  // before "apple", and no comparison could ignore case): the root
  // collation stands for them.
  const char* Name = LocaleName.empty() ? uloc_getDefault() : LocaleName.c_str();
  if (std::string_view(Name).starts_with("en_US_POSIX")) Name = "";
  _Collator = ucol_open(Name, &Err);
  if (U_FAILURE(Err)) {
    if (_Collator) ucol_close(_Collator);
    Err = U_ZERO_ERROR;
    _Collator = ucol_open("", &Err);  // the root collation
    if (U_FAILURE(Err)) {
      if (_Collator) ucol_close(_Collator);
      _Collator = nullptr;
    }
  }
  if (_Collator) ucol_setStrength(_Collator, IgnoreCase ? UCOL_SECONDARY : UCOL_TERTIARY);
}

TyDisplayCollator::~TyDisplayCollator() {
  if (_Collator) ucol_close(_Collator);
}

TyDisplayCollator::TyDisplayCollator(TyDisplayCollator&& O) noexcept : _Collator(O._Collator) { O._Collator = nullptr; }

TyDisplayCollator& TyDisplayCollator::operator=(TyDisplayCollator&& O) noexcept {
  std::swap(_Collator, O._Collator);
  return *this;
}

Integer TyDisplayCollator::Compare(const Char* P1, Integer C1, const Char* P2, Integer C2) const {
  if (!_Collator) return -2;
  const UCollationResult R = ucol_strcoll(_Collator, reinterpret_cast<const UChar*>(P1), C1 < 0 ? 0 : C1,
                                          reinterpret_cast<const UChar*>(P2), C2 < 0 ? 0 : C2);
  return R == UCOL_LESS ? -1 : R == UCOL_GREATER ? 1 : 0;
}

Integer TyDisplayCollator::Compare(StringView S1, StringView S2) const {
  return Compare(S1.data(), Len(S1), S2.data(), Len(S2));
}

bool TyDisplayCollator::SortKey(StringView S, std::string& Key) const {
  if (!_Collator) return false;
  const auto* P = reinterpret_cast<const UChar*>(S.data());
  const int32_t N = static_cast<int32_t>(S.size());
  // The key is made in the thread's scratch, with room for the usual key
  // of a text of this length (a key that outgrows its room is made
  // again, and a long name's key costs much), then copied at its size: a
  // kept key holds no slack.
  // The thread keeps its scratch up to 64 KiB; a longer text's key is made
  // in memory of its own.
  thread_local std::vector<uint8_t> Kept;
  std::vector<uint8_t> Own;
  const size_t Room = std::max<size_t>(64, 4 * S.size() + 16);
  std::vector<uint8_t>& Scratch = Room <= 65536 ? Kept : Own;
  if (Scratch.size() < Room) Scratch.resize(Room);
  // The length answered counts the key's closing zero byte, which no key
  // holds elsewhere: without it the keys order as the collator does.
  int32_t Length = ucol_getSortKey(_Collator, P, N, Scratch.data(), static_cast<int32_t>(Scratch.size()));
  if (Length > static_cast<int32_t>(Scratch.size())) {
    Scratch.resize(static_cast<size_t>(Length));
    Length = ucol_getSortKey(_Collator, P, N, Scratch.data(), Length);
  }
  Key.assign(reinterpret_cast<const char*>(Scratch.data()), Length > 0 ? static_cast<size_t>(Length - 1) : 0);
  return true;
}

namespace {
std::mutex StringCompareLocaleLock;
std::string LocaleName;  // empty: the environment's locale
std::atomic<unsigned> StringCompareLocaleGeneration{1};

// One collator pair per thread: ICU collators are not shared between threads.
struct ThreadCollators {
  unsigned Generation = 0;
  std::optional<TyDisplayCollator> CaseSensitive, IgnoreCase;
};

const TyDisplayCollator& Collator(bool IgnoreCase) {
  thread_local ThreadCollators T;
  unsigned G = StringCompareLocaleGeneration.load(std::memory_order_acquire);
  if (T.Generation != G) {
    std::string Name;
    {
      std::lock_guard<std::mutex> Guard(StringCompareLocaleLock);
      Name = LocaleName;
    }
    T.CaseSensitive.emplace(Name, false);
    T.IgnoreCase.emplace(Name, true);
    T.Generation = G;
  }
  return IgnoreCase ? *T.IgnoreCase : *T.CaseSensitive;
}

// -2 when the comparison cannot be made, as the platform's failure answer.
Integer Linguistic(const Char* P1, Integer C1, const Char* P2, Integer C2, bool IgnoreCase) {
  return Collator(IgnoreCase).Compare(P1, C1, P2, C2);
}
}  // namespace

void CyStringCompareUserInterfaceOnly::SetLocale(const char* Name) {
  std::lock_guard<std::mutex> Guard(StringCompareLocaleLock);
  LocaleName = Name ? Name : "";
  StringCompareLocaleGeneration.fetch_add(1, std::memory_order_acq_rel);
}

bool CyStringCompareUserInterfaceOnly::SortKeyIgnoreCase(StringView S, std::string& Key) {
  return Collator(true).SortKey(S, Key);
}

unsigned CyStringCompareUserInterfaceOnly::LocaleGeneration() {
  return StringCompareLocaleGeneration.load(std::memory_order_acquire);
}

std::string CyStringCompareUserInterfaceOnly::CurrentLocale() {
  std::lock_guard<std::mutex> Guard(StringCompareLocaleLock);
  return LocaleName.empty() ? std::string(uloc_getDefault()) : LocaleName;
}

Integer CyStringCompareUserInterfaceOnly::CompareCaseSensitive(const Char* P1, Integer C1, const Char* P2, Integer C2) {
  return Linguistic(P1, C1, P2, C2, false);
}
Integer CyStringCompareUserInterfaceOnly::CompareIgnoreCase(const Char* P1, Integer C1, const Char* P2, Integer C2) {
  return Linguistic(P1, C1, P2, C2, true);
}
bool CyStringCompareUserInterfaceOnly::SameTextCaseSensitive(const Char* P1, Integer C1, const Char* P2, Integer C2) {
  return C1 == C2 && Linguistic(P1, C1, P2, C2, false) == 0;
}
bool CyStringCompareUserInterfaceOnly::SameTextIgnoreCase(const Char* P1, Integer C1, const Char* P2, Integer C2) {
  return C1 == C2 && Linguistic(P1, C1, P2, C2, true) == 0;
}
bool CyStringCompareUserInterfaceOnly::StartsWithCaseSensitive(const Char* P, Integer C, const Char* S, Integer SC) {
  return C >= SC && Linguistic(P, SC, S, SC, false) == 0;
}
bool CyStringCompareUserInterfaceOnly::StartsWithIgnoreCase(const Char* P, Integer C, const Char* S, Integer SC) {
  return C >= SC && Linguistic(P, SC, S, SC, true) == 0;
}
Integer CyStringCompareUserInterfaceOnly::CompareCaseSensitive(StringView A, StringView B) {
  return CompareCaseSensitive(A.data(), Len(A), B.data(), Len(B));
}
Integer CyStringCompareUserInterfaceOnly::CompareIgnoreCase(StringView A, StringView B) {
  return CompareIgnoreCase(A.data(), Len(A), B.data(), Len(B));
}
bool CyStringCompareUserInterfaceOnly::SameTextCaseSensitive(StringView A, StringView B) {
  return SameTextCaseSensitive(A.data(), Len(A), B.data(), Len(B));
}
bool CyStringCompareUserInterfaceOnly::SameTextIgnoreCase(StringView A, StringView B) {
  return SameTextIgnoreCase(A.data(), Len(A), B.data(), Len(B));
}
bool CyStringCompareUserInterfaceOnly::StartsWithCaseSensitive(StringView S, StringView Sub) {
  return StartsWithCaseSensitive(S.data(), Len(S), Sub.data(), Len(Sub));
}
bool CyStringCompareUserInterfaceOnly::StartsWithIgnoreCase(StringView S, StringView Sub) {
  return StartsWithIgnoreCase(S.data(), Len(S), Sub.data(), Len(Sub));
}

// --- Substring search ----------------------------------------------------------

Integer StringPos(StringView SubStr, StringView S) {
  const bool SubIsNul = SubStr.size() == 1 && SubStr[0] == 0;
  if (SubIsNul && S.size() == 1 && S[0] == 0) return 1;
  if (SubStr.empty() || SubIsNul) return 0;
  // Both texts count up to their first U+0000; an empty sought text is found
  // at the start of any text.
  SubStr = SubStr.substr(0, SubStr.find(u'\0'));
  if (SubStr.empty()) return 1;
  // One pass over S for the first code unit of SubStr or U+0000, whichever
  // comes first. SubStr holds no U+0000, so no match runs across one.
  const Char* P = S.data();
  const Int64 N = static_cast<Int64>(S.size()), M = static_cast<Int64>(SubStr.size());
  const Char First = SubStr[0];
  for (Int64 I = 0; I + M <= N; ++I) {
    I = CharScan::FindEitherChar(P, I, N - M + 1, First, 0);
    if (I < 0 || P[I] == 0) return 0;
    if (CharScan::SameChars(P + I + 1, SubStr.data() + 1, M - 1)) return static_cast<Integer>(I + 1);
  }
  return 0;
}
