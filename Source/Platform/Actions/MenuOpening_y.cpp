#include "Platform/Actions/MenuOpening_y.h"

#include <utility>

namespace {
TyMenuOpeningHook& OpeningHook() {
  static TyMenuOpeningHook Hook;
  return Hook;
}
}  // namespace

void SetMenuOpeningHook(TyMenuOpeningHook Hook) { OpeningHook() = std::move(Hook); }

void MenuOpening(TActionClientItem* Menu) {
  // A copy: the hook may replace itself while it runs.
  if (const TyMenuOpeningHook Hook = OpeningHook()) Hook(Menu);
}
