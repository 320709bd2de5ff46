// The GUI application object: made once by the program's (or a test
// runner's) main before any window, font or printer is used, and ended
// after the last one is gone.
#pragma once

struct TyGuiStartOptions {
  // Qt's offscreen platform instead of the display.
  bool Headless = false;
  // Smoothing of fonts with the default quality (off in tests).
  bool FontSmoothing = true;
};

// Turns the platform's own high-DPI scaling off (the system scales by its
// own rules) and creates the application; on a display it registers the
// GUI's user-interface host (TaskDialog_y.h) and opens the session bus on a
// thread of its own (the accessibility bridge's connection, made while the
// first windows are built). Call once, from main.
void StartGuiApplication(int& argc, char** argv, const TyGuiStartOptions& Options);
// Waits for the session bus opened aside, then ends the application.
void StopGuiApplication();
bool GuiApplicationRunning();
// Whether one of the application's windows is the active window of the
// desktop (false without an application).
bool ApplicationActive();
// Runs the events waiting now (paints included) and returns.
void ProcessGuiEvents();

// Registers the window functions of the stand-in with the 64-bit wrappers
// (cursor position, scroll-bar information); start-up calls it.
void RegisterGuiWindowFunctions();
