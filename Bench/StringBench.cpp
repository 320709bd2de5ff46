// Text search and ordinal comparison on ASCII, Cyrillic and CJK text, each
// beside a plain reference on the same data: std::u16string_view::find (and
// rfind) for the searches, a loop over the upper-case table for the
// ignore-case comparison, memcmp for the case-sensitive one. Each checks its
// answer once.
#include <benchmark/benchmark.h>

#include <cstring>

#include "BenchInputs.h"
#include "System/Quill_y.h"

namespace {

// Texts of each script (BenchInputs::MakeText) of the length given, the
// sought text of that script only at the very end (or, for the backward
// searches, only at the very start).
const StringView Needles[] = {u"needle", u"\u0438\u0433\u043B\u0430", u"\u91DD\u8DEF"};

String MakeSearchText(const benchmark::State& State, bool AtStart = false) {
  const int Script = int(State.range(0));
  const StringView Needle = Needles[Script];
  const String Text = BenchInputs::MakeText(Script, size_t(State.range(1)) - Needle.size());
  return AtStart ? String(Needle) + Text : Text + String(Needle);
}

// Args: script (0 ASCII, 1 Cyrillic, 2 CJK) and length.
void Sizes(benchmark::internal::Benchmark* B) {
  B->ArgNames({"script", "length"});
  for (int Script = 0; Script < BenchInputs::ScriptCount; ++Script)
    for (int Length : {32, 1024, 65536}) B->Args({Script, Length});
}

// Times Find(text, needle), checking its answer once against Expected
// (positions from 0; -1 for none).
template <class F>
void TimeSearch(benchmark::State& State, bool AtStart, Int64 Expected, F Find) {
  const String V = MakeSearchText(State, AtStart);
  const StringView Needle = Needles[State.range(0)];
  Int64 R = 0;
  for (auto _ : State) {
    R = Find(StringView(V), Needle);
    benchmark::DoNotOptimize(R);
  }
  if (R != Expected) State.SkipWithError("found the needle elsewhere");
  State.SetBytesProcessed(State.iterations() * State.range(1) * 2);
  State.SetLabel(BenchInputs::ScriptName(int(State.range(0))));
}
Int64 AtEnd(const benchmark::State& State) { return State.range(1) - Int64(Needles[State.range(0)].size()); }

// --- Forward search ------------------------------------------------------------

void BM_IndexOf(benchmark::State& State) {
  TimeSearch(State, false, AtEnd(State),
             [](StringView V, StringView N) { return Int64(yString::IndexOf(V, 1, false, N)) - 1; });
}
BENCHMARK(BM_IndexOf)->Apply(Sizes);

void BM_Contains(benchmark::State& State) {
  TimeSearch(State, false, 1, [](StringView V, StringView N) { return Int64(yString::Contains(V, N)); });
}
BENCHMARK(BM_Contains)->Apply(Sizes);

void BM_StringPos(benchmark::State& State) {
  TimeSearch(State, false, AtEnd(State), [](StringView V, StringView N) { return Int64(StringPos(N, V)) - 1; });
}
BENCHMARK(BM_StringPos)->Apply(Sizes);

void BM_Reference_Find(benchmark::State& State) {
  TimeSearch(State, false, AtEnd(State), [](StringView V, StringView N) { return Int64(V.find(N)); });
}
BENCHMARK(BM_Reference_Find)->Apply(Sizes);

// --- Backward search -------------------------------------------------------------

void BM_IndexOfLast(benchmark::State& State) {
  TimeSearch(State, true, 0, [](StringView V, StringView N) { return Int64(yString::IndexOf(V, -1, false, N)) - 1; });
}
BENCHMARK(BM_IndexOfLast)->Apply(Sizes);

void BM_Reference_RFind(benchmark::State& State) {
  TimeSearch(State, true, 0, [](StringView V, StringView N) { return Int64(V.rfind(N)); });
}
BENCHMARK(BM_Reference_RFind)->Apply(Sizes);

// --- Ordinal comparison ignoring case ----------------------------------------------

// The plain reference: both code units through the table, one by one.
Integer CaseTableLoop(StringView A, StringView B) {
  const Char* Up = CaseTables().Upper;
  const size_t N = A.size() < B.size() ? A.size() : B.size();
  for (size_t I = 0; I < N; ++I) {
    Char X = Up[A[I]], Y = Up[B[I]];
    if (X != Y) return X < Y ? -1 : 1;
  }
  return A.size() < B.size() ? -1 : A.size() > B.size() ? 1 : 0;
}

// Args: script (0 ASCII, 1 Cyrillic, 2 CJK), length, and 0 for the same
// text in other case or 1 for the same text.
void CompareArgs(benchmark::internal::Benchmark* B) {
  B->ArgNames({"script", "length", "same"});
  for (int Script = 0; Script < BenchInputs::ScriptCount; ++Script)
    for (int Length : {32, 1024, 65536})
      for (int Same : {0, 1}) B->Args({Script, Length, Same});
}

// Times Compare(A, B) and answers its last result.
template <class F>
Integer TimeCompare(benchmark::State& State, const String& A, const String& B, F Compare) {
  Integer R = 0;
  for (auto _ : State) {
    R = Integer(Compare(A, B));
    benchmark::DoNotOptimize(R);
  }
  State.SetBytesProcessed(State.iterations() * State.range(1) * 2);
  return R;
}

void MakePair(benchmark::State& State, String& A, String& B) {
  A = BenchInputs::MakeText(int(State.range(0)), size_t(State.range(1)));
  B = State.range(2) ? A : yString::ToUpper(A);
  State.SetLabel(BenchInputs::ScriptName(int(State.range(0))));
}

void BM_CompareIgnoreCase(benchmark::State& State) {
  String A, B;
  MakePair(State, A, B);
  const Integer R =
      TimeCompare(State, A, B, [](StringView X, StringView Y) { return CyStringCompare::CompareIgnoreCase(X, Y); });
  if (R != CaseTableLoop(A, B)) State.SkipWithError("differs from the table loop");
}
BENCHMARK(BM_CompareIgnoreCase)->Apply(CompareArgs);

void BM_Reference_CaseTableLoop(benchmark::State& State) {
  String A, B;
  MakePair(State, A, B);
  if (TimeCompare(State, A, B, CaseTableLoop) != 0) State.SkipWithError("the pair should compare equal");
}
BENCHMARK(BM_Reference_CaseTableLoop)->Apply(CompareArgs);

// Both in turn: the counter "ours/table loop" is the ratio.
void BM_PairedCompareIgnoreCase(benchmark::State& State) {
  String A, B;
  MakePair(State, A, B);
  BenchInputs::TimeInTurn(
      State, "ours/table loop", 1000, [&] { benchmark::DoNotOptimize(CyStringCompare::CompareIgnoreCase(A, B)); },
      [&] { benchmark::DoNotOptimize(CaseTableLoop(A, B)); });
}
BENCHMARK(BM_PairedCompareIgnoreCase)->Apply(CompareArgs);

// --- Ordinal comparison, case-sensitive -------------------------------------------

// Two texts that differ only in their last code unit.
void MakeNearPair(const benchmark::State& State, String& A, String& B) {
  A = BenchInputs::MakeText(int(State.range(0)), size_t(State.range(1)));
  B = A;
  B.back() = Char(B.back() + 1);
}

void BM_CompareTo(benchmark::State& State) {
  String A, B;
  MakeNearPair(State, A, B);
  if (TimeCompare(State, A, B, [](StringView X, StringView Y) { return yString::CompareTo(X, Y); }) >= 0)
    State.SkipWithError("wrong order");
}
BENCHMARK(BM_CompareTo)->Apply(Sizes);

void BM_Reference_Memcmp(benchmark::State& State) {
  String A, B;
  MakeNearPair(State, A, B);
  if (TimeCompare(State, A, B,
                  [](StringView X, StringView Y) { return std::memcmp(X.data(), Y.data(), X.size() * 2); }) == 0)
    State.SkipWithError("no difference found");
}
BENCHMARK(BM_Reference_Memcmp)->Apply(Sizes);

}  // namespace

TAVRIX_BENCH_MAIN()
