// The process-wide worker pool and the number of workers every parallel
// step uses.
//
// RunParallel(N, Routine) runs Routine(0) .. Routine(N - 1) and returns when
// all of them have finished. The pool's threads are made once and kept for
// the life of the process (they grow to the largest N asked for, less one:
// the calling thread works too), so a parallel step costs no thread start.
// Routines of one run may run in any order and at once; they must not wait
// for each other. A routine that raises does not stop the others: after all
// have finished, the first exception (by routine number) is raised again on
// the calling thread. Runs may be nested and may come from several threads:
// each caller works on its own run until every routine of it was taken.
// On the main thread the wait serves the dispatcher, so a routine may show
// a message box (InvokeAndWait) without hanging.
#pragma once

#include <functional>

#include "System/Types_y.h"

// The number of tasks of every parallel step: 1 when a debugger (a tracer)
// was attached at the first call (the start-up's; kept for the life of the
// process, so no call costs a system call), else the value set by SetParallelWorkerCount (the "#" option),
// else the processors of the process's affinity mask.
Integer ParallelWorkerCount();
// Stores the worker count (the "#" option). A value below 1 forgets it, so
// the affinity mask counts again.
void SetParallelWorkerCount(Integer Value);
// The processors of the process's affinity mask (at least 1).
Integer AffinityProcessorCount();

void RunParallel(Int64 Count, const std::function<void(Int64 Index)>& Routine);

// Start-up and shutdown of the pool. StartWorkerPool makes the threads for
// ParallelWorkerCount() workers; without it the pool starts on first use.
// StopWorkerPool joins every thread; a later RunParallel starts them again.
void StartWorkerPool();
void StopWorkerPool() noexcept;
// The threads the pool holds now (for tests and diagnostics).
Integer WorkerPoolThreadCount();
