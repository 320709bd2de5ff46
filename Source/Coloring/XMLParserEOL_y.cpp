#include "Coloring/XMLParserEOL_y.h"

namespace {

constexpr Int64 NeutralG = 1, NeutralS = 5;    // between markup
constexpr Int64 BlankTextG = 82, TextS = 325;  // character data, whitespace so far
constexpr Int64 TextG = 114;                   // character data with other characters

bool EOLIsBlank(Char C) noexcept { return C == u' ' || C == u'\t' || C == u'\n' || C == u'\r'; }

// Writes the line's terminating zero back when the parser leaves.
struct TySentinel {
  Char* End;
  ~TySentinel() { *End = 0; }
};

}  // namespace

bool CyXMLParserEOL::ParseUntilEOL(Char* P, Int64 Count, bool EndOfFile, Int64 StackG, Int64 StackS, Integer& Delta,
                                   Integer& DeltaMin, Integer& DeltaMax, Int64& NewStackG, Int64& NewStackS) noexcept {
  if (EndOfFile || P == nullptr) return false;
  Char* const End = P + Count;
  const TySentinel Guard{End};
  Integer D = 0, Min = 0, Max = 0;
  auto Raise = [&] {
    if (++D > Max) Max = D;
  };
  auto Drop = [&] {
    if (--D < Min) Min = D;
  };
  Char* Q = P;
  if (StackG == TextG && StackS == TextS) {
    *End = u'<';
    while (*Q != u'<') {
      if (*Q == u'&') return false;
      ++Q;
    }
    if (Q == End) {
      Delta = DeltaMin = DeltaMax = 0;
      NewStackG = TextG;
      NewStackS = TextS;
      return true;
    }
    Drop();
  } else if (StackG != NeutralG || StackS != NeutralS) {
    return false;
  }
  Char* Last = Q;  // just after the last markup (or the end of the text run)
  for (;;) {
    *End = u'<';
    while (*Q != u'<') {
      if (*Q == u'&') return false;
      ++Q;
    }
    if (Q == End) {
      Int64 G = NeutralG, S = NeutralS;
      if (Q > Last) {
        Raise();
        G = BlankTextG;
        S = TextS;
        for (const Char* R = Last; R < End; ++R)
          if (!EOLIsBlank(*R)) {
            G = TextG;
            break;
          }
      }
      Delta = D;
      DeltaMin = Min;
      DeltaMax = Max;
      NewStackG = G;
      NewStackS = S;
      return true;
    }
    if (Q + 1 == End || Q[1] == u'!' || Q[1] == u'?') return false;
    // A tag begins with its name: "<" before a blank or a delimiter is left
    // to the full scanner.
    {
      const Char N = Q[1];
      if (EOLIsBlank(N) || N == u'>' || N == u'=' || N == u'"' || N == u'\'' || N == u'<' ||
          (N == u'/' && (Q + 2 == End || EOLIsBlank(Q[2]) || Q[2] == u'>')))
        return false;
    }
    *End = u'>';
    if (Q[1] == u'/') {
      if (Q > Last) {
        Raise();
        Drop();
      }
      Q += 2;
      while (*Q != u'>' && *Q != u'/' && *Q != u'<') ++Q;
      if (Q == End || *Q != u'>') return false;
      Drop();
      Last = ++Q;
      continue;
    }
    Raise();
    const Char* TagStart = Q;
    ++Q;
    bool InName = true;
    // The last character before Q that is not blank, inside the tag. Only
    // plain attributes are taken (name, "=", quoted value, then a blank or
    // the tag's end); anything else is left to the full scanner.
    const auto BeforeIsEquals = [TagStart](const Char* At) {
      while (At > TagStart && EOLIsBlank(At[-1])) --At;
      return At > TagStart && At[-1] == u'=';
    };
    for (;;) {
      while (*Q != u'>' && *Q != u'"' && *Q != u'\'' && *Q != u'/' && *Q != u'<' && !(InName && EOLIsBlank(*Q))) ++Q;
      if (Q == End || *Q == u'<') return false;
      const Char E = *Q;
      if ((E == u'"' || E == u'\'') != BeforeIsEquals(Q)) return false;
      if (E == u'>') {
        ++Q;
        break;
      }
      if (E == u'/') {
        if (Q + 1 == End || Q[1] != u'>') return false;
        Drop();
        Q += 2;
        break;
      }
      if (E == u'"' || E == u'\'') {
        if (InName) return false;
        *End = E;
        ++Q;
        while (*Q != E) ++Q;
        if (Q == End) return false;
        *End = u'>';
        if (Q + 1 != End && !EOLIsBlank(Q[1]) && Q[1] != u'>' && Q[1] != u'/') return false;
      } else {
        InName = false;
      }
      ++Q;
    }
    Last = Q;
  }
}
