// An X server of a test's (or benchmark's) own: Xvfb on the display number
// it finds free, reported through -displayfd, so that runs side by side
// never share a display. Start answers false when Xvfb is missing or does
// not come up; Stop ends it, and so does the end of the thread that
// started it (a crashed test leaves no server behind).
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "TiedChild.h"

extern char** environ;

class TyXvfbServer {
 public:
  // Screen: width x height x depth, e.g. "800x600x24".
  bool Start(const std::string& Screen) {
    int Pipe[2];
    if (access("/usr/bin/Xvfb", X_OK) != 0 || pipe(Pipe) != 0) return false;
    const std::string Fd = std::to_string(Pipe[1]);
    const char* Argv[] = {"Xvfb",         "-displayfd", Fd.c_str(), "-screen",  "0",
                          Screen.c_str(), "-nolisten",  "tcp",      "-noreset", nullptr};
    // The write end is the one descriptor the server keeps beyond the
    // standard three.
    _Pid = SpawnTiedChild(
        "/usr/bin/Xvfb", const_cast<char**>(Argv), environ, [] {}, Pipe[1]);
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
  void Stop() {
    if (_Pid <= 0) return;
    kill(_Pid, SIGTERM);
    int Status = 0;
    waitpid(_Pid, &Status, 0);
    _Pid = 0;
  }
  // ":N", empty before a start that succeeded.
  const std::string& Display() const { return _Display; }

 private:
  pid_t _Pid = 0;
  std::string _Display;
};
