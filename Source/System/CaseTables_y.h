// The locale-independent case mapping of single UTF-16 code units: two tables
// of 65,536 entries built once from ICU's simple case mappings. Surrogates and
// code units whose mapping leaves the Basic Multilingual Plane map to
// themselves, so a mapping never changes the length of a text.
#pragma once

#include "System/Types_y.h"

struct TyCaseTables {
  Char Upper[65536];
  Char Lower[65536];
};

// The tables, built on first use (safe from any thread and from start-up
// code). Hot loops fetch them once and index them directly.
const TyCaseTables& CaseTables() noexcept;

inline Char CaseUpper(Char C) { return CaseTables().Upper[C]; }
inline Char CaseLower(Char C) { return CaseTables().Lower[C]; }
