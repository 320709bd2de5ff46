#include "System/Quill_y.h"

#include <cfenv>

namespace {
// From the start-up of the base unit on, floating-point operations give their
// IEEE 754 results (infinities, NaNs, denormals) instead of trapping.
struct MaskFloatingPointExceptions {
  MaskFloatingPointExceptions() { fedisableexcept(FE_ALL_EXCEPT); }
} const Mask;
}  // namespace
