#include "System/HeapSettings_y.h"

#include <malloc.h>

bool SetHeapSettings() noexcept { return mallopt(M_TOP_PAD, static_cast<int>(HeapTopPad)) == 1; }
