#include "App/Commands/ProgramWindow_y.h"

#include <utility>

namespace {

TyProgramWindowAccess& ProgramWindowAccessSlot() {
  static TyProgramWindowAccess Access;
  return Access;
}

std::function<void(TyProgramWindowEvent)>& ProgramWindowListenerSlot() {
  static std::function<void(TyProgramWindowEvent)> Listener;
  return Listener;
}

}  // namespace

void SetProgramWindowAccess(TyProgramWindowAccess Access) { ProgramWindowAccessSlot() = std::move(Access); }

const TyProgramWindowAccess& ProgramWindowAccess() { return ProgramWindowAccessSlot(); }

std::function<void(TyProgramWindowEvent)> SetProgramWindowListener(std::function<void(TyProgramWindowEvent)> Listener) {
  return std::exchange(ProgramWindowListenerSlot(), std::move(Listener));
}

void NotifyProgramWindow(TyProgramWindowEvent Event) {
  // A copy: the listener may replace itself.
  if (const auto Listener = ProgramWindowListenerSlot()) Listener(Event);
}
