/*
 * Checks the keyed containers with integer, string and object values under string, integer or
 * object keys. Entries go in out of order and are read back through getText, whose ID>value form
 * shows order and pairing at once. The object tests also read reference counts and the shared
 * Destroyed() log to learn when keys and values are let go. That log outlives a single test, so
 * the fixture empties it first, and a test empties it again when it wants to compare the releases
 * of one later step.
 */
#include <gtest/gtest.h>

#include "Collections/Fast/FastAssoc_y.h"
#include "Collections/Fast/FastMap_y.h"
#include "Support/RecordingUIHost.h"
#include "TestElements.h"

using namespace TestElements;

namespace {

// Turns a failed assertion into its message so that it can be compared as text. An action that
// raises nothing gives a fixed text, which makes the comparison fail readably; exceptions of other
// types pass through to the test framework.
String AssertionText(const std::function<void()>& Act) {
  try {
    Act();
  } catch (const EAssertionFailed& E) {
    return E.Message();
  }
  return u"(nothing raised)";
}

TEST(FastValueMap, EmptyContainers) {
  Ref<IyFastIntegerMap> M = New<CyFastIntegerMap>();
  Ref<IyFastIntegerAssoc> I = New<CyFastIntegerAssoc>();
  Ref<IyFastStringAssoc> S = New<CyFastStringAssoc>();
  // The 9 is a marker. A failed Find still writes the position where the ID would belong, 0 in an
  // empty map, whereas the lists leave the variable alone on a miss.
  Integer Where = 9;
  EXPECT_FALSE(M->Find(u"a", Where));
  EXPECT_EQ(0, Where);
  EXPECT_FALSE(I->getIsMember(1));
  EXPECT_EQ(0, S->getCount());
  EXPECT_EQ(u"", M->getText(u", "));
  EXPECT_EQ(u"", I->getText(u", "));
  EXPECT_EQ(u"", S->getText(u", "));
}

TEST(FastValueMap, EntriesStayPairedInAscendingIDOrder) {
  Ref<IyFastIntegerMap> M = New<CyFastIntegerMap>();
  M->setValuesByID(u"c", 3);
  M->setValuesByID(u"b", 2);
  M->setValuesByID(u"a", 1);
  // Differs from b in case alone and still becomes an entry of its own. Upper case sorts before
  // lower case, so it takes index 0.
  M->setValuesByID(u"B", 20);
  EXPECT_EQ(u"B>20;a>1;b>2;c>3;", M->getText(u";"));
  M->setValuesByID(u"b", 22);
  EXPECT_EQ(4, M->getCount());
  EXPECT_EQ(22, M->getValuesByID(u"b"));
  // Index access follows the sorted order, so index 0 is B's entry and not the one inserted first.
  M->setValuesByIndex(0, -7);
  EXPECT_EQ(u"B", M->getIDs(0));
  EXPECT_EQ(-7, M->getValuesByID(u"B"));
  M->Remove(u"a");
  EXPECT_EQ(u"B>-7;b>22;c>3;", M->getText(u";"));
  M->Clear();
  EXPECT_EQ(0, M->getCount());

  Ref<IyFastIntegerAssoc> I = New<CyFastIntegerAssoc>();
  I->setValuesByID(2, 20);
  I->setValuesByID(1, 10);
  EXPECT_EQ(u"1>10, 2>20, ", I->getText(u", "));
  EXPECT_EQ(10, I->getValuesByIndex(0));

  Ref<IyFastStringAssoc> S = New<CyFastStringAssoc>();
  S->setValuesByID(u"k", u"v");
  S->setValuesByID(u"K", u"w");
  EXPECT_EQ(u"K>wk>v", S->getText(u""));
  EXPECT_EQ(u"v", S->getValuesByID(u"k"));
}

TEST(FastValueMap, AbsentIDsFailTheirAssertionAndChangeNothing) {
  Ref<IyFastIntegerMap> M = New<CyFastIntegerMap>();
  Ref<IyFastIntegerAssoc> I = New<CyFastIntegerAssoc>();
  Ref<IyFastStringAssoc> S = New<CyFastStringAssoc>();
  M->setValuesByID(u"a", 1);
  I->setValuesByID(1, 1);
  S->setValuesByID(u"a", u"1");
  // Pairs an action that must fail with the full message it must raise. The comparison is exact,
  // so the unit name and position inside the message count too.
  struct Case {
    std::function<void()> Act;
    const char16_t* Message;
  };
  // Both Remove and the read by ID assert on an absent ID. The first action asks for A while the
  // map holds a, so the exact case matters here as well.
  for (const Case& C : std::vector<Case>{
           {[&] { M->Remove(u"A"); }, u"Assertion failure (Source\\Collections\\Fast\\FastMap_y, line 476)"},
           {[&] { M->getValuesByID(u"b"); }, u"Assertion failure (Source\\Collections\\Fast\\FastMap_y, line 502)"},
           {[&] { I->Remove(2); }, u"Assertion failure (Source\\Collections\\Fast\\FastAssoc_y, line 480)"},
           {[&] { I->getValuesByID(0); }, u"Assertion failure (Source\\Collections\\Fast\\FastAssoc_y, line 506)"},
           {[&] { S->Remove(u"b"); }, u"Assertion failure (Source\\Collections\\Fast\\FastAssoc_y, line 777)"},
           {[&] { S->getValuesByID(u""); }, u"Assertion failure (Source\\Collections\\Fast\\FastAssoc_y, line 803)"},
       })
    EXPECT_EQ(C.Message, AssertionText(C.Act));
  // The containers are shared by all the actions above, so their single entries must have survived
  // two failures each.
  EXPECT_EQ(u"a>1,", M->getText(u","));
  EXPECT_EQ(u"1>1,", I->getText(u","));
  EXPECT_EQ(u"a>1,", S->getText(u","));
}

// ---------------------------------------------------------------------------

class FastObjectMap : public ::testing::Test {
 protected:
  void SetUp() override { Destroyed().clear(); }
};

TEST_F(FastObjectMap, StringKeyedMap) {
  Ref<IyFastObjectMap<IyProbe>> M = New<CyFastObjectMap<IyProbe>>();
  Integer Where = 9;
  EXPECT_FALSE(M->Find(u"a", Where));
  EXPECT_EQ(0, Where);
  EXPECT_EQ(u"", M->getText(u", "));

  // Nothing but the map keeps these values alive, so a later replacement or removal destroys them
  // and shows up in the log.
  for (const char16_t* ID : {u"c", u"a", u"b", u"B"}) M->setValuesByID(ID, Probe(String(u"v") + ID));
  EXPECT_EQ(u"B>vB, a>va, b>vb, c>vc, ", M->getText(u", "));
  EXPECT_EQ(u"B", M->getIDs(0));
  EXPECT_EQ(u"vb", M->getValuesByID(u"b")->Name());
  // With B, a, b, c at 0 to 3, bb falls between b and c. The miss therefore reports 3, the index
  // at which an insertion would keep the order.
  EXPECT_FALSE(M->Find(u"bb", Where));
  EXPECT_EQ(3, Where);
  EXPECT_TRUE(M->getIsMember(u"c"));

  // Replacing releases the old value, which only the map held.
  M->setValuesByID(u"a", Probe(u"new"));
  EXPECT_EQ((std::vector<String>{u"va"}), Destroyed());
  EXPECT_EQ(4, M->getCount());
  // Index 2 is b's entry in the order B, a, b, c. The value changes while the ID stays, as the
  // lookup by ID on the next line shows.
  M->setValuesByIndex(2, Probe(u"idx"));
  EXPECT_EQ(u"idx", M->getValuesByID(u"b")->Name());
  EXPECT_EQ(u"idx", M->getValuesByIndex(2)->Name());

  M->Remove(u"a");
  EXPECT_EQ(u"B>vB;b>idx;c>vc;", M->getText(u";"));
  EXPECT_EQ(u"Assertion failure (Source\\Collections\\Fast\\FastMap_y, line 670)",
            AssertionText([&] { M->Remove(u"a"); }));
  EXPECT_EQ(u"Assertion failure (Source\\Collections\\Fast\\FastMap_y, line 696)",
            AssertionText([&] { M->getValuesByID(u"x"); }));
  EXPECT_EQ(3, M->getCount());
  // Drops the releases logged by the earlier replacements and the removal, leaving just those of
  // Clear to compare. They come in ascending index order.
  Destroyed().clear();
  M->Clear();
  EXPECT_EQ((std::vector<String>{u"vB", u"idx", u"vc"}), Destroyed());
}

TEST_F(FastObjectMap, ObjectKeyedAssociation) {
  using TyAssoc = IyFastObjectAssoc<IyProbe, IyProbe>;
  Ref<TyAssoc> A = New<CyFastObjectAssoc<IyProbe, IyProbe>>();
  Integer Where = 9;
  EXPECT_FALSE(A->Find(Probe(u"k", 1), Where));
  EXPECT_EQ(0, Where);

  // The test keeps its own references to these two, so they outlive the entries and their counts
  // reveal what the association still holds.
  Ref<IyProbe> KeyB = Probe(u"b", 2), Shared = Probe(u"s");
  A->setValuesByID(KeyB, Probe(u"2"));
  A->setValuesByID(Probe(u"a", 1), Probe(u"1"));
  // The low 32 bits of this key are 0, so an order based on them would put c first. Compared in
  // full, 2^32 is greater than 5 and c comes last.
  A->setValuesByID(Probe(u"c", Int64(1) << 32), Shared);
  A->setValuesByID(Probe(u"d", 5), Shared);
  EXPECT_EQ(u"a>1;b>2;d>s;c>s;", A->getText(u";"));

  // An equal key object replaces the value and keeps the stored key.
  A->setValuesByID(Probe(u"b-again", 2), Probe(u"22"));
  EXPECT_EQ(4, A->getCount());
  EXPECT_EQ(A->getIDs(1), KeyB);
  EXPECT_EQ(u"22", A->getValuesByID(Probe(u"q", 2))->Name());
  EXPECT_EQ(u"1", A->getValuesByIndex(0)->Name());
  A->setValuesByIndex(0, Probe(u"one"));
  EXPECT_EQ(u"one", A->getValuesByID(Probe(u"q", 1))->Name());

  // A different object with the value 5 is enough to remove d, because keys are matched by their
  // order and not by identity.
  A->Remove(Probe(u"q", 5));
  EXPECT_EQ(u"a>one;b>22;c>s;", A->getText(u";"));
  // One reference is the test's own and one belongs to c's entry; removing d gave back the third.
  EXPECT_EQ(2, Count(Shared));
  EXPECT_EQ(u"Assertion failure (Source\\Collections\\Fast\\FastAssoc_y, line 678)",
            AssertionText([&] { A->Remove(Probe(u"q", 5)); }));
  EXPECT_EQ(u"Assertion failure (Source\\Collections\\Fast\\FastAssoc_y, line 704)",
            AssertionText([&] { A->getValuesByID(Probe(u"q", 0)); }));
  EXPECT_EQ(3, A->getCount());
  A->Clear();
  EXPECT_EQ(1, Count(Shared));
  EXPECT_EQ(1, Count(KeyB));
  // A cleared association can be filled again.
  A->setValuesByID(KeyB, Shared);
  EXPECT_TRUE(A->getIsMember(Probe(u"q", 2)));

  // Identity-ordered keys: one object once, two objects twice.
  Ref<IyFastObjectAssoc<IyObject, IyProbe>> P = New<CyFastObjectAssoc<IyObject, IyProbe>>();
  Ref<IyObject> X = New<CyPlain>();
  P->setValuesByID(X, Shared);
  P->setValuesByID(X, Shared);
  P->setValuesByID(Ref<IyObject>(New<CyPlain>()), Shared);
  EXPECT_EQ(2, P->getCount());
}

TEST_F(FastObjectMap, DestroyingReleasesTheKeysBeforeTheValues) {
  Ref<IyFastObjectAssoc<IyProbe, IyProbe>> A = New<CyFastObjectAssoc<IyProbe, IyProbe>>();
  A->setValuesByID(Probe(u"k2", 2), Probe(u"v2"));
  A->setValuesByID(Probe(u"k1", 1), Probe(u"v1"));
  // Drops the last reference. Both keys go before either value, each group in ascending key order,
  // although k2 was inserted first.
  A = nullptr;
  EXPECT_EQ((std::vector<String>{u"k1", u"k2", u"v1", u"v2"}), Destroyed());
}

// The statement runs in a child process, because getToStr on this map ends the process instead of
// returning or raising.
TEST(FastObjectMapDeath, MapsHaveNoTextFormOfTheirOwn) {
  EXPECT_EXIT(
      {
        RecordingUIHost Host;
        Ref<IyFastObjectMap<IyProbe>> M = New<CyFastObjectMap<IyProbe>>();
        M->getToStr();
      },
      ::testing::ExitedWithCode(TerminatorExitCode), "");
}

}  // namespace
