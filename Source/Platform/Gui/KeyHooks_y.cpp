#include "Platform/Gui/KeyHooks_y.h"

#include <map>

namespace {
std::map<Integer, TyKeyHook> Hooks;
Integer NextHook = 0;
}  // namespace

Integer AddKeyHook(TyKeyHook Hook) {
  Hooks[++NextHook] = std::move(Hook);
  return NextHook;
}

void RemoveKeyHook(Integer ID) { Hooks.erase(ID); }

bool RunKeyHooks(const TyKeyHookEvent& Key) {
  // A copy: a hook may add or remove hooks (a menu opening or closing).
  const auto Current = Hooks;
  for (auto It = Current.rbegin(); It != Current.rend(); ++It)
    if (Hooks.count(It->first) && It->second(Key)) return true;
  return false;
}
