// Lets GoogleTest print UTF-16 texts readably in failure messages.
#pragma once

#include <ostream>
#include <string>

#include "System/Utf_y.h"

namespace std {
inline void PrintTo(const u16string& S, ostream* OS) { *OS << '"' << CharToUTF8(S) << '"'; }
inline void PrintTo(u16string_view S, ostream* OS) { *OS << '"' << CharToUTF8(S) << '"'; }
}  // namespace std
