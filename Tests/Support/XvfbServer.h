// An X server of a test's (or benchmark's) own on the display number it
// finds free, reported through -displayfd, so that runs side by side never
// share a display: Xvfb here, Xorg with the dummy video driver in
// XorgServer.h. Start answers false when the server is missing or does not
// come up; Stop ends it, and so do the runner's end and the end of the
// thread that started it (a crashed test leaves no server behind).
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "TiedChild.h"

extern char** environ;

class TyXServerProcess {
 public:
  TyXServerProcess() = default;
  TyXServerProcess(const TyXServerProcess&) = delete;
  TyXServerProcess& operator=(const TyXServerProcess&) = delete;
  ~TyXServerProcess() { Stop(); }

  void Stop() {
    if (_Pid <= 0) return;
    kill(_Pid, SIGTERM);
    int Status = 0;
    waitpid(_Pid, &Status, 0);
    _Pid = 0;
  }
  // ":N", empty before a start that succeeded.
  const std::string& Display() const { return _Display; }
  // The server's process id, 0 when none runs.
  pid_t Pid() const { return _Pid; }

 protected:
  // Runs the server at Path with "-displayfd <fd>" and Args; Quiet sends its
  // standard output and error to /dev/null (a server that writes its log
  // there too). Answers once the server accepts connections.
  bool Launch(const char* Path, const std::vector<std::string>& Args, bool Quiet) {
    int Pipe[2];
    if (_Pid > 0 || access(Path, X_OK) != 0 || pipe(Pipe) != 0) return false;
    std::vector<std::string> Words{Path, "-displayfd", std::to_string(Pipe[1])};
    Words.insert(Words.end(), Args.begin(), Args.end());
    std::vector<char*> Argv;
    for (std::string& W : Words) Argv.push_back(W.data());
    Argv.push_back(nullptr);
    // The write end is the one descriptor the server keeps beyond the
    // standard three.
    _Pid = SpawnTiedChild(
        Path, Argv.data(), environ,
        [Quiet] {
          if (!Quiet) return;
          const int Null = open("/dev/null", O_WRONLY);
          if (Null < 0) return;
          dup2(Null, 1);
          dup2(Null, 2);
          if (Null > 2) close(Null);
        },
        Pipe[1]);
    close(Pipe[1]);
    if (_Pid <= 0) {
      close(Pipe[0]);
      _Pid = 0;
      return false;
    }
    // The server writes its display number once it accepts connections.
    std::string Number;
    char C;
    while (read(Pipe[0], &C, 1) == 1 && C != '\n') Number += C;
    close(Pipe[0]);
    if (Number.empty()) {
      Stop();
      return false;
    }
    _Display = ":" + Number;
    return true;
  }

 private:
  pid_t _Pid = 0;
  std::string _Display;
};

class TyXvfbServer : public TyXServerProcess {
 public:
  // Screen: width x height x depth, e.g. "800x600x24".
  bool Start(const std::string& Screen) {
    return Launch("/usr/bin/Xvfb", {"-screen", "0", Screen, "-nolisten", "tcp", "-noreset"}, false);
  }
};
