/*
 * Parses patterns into trees, draws sample values from them and checks both what can come out and
 * how often. The random generator is state shared by the draws, so a check that depends on
 * particular draws sets the seed first and then generates. Repeated draws go into a map from
 * sample to count, whose keys show which values are possible and whose counts show how evenly they
 * are spread. The later tests cover refusals during generation and a tree put together by hand
 * around a narrowed character set.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "PatternTestSupport.h"
#include "System/Random_y.h"
#include "XMLSyntax/XMLPatternErrors_y.h"
#include "XMLSyntax/XMLPatternParser_y.h"

namespace {

using namespace PatternTest;

Ref<IyRegExpr> XMLPatternTreeParse(StringView Pattern) { return New<CyXMLPatternParser>(Pattern)->Parse(); }

// How often each sample comes out of N generations from a fixed seed.
std::map<String, int> Samples(StringView Pattern, int N = 600) {
  // Seeding here, before the draws, gives the same counts in each run, so the numeric bounds in
  // the tests do not pass or fail by chance.
  setRandSeed(20261213);
  Ref<IyRegExpr> R = XMLPatternTreeParse(Pattern);
  std::map<String, int> Seen;
  for (int I = 0; I < N; ++I) ++Seen[R->GenerateValue()];
  return Seen;
}

std::set<String> Keys(const std::map<String, int>& M) {
  std::set<String> K;
  for (auto& [S, N] : M) K.insert(S);
  return K;
}

// Twenty draws must give one distinct value. A range yields its minimum, so {3,9} gives three and
// {0,5} none, but a minimum of 0 with a maximum of 1 or no maximum yields one. A class without
// members gives a question mark.
TEST(XMLPatternGeneration, FixedSamplesAndQuantifiers) {
  struct {
    const char16_t* Pattern;
    const char16_t* Sample;
  } Cases[] = {{u"abc", u"abc"},
               {u"", u""},
               {u"a*", u"a"},
               {u"a+", u"a"},
               {u"a?", u"a"},
               {u"a{0,1}", u"a"},
               {u"a{1,}", u"a"},
               {u"a{0,}", u"a"},
               {u"a{1,1}", u"a"},
               {u"a{0}", u""},
               {u"a{0,0}", u""},
               {u"a{0,5}", u""},
               {u"a{3}", u"aaa"},
               {u"a{3,}", u"aaa"},
               {u"a{3,9}", u"aaa"},
               {u"\\s", u" "},
               {u"\u00E9\\.", u"\u00E9."},
               {u"[z-a]", u"?"},
               {u"[^\\s\\S]", u"?"},
               {u"\\p{IsHighSurrogates}", u"?"},
               {u"x(){5}y", u"xy"}};
  for (auto& C : Cases) EXPECT_EQ(Keys(Samples(C.Pattern, 20)), std::set<String>{C.Sample}) << U8(C.Pattern);
}

TEST(XMLPatternGeneration, ChoicesAreEquallyLikely) {
  // The empty third branch counts as a choice too: 3000 draws over three branches make about 1000
  // each, and the bounds leave 150 either way.
  std::map<String, int> Branches = Samples(u"a|bb|", 3000);
  EXPECT_EQ(Keys(Branches), (std::set<String>{u"", u"a", u"bb"}));
  for (auto& [S, N] : Branches) {
    EXPECT_GT(N, 850) << U8(S);
    EXPECT_LT(N, 1150) << U8(S);
  }
  // Each repetition chooses its branch anew; one choice used twice would never give abcd or cdab.
  std::map<String, int> Groups = Samples(u"(ab|cd){2}");
  EXPECT_EQ(Keys(Groups), (std::set<String>{u"abab", u"abcd", u"cdab", u"cdcd"}));
  std::map<String, int> Controls = Samples(u"[\\t\\n]", 2000);
  EXPECT_EQ(Keys(Controls), (std::set<String>{u"\t", u"\n"}));
  EXPECT_GT(Controls[u"\t"], 850);
  EXPECT_GT(Controls[u"\n"], 850);
}

TEST(XMLPatternGeneration, ClassesPreferLettersAndDigitsThenPrintableASCII) {
  // The ASSERT leaves only this lambda, which protects S[0] from an empty sample while the later
  // patterns still run.
  auto All = [](StringView Pattern, auto Test) {
    for (auto& [S, N] : Samples(Pattern)) {
      ASSERT_EQ(S.size(), 1u) << U8(Pattern);
      EXPECT_TRUE(Test(S[0])) << U8(Pattern) << " gave " << U8(S);
    }
  };
  auto IsAlnum = [](Char C) {
    return (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z') || (C >= u'0' && C <= u'9');
  };
  All(u"\\d", [](Char C) { return C >= u'0' && C <= u'9'; });
  All(u"[a-z]", [](Char C) { return C >= u'a' && C <= u'z'; });
  All(u"\\p{Lu}", [](Char C) { return C >= u'A' && C <= u'Z'; });
  All(u".", IsAlnum);
  // With letters and digits excluded, the draw falls back to printable ASCII without the space,
  // which comes out only when nothing better is left, as for \p{Z} below.
  All(u"\\W", [&](Char C) { return !IsAlnum(C) && C >= 0x21 && C <= 0x7E; });
  All(u"[!-/]", [](Char C) { return C >= u'!' && C <= u'/'; });
  All(u"[^abc-[b]]", [](Char C) { return C != u'a' && C != u'b' && C != u'c'; });
  All(u"[^a-z-[0-9]]", [](Char C) { return C >= u'A' && C <= u'Z'; });
  All(u"\\p{Z}", [](Char C) { return C == u' '; });
  // No ASCII member exists here, so the draw uses the block itself, stopping at 0xFFFD and leaving
  // out 0xFFFE and 0xFFFF.
  All(u"\\p{IsSpecials}", [](Char C) { return C >= 0xFFF0 && C <= 0xFFFD; });
  All(u"\\p{IsGreekandCoptic}", [](Char C) { return C >= 0x0370 && C <= 0x03FF; });
  // Every letter of «.» turns up; a repeated class draws anew each time.
  EXPECT_EQ(Samples(u".", 3000).size(), 62u);
  // One generation gives one key of 50 letters; a single draw copied 50 times would leave just one
  // distinct letter.
  std::map<String, int> Long = Samples(u"[a-z]{50}", 1);
  std::set<Char> Letters(Long.begin()->first.begin(), Long.begin()->first.end());
  EXPECT_GT(Letters.size(), 10u);
}

TEST(XMLPatternGeneration, UnsupportedNamesFailWhenGenerated) {
  struct {
    const char16_t* Pattern;
    const char16_t* Message;
  } Cases[] = {{u"\\p{M}", u"Unsupported syntax in pattern: M."},
               {u"\\p{IsGreek}", u"Unsupported syntax in pattern: IsGreek."},
               {u"[a\\P{Lo}]", u"Unsupported syntax in pattern: Lo(other letter)."}};
  for (auto& C : Cases) {
    // Parsing stands outside the try block: these names must get through the parser and fail only
    // on generation.
    Ref<IyRegExpr> R = XMLPatternTreeParse(C.Pattern);
    try {
      R->GenerateValue();
      ADD_FAILURE() << U8(C.Pattern);
    } catch (const CyUnsupportedSyntaxException& E) {
      EXPECT_EQ(E.Message(), C.Message);
    }
  }
}

TEST(XMLPatternGeneration, TheSameSeedRepeatsTheSamples) {
  // Both runs share this tree, so a generation must leave nothing in it that changes later
  // samples.
  Ref<IyRegExpr> R = XMLPatternTreeParse(u"([A-Z]{2}|\\d{3})-[\\i-[:]]\\c{4}(x|y|z)?\\p{P}.");
  auto Run = [&](NativeUInt Seed) {
    setRandSeed(Seed);
    std::vector<String> V;
    for (int I = 0; I < 20; ++I) V.push_back(R->GenerateValue());
    return V;
  };
  EXPECT_EQ(Run(42), Run(42));
  EXPECT_NE(Run(42), Run(43));
}

TEST(XMLPatternGeneration, LargeRepetitionsAreRefusedBeforeAnythingIsWritten) {
  String Max = u"a{" + String(u"100000") + u"}";
  EXPECT_EQ(XMLPatternTreeParse(Max)->GenerateValue().size(), 100000u);
  // Counts multiply through nesting and add up along a branch: 50000 + 50001 is one too many. The
  // nested a{0} writes nothing but still asks for 4 * 10^18 repetitions, beyond 32 bits. The last
  // pattern must be refused although the branch x alone would fit.
  for (const char16_t* Pattern : {u"a{100001}", u"a{2147483647}", u"(a{1000}){1000}", u"[a-z]{50000}b{50001}",
                                  u"((a{0}){2000000000}){2000000000}", u"x|(y{400}){400}"}) {
    Ref<IyRegExpr> R = XMLPatternTreeParse(Pattern);
    Ref<CyStringOutputStream> Out;
    String Value;
    Out = New<CyStringOutputStream>(Value);
    try {
      R->Generate(Out);
      ADD_FAILURE() << U8(Pattern);
    } catch (const CySemanticErrorException& E) {
      EXPECT_EQ(E.Message(),
                u"Cannot generate a sample value: the pattern asks for more than 100000 characters or repetitions.");
    }
    EXPECT_EQ(Out->getCount(), 0) << U8(Pattern);
  }
  // After a refusal the next generation starts from the top again.
  EXPECT_EQ(XMLPatternTreeParse(u"ab")->GenerateValue(), u"ab");
}

TEST(XMLPatternGeneration, CharSetIntersectsThePiecesClasses) {
  auto PieceOf = [](StringView P) { return XMLPatternTreeParse(P)->getBranches(0)->getPieces(0); };
  Ref<CyCharSet> Set = New<CyCharSet>();
  // A new set holds all 65536 code units, so intersecting can only narrow it.
  EXPECT_EQ(MemberCount(Set->getCharacterSet()), 65536);
  EXPECT_TRUE(Set->Intersect(PieceOf(u"[a-f]")));
  EXPECT_TRUE(Set->Intersect(PieceOf(u"[d-z]+")));
  // A literal or a group is no class: the call returns false and leaves the set as it was, still
  // d, e and f.
  EXPECT_FALSE(Set->Intersect(PieceOf(u"x")));
  EXPECT_FALSE(Set->Intersect(PieceOf(u"(d)")));
  EXPECT_EQ(MemberCount(Set->getCharacterSet()), 3);

  // As the atom of a counted piece it draws from the intersection.
  Ref<IyPiece> Piece = New<CyPiece>();
  Piece->AddAtom(Set);
  Ref<IyQuantity> Q = New<CyQuantity>();
  Ref<IyQuantExact> Three = New<CyQuantExact>();
  Three->AddValue(3);
  Q->AddMin(Three);
  Piece->AddQuantifier(Q);
  Ref<IyBranch> B = New<CyBranch>();
  B->AddPiece(Piece);
  Ref<IyRegExpr> R = New<CyRegExpr>();
  R->AddBranch(B);
  setRandSeed(5);
  for (int I = 0; I < 50; ++I) {
    String V = R->GenerateValue();
    ASSERT_EQ(V.size(), 3u);
    for (Char C : V) EXPECT_TRUE(C >= u'd' && C <= u'f') << U8(V);
  }

  Ref<CyCharSet> None = New<CyCharSet>();
  None->Intersect(PieceOf(u"[a-c]"));
  None->Intersect(PieceOf(u"[x-z]"));
  Ref<IyRegExpr> Empty = New<CyRegExpr>();
  Ref<IyBranch> EB = New<CyBranch>();
  Ref<IyPiece> EP = New<CyPiece>();
  EP->AddAtom(None);
  EB->AddPiece(EP);
  Empty->AddBranch(EB);
  EXPECT_EQ(Empty->GenerateValue(), u"?");
  // An unknown class name throws even when the set is already empty.
  EXPECT_THROW(None->Intersect(PieceOf(u"\\p{IsGreek}")), CyUnsupportedSyntaxException);
}

}  // namespace
