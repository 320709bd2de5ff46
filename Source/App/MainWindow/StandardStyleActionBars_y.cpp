/*
 * Swaps control and popup classes after the inherited style has picked them, and keeps the one
 * style object that the style list refers to by raw pointer.
 */
#include "App/MainWindow/StandardStyleActionBars_y.h"

#include <memory>

#include "Controls/Menus/MenuBars_y.h"

namespace {
std::unique_ptr<TyStandardStyleActionBars> MenuStyle;
}  // namespace

TActionControlClass TyStandardStyleActionBars::GetControlClass(TCustomActionBar* ActionBar, TActionClientItem* AnItem) {
  TActionControlClass Class = TStandardStyleActionBars::GetControlClass(ActionBar, AnItem);
  ReplaceActionBarControlClass(AnItem, Class);
  return Class;
}

TActionPopupClass TyStandardStyleActionBars::GetPopupClass(TCustomActionBar* ActionBar) {
  TActionPopupClass Class = TStandardStyleActionBars::GetPopupClass(ActionBar);
  ReplaceActionBarPopupClass(Class);
  return Class;
}

void RegisterMenuStyle() {
  if (MenuStyle) return;
  auto Style = std::make_unique<TyStandardStyleActionBars>();
  // Ownership is kept only on success; after a refusal the object dies here and a later call can
  // try again.
  if (RegisterActionBarStyle(Style.get())) MenuStyle = std::move(Style);
}

void UnregisterMenuStyle() {
  if (!MenuStyle) return;
  // The list must drop its pointer before the object is destroyed.
  UnregisterActionBarStyle(MenuStyle.get());
  MenuStyle.reset();
}

void UseMenuStyle(TActionManager& Manager) { Manager.Style = FindActionBarStyle(MenuStyleName); }
