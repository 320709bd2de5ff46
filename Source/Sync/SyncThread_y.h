// The sync thread keeps the XML tool-window views of the active editor page
// in step with the editor. It sees the editor and the six views (element
// inspector, element navigator, entities inspector, model inspector, outline,
// XPath evaluator; always visited in this order, the control order) only
// through their sync controls.
//
// A change reported by a control raises one of seven auto-reset flags under
// one condition variable (0 stop; 1-3 selection changed, 4-6 text changed,
// each with no, a long or a short wait). The thread sleeps without a time
// limit until a flag is raised, then waits for a quiet period chosen from
// what changed (1500 ms after typing in the editor, 500 after an edit of the
// XPath expression or a caret move after typing, 50 after a caret move,
// none after a change reported by another view); every new change restarts
// the quiet period with the latest delay, and the changes accumulate. Then
// it runs one pass: collecting and view updates run on the main thread
// (InvokeAndWait, the steps named _SYNCHRONIZED), the parse for the outline
// and the XPath evaluation on this thread, strictly in turn, so they share
// the processor's data without a lock. A pass always ends with the ready
// step on the main thread: a stopped pass skips its remaining steps but
// still runs it. An exception in the other steps ends the pass early; one
// in the ready step ends the thread. When the expression changed while the
// pass ran its results are dropped and a new pass follows after 500 ms. The
// editor moves the XPath evaluator's selection only while it holds results.
//
// A change of the text or of the expression while the XPath expression is
// being evaluated stops the pass's run: the evaluation ends at once (the
// Java calls' watchdog), the views keep what they show and the next pass
// evaluates the new expression over the kept tree. Once no pass has run
// for ReleaseDelay the processor lets its kept tree go and the memory goes
// back to the system; the memory a pass that built a tree left free goes back
// once none has run for GiveBackDelay (the sooner of the two).
//
// While the thread opens views or moves selections it has taken its
// handlers off the controls, so its own changes start no new pass.
//
// Each pass runs at the runner's worker niceness (CyRunner30::WorkerNiceness,
// the Java machine's compilers' level): a key on the main thread waits for
// no pass, and the compilers keep pace with the pass's Java work instead of
// leaving a large document's parse to the interpreter (on one busy core the
// parse took three times as long at the main thread's priority).
//
// Main thread: construction, destruction, the event handlers and the
// _SYNCHRONIZED steps. Destruction stops the thread and waits for it,
// serving the main-thread queue meanwhile, so a pass waiting for the main
// thread ends instead of both waiting for ever. A stop asked for from inside
// one of the thread's own steps (a view it updates stops synchronising) only
// raises the stop flag: the thread waits for that step, which runs below
// the stop on the same main thread, so waiting there would never end. The
// pass then ends after the step, its handlers stay off the controls, and
// the owner's later destruction waits for the thread.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "Sync/Runner30_y.h"
#include "Sync/SyncThreadXMLProcessor_y.h"
#include "System/MainThreadDispatcher_y.h"
#include "System/XYZ30_y.h"

enum TySyncThreadDelay : uint8_t { tdNoWait, tdWaitLong, tdWaitShort };
enum TySyncThreadState : uint8_t { tsSelectionChanged = 1, tsTextChanged = 2 };
using TySyncThreadStates = uint8_t;  // a set of TySyncThreadState bits

class TySyncThread final {
 public:
  static constexpr int EventCount = 7;
  static constexpr int StopEvent = 0;
  static constexpr int SelectionChangedShortEvent = 3;
  static constexpr int TextChangedNoWaitEvent = 4;
  static constexpr int TextChangedLongEvent = 5;
  static constexpr int TextChangedShortEvent = 6;
  // How long a kept input tree outlives the last pass, by default.
  static constexpr std::chrono::milliseconds ReleaseDelay{5000};
  // How long after the last pass the memory a pass left free goes back to
  // the system (a full collection of the Java heap, which stops its threads
  // for a moment: not while the user works on).
  static constexpr std::chrono::milliseconds GiveBackDelay{1500};

  // The quiet period before a pass, in milliseconds, for the delay and the
  // states gathered so far.
  static std::chrono::milliseconds QuietPeriod(TySyncThreadDelay Delay, TySyncThreadStates States);

  // Starts the thread, which runs its first pass at once. Main thread.
  // Processor nil: the XML processor of the program (the user's XPath
  // processor, Saxon-HE for the outline). ReleaseAfter: how long a kept
  // input tree outlives the last pass (max: for ever, and the memory a pass
  // left free is never given back).
  TySyncThread(Ref<IySyncControl> Editor, Ref<IySyncControl> XMLElementInspector,
               Ref<IySyncControl> XMLElementNavigator, Ref<IySyncControl> XMLEntitiesInspector,
               Ref<IySyncControl> XMLModelInspector, Ref<IySyncControl> XMLOutline, Ref<IySyncControl> XPathEvaluator,
               Ref<IySyncThreadXMLProcessor> Processor = nullptr,
               std::shared_ptr<IyRunner30Clock> Clock = SteadyRunner30Clock(),
               std::chrono::milliseconds ReleaseAfter = ReleaseDelay);
  // Stop, then the handlers come off the controls.
  ~TySyncThread();
  TySyncThread(const TySyncThread&) = delete;
  TySyncThread& operator=(const TySyncThread&) = delete;

  // Raises the stop flag and joins the thread without serving the
  // main-thread queue: a step the thread asked for that has not begun is
  // abandoned (the pass ends, and its ready step runs here once the thread
  // has ended); inside one of the thread's own steps it only raises the
  // flag. Main thread; idempotent.
  void Stop();
  // Whether one of the thread's _SYNCHRONIZED steps is running on the main
  // thread now (a caller below it on the stack). Main thread.
  bool getInStep() const { return _StepDepth > 0; }
  // Whether the thread ended (after Stop, or after a failed ready step).
  bool getFinished() const { return _Finished.load(); }
  // Passes begun so far (for tests).
  Integer getPassCount() const { return _PassCount.load(); }

 private:
  void UpdateSelectionChanged_SYNCHRONIZED();
  // Before the selection step: where a view will ask the editor for the
  // caret's XML address, the editor's control counts what that answer walks
  // over on this thread first (the main thread's answer then finds it
  // counted instead of walking the whole document while keys wait).
  void UpdateSelectionChanged_0_CountAhead_IN_THREAD();
  void UpdateSelectionChanged_0_NoteAddressLine_SYNCHRONIZED();
  void UpdateTextChanged_1_CollectData_SYNCHRONIZED();
  void UpdateTextChanged_2_ProcessData_IN_THREAD();
  void UpdateTextChanged_3_UpdateViews_SYNCHRONIZED();
  void DoSynchronizingStarted();
  void DoSynchronizingReady_SYNCHRONIZED();
  void RegisterEvents();
  void UnregisterEvents();
  void FiletypeChangedEvent(IySyncControl* Sender);
  void SelectionChangedEvent(IySyncControl* Sender);
  void TextChangedEvent(IySyncControl* Sender);
  void SetEvent(int Index);
  // The lowest raised flag, consumed (auto-reset); -1 when none came before
  // Deadline.
  int WaitForEvent(IyRunner30Clock::TimePoint Deadline);
  // Applies a selection or text flag to _Delay and _States.
  void TakeEvent(int Index);
  void Execute();
  void Update();
  // Runs a _SYNCHRONIZED step on the main thread and waits for it.
  void Synchronize(void (TySyncThread::*Step)());
  // Runs Step on the main thread, counted in _StepDepth.
  void RunStep(void (TySyncThread::*Step)());
  bool StopRequested();
  // The seven controls in the control order.
  std::array<IySyncControl*, 7> Controls() const;
  void OpenEmptyViews(Int64 SyncID);

  Ref<IySyncControl> _Editor, _XMLElementInspector, _XMLElementNavigator, _XMLEntitiesInspector, _XMLModelInspector,
      _XMLOutline, _XPathEvaluator;
  String _XPathEvaluatorXPath2;
  bool _CountAddressAhead = false;
  TySyncThreadDelay _Delay = tdNoWait;
  TySyncThreadStates _States = 0;
  Ref<IySyncThreadXMLProcessor> _SyncThreadXMLProcessor;
  std::shared_ptr<IyRunner30Clock> _Clock;
  std::chrono::milliseconds _ReleaseAfter;
  std::mutex _Lock;
  std::condition_variable _Signal;
  std::array<bool, EventCount> _Events{};
  std::atomic<bool> _Finished{false};
  std::atomic<Integer> _PassCount{0};
  // The thread's entry in the run registry (System/XYZ30_y) while it runs;
  // 0 before and after. Under _Lock.
  TyXYZ30ThreadID _RunThreadID = 0;
  bool _Registered = false;
  // The thread's steps running on the main thread (nested when a step
  // serves the queue). Main thread only.
  int _StepDepth = 0;
  // The last pass's ready step was abandoned by Stop, which runs it.
  std::atomic<bool> _ReadyAbandoned{false};
  // The thread's calls to the main thread, abandoned by Stop.
  std::shared_ptr<TyMainThreadCalls> _Calls = NewMainThreadCalls();
  std::thread _Thread;
};
