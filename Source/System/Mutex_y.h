// CyMutex: a named lock shared by every process that opens the same name.
//
// The name stands for a lock file in the user's runtime folder
// ($XDG_RUNTIME_DIR, else a private 0700 folder under /tmp), opened
// close-on-exec and locked with flock. Inside the process every CyMutex of
// one name shares one re-entrant lock, so ownership belongs to a thread as
// the platform's named mutexes have it: the owning thread enters again at
// once, other threads and other processes wait. A process that ends while
// it owns the lock releases it with its files; the next Enter takes such an
// abandoned lock like a free one.
#pragma once

#include <memory>

#include "System/Object_y.h"

struct IyMutex : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{25A05798-92F0-452A-97A0-B016D44492A0}");
  virtual void Enter() = 0;
  virtual void Leave() = 0;
};
Y_REGISTER_INTERFACE(IyMutex);

struct TyNamedLock;

class CyMutex : public CyObject, public virtual IyMutex {
 public:
  // Creates the lock of that name or opens it when it exists; not owned
  // afterwards. Raises through CheckFileHandle when the lock file cannot be
  // opened (QuillException with the system's message).
  explicit CyMutex(StringView Name);
  ~CyMutex() override;

  void Enter() override;
  void Leave() override;

 private:
  std::shared_ptr<TyNamedLock> _Mutex;
};

// The lock file that stands for Name.
String MutexLockFilePath(StringView Name);
