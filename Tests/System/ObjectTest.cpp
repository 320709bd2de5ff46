/*
 * Exercises the reference-counted root object: its count from construction to destruction,
 * interface queries by identifier and by type, identity comparison, releases from several threads,
 * and two calls that end the process. The tests work on a small probe class that reports its
 * destruction through a shared counter, so a test that checks the counter zeroes it first. Where a
 * test creates the probe with plain new, it calls AfterConstruction itself before it counts
 * references.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "Support/RecordingUIHost.h"
#include "System/Quill_y.h"

namespace {

struct IyProbe : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{6C1E59D4-6A0B-4D2E-8F11-0E7F6A9B1C22}");
  virtual int Value() = 0;
};
Y_REGISTER_INTERFACE(IyProbe);

// CyProbe does not implement this one. It is registered like IyProbe, so a failed query for it
// comes from the object and not from a missing registration.
struct IyOther : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{1A0D9C7B-2F43-4E5A-9B6C-7D8E9F0A1B2C}");
};
Y_REGISTER_INTERFACE(IyOther);

// A plain int is enough for the threaded test too: the expected increment happens on one worker,
// and the value is read after the joins.
int Destroyed = 0;

class CyProbe : public CyObject, public virtual IyProbe {
 public:
  explicit CyProbe(bool TouchSelf = false) {
    if (TouchSelf) {
      // A reference taken and dropped during construction counts nothing.
      Ref<IyProbe> Self(this);
      // This _AddRef has no matching release. That leaves no reference behind because nothing is
      // counted yet; the call returns -1 in place of a count.
      SelfCountDuringConstruction = Self->_AddRef();
    }
  }
  ~CyProbe() override {
    ++Destroyed;
    // References taken during destruction count nothing either.
    Ref<IyObject> Again(static_cast<IyProbe*>(this));
    AddRefDuringDestruction = _AddRef();
  }
  int Value() override { return 7; }
  int32_t SelfCountDuringConstruction = 0;
  // Static because it is read after the probe is gone. It holds the result from the probe
  // destroyed last.
  static inline int32_t AddRefDuringDestruction = 0;
};

TEST(RootObject, LastReleaseDestroysExactlyOnce) {
  Destroyed = 0;
  {
    Ref<IyProbe> P = New<CyProbe>();
    // CyProbe inherits IyProbe virtually, so the way back to the class needs dynamic_cast;
    // static_cast cannot go down from a virtual base.
    EXPECT_EQ(1, dynamic_cast<CyProbe*>(P.get())->RefCount());
    Ref<IyObject> Q = P;
    EXPECT_EQ(2, dynamic_cast<CyProbe*>(P.get())->RefCount());
  }
  EXPECT_EQ(1, Destroyed);
  EXPECT_EQ(-1, CyProbe::AddRefDuringDestruction);
}

TEST(RootObject, ReleaseReturnsCountAndZeroOnDestruction) {
  Destroyed = 0;
  CyProbe* Raw = new CyProbe();
  // Counting starts here with the count at 0, so the two _AddRef calls give 1 and 2. The _Release
  // that returns 0 has also destroyed the object, and Raw must not be used after it.
  Raw->AfterConstruction();
  EXPECT_EQ(1, Raw->_AddRef());
  EXPECT_EQ(2, Raw->_AddRef());
  EXPECT_EQ(1, Raw->_Release());
  EXPECT_EQ(0, Raw->_Release());
  EXPECT_EQ(1, Destroyed);
}

TEST(RootObject, ConstructorReferencesAreNotCounted) {
  Destroyed = 0;
  CyProbe* Raw = new CyProbe(true);
  EXPECT_EQ(0, Destroyed);
  EXPECT_EQ(-1, Raw->SelfCountDuringConstruction);
  EXPECT_EQ(0, Raw->RefCount());
  Raw->AfterConstruction();
  Ref<IyProbe> P(Raw);
  EXPECT_EQ(1, Raw->RefCount());
}

TEST(RootObject, NewCountsItsReferenceOnceAndTheLastDropDestroys) {
  Destroyed = 0;
  {
    // A constructor that took and dropped a reference to itself: the one
    // New hands out is still the only one counted.
    Ref<IyProbe> P = New<CyProbe>(true);
    auto* Raw = dynamic_cast<CyProbe*>(P.get());
    EXPECT_EQ(1, Raw->RefCount());
    // The count runs 1 + 3 = 4, then 2, then 1, up to 2 again by _AddRef, and 2 - 2 = 0 destroys.
    // The reference P holds is among those dropped.
    EXPECT_EQ(4, Raw->_AddRefs(3));
    // Dropping some of several references leaves the rest; dropping all
    // that are left at once destroys.
    EXPECT_EQ(2, Raw->_ReleaseRefs(2));
    EXPECT_EQ(0, Destroyed);
    EXPECT_EQ(1, Raw->_ReleaseRefs(1));
    EXPECT_EQ(0, Destroyed);
    Raw->_AddRef();
    EXPECT_EQ(0, Raw->_ReleaseRefs(2));
    EXPECT_EQ(1, Destroyed);
    // P still points to the destroyed object. Without Detach its destructor would release it a
    // second time.
    P.Detach();
  }
  EXPECT_EQ(1, Destroyed);
}

TEST(RootObject, QueryInterfaceByIdentifier) {
  Ref<IyProbe> P = New<CyProbe>();
  Ref<IxObject> Out;
  EXPECT_EQ(S_OK, P->QueryInterface(IyObject::IID, Out));
  EXPECT_TRUE(Out == P);
  // Out holds a live object before the failing query, so the check below shows that failure clears
  // the reference and does not leave the old one.
  Out = P;
  EXPECT_EQ(E_NOINTERFACE, P->QueryInterface(IyOther::IID, Out));
  EXPECT_FALSE(Out);
  EXPECT_EQ(E_NOINTERFACE, P->QueryInterface(MakeGUID("{00000000-0000-0000-0000-00000000ABCD}"), Out));
}

TEST(RootObject, TypedQueries) {
  Ref<IyObject> O = New<CyProbe>();
  EXPECT_EQ(7, Query<IyProbe>(O)->Value());
  EXPECT_FALSE(Query<IyOther>(O));
  EXPECT_FALSE(Supports<IyOther>(O));
  EXPECT_THROW(QueryOrRaise<IyOther>(O), EIntfCastError);
  try {
    QueryOrRaise<IyOther>(O);
  } catch (const EIntfCastError& E) {
    EXPECT_EQ(u"Interface not supported", E.Message());
  }
}

TEST(RootObject, IdentityOrder) {
  Ref<IyProbe> A = New<CyProbe>();
  Ref<IyObject> AsObject = A;
  Ref<IyProbe> B = New<CyProbe>();
  EXPECT_TRUE(A->IsSameAsObject(AsObject));
  EXPECT_EQ(0, A->CompareToObject(AsObject));
  EXPECT_EQ(1, A->CompareToObject(nullptr));
  EXPECT_FALSE(A->IsSameAsObject(nullptr));
  // Which of two distinct objects comes first is not fixed, so both outcomes pass, as long as the
  // two directions give opposite signs.
  Int64 AB = A->CompareToObject(B), BA = B->CompareToObject(A);
  EXPECT_TRUE((AB == -1 && BA == 1) || (AB == 1 && BA == -1));
}

TEST(RootObject, ComparingAnUnheldObjectKeepsItAlive) {
  Destroyed = 0;
  CyProbe* Raw = new CyProbe();
  Raw->AfterConstruction();
  // Nothing holds the object yet. A comparison that took and dropped a counted reference would
  // move the count 0, 1, 0 and destroy it.
  EXPECT_EQ(1, Raw->CompareToObject(nullptr));
  EXPECT_FALSE(Raw->IsSameAsObject(nullptr));
  EXPECT_EQ(0, Destroyed);
  EXPECT_EQ(0, Raw->RefCount());
  Ref<IyProbe> P(Raw);
  EXPECT_TRUE(P->IsSameAsObject(Ref<IyObject>(P)));
}

TEST(RootObject, ConcurrentReleaseDestroysOnce) {
  for (int Round = 0; Round < 50; ++Round) {
    Destroyed = 0;
    Ref<IyProbe> P = New<CyProbe>();
    std::vector<Ref<IyProbe>> Copies(8, P);
    // Drops the ninth reference, so the eight copies alone keep the probe alive and the last
    // thread to clear its copy destroys it.
    P = nullptr;
    std::vector<std::thread> Threads;
    for (auto& C : Copies)
      Threads.emplace_back([&C] {
        for (int I = 0; I < 1000; ++I) {
          Ref<IyProbe> T = C;
        }
        C = nullptr;
      });
    for (auto& T : Threads) T.join();
    EXPECT_EQ(1, Destroyed);
  }
}

TEST(RootObjectDeath, PlainConversionEndsTheProcess) {
  // EXPECT_EXIT runs the block in a child process, so the test run itself survives. The empty
  // pattern accepts whatever the child prints.
  EXPECT_EXIT(
      {
        RecordingUIHost Host;
        Host.Answer = 1;
        Ref<IyObject> O = New<CyProbe>();
        O->getToStr();
      },
      ::testing::ExitedWithCode(TerminatorExitCode), "");
}

TEST(RootObjectDeath, LateBoundCallsEndTheProcess) {
  class CyAuto : public CyAutoObject {};
  EXPECT_EXIT(
      {
        Ref<IDispatch> D = New<CyAuto>();
        Integer Count = 0;
        D->GetTypeInfoCount(Count);
      },
      ::testing::ExitedWithCode(TerminatorExitCode), "Assertion Failed");
}

TEST(RootObject, FloatingPointExceptionsAreMasked) {
  // Volatile keeps the compiler from working out the divisions itself. With the exceptions
  // unmasked, they would raise a signal instead of giving infinity and NaN.
  volatile double Zero = 0.0;
  EXPECT_TRUE(std::isinf(1.0 / Zero));
  EXPECT_TRUE(std::isnan(Zero / Zero));
}

}  // namespace
