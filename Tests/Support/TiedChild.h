// Starting a helper server (Xvfb, the window manager) as a child that the
// kernel ends when the thread that started it ends. A test binary that
// crashes thus leaves no server behind; one left behind would keep the
// binary's standard output open, and the runner reading it would wait for
// its end as if the test hung.
//
// The child keeps standard input, output and error and at most one further
// descriptor: whatever else the test process had open at the fork is closed
// before the program runs. Other threads open descriptors without
// close-on-exec at any time (the session bus library reads the answer of
// the bus launcher it forks through a plain pipe, and waits until every
// writer has closed it); a long-lived server that inherited such a pipe
// would keep that reader waiting, and with it the main thread, which waits
// for the same bus when it shows its first window.
#pragma once

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

// Closes the descriptors from First to Last (inclusive); for a child between
// fork and exec (async-signal-safe calls only).
inline void CloseDescriptorRange(unsigned First, unsigned Last) {
  if (First > Last || close_range(First, Last, 0) == 0) return;
  // A kernel without close_range: one by one, up to the process's limit.
  rlimit Limit{};
  const unsigned Top =
      getrlimit(RLIMIT_NOFILE, &Limit) == 0 && Limit.rlim_cur < 65536 ? unsigned(Limit.rlim_cur) : 65536u;
  for (unsigned Fd = First; Fd <= Last && Fd < Top; ++Fd) close(int(Fd));
}

// Starts the program at the absolute Path with Argv and Envp; Setup runs in
// the child before the program and may only make async-signal-safe calls
// (open, dup2, close, chdir). Descriptors above standard error other than
// Keep are closed after Setup. Answers the child's id, 0 when fork failed.
// Call it from the thread that outlives the child (the main thread).
template <class TySetup>
pid_t SpawnTiedChild(const char* Path, char* const Argv[], char* const Envp[], TySetup&& Setup, int Keep = -1) {
  const pid_t Parent = getpid();
  const pid_t Pid = fork();
  if (Pid != 0) return Pid < 0 ? 0 : Pid;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The parent may have gone before the line above.
  if (getppid() != Parent) _exit(127);
  Setup();
  if (Keep > 2) {
    CloseDescriptorRange(3, unsigned(Keep) - 1);
    CloseDescriptorRange(unsigned(Keep) + 1, ~0u);
  } else {
    CloseDescriptorRange(3, ~0u);
  }
  execve(Path, Argv, Envp);
  _exit(127);
}
