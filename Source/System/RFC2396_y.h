// Percent-escaping after RFC 2396: every byte or character other than the
// unreserved ones (ASCII letters and digits and - _ . ! ~ * ' ( )) becomes "%"
// and two upper-case hexadecimal digits.
#pragma once

#include <string>

#include "System/Types_y.h"

struct CyRFC2396 {
  static std::string Escape(std::string_view Bytes);
  // A character above U+00FF cannot be escaped: raises QuillException
  // "Cannot escape "%s" at position %d." (the text and the 1-based position).
  static String Escape(StringView Text);
  static bool IsUnreserved(uint32_t C);
};
