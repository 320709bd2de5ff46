// The clipboard between two programs on a real X server: a text the system
// copies is pasted by a second program, and the reverse (the second program
// is this binary started with --clipboard-helper).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "DisplayServer.h"
#include "Platform/Gui/GuiApplication_y.h"
#include "System/Utf_y.h"
#include "Windows/Clipboard_y.h"

extern char** environ;

namespace {

// The helper program with its output on a pipe.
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
    posix_spawn_file_actions_addclose(&Actions, Pipe[0]);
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

const String Mixed = u"Tavrix \u00e4\u00df \u65e5\u672c\u8a9e \u0645\u0631\u062d\u0628\u0627 \U0001F600";

}  // namespace

TEST(DisplayClipboard, ACopiedTextIsPastedByAnotherProgram) {
  if (DisplayName().empty()) GTEST_SKIP() << "no X server";
  ClipboardCopyText(Mixed);
  TyHelper Paste({"paste"});
  ASSERT_GT(Paste.Pid, 0);
  ASSERT_TRUE(Paste.ServeUntil([&] { return Paste.Exited(); }));
  EXPECT_EQ(Paste.Output, CharToUTF8Lenient(Mixed));
}

TEST(DisplayClipboard, AnotherProgramsTextIsPasted) {
  if (DisplayName().empty()) GTEST_SKIP() << "no X server";
  TyHelper Copy({"copy", CharToUTF8Lenient(Mixed)});
  ASSERT_GT(Copy.Pid, 0);
  ASSERT_TRUE(Copy.ServeUntil([&] { return Copy.Output.find("ready\n") != std::string::npos; }));
  EXPECT_TRUE(ClipboardCanPasteText());
  EXPECT_EQ(ClipboardPasteText(), Mixed);
  // Taking the clipboard back ends the other program.
  ClipboardCopyText(u"ours again");
  EXPECT_TRUE(Copy.ServeUntil([&] { return Copy.Exited(); }));
  EXPECT_EQ(ClipboardPasteText(), u"ours again");
}
