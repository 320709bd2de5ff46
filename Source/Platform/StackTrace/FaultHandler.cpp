#include "Platform/StackTrace/FaultHandler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int FaultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};

// The file name, kept where the handler can read it without allocating.
char CrashFilePath[4096];
bool Installed = false;
// Room for the handler on a stack that has overflowed.
alignas(16) char AlternateStack[64 * 1024];

const char* KindOf(int Signal) {
  switch (Signal) {
    case SIGSEGV:
    case SIGBUS:
      return "Access Violation";
    case SIGILL:
      return "Illegal Instruction";
    default:
      return "Arithmetic Error";
  }
}

void WriteAll(int File, const char* Text, size_t Count) {
  while (Count > 0) {
    const ssize_t N = ::write(File, Text, Count);
    if (N < 0 && errno == EINTR) continue;
    if (N <= 0) return;
    Text += N;
    Count -= static_cast<size_t>(N);
  }
}

void OnFault(int Signal, siginfo_t*, void*) {
  const int SavedErrno = errno;
  // O_NOFOLLOW: a link planted in the cache folder is not written through.
  const int File = ::open(CrashFilePath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (File >= 0) {
    const char* Kind = KindOf(Signal);
    WriteAll(File, Kind, std::strlen(Kind));
    WriteAll(File, "\n", 1);
    void* Frames[64];
    const int Count = ::backtrace(Frames, 64);
    ::backtrace_symbols_fd(Frames, Count, File);
    ::close(File);
  }
  // The default action ends the process with this signal, as if no handler
  // had been installed. Set through the kernel itself: the signal-chaining
  // library would only note a sigaction() and leave the virtual machine's
  // handler in place, which would then report a fatal error of its own.
  struct {
    void* Handler;
    unsigned long Flags;
    void* Restorer;
    uint64_t Mask;
  } Default{};  // SIG_DFL, no flags, no signals blocked
  ::syscall(SYS_rt_sigaction, Signal, &Default, nullptr, sizeof Default.Mask);
  errno = SavedErrno;
  // Blocked while a handler runs: delivered once the handlers return.
  ::raise(Signal);
}

}  // namespace

void InstallFaultHandler(const std::string& CrashFile) {
  const size_t N = CrashFile.size() < sizeof CrashFilePath - 1 ? CrashFile.size() : sizeof CrashFilePath - 1;
  std::memcpy(CrashFilePath, CrashFile.data(), N);
  CrashFilePath[N] = 0;
  if (Installed) return;
  // backtrace loads its unwinder on first use, which allocates: done here,
  // not inside the handler.
  void* Warm[2];
  (void)::backtrace(Warm, 2);
  stack_t Stack{};
  Stack.ss_sp = AlternateStack;
  Stack.ss_size = sizeof AlternateStack;
  ::sigaltstack(&Stack, nullptr);
  struct sigaction Action {};
  Action.sa_sigaction = OnFault;
  Action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&Action.sa_mask);
  for (int Signal : FaultSignals) ::sigaction(Signal, &Action, nullptr);
  Installed = true;
}

void RemoveFaultHandler() noexcept {
  if (!Installed) return;
  struct sigaction Default {};
  Default.sa_handler = SIG_DFL;
  sigemptyset(&Default.sa_mask);
  for (int Signal : FaultSignals) ::sigaction(Signal, &Default, nullptr);
  Installed = false;
}

bool TakeCrashRecord(const std::string& CrashFile, std::string& Kind, std::string& Frames) {
  Kind.clear();
  Frames.clear();
  const int File = ::open(CrashFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (File < 0) return false;
  struct stat St;
  std::string Text;
  if (::fstat(File, &St) == 0 && S_ISREG(St.st_mode)) {
    char Buffer[4096];
    for (ssize_t N; Text.size() < 65536 && (N = ::read(File, Buffer, sizeof Buffer)) != 0;) {
      if (N < 0) {
        if (errno == EINTR) continue;
        break;
      }
      Text.append(Buffer, static_cast<size_t>(N));
    }
    if (Text.size() > 65536) Text.resize(65536);
  }
  ::close(File);
  ::unlink(CrashFile.c_str());
  if (Text.empty()) return false;
  const size_t End = Text.find('\n');
  Kind = Text.substr(0, End);
  if (End != std::string::npos) Frames = Text.substr(End + 1);
  while (!Frames.empty() && Frames.back() == '\n') Frames.pop_back();
  return true;
}
