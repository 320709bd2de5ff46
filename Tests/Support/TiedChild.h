// Starting a helper server (Xvfb, the window manager) as a child that the
// kernel ends when the thread that started it ends. A test binary that
// crashes thus leaves no server behind; one left behind would keep the
// binary's standard output open, and the runner reading it would wait for
// its end as if the test hung.
#pragma once

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

// Starts the program at the absolute Path with Argv and Envp; Setup runs in
// the child before the program and may only make async-signal-safe calls
// (open, dup2, close, chdir). Answers the child's id, 0 when fork failed.
// Call it from the thread that outlives the child (the main thread).
template <class TySetup>
pid_t SpawnTiedChild(const char* Path, char* const Argv[], char* const Envp[], TySetup&& Setup) {
  const pid_t Parent = getpid();
  const pid_t Pid = fork();
  if (Pid != 0) return Pid < 0 ? 0 : Pid;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The parent may have gone before the line above.
  if (getppid() != Parent) _exit(127);
  Setup();
  execve(Path, Argv, Envp);
  _exit(127);
}
