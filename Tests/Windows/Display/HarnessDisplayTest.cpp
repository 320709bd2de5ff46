// The programs the display tests start (xdotool, the window manager, the X
// server) inherit no descriptor beyond the standard three and the one they
// are handed, so a pipe another thread has open at that moment does not
// stay open for as long as they run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>

#include "Support/ProgramDriver.h"
#include "Support/TiedChild.h"

namespace {

TEST(SpawnedPrograms, InheritOnlyTheStandardDescriptorsAndTheOneKept) {
  using namespace std::chrono_literals;
  // Without close-on-exec, as the session bus library's launcher pipe.
  int Pipe[2];
  ASSERT_EQ(pipe(Pipe), 0);
  auto Open = [](int Fd, bool Want) {
    return std::string(Want ? "" : "! ") + "test -e /proc/self/fd/" + std::to_string(Fd);
  };
  struct TyCase {
    const char* How;
    bool Keep;  // the write end handed over
    bool Tied;  // SpawnTiedChild, else SpawnProgram
  };
  for (const TyCase& C : {TyCase{"SpawnProgram", false, false}, TyCase{"SpawnTiedChild", false, true},
                          TyCase{"SpawnTiedChild keeping the write end", true, true}}) {
    std::string Probe = Open(Pipe[0], false) + " && " + Open(Pipe[1], C.Keep);
    pid_t P = 0;
    if (C.Tied) {
      char* Argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), Probe.data(), nullptr};
      char* Envp[] = {nullptr};
      P = SpawnTiedChild(
          "/bin/sh", Argv, Envp, [] {}, C.Keep ? Pipe[1] : -1);
    } else {
      P = TavrixDisplay::SpawnProgram({"/bin/sh", "-c", Probe}, {"PATH=/usr/bin:/bin"});
    }
    ASSERT_GT(P, 0) << C.How;
    EXPECT_EQ(TavrixDisplay::WaitExit(P, 10s), std::optional<int>(0)) << C.How << ": " << Probe;
  }
  close(Pipe[0]);
  close(Pipe[1]);
}

}  // namespace
