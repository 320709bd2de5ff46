/*
 * Checks a tape made of two stacks, chosen by the sign of a direction: negative for undo, positive
 * for redo. Move takes the top entry of one side, puts it on top of the other and returns it, so
 * moving back and forth restores the original order. Side prints one side from the bottom up.
 */
#include "CollectionProbes.h"
#include "Collections/ObjectTape18_xT.h"

namespace {

using namespace probes;

constexpr Integer Undo = -1, Redo = 1;

// The entries of one side, bottom first.
String Side(IxObjectTape18<IxProbe>& T, Integer Direction) {
  String S;
  // Peek counts from the top, so the loop runs from the highest index, the bottom entry, down to
  // 0.
  for (Integer I = T.getCount(Direction) - 1; I >= 0; --I) S += T.Peek(Direction, I)->Name();
  return S;
}

Ref<IxObjectTape18<IxProbe>> TapeOfABC() {
  Ref<IxObjectTape18<IxProbe>> T = New<TxObjectTape18<IxProbe>>();
  for (const char16_t* N : {u"a", u"b", u"c"}) T->Add(Undo, Probe(N));
  return T;
}

TEST(TxObjectTape18Test, UndoAndRedoMoveTheTopEntryAcross) {
  Ref<IxObjectTape18<IxProbe>> T = TapeOfABC();
  EXPECT_EQ(u"c", T->Move(Undo)->Name());
  EXPECT_EQ(u"ab", Side(*T, Undo));
  EXPECT_EQ(u"c", Side(*T, Redo));
  EXPECT_EQ(u"b", T->Peek(Undo, 0)->Name());
  EXPECT_EQ(u"c", T->Peek(Redo, 0)->Name());
  EXPECT_EQ(u"c", T->Move(Redo)->Name());
  EXPECT_EQ(u"abc", Side(*T, Undo));
  EXPECT_EQ(0, T->getCount(Redo));
  EXPECT_TRUE(T->Peek(Redo, 0) == nullptr);
}

TEST(TxObjectTape18Test, AddingAfterUndoLeavesTheRedoSideToTheUser) {
  Ref<IxObjectTape18<IxProbe>> T = TapeOfABC();
  T->Move(Undo);
  T->Move(Undo);
  T->Add(Undo, Probe(u"d"));
  EXPECT_EQ(u"ad", Side(*T, Undo));
  EXPECT_EQ(u"cb", Side(*T, Redo));  // c at the bottom, b on top
  // Adding does not drop the undone entries; a caller that starts a new branch has to clear the
  // redo side itself.
  T->Clear(Redo);
  EXPECT_EQ(0, T->getCount(Redo));
  EXPECT_EQ(2, T->getCount(Undo));
}

TEST(TxObjectTape18Test, DirectionZeroNamesNeitherSide) {
  Ref<IxObjectTape18<IxProbe>> T = TapeOfABC();
  Ref<IxProbe> X = Probe(u"x");
  T->Add(0, X);
  T->Clear(0);
  EXPECT_TRUE(T->Move(0) == nullptr);
  EXPECT_TRUE(T->Peek(0, 0) == nullptr);
  EXPECT_EQ(0, T->getCount(0));
  EXPECT_EQ(u"abc", Side(*T, Undo));
  EXPECT_EQ(0, T->getCount(Redo));
  // X has its local reference alone, so the call with direction 0 stored it nowhere.
  EXPECT_EQ(1, Refs(X));
}

TEST(TxObjectTape18Test, MovingFromAnEmptySideFailsAndChangesNothing) {
  constexpr Integer AssertGetFrom1 = 253;
  Ref<IxObjectTape18<IxProbe>> T = TapeOfABC();
  // Taking the entry from the empty side fails before anything reaches the other one.
  ExpectAssertion([&] { T->Move(Redo); }, u"Source\\Collections\\ObjectList18_xT", AssertGetFrom1);
  EXPECT_EQ(u"abc", Side(*T, Undo));
  EXPECT_EQ(0, T->getCount(Redo));
}

}  // namespace
