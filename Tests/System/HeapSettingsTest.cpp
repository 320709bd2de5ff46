#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "System/HeapSettings_y.h"

namespace {

long ThreadFaults() {
  rusage U{};
  getrusage(RUSAGE_THREAD, &U);
  return U.ru_minflt;
}

// Allocates Total bytes in blocks of Block bytes, writes every page, frees
// them all; answers the page faults of the calling thread meanwhile.
long FillAndFree(size_t Total, size_t Block) {
  std::vector<char*> Blocks;
  const long Before = ThreadFaults();
  for (size_t Done = 0; Done < Total; Done += Block) {
    char* P = static_cast<char*>(std::malloc(Block));
    if (!P) return -1;
    for (size_t I = 0; I < Block; I += 4096) P[I] = 1;
    Blocks.push_back(P);
  }
  const long Faults = ThreadFaults() - Before;
  for (char* P : Blocks) std::free(P);
  return Faults;
}

}  // namespace

// The test runner's start-up set the heap's settings: a working set freed by
// a thread is there for its next round, on the main heap and on a thread's
// own heap (whose 64 MB sub-heaps the library would otherwise give back),
// in small blocks and in blocks of a few megabytes.
// The sanitizer's allocator replaces the C library's heap, whose settings
// then have nothing to act on (g++ names the sanitizer with a macro, clang
// with a feature).
#if defined(__SANITIZE_ADDRESS__)
#define TAVRIX_HEAP_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVRIX_HEAP_TEST_ASAN 1
#endif
#endif
TEST(HeapSettings, AFreedWorkingSetIsReusedWithoutFreshPages) {
#if defined(TAVRIX_HEAP_TEST_ASAN)
  GTEST_SKIP() << "the sanitizer's allocator has no such settings";
#endif
  struct TyCase {
    bool OnThread;
    size_t Total, Block;
  };
  const TyCase Cases[] = {
      {false, size_t(48) << 20, 200},
      {true, size_t(48) << 20, 200},
      {true, size_t(150) << 20, 4000},
      {true, size_t(48) << 20, size_t(2) << 20},
      {false, size_t(48) << 20, size_t(3) << 20},
  };
  for (const TyCase& C : Cases) {
    long First = 0, Second = 0;
    auto Rounds = [&] {
      First = FillAndFree(C.Total, C.Block);
      Second = FillAndFree(C.Total, C.Block);
    };
    if (C.OnThread) std::thread(Rounds).join();
    else Rounds();
    const long Pages = long(C.Total / 4096);
    SCOPED_TRACE(testing::Message() << "thread " << C.OnThread << ", " << C.Total << " bytes in blocks of " << C.Block);
    // The first round may find pages left by earlier tests; the second
    // touches at most a tenth of its pages afresh.
    EXPECT_LT(Second, Pages / 10) << "first round " << First;
  }
}

TEST(HeapSettings, SettingThemAgainIsAccepted) {
#if defined(TAVRIX_HEAP_TEST_ASAN)
  GTEST_SKIP() << "the sanitizer's allocator has no such settings";
#endif
  EXPECT_TRUE(SetHeapSettings());
}
