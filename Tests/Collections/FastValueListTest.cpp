/*
 * Tests the lists of integers, unsigned integers, booleans and strings, which keep plain values in
 * an array with spare capacity. The integer list stands in for most checks of capacity, insertion
 * and removal, while the other types appear where their text or order differs. Results are read
 * back either through Values or as joined text. Unlike the object list's block, the capacity here
 * grows by doubling and does not shrink when items go.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <random>

#include "Collections/Fast/FastList_y.h"

namespace {

// Copies the counted elements through the public accessor, so spare capacity never shows up in a
// comparison.
template <class L>
std::vector<Integer> Values(const Ref<L>& List) {
  std::vector<Integer> R;
  for (Integer K = 0; K < List->getCount(); ++K) R.push_back(List->getValues(K));
  return R;
}

// Returns the capacity, which is not part of the interface and so needs the concrete class.
Integer Size(const Ref<IyFastIntegerList>& L) { return dynamic_cast<CyFastIntegerList*>(L.get())->getSize(); }

TEST(FastValueList, CapacityDoublesOnceAndNeverShrinks) {
  Ref<IyFastIntegerList> L = New<CyFastIntegerList>();
  EXPECT_EQ(0, L->getCount());
  EXPECT_EQ(1, Size(L));
  std::vector<Integer> Sizes;
  for (Integer K = 1; K <= 9; ++K) {
    L->InsertAtEnd(K);
    Sizes.push_back(Size(L));
  }
  // Capacity starts at 1 and doubles when the count outgrows it, so the steps fall at the 2nd,
  // 3rd, 5th and 9th insertion.
  EXPECT_EQ((std::vector<Integer>{1, 2, 4, 4, 8, 8, 8, 8, 16}), Sizes);
  L->RemoveN(0, 8);
  L->Clear(0);
  EXPECT_EQ(0, L->getCount());
  EXPECT_EQ(16, Size(L));

  // Several steps of doubling at once, one resize.
  Ref<IyFastIntegerList> M = New<CyFastIntegerList>();
  for (Integer K = 1; K <= 3; ++K) M->InsertAtEnd(K);
  ASSERT_EQ(4, Size(M));
  // Seventeen elements are needed and the capacity is 4, so it passes 8 and 16 and settles at 32.
  M->InsertBeforeN(3, 14);
  EXPECT_EQ(17, M->getCount());
  EXPECT_EQ(32, Size(M));
}

TEST(FastValueList, ACountPastTheLargestListRaisesAndChangesNothing) {
  Ref<IyFastIntegerList> L = New<CyFastIntegerList>(TyArrayOfInteger{1, 2});
  // Adding INT_MAX to a count of 2 exceeds what an Integer can hold. The request is refused before
  // anything moves, so contents and capacity stay as they were.
  EXPECT_THROW(L->InsertBeforeN(1, INT_MAX), std::bad_alloc);
  EXPECT_EQ((std::vector<Integer>{1, 2}), Values(L));
  EXPECT_EQ(2, Size(L));

  Ref<IyFastObjectList<IyObject>> O = New<CyFastObjectList<IyObject>>();
  O->InsertBeforeN(0, 1);
  EXPECT_THROW(O->InsertBeforeN(1, INT_MAX), std::bad_alloc);
  EXPECT_EQ(1, O->getCount());
}

TEST(FastValueList, OpenedSlotsKeepTheValuesShiftedAway) {
  Ref<IyFastIntegerList> L = New<CyFastIntegerList>(TyArrayOfInteger{10, 20, 30});
  // 20 and 30 are copied to slots 3 and 4, and slots 1 and 2 keep their old values. A caller has
  // to overwrite the opened slots; the object list makes them nil instead.
  L->InsertBeforeN(1, 2);
  EXPECT_EQ((std::vector<Integer>{10, 20, 30, 20, 30}), Values(L));

  Ref<IyFastStringList> S = New<CyFastStringList>(TyArrayOfString{u"a", u"b", u"c"});
  S->InsertBeforeN(1, 2);
  EXPECT_EQ(u"a, b, c, b, c, ", S->getText(u", "));
}

TEST(FastValueList, InsertionsAndRemovals) {
  // One operation on the list 1, 2, 3 with its expected result; the name is printed when the check
  // fails.
  struct Case {
    const char* Name;
    std::function<void(IyFastIntegerList&)> Act;
    std::vector<Integer> Expected;
  };
  const std::vector<Case> Cases = {
      {"InsertAfter -1 goes first", [](auto& L) { L.InsertAfter(-1, 9); }, {9, 1, 2, 3}},
      {"InsertAfter last goes last", [](auto& L) { L.InsertAfter(2, 9); }, {1, 2, 3, 9}},
      {"InsertBefore count appends", [](auto& L) { L.InsertBefore(3, 9); }, {1, 2, 3, 9}},
      {"InsertBefore middle", [](auto& L) { L.InsertBefore(1, 9); }, {1, 9, 2, 3}},
      {"InsertAtBegin", [](auto& L) { L.InsertAtBegin(9); }, {9, 1, 2, 3}},
      {"Remove middle", [](auto& L) { L.Remove(1); }, {1, 3}},
      {"RemoveN", [](auto& L) { L.RemoveN(0, 2); }, {3}},
      {"RemoveN none", [](auto& L) { L.RemoveN(1, 0); }, {1, 2, 3}},
      {"RemoveAtBegin", [](auto& L) { L.RemoveAtBegin(); }, {2, 3}},
      {"RemoveAtEnd", [](auto& L) { L.RemoveAtEnd(); }, {1, 2}},
      {"Clear above the count", [](auto& L) { L.Clear(5); }, {1, 2, 3}},
      {"Clear keeps the first", [](auto& L) { L.Clear(1); }, {1}},
      {"Clear with a negative count empties", [](auto& L) { L.Clear(-1); }, {}},
      {"Swap", [](auto& L) { L.Swap(0, 2); }, {3, 2, 1}},
      {"setValues", [](auto& L) { L.setValues(1, 7); }, {1, 7, 3}},
  };
  for (const Case& C : Cases) {
    // A new list for each case keeps one operation from affecting the next.
    Ref<IyFastIntegerList> L = New<CyFastIntegerList>(TyArrayOfInteger{1, 2, 3});
    C.Act(*L);
    EXPECT_EQ(C.Expected, Values(L)) << C.Name;
  }
}

TEST(FastValueList, FindReportsTheLowestMatchAndLeavesWhereWhenAbsent) {
  Ref<IyFastStringList> L = New<CyFastStringList>(TyArrayOfString{u"x", u"y", u"x"});
  Integer Where = 42;
  EXPECT_TRUE(L->Find(u"x", Where));
  EXPECT_EQ(0, Where);
  Where = 42;
  EXPECT_FALSE(L->Find(u"X", Where));
  EXPECT_EQ(42, Where);
  EXPECT_TRUE(L->Find(u"y"));

  // Elements beyond the count are not found.
  Ref<IyFastBooleanList> B = New<CyFastBooleanList>(TyArrayOfBoolean{false, true});
  B->RemoveAtEnd();
  EXPECT_FALSE(B->Find(true));
}

TEST(FastValueList, TextForms) {
  EXPECT_EQ(u"true, false, ", New<CyFastBooleanList>(TyArrayOfBoolean{true, false})->getText(u", "));
  EXPECT_EQ(u"3;2;1;", New<CyFastIntegerList>(TyArrayOfInteger{1, 2, 3})->getTextReverse(u";"));
  EXPECT_EQ(u"-5, 7, ", New<CyFastIntegerList>(TyArrayOfInteger{-5, 7})->getToStr());
  // The largest 64-bit value must print as unsigned; read as signed it would be -1.
  EXPECT_EQ(u"18446744073709551615/0/", New<CyFastNativeUIntList>(TyArrayOfNativeUInt{UINT64_MAX, 0})->getText(u"/"));
  EXPECT_EQ(u"b/a/", New<CyFastStringList>(TyArrayOfString{u"a", u"b"})->getTextReverse(u"/"));
  EXPECT_EQ(u"", New<CyFastStringList>()->getText(u", "));
  EXPECT_EQ(u"", New<CyFastBooleanList>()->getTextReverse(u", "));
}

TEST(FastValueList, SortsByTheFullOrderOfEachType) {
  // 2^63 and the maximum would sort before 0 and 1 if they were compared as signed numbers.
  Ref<IyFastNativeUIntList> N =
      New<CyFastNativeUIntList>(TyArrayOfNativeUInt{9223372036854775808ull, 1, UINT64_MAX, 0});
  N->Sort();
  EXPECT_EQ(u"0,1,9223372036854775808,18446744073709551615,", N->getText(u","));

  // Subtracting these extremes overflows an Integer, so an order taken from the sign of a
  // difference would go wrong here.
  Ref<IyFastIntegerList> I = New<CyFastIntegerList>(TyArrayOfInteger{INT_MAX, 0, INT_MIN, -1});
  I->Sort();
  EXPECT_EQ((std::vector<Integer>{INT_MIN, -1, 0, INT_MAX}), Values(I));

  // The empty string comes first, upper case precedes lower case, and a prefix precedes the longer
  // string.
  Ref<IyFastStringList> S = New<CyFastStringList>(TyArrayOfString{u"a", u"B", u"", u"ab"});
  S->Sort();
  EXPECT_EQ(u",B,a,ab,", S->getText(u","));

  Ref<IyFastBooleanList> B = New<CyFastBooleanList>(TyArrayOfBoolean{true, false, true});
  B->Sort();
  EXPECT_EQ(u"false true true ", B->getText(u" "));

  Ref<IyFastIntegerList> E = New<CyFastIntegerList>();
  E->Sort();
  EXPECT_EQ(0, E->getCount());
}

TEST(FastValueList, SortAgreesWithTheStandardSortOnRandomDataAndRanges) {
  std::mt19937 Random(7);
  for (Integer Count : {2, 3, 17, 1000}) {
    TyArrayOfInteger Data(Count);
    // Gives values from -25 to 24, so the run of 1000 must contain many duplicates, and negative
    // numbers are possible.
    for (Integer& V : Data) V = static_cast<Integer>(Random() % 50) - 25;
    Ref<IyFastIntegerList> L = New<CyFastIntegerList>(Data);
    L->Sort();
    std::sort(Data.begin(), Data.end());
    EXPECT_EQ(Data, Values(L)) << Count;
  }
  // A range sorts only its own slots.
  Ref<IyFastIntegerList> L = New<CyFastIntegerList>(TyArrayOfInteger{9, 5, 4, 3, 0});
  // Both bounds are inclusive: slots 1 to 3 are sorted, while 9 and 0 stay put although they are
  // out of order.
  L->Sort(1, 3);
  EXPECT_EQ((std::vector<Integer>{9, 3, 4, 5, 0}), Values(L));
  // A range whose end lies before its start is empty and leaves the list alone.
  L->Sort(3, 2);
  EXPECT_EQ((std::vector<Integer>{9, 3, 4, 5, 0}), Values(L));
}

TEST(FastValueList, CloneCopiesWithCapacityEqualToTheCount) {
  Ref<IyFastIntegerList> L = New<CyFastIntegerList>();
  for (Integer K = 0; K < 5; ++K) L->InsertAtEnd(K);
  ASSERT_EQ(8, Size(L));
  Ref<IyFastIntegerList> C = L->Clone();
  EXPECT_EQ(5, C->getCount());
  EXPECT_EQ(5, Size(C));
  C->InsertAtEnd(5);
  // The clone starts with capacity 5 where the original has 8, so its first insertion doubles 5 to
  // 10. Capacities are therefore not always powers of two.
  EXPECT_EQ(10, Size(C));
  EXPECT_EQ(5, L->getCount());
  // An empty clone still gets room for one element, like a new list.
  EXPECT_EQ(1, Size(New<CyFastIntegerList>()->Clone()));

  Ref<IyFastStringList> S = New<CyFastStringList>(TyArrayOfString{u"a"});
  Ref<IyFastStringList> T = S->Clone();
  T->setValues(0, u"b");
  EXPECT_EQ(u"a", S->getValues(0));
}

TEST(FastValueList, ConstructorsTakeTheFirstCountValues) {
  EXPECT_EQ((std::vector<Integer>{1, 2}),
            Values(Ref<IyFastIntegerList>(New<CyFastIntegerList>(TyArrayOfInteger{1, 2, 3}, 2))));
  EXPECT_EQ(0, New<CyFastIntegerList>(TyArrayOfInteger{1, 2}, 0)->getCount());
  // A count beyond the array is cut down to what is there, so an empty array gives an empty list
  // with the minimum capacity of 1.
  EXPECT_EQ(0, New<CyFastIntegerList>(TyArrayOfInteger{}, 3)->getCount());
  EXPECT_EQ(1, New<CyFastIntegerList>(TyArrayOfInteger{}, 3)->getSize());
}

TEST(FastValueList, StringRunForms) {
  const Char Run[] = u"abcd";
  Ref<IyFastStringList> L = New<CyFastStringList>();
  // The length decides where a run ends, not a terminator. The steps give abc, then d in front, an
  // empty string between them, and bc after index 2.
  L->InsertAtEnd(Run, 3);
  L->InsertAtBegin(Run + 3, 1);
  L->InsertBefore(1, Run, 0);
  L->InsertAfter(2, Run + 1, 2);
  EXPECT_EQ(u"d||abc|bc|", L->getText(u"|"));
}

}  // namespace
