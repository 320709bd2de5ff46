#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "Support/RecordingUIHost.h"
#include "System/Quill_y.h"

namespace {

void FillPattern(void* P, Int64 Count) {
  auto* B = static_cast<uint8_t*>(P);
  for (Int64 I = 0; I < Count; ++I) B[I] = static_cast<uint8_t>(I + 1);
}

bool HasPattern(const void* P, Int64 Count) {
  auto* B = static_cast<const uint8_t*>(P);
  for (Int64 I = 0; I < Count; ++I)
    if (B[I] != static_cast<uint8_t>(I + 1)) return false;
  return true;
}

TEST(Memory, CapacityIsTheNextPowerOfTwo) {
  const struct {
    Int64 Count, Capacity;
  } Cases[] = {{0, 0},
               {1, 1},
               {2, 2},
               {3, 4},
               {8, 8},
               {9, 16},
               {1000, 1024},
               {(Int64(1) << 40) + 1, Int64(1) << 41},
               {CyMemory::MaxByteCount, CyMemory::MaxByteCount}};
  for (const auto& C : Cases) EXPECT_EQ(C.Capacity, CyMemory::CapacityFor(C.Count)) << C.Count;
}

TEST(Memory, NewBlockIsEmpty) {
  Ref<CyMemory> M = New<CyMemory>();
  EXPECT_EQ(0, M->getByteCount());
  EXPECT_EQ(0, M->getByteSize());
  EXPECT_EQ(nullptr, M->getP());
  Ref<IyMemory> I = M;
  EXPECT_TRUE(Query<IyMemory>(Ref<IyObject>(I)));
}

TEST(Memory, BlockMovesOnlyWhenCrossingAPowerOfTwo) {
  Ref<CyMemory> M = New<CyMemory>();
  EXPECT_EQ(5, M->AllocateBytes(5));  // the count asked for, not the capacity
  EXPECT_EQ(8, M->getByteSize());
  FillPattern(M->getP(), 8);
  void* Before = M->getP();
  for (Int64 Count : {7, 8, 5}) {
    EXPECT_EQ(Count, M->AllocateBytes(Count));
    EXPECT_EQ(Before, M->getP());
    EXPECT_EQ(8, M->getByteSize());
  }
  EXPECT_EQ(9, M->AllocateBytes(9));
  EXPECT_EQ(16, M->getByteSize());
  EXPECT_TRUE(HasPattern(M->getP(), 8));
}

TEST(Memory, BlockShrinksAndFrees) {
  Ref<CyMemory> M = New<CyMemory>();
  M->AllocateBytes(16);
  FillPattern(M->getP(), 16);
  EXPECT_EQ(3, M->AllocateBytes(3));
  EXPECT_EQ(4, M->getByteSize());
  EXPECT_TRUE(HasPattern(M->getP(), 4));

  EXPECT_EQ(0, M->AllocateBytes(0));
  EXPECT_EQ(0, M->getByteCount());
  EXPECT_EQ(0, M->getByteSize());
  EXPECT_EQ(nullptr, M->getP());
}

TEST(Memory, ImpossibleRequestLeavesTheBlockIntact) {
  Ref<CyMemory> M = New<CyMemory>();
  M->AllocateBytes(10);
  FillPattern(M->getP(), 10);
  // Beyond the largest representable capacity the rule would wrap to 0 and
  // leave a huge byte count over a freed block.
  EXPECT_THROW(M->AllocateBytes(CyMemory::MaxByteCount + 1), std::bad_alloc);
  EXPECT_THROW(M->AllocateBytes(-1), std::bad_alloc);
  // The sanitizer's allocator ends the process on a request this large
  // (g++ names the sanitizer with a macro, clang with a feature).
#if defined(__SANITIZE_ADDRESS__)
#define TAVRIX_MEMORY_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVRIX_MEMORY_TEST_ASAN 1
#endif
#endif
#if !defined(TAVRIX_MEMORY_TEST_ASAN)
  EXPECT_THROW(M->AllocateBytes(CyMemory::MaxByteCount), std::bad_alloc);
#endif
  EXPECT_EQ(10, M->getByteCount());
  EXPECT_EQ(16, M->getByteSize());
  EXPECT_TRUE(HasPattern(M->getP(), 10));
}

TEST(MemoryFixed, HoldsExactlyItsCount) {
  Ref<IyMemoryFixed> Zero = New<CyMemoryFixed>(0);
  EXPECT_EQ(0, Zero->getCount());
  EXPECT_NE(nullptr, Zero->getP());

  Ref<IyMemoryFixed> M = New<CyMemoryFixed>(100);
  EXPECT_EQ(100, M->getCount());
  FillPattern(M->getP(), 100);  // the sanitizer build catches a short block
  EXPECT_TRUE(HasPattern(M->getP(), 100));
  EXPECT_THROW(New<CyMemoryFixed>(-1), std::bad_alloc);
}

TEST(MemoryFixedDeathTest, ExhaustedMemoryEndsThroughTheTerminator) {
  // The child of the death test starts anew and reads these options; the
  // sanitizer's allocator then answers nil as the system allocator does.
  const char* Old = std::getenv("ASAN_OPTIONS");
  std::string Options = std::string(Old ? Old : "") + ":allocator_may_return_null=1";
  setenv("ASAN_OPTIONS", Options.c_str(), 1);
  EXPECT_EXIT(
      {
        RecordingUIHost Host;
        Host.Answer = 1;
        New<CyMemoryFixed>(Int64(1) << 62);
      },
      ::testing::ExitedWithCode(TerminatorExitCode), "");
  if (Old) setenv("ASAN_OPTIONS", Old, 1);
  else unsetenv("ASAN_OPTIONS");
}

}  // namespace
