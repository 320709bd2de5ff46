// The base unit: include this one header for the root objects, the value and
// string helpers, the exceptions and the terminator.
#pragma once

#include "System/Boxed_y.h"
#include "System/Data_y.h"
#include "System/Exceptions_y.h"
#include "System/FIFO_y.h"
#include "System/Format_y.h"
#include "System/Memory_y.h"
#include "System/MemoryRoutines_y.h"
#include "System/Object_xI.h"
#include "System/Object_xT.h"
#include "System/Object_y.h"
#include "System/String_y.h"
#include "System/StringCompare_y.h"
#include "System/Terminator_y.h"
#include "System/Types_y.h"
#include "System/Utf_y.h"
#include "System/Values_y.h"

// From the call on, floating-point operations give their IEEE 754 results
// (infinities, NaNs, denormals) instead of trapping. The start-up routine
// calls it first.
void MaskFloatingPointExceptions();
