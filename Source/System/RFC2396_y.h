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

  // Each "%" and the two hexadecimal digits after it (either case) become the
  // one byte of that value; a decoded "%" never starts a second escape
  // (%2541 gives %41). A "%" without two hexadecimal digits raises
  // QuillException "Cannot unescape "%s" at position %d." with the text as
  // decoded up to that point and the 1-based position of the "%" in it.
  static std::string Unescape(std::string_view Escaped);
  // True when every "%" starts a valid escape and no other byte is one that
  // Escape would escape. "/" and ":" make a text invalid: the test suits
  // single parts, not whole URLs.
  static bool IsValidEscape(std::string_view Escaped);
};
