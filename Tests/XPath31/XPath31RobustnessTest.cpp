// Malformed input of every kind gives a parse error, never a crash or a hang,
// and parsers on several threads at once agree with one on its own.
#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "XPath31TestUtil.h"

namespace {
using namespace XPath31Test;

// The start rules that the parser accepts. Any other rule ends the process and does not return an
// error, so adding one here would stop the whole test run.
const TyXPath31ParserRule StartRules[] = {xprExpr, xprSequenceType, xprItemType, xprPattern30, xprUnionExprP, xprAVT};

// Random texts from fragments of XPath, markup, entities and odd code units.
String RandomText(std::mt19937& Random) {
  // The list mixes whole tokens with broken ones such as "2.5e" and "Q{", character entities, and
  // the two halves of a surrogate pair as separate entries. A half is invalid alone, but the two
  // form a valid character when they happen to be drawn in order.
  static const StringView Fragments[] = {u"(",         u")",        u"[",
                                         u"]",         u"{",        u"}",
                                         u"{{",        u"}}",       u"$",
                                         u"?",         u"*",        u"+",
                                         u"-",         u"/",        u"//",
                                         u",",         u":",        u"::",
                                         u":=",        u"=>",       u"!",
                                         u"|",         u"||",       u"#",
                                         u"@",         u".",        u"..",
                                         u"<",         u"&lt;",     u"&gt;",
                                         u"&quot;",    u"&apos;",   u"&#34;",
                                         u"&",         u"'",        u"\"",
                                         u"(:",        u":)",       u" ",
                                         u"\t",        u"a",        u"p:b",
                                         u"Q{u}",      u"Q{",       u"*:x",
                                         u"1",         u"2.5e",     u"1e+",
                                         u"for",       u"let",      u"some",
                                         u"in",        u"return",   u"if",
                                         u"then",      u"else",     u"map",
                                         u"array",     u"function", u"element",
                                         u"attribute", u"child",    u"processing-instruction",
                                         u"instance",  u"of",       u"cast",
                                         u"as",        u"treat",    u"and",
                                         u"div",       u"item",     u"empty-sequence",
                                         u"\u00e9",    u"\xD83D",   u"\xDE00",
                                         u"\xFFFE",    u"%"};
  String Text;
  // Gives 0 to 23 fragments, so the empty text occurs as well.
  const int Count = int(Random() % 24);
  for (int I = 0; I < Count; ++I) Text += Fragments[Random() % std::size(Fragments)];
  // About one text in 16 gets a zero code unit in its middle. The string carries its own length,
  // so the parser has to handle the unit and cannot treat it as the end.
  if (Random() % 16 == 0) Text.insert(Text.size() / 2, 1, u'\0');
  return Text;
}

TEST(XPath31Robustness, RandomTextsGiveResultsOrParseErrors) {
  // The seed is fixed and the numbers are used without a library distribution, so each run
  // produces the same texts and a failure can be repeated.
  std::mt19937 Random(20261213);
  int Accepted = 0, Rejected = 0;
  for (int I = 0; I < 6000; ++I) {
    const String Text = RandomText(Random);
    for (TyXPath31ParserRule Rule : StartRules) {
      TyParsed P = Parse(Text, Rule);
      (P.Ok() ? Accepted : Rejected) += 1;
      // What callers read after a parse is always there.
      const TyXPath31Step Error = P.Parser->getXPath31ErrorStep();
      // Offsets are 0-based and half-open, so PTail may equal the text size but not exceed it.
      // This is checked for accepted and rejected texts alike.
      ASSERT_LE(0, Error.PHead);
      ASSERT_LE(Error.PHead, Error.PTail);
      ASSERT_LE(Error.PTail, Integer(Text.size()));
      ASSERT_LE(P.Parser->getXPath31ExpectedTokens()->getCount(), XPath31TokenCount);
      for (const TyXPath31Step& S : P.Parser->getXPath31Steps()) {
        ASSERT_LE(S.PHead, S.PTail);
        ASSERT_LE(S.PTail, Integer(Text.size()));
      }
    }
  }
  // Both counts must move. If all texts were rejected or all accepted, the loop would exercise
  // only one of the two paths.
  EXPECT_GT(Rejected, 0);
  EXPECT_GT(Accepted, 0);
}

TEST(XPath31Robustness, ParsersOnSeveralThreadsAgree) {
  const String Texts[] = {u"for $x in 1 to 3 return $x * 2",
                          u"map { 'a' : 1 }?a",
                          u"f(?, 1) => g()",
                          u"//a[@b = 'c']/text()",
                          u"$f instance of function(xs:int) as xs:int",
                          u"child::a | @b intersect c",
                          u"if (1) then",
                          u"x cast as xs:int? and a:b"};
  // The reference results are computed before any thread starts and are only read afterwards, so
  // they need no lock. "if (1) then" is incomplete, so an error message is compared too.
  std::vector<std::string> Expected;
  for (const String& T : Texts) {
    TyParsed P = Parse(T);
    Expected.push_back(TokenTypes(P) + "|" + CharToUTF8Lenient(P.Error));
  }
  std::vector<std::thread> Threads;
  // Each thread counts in its own element, so no two threads write to the same int. N is captured
  // by value because the loop variable changes while the threads run.
  std::vector<int> Mismatches(4, 0);
  for (int N = 0; N < 4; ++N)
    Threads.emplace_back([&, N] {
      for (int Round = 0; Round < 200; ++Round)
        for (size_t I = 0; I < std::size(Texts); ++I) {
          TyParsed P = Parse(Texts[I]);
          if (TokenTypes(P) + "|" + CharToUTF8Lenient(P.Error) != Expected[I]) ++Mismatches[size_t(N)];
        }
    });
  // All threads must be joined before Mismatches is read and before the vectors they refer to go
  // out of scope.
  for (std::thread& T : Threads) T.join();
  EXPECT_EQ(std::vector<int>(4, 0), Mismatches);
}
}  // namespace
