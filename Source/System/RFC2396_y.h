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

  // Bytes with every byte for which MustEscape(byte) answers true written as
  // an escape, the others as they are: the byte form of Escape with another
  // set of bytes to escape, for texts that must avoid some bytes (file names,
  // the structure of a stored file). Unescape reads the result back.
  template <class TyMustEscape>
  static std::string EscapeBytes(std::string_view Bytes, const TyMustEscape& MustEscape) {
    std::string R;
    R.reserve(Bytes.size());
    for (char Ch : Bytes) {
      const auto B = static_cast<unsigned char>(Ch);
      if (MustEscape(B)) {
        R.push_back('%');
        R.push_back(HexDigits[B >> 4]);
        R.push_back(HexDigits[B & 15]);
      } else {
        R.push_back(Ch);
      }
    }
    return R;
  }

 private:
  static constexpr char HexDigits[] = "0123456789ABCDEF";
};
