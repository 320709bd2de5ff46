/*
 * Checks the raw memory helpers on small arrays, comparing the whole array after most writes so
 * that a step past the count shows up as well as a wrong value.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "System/Quill_y.h"

namespace {

using Bytes6 = std::array<uint8_t, 6>;

TEST(MemoryRoutines, MoveBytesHandlesOverlapInBothDirections) {
  Bytes6 Forward{1, 2, 3, 4, 5, 6};
  // Copying byte by byte from the front would spread the first 1 and give 1, 1, 1, 1, 1, 6.
  MoveBytes(&Forward[0], &Forward[1], 4);  // source first, then destination
  EXPECT_EQ((Bytes6{1, 1, 2, 3, 4, 6}), Forward);

  Bytes6 Backward{1, 2, 3, 4, 5, 6};
  MoveBytes(&Backward[1], &Backward[0], 4);
  EXPECT_EQ((Bytes6{2, 3, 4, 5, 5, 6}), Backward);

  Bytes6 Untouched{1, 2, 3, 4, 5, 6};
  MoveBytes(nullptr, &Untouched[0], 0);
  EXPECT_EQ((Bytes6{1, 2, 3, 4, 5, 6}), Untouched);
}

TEST(MemoryRoutines, SameBytesComparesRanges) {
  const uint8_t A[] = {1, 2, 3};
  const uint8_t B[] = {1, 2, 4};
  EXPECT_TRUE(SameBytes(A, B, 2));
  EXPECT_FALSE(SameBytes(A, B, 3));
  EXPECT_TRUE(SameBytes(A, B + 2, 0));  // a count of 0 is always equal
  EXPECT_TRUE(SameBytes(nullptr, nullptr, 0));
}

TEST(MemoryRoutines, FillBytesTakesCountBeforeValue) {
  for (auto Fill : {&FillBytes, &FillBytes2}) {
    Bytes6 B{};
    // Count and value are both numbers, so swapped arguments could go unnoticed by the compiler.
    // Starting at index 1 leaves untouched bytes on both sides.
    Fill(&B[1], 3, 0xAB);
    EXPECT_EQ((Bytes6{0, 0xAB, 0xAB, 0xAB, 0, 0}), B);
  }
}

TEST(MemoryRoutines, IntegerRoutinesStayInsideTheirCount) {
  for (auto Fill : {&FillIntegers, &FillIntegers2}) {
    std::array<Integer, 4> I{1, 1, 1, 1};
    Fill(I.data(), 3, -7);
    EXPECT_EQ((std::array<Integer, 4>{-7, -7, -7, 1}), I);
    Fill(I.data(), 0, 9);
    // A negative count writes nothing, just like zero.
    Fill(I.data(), -1, 9);
    EXPECT_EQ((std::array<Integer, 4>{-7, -7, -7, 1}), I);
  }

  std::array<Integer, 5> R{5, 7, 5, 9, 5};
  // The last 5 lies outside the count of 4 and must survive.
  ReplaceIntegers(R.data(), 4, 5, 0);
  EXPECT_EQ((std::array<Integer, 5>{0, 7, 0, 9, 5}), R);
  ReplaceIntegers(R.data(), -3, 0, 1);
  EXPECT_EQ((std::array<Integer, 5>{0, 7, 0, 9, 5}), R);
}

TEST(MemoryRoutines, PointAndRectangleFieldsInOrder) {
  // Different values per field reveal any swapped pair.
  TPoint P = MakePoint(-3, 8);
  EXPECT_EQ(-3, P.X);
  EXPECT_EQ(8, P.Y);
  TRect R = MakeRect(1, 2, 3, 4);
  EXPECT_EQ(1, R.Left);
  EXPECT_EQ(2, R.Top);
  EXPECT_EQ(3, R.Right);
  EXPECT_EQ(4, R.Bottom);
}

}  // namespace
