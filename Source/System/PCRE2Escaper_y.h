// Turns a search text into a PCRE2 pattern that matches it literally.
//
// The escape set is every ASCII character from U+0001 that is neither a
// letter nor a digit, and U+0080..U+00FE; letters, digits and U+00FF and
// above are copied. U+0000 is written as a backslash and U+0000, which the
// library reads as the character itself, so a text holding U+0000 is
// escaped whole.
//
// EscapePassiveNewlineTab: every character of the set gets a backslash.
// EscapeActiveNewlineTab reads the one-line escaped form: a run of k
// backslashes before "n" is k backslashes and then "R" (k odd: a line break,
// CR, LF or CR LF) or "n" (k even); before "t" k backslashes and "t"; at the
// end or before any other character 2k backslashes (k literal ones).
// Both write at most two characters per input character. Stateless.
#pragma once

#include "System/Types_y.h"

struct CyPCRE2Escaper {
  static String Escape(StringView RegExpr, bool ActiveNLTab);
  static String EscapeActiveNewlineTab(StringView RegExpr);
  static String EscapePassiveNewlineTab(StringView RegExpr);
  // Checks both escapers against their eighteen reference conversions and
  // raises the assertion failure of the first that does not hold. The
  // start-up routine runs it once.
  static void CheckExamples();
};
