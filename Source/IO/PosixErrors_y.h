// The exception of a POSIX error number, for the units that call the
// platform with an explicit error: QuillFileNotFoundException for a file or
// folder that does not exist (ENOENT, ENOTDIR), QuillException otherwise,
// each with the system's message for the number.
#pragma once

#include <cerrno>

#include "System/Exceptions_y.h"

[[noreturn]] inline void RaisePosixError(int Code) {
  if (Code == ENOENT || Code == ENOTDIR) throw QuillFileNotFoundException(static_cast<Integer>(Code));
  throw QuillException(static_cast<Integer>(Code));
}
