// The program's main window on a real display (an Xvfb of its own, Qt's
// xcb platform), made from the layout as the program makes it with the
// editor group alone shown (Bench/BenchMainWindow.h; the synchronisation
// managers only log, so no page starts the sync thread or the background
// validation by itself), over the text store's 100 MB document (seeded,
// written to a temporary file at start) and a 100 KB document cut from its
// start:
// - opening: from the open request (the application command object's
//   OpenURL: a new page with its editor and the editor defaults, loaded,
//   shown) to the first paint with the caret shown read back from the
//   server (most of the window's pixels the text background), beside the
//   text store's bare
//   load of the same file (a fresh text list), the same load with the XML
//   line states computed as it fills the records, and read of the file
//   into a freshly allocated buffer; all three in fresh memory, page cache
//   warm, real time (the load's workers take part); BM_OpenBesideBareLoad
//   times the open and the bare load in the same round, in turns, for the
//   ratio of each round's pair;
// - input: at the end of the document, a scripted sequence sent through the
//   X server with XTest (Ctrl+End, 200 typed characters, Enter, 20
//   Backspaces, 50 wheel notches, Page Up, Page Down). Each event's latency
//   runs from sending it (the server delivers at once) to the moment its
//   effect is on the server: the loop runs until the editor's state (text,
//   caret, scroll position) has changed and then until the window's pixels
//   read back from the server (xcb_get_image of the main window) differ
//   from those before the event. Counters: p50, p95, p99 and max in
//   milliseconds; "unseen" counts events whose change never reached the
//   server's pixels within two seconds;
// - the caret's blink on the 100 KB document's page: one blink off and on
//   through the blink timer's own call (save or restore the bar through the
//   editor's canvas, copy the change to the window), each followed by the
//   event processing that hands the window's change to the server; beside
//   drawing the caret's own pixels: the same bar and the same saved
//   background copied straight onto the window's device, each followed by
//   the same event processing. Both in memory reused from round to round,
//   processor time of the process.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <sys/resource.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "App/Commands/Files_y.h"
#include "BenchDisplay.h"
#include "BenchInputs.h"
#include "BenchJavaHost.h"
#include "BenchKeyLatency.h"
#include "BenchMain.h"
#include "BenchMainWindow.h"
#include "BenchTextStore.h"
#include "BenchWindowDocuments.h"
#include "Coloring/XMLParserParallel_y.h"
#include "Controls/Caret_y.h"
#include "Markup/EditorRewindableInputStream_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Gdi_y.h"
#include "Platform/Gui/GuiApplication_y.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "Platform/Gui/Messages_y.h"
#include "Sync/Runner30_y.h"
#include "Sync/SyncManager30_y.h"
#include "Sync/ValidateRunner30Task_y.h"
#include "System/ObjectCrusher_y.h"
#include "System/Startup_y.h"
#include "System/XYZ30_y.h"
#include "TextBuffer/TextList_xT.h"
#include "XMLProcessor/Files_xI.h"
#include "XMLProcessor/JavaBridge_y.h"
#include "XMLProcessor/ProcessorOptions_y.h"

namespace {

using namespace BenchKeyLatency;
using TyWallClock = std::chrono::steady_clock;

// ---------------------------------------------------------------- files
std::string WindowBenchPath(const char* Name) { return BenchWindowDocuments::Path(Name); }
Int64 WindowBenchDocuments() { return BenchWindowDocuments::Write(); }
Ref<IyURL> WindowBenchURL(const char* Name) { return BenchWindowDocuments::URL(Name); }

// -------------------------------------------------------------- windows
// The main window, made and shown at first use; nil when the layout made
// none.
TyMainToolWindow* WindowBenchMain() {
  static TyMainToolWindow* const Main = BenchMainWindow::Show(40, 30, 720, 520, true);
  return Main;
}

using TyBenchDocument = BenchWindowDocuments::TyDocument;
using BenchWindowDocuments::CloseIfOpen;
using BenchWindowDocuments::FreeNow;

xcb_window_t WindowBenchNative() { return BenchWindowDocuments::Native(WindowBenchMain()); }

TyBenchDocument OpenAndPaint(const Ref<IyURL>& URL, BenchDisplay::TyFakeInput& In) {
  return BenchWindowDocuments::OpenAndPaint(WindowBenchMain(), URL, In);
}

void BM_OpenToFirstPaint(benchmark::State& State) {
  const Int64 Size = WindowBenchDocuments();
  BenchDisplay::TyFakeInput In;
  for (auto _ : State) {
    TyBenchDocument W = OpenAndPaint(WindowBenchURL("big.xml"), In);
    State.PauseTiming();
    const bool Opened =
        W && W.Editor->getCaret() != nullptr && W.Editor->getMarkupDocument()->getTextList()->getCount() >= 1000000;
    FreeNow(W);
    // A skipped round ends here: the timer must not run again after it.
    if (!Opened) {
      State.SkipWithError("the document did not open with its caret");
      break;
    }
    // Each round loads the document afresh (other benchmarks' documents may
    // stay open beside it).
    Integer Index = 0;
    if (FilesInstance()->Find(WindowBenchURL("big.xml"), Index)) {
      State.SkipWithError("the document's page did not close");
      break;
    }
    State.ResumeTiming();
  }
  State.SetBytesProcessed(State.iterations() * Size);
}
BENCHMARK(BM_OpenToFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TextStoreBareLoad(benchmark::State& State) {
  BenchTextStore::BareLoadRounds(State, WindowBenchURL("big.xml"), WindowBenchDocuments());
}
BENCHMARK(BM_TextStoreBareLoad)->Unit(benchmark::kMillisecond)->UseManualTime();

// The same load with the XML line states computed as it fills the records:
// the scan's share of the opening beside the bare load.
void BM_TextStoreLoadScanned(benchmark::State& State) {
  BenchTextStore::BareLoadRounds(State, WindowBenchURL("big.xml"), WindowBenchDocuments(),
                                 CyXMLParserParallel::LoadScan());
}
BENCHMARK(BM_TextStoreLoadScanned)->Unit(benchmark::kMillisecond)->UseManualTime();

// The open to the first paint beside its reference, the bare load, in the
// same round: each iteration times both, the order turning every round, so
// that the machine's load falls on both alike. The iteration's time is the
// open's; the counters give both means and the ratio of each round's pair
// (its median over repetitions is the figure).
void BM_OpenBesideBareLoad(benchmark::State& State) {
  const Int64 Size = WindowBenchDocuments();
  const Ref<IyURL> URL = WindowBenchURL("big.xml");
  BenchDisplay::TyFakeInput In;
  static int Rounds = 0;
  double Ours = 0, Reference = 0, Ratios = 0, OursCPU = 0, ReferenceCPU = 0;
  const auto Open = [&]() -> double {
    // The process's processor time (the load's workers included).
    const double C0 = BenchTextStore::ProcessorSeconds();
    const auto T0 = TyWallClock::now();
    TyBenchDocument W = OpenAndPaint(URL, In);
    const double Seconds = std::chrono::duration<double>(TyWallClock::now() - T0).count();
    OursCPU += BenchTextStore::ProcessorSeconds() - C0;
    const bool Opened =
        W && W.Editor->getCaret() != nullptr && W.Editor->getMarkupDocument()->getTextList()->getCount() >= 1000000;
    FreeNow(W);
    // The closed document's lines are released before the next timed span.
    ReleaseDroppedDocuments();
    Integer Index = 0;
    return Opened && !FilesInstance()->Find(URL, Index) ? Seconds : -1;
  };
  // The warm-up: the window's first open builds what later opens reuse.
  if (Rounds == 0 && Open() < 0) {
    State.SkipWithError("the document did not open with its caret");
    return;
  }
  OursCPU = 0;
  const auto Bare = [&] { return BenchTextStore::BareLoadOnce(URL, {}, &ReferenceCPU); };
  for (auto _ : State) {
    double O = 0, R = 0;
    if (++Rounds % 2) {
      O = Open();
      R = Bare();
    } else {
      R = Bare();
      O = Open();
    }
    if (O < 0 || R < 0) {
      State.SkipWithError("the document did not open with its caret, or the bare load came out short");
      break;
    }
    State.SetIterationTime(O);
    Ours += O;
    Reference += R;
    Ratios += O / R;
  }
  const double N = static_cast<double>(std::max<benchmark::IterationCount>(State.iterations(), 1));
  State.counters["ours_ms"] = 1000 * Ours / N;
  State.counters["reference_ms"] = 1000 * Reference / N;
  State.counters["ours_cpu_ms"] = 1000 * OursCPU / N;
  State.counters["reference_cpu_ms"] = 1000 * ReferenceCPU / N;
  State.counters["ratio"] = Ratios / N;
  State.SetBytesProcessed(State.iterations() * Size);
}
BENCHMARK(BM_OpenBesideBareLoad)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ReadIntoFreshBuffer(benchmark::State& State) {
  const Int64 Size = WindowBenchDocuments();
  for (auto _ : State)
    if (BenchInputs::ReadIntoFreshBuffer(WindowBenchPath("big.xml"), Size) != Size) State.SkipWithError("short read");
  State.SetBytesProcessed(State.iterations() * Size);
}
BENCHMARK(BM_ReadIntoFreshBuffer)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---------------------------------------------------------------- input
constexpr xcb_keysym_t KeyControl = 0xFFE3, KeyEnd = 0xFF57, KeyReturn = 0xFF0D, KeyBackSpace = 0xFF08,
                       KeyPageUp = 0xFF55, KeyPageDown = 0xFF56;

// The keys of the scripted sequences, as the server's key codes.
struct TyInputKeys {
  explicit TyInputKeys(BenchDisplay::TyFakeInput& In)
      : Ctrl(In.Code(KeyControl)),
        End(In.Code(KeyEnd)),
        Enter(In.Code(KeyReturn)),
        Back(In.Code(KeyBackSpace)),
        PgUp(In.Code(KeyPageUp)),
        PgDn(In.Code(KeyPageDown)) {
    for (xcb_keysym_t S = 'a'; S <= 'z'; ++S) Letters.push_back(In.Code(S));
  }
  uint8_t Ctrl, End, Enter, Back, PgUp, PgDn;
  std::vector<uint8_t> Letters;
};

// The latencies of one sequence: the times of the events whose effect
// reached the screen, and the counts of those that had none.
struct TyLatencies {
  std::vector<double> Times;
  int Lost = 0, Unseen = 0;
  void Record(double Ms) {
    if (Ms == -1) ++Lost;
    else if (Ms < 0) ++Unseen;
    else Times.push_back(Ms);
  }
  // The counters; false when an event had no effect or Expected events
  // were not timed.
  bool Report(benchmark::State& State, size_t Expected) const {
    if (!Times.empty()) {
      State.counters["p50_ms"] = Percentile(Times, 0.50);
      State.counters["p95_ms"] = Percentile(Times, 0.95);
      State.counters["p99_ms"] = Percentile(Times, 0.99);
      State.counters["max_ms"] = *std::max_element(Times.begin(), Times.end());
    }
    State.counters["lost"] = Lost;
    State.counters["unseen"] = Unseen;
    return Lost == 0 && Unseen == 0 && Times.size() == Expected;
  }
};

// Arg 0: the 100 KB document; arg 1: the 100 MB one.
void BM_InputSequence(benchmark::State& State) {
  WindowBenchDocuments();
  const char* Name = State.range(0) ? "big.xml" : "small.xml";
  BenchDisplay::TyFakeInput In;
  const TyInputKeys K(In);
  for (auto _ : State) {
    State.PauseTiming();
    TyBenchDocument W = OpenAndPaint(WindowBenchURL(Name), In);
    if (!W) {
      State.SkipWithError("the document did not open");
      break;
    }
    TxEditor& E = *W.Editor;
    const xcb_window_t Window = WindowBenchNative();
    In.MoveTo(300, 250);
    ProcessGuiEvents();
    TyLatencies L;
    auto Press = [&](uint8_t Code) {
      L.Record(Latency(E, In, Window, [&] {
        In.Key(Code, true);
        In.Key(Code, false);
      }));
    };
    State.ResumeTiming();
    In.Key(K.Ctrl, true);
    Press(K.End);
    In.Key(K.Ctrl, false);
    for (int I = 0; I < 200; ++I) Press(K.Letters[static_cast<size_t>(I) % K.Letters.size()]);
    Press(K.Enter);
    for (int I = 0; I < 20; ++I) Press(K.Back);
    for (int I = 0; I < 50; ++I)
      L.Record(Latency(E, In, Window, [&] {
        In.Button(4, true);
        In.Button(4, false);
      }));
    Press(K.PgUp);
    Press(K.PgDn);
    State.PauseTiming();
    const bool AllSeen = L.Report(State, 274);
    FreeNow(W);
    // A skipped round ends here: the timer must not run again after it.
    if (!AllSeen) {
      State.SkipWithError("an event had no effect on the screen");
      break;
    }
    State.ResumeTiming();
  }
}
BENCHMARK(BM_InputSequence)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The documents bound to their schema by xml-model, 1,000 of their values
// invalid: 0 the 10 MB one, 1 the 100 MB one.
const char* BoundName(int Doc) { return Doc ? "bound100.xml" : "bound.xml"; }

void WindowBenchBoundDocument(int Doc) {
  static bool Written[2] = {false, false};
  if (Written[Doc]) return;
  Written[Doc] = true;
  BenchWindowDocuments::WriteSchemaBound(WindowBenchPath("bound.xsd"), WindowBenchPath(BoundName(Doc)),
                                         Doc ? 2000000 : 200000, 1000);
}

// The processors the runs of the bound documents use: 0 the engine, 1
// Xerces, for XML and for XML Schema alike. The previous choices are put
// back when the guard goes.
class TyProcessorChoice {
 public:
  explicit TyProcessorChoice(int64_t Xerces) : _Options(XMLValidationOptionsInstance()) {
    // The processor lists are made at their first use and list the Java
    // processors only when the Java host runs then: the host starts before
    // any run, as the program's start-up starts it.
    StartBenchJavaHost("6g", &RegisterJavaBridge);
    _Old = _Options->getXMLProcessorName();
    _OldSchema = _Options->getXMLSchemaProcessorName();
    _Options->setXMLProcessorName(Xerces ? u"Xerces" : u"MSXML");
    _Options->setXMLSchemaProcessorName(Xerces ? u"Xerces" : u"MSXML");
  }
  // The processor the runs use: a document that names an XML Schema, by
  // xml-model too, is validated by the XML Schema processor.
  String Name() const { return _Options->getXMLSchemaProcessor()->getProcessorInfo()->getName(); }
  ~TyProcessorChoice() {
    _Options->setXMLProcessorName(_Old);
    _Options->setXMLSchemaProcessorName(_OldSchema);
  }
  TyProcessorChoice(const TyProcessorChoice&) = delete;
  TyProcessorChoice& operator=(const TyProcessorChoice&) = delete;

 private:
  Ref<IyXMLValidationOptions> _Options;
  String _Old, _OldSchema;
};

// The calling thread at the priority of the background runner's worker,
// which the runs measured here stand for.
void RunAsRunnerWorker() {
  setpriority(PRIO_PROCESS, static_cast<id_t>(CyXYZ30::CurrentThreadID()), CyRunner30::WorkerNiceness);
}

// Serves the main thread while a worker runs, sleeping between the
// passes as the program's event loop sleeps between events (a loop that
// polls without sleeping would take one of the two cores a pinned run has
// from the worker it waits for): until Done, looking at it every 200
// microseconds, or until a time.
void ServeWhile(const std::function<bool()>& Going) {
  while (Going()) {
    ProcessGuiEvents();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}
void ServeWhileWaiting(const std::atomic<bool>& Done) {
  ServeWhile([&] { return !Done.load(); });
}
void ServeUntil(TyWallClock::time_point Until) {
  ServeWhile([&] { return TyWallClock::now() < Until; });
}

// Serves the main thread until the memory a previous round handed aside
// (a run's tree and bytes, freed on threads of their own) is back, and
// 50 ms more, so that no round shares the machine with the previous
// round's free (ten seconds at most).
void SettleReleases() {
  const auto Limit = TyWallClock::now() + std::chrono::seconds(10);
  ServeWhile([&] { return ReleasesUnderWay() > 0 && TyWallClock::now() < Limit; });
  ServeUntil(TyWallClock::now() + std::chrono::milliseconds(50));
}

// Runs Work on a thread of its own at the background runner's worker's
// priority, attached to the Java virtual machine when the host runs, the
// main thread serving meanwhile: the reference processors run as the
// product's runs do, beside the same main thread.
void OnWorkerThread(const std::function<void()>& Work) {
  std::atomic<bool> Done{false};
  std::thread Worker([&] {
    RunAsRunnerWorker();
    {
      const TyJavaThreadAttachment Java;
      Work();
    }
    Done = true;
  });
  ServeWhileWaiting(Done);
  Worker.join();
}

// The processor time of the whole process so far, in milliseconds: over a
// round, the run's worker with any thread it starts (a validating thread
// beside its parse) and the main thread serving, on both sides alike.
double ProcessCPUms() {
  timespec Ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &Ts);
  return Ts.tv_sec * 1e3 + Ts.tv_nsec / 1e6;
}

// The editor's first marker; nil when it has none.
Ref<IxMarkupMarker> FirstMarker(TxEditor& E) {
  return E.getMarkupMarkers()->getCount() > 0 ? E.getMarkupMarkers()->getMarkersByIndex(1) : nullptr;
}

// Args: validation off (0) or on (1); the document (0: 10 MB, 1: 100 MB);
// the processor (0: the engine, 1: Xerces).
void BM_InputSequenceValidating(benchmark::State& State) {
  const int Doc = int(State.range(1));
  WindowBenchBoundDocument(Doc);
  const TyProcessorChoice Processor(State.range(2));
  BenchDisplay::TyFakeInput In;
  const TyInputKeys K(In);
  for (auto _ : State) {
    State.PauseTiming();
    CloseIfOpen(WindowBenchURL(BoundName(Doc)));
    TyBenchDocument W = OpenAndPaint(WindowBenchURL(BoundName(Doc)), In);
    if (!W) {
      State.SkipWithError("the document did not open");
      break;
    }
    // Runs read the editor's unsaved text through the application command
    // object, as in the program.
    TxEditor& E = *W.Editor;
    const Ref<CySyncManager30> Manager = SyncManager30Instance();
    if (State.range(0)) {
      Manager->StartSynchronization(&E, W.File->getXMLErrorBar());
      if (!Manager->getIsValidating()) {
        State.SkipWithError("automatic validation is off in the settings");
        break;
      }
    }
    const xcb_window_t Window = WindowBenchNative();
    In.MoveTo(300, 250);
    ProcessGuiEvents();
    TyLatencies L;
    auto Press = [&](uint8_t Code) {
      L.Record(Latency(E, In, Window, [&] {
        In.Key(Code, true);
        In.Key(Code, false);
      }));
    };
    auto Pause = [] { ServeUntil(TyWallClock::now() + std::chrono::seconds(1)); };
    State.ResumeTiming();
    In.Key(K.Ctrl, true);
    Press(K.End);
    In.Key(K.Ctrl, false);
    int Shown = 0;
    for (int I = 0; I < 200; ++I) {
      Press(K.Letters[static_cast<size_t>(I) % K.Letters.size()]);
      if (I % 20 == 19) {
        // A run's result makes the markers again: the first one is a new
        // object after a pause in which a result was shown. (The typed
        // text stands after the root element, so a result is the one
        // error it makes; a cluster would show at most 100 of the
        // document's 1,000 errors anyway.)
        const Ref<IxMarkupMarker> Before = FirstMarker(E);
        Pause();
        const Ref<IxMarkupMarker> After = FirstMarker(E);
        Shown += After && After != Before;
      }
    }
    Press(K.Enter);
    for (int I = 0; I < 20; ++I) Press(K.Back);
    Press(K.PgUp);
    Press(K.PgDn);
    State.PauseTiming();
    const bool AllSeen = L.Report(State, 224);
    State.SetLabel(CharToUTF8Lenient(Processor.Name()));
    // Of the ten pauses, those in which a run's result was shown.
    State.counters["shown"] = Shown;
    Manager->StopSynchronization();
    FreeNow(W);
    // A skipped round ends here: the timer must not run again after it.
    if (!AllSeen) {
      State.SkipWithError("an event had no effect on the screen");
      break;
    }
    State.ResumeTiming();
  }
}
BENCHMARK(BM_InputSequenceValidating)
    ->Args({0, 0, 0})
    ->Args({1, 0, 0})
    ->Args({1, 0, 1})
    ->Args({0, 1, 0})
    ->Args({1, 1, 0})
    ->Args({1, 1, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// -------------------------------------------------------------- restart
// An edit while a validation run of a bound document is under way: from
// the edit (a typed character, then the run stopped as the sync manager
// stops it) to the worker leaving the run, less the same keystroke's own
// time measured with no run in the same round,
// ready to wait again. The run is interrupted at a different point in each
// round (20 to 90 ms after it began: reading, parsing or validating).
// Beside it: one 10,000-line block of the same document copied and encoded
// through the editor stream a run reads (the whole stream read on a worker,
// its time divided by its blocks). Real time, manual timing.
// The document's page stays open for the program's life (the main window's
// release at shut-down closes it); each call brings it to the front.
TxEditor* BoundDocumentEditor(benchmark::State& State, BenchDisplay::TyFakeInput& In, int Doc) {
  WindowBenchBoundDocument(Doc);
  const TyBenchDocument D = OpenAndPaint(WindowBenchURL(BoundName(Doc)), In);
  if (!D) State.SkipWithError("the document did not open");
  return D.Editor;
}

// A whole validation run of the 10 MB document bound to its XML Schema
// (1,000 validity errors), on the engine: the task's run on a worker (the
// editor's text read through its stream, parsed, validated, the errors
// collected) and its result shown on the main thread (the errors improved,
// 1,000 markers made); the quiet period is not part of it. Beside it: the
// engine's library called directly on the same bytes in memory (parse,
// read a piece at a time as the engine reads a large document, schema
// compiled, document validated, each error reported to a handler
// that counts it). Both on a thread at the runner's worker's priority, each
// round after the previous round's memory is back (the run's tree freed
// aside, the reference's freed after its time), in fresh memory, real time.
// Args: the document (0: 10 MB, 1: 100 MB); the processor (0: the engine,
// 1: Xerces, beside Xerces called from Java on the same bytes).
// 10 MB on the engine, one pinned core, five rounds, four runs: 155.6 /
// 162.1 ms against 121.7 / 124.8 ms at load 13-15 (1.28 / 1.30; the
// worker's processor time 142 against 117 ms, 1.22), 186.8 / 188.5 ms
// against 134 / 126.7 ms at load 11-21 (1.39 / 1.49); spreads 10-20 %. Of
// the run's samples the parse into the tree is 61 %, the walk that replays
// the tree to the validator as events (stoppable, unlike the library's own
// tree walk) 31 %, reading the editor's text 8 %; in the walk the
// validator's own code takes 57 %, allocation and release 8.5 % (the
// validator's copies of each text and attribute value in event mode), the
// walk's own code 13.5 %, string lengths 6.6 %, naming the errors' nodes
// 4 %. Nothing of it is an allocation of the walk: its arrays are kept from
// element to element.
// Again on one pinned core, nine rounds, load 11-16: 181.6 ms against
// 126.0 ms real (1.44; spreads 22.9 and 19.4 %), the worker's processor
// time 162.2 against 118.8 ms (1.37): not within 1.3 times. A profile of
// both (perf with call graphs, twenty runs each): the parse into the tree
// takes the same on both sides (188 against 181 samples a run; its
// allocation, 19 % of the run, is the library's tree building, which the
// reference does alike, not ours); the walk that replays the tree takes 104
// samples a run against 80 for the library's own walk of the reference
// (the validator's copies of the texts in event mode; of the walk, its own
// code 8 %, string lengths 6 %, the errors' collection and naming 9 %);
// reading the editor's text 4.6 % of the run, the errors' packing 3 %. The
// tree's release aside (27 ms of the release thread at the lowest
// priority, after the run) and the result shown on the main thread (6.6 ms)
// add to the real time on one core.
// With the walk's start tags in one pass over their attributes, one pinned
// core, nine runs of five rounds at load 6-14: real 1.313 times the
// reference (runs 1.23-1.39; spreads 15-53 %) against 1.34 before (eight
// runs, 1.33-1.40); the worker's processor time 1.26 against 1.29. Holding
// the tree's release until the result was shown changed nothing measurable
// (1.362 / 1.363 held against 1.337 / 1.354): the release begins after the
// run's last steps and at the main thread's display takes a tenth of the
// processor. Of the run (perf, call graphs): the parse into the tree 53 %,
// the walk 29 % (the validator's start-tag handling in it 20 %, its copies
// of texts and values 6 %), reading the editor's text into the snapshot
// 8.5 % (of which encoding 4.5 %), page faults 8 % (the snapshot's fresh
// block, given up after each run, and the tree), the errors' collection and
// naming 3 %, the display 1.8 %.
// With the errors' URL converted once for a list, the block of the run's
// copy of the text kept as the spare for the next run's copy (a document up
// to 32 MiB) and the tree's release begun 20 ms after it was handed, one
// pinned core, seven runs of five rounds at load 11-14: real 1.230 times the
// reference (runs 1.206-1.260; 149.4-159.6 against 121.6-129.1 ms, spreads
// 14-19 %), the worker's processor time 1.199 (140-150 against 117-118.5
// ms). Of the worker's time (its processor clock at the steps' borders):
// the copy of the editor's text 5.1 ms (10.1 before), the quick look before
// the parse 1.1, the parse into the tree 84 (the reference's 83), the walk
// that replays it to the validator 45 (the library's own walk of the
// reference 35; a bare walk over the same nodes alone takes 22: reading a
// tree of 100 MB from memory), the errors' positions 1.8 and conversion 1.4;
// their display on the main thread 3.3. Feeding the validator on the
// parse's thread, 64 or 1,024 elements behind the parse while their nodes
// are in the cache, was slower: 165.5-166.8 against 124.1-124.7 ms.
void BM_ValidationWholeRun(benchmark::State& State) {
  BenchDisplay::TyFakeInput In;
  const TyProcessorChoice Processor(State.range(1));
  TxEditor* E = BoundDocumentEditor(State, In, int(State.range(0)));
  if (!E) return;
  Integer Markers = 0;
  TyWallClock::duration ReadyTime{};
  double WorkerCPUTotal = 0, ProcessCPUTotal = 0;
  for (auto _ : State) {
    // Each round's run reads the editor's text afresh, as a run after an
    // edit does (a character typed and taken back: the document's last
    // snapshot no longer serves), and begins with the previous round's tree
    // and bytes freed.
    const Int64 Unedited = E->getMarkupDocument()->getUniqueCurrentID();
    const Integer Lines = E->getMarkupDocument()->getTextList()->getCount();
    E->KeyPressEvent(u'a', 0);
    E->KeyDownEvent(VK_BACK, 0);
    if (E->getMarkupDocument()->getUniqueCurrentID() == Unedited ||
        E->getMarkupDocument()->getTextList()->getCount() != Lines) {
      State.SkipWithError("the edit was not made or taken back");
      break;
    }
    // The runner's quiet period after the edit, in which the editor's own
    // work on it goes on, as before a run in the program.
    ServeUntil(TyWallClock::now() + CyRunner30::QuietPeriod);
    SettleReleases();
    const Ref<CyValidateRunner30Task> Task = New<CyValidateRunner30Task>(E, nullptr);
    Task->SetInput(E->getURL(), E->getMarkupDocument()->getFiletype());
    const auto Begin = TyWallClock::now();
    const double ProcessBegin = ProcessCPUms();
    Ref<IyRunner30TaskData> Data;
    double WorkerCPU = 0;
    TyXYZ30ThreadID ID = 0;
    std::atomic<bool> Done{false};
    std::string Failure;
    std::thread Worker([&] {
      RunAsRunnerWorker();
      const TyJavaThreadAttachment Java;
      ID = CyXYZ30::Add();
      // A run that fails (the text changed under it: a key of an earlier
      // benchmark arriving late through the server) fails the round, not
      // the program.
      try {
        Data = Task->CalcData();
      } catch (const std::exception& Ex) {
        Failure = Ex.what();
      }
      timespec Ts{};
      clock_gettime(CLOCK_THREAD_CPUTIME_ID, &Ts);
      WorkerCPU = Ts.tv_sec * 1e3 + Ts.tv_nsec / 1e6;
      Done = true;
    });
    // The run may call the main thread (the editor's text is taken there).
    ServeWhileWaiting(Done);
    Worker.join();
    if (!Data) {
      CyXYZ30::Remove(ID);
      static std::string Message;
      Message = "the run failed: " + Failure;
      State.SkipWithError(Message.c_str());
      break;
    }
    const auto Computed = TyWallClock::now();
    Data->Ready();
    const auto End = TyWallClock::now();
    ProcessCPUTotal += ProcessCPUms() - ProcessBegin;
    ReadyTime += End - Computed;
    Markers = E->getMarkupMarkers()->getCount();
    // The markers are the document's validity errors (not a failed run);
    // the label shows the first one's reason, which names the processor's
    // own wording.
    const bool Marked = Markers == 100;
    const Ref<IxMarkupMarker> First = FirstMarker(*E);
    const String FirstReason = First ? First->getXMLErr()->getReason() : String();
    if (Marked) State.SetLabel(CharToUTF8Lenient(Processor.Name() + u": " + FirstReason.substr(0, 40)));
    CyXYZ30::Remove(ID);
    State.SetIterationTime(std::chrono::duration<double>(End - Begin).count());
    WorkerCPUTotal += WorkerCPU;
    State.PauseTiming();
    E->DestroyAllMarkers();
    ProcessGuiEvents();
    // A skipped round ends here: the timer must not run again after it.
    if (!Marked) {
      // What it marked instead is told, to show why (taken before the
      // markers went).
      static std::string Message;
      Message = "the run did not mark the document's first 100 errors: " + std::to_string(Markers) + " markers" +
                (Markers ? ", the first: " + CharToUTF8Lenient(FirstReason.substr(0, 120)) : std::string());
      State.SkipWithError(Message.c_str());
      break;
    }
    State.ResumeTiming();
  }
  State.counters["markers"] = double(Markers);
  // The mean processor time of the run's worker: beside the real time, the
  // share of it the machine's other work took.
  State.counters["cpu_ms"] = WorkerCPUTotal / std::max<double>(1, double(State.iterations()));
  // The process's over the round: the worker's with the threads it starts.
  State.counters["process_cpu_ms"] = ProcessCPUTotal / std::max<double>(1, double(State.iterations()));
  // Of the run, the mean time its result took on the main thread (errors
  // improved, markers made).
  State.counters["ready_ms"] =
      std::chrono::duration<double, std::milli>(ReadyTime).count() / std::max<double>(1, double(State.iterations()));
}
BENCHMARK(BM_ValidationWholeRun)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// Serves the main thread until the document's change ID moves past Before
// (two seconds at most); false when it did not.
bool ServeUntilChanged(TxEditor& E, Int64 Before) {
  const auto Limit = TyWallClock::now() + std::chrono::seconds(2);
  while (E.getMarkupDocument()->getUniqueCurrentID() == Before)
    if (TyWallClock::now() > Limit) return false;
    else ProcessGuiEvents();
  return true;
}

// Args: the document (0: 10 MB, 1: 100 MB); the processor (0: the engine,
// 1: Xerces).
void BM_RestartAfterEdit(benchmark::State& State) {
  BenchDisplay::TyFakeInput In;
  const TyProcessorChoice Processor(State.range(1));
  const int Doc = int(State.range(0));
  TxEditor* E = BoundDocumentEditor(State, In, Doc);
  if (!E) return;
  const TyInputKeys K(In);
  // The keys go to the focused editor: its page came to the front and took
  // the focus.
  E->SetFocus();
  ProcessGuiEvents();
  // The edits go at the end of the text; each round's character is taken
  // back outside the measured time, so every run reads the same document.
  // Ctrl+End reaches the editor through the server, later than the direct
  // edits below: the rounds begin only once the caret is on the last line
  // (a page opened afresh has it on the first, where a character typed
  // before Ctrl+End arrived would stay in front of the document's prolog
  // and the Backspace after it take the last line's break instead, leaving
  // every later run of the page a parse that fails at its first line).
  In.Key(K.Ctrl, true);
  In.Key(K.End, true);
  In.Key(K.End, false);
  In.Key(K.Ctrl, false);
  const auto AtEnd = [&] { return E->getLine() == E->getMarkupDocument()->getTextList()->getCount(); };
  if (!BenchDisplay::RunUntil(AtEnd)) {
    State.SkipWithError("the caret did not reach the end of the document");
    return;
  }
  const Integer Lines = E->getMarkupDocument()->getTextList()->getCount();
  int Round = 0, Ended = 0, Before = 0, Finished = 0;
  TyWallClock::duration EditTime{};
  std::vector<double> StopTimes;
  // Takes back the character typed at the end, outside the measured time,
  // straight through the editor as the typed character came. A Backspace
  // sent through the server arrives only once the server and the program's
  // event reader have run, which a loaded machine can delay past the two
  // seconds a round waits for it (the round then ended the benchmark).
  const auto TakeBack = [&] { E->KeyDownEvent(VK_BACK, 0); };
  // Types a character with no run under way and takes it back: the
  // keystroke's own time, which the edit costs whether a run goes on or
  // not (0 when it was not made or taken back). It comes after the same
  // pause as the run's keystroke, events served meanwhile: a key typed
  // after a pause finds the processor's caches cold and takes about five
  // times one typed right after the last (0.41 against 0.09 ms here), so a
  // reference typed at once would count that on the run's side.
  auto IdleKeystroke = [&](std::chrono::milliseconds Pause) -> TyWallClock::duration {
    ServeUntil(TyWallClock::now() + Pause);
    const Int64 Unedited = E->getMarkupDocument()->getUniqueCurrentID();
    const auto Begin = TyWallClock::now();
    E->KeyPressEvent(u'a', 0);
    const auto Took = TyWallClock::now() - Begin;
    const Int64 Typed = E->getMarkupDocument()->getUniqueCurrentID();
    TakeBack();
    return Typed != Unedited && ServeUntilChanged(*E, Typed) ? Took : TyWallClock::duration{};
  };
  std::vector<double> IdleTimes, WithKeystroke;
  for (auto _ : State) {
    // The run is interrupted 20 to 90 ms after it began, before the 10 MB
    // document's run would end by itself (it takes about 110 ms).
    const std::chrono::milliseconds Pause(20 + 7 * (Round++ % 11));
    const TyWallClock::duration Idle = IdleKeystroke(Pause);
    if (Idle == TyWallClock::duration{}) {
      State.SkipWithError("the keystroke with no run was not made or taken back");
      break;
    }
    const Ref<CyValidateRunner30Task> Task = New<CyValidateRunner30Task>(E, nullptr);
    Task->SetInput(E->getURL(), E->getMarkupDocument()->getFiletype());
    std::atomic<TyXYZ30ThreadID> ID{0};
    std::atomic<bool> Done{false}, Stopped{false}, Returned{false};
    TyWallClock::time_point Left;
    std::thread Worker([&] {
      RunAsRunnerWorker();
      const TyJavaThreadAttachment Java;
      ID = CyXYZ30::Add();
      try {
        Task->CalcData();
        Returned = true;
      } catch (const CyXYZ30StoppedException&) {
        Stopped = true;
      } catch (const CyEditorTextChangedException&) {
        Stopped = true;
      } catch (const CyEditorBusyException&) {
        // The worker found the document's lock held by the edit: the run is
        // stale, and the program drops its outcome as it drops a stopped
        // run's.
        Stopped = true;
      } catch (const std::exception&) {
        // A failed computation counts as neither returned nor stopped.
      }
      Left = TyWallClock::now();
      Done = true;
    });
    const auto Until = TyWallClock::now() + Pause;
    ServeUntil(Until);
    while (ID == 0) ProcessGuiEvents();
    const Int64 Unedited = E->getMarkupDocument()->getUniqueCurrentID();
    const auto Begin = TyWallClock::now();
    E->KeyPressEvent(u'a', 0);
    const auto Stopping = TyWallClock::now();
    CyXYZ30::Stop(ID);
    EditTime += Stopping - Begin;
    ServeWhileWaiting(Done);
    Worker.join();
    // Measured: from the keystroke to the worker waiting again, less the
    // same keystroke's own time with no run (the reference, a block copy,
    // does no keystroke; what the run adds to the keystroke, its wait for
    // the block being copied, stays on the measured side).
    State.SetIterationTime(std::max(0.0, std::chrono::duration<double>(Left - Begin - Idle).count()));
    State.PauseTiming();
    IdleTimes.push_back(std::chrono::duration<double, std::milli>(Idle).count());
    WithKeystroke.push_back(std::max(0.0, std::chrono::duration<double, std::milli>(Left - Begin).count()));
    Ended += Stopped;
    Finished += Returned;
    Before += Left < Begin;
    StopTimes.push_back(std::max(0.0, std::chrono::duration<double, std::milli>(Left - Stopping).count()));
    CyXYZ30::Remove(ID);
    const Int64 Typed = E->getMarkupDocument()->getUniqueCurrentID();
    TakeBack();
    // A skipped round ends here: the timer must not run again after it.
    if (Typed == Unedited || !ServeUntilChanged(*E, Typed)) {
      State.SkipWithError("the keystroke that stopped the run was not made or taken back");
      break;
    }
    // The Backspace took back the character typed at the end: the text has
    // its lines and the caret its place as before the round.
    if (!AtEnd() || E->getMarkupDocument()->getTextList()->getCount() != Lines) {
      State.SkipWithError("the document was not as before the round");
      break;
    }
    State.ResumeTiming();
  }
  // The rounds whose run ended by the stop, and those whose run had ended
  // before the edit (timed as 0).
  State.counters["stopped"] = Ended;
  State.counters["ended_before"] = Before;
  // The rounds whose run gave a result after the edit (a stop it missed).
  State.counters["returned"] = Finished;
  // Of the time measured, the mean spent in the keystroke itself (handled
  // on the main thread, where it waits at most for the block the worker is
  // copying), and the median from the run's stop to the worker leaving it.
  State.counters["edit_ms"] = std::chrono::duration<double, std::milli>(EditTime).count() / std::max<double>(1, Round);
  if (!StopTimes.empty()) State.counters["stop_to_wait_ms"] = Percentile(StopTimes, 0.50);
  // The medians of the same keystroke with no run, and of the time from the
  // keystroke to the worker waiting with the keystroke's whole time in it.
  if (!IdleTimes.empty()) State.counters["edit_idle_ms"] = Percentile(IdleTimes, 0.50);
  if (!WithKeystroke.empty()) State.counters["with_keystroke_ms"] = Percentile(WithKeystroke, 0.50);
}
BENCHMARK(BM_RestartAfterEdit)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Iterations(22)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// One 10,000-line block of the same document through the editor stream a
// run reads: the whole stream read on a worker, its time divided by its
// blocks.
// Arg: the document (0: 10 MB, 1: 100 MB).
void BM_EditorStreamBlock(benchmark::State& State) {
  BenchDisplay::TyFakeInput In;
  TxEditor* E = BoundDocumentEditor(State, In, int(State.range(0)));
  if (!E) return;
  const Ref<IxMarkupDocument> D = E->getMarkupDocument();
  const double Blocks =
      double((D->getTextList()->getCount() + CyEditorRewindableInputStream__THREAD_SAFE__::BlockLines - 1) /
             CyEditorRewindableInputStream__THREAD_SAFE__::BlockLines);
  std::vector<char> Buffer(1 << 16);
  for (auto _ : State) {
    TyWallClock::duration Took{};
    Int64 Bytes = 0;
    std::thread([&] {
      const auto Begin = TyWallClock::now();
      const Ref<IyRewindableInputStream> S = New<CyEditorRewindableInputStream__THREAD_SAFE__>(D);
      for (Int64 N; (N = S->Read(Buffer.data(), Int64(Buffer.size()))) > 0;) Bytes += N;
      Took = TyWallClock::now() - Begin;
    }).join();
    if (Bytes < 10000000) State.SkipWithError("the stream was short");
    State.SetIterationTime(std::chrono::duration<double>(Took).count() / Blocks);
  }
}
BENCHMARK(BM_EditorStreamBlock)->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond)->UseManualTime();

void BareSchemaError(void* Count, const xmlError*) { ++*static_cast<int*>(Count); }

// The bytes handed to the library a piece at a time, as the program's
// engine reads a large document (its memory input would first copy them).
struct TyBareReader {
  const std::string& Bytes;
  size_t At = 0;
};
int BareRead(void* Context, char* Buffer, int Length) {
  auto& R = *static_cast<TyBareReader*>(Context);
  const size_t N = std::min(R.Bytes.size() - R.At, static_cast<size_t>(Length));
  std::memcpy(Buffer, R.Bytes.data() + R.At, N);
  R.At += N;
  return static_cast<int>(N);
}

// The bytes of a file of the bench's folder.
std::string WindowBenchBytes(const char* Name) {
  std::ifstream F(WindowBenchPath(Name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(F), std::istreambuf_iterator<char>());
}

// Arg: the document (0: 10 MB, 1: 100 MB).
void BM_BareEngineValidation(benchmark::State& State) {
  const int Doc = int(State.range(0));
  WindowBenchBoundDocument(Doc);
  std::string Bytes;
  {
    std::ifstream F(WindowBenchPath(BoundName(Doc)), std::ios::binary);
    Bytes.assign(std::istreambuf_iterator<char>(F), std::istreambuf_iterator<char>());
  }
  // The schema from memory as well: the program's resource loader, which
  // the library's own file reads go through here, reads nothing outside a
  // load it governs.
  std::string SchemaBytes;
  {
    std::ifstream F(WindowBenchPath("bound.xsd"), std::ios::binary);
    SchemaBytes.assign(std::istreambuf_iterator<char>(F), std::istreambuf_iterator<char>());
  }
  int Errors = 0;
  double BareCPUTotal = 0, BareProcessCPUTotal = 0;
  for (auto _ : State) {
    SettleReleases();
    std::string Copy = Bytes;
    bool Compiled = false;
    double BareCPU = 0, ProcessCPU = 0;
    TyWallClock::duration Took{};
    OnWorkerThread([&] {
      const auto Begin = TyWallClock::now();
      const double ProcessBegin = ProcessCPUms();
      Errors = 0;
      // No URL, as the program's validation hides the document's: with one
      // the library walks back over the earlier nodes for every error
      // (looking for an inclusion boundary), minutes for 1,000 errors.
      TyBareReader Reader{Copy};
      xmlDocPtr Doc = xmlReadIO(BareRead, nullptr, &Reader, nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_BIG_LINES);
      xmlSchemaParserCtxtPtr P = xmlSchemaNewMemParserCtxt(SchemaBytes.data(), int(SchemaBytes.size()));
      xmlSchemaPtr Schema = xmlSchemaParse(P);
      xmlSchemaValidCtxtPtr V = xmlSchemaNewValidCtxt(Schema);
      xmlSchemaSetValidStructuredErrors(V, reinterpret_cast<xmlStructuredErrorFunc>(BareSchemaError), &Errors);
      xmlSchemaValidateDoc(V, Doc);
      Took = TyWallClock::now() - Begin;
      ProcessCPU = ProcessCPUms() - ProcessBegin;
      timespec Ts{};
      clock_gettime(CLOCK_THREAD_CPUTIME_ID, &Ts);
      BareCPU = Ts.tv_sec * 1e3 + Ts.tv_nsec / 1e6;
      // The run's tree and bytes are freed outside its time, as the
      // program's run hands them aside.
      xmlSchemaFreeValidCtxt(V);
      xmlSchemaFree(Schema);
      xmlSchemaFreeParserCtxt(P);
      xmlFreeDoc(Doc);
      std::string().swap(Copy);
      Compiled = Schema != nullptr;
    });
    BareCPUTotal += BareCPU;
    BareProcessCPUTotal += ProcessCPU;
    if (!Compiled) State.SkipWithError("the schema did not compile");
    State.SetIterationTime(std::chrono::duration<double>(Took).count());
  }
  State.counters["errors"] = Errors;
  State.counters["cpu_ms"] = BareCPUTotal / std::max<double>(1, double(State.iterations()));
  State.counters["process_cpu_ms"] = BareProcessCPUTotal / std::max<double>(1, double(State.iterations()));
}
BENCHMARK(BM_BareEngineValidation)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond)->UseManualTime();

// Xerces called from Java on the same bytes, on a thread at the runner's
// worker's priority, in a Java array made outside the time (TavrixTestBench.validate: the schema compiled, the bytes
// parsed and validated as a stream, each error counted).
// Arg: the document (0: 10 MB, 1: 100 MB).
void BM_BareXercesValidation(benchmark::State& State) {
  const int Doc = int(State.range(0));
  WindowBenchBoundDocument(Doc);
  StartBenchJavaHost("6g", &RegisterJavaBridge);
  const std::string Bytes = WindowBenchBytes(BoundName(Doc));
  int Errors = 0;
  for (auto _ : State) {
    SettleReleases();
    TyWallClock::duration Took{};
    OnWorkerThread([&] {
      auto Env = NewJavaEnv();
      const auto Class = Env->FindClass(u"TavrixTestBench");
      const TJavaMethodID M = Env->GetStaticMethodID(Class, "validate", "([BLjava/lang/String;)I");
      const auto SchemaURL = Env->NativeStringToJavaString(UTF8ToChar("file://" + WindowBenchPath("bound.xsd")));
      const TJavaRef Array = Env->NewByteArray(Integer(Bytes.size()));
      Env->SetByteArrayRegion(Array, 0, Integer(Bytes.size()), reinterpret_cast<const int8_t*>(Bytes.data()));
      TJavaValue A[2];
      A[0].l = Array;
      A[1].l = SchemaURL->getID();
      const auto Begin = TyWallClock::now();
      Errors = Env->CallStaticIntMethodA(Class, M, A);
      Took = TyWallClock::now() - Begin;
      Env->DeleteLocalRef(Array);
    });
    State.SetIterationTime(std::chrono::duration<double>(Took).count());
  }
  State.counters["errors"] = Errors;
}
BENCHMARK(BM_BareXercesValidation)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond)->UseManualTime();

// ---------------------------------------------------------------- caret
// Opens the 100 KB document and answers its focused editor's shown caret
// (nil, the benchmark skipped, when there is none).
Ref<CySimpleCaret> OpenWithCaret(benchmark::State& State, BenchDisplay::TyFakeInput& In, TyBenchDocument& W) {
  WindowBenchDocuments();
  W = OpenAndPaint(WindowBenchURL("small.xml"), In);
  const Ref<CyCaret> C = W ? Query<CyCaret>(W.Editor->getCaret()) : nullptr;
  const Ref<CySimpleCaret> Caret = C ? Query<CySimpleCaret>(C->getSimpleCaret()) : nullptr;
  if (!Caret || !Caret->getVisible()) {
    State.SkipWithError("no caret shown");
    return nullptr;
  }
  return Caret;
}

void BM_CaretBlink(benchmark::State& State) {
  BenchDisplay::TyFakeInput In;
  TyBenchDocument W;
  Ref<CySimpleCaret> Caret = OpenWithCaret(State, In, W);
  if (!Caret) return;
  const xcb_window_t Window = WindowBenchNative();
  const std::vector<uint8_t> Before = In.Grab(Window);
  Caret->TimeOutEvent(nullptr);
  const auto Limit = TyWallClock::now() + std::chrono::seconds(2);
  do ProcessGuiEvents();
  while (In.Grab(Window) == Before && TyWallClock::now() < Limit);
  if (In.Grab(Window) == Before) State.SkipWithError("the blink did not reach the server");
  Caret->TimeOutEvent(nullptr);
  ProcessGuiEvents();
  for (auto _ : State) {
    Caret->TimeOutEvent(nullptr);
    ProcessGuiEvents();
    Caret->TimeOutEvent(nullptr);
    ProcessGuiEvents();
  }
  // The caret paints through the editor: it goes before the page.
  Caret = nullptr;
  FreeNow(W);
}
BENCHMARK(BM_CaretBlink)->Unit(benchmark::kMicrosecond);

void BM_CaretOwnPixels(benchmark::State& State) {
  BenchDisplay::TyFakeInput In;
  TyBenchDocument W;
  Ref<CySimpleCaret> Caret = OpenWithCaret(State, In, W);
  if (!Caret) return;
  // The bar and the background under it, at the caret's place on the window.
  const HWND Handle = Caret->getWindow();
  const TSize Size = Caret->getSize();
  const TPoint At = W.Editor->getCanvas()->Canvas2Window(Caret->getPos());
  HDC Screen = GetDC(Handle);
  HDC Bar = CreateCompatibleDC(Screen), Under = CreateCompatibleDC(Screen);
  HBITMAP BarBitmap = CreateCompatibleBitmap(Screen, Size.cx, Size.cy);
  HBITMAP UnderBitmap = CreateCompatibleBitmap(Screen, Size.cx, Size.cy);
  HGDIOBJ OldBar = SelectObject(Bar, BarBitmap), OldUnder = SelectObject(Under, UnderBitmap);
  HBRUSH Brush = CreateSolidBrush(0);
  const TRect All{0, 0, Size.cx, Size.cy};
  FillRect(Bar, &All, Brush);
  DeleteObject(Brush);
  BitBlt(Under, 0, 0, Size.cx, Size.cy, Screen, At.X, At.Y, SRCCOPY);
  ReleaseDC(Handle, Screen);
  auto Put = [&](HDC From) {
    HDC To = GetDC(Handle);
    BitBlt(To, At.X, At.Y, Size.cx, Size.cy, From, 0, 0, SRCCOPY);
    ReleaseDC(Handle, To);
    ProcessGuiEvents();
  };
  for (auto _ : State) {
    Put(Under);
    Put(Bar);
  }
  SelectObject(Bar, OldBar), SelectObject(Under, OldUnder);
  DeleteObject(BarBitmap), DeleteObject(UnderBitmap);
  DeleteDC(Bar), DeleteDC(Under);
  Caret = nullptr;
  FreeNow(W);
}
BENCHMARK(BM_CaretOwnPixels)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return BenchDisplay::Run(argc, argv, "bench_DocumentWindowBench"); }
