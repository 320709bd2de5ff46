// Worker threads that hand their reports to the main thread, the main
// thread's wait that serves them, and the run checks of worker threads.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "System/MainThreadDispatcher_y.h"
#include "System/ThreadSynchronizer_y.h"
#include "System/UserInterfaceHost_y.h"

namespace {

// Reports each step as an event; records on which thread each ran.
class TyReporter final : public CyThread {
 public:
  explicit TyReporter(int Steps) : _Steps(Steps) {}
  std::vector<std::string> Log;
  std::vector<bool> OnMain;
  std::thread::id WorkThread;

 protected:
  void Execute() override {
    WorkThread = std::this_thread::get_id();
    for (int I = 0; I < _Steps; ++I) {
      // The event's data lives on this stack: the worker waits for it.
      const std::string Text = "event " + std::to_string(I);
      ExecuteEvent(New<CyThreadEventRoutine>([&] {
        Log.push_back(Text);
        OnMain.push_back(IsProcessMainThread());
      }));
      Log.push_back("after " + std::to_string(I));
    }
  }

 private:
  int _Steps;
};

TEST(ThreadSynchronizer, UnthreadedRunsEverythingOnTheCallingThreadInOrder) {
  const Ref<TyReporter> T = New<TyReporter>(2);
  T->Start(false);
  EXPECT_FALSE(T->getIsThreaded());
  EXPECT_TRUE(T->getIsFinished());
  EXPECT_EQ(T->Log, (std::vector<std::string>{"event 0", "after 0", "event 1", "after 1"}));
  EXPECT_EQ(T->WorkThread, std::this_thread::get_id());
}

// The main thread waits for a worker that hands events to it: without the
// serving wait both would wait for ever (ctest's timeout would fail it).
TEST(ThreadSynchronizer, ThreadedEventsRunOnTheMainThreadWhileItWaits) {
  ASSERT_TRUE(ThreadSynchronizerInstance());
  const Ref<TyReporter> T = New<TyReporter>(3);
  T->Start(true);
  EXPECT_TRUE(T->getIsThreaded());
  T->WaitFor();
  EXPECT_EQ(T->Log, (std::vector<std::string>{"event 0", "after 0", "event 1", "after 1", "event 2", "after 2"}));
  EXPECT_EQ(T->OnMain, (std::vector<bool>{true, true, true}));
  EXPECT_NE(T->WorkThread, std::this_thread::get_id());
}

// An event of one worker waits (a nested loop on the main thread) for a
// second worker whose events are served inside that wait.
TEST(ThreadSynchronizer, ANestedWaitServesAnotherWorkersEvents) {
  class TyOuter final : public CyThread {
   public:
    Ref<TyReporter> Inner = New<TyReporter>(2);

   protected:
    void Execute() override {
      ExecuteEvent(New<CyThreadEventRoutine>([this] {
        Inner->Start(true);
        Inner->WaitFor();
      }));
    }
  };
  const Ref<TyOuter> Outer = New<TyOuter>();
  Outer->Start(true);
  Outer->WaitFor();
  EXPECT_EQ(Outer->Inner->Log, (std::vector<std::string>{"event 0", "after 0", "event 1", "after 1"}));
  EXPECT_EQ(Outer->Inner->OnMain, (std::vector<bool>{true, true}));
}

TEST(ThreadSynchronizer, AnEventsExceptionReachesTheWorkerAndAWorkerFailureEndsItQuietly) {
  class TyFailing final : public CyThread {
   public:
    std::string Caught;

   protected:
    void Execute() override {
      try {
        ExecuteEvent(New<CyThreadEventRoutine>([] { throw QuillException(u"refused"); }));
      } catch (const QuillException& E) {
        Caught = E.what();
      }
      throw QuillException(u"the worker fails");
    }
  };
  const Ref<TyFailing> T = New<TyFailing>();
  T->Start(true);
  T->WaitFor();
  EXPECT_EQ(T->Caught, "refused");
}

}  // namespace
