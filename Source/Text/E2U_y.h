// One-line escaping: values that may hold line breaks and tabs (search and
// replacement texts, snippets) are shown and edited as one-line texts.
//
// etNewlines   line breaks and tabs become blanks; unescaping changes
//              nothing, so the breaks are gone for good.
// etRegExpr    regular-expression escaping: \t, \n, \\ and a backslash before
//              each of $ ( ) * + . ? [ ] ^ { } |.
// etWhitespace a backslash escapes only whitespace and the letters n and t:
//              \n, \t, and runs of backslashes before n, t, TAB, LF or CR
//              doubled. Unescape(Escape(T), LF) is T with its CR LF and CR
//              turned into LF.
//
// Stateless; safe on any thread.
#pragma once

#include "System/Types_y.h"

enum TyE2UEscapeType { etNewlines = 0, etRegExpr = 1, etWhitespace = 2 };

struct CyE2U {
  // An EscapeType outside the three values ends the process as a state
  // that must never occur.
  static String Escape(StringView Unescaped, TyE2UEscapeType EscapeType);
  static String Unescape(StringView Escaped, TyE2UEscapeType EscapeType, StringView NL);
  // The same with CR LF as newline.
  static String Unescape(StringView Escaped, TyE2UEscapeType EscapeType);
};

struct CyE2UNewlines {
  static String Escape(StringView Unescaped);
  static String Unescape(StringView Escaped);
};

struct CyE2URegExpr {
  static String Escape(StringView Unescaped);
  static String Unescape(StringView Escaped, StringView NL);
};

struct CyE2UWhitespace {
  static String Escape(StringView Unescaped);
  static String Unescape(StringView Escaped, StringView NL);
  // Checks the escaping against its fifty reference examples; raises the
  // assertion failure of the first that does not hold. The start-up
  // routine runs it once.
  static void CheckExamples();
};
