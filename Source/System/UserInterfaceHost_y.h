// The user-interface host: what the lower layers ask of the user interface
// (message boxes, the error box, opening a URL, the busy cursor, the main
// thread). The interface needs only the lowest types, so every layer can
// reach it; the terminator and the wait cursor call it. The headless default
// writes to stderr and answers the default button; the GUI stand-in
// registers the real host at start-up, and tests register recording fakes.
#pragma once

#include <vector>

#include "System/Types_y.h"

enum class TyMessageBoxKind { Information, Warning, Error, Confirmation };

// The buttons of a question and the answers.
constexpr Integer MessageButtonOK = 1;
constexpr Integer MessageButtonYes = 2;
constexpr Integer MessageButtonNo = 4;
constexpr Integer MessageButtonCancel = 8;
constexpr Integer MessageResultOK = 1;
constexpr Integer MessageResultCancel = 2;
constexpr Integer MessageResultYes = 6;
constexpr Integer MessageResultNo = 7;

// One custom button of the error box: its identifier and caption.
struct TyErrorBoxButton {
  Integer ID = 0;
  String Caption;
};

class IUserInterfaceHost {
 public:
  virtual ~IUserInterfaceHost() = default;

  // A modal box with one OK button, captioned with a blank and the
  // application's name; returns when the user closes it.
  virtual void MessageBoxOK(StringView Text, TyMessageBoxKind Kind) = 0;

  // A modal dialog with the caller's caption, instruction, content and
  // buttons; no cancel button. Answers the identifier of the pressed button
  // (the first button when the user cannot be asked). Raises QuillException
  // when the dialog cannot be shown.
  virtual Integer ErrorBox(StringView Caption, StringView Instruction, StringView Content,
                           const std::vector<TyErrorBoxButton>& Buttons) = 0;

  // A modal question captioned with the application's title, with the
  // buttons of the set Buttons (MessageButtonOK, ...Yes, ...No,
  // ...Cancel); answers the button pressed (MessageResultOK 1,
  // MessageResultCancel 2, MessageResultYes 6, MessageResultNo 7; 0 for
  // none). May be called from any thread: the host shows the box on the
  // main thread and makes the caller wait for the answer. A host that cannot
  // ask answers Default.
  virtual Integer MessageBoxQuestion(StringView Text, TyMessageBoxKind Kind, Integer Buttons, Integer Default) {
    (void)Text, (void)Kind, (void)Buttons;
    return Default;
  }

  // Asks for the user name and password with which to log on to a server
  // (Domain: its protocol, host and port as text); UserName and Password
  // come filled with the last ones tried. True when the user confirmed:
  // the two then hold what was entered. May be called from any thread. A
  // host that cannot ask (no user interface running) answers false.
  virtual bool AskLogin(StringView Domain, String& UserName, String& Password) {
    (void)Domain, (void)UserName, (void)Password;
    return false;
  }
  // Opens a URL (http, https, mailto, file) with the desktop's handler;
  // answers whether the handler was started.
  virtual bool OpenURL(StringView URL) = 0;

  // Shows or hides the busy cursor. The wait cursor's background thread
  // calls it with true on its own thread; the host passes it on to the
  // thread of its windows.
  virtual void SetBusyCursor(bool Busy) = 0;

  // Repaints the application's main form at once; false when there is none
  // (headless: never).
  virtual bool RepaintMainForm() { return false; }

  // True on the thread that runs the user interface.
  virtual bool IsMainThread() = 0;
};

// The registered host, or the headless default.
IUserInterfaceHost& UserInterfaceHost();

// Registers Host (nil restores the headless default); the caller keeps it
// alive while it is registered. Answers the host registered before.
IUserInterfaceHost* SetUserInterfaceHost(IUserInterfaceHost* Host);

// True on the thread that started the process (the one that ran main).
bool IsProcessMainThread();
