// The log: lines of diagnostic text appended to a file in the user's cache
// folder, "$XDG_CACHE_HOME/<product> <major version>/Log.txt" (the folders
// made with mode 0700 when missing).
//
// The file is created with the first line written after Open, so a run that
// logs nothing leaves nothing behind. Writing never fails its caller: when
// the file cannot be made the lines are dropped until the next Open. Any
// thread may write; Enter and Leave hold the log so that a group of lines
// stays together. WriteEnter and WriteLeave indent the lines between them by
// two blanks per level.
//
// The file is made with mode 0600; Enter and Leave hold the log's recursive
// mutex.
#pragma once

#include "System/Format_y.h"
#include "System/Types_y.h"

struct Log {
  // Starts (again) to accept lines; the file's name is taken anew from the
  // environment. The log accepts lines from the start of the process.
  static void Open();
  // Closes the file; lines written until the next Open are dropped.
  static void Close();
  // Empties the log file.
  static void Clear();

  // One line per line break of the text, at the current indentation.
  static void Write(StringView FormatStr, TyFormatArgs Args);
  static void Write(StringView Text);
  static void Write();
  // The line, then one level of indentation more.
  static void WriteEnter(StringView FormatStr, TyFormatArgs Args);
  static void WriteEnter(StringView Text);
  static void WriteEnter();
  // One level of indentation less, then the line.
  static void WriteLeave(StringView FormatStr, TyFormatArgs Args);
  static void WriteLeave(StringView Text);
  static void WriteLeave();
  // The resident memory of the process.
  static void WriteMemory();
  // The call stack of the calling thread.
  static void WriteStack();

  // Hold and release the log (nesting): other threads wait in between.
  static void Enter();
  static void Leave();

  // The log file's path.
  static String FileName();
};
