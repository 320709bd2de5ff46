#include "Text/E2U_y.h"

#include "System/Exceptions_y.h"

// The lines this unit's assertion failures name. They are fixed here, so
// the text a user reports does not change with unrelated edits of the file.
constexpr Integer AssertEscapeExample = 206;
constexpr Integer AssertUnescapeExample = 208;

namespace {
constexpr Char TAB = u'\t';
constexpr Char LF = u'\n';
constexpr Char CR = u'\r';
constexpr Char BS = u'\\';

bool IsRegExprChar(Char C) {
  switch (C) {
    case u'$':
    case u'(':
    case u')':
    case u'*':
    case u'+':
    case u'.':
    case u'?':
    case u'[':
    case u']':
    case u'^':
    case u'{':
    case u'}':
    case u'|':
      return true;
    default:
      return false;
  }
}

// Length of the line break at S[I]: 2 for CR LF, 1 for a lone CR or LF, 0
// for none.
size_t BreakAt(StringView S, size_t I) {
  if (S[I] == CR) return I + 1 < S.size() && S[I + 1] == LF ? 2 : 1;
  return S[I] == LF ? 1 : 0;
}

// The escapes the regular-expression and whitespace kinds share: a line
// break at S[I] (CR LF, CR or LF) is written as a backslash and "n", and I
// moves to its last code unit; a tab is written as a backslash and "t".
// False, with nothing written, for any other character.
bool EscapeBreakOrTab(StringView S, size_t& I, String& R) {
  if (const size_t B = BreakAt(S, I)) {
    R += u"\\n";
    I += B - 1;
    return true;
  }
  if (S[I] == TAB) {
    R += u"\\t";
    return true;
  }
  return false;
}
}  // namespace

String CyE2U::Escape(StringView Unescaped, TyE2UEscapeType EscapeType) {
  switch (EscapeType) {
    case etNewlines:
      return CyE2UNewlines::Escape(Unescaped);
    case etRegExpr:
      return CyE2URegExpr::Escape(Unescaped);
    case etWhitespace:
      return CyE2UWhitespace::Escape(Unescaped);
  }
  ShouldNeverHappen();
}

String CyE2U::Unescape(StringView Escaped, TyE2UEscapeType EscapeType, StringView NL) {
  switch (EscapeType) {
    case etNewlines:
      return CyE2UNewlines::Unescape(Escaped);
    case etRegExpr:
      return CyE2URegExpr::Unescape(Escaped, NL);
    case etWhitespace:
      return CyE2UWhitespace::Unescape(Escaped, NL);
  }
  ShouldNeverHappen();
}

String CyE2U::Unescape(StringView Escaped, TyE2UEscapeType EscapeType) {
  return Unescape(Escaped, EscapeType, u"\r\n");
}

// --- Newlines -------------------------------------------------------------

String CyE2UNewlines::Escape(StringView Unescaped) {
  String R;
  R.reserve(Unescaped.size());
  for (size_t I = 0; I < Unescaped.size(); ++I) {
    if (const size_t B = BreakAt(Unescaped, I)) {
      R.push_back(u' ');
      I += B - 1;
    } else {
      R.push_back(Unescaped[I] == TAB ? u' ' : Unescaped[I]);
    }
  }
  return R;
}

String CyE2UNewlines::Unescape(StringView Escaped) { return String(Escaped); }

// --- Regular expressions --------------------------------------------------

String CyE2URegExpr::Escape(StringView Unescaped) {
  String R;
  R.reserve(Unescaped.size() + Unescaped.size() / 4);
  for (size_t I = 0; I < Unescaped.size(); ++I) {
    if (EscapeBreakOrTab(Unescaped, I, R)) continue;
    const Char C = Unescaped[I];
    if (C == BS || IsRegExprChar(C)) R.push_back(BS);
    R.push_back(C);
  }
  return R;
}

String CyE2URegExpr::Unescape(StringView Escaped, StringView NL) {
  String R;
  R.reserve(Escaped.size());
  for (size_t I = 0; I < Escaped.size(); ++I) {
    const Char C = Escaped[I];
    if (C != BS) {
      R.push_back(C);
      continue;
    }
    if (I + 1 == Escaped.size()) break;  // a last backslash is dropped
    const Char N = Escaped[++I];
    if (N == u'n' || N == u'R') {
      R += NL;
    } else if (N == u'r') {
      R += NL;
      if (Escaped.substr(I + 1, 2) == u"\\n") I += 2;  // \r\n is one break
    } else if (N == u't') {
      R.push_back(TAB);
    } else {
      R.push_back(N);
    }
  }
  return R;
}

// --- Whitespace -----------------------------------------------------------

String CyE2UWhitespace::Escape(StringView Unescaped) {
  String R;
  R.reserve(Unescaped.size() + Unescaped.size() / 4);
  for (size_t I = 0; I < Unescaped.size(); ++I) {
    const Char C = Unescaped[I];
    if (C == BS) {
      size_t K = 1;
      while (I + K < Unescaped.size() && Unescaped[I + K] == BS) ++K;
      const size_t Next = I + K;
      const bool Doubles =
          Next < Unescaped.size() && (Unescaped[Next] == u'n' || Unescaped[Next] == u't' || Unescaped[Next] == TAB ||
                                      Unescaped[Next] == LF || Unescaped[Next] == CR);
      R.append(Doubles ? 2 * K : K, BS);
      // The character after the run is written by the next round as usual.
      I = Next - 1;
    } else if (!EscapeBreakOrTab(Unescaped, I, R)) {
      R.push_back(C);
    }
  }
  return R;
}

String CyE2UWhitespace::Unescape(StringView Escaped, StringView NL) {
  String R;
  R.reserve(Escaped.size());
  for (size_t I = 0; I < Escaped.size(); ++I) {
    const Char C = Escaped[I];
    if (C != BS) {
      R.push_back(C);
      continue;
    }
    size_t K = 1;
    while (I + K < Escaped.size() && Escaped[I + K] == BS) ++K;
    const size_t Next = I + K;
    const Char N = Next < Escaped.size() ? Escaped[Next] : u'\0';
    if (Next < Escaped.size() && (N == u'n' || N == u't')) {
      R.append(K / 2, BS);
      if (K % 2 == 1) N == u'n' ? R.append(NL) : R.append(1, TAB);
      else R.push_back(N);
      I = Next;
    } else {
      R.append(K, BS);  // the character after the run is copied by the next round
      I = Next - 1;
    }
  }
  return R;
}

void CyE2UWhitespace::CheckExamples() {
  struct Example {
    StringView Text, Escaped;
  };
  // Escape of the left text gives the right one.
  static const Example EscapeExamples[] = {
      {u"a", u"a"},
      {u"\\a", u"\\a"},
      {u"\\\\a", u"\\\\a"},
      {u"\\\\\\a", u"\\\\\\a"},
      {u"\\\\\\\\a", u"\\\\\\\\a"},
      {u"n", u"n"},
      {u"t", u"t"},
      {u"\\n", u"\\\\n"},
      {u"\\\\n", u"\\\\\\\\n"},
      {u"\\\\\\n", u"\\\\\\\\\\\\n"},
      {u"\\\\\\\\n", u"\\\\\\\\\\\\\\\\n"},
      {u"\\t", u"\\\\t"},
      {u"\\\\t", u"\\\\\\\\t"},
      {u"\\\\\\t", u"\\\\\\\\\\\\t"},
      {u"\\\\\\\\t", u"\\\\\\\\\\\\\\\\t"},
      {u"\n", u"\\n"},
      {u"\\\n", u"\\\\\\n"},
      {u"\\\\\n", u"\\\\\\\\\\n"},
      {u"\\\\\\\n", u"\\\\\\\\\\\\\\n"},
      {u"\\\\\\\\\n", u"\\\\\\\\\\\\\\\\\\n"},
      {u"\t", u"\\t"},
      {u"\\\t", u"\\\\\\t"},
      {u"\\\\\t", u"\\\\\\\\\\t"},
      {u"\\\\\\\t", u"\\\\\\\\\\\\\\t"},
      {u"\\\\\\\\\t", u"\\\\\\\\\\\\\\\\\\t"},
  };
  // Unescape with LF of the left text gives the right one.
  static const Example UnescapeExamples[] = {
      {u"a", u"a"},
      {u"\\a", u"\\a"},
      {u"\\\\a", u"\\\\a"},
      {u"\\\\\\a", u"\\\\\\a"},
      {u"\\\\\\\\a", u"\\\\\\\\a"},
      {u"n", u"n"},
      {u"t", u"t"},
      {u"\\n", u"\n"},
      {u"\\\\n", u"\\n"},
      {u"\\\\\\n", u"\\\n"},
      {u"\\\\\\\\n", u"\\\\n"},
      {u"\\t", u"\t"},
      {u"\\\\t", u"\\t"},
      {u"\\\\\\t", u"\\\t"},
      {u"\\\\\\\\t", u"\\\\t"},
      {u"\n", u"\n"},
      {u"\\\n", u"\\\n"},
      {u"\\\\\n", u"\\\\\n"},
      {u"\\\\\\\n", u"\\\\\\\n"},
      {u"\\\\\\\\\n", u"\\\\\\\\\n"},
      {u"\t", u"\t"},
      {u"\\\t", u"\\\t"},
      {u"\\\\\t", u"\\\\\t"},
      {u"\\\\\\\t", u"\\\\\\\t"},
      {u"\\\\\\\\\t", u"\\\\\\\\\t"},
  };
  for (const auto& E : EscapeExamples)
    yAssert(Escape(E.Text) == E.Escaped, u"Source\\Text\\E2U_y", AssertEscapeExample);
  for (const auto& E : UnescapeExamples)
    yAssert(Unescape(E.Text, u"\n") == E.Escaped, u"Source\\Text\\E2U_y", AssertUnescapeExample);
}
