// What a local file looked like when a document last read or wrote it: its
// size and modification time (nanoseconds). A later stamp that differs means
// someone else changed, replaced or removed the file meanwhile; the save's
// question and the reload questions both compare stamps this way.
//
// Only local files (file:/// URLs) have stamps; for other URLs the stamp is
// unknown and never differs.
#pragma once

#include "IO/URL_y.h"

struct TyFileStamp {
  bool Known = false;   // false: no local file was looked at
  bool Exists = false;  // the file was there
  Int64 Size = 0;
  Int64 ModifiedSeconds = 0;
  Int64 ModifiedNanoseconds = 0;
  bool operator==(const TyFileStamp&) const = default;
};

// The stamp of the file URL names, symbolic links followed. Never raises.
TyFileStamp ReadFileStamp(const Ref<IyURL>& URL) noexcept;

// True when Stamp is known and the file now has another stamp (also when it
// was removed or made since). Never raises.
bool FileChangedSince(const Ref<IyURL>& URL, const TyFileStamp& Stamp) noexcept;
