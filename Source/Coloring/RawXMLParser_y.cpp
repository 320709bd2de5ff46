#include "Coloring/RawXMLParser_y.h"

namespace {

// The running depth of one line and its extremes.
struct TyDepth {
  Integer D = 0, Min = 0, Max = 0;
  void Raise() noexcept {
    if (++D > Max) Max = D;
  }
  void Drop() noexcept {
    if (--D < Min) Min = D;
  }
};

bool IsBlank(Char C) noexcept { return C == u' ' || C == u'\t' || C == u'\n' || C == u'\r'; }

// The length of the predefined reference at P ("&amp;" and the like), or 0.
size_t PredefinedReference(const Char* P) noexcept {
  static constexpr StringView Names[] = {u"&amp;", u"&apos;", u"&gt;", u"&lt;", u"&quot;"};
  for (StringView Name : Names) {
    size_t I = 0;
    while (I < Name.size() && P[I] == Name[I]) ++I;
    if (I == Name.size()) return I;
  }
  return 0;
}

}  // namespace

bool CyRawXMLParser::ParseXML(const Char* P, Integer& Delta, Integer& DeltaMin, Integer& DeltaMax) noexcept {
  // Control characters (not allowed in XML) are left to the full scanner's
  // error handling.
  for (const Char* C = P; *C; ++C)
    if (*C < 0x20 && *C != u'\t') return false;
  TyDepth Depth;
  const Char* Q = P;
  const Char* Last = P;  // just after the last markup
  // An XML declaration (its pseudo-attributes and their errors) is left to the
  // full scanner, like every other declaration and instruction.
  for (;;) {
    const Char C = *Q;
    if (C == 0) break;
    if (C != u'<') {
      // Character data up to the next markup or reference.
      while (*Q != u'<' && *Q != u'&') {
        if (*Q == 0) return false;
        ++Q;
      }
      if (*Q == u'&') {
        const size_t N = PredefinedReference(Q);
        if (N == 0 || Q[N] == 0) return false;
        Q += N;
      }
      continue;
    }
    const Char N = Q[1];
    if (N == 0 || N == u'!' || N == u'?') return false;
    // A tag begins with its name: "<" before a blank or a delimiter is left
    // to the full scanner.
    if (IsBlank(N) || N == u'>' || N == u'=' || N == u'"' || N == u'\'' || N == u'<' ||
        (N == u'/' && (Q[2] == 0 || IsBlank(Q[2]) || Q[2] == u'>')))
      return false;
    if (N == u'/') {
      if (Q > Last) {
        Depth.Raise();
        Depth.Drop();
      }
      Q += 2;
      for (;;) {
        const Char E = *Q;
        if (E == 0 || E == u'/' || E == u'<') return false;
        if (E == u'>') break;
        ++Q;
      }
      Depth.Drop();
      Last = ++Q;
      continue;
    }
    // A start tag or an empty-element tag: the name, then the attributes.
    Depth.Raise();
    ++Q;
    // Only plain attributes are taken (name, "=", quoted value,
    // then a blank or the tag's end); anything else is left to the full
    // scanner, whose error handling the fast parser does not repeat.
    bool InName = true, AfterEquals = false;
    for (;;) {
      const Char E = *Q;
      if (E == 0 || E == u'<') return false;
      if (E == u'>') {
        if (AfterEquals) return false;
        ++Q;
        break;
      }
      if (E == u'/') {
        if (Q[1] != u'>' || AfterEquals) return false;
        Depth.Drop();
        Q += 2;
        break;
      }
      if (E == u'"' || E == u'\'') {
        if (InName || !AfterEquals) return false;
        ++Q;
        while (*Q != E) {
          if (*Q == 0) return false;
          ++Q;
        }
        AfterEquals = false;
        const Char After = Q[1];
        if (!IsBlank(After) && After != u'>' && After != u'/') return false;
      } else if (IsBlank(E)) {
        InName = false;
      } else if (E == u'=') {
        if (InName || AfterEquals) return false;
        AfterEquals = true;
      } else if (AfterEquals) {
        return false;  // an unquoted value
      }
      ++Q;
    }
    Last = Q;
  }
  Delta = Depth.D;
  DeltaMin = Depth.Min;
  DeltaMax = Depth.Max;
  return true;
}
