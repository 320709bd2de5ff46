#include "IO/AtomicOutputStream18_y.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "System/Exceptions_y.h"
#include "System/GUID_y.h"
#include "System/Utf_y.h"

namespace {

String FolderOf(const String& Path) {
  const size_t Slash = Path.rfind(u'/');
  if (Slash == String::npos) return u".";
  if (Slash == 0) return u"/";
  return Path.substr(0, Slash);
}

}  // namespace

CyAtomicOutputStream18::CyAtomicOutputStream18(StringView Path) : _Path(Path) {
  _TempPath = FolderOf(_Path) + u"/" + NewGUIDString();
  // A new file of the user's mode, or the mode of the file it replaces.
  mode_t Mode = 0666;
  struct stat St;
  const bool Exists = stat(CharToUTF8(_Path).c_str(), &St) == 0 && S_ISREG(St.st_mode);
  if (Exists) Mode = St.st_mode & 07777;
  _TempHandle = CheckFileHandle(open(CharToUTF8(_TempPath).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, Mode));
  if (Exists) fchmod(_TempHandle, Mode);
}

CyAtomicOutputStream18::~CyAtomicOutputStream18() {
  if (!_Committed) Discard();
}

void CyAtomicOutputStream18::Discard() noexcept {
  if (_TempHandle >= 0) {
    close(_TempHandle);
    _TempHandle = -1;
    unlink(CharToUTF8(_TempPath).c_str());
  }
}

void CyAtomicOutputStream18::Write(const void* P, Int64 Count) {
  if (_Failed || _TempHandle < 0) throw QuillException(u"Cannot write \"%s\".", {_Path});
  auto* Bytes = static_cast<const char*>(P);
  while (Count > 0) {
    const ssize_t N = write(_TempHandle, Bytes, static_cast<size_t>(Count));
    if (N < 0 && errno == EINTR) continue;
    if (N <= 0) {
      const int Code = N < 0 ? errno : EIO;
      _Failed = true;
      Discard();
      throw QuillException(static_cast<Integer>(Code));
    }
    Bytes += N;
    Count -= N;
  }
}

void CyAtomicOutputStream18::Commit() {
  if (_Failed || _TempHandle < 0) throw QuillException(u"Cannot write \"%s\".", {_Path});
  if (fsync(_TempHandle) != 0 || close(_TempHandle) != 0) {
    const int Code = errno;
    _TempHandle = -1;
    unlink(CharToUTF8(_TempPath).c_str());
    _Failed = true;
    throw QuillException(static_cast<Integer>(Code));
  }
  _TempHandle = -1;
  if (rename(CharToUTF8(_TempPath).c_str(), CharToUTF8(_Path).c_str()) != 0) {
    _Failed = true;
    throw QuillException(static_cast<Integer>(errno));
  }
  _Committed = true;
  // The rename itself reaches the disk with its folder.
  const int Folder = open(CharToUTF8(FolderOf(_Path)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Folder >= 0) {
    fsync(Folder);
    close(Folder);
  }
}
