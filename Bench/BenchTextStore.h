// The reference of the opening benchmarks on a real display: the text
// store's bare load of a file into a fresh text list, each round in fresh
// memory (the list is released and the object crusher drained with the
// timer paused), real time. With Scan, the load computes the XML line
// states as it fills the records (the load's scan of a markup document).
#pragma once

#include <benchmark/benchmark.h>

#include "BenchReleases.h"
#include "TextBuffer/TextList_xT.h"
#include "TextBuffer/TextListLoader_y.h"

namespace BenchTextStore {

inline void BareLoadRounds(benchmark::State& State, const Ref<IyURL>& URL, Int64 Size, TyLoadScan Scan = {}) {
  for (auto _ : State) {
    Ref<TxTextList> L = New<TxTextList>();
    bool BOM = false, Fixed = false;
    Ref<IyEncoding> Encoding;
    String MIME, NL;
    {
      const CyLoadScanScope Scope(Scan);
      L->LoadFromURL__PARALLEL__(URL, nullptr, BOM, Encoding, Fixed, MIME, NL);
    }
    State.PauseTiming();
    if (L->getCount() < 1000000) State.SkipWithError("too few lines");
    if (Scan.Lines && L->getTextItems()->getScannedLine() != L->getCount()) State.SkipWithError("not scanned");
    L = nullptr;
    ReleaseDroppedDocuments();
    State.ResumeTiming();
  }
  State.SetBytesProcessed(State.iterations() * Size);
}

}  // namespace BenchTextStore
