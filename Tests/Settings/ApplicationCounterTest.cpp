// Instance counting with real processes: this test program is started
// again as the instances (the helper test below, which runs only when the
// parent asks for it), each counts under its project, and the order in
// which they end decides who is the last of the application and of its
// project. The lock files lie in a runtime folder of the test's own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "Settings/ApplicationCounter_y.h"
#include "SettingsTestSupport.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

bool WaitForFile(const std::filesystem::path& P) {
  for (auto End = std::chrono::steady_clock::now() + 30s; std::chrono::steady_clock::now() < End;
       std::this_thread::sleep_for(5ms))
    if (std::filesystem::exists(P)) return true;
  return false;
}

// One instance: starts counting under the project URL, says it is ready,
// waits to be told to end, and writes its two answers.
TEST(ApplicationCounterHelper, Instance) {
  const char* Dir = getenv("TAVRIX_COUNTER_DIR");
  const char* Name = getenv("TAVRIX_COUNTER_NAME");
  if (!Dir || !Name) GTEST_SKIP() << "started by ApplicationCounter tests only";
  const char* Project = getenv("TAVRIX_COUNTER_PROJECT");
  const std::filesystem::path Folder(Dir);
  const Ref<IyApplicationCounter> C = New<CyApplicationCounter>();
  C->EnterStarting();
  C->LeaveStarting(Project && *Project ? New<CyURL>(UTF8ToCharStrict(Project)) : nullptr);
  WriteBytes(Folder / (std::string("ready-") + Name), "");
  ASSERT_TRUE(WaitForFile(Folder / (std::string("exit-") + Name)));
  bool App = false, Proj = false;
  C->EnterExiting(App, Proj);
  WriteBytes(Folder / (std::string("result-") + Name), std::string(App ? "1" : "0") + (Proj ? "1" : "0"));
  C->LeaveExiting();
}

class ApplicationCounter : public ::testing::Test {
 protected:
  ~ApplicationCounter() override {
    for (pid_t P : Children) {
      kill(P, SIGKILL);
      waitpid(P, nullptr, 0);
    }
  }
  void Start(const std::string& Name, const std::string& Project) {
    TyScopedEnv D("TAVRIX_COUNTER_DIR", Dir.String()), N("TAVRIX_COUNTER_NAME", Name),
        P("TAVRIX_COUNTER_PROJECT", Project);
    std::string Self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string Filter = "--gtest_filter=ApplicationCounterHelper.Instance";
    char* Argv[] = {Self.data(), Filter.data(), nullptr};
    // The instance's own report stays out of this test's output.
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addopen(&Actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t Pid = 0;
    const int Spawned = posix_spawn(&Pid, Self.c_str(), &Actions, nullptr, Argv, environ);
    posix_spawn_file_actions_destroy(&Actions);
    ASSERT_EQ(Spawned, 0);
    Children.push_back(Pid);
    ASSERT_TRUE(WaitForFile(Dir / ("ready-" + Name)));
  }
  // Tells the instance to end; its answers as "<last of application><last
  // of project>".
  std::string End(const std::string& Name) {
    WriteBytes(Dir / ("exit-" + Name), "");
    if (!WaitForFile(Dir / ("result-" + Name))) return "timeout";
    std::this_thread::sleep_for(20ms);
    return ReadBytes(Dir / ("result-" + Name));
  }

  TyTempFolder Dir;
  TyTempFolder Runtime;
  TyScopedEnv RuntimeEnv{"XDG_RUNTIME_DIR", Runtime.String()};
  std::vector<pid_t> Children;
};

TEST_F(ApplicationCounter, OneInstanceWithoutAProjectIsTheLastOfBoth) {
  Start("a", "");
  EXPECT_EQ(End("a"), "11");
}

TEST_F(ApplicationCounter, TwoInstancesOnOneProject) {
  Start("a", "file:///work/P.vxprj");
  Start("b", "file:///work/P.vxprj");
  EXPECT_EQ(End("a"), "00");
  EXPECT_EQ(End("b"), "11");
}

TEST_F(ApplicationCounter, TwoInstancesOnDifferentProjects) {
  // URLs that differ only in letter case name two folders, so two projects.
  for (const char* Second : {"file:///work/Q.vxprj", "file:///work/p.vxprj"}) {
    SCOPED_TRACE(Second);
    for (const char* F : {"ready-a", "ready-b", "exit-a", "exit-b", "result-a", "result-b"})
      std::filesystem::remove(Dir / F);
    Start("a", "file:///work/P.vxprj");
    Start("b", Second);
    EXPECT_EQ(End("a"), "01");
    EXPECT_EQ(End("b"), "11");
  }
}

TEST_F(ApplicationCounter, AnInstanceThatClosesItsProjectCountsWithoutOne) {
  const Ref<IyURL> P = New<CyURL>(u"file:///work/P.vxprj");
  const Ref<IyApplicationCounter> A = New<CyApplicationCounter>(), B = New<CyApplicationCounter>();
  A->EnterStarting();
  A->LeaveStarting(P);
  B->EnterStarting();
  B->LeaveStarting(nullptr);
  bool LastOfProject = true;
  A->EnterSwitching(LastOfProject);
  EXPECT_TRUE(LastOfProject);
  A->LeaveSwitching(nullptr);
  bool App = true, Proj = true;
  B->EnterExiting(App, Proj);
  B->LeaveExiting();
  EXPECT_FALSE(App);
  EXPECT_FALSE(Proj) << "A now counts under no project too";
  A->EnterExiting(App, Proj);
  A->LeaveExiting();
  EXPECT_TRUE(App);
  EXPECT_TRUE(Proj);
}

}  // namespace
