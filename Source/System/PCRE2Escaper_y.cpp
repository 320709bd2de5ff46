/*
 * Turns plain text into a PCRE2 pattern that matches it literally, by putting a backslash before
 * each character that could have a special meaning. The passive form treats every character alike;
 * the active form reads runs of backslashes as a whole, so that a written \n or \t keeps its
 * effect.
 */
#include "System/PCRE2Escaper_y.h"

#include "System/Exceptions_y.h"

namespace {

constexpr Char EscBS = u'\\';

// ASCII digits and letters stay out, since a backslash would give many of them a special meaning;
// so does everything from 0xFF up.
bool InEscapeSet(Char C) {
  return C <= 0x2F || (C >= 0x3A && C <= 0x40) || (C >= 0x5B && C <= 0x60) || (C >= 0x7B && C <= 0xFE);
}

void WriteLiteral(Char C, String& R) {
  if (InEscapeSet(C)) R.push_back(EscBS);
  R.push_back(C);
}

// The table's nine rows use 178 to 186 and 188 to 196; more than ten rows would make the two
// ranges overlap.
constexpr Integer AssertActiveFirst = 178;
constexpr Integer AssertPassiveFirst = 188;

}  // namespace

String CyPCRE2Escaper::Escape(StringView RegExpr, bool ActiveNLTab) {
  return ActiveNLTab ? EscapeActiveNewlineTab(RegExpr) : EscapePassiveNewlineTab(RegExpr);
}

String CyPCRE2Escaper::EscapePassiveNewlineTab(StringView RegExpr) {
  String R;
  // Enough for the worst case, a backslash before every character.
  R.reserve(RegExpr.size() * 2);
  for (Char C : RegExpr) WriteLiteral(C, R);
  return R;
}

String CyPCRE2Escaper::EscapeActiveNewlineTab(StringView RegExpr) {
  String R;
  R.reserve(RegExpr.size() * 2);
  const size_t N = RegExpr.size();
  for (size_t I = 0; I < N;) {
    if (RegExpr[I] != EscBS) {
      WriteLiteral(RegExpr[I++], R);
      continue;
    }
    size_t K = 0;
    while (I + K < N && RegExpr[I + K] == EscBS) ++K;
    I += K;
    const Char Next = I < N ? RegExpr[I] : Char(0);
    if (I < N && Next == u'n') {
      R.append(K, EscBS);
      // An odd run ends in an active \n, written as \R to match any line break; after an even run
      // the backslashes pair up and the n is a plain letter.
      R.push_back(K % 2 ? u'R' : u'n');
      ++I;
    } else if (I < N && Next == u't') {
      R.append(K, EscBS);
      R.push_back(u't');
      ++I;
    } else {
      // One backslash and a dot give three backslashes and a dot: two from here, one from
      // WriteLiteral in the next round.
      R.append(2 * K, EscBS);  // the next character, if any, is read as usual
    }
  }
  return R;
}

void CyPCRE2Escaper::CheckExamples() {
  static const struct {
    const char16_t* Text;
    const char16_t* Active;
    const char16_t* Passive;
  } Examples[] = {
      {u"^", u"\\^", u"\\^"},
      {u"\\", u"\\\\", u"\\\\"},
      {u"\\a", u"\\\\a", u"\\\\a"},
      {u"\\n", u"\\R", u"\\\\n"},
      {u"\\t", u"\\t", u"\\\\t"},
      {u"\\\\\\\\", u"\\\\\\\\\\\\\\\\", u"\\\\\\\\\\\\\\\\"},
      {u"\\\\\\\\a", u"\\\\\\\\\\\\\\\\a", u"\\\\\\\\\\\\\\\\a"},
      {u"\\\\\\\\n", u"\\\\\\\\n", u"\\\\\\\\\\\\\\\\n"},
      {u"\\\\\\\\t", u"\\\\\\\\t", u"\\\\\\\\\\\\\\\\t"},
  };
  Integer Line = 0;
  for (const auto& E : Examples) {
    yAssert(EscapeActiveNewlineTab(E.Text) == E.Active, u"Source\\System\\PCRE2Escaper_y", AssertActiveFirst + Line);
    yAssert(EscapePassiveNewlineTab(E.Text) == E.Passive, u"Source\\System\\PCRE2Escaper_y", AssertPassiveFirst + Line);
    ++Line;
  }
}
