/*
 * Tests integer and unsigned lists that store rows of one or more columns in a table. Text goes
 * out and comes back through getText and setText, and a change counter shows how many
 * notifications each operation raises. A list can also be built on an existing table, and changes
 * made through it then appear in that table.
 */
#include <vector>

#include "CollectionProbes.h"
#include "Collections/IntegerList_y.h"
#include "Collections/NativeUIntList_y.h"

namespace {

using namespace probes;

TEST(CyIntegerListTest, TextFormAndFind) {
  Ref<IyIntegerList> L = New<CyIntegerList>(1);
  EXPECT_EQ(u"", L->getToStr());
  L->InsertAtEnd({1});
  L->InsertAtEnd({-2});
  EXPECT_EQ(u"1;-2;", L->getText(u";"));
  EXPECT_EQ(u"1,-2", L->getToStr());
  Ref<IyIntegerList> M = New<CyIntegerList>(1);
  // Reads back the list's own output; the separator after the last value does not create a third
  // row.
  M->setText(u";", L->getText(u";"));
  EXPECT_EQ(2, M->getCount0());
  EXPECT_EQ(-2, M->getValueByIndex(1, 0));

  Ref<IyIntegerList> T = New<CyIntegerList>(2);
  T->InsertAtEnd({3, 7});
  T->InsertAtEnd({4, 3});
  T->InsertAtEnd({3, 0});
  Integer Where = -1;
  EXPECT_TRUE(T->Find(3, Where));
  EXPECT_EQ(0, Where);
  Where = -1;
  EXPECT_FALSE(T->Find(7, Where));  // column 1 is not searched
  EXPECT_EQ(-1, Where);
  EXPECT_EQ(u"3,4,3", T->getToStr());
}

TEST(CyIntegerListTest, SetTextConvertsEveryPieceBeforeItChangesAnything) {
  constexpr Integer AssertSeparator = 300;
  Ref<IyIntegerList> L = New<CyIntegerList>(1);
  L->InsertAtEnd({5});
  TyChangeCounter Counter;
  L->setOnChange(Counter.Event());
  // The bad second piece raises before the first is stored, so the old row stays and no change is
  // reported.
  EXPECT_THROW(L->setText(u";", u"1;x;3;"), EConvertError);
  EXPECT_EQ(1, L->getCount0());
  EXPECT_EQ(5, L->getValueByIndex(0, 0));
  EXPECT_EQ(0, Counter.Calls);
  L->setText(u";", u"");
  EXPECT_EQ(0, L->getCount0());
  EXPECT_EQ(1, Counter.Calls);
  ExpectAssertion([&] { L->setText(u"", u"1"); }, u"Source\\Collections\\IntegerList_y", AssertSeparator);
}

TEST(CyIntegerListTest, EventsAndSharedTable) {
  Ref<IyObjectList18<IyInteger>> Table = New<CyObjectList18<IyInteger>>(1);
  // The list uses the given table directly, so its rows can be counted there too.
  Ref<IyIntegerList> L = New<CyIntegerList>(Table);
  TyChangeCounter Counter;
  L->setOnChange(Counter.Event());
  L->Resize(3, {9});
  EXPECT_EQ(1, Counter.Calls);
  EXPECT_EQ(3, Table->getCount0());
  L->Resize(1, {9});
  // Growing from 0 to 3 rows raised one event, while shrinking to 1 raised one for each of the two
  // removed rows.
  EXPECT_EQ(3, Counter.Calls);
  L->setValueByIndex(0, 0, 4);
  L->InsertAtBegin({1});
  L->RemoveAtEnd();
  // Setting, inserting and removing add one event each.
  EXPECT_EQ(6, Counter.Calls);
  EXPECT_EQ(u"1", L->getToStr());
  // The clone has its own rows and does not take over the change handler.
  Ref<IyIntegerList> C = L->Clone();
  C->InsertAtEnd({2});
  EXPECT_EQ(u"1,2", C->getToStr());
  EXPECT_EQ(u"1", L->getToStr());
  EXPECT_FALSE(C->getOnChange());
  EXPECT_THROW(L->getValueByName(0, u"x"), CyNilObjectException);
  EXPECT_THROW(L->setValueByName(0, u"x", 1), CyNilObjectException);
}

TEST(CyNativeUIntListTest, HoldsTheWholeUnsignedRange) {
  Ref<IyNativeUIntList> L = New<CyNativeUIntList>(1);
  L->InsertAtEnd({~NativeUInt(0)});
  L->InsertAtEnd({0});
  EXPECT_EQ(u"18446744073709551615,0", L->getToStr());
  EXPECT_EQ(u"18446744073709551615;0;", L->getText(u";"));
  Ref<IyNativeUIntList> M = New<CyNativeUIntList>(1);
  M->setText(u";", L->getText(u";"));
  EXPECT_EQ(~NativeUInt(0), M->getValueByIndex(0, 0));
  Integer Where = -1;
  EXPECT_TRUE(M->Find(0, Where));
  EXPECT_EQ(1, Where);
  // A negative number is rejected instead of wrapping round, and the two rows stay.
  EXPECT_THROW(M->setText(u";", u"-1;"), EConvertError);
  EXPECT_EQ(2, M->getCount0());
}

}  // namespace
