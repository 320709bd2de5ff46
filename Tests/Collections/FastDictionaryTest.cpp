/*
 * Exercises sorted collections without duplicates: dictionaries of plain values, dictionaries of
 * objects, and the clubs that offer the same storage as membership switched on and off. Most tests
 * fill a collection in mixed order and compare its text or names with the sorted result. The
 * object tests also follow ownership, through reference counts and a log of destroyed probes,
 * since an element equal to a stored one must be turned away and released.
 */
#include <gtest/gtest.h>

#include <climits>

#include "Collections/Fast/FastClub_y.h"
#include "Collections/Fast/FastDictionary_y.h"
#include "TestElements.h"

using namespace TestElements;

namespace {

TEST(FastValueDictionary, EmptyDictionary) {
  Ref<IyFastStringDictionary> D = New<CyFastStringDictionary>();
  Integer Where = 9;
  // Even in an empty dictionary the search sets the position, so 9 becomes 0.
  EXPECT_FALSE(D->Find(u"x", Where));
  EXPECT_EQ(0, Where);
  EXPECT_EQ(u"", D->getText(u", "));
  D->Clear();
  D->Remove(u"x");
  EXPECT_EQ(0, D->getCount());
}

TEST(FastValueDictionary, KeepsValuesSortedAndUnique) {
  // The constructor takes values unsorted and repeated, and sorts and merges them itself.
  Ref<IyFastIntegerDictionary> D = New<CyFastIntegerDictionary>(TyArrayOfInteger{3, 1, 3, 2});
  EXPECT_EQ(u"1, 2, 3, ", D->getToStr());
  Integer Where = -1;
  // Inserting a value already present adds nothing but still reports its index.
  D->Insert(2, Where);
  EXPECT_EQ(1, Where);
  EXPECT_EQ(3, D->getCount());
  D->Insert(0, Where);
  EXPECT_EQ(0, Where);
  D->Remove(7);
  D->Remove(1);
  EXPECT_EQ(u"0;2;3;", D->getText(u";"));

  struct Case {
    Integer Value;
    bool Found;
    Integer Where;
  };
  // The members are now 0, 2 and 3. An absent value gets the place it would take: 1 would go to
  // index 1, and 9 to the end at 3.
  for (const Case& C : {Case{-5, false, 0}, Case{0, true, 0}, Case{1, false, 1}, Case{3, true, 2}, Case{9, false, 3}}) {
    Integer W = -1;
    EXPECT_EQ(C.Found, D->Find(C.Value, W)) << C.Value;
    EXPECT_EQ(C.Where, W) << C.Value;
  }
}

TEST(FastValueDictionary, OrderOfEachElementType) {
  // The extremes catch a comparison by subtraction, which would overflow for INT_MIN and INT_MAX.
  Ref<IyFastIntegerDictionary> I = New<CyFastIntegerDictionary>(TyArrayOfInteger{0, INT_MAX, -1, INT_MIN});
  EXPECT_EQ(u"-2147483648,-1,0,2147483647,", I->getText(u","));
  // The values compare as unsigned, so UINT64_MAX is last rather than below 0.
  Ref<IyFastNativeUIntDictionary> N = New<CyFastNativeUIntDictionary>(TyArrayOfNativeUInt{UINT64_MAX, 5, 0});
  EXPECT_EQ(u"0,5,18446744073709551615,", N->getText(u","));
  // Strings sort by character code: the empty one first, "B" before "a", and "a" before the longer
  // "ab".
  Ref<IyFastStringDictionary> S = New<CyFastStringDictionary>(TyArrayOfString{u"b", u"B", u"a", u"", u"ab"});
  EXPECT_EQ(u",B,a,ab,b,", S->getText(u","));
  EXPECT_EQ(5, S->getCount());
}

TEST(FastValueDictionary, Union) {
  Ref<IyFastIntegerDictionary> D = New<CyFastIntegerDictionary>(TyArrayOfInteger{1, 3});
  // Uniting a dictionary with itself walks the collection it inserts into, and must change
  // nothing.
  D->Insert(D);
  D->Insert(Ref<IyFastIntegerDictionary>(New<CyFastIntegerDictionary>()));
  EXPECT_EQ(u"1,3,", D->getText(u","));
  D->Insert(Ref<IyFastIntegerDictionary>(New<CyFastIntegerDictionary>(TyArrayOfInteger{4, 2, 3})));
  EXPECT_EQ(u"1,2,3,4,", D->getText(u","));
}

TEST(FastValueDictionary, SharesAnAdoptedListAndClonesIndependently) {
  Ref<IyFastStringList> L = New<CyFastStringList>(TyArrayOfString{u"a", u"c"});
  Ref<IyFastStringDictionary> D = New<CyFastStringDictionary>(L);
  // The dictionary works directly on the list it was given, so the insertion shows up in L at its
  // sorted place.
  D->Insert(u"b");
  EXPECT_EQ(u"a,b,c,", L->getText(u","));

  // The clone has a list of its own, so later changes to D do not reach it.
  Ref<IyFastStringDictionary> C = D->Clone();
  D->Insert(u"d");
  D->Remove(u"a");
  EXPECT_EQ(u"a,b,c,", C->getText(u","));
  EXPECT_EQ(u"b,c,d,", D->getText(u","));
}

TEST(FastValueDictionary, StringRunForms) {
  const Char Run[] = u"abcd";
  Ref<IyFastStringDictionary> D = New<CyFastStringDictionary>();
  Integer Where = -1;
  // This form takes a pointer and a length, so the run needs no terminator: two characters from
  // Run + 1 are "bc". Length 0 stands for the empty string, which is a member like any other.
  D->Insert(Run + 1, 2, Where);
  EXPECT_EQ(0, Where);
  D->Insert(Run, 3);
  D->Insert(Run, 0);
  EXPECT_EQ(u",abc,bc,", D->getText(u","));
  D->Remove(Run + 1, 2);
  EXPECT_EQ(u",abc,", D->getText(u","));
}

TEST(FastValueClub, MembershipSwitchesOnAndOff) {
  Ref<IyFastIntegerClub> C = New<CyFastIntegerClub>();
  C->setIsMember(5, true);
  // Switching on a member twice keeps one entry, and switching off an absent value does nothing.
  C->setIsMember(5, true);
  C->setIsMember(2, true);
  C->setIsMember(9, false);
  EXPECT_EQ(2, C->getCount());
  EXPECT_TRUE(C->getIsMember(5));
  // Index 0 holds 2 although 5 was added first, because members are kept sorted.
  EXPECT_EQ(2, C->getValues(0));
  EXPECT_EQ(u"2, 5, ", C->getToStr());
  Ref<IyFastIntegerClub> K = C->Clone();
  C->setIsMember(5, false);
  EXPECT_FALSE(C->getIsMember(5));
  EXPECT_TRUE(K->getIsMember(5));
  C->Clear();
  EXPECT_EQ(u"", C->getText(u","));

  Ref<IyFastNativeUIntDictionary> D = New<CyFastNativeUIntDictionary>();
  // The club stores its members in the given dictionary, so D counts the new one.
  Ref<IyFastNativeUIntClub> N = New<CyFastNativeUIntClub>(D);
  N->setIsMember(UINT64_MAX, true);
  EXPECT_EQ(1, D->getCount());
}

// ---------------------------------------------------------------------------

using TyDictionary = IyFastObjectDictionary<IyProbe>;

String Names(const Ref<TyDictionary>& D) {
  String R;
  for (Integer K = 0; K < D->getCount(); ++K) R += D->getItems(K)->Name();
  return R;
}

class FastObjectDictionary : public ::testing::Test {
 protected:
  // The log of destroyed probes outlives a single test, so it has to start empty for each.
  void SetUp() override { Destroyed().clear(); }
};

TEST_F(FastObjectDictionary, KeepsTheFirstOfEqualElements) {
  Ref<TyDictionary> D = New<CyFastObjectDictionary<IyProbe>>();
  Integer Where = 9;
  EXPECT_FALSE(D->Find(Probe(u"x", 1), Where));
  EXPECT_EQ(0, Where);
  EXPECT_EQ(u"", D->getToStr());

  // Both probes have the order number 2 and therefore count as the same element, though they are
  // different objects.
  Ref<IyProbe> First = Probe(u"b1", 2), Second = Probe(u"b2", 2);
  D->Insert(First);
  D->Insert(Second, Where);
  EXPECT_EQ(0, Where);
  EXPECT_EQ(1, D->getCount());
  EXPECT_EQ(u"b1", D->getItems(0)->Name());
  EXPECT_TRUE(D->Find(Second, Where));
  D->Insert(Probe(u"a", 1), Where);
  EXPECT_EQ(0, Where);
  D->Insert(Probe(u"c", 3), Where);
  EXPECT_EQ(2, Where);
  EXPECT_EQ(u"a, b1, c, ", D->getToStr());
  // Removing by the equal probe takes out First, which is the stored one; afterwards the local
  // variable is its one remaining reference.
  D->Remove(Second);
  EXPECT_EQ(u"ac", Names(D));
  EXPECT_EQ(1, Count(First));
}

TEST_F(FastObjectDictionary, RemovingAnAbsentElementBetweenMembersKeepsThemAll) {
  Ref<TyDictionary> D =
      New<CyFastObjectDictionary<IyProbe>>(std::vector<Ref<IyProbe>>{Probe(u"a", 1), Probe(u"c", 3), Probe(u"e", 5)});
  // The absent 2 would belong at index 1, where "c" stands; removing by position alone would lose
  // "c".
  D->Remove(Probe(u"b", 2));
  D->Remove(Probe(u"d", 4));
  EXPECT_EQ(u"ace", Names(D));
}

TEST_F(FastObjectDictionary, UsesTheSignOfTheWholeSixtyFourBitComparison) {
  // The low 32 bits of 1 << 32 are zero, so a comparison cut to 32 bits would take "b" for "a".
  // The gap from "b" to "c" is 2^31 + 1, which turns negative when cut and would reverse them.
  Ref<TyDictionary> D = New<CyFastObjectDictionary<IyProbe>>(std::vector<Ref<IyProbe>>{
      Probe(u"b", Int64(1) << 32), Probe(u"a", 0), Probe(u"c", (Int64(1) << 32) + (Int64(1) << 31) + 1)});
  EXPECT_EQ(u"abc", Names(D));
  Integer Where = -1;
  EXPECT_TRUE(D->Find(Probe(u"q", Int64(1) << 32), Where));
  EXPECT_EQ(1, Where);
  EXPECT_FALSE(D->Find(Probe(u"q", Int64(1) << 33), Where));
  EXPECT_EQ(3, Where);
}

TEST_F(FastObjectDictionary, IdentityOrderedElementsAreDistinctMembers) {
  Ref<IyProbe> P = New<CyPlain>(), Q = New<CyPlain>();
  // These elements are ordered by identity, so P given twice is one member and Q another.
  Ref<TyDictionary> D = New<CyFastObjectDictionary<IyProbe>>(std::vector<Ref<IyProbe>>{P, Q, P});
  EXPECT_EQ(2, D->getCount());
  // Which of the two has the lower address is not known beforehand, so the test checks the order
  // instead of naming the first.
  EXPECT_LT(reinterpret_cast<uintptr_t>(D->getItems(0).Identity()),
            reinterpret_cast<uintptr_t>(D->getItems(1).Identity()));
  EXPECT_TRUE(D->Find(Q));
  EXPECT_FALSE(D->Find(Ref<IyProbe>(New<CyPlain>())));
}

TEST_F(FastObjectDictionary, ReleasesMembersAndNeverKeepsArguments) {
  Ref<TyDictionary> D = New<CyFastObjectDictionary<IyProbe>>(
      std::vector<Ref<IyProbe>>{Probe(u"a", 1), Probe(u"b", 2), Probe(u"c", 3), Probe(u"c2", 3)});
  // "c2" equals "c" and is refused, so it is gone once the construction statement ends.
  EXPECT_EQ((std::vector<String>{u"c2"}), Destroyed());
  EXPECT_TRUE(D->Find(Probe(u"t1", 2)));
  D->Remove(Probe(u"t2", 9));
  // The stored "a" is released inside the call, while the argument "t3" lives until the end of the
  // statement, hence "a" before "t3" in the log.
  D->Remove(Probe(u"t3", 1));
  EXPECT_EQ((std::vector<String>{u"c2", u"t1", u"t2", u"a", u"t3"}), Destroyed());
  D->Clear();
  EXPECT_EQ(u"c", Destroyed().back());
  D->Insert(Probe(u"z", 1));
  D = nullptr;
  EXPECT_EQ(u"z", Destroyed().back());
}

TEST_F(FastObjectDictionary, UnionAndClone) {
  Ref<IyProbe> A = Probe(u"a", 1);
  Ref<TyDictionary> D = New<CyFastObjectDictionary<IyProbe>>(std::vector<Ref<IyProbe>>{A, Probe(u"c", 3)});
  D->Insert(D);
  // "a2" equals the stored "a" and is left out; only "b" is new.
  D->Insert(Ref<TyDictionary>(
      New<CyFastObjectDictionary<IyProbe>>(std::vector<Ref<IyProbe>>{Probe(u"b", 2), Probe(u"a2", 1)})));
  EXPECT_EQ(u"abc", Names(D));

  Ref<TyDictionary> C = D->Clone();
  D->Remove(A);
  EXPECT_EQ(u"bc", Names(D));
  EXPECT_EQ(u"abc", Names(C));
  // One reference is the local A and the other belongs to the clone, since D has given its own up.
  EXPECT_EQ(2, Count(A));
  // Both collections hold the very same "b", at index 1 in the clone and 0 in D.
  EXPECT_EQ(C->getItems(1), D->getItems(0));
}

TEST_F(FastObjectDictionary, AdoptsTheGivenList) {
  // The list starts empty and is filled through the dictionary, which is why it ends up sorted.
  Ref<IyFastObjectList<IyProbe>> L = New<CyFastObjectList<IyProbe>>();
  Ref<TyDictionary> D = New<CyFastObjectDictionary<IyProbe>>(L);
  D->Insert(Probe(u"b", 2));
  D->Insert(Probe(u"a", 1));
  EXPECT_EQ(u"a;b;", L->getText(u";"));
}

TEST_F(FastObjectDictionary, Club) {
  Ref<IyProbe> X = Probe(u"x", 1);
  Ref<IyFastObjectClub<IyProbe>> C = New<CyFastObjectClub<IyProbe>>();
  C->setIsMember(X, true);
  // "x2" equals X, so the club keeps X itself.
  C->setIsMember(Probe(u"x2", 1), true);
  C->setIsMember(Probe(u"y", 2), false);
  EXPECT_EQ(1, C->getCount());
  EXPECT_EQ(u"x", C->getItems(0)->Name());
  EXPECT_TRUE(C->getIsMember(Probe(u"x3", 1)));
  EXPECT_EQ(u"x, ", C->getToStr());
  Ref<IyFastObjectClub<IyProbe>> K = C->Clone();
  C->setIsMember(X, false);
  EXPECT_FALSE(C->getIsMember(X));
  EXPECT_EQ(u"x|", K->getText(u"|"));
  K->Clear();
  // X was switched off in C and cleared from K, so just the local reference is left.
  EXPECT_EQ(1, Count(X));
}

}  // namespace
