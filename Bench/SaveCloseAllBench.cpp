// Saving and closing 100 open documents through the application command
// object, on a real display (an Xvfb of its own, Qt's xcb platform).
//
// - Ours: 100 modified documents (10 KB each, the generated shapes in turn)
//   in the shown editor window of group 1: `SaveAll`, then
//   `CloseAllWithoutAsking` (the suspension brackets, the page activations,
//   the close of each page), to the end of the processing they cause.
// - Reference: the same documents in the same window, each editor saved
//   directly, then each page deleted directly, to the end of the processing
//   that causes.
// Both sides open their pages (fresh memory) with the timer paused and
// write the same files (in the page cache after the first round). Real
// time. The document command objects are the program's own (`TxFile`):
// a save goes through the page's editor and then recaptions the page, a
// close runs the validation and paint brackets around the page's removal;
// the difference to the reference is the command layer's own. Quiet
// synchronisation managers.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "App/Commands/Files_y.h"
#include "BenchDisplay.h"
#include "BenchDocumentFiles.h"
#include "BenchInputs.h"
#include "BenchMain.h"
#include "Editor/Editor_xT.h"
#include "Platform/Gui/EventLoop_y.h"
#include "ToolWindows/TestFiles.h"
#include "Workbench/WindowManager_y.h"

namespace {

using BenchDisplay::Exposed;
using BenchDisplay::RunUntil;

constexpr int FileCount = 100;
constexpr size_t FileSize = 10 << 10;

TyBenchDocumentFiles& SaveCloseFiles() {
  static TyBenchDocumentFiles F("saveclose", FileCount, FileSize);
  return F;
}

struct TySaveCloseSetup {
  Ref<TxFiles> Files;
  std::shared_ptr<TyEditorToolWindow> Window;
  TySaveCloseSetup() {
    static const Ref<twtest::TyLogSyncManager> Sync = New<twtest::TyLogSyncManager>();
    TyEditorToolWindow::setSyncManagers(Sync, Sync);
    EditorGroups()->setSyncManager(Sync);
    // The program's own document command objects (TxFile), as installed.
    Files = InstallFilesInstance();
    Window = MakeManagedWindow<TyEditorToolWindow>();
    Window->setWindowID(MakeWindowID(EditorWindow1GUID));
    Window->SetBounds(0, 0, 800, 600);
    Window->Show();
    RunUntil([&] { return Exposed(Window.get()); });
    SettleGui();
  }
  // Opens every file and modifies each document.
  bool OpenAll() {
    if (!Files->OpenURLs(New<CyPageIndex_GLOBAL_>(Window->PageControlW, New<CyPageIndex_LOCAL_>(-1)),
                         SaveCloseFiles().URLs))
      return false;
    for (Integer I = 1; I <= Files->getCount(); ++I)
      Files->getFiles(I)->getEditor()->Exec(NewEditorCMD(TxEditorCommand::cmdText, {String(u"<!---->")}));
    SettleGui();
    return Files->getCount() == FileCount;
  }
};

TySaveCloseSetup& Setup() {
  static TySaveCloseSetup* S = new TySaveCloseSetup();
  return *S;
}

void BM_SaveAllCloseAll(benchmark::State& State) {
  TySaveCloseSetup& S = Setup();
  for (auto _ : State) {
    State.PauseTiming();
    if (!S.OpenAll()) State.SkipWithError("not all opened");
    State.ResumeTiming();
    const bool Saved = S.Files->SaveAll();
    S.Files->CloseAllWithoutAsking(true, false);
    SettleGui();
    State.PauseTiming();
    if (!Saved || S.Files->getCount() != 0) State.SkipWithError("not all saved and closed");
    State.ResumeTiming();
  }
}

void BM_EditorsSaveAndClose(benchmark::State& State) {
  TySaveCloseSetup& S = Setup();
  for (auto _ : State) {
    State.PauseTiming();
    if (!S.OpenAll()) State.SkipWithError("not all opened");
    std::vector<TPageW*> Pages;
    for (Integer I = 0; I < S.Window->PageControlW->getPageCount(); ++I)
      Pages.push_back(S.Window->PageControlW->getPages(I));
    State.ResumeTiming();
    bool Saved = true;
    for (TPageW* Page : Pages) {
      String Error;
      Saved = EditorOnPage(Page)->Save(Error) && Saved;
    }
    for (TPageW* Page : Pages) delete Page;
    SettleGui();
    State.PauseTiming();
    if (!Saved || S.Window->PageControlW->getPageCount() != 0) State.SkipWithError("not all saved and closed");
    State.ResumeTiming();
  }
}

BENCHMARK(BM_SaveAllCloseAll)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_EditorsSaveAndClose)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return BenchDisplay::Run(argc, argv, "bench_SaveCloseAllBench"); }
