// The program's handler of hardware faults: an access violation (SIGSEGV,
// SIGBUS), an illegal instruction (SIGILL) or an arithmetic fault (SIGFPE)
// that no one else owns. On an alternate stack and with async-signal-safe
// calls only, it writes the crash record to a file named in advance, then
// ends the process with the same signal (a non-zero status, as the default
// action gives).
//
// The crash record: the kind ("Access Violation", "Illegal Instruction",
// "Arithmetic Error") on the first line, then one line per frame as glibc's
// backtrace_symbols_fd writes them. It holds code addresses and symbol
// names only: no memory contents, no environment, no file contents.
//
// The Java virtual machine catches the faults of its own code (null checks,
// safepoints) before this handler: the program links the JDK's libjsig,
// which keeps the handler installed here as the one the virtual machine
// passes the faults it does not own on to.
#pragma once

#include <string>

// Installs the handler for the calling process, writing to CrashFile
// (created with mode 0600, replaced when it exists). The alternate stack is
// the calling thread's (the main thread's); other threads fault on their
// own stacks. Installing again only changes the file.
void InstallFaultHandler(const std::string& CrashFile);
// Removes the handler: the signals take their default action again.
void RemoveFaultHandler() noexcept;

// The record a crashed run left in CrashFile, removed as it is read (at
// most 64 KiB; a longer one is cut): true with Kind and the frame lines
// (LF-separated) when there was one.
bool TakeCrashRecord(const std::string& CrashFile, std::string& Kind, std::string& Frames);
