// The application's activation as an event: the class library's
// application-events component. Any number of them may live at once; each
// has its own handlers.
//
// The application is active while one of its windows is the desktop's
// active window (its dialogs and message boxes included). OnActivate is
// raised when it becomes active after it was not (a click on one of its
// windows, a key that the window manager routes to it, a window shown and
// given the focus), OnDeactivate when another program's window becomes the
// active one or the last active window goes. A move of the activation
// between two windows of the application raises neither.
//
// Raised on the main thread inside the loop's exception boundary, newest
// component first. A component freed, or made, while the event is raised
// is not called for that event. Main thread only.
//
// The application's activation follows Qt's application state (on X11 and
// offscreen: active while one of its windows has the focus): each change raises
// OnActivate or OnDeactivate of every `TApplicationEvents`, newest first,
// inside the exception boundary. A move between two of its own windows raises
// nothing.
#pragma once

#include <functional>

#include "Platform/Gui/Messages_y.h"

class TApplicationEvents {
 public:
  TApplicationEvents();
  ~TApplicationEvents();
  TApplicationEvents(const TApplicationEvents&) = delete;
  TApplicationEvents& operator=(const TApplicationEvents&) = delete;

  std::function<void()> OnActivate;
  std::function<void()> OnDeactivate;
};

// The window system's report of the application's state (Active: one of
// its windows is the active one). Raises the components' events when the
// state differs from the last one reported; the first report of an
// inactive application raises nothing. Called by the GUI's start-up
// connection and by tests.
void ApplicationActivationChanged(bool Active);
// Sent to every form when the screens change (one added, removed, resized
// or its work area changed); WParam and LParam are 0.
constexpr UINT WM_DISPLAYCHANGE = 0x007E;
// The user's move or resize of a form (its frame dragged) begins and ends.
// X11 reports neither: a window-system move or resize while a pointer
// button is held opens the bracket; the button up and 200 ms without
// another change close it.
constexpr UINT WM_ENTERSIZEMOVE = 0x0231, WM_EXITSIZEMOVE = 0x0232;
// The WM_SIZE kinds of a top-level form besides SIZE_RESTORED: the state
// its window is in.
constexpr WPARAM SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2;

// Posts WM_DISPLAYCHANGE to every form: the screens changed (the GUI's
// start-up connection calls it; tests may too).
void DisplayConfigurationChanged();
// Connects the window system's reports (StartGuiApplication calls it).
void InstallApplicationEvents();
