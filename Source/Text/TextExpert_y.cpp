#include "Text/TextExpert_y.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <bitset>

// One bit per UTF-16 unit from ICU's alphanumeric property, built once on
// first use: word classes are asked for every character a caret passes.
bool IsCharAlphaNumeric(Char C) {
  static const std::bitset<65536> Table = [] {
    std::bitset<65536> T;
    for (UChar32 U = 0; U < 65536; ++U)
      if (u_isalnum(U)) T.set(static_cast<size_t>(U));
    return T;
  }();
  return Table[static_cast<size_t>(C)];
}

namespace {

enum TyCharClass : uint8_t { ccWhitespace, ccWord, ccOther };

TyCharClass ClassOf(Char C) {
  if (C == u'\t' || C == u' ') return ccWhitespace;
  if (C == u'_' || C == u'-' || IsCharAlphaNumeric(C)) return ccWord;
  return ccOther;
}

// The character at the 1-based Index (inside the text).
Char At(StringView Text, Integer Index) { return Text[static_cast<size_t>(Index - 1)]; }

}  // namespace

Integer CyTextExpert::HeadOfText(StringView) { return 1; }

Integer CyTextExpert::TailOfText(StringView Text) { return static_cast<Integer>(Text.size()) + 1; }

bool CyTextExpert::IsHeadOfText(StringView Text, Integer Index) { return Index == HeadOfText(Text); }

bool CyTextExpert::IsTailOfText(StringView Text, Integer Index) { return Index == TailOfText(Text); }

bool CyTextExpert::IsWhitespace(StringView Text, Integer Index) {
  return Index >= HeadOfText(Text) && Index < TailOfText(Text) && ClassOf(At(Text, Index)) == ccWhitespace;
}

bool CyTextExpert::IsTransition(Char Ch1, Char Ch2, bool WhitespaceOK) {
  const TyCharClass C1 = ClassOf(Ch1), C2 = ClassOf(Ch2);
  if (!WhitespaceOK && C2 == ccWhitespace) return false;
  return C1 != C2 || C1 == ccOther;
}

bool CyTextExpert::IsBeginOfWord(StringView Text, Integer Index, bool WhitespaceOK) {
  const Integer Head = HeadOfText(Text), Tail = TailOfText(Text);
  if (Index < Head || Index > Tail) return false;
  if (Index == Tail) return WhitespaceOK;
  if (Index == Head) return WhitespaceOK || !IsWhitespace(Text, Head);
  return IsTransition(At(Text, Index - 1), At(Text, Index), WhitespaceOK);
}

bool CyTextExpert::IsEndOfWord(StringView Text, Integer Index) {
  const Integer Head = HeadOfText(Text), Tail = TailOfText(Text);
  if (Index < Head || Index > Tail) return false;
  if (Index == Head || Index == Tail) return true;
  return IsTransition(At(Text, Index), At(Text, Index - 1), true);
}

namespace {

// Steps Index towards the head or the tail until Holds or an end is reached.
template <class TyTest>
void Step(StringView Text, Integer& Index, Integer Direction, TyTest Holds) {
  if (Direction != -1 && Direction != 1) return;
  const Integer Head = CyTextExpert::HeadOfText(Text), Tail = CyTextExpert::TailOfText(Text);
  // An index outside the text would never meet an end.
  Index = std::clamp(Index, Head, Tail);
  const Integer End = Direction < 0 ? Head : Tail;
  while (Index != End) {
    Index += Direction;
    if (Holds(Index)) break;
  }
}

}  // namespace

bool CyTextExpert::FindBeginOfWord(StringView Text, Integer& Index, Integer Direction, bool WhitespaceOK) {
  Step(Text, Index, Direction, [&](Integer I) { return IsBeginOfWord(Text, I, WhitespaceOK); });
  return true;
}

bool CyTextExpert::FindEndOfWord(StringView Text, Integer& Index, Integer Direction) {
  Step(Text, Index, Direction, [&](Integer I) { return IsEndOfWord(Text, I); });
  return true;
}

bool CyTextExpert::FindWord(StringView Text, Integer Index, Integer& BeginOfWord, Integer& EndOfWord) {
  // A caret outside the line stands on no word.
  if (Index < HeadOfText(Text) || Index > TailOfText(Text)) return false;
  BeginOfWord = Index;
  if (!IsBeginOfWord(Text, BeginOfWord, true)) FindBeginOfWord(Text, BeginOfWord, -1, true);
  if (BeginOfWord == TailOfText(Text)) return false;
  EndOfWord = Index + 1;
  if (!IsEndOfWord(Text, EndOfWord)) FindEndOfWord(Text, EndOfWord, 1);
  return true;
}
