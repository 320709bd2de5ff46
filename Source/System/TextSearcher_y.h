// CyTextSearcher: the plain-text searcher. The search text is escaped into
// a literal pattern (CyPCRE2Escaper: passive when NL is empty, else the
// one-line escaped form with "\n" as any line break and "\t" as a tab),
// wrapped in "\b" for whole words, and run on the shared PCRE2 set-up, so
// caseless and whole-word matching follow the library's Unicode rules.
// A literal search too long for the library to compile runs as a direct
// search with the same rules (simple case variants pair, word characters are
// letters, numbers and the underscore).
//
// Translate answers the replacement text unescaped with Unescape (the
// one-line field escaping with newline NL, given by the layer that owns it),
// or as it stands when no unescaper is given. Plain text has no groups.
#pragma once

#include "System/PCRE2Searcher_y.h"

// Unescapes a one-line escaped text with the newline NL.
using TyUnescapeText = String (*)(StringView Escaped, StringView NL);

class CyTextSearcher final : public CyPCRE2Searcher {
 public:
  CyTextSearcher(StringView SearchWhat, bool CaseSensitive, StringView NL, bool WholeWordOnly,
                 TyUnescapeText Unescape = nullptr, bool UseCache = true);

  String Translate(StringView ReplaceWith) override;
  Integer GetNamedSubStringIndex(StringView) override { return -1; }
  String GetSubString(Integer) override { return String(); }
  Integer GetSubStringCount() override { return 0; }

  // True when the search runs on the library's just-in-time code.
  bool IsCompiledToMachineCode() const { return getCode() && getCode()->IsCompiledToMachineCode(); }

 protected:
  ~CyTextSearcher() override;
  TySearcherMatch Find(const Char* P, Int64 PCount, Int64 Start, bool Partial, Int64& Head, Int64& Tail) override;

 private:
  class TyDirect;
  String _NL;
  TyUnescapeText _Unescape;
  std::unique_ptr<TyDirect> _Direct;  // only for searches too long to compile
};
