/*
 * Starts programs through posix_spawn, either detached or with their standard output collected.
 * StartProcess and StartProcessFile share SpawnAndReap, which raises when the start fails and
 * leaves the waiting to a thread; ReadProcessOutput waits itself and reports failure as false. On
 * both routes the child gets this program's environment but no descriptor above standard error.
 */
#include "IO/Processes_y.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "System/Exceptions_y.h"
#include "System/Utf_y.h"

extern char** environ;

namespace {

struct TyArgv {
  explicit TyArgv(const std::vector<String>& Arguments) {
    for (const String& A : Arguments) Bytes.push_back(CharToUTF8Lenient(A));
    // Pointers are taken only after Bytes is full, since a growing vector moves its strings and
    // would leave them dangling. The closing null pointer marks the end of the arguments.
    for (std::string& B : Bytes) Pointers.push_back(B.data());
    Pointers.push_back(nullptr);
  }
  std::vector<std::string> Bytes;
  std::vector<char*> Pointers;
};

}  // namespace

void CloseInheritedDescriptors(posix_spawn_file_actions_t& Actions) {
  // File actions run in the order they were added, so this one belongs after those that still need
  // a higher descriptor.
  posix_spawn_file_actions_addclosefrom_np(&Actions, STDERR_FILENO + 1);
}

namespace {

void SpawnAndReap(const std::string& File, bool SearchPath, StringView Name, const std::vector<String>& Arguments) {
  TyArgv Argv(Arguments);
  pid_t Child = 0;
  posix_spawn_file_actions_t Actions;
  posix_spawn_file_actions_init(&Actions);
  CloseInheritedDescriptors(Actions);
  // posix_spawn returns the error number itself and does not report through errno.
  const int Error = SearchPath ? posix_spawnp(&Child, File.c_str(), &Actions, nullptr, Argv.Pointers.data(), environ)
                               : posix_spawn(&Child, File.c_str(), &Actions, nullptr, Argv.Pointers.data(), environ);
  posix_spawn_file_actions_destroy(&Actions);
  if (Error != 0)
    throw QuillException(u"Cannot start \"%s\": %s.", {String(Name), UTF8ToCharLenient(std::strerror(Error))});
  // Detached: the reaper ends with the child, which the program never waits
  // for.
  std::thread([Child] {
    // An ended child stays a zombie until it is waited for. Child is captured by value, as the
    // function returns before the thread is done.
    int Status = 0;
    while (waitpid(Child, &Status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

}  // namespace

void StartProcess(const std::vector<String>& Arguments) {
  if (Arguments.empty() || Arguments[0].empty()) throw QuillException(u"Cannot start a program without a name.");
  SpawnAndReap(CharToUTF8Lenient(Arguments[0]), true, Arguments[0], Arguments);
}

// File is started without a search of PATH; Arguments[0] is only the name the child sees, and may
// differ.
void StartProcessFile(StringView File, const std::vector<String>& Arguments) {
  if (File.empty() || Arguments.empty()) throw QuillException(u"Cannot start a program without a name.");
  SpawnAndReap(CharToUTF8Lenient(File), false, File, Arguments);
}

bool ReadProcessOutput(const std::vector<String>& Arguments, std::string& Output) {
  Output.clear();
  if (Arguments.empty()) return false;
  int Pipe[2];
  if (pipe2(Pipe, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t Actions;
  posix_spawn_file_actions_init(&Actions);
  posix_spawn_file_actions_adddup2(&Actions, Pipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&Actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  CloseInheritedDescriptors(Actions);
  TyArgv Argv(Arguments);
  pid_t Child = 0;
  const int Error = posix_spawnp(&Child, Argv.Pointers[0], &Actions, nullptr, Argv.Pointers.data(), environ);
  posix_spawn_file_actions_destroy(&Actions);
  // The parent's write end must be closed before reading, or read would never report the end of
  // the output.
  close(Pipe[1]);
  bool Ok = false;
  if (Error == 0) {
    char Buffer[4096];
    for (ssize_t N; (N = read(Pipe[0], Buffer, sizeof Buffer)) != 0;) {
      if (N < 0) {
        if (errno == EINTR) continue;
        break;
      }
      Output.append(Buffer, static_cast<size_t>(N));
    }
    // Waiting comes after reading: a child blocked on a full pipe would never end.
    int Status = 0;
    while (waitpid(Child, &Status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal or with a nonzero code counts as failed, and its output is
    // discarded below.
    Ok = WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
  }
  close(Pipe[0]);
  if (!Ok) Output.clear();
  return Ok;
}
