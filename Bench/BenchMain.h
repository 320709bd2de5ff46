// The main of every benchmark program: the start-up routine runs once
// before the benchmarks and the shut-down after them, as in the program,
// with the steps of the areas the benchmark starts (STARTUP of its
// tavrix_bench line in Bench/CMakeLists.txt, as the tests' runner does).
//
// Every benchmark runs in rounds: five unless --benchmark_repetitions says
// otherwise, the rounds of all benchmarks of the program shuffled into one
// another (--benchmark_enable_random_interleaving), so that a change of load
// on a shared machine falls on ours and its reference alike. After the
// usual lines the program prints, per benchmark, the median over the rounds
// of its times and counters and their spread: (largest - smallest) / median,
// in per cent. Figures are read from that table (Bench/README.md).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "System/Startup_y.h"

namespace BenchInputs {

// The median and the spread of some rounds' values.
struct TyMedianSpread {
  double Median = 0, Spread = 0;
};

inline TyMedianSpread MedianSpread(std::vector<double> Values) {
  TyMedianSpread R;
  if (Values.empty()) return R;
  std::sort(Values.begin(), Values.end());
  const size_t N = Values.size();
  R.Median = N % 2 ? Values[N / 2] : (Values[N / 2 - 1] + Values[N / 2]) / 2;
  if (R.Median != 0) R.Spread = (Values.back() - Values.front()) / R.Median * 100;
  return R;
}

// The console's lines, then the table of medians and spreads of every
// benchmark's rounds (in the order each first finished).
class TyRoundsReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& Runs) override {
    for (const Run& R : Runs) {
      if (R.run_type != Run::RT_Iteration || R.error_occurred) continue;
      const std::string Name = R.run_name.str();
      auto It = _Index.find(Name);
      if (It == _Index.end()) {
        It = _Index.emplace(Name, _Rounds.size()).first;
        _Rounds.push_back({Name, benchmark::GetTimeUnitString(R.time_unit), {}, {}, {}});
      }
      TyRounds& T = _Rounds[It->second];
      T.Real.push_back(R.GetAdjustedRealTime());
      T.CPU.push_back(R.GetAdjustedCPUTime());
      for (const auto& [Counter, Value] : R.counters) T.Counters[Counter].push_back(Value.value);
    }
    ConsoleReporter::ReportRuns(Runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::FILE* Out = stdout;
    std::fprintf(Out, "\nMedian over the rounds (spread = (largest - smallest) / median):\n");
    for (const TyRounds& T : _Rounds) {
      const TyMedianSpread Real = MedianSpread(T.Real), CPU = MedianSpread(T.CPU);
      std::fprintf(Out, "%s  rounds=%zu  real=%.4g %s (%.1f%%)  cpu=%.4g %s (%.1f%%)", T.Name.c_str(), T.Real.size(),
                   Real.Median, T.Unit, Real.Spread, CPU.Median, T.Unit, CPU.Spread);
      for (const auto& [Counter, Values] : T.Counters) {
        const TyMedianSpread C = MedianSpread(Values);
        std::fprintf(Out, "  %s=%.4g (%.1f%%)", Counter.c_str(), C.Median, C.Spread);
      }
      std::fprintf(Out, "\n");
    }
    std::fflush(Out);
  }

 private:
  struct TyRounds {
    std::string Name;
    const char* Unit;
    std::vector<double> Real, CPU;
    std::map<std::string, std::vector<double>> Counters;
  };
  std::vector<TyRounds> _Rounds;
  std::map<std::string, size_t> _Index;
};

// Runs the registered benchmarks between the start-up and the shut-down, in interleaved rounds (see
// above). Register (may be nil) adds benchmarks made at run time.
inline int RunBenchmarks(int argc, char** argv, void (*Register)() = nullptr) {
  // The library's own handling of --help ends the process from inside its
  // flag parsing, under the display, the Java host and the areas a program
  // started, whose static destructors then run in the wrong order: the help
  // is printed here and the program ends its usual way.
  for (int I = 1; I < argc; ++I)
    if (std::string_view(argv[I]) == "--help") {
      benchmark::PrintDefaultHelp();
      return 0;
    }
  RunStartup();
  if (Register) Register();
  // The defaults go first, so that the caller's own flags win.
  std::vector<char*> Args(argv, argv + argc);
  static char Repetitions[] = "--benchmark_repetitions=5";
  static char Interleave[] = "--benchmark_enable_random_interleaving=true";
  Args.insert(Args.begin() + (argc > 0 ? 1 : 0), {Repetitions, Interleave});
  int Count = static_cast<int>(Args.size());
  Args.push_back(nullptr);
  benchmark::Initialize(&Count, Args.data());
  if (benchmark::ReportUnrecognizedArguments(Count, Args.data())) {
    RunShutdown();
    return 1;
  }
  TyRoundsReporter Reporter;
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  benchmark::Shutdown();
  RunShutdown();
  return 0;
}

}  // namespace BenchInputs

#define TAVRIX_BENCH_MAIN() \
  int main(int argc, char** argv) { return BenchInputs::RunBenchmarks(argc, argv); }
