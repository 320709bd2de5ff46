// The call stack of the calling thread as text, for the crash report. The
// platform's stack walker registers itself at start-up
// (Platform/StackTrace); without one the text is empty.
#pragma once

#include "System/Types_y.h"

class IStackWalker {
 public:
  virtual ~IStackWalker() = default;
  // The lines of the calling thread's frames, the walker's own frames and
  // Skip further callers left out; see StackTraceText.
  virtual String CallStackText(Integer Skip) = 0;
};
// Registers Walker (nil: none); answers the walker registered before.
IStackWalker* SetStackWalker(IStackWalker* Walker) noexcept;

// One line per frame, "<address>  <module>  <function>", the frames of this
// routine and Skip further callers left out, at most 20 lines joined by
// CR LF without a trailing line break. Empty without a registered walker.
String StackTraceText(Integer Skip);
