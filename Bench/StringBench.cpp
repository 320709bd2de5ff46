// Text search and ordinal comparison, each beside a plain reference on the
// same data: std::u16string_view::find (and rfind) for the searches, a loop
// over the upper-case table for the ignore-case comparison.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

#include "BenchInputs.h"
#include "System/Quill_y.h"

namespace {

// Words of lower-case letters and a few capitals, separated by spaces, with
// the sought text only at the very end.
String MakeSearchText(size_t Length, StringView Tail) {
  std::mt19937 Random(12345);
  String S;
  S.reserve(Length);
  while (S.size() + Tail.size() < Length) {
    int Word = 2 + static_cast<int>(Random() % 9);
    for (int I = 0; I < Word; ++I) {
      unsigned R = Random() % 64;
      S.push_back(R < 52 ? static_cast<Char>(u'a' + R % 26) : static_cast<Char>(u'A' + R % 26));
    }
    S.push_back(u' ');
  }
  S.resize(Length - Tail.size(), u' ');
  S += Tail;
  return S;
}

constexpr StringView Needle = u"needle";

void Sizes(benchmark::internal::Benchmark* B) { B->Arg(32)->Arg(1024)->Arg(65536); }

// --- Forward search ------------------------------------------------------------

void BM_IndexOf(benchmark::State& State) {
  const String V = MakeSearchText(static_cast<size_t>(State.range(0)), Needle);
  for (auto _ : State) benchmark::DoNotOptimize(yString::IndexOf(V, 1, false, Needle));
  State.SetBytesProcessed(State.iterations() * State.range(0) * 2);
}
BENCHMARK(BM_IndexOf)->Apply(Sizes);

void BM_Contains(benchmark::State& State) {
  const String V = MakeSearchText(static_cast<size_t>(State.range(0)), Needle);
  for (auto _ : State) benchmark::DoNotOptimize(yString::Contains(V, Needle));
  State.SetBytesProcessed(State.iterations() * State.range(0) * 2);
}
BENCHMARK(BM_Contains)->Apply(Sizes);

void BM_StringPos(benchmark::State& State) {
  const String V = MakeSearchText(static_cast<size_t>(State.range(0)), Needle);
  for (auto _ : State) benchmark::DoNotOptimize(StringPos(Needle, V));
  State.SetBytesProcessed(State.iterations() * State.range(0) * 2);
}
BENCHMARK(BM_StringPos)->Apply(Sizes);

void BM_Reference_Find(benchmark::State& State) {
  const String V = MakeSearchText(static_cast<size_t>(State.range(0)), Needle);
  const StringView View = V;
  for (auto _ : State) benchmark::DoNotOptimize(View.find(Needle));
  State.SetBytesProcessed(State.iterations() * State.range(0) * 2);
}
BENCHMARK(BM_Reference_Find)->Apply(Sizes);

// --- Backward search -------------------------------------------------------------

void BM_IndexOfLast(benchmark::State& State) {
  String V = MakeSearchText(static_cast<size_t>(State.range(0)), u"");
  V.replace(0, Needle.size(), Needle);
  for (auto _ : State) benchmark::DoNotOptimize(yString::IndexOf(V, -1, false, Needle));
  State.SetBytesProcessed(State.iterations() * State.range(0) * 2);
}
BENCHMARK(BM_IndexOfLast)->Apply(Sizes);

void BM_Reference_RFind(benchmark::State& State) {
  String V = MakeSearchText(static_cast<size_t>(State.range(0)), u"");
  V.replace(0, Needle.size(), Needle);
  const StringView View = V;
  for (auto _ : State) benchmark::DoNotOptimize(View.rfind(Needle));
  State.SetBytesProcessed(State.iterations() * State.range(0) * 2);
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

void MakePair(benchmark::State& State, String& A, String& B) {
  A = BenchInputs::MakeText(int(State.range(0)), size_t(State.range(1)));
  B = State.range(2) ? A : yString::ToUpper(A);
  State.SetLabel(BenchInputs::ScriptName(int(State.range(0))));
}

void BM_CompareIgnoreCase(benchmark::State& State) {
  String A, B;
  MakePair(State, A, B);
  Integer R = 0;
  for (auto _ : State) {
    R = CyStringCompare::CompareIgnoreCase(A, B);
    benchmark::DoNotOptimize(R);
  }
  if (R != CaseTableLoop(A, B)) State.SkipWithError("differs from the table loop");
  State.SetBytesProcessed(State.iterations() * State.range(1) * 2);
}
BENCHMARK(BM_CompareIgnoreCase)->Apply(CompareArgs);

void BM_Reference_CaseTableLoop(benchmark::State& State) {
  String A, B;
  MakePair(State, A, B);
  Integer R = 0;
  for (auto _ : State) {
    R = CaseTableLoop(A, B);
    benchmark::DoNotOptimize(R);
  }
  if (R != 0) State.SkipWithError("the pair should compare equal");
  State.SetBytesProcessed(State.iterations() * State.range(1) * 2);
}
BENCHMARK(BM_Reference_CaseTableLoop)->Apply(CompareArgs);

// --- Ordinal comparison, case-sensitive -------------------------------------------

void BM_CompareTo(benchmark::State& State) {
  const String A = MakeSearchText(static_cast<size_t>(State.range(0)), u"x"), B = MakeSearchText(State.range(0), u"y");
  for (auto _ : State) benchmark::DoNotOptimize(yString::CompareTo(A, B));
  State.SetBytesProcessed(State.iterations() * State.range(0) * 2);
}
BENCHMARK(BM_CompareTo)->Apply(Sizes);

void BM_Reference_Memcmp(benchmark::State& State) {
  const String A = MakeSearchText(static_cast<size_t>(State.range(0)), u"x"), B = MakeSearchText(State.range(0), u"y");
  for (auto _ : State) benchmark::DoNotOptimize(std::memcmp(A.data(), B.data(), A.size() * 2));
  State.SetBytesProcessed(State.iterations() * State.range(0) * 2);
}
BENCHMARK(BM_Reference_Memcmp)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
