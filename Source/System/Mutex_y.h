// CyMutex: a named lock shared by every process that opens the same name.
//
// The name stands for a lock file that the platform's lock files keep
// (Platform/LockFiles: a file in the user's runtime folder, locked with
// flock), registered at start-up. Inside the process every CyMutex of
// one name shares one re-entrant lock, so ownership belongs to a thread as
// Windows' named mutexes have it: the owning thread enters again at
// once, other threads and other processes wait. A process that ends while
// it owns the lock releases it with its files; the next Enter takes such an
// abandoned lock like a free one.
//
// Inside the process there is one recursive mutex per name, so ownership is
// per thread. The lock file is kept by the registered ILockFiles
// (Platform/LockFiles): "tavrix-mutex-<name>", opened 0600, close-on-exec and
// without following a link, in $XDG_RUNTIME_DIR when that folder is the user's
// own and closed to others (0700, no link), else in /tmp/tavrix-<uid> held to
// the same rules. The file is flock()ed; any failure but EINTR raises; a dead
// owner's lock is taken by the next Enter.
#pragma once

#include <memory>

#include "System/Object_y.h"

struct IyMutex : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{25A05798-92F0-452A-97A0-B016D44492A0}");
  virtual void Enter() = 0;
  virtual void Leave() = 0;
};
Y_REGISTER_INTERFACE(IyMutex);

// The lock files of named locks, as the platform keeps them. Handles are
// the platform's; each operation raises QuillException with the system's
// message when it fails.
class ILockFiles {
 public:
  virtual ~ILockFiles() = default;
  // The path of the lock file that stands for Name; raises when the folder
  // of the lock files cannot be trusted.
  virtual std::string LockFilePath(StringView Name) = 0;
  // Opens the lock file at Path, creating it, close-on-exec; answers its
  // handle.
  virtual int Open(const std::string& Path) = 0;
  // Waits until this handle holds the lock alone.
  virtual void Lock(int Handle) = 0;
  // Waits until this handle holds the lock shared: any number of shared
  // holders, none alone.
  virtual void LockShared(int Handle) = 0;
  // Takes the lock alone when no other handle holds it in any way; answers
  // false at once otherwise.
  virtual bool TryLock(int Handle) = 0;
  virtual void Unlock(int Handle) noexcept = 0;
  virtual void Close(int Handle) noexcept = 0;
};
// Registers Files (nil: none; a CyMutex then raises); answers the lock
// files registered before.
ILockFiles* SetLockFiles(ILockFiles* Files) noexcept;
// The registered lock files; raises QuillException when none are.
ILockFiles& RegisteredLockFiles();

struct TyNamedLock;

class CyMutex : public CyObject, public virtual IyMutex {
 public:
  // Creates the lock of that name or opens it when it exists; not owned
  // afterwards. Raises QuillException with the system's message when the
  // lock file cannot be opened.
  explicit CyMutex(StringView Name);
  ~CyMutex() override;

  // Raises when the lock file cannot be locked; the lock is then not held.
  void Enter() override;
  void Leave() override;

 private:
  std::shared_ptr<TyNamedLock> _Mutex;
};

// The lock file that stands for Name.
String MutexLockFilePath(StringView Name);
