// The coordinate values, the layout cache and the wrap of one line, over
// synthetic widths (every character 10 pixels, the end-of-line mark 1).
#include <gtest/gtest.h>

#include <set>

#include "Editor/LineMapper_y.h"

namespace {

// The measure of the canvas for monospaced text: Count + 3 entries.
void Measure(StringView Text, Integer CharWidth, TyArrayOfInteger& dXs, TyArrayOfInteger& Xs) {
  const Integer Count = static_cast<Integer>(Text.size());
  dXs.assign(static_cast<size_t>(Count) + 3, 0);
  Xs.assign(static_cast<size_t>(Count) + 3, 0);
  for (Integer I = 1; I <= Count; ++I) {
    dXs[I] = CharWidth;
    Xs[I] = Xs[I - 1] + CharWidth;
  }
  dXs[Count + 1] = 1;
  Xs[Count + 1] = Xs[Count] + 1;
  Xs[Count + 2] = 1000;
  dXs[Count + 2] = 1000 - Xs[Count + 1];
}

struct TyWrapped {
  TyArrayOfInteger dXs, Xs, Ys, Heads, Tails, XHeads, XTails;
};

TyWrapped WrapText(StringView Text, Integer Width, Integer CharHeight = 16) {
  TyWrapped W;
  Measure(Text, 10, W.dXs, W.Xs);
  const Integer Count = static_cast<Integer>(Text.size());
  FindRowHeads(Width, Text.data(), Count, W.dXs, W.Xs, W.Heads, W.XHeads);
  FinishWrapInfo(CharHeight, Count, W.dXs, W.Xs, W.Ys, W.Heads, W.Tails, W.XHeads, W.XTails);
  return W;
}

TEST(WrapValues, OrderTextAndForeignComparison) {
  EXPECT_LT(MakeLineRow(3, 0)->CompareToObject(MakeLineRow(3, 1)), 0);
  EXPECT_LT(MakeLineRow(3, 1)->CompareToObject(MakeLineRow(4, 0)), 0);
  EXPECT_GT(MakeLineRowOffset(3, 1, 5)->CompareToObject(MakeLineRowOffset(3, 1, 4)), 0);
  EXPECT_EQ(MakeLineRowOffset(3, 1, 4)->CompareToObject(MakeLineRowOffset(3, 1, 4)), 0);
  EXPECT_EQ(MakeLineRowOffset(12, 2, 7)->getToStr(), u"12:2:7");
  // Another kind of object: identity order, no failure, never 0.
  Ref<IyObject> Line = New<CyLine>(5);
  Ref<IyObject> Row = New<CyRow>(5);
  EXPECT_NE(Line->CompareToObject(Row), 0);
  EXPECT_EQ(New<CyOffset>(4)->Add(-3)->getOffset(), 1);
  Ref<CyXY> XY = New<CyXY>(TPoint64{5000000000LL, -2});
  EXPECT_EQ(XY->getPoint64().X, 5000000000LL);
  EXPECT_EQ(XY->getDisplayPoint()->getY(), -2);
}

TEST(WrapInfoCache, FillsSlotsInOrderAndEvictsTheLeastRecentlyUsed) {
  Ref<CyWrapInfoCache> Cache = New<CyWrapInfoCache>();
  std::vector<Ref<IyWrapInfo>> First(100);
  for (Int64 K = 0; K < 100; ++K) EXPECT_FALSE(Cache->Retrieve(1000 + K, First[K]));
  Ref<IyWrapInfo> W;
  // Key 1000 is asked for again (a line painted every time): it stays.
  EXPECT_TRUE(Cache->Retrieve(1000, W));
  EXPECT_TRUE(W == First[0]);
  EXPECT_FALSE(Cache->Retrieve(2000, W));  // takes slot 1 (key 1001), the oldest now
  EXPECT_TRUE(Cache->Retrieve(1000, W));
  EXPECT_FALSE(Cache->Retrieve(1001, W));  // evicted: a new, empty layout
  EXPECT_FALSE(W == First[1]);
  EXPECT_TRUE(W->getOffsetHeads().empty());
  Cache->Clear();
  EXPECT_FALSE(Cache->Retrieve(1000, W));
}

// A miss for the line number asked for last (its text changed) takes that
// lookup's slot; a miss for another line, or one that names no line, the
// least recently used.
TEST(WrapInfoCache, ALineWhoseTextChangedTakesItsOwnSlot) {
  Ref<CyWrapInfoCache> Cache = New<CyWrapInfoCache>();
  std::vector<Ref<IyWrapInfo>> First(100);
  for (Int64 K = 0; K < 100; ++K) EXPECT_FALSE(Cache->Retrieve(1000 + K, First[K], K + 1));
  Ref<IyWrapInfo> W;
  EXPECT_TRUE(Cache->Retrieve(1050, W, 51));
  // Line 51 typed into: its new layout goes where its old one was, and the
  // oldest (key 1000) stays.
  EXPECT_FALSE(Cache->Retrieve(2000, W, 51));
  EXPECT_TRUE(Cache->Retrieve(1000, W, 1));
  EXPECT_FALSE(Cache->Retrieve(1050, W, 51));  // gone: takes the oldest slot (key 1001)
  // A change of line 51 asked for after a lookup of line 1 takes the
  // oldest slot (key 1002), and line 51's layout stays.
  EXPECT_TRUE(Cache->Retrieve(1000, W, 1));
  EXPECT_FALSE(Cache->Retrieve(2001, W, 51));
  EXPECT_TRUE(Cache->Retrieve(1050, W, 51));
  EXPECT_FALSE(Cache->Retrieve(1002, W, 3));
  // A lookup that names no line never takes the last one's slot.
  EXPECT_FALSE(Cache->Retrieve(3000, W));
  EXPECT_FALSE(Cache->Retrieve(3001, W));
  EXPECT_TRUE(Cache->Retrieve(3000, W));
}

TEST(WrapInfoCache, AlwaysFindsAVictimAfterManyLookups) {
  // Far more lookups than slots, every one a hit on the same keys but one:
  // the stamps grow past any 32-bit limit the algorithm could rely on.
  Ref<CyWrapInfoCache> Cache = New<CyWrapInfoCache>();
  Ref<IyWrapInfo> W;
  for (Int64 K = 0; K < 100; ++K) Cache->Retrieve(K, W);
  for (Integer Round = 0; Round < 300000; ++Round) Cache->Retrieve(Round % 99, W);
  EXPECT_FALSE(Cache->Retrieve(5000, W));
  EXPECT_FALSE(Cache->Retrieve(99, W));  // the one never refreshed was the victim
}

TEST(LineWrap, BreaksAtTheWordAfterWhitespace) {
  // "aaa bbb ccc": 80 pixels hold "aaa bbb " but not the first c.
  TyWrapped W = WrapText(u"aaa bbb ccc", 80);
  EXPECT_EQ(W.Heads, (TyArrayOfInteger{0, 8}));
  EXPECT_EQ(W.Tails, (TyArrayOfInteger{7, 11}));
  EXPECT_EQ(W.XHeads, (TyArrayOfInteger{0, 80}));
  EXPECT_EQ(W.XTails, (TyArrayOfInteger{80, 31}));
  // Relative x and row y: character 8 starts row 1 at x 0.
  EXPECT_EQ(W.Xs[8], 0);
  EXPECT_EQ(W.Xs[7], 70);
  EXPECT_EQ(W.Ys[7], 0);
  EXPECT_EQ(W.Ys[8], 16);
  EXPECT_EQ(W.Xs[13], 1000);  // the window width stays absolute
}

TEST(LineWrap, RowShapesTable) {
  struct TyCase {
    const char16_t* Text;
    Integer Width;
    TyArrayOfInteger Heads;
  };
  const TyCase Cases[] = {
      {u"abcdefghij", 35, {0, 3, 6, 9}},  // a long word is cut where it no longer fits
      {u"abc", 5, {0, 1, 2, 3}},          // narrower than a character: one per row, the mark alone last
      {u"abcd", 40, {0, 4}},              // the text fits, the end-of-line mark does not
      {u"abcd", 41, {0}},                 // both fit
      {u"ab   cd", 40, {0, 4}},           // a run of blanks breaks where it overflows
      {u"ab cd ef", 45, {0, 3, 6}},       // each row starts at a word
      {u"ab ", 30, {0, 3}},               // the mark alone after trailing whitespace
      {u"", 5, {0}},                      // an empty line is one row
      {u"a\tb", 25, {0, 2}},              // a tab is whitespace too
  };
  for (const TyCase& C : Cases) {
    TyWrapped W = WrapText(C.Text, C.Width);
    EXPECT_EQ(W.Heads, C.Heads) << "text \"" << String(C.Text).size() << "\" width " << C.Width;
    // Every row holds its heads to tails without gaps; the last ends at the mark.
    for (size_t K = 0; K + 1 < W.Heads.size(); ++K) EXPECT_EQ(W.Tails[K], W.Heads[K + 1] - 1);
    EXPECT_EQ(W.Tails.back(), static_cast<Integer>(String(C.Text).size()));
  }
}

}  // namespace
