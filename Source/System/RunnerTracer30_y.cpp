#include "System/RunnerTracer30_y.h"

Ref<IyRunnerTracer30> GetRunnerTracer30() {
  // Made once, thread-safely; it keeps no state, so it may outlive every
  // runner.
  static const Ref<IyRunnerTracer30> Tracer = New<CyRunnerTracer30>();
  return Tracer;
}
