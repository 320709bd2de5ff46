#include "System/Tracer18_y.h"

Ref<IyTracer18> Tracer() {
  // Never destroyed: code that runs while the process ends may still trace.
  static const Ref<IyTracer18>* Instance = new Ref<IyTracer18>(New<CyTracer18>());
  return *Instance;
}
