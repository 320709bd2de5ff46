// The background validation's runs over the 100 MiB documents that
// Bench/scripts/make-documents.py writes (written to a temporary folder at
// start from its fixed seeds: the DTD-bound and the XSD-bound records, and
// the mixed XML), in the program's main window on a real display (an Xvfb
// of its own, Qt's xcb platform, the layout's main window with its default
// tool windows, the Outline among them), synchronised as in the program
// (the page's validation and the sync thread start as it is shown):
// - BM_GrammarBoundOpen (arg 0: DTD-bound, 1: XSD-bound): the document
//   opened through the application command object, then the main thread
//   served until the process is idle. Counters: runs, the validation's runs
//   that finished over the document (each lets the open documents drop its
//   snapshot; aim: 1 for a document nobody edited), valid (the editor shows
//   the one "is valid." marker), open_to_idle_s; the reference in the same
//   round: the bare engine's validation of the same file as a child process
//   (`xmllint --valid` for the DTD, `xmllint --schema` for the XSD),
//   reference_s, and open_to_idle_over_reference.
// - BM_SettleAfterTyping: at the end of the mixed document (its page opened
//   and the process idle first), 50 digits typed through the X server at
//   ten a second; from the last key the main thread is served until the
//   process is idle: settle_s is the time from the last key to the end of
//   the last 50 ms in which the process used more than a fifth of a core.
//   The reference in the same round, after that: the Outline's pass after
//   an edit over the same page's editor as the sync thread makes it (its
//   collection on the main thread, the Saxon-HE tree built on a thread of
//   the sync thread's priority; as Bench/OutlineDocumentBench.cpp times it
//   over a document of its own), pass_s. Aim: settle_s within 1.5 times
//   pass_s (settle_over_pass). runs: the validation's runs after the last
//   key (aim: 1, the typed state).
// Real time throughout (the workers and the Java host take part). Each round
// opens its document afresh (the previous page closed and freed, untimed).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "BenchDisplay.h"
#include "BenchInputs.h"
#include "BenchJavaHost.h"
#include "BenchMainWindow.h"
#include "BenchReleases.h"
#include "BenchWindowDocuments.h"
#include "Editor/Editor_xT.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Sync/RecordingSyncControl.h"
#include "Sync/Runner30_y.h"
#include "Sync/SyncControl_y.h"
#include "Sync/SyncThreadXMLProcessor_y.h"
#include "System/Utf_y.h"
#include "XMLProcessor/Files_xI.h"
#include "XMLProcessor/JavaBridge_y.h"
#include "XMLProcessor/JavaProcessors_y.h"

namespace {

using TyRunsClock = std::chrono::steady_clock;

// The folder of the run's documents, made once and removed at the end. The
// removal is registered once the name is made, so that it runs before the
// name's own destructor (handlers run in the reverse order of their
// registration).
const std::string& RunsFolder() {
  static const std::string Made = [] {
    char Template[] = "/var/tmp/tavrix-validation-runs-XXXXXX";
    const char* F = mkdtemp(Template);
    return F ? std::string(F) : std::string();
  }();
  static const bool RemovedAtExit = !Made.empty() && std::atexit([] {
                                                       std::error_code E;
                                                       std::filesystem::remove_all(Made, E);
                                                     }) == 0;
  (void)RemovedAtExit;
  return Made;
}

std::string RunsPath(const std::string& Name) { return RunsFolder() + "/" + Name; }

// Writes the three documents (and the DTD and XSD beside theirs) once with
// the held-out documents' script; false when it failed.
bool WriteRunsDocuments() {
  static const bool Written = [] {
    if (RunsFolder().empty()) return false;
    const std::string Command =
        "python3 -c \"import importlib.util, os, random, sys; "
        "s = importlib.util.spec_from_file_location('m', sys.argv[1]); "
        "m = importlib.util.module_from_spec(s); s.loader.exec_module(m); "
        "d = sys.argv[2]; n = 100 * 1024 * 1024; "
        "open(os.path.join(d, 'dtd-100M.dtd'), 'w').write(m.DTD); "
        "open(os.path.join(d, 'xsd-100M.xsd'), 'w').write(m.XSD); "
        "m.write_xml(os.path.join(d, 'doc-100M.xml'), n, random.Random(1350 + 1000)); "
        "m.write_xml(os.path.join(d, 'dtd-100M.xml'), n, random.Random(3350 + 1000), 'dtd-100M.dtd'); "
        "m.write_xml(os.path.join(d, 'xsd-100M.xml'), n, random.Random(4350 + 1000), schema='xsd-100M.xsd')\" '" +
        std::string(TAVRIX_SOURCE_DIR) + "/Bench/scripts/make-documents.py' '" + RunsFolder() + "'";
    return std::system(Command.c_str()) == 0;
  }();
  return Written;
}

Ref<IyURL> RunsURL(const std::string& Name) { return New<CyURL>(UTF8ToChar("file://" + RunsPath(Name))); }

// The application's open documents, counting the snapshots that finished
// validation runs let go of (one per run).
class TyCountedOpenDocuments final : public TxObject, public virtual IxOpenDocuments {
 public:
  explicit TyCountedOpenDocuments(Ref<IxOpenDocuments> Inner) : _Inner(std::move(Inner)) {}
  bool OpenXMLInputData(const Ref<IyURL>& URL, Ref<IyXMLInputData>& Data) override {
    return _Inner->OpenXMLInputData(URL, Data);
  }
  bool OpenXMLInputDataWithoutContent(const Ref<IyURL>& URL, Ref<IyXMLInputData>& Data) override {
    return _Inner->OpenXMLInputDataWithoutContent(URL, Data);
  }
  bool OpenXOMInputTree(const Ref<IyURL>& URL, Ref<IyXOMInputTree>& Tree) override {
    return _Inner->OpenXOMInputTree(URL, Tree);
  }
  bool OpenXMLInputDataInBlocks(const Ref<IyURL>& URL, Ref<IyXMLInputData>& Data) override {
    return _Inner->OpenXMLInputDataInBlocks(URL, Data);
  }
  void ReleaseIdleSnapshot(const Ref<IyURL>& URL) override {
    ++Runs;
    _Inner->ReleaseIdleSnapshot(URL);
  }
  std::atomic<int> Runs{0};

 private:
  Ref<IxOpenDocuments> _Inner;
};

// The main window with the layout's tool windows, synchronised as in the
// program, the Java host running as in the program; the open documents
// counted from then on.
TyMainToolWindow* RunsMain() {
  static TyMainToolWindow* const M = [] {
    StartBenchJavaHost("6g", &RegisterJavaBridge);
    return BenchMainWindow::Show(0, 0, 1000, 740, false, true);
  }();
  return M;
}

TyCountedOpenDocuments& Counted() {
  static const Ref<TyCountedOpenDocuments> C = [] {
    Ref<TyCountedOpenDocuments> R = New<TyCountedOpenDocuments>(OpenDocumentsInstance());
    SetOpenDocumentsInstance(R);
    return R;
  }();
  return *C;
}

double ProcessSeconds() {
  rusage U{};
  getrusage(RUSAGE_SELF, &U);
  return double(U.ru_utime.tv_sec + U.ru_stime.tv_sec) + double(U.ru_utime.tv_usec + U.ru_stime.tv_usec) / 1e6;
}

// Runs the program's event loop until a timer of Slice has fired (the loop
// ends on the timer's own event: a deadline read from the clock may still
// lie ahead when a coarse timer fires, and the loop would then wait for an
// event that never comes).
void ServeSlice(std::chrono::milliseconds Slice) {
  bool Fired = false;
  QTimer Wake;
  Wake.setSingleShot(true);
  QObject::connect(&Wake, &QTimer::timeout, [&Fired] { Fired = true; });
  Wake.start(int(Slice.count()));
  RunLoopUntil([&Fired] { return Fired; });
}

// Serves the main thread in slices of 50 ms until the process has used less
// than a fifth of a core in each slice for Quiet (three minutes at most);
// answers the end of the last busy slice.
TyRunsClock::time_point ServeUntilQuiet(std::chrono::milliseconds Quiet) {
  constexpr std::chrono::milliseconds Slice(50);
  const auto Limit = TyRunsClock::now() + std::chrono::minutes(3);
  auto LastBusy = TyRunsClock::now();
  for (;;) {
    const double Before = ProcessSeconds();
    ServeSlice(Slice);
    const auto Now = TyRunsClock::now();
    if (ProcessSeconds() - Before > 0.2 * std::chrono::duration<double>(Slice).count()) LastBusy = Now;
    if (Now - LastBusy >= Quiet || Now > Limit) return LastBusy;
  }
}

double SecondsBetween(TyRunsClock::time_point From, TyRunsClock::time_point To) {
  return std::chrono::duration<double>(To - From).count();
}

// Runs Command through the shell; its real time, negative when it failed.
double TimedCommand(const std::string& Command) {
  const auto Begin = TyRunsClock::now();
  const int Status = std::system(Command.c_str());
  return Status == 0 ? SecondsBetween(Begin, TyRunsClock::now()) : -1;
}

bool ShowsValid(TxEditor& E) {
  const Ref<IxMarkupMarkers> Markers = E.getMarkupMarkers();
  return Markers->getCount() == 1 && Markers->getMarkersByIndex(1)->getXMLErr()->getSeverity() == errOk;
}

void BM_GrammarBoundOpen(benchmark::State& State) {
  if (!WriteRunsDocuments()) return State.SkipWithError("the documents could not be written");
  const bool XSD = State.range(0) == 1;
  const std::string Name = XSD ? "xsd-100M.xml" : "dtd-100M.xml";
  const std::string Reference =
      XSD ? "xmllint --noout --schema '" + RunsPath("xsd-100M.xsd") + "' '" + RunsPath(Name) + "' 2>/dev/null"
          : "xmllint --noout --valid '" + RunsPath(Name) + "' 2>/dev/null";
  BenchDisplay::TyFakeInput In;
  RunsMain();
  for (auto _ : State) {
    State.PauseTiming();
    BenchWindowDocuments::CloseIfOpen(RunsURL(Name));
    ReleaseDroppedDocuments();
    ServeUntilQuiet(std::chrono::milliseconds(500));
    const double ReferenceS = TimedCommand(Reference);
    const int RunsBefore = Counted().Runs.load();
    State.ResumeTiming();
    const auto Begin = TyRunsClock::now();
    BenchWindowDocuments::TyDocument D = BenchWindowDocuments::OpenAndPaint(RunsMain(), RunsURL(Name), In);
    if (!D) {
      State.SkipWithError("the document did not open");
      break;
    }
    const auto Idle = ServeUntilQuiet(std::chrono::milliseconds(1500));
    State.PauseTiming();
    if (ReferenceS < 0) {
      State.SkipWithError("xmllint failed");
      break;
    }
    const double OpenS = SecondsBetween(Begin, Idle);
    State.counters["runs"] = Counted().Runs.load() - RunsBefore;
    State.counters["valid"] = ShowsValid(*D.Editor);
    State.counters["open_to_idle_s"] = OpenS;
    State.counters["reference_s"] = ReferenceS;
    State.counters["open_to_idle_over_reference"] = OpenS / ReferenceS;
    BenchWindowDocuments::FreeNow(D);
    State.ResumeTiming();
  }
}
BENCHMARK(BM_GrammarBoundOpen)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The Outline's pass after an edit over the editor, as the sync thread makes
// it; its real time.
double OutlinePass(TxEditor& E) {
  const Ref<IySyncControl> Editor = New<CyEditorSyncControl>(&E, nullptr);
  TyRecordingSyncViews Views;
  Ref<CySyncThreadXMLProcessor> Processor =
      New<CySyncThreadXMLProcessor>(nullptr, [] { return Ref<IyXOMProcessor>(New<CySaxonHE12XOMProcessor>()); });
  Editor->SynchronizingStarted(Editor->getSyncID());
  const auto Begin = TyRunsClock::now();
  Processor->CollectData_SYNCHRONIZED(Editor, Views.Evaluator, true, false, false);
  std::thread Pass([&] {
    TyJavaThreadAttachment Java;
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), CyRunner30::WorkerNiceness);
    Processor->ProcessData_IN_THREAD();
  });
  Pass.join();
  const double S = SecondsBetween(Begin, TyRunsClock::now());
  Processor = nullptr;
  ReleaseDroppedDocuments();
  return S;
}

void BM_SettleAfterTyping(benchmark::State& State) {
  if (!WriteRunsDocuments()) return State.SkipWithError("the documents could not be written");
  constexpr xcb_keysym_t KeyControl = 0xFFE3, KeyEnd = 0xFF57;
  BenchDisplay::TyFakeInput In;
  RunsMain();
  for (auto _ : State) {
    State.PauseTiming();
    BenchWindowDocuments::TyDocument D = BenchWindowDocuments::OpenAfresh(RunsMain(), RunsURL("doc-100M.xml"), In);
    if (!D) {
      State.SkipWithError("the document did not open");
      break;
    }
    ServeUntilQuiet(std::chrono::milliseconds(1500));
    In.Key(In.Code(KeyControl), true);
    In.Key(In.Code(KeyEnd), true);
    In.Key(In.Code(KeyEnd), false);
    In.Key(In.Code(KeyControl), false);
    ServeUntilQuiet(std::chrono::milliseconds(1500));
    State.ResumeTiming();
    const auto Begin = TyRunsClock::now();
    int RunsBefore = 0;
    for (int I = 0; I < 50; ++I) {
      while (TyRunsClock::now() < Begin + I * std::chrono::milliseconds(100)) ServeSlice(std::chrono::milliseconds(5));
      const uint8_t Code = In.Code(xcb_keysym_t('0' + I % 10));
      In.Key(Code, true);
      In.Key(Code, false);
      if (I == 49) RunsBefore = Counted().Runs.load();
    }
    const auto LastKey = TyRunsClock::now();
    const auto Settled = ServeUntilQuiet(std::chrono::milliseconds(1500));
    State.PauseTiming();
    const int Runs = Counted().Runs.load() - RunsBefore;
    const bool Typed = D.Editor->getMarkupDocument()->getIsDirty();
    const double PassS = OutlinePass(*D.Editor);
    BenchWindowDocuments::FreeNow(D);
    if (!Typed) {
      State.SkipWithError("the keys did not reach the document");
      break;
    }
    const double SettleS = SecondsBetween(LastKey, Settled);
    State.counters["settle_s"] = SettleS;
    State.counters["pass_s"] = PassS;
    State.counters["settle_over_pass"] = SettleS / PassS;
    State.counters["runs"] = Runs;
    State.ResumeTiming();
  }
}
BENCHMARK(BM_SettleAfterTyping)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return BenchDisplay::Run(argc, argv, "bench_ValidationRunsBench"); }
