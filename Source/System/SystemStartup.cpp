// The base layer's start-up step: arithmetic, the heap and the main
// thread's scheduling, then the base services.
#include "System/HeapSettings_y.h"
#include "System/Log_y.h"
#include "System/ObjectCrusher_y.h"
#include "System/PCRE2Escaper_y.h"
#include "System/Profiler_y.h"
#include "System/Quill_y.h"
#include "System/Random_y.h"
#include "System/SchedulingSlice_y.h"
#include "System/Startup_y.h"
#include "System/ThreadSynchronizer_y.h"
#include "System/WorkerPool_y.h"

void StartupSystem() {
  // Arithmetic: IEEE results instead of traps, before any computation.
  MaskFloatingPointExceptions();
  // The C library heap keeps freed space at the end of each heap for the
  // next run of the same thread instead of giving it back to the system,
  // before any worker thread makes its heap (HeapSettings_y). A process
  // setting with no undo.
  SetHeapSettings();
  // The main thread asks for a short scheduling slice (its own; the threads
  // it makes keep the default): woken for a key, it runs at once instead of
  // after the running worker's slice (SchedulingSlice_y). No undo.
  RequestSchedulingSlice(ShortSchedulingSliceNs);
  // The sample generators' seed comes from the kernel or the clock unless a
  // dialog sets it.
  Randomize();
  // Base services: the log accepts lines, the profiler's time starts, the
  // worker pool that runs parallel steps and the thread that releases large
  // documents away from the main thread. The crusher may still release
  // documents on the pool, so it stops before the pool.
  Log::Open();
  OnShutdown([] { Log::Close(); });
  Profiler()->Start(u"");
  StartWorkerPool();
  OnShutdown([] { StopWorkerPool(); });
  StartObjectCrusher();
  OnShutdown([] { StopObjectCrusher(); });
  // The synchroniser that hands the reports of worker threads to the main
  // thread (made on the main thread).
  CreateThreadSynchronizer();
  OnShutdown([] { ReleaseThreadSynchronizer(); });
  // The literal-search escapers against their reference conversions.
  CyPCRE2Escaper::CheckExamples();
}
