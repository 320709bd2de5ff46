#include "System/Quill_y.h"

#include <cfenv>

void MaskFloatingPointExceptions() { fedisableexcept(FE_ALL_EXCEPT); }
