// A position in a JSON memory block: the 1-based line, the first character
// of that line and the position itself. The column ("Linepos") is computed
// from the two pointers alone, never by reading the text.
#pragma once

#include "System/Types_y.h"

struct TyJSONLocation {
  Integer Line = -1;            // -1 in a location that was never set
  const Char* LineP = nullptr;  // first character of the line
  const Char* P = nullptr;      // the position
};
using PyJSONLocation = TyJSONLocation*;

// The column: UTF-16 code units from LineP to P, plus one. A location that
// was never set (both pointers null) has column 1.
inline Integer JSONLinepos(const TyJSONLocation& Location) noexcept { return Integer(Location.P - Location.LineP) + 1; }
