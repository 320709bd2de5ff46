/*
 * Checks a reference-counting list with positions from 1 and the stack built on it. The tests
 * compare the names in order and also count references and destructions, because a list that shows
 * the right items may still hold one too many or too few. Position errors are expected as
 * assertions at a given line of the list's unit, which tells the lower bound check from the upper
 * one. They must come before any change to the list.
 */
#include <vector>

#include "CollectionProbes.h"
#include "Collections/ObjectList18_xT.h"

namespace {

using namespace probes;

constexpr StringView ListUnit = u"Source\\Collections\\ObjectList18_xT";

Ref<IxObjectList18<IxProbe>> NewList() { return New<TxObjectList18<IxProbe>>(); }

// A nil item prints as a dash, so it still shows up in the compared string.
String Names(IxObjectList18<IxProbe>& L) {
  String S;
  for (Integer I = 1; I <= L.getCount(); ++I) {
    Ref<IxProbe> P = L.getItems(I);
    S += P ? P->Name() : u"-";
  }
  return S;
}

TEST(TxObjectList18Test, PositionChecksFailBeforeAnyChange) {
  struct Case {
    const char* What;
    std::function<void(IxObjectList18<IxProbe>&)> Code;
    // The assertion line expected. The bounds have separate checks, so a call below 1 and one
    // above the limit fail at different lines.
    Integer Line;
  };
  Ref<IxProbe> X = Probe(u"x");
  const std::vector<Case> Cases = {
      {"InsertBefore 0", [&](auto& L) { L.InsertBefore(0, X); }, 105},
      {"InsertBefore Count+2", [&](auto& L) { L.InsertBefore(L.getCount() + 2, X); }, 106},
      {"Remove 0", [](auto& L) { L.Remove(0); }, 156},
      {"Remove Count+1", [](auto& L) { L.Remove(L.getCount() + 1); }, 157},
      {"getItems 0", [](auto& L) { L.getItems(0); }, 253},
      {"getItems Count+1", [](auto& L) { L.getItems(L.getCount() + 1); }, 254},
      {"setItems 0", [&](auto& L) { L.setItems(0, X); }, 267},
      {"setItems Count+1", [&](auto& L) { L.setItems(L.getCount() + 1, X); }, 268},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.What);
    // A fresh list for each case keeps one failure from affecting the next.
    Ref<IxObjectList18<IxProbe>> L = NewList();
    L->InsertAtEnd(Probe(u"a"));
    L->InsertAtEnd(Probe(u"b"));
    ExpectAssertion([&] { C.Code(*L); }, ListUnit, C.Line);
    EXPECT_EQ(u"ab", Names(*L));
    // The one reference is the local X, so a refused call has not kept a reference to it.
    EXPECT_EQ(1, Refs(X));
  }
}

TEST(TxObjectList18Test, EmptyListRefusesEveryPosition) {
  constexpr Integer AssertInsertUpToEnd = 106;
  constexpr Integer AssertRemoveFrom1 = 156;
  constexpr Integer AssertRemoveUpToCount = 157;
  constexpr Integer AssertGetUpToCount = 254;
  Ref<IxObjectList18<IxProbe>> L = NewList();
  EXPECT_EQ(0, L->getCount());
  ExpectAssertion([&] { L->getItems(1); }, ListUnit, AssertGetUpToCount);
  ExpectAssertion([&] { L->Remove(1); }, ListUnit, AssertRemoveUpToCount);
  // On an empty list removing the first item asks for position 1 and fails the upper check, while
  // removing the last asks for position 0 and fails the lower one.
  ExpectAssertion([&] { L->RemoveAtBegin(); }, ListUnit, AssertRemoveUpToCount);
  ExpectAssertion([&] { L->RemoveAtEnd(); }, ListUnit, AssertRemoveFrom1);
  ExpectAssertion([&] { L->InsertBefore(2, Probe(u"x")); }, ListUnit, AssertInsertUpToEnd);
  // Position 1 is Count + 1 in an empty list, so this insertion is allowed.
  L->InsertBefore(1, Probe(u"a"));
  EXPECT_EQ(u"a", Names(*L));
}

TEST(TxObjectList18Test, InsertsAndRemovesKeepOrderAndCounts) {
  Ref<IxObjectList18<IxProbe>> L = NewList();
  Ref<IxProbe> A = Probe(u"a");
  L->InsertAtEnd(A);
  L->InsertAtEnd(Probe(u"b"));
  L->InsertAtEnd(Probe(u"c"));
  L->InsertAtBegin(Probe(u"d"));
  EXPECT_EQ(u"dabc", Names(*L));
  L->InsertBefore(3, Probe(u"e"));
  EXPECT_EQ(u"daebc", Names(*L));
  L->InsertBefore(L->getCount() + 1, Probe(u"f"));
  EXPECT_EQ(u"daebcf", Names(*L));
  EXPECT_EQ(2, Refs(A));  // the list holds exactly one reference

  L->Remove(2);
  EXPECT_EQ(u"debcf", Names(*L));
  EXPECT_EQ(1, Refs(A));
  L->RemoveAtEnd();
  L->RemoveAtBegin();
  EXPECT_EQ(u"ebc", Names(*L));
}

TEST(TxObjectList18Test, GrowingAcrossManyBlockSizesKeepsEveryItem) {
  // Every power of two moves the block; items must follow it.
  Ref<IxObjectList18<IxProbe>> L = NewList();
  std::vector<Ref<IxProbe>> Items;
  for (int I = 0; I < 100; ++I) {
    Items.push_back(Probe(String(1, Char(u'0' + I % 10))));
    // Odd numbers are appended and even ones put in front, so both ends are exercised while the
    // block grows.
    if (I % 2) L->InsertAtEnd(Items.back());
    else L->InsertAtBegin(Items.back());
  }
  ASSERT_EQ(100, L->getCount());
  for (int I = 0; I < 100; ++I) {
    Integer Where = -1;
    ASSERT_TRUE(L->Find(Items[I], Where));
    // The 50 even items stand reversed in positions 1 to 50: item 0 is at 50 and item 98 at 50 -
    // 49 = 1. The odd ones follow in order: item 1 is at 51 and item 99 at 51 + 49 = 100.
    const Integer Expected = I % 2 ? 51 + I / 2 : 50 - I / 2;
    EXPECT_EQ(Expected, Where);
    EXPECT_EQ(2, Refs(Items[I]));
  }
  // Shrink by removals, then refit by one insertion.
  for (int I = 0; I < 97; ++I) L->RemoveAtEnd();
  // Three items are left before this insertion, which makes four. Item 0 stood at position 50 and
  // was among those removed, so its second reference is a new one.
  L->InsertBefore(2, Items[0]);
  EXPECT_EQ(4, L->getCount());
  EXPECT_EQ(2, Refs(Items[0]));
}

TEST(TxObjectList18Test, FindComparesReferencesOnly) {
  Ref<IxObjectList18<IxObject>> L = New<TxObjectList18<IxObject>>();
  Ref<IxObject> A = Token(1), B = Token(2), SameKeyAsA = Token(1);
  Integer Where = 42;
  EXPECT_FALSE(L->Find(A, Where));
  L->InsertAtEnd(A);
  L->InsertAtEnd(B);
  L->InsertAtEnd(nullptr);
  L->InsertAtEnd(A);
  EXPECT_TRUE(L->Find(A, Where));
  EXPECT_EQ(1, Where);  // the lower of two positions
  EXPECT_TRUE(L->Find(B, Where));
  EXPECT_EQ(2, Where);
  // Nil can be stored and searched for like any other reference.
  EXPECT_TRUE(L->Find(nullptr, Where));
  EXPECT_EQ(3, Where);
  Where = 42;
  EXPECT_FALSE(L->Find(SameKeyAsA, Where));  // equal in value, another object
  EXPECT_EQ(42, Where);
  EXPECT_TRUE(L->getItems(3) == nullptr);
}

TEST(TxObjectList18Test, SetItemsCountsReferences) {
  Ref<IxObjectList18<IxProbe>> L = NewList();
  Ref<IxProbe> A = Probe(u"a"), B = Probe(u"b");
  L->InsertAtEnd(A);
  // Storing an item over itself must leave the count at two, one for A and one for the list.
  // Releasing without taking a new reference would show here as one.
  L->setItems(1, A);
  EXPECT_EQ(2, Refs(A));
  L->setItems(1, B);
  EXPECT_EQ(1, Refs(A));
  EXPECT_EQ(2, Refs(B));
  L->setItems(1, nullptr);
  EXPECT_EQ(1, Refs(B));
  EXPECT_EQ(u"-", Names(*L));
}

TEST(TxObjectList18Test, ClearAndDestructionReleaseEachItemOnce) {
  int Destroyed = 0;
  Ref<IxObjectList18<IxProbe>> L = NewList();
  // The list holds the one lasting reference to these probes, so Clear destroys them and the
  // counter shows it at once.
  for (int I = 0; I < 5; ++I) L->InsertAtEnd(Probe(u"x", &Destroyed));
  L->Clear();
  EXPECT_EQ(5, Destroyed);
  EXPECT_EQ(0, L->getCount());
  L->InsertAtEnd(Probe(u"y", &Destroyed));
  L->InsertAtEnd(Probe(u"z", &Destroyed));
  EXPECT_EQ(u"yz", Names(*L));
  L = nullptr;
  // The five from the clear plus the two still in the list when its last reference goes.
  EXPECT_EQ(7, Destroyed);
}

TEST(TxObjectStack18Test, PushPopAndPeek) {
  constexpr Integer AssertGetFrom1 = 253;
  Ref<IxObjectStack18<IxProbe>> S = New<TxObjectStack18<IxProbe>>();
  EXPECT_TRUE(S->Peek(0) == nullptr);
  Ref<IxProbe> A = Probe(u"a");
  EXPECT_TRUE(S->Push(A) == A);
  S->Push(Probe(u"b"));
  S->Push(Probe(u"c"));
  EXPECT_EQ(3, S->getCount());
  // Peek counts down from the top: 0 is the newest entry, and 2 the oldest of three. An index
  // outside that range gives nil instead of an assertion.
  EXPECT_EQ(u"c", S->Peek(0)->Name());
  EXPECT_EQ(u"a", S->Peek(2)->Name());
  EXPECT_TRUE(S->Peek(3) == nullptr);
  EXPECT_TRUE(S->Peek(-1) == nullptr);
  // The smallest 32-bit value, written as a subtraction because 2147483648 does not fit an int.
  // Subtracting it from the count in 32 bits would overflow, so the index has to be checked first.
  EXPECT_TRUE(S->Peek(-2147483647 - 1) == nullptr);
  EXPECT_EQ(u"c", S->Pop()->Name());
  EXPECT_EQ(u"b", S->Pop()->Name());
  EXPECT_TRUE(S->Pop() == A);
  EXPECT_EQ(1, Refs(A));
  // Unlike Peek, Pop on an empty stack is an error. It surfaces as the list's lower bound check,
  // since the top position of an empty stack is 0.
  ExpectAssertion([&] { S->Pop(); }, ListUnit, AssertGetFrom1);
  S->Push(A);
  S->Clear();
  EXPECT_EQ(0, S->getCount());
  EXPECT_EQ(1, Refs(A));
}

}  // namespace
