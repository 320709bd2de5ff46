/*
 * Checks an association from names to objects that is kept sorted by a comparison that depends on
 * the locale and ignores case. ABC builds the common starting point and Names prints names with
 * their objects in stored order, counting positions from 1. Storing under a name either replaces
 * the object found there or inserts a new entry at its sorted place. The locale is shared state,
 * so the fixture sets it before each of its tests.
 */
#include "CollectionProbes.h"
#include "Collections/ObjectAssoc18_xT.h"

namespace {

using namespace probes;

class TxObjectAssoc18Test : public ::testing::Test {
 protected:
  // The expected orders hold for this locale. The last test switches to Danish, so a test must not
  // rely on the locale left by another one.
  void SetUp() override { CyStringCompareUserInterfaceOnly::SetLocale("en_US"); }

  // The association of the names b, a and C, each with a probe of its name.
  static Ref<IxObjectAssoc18<IxProbe>> ABC() {
    Ref<IxObjectAssoc18<IxProbe>> A = New<TxObjectAssoc18<IxProbe>>();
    // The names go in out of order on purpose, so that the sorted result cannot come from
    // insertion order.
    for (const char16_t* N : {u"b", u"a", u"C"}) A->setObjects(N, Probe(N));
    return A;
  }
  static String Names(IxObjectAssoc18<IxProbe>& A) {
    String S;
    for (Integer I = 1; I <= A.getCount(); ++I) {
      S += A.getNames(I) + u"=";
      Ref<IxProbe> V = A.getValues(I);
      S += (V ? V->Name() : u"nil") + u";";
    }
    return S;
  }
};

TEST(TxObjectAssoc18NameTest, KeepsItsNameAsGiven) {
  EXPECT_EQ(u"", New<TxObjectAssoc18Name>(u"")->getName());
  EXPECT_EQ(u"MixedCase", New<TxObjectAssoc18Name>(u"MixedCase")->getName());
}

TEST_F(TxObjectAssoc18Test, NewAssociationIsEmpty) {
  Ref<IxObjectAssoc18<IxProbe>> A = New<TxObjectAssoc18<IxProbe>>();
  EXPECT_EQ(0, A->getCount());
  EXPECT_TRUE(A->getObjects(u"x") == nullptr);
  Integer Where = 42;
  EXPECT_FALSE(A->Find(u"x", Where));
  // A failed Find still sets Where, to the position where the name belongs. In an empty
  // association that is 1, not 0.
  EXPECT_EQ(1, Where);
}

TEST_F(TxObjectAssoc18Test, NamesStandInOrderWithoutRegardToCase) {
  Ref<IxObjectAssoc18<IxProbe>> A = ABC();
  EXPECT_EQ(u"a=a;b=b;C=C;", Names(*A));
  struct Case {
    const char16_t* Name;
    bool Found;
    Integer Where;
  };
  // The stored order is a, b, C. So bb belongs at 3, before C, while D and the empty name belong
  // at 4, behind the last entry; B and c are found despite their case.
  for (const Case& C : {Case{u"bb", false, 3}, Case{u"D", false, 4}, Case{u"B", true, 2}, Case{u"0", false, 1},
                        Case{u"c", true, 3}, Case{u"", false, 4}}) {
    SCOPED_TRACE(testing::PrintToString(String(C.Name)));
    Integer Where = -1;
    EXPECT_EQ(C.Found, A->Find(C.Name, Where));
    EXPECT_EQ(C.Where, Where);
  }
}

TEST_F(TxObjectAssoc18Test, StoringUnderAKnownNameKeepsTheStoredName) {
  Ref<IxObjectAssoc18<IxProbe>> A = ABC();
  Ref<IxProbe> Old = A->getObjects(u"b");
  A->setObjects(u"B", Probe(u"new"));
  EXPECT_EQ(3, A->getCount());
  EXPECT_EQ(u"b", A->getNames(2));
  EXPECT_EQ(u"new", A->getObjects(u"b")->Name());
  // The association has let go of the replaced object, leaving Old as its one reference.
  EXPECT_EQ(1, Refs(Old));
}

TEST_F(TxObjectAssoc18Test, EmptyNameSortsLastAndNilKeepsItsName) {
  Ref<IxObjectAssoc18<IxProbe>> A = ABC();
  A->setObjects(u"", Probe(u"e1"));
  A->setObjects(u"", Probe(u"e2"));
  A->setObjects(u"zz", nullptr);
  A->setObjects(u"a", nullptr);
  // The empty name is an ordinary key that sorts behind the others, and its second object replaced
  // the first. Storing nil empties an entry but does not remove it: a and zz still count and can
  // be found.
  EXPECT_EQ(u"a=nil;b=b;C=C;zz=nil;=e2;", Names(*A));
  Integer Where = 0;
  EXPECT_TRUE(A->Find(u"ZZ", Where));
  EXPECT_EQ(4, Where);
  EXPECT_TRUE(A->getObjects(u"zz") == nullptr);
}

TEST_F(TxObjectAssoc18Test, PositionalAccess) {
  constexpr Integer AssertGetFrom1 = 253;
  constexpr Integer AssertGetUpToCount = 254;
  constexpr Integer AssertSetFrom1 = 267;
  constexpr Integer AssertSetUpToCount = 268;
  Ref<IxObjectAssoc18<IxProbe>> A = ABC();
  A->setValues(1, Probe(u"first"));
  EXPECT_EQ(u"first", A->getObjects(u"A")->Name());
  // The position checks are those of the underlying list, so a failure is reported under the
  // list's unit.
  constexpr StringView Unit = u"Source\\Collections\\ObjectList18_xT";
  ExpectAssertion([&] { A->getNames(0); }, Unit, AssertGetFrom1);
  ExpectAssertion([&] { A->getNames(4); }, Unit, AssertGetUpToCount);
  ExpectAssertion([&] { A->getValues(4); }, Unit, AssertGetUpToCount);
  ExpectAssertion([&] { A->setValues(0, nullptr); }, Unit, AssertSetFrom1);
  ExpectAssertion([&] { A->setValues(4, nullptr); }, Unit, AssertSetUpToCount);
  EXPECT_EQ(u"a=first;b=b;C=C;", Names(*A));
}

TEST_F(TxObjectAssoc18Test, ManyNamesStayFindable) {
  Ref<IxObjectAssoc18<IxProbe>> A = New<TxObjectAssoc18<IxProbe>>();
  for (int I = 199; I >= 0; --I) {
    // Two letters number the names: 199 gives 7 and 17, hence nHr, and 0 gives nAa. Counting down
    // makes each new name sort before those already stored.
    String N = u"n" + String(1, Char(u'A' + I / 26 % 26)) + String(1, Char(u'a' + I % 26));
    A->setObjects(N, Probe(N));
  }
  ASSERT_EQ(200, A->getCount());
  for (Integer I = 1; I <= A->getCount(); ++I) {
    const String N = A->getNames(I);
    Integer Where = 0;
    ASSERT_TRUE(A->Find(N, Where));
    EXPECT_EQ(I, Where);
    EXPECT_EQ(N, A->getValues(I)->Name());
    if (I > 1) {
      EXPECT_LT(CyStringCompareUserInterfaceOnly::CompareIgnoreCase(A->getNames(I - 1), N), 0);
    }
  }
}

TEST_F(TxObjectAssoc18Test, ALaterLocaleChangeCannotHideStoredNames) {
  Ref<IxObjectAssoc18<IxProbe>> A = New<TxObjectAssoc18<IxProbe>>();
  for (const char16_t* N : {u"z", u"aa", u"b", u"m"}) A->setObjects(N, Probe(N));
  EXPECT_EQ(u"aa=aa;b=b;m=m;z=z;", Names(*A));
  // In Danish "aa" sorts after "z": a live comparison would miss it now.
  CyStringCompareUserInterfaceOnly::SetLocale("da");
  // Makes sure the locale really reverses the two names. Without that, the lookups below would
  // succeed even if they compared names live, and would prove nothing.
  ASSERT_GT(CyStringCompareUserInterfaceOnly::CompareIgnoreCase(u"aa", u"z"), 0);
  for (const char16_t* N : {u"z", u"aa", u"b", u"m"}) {
    Integer Where = 0;
    EXPECT_TRUE(A->Find(N, Where)) << testing::PrintToString(String(N));
  }
  // The lookup that comes before storing must also keep to the old order, or this would add a
  // second entry instead of replacing the object of aa.
  A->setObjects(u"AA", Probe(u"again"));
  EXPECT_EQ(u"aa=again;b=b;m=m;z=z;", Names(*A));
  CyStringCompareUserInterfaceOnly::SetLocale("en_US");
}

}  // namespace
