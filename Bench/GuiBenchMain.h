// The main of the GUI benchmarks: the application object on the offscreen
// platform, with the program's font smoothing, around the benchmark run.
#pragma once

#include <benchmark/benchmark.h>

#include "App/Startup/Startup.h"
#include "Platform/Gui/GuiApplication_y.h"

inline int RunGuiBenchmarks(int argc, char** argv) {
  TyGuiStartOptions Options;
  Options.Headless = true;
  Options.FontSmoothing = true;
  RunStartup(StartupUpToAll);
  StartGuiApplication(argc, argv, Options);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  StopGuiApplication();
  RunShutdown();
  return 0;
}
