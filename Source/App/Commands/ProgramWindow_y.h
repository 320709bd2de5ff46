// The program's window as other parts of the program reach it without
// knowing its class: the window in charge fills the access while it exists
// and reports its life to one listener.
//
// The main window fills it while it exists. Main thread only.
#pragma once

#include <functional>

#include "System/String_y.h"

class TActionManagerW;

// What the window offers.
struct TyProgramWindowAccess {
  // Asks the window to close as the user's close does (unsaved documents
  // are asked about; the user may cancel). Posted: it runs after the caller
  // has returned.
  std::function<void()> RequestClose;
  std::function<bool()> IsVisible;
  std::function<void(bool Visible)> SetVisible;
  // The action manager of the window's menus and toolbar (the shortcuts
  // list shows its keys).
  std::function<TActionManagerW*()> Actions;
};

enum class TyProgramWindowEvent { Shown, Activated, Closed };

// Set by the window when it is made, cleared (nil members) when it goes.
void SetProgramWindowAccess(TyProgramWindowAccess Access);
const TyProgramWindowAccess& ProgramWindowAccess();

// The listener of the window's life (one; nil for none). Answers the one
// set before.
std::function<void(TyProgramWindowEvent)> SetProgramWindowListener(std::function<void(TyProgramWindowEvent)> Listener);
// Called by the window.
void NotifyProgramWindow(TyProgramWindowEvent Event);

// The window's handler of paths and URLs another program hands over (a
// second start, the instance channel): set when the window is first shown,
// nil before and after it; without one the channel opens the files itself.
void SetProgramWindowOpenRequest(std::function<void(StringView PathOrURL)> Handler);
const std::function<void(StringView PathOrURL)>& ProgramWindowOpenRequest();
