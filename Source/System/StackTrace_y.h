// The call stack of the calling thread as text.
#pragma once

#include "System/Types_y.h"

// One line per frame, "<address>  <module>  <function>", the frames of this
// routine and Skip further callers left out, at most 20 lines joined by
// CR LF without a trailing line break.
String StackTraceText(Integer Skip);
