#include "System/StringCompare_y.h"

#include <unicode/ucol.h>
#include <unicode/uloc.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "System/CaseTables_y.h"

namespace {
inline Integer Sign(int V) { return V < 0 ? -1 : V > 0 ? 1 : 0; }

Integer OrdinalCase(const Char* P1, Integer N1, const Char* P2, Integer N2) {
  Integer N = N1 < N2 ? N1 : N2;
  for (Integer I = 0; I < N; ++I)
    if (P1[I] != P2[I]) return P1[I] < P2[I] ? -1 : 1;
  return N1 < N2 ? -1 : N1 > N2 ? 1 : 0;
}

Integer OrdinalNoCase(const Char* P1, Integer N1, const Char* P2, Integer N2) {
  const Char* Up = CaseTables().Upper;
  Integer N = N1 < N2 ? N1 : N2;
  for (Integer I = 0; I < N; ++I) {
    Char A = P1[I], B = P2[I];
    if (A != B) {
      A = Up[A];
      B = Up[B];
      if (A != B) return A < B ? -1 : 1;
    }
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

namespace {
struct CollatorCloser {
  void operator()(UCollator* C) const { ucol_close(C); }
};
using CollatorPtr = std::unique_ptr<UCollator, CollatorCloser>;

std::mutex LocaleLock;
std::string LocaleName;                 // empty: the environment's locale
std::atomic<unsigned> LocaleGeneration{1};

// One collator pair per thread: ICU collators are not shared between threads.
struct ThreadCollators {
  unsigned Generation = 0;
  CollatorPtr CaseSensitive, IgnoreCase;
};

CollatorPtr Open(const std::string& Name, UColAttributeValue Strength) {
  UErrorCode Err = U_ZERO_ERROR;
  UCollator* C = ucol_open(Name.empty() ? uloc_getDefault() : Name.c_str(), &Err);
  if (U_FAILURE(Err)) {
    Err = U_ZERO_ERROR;
    C = ucol_open("", &Err);  // the root collation
  }
  if (C) ucol_setStrength(C, Strength);
  return CollatorPtr(C);
}

UCollator* Collator(bool IgnoreCase) {
  thread_local ThreadCollators T;
  unsigned G = LocaleGeneration.load(std::memory_order_acquire);
  if (T.Generation != G) {
    std::string Name;
    {
      std::lock_guard<std::mutex> Guard(LocaleLock);
      Name = LocaleName;
    }
    T.CaseSensitive = Open(Name, UCOL_TERTIARY);
    T.IgnoreCase = Open(Name, UCOL_SECONDARY);
    T.Generation = G;
  }
  return IgnoreCase ? T.IgnoreCase.get() : T.CaseSensitive.get();
}

// -2 when the comparison cannot be made, as the platform's failure answer.
Integer Linguistic(const Char* P1, Integer C1, const Char* P2, Integer C2, bool IgnoreCase) {
  UCollator* C = Collator(IgnoreCase);
  if (!C) return -2;
  UCollationResult R = ucol_strcoll(C, reinterpret_cast<const UChar*>(P1), C1 < 0 ? 0 : C1,
                                    reinterpret_cast<const UChar*>(P2), C2 < 0 ? 0 : C2);
  return R == UCOL_LESS ? -1 : R == UCOL_GREATER ? 1 : 0;
}
}  // namespace

void CyStringCompareUserInterfaceOnly::SetLocale(const char* Name) {
  std::lock_guard<std::mutex> Guard(LocaleLock);
  LocaleName = Name ? Name : "";
  LocaleGeneration.fetch_add(1, std::memory_order_acq_rel);
}

std::string CyStringCompareUserInterfaceOnly::CurrentLocale() {
  std::lock_guard<std::mutex> Guard(LocaleLock);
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
  S = S.substr(0, S.find(u'\0'));
  size_t P = S.find(SubStr);
  return P == StringView::npos ? 0 : static_cast<Integer>(P + 1);
}
