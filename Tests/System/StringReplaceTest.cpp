/*
 * Checks ReplaceAllText as a pure function, comparing its result with literal expected texts. A
 * table covers short inputs: pattern characters, overlaps, empty arguments, case folding and
 * surrogates. A second test repeats the basic claim with a search text of 40000 code units, in
 * both case modes.
 */
#include <gtest/gtest.h>

#include "System/StringReplace_y.h"
#include "System/Utf_y.h"

namespace {

constexpr Char Lone = 0xD800;  // an unpaired surrogate

TEST(ReplaceAllText, ReplacesLiterallyFromTheLeftWithoutOverlap) {
  const struct {
    // These own their text because some rows are built from temporaries, which a view would
    // outlive.
    String V, OldV, NewV;
    bool CaseSensitive;
    String Expected;
  } Cases[] = {
      {u"a.b.c", u".", u"::", true, u"a::b::c"},  // the dot is no pattern
      {u"abab", u"ABA", u"x", false, u"xb"},
      {u"abc", u"x", u"y", true, u"abc"},
      {u"aaaa", u"aa", u"b", true, u"bb"},
      {u"aaa", u"a", u"aa", true, u"aaaaaa"},  // inserted text is not searched again
      {u"abc", u"", u"x", true, u"abc"},
      {u"", u"a", u"x", true, u""},
      {u"ABC", u"b", u"x", false, u"AxC"},
      {u"ABC", u"b", u"x", true, u"ABC"},
      {u"a(b)*c\\E$", u"(b)*c\\E$", u"!", true, u"a!"},
      {u"x^y", u"^", u"", true, u"xy"},
      {u"a\r\nb\nc", u"\r\n", u" ", true, u"a b\nc"},
      {u"a b\tc", u" ", u"_", true, u"a_b\tc"},
      {String(u"a\0b", 3), String(1, u'\0'), u"-", true, u"a-b"},
      // Caseless matching follows Unicode beyond ASCII.
      {u"Straße STRASSE", u"STRASSE", u"x", false, u"Straße x"},
      {u"\u03a3\u03c3", u"\u03c3", u"s", false, u"ss"},
      {u"\u00c4pfel", u"\u00e4", u"ae", false, u"aepfel"},
      // Surrogates are code units like any other, paired or not.
      {u"a\U0001F600b" + String(1, Lone) + u"c", u"\U0001F600", u"=", true, u"a=b" + String(1, Lone) + u"c"},
      {u"a" + String(2, Lone), String(1, Lone), u"+", true, u"a++"},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(C.Expected, ReplaceAllText(C.V, C.OldV, C.NewV, C.CaseSensitive))
        << CharToUTF8Lenient(C.V) << " / " << CharToUTF8Lenient(C.OldV);
}

TEST(ReplaceAllText, LongSearchTextsStillWork) {
  // Longer than the regular-expression library compiles.
  String Old(40000, u'q');
  // The full stop breaks up the uniform run, so the text matches at one alignment only.
  Old[100] = u'.';
  String V = u"<" + Old + u">" + Old;
  EXPECT_EQ(u"<x>x", ReplaceAllText(V, Old, u"x", true));
  String Upper = Old;
  // The full stop stays, so Upper differs from Old by case alone: ignoring case both occurrences
  // match, and with case none does and V comes back unchanged.
  for (Char& C : Upper)
    if (C == u'q') C = u'Q';
  EXPECT_EQ(u"<x>x", ReplaceAllText(V, Upper, u"x", false));
  EXPECT_EQ(V, ReplaceAllText(V, Upper, u"x", true));
}

}  // namespace
