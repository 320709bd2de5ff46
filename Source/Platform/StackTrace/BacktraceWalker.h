// The stack walker of the crash report on Linux: glibc's backtrace with
// symbol names from the dynamic linker, demangled.
#pragma once

// Registers the walker as the core's stack walker.
void RegisterBacktraceWalker();
