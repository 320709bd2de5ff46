// CyAtomicOutputStream18: an output stream that replaces a local file in
// one step. Everything is written to a temporary file beside the target,
// named by a new braced GUID; Commit flushes it to the disk and renames it
// over the target, so a reader sees either the whole old file or the whole
// new one. Until Commit the target is untouched.
//
// A target that is a symbolic link is the file the link names (followed to
// the end, a dangling link too): that file gets the new content and the
// link stays. The new file keeps the permissions of the file it replaces,
// except the set-user-ID and set-group-ID bits, which a rewritten file must
// not carry on; a new target gets the mode 0666 less the umask.
//
// A failed write removes the temporary file at once; the stream then
// refuses further writes and Commit raises, leaving the target as it was.
// Releasing the stream without Commit discards what was written. The
// temporary file of a process that was killed stays; the next stream into
// that folder removes it (RemoveStaleTemporaries).
//
// Create(IyLocalURL) asks the file system registered for the target URL's
// protocol to open the temporary file (the target's URL with the escaped braced
// GUID as file name and no extension); the path constructor opens it itself
// (0600, O_EXCL|O_NOFOLLOW) and starts the disk on every 8 MiB written
// (sync_file_range); Commit fsyncs, renames over the target and fsyncs the
// folder. The replaced file is held open across the rename and closed on the
// release thread (ReleaseAside), which frees its blocks there. Stale temporaries are regular files named by a braced
// GUID alone, the user's, last written before this process started.
#pragma once

#include <string>

#include "IO/Path_y.h"
#include "System/Object_y.h"
#include "System/StreamInterfaces_y.h"

// The file Path names once every symbolic link in its last step is
// followed, as the kernel follows them when it opens the path; a dangling
// link names the file it would make. Raises ELOOP after 40 links.
std::string ResolveTarget(std::string Path);

// Removes the temporary files that streams of processes killed before
// their Commit left in Folder: regular files (no links) named by a braced
// GUID alone, owned by the user, last written before this process started
// (so no stream of a running process loses its file). Answers how many
// went; a folder that cannot be read removes none.
size_t RemoveStaleTemporaries(const std::string& Folder);

struct IyAtomicOutputStream18 : virtual IyOutputStream {
  static constexpr TGUID IID = MakeGUID("{3E0C7B1A-5D2F-4C68-9A41-7F2B8E6D0C35}");
  // Moves the written bytes over the target. Raises QuillException with the
  // system's message when that fails; a failed rename keeps the temporary
  // file, so nothing written is lost.
  virtual void Commit() = 0;
};
Y_REGISTER_INTERFACE(IyAtomicOutputStream18);

class CyAtomicOutputStream18 : public CyObject, public virtual IyAtomicOutputStream18 {
 public:
  // The stream for the file LocalURL names. The temporary file's URL is the
  // target's with the escaped GUID text as file name and no extension; it
  // is made new and 0600 first, then the file system registered for its
  // protocol (FileSystems) opens it, and what that raises passes on (the
  // target untouched, the temporary file removed).
  static Ref<IyAtomicOutputStream18> Create(const Ref<IyLocalURL>& LocalURL);

  // Opens the temporary file in the folder of Path (a local POSIX path)
  // itself: made new, 0600 until Commit, never through a symbolic link.
  // Raises QuillFileNotFoundException when the folder does not exist and
  // QuillException for other failures; the target is not touched.
  explicit CyAtomicOutputStream18(StringView Path);
  ~CyAtomicOutputStream18() override;

  // Used by Create: the target's path and the temporary file's, already
  // opened as TempStream.
  struct TyFromStream {};
  CyAtomicOutputStream18(TyFromStream, String Path, String TempPath, Ref<IyOutputStream> TempStream);

  void Write(const void* P, Int64 Count) override;
  void Commit() override;

  // The paths of the target (the file a link names) and of the temporary
  // file.
  const String& Path() const { return _Path; }
  const String& TempPath() const { return _TempPath; }
  // Removes the temporary file that a failed Commit keeps (for files that
  // are rebuilt at will, where a kept copy only leaves litter behind).
  void RemoveTempFile() noexcept;

 private:
  void Discard() noexcept;
  [[noreturn]] void Fail(int Code);
  String _Path;
  String _TempPath;
  // The path form starts the disk's writeback of every WritebackStep bytes
  // written (sync_file_range), so that Commit's fsync waits for less. Steps
  // of 2 MiB, or waiting for the step before the last to reach the disk
  // (bounding the dirty pages), saved 100 MB no faster; in a model of the
  // save, neither did writing around the page cache (O_DIRECT).
  static constexpr Int64 WritebackStep = 8 << 20;
  Int64 _Written = 0, _WritebackFrom = 0;
  int _TempHandle = -1;             // the path form's temporary file
  Ref<IyOutputStream> _TempStream;  // the URL form's, from its file system
  bool _Failed = false;
  bool _Committed = false;
};
