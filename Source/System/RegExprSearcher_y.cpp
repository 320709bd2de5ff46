#include "System/RegExprSearcher_y.h"

#include "System/RegExprReplacer_y.h"

namespace {

constexpr Char PatBS = u'\\';

bool IsPatternHexDigit(Char C) {
  return (C >= u'0' && C <= u'9') || (C >= u'a' && C <= u'f') || (C >= u'A' && C <= u'F');
}

// The code-point escape at I ("\x..." of LF or CR): its length and the
// letter it stands for ('n' or 'r'), or 0.
size_t LineBreakCodePointAt(const String& S, size_t I, Char& Letter) {
  const size_t N = S.size();
  if (I + 2 >= N || S[I + 1] != u'x') return 0;
  auto BreakLetter = [&](unsigned Value) {
    Letter = Value == 10 ? u'n' : u'r';
    return Value == 10 || Value == 13;
  };
  auto HexValue = [](Char C) { return unsigned(C <= u'9' ? C - u'0' : (C | 0x20) - u'a' + 10); };
  if (S[I + 2] == u'{') {
    size_t D = 0;
    unsigned Value = 0;
    while (D < 5 && I + 3 + D < N && IsPatternHexDigit(S[I + 3 + D])) Value = Value * 16 + HexValue(S[I + 3 + D++]);
    if (D < 1 || D > 4 || I + 3 + D >= N || S[I + 3 + D] != u'}') return 0;
    return BreakLetter(Value) ? D + 4 : 0;
  }
  if (I + 3 < N && S[I + 2] == u'0' && IsPatternHexDigit(S[I + 3])) return BreakLetter(HexValue(S[I + 3])) ? 4 : 0;
  if (IsPatternHexDigit(S[I + 2]) && (I + 3 >= N || !IsPatternHexDigit(S[I + 3])))
    return BreakLetter(HexValue(S[I + 2])) ? 3 : 0;
  return 0;
}

// Writes Length - 2 dollars and then a backslash and Letter at I.
void PadEscape(String& S, size_t I, size_t Length, Char Letter) {
  for (size_t K = 0; K < Length - 2; ++K) S[I + K] = u'$';
  S[I + Length - 2] = PatBS;
  S[I + Length - 1] = Letter;
}

// The line-break escape at I ("\r", "\n", or "\r", up to six dollars and
// "\n"): its length, or 0.
size_t LineBreakEscapeAt(const String& S, size_t I) {
  const size_t N = S.size();
  if (I + 1 >= N) return 0;
  if (S[I + 1] == u'n') return 2;
  if (S[I + 1] != u'r') return 0;
  size_t J = 0;
  while (J < 6 && I + 2 + J < N && S[I + 2 + J] == u'$') ++J;
  if (I + 3 + J < N && S[I + 2 + J] == PatBS && S[I + 3 + J] == u'n') return J + 4;
  return 2;  // "\r" alone (dollars after it stay)
}

}  // namespace

String CyRegExprSearcherHelper::EscapePatterns(StringView Escaped) {
  String S(Escaped);
  for (size_t I = 0; I < S.size(); ++I) {
    if (S[I] != PatBS) continue;
    Char Letter = 0;
    if (const size_t L = LineBreakCodePointAt(S, I, Letter)) {
      PadEscape(S, I, L, Letter);
      I += L - 1;
    } else {
      ++I;  // the escaped character is skipped with its backslash
    }
  }
  for (size_t I = 0; I < S.size(); ++I) {
    if (S[I] != PatBS) continue;
    if (const size_t L = LineBreakEscapeAt(S, I)) {
      PadEscape(S, I, L, u'R');
      I += L - 1;
    } else {
      ++I;
    }
  }
  return S;
}

CyRegExprSearcher::CyRegExprSearcher(StringView SearchWhat, bool CaseSensitive, StringView NL)
    : CyPCRE2Searcher(TyPCRE2Code::Get(CyRegExprSearcherHelper::EscapePatterns(SearchWhat), CaseSensitive)),
      _NL(NL),
      _SearchWhat(CyRegExprSearcherHelper::EscapePatterns(SearchWhat)) {}

String CyRegExprSearcher::Translate(StringView ReplaceWith) {
  Ref<CyRegExprReplaceWithParts> Parts = New<CyRegExprReplaceWithParts>(this, ReplaceWith, _NL);
  return Parts->Translate(this);
}

Integer CyRegExprSearcher::GetNamedSubStringIndex(StringView Name) { return getCode()->GroupNumber(Name); }

Integer CyRegExprSearcher::GetSubStringCount() { return getCode()->CaptureCount(); }

bool CyRegExprSearcher::SubStringView(Integer Index, StringView& View) const {
  Int64 Head = -1, Tail = -1;
  if (!GroupBounds(Index, Head, Tail) || !_P || Tail > _PCount) return false;
  View = StringView(_P + Head, static_cast<size_t>(Tail - Head));
  return true;
}

String CyRegExprSearcher::GetSubString(Integer Index) {
  StringView V;
  return SubStringView(Index, V) ? String(V) : String();
}
