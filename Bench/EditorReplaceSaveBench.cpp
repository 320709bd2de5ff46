// Replace All, keys and Save of the 100 MiB XML that Bench/scripts/make-documents.py
// writes (doc-100M.xml, written to a temporary folder at start;
// TAVRIX_BENCH_DOCUMENT names another file), in the program's main window on
// a real display (an Xvfb of its own, Qt's xcb platform, the layout's main
// window with its default tool windows, the Outline among them),
// synchronised as in the program (the sync thread and the background
// validation start on each edit, the shown views are filled):
// - BM_ReplaceAllTwice: "Replace Text"'s Replace All as the dialog runs it
//   (its action: history, wait cursor, the editor's ReplaceAll with its one
//   undo step, the bar's "N items were replaced."), from the action to the
//   window's new pixels on the server, of kind="a" by kind="q"; then, three
//   seconds later with the events served meanwhile (the quiet period
//   passes, the validation restarts, the sync thread makes its pass), the
//   same Replace All back. Each round opens the document afresh (its page
//   closed and its memory freed before, untimed, so no round inherits an
//   earlier one's undo records) and waits until the open has settled (the
//   process idle: the validation and the shown views' sync pass over;
//   open_settled_s). Beside them in the same round: `sed
//   's/kind="a"/kind="q"/g' FILE > OUT` on the same file as a child process
//   (reading, replacing, writing). Counters: first_s, second_s, sed_s and
//   the ratios first_over_sed, second_over_sed (each round's own sed), the
//   matches replaced, the resident size after the second (rss_MB) and
//   whether the Outline was shown (outline_shown).
// - BM_KeysWhileViewsFill: letters typed at ten a second into the open
//   document while the views fill after an edit (the sync thread's pass
//   building the Outline's document and filling the Outline, the
//   validation's run), each timed from its key sent through the X server to
//   its pixels on the server; the reference: the same keys typed with the
//   process idle, in the same round. Counters: the percentiles of both and
//   their ratio (details at the benchmark).
// - BM_KeysWhileOpenFills: Down and Up in turn, one every 100 ms from 0.3 s
//   after the document's first paint until the process idles (the
//   views filling after the open: the Outline's tree and its fill, the
//   validation, the error list), each timed from its key to its pixels on
//   the server; the reference: 40 keys more once the process idles, in the
//   same round (details at the benchmark).
// - BM_SaveDocument: the editor's Save of a copy of the same document,
//   loaded (UTF-8, no mark) from the local file system, through the
//   program's file system and its atomic temporary file (written, flushed
//   to the disk, renamed over the file, the folder flushed); the saved bytes
//   checked against the file once. References: the same bytes copied into
//   freshly allocated memory and written with write (BM_Reference_Write),
//   and the same followed by what the save's atomicity adds, fsync of the
//   file, rename over a target and fsync of the folder
//   (BM_Reference_WriteFsyncRename), so the flush's own cost is shown. Each
//   reference writes a new file (the last round's removed untimed), as the
//   save writes a new temporary file and frees the file it replaced on the
//   release thread outside its round. Every round of the three starts from
//   the same state of the disk: before it, untimed, the file systems'
//   dirty pages are written back (sync), so that no side pays the writeback
//   of the side or the round before it (the write's reference leaves 100 MB
//   dirty, which the next round's flush or the kernel's flusher otherwise
//   writes while that round runs), nor the release of the blocks a round
//   before freed. The save's round starts with the process idle (the open's
//   validation, the views' sync pass and the Java host's threads over), as
//   the references' start with nothing else running. Counters: cpu_ms, the
//   process's processor time in the round (on one core real time runs
//   ahead of it by what the disk and other processes take), and for the
//   save others_ms, the part of it that threads other than the program's
//   own used (the sync thread, the validation's runner, the Java host's). Of the write's
//   reference about two thirds is the copy into fresh memory (its first
//   touch of each page), the rest the write into the page cache; strace
//   counts a write's real time, so writes of a save on one core that take
//   turns with another thread of the process count that thread's time too.
// Real time (the workers, the disk and the child process take part); both
// sides of each pair work in fresh memory (the save encodes into memory of
// its own, the references allocate inside the round). The page cache holds
// the document for both.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "App/Commands/Files_y.h"
#include "App/MainWindow/MainActions_y.h"
#include "BenchDisplay.h"
#include "BenchJavaHost.h"
#include "BenchKeyLatency.h"
#include "BenchMainWindow.h"
#include "BenchReleases.h"
#include "BenchWindowDocuments.h"
#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/FindDialogs_y.h"
#include "Editor/Editor_xT.h"
#include "Platform/Gui/EventLoop_y.h"
#include "System/Format_y.h"
#include "System/Utf_y.h"
#include "Workbench/WindowIDs_y.h"
#include "XMLProcessor/JavaBridge_y.h"

extern char** environ;

namespace {

using TyWallClock = std::chrono::steady_clock;

double Seconds(TyWallClock::duration D) { return std::chrono::duration<double>(D).count(); }

// Where the files go when no folder of the run's own could be made.
const std::filesystem::path& FallbackFolder() {
  static const std::filesystem::path F = "/var/tmp";
  return F;
}

// The run's folder, removed with what it holds when the program ends. The
// removal is registered once the path is made: handlers run in the reverse
// order of their registration, so it runs before the path's own destructor
// (registered inside the path's initialiser it ran after it, on a path
// already gone, and the folder stayed).
const std::filesystem::path& Folder() {
  static const std::filesystem::path F = [] {
    char Template[] = "/var/tmp/tavrix-replace-save-bench-XXXXXX";
    const char* Made = mkdtemp(Template);
    return std::filesystem::path(Made ? Made : "");
  }();
  static const bool RemovedAtExit = !F.empty() && std::atexit([] {
                                                    std::error_code E;
                                                    std::filesystem::remove_all(F, E);
                                                  }) == 0;
  (void)RemovedAtExit;
  return F.empty() ? FallbackFolder() : F;
}

std::string PathOf(const char* Name) { return (Folder() / Name).string(); }

// The document's bytes: TAVRIX_BENCH_DOCUMENT, else doc-100M.xml written once
// by the held-out documents' script (empty when it could not be written).
const std::string& DocumentBytes() {
  static const std::string Bytes = [] {
    std::string Path;
    if (const char* P = std::getenv("TAVRIX_BENCH_DOCUMENT")) Path = P;
    else {
      const std::string Command =
          "python3 -c \"import importlib.util, random, sys; "
          "s = importlib.util.spec_from_file_location('m', sys.argv[1]); "
          "m = importlib.util.module_from_spec(s); s.loader.exec_module(m); "
          "m.write_xml(sys.argv[2], 100 * 1024 * 1024, random.Random(1350 + 1000))\" '" +
          std::string(TAVRIX_SOURCE_DIR) + "/Bench/scripts/make-documents.py' '" + PathOf("doc-100M.xml") + "'";
      if (std::system(Command.c_str()) != 0) return std::string();
      Path = PathOf("doc-100M.xml");
    }
    std::ifstream In(Path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  }();
  return Bytes;
}

// Writes the document's bytes to Name in the run's folder once; false when
// there are none.
bool WriteCopy(const char* Name) {
  if (DocumentBytes().empty()) return false;
  if (!std::filesystem::exists(PathOf(Name))) std::ofstream(PathOf(Name), std::ios::binary) << DocumentBytes();
  return true;
}

Ref<IyURL> URLOf(const char* Name) { return New<CyURL>(UTF8ToChar("file://" + PathOf(Name))); }

// The main window with the layout's tool windows, synchronised as in the
// program; nil when the layout made none. The Java host runs as in the
// program, for the views and the validation that ask it.
TyMainToolWindow* Main() {
  static TyMainToolWindow* const M = [] {
    StartBenchJavaHost("6g", &RegisterJavaBridge);
    return BenchMainWindow::Show(0, 0, 1000, 740, false, true);
  }();
  return M;
}

// Whether the Outline's tool window is shown on the server.
bool OutlineShown() {
  try {
    const TyManagedFormRef Form = WindowManagerWindows().getWindows(MakeWindowID(OutlineWindowGUID));
    auto* W = dynamic_cast<TWinControl*>(AsWindow(Form));
    return W && W->HandleAllocated() && W->Handle()->Widget->isVisible();
  } catch (const std::exception&) {
    return false;
  }
}

// Serves the main thread until a time or for a while as the program's
// event loop does: waiting for events between passes, with the idle work
// (the actions' update) run when the loop is about to wait. Polling passes
// that never wait ran no idle work, which then fell to the next measured
// key's wait.
void ServeWhileBefore(TyWallClock::time_point Until) {
  const auto Left = std::chrono::ceil<std::chrono::milliseconds>(Until - TyWallClock::now());
  if (Left.count() <= 0) return ProcessGuiEvents();
  QTimer Wake;
  Wake.setSingleShot(true);
  Wake.setTimerType(Qt::PreciseTimer);
  Wake.start(int(Left.count()));
  RunLoopUntil([&] { return TyWallClock::now() >= Until; });
}
void ServeFor(std::chrono::milliseconds Period) { ServeWhileBefore(TyWallClock::now() + Period); }

// Writes back the dirty pages of every file system and waits for it (the
// journal's commit with it), so that a round starts with nothing of an
// earlier round still to reach the disk.
void SettleDisk() { sync(); }

// The process's processor time so far, in seconds.
double ProcessCPU() {
  rusage U{};
  getrusage(RUSAGE_SELF, &U);
  return double(U.ru_utime.tv_sec + U.ru_stime.tv_sec) + double(U.ru_utime.tv_usec + U.ru_stime.tv_usec) / 1e6;
}

// The processor time of each of the process's threads so far, in seconds,
// by thread name (threads of one name added up).
std::map<std::string, double> ThreadCPUByName() {
  std::map<std::string, double> R;
  const double Tick = double(sysconf(_SC_CLK_TCK));
  for (const std::filesystem::directory_entry& E : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream In(E.path() / "stat");
    std::string Line;
    std::getline(In, Line);
    const size_t Open = Line.find('('), Close = Line.rfind(')');
    if (Open == std::string::npos || Close == std::string::npos) continue;
    std::istringstream Rest(Line.substr(Close + 2));
    std::string Field;
    double UTime = 0, STime = 0;
    // After the name: state (3), ..., utime (14), stime (15).
    for (int I = 3; I <= 15 && Rest >> Field; ++I)
      if (I == 14) UTime = std::atof(Field.c_str());
      else if (I == 15) STime = std::atof(Field.c_str());
    R[Line.substr(Open + 1, Close - Open - 1)] += (UTime + STime) / Tick;
  }
  return R;
}

// The processor time so far of every thread of the process but the main
// thread, in seconds.
double WorkersCPU() {
  double R = 0;
  const double Tick = double(sysconf(_SC_CLK_TCK));
  const std::string Main = std::to_string(getpid());
  for (const std::filesystem::directory_entry& E : std::filesystem::directory_iterator("/proc/self/task")) {
    if (E.path().filename() == Main) continue;
    std::ifstream In(E.path() / "stat");
    std::string Line;
    std::getline(In, Line);
    const size_t Close = Line.rfind(')');
    if (Close == std::string::npos) continue;
    std::istringstream Rest(Line.substr(Close + 2));
    std::string Field;
    for (int I = 3; I <= 15 && Rest >> Field; ++I)
      if (I == 14 || I == 15) R += std::atof(Field.c_str()) / Tick;
  }
  return R;
}

// Of the processor time the threads used between two readings: the
// program's own threads' (those with the process's name: the main thread
// and the worker pool), the others' together (the sync thread, the
// validation's runner, the Java host's threads), and the name of the other
// thread that used most.
struct TyThreadShare {
  double Own = 0, Others = 0;
  std::string Busiest;
};
TyThreadShare ShareBetween(const std::map<std::string, double>& Before, const std::map<std::string, double>& After) {
  // The program's own threads have the process's name.
  static const std::string OwnName = [] {
    std::string Name;
    std::getline(std::ifstream("/proc/self/comm"), Name);
    return Name;
  }();
  TyThreadShare R;
  double Most = 0;
  for (const auto& [Name, CPU] : After) {
    const auto It = Before.find(Name);
    const double Used = CPU - (It == Before.end() ? 0 : It->second);
    if (Name == OwnName) R.Own += Used;
    else {
      R.Others += Used;
      if (Used > Most) Most = Used, R.Busiest = Name;
    }
  }
  return R;
}

// Serves the main thread until the process is idle: half a second in which
// all its threads together used less than a tenth of a core (the sync
// thread's passes, the validation and the Java host's collector over); two
// minutes at most. Answers the time it took.
double ServeUntilIdle() {
  const auto Begin = TyWallClock::now(), Limit = Begin + std::chrono::minutes(2);
  for (;;) {
    const double Before = ProcessCPU();
    ServeFor(std::chrono::milliseconds(500));
    if (ProcessCPU() - Before < 0.05 || TyWallClock::now() > Limit) return Seconds(TyWallClock::now() - Begin);
  }
}

// Runs Argv with its output to OutPath and waits for it; its real time, or
// a negative time when it failed.
double RunToFile(const std::vector<std::string>& Argv, const std::string& OutPath) {
  std::vector<char*> Args;
  for (const std::string& A : Argv) Args.push_back(const_cast<char*>(A.c_str()));
  Args.push_back(nullptr);
  posix_spawn_file_actions_t Actions;
  posix_spawn_file_actions_init(&Actions);
  posix_spawn_file_actions_addopen(&Actions, 1, OutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const auto Begin = TyWallClock::now();
  pid_t Child = 0;
  const int Spawned = posix_spawnp(&Child, Args[0], &Actions, nullptr, Args.data(), environ);
  posix_spawn_file_actions_destroy(&Actions);
  int Status = 0;
  if (Spawned != 0 || waitpid(Child, &Status, 0) != Child || !WIFEXITED(Status) || WEXITSTATUS(Status) != 0) return -1;
  return Seconds(TyWallClock::now() - Begin);
}

double ResidentMB() {
  long Pages = 0, Resident = 0;
  if (FILE* F = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(F, "%ld %ld", &Pages, &Resident) != 2) Resident = 0;
    std::fclose(F);
  }
  return double(Resident) * double(sysconf(_SC_PAGESIZE)) / 1e6;
}

// The occurrences of Needle in the document's bytes.
Int64 CountOf(const std::string& Needle) {
  Int64 N = 0;
  for (size_t At = DocumentBytes().find(Needle); At != std::string::npos; At = DocumentBytes().find(Needle, At + 1))
    ++N;
  return N;
}

TxSearchReplaceDialog& ReplaceDialog() {
  static TxSearchReplaceDialog* const D = [] {
    TxSearchReplaceDialog* R = GetSearchReplaceDialog();
    // Match case on, as sed matches.
    if (!R->CaseSensitiveCB->getChecked()) R->CaseSensitiveCB->getCheckBoxW()->Click();
    return R;
  }();
  return *D;
}

// Replace All through the dialog's action, to the window's pixels on the
// server after it; its real time, or a negative time when the bar does not
// report Expected replacements.
double ReplaceAllOnce(TxEditor& E, BenchDisplay::TyFakeInput& In, StringView What, StringView With, Int64 Expected) {
  TxSearchReplaceDialog& D = ReplaceDialog();
  D.FindWhat->setCurrentText(What);
  D.ReplaceWith->setCurrentText(With);
  const xcb_window_t Window = BenchWindowDocuments::Native(Main());
  const auto Begin = TyWallClock::now();
  D.ReplaceAllAction->Execute();
  ProcessGuiEvents();
  E.Update();
  In.Grab(Window);
  const double Took = Seconds(TyWallClock::now() - Begin);
  const String Expect = FormatText(u"%d items were replaced.", {Expected});
  return D.QualityBar->getText() == Expect ? Took : -1;
}

void BM_ReplaceAllTwice(benchmark::State& State) {
  if (!WriteCopy("replace.xml")) return State.SkipWithError("the document could not be written");
  const Int64 Matches = CountOf("kind=\"a\"");
  if (CountOf("kind=\"q\"") != 0) return State.SkipWithError("the replacement occurs in the document");
  BenchDisplay::TyFakeInput In;
  double First = 0, Second = 0, Sed = 0;
  for (auto _ : State) {
    State.PauseTiming();
    // A fresh page: the previous round's document, its undo records and
    // its views' data freed first, then the open settled (its validation
    // and the sync thread's pass for the shown views over, the process
    // idle).
    BenchWindowDocuments::CloseIfOpen(URLOf("replace.xml"));
    ReleaseDroppedDocuments();
    BenchWindowDocuments::TyDocument D = BenchWindowDocuments::OpenAndPaint(Main(), URLOf("replace.xml"), In);
    if (!D) {
      State.SkipWithError("the document did not open");
      break;
    }
    const double Settled = ServeUntilIdle();
    State.ResumeTiming();
    Sed = RunToFile({"sed", "s/kind=\"a\"/kind=\"q\"/g", PathOf("replace.xml")}, PathOf("sed.xml"));
    First = ReplaceAllOnce(*D.Editor, In, u"kind=\"a\"", u"kind=\"q\"", Matches);
    // A few seconds later, the first one's aftermath running meanwhile.
    State.PauseTiming();
    ServeFor(std::chrono::seconds(3));
    State.ResumeTiming();
    const auto ThreadsBefore = ThreadCPUByName();
    Second = ReplaceAllOnce(*D.Editor, In, u"kind=\"q\"", u"kind=\"a\"", Matches);
    State.PauseTiming();
    const TyThreadShare Share = ShareBetween(ThreadsBefore, ThreadCPUByName());
    State.SetIterationTime(First + Second);
    if (Sed < 0 || First < 0 || Second < 0) {
      State.SkipWithError(Sed < 0 ? "sed failed" : "the bar did not report every match replaced");
      break;
    }
    State.counters["first_s"] = First;
    State.counters["second_s"] = Second;
    State.counters["sed_s"] = Sed;
    State.counters["first_over_sed"] = First / Sed;
    State.counters["second_over_sed"] = Second / Sed;
    State.counters["matches"] = double(Matches);
    State.counters["rss_MB"] = ResidentMB();
    State.counters["outline_shown"] = OutlineShown();
    State.counters["open_settled_s"] = Settled;
    // What ran during the second: the processor time of the program's own
    // threads and of the others (the sync thread's pass, the validation,
    // the Java host's collector), the busiest other named in the label.
    State.counters["second_own_cpu_s"] = Share.Own;
    State.counters["second_others_cpu_s"] = Share.Others;
    State.SetLabel("busiest beside the second: " + Share.Busiest);
    State.ResumeTiming();
  }
}
BENCHMARK(BM_ReplaceAllTwice)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();

// ---------------------------------------------------------- keys while the views fill
constexpr xcb_keysym_t KeyControl = 0xFFE3, KeyHome = 0xFF50, KeyDown = 0xFF54, KeyEnd = 0xFF57;

// The quiet period after typing that the sync thread waits before its pass
// (the validation's is shorter, 500 ms); a key sooner than this after the
// previous one starts no pass.
constexpr std::chrono::milliseconds TypingQuietPeriod(1500);

// When in a fill a burst of keys begins, after the quiet period has passed:
// as shares of the fill's length measured in the round, spread over the
// sync thread's pass (its parse on the sync thread, the Outline's refill on
// the main thread) and the validation's run.
constexpr double FillShares[] = {0.02, 0.1, 0.2, 0.35, 0.5, 0.65, 0.8, 0.95};

// The keys of a burst, and their period: a steady ten keys a second (160
// keys of each kind in a round, so that the p99 is not the slowest key).
constexpr int BurstKeys = 20;
constexpr std::chrono::milliseconds KeyPeriod(100);

// Types a burst of letters at the key period, each timed from its send to
// its pixels on the server (into Times, and to the editor's changed state
// into States; those without a change on the screen counted in Unseen); a
// key that is late is sent at once.
void TypeBurst(TxEditor& E, BenchDisplay::TyFakeInput& In, std::vector<double>& Times, std::vector<double>& States,
               int& Unseen) {
  const xcb_window_t Window = BenchWindowDocuments::Native(Main());
  const auto Begin = TyWallClock::now();
  for (int I = 0; I < BurstKeys; ++I) {
    ServeWhileBefore(Begin + I * KeyPeriod);
    const uint8_t Code = In.Code(xcb_keysym_t('a' + I % 26));
    double StateMs = 0;
    const double Ms = BenchKeyLatency::Latency(
        E, In, Window,
        [&] {
          In.Key(Code, true);
          In.Key(Code, false);
        },
        &StateMs);
    if (Ms < 0) ++Unseen;
    else Times.push_back(Ms), States.push_back(StateMs);
  }
}

// Serves the main thread after a burst of keys until the fill it started is
// over: the quiet period first (the process is idle in it), then until the
// process is idle; answers the time after the quiet period.
double SettleAfterTyping() {
  ServeFor(TypingQuietPeriod + std::chrono::milliseconds(100));
  return ServeUntilIdle();
}

// Of the keys typed while the views fill after an edit of the 100 MiB XML
// in the main window with its default tool windows (the Outline shown) and
// synchronised as in the program, the key-to-paint percentiles, beside the
// same keys typed with everything settled (the reference, in the same
// round). Each cycle: the process idle, a burst of 20 keys at ten a second
// (idle); the burst is the edit: its quiet periods pass, the validation and
// the sync thread's pass start (the Outline's document built again, the
// Outline filled), and at one of the shares of the fill's length into that
// fill a burst of 20 keys at the same rate (fill). The fill's length is
// measured first in each round: from the quiet period's end after a burst
// to the process idle (fill_s, of which the idle half second that ends it
// is taken off for the shares). The first key of a fill burst stops the
// pass and the run; the others meet what the stop leaves running (the
// release of the dropped data, the Java host's collector). Counters:
// idle_p50/p99/max_ms, fill_p50/p99/max_ms, idle/fill_state_p50_ms (the
// key's first part: to the editor's changed state), p99_over_idle, first_max_ms
// (the slowest first key of a fill burst), busy_before (of the fill bursts,
// those whose fill was using at least a fifth of a core just before),
// fill_s, unseen (keys without a change on the screen), outline_shown.
void BM_KeysWhileViewsFill(benchmark::State& State) {
  if (!WriteCopy("keys.xml")) return State.SkipWithError("the document could not be written");
  BenchDisplay::TyFakeInput In;
  for (auto _ : State) {
    State.PauseTiming();
    BenchWindowDocuments::CloseIfOpen(URLOf("keys.xml"));
    ReleaseDroppedDocuments();
    BenchWindowDocuments::TyDocument D = BenchWindowDocuments::OpenAndPaint(Main(), URLOf("keys.xml"), In);
    if (!D) {
      State.SkipWithError("the document did not open");
      break;
    }
    TxEditor& E = *D.Editor;
    ServeUntilIdle();
    // The caret at the end of the first record's title line: the letters
    // typed there are character data of the record, the document stays
    // well-formed.
    const uint8_t Ctrl = In.Code(KeyControl), Home = In.Code(KeyHome), Down = In.Code(KeyDown), End = In.Code(KeyEnd);
    In.Key(Ctrl, true);
    In.Key(Home, true);
    In.Key(Home, false);
    In.Key(Ctrl, false);
    for (int I = 0; I < 3; ++I) {
      In.Key(Down, true);
      In.Key(Down, false);
    }
    In.Key(End, true);
    In.Key(End, false);
    ServeFor(std::chrono::milliseconds(100));
    std::vector<double> Idle, Fill, Firsts, IdleStates, FillStates;
    int Unseen = 0, BusyBefore = 0;
    TypeBurst(E, In, Idle, IdleStates, Unseen);
    const double FillS = SettleAfterTyping();
    Idle.clear();
    IdleStates.clear();
    State.ResumeTiming();
    for (const double Share : FillShares) {
      TypeBurst(E, In, Idle, IdleStates, Unseen);
      ServeFor(TypingQuietPeriod + std::chrono::milliseconds(int(std::max(0.0, Share * (FillS - 0.5) * 1000 - 200))));
      const double CPUBefore = ProcessCPU();
      ServeFor(std::chrono::milliseconds(200));
      BusyBefore += ProcessCPU() - CPUBefore >= 0.04;
      const size_t First = Fill.size();
      TypeBurst(E, In, Fill, FillStates, Unseen);
      if (Fill.size() > First) Firsts.push_back(Fill[First]);
      State.PauseTiming();
      SettleAfterTyping();
      State.ResumeTiming();
    }
    State.PauseTiming();
    const bool Shown = OutlineShown();
    BenchWindowDocuments::FreeNow(D);
    if (Idle.empty() || Fill.empty() || Unseen > 0) {
      State.SkipWithError("a key had no effect on the screen");
      break;
    }
    using BenchKeyLatency::Percentile;
    State.counters["idle_p50_ms"] = Percentile(Idle, 0.50);
    State.counters["idle_p99_ms"] = Percentile(Idle, 0.99);
    State.counters["idle_max_ms"] = *std::max_element(Idle.begin(), Idle.end());
    State.counters["fill_p50_ms"] = Percentile(Fill, 0.50);
    State.counters["fill_p99_ms"] = Percentile(Fill, 0.99);
    State.counters["fill_max_ms"] = *std::max_element(Fill.begin(), Fill.end());
    State.counters["idle_state_p50_ms"] = Percentile(IdleStates, 0.50);
    State.counters["fill_state_p50_ms"] = Percentile(FillStates, 0.50);
    State.counters["p99_over_idle"] = Percentile(Fill, 0.99) / Percentile(Idle, 0.99);
    State.counters["first_max_ms"] = *std::max_element(Firsts.begin(), Firsts.end());
    State.counters["busy_before"] = BusyBefore;
    State.counters["fill_s"] = FillS;
    State.counters["outline_shown"] = Shown;
    State.ResumeTiming();
  }
}
BENCHMARK(BM_KeysWhileViewsFill)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---------------------------------------------------------- keys while the open fills
constexpr xcb_keysym_t KeyUp = 0xFF52;

// From when after the document's first paint on the server the keys begin
// (the program's first screen of the 100 MiB XML shows 0.9 s after exec:
// this is 1.2 s after exec there), and the keys typed once the process
// idles.
constexpr std::chrono::milliseconds OpenKeysFrom(300);
constexpr int IdleKeysAfterOpen = 40;

// The fill is over once the threads other than the main thread (the sync
// thread, the validation's runner, the workers, the Java host's threads)
// used under this share of a core for the spell: the keys' own work on the
// main thread (the window read back before each) stays out of it.
constexpr double QuietShare = 0.05;
constexpr std::chrono::milliseconds QuietSpell(1500);

// Down and Up in turn in the 100 MiB XML just opened in the main window
// with its default tool windows (the Outline shown) and synchronised as in
// the program: one due every 100 ms from 0.3 s after its first paint on the
// server until the process idles (while the views fill: the sync thread's pass builds
// the Outline's tree and the main thread fills the Outline, the validation
// runs and its messages go to the error list and the bar; over once the
// process's workers are quiet, below), then 40 more (the reference, in the
// same round), each timed from its key sent through
// the X server to its pixels on the server. Each round opens the document
// afresh (its page closed and its memory freed before, untimed). Counters:
// fill_p50/p99/max_ms, idle_p50/p99/max_ms, p99_over_idle, first_ms (the
// round's first key), fill_keys, fill_s (from the open to the fill's end),
// unseen (keys without a change on the screen), outline_shown.
void BM_KeysWhileOpenFills(benchmark::State& State) {
  if (!WriteCopy("open-keys.xml")) return State.SkipWithError("the document could not be written");
  BenchDisplay::TyFakeInput In;
  for (auto _ : State) {
    State.PauseTiming();
    BenchWindowDocuments::CloseIfOpen(URLOf("open-keys.xml"));
    ReleaseDroppedDocuments();
    ServeUntilIdle();
    State.ResumeTiming();
    const auto Begin = TyWallClock::now();
    BenchWindowDocuments::TyDocument D = BenchWindowDocuments::OpenAndPaint(Main(), URLOf("open-keys.xml"), In);
    if (!D) {
      State.SkipWithError("the document did not open");
      break;
    }
    const xcb_window_t Window = BenchWindowDocuments::Native(Main());
    const uint8_t Codes[] = {In.Code(KeyDown), In.Code(KeyUp)};
    std::vector<std::pair<TyWallClock::time_point, double>> Fill;
    std::vector<double> Idle;
    int Unseen = 0;
    double First = -1, FillS = -1;
    double LastCPU = WorkersCPU();
    auto LastBusy = TyWallClock::now();
    auto Due = TyWallClock::now() + OpenKeysFrom;
    for (int K = 0; int(Idle.size()) < IdleKeysAfterOpen && TyWallClock::now() - Begin < std::chrono::minutes(2); ++K) {
      ServeWhileBefore(Due);
      const auto Sent = TyWallClock::now();
      const uint8_t Code = Codes[K % 2];
      const double Ms = BenchKeyLatency::Latency(*D.Editor, In, Window, [&] {
        In.Key(Code, true);
        In.Key(Code, false);
      });
      if (Ms < 0) ++Unseen;
      if (K == 0) First = Ms;
      if (FillS >= 0) {
        if (Ms >= 0) Idle.push_back(Ms);
      } else {
        const auto Now = TyWallClock::now();
        const double CPU = WorkersCPU();
        if (CPU - LastCPU > QuietShare * Seconds(Now - LastBusy)) LastCPU = CPU, LastBusy = Now;
        if (Ms >= 0) Fill.emplace_back(Sent, Ms);
        if (Now - LastBusy >= QuietSpell) {
          // The keys of the quiet spell count for neither side.
          FillS = Seconds(LastBusy - Begin);
          std::erase_if(Fill, [&](const auto& F) { return F.first >= LastBusy; });
        }
      }
      Due = std::max(Due + KeyPeriod, TyWallClock::now());
    }
    State.PauseTiming();
    const bool Shown = OutlineShown();
    BenchWindowDocuments::FreeNow(D);
    if (Fill.empty() || Idle.empty() || Unseen > 0) {
      State.SkipWithError("a key had no effect on the screen, or the process never idled");
      break;
    }
    std::vector<double> FillMs;
    for (const auto& F : Fill) FillMs.push_back(F.second);
    using BenchKeyLatency::Percentile;
    State.counters["fill_p50_ms"] = Percentile(FillMs, 0.50);
    State.counters["fill_p99_ms"] = Percentile(FillMs, 0.99);
    State.counters["fill_max_ms"] = *std::max_element(FillMs.begin(), FillMs.end());
    State.counters["idle_p50_ms"] = Percentile(Idle, 0.50);
    State.counters["idle_p99_ms"] = Percentile(Idle, 0.99);
    State.counters["idle_max_ms"] = *std::max_element(Idle.begin(), Idle.end());
    State.counters["p99_over_idle"] = Percentile(FillMs, 0.99) / Percentile(Idle, 0.99);
    State.counters["first_ms"] = First;
    State.counters["fill_keys"] = double(FillMs.size());
    State.counters["fill_s"] = FillS;
    State.counters["unseen"] = Unseen;
    State.counters["outline_shown"] = Shown;
    State.ResumeTiming();
  }
}
BENCHMARK(BM_KeysWhileOpenFills)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The editor of the save's document, opened once and kept.
TxEditor* SaveEditor(BenchDisplay::TyFakeInput& In) {
  static TxEditor* const E = [&]() -> TxEditor* {
    if (!WriteCopy("save.xml")) return nullptr;
    return BenchWindowDocuments::OpenAndPaint(Main(), URLOf("save.xml"), In).Editor;
  }();
  return E;
}

bool SameAsDocument(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>()) == DocumentBytes();
}

void BM_SaveDocument(benchmark::State& State) {
  BenchDisplay::TyFakeInput In;
  TxEditor* E = SaveEditor(In);
  if (!E) return State.SkipWithError("the document did not open");
  String Error;
  bool Saved = true;
  double CPU = 0, Others = 0;
  for (auto _ : State) {
    State.PauseTiming();
    // The file the last save replaced is freed on the release thread: that
    // ends before the round, and the round starts with the process idle
    // and the disk settled.
    WaitForReleasesAside(std::chrono::seconds(10), [] { ProcessGuiEvents(); });
    ServeUntilIdle();
    SettleDisk();
    const std::map<std::string, double> Threads = ThreadCPUByName();
    const double Before = ProcessCPU();
    State.ResumeTiming();
    Saved = E->Save(Error) && Saved;
    State.PauseTiming();
    CPU += ProcessCPU() - Before;
    Others += ShareBetween(Threads, ThreadCPUByName()).Others;
    State.ResumeTiming();
  }
  const double Rounds = double(std::max<Int64>(1, State.iterations()));
  State.counters["cpu_ms"] = 1000 * CPU / Rounds;
  State.counters["others_ms"] = 1000 * Others / Rounds;
  if (!Saved || !SameAsDocument(PathOf("save.xml")))
    State.SkipWithError(("the save failed or differs: " + CharToUTF8Lenient(Error)).c_str());
  State.SetBytesProcessed(State.iterations() * Int64(DocumentBytes().size()));
}
BENCHMARK(BM_SaveDocument)->Unit(benchmark::kMillisecond)->UseRealTime();

// The document's bytes copied into fresh memory and written to Path.
bool WriteFromFreshMemory(const std::string& Path, int& Fd) {
  const std::string& Bytes = DocumentBytes();
  std::unique_ptr<char[]> Buffer(new char[Bytes.size()]);
  std::memcpy(Buffer.get(), Bytes.data(), Bytes.size());
  Fd = open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  size_t Done = 0;
  while (Fd >= 0 && Done < Bytes.size()) {
    const ssize_t N = write(Fd, Buffer.get() + Done, Bytes.size() - Done);
    if (N <= 0) break;
    Done += size_t(N);
  }
  return Done == Bytes.size();
}

void BM_Reference_Write(benchmark::State& State) {
  if (DocumentBytes().empty()) return State.SkipWithError("no document");
  double CPU = 0;
  for (auto _ : State) {
    // The last round's file goes untimed, as the file a save replaces is
    // freed on the release thread outside its round: an O_TRUNC of it would
    // free its 100 MB inside the write's time.
    State.PauseTiming();
    unlink(PathOf("ref.xml").c_str());
    SettleDisk();
    const double Before = ProcessCPU();
    State.ResumeTiming();
    int Fd = -1;
    const bool Written = WriteFromFreshMemory(PathOf("ref.xml"), Fd);
    if (Fd >= 0) close(Fd);
    State.PauseTiming();
    CPU += ProcessCPU() - Before;
    State.ResumeTiming();
    if (!Written) State.SkipWithError("short write");
  }
  State.counters["cpu_ms"] = 1000 * CPU / double(std::max<Int64>(1, State.iterations()));
  State.SetBytesProcessed(State.iterations() * Int64(DocumentBytes().size()));
}
BENCHMARK(BM_Reference_Write)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Reference_WriteFsyncRename(benchmark::State& State) {
  if (DocumentBytes().empty()) return State.SkipWithError("no document");
  double CPU = 0;
  for (auto _ : State) {
    // The target the rename replaces goes untimed (see BM_Reference_Write).
    State.PauseTiming();
    unlink(PathOf("ref-target.xml").c_str());
    SettleDisk();
    const double Before = ProcessCPU();
    State.ResumeTiming();
    int Fd = -1;
    bool Done = WriteFromFreshMemory(PathOf("ref-temp.xml"), Fd);
    Done = Fd >= 0 && fsync(Fd) == 0 && Done;
    if (Fd >= 0) close(Fd);
    Done = Done && rename(PathOf("ref-temp.xml").c_str(), PathOf("ref-target.xml").c_str()) == 0;
    const int Dir = open(Folder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Dir >= 0) {
      fsync(Dir);
      close(Dir);
    }
    State.PauseTiming();
    CPU += ProcessCPU() - Before;
    State.ResumeTiming();
    if (!Done) State.SkipWithError("the write, flush or rename failed");
  }
  State.counters["cpu_ms"] = 1000 * CPU / double(std::max<Int64>(1, State.iterations()));
  State.SetBytesProcessed(State.iterations() * Int64(DocumentBytes().size()));
}
BENCHMARK(BM_Reference_WriteFsyncRename)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return BenchDisplay::Run(argc, argv, "bench_EditorReplaceSaveBench"); }
