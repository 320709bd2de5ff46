// Orderly termination after a failure the system cannot survive, and the
// error box.
//
// The terminator shows the crash message with the reason and the call stack
// through the user-interface host, offers to mail it to support, and ends the
// process at once with a non-zero exit status: a crash never looks like
// success to a script. The units' shutdown code does not run.
#pragma once

#include <vector>

#include "System/Types_y.h"
#include "System/UserInterfaceHost_y.h"

// The exit status of every end through the terminator.
constexpr int TerminatorExitCode = 70;

// The support mailbox that the crash message names and mails to.
extern const StringView SupportMailAddress;

struct CyTerminator {
  // Ends the process with the system's text for errno as the reason.
  [[noreturn]] static void LastError();
  // Ends the process with the reason "Out of Memory".
  [[noreturn]] static void OutOfMemory();
  // Shows the crash message and ends the process. Returns only by raising,
  // when the error box itself cannot be shown.
  [[noreturn]] static void Terminate(StringView Reason, StringView StackTrace);
  // Ends the process at once, without a message.
  [[noreturn]] static void TerminateNow();

  // Shows the crash message and opens the mail when the user asks for it;
  // Terminate then ends the process.
  static void ShowCrashMessage(StringView Reason, StringView StackTrace);
  // The mailto address of the crash report for Title, Reason and StackTrace.
  static String MailAddress(StringView Title, StringView Reason, StringView StackTrace);
  // The content lines of the crash message.
  static std::vector<String> ContentLines(StringView Reason, StringView StackTrace);
};

// Shows a modal dialog and answers the identifier of the pressed button.
Integer ErrorBox(StringView Caption, StringView Instruction, StringView Content,
                 const std::vector<TyErrorBoxButton>& Buttons);

// ErrorBox with an empty instruction and the content InstructionLines joined
// by CR LF, two CR LF, then ContentLines joined by CR LF.
Integer ErrorBoxLines(StringView Caption, const std::vector<String>& InstructionLines,
                      const std::vector<String>& ContentLines, const std::vector<TyErrorBoxButton>& Buttons);
