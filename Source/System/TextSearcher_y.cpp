#include "System/TextSearcher_y.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <functional>

#include "System/CaseTables_y.h"
#include "System/PCRE2Escaper_y.h"

namespace {

// A word character as the library counts it with Unicode properties: a
// letter, a number or the underscore.
bool IsTextSearchWordChar(Char C) { return C == u'_' || (U_GET_GC_MASK(C) & (U_GC_L_MASK | U_GC_N_MASK)) != 0; }

bool IsTextSearchBoundary(const Char* P, Int64 Count, Int64 At) {
  const bool Before = At > 0 && IsTextSearchWordChar(P[At - 1]);
  const bool After = At < Count && IsTextSearchWordChar(P[At]);
  return Before != After;
}

std::shared_ptr<const TyPCRE2Code> CompileTextSearch(StringView SearchWhat, bool CaseSensitive, StringView NL,
                                                     bool WholeWordOnly, bool UseCache, bool& TooLarge) {
  String Pattern = CyPCRE2Escaper::Escape(SearchWhat, !NL.empty());
  if (WholeWordOnly) Pattern = u"\\b" + Pattern + u"\\b";
  // A passive search too long to compile falls back to the direct search.
  return TyPCRE2Code::Get(Pattern, CaseSensitive, UseCache, NL.empty() ? &TooLarge : nullptr);
}

}  // namespace

// The literal search without the library. Ignoring case, two code units
// match when their lower-case forms map to the same upper-case form, which
// pairs every character with its simple case variants (k, K and the Kelvin
// sign among them).
class CyTextSearcher::TyDirect {
 public:
  TyDirect(StringView What, bool CaseSensitive, bool WholeWordOnly)
      : _What(What),
        _WholeWordOnly(WholeWordOnly),
        _Searcher(_What.begin(), _What.end(), TyHash{CaseSensitive}, TyEqual{CaseSensitive}) {}

  bool Find(const Char* P, Int64 Count, Int64 Start, Int64& Head, Int64& Tail) const {
    const Char* End = P + Count;
    for (const Char* From = P + Start; From < End;) {
      const Char* Hit = std::search(From, End, _Searcher);
      if (Hit == End) return false;
      const Int64 H = Hit - P, T = H + static_cast<Int64>(_What.size());
      if (!_WholeWordOnly || (IsTextSearchBoundary(P, Count, H) && IsTextSearchBoundary(P, Count, T))) {
        Head = H;
        Tail = T;
        return true;
      }
      From = Hit + 1;
    }
    return false;
  }

 private:
  static Char Key(Char C, bool CaseSensitive) { return CaseSensitive ? C : CaseUpper(CaseLower(C)); }
  struct TyHash {
    bool CaseSensitive;
    size_t operator()(Char C) const { return Key(C, CaseSensitive); }
  };
  struct TyEqual {
    bool CaseSensitive;
    bool operator()(Char A, Char B) const { return Key(A, CaseSensitive) == Key(B, CaseSensitive); }
  };

  const String _What;
  const bool _WholeWordOnly;
  const std::boyer_moore_horspool_searcher<String::const_iterator, TyHash, TyEqual> _Searcher;
};

CyTextSearcher::CyTextSearcher(StringView SearchWhat, bool CaseSensitive, StringView NL, bool WholeWordOnly,
                               TyUnescapeText Unescape, bool UseCache)
    : CyPCRE2Searcher([&] {
        bool TooLarge = false;
        return CompileTextSearch(SearchWhat, CaseSensitive, NL, WholeWordOnly, UseCache, TooLarge);
      }()),
      _NL(NL),
      _Unescape(Unescape) {
  if (!getCode()) _Direct = std::make_unique<TyDirect>(SearchWhat, CaseSensitive, WholeWordOnly);
}

CyTextSearcher::~CyTextSearcher() = default;

TySearcherMatch CyTextSearcher::Find(const Char* P, Int64 PCount, Int64 Start, bool Partial, Int64& Head, Int64& Tail) {
  if (!_Direct) return CyPCRE2Searcher::Find(P, PCount, Start, Partial, Head, Tail);
  _P = P;
  _PCount = PCount;
  if (Start < 0 || Start > PCount) return smNoMatch;
  if (_Direct->Find(P, PCount, Start, Head, Tail)) return smMatch;
  // The direct search does not tell a partial match: a partial test only
  // filters, so it lets every subject through.
  return Partial ? smPartial : smNoMatch;
}

String CyTextSearcher::Translate(StringView ReplaceWith) {
  return _Unescape ? _Unescape(ReplaceWith, _NL) : String(ReplaceWith);
}
