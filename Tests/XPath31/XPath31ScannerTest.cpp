/*
 * Runs the scanner over short texts and compares a printed transcript of tokens and errors with an
 * expected string. ScanAll holds the loop: it asks one scanner for token after token and feeds the
 * end of each token or error back in as the next start, so one row can pin down an error's span
 * and the tokens that follow it. The later tests take texts that do not fit a table row well, such
 * as an embedded NUL or 200000 nested comments.
 */
#include <gtest/gtest.h>

#include "XPath31/XPath31Scanner_y.h"
#include "XPath31TestUtil.h"

namespace {
using namespace XPath31Test;

// Every token up to X_EOF as "Token(text)"; an error as "!message[start,end)",
// after which scanning resumes at the error's end.
std::string ScanAll(StringView Text, bool AVT = false) {
  // One scanner serves the whole text because a token can depend on those before it: "2" is
  // X_IntegerLiteral after "#" or "?", but "3" after "&lt;=" is X_NumericLiteral.
  Ref<CyXPath31Scanner> S = New<CyXPath31Scanner>(String(Text), AVT);
  std::string Out;
  // The call moves Head past blanks and comments to the token's first unit and P to its end. For "
  // \t\r\n(:x:)1" it starts at 0 and gives Head 9 and P 10, so the text printed is "1".
  Integer Head = 0, P = 0;
  // The limit turns a scanner that makes no progress into a failed comparison ending in "(no end)"
  // instead of a hang. A text must therefore reach X_EOF within 100 rounds.
  for (int Guard = 0; Guard < 100; ++Guard) {
    if (!Out.empty()) Out += ' ';
    try {
      Head = P;
      const TyXPath31Token T = S->ScanXPath31(Head, P);
      if (T == X_EOF) return Out + "X_EOF";
      Out += CharToUTF8Lenient(String(XPath31TokenToStr(T))) + "(" +
             CharToUTF8Lenient(String(Text.substr(size_t(Head), size_t(P - Head)))) + ")";
    } catch (const XPath31ScannerException& E) {
      Out += "!" + CharToUTF8Lenient(E.Message()) + "[" + std::to_string(E.getPStart()) + "," +
             std::to_string(E.getPEnd()) + ")";
      // Without this the next round would start from whatever P held when the call threw.
      P = E.getPEnd();
    }
  }
  return Out + " (no end)";
}

// Text ends at its first NUL, so a text containing one needs a test of its own.
struct TyCase {
  const char16_t* Text;
  bool AVT;
  const char* Tokens;
};

TEST(XPath31Scanner, TokensOfTexts) {
  // Keywords such as let and map stay X_EQName here; their roles are settled later. A quote may be
  // written as a character or as a reference and the two forms pair up: in "a&#34;"b" the
  // reference and the quote after it count as one doubled quote, so the string goes on to the last
  // one. In a template, braces nest: the "}" closing map{1:2} does not return to literal text, the
  // one matching the first "{" does.
  const TyCase Cases[] = {
      {u"", false, "X_EOF"},
      {u"(: a (: b :) c :)", false, "X_EOF"},
      {u" \t\r\n(:x:)1", false, "X_NumericLiteral(1) X_EOF"},
      {u"'it''s'", false, "X_StringLiteral('it''s') X_EOF"},
      {u"&quot;a&quot;&quot;b&quot;", false, "X_StringLiteral(&quot;a&quot;&quot;b&quot;) X_EOF"},
      {u"\"a&#34;\"b\" 'x&apos;", false, "X_StringLiteral(\"a&#34;\"b\") X_StringLiteral('x&apos;) X_EOF"},
      {u"$a &lt;= 3", false, "X_Dollar($) X_EQName(a) X_LtEqual(&lt;=) X_NumericLiteral(3) X_EOF"},
      {u"&lt;&lt; &gt;&gt; &gt;= &lt; &gt;", false,
       "X_LtLt(&lt;&lt;) X_GtGt(&gt;&gt;) X_GtEqual(&gt;=) X_Lt(&lt;) X_Gt(&gt;) X_EOF"},
      {u"fn:concat#2", false, "X_EQName(fn:concat) X_Hash(#) X_IntegerLiteral(2) X_EOF"},
      {u"$m?2", false, "X_Dollar($) X_EQName(m) X_QMark(?) X_IntegerLiteral(2) X_EOF"},
      {u"1.5e3 .5 7. 2E-1", false,
       "X_NumericLiteral(1.5e3) X_NumericLiteral(.5) X_NumericLiteral(7.) X_NumericLiteral(2E-1) X_EOF"},
      {u"child::a", false, "X_EQName(child) X_ColonColon(::) X_EQName(a) X_EOF"},
      {u"p:* *:a Q{urn:x}a Q{urn:x}*", false,
       "X_NCNameColonAsterisk(p:*) X_AsteriskColonNCName(*:a) X_EQName(Q{urn:x}a) "
       "X_BracedURILiteralAsterisk(Q{urn:x}*) X_EOF"},
      {u"processing-instruction(abc)", false,
       "X_EQName(processing-instruction) X_LParenthesis(() X_NCName(abc) X_RParenthesis()) X_EOF"},
      {u"$m?name", false, "X_Dollar($) X_EQName(m) X_QMark(?) X_NCName(name) X_EOF"},
      {u"let $a:=1", false, "X_EQName(let) X_Dollar($) X_EQName(a) X_ColonEqual(:=) X_NumericLiteral(1) X_EOF"},
      {u"! != = => < <= << > >= >> | || / // . .. : :: @ [ ] { } ( ) , + - * ? #", false,
       "X_Bang(!) X_NotEqual(!=) X_Equal(=) X_Arrow(=>) X_Lt(<) X_LtEqual(<=) X_LtLt(<<) X_Gt(>) X_GtEqual(>=) "
       "X_GtGt(>>) X_VBar(|) X_VBarVBar(||) X_Slash(/) X_SlashSlash(//) X_Dot(.) X_DotDot(..) X_Colon(:) "
       "X_ColonColon(::) X_At(@) X_LSquareBracket([) X_RSquareBracket(]) X_LCurlyBracket({) X_RCurlyBracket(}) "
       "X_LParenthesis(() X_RParenthesis()) X_Comma(,) X_Plus(+) X_Minus(-) X_Asterisk(*) X_QMark(?) X_Hash(#) X_EOF"},
      {u"\u00e9t\u00e9:\u00e0", false, "X_EQName(été:à) X_EOF"},
      // Attribute value templates.
      {u"x{$a}y{{z}}", true,
       "X_AVT(x) X_LCurlyBracket({) X_Dollar($) X_EQName(a) X_RCurlyBracket(}) X_AVT(y{{z}}) X_EOF"},
      {u"{map{1:2}(1)} tail", true,
       "X_AVT() X_LCurlyBracket({) X_EQName(map) X_LCurlyBracket({) X_NumericLiteral(1) X_Colon(:) "
       "X_NumericLiteral(2) X_RCurlyBracket(}) X_LParenthesis(() X_NumericLiteral(1) X_RParenthesis()) "
       "X_RCurlyBracket(}) X_AVT( tail) X_EOF"},
      {u"", true, "X_AVT() X_EOF"},
      // Errors, each followed by the tokens scanned after it.
      {u"(: a", false, "!Unterminated comment.[0,4) X_EOF"},
      {u"(: a (: b :) c", false, "!Unterminated comment.[5,14) X_EOF"},
      {u"1e+", false, "!Invalid number \"1e+\".[0,3) X_EOF"},
      {u"1e x", false, "!Invalid number \"1e\".[0,2) X_EQName(x) X_EOF"},
      {u"Q{urn:x", false, "!Unterminated BracedURILiteral.[0,7) X_EOF"},
      {u"Q{urn:x}1", false, "!Invalid character \"1\" in URIQualifiedName.[8,9) X_EOF"},
      {u"*:", false, "!Unterminated EQName.[0,2) X_EOF"},
      {u"*:1", false, "!Invalid character \"1\" in EQName.[2,3) X_EOF"},
      {u"'abc", false, "!Unterminated string.[0,4) X_EOF"},
      {u"a % b", false, "X_EQName(a) !Invalid character \"%\".[2,3) X_EQName(b) X_EOF"},
      {u"&amp; 1", false,
       "!Invalid character \"&\".[0,1) X_EQName(amp) !Invalid character \";\".[4,5) X_NumericLiteral(1) X_EOF"},
      {u"a}b", true, "!Invalid character \"}\".[1,2) X_AVT(b) X_EOF"},
  };
  for (const TyCase& C : Cases) EXPECT_EQ(C.Tokens, ScanAll(C.Text, C.AVT)) << CharToUTF8Lenient(C.Text);
}

// A character outside the Basic Multilingual Plane is no XML character of
// one code unit: a comment rejects it at its first surrogate, a string takes it.
TEST(XPath31Scanner, CharactersBeyondTheBasicPlane) {
  // The pair of surrogates takes two code units, so after "(: " the first one sits at [3,4).
  const String Smile = u"\U0001F600";
  const std::string Comment = ScanAll(u"(: " + Smile + u" :)");
  // The message quotes half a pair, so its start and its span are checked separately and the bytes
  // between are left open.
  EXPECT_EQ(0u, Comment.find("!Invalid character")) << Comment;
  EXPECT_NE(std::string::npos, Comment.find(" in comment.[3,4)")) << Comment;
  EXPECT_EQ("X_StringLiteral('" + CharToUTF8Lenient(Smile) + "') X_EOF", ScanAll(u"'" + Smile + u"'"));
}

// A NUL before the text's end never ends the text early.
TEST(XPath31Scanner, EmbeddedNulIsAnInvalidCharacter) {
  // The explicit length keeps the units after the NUL; read as a terminated string the literal
  // would be just "1".
  const String Text(u"1\0+2", 4);
  const std::string Out = ScanAll(Text);
  EXPECT_EQ(0u, Out.find("X_NumericLiteral(1) !Invalid character")) << Out;
  EXPECT_NE(std::string::npos, Out.find("[1,2) X_Plus(+) X_NumericLiteral(2) X_EOF")) << Out;
}

// Deeply nested comments are counted, not recursed.
TEST(XPath31Scanner, DeeplyNestedComments) {
  String Text;
  for (int I = 0; I < 200000; ++I) Text += u"(:";
  for (int I = 0; I < 200000; ++I) Text += u":)";
  // The trailing 1 shows that the depth is back at zero exactly after the last ":)".
  EXPECT_EQ("X_NumericLiteral(1) X_EOF", ScanAll(Text + u"1"));
  // The first 400000 units are the 200000 openings alone, and the last of them starts at 399998.
  EXPECT_EQ("!Unterminated comment.[399998,400000) X_EOF", ScanAll(Text.substr(0, 400000)));
}
}  // namespace
