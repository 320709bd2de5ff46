/*
 * Prepares a save over an existing or new local file and carries out the parts that touch it.
 * InspectLocalSaveTarget comes first: its Path, Exists and InPlace decide what follows. For a
 * replacing save, OpenLocalReplacement builds a temporary file dressed like the target; a null
 * answer sends the caller to the in-place way. There MakePrivateBackup copies the old bytes,
 * CyInPlaceFileStream overwrites the file through Write and Finish, and Restore puts the backup's
 * bytes back after a failure. System errors travel as exceptions, except in Restore, which answers
 * false.
 */
#include "IO/LocalSave_y.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "IO/PosixErrors_y.h"
#include "IO/PosixFiles_y.h"
#include "System/Utf_y.h"

namespace {

// Loops because write may take fewer bytes than asked. An interrupted call is repeated with the
// same position; a result of 0 is raised as EIO, since retrying it could loop forever.
void LocalSaveWriteAll(int Handle, const char* Bytes, size_t Count) {
  while (Count > 0) {
    const ssize_t N = write(Handle, Bytes, Count);
    if (N < 0 && errno == EINTR) continue;
    if (N <= 0) RaisePosixError(N < 0 ? errno : EIO);
    Bytes += N;
    Count -= static_cast<size_t>(N);
  }
}

// The access control list of a file, beyond its mode bits.
constexpr const char* AccessACL = "system.posix_acl_access";

// Gives Temp the access control list of Target, or none when Target has
// none; false when that cannot be done.
bool CopyAccessACL(const std::string& Target, const std::string& Temp) {
  // The buffer grows fourfold on ERANGE: 256, 1024, 4096 and so on up to 1048576 bytes. A list
  // that does not fit even then ends in the false below, because ERANGE is neither ENODATA nor
  // ENOTSUP.
  std::vector<char> Value(256);
  for (;;) {
    const ssize_t N = getxattr(Target.c_str(), AccessACL, Value.data(), Value.size());
    if (N >= 0) return setxattr(Temp.c_str(), AccessACL, Value.data(), static_cast<size_t>(N), 0) == 0;
    if (errno == ERANGE && Value.size() < (1u << 20)) {
      Value.resize(Value.size() * 4);
      continue;
    }
    if (errno != ENODATA && errno != ENOTSUP) return false;
    // No list on the file: none on the replacement either (a folder's
    // default list may have given it one).
    return removexattr(Temp.c_str(), AccessACL) == 0 || errno == ENODATA || errno == ENOTSUP;
  }
}

}  // namespace

TyLocalSaveTarget InspectLocalSaveTarget(const std::string& Path) {
  TyLocalSaveTarget R;
  R.Path = ResolveTarget(Path);
  struct stat St;
  if (stat(R.Path.c_str(), &St) != 0) {
    // A missing file is a valid target: Path is filled in, while Exists and InPlace stay false.
    if (errno == ENOENT) return R;
    RaisePosixError(errno);
  }
  R.Exists = true;
  if (!S_ISREG(St.st_mode)) throw QuillException(u"\"%s\" is not a regular file.", {UTF8ToCharLenient(R.Path)});
  // Whether the file may be written is asked of the file itself, with the
  // rights the process opens files with; opening without truncating
  // changes nothing.
  const int Probe = open(R.Path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (Probe < 0) RaisePosixError(errno);
  close(Probe);
  // A rename puts a new inode under the name. With a link count of 2 the other name would keep the
  // old text, and a file of another user would change its owner.
  R.InPlace = St.st_nlink > 1 || St.st_uid != geteuid();
  return R;
}

Ref<CyAtomicOutputStream18> OpenLocalReplacement(const TyLocalSaveTarget& Target) {
  Ref<CyAtomicOutputStream18> Out;
  try {
    Out = New<CyAtomicOutputStream18>(UTF8ToCharLenient(Target.Path));
  } catch (const QuillException&) {
    return nullptr;  // a folder that takes no new file
  }
  if (!Target.Exists) return Out;
  // A new file has no attributes to pass on, so from here on the target exists and the temporary
  // file is made to match it.
  const std::string Temp = CharToUTF8Lenient(Out->TempPath());
  struct stat St;
  // The uid of -1 leaves the owner alone and changes the group only.
  if (stat(Target.Path.c_str(), &St) != 0 || chown(Temp.c_str(), static_cast<uid_t>(-1), St.st_gid) != 0 ||
      !CopyAccessACL(Target.Path, Temp))
    return nullptr;  // the stream removes its temporary file
  std::vector<std::string> Names;
  PosixFiles::ListUserAttributes(Target.Path, Names);
  for (const std::string& Name : Names) {
    std::string Value;
    // An attribute that cannot be read is left out of the replacement, while one that cannot be
    // written ends the save with an error.
    if (PosixFiles::ReadAttribute(Target.Path, Name, Value) != 0) continue;
    if (const int E = PosixFiles::WriteAttribute(Temp, Name, Value)) RaisePosixError(E);
  }
  return Out;
}

std::string MakePrivateBackup(const std::string& Path, const std::string& Folder, const std::string& Name) {
  const int From = open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (From < 0) RaisePosixError(errno);
  std::string Copy;
  int To = -1;
  // The number goes before the last dot: "a.tar.gz" becomes "a.tar-2.gz". A name without a dot, or
  // whose last dot is its first character, gets it at the end: ".profile" becomes ".profile-2".
  const size_t Dot = Name.rfind('.');
  for (int N = 1; To < 0; ++N) {
    Copy = Folder + "/" +
           (N == 1                                 ? Name
            : Dot == std::string::npos || Dot == 0 ? Name + "-" + std::to_string(N)
                                                   : Name.substr(0, Dot) + "-" + std::to_string(N) + Name.substr(Dot));
    // O_EXCL makes the test for an existing name and the creation one step, so a taken name shows
    // up as EEXIST and the loop tries the next number.
    To = open(Copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // Errors other than EEXIST end the search at once; taken names end it after the try with
    // "-1000".
    if (To < 0 && (errno != EEXIST || N >= 1000)) {
      // Kept before close, which may overwrite errno.
      const int E = errno;
      close(From);
      RaisePosixError(E);
    }
  }
  int Error = 0;
  std::vector<char> Buffer(1 << 16);
  for (;;) {
    const ssize_t N = read(From, Buffer.data(), Buffer.size());
    if (N < 0 && errno == EINTR) continue;
    if (N < 0) Error = errno;
    if (N <= 0) break;
    try {
      LocalSaveWriteAll(To, Buffer.data(), static_cast<size_t>(N));
    } catch (...) {
      // Error is the sole mark of a failed copy, so it must not stay 0 here.
      Error = errno ? errno : EIO;
      break;
    }
  }
  if (!Error && fsync(To) != 0) Error = errno;
  close(From);
  // close can report a write error that came late; an earlier error takes precedence as the cause.
  if (close(To) != 0 && !Error) Error = errno;
  if (Error) {
    unlink(Copy.c_str());
    RaisePosixError(Error);
  }
  return Copy;
}

CyInPlaceFileStream::CyInPlaceFileStream(const std::string& Path) : _Path(Path) {
  // O_NOFOLLOW expects a path whose links are already resolved, such as the one
  // InspectLocalSaveTarget answers; a link as the last name makes the open fail.
  _Handle = open(Path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (_Handle < 0) RaisePosixError(errno);
}

CyInPlaceFileStream::~CyInPlaceFileStream() {
  if (_Handle >= 0) close(_Handle);
}

void CyInPlaceFileStream::Truncate() {
  if (_Touched) return;
  // Set before the call, so that a truncation that fails still counts as a possible change.
  _Touched = true;
  if (ftruncate(_Handle, 0) != 0) RaisePosixError(errno);
}

void CyInPlaceFileStream::Write(const void* P, Int64 Count) {
  if (_Handle < 0) throw QuillException(u"Cannot write \"%s\".", {UTF8ToCharLenient(_Path)});
  // An empty write does not truncate; the file stays as it was until bytes arrive or Finish is
  // called.
  if (Count <= 0) return;
  Truncate();
  LocalSaveWriteAll(_Handle, static_cast<const char*>(P), static_cast<size_t>(Count));
}

void CyInPlaceFileStream::Finish() {
  if (_Handle < 0) throw QuillException(u"Cannot write \"%s\".", {UTF8ToCharLenient(_Path)});
  Truncate();
  if (fsync(_Handle) != 0) RaisePosixError(errno);
  const int Handle = _Handle;
  // Cleared before close, so that the destructor does not close the same descriptor again when
  // close fails and this raises.
  _Handle = -1;
  if (close(Handle) != 0) RaisePosixError(errno);
}

bool CyInPlaceFileStream::Restore(const std::string& BackupPath) noexcept {
  // Works before and after Finish: the open handle is taken over, or the file is opened anew.
  // Afterwards the stream is closed, and Write and Finish raise.
  const int Handle = _Handle >= 0 ? _Handle : open(_Path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  _Handle = -1;
  if (Handle < 0) return false;
  bool Done = false;
  const int From = open(BackupPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  try {
    // A backup that cannot be opened stops this before the file is cut. The seek is needed because
    // ftruncate leaves the write position where it was, and writing from there would leave a gap
    // of zeros at the start.
    if (From >= 0 && lseek(Handle, 0, SEEK_SET) == 0 && ftruncate(Handle, 0) == 0) {
      std::vector<char> Buffer(1 << 16);
      for (;;) {
        const ssize_t N = read(From, Buffer.data(), Buffer.size());
        if (N < 0 && errno == EINTR) continue;
        if (N < 0) break;
        // Success is reached here alone, at the end of the backup and once the bytes are flushed;
        // a read error leaves Done false.
        if (N == 0) {
          Done = fsync(Handle) == 0;
          break;
        }
        LocalSaveWriteAll(Handle, Buffer.data(), static_cast<size_t>(N));
      }
    }
  } catch (...) {
    Done = false;
  }
  if (From >= 0) close(From);
  if (close(Handle) != 0) Done = false;
  return Done;
}
