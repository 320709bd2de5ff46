// The generic containers over the boxed values, as the system instantiates
// them: lists of boxed integers and associations keyed by boxed strings and
// native integers.
#include <gtest/gtest.h>

#include "Collections/Fast/FastAssoc_y.h"
#include "Collections/Fast/FastList_y.h"
#include "System/Boxed_y.h"

namespace {

TEST(FastBoxed, ListsSortAndPrintByTheValues) {
  Ref<IyFastObjectList<IyInteger>> L = New<CyFastObjectList<IyInteger>>();
  // The smallest integer is written as a subtraction because 2147483648 does not fit a 32-bit int.
  for (Integer V : {2, -7, 2147483647, 1, -2147483647 - 1}) L->InsertAtEnd(New<CyInteger>(V));
  Integer Where = -1;
  // A newly made box finds the stored one by value, at its place before sorting.
  EXPECT_TRUE(L->Find(New<CyInteger>(1), Where));
  EXPECT_EQ(3, Where);
  L->Sort();
  EXPECT_EQ(u"-2147483648, -7, 1, 2, 2147483647, ", L->getToStr());
  // Keeps the two smallest values, which are then printed backwards.
  L->Clear(2);
  EXPECT_EQ(u"-7;-2147483648;", L->getTextReverse(u";"));
}

TEST(FastBoxed, AssociationsKeyedByBoxedValues) {
  Ref<IyFastObjectAssoc<IyString, IyInteger>> S = New<CyFastObjectAssoc<IyString, IyInteger>>();
  S->setValuesByID(New<CyString>(u"b"), New<CyInteger>(2));
  // Case matters: "B" is a second key and sorts before "a".
  S->setValuesByID(New<CyString>(u"B"), New<CyInteger>(3));
  S->setValuesByID(New<CyString>(u"a"), New<CyInteger>(1));
  EXPECT_EQ(u"B>3;a>1;b>2;", S->getText(u";"));
  EXPECT_EQ(2, S->getValuesByID(New<CyString>(u"b"))->getValue());

  Ref<IyFastObjectAssoc<IyNativeUInt, IyString>> N = New<CyFastObjectAssoc<IyNativeUInt, IyString>>();
  // The largest key must come last; compared as signed, it would be -1 and precede 1.
  N->setValuesByID(New<CyNativeUInt>(UINT64_MAX), New<CyString>(u"max"));
  N->setValuesByID(New<CyNativeUInt>(1), New<CyString>(u"one"));
  EXPECT_EQ(u"1>one, 18446744073709551615>max, ", N->getText(u", "));
}

}  // namespace
