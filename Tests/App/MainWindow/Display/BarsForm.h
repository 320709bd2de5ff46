// The set-up the main window's display tests share: a form with a menu bar
// and a toolbar over one action manager, the action dispatch (keys and idle
// updates) installed; and whether the innermost open menu is exposed on the
// server.
#pragma once

#include <memory>
#include <QWidget>
#include <QWindow>

#include "Controls/Form_y.h"
#include "Controls/Menus/ActionManagerW_y.h"
#include "Controls/Menus/MenuBars_y.h"
#include "Platform/Actions/Actions_y.h"
#include "Platform/Gui/WindowInternal_y.h"

struct TyBarsForm {
  // Bars along the top of a form at Left, Top of Width × Height: the menu
  // bar 24 pixels high, the toolbar 30 below it.
  void Make(Integer Left, Integer Top, Integer Width, Integer Height, bool Borderless) {
    InstallActionDispatch();
    Form = std::make_unique<TyForm>(nullptr);
    if (Borderless) Form->SetBorderStyle(bsNoneForm);
    Form->SetBounds(Left, Top, Width, Height);
    Manager = std::make_unique<TActionManagerW>(Form.get());
    Bar = new TActionMainMenuBarW(Form.get());
    Bar->SetParent(Form.get());
    Bar->SetBounds(0, 0, Width, 24);
    Bar->SetActionManager(Manager.get());
    Tools = new TActionToolBarW(Form.get());
    Tools->SetParent(Form.get());
    Tools->SetBounds(0, 28, Width, 30);
    Tools->SetActionManager(Manager.get());
  }
  // The form goes before the manager its bars show.
  void Release() {
    Form.reset();
    Manager.reset();
  }
  // True when Depth menus are open (any number for 0) and the innermost one
  // is exposed.
  static bool MenuShown(size_t Depth = 0) {
    const auto& Open = TCustomActionPopupMenu::OpenMenus();
    return !Open.empty() && (Depth == 0 || Open.size() == Depth) && Open.back()->Handle()->Widget->windowHandle() &&
           Open.back()->Handle()->Widget->windowHandle()->isExposed();
  }

  std::unique_ptr<TyForm> Form;
  std::unique_ptr<TActionManagerW> Manager;
  TActionMainMenuBarW* Bar = nullptr;
  TActionToolBarW* Tools = nullptr;
};
