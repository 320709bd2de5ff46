/*
 * Turns inotify events on watched local folders into folder URLs sent to the change notifier.
 * Watch and Unwatch keep a counted entry for each path in _Watches, and _Paths leads from a
 * descriptor back to its path; _Lock guards both maps because the reader thread uses them too.
 * That thread loops in Run, which waits in poll, hands each block it reads to Translate and gives
 * the resulting folders to PostReports for the main thread. GetFolderWatcher makes the
 * process-wide instance and StopFolderWatcher lets it go.
 */
#include "IO/FolderWatcher_y.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "IO/FileSystemNotifier_y.h"
#include "IO/PathSyntax_y.h"
#include "System/Exceptions_y.h"
#include "System/MainThreadDispatcher_y.h"
#include "System/Utf_y.h"

namespace {
// IN_CLOSE_WRITE gives one event when a writer closes the file, not one for each write. IN_ONLYDIR
// makes adding the watch fail for a path that is not a folder, so Watch returns false.
constexpr uint32_t WatchMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_DELETE_SELF |
                               IN_MOVE_SELF | IN_ONLYDIR | IN_EXCL_UNLINK;

// The local path of a folder URL without its closing "/" ("/" stays);
// empty for anything else.
std::string FolderPath(const Ref<IyURL>& Folder) {
  if (!Folder || !Folder->getIsLocal()) return std::string();
  std::string Path = CharToUTF8Lenient(URLToPathOrURL(Folder));
  if (Path.empty() || Path[0] != '/') return std::string();
  while (Path.size() > 1 && Path.back() == '/') Path.pop_back();
  return Path;
}

std::string ParentPath(const std::string& Path) {
  const size_t Slash = Path.rfind('/');
  return Slash == 0 || Slash == std::string::npos ? std::string("/") : Path.substr(0, Slash);
}

// Sends the folders to the notifier on the main thread, as folder URLs.
void PostReports(std::vector<std::string> Folders) {
  if (Folders.empty()) return;
  PostToMainThread([Folders = std::move(Folders)] {
    Ref<IyFileSystemNotifier> Notifier = GetFileSystemNotifier();
    for (const std::string& Path : Folders) {
      const std::string Text = Path == "/" ? Path : Path + "/";
      Notifier->Send(New<CyURL>(CyPathSyntax::ToURLSyntax(UTF8ToCharLenient(Text))), 0);
    }
  });
}

std::mutex GlobalLock;
Ref<IyFolderWatcher> GlobalWatcher;
bool GlobalFailed = false;
}  // namespace

CyFolderWatcher::CyFolderWatcher() {
  _Fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (_Fd < 0) throw QuillException(SystemErrorMessage(errno, true));
  _StopFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (_StopFd < 0) {
    // close may change errno, so the cause is kept first. _Fd is closed by hand because a
    // constructor that throws gets no destructor call.
    const int Error = errno;
    ::close(_Fd);
    throw QuillException(SystemErrorMessage(Error, true));
  }
  // Started last, since Run uses both descriptors at once.
  _Reader = std::thread([this] { Run(); });
}

CyFolderWatcher::~CyFolderWatcher() noexcept {
  const uint64_t One = 1;
  if (::write(_StopFd, &One, sizeof One) < 0) {
  }
  // The write above wakes the reader's poll. The join comes before the closes, or the reader could
  // still use a closed descriptor.
  if (_Reader.joinable()) _Reader.join();
  ::close(_StopFd);
  ::close(_Fd);
}

bool CyFolderWatcher::Watch(const Ref<IyURL>& Folder) {
  const std::string Path = FolderPath(Folder);
  if (Path.empty()) return false;
  std::lock_guard<std::mutex> G(_Lock);
  auto It = _Watches.find(Path);
  // An entry whose watch has ended keeps its count with WD -1 and passes this test to be watched
  // anew: a count of 2 becomes 3, so the earlier Unwatch calls still match.
  if (It != _Watches.end() && It->second.WD >= 0) {
    ++It->second.Count;
    return true;
  }
  const int WD = ::inotify_add_watch(_Fd, Path.c_str(), WatchMask);
  if (WD < 0) return false;
  // Two paths of one folder (links) share the descriptor: count both.
  _Watches[Path] = TyWatch{WD, It != _Watches.end() ? It->second.Count + 1 : 1};
  _Paths[WD] = Path;
  return true;
}

void CyFolderWatcher::Unwatch(const Ref<IyURL>& Folder) {
  const std::string Path = FolderPath(Folder);
  std::lock_guard<std::mutex> G(_Lock);
  auto It = _Watches.find(Path);
  if (It == _Watches.end() || --It->second.Count > 0) return;
  if (It->second.WD >= 0) {
    ::inotify_rm_watch(_Fd, It->second.WD);
    _Paths.erase(It->second.WD);
  }
  _Watches.erase(It);
}

Integer CyFolderWatcher::getCount() {
  std::lock_guard<std::mutex> G(_Lock);
  Integer N = 0;
  for (const auto& W : _Watches) N += W.second.WD >= 0 ? 1 : 0;
  return N;
}

std::vector<std::string> CyFolderWatcher::Translate(const char* Data, size_t Size) {
  std::vector<std::string> R;
  auto Report = [&R](const std::string& Path) {
    // Drops only a repeat of the last folder: A, A, B, A gives A, B, A.
    if (R.empty() || R.back() != Path) R.push_back(Path);
  };
  std::lock_guard<std::mutex> G(_Lock);
  auto Ended = [this](int WD) {
    auto P = _Paths.find(WD);
    if (P == _Paths.end()) return;
    auto W = _Watches.find(P->second);
    if (W != _Watches.end()) W->second.WD = -1;
    _Paths.erase(P);
  };
  // A move out of a watched folder waits for its pair in this block.
  std::vector<std::pair<uint32_t, std::string>> MovedFrom;
  size_t At = 0;
  while (At + sizeof(inotify_event) <= Size) {
    inotify_event E;
    std::memcpy(&E, Data + At, sizeof E);
    At += sizeof(inotify_event) + E.len;
    // Tested before the lookup, because an overflow event belongs to no watch.
    if (E.mask & IN_Q_OVERFLOW) {
      for (const auto& P : _Paths) Report(P.second);
      continue;
    }
    auto P = _Paths.find(E.wd);
    // Passes over events still queued for a watch that has ended, such as the IN_IGNORED that
    // follows a removal.
    if (P == _Paths.end()) continue;
    // A copy, because Ended erases the entry that P points to.
    const std::string Folder = P->second;
    if (E.mask & (IN_DELETE_SELF | IN_MOVE_SELF)) {
      Report(ParentPath(Folder));
      // inotify follows a moved folder to its new place, so this watch is removed by hand; a
      // deleted folder's watch goes by itself.
      if (E.mask & IN_MOVE_SELF) ::inotify_rm_watch(_Fd, E.wd);
      Ended(E.wd);
    } else if (E.mask & IN_MOVED_FROM) {
      MovedFrom.emplace_back(E.cookie, Folder);
    } else if (E.mask & IN_MOVED_TO) {
      const uint32_t Cookie = E.cookie;
      auto From =
          std::find_if(MovedFrom.begin(), MovedFrom.end(), [Cookie](const auto& M) { return M.first == Cookie; });
      if (From != MovedFrom.end()) {
        Report(From->second);
        MovedFrom.erase(From);
      }
      Report(Folder);
    } else if (E.mask & IN_IGNORED) {
      Ended(E.wd);
    } else if (E.mask & (IN_CREATE | IN_DELETE | IN_CLOSE_WRITE)) {
      Report(Folder);
    }
  }
  // Moves still without a pair went to an unwatched folder or have their other half in a later
  // block.
  for (const auto& M : MovedFrom) Report(M.second);
  return R;
}

void CyFolderWatcher::Run() {
  alignas(inotify_event) char Buffer[64 * 1024];
  for (;;) {
    pollfd Fds[2] = {{_Fd, POLLIN, 0}, {_StopFd, POLLIN, 0}};
    if (::poll(Fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Tested before reading, so events still waiting at the stop are dropped.
    if (Fds[1].revents) return;
    const ssize_t N = ::read(_Fd, Buffer, sizeof Buffer);
    if (N <= 0) continue;
    PostReports(Translate(Buffer, static_cast<size_t>(N)));
  }
}

Ref<IyFolderWatcher> GetFolderWatcher() {
  std::lock_guard<std::mutex> G(GlobalLock);
  if (!GlobalWatcher && !GlobalFailed) try {
      GlobalWatcher = New<CyFolderWatcher>();
    } catch (const QuillException&) {
      // Remembered so that later calls return nil without trying again, until StopFolderWatcher
      // clears it.
      GlobalFailed = true;
    }
  return GlobalWatcher;
}

void StopFolderWatcher() {
  Ref<IyFolderWatcher> W;
  {
    std::lock_guard<std::mutex> G(GlobalLock);
    // Moved out under the lock but released when W goes out of scope, after the lock is given up,
    // so a join of the reader does not hold GlobalLock.
    W = std::move(GlobalWatcher);
    GlobalFailed = false;
  }
}
