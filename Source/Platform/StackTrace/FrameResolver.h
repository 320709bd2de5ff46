// The frames of a crash record named at the next start: a fault handler may
// only write what glibc's backtrace_symbols_fd gives it, which names a
// function only when the dynamic symbol table holds it ("module(+0x1a2b)"
// otherwise). The program's files still lie where they were: their symbol
// tables (the static one where the file keeps it, else the dynamic one) and
// their debug information (elfutils' libdw, read from the file itself or
// its separate debug file) name the function and, where present, the
// source file and line of each frame.
#pragma once

#include <string>
#include <vector>

// The record's lines, each ("/folder/module(function+0x1f) [0x7f...]",
// "/folder/module(+0x1a2b) [0x55...]") as a line of the stack text:
// "ADDRESS  module  function", with "  file:line" after it where the
// debug information has them (the file without its folders). The address
// is the one the record gives (16 hexadecimal digits), the module without
// its folders, blanks in the function name made "_". A line that is no
// frame passes with its module's folders left out; a frame whose module
// cannot be read keeps the name the record gives ("?" without one).
std::vector<std::string> ResolveCrashFrames(const std::vector<std::string>& Lines);
