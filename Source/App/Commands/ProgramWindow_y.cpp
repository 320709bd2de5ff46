/*
 * Keeps the window's access, its listener and its open request handler in static slots, one of
 * each, which setting replaces.
 */
#include "App/Commands/ProgramWindow_y.h"

#include <utility>

namespace {

// A static inside a function is made on first use, so callers do not depend on the order in which
// files are initialised.
TyProgramWindowAccess& ProgramWindowAccessSlot() {
  static TyProgramWindowAccess Access;
  return Access;
}

std::function<void(TyProgramWindowEvent)>& ProgramWindowListenerSlot() {
  static std::function<void(TyProgramWindowEvent)> Listener;
  return Listener;
}

std::function<void(StringView)>& ProgramWindowOpenRequestSlot() {
  static std::function<void(StringView)> Handler;
  return Handler;
}

}  // namespace

void SetProgramWindowAccess(TyProgramWindowAccess Access) { ProgramWindowAccessSlot() = std::move(Access); }

// Refers to the slot itself: a later SetProgramWindowAccess shows through it, and members may be
// nil.
const TyProgramWindowAccess& ProgramWindowAccess() { return ProgramWindowAccessSlot(); }

std::function<void(TyProgramWindowEvent)> SetProgramWindowListener(std::function<void(TyProgramWindowEvent)> Listener) {
  return std::exchange(ProgramWindowListenerSlot(), std::move(Listener));
}

void NotifyProgramWindow(TyProgramWindowEvent Event) {
  // A copy: the listener may replace itself.
  if (const auto Listener = ProgramWindowListenerSlot()) Listener(Event);
}

void SetProgramWindowOpenRequest(std::function<void(StringView PathOrURL)> Handler) {
  ProgramWindowOpenRequestSlot() = std::move(Handler);
}

const std::function<void(StringView PathOrURL)>& ProgramWindowOpenRequest() { return ProgramWindowOpenRequestSlot(); }
