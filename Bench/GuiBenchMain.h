// The main of the GUI benchmarks: the application object on the offscreen
// platform, with the program's font smoothing, around the benchmark run.
#pragma once

#include <benchmark/benchmark.h>

#include "BenchMain.h"
#include "Platform/Gui/Gdi_y.h"
#include "Platform/Gui/GuiApplication_y.h"
#include "System/Startup_y.h"

// A memory device context over a 2400 × 20 bitmap, the target of the line
// benchmarks.
struct TyTarget {
  TyTarget() : DC(CreateCompatibleDC(nullptr)), Bitmap(CreateCompatibleBitmap(DC, 2400, 20)) {
    Old = SelectObject(DC, Bitmap);
  }
  ~TyTarget() {
    SelectObject(DC, Old);
    DeleteObject(Bitmap);
    DeleteDC(DC);
  }
  TyTarget(const TyTarget&) = delete;
  TyTarget& operator=(const TyTarget&) = delete;
  HDC DC;
  HBITMAP Bitmap;
  HGDIOBJ Old;
};

// Five interleaved rounds and the table of medians (BenchMain.h), the
// application started after the program's start-up and stopped first at
// its shut-down.
inline int RunGuiBenchmarks(int argc, char** argv) {
  static int Argc = 1;
  static char* Argv[] = {argv[0], nullptr};
  return BenchInputs::RunBenchmarks(argc, argv, [] {
    TyGuiStartOptions Options;
    Options.Headless = true;
    Options.FontSmoothing = true;
    StartGuiApplication(Argc, Argv, Options);
    OnShutdown([] { StopGuiApplication(); });
  });
}
