#include "System/Mutex_y.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>

#include "System/Exceptions_y.h"
#include "System/RFC2396_y.h"
#include "System/Utf_y.h"

// One open lock file of a name and the process's re-entrant lock over it.
struct TyNamedLock {
  std::string Path;
  int Handle = -1;
  std::recursive_mutex InProcess;
  int Depth = 0;  // levels of the owning thread; guarded by InProcess

  ~TyNamedLock() {
    if (Handle >= 0) close(Handle);
  }
};

namespace {

std::mutex RegistryLock;
std::map<std::string, std::weak_ptr<TyNamedLock>>& OpenLocks() {
  static std::map<std::string, std::weak_ptr<TyNamedLock>> Locks;
  return Locks;
}

// The folder of the lock files: the runtime folder, else a 0700 folder of
// the user's own under /tmp.
std::string LockFolder() {
  if (const char* Runtime = getenv("XDG_RUNTIME_DIR"); Runtime && *Runtime == '/') {
    struct stat St;
    if (stat(Runtime, &St) == 0 && S_ISDIR(St.st_mode)) return Runtime;
  }
  std::string Folder = "/tmp/tavrix-" + std::to_string(getuid());
  if (mkdir(Folder.c_str(), 0700) != 0 && errno != EEXIST) throw QuillException(static_cast<Integer>(errno));
  struct stat St;
  CheckPosix(lstat(Folder.c_str(), &St));
  // A folder that someone else made or opened to others is not ours to trust.
  if (!S_ISDIR(St.st_mode) || St.st_uid != getuid() || (St.st_mode & 077) != 0)
    throw QuillException(static_cast<Integer>(EACCES));
  return Folder;
}

std::string LockFileName(StringView Name) {
  // The name passes unchanged except for the bytes a file name cannot hold.
  return "tavrix-mutex-" + CyRFC2396::EscapeBytes(CharToUTF8Lenient(Name), [](unsigned char C) {
           return C == '/' || C == '%' || C < 32;
         });
}

}  // namespace

String MutexLockFilePath(StringView Name) { return UTF8ToCharLenient(LockFolder() + "/" + LockFileName(Name)); }

CyMutex::CyMutex(StringView Name) {
  const std::string Path = LockFolder() + "/" + LockFileName(Name);
  std::lock_guard<std::mutex> G(RegistryLock);
  auto& Locks = OpenLocks();
  if (auto It = Locks.find(Path); It != Locks.end()) _Mutex = It->second.lock();
  if (!_Mutex) {
    auto L = std::make_shared<TyNamedLock>();
    L->Path = Path;
    L->Handle = CheckFileHandle(open(Path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    Locks[Path] = L;
    _Mutex = std::move(L);
  }
}

CyMutex::~CyMutex() {
  std::lock_guard<std::mutex> G(RegistryLock);
  auto& Locks = OpenLocks();
  const std::string Path = _Mutex->Path;
  _Mutex.reset();
  if (auto It = Locks.find(Path); It != Locks.end() && It->second.expired()) Locks.erase(It);
}

void CyMutex::Enter() {
  _Mutex->InProcess.lock();
  if (_Mutex->Depth++ == 0)
    while (flock(_Mutex->Handle, LOCK_EX) != 0 && errno == EINTR) {
    }
}

void CyMutex::Leave() {
  if (--_Mutex->Depth == 0) flock(_Mutex->Handle, LOCK_UN);
  _Mutex->InProcess.unlock();
}
