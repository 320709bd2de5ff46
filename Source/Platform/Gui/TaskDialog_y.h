// The task-dialog host: modal dialogs (a QDialog) with a title, an icon, a plain text
// (in which only the program's own links become links), and the caller's buttons in order (the first is the default).
// Escape and closing the window answer IDCANCEL (2). A link opens its target
// with the desktop's handler (through the user-interface host) and leaves
// the dialog open. The text is drawn in the given colours (the theme's text
// colour on its face colour), so black text follows a dark theme. A caller
// that gives no colours gets the theme renderer's "TASKDIALOG" class (and
// so the program's theme hooks): its primary panel behind the texts, its
// secondary panel behind the buttons, its content pane's text colour.
//
// Any thread may call: a worker's dialog is shown on the main thread through
// InvokeAndWait, so the main thread must serve the dispatcher while it waits
// for that worker (its loops and RunLoopUntil do). The answerer hook stands
// in for the user in tests and headless runs: it gets every request (on the
// main thread) and returns the answer.
//
// The user-interface host of the GUI (boxes, the terminator's error box,
// opening URLs, the busy cursor) is built on this and registered while the
// GUI application runs.
#pragma once

#include <functional>
#include <vector>

#include "Platform/Gui/Messages_y.h"
#include "System/Color_xT.h"

constexpr Integer IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7, IDCLOSE = 8;

// No colour of the caller's: the platform's own.
constexpr TColor TaskDialogPlatformColor = static_cast<TColor>(0xFF000000u);

enum TyTaskDialogIcon { tdiNone, tdiError, tdiWarning, tdiInformation };

struct TyTaskDialogButton {
  Integer ID = 0;
  String Caption;
};

struct TyTaskDialogConfig {
  // Nil: the active form on the main thread; no owner for a worker's call.
  HWND Owner = nullptr;
  String WindowTitle;
  TyTaskDialogIcon MainIcon = tdiNone;
  String MainInstruction;
  // Plain text, shown as written; only the program's own links (the
  // support address's <a href="mailto:…">…</a>) become links.
  String Content;
  std::vector<TyTaskDialogButton> Buttons;
  // Text and face colours (0x00BBGGRR).
  TColor TextColor = TaskDialogPlatformColor;
  TColor FaceColor = TaskDialogPlatformColor;
  // Filled by the host: the request came from the main thread.
  bool FromMainThread = false;
};

// Shows the dialog and waits for it to close; answers the identifier of the
// pressed button, IDCANCEL for Escape or closing, 0 when it cannot be shown.
Integer TaskDialogIndirect(const TyTaskDialogConfig& Config);

using TyTaskDialogAnswerer = std::function<Integer(const TyTaskDialogConfig& Config)>;
// Replaces the dialogs (nil: real dialogs); answers the one before.
TyTaskDialogAnswerer SetTaskDialogAnswerer(TyTaskDialogAnswerer Answerer);

// The message box on a task dialog: the buttons of the set Buttons
// (1 OK, 2 Yes, 4 No, 8 Cancel; other bits ignored) in the order OK, Yes,
// No, Cancel, Close, captioned "OK", "&Yes", "&No", "Cancel", "Close"; an
// error's OK is a Close button. Cancel (Escape) on a box whose only button
// is OK, Yes or No answers OK; an error's Close answers OK. Answers 1, 2, 6
// or 7, 0 for anything else.
Integer ShowMessageTaskDialog(TyTaskDialogIcon Icon, bool Error, Integer Buttons, StringView Title, StringView Text,
                              TColor TextColor = TaskDialogPlatformColor, TColor FaceColor = TaskDialogPlatformColor);

// The colour dialog, hosted like the task dialogs: preset with Color and the
// custom colours as the system keeps them (lines "ColorA=" … "ColorP=" with
// the colour as eight hexadecimal digits). Answers whether the user
// confirmed; the chosen colour is then in Color and the custom colours are
// updated. The answerer hook stands in for the user in tests and headless
// runs (main thread only).
struct TyColorDialogConfig {
  HWND Owner = nullptr;
  TColor Color = 0;
  std::vector<String> CustomColors;
};
bool ChooseColorDialog(TyColorDialogConfig& Config);
using TyColorDialogAnswerer = std::function<bool(TyColorDialogConfig& Config)>;
// Replaces the dialog (nil: the real one); answers the one before.
TyColorDialogAnswerer SetColorDialogAnswerer(TyColorDialogAnswerer Answerer);

// The user-interface host of the GUI (System/UserInterfaceHost_y.h); the
// application's start registers it and its end takes it back. Its AskLogin
// is that of the host it replaced (the login dialog's, registered by the
// start-up routine before the GUI application starts).
void RegisterGuiUserInterfaceHost();
void UnregisterGuiUserInterfaceHost();

// Opens a URL (http, https, mailto, file) with the desktop's handler
// (xdg-open, the URL its one argument, no shell), as the GUI host's OpenURL
// does. The handler is watched for a short while: false, with the reason in
// Error, when it could not be started or ended at once with a failure (one
// line: "Cannot open "<URL without its query>": " and what its exit status
// says failed; what it wrote is dropped); true when it is still running
// then or ended with success. Any thread.
bool OpenURLWithDesktopHandler(StringView URL, String& Error);
