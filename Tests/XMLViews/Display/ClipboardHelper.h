// The helper program of the clipboard tests (this binary started with
// --clipboard-helper, see DisplayTestMain.cpp) with its output on a pipe.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Gui/GuiApplication_y.h"

extern char** environ;

struct TyHelper {
  pid_t Pid = 0;
  int Out = -1;
  std::string Output;
  int Status = -1;

  explicit TyHelper(const std::vector<std::string>& Args) {
    int Pipe[2];
    if (pipe(Pipe) != 0) return;
    std::vector<std::string> All{"/proc/self/exe", "--clipboard-helper"};
    All.insert(All.end(), Args.begin(), Args.end());
    std::vector<char*> Argv;
    for (std::string& A : All) Argv.push_back(A.data());
    Argv.push_back(nullptr);
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_adddup2(&Actions, Pipe[1], 1);
    // Nothing else of this process's (the pipe's reading end neither): a
    // pipe another thread has open (the session bus's launcher) must not
    // stay open for the helper's lifetime.
    posix_spawn_file_actions_addclosefrom_np(&Actions, 3);
    if (posix_spawn(&Pid, "/proc/self/exe", &Actions, nullptr, Argv.data(), environ) != 0) Pid = 0;
    posix_spawn_file_actions_destroy(&Actions);
    close(Pipe[1]);
    Out = Pipe[0];
    fcntl(Out, F_SETFL, O_NONBLOCK);
  }
  ~TyHelper() {
    if (Pid > 0 && Status < 0) {
      kill(Pid, SIGTERM);
      waitpid(Pid, &Status, 0);
    }
    if (Out >= 0) close(Out);
  }
  // Serves our own events (a selection request of the helper) while it
  // runs, until Done answers true or 20 s pass.
  bool ServeUntil(const std::function<bool()>& Done) {
    const auto End = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < End) {
      ProcessGuiEvents();
      char Buffer[256];
      ssize_t N;
      while ((N = read(Out, Buffer, sizeof Buffer)) > 0) Output.append(Buffer, static_cast<size_t>(N));
      if (Status < 0 && waitpid(Pid, &Status, WNOHANG) == 0) Status = -1;
      if (Done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  bool Exited() const { return Status >= 0; }
};
