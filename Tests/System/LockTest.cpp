#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <thread>

#include "System/CriticalSection_y.h"
#include "System/Exceptions_y.h"
#include "System/Lock_y.h"
#include "System/Mutex_y.h"
#include "System/Utf_y.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

// Long enough for a thread that should be blocked to have run otherwise.
constexpr auto Settle = 150ms;

// Runs Body on a new thread; Done() tells whether it has returned.
class Worker {
 public:
  template <class F>
  explicit Worker(F Body)
      : _Thread([this, Body] {
          Body();
          _Done = true;
        }) {}
  ~Worker() {
    if (_Thread.joinable()) _Thread.join();
  }
  bool Done() const { return _Done; }
  void Join() { _Thread.join(); }

 private:
  std::atomic<bool> _Done{false};
  std::thread _Thread;
};

template <class F>
auto OnOtherThread(F Body) {
  return std::async(std::launch::async, Body).get();
}

TEST(CriticalSection, ReentrantAndSkipping) {
  Ref<IyCriticalSection> C = New<CyCriticalSection>();
  EXPECT_TRUE(C->EnterOrSkip());
  EXPECT_TRUE(C->EnterOrSkip());
  EXPECT_FALSE(OnOtherThread([&] { return C->EnterOrSkip(); }));
  C->Leave();
  EXPECT_FALSE(OnOtherThread([&] { return C->EnterOrSkip(); }));
  C->Leave();
  EXPECT_TRUE(OnOtherThread([&] {
    const bool Entered = C->EnterOrSkip();
    if (Entered) C->Leave();
    return Entered;
  }));

  C->Enter();
  Worker W([&] { CyCriticalSectionGuard G(C); });
  std::this_thread::sleep_for(Settle);
  EXPECT_FALSE(W.Done());
  C->Leave();
  W.Join();
  EXPECT_TRUE(W.Done());
}

String UniqueName(const char* Stem) {
  return UTF8ToCharStrict(std::string("tavrix-test-") + Stem + "-" + std::to_string(getpid()));
}

TEST(NamedMutex, ObjectsOfOneNameExcludeEachOtherAcrossThreads) {
  const String Name = UniqueName("threads");
  Ref<IyMutex> A = New<CyMutex>(Name), B = New<CyMutex>(Name), Other = New<CyMutex>(Name + u"-other");
  A->Enter();
  B->Enter();  // the owning thread enters again, through either object
  Worker W([&] {
    B->Enter();
    B->Leave();
  });
  std::this_thread::sleep_for(Settle);
  EXPECT_FALSE(W.Done());
  EXPECT_TRUE(OnOtherThread([&] {
    Other->Enter();  // another name is another lock
    Other->Leave();
    return true;
  }));
  B->Leave();
  std::this_thread::sleep_for(Settle);
  EXPECT_FALSE(W.Done());
  A->Leave();
  W.Join();
}

TEST(NamedMutex, RefusedNameRaises) {
  const String Name = UniqueName("refused");
  const std::string Path = CharToUTF8Lenient(MutexLockFilePath(Name));
  ASSERT_EQ(0, mkdir(Path.c_str(), 0700));
  try {
    New<CyMutex>(Name);
    ADD_FAILURE() << "no error";
  } catch (const QuillException& E) {
    EXPECT_FALSE(E.Message().empty());
  }
  rmdir(Path.c_str());
}

// A second process that enters the mutex named by the environment, reports
// "L" on its report pipe, then either leaves when its input closes or ends
// at once without leaving.
TEST(NamedMutexChild, DISABLED_Hold) {
  const char* Name = getenv("TAVRIX_MUTEX_CHILD_NAME");
  if (!Name) GTEST_SKIP();
  Ref<IyMutex> M = New<CyMutex>(UTF8ToCharStrict(Name));
  M->Enter();
  (void)!write(10, "L", 1);
  if (std::string(getenv("TAVRIX_MUTEX_CHILD_MODE")) == "abandon") _exit(0);
  char C;
  while (read(0, &C, 1) > 0) {
  }
  M->Leave();
}

struct Child {
  pid_t Pid = -1;
  int Input = -1;   // the child's standard input
  int Report = -1;  // what the child reports
};

Child StartChild(const String& Name, const char* Mode) {
  int In[2], Rep[2];
  EXPECT_EQ(0, pipe2(In, O_CLOEXEC));
  EXPECT_EQ(0, pipe2(Rep, O_CLOEXEC));
  posix_spawn_file_actions_t Actions;
  posix_spawn_file_actions_init(&Actions);
  posix_spawn_file_actions_adddup2(&Actions, In[0], 0);
  posix_spawn_file_actions_adddup2(&Actions, Rep[1], 10);
  const std::string NameVar = "TAVRIX_MUTEX_CHILD_NAME=" + CharToUTF8Lenient(Name);
  const std::string ModeVar = std::string("TAVRIX_MUTEX_CHILD_MODE=") + Mode;
  std::vector<char*> Env;
  for (char** E = environ; *E; ++E) Env.push_back(*E);
  Env.push_back(const_cast<char*>(NameVar.c_str()));
  Env.push_back(const_cast<char*>(ModeVar.c_str()));
  Env.push_back(nullptr);
  const std::string Exe = std::filesystem::read_symlink("/proc/self/exe");
  char Filter[] = "--gtest_filter=NamedMutexChild.DISABLED_Hold";
  char Disabled[] = "--gtest_also_run_disabled_tests";
  char* Argv[] = {const_cast<char*>(Exe.c_str()), Filter, Disabled, nullptr};
  Child C;
  EXPECT_EQ(0, posix_spawn(&C.Pid, Exe.c_str(), &Actions, nullptr, Argv, Env.data()));
  posix_spawn_file_actions_destroy(&Actions);
  close(In[0]);
  close(Rep[1]);
  C.Input = In[1];
  C.Report = Rep[0];
  char L = 0;
  EXPECT_EQ(1, read(C.Report, &L, 1));  // the child owns the mutex now
  EXPECT_EQ('L', L);
  return C;
}

int Finish(Child& C) {
  close(C.Input);
  close(C.Report);
  int Status = 0;
  waitpid(C.Pid, &Status, 0);
  return Status;
}

TEST(NamedMutex, ExcludesAnotherProcess) {
  const String Name = UniqueName("process");
  Ref<IyMutex> M = New<CyMutex>(Name);
  Child C = StartChild(Name, "hold");
  Worker W([&] {
    M->Enter();
    M->Leave();
  });
  std::this_thread::sleep_for(Settle);
  EXPECT_FALSE(W.Done());
  const int Status = Finish(C);  // the child leaves when its input closes
  W.Join();
  EXPECT_TRUE(WIFEXITED(Status));
  EXPECT_EQ(0, WEXITSTATUS(Status));
}

TEST(NamedMutex, LockOfAnEndedProcessIsTaken) {
  const String Name = UniqueName("abandoned");
  Child C = StartChild(Name, "abandon");
  Finish(C);
  Ref<IyMutex> M = New<CyMutex>(Name);
  auto Entered = std::async(std::launch::async, [&] {
    M->Enter();
    M->Leave();
  });
  EXPECT_EQ(std::future_status::ready, Entered.wait_for(10s));
}

TEST(ReaderWriterLock, ReadersShareAndTheLastOneFreesTheGate) {
  auto L = New<CyLock>();
  EXPECT_TRUE(L->EnterReadLockOrSkip());
  EXPECT_EQ(1, L->ReadLockCount());
  L->LeaveReadLock();
  EXPECT_EQ(0, L->ReadLockCount());

  // A and B read; C's writer waits; A leaves, B leaves: C enters although
  // A took the gate and B gave it back.
  std::promise<void> ALeave, BLeave;
  Worker A([&] {
    L->EnterReadLock();
    ALeave.get_future().wait();
    L->LeaveReadLock();
  });
  Worker B([&] {
    L->EnterReadLock();
    BLeave.get_future().wait();
    L->LeaveReadLock();
  });
  while (L->ReadLockCount() < 2) std::this_thread::yield();
  Worker C([&] {
    L->EnterWriteLock();
    L->LeaveWriteLock();
  });
  std::this_thread::sleep_for(Settle);
  // New readers are admitted ahead of the waiting writer.
  EXPECT_TRUE(OnOtherThread([&] { return L->EnterReadLockOrSkip(); }));
  EXPECT_EQ(3, L->ReadLockCount());
  L->LeaveReadLock();  // a read lock given back by another thread
  ALeave.set_value();
  A.Join();
  std::this_thread::sleep_for(Settle);
  EXPECT_FALSE(C.Done());
  BLeave.set_value();
  C.Join();
  EXPECT_FALSE(L->IsWritten());
}

TEST(ReaderWriterLock, WriterNestsAndExcludesOthers) {
  auto L = New<CyLock>();
  L->EnterWriteLock();
  L->EnterWriteLock();
  EXPECT_FALSE(OnOtherThread([&] { return L->EnterReadLockOrSkip(); }));
  EXPECT_EQ(0, L->ReadLockCount());
  Worker Reader([&] {
    L->EnterReadLock();
    L->LeaveReadLock();
  });
  L->LeaveWriteLock();
  std::this_thread::sleep_for(Settle);
  EXPECT_FALSE(Reader.Done());
  EXPECT_FALSE(OnOtherThread([&] { return L->EnterReadLockOrSkip(); }));
  // While a reader waits, the writer takes and gives back read locks, and
  // a skipping reader is not held up.
  L->EnterReadLock();
  EXPECT_TRUE(L->EnterReadLockOrSkip());
  L->LeaveReadLock();
  L->LeaveReadLock();
  EXPECT_FALSE(OnOtherThread([&] { return L->EnterReadLockOrSkip(); }));
  L->LeaveWriteLock();
  Reader.Join();
  EXPECT_TRUE(OnOtherThread([&] {
    const bool R = L->EnterReadLockOrSkip();
    L->LeaveReadLock();
    return R;
  }));
}

TEST(ReaderWriterLock, WritersReadLocksOutliveItsWriteLock) {
  auto L = New<CyLock>();
  L->EnterWriteLock();
  L->EnterReadLock();
  EXPECT_FALSE(OnOtherThread([&] { return L->EnterReadLockOrSkip(); }));
  L->LeaveWriteLock();
  // The writer's read lock now holds the gate as a reader: B reads, C's
  // writer waits for both.
  EXPECT_TRUE(OnOtherThread([&] { return L->EnterReadLockOrSkip(); }));
  Worker C([&] {
    L->EnterWriteLock();
    L->LeaveWriteLock();
  });
  std::this_thread::sleep_for(Settle);
  EXPECT_FALSE(C.Done());
  L->LeaveReadLock();
  std::this_thread::sleep_for(Settle);
  EXPECT_FALSE(C.Done());
  L->LeaveReadLock();  // B's, given back here
  C.Join();
}

TEST(ReaderWriterLock, LeavingTheWriteLockWakesAWaitingReaderWhileTheWriterStillReads) {
  auto L = New<CyLock>();
  L->EnterWriteLock();
  L->EnterReadLock();
  std::promise<void> Entered;
  Worker Reader([&] {
    L->EnterReadLock();
    Entered.set_value();
    L->LeaveReadLock();
  });
  std::this_thread::sleep_for(Settle);
  EXPECT_FALSE(Reader.Done());
  // The writer keeps its read lock: readers share it, so the waiting one
  // must enter now, not when the read lock goes.
  L->LeaveWriteLock();
  EXPECT_EQ(std::future_status::ready, Entered.get_future().wait_for(10s));
  L->LeaveReadLock();
  Reader.Join();
  EXPECT_EQ(0, L->ReadLockCount());
}

TEST(ReaderWriterLock, WritersExcludeEachOtherUnderLoad) {
  auto L = New<CyLock>();
  int Shared = 0;
  std::atomic<bool> Torn{false};
  std::vector<std::thread> Threads;
  for (int T = 0; T < 4; ++T)
    Threads.emplace_back([&, T] {
      for (int I = 0; I < 2000; ++I) {
        if (T % 2 == 0) {
          L->EnterWriteLock();
          const int Before = Shared;
          Shared = Before + 1;
          if (Shared != Before + 1) Torn = true;
          L->LeaveWriteLock();
        } else if (L->EnterReadLockOrSkip()) {
          const int A = Shared;
          std::this_thread::yield();
          if (Shared != A) Torn = true;
          L->LeaveReadLock();
        }
      }
    });
  for (auto& T : Threads) T.join();
  EXPECT_FALSE(Torn);
  EXPECT_EQ(4000, Shared);
  EXPECT_EQ(0, L->ReadLockCount());
}

}  // namespace
