// The GUI application object: made once by the program's (or a test
// runner's) main before any window, font or printer is used, and ended
// after the last one is gone.
//
// `StartGuiApplication` (from `main`, before any window, font or printer)
// turns Qt's high-DPI scaling off, picks the offscreen platform when headless
// (keeping offscreen options such as a screens file), makes the `QApplication`,
// sets default-quality font smoothing (on in the program, off in tests)
// installs the dispatcher's wake hook and the idle hook, and on a display
// registers the GUI's user-interface host (message boxes, the error box, URLs
// through `xdg-open` for http, https, mailto and file only, the busy cursor)
// and opens the session bus on a thread of its own (the accessibility bridge
// asks for it at the first show and would otherwise wait on the main thread for
// the connection, or for a failed autolaunch when no bus runs;
// `StopGuiApplication` joins that thread); headless runs keep the headless
// host.
//
// `RegisterGuiWindowFunctions` (start-up) gives the 64-bit wrappers the cursor
// and scroll-bar functions.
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
