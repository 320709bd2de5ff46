// Key hooks: routines that see every key press and release before the
// focused control does, newest first; one that answers true takes the key
// (nothing else sees it). The action managers' shortcuts and the menu loops
// of menu bars and popup menus come in here, so a shortcut reaches its
// action before the focused control (the class library's order: shortcuts
// first, then the control's parents, dialog keys and the control).
// Main thread only.
#pragma once

#include <functional>

#include "Platform/Gui/Messages_y.h"
#include "System/Wrappers64_y.h"

struct TyKeyHookEvent {
  WORD VirtualKey = 0;
  TShiftState Shift = 0;  // the modifiers held with the key
  bool Press = true;
  bool AutoRepeat = false;
  String Text;  // the characters the key produced
};
using TyKeyHook = std::function<bool(const TyKeyHookEvent& Key)>;

Integer AddKeyHook(TyKeyHook Hook);
void RemoveKeyHook(Integer ID);
// Runs the hooks, newest first, until one takes the key.
bool RunKeyHooks(const TyKeyHookEvent& Key);
