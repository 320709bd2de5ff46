/*
 * Lets the CyMutex objects of one path in this process share a lock file handle and a recursive
 * mutex, found through a registry of weak references. Enter takes the mutex first and the file
 * only at the outermost level; Leave releases them in reverse. Lock files must be registered
 * before a CyMutex is constructed.
 */
#include "System/Mutex_y.h"

#include <map>
#include <mutex>

#include "System/Exceptions_y.h"
#include "System/PlatformSlot_y.h"
#include "System/Utf_y.h"

namespace {
TyPlatformSlot<ILockFiles> Files;

ILockFiles& LockFiles() {
  ILockFiles* F = Files.Get();
  if (!F) throw QuillException(u"No lock files are registered.");
  return *F;
}
}  // namespace

ILockFiles* SetLockFiles(ILockFiles* F) noexcept { return Files.Set(F); }
ILockFiles& RegisteredLockFiles() { return LockFiles(); }

// One open lock file of a name and the process's re-entrant lock over it.
struct TyNamedLock {
  std::string Path;
  ILockFiles* Files = nullptr;
  int Handle = -1;
  std::recursive_mutex InProcess;
  int Depth = 0;  // levels of the owning thread; guarded by InProcess

  ~TyNamedLock() {
    if (Handle >= 0) Files->Close(Handle);
  }
};

namespace {

std::mutex RegistryLock;
std::map<std::string, std::weak_ptr<TyNamedLock>>& OpenLocks() {
  static std::map<std::string, std::weak_ptr<TyNamedLock>> Locks;
  return Locks;
}

}  // namespace

String MutexLockFilePath(StringView Name) { return UTF8ToCharLenient(LockFiles().LockFilePath(Name)); }

CyMutex::CyMutex(StringView Name) {
  ILockFiles& F = LockFiles();
  const std::string Path = F.LockFilePath(Name);
  std::lock_guard<std::mutex> G(RegistryLock);
  auto& Locks = OpenLocks();
  if (auto It = Locks.find(Path); It != Locks.end()) _Mutex = It->second.lock();
  if (!_Mutex) {
    auto L = std::make_shared<TyNamedLock>();
    L->Path = Path;
    L->Files = &F;
    L->Handle = F.Open(Path);
    // Entered only once Open has succeeded: if it raises, the registry is unchanged and Handle is
    // still -1, so nothing gets closed.
    Locks[Path] = L;
    _Mutex = std::move(L);
  }
}

CyMutex::~CyMutex() {
  std::lock_guard<std::mutex> G(RegistryLock);
  auto& Locks = OpenLocks();
  // Copied first, because the reset may destroy the object that holds the path.
  const std::string Path = _Mutex->Path;
  _Mutex.reset();
  if (auto It = Locks.find(Path); It != Locks.end() && It->second.expired()) Locks.erase(It);
}

void CyMutex::Enter() {
  _Mutex->InProcess.lock();
  if (_Mutex->Depth == 0) {
    try {
      _Mutex->Files->Lock(_Mutex->Handle);
    } catch (...) {
      _Mutex->InProcess.unlock();
      throw;
    }
  }
  ++_Mutex->Depth;
}

void CyMutex::Leave() {
  // The file is unlocked while InProcess is still held; in the other order another thread could
  // enter in between and lose its file lock to this call.
  if (--_Mutex->Depth == 0) _Mutex->Files->Unlock(_Mutex->Handle);
  _Mutex->InProcess.unlock();
}
