// The main of every benchmark program: the start-up routine runs once
// before the benchmarks and the shut-down after them, as in the program.
#pragma once

#include <benchmark/benchmark.h>

#include "App/Startup/Startup.h"

namespace BenchInputs {

// Runs the registered benchmarks between the program's start-up and
// shut-down. Register (may be nil) adds benchmarks made at run time.
inline int RunBenchmarks(int argc, char** argv, void (*Register)() = nullptr) {
  RunStartup(StartupUpToAll);
  if (Register) Register();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    RunShutdown();
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  RunShutdown();
  return 0;
}

}  // namespace BenchInputs

#define TAVRIX_BENCH_MAIN() \
  int main(int argc, char** argv) { return BenchInputs::RunBenchmarks(argc, argv); }
