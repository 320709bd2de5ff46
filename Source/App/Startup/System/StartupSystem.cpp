// The base layer's start-up: arithmetic, the platform pieces the base layer
// calls, and the base services.
#include "App/Startup/Startup.h"
#include "Platform/LockFiles/LockFiles.h"
#include "Platform/Random/KernelRandom.h"
#include "Platform/RegistryHive/FileHive.h"
#include "Platform/StackTrace/BacktraceWalker.h"
#include "System/GUID_y.h"
#include "System/HeapSettings_y.h"
#include "System/Log_y.h"
#include "System/Mutex_y.h"
#include "System/ObjectCrusher_y.h"
#include "System/PCRE2Escaper_y.h"
#include "System/Profiler_y.h"
#include "System/Quill_y.h"
#include "System/Random_y.h"
#include "System/Registry_y.h"
#include "System/SchedulingSlice_y.h"
#include "System/StackTrace_y.h"
#include "System/ThreadSynchronizer_y.h"
#include "System/WorkerPool_y.h"

void StartupUpToSystem() {
  // 1. Arithmetic: IEEE results instead of traps, before any computation.
  MaskFloatingPointExceptions();

  // 1b. The C library heap keeps freed space at the end of each heap for
  //     the next run of the same thread instead of giving it back to the
  //     system, before any worker thread makes its heap (HeapSettings_y).
  //     A process setting with no undo.
  SetHeapSettings();

  // 1c. The main thread asks for a short scheduling slice (its own; the
  //     threads it makes keep the default): woken for a key, it runs at
  //     once instead of after the running worker's slice
  //     (SchedulingSlice_y). A process setting with no undo.
  RequestSchedulingSlice(ShortSchedulingSliceNs);

  // 2. The platform pieces the base layer calls. The stack walker first, so
  //    a failure in any later step can be reported with its call stack.
  RegisterBacktraceWalker();
  OnShutdown([] { SetStackWalker(nullptr); });
  RegisterKernelRandom();
  OnShutdown([] { SetRandomSource(nullptr); });
  RegisterLockFiles();
  OnShutdown([] { SetLockFiles(nullptr); });
  RegisterFileHive();
  OnShutdown([] { SetRegistryHive(nullptr); });
  // The sample generators' seed comes from the clock unless a dialog sets it.
  Randomize();

  // 3. Base services: the log accepts lines, the profiler's time starts, the
  //    worker pool that runs parallel steps and the thread that releases
  //    large documents away from the main thread. The crusher may still
  //    release documents on the pool, so it stops before the pool.
  Log::Open();
  OnShutdown([] { Log::Close(); });
  Profiler()->Start(u"");
  StartWorkerPool();
  OnShutdown([] { StopWorkerPool(); });
  StartObjectCrusher();
  OnShutdown([] { StopObjectCrusher(); });

  // 4. The synchroniser that hands the reports of worker threads to the
  //    main thread (made on the main thread).
  CreateThreadSynchronizer();
  OnShutdown([] { ReleaseThreadSynchronizer(); });

  // 5. The literal-search escapers against their reference conversions.
  CyPCRE2Escaper::CheckExamples();
}
