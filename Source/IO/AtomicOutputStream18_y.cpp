#include "IO/AtomicOutputStream18_y.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "IO/FileSystem_y.h"
#include "IO/PathSyntax_y.h"
#include "IO/URLSyntax_y.h"
#include "System/Exceptions_y.h"
#include "System/GUID_y.h"
#include "System/ObjectCrusher_y.h"
#include "System/RegularFile_y.h"
#include "System/RFC2396_y.h"
#include "System/Utf_y.h"

namespace {

std::string FolderOf(const std::string& Path) {
  const size_t Slash = Path.rfind('/');
  if (Slash == std::string::npos) return ".";
  if (Slash == 0) return "/";
  return Path.substr(0, Slash);
}

// The time the process started, taken while the program's libraries are
// initialised, before main.
timespec TakeNow() {
  timespec T{};
  clock_gettime(CLOCK_REALTIME, &T);
  return T;
}
const timespec ProcessStart = TakeNow();

bool Before(const timespec& A, const timespec& B) {
  return A.tv_sec < B.tv_sec || (A.tv_sec == B.tv_sec && A.tv_nsec < B.tv_nsec);
}

}  // namespace

size_t RemoveStaleTemporaries(const std::string& Folder) {
  const int Dir = open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Dir < 0) return 0;
  DIR* D = fdopendir(Dir);
  if (!D) {
    close(Dir);
    return 0;
  }
  size_t Removed = 0;
  constexpr size_t GUIDLength = 38;
  while (const dirent* E = readdir(D)) {
    if (std::strlen(E->d_name) != GUIDLength || E->d_name[0] != '{') continue;
    TGUID G;
    if (!TryStringToGUID(UTF8ToCharLenient(E->d_name), G)) continue;
    struct stat St;
    if (fstatat(Dir, E->d_name, &St, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(St.st_mode) || St.st_uid != geteuid() || !Before(St.st_mtim, ProcessStart)) continue;
    if (unlinkat(Dir, E->d_name, 0) == 0) ++Removed;
  }
  closedir(D);
  return Removed;
}

std::string ResolveTarget(std::string Path) {
  for (int Links = 0;; ++Links) {
    struct stat St;
    if (lstat(Path.c_str(), &St) != 0 || !S_ISLNK(St.st_mode)) return Path;
    if (Links == 40) throw QuillException(static_cast<Integer>(ELOOP));
    char Buffer[PATH_MAX];
    const ssize_t N = readlink(Path.c_str(), Buffer, sizeof Buffer);
    if (N < 0 || static_cast<size_t>(N) >= sizeof Buffer)
      throw QuillException(static_cast<Integer>(N < 0 ? errno : ENAMETOOLONG));
    std::string Link(Buffer, static_cast<size_t>(N));
    Path = Link.front() == '/' ? Link : FolderOf(Path) + "/" + Link;
  }
}

namespace {

// The process's file mode mask, read without changing it (umask() would
// change it for every thread for a moment).
mode_t CurrentUmask() {
  std::string Status;
  if (ReadRegularFile("/proc/self/status", 1 << 20, Status) == 0)
    if (size_t At = Status.find("\nUmask:\t"); At != std::string::npos)
      return static_cast<mode_t>(std::strtoul(Status.c_str() + At + 8, nullptr, 8) & 0777);
  return 022;
}

// The permissions of the new file: those of the regular file it replaces
// but the set-user-ID and set-group-ID bits, else 0666 less the umask.
mode_t NewFileMode(const std::string& Target) {
  struct stat St;
  if (stat(Target.c_str(), &St) == 0 && S_ISREG(St.st_mode))
    return St.st_mode & 07777 & ~static_cast<mode_t>(S_ISUID | S_ISGID);
  return 0666 & ~CurrentUmask();
}

// No store of named streams: the stream writes the file's content only. The
// store's interface is declared with the file-system entries, so the empty
// reference is made once and never released (its release would need it).
const Ref<IyADSStore>& NoADSStore() {
  static const Ref<IyADSStore>* None = new Ref<IyADSStore>();
  return *None;
}

}  // namespace

CyAtomicOutputStream18::CyAtomicOutputStream18(StringView Path)
    : _Path(UTF8ToCharLenient(ResolveTarget(CharToUTF8Lenient(Path)))) {
  const std::string Target = CharToUTF8Lenient(_Path);
  RemoveStaleTemporaries(FolderOf(Target));
  const std::string Temp = FolderOf(Target) + "/" + CharToUTF8Lenient(NewGUIDString());
  _TempPath = UTF8ToCharLenient(Temp);
  _TempHandle = CheckFileHandle(open(Temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
}

CyAtomicOutputStream18::CyAtomicOutputStream18(TyFromStream, String Path, String TempPath,
                                               Ref<IyOutputStream> TempStream)
    : _Path(std::move(Path)), _TempPath(std::move(TempPath)), _TempStream(std::move(TempStream)) {}

Ref<IyAtomicOutputStream18> CyAtomicOutputStream18::Create(const Ref<IyLocalURL>& LocalURL) {
  Ref<IyURL> Target = LocalURL->getAsURL();
  const std::string Written = CharToUTF8Lenient(CyURLSyntax::ToPathSyntax(Target->getToStr()));
  const std::string Resolved = ResolveTarget(Written);
  // A link: the stream replaces the file it names, beside that file.
  if (Resolved != Written) Target = New<CyURL>(CyPathSyntax::ToURLSyntax(UTF8ToCharLenient(Resolved)));
  RemoveStaleTemporaries(FolderOf(Resolved));
  Ref<IyURL> TempURL = Target->Replace(urlFileName, CyRFC2396::Escape(NewGUIDString()))->Replace(urlFileExt, String());
  // The temporary file is made here, new and private (0600), before the
  // file system opens it for writing (which keeps the mode of a file that
  // exists): what is written is never more readable than the file it
  // replaces, whatever mode the file system gives a new file.
  const std::string Temp = CharToUTF8Lenient(CyURLSyntax::ToPathSyntax(TempURL->getToStr()));
  close(CheckFileHandle(open(Temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)));
  Ref<IyOutputStream> TempStream;
  try {
    TempStream = FileSystems()->getFileSystems(TempURL->getProtocol())->OpenOutputStream(TempURL, NoADSStore());
  } catch (...) {
    unlink(Temp.c_str());
    throw;
  }
  return New<CyAtomicOutputStream18>(TyFromStream{}, UTF8ToCharLenient(Resolved),
                                     CyURLSyntax::ToPathSyntax(TempURL->getToStr()), TempStream);
}

CyAtomicOutputStream18::~CyAtomicOutputStream18() {
  if (!_Committed) Discard();
}

void CyAtomicOutputStream18::Discard() noexcept {
  const bool Open = _TempHandle >= 0 || _TempStream;
  if (_TempHandle >= 0) close(_TempHandle);
  _TempHandle = -1;
  _TempStream = nullptr;
  if (Open) unlink(CharToUTF8Lenient(_TempPath).c_str());
}

void CyAtomicOutputStream18::RemoveTempFile() noexcept {
  if (_Committed || _TempPath.empty()) return;
  Discard();
  unlink(CharToUTF8Lenient(_TempPath).c_str());
}

void CyAtomicOutputStream18::Fail(int Code) {
  _Failed = true;
  Discard();
  throw QuillException(static_cast<Integer>(Code));
}

void CyAtomicOutputStream18::Write(const void* P, Int64 Count) {
  if (_Failed || (_TempHandle < 0 && !_TempStream)) throw QuillException(u"Cannot write \"%s\".", {_Path});
  if (_TempStream) {
    try {
      _TempStream->Write(P, Count);
    } catch (...) {
      _Failed = true;
      Discard();
      throw;
    }
    return;
  }
  auto* Bytes = static_cast<const char*>(P);
  while (Count > 0) {
    const ssize_t N = write(_TempHandle, Bytes, static_cast<size_t>(Count));
    if (N < 0 && errno == EINTR) continue;
    if (N <= 0) Fail(N < 0 ? errno : EIO);
    Bytes += N;
    Count -= N;
    _Written += N;
  }
  // The disk starts on what is written while the rest is made: Commit's
  // fsync then waits only for the last steps. This only starts the
  // writeback (the fsync still makes the file durable), so a failure here
  // changes nothing.
  if (_Written - _WritebackFrom >= WritebackStep) {
    (void)sync_file_range(_TempHandle, _WritebackFrom, _Written - _WritebackFrom, SYNC_FILE_RANGE_WRITE);
    _WritebackFrom = _Written;
  }
}

void CyAtomicOutputStream18::Commit() {
  if (_Failed || (_TempHandle < 0 && !_TempStream)) throw QuillException(u"Cannot write \"%s\".", {_Path});
  const std::string Temp = CharToUTF8Lenient(_TempPath), Target = CharToUTF8Lenient(_Path);
  if (_TempStream) {
    // The file system's stream hands on what it holds and closes the file;
    // the file is opened again only to reach the disk and take its mode.
    try {
      FinishIfFinishable(_TempStream);
    } catch (...) {
      _Failed = true;
      Discard();
      throw;
    }
    _TempStream = nullptr;
    _TempHandle = open(Temp.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (_TempHandle < 0) Fail(errno);
  }
  if (fchmod(_TempHandle, NewFileMode(Target)) != 0 || fsync(_TempHandle) != 0) Fail(errno);
  if (close(_TempHandle) != 0) {
    _TempHandle = -1;
    Fail(errno);
  }
  _TempHandle = -1;
  // The replaced file stays open across the rename, so that its blocks are
  // given back when it is closed, on the release thread, not inside the
  // rename (a large file's blocks take tens of milliseconds to free).
  const int Replaced = open(Target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (rename(Temp.c_str(), Target.c_str()) != 0) {
    const int Code = errno;
    if (Replaced >= 0) close(Replaced);
    _Failed = true;
    throw QuillException(static_cast<Integer>(Code));
  }
  if (Replaced >= 0) ReleaseAside([Replaced] { close(Replaced); });
  _Committed = true;
  // The rename itself reaches the disk with its folder.
  const int Folder = open(FolderOf(Target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Folder >= 0) {
    fsync(Folder);
    close(Folder);
  }
}
