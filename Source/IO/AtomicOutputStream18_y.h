// CyAtomicOutputStream18: an output stream that replaces a local file in
// one step. Everything is written to a temporary file beside the target,
// named by a new braced GUID; Commit flushes it to the disk and renames it
// over the target, so a reader sees either the whole old file or the whole
// new one. Until Commit the target is untouched.
//
// A failed write removes the temporary file at once; the stream then
// refuses further writes and Commit raises, leaving the target as it was.
// Releasing the stream without Commit discards what was written.
#pragma once

#include "System/Object_y.h"
#include "Text/Streams_y.h"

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
  // Opens the temporary file in the folder of Path (a local POSIX path).
  // Raises QuillFileNotFoundException when the folder does not exist and
  // QuillException for other failures; the target is not touched.
  explicit CyAtomicOutputStream18(StringView Path);
  ~CyAtomicOutputStream18() override;

  void Write(const void* P, Int64 Count) override;
  void Commit() override;

  // The paths of the target and of the temporary file.
  const String& Path() const { return _Path; }
  const String& TempPath() const { return _TempPath; }

 private:
  void Discard() noexcept;
  String _Path;
  String _TempPath;
  int _TempHandle = -1;
  bool _Failed = false;
  bool _Committed = false;
};
