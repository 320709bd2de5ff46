// Opening a document through the application command object, on a real
// display (an Xvfb of its own, Qt's xcb platform), over the text store's
// 100 MB document (seeded, written to a temporary file at start):
// - ours: TxFiles::OpenURL into the shown editor window of group 1 (a new
//   page with its editor, navigator and error bar, the editor defaults,
//   OnOpen) up to the first paint read back from the server (most of the
//   window's pixels the text background);
// - reference: the text store's bare load of the same file (a fresh text
//   list).
// Both in fresh memory (the page and its document are freed, and the text
// list released, with the timer paused), page cache warm, real time (the
// load's workers take part). The synchronisation managers only log (the
// tool windows' test one): the sync thread and background validation would
// otherwise start on the new page while the reference has none.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "App/Commands/Files_y.h"
#include "BenchDisplay.h"
#include "BenchInputs.h"
#include "BenchKeyLatency.h"
#include "BenchMain.h"
#include "BenchTextStore.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "System/ObjectCrusher_y.h"
#include "System/Utf_y.h"
#include "TextBuffer/TextList_xT.h"
#include "ToolWindows/Editor/EditorGroups_y.h"
#include "ToolWindows/TestFiles.h"
#include "Windows/Controls/PageControlW_y.h"
#include "Workbench/WindowManager_y.h"

namespace {

using TyWallClock = std::chrono::steady_clock;

std::string CommandsBenchPath() {
  static const std::string Path = [] {
    char Template[] = "/var/tmp/tavrix-commands-bench-XXXXXX";
    const char* F = mkdtemp(Template);
    return std::string(F ? F : "/var/tmp") + "/big.xml";
  }();
  return Path;
}

Int64 CommandsBenchDocument() {
  static const Int64 Size = [] {
    std::ofstream Big(CommandsBenchPath(), std::ios::binary | std::ios::trunc);
    size_t Total = 0;
    BenchInputs::MakeTextStoreDocument([&](const std::string& Chunk) {
      Big << Chunk;
      Total += Chunk.size();
    });
    return static_cast<Int64>(Total);
  }();
  return Size;
}

String CommandsBenchURL() { return UTF8ToChar("file://" + CommandsBenchPath()); }

void BM_OpenURLToFirstPaint(benchmark::State& State) {
  const Int64 Size = CommandsBenchDocument();
  static const Ref<twtest::TyLogSyncManager> Sync = New<twtest::TyLogSyncManager>();
  TyEditorToolWindow::setSyncManagers(Sync, Sync);
  EditorGroups()->setSyncManager(Sync);
  const Ref<IxFiles> Files = FilesInstance();
  auto Window = MakeManagedWindow<TyEditorToolWindow>();
  Window->setWindowID(MakeWindowID(EditorWindow1GUID));
  Window->SetBounds(40, 30, 720, 520);
  Window->Show();
  BenchDisplay::RunUntil([&] { return BenchDisplay::Exposed(Window.get()); });
  BenchDisplay::TyFakeInput In;
  const auto Native = static_cast<xcb_window_t>(NativeWindowId(Window->Handle()));
  for (auto _ : State) {
    String Error;
    bool Painted = Files != nullptr && Files->OpenURL(CommandsBenchURL(), Error, nullptr);
    if (Painted) {
      ProcessGuiEvents();
      Files->getActive()->getEditor()->Update();
      const auto Limit = TyWallClock::now() + std::chrono::seconds(10);
      while (!BenchKeyLatency::PaintedOnServer(In.Grab(Native)))
        if (TyWallClock::now() > Limit) {
          Painted = false;
          break;
        } else {
          ProcessGuiEvents();
        }
    }
    State.PauseTiming();
    if (!Painted || Files->getCount() != 1 ||
        Files->getActive()->getEditor()->getMarkupDocument()->getTextList()->getCount() < 1000000)
      State.SkipWithError("the document did not open and paint");
    while (Window->PageControlW->getPageCount() > 0) delete Window->PageControlW->getPages(0);
    ProcessGuiEvents();
    StopObjectCrusher();
    StartObjectCrusher();
    State.ResumeTiming();
  }
  State.SetBytesProcessed(State.iterations() * Size);
  Window = nullptr;
  ReleaseEditorGroups();
  TyEditorToolWindow::setSyncManagers(nullptr, nullptr);
}
BENCHMARK(BM_OpenURLToFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TextStoreBareLoad(benchmark::State& State) {
  BenchTextStore::BareLoadRounds(State, New<CyURL>(CommandsBenchURL()), CommandsBenchDocument());
}
BENCHMARK(BM_TextStoreBareLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return BenchDisplay::Run(argc, argv, "bench_CommandsOpenBench"); }
