// URL comparison as the sorted URL sets and the redirector's caches use it,
// beside a plain ordinal comparison of the same texts; and the checking URL
// constructor beside copying the text.
#include <benchmark/benchmark.h>
#include "BenchMain.h"

#include <algorithm>

#include "IO/URL_y.h"
#include "System/Quill_y.h"

namespace {

const std::vector<String>& Texts() {
  static const std::vector<String> T = [] {
    std::vector<String> R;
    for (int I = 0; I < 10000; ++I)
      R.push_back(u"file:///home/user/projects/p" + yInteger::ToStr(I % 97) + u"/docs/chapter" + yInteger::ToStr(I) +
                  u".xml");
    std::reverse(R.begin(), R.end());
    return R;
  }();
  return T;
}

void BM_SortURLObjects(benchmark::State& State) {
  std::vector<Ref<IyURL>> URLs;
  for (const String& T : Texts()) URLs.push_back(New<CyURL>(T, false));
  for (auto _ : State) {
    std::vector<Ref<IyURL>> V = URLs;
    std::sort(V.begin(), V.end(), [](const Ref<IyURL>& A, const Ref<IyURL>& B) { return A->CompareToObject(B) < 0; });
    benchmark::DoNotOptimize(V.data());
  }
}
BENCHMARK(BM_SortURLObjects);

// Reference: the same sort over the texts with the plain ordinal order.
void BM_SortTexts(benchmark::State& State) {
  for (auto _ : State) {
    std::vector<String> V = Texts();
    std::sort(V.begin(), V.end());
    benchmark::DoNotOptimize(V.data());
  }
}
BENCHMARK(BM_SortTexts);

void BM_CreateCheckedURL(benchmark::State& State) {
  size_t I = 0;
  for (auto _ : State) {
    Ref<IyURL> U = New<CyURL>(Texts()[I++ % Texts().size()]);
    benchmark::DoNotOptimize(U.get());
  }
}
BENCHMARK(BM_CreateCheckedURL);

// Reference: an unchecked URL object over the same text.
void BM_CreateUncheckedURL(benchmark::State& State) {
  size_t I = 0;
  for (auto _ : State) {
    Ref<IyURL> U = New<CyURL>(Texts()[I++ % Texts().size()], false);
    benchmark::DoNotOptimize(U.get());
  }
}
BENCHMARK(BM_CreateUncheckedURL);

}  // namespace

TAVRIX_BENCH_MAIN()
