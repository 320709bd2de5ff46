// Full case mapping of texts in the root locale (ICU), as opposed to the
// one-code-unit tables of CaseTables_y: a mapping may change the length
// ("ß" upper-cases to "SS", "İ" lower-cases to "i" and a combining dot).
// Unpaired surrogates pass through unchanged.
#pragma once

#include "System/Types_y.h"

String CaseMapUpperFull(StringView S);
String CaseMapLowerFull(StringView S);
