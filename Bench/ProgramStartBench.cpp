// The program's start with a document, against the built program on an
// Xvfb of the benchmark's own:
// - ours: `tavrix FILE` (a fresh process with the shipped layout and
//   settings, in a home whose caches a warm-up start built) from its spawn to the main window's first paint with the
//   document, read back from the server: the window titled with the file
//   shows mostly the text background and the tag names' colour;
// - the reference: this benchmark's own program started as a probe
//   (`--probe FILE`, a fresh process): the bare start-up routine, the Java
//   host as the program starts it before its first paint (the start
//   deferred, its library loaded; the machine is made after the paint), and
//   the text store's load of the same
//   file into a fresh text list, from its spawn to the line it writes once
//   loaded.
// Both are whole processes in fresh memory, timed in turn in real time
// with the page cache warm (the loads' workers take part); the child is
// killed untimed after each side. Ours is watched through the server's
// reports (a window mapped, the window's pixels drawn): the window is
// grabbed only after it was drawn, so the watch takes next to no time from
// the start it measures, as the reference's look at its output file takes
// none (a grab of the whole window every few milliseconds took about half
// a core from it). Documents: the text store's 100 MB
// document and a 100 KB one cut from its start (Arg 0: 100 KB, 1: 100 MB).
// Aims: ours within 1.5 times the reference for 100 KB, 1.2 times for
// 100 MB (the counter "ratio").
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>
#include <xcb/damage.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "../Tests/Support/ProgramDriver.h"
#include "../Tests/Support/TempFolder.h"
#include "BenchDisplay.h"
#include "BenchInputs.h"
#include "BenchMain.h"
#include "IO/URL_y.h"
#include "Platform/Jvm/JavaVM_y.h"
#include "System/Startup_y.h"
#include "System/Utf_y.h"
#include "TextBuffer/TextList_xT.h"
#include "XMLProcessor/JavaBridge_y.h"

namespace {

using namespace TavrixDisplay;
using TyRealClock = std::chrono::steady_clock;

// The colour of tag names in the shipped light scheme, and the text
// background.
constexpr uint32_t TagNameColor = 0x800000, TextBackground = 0xFFFFFF;

struct TyStartWorld {
  TyTempFolder Root;
  Int64 BigSize = 0, SmallSize = 0;
  TyStartWorld() {
    std::filesystem::create_directories(Root / "docs");
    std::filesystem::create_directories(Root / "runtime");
    std::filesystem::permissions(Root / "runtime", std::filesystem::perms::owner_all);
    std::ofstream Big(Path("big.xml"), std::ios::binary | std::ios::trunc);
    std::string Small;
    BenchInputs::MakeTextStoreDocument([&](const std::string& Chunk) {
      Big << Chunk;
      BigSize += static_cast<Int64>(Chunk.size());
      if (Small.empty()) Small = Chunk.substr(0, Chunk.rfind("  </entry>\n", 100000) + 11) + "</catalog>\n";
    });
    std::ofstream(Path("small.xml"), std::ios::binary | std::ios::trunc) << Small;
    SmallSize = static_cast<Int64>(Small.size());
  }
  std::string Path(const char* Name) const { return (Root / "docs" / Name).string(); }
  // One home for every start, as a user's: the caches the first start
  // builds (the translated copy, kept syntaxes) are there from the warm-up
  // on. The starts are killed, so no settings are saved: each sees the
  // shipped settings and layout, no documents of an earlier run, no
  // running instance to hand over to.
  std::vector<std::string> Environment() const {
    const std::filesystem::path Home = Root / "user";
    return {"DISPLAY=" + BenchDisplay::Server().Display(),
            "QT_QPA_PLATFORM=xcb",
            "HOME=" + (Home / "home").string(),
            "XDG_CONFIG_HOME=" + (Home / "config").string(),
            "XDG_CACHE_HOME=" + (Home / "cache").string(),
            "XDG_RUNTIME_DIR=" + (Root / "runtime").string(),
            "LANG=C.UTF-8",
            "LC_ALL=C.UTF-8",
            "PATH=/usr/bin:/bin"};
  }
};

TyStartWorld& World() {
  static TyStartWorld W;
  return W;
}

std::string& SelfPath() {
  static std::string P;
  return P;
}

// True when the grab shows the document: mostly paper, and tag names.
bool ShowsDocument(const TyGrab& G) {
  if (G.Pixels.empty()) return false;
  size_t Paper = 0, Tags = 0;
  for (uint32_t P : G.Pixels) {
    Paper += (P & 0xFFFFFF) == TextBackground;
    Tags += (P & 0xFFFFFF) == TagNameColor;
  }
  return Paper > G.Pixels.size() / 4 && Tags > 50;
}

// What the server reports on a connection of its own: top-level windows
// mapped, and the pixels of one watched window drawn (the DAMAGE
// extension, which counts drawing into the window's children too).
class TyPaintWatch {
 public:
  explicit TyPaintWatch(const std::string& Display) : _C(xcb_connect(Display.c_str(), nullptr)) {
    if (xcb_connection_has_error(_C)) return;
    const xcb_query_extension_reply_t* E = xcb_get_extension_data(_C, &xcb_damage_id);
    if (!E || !E->present) return;
    _DamageEvent = E->first_event;
    xcb_damage_query_version_reply_t* V =
        xcb_damage_query_version_reply(_C, xcb_damage_query_version(_C, 1, 1), nullptr);
    _Ok = V != nullptr;
    free(V);
    const xcb_window_t Root = xcb_setup_roots_iterator(xcb_get_setup(_C)).data->root;
    const uint32_t Mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(_C, Root, XCB_CW_EVENT_MASK, &Mask);
    xcb_flush(_C);
  }
  ~TyPaintWatch() { xcb_disconnect(_C); }
  TyPaintWatch(const TyPaintWatch&) = delete;
  TyPaintWatch& operator=(const TyPaintWatch&) = delete;
  bool Ok() const { return _Ok && xcb_connection_has_error(_C) == 0; }
  // Reports the drawing into W from now on.
  void Watch(xcb_window_t W) {
    _Damage = xcb_generate_id(_C);
    xcb_damage_create(_C, _Damage, W, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    Sync();
  }
  // Waits for a report or for Limit; true on a report. A report of drawing
  // is taken before this returns (the next drawing reports again), and the
  // server has seen that before any grab the caller makes afterwards.
  bool Wait(std::chrono::milliseconds Limit) {
    if (Drain()) return true;
    pollfd P{xcb_get_file_descriptor(_C), POLLIN, 0};
    return poll(&P, 1, static_cast<int>(Limit.count())) > 0 && Drain();
  }

 private:
  bool Drain() {
    bool Reported = false, Drawn = false;
    while (xcb_generic_event_t* E = xcb_poll_for_event(_C)) {
      const uint8_t Type = E->response_type & 0x7F;
      Drawn |= _Damage != 0 && Type == _DamageEvent + XCB_DAMAGE_NOTIFY;
      Reported |= Type == XCB_MAP_NOTIFY || Type == _DamageEvent + XCB_DAMAGE_NOTIFY;
      free(E);
    }
    if (Drawn) {
      xcb_damage_subtract(_C, _Damage, XCB_NONE, XCB_NONE);
      Sync();
    }
    return Reported;
  }
  // A round trip: every request sent so far has been carried out.
  void Sync() { free(xcb_get_input_focus_reply(_C, xcb_get_input_focus(_C), nullptr)); }

  xcb_connection_t* _C;
  uint8_t _DamageEvent = 0;
  xcb_damage_damage_t _Damage = 0;
  bool _Ok = false;
};

// Seconds from spawning `tavrix File` to its window's first paint with the
// document (or 120 s; -1 when the server reports no drawing).
double OursOnce(TyScreen& Screen, const std::string& File, int Run) {
  const std::string Name = std::filesystem::path(File).filename().string();
  TyPaintWatch Watch(BenchDisplay::Server().Display());
  if (!Watch.Ok()) return -1;
  const auto T0 = TyRealClock::now();
  const pid_t P = SpawnProgram({TAVRIX_PROGRAM, File}, World().Environment(),
                               (World().Root / ("ours" + std::to_string(Run) + ".log")).string());
  double Seconds = 120;
  const auto End = T0 + std::chrono::seconds(120);
  xcb_window_t Window = 0;
  while (TyRealClock::now() < End) {
    if (Window == 0) {
      const auto Found = Screen.Windows([&](const std::string& T) { return T.find(Name) != std::string::npos; });
      if (!Found.empty()) Window = Found.front(), Watch.Watch(Window);
    }
    // The window may have been drawn before it was watched: it is looked
    // at once when found, then after each drawing.
    if (Window != 0 && ShowsDocument(Screen.Grab(Window))) {
      Seconds = std::chrono::duration<double>(TyRealClock::now() - T0).count();
      break;
    }
    // A window mapped wakes the search at once; the title may come a
    // little after the map, so the search looks again every 10 ms all the
    // same, and a watched window is grabbed every 50 ms even unreported.
    Watch.Wait(std::chrono::milliseconds(Window == 0 ? 10 : 50));
  }
  KillAndReap(P);
  return Seconds;
}

// Seconds from spawning the probe to its line "loaded" (or 120 s).
double ReferenceOnce(const std::string& File, int Run) {
  const std::filesystem::path Out = World().Root / ("probe" + std::to_string(Run) + ".log");
  std::filesystem::remove(Out);
  const auto T0 = TyRealClock::now();
  const pid_t P = SpawnProgram({SelfPath(), "--probe", File}, World().Environment(), Out.string());
  double Seconds = 120;
  const auto End = T0 + std::chrono::seconds(120);
  while (TyRealClock::now() < End) {
    std::ifstream In(Out);
    std::string Line;
    if (std::getline(In, Line) && Line.rfind("loaded", 0) == 0) {
      Seconds = std::chrono::duration<double>(TyRealClock::now() - T0).count();
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  KillAndReap(P);
  return Seconds;
}

void BM_StartWithDocument(benchmark::State& State) {
  const std::string File = World().Path(State.range(0) == 0 ? "small.xml" : "big.xml");
  TyScreen Screen(BenchDisplay::Server().Display());
  static int Runs = 0;
  // The warm-up: the first start of the home builds its caches.
  if (Runs == 0) {
    if (OursOnce(Screen, File, ++Runs) < 0) {
      State.SkipWithError("the X server reports no drawing (no DAMAGE extension)");
      return;
    }
    ReferenceOnce(File, ++Runs);
  }
  double Ours = 0, Reference = 0;
  for (auto _ : State) {
    const double O = OursOnce(Screen, File, ++Runs);
    if (O < 0) {
      State.SkipWithError("the X server reports no drawing (no DAMAGE extension)");
      return;
    }
    // Ours, then the reference, every round: each start follows one of the
    // other side. Turning the order puts two of a side one after the other,
    // and the second start of the reference in a row runs about 120 ms
    // slower (one core, 100 MB), which would favour ours.
    const double R = ReferenceOnce(File, ++Runs);
    State.SetIterationTime(O);
    Ours += O;
    Reference += R;
  }
  const double N = static_cast<double>(State.iterations());
  State.counters["ours_ms"] = 1000 * Ours / N;
  State.counters["reference_ms"] = 1000 * Reference / N;
  State.counters["ratio"] = Ours / Reference;
}
BENCHMARK(BM_StartWithDocument)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The reference's own process: the start-up routine, the Java host, the
// text store's load; then one line, and it waits to be killed.
int Probe(const char* File) {
  RunStartup();
  TyJavaHostSettings Settings;
  Settings.ProgramFolder = TAVRIX_PROGRAM_FOLDER;
  // The Java host as the program starts it before its first paint: the
  // start deferred and its library loaded; the machine (and the bridge
  // made on it) comes after the paint, outside the time either side counts.
  DeferJavaHostStart(
      Settings, [] { RegisterJavaBridge(); }, nullptr);
  LoadDeferredJavaHost();
  Ref<TxTextList> L = New<TxTextList>();
  bool BOM = false, Fixed = false;
  Ref<IyEncoding> Encoding;
  String MIME, NL;
  L->LoadFromURL__PARALLEL__(New<CyURL>(UTF8ToChar(std::string("file://") + File)), nullptr, BOM, Encoding, Fixed, MIME,
                             NL);
  std::printf("loaded %d lines\n", static_cast<int>(L->getCount()));
  std::fflush(stdout);
  pause();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--probe") == 0) return Probe(argv[2]);
  SelfPath() = std::filesystem::canonical("/proc/self/exe").string();
  if (!BenchDisplay::Server().Start("1024x768x24")) {
    std::fprintf(stderr, "ProgramStartBench: Xvfb did not start\n");
    return 1;
  }
  World();
  const int Result = BenchInputs::RunBenchmarks(argc, argv);
  BenchDisplay::Server().Stop();
  return Result;
}
