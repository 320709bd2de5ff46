/*
 * Exercises the list of object references: where items land, who holds them, when they are
 * released and how the memory block behind them grows and shrinks. Small helpers turn a list into
 * a string of names and expose its block, so that most checks are plain comparisons. The fixture's
 * elements are held once by the fixture itself, so a count of 2 means one list reference. Elements
 * built inside a test are often held by the list alone, which makes a release visible in the
 * Destroyed() log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "Collections/Fast/FastList_y.h"
#include "Support/RecordingUIHost.h"
#include "TestElements.h"

using namespace TestElements;

namespace {

using TyList = IyFastObjectList<IyProbe>;

// Joins the element names in slot order and writes - for a nil slot, so an opened gap is visible
// in the expected text.
String Names(const Ref<TyList>& L) {
  String R;
  for (Integer K = 0; K < L->getCount(); ++K) {
    Ref<IyProbe> P = L->getItems(K);
    R += P ? P->Name() : u"-";
  }
  return R;
}

Ref<TyList> ListOf(std::initializer_list<Ref<IyProbe>> Items) { return New<CyFastObjectList<IyProbe>>(Items); }

// Number of bytes in use, eight for each slot counted at the last insertion. The block is not part
// of the list interface, so the helper casts to the concrete class.
Int64 BlockBytes(const Ref<TyList>& L) {
  return dynamic_cast<CyFastObjectList<IyProbe>*>(L.get())->getItemsBlock()->getByteCount();
}
// Size of the allocation behind the block, which can exceed the bytes in use: 24 used bytes sit in
// 32.
Int64 BlockSize(const Ref<TyList>& L) {
  return dynamic_cast<CyMemory*>(dynamic_cast<CyFastObjectList<IyProbe>*>(L.get())->getItemsBlock().get())
      ->getByteSize();
}
void* BlockAddress(const Ref<TyList>& L) {
  return dynamic_cast<CyFastObjectList<IyProbe>*>(L.get())->getItemsBlock()->getP();
}

class FastObjectList : public ::testing::Test {
 protected:
  // The elements below are already built when this runs, since member initialisers come before
  // SetUp.
  void SetUp() override { Destroyed().clear(); }
  Ref<IyProbe> A = Probe(u"A", 1), B = Probe(u"B", 2), C = Probe(u"C", 3), D = Probe(u"D", 4);
};

TEST_F(FastObjectList, InsertionsPlaceItemsAndTakeOneReferenceEach) {
  Ref<TyList> L = New<CyFastObjectList<IyProbe>>();
  EXPECT_EQ(0, L->getCount());
  // A list that has never held anything has no memory yet.
  EXPECT_EQ(nullptr, BlockAddress(L));
  L->InsertAtEnd(A);
  L->InsertAtEnd(B);
  L->InsertAtEnd(C);
  L->InsertBefore(1, D);
  EXPECT_EQ(u"ADBC", Names(L));
  EXPECT_EQ(2, Count(A));

  struct Case {
    std::function<void(TyList&, const Ref<IyProbe>&)> Act;
    const char16_t* Expected;
  };
  // Each action starts from a fresh A, B. InsertAfter with -1 means before the first slot, and
  // setItems overwrites a slot where the insertions shift the rest.
  for (const Case& K : std::vector<Case>{
           {[](TyList&L, auto&X) { L.InsertAfter(-1, X); }, u"DAB"},
           {[](TyList&L, auto&X) { L.InsertAfter(1, X); }, u"ABD"},
           {[](TyList&L, auto&X) { L.InsertBefore(2, X); }, u"ABD"},
           {[](TyList&L, auto&X) { L.InsertAtBegin(X); }, u"DAB"},
           {[](TyList&L, auto&X) { L.setItems(1, X); }, u"AD"},
       }) {
    Ref<TyList> M = ListOf({A, B});
    K.Act(*M, D);
    EXPECT_EQ(K.Expected, Names(M));
  }
  EXPECT_EQ(2, Count(B));  // the fixture's and L's
}

TEST_F(FastObjectList, InsertBeforeNOpensNilSlots) {
  Ref<TyList> L = ListOf({A, B});
  // B moves from slot 1 to slot 3 and the two slots between become nil. The references are moved
  // and not copied, so both counts stay at 2.
  L->InsertBeforeN(1, 2);
  EXPECT_EQ(u"A--B", Names(L));
  EXPECT_EQ(2, Count(A));
  EXPECT_EQ(2, Count(B));
  L->setItems(2, C);
  EXPECT_EQ(u"A-CB", Names(L));
  // Nil slots are moved and removed like any other.
  L->Remove(1);
  L->Swap(0, 2);
  EXPECT_EQ(u"BCA", Names(L));
}

TEST_F(FastObjectList, RemovalsReleaseInAscendingOrder) {
  struct Case {
    // An action on the list A, B, C, D, the names that must remain and the names destroyed, in
    // order.
    std::function<void(TyList&)> Act;
    const char16_t* Left;
    std::vector<String> Released;
  };
  for (const Case& K : std::vector<Case>{
           {[](TyList& L) { L.Remove(0); }, u"BCD", {u"A"}},
           {[](TyList& L) { L.RemoveN(1, 2); }, u"AD", {u"B", u"C"}},
           {[](TyList& L) { L.RemoveAtBegin(); }, u"BCD", {u"A"}},
           {[](TyList& L) { L.RemoveAtEnd(); }, u"ABC", {u"D"}},
           {[](TyList& L) { L.Clear(2); }, u"AB", {u"C", u"D"}},
           {[](TyList& L) { L.Clear(10); }, u"ABCD", {}},
           {[](TyList& L) { L.Clear(0); }, u"", {u"A", u"B", u"C", u"D"}},
       }) {
    // Elements that only the list holds, so every release destroys one.
    Ref<TyList> L = ListOf({Probe(u"A"), Probe(u"B"), Probe(u"C"), Probe(u"D")});
    Int64 Bytes = BlockBytes(L);
    // The list of the previous round died with its remaining elements, and those releases must not
    // be counted here.
    Destroyed().clear();
    K.Act(*L);
    EXPECT_EQ(K.Left, Names(L));
    EXPECT_EQ(K.Released, Destroyed());
    EXPECT_EQ(Bytes, BlockBytes(L)) << "removals never touch the block";
  }
}

TEST_F(FastObjectList, AnElementsDestructorSeesAConsistentList) {
  // Each dying element checks the list: the count already lowered and every
  // remaining slot a live element. It may even add to the list.
  Ref<TyList> L = New<CyFastObjectList<IyProbe>>();
  // A raw pointer, because a counted reference inside the elements' callbacks would form a cycle
  // and keep the list alive.
  TyList* Raw = L.get();
  std::vector<String> Seen;
  // Builds a temporary reference to the list, so it may only run while the list is alive.
  auto Check = [Raw, &Seen] { Seen.push_back(yInteger::ToStr(Raw->getCount()) + u":" + Names(Ref<TyList>(Raw))); };
  for (const char16_t* N : {u"A", u"B", u"C", u"D", u"E", u"F"}) L->InsertAtEnd(Probe(N, 0, Check));
  L->Remove(1);
  // C and D both report 3:AEF. The gap is closed and the count lowered before the first of them is
  // released, so neither sees a half-finished removal.
  L->RemoveN(1, 2);
  EXPECT_EQ((std::vector<String>{u"5:ACDEF", u"3:AEF", u"3:AEF"}), Seen);
  Seen.clear();
  // G inserts H from its own destructor, while Clear is still busy releasing. E and F die earlier
  // and still see A alone; G then reports two elements.
  L->InsertAtEnd(Probe(u"G", 0, [Raw, Check] {
    Raw->InsertAtEnd(Probe(u"H"));
    Check();
  }));
  L->Clear(1);
  EXPECT_EQ((std::vector<String>{u"1:A", u"1:A", u"2:AH"}), Seen);
  EXPECT_EQ(u"AH", Names(L));
  // A still carries a callback that uses Seen and the list. It has to die here, because at the end
  // of the test Seen is destroyed before the list is.
  L->Clear(0);
}

TEST_F(FastObjectList, BlockFollowsTheCountOnEveryInsertion) {
  Ref<TyList> L = New<CyFastObjectList<IyProbe>>();
  for (int K = 0; K < 3; ++K) L->InsertAtEnd(A);
  EXPECT_EQ(24, BlockBytes(L));
  void* Where = BlockAddress(L);
  // Removing leaves the byte count at 24, and the insertion brings the count back to three slots,
  // so the block neither changes size nor moves.
  L->Remove(1);
  L->InsertAtEnd(B);
  EXPECT_EQ(24, BlockBytes(L));
  EXPECT_EQ(Where, BlockAddress(L)) << "24 bytes still fit the block of 32";

  for (int K = 0; K < 997; ++K) L->InsertAtEnd(A);
  // Two of the 1000 slots remain, yet the block keeps its 8000 bytes in an allocation of 8192.
  L->RemoveN(2, 998);
  EXPECT_EQ(8000, BlockBytes(L));
  EXPECT_EQ(8192, BlockSize(L));
  // The insertion is what fits the block to the count: three slots need 24 bytes, and the
  // allocation drops to 32.
  L->InsertAtEnd(C);
  EXPECT_EQ(24, BlockBytes(L));
  EXPECT_EQ(32, BlockSize(L));
  EXPECT_EQ(u"AAC", Names(L));
  // Opening zero slots at the end is allowed and changes nothing.
  L->InsertBeforeN(3, 0);
  EXPECT_EQ(24, BlockBytes(L));
}

TEST_F(FastObjectList, FindUsesTheSearchedItemsEquality) {
  Ref<TyList> L = ListOf({A, B, A});
  Integer Where = 9;
  // A sits in slots 0 and 2; the lowest match is reported.
  EXPECT_TRUE(L->Find(A, Where));
  EXPECT_EQ(0, Where);
  // Probes compare by value: an equal-looking new object matches B.
  EXPECT_TRUE(L->Find(Probe(u"B2", 2), Where));
  EXPECT_EQ(1, Where);
  // Resets the marker, since a miss must leave the variable untouched.
  Where = 9;
  EXPECT_FALSE(L->Find(C, Where));
  EXPECT_EQ(9, Where);

  // Plain objects are equal only to themselves.
  Ref<IyProbe> P = New<CyPlain>(), Q = New<CyPlain>();
  Ref<TyList> M = ListOf({P});
  EXPECT_TRUE(M->Find(P));
  EXPECT_FALSE(M->Find(Q));
  // A nil item finds a nil slot.
  M->InsertBeforeN(0, 1);
  EXPECT_TRUE(M->Find(nullptr, Where));
  EXPECT_EQ(0, Where);
}

TEST_F(FastObjectList, SortIsHoaresQuicksortByTheElementsOrder) {
  // Two elements of equal value but different names reveal how ties end up.
  Ref<IyProbe> B1 = Probe(u"B1", 2), A0 = Probe(u"A", 1), B2 = Probe(u"B2", 2);
  Ref<TyList> L = ListOf({B1, A0, B2});
  L->Sort();
  // The sort is not stable. With the middle slot as pivot, the first pass exchanges B1 and A, and
  // the pass over B1 and B2 exchanges the two equals, which ends in A, B2, B1.
  EXPECT_EQ(u"AB2B1", Names(L));
  L->Sort(1, 1);
  EXPECT_EQ(u"AB2B1", Names(L));
  Ref<TyList> E = New<CyFastObjectList<IyProbe>>();
  E->Sort();
  EXPECT_EQ(0, E->getCount());

  // Plain objects sort by identity.
  Ref<IyProbe> P = New<CyPlain>(), Q = New<CyPlain>(), R = New<CyPlain>();
  Ref<TyList> M = ListOf({P, Q, R});
  M->Sort();
  // The addresses are compared as integers because the language does not define an order between
  // pointers to unrelated objects.
  for (Integer K = 0; K + 1 < M->getCount(); ++K)
    EXPECT_LT(reinterpret_cast<uintptr_t>(M->getItems(K).Identity()),
              reinterpret_cast<uintptr_t>(M->getItems(K + 1).Identity()));
}

TEST_F(FastObjectList, SortUsesTheWholeSixtyFourBitComparison) {
  // Differences of 2^32 and 2^33 have 0 in their low 32 bits; 2^31 + 1 is
  // negative there.
  Ref<TyList> L = ListOf({Probe(u"c", Int64(1) << 33), Probe(u"a", 0), Probe(u"b", Int64(1) << 32),
                          Probe(u"d", (Int64(1) << 33) + (Int64(1) << 31) + 1)});
  L->Sort();
  EXPECT_EQ(u"abcd", Names(L));
}

TEST_F(FastObjectList, SortAgreesWithTheStandardSortAndKeepsReferences) {
  // A fixed seed keeps the data the same on each run. Drawing 2000 values from 300 possible ones
  // guarantees plenty of duplicates.
  std::mt19937 Random(11);
  std::vector<Ref<IyProbe>> Items;
  for (int K = 0; K < 2000; ++K) Items.push_back(Probe(u"p", static_cast<Int64>(Random() % 300)));
  Ref<TyList> L = New<CyFastObjectList<IyProbe>>(Items);
  L->Sort();
  std::vector<Int64> Sorted, Expected;
  for (auto& P : Items) Expected.push_back(P->Value());
  std::sort(Expected.begin(), Expected.end());
  // Values are compared and not objects, because equal elements may come out in either order. The
  // counts below then show that no reference was lost or doubled.
  for (Integer K = 0; K < L->getCount(); ++K) Sorted.push_back(L->getItems(K)->Value());
  EXPECT_EQ(Expected, Sorted);
  for (auto& P : Items) EXPECT_EQ(2, Count(P));
}

TEST_F(FastObjectList, SortRecursesOnlyIntoTheSmallerPart) {
  // An order on which every partition splits off one element: the middle
  // slot always holds the greatest of its range. Sorting it by recursion
  // into both parts would nest once per element.
  const Integer N = 3000;
  // At tells which original slot's element now stands in each slot, as the simulated partitions
  // move them about.
  std::vector<Integer> At(N);
  for (Integer K = 0; K < N; ++K) At[K] = K;
  std::vector<Int64> Value(N);
  // Gives the middle slot of the current range its greatest value, then repeats the exchange with
  // the last slot that a partition would make. For N = 3 this yields 2, 3, 1: 3 goes last, leaving
  // 2, 1, whose middle slot again holds the greater value.
  for (Integer M = N; M >= 1; --M) {
    Integer Mid = (M - 1) / 2;
    Value[At[Mid]] = M;
    std::swap(At[Mid], At[M - 1]);
  }
  std::vector<Ref<IyProbe>> Items;
  for (Int64 V : Value) Items.push_back(Probe(u"k", V));
  Ref<TyList> L = New<CyFastObjectList<IyProbe>>(Items);

  // Starts at the highest address so that a deeper one can replace it. If none were recorded, the
  // unsigned difference below would be huge and the check would fail.
  CyProbe::DeepestStack = UINTPTR_MAX;
  uintptr_t Top = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  L->Sort();
  // Assumes a stack that grows downwards. One nested call per element would leave under 22 bytes
  // for each of the 3000 frames, so the limit tells the two strategies apart.
  EXPECT_LT(Top - CyProbe::DeepestStack, 64u * 1024u);
  for (Integer K = 0; K < N; ++K) ASSERT_EQ(K + 1, L->getItems(K)->Value());
}

TEST_F(FastObjectList, AFailingComparisonLeavesTheListSound) {
  Ref<TyList> L = ListOf({C, A, B});
  CyProbe::ThrowOnCompare = true;
  EXPECT_THROW(L->Sort(), EConvertError);
  // The switch is static and shared by all probes, so leaving it on would make later comparisons
  // throw too.
  CyProbe::ThrowOnCompare = false;
  EXPECT_EQ(3, L->getCount());
  // The order after an aborted sort is left open; what counts is that each element is still held
  // once by the list.
  for (auto* P : {&A, &B, &C}) EXPECT_EQ(2, Count(*P));
}

TEST_F(FastObjectList, SetItemsSwapAndCloneKeepCountsRight) {
  Ref<TyList> L = ListOf({A, B});
  // Storing the element a slot already holds, and swapping a slot with itself, must neither lose
  // nor add a reference.
  L->setItems(0, A);
  L->Swap(1, 1);
  EXPECT_EQ(2, Count(A));
  L->Swap(0, 1);
  EXPECT_EQ(u"BA", Names(L));
  EXPECT_EQ(2, Count(A));

  {
    // A clone takes its own reference to each element in a block of its own, 16 bytes for two
    // slots. Removing from it leaves the original alone.
    Ref<TyList> K = L->Clone();
    EXPECT_EQ(3, Count(A));
    EXPECT_EQ(16, BlockBytes(K));
    K->RemoveAtEnd();
    EXPECT_EQ(u"B", Names(K));
    EXPECT_EQ(u"BA", Names(L));
  }
  EXPECT_EQ(2, Count(A));
  EXPECT_EQ(0, New<CyFastObjectList<IyProbe>>()->Clone()->getCount());
}

TEST_F(FastObjectList, DestroyingTheListReleasesItsElements) {
  {
    Ref<TyList> L = ListOf({Probe(u"x"), Probe(u"y")});
    // Puts a nil slot between x and y; destruction has to pass over it and still reach y.
    L->InsertBeforeN(1, 1);
  }
  EXPECT_EQ((std::vector<String>{u"x", u"y"}), Destroyed());
}

TEST_F(FastObjectList, TextForms) {
  Ref<TyList> L = ListOf({A, B});
  EXPECT_EQ(u"A;B;", L->getText(u";"));
  EXPECT_EQ(u"B;A;", L->getTextReverse(u";"));
  EXPECT_EQ(u"A, B, ", L->getToStr());
  EXPECT_EQ(u"AB", L->getText(u""));
  Ref<TyList> E = New<CyFastObjectList<IyProbe>>();
  EXPECT_EQ(u"", E->getText(u";"));
  EXPECT_EQ(u"", E->getTextReverse(u";"));
  EXPECT_EQ(u"", E->getToStr());
  L->InsertBeforeN(1, 1);
  // A nil slot cannot be turned into text, so the call raises instead of skipping it.
  EXPECT_THROW(L->getText(u","), CyNilObjectException);
}

TEST_F(FastObjectList, BlockConstructorCopiesTheFirstSlots) {
  Ref<TyList> L = ListOf({A, B, C});
  auto* Cy = dynamic_cast<CyFastObjectList<IyProbe>*>(L.get());
  // Takes the first two slots of another list's block. A is then held by the fixture, by L and by
  // M, which makes 3.
  Ref<TyList> M = New<CyFastObjectList<IyProbe>>(Cy->getItemsBlock(), 2);
  EXPECT_EQ(u"AB", Names(M));
  EXPECT_EQ(3, Count(A));
  // Without a block the requested count of 2 is ignored and the list is empty.
  EXPECT_EQ(0, New<CyFastObjectList<IyProbe>>(Ref<IyMemory>(), 2)->getCount());
}

// A plain object can be held and sorted, but asking for its text ends the process, so this runs in
// a child process.
TEST(FastObjectListDeath, TextOfElementsWithoutATextFormEndsTheProcess) {
  EXPECT_EXIT(
      {
        RecordingUIHost Host;
        Ref<TyList> L = New<CyFastObjectList<IyProbe>>();
        L->InsertAtEnd(New<CyPlain>());
        L->getToStr();
      },
      ::testing::ExitedWithCode(TerminatorExitCode), "");
}

}  // namespace
