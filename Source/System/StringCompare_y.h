// Ordinal comparison of texts and runs (code unit by code unit, ignoring case
// through the locale-independent upper-case table) for everything stored,
// looked up or compared as data; linguistic comparison in the user's locale
// for display order only; and StringPos, the 1-based substring search.
//
// Compare operations answer -1, 0 or 1.
//
// CompareIgnoreCase skips equal units block by block, settles the two cases of
// ASCII and basic Cyrillic letters in registers and takes other differences
// through the case table in runs of 256 units.
#pragma once

#include "System/Types_y.h"

struct CyStringCompare {
  static Integer CompareCaseSensitive(const Char* P1, Integer Count1, const Char* P2, Integer Count2);
  static Integer CompareIgnoreCase(const Char* P1, Integer Count1, const Char* P2, Integer Count2);
  static bool SameTextCaseSensitive(const Char* P1, Integer Count1, const Char* P2, Integer Count2);
  static bool SameTextIgnoreCase(const Char* P1, Integer Count1, const Char* P2, Integer Count2);
  static bool StartsWithCaseSensitive(const Char* P, Integer Count, const Char* Sub, Integer SubCount);
  static bool StartsWithIgnoreCase(const Char* P, Integer Count, const Char* Sub, Integer SubCount);
  static bool StartsWithButNotSameCaseSensitive(const Char* P, Integer Count, const Char* Sub, Integer SubCount);
  static bool StartsWithButNotSameIgnoreCase(const Char* P, Integer Count, const Char* Sub, Integer SubCount);

  static Integer CompareCaseSensitive(StringView S1, StringView S2);
  static Integer CompareIgnoreCase(StringView S1, StringView S2);
  static bool SameTextCaseSensitive(StringView S1, StringView S2);
  static bool SameTextIgnoreCase(StringView S1, StringView S2);
  static bool StartsWithCaseSensitive(StringView S, StringView SubS);
  static bool StartsWithIgnoreCase(StringView S, StringView SubS);
  static bool StartsWithButNotSameCaseSensitive(StringView S, StringView SubS);
  static bool StartsWithButNotSameIgnoreCase(StringView S, StringView SubS);
};

// Order by the rules of the user's locale, for the order in which things are
// shown; never for stored data or keys.
struct CyStringCompareUserInterfaceOnly {
  static Integer CompareCaseSensitive(const Char* P1, Integer Count1, const Char* P2, Integer Count2);
  static Integer CompareIgnoreCase(const Char* P1, Integer Count1, const Char* P2, Integer Count2);
  static bool SameTextCaseSensitive(const Char* P1, Integer Count1, const Char* P2, Integer Count2);
  static bool SameTextIgnoreCase(const Char* P1, Integer Count1, const Char* P2, Integer Count2);
  static bool StartsWithCaseSensitive(const Char* P, Integer Count, const Char* Sub, Integer SubCount);
  static bool StartsWithIgnoreCase(const Char* P, Integer Count, const Char* Sub, Integer SubCount);

  static Integer CompareCaseSensitive(StringView S1, StringView S2);
  static Integer CompareIgnoreCase(StringView S1, StringView S2);
  static bool SameTextCaseSensitive(StringView S1, StringView S2);
  static bool SameTextIgnoreCase(StringView S1, StringView S2);
  static bool StartsWithCaseSensitive(StringView S, StringView SubS);
  static bool StartsWithIgnoreCase(StringView S, StringView SubS);

  // The locale whose rules apply (an ICU locale name such as "en_US"); by
  // default the user's locale from the environment, fixed at first use.
  // Tests pin it; a change applies to comparisons that start afterwards.
  static void SetLocale(const char* LocaleName);
  // The collation key of S for CompareIgnoreCase: two keys compared as
  // bytes (std::string's order) give what CompareIgnoreCase gives for their
  // texts, so a sort of many texts collates each text once. False when no
  // collator opens (CompareIgnoreCase then answers -2).
  static bool SortKeyIgnoreCase(StringView S, std::string& Key);
  // A number that changes with every SetLocale (never 0): a key made under
  // one number orders as the collator does while the number stays.
  static unsigned LocaleGeneration();
  // The ICU name of the locale whose rules apply now, for an order that must
  // stay fixed to it (a container kept sorted in display order).
  static std::string CurrentLocale();
};

struct UCollator;

// One ICU collator fixed to one locale, the display order of
// CyStringCompareUserInterfaceOnly for that locale: the comparisons of that
// struct run through one per thread, and an order that must stay fixed to a
// locale (a container kept sorted in display order) keeps its own. The
// locale's collation, else the root collation; when not even that opens,
// IsOpen is false and Compare answers -2.
class TyDisplayCollator {
 public:
  // LocaleName empty: the user's locale from the environment. IgnoreCase
  // compares at secondary strength (accents count, case does not), else at
  // tertiary strength.
  TyDisplayCollator(const std::string& LocaleName, bool IgnoreCase);
  ~TyDisplayCollator();
  TyDisplayCollator(TyDisplayCollator&& O) noexcept;
  TyDisplayCollator& operator=(TyDisplayCollator&& O) noexcept;

  bool IsOpen() const { return _Collator != nullptr; }
  // -1, 0 or 1; a negative count counts as 0.
  Integer Compare(const Char* P1, Integer Count1, const Char* P2, Integer Count2) const;
  Integer Compare(StringView S1, StringView S2) const;
  // The key whose byte order is Compare's order; false when not open.
  bool SortKey(StringView S, std::string& Key) const;

 private:
  UCollator* _Collator;
};

// The 1-based position of the first occurrence of SubStr in S, 0 when absent.
// Both texts count up to their first U+0000, as zero-terminated texts do.
Integer StringPos(StringView SubStr, StringView S);
