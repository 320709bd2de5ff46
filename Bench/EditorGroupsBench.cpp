// Opening many documents at once into an editor group, on a real display
// (an Xvfb of its own, Qt's xcb platform).
//
// - Ours: 20 files (1 MB each, the generated shapes in turn) opened at once
//   into the shown editor window of group 1 through the command object's
//   OpenURLs (the tab control in a bulk update: each page assembled hidden
//   with its editor, navigator and error bar, shown once), to the end of the
//   processing it causes.
// - Reference: the same 20 files loaded by 20 bare editors placed in one
//   shown form, to the end of the processing that causes.
// Both sides make their editors (fresh memory) inside the measured round and
// read the same files (in the page cache after the first round); freeing
// them is paused. Real time. The synchronisation managers are quiet ones:
// the sync thread and background validation would otherwise run on the
// active document while the reference has none.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "BenchDisplay.h"
#include "BenchDocumentFiles.h"
#include "BenchInputs.h"
#include "BenchMain.h"
#include "Platform/Gui/EventLoop_y.h"
#include "ToolWindows/TestFiles.h"
#include "Workbench/WindowManager_y.h"

namespace {

using BenchDisplay::Exposed;
using BenchDisplay::RunUntil;

constexpr int FileCount = 20;
constexpr size_t FileSize = 1 << 20;

TyBenchDocumentFiles& Files() {
  static TyBenchDocumentFiles F("editorgroups", FileCount, FileSize);
  return F;
}

void BM_OpenIntoGroup(benchmark::State& State) {
  static twtest::TyTestCommands* Commands = new twtest::TyTestCommands();
  static const Ref<twtest::TyLogSyncManager> Sync = New<twtest::TyLogSyncManager>();
  TyEditorToolWindow::setSyncManagers(Sync, Sync);
  EditorGroups()->setSyncManager(Sync);
  auto Window = MakeManagedWindow<TyEditorToolWindow>();
  Window->setWindowID(MakeWindowID(EditorWindow1GUID));
  Window->SetBounds(0, 0, 800, 600);
  Window->Show();
  RunUntil([&] { return Exposed(Window.get()); });
  SettleGui();
  for (auto _ : State) {
    const bool Opened = Commands->Files->OpenURLs(
        New<CyPageIndex_GLOBAL_>(Window->PageControlW, New<CyPageIndex_LOCAL_>(-1)), Files().URLs);
    SettleGui();
    State.PauseTiming();
    if (!Opened || Window->PageControlW->getPageCount() != FileCount) State.SkipWithError("not all opened");
    while (Window->PageControlW->getPageCount() > 0) delete Window->PageControlW->getPages(0);
    SettleGui();
    State.ResumeTiming();
  }
  Window = nullptr;
  ReleaseEditorGroups();
}

void BM_BareEditors(benchmark::State& State) {
  auto Form = std::make_unique<TyForm>(nullptr);
  Form->SetBounds(0, 0, 800, 600);
  Form->Show();
  RunUntil([&] { return Exposed(Form.get()); });
  SettleGui();
  for (auto _ : State) {
    std::vector<TxEditor*> Editors;
    bool Loaded = true;
    for (const String& URL : Files().URLs) {
      auto* Editor = new TxEditor(Form.get());
      Editor->SetParent(Form.get());
      Editor->SetAlign(alClient);
      String Error;
      Loaded = Editor->LoadURL(New<CyURL>(URL), Error, nullptr) && Loaded;
      Editors.push_back(Editor);
    }
    SettleGui();
    State.PauseTiming();
    if (!Loaded) State.SkipWithError("not all loaded");
    for (TxEditor* E : Editors) delete E;
    SettleGui();
    State.ResumeTiming();
  }
}

BENCHMARK(BM_OpenIntoGroup)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_BareEditors)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return BenchDisplay::Run(argc, argv, "bench_EditorGroupsBench"); }
