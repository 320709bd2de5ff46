// Word boundaries within one line of text, for the caret movers of the
// editor and the single-line edit controls.
//
// Positions count from 1 (the head) to length + 1 (the tail); a position
// names the gap before the character it numbers. Every character is
// whitespace (TAB and space only), a word character (a letter or digit,
// "_" or "-") or other; a run of whitespace is one unit, a run of word
// characters one word, and every other character a word of its own.
#pragma once

#include "System/Types_y.h"

class CyTextExpert {
 public:
  CyTextExpert() = delete;

  static Integer HeadOfText(StringView Text);
  static Integer TailOfText(StringView Text);
  static bool IsHeadOfText(StringView Text, Integer Index);
  static bool IsTailOfText(StringView Text, Integer Index);
  // The character at Index is TAB or space (false outside the text).
  static bool IsWhitespace(StringView Text, Integer Index);
  // Ch1 and Ch2 belong to different words; with WhitespaceOK false a
  // whitespace Ch2 is never a transition.
  static bool IsTransition(Char Ch1, Char Ch2, bool WhitespaceOK);
  static bool IsBeginOfWord(StringView Text, Integer Index, bool WhitespaceOK);
  static bool IsEndOfWord(StringView Text, Integer Index);
  // Steps Index down (Direction -1) or up (+1) until it is a begin (end)
  // of a word or reaches the head (tail); any other Direction leaves it.
  // An Index outside the text is first brought to the nearest end.
  static bool FindBeginOfWord(StringView Text, Integer& Index, Integer Direction, bool WhitespaceOK);
  static bool FindEndOfWord(StringView Text, Integer& Index, Integer Direction);
  // The word around Index: BeginOfWord .. EndOfWord (end excluded); false
  // at the tail (EndOfWord not written) and outside the text (neither
  // written).
  static bool FindWord(StringView Text, Integer Index, Integer& BeginOfWord, Integer& EndOfWord);
};

// A letter or digit by the Unicode character database (a lone surrogate is
// neither).
bool IsCharAlphaNumeric(Char C);
