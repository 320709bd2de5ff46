// A minimal local file system over POSIX calls for tests and benchmarks of
// the units that load and save through the file-system registry: files by
// "file:///" URL (names without escapes), whole-file input streams, output
// streams that can be told to fail, copy, move, delete. Folder, rename,
// lock and attribute operations are not needed and raise.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "IO/ADS_y.h"
#include "IO/FileSystem_y.h"
#include "System/Exceptions_y.h"
#include "System/Utf_y.h"
#include "Text/Parameters_y.h"
#include "XML/EncodingDetector_y.h"

inline std::string PosixPathOf(const Ref<IyURL>& URL) {
  const std::string S = CharToUTF8Lenient(URL->getToStr());
  return S.substr(std::string("file://").size());
}

// Reads a file through its descriptor as it is asked (no copy in between).
class TyPosixFileInputStream : public CyObject, public virtual IyBufferedInputStream {
 public:
  explicit TyPosixFileInputStream(const std::string& Path) {
    _Fd = CheckFileHandle(open(Path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat St;
    fstat(_Fd, &St);
    _Count = St.st_size;
  }
  ~TyPosixFileInputStream() override { close(_Fd); }
  Int64 Read(void* P, Int64 Count) override {
    Int64 Done = 0;
    while (Done < Count) {
      const ssize_t N = read(_Fd, static_cast<char*>(P) + Done, static_cast<size_t>(Count - Done));
      if (N < 0 && errno == EINTR) continue;
      if (N < 0) throw QuillException(errno);
      if (N == 0) break;
      Done += N;
    }
    _Where += Done;
    return Done;
  }
  Int64 Seek(Int64 Where) override {
    _Where = CheckPosix(lseek(_Fd, Where, SEEK_SET));
    return _Where;
  }
  Int64 getCount() override { return _Count; }
  Int64 getCountToGo() override { return _Count - _Where; }
  Int64 getWhere() override { return _Where; }

 private:
  int _Fd = -1;
  Int64 _Count = 0;
  Int64 _Where = 0;
};

// Writes through; Finish closes and reports a failed close. After
// FailAfter bytes (when not negative) every write fails as a full disk does.
// While TakesLengths is set, a stream takes a length announced before its
// first write and keeps it in Announced (-1: none was).
class TyPosixFileOutputStream : public CyObject,
                                public virtual IyOutputStream,
                                public virtual IyFinishable,
                                public virtual IyLengthAnnounceable {
 public:
  TyPosixFileOutputStream(const std::string& Path, Int64 FailAfter) : _FailAfter(FailAfter) {
    _Fd = CheckFileHandle(open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  }
  ~TyPosixFileOutputStream() override {
    if (_Fd >= 0) close(_Fd);
  }
  void Write(const void* P, Int64 Count) override {
    ++WriteCalls;
    _Wrote = true;
    if (_FailAfter >= 0 && _Written + Count > _FailAfter) {
      // Part of the bytes land, as on a disk that fills up.
      const Int64 Part = _FailAfter - _Written;
      if (Part > 0) CheckPosix(::write(_Fd, P, static_cast<size_t>(Part)));
      _Written = _FailAfter;
      throw QuillException(ENOSPC);
    }
    Int64 Done = 0;
    while (Done < Count) {
      const ssize_t N = ::write(_Fd, static_cast<const char*>(P) + Done, static_cast<size_t>(Count - Done));
      if (N < 0 && errno == EINTR) continue;
      if (N < 0) throw QuillException(errno);
      Done += N;
    }
    _Written += Count;
  }
  void Finish() override {
    const int Fd = _Fd;
    _Fd = -1;
    CheckPosix(close(Fd));
  }
  bool getTakesLength() override { return TakesLengths && !_Wrote; }
  void AnnounceLength(Int64 Count) override { Announced = Count; }
  static inline std::atomic<Int64> WriteCalls{0};
  static inline std::atomic<bool> TakesLengths{false};
  static inline std::atomic<Int64> Announced{-1};

 private:
  int _Fd = -1;
  Int64 _FailAfter;
  Int64 _Written = 0;
  bool _Wrote = false;
};

class TyPosixFileSystem : public CyObject, public virtual IyFileSystem {
 public:
  explicit TyPosixFileSystem(bool AtomicSave) : _AtomicSave(AtomicSave) {}
  void setAtomicSave(bool AtomicSave) { _AtomicSave = AtomicSave; }
  // The byte count after which the next output streams fail; -1 never.
  Int64 FailAfter = -1;
  // How many output streams were opened (a save refused before it writes
  // opens none).
  int OutputOpens = 0;
  // Moves fail (as across devices without a fallback).
  bool FailMoves = false;
  bool FailCopies = false;
  // Moves refuse a target that exists (a file system whose move never
  // replaces).
  bool MovesKeepTargets = false;

  void CreateFile(const Ref<IyURL>&) override { NotNeeded(); }
  void CreateFolder(const Ref<IyURL>&) override { NotNeeded(); }
  void DeleteFile(const Ref<IyURL>& FileURL, bool) override { CheckPosix(unlink(PosixPathOf(FileURL).c_str())); }
  void DeleteFolder(const Ref<IyURL>&) override { NotNeeded(); }
  void CopyFile(const Ref<IyURL>& From, const Ref<IyURL>& To) override {
    if (FailCopies) throw QuillException(EIO);
    const int In = CheckFileHandle(open(PosixPathOf(From).c_str(), O_RDONLY | O_CLOEXEC));
    const int Out = open(PosixPathOf(To).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (Out < 0) {
      close(In);
      throw QuillException(errno);
    }
    char Buffer[65536];
    ssize_t N;
    while ((N = read(In, Buffer, sizeof Buffer)) > 0) CheckPosix(::write(Out, Buffer, static_cast<size_t>(N)));
    close(In);
    close(Out);
  }
  void MoveFile(const Ref<IyURL>& From, const Ref<IyURL>& To) override {
    if (FailMoves) throw QuillException(EXDEV);
    if (MovesKeepTargets && access(PosixPathOf(To).c_str(), F_OK) == 0) throw QuillException(EEXIST);
    CheckPosix(rename(PosixPathOf(From).c_str(), PosixPathOf(To).c_str()));
  }
  void MoveFolder(const Ref<IyURL>&, const Ref<IyURL>&) override { NotNeeded(); }
  void RenameFile(const Ref<IyFileSystemID>&, const Ref<IyFileSystemIDNode>&, StringView, bool) override {
    NotNeeded();
  }
  void RenameFolder(const Ref<IyFileSystemID>&, const Ref<IyFileSystemIDNode>&, StringView) override { NotNeeded(); }
  void Lock(const Ref<IyURL>&) override { NotNeeded(); }
  void Unlock(const Ref<IyURL>&, StringView) override { NotNeeded(); }
  void ToggleHiddenFileAttribute(const Ref<IyURL>&) override { NotNeeded(); }
  void ToggleReadOnlyFileAttribute(const Ref<IyURL>&) override { NotNeeded(); }
  bool FileExists(const Ref<IyURL>& FileURL) override { return access(PosixPathOf(FileURL).c_str(), R_OK) == 0; }
  bool FileExistsAsFolder(const Ref<IyURL>&) override { return false; }
  bool FolderExists(const Ref<IyURL>&) override { return false; }
  bool FolderExistsAsFile(const Ref<IyURL>&) override { return false; }
  bool FolderIsEmpty(const Ref<IyURL>&) override { return false; }
  bool IsValidFileNameExt(StringView) override { return true; }
  bool IsValidFileNameExtCharacter(Char) override { return true; }
  bool IsValidFolder(StringView) override { return true; }
  bool IsValidFolderCharacter(Char) override { return true; }
  bool IsValidFolders(StringView) override { return true; }
  void GetFileInfo_UTF16LE_UNESCAPED(const Ref<IyFileSystemID>&, String&, String&, Integer&, Integer&, bool&) override {
    NotNeeded();
  }
  Ref<IyFileSystemID> URLToID(const Ref<IyURL>&) override { NotNeeded(); }
  Ref<IyBufferedInputStream> OpenBufferedInputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>&,
                                                     String& MIME) override {
    MIME = u"application/xml";
    return New<TyPosixFileInputStream>(PosixPathOf(URL));
  }
  Ref<IyInputStream> OpenInputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADS, String& MIME) override {
    return OpenBufferedInputStream(URL, ADS, MIME);
  }
  Ref<IyRewindableInputStream> OpenRewindableInputStream(const Ref<IyURL>&, const Ref<IyADSStore>&, String&) override {
    NotNeeded();
  }
  Ref<IyOutputStream> OpenOutputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>&) override {
    ++OutputOpens;
    return New<TyPosixFileOutputStream>(PosixPathOf(URL), FailAfter);
  }
  bool getAtomicSave() override { return _AtomicSave; }
  bool getCaseSenstive() override { return true; }
  bool getHiddenFileAttributeSupport() override { return false; }
  bool getLockSupport() override { return false; }
  bool getReadOnlyFileAttributeSupport() override { return false; }

 private:
  [[noreturn]] static void NotNeeded() { throw QuillException(u"Not needed by these tests."); }
  bool _AtomicSave;
};
