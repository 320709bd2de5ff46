// Crash reports: programming errors that reach the event loop's boundary,
// and faults that end the process, shown in the crash dialog with the call
// stack and an offer to mail them to support.
//
// Two ways in:
// - An exception that reaches the dispatch boundary (RunGuarded) goes to
//   HandleApplicationException: an assertion failure (EAssertionFailed,
//   "Assertion Failed"), a range error (std::out_of_range, "Range Error")
//   or a list-index error (EStringListError, "StringList Error") shows the
//   crash dialog with the stack of the boundary;
//   any other exception the ordinary error box. The program goes on.
// - A fault (an access violation, say) cannot be shown by the process it
//   ends: the fault handler (Platform/StackTrace) writes "Crash.txt" in the
//   user's cache folder and ends with the signal; the next start shows that
//   record in the crash dialog once (ShowPendingCrashReport).
//
// The dialog is shown on the main thread, whichever thread reports.
#pragma once

#include <exception>
#include <string>
#include <vector>

#include "System/Types_y.h"

// The identifiers of the dialog's buttons.
constexpr Integer CrashButtonSend = 0;
constexpr Integer CrashButtonClose = 1;
constexpr Integer CrashButtonExit = 2;

// The crash kind of an exception ("Assertion Failed", "Range Error",
// "StringList Error"), or
// empty for the exceptions shown the ordinary way.
String CrashKindOf(std::exception_ptr Error);

// The product name and the full version: "Tavrix 22.20261214".
String CrashReportTitle();
// "mailto:" the support address, "?subject=" the title and " has a
// problem", "&body=" Kind, two line breaks and Text, both percent-escaped
// as UTF-8 (no raw blank or line break).
String CrashMailLink(StringView Kind, StringView Text);
// The message lines of the dialog, after the header line (the title and
// " has a problem.").
std::vector<String> CrashReportLines(StringView Kind, StringView Text);

// Shows the crash dialog (on the main thread; another thread waits for
// it) and acts on the button: Send opens the mail link through the
// user-interface host, Close goes on, Exit ends the process at once.
// Answers the button.
Integer BuildErrorReport(StringView Kind, StringView Text);

// The reporter of the dispatch boundary (see above). Never raises.
void HandleApplicationException(std::exception_ptr Error) noexcept;

// The crash record file: "Crash.txt" in the user's cache folder
// ($XDG_CACHE_HOME/Tavrix 22).
std::string CrashRecordFile();
// Registers HandleApplicationException with the boundary and installs the
// fault handler writing to CrashRecordFile; RemoveCrashReporting undoes
// both.
void InstallCrashReporting();
void RemoveCrashReporting() noexcept;
// Shows the crash dialog for the record a crashed run left, once (the
// record is removed as it is read); true when there was one.
bool ShowPendingCrashReport();
