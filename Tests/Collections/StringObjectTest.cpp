/*
 * Checks access to named string values: the base class finds a name, compares the old value with
 * the new one, and writes and fires its event only when they differ. A small subclass supplies the
 * storage and counts the writes, so the tests can tell a skipped write from a repeated one. The
 * nil object and the nil atom refuse access to values but still run a change handler.
 */
#include <vector>

#include "CollectionProbes.h"
#include "Collections/StringObject_y.h"

namespace {

using namespace probes;

constexpr StringView StringObjectUnit = u"Source\\Collections\\StringObject_y";

// A string object with fixed names, as the settings layer makes them.
class CyTestStringObject : public CyCustomStringObject {
 public:
  CyTestStringObject() : Names{u"name", u"size"}, Values{u"x", u"10"} {}
  // The match is exact, including case, and Where is set only on success. The base class reaches
  // this method when a property is read or written by name.
  bool Find(StringView Name, Integer& Where) override {
    for (Integer I = 0; I < getCount(); ++I)
      if (Names[I] == Name) {
        Where = I;
        return true;
      }
    return false;
  }
  Integer getCount() override { return static_cast<Integer>(Names.size()); }
  String getNames(Integer Index) override { return Names[Index]; }
  String getValues(Integer Index) override { return Values[Index]; }
  // Stores without firing the event, which is left to the base class. Firing here as well would
  // make the expected count of one come out as two.
  void setValues(Integer Index, StringView Value) override {
    Values[Index] = String(Value);
    ++Writes;
  }
  std::vector<String> Names, Values;
  int Writes = 0;
};

TEST(CyCustomStringObjectTest, PropertiesWriteAndFireOnlyOnAChange) {
  Ref<CyTestStringObject> O = New<CyTestStringObject>();
  TyChangeCounter Counter;
  O->setOnChange(Counter.Event());
  EXPECT_EQ(u"10", O->getProperties(u"size"));
  // The value is x already, so neither the storage nor the handler is touched. The next write, to
  // X, differs in case alone and does count as a change.
  O->setProperties(u"name", u"x");
  EXPECT_EQ(0, O->Writes);
  EXPECT_EQ(0, Counter.Calls);
  O->setProperties(u"name", u"X");
  EXPECT_EQ(1, O->Writes);
  EXPECT_EQ(1, Counter.Calls);
  EXPECT_EQ(u"X", O->getProperties(u"name"));
}

TEST(CyCustomStringObjectTest, AMissingNameFailsAndChangesNothing) {
  constexpr Integer AssertGetNameKnown = 139;
  constexpr Integer AssertSetNameKnown = 154;
  Ref<CyTestStringObject> O = New<CyTestStringObject>();
  TyChangeCounter Counter;
  O->setOnChange(Counter.Event());
  // The stored name is size. Looking up Size fails because names are compared with their case.
  ExpectAssertion([&] { O->getProperties(u"Size"); }, StringObjectUnit, AssertGetNameKnown);
  ExpectAssertion([&] { O->setProperties(u"colour", u"red"); }, StringObjectUnit, AssertSetNameKnown);
  EXPECT_EQ(0, O->Writes);
  EXPECT_EQ(0, Counter.Calls);
}

TEST(CyNilStringObjectTest, CountsNothingAndRaisesForEveryName) {
  Ref<IyStringObject> O = New<CyNilStringObject>();
  // The count is answered with 0 rather than refused, so a loop over the names simply does not
  // run.
  EXPECT_EQ(0, O->getCount());
  Integer Where = 0;
  EXPECT_THROW(O->Find(u"a", Where), CyNilObjectException);
  EXPECT_THROW(O->getProperties(u"a"), CyNilObjectException);
  EXPECT_THROW(O->setProperties(u"a", u"b"), CyNilObjectException);
  EXPECT_THROW(O->getNames(0), CyNilObjectException);
  EXPECT_THROW(O->getValues(0), CyNilObjectException);
  EXPECT_THROW(O->setValues(0, u"b"), CyNilObjectException);
  TyChangeCounter Counter;
  O->setOnChange(Counter.Event());
  O->DoChange();
  EXPECT_EQ(1, Counter.Calls);
}

TEST(CyNilStringAtomTest, RefusesItsValueButRunsItsHandler) {
  Ref<IyStringAtom> A = New<CyNilStringAtom>();
  EXPECT_THROW(A->getValue(), CyNilObjectException);
  EXPECT_THROW(A->setValue(u"v"), CyNilObjectException);
  TyChangeCounter Counter;
  A->setOnChange(Counter.Event());
  EXPECT_TRUE(A->getOnChange() == Counter.Event());
  A->DoChange();
  EXPECT_EQ(1, Counter.Calls);
  // Clearing the handler makes a later DoChange do nothing, which is why the count stays at 1.
  A->setOnChange(nullptr);
  A->DoChange();
  EXPECT_EQ(1, Counter.Calls);
}

}  // namespace
