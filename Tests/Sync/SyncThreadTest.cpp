// The sync thread on a clock the test moves: a real thread woken from its
// idle wait, the quiet periods by what changed, the pass's steps on the main
// thread, a stale expression, panic, and Stop while the thread waits for
// the main thread or runs its own step. The controls record what reaches
// them; the processor is the real one over the XML engine's processors.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <thread>
#include <typeinfo>

#include "../Completion/CompletionSupport.h"
#include "Markup/EditorRewindableInputStream_y.h"
#include "RecordingSyncControl.h"
#include "Support/TempFolder.h"
#include "Sync/EditorJSONExpert_y.h"
#include "Sync/Runner30_y.h"
#include "Sync/SyncThread_y.h"
#include "SyncTestClock.h"
#include "System/MainThreadDispatcher_y.h"
#include "System/XYZ30_y.h"
#include "XMLProcessor/MS6Processors_y.h"

namespace {

using namespace std::chrono_literals;

// A processor that can hold the thread inside its own step until the test
// lets it go.
class TyGatedProcessor final : public TyForwardingSyncProcessor {
 public:
  using TyForwardingSyncProcessor::TyForwardingSyncProcessor;
  std::mutex Lock;
  std::condition_variable Changed;
  bool Hold = false, Inside = false;
  // Held inside, it says it evaluates (when Evaluating), and records
  // whether its run was stopped once it is let go.
  bool Evaluating = false, StoppedInside = false;
  // The thread's nice value while it processes.
  int NiceInside = -100;
  void ProcessData_IN_THREAD() override {
    std::unique_lock<std::mutex> L(Lock);
    NiceInside = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    Inside = true;
    Changed.notify_all();
    WakeMainThreadWaiters();
    Changed.wait(L, [&] { return !Hold; });
    try {
      CyXYZ30::Check_HACK_NO_THREAD_CHECK_ONLY_RESOLVER_();
    } catch (const CyXYZ30StoppedException&) {
      StoppedInside = true;
    }
    Inside = false;
    L.unlock();
    _Inner->ProcessData_IN_THREAD();
  }
  bool getEvaluating() override {
    std::lock_guard<std::mutex> L(Lock);
    return Inside && Evaluating;
  }
  void Let(bool Go) {
    std::lock_guard<std::mutex> L(Lock);
    Hold = !Go;
    Changed.notify_all();
  }
};

// The editor's control over a real XML document with its stamp, the outline
// and the XPath evaluator visible, the other views hidden.
struct TySyncThreadFixture : TyRecordingSyncViews {
  TyTempFolder Dir;
  std::shared_ptr<TySyncTestClock> Clock = std::make_shared<TySyncTestClock>();
  Ref<TxEditor> Editor;
  Ref<TyRecordingSyncControl> EditorControl = New<TyRecordingSyncControl>(Log, "editor");
  Ref<TyGatedProcessor> Processor = New<TyGatedProcessor>(New<CySyncThreadXMLProcessor>(
      New<CyMS6XPathProcessor>(), [] { return Ref<IyXOMProcessor>(New<CyMS6XOMProcessor>()); }));
  std::unique_ptr<TySyncThread> Thread;
  // The thread keeps its input tree for ever unless a test says otherwise.
  std::chrono::milliseconds ReleaseAfter = std::chrono::milliseconds::max();

  TySyncThreadFixture() {
    const std::string Path = (Dir / "a.xml").string();
    std::ofstream(Path, std::ios::binary) << "<a><b/><b/></a>";
    Editor = MakeCompletionEditor(u"<a><b/><b/></a>", New<CyURL>(UTF8ToCharStrict("file://" + Path)));
    SetStamp(1);
    Outline->Active = true;
    Evaluator->Active = true;
    Evaluator->XPath2 = u"//b";
  }
  ~TySyncThreadFixture() { Thread.reset(); }
  void SetStamp(Int64 SyncID) {
    const Ref<IyXMLInputData> Data = Editor->CreateXMLInputData();
    EditorControl->InputDataOrError = New<CyXMLInputDataOrError>(Data);
    EditorControl->Filetype = Data->getFiletype();
    EditorControl->SyncID = SyncID;
  }
  void Start() {
    Thread = std::make_unique<TySyncThread>(EditorControl, Inspector, Navigator, Entities, Model, Outline, Evaluator,
                                            Processor, Clock, ReleaseAfter);
  }
  // Lets the first pass run and the thread fall idle.
  void StartIdle() {
    Start();
    Clock->ServeUntilAsleep(false);
    Log.Clear();
  }
};

TEST(SyncThread, FirstPassRunsAtOnceAndOpensTheVisibleViews) {
  TySyncThreadFixture F;
  F.Start();
  EXPECT_EQ(F.Clock->ServeUntilAsleep(false), std::chrono::milliseconds::max());
  EXPECT_EQ(F.Thread->getPassCount(), 1);
  // Started on every control at creation, ready once at the end, nothing
  // opened that is hidden.
  EXPECT_EQ(F.Log.With("SynchronizingStarted 1").size(), 7u);
  EXPECT_EQ(F.Log.With("SynchronizingReady 1").size(), 7u);
  EXPECT_EQ(F.Log.With("Open"),
            (std::vector<std::string>{"outline OpenByXMLDOMDocument 1", "xpath OpenByXMLDOMXPathList 1"}));
  ASSERT_TRUE(F.Evaluator->OpenedXPathList);
  EXPECT_EQ(F.Evaluator->OpenedXPathList->getLength(), 2);
  EXPECT_TRUE(F.Outline->OpenedDocument->Get_documentElement());
  EXPECT_FALSE(F.EditorControl->IsSynchronizing);
  EXPECT_FALSE(F.Outline->IsSynchronizing);
  // The views that show the current stamp are not opened again.
  F.Evaluator->FireSelection();
  EXPECT_TRUE(F.EditorControl->IsSynchronizing);
  F.Clock->ServeUntilAsleep(true);
  F.Clock->Advance(50ms);
  F.Clock->ServeUntilAsleep(false);
  EXPECT_EQ(F.Log.With("Open").size(), 2u);
}

// A pass gives way to the main thread as the background runner's worker
// does (and so runs beside the Java machine's compilers, not ahead of them).
TEST(SyncThread, APassRunsBehindTheMainThread) {
  const int Own = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
  TySyncThreadFixture F;
  F.Start();
  F.Clock->ServeUntilAsleep(false);
  EXPECT_EQ(F.Thread->getPassCount(), 1);
  EXPECT_EQ(F.Processor->NiceInside, std::max(Own, CyRunner30::WorkerNiceness));
  EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), Own);
}

// What changed decides the quiet period; a change during it restarts it with
// the latest delay while the states add up.
TEST(SyncThread, QuietPeriodsFollowWhatChanged) {
  struct {
    const char* What;
    std::vector<std::pair<char, char>> Fires;  // (control, 's'election or 't'ext)
    std::chrono::milliseconds Quiet;
  } Cases[] = {
      {"typing in the editor", {{'e', 't'}}, 1500ms},
      {"an expression edit", {{'x', 't'}}, 500ms},
      {"a caret move", {{'e', 's'}}, 50ms},
      {"a caret move after typing", {{'e', 't'}, {'e', 's'}}, 500ms},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    TySyncThreadFixture F;
    F.StartIdle();
    const Integer Passes = F.Thread->getPassCount();
    std::chrono::milliseconds Quiet{};
    for (auto [Control, Kind] : C.Fires) {
      TyRecordingSyncControl& S = Control == 'e' ? *F.EditorControl : *F.Evaluator;
      if (Kind == 't') S.FireText();
      else S.FireSelection();
      Quiet = F.Clock->ServeUntilAsleep(true);
    }
    EXPECT_EQ(Quiet, C.Quiet);
    // Not a moment earlier.
    F.Clock->Advance(C.Quiet - 1ms);
    EXPECT_EQ(F.Clock->ServeUntilAsleep(true), 1ms);
    EXPECT_EQ(F.Thread->getPassCount(), Passes);
    F.Clock->Advance(1ms);
    F.Clock->ServeUntilAsleep(false);
    EXPECT_EQ(F.Thread->getPassCount(), Passes + 1);
  }
  // A change reported by another view: no wait at all.
  TySyncThreadFixture F;
  F.StartIdle();
  F.SetStamp(2);
  F.Outline->FireText();
  F.Clock->ServeUntilAsleep(false);
  EXPECT_EQ(F.Thread->getPassCount(), 2);
  EXPECT_EQ(F.Log.With("Open").size(), 2u);
}

TEST(SyncThread, SelectionFollowsTheFocusBothWays) {
  TySyncThreadFixture F;
  F.Outline->Focused = true;
  F.Outline->SupportsMoodyLocation = false;
  F.Evaluator->Data = true;
  F.StartIdle();
  // A change of the editor's selection and the pass that follows it.
  const auto Settle = [&F] {
    F.EditorControl->FireSelection();
    F.Clock->ServeUntilAsleep(true);
    F.Clock->Advance(50ms);
    F.Clock->ServeUntilAsleep(false);
  };
  Settle();
  // The focused outline moves the editor; the evaluator, visible with data,
  // follows the editor; hidden views get nothing.
  EXPECT_EQ(F.Log.With("Select"),
            (std::vector<std::string>{"editor SelectByXMLAddressWithText", "xpath SelectByXMLAddressWithoutText"}));
  // A JSON document uses addresses for the outline and routes for the
  // evaluator.
  F.Log.Clear();
  F.Outline->Focused = false;
  F.Evaluator->Focused = true;
  TyTempFolder Dir;
  const std::string Path = (Dir / "a.json").string();
  std::ofstream(Path, std::ios::binary) << "[1]";
  F.EditorControl->Filetype =
      MakeCompletionEditor(u"[1]", New<CyURL>(UTF8ToCharStrict("file://" + Path)))->CreateXMLInputData()->getFiletype();
  F.EditorControl->JSONAddress = New<CyJSONAddress>(1, 2, 1, 3);
  F.Evaluator->JSONRoute = New<CyJSONRoute>(u"?1");
  Settle();
  EXPECT_EQ(F.Log.With("Select"),
            (std::vector<std::string>{"editor SelectByJSONRoute ?1", "outline SelectByJSONAddress 1:2:1:3"}));
  // The focused outline of a JSON document gives the editor the address of
  // its selected node.
  F.Log.Clear();
  F.Evaluator->Focused = false;
  F.Outline->Focused = true;
  F.Outline->JSONAddress = New<CyJSONAddress>(1, 1, 1, 4);
  F.EditorControl->JSONRoute = New<CyJSONRoute>(u"?2");
  Settle();
  EXPECT_EQ(F.Log.With("Select"),
            (std::vector<std::string>{"editor SelectByJSONAddress 1:1:1:4", "xpath SelectByJSONRoute ?2"}));
}

// Before the selection step asks the editor for the caret's address (for
// the outline without Moody locations, or the evaluator with data), the
// editor's control notes the caret's line on the main thread and counts
// ahead on the sync thread; a pass whose views take no address counts
// nothing.
TEST(SyncThread, TheAddressIsCountedAheadOnTheThreadBeforeTheSelection) {
  TySyncThreadFixture F;
  F.Outline->SupportsMoodyLocation = false;
  F.Evaluator->Active = false;
  F.StartIdle();
  const auto Settle = [&F] {
    F.Log.Clear();
    F.EditorControl->FireSelection();
    F.Clock->ServeUntilAsleep(true);
    F.Clock->Advance(50ms);
    F.Clock->ServeUntilAsleep(false);
  };
  // The address's calls in their order.
  const auto Steps = [&F] { return F.Log.With("XMLAddress"); };
  struct TyCase {
    const char* What;
    bool Moody, Focused;
    std::vector<std::string> Steps;
  };
  for (const TyCase& C : {TyCase{"an outline by addresses",
                                 false,
                                 false,
                                 {"editor NoteXMLAddressLine main", "editor CountXMLAddressAhead",
                                  "outline SelectByXMLAddressWithoutText"}},
                          TyCase{"an outline by Moody locations", true, false, {}},
                          TyCase{"a focused outline", false, true, {"editor SelectByXMLAddressWithText"}}}) {
    F.Outline->SupportsMoodyLocation = C.Moody;
    F.Outline->Focused = C.Focused;
    Settle();
    EXPECT_EQ(Steps(), C.Steps) << C.What;
  }
}

// The expression changed while the pass evaluated the old one: its results
// are not shown, and a new pass follows after 500 ms.
TEST(SyncThread, StaleExpressionResultIsReplaced) {
  TySyncThreadFixture F;
  F.StartIdle();
  F.SetStamp(2);
  int Reads = 0;
  // Read at collection, then again before the views are opened.
  F.Evaluator->OnGetXPath2 = [&] {
    if (++Reads == 2) F.Evaluator->XPath2 = u"/a";
  };
  F.Outline->FireText();
  EXPECT_EQ(F.Clock->ServeUntilAsleep(true), 500ms);
  EXPECT_TRUE(F.Log.With("xpath Open").empty());
  F.Evaluator->OnGetXPath2 = nullptr;
  F.Clock->Advance(500ms);
  F.Clock->ServeUntilAsleep(false);
  EXPECT_EQ(F.Log.With("xpath Open"), std::vector<std::string>{"xpath OpenByXMLDOMXPathList 2"});
  EXPECT_EQ(F.Evaluator->OpenedXPathList->getLength(), 1);
}

TEST(SyncThread, PanicOpensEveryVisibleViewEmpty) {
  TySyncThreadFixture F;
  for (TyRecordingSyncControl* C : {F.Inspector.get(), F.Navigator.get(), F.Entities.get(), F.Model.get()})
    C->Active = true;
  F.StartIdle();
  F.EditorControl->Panic = true;
  F.SetStamp(2);
  F.EditorControl->FireText();
  F.Clock->ServeUntilAsleep(true);
  F.Clock->Advance(1500ms);
  F.Clock->ServeUntilAsleep(false);
  EXPECT_EQ(F.Log.With("Open"), (std::vector<std::string>{
                                    "inspector OpenByXMLElementWithAttributes 2 empty",
                                    "navigator OpenByXMLNode 2 empty",
                                    "entities OpenByXMLSyntax 2 empty",
                                    "model OpenByXMLSyntaxElement 2 empty",
                                    "outline OpenByXMLDOMDocument 2 empty",
                                    "xpath OpenByXMLDOMXPathList 2 empty",
                                }));
  EXPECT_TRUE(F.Log.With("Select").empty());
  EXPECT_TRUE(F.Log.With("getXMLInputDataOrError").empty());
}

// Changes the thread makes itself while its handlers are off start no pass.
TEST(SyncThread, HandlersAreOffWhileTheThreadChangesViews) {
  TySyncThreadFixture F;
  F.StartIdle();
  F.Outline->Focused = true;
  // The editor reports its own selection change when the thread selects in
  // it, as the real editor does.
  F.EditorControl->FireOnSelect = true;
  F.Outline->FireSelection();
  EXPECT_EQ(F.Clock->ServeUntilAsleep(true), 50ms);
  F.Clock->Advance(50ms);
  EXPECT_EQ(F.Clock->ServeUntilAsleepAny(), std::chrono::milliseconds::max());
  EXPECT_EQ(F.Log.With("editor SelectByXMLAddressWithText").size(), 1u);
  EXPECT_EQ(F.Log.With("SynchronizingStarted").size(), 7u);
  EXPECT_TRUE(F.EditorControl->getOnSelectionChanged());
  // After the thread is gone, the controls hold no handler of it.
  F.Thread.reset();
  for (TyRecordingSyncControl* C : {F.EditorControl.get(), F.Outline.get(), F.Evaluator.get()}) {
    EXPECT_FALSE(C->getOnSelectionChanged());
    EXPECT_FALSE(C->getOnTextChanged());
    EXPECT_FALSE(C->getOnFiletypeChanged());
  }
}

// Destroying the thread while its pass waits for the main thread, which is
// busy destroying it: no deadlock, no posted routine runs inside the
// destruction (the pass's step is given up, not served), and the pass ends
// with its ready step.
TEST(SyncThread, DestructionWhileAPassWaitsOnTheMainThread) {
  TySyncThreadFixture F;
  F.Start();
  // The first pass has handed its collection to the main thread, which has
  // not served it.
  while (PendingMainThreadRoutines() == 0) std::this_thread::yield();
  bool OtherRan = false;
  PostToMainThread([&] { OtherRan = true; });
  F.Thread.reset();
  EXPECT_FALSE(OtherRan) << "the destruction served the main-thread queue";
  EXPECT_TRUE(F.Log.With("Open").empty());
  EXPECT_EQ(F.Log.With("SynchronizingReady").size(), 7u);
  DrainMainThreadQueue();
  EXPECT_TRUE(OtherRan);
  EXPECT_TRUE(F.Log.With("Open").empty());
}

// A stop asked for from inside one of the thread's own steps (a view it
// updates stops synchronising) returns at once: the thread waits for that
// step, so waiting for the thread there would never end. The pass ends
// after the step, the handlers stay off, and the destruction that follows
// waits for the thread.
TEST(SyncThread, StopFromInsideItsOwnStepDoesNotWaitForItself) {
  TySyncThreadFixture F;
  F.Evaluator->OnGetXPath2 = [&] {
    F.Evaluator->OnGetXPath2 = nullptr;
    EXPECT_TRUE(F.Thread->getInStep());
    TySyncHangGuard Guard("Stop inside the collecting step");
    F.Thread->Stop();
  };
  F.Start();
  {
    TySyncHangGuard Guard("the stopped thread's end");
    WaitServingMainThread([&] { return F.Thread->getFinished(); });
    F.Thread.reset();
  }
  // Stopped after collecting: nothing opened, the ready step ran, and the
  // thread's handlers did not come back when the step ended.
  EXPECT_TRUE(F.Log.With("Open").empty());
  EXPECT_EQ(F.Log.With("SynchronizingReady").size(), 7u);
  EXPECT_FALSE(F.EditorControl->getOnTextChanged());
}

// Stop while the thread runs its own step: it waits for the step's end.
TEST(SyncThread, StopWhileTheThreadProcesses) {
  TySyncThreadFixture F;
  {
    std::lock_guard<std::mutex> L(F.Processor->Lock);
    F.Processor->Hold = true;
  }
  F.Start();
  WaitServingMainThread([&] {
    std::lock_guard<std::mutex> L(F.Processor->Lock);
    return F.Processor->Inside;
  });
  std::thread Releaser([&] {
    std::this_thread::sleep_for(20ms);
    std::lock_guard<std::mutex> L(F.Processor->Lock);
    F.Processor->Hold = false;
    F.Processor->Changed.notify_all();
  });
  F.Thread->Stop();
  Releaser.join();
  EXPECT_TRUE(F.Thread->getFinished());
  // The pass was abandoned after the step; the ready step still ran.
  EXPECT_TRUE(F.Log.With("Open").empty());
  EXPECT_EQ(F.Log.With("SynchronizingReady").size(), 7u);
}

// A change while the expression is evaluated stops the pass's run (which
// ends a Java evaluation at once); a caret move does not. The pass's views
// are not opened: the next pass, after the quiet period, opens them.
TEST(SyncThread, AChangeWhileEvaluatingStopsTheRun) {
  for (const bool Text : {false, true}) {
    SCOPED_TRACE(Text ? "expression changed" : "caret moved");
    TySyncThreadFixture F;
    F.Processor->Evaluating = true;
    F.Processor->Let(false);
    F.Start();
    WaitServingMainThread([&] {
      std::lock_guard<std::mutex> L(F.Processor->Lock);
      return F.Processor->Inside;
    });
    if (Text) {
      F.Evaluator->XPath2 = u"/a";
      F.Evaluator->FireText();
    } else {
      F.EditorControl->FireSelection();
    }
    F.Processor->Let(true);
    F.Clock->ServeUntilAsleep(true);
    EXPECT_EQ(F.Processor->StoppedInside, Text);
    EXPECT_EQ(F.Log.With("xpath OpenByXMLDOMXPathList").empty(), Text);
  }
}

// The memory a pass that built trees left free goes back to the system once
// no pass has run for the give-back delay (a pass that builds none, after a
// caret move, only puts it off), and the input tree kept after a pass is let
// go once none has run for the release period, counted from the same last
// pass; the thread then sleeps without a time limit.
TEST(SyncThread, TheMemoryIsGivenBackAndTheKeptTreeLetGoAfterTheLastPass) {
  TySyncThreadFixture F;
  F.ReleaseAfter = 5000ms;
  F.Start();
  EXPECT_EQ(F.Clock->ServeUntilAsleep(true), TySyncThread::GiveBackDelay);
  EXPECT_TRUE(F.Processor->getMemoryToGiveBack());
  F.Clock->Advance(1000ms);
  EXPECT_EQ(F.Clock->ServeUntilAsleep(true), TySyncThread::GiveBackDelay - 1000ms);
  F.EditorControl->FireSelection();
  EXPECT_EQ(F.Clock->ServeUntilAsleep(true), 50ms);
  F.Clock->Advance(50ms);
  EXPECT_EQ(F.Clock->ServeUntilAsleep(true), TySyncThread::GiveBackDelay);
  EXPECT_EQ(F.Processor->GiveBacks, 0);
  F.Clock->Advance(TySyncThread::GiveBackDelay);
  EXPECT_EQ(F.Clock->ServeUntilAsleep(true), 5000ms - TySyncThread::GiveBackDelay);
  EXPECT_EQ(F.Processor->GiveBacks, 1);
  EXPECT_FALSE(F.Processor->getMemoryToGiveBack());
  EXPECT_TRUE(F.Processor->getHoldsTree());
  F.Clock->Advance(5000ms - TySyncThread::GiveBackDelay);
  EXPECT_EQ(F.Clock->ServeUntilAsleep(false), std::chrono::milliseconds::max());
  EXPECT_FALSE(F.Processor->getHoldsTree());
}

// An outline processor that reads the document as a slow parser does: one
// read, then it waits until the test lets it go or its run is stopped, then
// reads the rest. Like a Java processor it turns a failed read into an error
// list rather than raising.
class TySlowReadingXOMProcessor final : public CyXOMProcessor {
 public:
  std::mutex Lock;
  std::condition_variable Changed;
  bool Inside = false, Go = false;
  Int64 BytesRead = 0;
  std::string ReadFailure;

  Ref<IXMLDOMDocument2> OpenXMLDOMDocument(const Ref<IyXMLInputData>& Input, Ref<IyXMLErrs>& XMLErrs) override {
    const Ref<IyRewindableInputStream> Stream = Input->OpenRewindableInputStream();
    std::vector<char> Buffer(1 << 16);
    try {
      Count(Stream->Read(Buffer.data(), Int64(Buffer.size())));
      WaitForGoOrStop();
      while (Count(Stream->Read(Buffer.data(), Int64(Buffer.size()))) > 0) {
      }
    } catch (const std::exception& E) {
      {
        std::lock_guard<std::mutex> L(Lock);
        ReadFailure = typeid(E).name();
      }
      XMLErrs = New<CyXMLErrs>(Ref<IyXMLErr>(New<CyXMLErr>(u"", u"The input could not be read.", errError)));
      return nullptr;
    }
    return New<CyMS6XOMProcessor>()->OpenXMLDOMDocument(Input, XMLErrs);
  }
  Ref<IyXOMInputTree> OpenXOMInputTreeFromXMLInputData(const Ref<IyXMLInputData>&, Ref<IyXMLErrs>&) override {
    return nullptr;
  }
  Ref<IXMLDOMNode> Find(const Ref<IyXOMInputTree>&, Integer, Integer) override { return nullptr; }
  Ref<IyFastStringList> GetAllAttributeNames(const Ref<IyXOMInputTree>&) override { return nullptr; }
  Ref<IyFastStringList> GetAllElementNames(const Ref<IyXOMInputTree>&) override { return nullptr; }
  Ref<IyProcessorInfo> getProcessorInfo() override { return nullptr; }

 private:
  Int64 Count(Int64 N) {
    std::lock_guard<std::mutex> L(Lock);
    BytesRead += N;
    return N;
  }
  void WaitForGoOrStop() {
    std::unique_lock<std::mutex> L(Lock);
    Inside = true;
    Changed.notify_all();
    WakeMainThreadWaiters();
    const auto Limit = std::chrono::steady_clock::now() + 5s;
    while (!Go && std::chrono::steady_clock::now() < Limit) {
      L.unlock();
      bool Stopped = false;
      try {
        CyXYZ30::Check();
      } catch (const CyXYZ30StoppedException&) {
        Stopped = true;
      }
      L.lock();
      if (Stopped) break;
      Changed.wait_for(L, 1ms);
    }
  }
};

// A document of several of the snapshot stream's blocks, read by the slow
// processor through the editor's input for workers, the outline visible.
struct TySlowOutlineFixture : TySyncThreadFixture {
  Ref<TySlowReadingXOMProcessor> Slow = New<TySlowReadingXOMProcessor>();
  Int64 Bytes = 0;

  TySlowOutlineFixture() {
    String Text = u"<a>";
    for (int I = 0; I < 3 * CyEditorRewindableInputStream__THREAD_SAFE__::BlockLines; ++I) Text += u"\n<b/>";
    Text += u"</a>";
    Bytes = Int64(Text.size());
    Editor = MakeCompletionEditor(Text, New<CyURL>(UTF8ToCharStrict("file://" + (Dir / "big.xml").string())));
    EditorControl->InputDataOrError = New<CyXMLInputDataOrError>(Editor->CreateXMLInputDataForWorker());
    Evaluator->Active = false;
    Processor = New<TyGatedProcessor>(
        New<CySyncThreadXMLProcessor>(New<CyMS6XPathProcessor>(), [S = Slow] { return Ref<IyXOMProcessor>(S); }));
  }
  void WaitUntilReading() {
    WaitServingMainThread([&] {
      std::lock_guard<std::mutex> L(Slow->Lock);
      return Slow->Inside;
    });
  }
};

// Stop during a long build: the build ends at its next read of the document
// instead of reading it to the end, and what it built reaches no view.
TEST(SyncThread, StopEndsALongBuildAtItsNextRead) {
  TySlowOutlineFixture F;
  F.Start();
  F.WaitUntilReading();
  F.Thread->Stop();
  EXPECT_TRUE(F.Thread->getFinished());
  EXPECT_GT(F.Slow->BytesRead, 0);
  EXPECT_LT(F.Slow->BytesRead, F.Bytes);
  EXPECT_NE(F.Slow->ReadFailure.find("CyXYZ30StoppedException"), std::string::npos) << F.Slow->ReadFailure;
  EXPECT_TRUE(F.Log.With("Open").empty());
  ASSERT_TRUE(F.Outline->ReadyParseError);
  EXPECT_EQ(F.Outline->ReadyParseError->Get_errorCode(), 0);
}

// An edit while the thread reads the document: the read fails, and the pass
// drops the error list the processor made of it (it would show a false
// error); the views keep what they showed, and the next pass reads the new
// text.
TEST(SyncThread, AnEditDuringTheReadDropsThePass) {
  TySlowOutlineFixture F;
  F.Start();
  F.WaitUntilReading();
  F.Editor->Exec(NewEditorCMD(TxEditorCommand::cmdMoveCaretTo, {Int64(4), Int64(1), false, false}));
  F.Editor->Exec(NewEditorCMD(TxEditorCommand::cmdText, {String(u"<c/>")}));
  {
    std::lock_guard<std::mutex> L(F.Slow->Lock);
    F.Slow->Go = true;
    F.Slow->Changed.notify_all();
  }
  F.Clock->ServeUntilAsleep(false);
  EXPECT_NE(F.Slow->ReadFailure.find("CyEditorTextChangedException"), std::string::npos) << F.Slow->ReadFailure;
  EXPECT_TRUE(F.Log.With("Open").empty());
  EXPECT_EQ(F.Outline->ReadyParseError->Get_errorCode(), 0);

  // The next pass, over the edited text, reads it all and opens the outline.
  F.Log.Clear();
  F.Slow->Inside = false;
  F.Slow->ReadFailure.clear();
  F.Slow->BytesRead = 0;
  F.EditorControl->InputDataOrError = New<CyXMLInputDataOrError>(F.Editor->CreateXMLInputDataForWorker());
  F.EditorControl->SyncID = 2;
  F.EditorControl->FireText();
  F.Clock->ServeUntilAsleep(true);
  F.Clock->Advance(1500ms);
  F.Clock->ServeUntilAsleep(false);
  EXPECT_EQ(F.Slow->ReadFailure, "");
  EXPECT_GE(F.Slow->BytesRead, F.Bytes + 4);
  EXPECT_EQ(F.Log.With("Open"), (std::vector<std::string>{"outline OpenByXMLDOMDocument 2"}));
  ASSERT_TRUE(F.Outline->OpenedDocument);
  EXPECT_TRUE(F.Outline->OpenedDocument->Get_documentElement());
}

// The real editor's control over a JSON document: a route the document no
// longer has fails the selection step, the pass still ends with its ready
// step, and the next pass selects by a route that fits.
TEST(SyncThread, ARouteThatNoLongerFitsEndsThePassNotTheThread) {
  TyTempFolder Dir;
  const std::string Path = (Dir / "a.json").string();
  std::ofstream(Path, std::ios::binary) << "[10, 20]";
  Ref<TxEditor> Editor = MakeCompletionEditor(u"[10, 20]", New<CyURL>(UTF8ToCharStrict("file://" + Path)));
  const Ref<CyEditorJSONRoutes> Routes = New<CyEditorJSONRoutes>();
  TySyncLog Log;
  auto Clock = std::make_shared<TySyncTestClock>();
  Ref<TyRecordingSyncControl> Evaluator = New<TyRecordingSyncControl>(Log, "xpath");
  Evaluator->Active = true;
  Evaluator->Focused = true;
  Evaluator->JSONRoute = New<CyJSONRoute>(u"?5");
  std::vector<Ref<TyRecordingSyncControl>> Hidden;
  for (const char* Name : {"inspector", "navigator", "entities", "model", "outline"})
    Hidden.push_back(New<TyRecordingSyncControl>(Log, Name));
  TySyncThread Thread(New<CyEditorSyncControl>(Editor.get(), Routes), Hidden[0], Hidden[1], Hidden[2], Hidden[3],
                      Hidden[4], Evaluator,
                      New<CySyncThreadXMLProcessor>(New<CyMS6XPathProcessor>(),
                                                    [] { return Ref<IyXOMProcessor>(New<CyMS6XOMProcessor>()); }),
                      Clock);
  Clock->ServeUntilAsleep(false);
  EXPECT_FALSE(Thread.getFinished());
  EXPECT_EQ(Log.With("SynchronizingReady").size(), 6u);
  EXPECT_EQ(Editor->getLine(), 1);
  EXPECT_EQ(Editor->getCharOffset(), 1);
  Evaluator->JSONRoute = New<CyJSONRoute>(u"?2");
  Evaluator->FireSelection();
  Clock->ServeUntilAsleep(true);
  Clock->Advance(50ms);
  Clock->ServeUntilAsleep(false);
  EXPECT_EQ(Log.With("SynchronizingReady").size(), 12u);
  EXPECT_EQ(Editor->getCharOffset(), 6);
  // Both routes over one parse of the unchanged text.
  EXPECT_EQ(Routes->getParseCount(), 1);
}

}  // namespace
