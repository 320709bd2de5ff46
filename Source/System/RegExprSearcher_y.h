// CyRegExprSearcher: the regular-expression searcher. The search text is a
// PCRE2 pattern run on the shared set-up (PCRE2Searcher_y) after the newline
// translation of CyRegExprSearcherHelper, which keeps every character's
// position, so a compile error's offset is a position in the user's text.
//
// Newline translation: the code-point escapes of LF and CR ("\xA", "\x0A",
// "\x{A}" .. "\x{000A}", and the same for D) become "\n" and "\r"; then
// "\r\n", "\n" and "\r" become "\R" (CR, LF or CR LF). Each rewrite keeps
// the length by padding with "$", which under multi-line matching holds
// right before every line break. Escaped backslashes are never rewritten;
// a one-digit "\xA" followed by a hexadecimal digit is another character.
//
// Translate parses the replacement text (RegExprReplacer_y) against this
// searcher and answers it for the last match; groups are read from the
// subject of the last match call, which must still be alive.
#pragma once

#include "System/PCRE2Searcher_y.h"

struct CyRegExprSearcherHelper {
  static String EscapePatterns(StringView Escaped);
};

class CyRegExprSearcher final : public CyPCRE2Searcher {
 public:
  CyRegExprSearcher(StringView SearchWhat, bool CaseSensitive, StringView NL);

  String Translate(StringView ReplaceWith) override;
  Integer GetNamedSubStringIndex(StringView Name) override;
  String GetSubString(Integer Index) override;
  Integer GetSubStringCount() override;

  // The bounds of group Index of the last match in its subject, for
  // copying without a string in between; false when it took no part.
  bool SubStringView(Integer Index, StringView& View) const;
  const String& getNL() const { return _NL; }

 protected:
  ~CyRegExprSearcher() override = default;

 private:
  String _NL;
  String _SearchWhat;  // the translated pattern
};
