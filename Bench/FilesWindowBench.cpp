// The Files tool window opening a place chosen in its place box, beside
// the file-system registry listing the same folder, in turn in each round
// of the same run, real time (the disk cache and, for the server, the
// server's process and the network take part): a local folder of 10,000
// entries, and a folder of 2,000 entries on a loopback SFTP server (the
// remote file systems' test server, Tests/RemoteFS/Servers.h).
//
// Ours: from the place box's OpenByPathOrURL (the folder URL made, the
// identity asked of the registry, the tree opened with the root's entries
// listed into its nodes) to the end of the first paint of the window and
// its controls with every entry in the tree; the window is shown and
// exposed before the rounds. The reference: the registry's listing of the
// same folder from its URL, every entry taken as the registry gives it
// (its node, with the name, icons and kind the window shows): the work
// both sides share, so that the ratio is what the window adds (its tree
// nodes, their order and the paint). The iterator alone, every entry
// visited without its node, is kept beside it as "walk_s". Both build
// their entries in fresh memory in every round; the SFTP pair reuses the
// connection the first listing logged on.
// Run as root for the server (it logs on a test user). On its own X server
// (Xvfb).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "BenchDisplay.h"
#include "BenchMain.h"
#include "IO/FileSystem_y.h"
#include "IO/FileSystemEntries_y.h"
#include "IO/URL_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Net/NetSettings.h"
#include "RemoteFS/LoginManager_y.h"
#include "RemoteFS/Servers.h"
#include "Support/TempFolder.h"
#include "System/Startup_y.h"
#include "System/Utf_y.h"
#include "ToolWindows/Files/FilesToolWindow_y.h"
#include "Workbench/WindowManager_y.h"

namespace {
using namespace servers;
using TyWallClock = std::chrono::steady_clock;

struct TyLocalFolder {
  TyTempFolder Dir;
  TyLocalFolder() {
    for (int I = 0; I < 10000; ++I) std::ofstream(Dir.Path() / ("entry" + std::to_string(I) + ".xml")) << "<a/>";
  }
  String Folder() const { return UTF8ToCharStrict(Dir.String() + "/"); }
};

struct TySFTPWorld {
  TyTempFolder Dir;
  TyServer Server;
  int Port = 0;
  std::string Skip;
  TySFTPWorld() {
    Skip = StartSshd(Dir.String(), Server, Port);
    if (!Skip.empty()) return;
    TyNetSettings S;
    S.KnownHostsFile = Dir.String() + "/known_hosts";
    SetNetSettings(S);
    const std::filesystem::path List = Dir.Path() / "root" / "list";
    std::filesystem::create_directories(List);
    for (int I = 0; I < 2000; ++I) std::ofstream(List / ("entry" + std::to_string(I) + ".xml")) << "<a/>";
    Shell("chown -R " + TestUser().Name + " '" + (Dir.Path() / "root").string() + "'");
    GetLoginManager()->Remember(New<CyURL>(Folder(true)));
  }
  String Folder(bool WithPassword) const {
    return UTF8ToCharStrict("sftp://" + TestUser().Name + (WithPassword ? ":" + TestUser().Password : "") +
                            "@127.0.0.1:" + std::to_string(Port) + Dir.String() + "/root/list/");
  }
};

// The entries of the folder at URL as the registry lists them; with
// Nodes, each taken as its node and read as the window shows it.
size_t RegistryListCount(const String& URL, bool Nodes) {
  size_t N = 0;
  Integer Sum = 0;
  for (auto It = FileSystems()->URLToID(New<CyURL>(URL))->OpenIterator(u""); !It->getIsDone(); It->Next()) {
    if (Nodes) {
      const Ref<IyFileSystemNode> Entry = It->getCurrentNode();
      Sum += static_cast<Integer>(Entry->getDisplayName_OUTPUT().size()) + Entry->getImageIndex(false) +
             Entry->getImageIndex(true) + Entry->getImageOverlayIndex() + (Entry->getIsFolder() ? 1 : 0);
    }
    ++N;
  }
  benchmark::DoNotOptimize(Sum);
  return N;
}

// The window, shown and exposed once for the run.
TyFilesToolWindow* ShownWindow() {
  static std::shared_ptr<TyFilesToolWindow> Window;
  if (!Window) {
    StartWindowManager();
    Window = MakeManagedWindow<TyFilesToolWindow>();
    Window->SetBounds(40, 40, 360, 600);
    Window->ShowFloating();
    BenchDisplay::RunUntil([] { return BenchDisplay::Exposed(Window.get()); });
    // The window writes its place when it goes: while the settings folder
    // and the GUI are still there.
    OnShutdown([] {
      Window.reset();
      StopWindowManager();
    });
  }
  return Window.get();
}

// Chooses Folder in the place box; the seconds to the end of the paint with
// Count entries below the root (negative when they are not there).
double ChooseAndPaint(TyFilesToolWindow* W, const String& Folder, Integer Count) {
  W->ServersComboBox->Close();
  ProcessMessages();
  const auto T0 = TyWallClock::now();
  W->ServersComboBox->OpenByPathOrURL(Folder);
  W->Update();
  for (Integer I = 0; I < W->ControlCount(); ++I) W->Controls(I)->Update();
  W->FilesTreeView->getTreeView()->Update();
  const auto T1 = TyWallClock::now();
  const Ref<IyTreeNode> Root = W->FilesTreeView->getTreeView()->getRootNode();
  if (!Root || Root->getChildCount() != Count) return -1;
  return std::chrono::duration<double>(T1 - T0).count();
}

// Place: as typed into the place box (a path or a URL).
void RunPair(benchmark::State& State, const String& Place, Integer Count) {
  TyFilesToolWindow* W = ShownWindow();
  const String Folder = PathOrURLToURL(Place);
  // The first listing (and for a server the logon), outside the rounds.
  if (RegistryListCount(Folder, true) != static_cast<size_t>(Count)) {
    State.SkipWithError("the registry did not list every entry");
    return;
  }
  for (auto _ : State) {
    double Ours = 0, Reference = 0, Walk = 0;
    try {
      Ours = ChooseAndPaint(W, Place, Count);
      auto T0 = TyWallClock::now();
      const size_t Listed = RegistryListCount(Folder, true);
      Reference = std::chrono::duration<double>(TyWallClock::now() - T0).count();
      T0 = TyWallClock::now();
      const size_t Walked = RegistryListCount(Folder, false);
      Walk = std::chrono::duration<double>(TyWallClock::now() - T0).count();
      if (Listed != static_cast<size_t>(Count) || Walked != static_cast<size_t>(Count)) Ours = -1;
    } catch (const std::exception& E) {
      State.SkipWithError(E.what());
      return;
    }
    if (Ours < 0) {
      State.SkipWithError("the window did not show every entry");
      return;
    }
    State.SetIterationTime(Ours);
    State.counters["ours_s"] = Ours;
    State.counters["reference_s"] = Reference;
    State.counters["walk_s"] = Walk;
    State.counters["ratio"] = Ours / Reference;
    State.counters["ratio_to_walk"] = Ours / Walk;
  }
}

void BM_FilesWindowLocal10000(benchmark::State& State) {
  static TyLocalFolder Local;
  RunPair(State, Local.Folder(), 10000);
}
BENCHMARK(BM_FilesWindowLocal10000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FilesWindowSFTP2000(benchmark::State& State) {
  static TySFTPWorld World;
  if (!World.Skip.empty()) {
    State.SkipWithError(World.Skip.c_str());
    return;
  }
  RunPair(State, World.Folder(false), 2000);
}
BENCHMARK(BM_FilesWindowSFTP2000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // A settings folder of the run's own: the window reads and writes
  // "Servers.xml" and "Workspace.xml".
  TyTempFolder Config;
  setenv("XDG_CONFIG_HOME", Config.String().c_str(), 1);
  return BenchDisplay::Run(argc, argv, "bench_FilesWindowBench");
}
