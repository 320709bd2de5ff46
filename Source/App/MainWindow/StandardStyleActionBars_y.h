// The program's action-bar style "TVXMenuStyle": the standard style with
// the standard and XP-style control classes swapped for the program's
// owner-drawn toolbar button, toolbar drop-down button, menu-bar button and
// popup menu item, and the standard popup for `TyPopupMenu`
// (`ReplaceActionBarControlClass`, `ReplaceActionBarPopupClass`).
//
// The start-up registers one instance in the list of action-bar styles
// (`RegisterMenuStyle`; a second registration adds nothing) and shut-down
// removes it. The main window and the tool windows with menus look it up
// by name and give it to their action managers (`UseMenuStyle`). Main
// thread only.
#pragma once

#include "Platform/Actions/ActionBars_y.h"

inline constexpr StringView MenuStyleName = u"TVXMenuStyle";

class TyStandardStyleActionBars : public TStandardStyleActionBars {
 public:
  TActionControlClass GetControlClass(TCustomActionBar* ActionBar, TActionClientItem* AnItem) override;
  String GetStyleName() override { return String(MenuStyleName); }
  TActionPopupClass GetPopupClass(TCustomActionBar* ActionBar) override;
};

void RegisterMenuStyle();
void UnregisterMenuStyle();
// Gives Manager the registered "TVXMenuStyle" (nil while none is registered).
void UseMenuStyle(TActionManager& Manager);
