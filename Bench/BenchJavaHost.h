// Starts the process's one Java virtual machine for a benchmark, once, with
// the program's Java classes and the tests' (the references' work lives in
// the tests' classes); AfterStart runs once after it started (nil: nothing),
// e.g. RegisterJavaBridge for benchmarks of the system's Java processors.
#pragma once

#include "Platform/Jvm/JavaVM_y.h"

inline void StartBenchJavaHost(const char* MaxHeap, void (*AfterStart)()) {
  static const bool Started = [&] {
    TyJavaHostSettings Settings;
    Settings.ProgramFolder = TAVRIX_PROGRAM_FOLDER;
    Settings.MaxHeap = MaxHeap;
    Settings.ExtraClassPath = {TAVRIX_JAVA_TEST_CLASSES};
    StartJavaHost(Settings);
    if (AfterStart) AfterStart();
    return true;
  }();
  (void)Started;
}
