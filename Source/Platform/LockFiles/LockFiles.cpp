/*
 * Finds a private folder for lock files, opens files in it and locks them with flock. LockFilePath
 * asks LockFolder anew each time, which tries the runtime folder, then the one under /tmp, then
 * the cache folder, and takes the first that IsPrivateFolder accepts. Open turns such a path into
 * a plain descriptor, which the locking methods and Close then work on. The two socket functions
 * at the end are a pair: one builds a name, the other recognises it.
 */
#include "Platform/LockFiles/LockFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "System/ApplicationInfo_y.h"
#include "System/Exceptions_y.h"
#include "System/Mutex_y.h"
#include "System/RFC2396_y.h"
#include "System/Utf_y.h"

bool IsPrivateFolder(const std::string& Folder) {
  struct stat St;
  // lstat looks at a symbolic link itself, so a link to a good folder fails S_ISDIR. The mask 077
  // keeps the group and other bits: 0700 gives 0 and passes, 0750 gives 050 and fails.
  return lstat(Folder.c_str(), &St) == 0 && S_ISDIR(St.st_mode) && St.st_uid == getuid() && (St.st_mode & 077) == 0;
}

namespace {

// Folder, made 0700 when missing; false when it is not (or cannot be) a
// private folder of this user's.
bool MakePrivateFolder(const std::string& Folder) {
  // An existing folder is no failure yet; whose it is and how open it is, the check below decides.
  if (mkdir(Folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  return IsPrivateFolder(Folder);
}

// $XDG_RUNTIME_DIR when it is the user's own and closed to others, else empty.
std::string PrivateRuntimeFolder() {
  const char* Runtime = getenv("XDG_RUNTIME_DIR");
  return Runtime && *Runtime == '/' && IsPrivateFolder(Runtime) ? Runtime : std::string();
}

}  // namespace

// Repeats the first two tries of the other overload, because calling that one at once would
// evaluate its Private argument, and so make the cache folder, even when it is not needed.
std::string LockFolder() {
  const std::string Shared = "/tmp/tavrix-" + std::to_string(getuid());
  if (std::string Runtime = PrivateRuntimeFolder(); !Runtime.empty()) return Runtime;
  if (MakePrivateFolder(Shared)) return Shared;
  // Only then is the cache folder made (it raises its own message, naming
  // itself, when it is not this user's).
  return LockFolder(Shared, PrivateUserProductFolder("XDG_CACHE_HOME", ".cache") + "/Runtime");
}

std::string LockFolder(const std::string& Fallback, const std::string& Private) {
  if (std::string Runtime = PrivateRuntimeFolder(); !Runtime.empty()) return Runtime;
  if (MakePrivateFolder(Fallback)) return Fallback;
  if (MakePrivateFolder(Private)) return Private;
  throw QuillException(
      u"The folder \"%s\" is not a private folder of this user.\r\nMove it away, and start Tavrix again.",
      {UTF8ToCharLenient(Private)});
}

void LockFileExclusive(int Handle) {
  while (flock(Handle, LOCK_EX) != 0)
    if (errno != EINTR) throw QuillException(static_cast<Integer>(errno));
}

namespace {

class TyLockFiles final : public ILockFiles {
 public:
  // Escaping "%" as well keeps a name that already holds an escape apart from one whose "/" was
  // escaped.
  std::string LockFilePath(StringView Name) override {
    // The name passes unchanged except for the bytes a file name cannot hold.
    return LockFolder() + "/tavrix-mutex-" + CyRFC2396::EscapeBytes(CharToUTF8Lenient(Name), [](unsigned char C) {
             return C == '/' || C == '%' || C < 32;
           });
  }

  int Open(const std::string& Path) override {
    return CheckFileHandle(open(Path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  }

  void Lock(int Handle) override { LockFileExclusive(Handle); }
  void LockShared(int Handle) override {
    while (flock(Handle, LOCK_SH) != 0)
      if (errno != EINTR) throw QuillException(static_cast<Integer>(errno));
  }
  bool TryLock(int Handle) override {
    // A lock held through another open of the file answers EWOULDBLOCK and is a plain false; a
    // signal only repeats the try.
    while (flock(Handle, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EWOULDBLOCK) return false;
      if (errno != EINTR) throw QuillException(static_cast<Integer>(errno));
    }
    return true;
  }
  void Unlock(int Handle) noexcept override { flock(Handle, LOCK_UN); }
  void Close(int Handle) noexcept override { close(Handle); }
};

}  // namespace

void RegisterLockFiles() {
  static TyLockFiles Files;
  SetLockFiles(&Files);
}

std::string InstanceSocketPath(const std::string& Folder, const std::string& Session, long Pid) {
  return Folder + "/tavrix-instance-" + Session + "-" + std::to_string(Pid) + ".socket";
}

bool IsInstanceSocketName(const std::string& Name, const std::string& Session) {
  const std::string Prefix = "tavrix-instance-" + Session + "-", Suffix = ".socket";
  // "<=" demands at least one digit between prefix and suffix, and keeps the subtraction below
  // from wrapping. For session "k" the two take 18 + 7 = 25 characters, so the shortest match has
  // 26, as in "tavrix-instance-k-7.socket".
  if (Name.size() <= Prefix.size() + Suffix.size() || Name.compare(0, Prefix.size(), Prefix) != 0 ||
      Name.compare(Name.size() - Suffix.size(), Suffix.size(), Suffix) != 0)
    return false;
  for (size_t I = Prefix.size(); I < Name.size() - Suffix.size(); ++I)
    if (Name[I] < '0' || Name[I] > '9') return false;
  return true;
}
