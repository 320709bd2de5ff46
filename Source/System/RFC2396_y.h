// Percent-escaping after RFC 2396. The unreserved characters (ASCII letters
// and digits and - _ . ! ~ * ' ( )) stand as they are; an escape is "%" and
// two hexadecimal digits (written upper-case, read in either case).
//
// The byte forms escape every other byte, 128 to 255 included. The UTF-16
// forms escape only the other ASCII characters; characters from U+0080 on
// stand as they are, and an escape stands for the character U+0000 to U+00FF
// of its value. Stateless; safe on any thread.
#pragma once

#include <string>

#include "System/Types_y.h"

struct CyRFC2396 {
  static std::string Escape(std::string_view Bytes);
  static String Escape(StringView Text);
  // Raises QuillException "Cannot unescape "%s" at position %d." at a "%"
  // not followed by two hexadecimal digits: the text with the escapes before
  // it decoded, and the 1-based position of the "%" in that text. A decoded
  // "%" never starts another escape (%2541 gives %41).
  static std::string Unescape(std::string_view Escaped);
  static String Unescape(StringView Escaped);
  // True when every "%" starts a valid escape and no other character is one
  // that Escape of the same form would escape.
  static bool IsValidEscape(std::string_view Escaped);
  static bool IsValidEscape(StringView Escaped);
  static bool IsUnreserved(uint32_t C);
};
