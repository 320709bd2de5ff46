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
// load's workers take part). Each round of the open also times one bare
// load in turn (timer paused, fresh memory as well), so the paired counter
// "ratio" (ours_s / reference_s of the same rounds) does not swing with the
// load of a shared machine between the two benchmarks. Argument 1 opens as
// the editor does (the
// colouring scan of the lines below the first screen follows the paint);
// argument 0 scans the whole document before the paint, for comparison. The synchronisation managers only log (the
// tool windows' test one): the sync thread and background validation would
// otherwise start on the new page while the reference has none.
//
// The idle cycle: the questions the main window's idle update asks of the
// active document many times a second (`getActive`, the `Can...` queries of
// the document and of the application object, `getStatus`), on the 100 MB
// document against the same document's first 100 KB, each opened once
// (untimed) in the shown window. Processor time of the main thread, 1000
// cycles a round; same memory on both sides (the document stays loaded); the figure is cpu_time.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>

#include "App/Commands/Files_y.h"
#include "BenchDisplay.h"
#include "BenchEditorWindow.h"
#include "BenchInputs.h"
#include "BenchKeyLatency.h"
#include "BenchMain.h"
#include "BenchReleases.h"
#include "BenchTextStore.h"
#include "Controls/Widgets/PageControlW_y.h"
#include "Editor/Editor_xT.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "System/Utf_y.h"
#include "TextBuffer/TextList_xT.h"
#include "ToolWindows/Editor/EditorGroups_y.h"
#include "Workbench/WindowManager_y.h"

namespace {

using TyWallClock = std::chrono::steady_clock;

// The run's own folder (empty until the first document is written), removed
// with its documents when the run ends.
std::string& CommandsBenchFolder() {
  static std::string Folder;
  return Folder;
}

std::string CommandsBenchPath() {
  static const std::string Path = [] {
    char Template[] = "/var/tmp/tavrix-commands-bench-XXXXXX";
    const char* F = mkdtemp(Template);
    if (F) CommandsBenchFolder() = F;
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
  const Integer DeferScanLines = TxEditor::DeferScanLines;
  if (State.range(0) == 0) TxEditor::DeferScanLines = std::numeric_limits<Integer>::max();
  const Ref<IxFiles> Files = FilesInstance();
  auto Window = BenchEditorWindow::Show();
  BenchDisplay::TyFakeInput In;
  const auto Native = static_cast<xcb_window_t>(NativeWindowId(Window->Handle()));
  TyWallClock::duration Ours{}, Reference{};
  for (auto _ : State) {
    const auto T0 = TyWallClock::now();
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
    const auto T1 = TyWallClock::now();
    State.PauseTiming();
    if (!Painted || Files->getCount() != 1 ||
        Files->getActive()->getEditor()->getMarkupDocument()->getTextList()->getCount() < 1000000)
      State.SkipWithError("the document did not open and paint");
    while (Window->PageControlW->getPageCount() > 0) delete Window->PageControlW->getPages(0);
    ProcessGuiEvents();
    ReleaseDroppedDocuments();
    // The reference in turn.
    const auto R0 = TyWallClock::now();
    Ref<TxTextList> L = New<TxTextList>();
    bool BOM = false, Fixed = false;
    Ref<IyEncoding> Encoding;
    String MIME, NL;
    L->LoadFromURL__PARALLEL__(New<CyURL>(CommandsBenchURL()), nullptr, BOM, Encoding, Fixed, MIME, NL);
    const auto R1 = TyWallClock::now();
    if (L->getCount() < 1000000) State.SkipWithError("the bare load gave too few lines");
    L = nullptr;
    ReleaseDroppedDocuments();
    Ours += T1 - T0;
    Reference += R1 - R0;
    State.ResumeTiming();
  }
  State.SetBytesProcessed(State.iterations() * Size);
  const double N = static_cast<double>(std::max<benchmark::IterationCount>(State.iterations(), 1));
  State.counters["ours_s"] = std::chrono::duration<double>(Ours).count() / N;
  State.counters["reference_s"] = std::chrono::duration<double>(Reference).count() / N;
  State.counters["ratio"] = Reference.count() > 0 ? double(Ours.count()) / double(Reference.count()) : 0;
  BenchEditorWindow::Release(Window);
  TxEditor::DeferScanLines = DeferScanLines;
}
BENCHMARK(BM_OpenURLToFirstPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The small document: the big one's first 100 KB, closed.
std::string CommandsBenchSmallPath() {
  static const std::string Path = [] {
    const std::string P = CommandsBenchPath() + ".small.xml";
    std::ofstream Small(P, std::ios::binary | std::ios::trunc);
    BenchInputs::MakeTextStoreDocument([&](const std::string& Chunk) { Small << Chunk; }, 100u * 1000);
    return P;
  }();
  return Path;
}

// One idle update's questions; the number of true answers (kept so that
// nothing is left out by the optimiser).
Integer IdleQuestions(IxFiles& Files) {
  const Ref<IxFile> F = Files.getActive();
  Integer Yes = F->CanSave() + F->CanSaveToAnyPath() + F->CanSaveToAnyURL() + F->CanClose() + F->CanPrint() +
                F->CanReloadFromURL() + F->CanFindAnyText() + F->CanFindNextText() + F->CanFindPreviousText() +
                F->CanGoToAnyLine() + F->CanSearchAndReplaceAnyText() + F->CanCopyPathToClipboard() +
                F->CanCopyURLToClipboard() + F->CanCopyXPath() + F->CanPreviewInDefaultBrowser() +
                F->CanFollowHyperlink() + F->CanGoToBeginOfCurrentElement() + F->CanGoToEndOfCurrentElement() +
                F->CanSelectCurrentElement() + F->CanClearAllBookmarks();
  Yes += Files.CanSaveAll() + Files.CanCloseAll() + Files.CanCloseAllButActive() + Files.CanCheckWellformedness() +
         Files.CanValidate() + Files.CanXSLTransform() + Files.CanFormatAll() + Files.CanReplaceTextInOpenDocuments();
  Yes += static_cast<Integer>(F->getStatus().size());
  return Yes;
}

void BM_IdleQuestions(benchmark::State& State) {
  const bool Big = State.range(0) == 1;
  const std::string Path = Big ? (CommandsBenchDocument(), CommandsBenchPath()) : CommandsBenchSmallPath();
  const Ref<IxFiles> Files = FilesInstance();
  auto Window = BenchEditorWindow::Show();
  String Error;
  if (Files == nullptr || !Files->OpenURL(UTF8ToChar("file://" + Path), Error, nullptr)) {
    State.SkipWithError("the document did not open");
  } else {
    ProcessGuiEvents();
    Integer Yes = 0;
    for (auto _ : State)
      for (int I = 0; I < 1000; ++I) Yes += IdleQuestions(*Files);
    benchmark::DoNotOptimize(Yes);
  }
  while (Window->PageControlW->getPageCount() > 0) delete Window->PageControlW->getPages(0);
  ProcessGuiEvents();
  BenchEditorWindow::Release(Window);
}
// 0: the first 100 KB, 1: the 100 MB document.
BENCHMARK(BM_IdleQuestions)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TextStoreBareLoad(benchmark::State& State) {
  BenchTextStore::BareLoadRounds(State, New<CyURL>(CommandsBenchURL()), CommandsBenchDocument());
}
BENCHMARK(BM_TextStoreBareLoad)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  const int Result = BenchDisplay::Run(argc, argv, "bench_CommandsOpenBench");
  if (!CommandsBenchFolder().empty()) {
    std::error_code Ignored;
    std::filesystem::remove_all(CommandsBenchFolder(), Ignored);
  }
  return Result;
}
