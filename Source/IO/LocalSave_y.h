// The pieces of a save over a local file that never damages the file it
// replaces.
//
// The target is the file the written path names, symbolic links followed
// once (the links stay). A file the process may not write, or that is not a
// regular file, is refused before anything is made or opened for writing.
// The new text normally goes to a temporary file beside the target, which
// takes the target's permissions, group and "user." extended attributes and
// is renamed over it only when complete. Where a rename would change what
// the file is (other hard links share it, another user owns it, its group
// cannot be kept, or its folder takes no new file) the file is rewritten in
// place, into the same inode: the caller keeps a backup copy and gives it
// back with Restore when the save fails.
//
// The access control list is copied as the attribute it is
// (system.posix_acl_access).
#pragma once

#include <string>

#include "IO/AtomicOutputStream18_y.h"
#include "System/StreamInterfaces_y.h"

struct TyLocalSaveTarget {
  std::string Path;      // the file itself, links followed
  bool Exists = false;   // false: a new file
  bool InPlace = false;  // rewrite the same inode instead of replacing it
};

// Resolves and checks the target of a save to Path. Raises
// QuillException with the system's message when the file exists but cannot
// be opened for writing, and "... is not a regular file." for folders,
// devices, FIFOs and sockets; nothing is touched.
TyLocalSaveTarget InspectLocalSaveTarget(const std::string& Path);

// The temporary file of a replacing save of Target (not InPlace) with the
// group, access control list and user attributes of the file it replaces
// (an access control list the folder's default gave it is removed when the
// file has none), or null when the group or the list cannot be kept or the
// folder takes no new file (then save in place).
Ref<CyAtomicOutputStream18> OpenLocalReplacement(const TyLocalSaveTarget& Target);

// Copies the file at Path to a new file (0600, never one that exists) in
// Folder, a private folder of the user, named Name or, when that exists,
// Name with "-2", "-3", ... before its extension; flushed to the disk.
// Answers the copy's path; raises the system's error (nothing is left
// behind).
std::string MakePrivateBackup(const std::string& Path, const std::string& Folder, const std::string& Name);

// Rewrites an existing file in place. The file is opened without being
// truncated; the first write truncates it, so a save that fails before its
// first byte leaves the file exactly as it was.
class CyInPlaceFileStream : public CyObject, public virtual IyOutputStream, public virtual IyFinishable {
 public:
  // Raises the system's error when the file cannot be opened for writing.
  explicit CyInPlaceFileStream(const std::string& Path);
  ~CyInPlaceFileStream() override;
  void Write(const void* P, Int64 Count) override;
  // Cuts the file at the written length (an empty save truncates too),
  // flushes it to the disk and closes it.
  void Finish() override;
  // True once the file's bytes may have changed.
  bool getTouched() const noexcept { return _Touched; }
  // Writes the bytes of the file at BackupPath over the file, into the same
  // inode; answers false when that fails. Never raises.
  bool Restore(const std::string& BackupPath) noexcept;

 private:
  void Truncate();
  int _Handle = -1;
  std::string _Path;
  bool _Touched = false;
};
