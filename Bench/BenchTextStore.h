// The reference of the opening benchmarks on a real display: the text
// store's bare load of a file into a fresh text list, each round in fresh
// memory (the list is released and the object crusher drained outside the
// timed span), real time, timed by hand. With Scan, the load computes the
// XML line states as it fills the records (the load's scan of a markup
// document).
#pragma once

#include <time.h>

#include <chrono>

#include <benchmark/benchmark.h>

#include "BenchReleases.h"
#include "TextBuffer/TextList_xT.h"
#include "TextBuffer/TextListLoader_y.h"

namespace BenchTextStore {

// The process's processor time in seconds (every thread's).
inline double ProcessorSeconds() {
  timespec T{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &T);
  return double(T.tv_sec) + 1e-9 * double(T.tv_nsec);
}

// One bare load, its list released afterwards: the seconds it took, or -1
// when the list did not come out whole (too few lines, or not scanned);
// Processor, when given, gains the load's processor time.
inline double BareLoadOnce(const Ref<IyURL>& URL, TyLoadScan Scan = {}, double* Processor = nullptr) {
  Ref<TxTextList> L = New<TxTextList>();
  bool BOM = false, Fixed = false;
  Ref<IyEncoding> Encoding;
  String MIME, NL;
  const double C0 = ProcessorSeconds();
  const auto T0 = std::chrono::steady_clock::now();
  {
    const CyLoadScanScope Scope(Scan);
    L->LoadFromURL__PARALLEL__(URL, nullptr, BOM, Encoding, Fixed, MIME, NL);
  }
  const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - T0).count();
  if (Processor) *Processor += ProcessorSeconds() - C0;
  const bool Whole = L->getCount() >= 1000000 && (!Scan.Lines || L->getTextItems()->getScannedLine() == L->getCount());
  L = nullptr;
  ReleaseDroppedDocuments();
  return Whole ? Seconds : -1;
}

inline void BareLoadRounds(benchmark::State& State, const Ref<IyURL>& URL, Int64 Size, TyLoadScan Scan = {}) {
  for (auto _ : State) {
    const double Seconds = BareLoadOnce(URL, Scan);
    if (Seconds < 0) {
      State.SkipWithError("too few lines, or not scanned");
      break;
    }
    State.SetIterationTime(Seconds);
  }
  State.SetBytesProcessed(State.iterations() * Size);
}

}  // namespace BenchTextStore
