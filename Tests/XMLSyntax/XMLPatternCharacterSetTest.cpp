/*
 * Checks a character set over all 65536 UTF-16 code units, stored as one mark per unit plus a
 * polarity. On a positive set the marked units are the members, on a negative set the unmarked
 * ones. Add, Remove, SetMembership and getIsMember work on the raw marks, while Has and
 * MemberCount answer for real membership. Intersect, Join and Substract change the set they are
 * called on and may change its polarity. CollectCharacters fills an array, but also removes from
 * the set the units that XML does not allow.
 */
#include <gtest/gtest.h>

#include "PatternTestSupport.h"

namespace {

using namespace PatternTest;

// Members are the marks, so with IsPositive false they are the units left out: SetOf({u'c', u'd'},
// false) holds everything except c and d.
Ref<IyXMLPatternCharacterSet> SetOf(std::initializer_list<Char> Members, bool IsPositive = true) {
  Ref<IyXMLPatternCharacterSet> S = New<CyXMLPatternCharacterSet>();
  for (Char C : Members) S->Add(C);
  S->setIsPositive(IsPositive);
  return S;
}

TEST(XMLPatternCharacterSet, ConstructorsGiveUniversalEmptyOrCopiedSets) {
  EXPECT_EQ(MemberCount(New<CyXMLPatternCharacterSet>(true)), 65536);
  EXPECT_EQ(MemberCount(New<CyXMLPatternCharacterSet>(false)), 0);
  EXPECT_EQ(MemberCount(New<CyXMLPatternCharacterSet>()), 0);
  // Indexed directly by code unit and cleared by the braces, so only the two units set below are
  // marked, including the very last index.
  TyCharacterSet Marks{};
  Marks[u'q'] = Marks[0xFFFF] = true;
  Ref<IyXMLPatternCharacterSet> S = New<CyXMLPatternCharacterSet>(Marks);
  Marks[u'r'] = true;  // the set holds a copy
  EXPECT_TRUE(S->getIsPositive());
  EXPECT_EQ(MemberCount(S), 2);
  EXPECT_TRUE(Has(S, 0xFFFF));
  EXPECT_FALSE(Has(S, u'r'));
}

TEST(XMLPatternCharacterSet, MarksAreRawOnANegativeSet) {
  Ref<IyXMLPatternCharacterSet> S = New<CyXMLPatternCharacterSet>();
  // Negative with no marks yet, so at this point every unit is a member. Each Add below takes one
  // out and each Remove puts one back.
  S->setIsPositive(false);
  S->Add(u'a');
  EXPECT_TRUE(S->getIsMember(u'a'));
  EXPECT_FALSE(Has(S, u'a'));
  EXPECT_TRUE(Has(S, u'b'));
  S->Remove(u'a');
  EXPECT_TRUE(Has(S, u'a'));
  // Both ends of the range are included: x, y and z are marked and so stop being members, until y
  // is unmarked again.
  S->SetMembership(u'x', u'z', true);
  EXPECT_FALSE(Has(S, u'y'));
  S->SetMembership(u'y', false);
  EXPECT_TRUE(Has(S, u'y'));
  S->Add(u'z', u'x');  // reversed: nothing changes
  // The marks left are x and z, as a was removed earlier.
  EXPECT_EQ(MemberCount(S), 65536 - 2);
  // None of these units is marked, so nothing changes. The one-unit range after it marks unit 0,
  // the third exclusion.
  S->Remove(0xFFF0, 0xFFFF);
  S->Add(0x0000, 0x0000);
  EXPECT_EQ(MemberCount(S), 65536 - 3);
  // Flipping twice restores the set.
  S->setIsPositive(true);
  EXPECT_EQ(MemberCount(S), 3);
  S->setIsPositive(false);
  EXPECT_EQ(MemberCount(S), 65536 - 3);
}

// Every polarity pair of every operation gives exactly the set operation on
// the members, and the argument is left as it was.
TEST(XMLPatternCharacterSet, OperationsFollowMembersForEveryPolarity) {
  enum { Intersect, Join, Substract };
  for (int Op : {Intersect, Join, Substract})
    for (bool PA : {true, false})
      for (bool PB : {true, false}) {
        // A holds a and b, B holds b and c, as members.
        Ref<IyXMLPatternCharacterSet> A = PA ? SetOf({u'a', u'b'}) : SetOf({u'c', u'd'}, false);
        // In either polarity B holds b and c but not a or d. Polarity only decides the units
        // outside a to d, which a negative set contains.
        Ref<IyXMLPatternCharacterSet> B = PB ? SetOf({u'b', u'c'}) : SetOf({u'a', u'd'}, false);
        // Outside a..d: A's members are exactly its negative-ness, and so are B's.
        switch (Op) {
          case Intersect:
            A->Intersect(B);
            break;
          case Join:
            A->Join(B);
            break;
          default:
            A->Substract(B);
            break;
        }
        // Works out the answer from plain membership, without marks. For Substract with A negative
        // and B positive, e is in A and not in B, so it must remain.
        auto Expected = [&](Char C) {
          bool InA = PA ? (C == u'a' || C == u'b') : !(C == u'c' || C == u'd');
          bool InB = PB ? (C == u'b' || C == u'c') : !(C == u'a' || C == u'd');
          return Op == Intersect ? InA && InB : Op == Join ? InA || InB : InA && !InB;
        };
        // Here a is only in A, b in both, c only in B and d in neither. The units e, 0 and 0xFFFF
        // depend on polarity and reach both ends of the range.
        for (Char C : {u'a', u'b', u'c', u'd', u'e', Char(0), Char(0xFFFF)})
          EXPECT_EQ(Has(A, C), Expected(C)) << "op " << Op << " polarities " << PA << PB << " at " << int(C);
        // These two hold for B in both polarities, so they show that the operation did not alter
        // its argument.
        EXPECT_TRUE(Has(B, u'c'));
        EXPECT_FALSE(Has(B, u'a'));
      }
}

TEST(XMLPatternCharacterSet, PolarityOfResults) {
  Ref<IyXMLPatternCharacterSet> P = SetOf({u'a'}), N = SetOf({u'b'}, false);
  // {a} joined with everything but b is everything but b, which takes a single mark when held as a
  // negative set.
  P->Join(N);
  EXPECT_FALSE(P->getIsPositive());
  Ref<IyXMLPatternCharacterSet> N1 = SetOf({u'a'}, false), N2 = SetOf({u'b'}, false);
  // Everything but a, minus everything but b, leaves just b, held as a positive set.
  N1->Substract(N2);
  EXPECT_TRUE(N1->getIsPositive());
  EXPECT_EQ(MemberCount(N1), 1);
  EXPECT_TRUE(Has(N1, u'b'));
  // A set combined with itself.
  Ref<IyXMLPatternCharacterSet> S = SetOf({u'x'}, false);
  // Receiver and argument are one object, so a change to one during the operation is seen through
  // the other. The result must still be empty.
  S->Substract(S);
  EXPECT_EQ(MemberCount(S), 0);
}

TEST(XMLPatternCharacterSet, EnumerationDropsNonXMLCodeUnitsForGood) {
  Ref<IyXMLPatternCharacterSet> All = New<CyXMLPatternCharacterSet>(true);
  TyArrayOfChar Chars;
  All->CollectCharacters(Chars);
  // 65536 less 2079: 29 control units below 0x20 (all but tab, line feed and carriage return),
  // 2048 surrogates, and 0xFFFE and 0xFFFF.
  EXPECT_EQ(Chars.size(), 63457u);
  EXPECT_EQ(Chars.front(), u'\t');
  EXPECT_EQ(Chars.back(), Char(0xFFFD));
  EXPECT_EQ(MemberCount(All), 63457);  // no longer universal
  EXPECT_FALSE(Has(All, 0xD800));
  // Flipped after enumeration: the removed units come back as members.
  All->setIsPositive(false);
  EXPECT_EQ(MemberCount(All), 2079);
  EXPECT_TRUE(Has(All, 0xFFFE));

  Ref<IyXMLPatternCharacterSet> Wildcard = New<CyXMLPatternCharacterSet>();
  Wildcard->setIsPositive(false);
  Wildcard->Add(u'\n');
  Wildcard->Add(u'\r');
  Wildcard->CollectCharacters(Chars);
  // The two marked line-break units are missing from the 63457 allowed ones. The array is reused,
  // so this count also shows that old contents are replaced.
  EXPECT_EQ(Chars.size(), 63455u);
}

TEST(XMLPatternCharacterSet, EnumerationOfRanges) {
  Ref<IyXMLPatternCharacterSet> S = SetOf({u'b', u'd', 0xD800, 0xFFFE, 0x0001});
  // Starts with a stray entry to show that collecting replaces the contents instead of appending.
  TyArrayOfChar Chars{u'z'};
  // Both ends count, so a one-unit range such as d to d below can still yield its unit.
  S->CollectCharacters(u'a', u'c', Chars);
  EXPECT_EQ(Chars, TyArrayOfChar{u'b'});
  S->CollectCharacters(u'c', u'c', Chars);
  EXPECT_TRUE(Chars.empty());
  S->CollectCharacters(u'd', u'd', Chars);
  EXPECT_EQ(Chars, TyArrayOfChar{u'd'});
  S->CollectCharacters(u'z', u'a', Chars);  // reversed: none
  EXPECT_TRUE(Chars.empty());
  // Without a range the whole set is listed in ascending order. Of the five marks only b and d are
  // allowed in XML.
  S->CollectCharacters(Chars);
  EXPECT_EQ(Chars, (TyArrayOfChar{u'b', u'd'}));

  // Only surrogates or U+FFFE/U+FFFF: nothing to enumerate. A reversed
  // range still removes them.
  Ref<IyXMLPatternCharacterSet> Odd = SetOf({0xDC00, 0xFFFF});
  Odd->CollectCharacters(u'z', u'a', Chars);
  EXPECT_EQ(MemberCount(Odd), 0);
}

}  // namespace
