// The instance hand-over and the automation calls, against the built
// program on an Xvfb of the benchmark's own and a private dbus-daemon.
//
// - HandOver: `tavrix FILE` beside a running instance (the file handed
//   over, acknowledged once the instance has opened it, then the start
//   ends) against `tavrix -help` (a start that ends after the command-line
//   scan), timed in turn in real time (both are whole processes). Aim: the
//   hand-over within 1.5 times the scan.
// - CountVsPing: `Documents.Count` of the running `tavrix -Embedding` (the
//   bus started it through the service file) against the bus's own
//   `org.freedesktop.DBus.Peer.Ping` of the same name, in turn, real time.
//   Aim: within 3 times. Neither side allocates beyond its message.
// - HandedFileShown: this process stands as the first instance (the
//   program's own instance listener and command handler over the shown
//   editor window of group 1, the synchronisation managers only logging):
//   a hand-over's command sent to the listener's socket from a worker, as a
//   second start sends it, up to the file's first paint read back from the
//   server, against the command object's own OpenURL of the same file up to
//   its first paint. Timed in turn, real time; the document is the text
//   store's first 100 KB; both sides open it into fresh memory (the page is
//   freed, and the object crusher drained, untimed after each side).
//   Aim: within 1.2 times.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../Tests/Support/ProgramDriver.h"
#include "../Tests/Support/TempFolder.h"
#include "App/Automation/AutomationServer_y.h"
#include "App/Commands/Files_y.h"
#include "BenchDisplay.h"
#include "BenchEditorWindow.h"
#include "BenchInputs.h"
#include "BenchKeyLatency.h"
#include "BenchMain.h"
#include "BenchReleases.h"
#include "Controls/Widgets/PageControlW_y.h"
#include "Platform/DBus/DBus.h"
#include "Platform/DBus/InstanceChannel.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "System/Utf_y.h"
#include "Workbench/WindowManager_y.h"

namespace {

using TyAutomationBenchClock = std::chrono::steady_clock;
using TavrixDisplay::KillAndReap;
using TavrixDisplay::SpawnProgram;
using TavrixDisplay::WaitExit;

struct TyAutomationBenchWorld {
  TyTempFolder Root;
  std::vector<pid_t> Children;
  std::string BusAddress;
  std::unique_ptr<TyBusClient> Client;

  std::vector<std::string> Environment(bool WithBus) const {
    std::vector<std::string> Env{"DISPLAY=" + BenchDisplay::Server().Display(),
                                 "QT_QPA_PLATFORM=xcb",
                                 "HOME=" + (Root / "home").string(),
                                 "XDG_CONFIG_HOME=" + (Root / "config").string(),
                                 "XDG_CACHE_HOME=" + (Root / "cache").string(),
                                 "XDG_RUNTIME_DIR=" + (Root / "runtime").string(),
                                 "LANG=C.UTF-8",
                                 "LC_ALL=C.UTF-8",
                                 "PATH=/usr/bin:/bin"};
    if (WithBus) Env.push_back("DBUS_SESSION_BUS_ADDRESS=" + BusAddress);
    return Env;
  }
  std::string Document(const std::string& Name) {
    const auto P = Root / "docs" / Name;
    std::filesystem::create_directories(P.parent_path());
    std::ofstream(P) << "<r><i>" << Name << "</i></r>\n";
    return P.string();
  }
  // Runs the program to its end; its status.
  int RunProgram(const std::vector<std::string>& Args) {
    std::vector<std::string> Argv{TAVRIX_PROGRAM};
    Argv.insert(Argv.end(), Args.begin(), Args.end());
    const pid_t P = SpawnProgram(Argv, Environment(false), (Root / "runs.log").string());
    const std::optional<int> S = WaitExit(P, std::chrono::seconds(120));
    return S ? *S : -1;
  }

  TyAutomationBenchWorld() {
    std::filesystem::create_directories(Root / "runtime");
    std::filesystem::permissions(Root / "runtime", std::filesystem::perms::owner_all);
    // The running instance that takes the hand-overs, known once its socket
    // is there.
    Children.push_back(
        SpawnProgram({TAVRIX_PROGRAM, Document("first.xml")}, Environment(false), (Root / "first.log").string()));
    for (int I = 0; I < 600; ++I) {
      bool Found = false;
      for (const auto& E : std::filesystem::directory_iterator(Root / "runtime"))
        Found |= E.path().filename().string().rfind("tavrix-instance-", 0) == 0;
      if (Found) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // The service file of the program, then the bus that starts it.
    RunProgram({"-help"});
    const auto Services = Root / "home" / ".local" / "share" / "dbus-1" / "services";
    BusAddress = "unix:path=" + (Root / "bus").string();
    std::ofstream(Root / "bus.conf") << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                                        "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                        "<busconfig><type>session</type><listen>"
                                     << BusAddress << "</listen><servicedir>" << Services.string()
                                     << "</servicedir><policy context=\"default\"><allow send_destination=\"*\" "
                                        "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                                        "<allow own=\"*\"/></policy></busconfig>\n";
    // The embedded instance must not take the hand-overs: it has no window
    // shown, so it makes no socket.
    Children.push_back(
        SpawnProgram({"/usr/bin/dbus-daemon", "--config-file=" + (Root / "bus.conf").string(), "--nofork"},
                     Environment(false), (Root / "bus.log").string()));
    for (int I = 0; I < 100 && !std::filesystem::exists(Root / "bus"); ++I)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::string Error;
    Client = TyBusClient::Connect(Error, BusAddress);
    if (Client) Client->Call("invalid.tavrix.Tavrix22", "/Documents", "Count", {}, 120000);
  }
  ~TyAutomationBenchWorld() {
    if (Client) Client->Call("invalid.tavrix.Tavrix22", "/Application", "Quit", {}, 5000);
    Client.reset();
    for (pid_t P : Children) KillAndReap(P);
  }
};

TyAutomationBenchWorld& World() {
  static TyAutomationBenchWorld W;
  return W;
}

double Seconds(TyAutomationBenchClock::duration D) { return std::chrono::duration<double>(D).count(); }

void BM_HandOverAgainstScan(benchmark::State& State) {
  TyAutomationBenchWorld& W = World();
  const std::string File = W.Document("handed.xml");
  double Ours = 0, Reference = 0;
  for (auto _ : State) {
    const auto T0 = TyAutomationBenchClock::now();
    if (W.RunProgram({File}) != 0) State.SkipWithError("the hand-over failed");
    const auto T1 = TyAutomationBenchClock::now();
    if (W.RunProgram({"-help"}) != 0) State.SkipWithError("the scan failed");
    const auto T2 = TyAutomationBenchClock::now();
    Ours += Seconds(T1 - T0);
    Reference += Seconds(T2 - T1);
  }
  State.counters["handover_s"] = Ours / double(State.iterations());
  State.counters["scan_s"] = Reference / double(State.iterations());
  State.counters["ratio"] = Ours / Reference;
}
BENCHMARK(BM_HandOverAgainstScan)->Iterations(5)->UseRealTime();

void BM_CountAgainstPing(benchmark::State& State) {
  TyAutomationBenchWorld& W = World();
  if (!W.Client) {
    State.SkipWithError("no bus");
    return;
  }
  constexpr int Calls = 200;
  double Ours = 0, Reference = 0;
  for (auto _ : State) {
    const auto T0 = TyAutomationBenchClock::now();
    for (int I = 0; I < Calls; ++I)
      if (W.Client->Call("invalid.tavrix.Tavrix22", "/Documents", "Count", {}).Failed())
        State.SkipWithError("Count failed");
    const auto T1 = TyAutomationBenchClock::now();
    for (int I = 0; I < Calls; ++I)
      if (!W.Client->Ping("invalid.tavrix.Tavrix22")) State.SkipWithError("Ping failed");
    const auto T2 = TyAutomationBenchClock::now();
    Ours += Seconds(T1 - T0);
    Reference += Seconds(T2 - T1);
  }
  State.counters["count_us"] = Ours * 1e6 / (double(State.iterations()) * Calls);
  State.counters["ping_us"] = Reference * 1e6 / (double(State.iterations()) * Calls);
  State.counters["ratio"] = Ours / Reference;
}
BENCHMARK(BM_CountAgainstPing)->Iterations(5)->UseRealTime();

// Runs the loop until the active document of Files is painted on the
// server (most of the window's pixels the text background); false after
// ten seconds.
bool FirstPaintOfTheOpenedFile(IxFiles& Files, BenchDisplay::TyFakeInput& In, xcb_window_t Native) {
  const auto Limit = TyAutomationBenchClock::now() + std::chrono::seconds(10);
  while (Files.getCount() < 1) {
    if (TyAutomationBenchClock::now() > Limit) return false;
    ProcessGuiEvents();
  }
  ProcessGuiEvents();
  Files.getActive()->getEditor()->Update();
  while (!BenchKeyLatency::PaintedOnServer(In.Grab(Native))) {
    if (TyAutomationBenchClock::now() > Limit) return false;
    ProcessGuiEvents();
  }
  return true;
}

void BM_HandedFileShownAgainstOpenURL(benchmark::State& State) {
  TyTempFolder Folder;
  const std::string Path = (Folder / "handed.xml").string();
  {
    std::ofstream Doc(Path, std::ios::binary | std::ios::trunc);
    BenchInputs::MakeTextStoreDocument([&](const std::string& Chunk) { Doc << Chunk; }, 100u * 1000);
  }
  const std::string URL = "file://" + Path;
  const Ref<IxFiles> Files = FilesInstance();
  std::string Error;
  std::unique_ptr<TyInstanceListener> Listener =
      TyInstanceListener::Listen((Folder / "tavrix-instance-bench").string(), RunInstanceCommand, Error);
  if (!Files || !Listener) {
    State.SkipWithError("no command object or no listener");
    return;
  }
  auto Window = BenchEditorWindow::Show();
  BenchDisplay::TyFakeInput In;
  const auto Native = static_cast<xcb_window_t>(NativeWindowId(Window->Handle()));
  // Closes the page and drains what it freed (untimed).
  const auto Close = [&] {
    while (Window->PageControlW->getPageCount() > 0) delete Window->PageControlW->getPages(0);
    ProcessGuiEvents();
    ReleaseDroppedDocuments();
  };
  double Ours = 0, Reference = 0;
  for (auto _ : State) {
    const auto T0 = TyAutomationBenchClock::now();
    std::atomic<bool> Done = false;
    TyInstanceSend Sent = TyInstanceSend::Refused;
    std::thread Sender([&] {
      std::string E;
      Sent = SendInstanceCommand(Listener->Path(), InstanceOpenCommand(UTF8ToChar(URL)), 30000, E);
      Done = true;
    });
    const bool Shown = FirstPaintOfTheOpenedFile(*Files, In, Native);
    const auto T1 = TyAutomationBenchClock::now();
    // The acknowledgement follows the handler's return (untimed).
    while (!Done && TyAutomationBenchClock::now() - T1 < std::chrono::seconds(30)) ProcessGuiEvents();
    Sender.join();
    if (!Shown || Sent != TyInstanceSend::Acknowledged) State.SkipWithError("the handed file was not shown");
    Close();
    const auto T2 = TyAutomationBenchClock::now();
    String OpenError;
    const bool Opened =
        Files->OpenURL(UTF8ToChar(URL), OpenError, nullptr) && FirstPaintOfTheOpenedFile(*Files, In, Native);
    const auto T3 = TyAutomationBenchClock::now();
    if (!Opened) State.SkipWithError("the file did not open");
    Close();
    Ours += Seconds(T1 - T0);
    Reference += Seconds(T3 - T2);
  }
  State.counters["handed_ms"] = Ours * 1e3 / double(State.iterations());
  State.counters["openurl_ms"] = Reference * 1e3 / double(State.iterations());
  State.counters["ratio"] = Ours / Reference;
  Listener.reset();
  BenchEditorWindow::Release(Window);
}
BENCHMARK(BM_HandedFileShownAgainstOpenURL)->Iterations(20)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return BenchDisplay::Run(argc, argv, "bench_AutomationBench"); }
