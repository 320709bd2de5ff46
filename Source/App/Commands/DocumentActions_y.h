// The listed key commands of the commands by name as an action list, so
// that the shortcuts dialog can list them: one manager holding an action per
// listed key (and "Run Command") and one bar of client items showing them.
// The bar is a control that is never shown and the manager has no owner
// form, so the key dispatch never reaches these actions: the program's
// window answers the keys itself; an action's execute runs the same command
// when it is run directly.
//
// Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "Controls/Menus/ActionManagerW_y.h"
#include "Platform/Actions/ActionBars_y.h"

class TyDocumentActions {
 public:
  // One command of the list: its caption, hint, shortcut and what it runs.
  struct TyCommand {
    StringView Caption;
    StringView Hint;
    TShortCut ShortCut;
    std::function<void()> Execute;
  };
  explicit TyDocumentActions(const std::vector<TyCommand>& Commands);
  TyDocumentActions(const TyDocumentActions&) = delete;
  TyDocumentActions& operator=(const TyDocumentActions&) = delete;
  ~TyDocumentActions() noexcept;

  TActionManagerW* getActionManagerW() { return _Manager.get(); }

 private:
  std::unique_ptr<TActionManagerW> _Manager;
  std::unique_ptr<TCustomActionToolBar> _Bar;
};
