// Helpers shared by the pattern tests.
#pragma once

#include <string>

#include "System/Utf_y.h"
#include "XMLSyntax/XMLPatternCharacterSet_y.h"

namespace PatternTest {

// Membership without enumerating (which would change the set).
inline bool Has(const Ref<IyXMLPatternCharacterSet>& S, Char Ch) { return S->getIsMember(Ch) == S->getIsPositive(); }

inline Integer MemberCount(const Ref<IyXMLPatternCharacterSet>& S) {
  Integer N = 0;
  for (uint32_t C = 0; C <= 0xFFFF; ++C) N += Has(S, static_cast<Char>(C));
  return N;
}

// The number of maximal runs of members.
inline Integer RunCount(const Ref<IyXMLPatternCharacterSet>& S) {
  Integer N = 0;
  bool Before = false;
  for (uint32_t C = 0; C <= 0xFFFF; ++C) {
    bool In = Has(S, static_cast<Char>(C));
    N += In && !Before;
    Before = In;
  }
  return N;
}

inline std::string U8(StringView S) { return CharToUTF8Lenient(S); }

}  // namespace PatternTest
