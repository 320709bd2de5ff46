#include "Platform/DBus/InstanceChannel.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <set>
#include <thread>

#include "Platform/LockFiles/LockFiles.h"

namespace {

// Milliseconds left until Deadline (0 once past).
int InstanceMillisLeft(std::chrono::steady_clock::time_point Deadline) {
  const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - std::chrono::steady_clock::now());
  return Left.count() > 0 ? static_cast<int>(Left.count()) : 0;
}

// Waits for Events on Socket until Deadline; false on timeout or failure.
bool InstanceWait(int Socket, short Events, std::chrono::steady_clock::time_point Deadline) {
  for (;;) {
    pollfd P{Socket, Events, 0};
    const int R = poll(&P, 1, InstanceMillisLeft(Deadline));
    if (R > 0) return true;
    if (R == 0 || errno != EINTR) return false;
  }
}

// Reads until the peer's end of writing, at most Limit + 1 bytes (so that a
// longer text shows); false on timeout or failure.
bool InstanceReadAll(int Socket, size_t Limit, std::chrono::steady_clock::time_point Deadline, std::string& Text) {
  char Buffer[4096];
  for (;;) {
    if (!InstanceWait(Socket, POLLIN, Deadline)) return false;
    const ssize_t N = recv(Socket, Buffer, sizeof Buffer, 0);
    if (N < 0 && errno == EINTR) continue;
    if (N < 0) return false;
    if (N == 0) return true;
    Text.append(Buffer, static_cast<size_t>(N));
    if (Text.size() > Limit) return true;
  }
}

bool InstanceWriteAll(int Socket, const std::string& Text) {
  size_t Done = 0;
  while (Done < Text.size()) {
    const ssize_t N = send(Socket, Text.data() + Done, Text.size() - Done, MSG_NOSIGNAL);
    if (N < 0 && errno == EINTR) continue;
    if (N <= 0) return false;
    Done += static_cast<size_t>(N);
  }
  return true;
}

bool InstanceAddress(const std::string& Path, sockaddr_un& Address) {
  std::memset(&Address, 0, sizeof Address);
  Address.sun_family = AF_UNIX;
  if (Path.size() >= sizeof Address.sun_path) return false;
  std::memcpy(Address.sun_path, Path.c_str(), Path.size() + 1);
  return true;
}

struct TyInstanceSocket {
  int Handle = -1;
  explicit TyInstanceSocket(int H) : Handle(H) {}
  ~TyInstanceSocket() {
    if (Handle >= 0) ::close(Handle);
  }
};

// At most this many senders are served at once; more wait to be accepted.
constexpr int InstanceMaxSenders = 16;

// What the listener thread, the sender threads and the routines they queue
// on the main thread share: held by all, so that a routine still queued when
// the listener goes finds it stopped.
struct TyInstanceListenerState {
  std::function<void(const std::string&)> OnCommand;
  std::mutex Mutex;
  std::condition_variable Done;
  bool Stopping = false;
  // The sockets of the senders being served; shut when the listener stops,
  // which wakes a thread still reading.
  std::set<int> Senders;
};

// False when the listener stops first.
bool RunOnMainThread(const std::shared_ptr<TyInstanceListenerState>& State, const std::string& Command) {
  QCoreApplication* App = QCoreApplication::instance();
  if (!App) return false;
  auto Finished = std::make_shared<bool>(false);
  QMetaObject::invokeMethod(
      App,
      [State, Command, Finished] {
        {
          std::lock_guard<std::mutex> Lock(State->Mutex);
          if (State->Stopping) return;
        }
        try {
          State->OnCommand(Command);
        } catch (...) {
          // The handler's failures are its own to show; the sender is
          // acknowledged all the same.
        }
        std::lock_guard<std::mutex> Lock(State->Mutex);
        *Finished = true;
        State->Done.notify_all();
      },
      Qt::QueuedConnection);
  std::unique_lock<std::mutex> Lock(State->Mutex);
  State->Done.wait(Lock, [&] { return *Finished || State->Stopping; });
  return *Finished;
}

// One sender: checked, read, handed to the main thread, acknowledged after
// the handler has returned. Each sender has a thread of its own: a handler
// that shows a box runs a modal loop, which serves the next sender's command
// (and acknowledges it) while the first one waits for its box.
void AnswerSender(const std::shared_ptr<TyInstanceListenerState>& State, int Client) {
  uid_t Peer = 0;
  if (!InstancePeerUser(Client, Peer) || !InstancePeerAllowed(Peer, getuid())) return;
  std::string Command;
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(InstanceReadTimeoutMs);
  if (!InstanceReadAll(Client, InstanceCommandLimit, Deadline, Command) || Command.size() > InstanceCommandLimit)
    return;
  if (!RunOnMainThread(State, Command)) return;
  InstanceWriteAll(Client, InstanceAcknowledgement);
}

// The listening sockets' paths as a handler of SIGTERM and SIGINT removes
// them: a slot is free (0), being written (1) or holds a path (2).
constexpr int InstanceSignalSlots = 4;
char GInstanceSignalPaths[InstanceSignalSlots][sizeof(sockaddr_un::sun_path)];
std::atomic<int> GInstanceSignalState[InstanceSignalSlots];

// Removes every listening socket, then ends the process as the signal's
// default would (the handler was installed with SA_RESETHAND).
extern "C" void InstanceRemoveSocketsOnSignal(int Signal) {
  const int Saved = errno;
  for (int I = 0; I < InstanceSignalSlots; ++I)
    if (GInstanceSignalState[I].load() == 2) ::unlink(GInstanceSignalPaths[I]);
  errno = Saved;
  ::raise(Signal);
}

// Installs the handler for SIGTERM and SIGINT once, where the signal still
// has its default action (a signal the process was started ignoring stays
// ignored, and a handler of the program's own stays).
void InstallInstanceSignalHandlers() {
  static std::once_flag Once;
  std::call_once(Once, [] {
    for (int Signal : {SIGTERM, SIGINT}) {
      struct sigaction Old {};
      if (sigaction(Signal, nullptr, &Old) != 0 || Old.sa_handler != SIG_DFL || (Old.sa_flags & SA_SIGINFO)) continue;
      struct sigaction New {};
      New.sa_handler = InstanceRemoveSocketsOnSignal;
      sigemptyset(&New.sa_mask);
      New.sa_flags = SA_RESETHAND;
      sigaction(Signal, &New, nullptr);
    }
  });
}

// The slot that now holds Path for the signal handler; -1 when none is free.
int ClaimInstanceSignalSlot(const std::string& Path) {
  if (Path.size() >= sizeof GInstanceSignalPaths[0]) return -1;
  InstallInstanceSignalHandlers();
  for (int I = 0; I < InstanceSignalSlots; ++I) {
    int Free = 0;
    if (!GInstanceSignalState[I].compare_exchange_strong(Free, 1)) continue;
    std::memcpy(GInstanceSignalPaths[I], Path.c_str(), Path.size() + 1);
    GInstanceSignalState[I].store(2);
    return I;
  }
  return -1;
}

void ReleaseInstanceSignalSlot(int Slot) {
  if (Slot >= 0) GInstanceSignalState[Slot].store(0);
}

class TyPosixInstanceListener final : public TyInstanceListener {
 public:
  TyPosixInstanceListener(std::string Path, int Socket, int StopRead, int StopWrite,
                          std::function<void(const std::string&)> OnCommand)
      : _Path(std::move(Path)),
        _Socket(Socket),
        _StopRead(StopRead),
        _StopWrite(StopWrite),
        _State(std::make_shared<TyInstanceListenerState>()),
        _SignalSlot(ClaimInstanceSignalSlot(_Path)) {
    _State->OnCommand = std::move(OnCommand);
    _Thread = std::thread([this] { Serve(); });
  }

  ~TyPosixInstanceListener() override {
    {
      std::lock_guard<std::mutex> Lock(_State->Mutex);
      _State->Stopping = true;
      for (int Client : _State->Senders) ::shutdown(Client, SHUT_RDWR);
    }
    _State->Done.notify_all();
    const char Byte = 1;
    while (::write(_StopWrite, &Byte, 1) < 0 && errno == EINTR) {
    }
    _Thread.join();
    {
      // The sender threads end once woken: each removes its socket.
      std::unique_lock<std::mutex> Lock(_State->Mutex);
      _State->Done.wait(Lock, [&] { return _State->Senders.empty(); });
    }
    for (TyWorker& W : _Workers) W.Thread.join();
    ReleaseInstanceSignalSlot(_SignalSlot);
    ::unlink(_Path.c_str());
    ::close(_Socket);
    ::close(_StopRead);
    ::close(_StopWrite);
  }

  void Stamp() override { ::utimensat(AT_FDCWD, _Path.c_str(), nullptr, 0); }
  const std::string& Path() const override { return _Path; }

 private:
  void Serve() {
    for (;;) {
      {
        std::unique_lock<std::mutex> Lock(_State->Mutex);
        _State->Done.wait(
            Lock, [&] { return _State->Stopping || static_cast<int>(_State->Senders.size()) < InstanceMaxSenders; });
        if (_State->Stopping) return;
      }
      JoinFinishedWorkers();
      pollfd P[2] = {{_Socket, POLLIN, 0}, {_StopRead, POLLIN, 0}};
      if (poll(P, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (P[1].revents != 0) return;
      if ((P[0].revents & POLLIN) == 0) continue;
      const int Client = accept4(_Socket, nullptr, nullptr, SOCK_CLOEXEC);
      if (Client < 0) continue;
      {
        std::lock_guard<std::mutex> Lock(_State->Mutex);
        if (_State->Stopping) {
          ::close(Client);
          return;
        }
        _State->Senders.insert(Client);
      }
      auto Finished = std::make_shared<std::atomic<bool>>(false);
      _Workers.emplace_back(
          [State = _State, Client, Finished] {
            AnswerSender(State, Client);
            {
              std::lock_guard<std::mutex> Lock(State->Mutex);
              State->Senders.erase(Client);
              ::close(Client);
            }
            Finished->store(true);
            State->Done.notify_all();
          },
          Finished);
    }
  }

  // Joins the sender threads that have ended (listener thread only).
  void JoinFinishedWorkers() {
    std::erase_if(_Workers, [](TyWorker& W) {
      if (!W.Finished->load()) return false;
      W.Thread.join();
      return true;
    });
  }

  struct TyWorker {
    template <class F>
    TyWorker(F&& Body, std::shared_ptr<std::atomic<bool>> Done)
        : Thread(std::forward<F>(Body)), Finished(std::move(Done)) {}
    std::thread Thread;
    std::shared_ptr<std::atomic<bool>> Finished;
  };

  std::string _Path;
  int _Socket, _StopRead, _StopWrite;
  std::shared_ptr<TyInstanceListenerState> _State;
  // The slot of this socket's path for the signal handler (-1: none).
  int _SignalSlot;
  std::thread _Thread;
  std::vector<TyWorker> _Workers;
};

}  // namespace

bool InstancePeerUser(int Socket, uid_t& User) {
  ucred Credentials{};
  socklen_t Size = sizeof Credentials;
  if (getsockopt(Socket, SOL_SOCKET, SO_PEERCRED, &Credentials, &Size) != 0 || Size != sizeof Credentials) return false;
  User = Credentials.uid;
  return true;
}

std::vector<std::string> InstanceSocketsByStamp(const std::string& Folder, const std::string& Session) {
  std::vector<std::pair<timespec, std::string>> Found;
  if (DIR* D = opendir(Folder.c_str())) {
    while (const dirent* E = readdir(D)) {
      if (!IsInstanceSocketName(E->d_name, Session)) continue;
      const std::string Path = Folder + "/" + E->d_name;
      struct stat St;
      if (lstat(Path.c_str(), &St) != 0 || !S_ISSOCK(St.st_mode) || St.st_uid != getuid()) continue;
      Found.emplace_back(St.st_mtim, Path);
    }
    closedir(D);
  }
  std::sort(Found.begin(), Found.end(), [](const auto& A, const auto& B) {
    if (A.first.tv_sec != B.first.tv_sec) return A.first.tv_sec > B.first.tv_sec;
    if (A.first.tv_nsec != B.first.tv_nsec) return A.first.tv_nsec > B.first.tv_nsec;
    return A.second < B.second;
  });
  std::vector<std::string> Paths;
  for (auto& F : Found) Paths.push_back(std::move(F.second));
  return Paths;
}

TyInstanceSend SendInstanceCommand(const std::string& Path, const std::string& Command, int TimeoutMs,
                                   std::string& Error) {
  sockaddr_un Address;
  if (!InstanceAddress(Path, Address)) {
    Error = "The socket's path is too long.";
    return TyInstanceSend::Refused;
  }
  const TyInstanceSocket S(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (S.Handle < 0) {
    Error = std::strerror(errno);
    return TyInstanceSend::Refused;
  }
  if (connect(S.Handle, reinterpret_cast<const sockaddr*>(&Address), sizeof Address) != 0) {
    // Nobody listens: an instance ended without removing its socket.
    if (errno == ECONNREFUSED) {
      ::unlink(Path.c_str());
      return TyInstanceSend::NoListener;
    }
    if (errno == ENOENT) return TyInstanceSend::NoListener;
    Error = std::strerror(errno);
    return TyInstanceSend::Refused;
  }
  uid_t Peer = 0;
  if (!InstancePeerUser(S.Handle, Peer) || !InstancePeerAllowed(Peer, getuid())) {
    Error = "The instance belongs to another user.";
    return TyInstanceSend::Refused;
  }
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
  if (!InstanceWriteAll(S.Handle, Command) || shutdown(S.Handle, SHUT_WR) != 0) {
    Error = "The instance did not take the command.";
    return TyInstanceSend::Refused;
  }
  std::string Answer;
  if (!InstanceReadAll(S.Handle, 64, Deadline, Answer) || Answer != InstanceAcknowledgement) {
    Error = "The instance did not acknowledge the command.";
    return TyInstanceSend::Refused;
  }
  return TyInstanceSend::Acknowledged;
}

std::unique_ptr<TyInstanceListener> TyInstanceListener::Listen(const std::string& Path,
                                                               std::function<void(const std::string&)> OnCommand,
                                                               std::string& Error) {
  sockaddr_un Address;
  if (!InstanceAddress(Path, Address)) {
    Error = "The socket's path is too long.";
    return nullptr;
  }
  int Socket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (Socket < 0) {
    Error = std::strerror(errno);
    return nullptr;
  }
  ::unlink(Path.c_str());
  // The folder is the user's private one: nobody else reaches the socket
  // between its binding and its mode 0600.
  const int Bound = bind(Socket, reinterpret_cast<const sockaddr*>(&Address), sizeof Address);
  int Stop[2] = {-1, -1};
  if (Bound != 0 || chmod(Path.c_str(), 0600) != 0 || listen(Socket, 16) != 0 || pipe2(Stop, O_CLOEXEC) != 0) {
    Error = std::strerror(errno);
    ::close(Socket);
    if (Bound == 0) ::unlink(Path.c_str());
    return nullptr;
  }
  auto L = std::make_unique<TyPosixInstanceListener>(Path, Socket, Stop[0], Stop[1], std::move(OnCommand));
  L->Stamp();
  return L;
}
