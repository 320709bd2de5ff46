/*
 * Checks the random generator: a seed fixes the draws after it, draws stay within their bound, and
 * Randomize changes the seed. The tests share the generator's seed, so each sets it before
 * drawing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "System/Random_y.h"

namespace {

std::vector<Integer> Draws(Integer Range, int Count) {
  std::vector<Integer> V;
  for (int I = 0; I < Count; ++I) V.push_back(Random(Range));
  return V;
}

TEST(Random, TheSeedIsTheWholeState) {
  setRandSeed(12345);
  std::vector<Integer> First = Draws(1000, 50);
  // Taken between two batches, so the replay must pass through the same seed halfway.
  NativeUInt Middle = getRandSeed();
  std::vector<Integer> Next = Draws(1000, 50);
  setRandSeed(12345);
  EXPECT_EQ(Draws(1000, 50), First);
  EXPECT_EQ(getRandSeed(), Middle);
  EXPECT_EQ(Draws(1000, 50), Next);
  setRandSeed(12346);
  EXPECT_NE(Draws(1000, 50), First);
}

TEST(Random, DrawsStayBelowTheBoundAndCoverIt) {
  setRandSeed(7);
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(-5), 0);
  EXPECT_EQ(Random(1), 0);
  std::vector<int> Seen(7);
  for (Integer V : Draws(7, 7000)) {
    ASSERT_GE(V, 0);
    ASSERT_LT(V, 7);
    ++Seen[V];
  }
  // 7000 draws over 7 values average 1000 each. The fixed seed keeps the counts the same from run
  // to run.
  for (int N : Seen) {
    EXPECT_GT(N, 850);
    EXPECT_LT(N, 1150);
  }
  for (Integer V : Draws(2147483647, 1000)) ASSERT_GE(V, 0);
}

TEST(Random, RandomizeChangesTheSeed) {
  setRandSeed(1);
  Randomize();
  NativeUInt A = getRandSeed();
  Randomize();
  EXPECT_NE(getRandSeed(), A);
}

}  // namespace
