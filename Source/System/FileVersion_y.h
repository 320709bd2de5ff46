// Facts about a local file: version texts and time stamps.
//
// Executables here are ELF files, which carry no version resource: both
// version routines answer the empty text. The times come from statx: the
// creation time is the birth time where the file system records one, else
// the status-change time; all three are cut to the millisecond. None of the
// routines raises, and none keeps state.
#pragma once

#include "System/DateTime_y.h"

// The value of Name ("ProductName", ...) in the file's version resource:
// always the empty text here.
String FileVersionInfoString(StringView FileName, StringView Name);
// The file version of the version resource as "%d.%d.%d.%d": always the
// empty text here.
String FileVersionNumber(StringView FileName);
// The text FileVersionNumber makes of the two 32-bit fields of a fixed
// version (most significant first): 6.30.19041.1 for 0x0006001E, 0x4A610001.
String FormatFileVersion(uint32_t VersionMS, uint32_t VersionLS);

// True with the creation, last-access and last-write times as local
// date-times; false (out-arguments untouched) when the file cannot be found
// or anything fails. A name part holding "*" or "?" is matched against the
// folder's entries ("*" any run, "?" any one character); the first match in
// ordinal order counts.
bool GetFileTimes(StringView FileName, Ref<IyLocalDateTime>& CreationTime, Ref<IyLocalDateTime>& LastAccessTime,
                  Ref<IyLocalDateTime>& LastWriteTime);
