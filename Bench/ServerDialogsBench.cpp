// The server open dialog showing a folder of 2,000 entries on a loopback
// FTPS server (the remote file systems' test server, Tests/RemoteFS/
// Servers.h), beside the file-system registry listing the same folder, in
// turn in each round of the same run, real time (the server's process and
// the network take part).
//
// Ours: from the dialog's ShowModal (the folder opened from its initial
// URL, listed into the list view) to the end of the first paint of the
// exposed form with all 2,000 entries (a 1 ms timer looks for the exposure
// and paints the form at once); closing the form is not timed. The
// reference: the registry's iterator over the same folder, every entry
// visited. Both reuse the logged-on connection the first round made, and
// both build their entries in fresh memory in every round.
// Run as root: the server logs on a test user. On its own X server (Xvfb).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "BenchDisplay.h"
#include "BenchMain.h"
#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/ServerFileDialogs_y.h"
#include "IO/FileSystem_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Net/NetSettings.h"
#include "RemoteFS/FTPSFileSystem_y.h"
#include "RemoteFS/LoginManager_y.h"
#include "RemoteFS/Servers.h"
#include "Support/TempFolder.h"
#include "System/Utf_y.h"

namespace {
using namespace servers;
using TyWallClock = std::chrono::steady_clock;

struct TyServerWorld {
  TyTempFolder Dir;
  TyServer Server;
  int Port = 0;
  std::string Skip;

  TyServerWorld() {
    Skip = StartFtps(Dir.String(), Server, Port);
    if (!Skip.empty()) return;
    TyNetSettings S;
    S.CAFile = Dir.String() + "/ca.pem";
    SetNetSettings(S);
    const std::filesystem::path List = Dir.Path() / "root" / "list";
    std::filesystem::create_directories(List);
    for (int I = 0; I < 2000; ++I) std::ofstream(List / ("entry" + std::to_string(I) + ".xml")) << "<a/>";
    Shell("chown -R " + TestUser().Name + " '" + (Dir.Path() / "root").string() + "'");
    GetLoginManager()->Remember(New<CyURL>(Folder(true)));
  }
  String Folder(bool WithPassword) const {
    return UTF8ToCharStrict("ftps://" + TestUser().Name + (WithPassword ? ":" + TestUser().Password : "") +
                            "@127.0.0.1:" + std::to_string(Port) + "/list/");
  }
};

TyServerWorld& ServerWorld() {
  static TyServerWorld W;
  return W;
}

size_t RegistryListCount(const String& URL) {
  size_t N = 0;
  for (auto It = FileSystems()->URLToID(New<CyURL>(URL))->OpenIterator(u""); !It->getIsDone(); It->Next()) ++N;
  return N;
}

// Shows the open dialog on the folder and answers the seconds to the end of
// the first paint with every entry listed (negative when that never came).
double ShowDialogListed(const String& Folder) {
  TyOpenFromFTPOrWebDAVServerDialog* Open = GetOpenFromServerDialog(
      MakeGUID("{3A4B5C6D-7E8F-4091-A2B3-C4D5E6F70819}"), nullptr, u"Open from Server", Folder, true, nullptr);
  TFTPOrWebDAVServerDialog* F = Open->getFTPOrWebDAVServerDialog();
  TyWallClock::time_point Painted{};
  bool Done = false;
  const UINT Id = SetTimer(nullptr, 0, 1, [&](UINT) {
    if (Done || !BenchDisplay::Exposed(F) || F->FolderListExplorer->getCount() != 2000) return;
    F->Update();
    for (Integer I = 0; I < F->ControlCount(); ++I) F->Controls(I)->Update();
    Painted = TyWallClock::now();
    Done = true;
    F->SetModalResult(mrCancel);
  });
  const UINT GiveUp = SetTimer(nullptr, 0, 30000, [&](UINT) { F->SetModalResult(mrCancel); });
  const auto T0 = TyWallClock::now();
  Open->ShowModal();
  KillTimer(nullptr, Id);
  KillTimer(nullptr, GiveUp);
  return Done ? std::chrono::duration<double>(Painted - T0).count() : -1;
}

void BM_ServerDialogShows2000Entries(benchmark::State& State) {
  TyServerWorld& W = ServerWorld();
  if (!W.Skip.empty()) {
    State.SkipWithError(W.Skip.c_str());
    return;
  }
  const String Folder = W.Folder(false);
  // The first logon and connection, outside the rounds.
  if (RegistryListCount(Folder) != 2000) {
    State.SkipWithError("the registry did not list 2,000 entries");
    return;
  }
  for (auto _ : State) {
    double Ours = 0, Reference = 0;
    try {
      Ours = ShowDialogListed(Folder);
      const auto T0 = TyWallClock::now();
      const size_t Count = RegistryListCount(Folder);
      Reference = std::chrono::duration<double>(TyWallClock::now() - T0).count();
      if (Count != 2000) Ours = -1;
    } catch (const std::exception& E) {
      State.SkipWithError(E.what());
      return;
    }
    if (Ours < 0) {
      State.SkipWithError("the dialog did not show the 2,000 entries");
      return;
    }
    State.SetIterationTime(Ours);
    State.counters["ours_s"] = Ours;
    State.counters["reference_s"] = Reference;
    State.counters["ratio"] = Ours / Reference;
  }
}
BENCHMARK(BM_ServerDialogShows2000Entries)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // A settings folder of the run's own: the servers box reads "Servers.xml".
  TyTempFolder Config;
  setenv("XDG_CONFIG_HOME", Config.String().c_str(), 1);
  return BenchDisplay::Run(argc, argv, "bench_ServerDialogsBench");
}
