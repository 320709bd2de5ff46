/*
 * Checks the pattern parser from both sides: the tree it returns for valid text, and the message
 * and stopping position for text it refuses. Small helpers parse a pattern, catch its error or
 * pick out its single piece, and the tests walk the tree through Query or ask its nodes for their
 * character sets. Later tests bound the nesting depth, feed in random text and check the parser's
 * record of token types.
 */
#include <gtest/gtest.h>

#include "PatternTestSupport.h"
#include "System/Random_y.h"
#include "XMLSyntax/XMLPatternErrors_y.h"
#include "XMLSyntax/XMLPatternParser_y.h"

namespace {

using namespace PatternTest;

// Uses a new parser for each call, and pattern errors pass through to the caller.
Ref<IyRegExpr> Parse(StringView Pattern) { return New<CyXMLPatternParser>(Pattern)->Parse(); }

// The message of the pattern error Pattern raises, and the position at
// which the parser stopped; empty when it parses.
struct TyFailure {
  String Message;
  // Counts from 1, so the 0 of a fresh TyFailure cannot be mistaken for one of the positions
  // expected below.
  Integer Position = 0;
};

TyFailure Failure(StringView Pattern) {
  // Created outside the try block so that the handler can still ask it where it stopped.
  Ref<CyXMLPatternParser> P = New<CyXMLPatternParser>(Pattern);
  try {
    P->Parse();
  } catch (const CyXMLPatternException& E) {
    return {E.Message(), P->getCurrentPosition()};
  }
  // An empty message means the pattern parsed, so a test for an error has to look at Message.
  return {};
}

Ref<IyPiece> OnlyPiece(const Ref<IyRegExpr>& R) {
  // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a function
  // that returns one. The lookup below therefore runs even after a failed check.
  EXPECT_EQ(R->getBranchCount(), 1);
  EXPECT_EQ(R->getBranches(0)->getPieceCount(), 1);
  return R->getBranches(0)->getPieces(0);
}

TEST(XMLPatternParser, EmptyBranchesAndGroups) {
  Ref<IyRegExpr> Empty = Parse(u"");
  ASSERT_EQ(Empty->getBranchCount(), 1);
  EXPECT_EQ(Empty->getBranches(0)->getPieceCount(), 0);
  for (StringView P : {u"a|", u"|a"}) {
    Ref<IyRegExpr> R = Parse(P);
    ASSERT_EQ(R->getBranchCount(), 2);
    // Picks the empty side: branch 0 for |a and branch 1 for a|.
    EXPECT_EQ(R->getBranches(P[0] == u'|' ? 0 : 1)->getPieceCount(), 0);
  }
  // The atom of a group is itself a regular expression, so empty brackets give one branch without
  // pieces, just like an empty pattern.
  Ref<IyRegExpr> Group = Query<IyRegExpr>(OnlyPiece(Parse(u"()"))->getAtom());
  ASSERT_TRUE(Group);
  ASSERT_EQ(Group->getBranchCount(), 1);
  EXPECT_EQ(Group->getBranches(0)->getPieceCount(), 0);
  // Metacharacters of other dialects are normal characters.
  Ref<IyBranch> B = Parse(u"^a$-,")->getBranches(0);
  ASSERT_EQ(B->getPieceCount(), 5);
  for (Integer I = 0; I < 5; ++I) EXPECT_TRUE(Query<IyNormalChar>(B->getPieces(I)->getAtom()));
  EXPECT_EQ(Query<IyNormalChar>(B->getPieces(0)->getAtom())->getChar(), u'^');
  // A character beyond the BMP is two atoms.
  EXPECT_EQ(Parse(u"\U0001D11E")->getBranches(0)->getPieceCount(), 2);
}

TEST(XMLPatternParser, QuantifierBounds) {
  struct {
    const char16_t* Pattern;
    // A Max of -1 means no upper limit. Leading zeros are accepted, so {007} is 7, and 2147483647
    // is the largest bound: one more is a syntax error, as the error table shows.
    Integer Min, Max;
  } Cases[] = {{u"a*", 0, -1},    {u"a+", 1, -1},
               {u"a?", 0, 1},     {u"a{3}", 3, 3},
               {u"a{3,}", 3, -1}, {u"a{0,0}", 0, 0},
               {u"a{2,5}", 2, 5}, {u"a{007}", 7, 7},
               {u"a{5,5}", 5, 5}, {u"a{2147483647}", 2147483647, 2147483647}};
  for (auto& C : Cases) {
    Ref<IyQuantifier> Q = OnlyPiece(Parse(C.Pattern))->getQuantifier();
    ASSERT_TRUE(Q) << U8(C.Pattern);
    EXPECT_EQ(Q->getMin(), C.Min) << U8(C.Pattern);
    EXPECT_EQ(Q->getMax(), C.Max) << U8(C.Pattern);
  }
  // A piece without a quantifier has none at all, not one from 1 to 1, so callers must test for
  // it.
  EXPECT_FALSE(OnlyPiece(Parse(u"a"))->getQuantifier());
}

TEST(XMLPatternParser, ClassesAndProperties) {
  auto AtomOf = [](StringView P) { return OnlyPiece(Parse(P))->getAtom(); };
  Ref<IyCatEsc> L = Query<IyCatEsc>(AtomOf(u"\\p{L}"));
  ASSERT_TRUE(L);
  // An escape such as \p{L} is also a character class, so code that only needs the set can treat
  // both alike.
  EXPECT_TRUE(Query<IyCharClass>(L));
  EXPECT_TRUE(Query<IyComplEsc>(AtomOf(u"\\P{Nd}")));
  EXPECT_TRUE(Query<IyMultiCharEsc>(AtomOf(u"\\d")));
  EXPECT_TRUE(Query<IyWildcardEsc>(AtomOf(u".")));
  Ref<IySingleCharEsc> Tab = Query<IySingleCharEsc>(AtomOf(u"\\t"));
  ASSERT_TRUE(Tab);
  EXPECT_EQ(Tab->getChar(), u'\t');
  Ref<IyCharGroup> G = Query<IyCharGroup>(AtomOf(u"[^a-z-[aeiou]]"));
  ASSERT_TRUE(G);
  EXPECT_FALSE(G->getIsPositive());
  Ref<IyXMLPatternCharacterSet> S = G->getCharacterSet();
  EXPECT_FALSE(Has(S, u'b'));
  // This letter shows the order of the steps: the negation applies to a-z first, then the vowels
  // are taken away. Negating after the subtraction would let e back in.
  EXPECT_FALSE(Has(S, u'e'));  // in the subtracted class
  EXPECT_TRUE(Has(S, u'B'));
  // Literal "-" at the start, before "]", after a range; a range from "-".
  struct {
    const char16_t* Pattern;
    const char16_t* Members;
    const char16_t* NonMembers;
  } Cases[] = {{u"[-a]", u"-a", u"b"},        {u"[^-a]", u"b", u"-a"},      {u"[a-]", u"a-", u"b"},
               {u"[a-c-e]", u"abc-e", u"d"},  {u"[--/]", u"-./", u",0"},    {u"[z-a]", u"", u"azm"},
               {u"[\\--\\]]", u"-Z]", u",^"}, {u"[\\s\\d]", u" 7\t", u"a"}, {u"[\\p{Lu}x]", u"Qx", u"q"},
               {u"[^abc-[b]]", u"d", u"abc"}};
  // The hyphen cases work out by code value: [--/] runs from U+002D to U+002F, so the comma just
  // below and the zero just above are out. In [a-c-e] the range ends at c, and the second hyphen
  // and e stand for themselves.
  for (auto& C : Cases) {
    Ref<IyXMLPatternCharacterSet> Set = Query<IyCharClass>(AtomOf(C.Pattern))->getCharacterSet();
    for (const char16_t* M = C.Members; *M; ++M) EXPECT_TRUE(Has(Set, *M)) << U8(C.Pattern) << " " << char(*M);
    for (const char16_t* M = C.NonMembers; *M; ++M) EXPECT_FALSE(Has(Set, *M)) << U8(C.Pattern) << " " << char(*M);
  }
  // The category nodes record the second letter; an unknown block is only
  // found when its set is built.
  EXPECT_TRUE(Query<IyCatEsc>(AtomOf(u"\\p{IsBasicLatin}")));
  Ref<IyCharClass> Greek = Query<IyCharClass>(AtomOf(u"\\p{IsGreek}"));
  // A pattern that parses can thus still fail when its set is first needed.
  EXPECT_THROW(Greek->getCharacterSet(), CyUnsupportedSyntaxException);
}

TEST(XMLPatternParser, ErrorsAndTheirPositions) {
  struct {
    const char16_t* Pattern;
    const char16_t* Message;
    // The position of the character that could not be used, counted from 1, or one past the end
    // when the text ran out: (ab gives 4. A syntax error quotes the pattern from the failing place
    // onwards, so a{2}{3} stops at 5 and quotes {3}. A number that is too large is reported at its
    // first digit.
    Integer Position;
  } Cases[] = {
      {u"ab)c", u"Syntax error in pattern: )c.", 3},
      {u"(ab", u"Unexpected end in pattern.", 4},
      {u"[a", u"Unexpected end in pattern.", 3},
      {u"a**", u"Syntax error in pattern: *.", 3},
      {u"a+?", u"Syntax error in pattern: ?.", 3},
      {u"a{2}{3}", u"Syntax error in pattern: {3}.", 5},
      {u"*a", u"Syntax error in pattern: *a.", 1},
      {u"+a", u"Syntax error in pattern: +a.", 1},
      {u"?a", u"Syntax error in pattern: ?a.", 1},
      {u"{2}", u"Syntax error in pattern: {2}.", 1},
      {u"a}", u"Syntax error in pattern: }.", 2},
      {u"a]", u"Syntax error in pattern: ].", 2},
      {u"a{,3}", u"Syntax error in pattern: ,3}.", 3},
      {u"a{}", u"Syntax error in pattern: }.", 3},
      {u"a{3", u"Unexpected end in pattern.", 4},
      {u"a{3,x}", u"Syntax error in pattern: x}.", 5},
      {u"a{5,2}", u"Invalid quantifier. A min quantity must be <= a max quantity.", 6},
      {u"a{2147483648}", u"Syntax error in pattern: 2147483648}.", 3},
      {u"a{1,99999999999}", u"Syntax error in pattern: 99999999999}.", 5},
      {u"[]", u"Syntax error in pattern: ].", 2},
      {u"[^]", u"Syntax error in pattern: ].", 3},
      {u"[a[b]", u"Syntax error in pattern: [b].", 3},
      {u"[a-z-[aeiou]b]", u"Syntax error in pattern: b].", 13},
      {u"[a-z-[aeiou]", u"Unexpected end in pattern.", 13},
      {u"[a-", u"Unexpected end in pattern.", 4},
      {u"\\a", u"Syntax error in pattern: \\a.", 1},
      {u"[a-\\d]", u"Syntax error in pattern: d].", 5},
      {u"[\\a]", u"Syntax error in pattern: \\a].", 2},
      {u"a\\", u"Syntax error in pattern: \\.", 2},
      {u"[\\", u"Syntax error in pattern: \\.", 2},
      {u"\\p{Lx}", u"Syntax error in pattern: x}.", 5},
      {u"\\p{Is}", u"Syntax error in pattern: }.", 6},
      {u"\\pL", u"Syntax error in pattern: L.", 3},
      {u"\\p{X}", u"Syntax error in pattern: X}.", 4},
      {u"\\p{L", u"Unexpected end in pattern.", 5},
      {u"\\p{IsBasic Latin}", u"Syntax error in pattern:  Latin}.", 11},
      {u"(a|b", u"Unexpected end in pattern.", 5},
      {u"a|*", u"Syntax error in pattern: *.", 3},
      {u"(*)", u"Syntax error in pattern: *).", 2},
  };
  for (auto& C : Cases) {
    TyFailure F = Failure(C.Pattern);
    EXPECT_EQ(F.Message, C.Message) << U8(C.Pattern);
    EXPECT_EQ(F.Position, C.Position) << U8(C.Pattern);
  }
}

TEST(XMLPatternParser, NestingIsBounded) {
  // Exactly the allowed depth, which must still parse. The extra pair added below takes it one
  // level too far.
  String Deep(MaxPatternNesting, u'(');
  Deep += String(MaxPatternNesting, u')');
  EXPECT_NO_THROW(Parse(Deep));
  String TooDeep = u"(" + Deep + u")";
  EXPECT_EQ(Failure(TooDeep).Message, u"Invalid pattern. Groups and character classes nest deeper than 256 levels.");
  // A hostile text far deeper than any stack: an error, not a crash.
  EXPECT_FALSE(Failure(String(1000000, u'(')).Message.empty());
  String Subtractions;
  // Every repeat opens a class inside the one before, as a subtraction does, so the limit is
  // tested for classes too and not just for groups.
  for (int I = 0; I < 10000; ++I) Subtractions += u"[a-";
  EXPECT_FALSE(Failure(Subtractions).Message.empty());
}

// Any text at all, control characters, NUL and lone surrogates included,
// either parses or raises a pattern error, and a tree either generates or
// raises one: nothing else escapes and nothing hangs.
TEST(XMLPatternParser, AnyTextGivesATreeOrAPatternError) {
  String Pieces = u"ab-.|()*+?{}[]^\\,09pPIsLNdD\t\n\uFFFF\u00E9";
  // Added one by one, because a NUL inside the literal would end the text there.
  Pieces += {Char(0), Char(0xD800), Char(0xDC00)};
  const Integer PiecesSize = static_cast<Integer>(Pieces.size());
  setRandSeed(314);
  int Parsed = 0;
  for (int I = 0; I < 20000; ++I) {
    String Pattern;
    // The length may be 0, so the empty pattern is among the cases.
    for (Integer L = Random(14); L > 0; --L) Pattern += Pieces[Random(PiecesSize)];
    Ref<IyRegExpr> Tree;
    try {
      Tree = Parse(Pattern);
    } catch (const CyXMLPatternException&) {
      continue;
    }
    ++Parsed;
    try {
      Tree->GenerateValue();
    } catch (const CyXMLPatternException&) {
      // A pattern may generate no value; only that it ends counts.
    }
  }
  // Guards the test itself: if nearly all texts were refused, the generation step would hardly be
  // tried.
  EXPECT_GT(Parsed, 1000);
}

TEST(XMLPatternParser, TokenRecord) {
  Ref<CyXMLPatternParser> P = New<CyXMLPatternParser>(u"a[b-c]*");
  P->Parse();
  // There is one entry for each character of the pattern, not for each token: the seven characters
  // here give seven entries.
  EXPECT_EQ(P->getTokenTypes(),
            (TyXMLPatternTokenTypes{ptLiteralCharacter, ptCharacterClass, ptCharacterClass, ptCharacterClassOperator,
                                    ptCharacterClass, ptCharacterClass, ptRepetition}));
  P = New<CyXMLPatternParser>(u"(.|\\n\\d){1,}\\p{Lu}[^\\t]");
  P->Parse();
  TyXMLPatternTokenTypes Expected{ptGroup,      ptWildcard,  ptBranch, ptEscapedCharacter, ptEscapedCharacter,
                                  ptShorthand,  ptShorthand, ptGroup,  ptRepetition,       ptRepetition,
                                  ptRepetition, ptRepetition};
  // The six characters of \p{Lu} share one type, and above, \n and \d take two entries each.
  Expected.insert(Expected.end(), 6, ptUnicodeCharacterClass);
  Expected.insert(Expected.end(), {ptCharacterClass, ptCharacterClassOperator, ptEscapedCharacter, ptEscapedCharacter,
                                   ptCharacterClass});
  EXPECT_EQ(P->getTokenTypes(), Expected);
  // After a failure: the entries before the failing character, then zeros.
  P = New<CyXMLPatternParser>(u"ab)c");
  EXPECT_THROW(P->Parse(), CySyntaxErrorException);
  // The zero value is ptBranch, so after a failure such entries do not prove that a branch was
  // read. The record has five entries here for a pattern of four characters.
  EXPECT_EQ(P->getTokenTypes(),
            (TyXMLPatternTokenTypes{ptLiteralCharacter, ptLiteralCharacter, ptBranch, ptBranch, ptBranch}));
  // A second Parse starts again.
  P = New<CyXMLPatternParser>(u"ab");
  Ref<IyRegExpr> First = P->Parse();
  Ref<IyRegExpr> Second = P->Parse();
  EXPECT_NE(First, Second);
  // Two entries and not four: the record is started afresh and not extended, and the first tree
  // stays a separate object.
  EXPECT_EQ(P->getTokenTypes().size(), 2u);
}

}  // namespace
