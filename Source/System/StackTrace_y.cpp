#include "System/StackTrace_y.h"

#include "System/PlatformSlot_y.h"

namespace {
TyPlatformSlot<IStackWalker> Walker;
}  // namespace

IStackWalker* SetStackWalker(IStackWalker* W) noexcept { return Walker.Set(W); }

String StackTraceText(Integer Skip) {
  IStackWalker* W = Walker.Get();
  // This routine's own frame is one more to leave out.
  return W ? W->CallStackText((Skip > 0 ? Skip : 0) + 1) : String();
}
