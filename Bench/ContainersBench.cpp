// The fast containers beside the standard ones on the same data:
//   - appending 1,000,000 references (CyFastObjectList against
//     std::vector<Ref<IyObject>>) and 1,000,000 integers;
//   - inserting 20,000 references at the front (against a vector of raw
//     pointers holding counted references, and a vector of references);
//   - sorting 1,000,000 boxed integers by their CompareToObject (CyFastObjectList
//     against std::sort over a vector of the same references) and
//     1,000,000 integers;
//   - 1,000,000 look-ups in a CyFastStringDictionary of 100,000 keys against
//     a binary search (std::lower_bound) over a sorted vector of the keys.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "BenchInputs.h"
#include "Collections/Fast/FastDictionary_y.h"
#include "Collections/Fast/FastList_y.h"
#include "System/Boxed_y.h"
#include "System/Quill_y.h"

namespace {

// Length of both shared input lists and of the look-up list. Million - 1 is also used as the index
// of the last appended integer, so the inputs must be at least this long.
constexpr Integer Million = 1000000;
// Must not exceed Million, because the front insertions index Objects() up to FrontCount - 1. The
// work grows with its square: in a vector, insertion K moves K items, so 20,000 insertions move
// 199,990,000.
constexpr Integer FrontCount = 20000;

// Built on the first call and then shared by the append, front and sort benchmarks, which must
// leave it unchanged. The list holds a reference to each object until the program ends. The fixed
// seed gives the same values in the same order in every run.
const std::vector<Ref<IyObject>>& Objects() {
  static const std::vector<Ref<IyObject>> Items = [] {
    std::mt19937 Random(1);
    std::vector<Ref<IyObject>> R;
    R.reserve(Million);
    for (Integer K = 0; K < Million; ++K) R.emplace_back(New<CyInteger>(static_cast<Integer>(Random())));
    return R;
  }();
  return Items;
}

// Integer counterpart of Objects(), with its own seed and the same rule: callers read it or copy
// it, but never reorder it.
const std::vector<Integer>& Integers() {
  static const std::vector<Integer> Values = [] {
    std::mt19937 Random(2);
    std::vector<Integer> R(Million);
    for (Integer& V : R) V = static_cast<Integer>(Random());
    return R;
  }();
  return Values;
}

// The list is made and released inside the timed round, so its growth, the counting of a million
// references and their release are all part of the figure. The vector twin below does the same,
// without a reserve.
void AppendReferences_Fast(benchmark::State& State) {
  const auto& Items = Objects();
  for (auto _ : State) {
    Ref<IyFastObjectList<IyObject>> L = New<CyFastObjectList<IyObject>>();
    for (const Ref<IyObject>& O : Items) L->InsertAtEnd(O);
    benchmark::DoNotOptimize(L->getCount());
  }
}
// No iteration count is set, so the library chooses how many rounds to run. Each round must
// therefore start from the same state as the first.
BENCHMARK(AppendReferences_Fast)->Unit(benchmark::kMillisecond);

void AppendReferences_StdVector(benchmark::State& State) {
  const auto& Items = Objects();
  for (auto _ : State) {
    std::vector<Ref<IyObject>> V;
    for (const Ref<IyObject>& O : Items) V.push_back(O);
    benchmark::DoNotOptimize(V.size());
  }
}
BENCHMARK(AppendReferences_StdVector)->Unit(benchmark::kMillisecond);

// Held by its class, as a hot loop holds it: the calls are direct.
void AppendIntegers_Fast(benchmark::State& State) {
  const auto& Values = Integers();
  // Carries the last value out of the loop, so that the check runs once, after the timing.
  Integer Last = 0;
  for (auto _ : State) {
    Ref<CyFastIntegerList> L = New<CyFastIntegerList>();
    for (Integer V : Values) L->InsertAtEnd(V);
    benchmark::DoNotOptimize(L->getCount());
    Last = L->getValues(Million - 1);
  }
  if (Last != Values.back()) State.SkipWithError("the last value differs");
}
BENCHMARK(AppendIntegers_Fast)->Unit(benchmark::kMillisecond);

// The same through the list's interface: every call is a virtual one.
void AppendIntegers_FastThroughInterface(benchmark::State& State) {
  const auto& Values = Integers();
  for (auto _ : State) {
    Ref<IyFastIntegerList> L = New<CyFastIntegerList>();
    for (Integer V : Values) L->InsertAtEnd(V);
    benchmark::DoNotOptimize(L->getCount());
  }
}
BENCHMARK(AppendIntegers_FastThroughInterface)->Unit(benchmark::kMillisecond);

void AppendIntegers_StdVector(benchmark::State& State) {
  const auto& Values = Integers();
  Integer Last = 0;
  for (auto _ : State) {
    std::vector<Integer> V;
    for (Integer X : Values) V.push_back(X);
    benchmark::DoNotOptimize(V.size());
    Last = V.back();
  }
  if (Last != Values.back()) State.SkipWithError("the last value differs");
}
BENCHMARK(AppendIntegers_StdVector)->Unit(benchmark::kMillisecond);

// Appending integers and inserting at the front, ours and the reference in
// turn: the counters are the ratios.
void Paired_AppendIntegers(benchmark::State& State) {
  const auto& Values = Integers();
  BenchInputs::TimeInTurn(
      State, "ours/std::vector", 1,
      [&] {
        Ref<CyFastIntegerList> L = New<CyFastIntegerList>();
        for (Integer V : Values) L->InsertAtEnd(V);
        benchmark::DoNotOptimize(L->getCount());
      },
      [&] {
        std::vector<Integer> V;
        for (Integer X : Values) V.push_back(X);
        benchmark::DoNotOptimize(V.size());
      });
}
BENCHMARK(Paired_AppendIntegers)->Unit(benchmark::kMillisecond);

void InsertAtFront_Fast(benchmark::State& State) {
  const auto& Items = Objects();
  for (auto _ : State) {
    Ref<IyFastObjectList<IyObject>> L = New<CyFastObjectList<IyObject>>();
    // Each item goes in front of the previous one, so the list ends up in reverse: after 20,000
    // insertions, slot 0 holds Items[19999].
    for (Integer K = 0; K < FrontCount; ++K) L->InsertAtBegin(Items[K]);
    benchmark::DoNotOptimize(L->getCount());
    // Compares object identity, not value. It stands inside the loop because the list is gone when
    // the round ends.
    if (L->getItems(0).get() != Items[FrontCount - 1].get()) State.SkipWithError("the first item differs");
  }
}
BENCHMARK(InsertAtFront_Fast)->Unit(benchmark::kMillisecond);

// The reference the list's slots compare with: raw pointers that hold
// counted references, so that making room moves plain pointers.
void InsertAtFront_StdVectorOfCountedPointers(benchmark::State& State) {
  const auto& Items = Objects();
  // Borrowed, not counted. It stays valid after the round has released its references because
  // Objects() still holds the object.
  IyObject* First = nullptr;
  for (auto _ : State) {
    std::vector<IyObject*> V;
    for (Integer K = 0; K < FrontCount; ++K) {
      IyObject* P = Items[K].get();
      // The vector knows nothing of counts, so each pointer takes its reference here and gives it
      // back in the release loop at the end of the round. An unmatched call would leak the object
      // or free one that Objects() still uses.
      static_cast<IxObject*>(P)->_AddRef();
      V.insert(V.begin(), P);
    }
    benchmark::DoNotOptimize(V.size());
    First = V.front();
    for (IyObject* P : V) static_cast<IxObject*>(P)->_Release();
  }
  if (First != Items[FrontCount - 1].get()) State.SkipWithError("the first item differs");
}
BENCHMARK(InsertAtFront_StdVectorOfCountedPointers)->Unit(benchmark::kMillisecond);

// Counted references moved one at a time, for comparison.
void InsertAtFront_StdVectorOfReferences(benchmark::State& State) {
  const auto& Items = Objects();
  for (auto _ : State) {
    std::vector<Ref<IyObject>> V;
    for (Integer K = 0; K < FrontCount; ++K) V.insert(V.begin(), Items[K]);
    benchmark::DoNotOptimize(V.size());
  }
}
BENCHMARK(InsertAtFront_StdVectorOfReferences)->Unit(benchmark::kMillisecond);

void SortObjects_Fast(benchmark::State& State) {
  // Stays unsorted for the whole benchmark. Each round sorts a fresh clone, as sorting the same
  // list again would time input that is already in order.
  Ref<IyFastObjectList<IyObject>> Unsorted = New<CyFastObjectList<IyObject>>(Objects());
  for (auto _ : State) {
    State.PauseTiming();
    Ref<IyFastObjectList<IyObject>> L = Unsorted->Clone();
    State.ResumeTiming();
    L->Sort();
    benchmark::DoNotOptimize(L->getCount());
    // The list is released off the clock. The timer must be running again before the round ends,
    // since the library stops it itself after the last one.
    State.PauseTiming();
    L = nullptr;
    State.ResumeTiming();
  }
}
BENCHMARK(SortObjects_Fast)->Unit(benchmark::kMillisecond);

void SortObjects_StdSort(benchmark::State& State) {
  for (auto _ : State) {
    State.PauseTiming();
    // Copies the references, not the objects, so the sort reorders only this vector and Objects()
    // keeps its random order.
    std::vector<Ref<IyObject>> V = Objects();
    State.ResumeTiming();
    // std::sort needs a strict ordering, hence "< 0": two equal integers must answer false in both
    // directions.
    std::sort(V.begin(), V.end(),
              [](const Ref<IyObject>& A, const Ref<IyObject>& B) { return A->CompareToObject(B) < 0; });
    benchmark::DoNotOptimize(V.data());
    State.PauseTiming();
    // Drops the million references while the timer is stopped. The emptied buffer is freed at the
    // end of the round, with the timer running.
    V.clear();
    State.ResumeTiming();
  }
}
BENCHMARK(SortObjects_StdSort)->Unit(benchmark::kMillisecond);

void SortIntegers_Fast(benchmark::State& State) {
  Ref<IyFastIntegerList> Unsorted = New<CyFastIntegerList>(Integers());
  for (auto _ : State) {
    State.PauseTiming();
    // Only the cloning is untimed. The list is released at the end of the round on the clock, as
    // is the vector in the twin below.
    Ref<IyFastIntegerList> L = Unsorted->Clone();
    State.ResumeTiming();
    L->Sort();
    benchmark::DoNotOptimize(L->getCount());
  }
}
BENCHMARK(SortIntegers_Fast)->Unit(benchmark::kMillisecond);

void SortIntegers_StdSort(benchmark::State& State) {
  for (auto _ : State) {
    State.PauseTiming();
    std::vector<Integer> V = Integers();
    State.ResumeTiming();
    std::sort(V.begin(), V.end());
    benchmark::DoNotOptimize(V.data());
  }
}
BENCHMARK(SortIntegers_StdSort)->Unit(benchmark::kMillisecond);

// 100,000 distinct keys of 8 to 24 letters and 1,000,000 look-ups of them in
// random order.
struct TyKeys {
  std::vector<String> Keys;
  // Every entry is drawn from Keys, so every look-up is a hit. With ten times as many look-ups as
  // keys, a key comes up ten times on average.
  std::vector<String> Lookups;
};

const TyKeys& Keys() {
  static const TyKeys K = [] {
    std::mt19937 Random(3);
    TyKeys R;
    Ref<IyFastStringDictionary> Seen = New<CyFastStringDictionary>();
    while (R.Keys.size() < 100000) {
      // The remainder runs from 0 to 16, giving lengths from 8 to 24.
      String S(8 + Random() % 17, u'a');
      for (Char& C : S) C = static_cast<Char>(u'a' + Random() % 26);
      // A string drawn before is discarded and the loop draws again, so it ends with exactly
      // 100,000 distinct keys.
      if (!Seen->Find(S)) {
        Seen->Insert(S);
        R.Keys.push_back(S);
      }
    }
    for (Integer K = 0; K < Million; ++K) R.Lookups.push_back(R.Keys[Random() % R.Keys.size()]);
    return R;
  }();
  return K;
}

void DictionaryLookups_Fast(benchmark::State& State) {
  // Filled once before the loop, so the rounds time look-ups only. This call also builds the
  // shared keys, off the clock.
  Ref<IyFastStringDictionary> D = New<CyFastStringDictionary>(Keys().Keys);
  for (auto _ : State) {
    Integer Found = 0;
    Integer Where = 0;
    for (const String& S : Keys().Lookups) Found += D->Find(S, Where);
    benchmark::DoNotOptimize(Found);
  }
}
BENCHMARK(DictionaryLookups_Fast)->Unit(benchmark::kMillisecond);

void DictionaryLookups_StdBinarySearch(benchmark::State& State) {
  // Sorts a copy, because the shared keys are const and also feed the dictionary benchmark.
  std::vector<String> Sorted = Keys().Keys;
  std::sort(Sorted.begin(), Sorted.end());
  for (auto _ : State) {
    Integer Found = 0;
    for (const String& S : Keys().Lookups) {
      // Finds the first key not less than S in about 17 steps, as 2^17 is 131,072. The search and
      // the sort above must use the same ordering.
      auto It = std::lower_bound(Sorted.begin(), Sorted.end(), S);
      // The end must be ruled out before It is read, and the equality test is needed because
      // lower_bound also stops at the next greater key.
      Found += It != Sorted.end() && *It == S;
    }
    benchmark::DoNotOptimize(Found);
  }
}
BENCHMARK(DictionaryLookups_StdBinarySearch)->Unit(benchmark::kMillisecond);

}  // namespace

TAVRIX_BENCH_MAIN()
